// The list window's rows: pages and their clamp, the keys and the wheel at
// both ends, the scroll bar's thumb and its drag, and the looks of a row
// (hovered, clicked, cells and separators).
#include "list_fixture.h"

namespace {

using namespace listfix;

// 15 rows of 20 a page.
class Rows : public FifteenRowsTest {};

/*=== pages, keys and wheel ===*/

TEST_F(Rows, KeysWheelAndThePageClamp) {
  list_descriptor d = describe();
  const list_geometry g = peek(d);
  ASSERT_EQ(g.lines, 15);
  ASSERT_EQ(g.rowh, 20);
  using script = std::function<void(th::Events &)>;
  auto keys = [](std::initializer_list<SDL_Keycode> list) {
    return script([ks = std::vector<SDL_Keycode>(list)](th::Events &s) {
      for (SDL_Keycode k : ks) s.key(k);
    });
  };
  auto wheel = [](int dy, int times) {
    return script([dy, times](th::Events &s) {
      for (int i = 0; i < times; i++) s.wheel(dy);
    });
  };
  const script backward = [&](th::Events &s) { tap(s, direction_icon(g)); };
  struct Case {
    const char *what;
    std::vector<script> steps;
    int top;   // the display position of the top row after the steps
  } cases[] = {
      {"Down", {keys({SDLK_DOWN})}, 1},
      {"Up at the start does nothing", {keys({SDLK_UP})}, 0},
      {"PageUp at the start does nothing", {keys({SDLK_PAGEUP})}, 0},
      {"PageDown", {keys({SDLK_PAGEDOWN})}, 15},
      {"PageDown from a page that ends 14 rows before the end: the last full page",
       {keys({SDLK_PAGEDOWN, SDLK_PAGEDOWN})},
       29},
      {"PageDown at the end does nothing", {keys({SDLK_PAGEDOWN, SDLK_PAGEDOWN, SDLK_PAGEDOWN})}, 29},
      {"Down on the last page does nothing", {keys({SDLK_PAGEDOWN, SDLK_PAGEDOWN, SDLK_DOWN})}, 29},
      {"PageUp from 3 shows 0 to 14", {keys({SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_PAGEUP})}, 0},
      {"the wheel moves 3 rows", {wheel(-1, 1)}, 3},
      {"the wheel away at the start does nothing", {wheel(1, 1)}, 0},
      {"the wheel stops at the last full page", {wheel(-1, 10)}, 29},
      {"and back at the first", {wheel(-1, 2), wheel(1, 3)}, 0},
      {"reversed: the top row is the last position", {backward}, 43},
      {"reversed, Down walks towards 0", {backward, keys({SDLK_DOWN})}, 42},
      {"reversed, PageDown", {backward, keys({SDLK_PAGEDOWN})}, 28},
      {"reversed, to the end", {backward, keys({SDLK_PAGEDOWN, SDLK_PAGEDOWN, SDLK_PAGEDOWN})}, 14},
      {"reversed, the wheel", {backward, wheel(-1, 1)}, 40},
      {"reversed, Up at the start does nothing", {backward, keys({SDLK_UP})}, 43},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    for (const script &f : c.steps) f(s);
    s.check([&] { EXPECT_EQ(live->first_position(), c.top); });
    tap_row(s, g, 0);   // the rows are in date order, which is their own: the top row's index is its position
    EXPECT_EQ(run(s, d), c.top);
    expect_put_back();
    reset_events();
  }
}

TEST_F(Rows, ShortListsHaveNoScrollBarAndDoNotScroll) {
  data = rows::numbered(15);
  list_descriptor d = describe();
  const list_geometry g = peek(d);
  ASSERT_EQ(g.lines, 15);
  th::Events s;
  s.wheel(-1).key(SDLK_DOWN).key(SDLK_PAGEDOWN);
  s.check([&] {
    EXPECT_EQ(live->first_position(), 0);
    EXPECT_FALSE(live->pager.bar_shown);
    EXPECT_EQ(at(g.x2 + 5, g.ly1 + 5), before[static_cast<size_t>((g.ly1 + 5) * SCREEN_W + g.x2 + 5)] & 0xFFFFFF);
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(run(s, d), list_escaped);
}

/*=== the scroll bar ===*/

// The thumb's first and last pixel rows in the bar's middle column, from
// the bar's top row (which the thumb of the first page covers) down.
struct thumb_rows {
  int top = -1, end = -1;
};
thumb_rows thumb_at(const list_geometry &g) {
  thumb_rows t;
  for (int y = g.ly1; y <= g.lyb; y++)
    if (at(g.x2 + 5, y) == THUMB) {
      if (t.top < 0) t.top = y;
      t.end = y;
    }
  return t;
}

TEST_F(Rows, ThumbFollowsThePage) {
  list_descriptor d = describe();
  const list_geometry g = peek(d);
  th::Events s;
  s.check([&] {
    const thumb_rows t = thumb_at(g);
    EXPECT_EQ(t.top, g.ly1) << "at the first page the thumb covers the bar's top row";
    EXPECT_EQ(t.end, g.ly1 + 101);
    EXPECT_EQ(at(g.x2 + 1, g.lyb), 0x00FF00u) << "the bar's frame";
  });
  s.key(SDLK_PAGEDOWN).key(SDLK_PAGEDOWN);
  s.check([&] {
    EXPECT_EQ(live->first_position(), 29);
    EXPECT_EQ(thumb_at(g).top, g.ly1 + 197);
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(run(s, d), list_escaped);
  expect_put_back();
}

TEST_F(Rows, ClicksOnTheBarPage) {
  list_descriptor d = describe();
  const list_geometry g = peek(d);
  const int bar_x = g.x2 + 5;
  struct Case {
    const char *what;
    std::vector<int> click_y;
    int top;
  } cases[] = {
      {"below the thumb: the next page", {g.lyb - 5}, 15},
      {"twice: the last full page", {g.lyb - 5, g.lyb - 5}, 29},
      {"then above the thumb: a page back", {g.lyb - 5, g.lyb - 5, g.ly1 + 5}, 14},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    for (int y : c.click_y) s.move(bar_x, y).click(bar_x, y);
    tap_row(s, g, 0);
    EXPECT_EQ(run(s, d), c.top);
    expect_put_back();
    reset_events();
  }
}

TEST_F(Rows, DraggingTheThumb) {
  // 731 rows in 15: the thumb is 15 * 300 / 731 = 6 rows long, and the
  // pointer drags its middle, (6 + 1) / 2 rows below its top.
  data = rows::numbered(731);
  list_descriptor d = describe();
  const list_geometry g = peek(d);
  const int bar_x = g.x2 + 5;
  struct Case {
    const char *what;
    int pagedowns;   // where the view starts
    int press_y;   // on the thumb
    std::vector<int> drag_y;
    int top;
    thumb_rows after;   // the thumb after the release
  } cases[] = {
      // The thumb at its highest place: 731 * 1 / 300 = 2, which counts as
      // the start, whose thumb covers the frame's top row.
      {"from the middle to the top", 24, g.ly1 + 150, {g.ly1 + 1}, 0, {g.ly1, g.ly1 + 5}},
      {"down the track", 0, g.ly1 + 2, {g.ly1 + 100, g.ly1 + 150}, 731 * 147 / 300, {g.ly1 + 146, g.ly1 + 151}},
      {"past the bottom: the last page", 0, g.ly1 + 2, {g.lyb + 40}, 731 - 15, {g.ly1 + 293, g.ly1 + 298}},
      // One row down from the start is still the start: the bar is drawn
      // again for it, and no row of the thumb stays behind.
      {"a drag that stays on its page", 0, g.ly1 + 3, {g.ly1 + 4}, 0, {g.ly1, g.ly1 + 5}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    for (int i = 0; i < c.pagedowns; i++) s.key(SDLK_PAGEDOWN);
    s.move(bar_x, c.press_y).press(bar_x, c.press_y);
    for (int y : c.drag_y) s.move(bar_x, y, SDL_BUTTON_LMASK);
    s.check([&] {
      const thumb_rows t = thumb_at(g);   // the frame's top row too is the frame's again
      EXPECT_EQ(t.top, std::clamp(c.drag_y.back() - 3, g.ly1 + 1, g.lyb - 1 - 6)) << "the thumb follows the pointer";
    });
    s.release(bar_x, c.drag_y.back());
    s.check([&] {
      EXPECT_EQ(live->first_position(), c.top);
      const thumb_rows t = thumb_at(g);
      EXPECT_EQ(t.top, c.after.top);
      EXPECT_EQ(t.end, c.after.end);
    });
    s.key(SDLK_ESCAPE);
    EXPECT_EQ(run(s, d), list_escaped);
    expect_put_back();
    reset_events();
  }
}

TEST_F(Rows, AQuitDuringADragEndsItAndClosesTheList) {
  list_descriptor d = describe();
  const list_geometry g = peek(d);
  const int bar_x = g.x2 + 5;
  th::Events s;
  s.move(bar_x, g.ly1 + 2).press(bar_x, g.ly1 + 2).move(bar_x, g.ly1 + 100, SDL_BUTTON_LMASK).quit();
  EXPECT_EQ(run(s, d), list_closed);
  EXPECT_TRUE(bgi_quit_requested());
  expect_put_back();
}

/*=== row looks ===*/

TEST_F(Rows, HoveredAndClickedLooks) {
  list_descriptor d = describe();
  const list_geometry g = peek(d);
  const int fill_x = g.lx1 + 3;   // inside the name cell, left of its text
  th::Events s;
  s.move(row_x(g), row_y(g, 2));
  s.check([&] {
    EXPECT_EQ(at(fill_x, row_y(g, 2)), rgb(HOVER));
    EXPECT_EQ(at(fill_x, row_y(g, 3)), rgb(LIST_BACK));
    EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND);
  });
  s.move(row_x(g), row_y(g, 3));
  s.check([&] {
    EXPECT_EQ(at(fill_x, row_y(g, 2)), rgb(LIST_BACK)) << "the row left goes back to normal";
    EXPECT_EQ(at(fill_x, row_y(g, 3)), rgb(HOVER));
  });
  s.move(g.x1 + 200, g.y1 + 5);   // over the title: no row, no control
  s.check([&] {
    EXPECT_EQ(at(fill_x, row_y(g, 3)), rgb(LIST_BACK));
    EXPECT_EQ(live->hovered_row(), -1);
    EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
  });
  s.move(row_x(g), row_y(g, 4)).key(SDLK_a);
  s.check([&] {
    EXPECT_EQ(live->hovered_row(), -1) << "any key gives the hovered row back its normal look";
    EXPECT_EQ(at(fill_x, row_y(g, 4)), rgb(LIST_BACK));
  });
  s.move(row_x(g), row_y(g, 5)).press(row_x(g), row_y(g, 5));
  s.check([&] {   // the window closing waits for the release: the clicked row shows meanwhile
    EXPECT_EQ(at(fill_x, row_y(g, 5)), rgb(CLICKED));
    EXPECT_EQ(at(g.okx + 17, g.y2 - 29), rgb(0, 0, 255)) << "the OK icon's accept look";
  });
  s.release(row_x(g), row_y(g, 5));
  EXPECT_EQ(run(s, d), 5);
  expect_put_back();
}

TEST_F(Rows, CellsAndSeparators) {
  list_descriptor d = describe();
  const list_geometry g = peek(d);
  const int dx = g.x2 - 6 * g.wid;
  th::Events s;
  s.check([&] {
    const int y = row_y(g, 1);
    EXPECT_EQ(at(dx - 2, y), 0u) << "two black separator columns";
    EXPECT_EQ(at(dx - 1, y), 0u);
    EXPECT_EQ(at(dx - 3, g.ly1 + 2), rgb(LIST_BACK));
    EXPECT_EQ(at(dx, g.ly1 + 2), rgb(LIST_BACK));
    EXPECT_EQ(at(g.lx1 + 5, g.lyb), 0u) << "the line under the last row";
    EXPECT_EQ(at(g.lx1 + 5, g.lyb + 2), 0u) << "the icon strip";
    EXPECT_EQ(at(g.x1 + 1, g.y1 + 1), rgb(132, 130, 0)) << "title bar";
    EXPECT_EQ(at(g.x1 + 3, g.y1 + 40), rgb(30, 130, 170)) << "body";
    EXPECT_EQ(at(g.x1, g.y1 + 40), 0u) << "window edge";
  });
  s.move(row_x(g), row_y(g, 1));
  s.check([&] {
    EXPECT_EQ(at(dx + 2, g.ly1 + g.rowh + 2), rgb(HOVER)) << "the hovered look covers the date cell";
    EXPECT_EQ(at(dx - 1, row_y(g, 1)), 0u) << "but not the separators";
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(run(s, d), list_escaped);
}

TEST_F(Rows, ThreeCellsShareTheRowWithTheirSeparators) {
  list_descriptor d = describe();
  std::vector<mytext> middle = my("Μέση");
  d.columns = list_columns_name_middle_date;
  d.text = [&](int r, int, int cell) {
    return cell == 0   ? data.names[static_cast<size_t>(r)].data()
           : cell == 1 ? middle.data()
                       : data.date_texts[static_cast<size_t>(r)].data();
  };
  const list_geometry g = peek(d);
  const int xm = g.lx1 + 42 * g.wid / 4, dd = g.lx2 - 6 * g.wid;
  th::Events s;
  s.move(row_x(g), row_y(g, 0));
  s.check([&] {
    for (int x : {xm + 1, xm + 2, dd - 2, dd - 1}) EXPECT_EQ(at(x, row_y(g, 0)), 0u) << x;
    EXPECT_EQ(at(xm + 3, g.ly1 + 2), rgb(HOVER));
    EXPECT_EQ(at(dd, g.ly1 + 2), rgb(HOVER));
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(run(s, d), list_escaped);
  expect_put_back();
}

}   // namespace
