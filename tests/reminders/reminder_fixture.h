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
#include <string>
#include <vector>
#include "dialogs/dialogs.h"
#include "engine/engine.h"
#include "lists/lists.h"
#include "model/model.h"
#include "reminders/picker_dates.h"
#include "reminders/reminders.h"
#include "support/folders.h"
#include "support/harness.h"
#include "support/list_rows.h"
#include "support/modal.h"
#include "support/mytext.h"
#include "support/pixels.h"
#include "support/program_data.h"
#include "support/screen_test.h"
#include "toolkit/toolkit.h"

namespace remfix {

namespace fs = std::filesystem;
using th::at;
using th::click_list_row;
using th::file_bytes;
using th::messages;
using th::rgb;
using th::SCREEN_H;
using th::SCREEN_W;
using th::utf8;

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
  return std::to_string(dm_day(r.date)) + "/" + std::to_string(dm_month(r.date)) + "/" + std::to_string(r.first_year);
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

class ReminderTest : public th::ModalTest {
 protected:
  static void SetUpTestSuite() {
    ModalTest::SetUpTestSuite();
    ready_ = ready_ && th::load_tables();
  }

  void SetUp() override {
    ModalTest::SetUp();
    pers_inp_statics = {};
    butpers_show_place = {};
    mobeortes_show_place = {};
    mini_calendar_place = {0, 0};
    personal_font = 16;
    mobeort_font = 34;
    picker_now = 0;
    ar_per = 0;
    memset(pers, 0, sizeof pers);
    memset(pers1, 0, sizeof pers1);
    caller_gouv = myfont[3];
    gouv = caller_gouv;
  }

  void TearDown() override {
    picker_now = 0;
    Header = nullptr;
    ar_per = 0;
    ModalTest::TearDown();
  }

  fs::path todo() const { return home / ".KALV_SETTINGS/UserToDo.dat"; }

  th::home_folder home_folder{"kalv_reminders_test"};   // user_path while the test runs
  const fs::path &home = home_folder.root;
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

// Writes the screen to a BMP (for a look while a test is written).
inline void screenshot(const char *path) {
  const std::vector<unsigned char> picture = imagefile_bytes(0, 0, SCREEN_W - 1, SCREEN_H - 1);
  write_file_whole(path, picture.data(), picture.size(), write_place::document);
}

}   // namespace remfix
