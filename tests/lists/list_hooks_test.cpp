// What a descriptor changes beyond the rows: the catalogue's shape (one
// cell, no sorting, the near icon layout, its width rule and margin, the
// entry copied out), the delete icon and its click, colours and frame lines,
// a 32-bit date key and a name that is not the first cell, marked rows,
// events seen by the window's own code before and after the engine, rows
// rebuilt while open, the window's own controls drawn with the frame, and
// the controls' hover looks.
#include "list_fixture.h"

namespace {

using namespace listfix;

class Hooks : public ListTest {};

TEST_F(Hooks, ACatalogueShapedList) {
  // One cell, rows in their own order walked either way, the near layout:
  // the sort icon is only a picture of the direction.
  list_descriptor d = describe();
  d.columns = list_columns_one;
  d.sortable = false;
  d.first_order = list_first_order::list_order;
  d.layout = list_icon_layout::near;
  d.width_rule = list_width_rule::catalogue;
  d.width_factor = 20;   // the longest entry, in glyphs
  d.fit_margin = 35;
  std::vector<mytext> out(32, 0xEE);
  d.chosen = [&](list_window &, int r) { mystrcpy(out.data(), data.names[static_cast<size_t>(r)].data()); };
  sort_mode = 7;   // never read nor written
  const list_geometry g = peek(d);
  EXPECT_EQ(g.x2 - g.x1 + 1, list_width(d, myfont_wid[font]));
  EXPECT_EQ(g.sortx, g.sx + 35);
  EXPECT_EQ(g.arrx, g.sx + 91);
  th::Events s;
  s.check([&] { EXPECT_TRUE(icon_shown("sortascend.ico", g.sortx, g.y2 - 52)); });
  s.move(sort_icon(g).x, sort_icon(g).y);
  s.check([&] {
    EXPECT_EQ(live->hovered_control(), list_control::none) << "no hover look, no tooltip";
    EXPECT_TRUE(icon_shown("sortascend.ico", g.sortx, g.y2 - 52));
  });
  s.click(sort_icon(g).x, sort_icon(g).y);
  tap(s, direction_icon(g));
  s.check([&] {
    EXPECT_TRUE(icon_shown("sortdescend.ico", g.sortx, g.y2 - 52)) << "the picture follows the direction";
    EXPECT_EQ(live->first_position(), 43);
  });
  tap_row(s, g, 0);
  EXPECT_EQ(run(s, d), 43);
  EXPECT_EQ(sort_mode, 7);
  EXPECT_EQ(out[0], data.names[43][0]);
  EXPECT_EQ(mystrcmp(out.data(), data.names[43].data()), 0);
  expect_put_back();
}

TEST_F(Hooks, TheDeleteIcon) {
  list_descriptor d = describe();
  d.with_delete = true;
  int deletes = 0;
  d.on_delete = [&](list_window &) { deletes++; };
  const list_geometry g = peek(d);
  EXPECT_EQ(g.sx, g.x1 + 51) << "the search icon and those after it stand 40 pixels further right";
  th::Events s;
  s.check([&] { EXPECT_TRUE(icon_shown("delete_35.ico", g.x1 + 11, g.y2 - 46)); });
  s.move(g.x1 + 28, g.y2 - 27);
  s.check([&] {
    EXPECT_EQ(live->hovered_control(), list_control::del);
    EXPECT_NE(mem_small, nullptr) << "its tooltip";
  });
  s.click(g.x1 + 28, g.y2 - 27);
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(run(s, d), list_escaped);
  EXPECT_EQ(deletes, 1);
  expect_put_back();
}

TEST_F(Hooks, ColoursAndFrameLines) {
  list_descriptor d = describe();
  d.columns = list_columns_one;
  d.colours.ink = {0, 255, 24};
  d.colours.back = {0, 61, 170};
  d.colours.hover = {190, 228, 0};
  d.colours.clicked = {0, 162, 0};
  d.colours.clicked_ink = {216, 0, 0};
  d.colours.frame = MAGENTA;
  d.colours.rules = MAGENTA;
  d.title_font = 0;
  const list_geometry g = peek(d);
  const uint32_t magenta = bgi_argb(MAGENTA) & th::RGB_MASK;
  th::Events s;
  s.check([&] {
    EXPECT_EQ(at(g.lx1 + 3, row_y(g, 1)), rgb(0, 61, 170));
    EXPECT_EQ(at(g.x1, g.y1 + 40), magenta) << "window edge";
    EXPECT_EQ(at(g.x1 + 8, g.y1 + 40), magenta) << "inner frame";
    EXPECT_EQ(at(g.lx1 + 3, g.lyb), magenta) << "line under the last row";
  });
  s.move(row_x(g), row_y(g, 1));
  s.check([&] { EXPECT_EQ(at(g.lx1 + 3, row_y(g, 1)), rgb(190, 228, 0)); });
  s.press(row_x(g), row_y(g, 1));
  s.check([&] { EXPECT_EQ(at(g.lx1 + 3, row_y(g, 1)), rgb(0, 162, 0)); });
  s.release(row_x(g), row_y(g, 1));
  EXPECT_EQ(run(s, d), 1);
  expect_put_back();
}

TEST_F(Hooks, AYearAboveTheDateAndANameThatIsNotTheFirstCell) {
  // The reminder list's shape: a number cell first, the text, the date with
  // its year; sorted by a 32-bit key or by the text.
  data = rows{};
  data.add("Έκτη", 5, 5).add("Άλφα", 1, 1).add("Γάμος", 3, 3);
  const std::vector<uint16_t> years = {2024, 2025, 2024};
  std::vector<std::vector<mytext>> numbers;
  for (int i = 1; i <= 3; i++) numbers.push_back(my("00" + std::to_string(i)));
  list_descriptor d = describe();
  d.first_order = list_first_order::by_date32;
  d.date32 = [&](int r) {
    return static_cast<uint32_t>(years[static_cast<size_t>(r)]) << 16 | data.dates[static_cast<size_t>(r)];
  };
  d.name = [&](int r) { return data.names[static_cast<size_t>(r)].data(); };
  d.text = [&](int r, int p, int cell) {
    return cell == 0 ? numbers[static_cast<size_t>(p)].data() : data.names[static_cast<size_t>(r)].data();
  };
  struct Case {
    int16_t mode;
    std::vector<int> order;
  } cases[] = {{0, {2, 0, 1}}, {1, {1, 2, 0}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    sort_mode = c.mode;
    list_window w(d);
    ASSERT_TRUE(w.open());
    EXPECT_EQ((std::vector<int>{w.order[0], w.order[1], w.order[2]}), c.order);
    w.close();
    reset_events();
  }
}

TEST_F(Hooks, MarkedRowsKeepTheirLook) {
  list_descriptor d = describe();
  std::vector<bool> mark(44, false);
  mark[2] = true;
  d.marked = [&](int r) { return mark[static_cast<size_t>(r)]; };
  const list_geometry g = peek(d);
  th::Events s;
  s.check([&] { EXPECT_EQ(at(g.lx1 + 3, row_y(g, 2)), rgb(CLICKED)) << "in every paint"; });
  s.move(row_x(g), row_y(g, 2));
  s.check([&] { EXPECT_EQ(at(g.lx1 + 3, row_y(g, 2)), rgb(CLICKED)) << "also under the pointer"; });
  s.move(row_x(g), row_y(g, 3)).key(SDLK_DOWN);
  s.check([&] {
    EXPECT_EQ(at(g.lx1 + 3, row_y(g, 1)), rgb(CLICKED)) << "and in a page paint";
    EXPECT_EQ(at(g.lx1 + 3, row_y(g, 2)), rgb(LIST_BACK));
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(run(s, d), list_escaped);
}

TEST_F(Hooks, EventsSeenBeforeAndAfterTheEngineAndRowsRebuiltWhileOpen) {
  // A window's own code takes the right button on a row (a mark of a
  // multi-select list) and the Delete key (a row removed, as a reminder
  // list deletes one).
  list_descriptor d = describe();
  std::vector<int> right_clicked;
  d.before_event = [&](list_window &w, const SDL_Event &e) {
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_RIGHT && w.hovered_row() >= 0) {
      right_clicked.push_back(w.data_at_row(w.hovered_row()));
      return true;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_DELETE) {
      data.names.erase(data.names.begin());
      data.dates.erase(data.dates.begin());
      data.date_texts.erase(data.date_texts.begin());
      w.rebuild(data.count());
      return true;
    }
    return false;
  };
  std::vector<int> hovered_after;   // the row hovered after each motion the engine handled
  d.after_event = [&](list_window &w, const SDL_Event &e) {
    if (e.type == SDL_MOUSEMOTION) hovered_after.push_back(w.hovered_row());
  };
  const list_geometry g = peek(d);
  th::Events s;
  tap(s, {row_x(g), row_y(g, 5)}, SDL_BUTTON_RIGHT);
  s.key(SDLK_DELETE).key(SDLK_DELETE);
  s.check([&] {
    EXPECT_EQ(live->count(), 42);
    EXPECT_EQ(live->hovered_row(), -1);
  });
  tap_row(s, g, 0);
  EXPECT_EQ(run(s, d), 0);
  EXPECT_EQ(right_clicked, std::vector<int>{5});
  EXPECT_EQ(hovered_after, (std::vector<int>{5, 0}));
  EXPECT_EQ(mystrcmp(data.names[0].data(), my("Row 02").data()), 0);
  expect_put_back();
}

TEST_F(Hooks, TheWindowsOwnControlsAreDrawnWithTheFrame) {
  place = {100, 50, 0};
  list_descriptor d = describe();
  int drawn = 0;
  d.draw_extras = [&](list_window &w) {
    drawn++;
    const list_geometry &g = w.geometry();
    _areacls(g.x1 + 240, g.lyb + 8, g.x1 + 340, g.lyb + 26, 196, 46, 0);
  };
  const list_geometry g = peek(d);
  EXPECT_EQ(drawn, 1);
  const point h = height_icon(g);
  th::Events s;
  s.move(h.x, h.y).press(h.x, h.y).release(h.x, h.y).click(h.x, g.y1 + 300);
  s.check([&] {
    EXPECT_EQ(drawn, 3) << "at the opening and after the height change";
    EXPECT_EQ(at(live->geometry().x1 + 250, live->geometry().lyb + 10), rgb(196, 46, 0));
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(run(s, d), list_escaped);
  expect_put_back();
}

TEST_F(Hooks, ControlsLightUpAndShowTheirTooltips) {
  list_descriptor d = describe();
  const list_geometry g = peek(d);
  struct Case {
    const char *what;
    point at;
    list_control control;
    bool tooltip;
  } cases[] = {
      {"sort", sort_icon(g), list_control::sort, true},
      {"direction", direction_icon(g), list_control::direction, true},
      {"OK", ok_icon(g), list_control::ok, false},
      {"move", move_icon(g), list_control::move, true},
      {"height", height_icon(g), list_control::height, true},
      {"search", search_icon(g), list_control::search, true},
      {"font", font_icon(g), list_control::font, true},
      {"scroll bar", {g.x2 + 5, g.ly1 + 50}, list_control::bar, false},
  };
  th::Events s;
  for (const Case &c : cases) {
    s.move(c.at.x, c.at.y);
    s.check([&] {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(live->hovered_control(), c.control);
      EXPECT_EQ(mem_small != nullptr, c.tooltip);
      EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND);
    });
  }
  s.move(ok_icon(g).x, ok_icon(g).y);
  s.check([&] { EXPECT_EQ(at(g.okx + 17, g.y2 - 29) & 0x00FF00, 0u) << "the OK icon without its green"; });
  s.move(g.x1 + 200, g.y1 + 8);
  s.check([&] {
    EXPECT_EQ(live->hovered_control(), list_control::none);
    EXPECT_EQ(mem_small, nullptr);
    EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
    EXPECT_TRUE(icon_shown("Sym_OK_35.ico", g.okx, g.y2 - 46)) << "back to its look at rest";
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(run(s, d), list_escaped);
  expect_put_back();
}

}   // namespace
