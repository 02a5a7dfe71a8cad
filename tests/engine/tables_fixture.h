// A small calendar for the engine's tests: the global feast, name,
// world-day and reminder tables emptied, then filled row by row from UTF-8
// texts, so that a test shows exactly which rows a day gathers; and the real
// tables of the build folder, for the tests that read those.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include "engine/engine.h"
#include "model/colours.h"
#include "model/program.h"
#include "support/harness.h"
#include "support/mytext.h"
#include "support/program_data.h"

namespace fx {

inline void text(mytext *row, int bytes, const char *utf8) {
  mytext glyphs[1024];
  int n = normtext_tomy(utf8, glyphs);
  ASSERT_LT(n, bytes) << utf8;
  memcpy(row, glyphs, static_cast<size_t>(n));
  row[n] = MY_END;
}

using th::utf8;   // the text of a mytext buffer in UTF-8 (line breaks as "\n")

// Every table empty: no date matches any row, no name belongs to any feast.
inline void empty_tables() {
  constexpr int16_t no_feast = 9999;
  for (int r = 0; r < fixed_feast_rows; r++) {
    seort[r][0] = MY_END;
    ssee[r] = 0;
  }
  for (int r = 0; r < movable_feast_rows; r++) {
    keort[r][0] = MY_END;
    ksee[r] = 0;
    an_pasx[r] = 0;
  }
  for (int r = 0; r < fixed_name_rows; r++) {
    ase_sonoma[r][0] = sonoma_a[r][0] = MY_END;
    ase_aa[r] = no_feast;
    santist[r] = 0;
  }
  for (int r = 0; r < movable_name_rows; r++) {
    ake_konoma[r][0] = konoma_a[r][0] = MY_END;
    ake_aa[r] = no_feast;
    kantist[r] = 0;
  }
  for (int r = 0; r < world_day_slots; r++) {
    pagk[r][0] = MY_END;
    pagk_dm[r] = 0;
  }
  ar_pagk_1 = 475;
  ar_per = 0;
  mo_dm = fa_dm = 0;
}

inline void fixed_feast(int row, day_month d, const char *title) {
  text(seort[row], feast_row_bytes, title);
  ssee[row] = d;
}
inline void movable_feast(int row, day_month d, const char *title) {
  text(keort[row], feast_row_bytes, title);
  ksee[row] = static_cast<int16_t>(d);
}
inline void fixed_name(int row, int feast, const char *name) {
  text(ase_sonoma[row], name_row_bytes, name);
  ase_aa[row] = static_cast<int16_t>(feast);
}
inline void movable_name(int row, int feast, const char *name) {
  text(ake_konoma[row], name_row_bytes, name);
  ake_aa[row] = static_cast<int16_t>(feast);
}
inline void world_day(int row, day_month d, const char *t) {
  text(pagk[row], world_day_bytes, t);
  pagk_dm[row] = d;
}
inline reminder_record &reminder(int kind, int movable_row, day_month d, int first_year, int notice, const char *t) {
  reminder_record &r = pers[ar_per++];
  memset(&r, 0, sizeof r);
  r.reminder_kind = static_cast<int16_t>(kind);
  r.movable_row = static_cast<int16_t>(movable_row);
  r.date = d;
  r.first_year = static_cast<uint16_t>(first_year);
  r.notice_days = static_cast<int16_t>(notice);
  text(r.text, sizeof r.text, t);
  r.feast_name[0] = MY_END;
  return r;
}

// February 2023 for the monthly report: feasts in the ordered and the extra
// rows, a movable feast and movable row 42, names of both kinds, a fixed and
// a movable world day, and three reminders, one of which starts only in
// 2024. The shown year becomes 2023 in st (the selection on 1 February).
inline void report_month_fixture(calendar_state &st) {
  constexpr auto dm = make_day_month;
  fixed_feast(30, dm(2, 2), "Υπαπαντή του Κυρίου");
  fixed_feast(31, dm(2, 2), "Αγίου Αγαθοδώρου");
  fixed_feast(650, dm(10, 2), "Αγίου Χαραλάμπους");
  fixed_name(0, 30, "Συμεών");
  fixed_name(1, 30, "Άννα");
  fixed_name(2, 650, "Χαράλαμπος");
  fixed_name(3, 650, "Μπάμπης");
  text(keort[40], feast_row_bytes, "Κυριακή της Απόκρεω (δοκιμή)");
  movable_feast(42, dm(14, 2), "Μνήμη με σταθερή ημερομηνία");
  movable_name(0, 40, "Προπάτωρ");
  world_day(5, dm(14, 2), "Ημέρα των Ερωτευμένων");
  text(pagk[spanies], world_day_bytes, "Παγκόσμια Ημέρα Σπάνιων Παθήσεων");
  reminder(0, 0, dm(14, 2), 2020, 0, "Επέτειος γνωριμίας");
  reminder(1, 40, dm(13, 2), 2023, 1, "Οικογενειακό τραπέζι");
  reminder(0, 0, dm(20, 2), 2024, 0, "Από το 2024");

  st.sel = select_date(2023, 2, 1);
  ASSERT_EQ(calendar_refresh(st, false), loop_work::year_work);
  // Of the movable world days only the end of February keeps a text.
  for (int i = 0; i < movable_world_days; i++)
    if (428 + i != spanies) pagk_dm[428 + i] = 0;
}

// The reviewed report text of that month.
inline const char *report_month_expected = "tests/engine/report_february_2023.txt";

// Font slot 0 and the Greek letters (the conversions), Greek texts, the
// month abbreviations and the world-day table's row globals and captions.
class TablesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(th::load_first_font_and_letters()) << "font slot 0 and GrUni.txt of the build folder";
    keyb_gr = 1;
    set_menu_captions();
    build_world_day_table();
  }
  void SetUp() override { empty_tables(); }
};

// Font slot 0 and the Greek letters, the captions, and the feast, name and
// world-day tables of the build folder as start-up loads them.
class RealTablesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    keyb_gr = 1;
    ASSERT_TRUE(th::load_first_font_and_letters()) << "font slot 0 and GrUni.txt of the build folder";
    th::open_window();   // a refused table would wait in its message box
    th::TimeLimit limit(30, "a PINS/ file of the build folder was refused");
    ASSERT_TRUE(th::load_tables()) << "PINS/ of the build folder";
  }
  static void TearDownTestSuite() { th::close_window(); }
};

}   // namespace fx
