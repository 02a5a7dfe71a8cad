// Test support for the spare windows: a headless 1280 x 760 window with the
// generated fonts, Greek letters, message catalogue and key tables; the
// messages a window shows, recorded instead of shown; the screen, font and
// colours a window must put back; and a program folder of the test's own
// (icons linked from the build folder, some left out, and help files).
#pragma once

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>
#include <gtest/gtest.h>
#include "dialogs/dialogs.h"
#include "lists/lists.h"
#include "model/model.h"
#include "spare/spare.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/pixels.h"
#include "support/program_data.h"
#include "toolkit/toolkit.h"

namespace sparefix {

namespace fs = std::filesystem;
using th::at;
using th::rgb;

constexpr int SCREEN_W = 1280, SCREEN_H = 760;

struct shown_message {
  int number;
  std::string text;
};
inline std::vector<shown_message> messages;
inline void record_message(int k, const char *t1, const char *) { messages.push_back({k, t1 ? t1 : ""}); }

inline std::vector<mytext> my(const std::string &utf8) {
  std::vector<mytext> b(utf8.size() + 1);
  normtext_tomy(utf8.c_str(), b.data());
  return b;
}

// A program folder of the test's own: ICD/ with every icon of the build
// folder but those left out (as links), and Help/ for the files a test
// writes. Removed with the object.
class program_folder {
 public:
  explicit program_folder(const std::set<std::string> &left_out = {}) {
    char tmpl[] = "/tmp/kalv_spare_XXXXXX";
    dir_ = std::string(mkdtemp(tmpl)) + "/";
    fs::create_directories(dir_ + "ICD");
    fs::create_directories(dir_ + "Help");
    for (const auto &e : fs::directory_iterator(th::build_path("ICD"))) {
      const std::string name = e.path().filename();
      if (!left_out.count(name)) fs::create_symlink(e.path(), dir_ + "ICD/" + name);
    }
    snprintf(path_name, sizeof path_name, "%s", dir_.c_str());
  }
  ~program_folder() {
    fs::remove_all(dir_);
    snprintf(path_name, sizeof path_name, "%s", th::build_path("").c_str());
  }
  program_folder(const program_folder &) = delete;
  program_folder &operator=(const program_folder &) = delete;

  void write_help(const std::string &name, const std::vector<unsigned char> &bytes) const {
    FILE *f = fopen((dir_ + "Help/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  const std::string &dir() const { return dir_; }

 private:
  std::string dir_;
};

class SpareTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fonts_ok_ = th::open_text_window(SCREEN_W, SCREEN_H);
    set_colour_scheme();
    keyb_gr = 1;
    build_font_list();
    proinput();
    if (!sfalma) sfalma = sfalmata();
  }
  static void TearDownTestSuite() { th::close_window(); }

  void SetUp() override {
    ASSERT_TRUE(fonts_ok_) << "the generated fonts did not load";
    snprintf(path_name, sizeof path_name, "%s", th::build_path("").c_str());
    keyb_gr = 1;
    langex = 1;
    messages.clear();
    message_box_hook = record_message;
    block_alloc_fail_at = 0;
    bgi_clear_quit_request();
    bgi_clear_test_input();
    bgi_set_test_modstate(0);
    Header = nullptr;
    fonts_show_place = {0, 0};
    dbfnt.sort_flag = 0;
    reset_events();
    info = {0, 0, SCREEN_W - 1, SCREEN_H - 1, 1};
    bgi_set_cursor(CURSOR_ARROW);
    th::fill_pattern();
    refresh();
    before = th::snapshot();
    caller_gouv = myfont[5];
    gouv = caller_gouv;
    bkxr = {1, 2, 3}, chxr = {4, 5, 6}, slxr = {7, 8, 9};
  }

  void TearDown() override {
    message_box_hook = print_message;
    block_alloc_fail_at = 0;
    bgi_clear_quit_request();
    bgi_clear_test_input();
    info = {0, 0, SCREEN_W - 1, SCREEN_H - 1, 1};
    reset_events();
  }

  static void reset_events() {
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);
  }

  // The screen and the caller's font as they were before the window.
  void expect_screen_back() {
    EXPECT_EQ(th::snapshot(), before) << "the screen is put back";
    EXPECT_EQ(gouv, caller_gouv);
  }

  static bool fonts_ok_;
  std::vector<uint32_t> before;
  glyph_record *caller_gouv = nullptr;
};
inline bool SpareTest::fonts_ok_ = false;

// Whether every pixel of the icon file drawn opaque (alpha above 128) shows at (x, y).
inline bool icon_shown(const char *file, int x, int y) {
  icon_ptr ic(icontomem(th::build_path(std::string("ICD/") + file).c_str(), 255));
  if (!ic) return false;
  const int w = static_cast<int>(ic.get()[0]), h = static_cast<int>(ic.get()[1]);
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++) {
      const uint32_t p = ic.get()[2 + r * w + c];
      if ((p >> 24) > 128 && at(x + c, y + r) != (p & th::RGB_MASK)) return false;
    }
  return true;
}

}  // namespace sparefix
