// Test support for the message box, the yes/no box and the pop-up menus: a
// headless window with a patterned screen, the fonts and the Greek letter
// table of the build folder, and a program folder of its own whose ICD/ holds
// small icons with known pixels (so a test knows which pixels a tint paints).
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "dialogs/dialogs.h"
#include "dialogs/message_box.h"
#include "model/model.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/pixels.h"
#include "support/program_data.h"
#include "support/screen_test.h"

namespace boxfix {

using th::at;
using th::rgb;
inline uint32_t at(const std::vector<uint32_t> &shot, int x, int y) { return shot[y * 1280 + x] & 0xFFFFFF; }

// Pixels of a known look in the fixture icons.
constexpr uint32_t OK_PIXEL = 0xFF0AC81E;   // opaque (10, 200, 30): the OK sign
constexpr uint32_t STRIP_PIXEL = 0xFF323232;   // opaque (50, 50, 50): the strip outside its key pixels
constexpr int KEY_LO = 10, KEY_HI = 49;   // key pixels: rows and columns 10..49 of each cell

// The box corner in a 1280 x 760 window: ((1279 - 399) / 2, (759 - 299) / 2).
constexpr int X = 440, Y = 230;

// The bounding box of the pixels of colour c inside (x1, y1)..(x2, y2).
struct ink_box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};
inline ink_box find_ink(const std::vector<uint32_t> &shot, int x1, int y1, int x2, int y2, uint32_t c) {
  ink_box b;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++)
      if ((shot[y * 1280 + x] & 0xFFFFFF) == c) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
      }
  return b;
}

class BoxTest : public th::ScreenTest {
 protected:
  static void SetUpTestSuite() {
    ScreenTest::SetUpTestSuite();
    set_colour_scheme();
    char tmpl[] = "/tmp/kalv_boxes_XXXXXX";
    dir_ = std::string(mkdtemp(tmpl)) + "/";
    mkdir((dir_ + "ICD").c_str(), 0755);
    write_icon("info.ico", 80, 80, [](int, int) { return 0xFF0000C8u; });
    write_icon("notif_1.ico", 80, 80, [](int, int) { return 0xFFC80000u; });
    write_icon("Sym_OK.ico", 75, 75, [](int c, int r) { return c < 3 || r < 3 ? 0u : OK_PIXEL; });
    write_icon("Alert_sub_1.ico", 180, 60, [](int c, int r) {
      int col = c % 60;
      return col >= KEY_LO && col <= KEY_HI && r >= KEY_LO && r <= KEY_HI ? ANSWER_KEY_PIXEL : STRIP_PIXEL;
    });
  }

  static void TearDownTestSuite() {
    std::filesystem::remove_all(dir_);
    ScreenTest::TearDownTestSuite();
  }

  void SetUp() override {
    ScreenTest::SetUp();
    snprintf(path_name, sizeof path_name, "%s", dir_.c_str());
    catalogue_read_fails = false;
    th::fill_pattern();
    refresh();
    before_ = th::snapshot();
  }

  void TearDown() override {
    catalogue_read_fails = false;
    ScreenTest::TearDown();
  }

  static void write_icon(const char *name, uint32_t w, uint32_t h, std::function<uint32_t(int, int)> px) {
    std::vector<uint32_t> words = {w, h};
    for (uint32_t r = 0; r < h; r++)
      for (uint32_t c = 0; c < w; c++) words.push_back(px(static_cast<int>(c), static_cast<int>(r)));
    FILE *f = fopen((dir_ + "ICD/" + name).c_str(), "wb");
    fwrite(words.data(), 4, words.size(), f);
    fclose(f);
  }

  // Runs a modal call with the script as its user.
  template <typename Fn>
  auto run(th::Events &script, Fn call) {
    return th::run_modal(script, call);
  }

  static inline std::string dir_;
  std::vector<uint32_t> before_;
};

// A catalogue text in memory, as sfalmata would leave it.
struct catalogue {
  std::vector<unsigned char> bytes;
  explicit catalogue(std::vector<unsigned char> b) : bytes(std::move(b)) {
    sfalma = reinterpret_cast<char *>(bytes.data());
    sfalma_len = static_cast<uint16_t>(bytes.size());
  }
  ~catalogue() {
    sfalma = nullptr;
    sfalma_len = 0;
  }
};

// Catalogue bytes: each entry "**", two skipped bytes, its glyphs and "|"; then 255.
inline std::vector<unsigned char> entries(std::initializer_list<std::vector<unsigned char>> texts) {
  std::vector<unsigned char> out;
  for (const auto &t : texts) {
    out.insert(out.end(), {10, 10, 16, 16});
    out.insert(out.end(), t.begin(), t.end());
    out.push_back(40);
    out.push_back(200);
  }
  out.push_back(255);
  return out;
}

inline std::vector<unsigned char> repeat(unsigned char glyph, int n) {
  return std::vector<unsigned char>(static_cast<size_t>(n), glyph);
}

}   // namespace boxfix
