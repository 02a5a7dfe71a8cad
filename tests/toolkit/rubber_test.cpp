// Rubber bands: the corners change_pos, change_dim and change_hei give back
// for moves and resizes (clamped into `info`, the press's own position
// counting, other events ignored), the band on the screen while it follows
// the pointer, the screen restored exactly, the events left to the caller,
// and the out-of-memory path; the two-corner pick of pontik_rec with its
// icons; the pointer shape each operation shows and leaves.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include "model/model.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/program_data.h"
#include "toolkit/toolkit.h"

namespace {

// Plays scripted mouse, key and window events into the rubber band calls and compares the corners,
// the pixels, the cursor and the event queue afterwards. Before each test the fixture paints a
// pattern and keeps a snapshot of it; a test builds a th::Events script, hands it to run together
// with the call, and then expects the screen to equal that snapshot. Script steps made with check
// run while the call is still active, which is how a band or a cursor shape is caught in between.
// The tests share path_name, sdlev, block_alloc_fail_at and the SDL queue, so cases in a loop must
// clean up what they leave there.
constexpr int W = 640, H = 400;
const uint32_t RED = 0xFF0000, YELLOW = 0xFFFF00;

// The window, fonts and colours are set up once for the suite; the pattern, the snapshot and the
// shared globals are renewed for each test.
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
    // PickFailures points path_name at other folders, so each test starts again from the build
    // folder.
    snprintf(path_name, sizeof path_name, "%s", th::build_path("").c_str());
    th::flush_events();
    // A press remembered from an earlier test would otherwise be taken for a button that is still
    // to be drained.
    memset(&sdlev, 0, sizeof sdlev);
    th::fill_pattern();
    refresh();
    // Taken after the pattern is complete, since was() and the restore checks treat it as the
    // untouched screen.
    before_ = th::snapshot();
  }
  void TearDown() override {
    // A failure that was armed but not reached must not hit an allocation of the next test.
    block_alloc_fail_at = 0;
    th::flush_events();
  }
  template <class Fn>
  int run(th::Events &s, Fn call) {
    return th::run_modal(s, call);
  }
  static int queued(Uint32 first = SDL_FIRSTEVENT, Uint32 last = SDL_LASTEVENT) { return th::queued(first, last); }
  // Pixels lie row by row, W to a row, so (100, 2) is entry 2 * 640 + 100 = 1380. The mask drops
  // the top byte, which RED and YELLOW leave at zero. There is no bounds check.
  static uint32_t at(const std::vector<uint32_t> &shot, int x, int y) { return shot[y * W + x] & 0xFFFFFF; }
  uint32_t was(int x, int y) const { return before_[y * W + x] & 0xFFFFFF; }
  std::vector<uint32_t> before_;
};

using script = std::function<void(th::Events &)>;

/*=== change_pos ===*/

TEST_F(Rubber, MoveResults) {
  struct Case {
    const char *what;
    int x1, y1, x2, y2;
    script events;   // after the caller's button was pressed
    // The expected first corner; the second follows from the size. A rectangle from 100 to 199 has
    // x2 - x1 = 99, so flush right means x1 = 639 - 99 = 540. With a width of 699 the same rule
    // gives -60: the right edge wins over the left one.
    int ex1, ey1;
  } cases[] = {
      {"moved, then pressed", 100, 100, 199, 149,
       [](th::Events &s) { s.release(105, 105).move(300, 200).click(300, 200); }, 300, 200},
      {"a press without motion counts at its own place", 100, 100, 199, 149,
       [](th::Events &s) { s.release(105, 105).click(250, 260); }, 250, 260},
      {"beyond the right edge: flush with it", 100, 100, 199, 149,
       [](th::Events &s) { s.release(105, 105).move(900, 20).click(900, 20); }, 639 - 99, 20},
      {"beyond the bottom edge: flush with it", 100, 100, 199, 149,
       [](th::Events &s) { s.release(105, 105).click(10, 390); }, 10, 399 - 49},
      {"left of and above info", 100, 100, 199, 149, [](th::Events &s) { s.release(105, 105).click(-20, -5); }, 0, 0},
      {"wider than info: ends at info.right - w", 0, 0, 699, 49, [](th::Events &s) { s.release(5, 5).click(10, 10); },
       639 - 699, 10},
      {"keys, wheel and window events neither move nor end", 100, 100, 199, 149,
       [](th::Events &s) {
         // The pointer was last moved to (300, 200), yet (310, 210) is expected: the press
         // decides, and Escape before it does not cancel.
         s.release(105, 105).move(300, 200).key(SDLK_a).wheel(-1).window(SDL_WINDOWEVENT_EXPOSED);
         s.key(SDLK_ESCAPE).click(310, 210);
       },
       310, 210},
      {"a burst is run through to the press; the release stays queued", 100, 100, 199, 149,
       [](th::Events &s) {
         // Both motions stand in the queue ahead of the press, and the result must still be the
         // press's (240, 250).
         s.release(105, 105).burst([](th::Events &b) { b.move(200, 200).key(SDLK_a).move(220, 230).click(240, 250); });
       },
       240, 250},
      {"the release never comes: the band follows after the time limit", 100, 100, 199, 149,
       [](th::Events &s) { s.advance(BGI_RELEASE_WAIT_MS).move(300, 200).click(300, 200); }, 300, 200},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Copies, because change_pos writes through the pointers and the table's values are needed
    // below for the size check.
    int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    th::Events s;
    c.events(s);
    EXPECT_EQ(run(s, [&] { return change_pos(&x1, &y1, &x2, &y2); }), 1);
    EXPECT_EQ(x1, c.ex1);
    EXPECT_EQ(y1, c.ey1);
    EXPECT_EQ(x2 - x1, c.x2 - c.x1);   // the size stays
    EXPECT_EQ(y2 - y1, c.y2 - c.y1);
    EXPECT_EQ(th::snapshot(), before_);
    EXPECT_EQ(queued(SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP), 1);   // the final release is the caller's
    // Takes out that release, so that the next case counts its own and not two.
    th::flush_events();
  }
}

TEST_F(Rubber, BandOnTheScreen) {
  std::vector<uint32_t> first, moved;
  int x1 = 100, y1 = 100, x2 = 199, y2 = 149;
  th::Events s;
  // The first picture is taken before the caller's button is released, so the band must already be
  // drawn at the given rectangle by then.
  s.check([&] { first = th::snapshot(); }).release(105, 105);
  s.move(300, 200).check([&] { moved = th::snapshot(); }).click(300, 200);
  run(s, [&] { return change_pos(&x1, &y1, &x2, &y2); });
  // An empty vector means the check step never ran, and at() would then read outside it.
  ASSERT_FALSE(moved.empty());
  // At the start: the outline and dots every third pixel.
  EXPECT_EQ(at(first, 100, 100), RED);
  // The second corner belongs to the band: coordinates are inclusive at both ends.
  EXPECT_EQ(at(first, 199, 149), RED);
  EXPECT_EQ(at(first, 101, 101), YELLOW);
  EXPECT_EQ(at(first, 104, 104), YELLOW);
  // Between two dots the old pixel shows through; the band is not filled.
  EXPECT_EQ(at(first, 102, 101), was(102, 101));
  // Moved: the old place is as it was, the new band has dots every fourth pixel.
  EXPECT_EQ(at(moved, 100, 100), was(100, 100));
  // (104, 104) was a yellow dot of the first band, so this proves that the inside was restored as
  // well as the outline.
  EXPECT_EQ(at(moved, 104, 104), was(104, 104));
  // 300 to 399 is the whole top edge, 100 pixels as in the given rectangle. ASSERT stops at the
  // first wrong pixel instead of reporting each one.
  for (int x = 300; x <= 399; x++) ASSERT_EQ(at(moved, x, 200), RED) << x;
  for (int y = 200; y <= 249; y++) ASSERT_EQ(at(moved, 399, y), RED) << y;
  EXPECT_EQ(at(moved, 301, 201), YELLOW);
  EXPECT_EQ(at(moved, 305, 205), YELLOW);
  // Dots begin one pixel inside the outline, at 301. A step of three would put one at 304; with a
  // step of four the next is 305, so 304 must show the old screen.
  EXPECT_EQ(at(moved, 304, 201), was(304, 201));
}

/*=== change_dim and change_hei ===*/

TEST_F(Rubber, ResizeResults) {
  struct Case {
    const char *what;
    script events;
    // An invalid press is refused as a whole: for (50, 300) the y would be acceptable, but 250
    // from the last motion stays; for (150, 60) the x stays 199.
    int ex2, ey2;
  } cases[] = {
      {"dragged, then pressed", [](th::Events &s) { s.release(199, 149).move(300, 250).click(300, 250); }, 300, 250},
      {"a press left of x1 keeps the last valid corner",
       [](th::Events &s) { s.release(199, 149).move(300, 250).click(50, 300); }, 300, 250},
      {"a press above y1 with no valid corner keeps the given one",
       [](th::Events &s) { s.release(199, 149).click(150, 60); }, 199, 149},
      {"clamped to info", [](th::Events &s) { s.release(199, 149).click(900, 900); }, 639, 399},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    int x2 = 199, y2 = 149;
    th::Events s;
    c.events(s);
    // The first corner goes in by value, so the call can change the second one alone.
    EXPECT_EQ(run(s, [&] { return change_dim(100, 100, &x2, &y2); }), 1);
    EXPECT_EQ(x2, c.ex2);
    EXPECT_EQ(y2, c.ey2);
    EXPECT_EQ(th::snapshot(), before_);
    // As with change_pos, the release that belongs to the final press is left for the caller.
    EXPECT_EQ(queued(SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP), 1);
    th::flush_events();
  }
}

TEST_F(Rubber, HeightResultsAndTheQueueEmptied) {
  struct Case {
    const char *what;
    script events;
    int ey2;
  } cases[] = {
      {"dragged, then pressed; x is not used", [](th::Events &s) { s.release(150, 149).move(600, 300).click(5, 300); },
       300},
      {"a press above y1 keeps the last valid edge",
       [](th::Events &s) { s.release(150, 149).move(150, 300).click(150, 50); }, 300},
      {"clamped to info.bottom", [](th::Events &s) { s.release(150, 149).click(150, 600); }, 399},
      {"the press with motions and keys queued behind it",
       [](th::Events &s) {
         // The motion to y 350 comes after the press, so it must not alter the 300 already chosen;
         // it is thrown away with the key.
         s.release(150, 149).burst([](th::Events &b) { b.click(150, 300).move(150, 350).key(SDLK_a); });
       },
       300},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    int y2 = 149;
    th::Events s;
    c.events(s);
    // Both x values go in by value and y2 is the one result, which is why a press at x 5 is as
    // good as any other.
    EXPECT_EQ(run(s, [&] { return change_hei(100, 100, 199, &y2); }), 1);
    EXPECT_EQ(y2, c.ey2);
    EXPECT_EQ(th::snapshot(), before_);
    // Here change_hei differs from change_pos and change_dim, which leave one button-up behind.
    EXPECT_EQ(queued(), 0);   // the release of the final press went with it
    th::flush_events();
  }
}

TEST_F(Rubber, AQuitEndsTheBandWhereItIs) {
  for (bool height : {false, true}) {
    SCOPED_TRACE(height ? "change_hei" : "change_pos");
    int x1 = 100, y1 = 100, x2 = 199, y2 = 149;
    th::Events s;
    s.release(105, 105).move(300, 200).quit();
    // A quit still returns 1, like a normal end; the caller has to ask bgi_quit_requested to tell
    // the two apart.
    EXPECT_EQ(run(s, [&] { return height ? change_hei(x1, y1, x2, &y2) : change_pos(&x1, &y1, &x2, &y2); }), 1);
    // The same motion to (300, 200) is read differently: change_pos takes its x as the new x1,
    // change_hei its y as the new y2.
    EXPECT_EQ(height ? y2 : x1, height ? 200 : 300);
    EXPECT_TRUE(bgi_quit_requested());
    EXPECT_EQ(th::snapshot(), before_);
    // The request outlives the call, as the check above shows, so it is cleared before the next
    // round.
    bgi_clear_quit_request();
    th::flush_events();
  }
}

TEST_F(Rubber, GivenCornerBeyondInfoStillFitsTheSave) {
  // A caller's rectangle reaching past info: the save under the band covers
  // it, and the screen comes back whole.
  int x2 = 700, y2 = 450;
  th::Events s;
  s.release(200, 200).click(300, 250);
  EXPECT_EQ(run(s, [&] { return change_dim(100, 100, &x2, &y2); }), 1);
  // The press at (300, 250) replaces the given corner, which lay outside the 640 by 400 screen.
  EXPECT_EQ(x2, 300);
  EXPECT_EQ(y2, 250);
  EXPECT_EQ(th::snapshot(), before_);
  // change_dim leaves its final release queued; it must be gone before the second script starts.
  th::flush_events();
  int y3 = 480;
  th::Events t;
  t.release(150, 200).click(150, 300);
  EXPECT_EQ(run(t, [&] { return change_hei(100, 100, 199, &y3); }), 1);
  EXPECT_EQ(y3, 300);
  EXPECT_EQ(th::snapshot(), before_);
}

/*=== no memory ===*/

TEST_F(Rubber, NoMemoryLeavesTheCornersAndTheScreen) {
  struct Case {
    const char *what;
    // Gives the three calls one signature. The wrappers pass by value what change_dim and
    // change_hei cannot change, so the corner checks below fit all of them.
    std::function<int(int *, int *, int *, int *)> call;
  } cases[] = {
      {"change_pos", [](int *a, int *b, int *c, int *d) { return change_pos(a, b, c, d); }},
      {"change_dim", [](int *a, int *b, int *c, int *d) { return change_dim(*a, *b, c, d); }},
      {"change_hei", [](int *a, int *b, int *c, int *d) { return change_hei(*a, *b, *c, d); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Armed anew in each round, so that the first block_alloc of each call is the one to fail.
    block_alloc_fail_at = 1;
    int x1 = 100, y1 = 100, x2 = 199, y2 = 149;
    th::Events s;
    s.key(SDLK_RETURN);   // closes the message box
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

/*=== pointer shapes ===*/

constexpr int ARROW_CURSOR = 0, CROSSHAIR_CURSOR = 3, SIZE_ALL_CURSOR = 9, HAND_CURSOR = 11;

TEST_F(Rubber, CursorWhileFollowingAndAfter) {
  struct Case {
    const char *what;
    // Each call works on corners of its own, because this test looks at the cursor and the return
    // value alone.
    std::function<int()> call;
    int during;
  } cases[] = {
      {"change_pos: the hand",
       [] {
         int a = 100, b = 100, c = 199, d = 149;
         return change_pos(&a, &b, &c, &d);
       },
       HAND_CURSOR},
      {"change_dim: size-all",
       [] {
         int c = 199, d = 149;
         return change_dim(100, 100, &c, &d);
       },
       SIZE_ALL_CURSOR},
      {"change_hei: size-all",
       [] {
         int d = 149;
         return change_hei(100, 100, 199, &d);
       },
       SIZE_ALL_CURSOR},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    bgi_set_cursor(1);   // an I-beam left by someone else
    // No expected shape is -1, so a check step that never ran shows up as a failure.
    int during = -1;
    th::Events s;
    s.release(150, 149).move(300, 250).check([&] { during = bgi_current_cursor(); }).click(300, 250);
    EXPECT_EQ(run(s, c.call), 1);
    EXPECT_EQ(during, c.during);
    // The I-beam set before the call is not put back: the calls end with the arrow whatever shape
    // they found.
    EXPECT_EQ(bgi_current_cursor(), ARROW_CURSOR);
    th::flush_events();
  }
  // No memory: the arrow too.
  block_alloc_fail_at = 1;
  bgi_set_cursor(1);
  int x2 = 199, y2 = 149;
  th::Events s;
  s.key(SDLK_RETURN);
  EXPECT_EQ(run(s, [&] { return change_dim(100, 100, &x2, &y2); }), -1);
  EXPECT_EQ(bgi_current_cursor(), ARROW_CURSOR);
}

/*=== pontik_rec ===*/

TEST_F(Rubber, PickResults) {
  struct Case {
    const char *what;
    script events;   // after the caller's release
    // Result 1 means a band was picked. Result 0 means none was drawn before the press: after a
    // first corner of (300, 200), the pointer at (250, 250) is left of it, so the first corner is
    // returned twice.
    int result, ex1, ey1, ex2, ey2;
  } cases[] = {
      {"both corners", [](th::Events &s) { s.move(50, 60).click(50, 60).move(200, 150).click(200, 150); }, 1, 50, 60,
       200, 150},
      {"the corner's press counts at its own place",
       [](th::Events &s) { s.move(50, 60).click(70, 80).click(200, 150); }, 1, 70, 80, 200, 150},
      {"a press left of the first corner keeps the last band",
       [](th::Events &s) { s.move(50, 60).click(50, 60).move(200, 150).click(20, 300); }, 1, 50, 60, 200, 150},
      {"the second corner clamped to info", [](th::Events &s) { s.move(50, 60).click(50, 60).click(900, 900); }, 1, 50,
       60, 639, 399},
      {"keys, wheel and window events are ignored",
       [](th::Events &s) {
         // The ignored events fall into both phases: a key and the wheel before the first corner,
         // Escape and the window event while the second is awaited.
         s.move(50, 60).key(SDLK_a).wheel(1).click(50, 60).key(SDLK_ESCAPE).window(SDL_WINDOWEVENT_EXPOSED);
         s.click(200, 150);
       },
       1, 50, 60, 200, 150},
      {"no band before the press: the first corner twice",
       [](th::Events &s) { s.move(300, 200).click(300, 200).move(250, 250).click(250, 250); }, 0, 300, 200, 300, 200},
      {"the first corner clamped into info", [](th::Events &s) { s.move(-20, -5).click(-20, -5).click(200, 150); }, 1,
       0, 0, 200, 150},
      {"the corner's release never comes: the band after the time limit",
       [](th::Events &s) { s.move(50, 60).press(50, 60).advance(BGI_RELEASE_WAIT_MS).move(200, 150).click(200, 150); },
       1, 50, 60, 200, 150},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // No case expects -1, so a corner that was not written is noticed.
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    th::Events s;
    // Each script begins with this release because the pick starts while the caller's button
    // counts as down.
    s.release(10, 10);   // the caller's button, let go
    c.events(s);
    EXPECT_EQ(run(s, [&] { return pontik_rec(&x1, &y1, &x2, &y2); }), c.result);
    EXPECT_EQ(x1, c.ex1);
    EXPECT_EQ(y1, c.ey1);
    EXPECT_EQ(x2, c.ex2);
    EXPECT_EQ(y2, c.ey2);
    EXPECT_EQ(th::snapshot(), before_);   // no icon or band left behind
    EXPECT_EQ(bgi_current_cursor(), ARROW_CURSOR);
    th::flush_events();
  }
}

TEST_F(Rubber, PickShowsItsIconsAndTheBand) {
  std::vector<uint32_t> first, band;
  int first_cursor = -1, band_cursor = -1;
  int x1, y1, x2, y2;
  th::Events s;
  // No button has been pressed yet, so this catches the first phase, with the corner icon and its
  // cursor.
  s.move(100, 100).check([&] {
    first = th::snapshot();
    first_cursor = bgi_current_cursor();
  });
  // The press at (120, 110) fixes the first corner; the motion after it draws the band, which is
  // caught before the second press.
  s.move(120, 110).click(120, 110).move(300, 250).check([&] {
    band = th::snapshot();
    band_cursor = bgi_current_cursor();
  });
  s.click(300, 250);
  EXPECT_EQ(run(s, [&] { return pontik_rec(&x1, &y1, &x2, &y2); }), 1);
  ASSERT_FALSE(band.empty());
  EXPECT_EQ(first_cursor, CROSSHAIR_CURSOR);
  EXPECT_EQ(band_cursor, SIZE_ALL_CURSOR);

  // The corner icon sits at the pointer, nowhere else.
  auto changed = [&](const std::vector<uint32_t> &shot, int l, int t, int r, int b) {
    // Counts the pixels in an inclusive rectangle that differ from the snapshot.
    int n = 0;
    for (int y = t; y <= b; y++)
      for (int x = l; x <= r; x++) n += at(shot, x, y) != was(x, y);
    return n;
  };
  // The rectangle is 94 by 58 pixels. Asking for more than 200 changed ones proves that an icon is
  // there without fixing its picture.
  EXPECT_GT(changed(first, 100, 100, 193, 157), 200);
  EXPECT_EQ(changed(first, 0, 0, W - 1, 99), 0);
  EXPECT_EQ(changed(first, 194, 100, W - 1, H - 1), 0);

  // The band: red outline, yellow dots every third pixel from the corner;
  // the first icon gone from under it; the drag icon at the second corner.
  EXPECT_EQ(at(band, 120, 110), RED);
  EXPECT_EQ(at(band, 250, 110), RED);
  EXPECT_EQ(at(band, 120, 200), RED);
  EXPECT_EQ(at(band, 121, 111), YELLOW);
  EXPECT_EQ(at(band, 124, 114), YELLOW);
  int stale = 0;   // pixels of the first icon's place that are neither the old screen nor a dot
  // The scan starts one pixel inside the corner (120, 110), so the red outline is not counted. A
  // pixel is a dot when both remainders are zero: (124, 114) gives 3 and 3 and is skipped, (122,
  // 111) gives 1 and 0 and must equal the old screen.
  for (int y = 111; y <= 160; y++)
    for (int x = 121; x <= 210; x++)
      if ((x - 121) % 3 || (y - 111) % 3) stale += at(band, x, y) != was(x, y);
  EXPECT_EQ(stale, 0);
  // Starts one pixel beyond the second corner (300, 250), so the outline cannot add to the icon's
  // count.
  EXPECT_GT(changed(band, 301, 251, 393, 307), 200);
  EXPECT_EQ(changed(band, 0, 0, W - 1, 109), 0);
}

TEST_F(Rubber, PickFailures) {
  namespace fs = std::filesystem;
  // Must be a writable array: mkdtemp replaces the six X characters in place.
  char tmpl[] = "/tmp/kalv_pick_XXXXXX";
  const fs::path only_first = mkdtemp(tmpl);
  fs::create_directories(only_first / "ICD");
  // With this one file copied, the first icon loads and the drag icon is the one that fails.
  fs::copy_file(th::build_path("ICD/New_pos.icw"), only_first / "ICD/New_pos.icw");
  const std::string no_icons = (only_first / "ICD/").string();   // a folder with no ICD/ inside

  // The motion after the press is needed to bring the band up, and with it the second allocation;
  // corner_only can stop at the press because the drag icon fails before that.
  auto corner = [](th::Events &s) { s.move(50, 60).click(50, 60).move(200, 150); };
  auto corner_only = [](th::Events &s) { s.move(50, 60).click(50, 60); };
  struct Case {
    const char *what;
    std::string folder;   // the program folder
    int fail_at;   // block_alloc call that fails, 0 none
    script events;
    const char *printed;
    // A value of 50 shows that the first corner is already written when the second phase fails;
    // the second corner stays at -1 in each case.
    int ex1;   // -1: the first corner not written
  } cases[] = {
      {"no memory for the icon's place", "", 1, [](th::Events &) {}, "Memory not enough", -1},
      {"the first icon missing", no_icons, 0, [](th::Events &) {}, "Memory not enough", -1},
      {"the drag icon missing", only_first.string() + "/", 0, corner_only, "Memory not enough", 50},
      {"no memory for the band", "", 2, corner, "Memory Problem \n", 50},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // An empty folder keeps the build folder that SetUp or the end of the previous round has set.
    if (!c.folder.empty()) snprintf(path_name, sizeof path_name, "%s", c.folder.c_str());
    block_alloc_fail_at = c.fail_at;
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    th::Events s;
    c.events(s);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(s, [&] { return pontik_rec(&x1, &y1, &x2, &y2); }), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
    EXPECT_EQ(x1, c.ex1);
    EXPECT_EQ(x2, -1);
    EXPECT_EQ(y2, -1);
    EXPECT_EQ(th::snapshot(), before_);
    EXPECT_EQ(bgi_current_cursor(), ARROW_CURSOR);
    // Restored inside the loop, because the last case has no folder of its own and needs the real
    // icons.
    snprintf(path_name, sizeof path_name, "%s", th::build_path("").c_str());
    block_alloc_fail_at = 0;
    th::flush_events();
  }
  fs::remove_all(only_first);
}

}   // namespace
