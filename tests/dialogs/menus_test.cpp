// Pop-up menus: choosing with the keys and the pointer, cancelling, the looks
// of enabled, disabled, highlighted and chosen rows, placement inside the
// window, the width rule, and the out-of-memory path.
#include "box_fixture.h"

using namespace boxfix;

namespace {

// A menu of five short entries asked for at (100, 100): it stays there and is
// 250 pixels wide; its rows start at y = 129, 20 pixels each.
constexpr int PX = 100, PY = 100, W = 250;
// Inclusive bounds of the rows, with the frame's sides left out: x runs from 109 to 340, and the
// first row starts at y = 129.
constexpr int LX = PX + 9, LRX = PX + W - 1 - 9, LTY = PY + 29;
// Ten pixels below the top of row r, half of its 20 pixels: row_y(3) is 129 + 60 + 10 = 199.
int row_y(int r) { return LTY + 20 * r + 10; }
constexpr int ROW_X = PX + 125;

// Runs either kind of menu over a scripted list of events. Tests compare the screen afterwards
// with before_, so a menu that leaves a pixel behind fails even when its result is right.
class Menus : public BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    for (int r = 0; r < 20; r++) snprintf(caps_[r], sizeof caps_[r], "Entry %d", r);
    normtext_tomy("Επιλέξατε..", title_);
    // Taken after the base SetUp, so the font that is current when the test body starts is the one
    // TearDown expects back.
    kept_gouv_ = gouv;
  }
  void TearDown() override {
    EXPECT_EQ(gouv, kept_gouv_) << "the current font must be restored";
    BoxTest::TearDown();
  }

  // The result is the row index counted from 0, or result_cancelled or result_failed. flags_ and
  // caps_ are read when the menu runs, so a test changes them before calling this.
  int opt(th::Events &s, short n = 5, short x = PX, short y = PY) {
    return run(s, [&] { return fastmenu_show_opt(n, flags_, caps_, title(), x, y); });
  }
  int plain(th::Events &s, short n = 5) {
    return run(s, [&] { return fastmenu_show(n, caps_, title(), PX, PY); });
  }
  // The menus take the title as const char *, but the bytes are the mytext codes made in SetUp;
  // the cast converts nothing.
  const char *title() const { return reinterpret_cast<const char *>(title_); }

  // One run of the option menu per case: its events, then the result it
  // must give; the screen is put back every time.
  struct choice_case {
    const char *what;
    std::function<void(th::Events &)> events;
    int result;
  };
  // Each case gets a fresh script and a newly opened menu, so no highlight or pointer position
  // carries over from the case before.
  void expect_choices(std::initializer_list<choice_case> cases) {
    for (const choice_case &c : cases) {
      SCOPED_TRACE(c.what);
      th::Events s;
      c.events(s);
      EXPECT_EQ(opt(s), c.result);
      EXPECT_EQ(th::snapshot(), before_);
      reset_events();
    }
  }

  // Twenty rows serve the longest menu asked for here, and 120 bytes leave room for the 60-glyph
  // caption of the width test.
  char caps_[20][120];
  // 1 marks an enabled entry and 0 a disabled one; only the option menu receives them.
  short flags_[20] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  mytext title_[40];
  glyph_record *kept_gouv_ = nullptr;
};

// No row is highlighted when the menu opens, so the first Down lands on 0. With five entries, six
// Downs go 0, 1, 2, 3, 4 and back to 0.
TEST_F(Menus, KeyboardChoices) {
  auto keys = [](std::initializer_list<SDL_Keycode> list) {
    // The keys are copied into a vector because an initializer_list does not own its elements,
    // while this closure is run later, after keys has returned.
    return [ks = std::vector<SDL_Keycode>(list)](th::Events &s) {
      for (SDL_Keycode k : ks) s.key(k);
    };
  };
  expect_choices({
      {"Down at rest highlights the first entry", keys({SDLK_DOWN, SDLK_RETURN}), 0},
      {"Up at rest highlights the last entry", keys({SDLK_UP, SDLK_RETURN}), 4},
      {"Down, Down, Return", keys({SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}), 1},
      {"Down wraps from the last to the first",
       keys({SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}), 0},
      {"Up wraps from the first to the last", keys({SDLK_DOWN, SDLK_UP, SDLK_RETURN}), 4},
      {"Escape", keys({SDLK_ESCAPE}), result_cancelled},
      {"Return with no keyboard choice does nothing", keys({SDLK_RETURN, SDLK_a, SDLK_ESCAPE}), result_cancelled},
  });
}

TEST_F(Menus, PointerChoices) {
  using E = th::Events;
  // The pointer's row and the keyboard choice are separate: Return takes only the keyboard choice,
  // and a click counts only close to the last motion. Where a step should be ignored, a closing
  // Escape ends the menu, so result_cancelled proves that the step chose nothing; a click wrongly
  // taken would give its row instead.
  expect_choices({
      {"click on entry 3", [](E &s) { s.move(ROW_X, row_y(3)).click(ROW_X, row_y(3)); }, 3},
      {"Return under the pointer does nothing", [](E &s) { s.move(ROW_X, row_y(3)).key(SDLK_RETURN).key(SDLK_ESCAPE); },
       result_cancelled},
      {"right click on an entry", [](E &s) { s.move(ROW_X, row_y(2)).click(ROW_X, row_y(2), 3); }, result_cancelled},
      {"left click outside the menu", [](E &s) { s.move(ROW_X, row_y(2)).click(PX - 1, row_y(2)); }, result_cancelled},
      {"a click before any motion is ignored", [](E &s) { s.click(ROW_X, row_y(2)).key(SDLK_ESCAPE); },
       result_cancelled},
      {"a click far from the last motion is ignored",
       [](E &s) { s.move(ROW_X - 40, row_y(1)).click(ROW_X, row_y(1)).key(SDLK_ESCAPE); }, result_cancelled},
      {"a middle click does nothing", [](E &s) { s.move(ROW_X, row_y(1)).click(ROW_X, row_y(1), 2).key(SDLK_ESCAPE); },
       result_cancelled},
      {"leaving the rows keeps the keyboard choice",
       [](E &s) { s.key(SDLK_DOWN).key(SDLK_DOWN).move(ROW_X, PY + 10).key(SDLK_RETURN); }, 1},
      {"moving over the rows drops the keyboard choice",
       [](E &s) { s.key(SDLK_DOWN).move(ROW_X, row_y(3)).key(SDLK_RETURN).key(SDLK_ESCAPE); }, result_cancelled},
      {"a window event only redraws", [](E &s) { s.window(SDL_WINDOWEVENT_EXPOSED).key(SDLK_UP).key(SDLK_RETURN); }, 4},
      {"a click queued behind a burst of motions counts",
       [](E &s) { s.burst([](E &b) { b.move(ROW_X, row_y(1)).move(ROW_X, row_y(2)).click(ROW_X, row_y(2)); }); }, 2},
  });
}

// The choosing press's release is taken by the menu, not by its caller; a
// release that never comes holds the menu no longer than the time limit.
TEST_F(Menus, ClosingTakesTheReleaseOfTheChoosingPress) {
  struct Case {
    const char *what;
    std::function<void(th::Events &)> events;
    int result;
    // Events still waiting once the menu has returned.
    int left_queued;
  } cases[] = {
      {"a click: its release goes with the menu",
       [](th::Events &s) {
         // The burst puts the click and the key in the queue together. The menu takes press and
         // release, which leaves the down and up of the a key, hence 2; a release left behind
         // would make it 3.
         s.move(ROW_X, row_y(1)).burst([](th::Events &b) { b.click(ROW_X, row_y(1)).key(SDLK_a); });
       },
       1, 2},
      {"a held key's repeats and its release",
       [](th::Events &s) { s.key_down(SDLK_ESCAPE).key_down(SDLK_ESCAPE).key_down(SDLK_ESCAPE).key_up(SDLK_ESCAPE); },
       result_cancelled, 0},
      {"a release that never comes",
       [](th::Events &s) { s.move(ROW_X, row_y(1)).press(ROW_X, row_y(1)).advance(BGI_RELEASE_WAIT_MS); }, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    c.events(s);
    EXPECT_EQ(opt(s), c.result);
    EXPECT_EQ(th::queued(), c.left_queued);
    EXPECT_EQ(th::snapshot(), before_);
    reset_events();
  }
}

TEST_F(Menus, RowLooksOfTheOptionMenu) {
  // Must be set before opt runs, since the script only supplies events and the snapshots are taken
  // while the menu is open.
  flags_[3] = 0;   // entry 3 disabled
  std::vector<uint32_t> rest, hl2, hl3, pressed;
  th::Events s;
  s.check([&] { rest = th::snapshot(); });
  s.move(ROW_X, row_y(2)).check([&] { hl2 = th::snapshot(); });
  // Taken after row 2 was highlighted, so this one picture shows both that row 2 went back to its
  // resting colour and that row 3 gained no highlight.
  s.move(ROW_X, row_y(3)).check([&] { hl3 = th::snapshot(); });
  // The snapshot sits between press and release because the pressed look has to be caught while
  // the button is still down.
  s.press(ROW_X, row_y(3)).check([&] { pressed = th::snapshot(); }).release(ROW_X, row_y(3));
  EXPECT_EQ(opt(s), 3) << "a disabled entry can still be chosen";
  // A check that never ran leaves its vector empty, so this stops the test before any pixel is
  // looked up in it.
  ASSERT_FALSE(pressed.empty());
  // Samples two pixels in and one below the row's top, near the corner: for row 3 that is (111,
  // 190).
  auto bar = [](const std::vector<uint32_t> &shot, int r) { return at(shot, LX + 2, LTY + 20 * r + 1); };
  EXPECT_EQ(at(rest, PX, PY), rgb(0, 0, 0));   // frame in black
  EXPECT_EQ(at(rest, PX + 1, PY + 20), bgi_argb(CYAN) & 0xFFFFFF);
  EXPECT_EQ(at(rest, PX + 5, PY + 5), rgb(35, 81, 36));   // title bar
  EXPECT_EQ(at(rest, PX + 3, PY + 60), rgb(30, 130, 170));   // body
  EXPECT_EQ(bar(rest, 2), rgb(68, 70, 71));
  EXPECT_FALSE(find_ink(rest, LX, LTY, LRX, LTY + 19, rgb(255, 255, 255)).empty());   // enabled caption
  EXPECT_FALSE(find_ink(rest, LX, LTY + 60, LRX, LTY + 79, rgb(40, 120, 130)).empty());   // disabled caption
  EXPECT_FALSE(find_ink(rest, PX + 9, PY + 2, PX + W - 10, PY + 20, rgb(240, 240, 240)).empty());   // title
  EXPECT_EQ(bar(hl2, 2), rgb(170, 170, 0));
  EXPECT_EQ(bar(hl3, 2), rgb(68, 70, 71));   // the old highlight is taken off
  EXPECT_EQ(bar(hl3, 3), rgb(68, 70, 71));   // a disabled entry shows no highlight
  EXPECT_EQ(bar(pressed, 3), rgb(50, 0, 0));
}

TEST_F(Menus, LooksOfThePlainMenu) {
  std::vector<uint32_t> hl, pressed;
  th::Events s;
  // Only row 1 is pointed at, so the same picture gives the resting colour from row 0 at LTY + 1
  // and the highlight from row 1 at LTY + 21.
  s.move(ROW_X, row_y(1)).check([&] { hl = th::snapshot(); });
  s.press(ROW_X, row_y(1)).check([&] { pressed = th::snapshot(); }).release(ROW_X, row_y(1));
  EXPECT_EQ(plain(s), 1);
  ASSERT_FALSE(pressed.empty());
  EXPECT_EQ(at(hl, PX, PY), bgi_argb(MAGENTA) & 0xFFFFFF);
  EXPECT_EQ(at(hl, LX + 2, LTY + 1), rgb(100, 100, 100));
  EXPECT_EQ(at(hl, LX + 2, LTY + 21), rgb(168, 224, 0));
  EXPECT_FALSE(find_ink(hl, LX, LTY + 20, LRX, LTY + 39, rgb(0, 0, 255)).empty());
  EXPECT_FALSE(find_ink(hl, PX + 9, PY + 2, PX + W - 10, PY + 20, rgb(255, 0, 135)).empty());
  EXPECT_EQ(at(pressed, LX + 2, LTY + 21), rgb(0, 30, 232));
  EXPECT_EQ(th::snapshot(), before_);
}

// A menu of n rows is 20 * n + 39 pixels high. With five rows the last line is y + 138, so the
// lowest allowed top is 758 - 138 = 620. Twenty rows need 439 pixels, more than a bottom of 300
// allows, so the top stops at 0.
TEST_F(Menus, PlacedInsideTheWindow) {
  struct Case {
    const char *what;
    short n, x, y;
    int bottom;   // info.bottom for the call
    int px, py;   // where the menu must land
  } cases[] = {
      {"as asked", 5, PX, PY, 759, PX, PY},
      {"moved up and left", 5, 1200, 700, 759, 1279 - W, 758 - 138},
      {"moved up but not above the top", 20, 300, 200, 300, 300, 0},
      {"a negative y is taken as a large one", 5, PX, -1, 759, PX, 758 - 138},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    info.bottom = c.bottom;
    std::vector<uint32_t> shot;
    th::Events s;
    // The click goes to the middle of the first row of the expected place, 29 + 10 pixels below
    // its top, so a result of 0 also confirms where the menu reacts.
    s.check([&] { shot = th::snapshot(); }).move(c.px + 125, c.py + 39).click(c.px + 125, c.py + 39);
    EXPECT_EQ(opt(s, c.n, c.x, c.y), 0);
    // Put back before the assertion, which may leave the test early and would otherwise pass the
    // changed bottom on.
    info.bottom = 759;
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(at(shot, c.px, c.py), rgb(0, 0, 0));
    // The opposite corner of the frame: together with the top left one it fixes both the place and
    // the size.
    EXPECT_EQ(at(shot, c.px + W - 1, c.py + c.n * 20 + 38), rgb(0, 0, 0));
    EXPECT_EQ(th::snapshot(), before_);
    reset_events();
  }
}

// With the widest glyph set to 15, the expected widths amount to 10 pixels per glyph plus 8: 30
// glyphs give 308 and 24 give 248. The minimum of 250 is for short captions only, which is why 248
// can be narrower than it.
TEST_F(Menus, WidthFollowsTheWidestCaption) {
  const int16_t kept14 = myfont_wid[14], kept0 = myfont_wid[0];
  struct Case {
    const char *what;
    bool plain;
    int glyphs, widest, width;
  } cases[] = {
      {"30 glyphs of 15 px", false, 30, 15, 308},
      {"5 glyphs: the minimum", false, 5, 15, 250},
      {"just over 233: w + 8, narrower than 250", false, 24, 15, 248},
      {"plain menu, capped", true, 60, 10, 492},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    (c.plain ? myfont_wid[0] : myfont_wid[14]) = static_cast<int16_t>(c.widest);
    // Caption 1 is the second of the two rows shown, so the width has to come from the widest
    // caption and not from the first.
    snprintf(caps_[1], sizeof caps_[1], "%s", std::string(c.glyphs, 'i').c_str());
    std::vector<uint32_t> shot;
    th::Events s;
    s.check([&] { shot = th::snapshot(); }).key(SDLK_ESCAPE);
    EXPECT_EQ(c.plain ? plain(s, 2) : opt(s, 2), result_cancelled);
    // Both widths are restored before the assertion can end the test, as the table is shared with
    // later tests.
    myfont_wid[14] = kept14, myfont_wid[0] = kept0;
    ASSERT_FALSE(shot.empty());
    const uint32_t frame = c.plain ? bgi_argb(MAGENTA) & 0xFFFFFF : 0;
    // The last column must have the frame's colour and the next one must not, which pins the width
    // to the pixel: for 308 these are x = 407 and x = 408.
    EXPECT_EQ(at(shot, PX + c.width - 1, PY + 10), frame);
    EXPECT_NE(at(shot, PX + c.width, PY + 10), frame);
    reset_events();
  }
}

TEST_F(Menus, WindowEventHidesTheTooltip) {
  // The tooltip is up before the menu opens, so the final comparison with before_ also shows that
  // its pixels were put back.
  show_help("Tip", 900, 50, &hdhlpxt, &hdhlpyt);
  ASSERT_NE(mem_small, nullptr);
  th::Events s;
  s.window(SDL_WINDOWEVENT_EXPOSED).key(SDLK_ESCAPE);
  EXPECT_EQ(opt(s), result_cancelled);
  EXPECT_EQ(mem_small, nullptr);
  EXPECT_EQ(th::snapshot(), before_);
}

TEST_F(Menus, OutOfMemoryShowsTheMessageAndGivesMinusOne) {
  catalogue cat(entries({{43}, {44}}));
  // Only the first allocation fails, so the message box that follows can still save the screen and
  // open; the Return in the script closes that box.
  block_alloc_fail_at = 1;   // the menu's screen save
  std::vector<uint32_t> shot;
  th::Events s;
  s.check([&] { shot = th::snapshot(); }).key(SDLK_RETURN);
  EXPECT_EQ(opt(s), result_failed);
  ASSERT_FALSE(shot.empty());
  EXPECT_EQ(at(shot, X + 393, Y + 293), rgb(21, 30, 41));   // the message box, not the menu
  // This strip is the first text line beside the emblem; ink there needs the catalogue installed
  // above.
  EXPECT_FALSE(find_ink(shot, X + 100, Y + 38, X + 392, Y + 53, rgb(162, 255, 105)).empty());
  EXPECT_EQ(th::snapshot(), before_);
}

// A quit request cancels the menu and stays requested, so the program still
// quits; a menu asked for while a quit is pending does not open.
TEST_F(Menus, AQuitCancelsTheMenu) {
  th::Events s;
  s.move(ROW_X, row_y(2)).quit();
  EXPECT_EQ(opt(s), result_cancelled);
  EXPECT_TRUE(bgi_quit_requested());
  EXPECT_EQ(th::snapshot(), before_);
  // The script is empty and the earlier quit is still pending, so this menu has to return at once
  // without waiting for an event.
  th::Events none;
  EXPECT_EQ(plain(none), result_cancelled);
  EXPECT_EQ(th::snapshot(), before_);
}

}   // namespace
