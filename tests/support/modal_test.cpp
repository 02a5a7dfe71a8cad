// The script that drives modal calls: arrivals and bursts, checks after the
// events before them, the clock and timers, pauses, and the failures for a
// script that runs out or is left over.
#include <exception>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include "support/modal.h"

namespace {

// A loop as the windows write theirs: counts key presses until Escape, and
// counts a timer every 100 ms of the clock.
struct counting_loop {
  int keys = 0, timers = 0;
  bool unwound = false;   // left by an exception

  int run() {
    struct on_exit {
      counting_loop &loop;
      // The destructor runs on a return and on an exception alike; uncaught_exceptions() tells the
      // two apart, being above 0 while an exception unwinds run().
      ~on_exit() { loop.unwound = std::uncaught_exceptions() > 0; }
    } guard{*this};
    Uint64 next = bgi_ticks() + 100;
    SDL_Event ev;
    for (;;) {
      if (!bgi_waitevent(&ev, next)) {
        timers++;
        // Counts on from the old deadline, not from the present time, so a jump past several
        // deadlines counts a timer for each.
        next += 100;
        continue;
      }
      // Skips, among others, the release that key() queues behind its press.
      if (ev.type != SDL_KEYDOWN) continue;
      if (ev.key.keysym.sym == SDLK_ESCAPE) return keys;
      keys++;
    }
  }
};

class Script : public ::testing::Test {
 protected:
  void SetUp() override { th::open_window(100, 80); }
  void TearDown() override {
    // A call may leave events queued, such as the release behind the Escape that ended run(); they
    // must not reach the next test.
    th::flush_events();
    th::close_window();
  }
};

TEST_F(Script, ChecksSeeTheEventsBeforeThemHandledAndTheClockMoved) {
  counting_loop loop;
  std::vector<int> seen;
  th::Events s;
  s.check([&] { seen.push_back(loop.keys); });
  s.key(SDLK_a).key(SDLK_b).check([&] { seen.push_back(loop.keys); });
  // 99 ms stops one short of the first deadline at 100, so this check sees 0 timers.
  s.advance(99).check([&] { seen.push_back(loop.timers); });
  s.advance(151).check([&] { seen.push_back(loop.timers); });   // 250 ms: two timers
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(th::run_modal(s, [&] { return loop.run(); }), 2);
  EXPECT_EQ(seen, (std::vector<int>{0, 2, 0, 2}));
  EXPECT_EQ(bgi_ticks(), SDL_GetTicks64()) << "the clock is SDL's again after the call";
}

TEST_F(Script, EachArrivalIsQueuedAloneAndABurstTogether) {
  // What is queued behind each key press the loop waits for.
  auto behind_each_press = [](th::Events &s, int presses) {
    return th::run_modal(s, [presses] {
      std::vector<int> behind;
      SDL_Event ev;
      for (int i = 0; i < presses; i++) {
        // Passes over releases and motions until a press is taken; queued() then counts what is
        // left behind it.
        while (bgi_waitevent(&ev) && ev.type != SDL_KEYDOWN) {
        }
        behind.push_back(th::queued());
      }
      return behind;
    });
  };
  th::Events apart;
  apart.key(SDLK_a).key(SDLK_b);
  // B is queued when a later wait finds the queue empty, so it isn't counted behind A.
  EXPECT_EQ(behind_each_press(apart, 2), (std::vector<int>{1, 1})) << "a press has only its release behind it";
  th::Events together;
  together.burst([](th::Events &b) { b.key(SDLK_a).move(3, 4).key(SDLK_b); });
  // The burst holds five events: behind A's press stand its release, the motion and both of B's, 4
  // in all; behind B's press stands its release.
  EXPECT_EQ(behind_each_press(together, 2), (std::vector<int>{4, 1}));
}

TEST_F(Script, RunningOutFailsNamesTheLastItemAndUnwindsTheCall) {
  counting_loop loop;
  th::Events s;
  s.key(SDLK_a).key(SDLK_b);
  // The expected text stops before the line number, so moving the script within the file doesn't
  // break it.
  EXPECT_NONFATAL_FAILURE(th::run_modal(s, [&] { return loop.run(); }),
                          "the program waits for an event after the last item of the script, key B (modal_test.cpp:");
  EXPECT_TRUE(loop.unwound);
  EXPECT_EQ(loop.keys, 2);

  th::Events empty;
  EXPECT_NONFATAL_FAILURE(th::run_modal(empty, [&] { return loop.run(); }), "and the script is empty");
}

TEST_F(Script, ItemsLeftWhenTheCallReturnsFail) {
  counting_loop loop;
  th::Events s;
  s.key(SDLK_ESCAPE).key(SDLK_a).key(SDLK_b);
  // Escape ends the call after one item, so A and B are left and the message names the first of
  // them.
  EXPECT_NONFATAL_FAILURE(th::run_modal(s, [&] { return loop.run(); }), "2 item(s) of its script unused, from key A");
}

TEST_F(Script, PausesLastUntilTheScriptMovesTheClock) {
  std::vector<Uint64> during;
  th::Events s;
  s.check([&] { during.push_back(bgi_ticks()); }).advance(300).check([&] { during.push_back(bgi_ticks()); });
  s.advance(200);
  const Uint64 spent = th::run_modal(s, [] {
    const Uint64 start = bgi_ticks();
    bgi_delay(500);
    return bgi_ticks() - start;
  });
  EXPECT_EQ(spent, 500u);
  ASSERT_EQ(during.size(), 2u);
  EXPECT_EQ(during[1] - during[0], 300u);

  th::Events short_of_it;
  // One ms short of the pause, so the delay is still waiting when the script is used up.
  short_of_it.advance(499);
  EXPECT_NONFATAL_FAILURE(th::run_modal(short_of_it, [] { bgi_delay(500); }), "the program pauses");
}

TEST_F(Script, KeepAnsweringServesAnyNumberOfWaitsAndLetsPausesPass) {
  th::Events s;
  s.keep_answering(SDLK_RETURN);
  const int answered = th::run_modal(s, [] {
    int n = 0;
    SDL_Event ev;
    // Six waits take a press and a release in turn, which makes three answers.
    for (int i = 0; i < 6; i++)
      if (bgi_waitevent(&ev) && ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_RETURN) n++;
    bgi_delay(500);
    return n;
  });
  EXPECT_EQ(answered, 3) << "each answer is a press and a release";
}

}   // namespace
