// Test support for the reminder windows: a headless 1280 x 760 window set up
// as start-up leaves it (fonts, Greek letters, colours, month names, the font
// list, the key tables, the real feast tables and Mother's and Father's Day
// of the build folder), a home folder of its own for UserToDo.dat, a record
// of the messages shown, records made from UTF-8 texts, and the places of
// the editor's controls.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "dialogs/dialogs.h"
#include "engine/engine.h"
#include "lists/lists.h"
#include "model/model.h"
#include "reminders/picker_dates.h"
#include "reminders/reminders.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/pixels.h"
#include "support/program_data.h"
#include "toolkit/toolkit.h"

namespace remfix {

namespace fs = std::filesystem;
using th::at;
using th::rgb;

constexpr int SCREEN_W = 1280, SCREEN_H = 760;

struct shown_message {
  int number;
  std::string text1, text2;
};
inline std::vector<shown_message> messages;
inline void record_message(int k, const char *t1, const char *t2) {
  messages.push_back({k, t1 ? t1 : "", t2 ? t2 : ""});
}

inline std::string utf8(const mytext *s) {
  char buf[512];
  mytext_tonorm(s, buf, sizeof buf - 1);
  return buf;
}
inline void set_text(mytext *dst, const char *text) { normtext_tomy(text, dst); }

inline reminder_record record(int kind, int row, int day, int month, int first_year, int notice, const char *text,
                              const mytext *feast_name = nullptr) {
  reminder_record r;
  memset(&r, 0, sizeof r);
  r.reminder_kind = static_cast<int16_t>(kind);
  r.movable_row = static_cast<int16_t>(row);
  r.date = make_day_month(static_cast<unsigned>(day), static_cast<unsigned>(month));
  r.first_year = static_cast<uint16_t>(first_year);
  r.notice_days = static_cast<int16_t>(notice);
  set_text(r.text, text);
  if (feast_name) mystrcpy(r.feast_name, feast_name);
  else r.feast_name[0] = MY_END;
  return r;
}

inline std::string date_of(const reminder_record &r) {
  return std::to_string(dm_day(r.date)) + "/" + std::to_string(dm_month(r.date)) + "/" +
         std::to_string(r.first_year);
}

// The whole record, byte for byte.
inline std::vector<unsigned char> bytes_of(const reminder_record &r) {
  const auto *p = reinterpret_cast<const unsigned char *>(&r);
  return {p, p + sizeof r};
}

// What UserToDo.dat must hold for the table as it stands: the count, then
// the records in use.
inline std::vector<unsigned char> table_bytes() {
  std::vector<unsigned char> b(2);
  memcpy(b.data(), &ar_per, 2);
  for (int i = 0; i < ar_per; i++) {
    const auto r = bytes_of(pers[i]);
    b.insert(b.end(), r.begin(), r.end());
  }
  return b;
}

inline std::vector<unsigned char> file_bytes(const fs::path &p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

class ReminderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ready_ = th::open_text_window(SCREEN_W, SCREEN_H);
    set_colour_scheme();
    proinput();
    keyb_gr = 1;
    set_menu_captions();
    ready_ = ready_ && build_font_list();
    ready_ = ready_ && load_calendar_tables();
    build_world_day_table();
  }
  static void TearDownTestSuite() { th::close_window(); }

  void SetUp() override {
    ASSERT_TRUE(ready_) << "fonts, letters and tables of the build folder";
    snprintf(path_name, sizeof path_name, "%s", th::build_path("").c_str());
    keyb_gr = 1;
    langex = 1;   // the US layout: letters type as Latin
    messages.clear();
    message_box_hook = record_message;
    block_alloc_fail_at = 0;
    bgi_clear_quit_request();
    bgi_clear_test_input();
    bgi_set_test_modstate(0);
    info = {0, 0, SCREEN_W - 1, SCREEN_H - 1, 1};
    pers_inp_statics = {};
    butpers_show_place = {};
    mobeortes_show_place = {};
    mini_calendar_place = {0, 0};
    fonts_show_place = {0, 0};
    personal_font = 16;
    mobeort_font = 34;
    dbfnt.sort_flag = 0;
    picker_now = 0;
    Header = nullptr;
    ar_per = 0;
    memset(pers, 0, sizeof pers);
    memset(pers1, 0, sizeof pers1);
    char dir[] = "/tmp/kalv_reminders_test.XXXXXX";
    home = mkdtemp(dir);
    fs::create_directory(home / ".KALV_SETTINGS");
    snprintf(user_path, sizeof user_path, "%s/", home.c_str());
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);
    th::fill_pattern();
    refresh();
    before = th::snapshot();
    caller_gouv = myfont[3];
    gouv = caller_gouv;
    bkxr = {1, 2, 3}, chxr = {4, 5, 6}, slxr = {7, 8, 9};
  }

  void TearDown() override {
    message_box_hook = print_message;
    block_alloc_fail_at = 0;
    bgi_clear_quit_request();
    bgi_clear_test_input();
    picker_now = 0;
    Header = nullptr;
    ar_per = 0;
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);
    fs::remove_all(home);
  }

  fs::path todo() const { return home / ".KALV_SETTINGS/UserToDo.dat"; }

  // What every way out of a reminder window leaves: the screen as it was,
  // the caller's font, the list colours from their saved copies.
  void expect_put_back() {
    EXPECT_EQ(th::snapshot(), before) << "the screen is put back";
    EXPECT_EQ(gouv, caller_gouv);
    EXPECT_EQ(rgb(bkxr), rgb(bkxr1));
    EXPECT_EQ(rgb(chxr), rgb(chxr1));
    EXPECT_EQ(rgb(slxr), rgb(slxr1));
  }

  static inline bool ready_ = false;
  fs::path home;
  std::vector<uint32_t> before;
  glyph_record *caller_gouv = nullptr;
};

/*=== the editor's places (its first opening centres it in the window) ===*/

struct pt {
  int x, y;
};
constexpr int EX = (SCREEN_W - 1 - 999) / 2, EY = (SCREEN_H - 1 - 419) / 2;
inline int editor_T(int y = EY) { return y + 47 + myfont_hei[18]; }

// Every place is read from the fonts when asked (they load with the suite).
struct editor_places {
  int X, Y, X2, Y2;
  explicit editor_places(int x = EX, int y = EY) : X(x), Y(y), X2(x + 999), Y2(y + 419) {}
  int T() const { return editor_T(Y); }   // the text box's bottom
  pt text() const { return {X + 500, Y + 55}; }
  pt fixed_row() const { return {X + 300, T() + 40}; }
  pt movable_row() const { return {X + 300, T() + 90}; }
  pt day_box() const { return {X + 659, T() + 160}; }
  pt month_box() const { return {X + 659, T() + 210}; }
  pt year_box() const { return {X + 669, T() + 260}; }
  pt notice() const { return {X + 840, T() + 260}; }
  pt ok() const { return {X2 - 58, Y2 - 27}; }
  pt exit() const { return {X + 110, Y2 - 27}; }
  pt move() const { return {X + 18, Y + 17}; }
  pt picker() const { return {X + 495, Y2 - 35}; }
};

// The pointer onto a place (hovering what is there), then a left click.
inline th::Events &tap(th::Events &s, pt p, int clicks = 1) {
  return s.move(p.x, p.y).click(p.x, p.y, SDL_BUTTON_LEFT, clicks);
}

// A number box pressed: the field's cursor starts before the digits the box
// holds, which Delete takes away, then the digits are typed and `end` ends it.
inline th::Events &retype(th::Events &s, pt box, int held, const char *digits, SDL_Keycode end = SDLK_RETURN) {
  tap(s, box);
  for (int i = 0; i < held; i++) s.key(SDLK_DELETE);
  return s.keys(digits).key(end);
}
// Digits typed into the field a Tab moved to.
inline th::Events &chained(th::Events &s, int held, const char *digits, SDL_Keycode end) {
  for (int i = 0; i < held; i++) s.key(SDLK_DELETE);
  return s.keys(digits).key(end);
}

// The text field pressed, the letters typed (US layout), Return.
inline th::Events &type_text(th::Events &s, const editor_places &e, const char *letters) {
  tap(s, e.text());
  return s.keys(letters).key(SDLK_RETURN);
}

// In the open list window: brings data index d into view and clicks its row.
inline th::Events &click_list_row(th::Events &s, int d, int clicks = 1) {
  return s.check([d, clicks] {
    ASSERT_NE(list_window_now, nullptr) << "a list window is open";
    list_window &w = *list_window_now;
    int p = 0;
    while (p < w.count() && w.order[p] != d) p++;
    ASSERT_LT(p, w.count()) << "data index " << d;
    w.page_from(p);
    for (int r = 0; r < w.rows_shown(); r++)
      if (w.data_at_row(r) == d) {
        const list_geometry &g = w.geometry();
        const int x = g.lx1 + 30, y = g.ly1 + r * g.rowh + g.rowh / 2;
        th::push_motion(x, y);
        th::push_click(x, y, SDL_BUTTON_LEFT, clicks);
        return;
      }
    ADD_FAILURE() << "data index " << d << " not shown";
  });
}

// Writes the screen to a BMP (for a look while a test is written).
inline void screenshot(const char *path) { writeimagefile(path, 0, 0, SCREEN_W - 1, SCREEN_H - 1); }

}  // namespace remfix
