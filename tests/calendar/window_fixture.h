// Test support for the main calendar window: a headless 1280 x 760 window
// set up as start-up leaves it (fonts, Greek letters, colours, captions, the
// font list, the key tables, the real feast, name and world-day tables of
// the build folder), a fixed "today", and pixel counts over the window's
// boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include "calendar/calendar.h"
#include "calendar/main_window.h"
#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "model/model.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/mytext.h"
#include "support/pixels.h"
#include "support/program_data.h"
#include "toolkit/toolkit.h"

namespace winfix {

using th::at;
using th::rgb;
using th::utf8;

inline uint32_t bgi(int colour) { return bgi_argb(colour) & th::RGB_MASK; }
inline uint32_t palette(uint16_t entry) {
  setrgbcolor(entry);
  return bgi_draw.argb & th::RGB_MASK;
}

// Pixels of colour c inside the inclusive box.
inline int count(int x1, int y1, int x2, int y2, uint32_t c) {
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) n += at(x, y) == c;
  return n;
}
inline int count(const rect &r, uint32_t c) { return count(r.x1, r.y1, r.x2, r.y2, c); }

// Local noon of a date, as time() would give it.
inline time_t noon(int year, int month, int day) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return mktime(&t);
}

inline void set_text(mytext *dst, const char *utf8_text) { normtext_tomy(utf8_text, dst); }

// The box shows exactly the text drawn centred there in that font and those
// colours over a fresh fill (checked by drawing it again and comparing).
inline void shows_centred(int font, const char *text, const rect &fill, const rect &centre, const rgb_triple &fg,
                          const rgb_triple &bg) {
  const std::vector<uint32_t> shown = th::snapshot();
  _bareacls(fill.x1, fill.y1, fill.x2, fill.y2, &bg);
  mytext glyphs[128];
  normtext_tomy(text, glyphs);
  _outmystr_center_col(font, glyphs, static_cast<uint16_t>(centre.x1), static_cast<uint16_t>(centre.y1),
                       static_cast<uint16_t>(centre.x2), static_cast<uint16_t>(centre.y2), &fg, &bg);
  int differ = 0;
  for (int y = fill.y1; y <= fill.y2; y++)
    for (int x = fill.x1; x <= fill.x2; x++) differ += (shown[y * 1280 + x] & th::RGB_MASK) != at(x, y);
  EXPECT_EQ(differ, 0) << text;
}

// The window's state, read in a check while the window runs.
inline main_window_state &now() { return *main_window_now; }

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ready_ = th::open_text_window(1280, 760);
    ready_ = ready_ && load_unico();
    set_colour_scheme();
    proinput();   // the key tables of the fields
    keyb_gr = 1;
    ready_ = ready_ && build_font_list();
    ready_ = ready_ && th::load_tables();
  }
  static void TearDownTestSuite() { th::close_window(); }

  void SetUp() override {
    ASSERT_TRUE(ready_) << "fonts, letters and tables of the build folder";
    use_window(1280, 760);
    inpbox = 1;
    ar_per = 0;
    set_text(notes_str, "Σημειώσεις...");
    notes_font = 18, eortes_font = 43, names_font = 34;
    dbfnt.sort_flag = 0;
    fonts_show_place = {0, 0};
    calendar_fixed_time = noon(2024, 8, 15);
    notes_editor = input;
    keyb_gr = 1;
  }
  void TearDown() override {
    bgi_clear_quit_request();
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);
    block_alloc_fail_at = 0;
    calendar_fixed_time = 0;
    notes_editor = input;
  }

  // The window of start-up's size made the main window, cleared as start-up clears it.
  static void use_window(int w, int h) {
    int bw = 0, bh = 0;
    bgi_pixels(&bw, &bh);
    if (bw != w || bh != h) {
      th::close_window();
      th::open_window(w, h);
    }
    getviewsettings(&info);
    win_id = getcurrentwindow();
    sdlwin1 = SDL_GetWindowID(bgi_window());
    pran = sdlwin1;
    bgi_set_quit_window(win_id);   // as create_main_window does
    win1h = win1m = win2h = win2m = 0;
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);
    bgi_clear_quit_request();
    gouv = myfont[1];
    qcls(159, 155, 116);
  }

  // Runs the window with the script as its user.
  static void run(th::Events &s) {
    th::run_modal(s, [] { lumeta_calendar(-1); });
  }

  static bool ready_;
};
inline bool WindowTest::ready_ = false;

}   // namespace winfix
