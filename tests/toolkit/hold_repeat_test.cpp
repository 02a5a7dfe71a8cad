// The press-and-hold repeat: its schedule on the test clock, a step at once
// and then one after each pause, the release that ends it (taken), other
// events that end it (left queued), and the step's own limit.
#include <gtest/gtest.h>
#include <vector>
#include "support/harness.h"
#include "support/modal.h"
#include "toolkit/hold_repeat.h"
#include "toolkit/ui_state.h"

namespace {

class HoldRepeat : public ::testing::Test {
 protected:
  void SetUp() override {
    th::open_window(200, 100);
    th::flush_events();
    press_ = th::button_event(50, 50, true);
  }
  void TearDown() override {
    th::flush_events();
    th::close_window();
  }

  // Runs the repeat from a press in the event record, counting the steps
  // (and stopping itself after `limit` of them).
  int hold(th::Events &s, int limit = 1000) {
    ev_ = press_;
    return th::run_modal(s, [&] { return hold_repeat([&] { return steps_ < limit && ++steps_ > 0; }, &ev_); });
  }

  SDL_Event press_{}, ev_{};
  int steps_ = 0;
};

TEST(HoldSchedule, HalfASecondFallingToTenMilliseconds) {
  struct {
    int n;
    Uint32 ms;
  } cases[] = {{0, 500},  {1, 495}, {9, 455}, {10, 450}, {11, 440}, {20, 350},
               {21, 330}, {36, 30}, {37, 10}, {38, 10},  {1000, 10}};
  for (auto c : cases) EXPECT_EQ(hold_repeat_pause(c.n), c.ms) << "pause " << c.n;
  for (int n = 1; n < 60; n++) ASSERT_LE(hold_repeat_pause(n), hold_repeat_pause(n - 1)) << n;
}

TEST_F(HoldRepeat, AStepAtOnceThenOneAfterEachPauseUntilTheRelease) {
  th::Events s;
  s.check([&] { EXPECT_EQ(steps_, 1) << "the first step follows the press at once"; });
  s.advance(499).check([&] { EXPECT_EQ(steps_, 1); });
  s.advance(1).check([&] { EXPECT_EQ(steps_, 2) << "after half a second"; });
  // The whole schedule down to its floor, one pause after the other.
  int expected = 2;
  for (int n = 1; n <= 45; n++) {
    s.advance(hold_repeat_pause(n) - 1).check([&, expected] { EXPECT_EQ(steps_, expected) << "before pause end"; });
    s.advance(1).check([&, expected] { EXPECT_EQ(steps_, expected + 1); });
    expected++;
  }
  s.advance(3).release(50, 50);
  EXPECT_EQ(hold(s), expected);
  EXPECT_EQ(steps_, expected) << "the release stops the repeat at once";
  EXPECT_EQ(ev_.type, SDL_MOUSEBUTTONUP) << "the release is taken";
  EXPECT_EQ(th::queued(), 0);
}

TEST_F(HoldRepeat, AShortClickGivesOneStep) {
  th::Events s;
  s.release(50, 50);
  EXPECT_EQ(hold(s), 1);
  EXPECT_EQ(th::queued(), 0);

  // The caller's intake took the release with the press: no wait at all.
  th::Events none;
  steps_ = 0;
  ev_ = th::button_event(50, 50, false);
  EXPECT_EQ(th::run_modal(none, [&] { return hold_repeat([&] { return ++steps_ > 0; }, &ev_); }), 1);
}

TEST_F(HoldRepeat, OtherEventsStopItAndStayForTheLoop) {
  struct Case {
    const char *what;
    SDL_Event event;
  } cases[] = {
      {"a key", th::key_event(SDLK_a, true)},
      {"a motion", th::motion_event(60, 60)},
      {"a quit", th::quit_event()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    steps_ = 0;
    th::Events s;
    s.advance(500).burst([&](th::Events &b) {
      if (c.event.type == SDL_KEYDOWN) b.key_down(SDLK_a);
      else if (c.event.type == SDL_MOUSEMOTION) b.move(60, 60);
      else b.quit();
    });
    EXPECT_EQ(hold(s), 2);
    SDL_Event left{};
    ASSERT_EQ(th::queued(), 1);
    ASSERT_EQ(bgi_peekevent(&left), 1);
    EXPECT_EQ(left.type, c.event.type);
    EXPECT_EQ(ev_.type, SDL_MOUSEBUTTONDOWN) << "the record keeps the press";
    th::flush_events();
    bgi_clear_quit_request();
  }
}

TEST_F(HoldRepeat, TheStepsLimitEndsItWithoutWaitingForTheRelease) {
  th::Events s;
  s.advance(500).advance(495).advance(490);   // the fourth step is refused
  EXPECT_EQ(hold(s, 3), 3);
  th::Events at_limit;
  steps_ = 0;
  EXPECT_EQ(hold(at_limit, 0), 0) << "a step that cannot be taken ends it before any wait";
}

}   // namespace
