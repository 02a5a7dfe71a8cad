// Test support for the list-window engine: a headless 1280 x 760 window with
// the generated fonts, icons and key tables, a small list of rows (names,
// dates, date texts) with the descriptor that shows it, a record of the
// messages the window shows, and helpers that open the window where a test
// knows its geometry and run it with a script as its user.
#pragma once

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "dialogs/dialogs.h"
#include "lists/list_engine.h"
#include "model/model.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/mytext.h"
#include "support/pixels.h"
#include "support/screen_test.h"
#include "toolkit/toolkit.h"

namespace listfix {

using th::at;
using th::icon_shown;
using th::messages;
using th::my;
using th::rgb;
using th::SCREEN_H;
using th::SCREEN_W;

constexpr rgb_triple LIST_BACK = {159, 155, 116}, HOVER = {20, 140, 80}, CLICKED = {10, 40, 100};
constexpr uint32_t YELLOW_RGB = 0xFFFF00, RED_RGB = 0xFF0000, THUMB = 0xFFA500;

// The rows of a test list: a name and a date each, with its date text.
struct rows {
  std::vector<std::vector<mytext>> names, date_texts;
  std::vector<day_month> dates;

  rows &add(const std::string &name, int day = 1, int month = 1) {
    names.push_back(my(name));
    dates.push_back(static_cast<day_month>(day | month << 8));
    char text[16];
    snprintf(text, sizeof text, "%02d/%02d", day, month);
    date_texts.push_back(my(text));
    return *this;
  }
  // n rows "Row 00".., dated in row order (so the date order is the rows' order).
  static rows numbered(int n) {
    rows r;
    for (int i = 0; i < n; i++) {
      char name[16];
      snprintf(name, sizeof name, "Row %02d", i);
      r.add(name, 1 + i % 28, 1 + i / 28);
    }
    return r;
  }
  int count() const { return static_cast<int>(names.size()); }
};

class ListTest : public th::ModalTest {
 protected:
  void SetUp() override {
    ModalTest::SetUp();
    place = {};
    font = 2;
    sort_mode = 0;
    data = rows::numbered(44);
  }

  // The descriptor of the test list: a name and a date cell, sorted by date
  // or name, searched by name.
  list_descriptor describe() {
    list_descriptor d;
    d.count = data.count();
    d.text = [this](int r, int, int cell) {
      return cell == 0 ? data.names[static_cast<size_t>(r)].data() : data.date_texts[static_cast<size_t>(r)].data();
    };
    d.columns = list_columns_name_date;
    d.date16 = [this](int r) { return static_cast<int16_t>(data.dates[static_cast<size_t>(r)]); };
    d.sort_mode = &sort_mode;
    d.search_subject = -2;
    title = my("Δοκιμαστική Λίστα");
    d.title = title.data();
    d.font = &font;
    d.place = &place;
    return d;
  }

  // Opens and closes the window without a user, to learn where it stands;
  // the next opening comes to the same place with the same rows.
  list_geometry peek(list_descriptor &d) {
    list_window w(d);
    list_geometry g{};
    if (w.open()) g = w.geometry();
    w.close();
    reset_events();
    return g;
  }

  // Runs the window with the script as its user; `live` is the open window
  // while the script's checks run.
  int run(th::Events &s, list_descriptor &d) {
    return th::run_modal(s, [&] {
      list_window w(d);
      live = &w;
      if (w.open()) w.run();
      const int r = w.close();
      live = nullptr;
      return r;
    });
  }

  rows data;
  std::vector<mytext> title;
  list_place place;
  int32_t font = 2;
  int16_t sort_mode = 0;
  list_window *live = nullptr;
};

// Slot 12 has lines of 18 pixels: rows of 20. At y 10, with info's bottom
// at 430, the window fits 15 of them (15 * 20 + 100 + 10 < 430 - 16), so
// h = 300 as in the thumb examples.
class FifteenRowsTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    font = 12;
    info.bottom = 430;
    place = {100, 10, 0};
  }
};

/*=== where things are ===*/

inline int row_x(const list_geometry &g) { return g.lx1 + 30; }
inline int row_y(const list_geometry &g, int r) { return g.ly1 + r * g.rowh + g.rowh / 2; }

struct point {
  int x, y;
};
inline point search_icon(const list_geometry &g) { return {g.sx + 15, g.y2 - 23}; }
inline point sort_icon(const list_geometry &g) { return {g.sortx + 17, g.y2 - 30}; }
inline point direction_icon(const list_geometry &g) { return {g.arrx + 17, g.y2 - 27}; }
inline point ok_icon(const list_geometry &g) { return {g.okx + 17, g.y2 - 27}; }
inline point move_icon(const list_geometry &g) { return {g.x1 + 9, g.y1 + 9}; }
inline point height_icon(const list_geometry &g) { return {g.x2 - 19, g.y2 - 19}; }
inline point font_icon(const list_geometry &g) { return {g.x2 - 9, g.y1 + 10}; }

// The pointer onto p (which hovers it), then a click there.
inline th::Events &tap(th::Events &s, point p, int button = SDL_BUTTON_LEFT) {
  return s.move(p.x, p.y).click(p.x, p.y, button);
}
inline th::Events &tap_row(th::Events &s, const list_geometry &g, int r) { return tap(s, {row_x(g), row_y(g, r)}); }

}   // namespace listfix
