// The skeleton of a modal window, shared by the dialogs and the windows above
// them: what a window takes over from its caller and gives back however it
// ends (`modal_window`), and the one event loop (`modal_loop`) that waits,
// ends on a quit, refreshes on window events, reads through a burst of
// motions, takes the release of the closing press, and hands every other
// event to the window's own handlers. A window then holds only what differs:
// its looks, its state and its handlers.
#pragma once

#include <optional>
#include "bgi/graphics.h"
#include "model/colours.h"
#include "model/memory.h"
#include "model/types.h"
#include "toolkit/fonts.h"
#include "toolkit/ui_state.h"

/*=== the screen under a window (modal_loop.cpp) ===*/

// Taken when the window has found its place, put back when it closes.
class screen_save {
 public:
  // The buffer for a w x h area; false without memory (nothing is held).
  bool reserve(int w, int h);
  // Takes the area whose top-left corner is (x, y) into the buffer.
  void grab(int x, int y);
  // The window moved to (x, y): the buffer now holds what lies under it there.
  void moved_to(int x, int y) { x_ = x, y_ = y; }
  unsigned char *pixels() const { return pixels_.get(); }
  bool taken() const { return taken_; }   // grabbed and not yet put back
  // The closing wipe over the area in *wipe (none for nullptr), the pixels
  // put back where they were taken, refreshed, and the buffer freed. Nothing
  // but the freeing when no area was taken.
  void put_back(const rgb_triple *wipe = nullptr);

 private:
  block_ptr pixels_;
  bool taken_ = false;
  int w_ = 0, h_ = 0;
  int x_ = 0, y_ = 0;
};

/*=== what a window takes over (modal_loop.cpp) ===*/

// Everything a modal window changes of its caller's state, given back on
// every way out: the screen under it (after the closing wipe, when the
// window sets one), then the pointer, the list colours and the current font.
// A window that never took its screen (it could not open) leaves the pointer.
class modal_window {
 public:
  struct setup {
    int font = -1;   // the font slot gouv points at while the window is open; -1 keeps gouv
    list_colours_scope::back_to colours = list_colours_scope::back_to::caller;
    bool arrow_at_close = true;   // the arrow pointer once the shown window is gone (else as it left it)
  };
  explicit modal_window(setup s);
  modal_window() : modal_window(setup{}) {}
  ~modal_window() { close(); }
  modal_window(const modal_window &) = delete;
  modal_window &operator=(const modal_window &) = delete;

  // The screen put back and the pointer set now, for a window that does more
  // after it has gone; the font and colours still go back at the scope's end.
  void close();

  screen_save screen;
  std::optional<rgb_triple> close_wipe;   // the closing wipe's colour, none by default

 private:
  font_scope font_;
  list_colours_scope colours_;
  bool arrow_at_close_;
};

/*=== presses (modal_loop.cpp) ===*/

// The pointer as the last motion left it; a left press counts only within
// `reach` pixels of it in x and in y, and not before any motion came.
struct press_reach {
  int reach;
  int x = 0, y = 0;
  bool seen = false;
  void moved(int mx, int my) { x = mx, y = my, seen = true; }
  bool counts(int px, int py) const;
};

// Takes the release of the key or button press in sdlev (up to the first
// event that is neither), unless a quit is pending: a window opened or
// closed by a press leaves nothing of it to the loop that comes next.
void drain_press();

/*=== what a handler answers ===*/

class modal_step {
 public:
  static constexpr modal_step go_on() { return modal_step(kind::go_on, 0); }
  static constexpr modal_step close() { return modal_step(kind::close, 0); }   // ends with the cancel answer
  static constexpr modal_step answer(int n) { return modal_step(kind::answer, n); }
  // Goes on, handling the event now in sdlev (the one that ended a field the
  // handler ran) as the next event.
  static constexpr modal_step again() { return modal_step(kind::again, 0); }

  bool ends() const { return what_ == kind::close || what_ == kind::answer; }
  bool repeats() const { return what_ == kind::again; }
  int result(int cancel) const { return what_ == kind::answer ? n_ : cancel; }

 private:
  enum class kind { go_on, close, answer, again };
  constexpr modal_step(kind k, int n) : what_(k), n_(n) {}
  kind what_;
  int n_;
};

/*=== the loop ===*/

struct modal_rules {
  int cancel = -1;   // the answer of close() and of a quit
  bool newest_motion = false;   // of a burst of queued motions only the newest reaches on_motion
  bool drain_closing_press = true;   // the release of the closing key or click is taken before the loop returns
  bool first_event_pending = false;   // sdlev already holds the first event to handle
};

namespace modal_detail {

template <typename Window>
modal_step other(Window &w, const SDL_Event &e) {
  if constexpr (requires { &Window::on_other; }) return w.on_other(e);
  else return modal_step::go_on();
}

template <typename Window>
modal_step dispatch(Window &w, SDL_Event &e, const modal_rules &rules) {
  // A window without some of the handlers makes their cases the same plain
  // break in its copy of this function; in the template they differ.
  // NOLINTBEGIN(bugprone-branch-clone)
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if constexpr (requires { &Window::on_window; }) return w.on_window(e.window);
      refresh();
      return modal_step::go_on();
    case SDL_KEYDOWN:
      if constexpr (requires { &Window::on_key; }) return w.on_key(e.key);
      break;
    case SDL_MOUSEMOTION:
      if constexpr (requires { &Window::on_motion; }) {
        if (rules.newest_motion) bgi_newest_of_burst(&e);   // a click or key behind the burst stays queued
        return w.on_motion(e.motion);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if constexpr (requires { &Window::on_press; }) return w.on_press(e.button);
      break;
    case SDL_MOUSEBUTTONUP:
      if constexpr (requires { &Window::on_release; }) return w.on_release(e.button);
      break;
    case SDL_MOUSEWHEEL:
      if constexpr (requires { &Window::on_wheel; }) return w.on_wheel(e.wheel);
      break;
    case SDL_QUIT:   // the loop ends on it before the next wait
      return modal_step::go_on();
    default: break;
  }
  // NOLINTEND(bugprone-branch-clone)
  return other(w, e);
}

// The timer's turn when it is due, else the next event taken and handled
// (nothing when the wait woke for the timer).
template <typename Window>
modal_step next(Window &w, const modal_rules &rules) {
  if constexpr (requires { &Window::next_timer; }) {
    const Uint64 due = w.next_timer();
    if (bgi_ticks() >= due) return w.on_timer();
    return bgi_waitevent(&sdlev, due) ? dispatch(w, sdlev, rules) : modal_step::go_on();
  } else {
    return bgi_waitevent(&sdlev) ? dispatch(w, sdlev, rules) : modal_step::go_on();
  }
}

}   // namespace modal_detail

// Runs a window's events until a handler ends it, and returns its answer.
// The window offers the handlers it needs, each returning a modal_step:
//   on_key(const SDL_KeyboardEvent &)        a key press
//   on_motion(const SDL_MouseMotionEvent &)  a motion (the newest of a burst, by the rules)
//   on_press / on_release(const SDL_MouseButtonEvent &)
//   on_wheel(const SDL_MouseWheelEvent &)
//   on_window(const SDL_WindowEvent &)       instead of the refresh
//   on_other(const SDL_Event &)              every event without a handler of its own
//   next_timer() and on_timer()              the clock time the window next wants to
//                                            act at (a blink), and what it does then
//   on_quit()                                (void) what a quit does besides ending
// A quit request (an SDL_QUIT taken here, or one taken inside a box or a
// drag a handler opened) ends the loop with the cancel answer; the request
// stays for the caller. Events are taken into sdlev, which keeps the last.
template <typename Window>
int modal_loop(Window &w, const modal_rules &rules = {}) {
  bool pending = rules.first_event_pending;
  for (;;) {
    if (bgi_quit_requested()) {
      if constexpr (requires { &Window::on_quit; }) w.on_quit();
      return rules.cancel;
    }
    const modal_step step = pending ? modal_detail::dispatch(w, sdlev, rules) : modal_detail::next(w, rules);
    pending = step.repeats();
    if (step.ends()) {
      if (rules.drain_closing_press) drain_press();
      return step.result(rules.cancel);
    }
  }
}

// After a field that ended on a key: waits until the pointer moves or a
// button is pressed (window events refresh the screen) or a quit is asked
// for; a motion or a press already in sdlev counts at once.
void wait_for_pointer();
