// The event wait and poll every loop uses, the clock, the drain of presses,
// the keyboard/modifier/mouse seams and the cursors.
#include <gtest/gtest.h>

#include <string>
#include "support/harness.h"

namespace {

class Input : public ::testing::Test {
 protected:
  void SetUp() override { th::open_window(100, 80); }
  void TearDown() override {
    bgi_clear_test_input();
    th::flush_events();
    th::close_window();
  }
};

TEST_F(Input, PollTakesWhatIsQueuedInOrderAndNeverWaits) {
  th::push_key(SDLK_b);
  th::push_click(10, 20);
  SDL_Event ev{};
  ASSERT_EQ(bgi_peekevent(&ev), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_KEYDOWN));
  EXPECT_EQ(th::queued(), 3) << "a peek leaves the event queued";
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  EXPECT_EQ(ev.key.keysym.sym, SDLK_b);
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_MOUSEBUTTONDOWN));
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_MOUSEBUTTONUP));

  // Nothing queued: 0 at once, and the event stays as it was. A source that
  // is never asked proves that no wait happened.
  bgi_set_test_source([](bgi_wait_kind) { FAIL() << "a poll must not wait"; });
  EXPECT_EQ(bgi_pollevent(&ev), 0);
  EXPECT_EQ(bgi_peekevent(&ev), 0);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_MOUSEBUTTONUP));
  EXPECT_EQ(ev.button.x, 10);
  bgi_set_test_source({});
}

TEST_F(Input, NewestOfABurstLeavesTheNextKindQueued) {
  th::push_motion(5, 5);
  th::push_motion(6, 7);
  th::push_key(SDLK_a);
  th::push_motion(9, 9);
  SDL_Event ev{};
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  bgi_newest_of_burst(&ev);
  EXPECT_EQ(ev.motion.x, 6);
  EXPECT_EQ(ev.motion.y, 7);
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_KEYDOWN)) << "the key behind the burst is not lost";
}

// A quit taken by any loop is remembered, so that the main window still
// quits after a modal window closed on it; other events leave it alone.
TEST_F(Input, AQuitTakenAnywhereStaysRequested) {
  bgi_clear_quit_request();
  th::push_motion(5, 5);
  th::push_quit();
  SDL_Event ev{};
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  EXPECT_FALSE(bgi_quit_requested());
  ASSERT_EQ(bgi_waitevent(&ev, 0), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_QUIT));
  EXPECT_TRUE(bgi_quit_requested());
  th::push_key(SDLK_a);
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  EXPECT_TRUE(bgi_quit_requested()) << "later events do not clear it";
  bgi_clear_quit_request();
  EXPECT_FALSE(bgi_quit_requested());
}

// The request's end clears its own quit alone: every other quit is a new
// one, which outlives it: still queued, or, handed out already, as the
// request.
TEST_F(Input, AQuitAfterTheRequestOutlivesTheRequestsEnd) {
  const struct {
    const char *what;
    void (*after)();   // after the request's quit was handed out
    int quits_queued;
    bool requested;
  } cases[] = {
      {"nothing more", [] {}, 0, false},
      {"a new quit queued", [] { th::push_quit(); }, 1, false},
      {"a new quit handed out",
       [] {
         th::push_quit();
         SDL_Event ev{};
         while (bgi_pollevent(&ev)) {
         }
       },
       0, true},
  };
  bgi_set_quit_window(getcurrentwindow());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    bgi_clear_quit_request();
    th::push_window_event(SDL_WINDOWEVENT_CLOSE);
    SDL_Event ev{};
    ASSERT_EQ(bgi_pollevent(&ev), 1);
    ASSERT_EQ(ev.type, static_cast<Uint32>(SDL_QUIT));
    c.after();
    bgi_quit_request_done();
    EXPECT_EQ(th::queued(SDL_QUIT, SDL_QUIT), c.quits_queued);
    EXPECT_EQ(bgi_quit_requested(), c.requested);
    th::flush_events();
  }
  bgi_set_quit_window(-1);
  bgi_clear_quit_request();
}

SDL_Event window_event_of(int bgi_id, Uint8 event) {
  SDL_Event e = th::window_event(event);
  setcurrentwindow(bgi_id);
  e.window.windowID = SDL_GetWindowID(bgi_window());
  return e;
}

// The quit window's close reaches whichever loop takes it as a quit, through
// the wait, the poll and the peek alike; another window's close, and every
// close once no window is registered, stays a window event.
TEST_F(Input, TheQuitWindowsCloseIsHandedOutAsAQuit) {
  const int main = getcurrentwindow();
  const int second = initwindow(60, 40);
  ASSERT_GE(second, 0);
  th::flush_events();   // the new window's own
  bgi_clear_quit_request();
  bgi_set_quit_window(main);
  th::push(window_event_of(second, SDL_WINDOWEVENT_CLOSE));
  th::push(window_event_of(main, SDL_WINDOWEVENT_CLOSE));
  th::push(window_event_of(main, SDL_WINDOWEVENT_CLOSE));
  SDL_Event ev{};
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_WINDOWEVENT));
  EXPECT_EQ(ev.window.event, SDL_WINDOWEVENT_CLOSE);
  EXPECT_FALSE(bgi_quit_requested());
  ASSERT_EQ(bgi_peekevent(&ev), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_QUIT));
  EXPECT_FALSE(bgi_quit_requested()) << "a peek takes nothing";
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_QUIT));
  EXPECT_TRUE(bgi_quit_requested());
  bgi_clear_quit_request();
  ASSERT_EQ(bgi_waitevent(&ev, 0), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_QUIT));
  EXPECT_TRUE(bgi_quit_requested());
  bgi_clear_quit_request();

  bgi_set_quit_window(-1);
  th::push(window_event_of(main, SDL_WINDOWEVENT_CLOSE));
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_WINDOWEVENT));
  EXPECT_FALSE(bgi_quit_requested());

  // A closed quit window: the window made next in its slot is not it.
  bgi_set_quit_window(second);
  closewindow(second);
  const int again = initwindow(60, 40);
  ASSERT_EQ(again, second);
  th::flush_events();
  th::push(window_event_of(again, SDL_WINDOWEVENT_CLOSE));
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_WINDOWEVENT));
  EXPECT_FALSE(bgi_quit_requested());
  bgi_set_quit_window(-1);
  closewindow(again);
  setcurrentwindow(main);
}

// The window events a handler's waits take while keeping is on come back
// ahead of what was queued meanwhile, in their order; dropped ones do not.
TEST_F(Input, WindowEventsKeptWhileAHandlerRunsAreQueuedAgainInOrder) {
  th::push_window_event(SDL_WINDOWEVENT_ENTER);
  th::push_key(SDLK_a);
  th::push_window_event(SDL_WINDOWEVENT_HIDDEN);
  bgi_keep_window_events(true);
  SDL_Event ev{};
  for (int i = 0; i < 3; i++) ASSERT_EQ(bgi_pollevent(&ev), 1);
  th::push_key(SDLK_b);
  bgi_keep_window_events(false);
  auto next = [&] {
    if (!bgi_pollevent(&ev)) return std::string("none");
    if (ev.type == SDL_WINDOWEVENT) return "window " + std::to_string(ev.window.event);
    return std::string("key ") + static_cast<char>(ev.key.keysym.sym);
  };
  EXPECT_EQ(next(), "window " + std::to_string(SDL_WINDOWEVENT_ENTER));
  EXPECT_EQ(next(), "window " + std::to_string(SDL_WINDOWEVENT_HIDDEN));
  EXPECT_EQ(next(), "key b");
  EXPECT_EQ(next(), "none") << "taken once more, they are not kept again";

  // Dropped: the kept ones and those still queued; other events stay, and
  // so does the quit window's close.
  th::push_window_event(SDL_WINDOWEVENT_ENTER);
  bgi_keep_window_events(true);
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  th::push_window_event(SDL_WINDOWEVENT_SHOWN);
  th::push_key(SDLK_c);
  th::push_window_event(SDL_WINDOWEVENT_CLOSE);
  bgi_set_quit_window(getcurrentwindow());
  bgi_drop_window_events();
  bgi_keep_window_events(false);
  EXPECT_EQ(next(), "key c");
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_QUIT));
  EXPECT_EQ(next(), "none");
  bgi_set_quit_window(-1);
  bgi_clear_quit_request();
}

// While only the current window's pointer counts, the pointer events of the
// other window go unseen by the wait, the poll and the peek alike; keys and
// the current window's pointer pass, and once it is off everything does.
TEST_F(Input, PointerEventsOfAnotherWindowAreDroppedWhileOnlyTheOwnCounts) {
  const int main = getcurrentwindow();
  const int other = initwindow(60, 40);
  ASSERT_GE(other, 0);
  th::flush_events();
  setcurrentwindow(other);
  const Uint32 other_id = SDL_GetWindowID(bgi_window());
  setcurrentwindow(main);
  auto of_other = [&](SDL_Event e) {
    if (e.type == SDL_MOUSEMOTION) e.motion.windowID = other_id;
    else if (e.type == SDL_MOUSEWHEEL) e.wheel.windowID = other_id;
    else e.button.windowID = other_id;
    return e;
  };
  SDL_Event wheel{};
  wheel.wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  const auto push_all = [&] {
    th::push(of_other(th::motion_event(5, 5)));
    th::push(of_other(th::button_event(5, 5, true)));
    th::push_motion(7, 8);
    th::push(of_other(wheel));
    th::push_key(SDLK_a);
  };
  EXPECT_FALSE(bgi_own_pointer_only(true));
  push_all();
  SDL_Event ev{};
  ASSERT_EQ(bgi_peekevent(&ev), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_MOUSEMOTION));
  EXPECT_EQ(ev.motion.x, 7) << "the peek shows what the poll hands out";
  ASSERT_EQ(bgi_waitevent(&ev, 0), 1);
  EXPECT_EQ(ev.motion.x, 7);
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_KEYDOWN));
  EXPECT_EQ(bgi_pollevent(&ev), 0);

  EXPECT_TRUE(bgi_own_pointer_only(false));
  push_all();
  int taken = 0;
  while (bgi_pollevent(&ev)) taken++;
  EXPECT_EQ(taken, 5);
  closewindow(other);
  setcurrentwindow(main);
}

// The wait asks the test source whenever the queue is empty, and wakes at
// the loop's timer by the test clock.
TEST_F(Input, WaitTakesTheSourcesEventsAndWakesAtTheTimer) {
  bgi_set_test_clock(5000);
  int asked = 0;
  bgi_set_test_source([&](bgi_wait_kind) {
    asked++;
    if (asked == 1) bgi_advance_test_clock(300);   // a step that brings no event
    if (asked == 2) th::tap_key(SDLK_x);
    if (asked >= 3) bgi_advance_test_clock(100);
  });
  SDL_Event ev{};
  ASSERT_EQ(bgi_waitevent(&ev), 1);
  EXPECT_EQ(ev.key.keysym.sym, SDLK_x);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(bgi_ticks(), 5300u);

  // A timer at 5550: due after the third step of 100 ms, not before.
  ev.type = 0;
  EXPECT_EQ(bgi_waitevent(&ev, 5550), 1) << "the queued key-up comes first";
  EXPECT_EQ(bgi_waitevent(&ev, 5550), 0);
  EXPECT_EQ(bgi_ticks(), 5600u);
  EXPECT_EQ(asked, 5);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_KEYUP)) << "a timer leaves the event as it was";
  EXPECT_EQ(bgi_waitevent(&ev, 5600), 0) << "a timer already due";
  EXPECT_EQ(asked, 5);

  // A pause asks the source until a step moves the clock past its end.
  int paused = 0;
  bgi_set_test_source([&](bgi_wait_kind kind) {
    EXPECT_EQ(kind, bgi_wait_kind::pause);
    if (++paused == 3) bgi_advance_test_clock(250);
  });
  bgi_delay(250);
  EXPECT_EQ(paused, 3);
  EXPECT_EQ(bgi_ticks(), 5850u);
  bgi_set_test_source({});
  bgi_delay(150);
  EXPECT_EQ(bgi_ticks(), 6000u) << "without a source a pause moves a test clock on by itself";
  bgi_clear_test_clock();
}

TEST_F(Input, WaitForInputLeavesEveryEventQueuedInOrder) {
  // Under the test source: one step, and what it queues goes behind.
  bgi_set_test_clock(100);
  th::push_key(SDLK_a);
  bgi_set_test_source([](bgi_wait_kind) { th::push_key(SDLK_b); });
  EXPECT_EQ(bgi_waitinput(200), 1);
  bgi_set_test_source({});
  EXPECT_EQ(bgi_waitinput(100), 0) << "the time is up";
  bgi_clear_test_clock();
  // Waiting on SDL itself: the events are set aside while it waits and put
  // back in their order.
  th::push_key(SDLK_c);
  EXPECT_EQ(bgi_waitinput(bgi_ticks() + 1), 0);
  std::vector<SDL_Keycode> order;
  SDL_Event ev;
  while (bgi_pollevent(&ev))
    if (ev.type == SDL_KEYDOWN) order.push_back(ev.key.keysym.sym);
  EXPECT_EQ(order, (std::vector<SDL_Keycode>{SDLK_a, SDLK_b, SDLK_c}));
}

TEST_F(Input, DrainOfPressesTakesPressesUpToTheFirstOtherEvent) {
  // A held key's repeats and then its release: all taken, the release last.
  for (int i = 0; i < 3; i++) th::push_key(SDLK_RETURN);
  th::push_key(SDLK_RETURN, false);
  th::push_click(4, 4);
  SDL_Event ev{};
  bgi_drain_presses(&ev, 0);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_KEYUP));
  EXPECT_EQ(th::queued(), 2) << "the click after the release is left";
  bgi_drain_presses(&ev, 0);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_MOUSEBUTTONUP));
  EXPECT_EQ(th::queued(), 0);

  // Nothing queued: 0 takes nothing; a time limit waits for the next event,
  // and gives up once the clock reaches it.
  bgi_set_test_clock(0);
  int asked = 0;
  bgi_set_test_source([&](bgi_wait_kind) {
    if (++asked == 1) th::push_button(1, 1, true);
    else bgi_advance_test_clock(1000);
  });
  bgi_drain_presses(&ev, 0);
  EXPECT_EQ(asked, 0);
  bgi_drain_presses(&ev, BGI_RELEASE_WAIT_MS);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_MOUSEBUTTONDOWN)) << "the press came, its release never did";
  EXPECT_EQ(bgi_ticks(), BGI_RELEASE_WAIT_MS);
  bgi_set_test_source({});
  bgi_clear_test_clock();
}

TEST_F(Input, SeamsReturnTheTestStateUntilCleared) {
  int n = 0;
  const Uint8 *real = bgi_keyboard_state(&n);
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real[SDL_SCANCODE_LSHIFT], 0);

  bgi_set_test_key(SDL_SCANCODE_LSHIFT, true);
  bgi_set_test_key(SDL_SCANCODE_A, true);
  bgi_set_test_key(SDL_SCANCODE_A, false);
  const Uint8 *keys = bgi_keyboard_state(&n);
  EXPECT_EQ(n, SDL_NUM_SCANCODES);
  EXPECT_EQ(keys[SDL_SCANCODE_LSHIFT], 1);
  EXPECT_EQ(keys[SDL_SCANCODE_A], 0);
  EXPECT_EQ(bgi_keyboard_state(nullptr), keys);

  bgi_set_test_modstate(KMOD_LCTRL | KMOD_NUM);
  EXPECT_EQ(bgi_modstate(), KMOD_LCTRL | KMOD_NUM);

  bgi_set_test_mouse(33, 44, SDL_BUTTON_LMASK);
  int x = 0, y = 0;
  EXPECT_EQ(bgi_mouse_state(&x, &y), static_cast<Uint32>(SDL_BUTTON_LMASK));
  EXPECT_EQ(x, 33);
  EXPECT_EQ(y, 44);
  EXPECT_EQ(bgi_mouse_state(nullptr, nullptr), static_cast<Uint32>(SDL_BUTTON_LMASK));

  bgi_clear_test_input();
  EXPECT_EQ(bgi_keyboard_state(nullptr)[SDL_SCANCODE_LSHIFT], 0);
  EXPECT_EQ(bgi_modstate(), SDL_GetModState());
  EXPECT_EQ(bgi_mouse_state(nullptr, nullptr), SDL_GetMouseState(nullptr, nullptr));
}

// Each system cursor is made once: choosing it again shows the same cursor.
// (SDL's dummy driver has no system cursors; run under X to see this.)
TEST_F(Input, CursorsAreCreatedOnceAndReused) {
  bgi_set_cursor(11);
  SDL_Cursor *hand = SDL_GetCursor();
  bgi_set_cursor(0);
  SDL_Cursor *arrow = SDL_GetCursor();
  if (hand == arrow) GTEST_SKIP() << "no system cursors under this video driver";
  for (int round = 0; round < 3; round++) {
    bgi_set_cursor(11);
    EXPECT_EQ(SDL_GetCursor(), hand);
    bgi_set_cursor(1);
    bgi_set_cursor(3);
    bgi_set_cursor(9);
    bgi_set_cursor(0);
    EXPECT_EQ(SDL_GetCursor(), arrow);
  }
  bgi_set_cursor(-1);   // no such cursor: nothing changes
  bgi_set_cursor(SDL_NUM_SYSTEM_CURSORS);
  EXPECT_EQ(SDL_GetCursor(), arrow);
}

}   // namespace
