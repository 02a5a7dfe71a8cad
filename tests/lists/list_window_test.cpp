// The list window's frame: sizing and placing with the remembered place,
// the ways out and their results, the screen, font and colours put back,
// the failure paths, moving, the height and the font, and lists of no row
// and of one row.
#include "list_fixture.h"

#include <filesystem>
#include <unistd.h>

namespace {

using namespace listfix;

/*=== sizing and placing ===*/

TEST_F(ListTest, SizesAndPlacesTheWindow) {
  // A place holds the left edge, the top and the rows; 0 rows means no remembered height. Slot 2
  // has rows 15 pixels high and the frame adds 100, so 31 rows take 31 * 15 + 100 = 565 pixels and
  // the centred top is (759 - 565) / 2 = 97. At top 400, 16 rows need 340 pixels and reach down to
  // 740.
  struct Case {
    const char *what;
    int font, rows, info_bottom;
    list_place place;
    int lines, yt1;
  } cases[] = {
      {"slot 34 fitted in a 760-pixel window", 34, 44, 759, {}, 22, 10},
      {"slot 34 fitted in a 537-pixel window", 34, 44, 536, {}, 14, 15},
      {"44 rows grow from 15 to 31", 2, 44, 759, {}, 31, (759 - 565) / 2},
      {"3 rows open with 3", 2, 3, 759, {}, 3, (759 - 145) / 2},
      {"a height of 12 grows back to 31", 2, 44, 759, {100, 50, 12}, 31, 50},
      {"a height of 40 stays while the list has 40 rows", 2, 44, 759, {100, 20, 40}, 40, 20},
      {"but not beyond the list", 2, 35, 759, {100, 20, 40}, 35, 20},
      {"a placed window loses rows before it moves up", 2, 44, 759, {100, 400, 20}, 16, 400},
      {"never fewer than 5 rows; then the window moves up", 22, 44, 300, {100, 60, 0}, 5, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    info.bottom = c.info_bottom;
    font = c.font;
    data = rows::numbered(c.rows);
    // Opening overwrites this holder with the fitted values, so the check for centring further
    // down looks at c.place, which still has the values from before.
    place = c.place;
    list_descriptor d = describe();
    const list_geometry g = peek(d);
    EXPECT_EQ(place.lines, c.lines);
    EXPECT_EQ(g.lines, c.lines);
    EXPECT_EQ(place.yt1, c.yt1);
    EXPECT_EQ(g.y1, c.yt1);
    // Both edges belong to the window, hence the + 1; the 100 pixels are what the frame adds
    // around the rows.
    EXPECT_EQ(g.y2 - g.y1 + 1, c.lines * (myfont_hei[c.font] + 2) + 100);
    if (c.place.xt == 0) {
      EXPECT_EQ(g.x1, (info.right - (g.x2 - g.x1 + 1)) / 2) << "centred";
    }
    EXPECT_EQ(th::snapshot(), before);
  }
}

TEST_F(ListTest, WidthRules) {
  // Products below 320 are raised to 320. Thirds takes two thirds of the product: 77 * 12 = 924
  // gives 616. Linear takes the product itself. Catalogue adds 8 from 320 up to 600 and gives a
  // flat 592 above that, so the width drops from 608 at 600 to 592 at 601.
  struct Case {
    list_width_rule rule;
    int factor, wid, width;
  } cases[] = {
      {list_width_rule::thirds, 77, 6, 320},   // 308
      {list_width_rule::thirds, 77, 12, 616},
      {list_width_rule::thirds, 3000, 12, 1261},   // the drawing area's width - 18
      {list_width_rule::linear, 58, 5, 320},   // 290
      {list_width_rule::linear, 58, 10, 580},
      {list_width_rule::catalogue, 20, 15, 320},   // 300
      {list_width_rule::catalogue, 319, 1, 320},
      {list_width_rule::catalogue, 320, 1, 328},
      {list_width_rule::catalogue, 40, 15, 608},   // 600
      {list_width_rule::catalogue, 601, 1, 592},
      {list_width_rule::catalogue, 50, 15, 592},   // 750: not held to the drawing area
  };
  for (const Case &c : cases) {
    // No window is opened: a descriptor with just the rule and the factor is enough for
    // list_width.
    list_descriptor d;
    d.width_rule = c.rule;
    d.width_factor = c.factor;
    EXPECT_EQ(list_width(d, c.wid), c.width) << c.factor << " x " << c.wid;
  }
}

TEST_F(ListTest, KeepsTheScrollBarInsideOnTheRight) {
  // 1200 is too far right for the window to fit, and the holder must receive the corrected place
  // instead of keeping this one.
  place = {1200, 50, 0};
  list_descriptor d = describe();
  const list_geometry g = peek(d);
  EXPECT_EQ(g.x2 + 12, info.right) << "moved left until its right edge plus 12 pixels is inside";
  EXPECT_EQ(place.xt, g.x1);
}

/*=== ways out ===*/

TEST_F(ListTest, WaysOutAndTheirResults) {
  list_descriptor d = describe();
  // One measurement serves all the cases, since they share this descriptor and the place that peek
  // left behind.
  const list_geometry g = peek(d);
  using script = std::function<void(th::Events &)>;
  // A click acts on the row hovered by the last motion, not on the row under the click itself. It
  // counts only within 35 pixels of that motion on each axis, which is why the click 35 to the
  // right and 35 down still returns 2.
  struct Case {
    const char *what;
    script steps;
    int result;
  } cases[] = {
      {"Escape", [](th::Events &s) { s.key(SDLK_ESCAPE); }, list_escaped},
      {"Return, even with the pointer on a row", [&](th::Events &s) { s.move(row_x(g), row_y(g, 2)).key(SDLK_RETURN); },
       list_closed},
      {"the OK icon", [&](th::Events &s) { tap(s, ok_icon(g)); }, list_closed},
      {"a row click gives its data index", [&](th::Events &s) { tap_row(s, g, 4); }, 4},
      {"the last row", [&](th::Events &s) { tap_row(s, g, g.lines - 1); }, g.lines - 1},
      {"a press 36 pixels from the last motion does nothing",
       [&](th::Events &s) { s.move(row_x(g), row_y(g, 2)).click(row_x(g) + 36, row_y(g, 2)).key(SDLK_ESCAPE); },
       list_escaped},
      {"35 pixels away still counts, on what the motion hovered",
       [&](th::Events &s) { s.move(row_x(g), row_y(g, 2)).click(row_x(g) + 35, row_y(g, 2) + 35); }, 2},
      {"a click before any motion does nothing",
       [&](th::Events &s) { s.click(row_x(g), row_y(g, 1)).key(SDLK_ESCAPE); }, list_escaped},
      {"the list box's bottom pixel row keeps the row above hovered, and a click there does nothing",
       [&](th::Events &s) {
         // The first motion hovers the last row. The second reaches a pixel row of the box that
         // belongs to no row, so the hover stays, yet the click must not use it.
         s.move(row_x(g), row_y(g, g.lines - 1)).move(row_x(g), g.lyb - 1);
         s.check([&] { EXPECT_EQ(live->hovered_row(), g.lines - 1); });
         s.click(row_x(g), g.lyb - 1).key(SDLK_ESCAPE);
       },
       list_escaped},
      {"the right button on a row does nothing",
       [&](th::Events &s) {
         tap(s, {row_x(g), row_y(g, 1)}, SDL_BUTTON_RIGHT).key(SDLK_ESCAPE);
       },
       list_escaped},
      {"a window event only refreshes", [&](th::Events &s) { s.window(SDL_WINDOWEVENT_EXPOSED).key(SDLK_ESCAPE); },
       list_escaped},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Scripts whose action should do nothing end with Escape, so that run() returns and its result
    // tells the two apart.
    th::Events s;
    c.steps(s);
    EXPECT_EQ(run(s, d), c.result);
    expect_put_back();
    EXPECT_TRUE(messages.empty());
    reset_events();
    gouv = caller_gouv;
  }
}

TEST_F(ListTest, QuitClosesLikeTheWindowManagersCloseAndStaysRequested) {
  list_descriptor d = describe();
  const list_geometry g = peek(d);
  th::Events s;
  // The pointer rests on row 3, so a quit that took the hovered row would return 3.
  s.move(row_x(g), row_y(g, 3)).quit();
  EXPECT_EQ(run(s, d), list_closed);
  expect_put_back();
  // The request has to outlive the window, so that the caller can still see it.
  EXPECT_TRUE(bgi_quit_requested());

  // A quit already requested: the window does not open at all.
  th::Events none;
  // No events are supplied, so the window has to give up before it waits for input.
  EXPECT_EQ(run(none, d), list_closed);
  EXPECT_EQ(th::snapshot(), before);
}

TEST_F(ListTest, ClosingTakesTheReleaseOfTheClosingKey) {
  list_descriptor d = describe();
  th::Events s;
  s.key_down(SDLK_ESCAPE).key_up(SDLK_ESCAPE);   // the release comes later: the drain waits for it
  EXPECT_EQ(run(s, d), list_escaped);
  // A release left in the queue would reach whatever the caller opens next.
  EXPECT_EQ(th::queued(), 0);
}

/*=== failures ===*/

TEST_F(ListTest, FailuresCloseWithEverythingPutBack) {
  // The window's blocks, in the order it takes them: the display order, the
  // date keys of its sort, the screen under it, the screen under the bar.
  struct Case {
    const char *what;
    int fail_at;
  } cases[] = {{"no display order", 1}, {"no sort keys", 2}, {"no screen save", 3}, {"no strip save", 4}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    list_descriptor d = describe();
    // Set right before the opening, so the count starts with the window's own first block.
    block_alloc_fail_at = c.fail_at;
    th::Events s;
    EXPECT_EQ(run(s, d), list_closed);
    block_alloc_fail_at = 0;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].number, in_user_language(msg::no_memory));
    expect_put_back();
  }
}

TEST_F(ListTest, AMissingIconShowsTwoMessagesAndPutsTheScreenBack) {
  // A program folder whose ICD/ lacks one icon.
  char tmpl[] = "/tmp/kalv_lists_XXXXXX";
  const std::string dir = std::string(mkdtemp(tmpl)) + "/";
  std::filesystem::create_directory(dir + "ICD");
  // Links instead of copies: removing one hides the icon from this folder and leaves the build
  // folder's file alone.
  for (const auto &e : std::filesystem::directory_iterator(th::build_path("ICD")))
    std::filesystem::create_symlink(e.path(), dir + "ICD/" + e.path().filename().string());
  for (const char *missing : {"hand_17.ico", "Fonter_17.ico"}) {
    SCOPED_TRACE(missing);
    messages.clear();
    std::filesystem::remove(dir + "ICD/" + missing);
    // The icons are looked up under path_name. It must end in a slash, because "ICD/" and the file
    // name are appended directly, as the path in the message shows.
    snprintf(path_name, sizeof path_name, "%s", dir.c_str());
    list_descriptor d = describe();
    th::Events s;
    EXPECT_EQ(run(s, d), list_closed);
    // The file's own message comes first, then the general one for the failed opening.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].number, in_user_language(msg::file_failed)) << "with the path";
    EXPECT_EQ(messages[0].text1, dir + "ICD/" + missing);
    EXPECT_EQ(messages[1].number, in_user_language(msg::no_memory));
    expect_put_back();
    // The link is restored so that the next round again lacks exactly one icon.
    std::filesystem::create_symlink(th::build_path(std::string("ICD/") + missing), dir + "ICD/" + missing);
  }
  // remove_all deletes the links themselves and does not follow them.
  std::filesystem::remove_all(dir);
}

TEST_F(ListTest, FailuresWhileOpen) {
  place = {100, 50, 0};
  list_descriptor d = describe();
  // All the scripts use this geometry, so each case has to open at the same place, with g.lines
  // rows and in font 2; the loop resets these for every round.
  const list_geometry g = peek(d);
  const point m = move_icon(g), h = height_icon(g);
  const int W = fonts_show_width(dbfnt.max_glyphs);
  // A point in the chooser's row 1. The chooser is W by 481 pixels and centred; its rows start 28
  // below its top and are 40 high, so the middle of row 1 is at 28 + 40 + 20 = 88.
  const point chooser_row1 = {(SCREEN_W - 1 - W) / 2 + 69, (SCREEN_H - 1 - 481) / 2 + 28 + 60};
  using script = std::function<void(th::Events &)>;
  // fail_at counts the blocks taken from the press on: the band's own save
  // comes first; the chooser takes three (its order, screen and strip).
  struct Case {
    const char *what;
    point control;   // the pointer goes there first
    int fail_at;
    script steps;
    int result;
  } cases[] = {
      {"no copy for a move: the window stays where it was", m, 2,
       [&](th::Events &s) {
         // Press and release pick the window up, the motion carries the band and the click tries
         // to drop it. Without the copy the window stays, so the old row position still answers.
         s.press(m.x, m.y).release(m.x, m.y).move(300, 120).click(300, 120);
         tap_row(s, g, 1);
       },
       1},
      {"no new screen save after a height change: closed", h, 2,
       [&](th::Events &s) { s.press(h.x, h.y).release(h.x, h.y).click(h.x, g.y1 + 300); }, list_closed},
      {"no new strip save after a height change: closed", h, 3,
       [&](th::Events &s) { s.press(h.x, h.y).release(h.x, h.y).click(h.x, g.y1 + 300); }, list_closed},
      {"no new screen save after a font change: closed", font_icon(g), 4,
       [&](th::Events &s) {
         // No motion is needed here: the loop has already put the pointer on the control.
         s.click(font_icon(g).x, font_icon(g).y);
         tap(s, chooser_row1).key(SDLK_RETURN);
       },
       list_closed},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    font = 2;
    th::Events s;
    // The failure count starts only when the window is open and the pointer is on the control, so
    // the opening's own blocks do not use it up.
    s.move(c.control.x, c.control.y).check([&] { block_alloc_fail_at = c.fail_at; });
    c.steps(s);
    EXPECT_EQ(run(s, d), c.result);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].number, in_user_language(msg::no_memory));
    EXPECT_EQ(place.xt, 100) << "no move happened";
    expect_put_back();
    block_alloc_fail_at = 0;
    reset_events();
    place = {100, 50, static_cast<int16_t>(g.lines)};   // a font change moves the window up first
  }
}

/*=== moving, height, font ===*/

TEST_F(ListTest, MovesTheWindowWithItsScrollBar) {
  list_descriptor d = describe();
  const list_geometry g = peek(d);
  const point m = move_icon(g);
  const int dx = 300 - g.x1, dy = 120 - g.y1;
  // Only the edges shifted below are right in n; its icon columns keep their old values, so it
  // serves for rows and pixels but not for icon taps.
  list_geometry n = g;   // the geometry at the new place
  n.x1 += dx, n.x2 += dx, n.lx1 += dx, n.lx2 += dx;
  n.y1 += dy, n.y2 += dy, n.ly1 += dy, n.lyb += dy;
  th::Events s;
  s.move(m.x, m.y).press(m.x, m.y).release(m.x, m.y);   // the band follows after the release
  s.move(300, 120).click(300, 120);   // and drops where the next press is
  s.check([&] {
    EXPECT_EQ(live->geometry().x1, 300);
    EXPECT_EQ(live->geometry().y1, 120);
    EXPECT_EQ(at(n.x1 + 1, n.y1 + 1), rgb(132, 130, 0)) << "the title bar came along";
    EXPECT_EQ(at(n.x2 + 5, n.ly1 + 2), THUMB) << "and the scroll bar";
    // The snapshot is one array of screen rows, so a pixel is at y * SCREEN_W + x; the mask keeps
    // the lower 24 bits, the colour.
    EXPECT_EQ(at(g.x2 - 3, g.y1 + 3), before[static_cast<size_t>((g.y1 + 3) * SCREEN_W + g.x2 - 3)] & 0xFFFFFF)
        << "the old place shows what was under the window";
  });
  // A click at the shifted position proves that the hit areas moved with the picture.
  tap_row(s, n, 1);
  EXPECT_EQ(run(s, d), 1);
  expect_put_back();
  EXPECT_EQ(place.xt, 300);
  EXPECT_EQ(place.yt1, 120);
}

TEST_F(ListTest, HeightFromTheDraggedBottomEdge) {
  // With 15-pixel rows, an offset of 287 leaves 187 for the rows: 12 whole rows and 7 pixels that
  // are dropped. An offset of 30 leaves no room at all, and the minimum of 5 applies.
  struct Case {
    const char *what;
    int bottom_offset;   // the new bottom edge, from the window's top
    int lines;
  } cases[] = {
      {"12 rows", 100 + 12 * 15 + 7, 12},
      {"just below the title bar: 5 rows", 30, 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    place = {100, 50, 0};
    list_descriptor d = describe();
    const list_geometry g = peek(d);
    const point h = height_icon(g);
    th::Events s;
    s.move(h.x, h.y).press(h.x, h.y).release(h.x, h.y);
    s.move(h.x, g.y1 + c.bottom_offset).click(h.x, g.y1 + c.bottom_offset);
    s.check([&] {
      const list_geometry &n = live->geometry();
      EXPECT_EQ(n.lines, c.lines);
      // y2 is the last pixel row inside the window: 12 rows give 180 + 99 = 279 below the top, a
      // height of 280.
      EXPECT_EQ(n.y2, n.y1 + c.lines * n.rowh + 99);
      EXPECT_EQ(at(n.x1 + 1, n.y1 + 1), rgb(132, 130, 0)) << "the frame drawn again";
      EXPECT_EQ(at(n.x2 + 5, n.ly1 + 2), THUMB) << "with its scroll bar";
    });
    tap_row(s, g, 0);   // the rows start where they did
    EXPECT_EQ(run(s, d), 0);
    expect_put_back();
    EXPECT_EQ(place.lines, c.lines);
    reset_events();
  }
}

TEST_F(ListTest, FontChosenInTheWindow) {
  const int W = fonts_show_width(dbfnt.max_glyphs);
  const int cx = (SCREEN_W - 1 - W) / 2, cy = (SCREEN_H - 1 - 481) / 2;   // the chooser, centred
  auto chooser_row = [&](int r) { return point{cx + 9 + 60, cy + 28 + 40 * r + 20}; };
  for (bool store : {true, false}) {
    SCOPED_TRACE(store ? "stored" : "for this opening only");
    font = 2;
    // Without a remembered place the chooser opens centred, where chooser_row expects it.
    fonts_show_place = {0, 0};
    place = {100, 50, 0};
    list_descriptor d = describe();
    d.store_font = store;
    int told = -1;
    // The callback is told the slot in both rounds; store_font decides only whether the caller's
    // font holder changes too.
    d.font_chosen = [&](int slot) { told = slot; };
    Header = "Γραμματοσειρά Δοκιμής";
    const list_geometry g = peek(d);
    th::Events s;
    tap(s, font_icon(g));
    tap(s, chooser_row(1)).key(SDLK_RETURN);   // slot 1 in the chooser, slot order
    s.check([&] {
      EXPECT_EQ(live->geometry().rowh, myfont_hei[1] + 2);
      EXPECT_EQ(gouv, myfont[1]);
      EXPECT_EQ(rgb(bkxr), rgb(LIST_BACK)) << "the list colours are back after the chooser";
    });
    s.key(SDLK_ESCAPE);
    EXPECT_EQ(run(s, d), list_escaped);
    expect_put_back();
    EXPECT_EQ(font, store ? 1 : 2);
    EXPECT_EQ(told, 1);
    reset_events();
  }
  // Header is global and would otherwise stay set for the tests that follow.
  Header = nullptr;
}

TEST_F(ListTest, FontChooserClosedWithoutAChoiceChangesNothing) {
  place = {100, 50, 0};
  list_descriptor d = describe();
  const list_geometry g = peek(d);
  th::Events s;
  // This Escape ends only the chooser. The list window has to survive it, or the row click below
  // would have nothing to hit.
  tap(s, font_icon(g)).key(SDLK_ESCAPE);   // the chooser's Escape
  s.check([&] { EXPECT_EQ(live->geometry().y2, g.y2); });
  tap_row(s, g, 2);
  EXPECT_EQ(run(s, d), 2);
  EXPECT_EQ(font, 2);
  expect_put_back();
}

/*=== short lists ===*/

TEST_F(ListTest, NoRowsAndOneRowOpenAndCloseCleanly) {
  for (int n : {0, 1}) {
    SCOPED_TRACE(n);
    data = rows::numbered(n);
    place = {};
    list_descriptor d = describe();
    const list_geometry g = peek(d);
    // An empty list still keeps the height of one row.
    EXPECT_EQ(g.lines, 1);
    th::Events s;
    s.move(row_x(g), row_y(g, 0)).key(SDLK_DOWN).key(SDLK_PAGEDOWN).wheel(-1).key(SDLK_UP);
    tap(s, sort_icon(g));
    tap(s, direction_icon(g));
    tap(s, search_icon(g));   // no text: the notice
    s.check([&] { EXPECT_FALSE(live->pager.bar_shown); });
    // With one row the click returns its index, 0. With none, the same click finds no row and must
    // leave the window open, so Return is needed to close it.
    if (n == 1) tap_row(s, g, 0);
    else tap_row(s, g, 0).key(SDLK_RETURN);
    EXPECT_EQ(run(s, d), n == 1 ? 0 : list_closed);
    expect_put_back();
    reset_events();
  }
}

}   // namespace
