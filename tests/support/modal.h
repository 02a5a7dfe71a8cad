// Modal tests: a modal call (a box, a menu, a field, a window) runs on the
// test's own thread while a script of events stands in for the user. The
// script is fed through the program's one event wait, so nothing runs beside
// the test, nothing sleeps, and every run goes the same way.
//
// Writing one:
//
//   th::Events s;
//   s.move(ROW_X, row_y(3))                    // the pointer onto row 3
//       .check([&] { EXPECT_EQ(th::at(LX, row_y(3)), HIGHLIGHT); })
//       .click(ROW_X, row_y(3));               // press and release
//   EXPECT_EQ(th::run_modal(s, [&] { return fastmenu_show(n, caps, title, x, y); }), 3);
//
// - Each input call is one arrival: its events (a key's press and release, a
//   click's press and release) are queued together when the loop next waits
//   with nothing queued. Events that must wait in the queue together, such as
//   a burst of motions the loop reads through, go in one burst(); events
//   pushed (th::push_...) before the call are queued when it starts.
// - check() runs when the loop waits for what follows it: every event before
//   it has been taken and handled and the screen shows the outcome. Read
//   pixels and state there and assert. What the call leaves behind is
//   asserted after run_modal returns.
// - The input state read through the seams (modifiers, held keys, the mouse
//   buttons) changes with mods(), hold() and mouse() at their place in the
//   script, between the events around them.
// - Time stands still unless the script moves it: advance(ms) moves the test
//   clock, and a loop waiting for a timer (a blink, a time limit) wakes once
//   it is due, as with a real clock. A pause in the code (bgi_delay, such as
//   the yes/no box's flash) lasts until the script has advanced the clock
//   past it; checks placed before that advance see the screen during it.
// - The script must fit the call: one that runs out while the loop still
//   waits fails the test (naming the last item taken) and unwinds the call;
//   items still unused when the call returns fail it too. A test that cannot
//   know how many message boxes will ask uses keep_answering().
#pragma once

#include <cstdint>
#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include "support/harness.h"

namespace th {

class Events {
 public:
  using where = std::source_location;

  /*=== input, one arrival each ===*/
  Events &key(SDL_Keycode k, Uint16 mod = 0, where at = where::current());   // press and release
  Events &key_down(SDL_Keycode k, Uint16 mod = 0, where at = where::current());   // a press (or a held key's repeat)
  Events &key_up(SDL_Keycode k, Uint16 mod = 0, where at = where::current());
  Events &keys(std::string_view ascii, where at = where::current());   // one key() per character
  Events &text(const char *utf8, where at = where::current());   // SDL_TEXTINPUT
  Events &click(int x, int y, int button = SDL_BUTTON_LEFT, int clicks = 1, where at = where::current());
  Events &press(int x, int y, int button = SDL_BUTTON_LEFT, int clicks = 1, where at = where::current());
  Events &release(int x, int y, int button = SDL_BUTTON_LEFT, where at = where::current());
  Events &move(int x, int y, Uint32 buttons = 0, where at = where::current());
  Events &wheel(int dy, where at = where::current());
  Events &window(Uint8 event, where at = where::current());
  Events &quit(where at = where::current());
  // The events that `fill` adds arrive together, queued one behind the other.
  Events &burst(const std::function<void(Events &)> &fill, where at = where::current());

  /*=== input state, from this place on ===*/
  Events &mods(int mod, where at = where::current());   // the modifier state
  Events &hold(SDL_Scancode sc, bool down = true, where at = where::current());   // one key of the keyboard state
  Events &mouse(int x, int y, Uint32 buttons, where at = where::current());   // the mouse state

  /*=== time and the test's own steps ===*/
  Events &advance(Uint32 ms, where at = where::current());   // the clock moves on
  Events &check(std::function<void()> fn, where at = where::current());
  // Once the items are used up, every wait for an event gets a press and
  // release of k, for any number of message boxes; other waits and pauses
  // see time pass.
  Events &keep_answering(SDL_Keycode k, where at = where::current());

  // Run by the program's wait when it needs the next item; throws
  // script_ended when none is left.
  void step(bgi_wait_kind waiting);
  // Items not used yet (keep_answering counts as used).
  size_t left() const;
  std::string describe(size_t item) const;
  size_t taken() const { return next_; }
  const where &place(size_t item) const { return items_[item].at; }

 private:
  enum class kind { events, action, clock };
  struct item {
    kind what;
    std::vector<SDL_Event> events;
    std::function<void()> act;   // an input state change or a check
    Uint32 ms = 0;
    std::string label;
    where at;
  };
  Events &add_events(std::vector<SDL_Event> events, std::string label, const where &at);
  Events &add(item it);

  std::vector<item> items_;
  size_t next_ = 0;
  std::vector<SDL_Event> *collecting_ = nullptr;   // inside burst(): the arrival being filled
  bool answering_ = false;
  SDL_Keycode answer_key_ = 0;
};

// Thrown through the call when its script has run out.
struct script_ended : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The script in place of the user and a test clock for the length of one
// call; failures for a script that ran out or was not used up.
class modal_scope {
 public:
  explicit modal_scope(Events &script);
  ~modal_scope();
  void ran_out(const script_ended &e) const;
  void returned() const;   // reports unused items
  modal_scope(const modal_scope &) = delete;
  modal_scope &operator=(const modal_scope &) = delete;

 private:
  Events &script_;
  TimeLimit limit_;   // a loop that spins without ever waiting
};

// Runs the modal call with the script as its user and returns its result
// (a default value when the script ran out).
template <typename Fn>
auto run_modal(Events &script, Fn call) -> decltype(call()) {
  using result = decltype(call());
  modal_scope scope(script);
  try {
    if constexpr (std::is_void_v<result>) {
      call();
      scope.returned();
      return;
    } else {
      result r = call();
      scope.returned();
      return r;
    }
  } catch (const script_ended &e) {
    scope.ran_out(e);
  }
  if constexpr (!std::is_void_v<result>) return result{};
}

}   // namespace th
