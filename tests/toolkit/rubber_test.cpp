// Rubber bands: the corners change_pos, change_dim and change_hei give back
// for moves and resizes (clamped into `info`, the press's own position
// counting, other events ignored), the band on the screen while it follows
// the pointer, the screen restored exactly, the events left to the caller,
// and the out-of-memory path.
#include <gtest/gtest.h>
#include <functional>
#include "startup/startup.h"
#include "support/harness.h"
#include "support/program_data.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int W = 640, H = 400;
const uint32_t RED = 0xFF0000, YELLOW = 0xFFFF00;

class Rubber : public ::testing::Test {
 protected:
  // The message box of the no-memory path draws text and icons.
  static void SetUpTestSuite() {
    th::open_window(W, H);
    th::load_fonts();
    set_colour_scheme();
  }
  static void TearDownTestSuite() { th::close_window(); }
  void SetUp() override {
    snprintf(path_name, sizeof path_name, "%s", th::build_path("").c_str());
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);
    th::fill_pattern();
    refresh();
    before_ = th::snapshot();
  }
  void TearDown() override {
    window_alloc_fail_at = 0;
    th::flush_events();
  }
  template <class Fn>
  int run(th::Script &s, Fn call) {
    th::TimeLimit limit(20, "rubber band");
    s.start();
    const int r = call();
    s.join();
    return r;
  }
  static int queued(Uint32 first = SDL_FIRSTEVENT, Uint32 last = SDL_LASTEVENT) {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, first, last);
  }
  static uint32_t at(const std::vector<uint32_t> &shot, int x, int y) { return shot[y * W + x] & 0xFFFFFF; }
  uint32_t was(int x, int y) const { return before_[y * W + x] & 0xFFFFFF; }
  std::vector<uint32_t> before_;
};

void release(int x, int y) { th::push_button(x, y, false); }

// Pointer steps 50 ms apart, starting with the release the band waits for.
void add_steps(th::Script &s, std::initializer_list<std::function<void()>> events) {
  s.wait(100);
  for (const auto &e : events) s.then(e).wait(50);
}

/*=== change_pos ===*/

TEST_F(Rubber, MoveResults) {
  struct Case {
    const char *what;
    int x1, y1, x2, y2;
    std::initializer_list<std::function<void()>> events;
    int ex1, ey1;
  } cases[] = {
      {"moved, then pressed", 100, 100, 199, 149,
       {[] { release(105, 105); }, [] { th::push_motion(300, 200); }, [] { th::push_click(300, 200); }}, 300, 200},
      {"a press without motion counts at its own place", 100, 100, 199, 149,
       {[] { release(105, 105); }, [] { th::push_click(250, 260); }}, 250, 260},
      {"beyond the right edge: flush with it", 100, 100, 199, 149,
       {[] { release(105, 105); }, [] { th::push_motion(900, 20); }, [] { th::push_click(900, 20); }}, 639 - 99, 20},
      {"beyond the bottom edge: flush with it", 100, 100, 199, 149,
       {[] { release(105, 105); }, [] { th::push_click(10, 390); }}, 10, 399 - 49},
      {"left of and above info", 100, 100, 199, 149,
       {[] { release(105, 105); }, [] { th::push_click(-20, -5); }}, 0, 0},
      {"wider than info: ends at info.right - w", 0, 0, 699, 49,
       {[] { release(5, 5); }, [] { th::push_click(10, 10); }}, 639 - 699, 10},
      {"keys, wheel and window events neither move nor end", 100, 100, 199, 149,
       {[] { release(105, 105); }, [] { th::push_motion(300, 200); }, [] { th::tap_key(SDLK_a); },
        [] { th::push_wheel(-1); }, [] { th::push_window_event(SDL_WINDOWEVENT_EXPOSED); },
        [] { th::tap_key(SDLK_ESCAPE); }, [] { th::push_click(310, 210); }},
       310, 210},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    th::Script s;
    add_steps(s, c.events);
    EXPECT_EQ(run(s, [&] { return change_pos(&x1, &y1, &x2, &y2); }), 1);
    EXPECT_EQ(x1, c.ex1);
    EXPECT_EQ(y1, c.ey1);
    EXPECT_EQ(x2 - x1, c.x2 - c.x1);   // the size stays
    EXPECT_EQ(y2 - y1, c.y2 - c.y1);
    EXPECT_EQ(th::snapshot(), before_);
    EXPECT_EQ(queued(SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP), 1);   // the final release is the caller's
    th::flush_events();
  }
}

TEST_F(Rubber, BandOnTheScreen) {
  std::vector<uint32_t> first, moved;
  int x1 = 100, y1 = 100, x2 = 199, y2 = 149;
  th::Script s;
  s.wait(100).then([&] { first = th::snapshot(); }).then([] { release(105, 105); }).wait(50);
  s.move(300, 200).wait(80).then([&] { moved = th::snapshot(); }).click(300, 200);
  run(s, [&] { return change_pos(&x1, &y1, &x2, &y2); });
  ASSERT_FALSE(moved.empty());
  // At the start: the outline and dots every third pixel.
  EXPECT_EQ(at(first, 100, 100), RED);
  EXPECT_EQ(at(first, 199, 149), RED);
  EXPECT_EQ(at(first, 101, 101), YELLOW);
  EXPECT_EQ(at(first, 104, 104), YELLOW);
  EXPECT_EQ(at(first, 102, 101), was(102, 101));
  // Moved: the old place is as it was, the new band has dots every fourth pixel.
  EXPECT_EQ(at(moved, 100, 100), was(100, 100));
  EXPECT_EQ(at(moved, 104, 104), was(104, 104));
  for (int x = 300; x <= 399; x++) ASSERT_EQ(at(moved, x, 200), RED) << x;
  for (int y = 200; y <= 249; y++) ASSERT_EQ(at(moved, 399, y), RED) << y;
  EXPECT_EQ(at(moved, 301, 201), YELLOW);
  EXPECT_EQ(at(moved, 305, 205), YELLOW);
  EXPECT_EQ(at(moved, 304, 201), was(304, 201));
}

/*=== change_dim and change_hei ===*/

TEST_F(Rubber, ResizeResults) {
  struct Case {
    const char *what;
    std::initializer_list<std::function<void()>> events;
    int ex2, ey2;
  } cases[] = {
      {"dragged, then pressed",
       {[] { release(199, 149); }, [] { th::push_motion(300, 250); }, [] { th::push_click(300, 250); }}, 300, 250},
      {"a press left of x1 keeps the last valid corner",
       {[] { release(199, 149); }, [] { th::push_motion(300, 250); }, [] { th::push_click(50, 300); }}, 300, 250},
      {"a press above y1 with no valid corner keeps the given one",
       {[] { release(199, 149); }, [] { th::push_click(150, 60); }}, 199, 149},
      {"clamped to info", {[] { release(199, 149); }, [] { th::push_click(900, 900); }}, 639, 399},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    int x2 = 199, y2 = 149;
    th::Script s;
    add_steps(s, c.events);
    EXPECT_EQ(run(s, [&] { return change_dim(100, 100, &x2, &y2); }), 1);
    EXPECT_EQ(x2, c.ex2);
    EXPECT_EQ(y2, c.ey2);
    EXPECT_EQ(th::snapshot(), before_);
    EXPECT_EQ(queued(SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP), 1);
    th::flush_events();
  }
}

TEST_F(Rubber, HeightResultsAndTheQueueEmptied) {
  struct Case {
    const char *what;
    std::initializer_list<std::function<void()>> events;
    int ey2;
  } cases[] = {
      {"dragged, then pressed; x is not used",
       {[] { release(150, 149); }, [] { th::push_motion(600, 300); }, [] { th::push_click(5, 300); }}, 300},
      {"a press above y1 keeps the last valid edge",
       {[] { release(150, 149); }, [] { th::push_motion(150, 300); }, [] { th::push_click(150, 50); }}, 300},
      {"clamped to info.bottom", {[] { release(150, 149); }, [] { th::push_click(150, 600); }}, 399},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    int y2 = 149;
    std::vector<uint32_t> during;
    th::Script s;
    add_steps(s, c.events);
    EXPECT_EQ(run(s, [&] { return change_hei(100, 100, 199, &y2); }), 1);
    EXPECT_EQ(y2, c.ey2);
    EXPECT_EQ(th::snapshot(), before_);
    EXPECT_EQ(queued(), 0);   // the release of the final press went with it
    th::flush_events();
  }
}

TEST_F(Rubber, GivenCornerBeyondInfoStillFitsTheSave) {
  // A caller's rectangle reaching past info: the save under the band covers
  // it, and the screen comes back whole.
  int x2 = 700, y2 = 450;
  th::Script s;
  add_steps(s, {[] { release(200, 200); }, [] { th::push_click(300, 250); }});
  EXPECT_EQ(run(s, [&] { return change_dim(100, 100, &x2, &y2); }), 1);
  EXPECT_EQ(x2, 300);
  EXPECT_EQ(y2, 250);
  EXPECT_EQ(th::snapshot(), before_);
  th::flush_events();
  int y3 = 480;
  th::Script t;
  add_steps(t, {[] { release(150, 200); }, [] { th::push_click(150, 300); }});
  EXPECT_EQ(run(t, [&] { return change_hei(100, 100, 199, &y3); }), 1);
  EXPECT_EQ(y3, 300);
  EXPECT_EQ(th::snapshot(), before_);
}

/*=== no memory ===*/

TEST_F(Rubber, NoMemoryLeavesTheCornersAndTheScreen) {
  struct Case {
    const char *what;
    std::function<int(int *, int *, int *, int *)> call;
  } cases[] = {
      {"change_pos", [](int *a, int *b, int *c, int *d) { return change_pos(a, b, c, d); }},
      {"change_dim", [](int *a, int *b, int *c, int *d) { return change_dim(*a, *b, c, d); }},
      {"change_hei", [](int *a, int *b, int *c, int *d) { return change_hei(*a, *b, *c, d); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    window_alloc_fail_at = 1;
    int x1 = 100, y1 = 100, x2 = 199, y2 = 149;
    th::Script s;
    s.wait(300).key(SDLK_RETURN);   // closes the message box
    EXPECT_EQ(run(s, [&] { return c.call(&x1, &y1, &x2, &y2); }), -1);
    EXPECT_EQ(x1, 100);
    EXPECT_EQ(y1, 100);
    EXPECT_EQ(x2, 199);
    EXPECT_EQ(y2, 149);
    EXPECT_EQ(th::snapshot(), before_);
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);   // the box's closing key is no press for the next box to drain
  }
}

}  // namespace
