// Test support: the fixtures of the tests that draw in a headless window.
// ScreenTest opens a 1280 x 760 window with the fonts, the Greek letter table
// and the key tables of the build folder, and puts the input seams and the
// allocation seam back for every test. ModalTest adds what the program's own
// windows and boxes find at start-up (the colours and the font list), records
// the messages they show instead of showing them, and checks that each puts
// back the screen, the font and the colours it was opened over.
#pragma once

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "dialogs/dialogs.h"
#include "lists/lists.h"
#include "model/model.h"
#include "support/harness.h"
#include "support/pixels.h"
#include "support/program_data.h"
#include "toolkit/toolkit.h"

namespace th {

constexpr int SCREEN_W = 1280, SCREEN_H = 760;

/*=== messages ===*/

// The messages shown while a test runs, in order, through the report hook.
struct shown_message {
  int number;
  std::string text1, text2;
};
inline std::vector<shown_message> messages;
inline void record_message(int k, const char *t1, const char *t2) {
  messages.push_back({k, t1 ? t1 : "", t2 ? t2 : ""});
}

/*=== the window ===*/

class ScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ready_ = open_text_window(SCREEN_W, SCREEN_H);
    proinput();   // the key tables the fields type through
    keyb_gr = 1;
  }
  static void TearDownTestSuite() { close_window(); }

  void SetUp() override {
    ASSERT_TRUE(ready_) << "the fonts, letters and tables of the build folder";
    keyb_gr = 1;
    block_alloc_fail_at = 0;
    bgi_clear_quit_request();
    bgi_clear_test_input();
    bgi_set_test_modstate(0);   // the modifier seam under the test's control, nothing held
    reset_events();
    // The clipboard lives as long as the process: no test finds the text an
    // earlier one left there.
    SDL_SetClipboardText("");
  }
  void TearDown() override {
    block_alloc_fail_at = 0;
    bgi_clear_quit_request();
    bgi_clear_test_input();
    reset_events();
  }

  // No queued events and no press left in sdlev for the next loop to take.
  static void reset_events() {
    flush_events();
    memset(&sdlev, 0, sizeof sdlev);
  }

  static inline bool ready_ = false;   // what the suite loads has loaded
};

/*=== the program's windows over a patterned screen ===*/

class ModalTest : public ScreenTest {
 protected:
  static void SetUpTestSuite() {
    ScreenTest::SetUpTestSuite();
    set_colour_scheme();
    ready_ = ready_ && build_font_list();   // after keyb_gr: the chooser's title is in its language
  }

  void SetUp() override {
    ScreenTest::SetUp();
    snprintf(path_name, sizeof path_name, "%s", build_path("").c_str());
    langex = 1;   // the US layout: letters type as Latin
    messages.clear();
    message_box_hook = record_message;
    Header = nullptr;
    fonts_show_place = {0, 0};
    dbfnt.sort_flag = 0;
    info = {0, 0, SCREEN_W - 1, SCREEN_H - 1, 1};
    fill_pattern();
    refresh();
    before = snapshot();
    caller_gouv = myfont[5];
    gouv = caller_gouv;
    bkxr = {1, 2, 3}, chxr = {4, 5, 6}, slxr = {7, 8, 9};   // no window's own: each must come back
  }
  void TearDown() override {
    message_box_hook = print_message;
    info = {0, 0, SCREEN_W - 1, SCREEN_H - 1, 1};
    ScreenTest::TearDown();
  }

  // The screen and the caller's font as they were before the window.
  void expect_screen_back() {
    EXPECT_EQ(snapshot(), before) << "the screen is put back";
    EXPECT_EQ(gouv, caller_gouv);
  }
  // What every way out of a list window leaves: the screen and the caller's
  // font as they were, the list colours from their saved copies.
  void expect_put_back() {
    expect_screen_back();
    EXPECT_EQ(rgb(bkxr), rgb(bkxr1));
    EXPECT_EQ(rgb(chxr), rgb(chxr1));
    EXPECT_EQ(rgb(slxr), rgb(slxr1));
  }

  std::vector<uint32_t> before;   // the screen under the window
  glyph_record *caller_gouv = nullptr;
};

}   // namespace th
