// The modal windows' skeleton: what a window gives back on every way out
// (an answer, a close, a quit, a handler that throws, a window that could
// not open), the quit's cancel answer, a burst of motions read as one
// position without losing the click behind it, the closing press's release,
// the timer and an event handled again.
#include <stdexcept>
#include <string>
#include <vector>
#include "dialogs/modal_loop.h"
#include "support/modal.h"
#include "support/screen_test.h"

namespace {

using th::at;
using th::rgb;

// The probe window: a 100 x 80 box at (200, 150).
constexpr int BX = 200, BY = 150, BW = 100, BH = 80;
constexpr rgb_triple WINDOW_COLOURS = {90, 91, 92};
constexpr int WINDOW_FONT = 3;

struct thrown_from_handler : std::runtime_error {
  thrown_from_handler() : std::runtime_error("a handler threw") {}
};

// A window of the tests: it writes down what its handlers see and answers
// as its case says. a answers 7, Escape closes, t throws, r handles its key
// again once; a press answers 9.
struct probe {
  std::vector<std::string> seen;
  int quits = 0;
  int timers = 0;
  bool repeated = false;
  Uint64 timer_at = BGI_NO_TIMER;

  modal_step on_key(const SDL_KeyboardEvent &k) {
    seen.push_back(std::string("key ") + SDL_GetKeyName(k.keysym.sym));
    switch (k.keysym.sym) {
      case SDLK_a: return modal_step::answer(7);
      case SDLK_ESCAPE: return modal_step::close();
      case SDLK_t: throw thrown_from_handler();
      case SDLK_r:
        if (repeated) return modal_step::answer(5);
        repeated = true;
        return modal_step::again();
      case SDLK_q: {   // a box the handler opens takes a quit
        th::push_quit();
        SDL_Event e;
        bgi_pollevent(&e);
        return modal_step::go_on();
      }
      default: return modal_step::go_on();
    }
  }
  modal_step on_motion(const SDL_MouseMotionEvent &m) {
    seen.push_back("motion " + std::to_string(m.x));
    return modal_step::go_on();
  }
  modal_step on_press(const SDL_MouseButtonEvent &b) {
    seen.push_back("press " + std::to_string(b.x));
    return modal_step::answer(9);
  }
  void on_quit() { quits++; }
};

// The same with a timer: each time the clock reaches timer_at it counts,
// and the second time it answers 3.
struct timed_probe : probe {
  Uint64 next_timer() const { return timer_at; }
  modal_step on_timer() {
    timers++;
    timer_at += 500;
    return timers == 2 ? modal_step::answer(3) : modal_step::go_on();
  }
};

class ModalLoop : public th::ModalTest {
 protected:
  // The probe opened as a window: font, colours and pointer changed, the box
  // drawn over the patterned screen, then its loop.
  template <typename Window>
  int open(Window &w, modal_rules rules, modal_window::setup setup = {.font = WINDOW_FONT}) {
    modal_window window(setup);
    if (!window.screen.reserve(BW, BH)) return -100;
    window.screen.grab(BX, BY);
    window.close_wipe = rgb_triple{9, 9, 9};
    bkxr = chxr = slxr = WINDOW_COLOURS;
    _bareacls(BX, BY, BX + BW - 1, BY + BH - 1, &WINDOW_COLOURS);
    bgi_set_cursor(CURSOR_HAND);
    refresh();
    return modal_loop(w, rules);
  }
  void expect_caller_back() {
    expect_screen_back();
    EXPECT_EQ(rgb(bkxr), rgb(1, 2, 3));
    EXPECT_EQ(rgb(chxr), rgb(4, 5, 6));
    EXPECT_EQ(rgb(slxr), rgb(7, 8, 9));
    EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
  }
};

TEST_F(ModalLoop, EveryWayOutGivesTheCallerBack) {
  struct Case {
    const char *what;
    void (*steps)(th::Events &);
    int result;
  } cases[] = {
      {"an answer", [](th::Events &s) { s.key(SDLK_a); }, 7},
      {"a close", [](th::Events &s) { s.key(SDLK_ESCAPE); }, -4},
      {"a quit", [](th::Events &s) { s.quit(); }, -4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    probe p;
    th::Events s;
    s.check([] { EXPECT_EQ(gouv, myfont[WINDOW_FONT]) << "the window's font while it is open"; });
    c.steps(s);
    EXPECT_EQ(th::run_modal(s, [&] { return open(p, {.cancel = -4}); }), c.result);
    expect_caller_back();
    bgi_clear_quit_request();
    reset_events();
  }

  SCOPED_TRACE("a handler that throws");
  probe p;
  th::Events s;
  s.key(SDLK_t);
  EXPECT_THROW(th::run_modal(s, [&] { return open(p, {}); }), thrown_from_handler);
  expect_caller_back();
}

TEST_F(ModalLoop, AWindowThatCouldNotOpenLeavesTheScreenAndPointer) {
  bgi_set_cursor(CURSOR_CROSSHAIR);
  {
    SCOPED_TRACE("its buffer reserved, the screen not yet taken");
    modal_window window({.font = WINDOW_FONT});
    ASSERT_TRUE(window.screen.reserve(BW, BH));
    chxr = WINDOW_COLOURS;
  }
  expect_screen_back();
  EXPECT_EQ(rgb(chxr), rgb(4, 5, 6));
  EXPECT_EQ(bgi_current_cursor(), CURSOR_CROSSHAIR);

  SCOPED_TRACE("no memory for its buffer");
  probe p;
  block_alloc_fail_at = 1;
  EXPECT_EQ(open(p, {}), -100);
  expect_screen_back();
  EXPECT_EQ(bgi_current_cursor(), CURSOR_CROSSHAIR);
}

TEST_F(ModalLoop, ListColoursMayComeBackFromTheSavedCopies) {
  const rgb_triple bk1 = bkxr1, ch1 = chxr1, sl1 = slxr1;
  probe p;
  th::Events s;
  s.key(SDLK_a);
  EXPECT_EQ(th::run_modal(s, [&] { return open(p, {}, {.colours = list_colours_scope::back_to::saved_copies}); }), 7);
  EXPECT_EQ(rgb(bkxr), rgb(bk1));
  EXPECT_EQ(rgb(chxr), rgb(ch1));
  EXPECT_EQ(rgb(slxr), rgb(sl1));
  expect_screen_back();
}

TEST_F(ModalLoop, AQuitEndsWithTheCancelAnswerAndStays) {
  struct Case {
    const char *what;
    void (*steps)(th::Events &);
  } cases[] = {
      {"a quit event", [](th::Events &s) { s.quit(); }},
      // If the loop waited after the handler, the script would run out.
      {"a quit taken inside a handler", [](th::Events &s) { s.key(SDLK_q); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    probe p;
    th::Events s;
    c.steps(s);
    EXPECT_EQ(th::run_modal(s, [&] { return open(p, {.cancel = -2}); }), -2);
    EXPECT_EQ(p.quits, 1);
    EXPECT_TRUE(bgi_quit_requested());
    bgi_clear_quit_request();
    reset_events();
  }
}

TEST_F(ModalLoop, ABurstOfMotionsIsOnePositionAndTheClickBehindItCounts) {
  auto burst = [](th::Events &s) {
    s.burst([](th::Events &b) { b.move(10, 10).move(20, 20).move(30, 30).press(30, 30).release(30, 30); });
  };
  struct Case {
    bool newest;
    std::vector<std::string> seen;
  } cases[] = {
      {true, {"motion 30", "press 30"}},
      {false, {"motion 10", "motion 20", "motion 30", "press 30"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.newest ? "the newest motion" : "every motion");
    probe p;
    th::Events s;
    burst(s);
    EXPECT_EQ(th::run_modal(s, [&] { return open(p, {.newest_motion = c.newest}); }), 9);
    EXPECT_EQ(p.seen, c.seen);
    reset_events();
  }
}

TEST_F(ModalLoop, TheClosingPressLeavesNoReleaseBehindUnlessAsked) {
  for (bool drain : {true, false}) {
    SCOPED_TRACE(drain ? "drained" : "left queued");
    probe p;
    th::Events s;
    s.key(SDLK_a);
    EXPECT_EQ(th::run_modal(s, [&] { return open(p, {.drain_closing_press = drain}); }), 7);
    EXPECT_EQ(th::queued(SDL_KEYUP, SDL_KEYUP), drain ? 0 : 1);
    EXPECT_EQ(sdlev.type, drain ? SDL_KEYUP : SDL_KEYDOWN) << "sdlev keeps the last event taken";
    reset_events();
  }
}

TEST_F(ModalLoop, TheTimerActsOnTheClockAndAnEventCanBeHandledAgain) {
  {
    SCOPED_TRACE("the timer");
    timed_probe p;
    th::Events s;
    s.advance(400).check([&] { EXPECT_EQ(p.timers, 0); }).advance(100).check([&] { EXPECT_EQ(p.timers, 1); });
    s.advance(500);
    EXPECT_EQ(th::run_modal(s,
                            [&] {
                              p.timer_at = bgi_ticks() + 500;
                              return open(p, {});
                            }),
              3);
    EXPECT_TRUE(p.seen.empty());
  }
  SCOPED_TRACE("again");
  probe p;
  th::Events s;
  s.key(SDLK_r);
  EXPECT_EQ(th::run_modal(s, [&] { return open(p, {}); }), 5);
  EXPECT_EQ(p.seen, (std::vector<std::string>{"key R", "key R"}));
}

}   // namespace
