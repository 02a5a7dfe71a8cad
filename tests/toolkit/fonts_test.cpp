// The font loader with sound, corrupt and short files; the 48 generated fonts
// of the build folder; the start-up steps; the font-name list.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>
#include "model/model.h"
#include "support/harness.h"
#include "support/program_data.h"
#include "support/text_fixture.h"
#include "toolkit/toolkit.h"

namespace {

/*=== a program folder of hand-made font files ===*/
struct glyph_head {
  unsigned char key;
  int width, height;
  uint32_t offset;
};

void put_u32(std::string &s, uint32_t v) {
  for (int i = 0; i < 4; i++) s += static_cast<char>((v >> (8 * i)) & 255);
}
void put_i16(std::string &s, int v) {
  s += static_cast<char>(v & 255);
  s += static_cast<char>((v >> 8) & 255);
}

// The bytes of a font file: block size, 164 headers (glyphs past `glyphs`
// are 0 x 0 at offset 0), then `block` pixels.
std::string font_bytes(uint32_t block_size, const std::vector<glyph_head> &glyphs, const std::vector<uint32_t> &block) {
  std::string s;
  put_u32(s, block_size);
  for (int i = 0; i < FONT_GLYPHS; i++) {
    const glyph_head g = i < static_cast<int>(glyphs.size()) ? glyphs[i] : glyph_head{'?', 0, 0, 0};
    s += static_cast<char>(g.key);
    s += '\x7f';   // reserved bytes are not read
    put_i16(s, g.width);
    put_i16(s, g.height);
    s += "\x7f\x7f";
    put_u32(s, g.offset);
  }
  for (uint32_t p : block) put_u32(s, p);
  return s;
}

// A scratch program folder with a Fonts/ folder; path_name points at it.
// The table starts empty: fonts an earlier test loaded are freed first.
class FontFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ::testing::TempDir() + "kalv_fonts_" + std::to_string(getpid()) + "/";
    ASSERT_EQ(system(("mkdir -p '" + dir_ + "Fonts'").c_str()), 0);
    snprintf(path_name, sizeof path_name, "%s", dir_.c_str());
    free_font_table();
    build_font_table();
  }
  void TearDown() override {
    EXPECT_EQ(system(("rm -rf '" + dir_ + "'").c_str()), 0);
    free_font_table();
  }
  void write(const std::string &name, const std::string &bytes) {
    std::ofstream(dir_ + "Fonts/" + name, std::ios::binary) << bytes;
  }
  std::string dir_;
};

// Runs f and returns what it printed on standard error.
template <class F>
std::string printed(F f) {
  ::testing::internal::CaptureStderr();
  f();
  return ::testing::internal::GetCapturedStderr();
}

/*=== the loader ===*/

TEST_F(FontFolder, LoadsGlyphsIntoTheSlot) {
  // Glyph 0: 2 x 1 at 0; glyph 1: 1 x 2 at byte 8, ending exactly at the block's end.
  write("ok.dat", font_bytes(16, {{'a', 2, 1, 0}, {'b', 1, 2, 8}}, {11, 12, 13, 14}));
  uint32_t *block = nullptr;
  EXPECT_EQ(printed([&] { block = pro_lumetafont(3, "ok.dat"); }), "");
  ASSERT_NE(block, nullptr);
  const glyph_record *g = myfont[3];
  EXPECT_EQ(g[0].key_char, 'a');
  EXPECT_EQ(g[0].width, 2);
  EXPECT_EQ(g[0].height, 1);
  EXPECT_EQ(g[0].pixels, block);
  EXPECT_EQ(g[1].pixels, block + 2);
  EXPECT_EQ(g[1].pixels[1], 14u);
  EXPECT_EQ(g[2].key_char, '?');
  EXPECT_EQ(myfont_wid[3], 2);
  free(block);
}

TEST_F(FontFolder, MalformedFilesFailWithoutTouchingTheSlot) {
  struct Case {
    const char *what;
    std::string bytes;
  };
  const std::vector<uint32_t> four{1, 2, 3, 4};
  const Case cases[] = {
      {"negative width", font_bytes(16, {{'a', -2, 1, 0}}, four)},
      {"negative height", font_bytes(16, {{'a', 1, -1, 0}}, four)},
      {"offset past the block", font_bytes(16, {{'a', 0, 0, 20}}, four)},
      {"last pixel past the block", font_bytes(16, {{'a', 1, 1, 0}, {'b', 2, 2, 4}}, four)},
      {"offset between pixels", font_bytes(16, {{'a', 1, 1, 6}}, four)},
      {"sizes beyond any block", font_bytes(16, {{'a', 32767, 32767, 0}}, four)},
      {"offset near 2^32", font_bytes(16, {{'a', 1, 1, 0xFFFFFFFC}}, four)},
      {"headers cut short", font_bytes(16, {}, four).substr(0, 4 + 100 * 12)},
      {"no block size", std::string("\x10\x00", 2)},
      {"empty file", std::string()},
  };
  glyph_record before[FONT_GLYPHS + 1];
  memcpy(before, myfont[4], sizeof before);
  myfont_wid[4] = 7;
  for (const Case &c : cases) {
    write("bad.dat", c.bytes);
    uint32_t *block = reinterpret_cast<uint32_t *>(1);
    EXPECT_EQ(printed([&] { block = pro_lumetafont(4, "bad.dat"); }), "font bad.dat load Problem ! \n") << c.what;
    EXPECT_EQ(block, nullptr) << c.what;
    EXPECT_EQ(memcmp(before, myfont[4], sizeof before), 0) << c.what;
    EXPECT_EQ(myfont_wid[4], 7) << c.what;
  }
}

TEST_F(FontFolder, MissingFileIsADiskProblem) {
  uint32_t *block = reinterpret_cast<uint32_t *>(1);
  EXPECT_EQ(printed([&] { block = pro_lumetafont(0, "none.dat"); }), "Disk I/O Problem \n");
  EXPECT_EQ(block, nullptr);
}

TEST_F(FontFolder, ShortPixelBlockIsReadAsFarAsItGoes) {
  // Declares 4 pixels, holds 2: the rest of the block stays zero.
  write("short.dat", font_bytes(16, {{'a', 2, 2, 0}}, {5, 6}));
  uint32_t *block = pro_lumetafont(2, "short.dat");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[1], 6u);
  EXPECT_EQ(block[2], 0u);
  EXPECT_EQ(block[3], 0u);
  free(block);
}

TEST_F(FontFolder, WidestGlyphNeverBelowZero) {
  write("blank.dat", font_bytes(0, {{'a', 0, 5, 0}}, {}));
  uint32_t *block = pro_lumetafont(6, "blank.dat");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(myfont_wid[6], 0);
  free(block);
}

TEST_F(FontFolder, SouvReplacementKeepsSlotZeroWidest) {
  write("MySouv.dat", font_bytes(8, {{'S', 2, 1, 0}}, {9, 9}));
  myfont_wid[0] = 13;
  uint32_t *block = prosouv();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(souv, myfont[0]);
  EXPECT_EQ(myfont[0][0].key_char, 'S');
  EXPECT_EQ(myfont_wid[0], 13);
  free(block);

  write("MySouv.dat", font_bytes(8, {{'S', 3, 1, 0}}, {9, 9}));
  EXPECT_EQ(printed([&] { block = prosouv(); }), "font souv load Problem ! \n");
  EXPECT_EQ(block, nullptr);
}

/*=== start-up steps ===*/

TEST_F(FontFolder, LoadingStepTriesEverySlotAndNamesEachFailure) {
  // Every generated font but one, linked into the scratch folder.
  for (int s = 0; s < FONT_SLOTS; s++) {
    if (s == 5) continue;
    ASSERT_EQ(symlink(th::build_path(std::string("Fonts/") + myfont_file[s]).c_str(),
                      (dir_ + "Fonts/" + myfont_file[s]).c_str()),
              0);
  }
  int all = 1;
  EXPECT_EQ(printed([&] { all = load_font_files(); }),
            "Disk I/O Problem \nProblem loading font file : Caviar_22.dat\n");
  EXPECT_EQ(all, 0);
  for (int s = 0; s < FONT_SLOTS; s++) EXPECT_EQ(mem_Font[s] == nullptr, s == 5) << s;
}

/*=== the generated fonts ===*/

class GeneratedFonts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { loaded_ = th::load_fonts(); }
  static void TearDownTestSuite() { free_font_table(); }
  static bool loaded_;
};
bool GeneratedFonts::loaded_ = false;

TEST_F(GeneratedFonts, EveryFontHasAllGlyphsWithTheirKeys) {
  ASSERT_TRUE(loaded_);
  for (int s = 0; s < FONT_SLOTS; s++) {
    int widest = 0;
    for (int c = 0; c < FONT_GLYPHS; c++) {
      const glyph_record &g = myfont[s][c];
      // The conversions read the key characters from their own table, not from a font.
      ASSERT_EQ(g.key_char, key_character(c)) << myfont_file[s] << " glyph " << c;
      ASSERT_GT(g.width, 0) << myfont_file[s] << " glyph " << c;
      ASSERT_EQ(g.height, myfont_hei[s]) << myfont_file[s] << " glyph " << c;
      // Grey pixels c * 0x010101, and ink in every glyph but the space.
      int ink = 0;
      for (int i = 0; i < g.width * g.height; i++) {
        const uint32_t p = g.pixels[i];
        ASSERT_EQ(p, (p & 255) * 0x010101u) << myfont_file[s] << " glyph " << c;
        ink += p != 0;
      }
      EXPECT_EQ(ink > 0, c != 0) << myfont_file[s] << " glyph " << c;
      widest = std::max(widest, static_cast<int>(g.width));
    }
    EXPECT_EQ(myfont_wid[s], widest) << myfont_file[s];
  }
}

TEST_F(GeneratedFonts, TableAgreesWithTheFontSource) {
  std::ifstream in(th::source_path("data/src/fonts.tsv"));
  std::string row;
  int rows = 0;
  while (std::getline(in, row)) {
    if (row.empty() || row[0] == '#') continue;
    std::stringstream ss(row);
    std::string slot, file, name, line;
    std::getline(ss, slot, '\t');
    std::getline(ss, file, '\t');
    std::getline(ss, name, '\t');
    std::getline(ss, line, '\t');
    const int s = std::stoi(slot);
    ASSERT_EQ(s, rows);
    EXPECT_EQ(file, myfont_file[s]);
    EXPECT_EQ(name, myfont_name[s]);
    EXPECT_EQ(std::stoi(line), myfont_hei[s]);
    rows++;
  }
  EXPECT_EQ(rows, FONT_SLOTS);
  EXPECT_STREQ(myfont_file[47], "BOOKMAN_32.dat");
  EXPECT_STREQ(myfont_name[47], "Bookman 32n");
  EXPECT_EQ(souv, myfont[0]);
  EXPECT_EQ(nouv, myfont[1]);
  EXPECT_EQ(sarial, myfont[9]);
}

// Rows of solid ink (at least half covered) in glyph `code` of slot s.
int ink_rows(int s, int code) {
  const glyph_record &g = myfont[s][code];
  int rows = 0;
  for (int y = 0; y < g.height; y++) {
    bool any = false;
    for (int x = 0; x < g.width; x++) any = any || (g.pixels[y * g.width + x] & 255) >= 128;
    rows += any;
  }
  return rows;
}

// Slot 0 draws the plain labels beside text in the other fonts of its line
// height: its capitals are no smaller than theirs.
TEST_F(GeneratedFonts, PlainLabelCapitalsAsTallAsTheOtherFontsOfTheirLine) {
  ASSERT_TRUE(loaded_);
  constexpr int H = 43 + 'H' - 'A';
  int smallest = 1000;
  for (int s = 1; s < FONT_SLOTS; s++)
    if (myfont_hei[s] == myfont_hei[0]) smallest = std::min(smallest, ink_rows(s, H));
  ASSERT_LT(smallest, 1000);
  EXPECT_GE(ink_rows(0, H), smallest);
}

// The boxes that the text fields are opened on must hold their longest text
// in average glyphs, and be at least one glyph high.
TEST_F(GeneratedFonts, MetricsFitTheFieldsOpenedOnThem) {
  ASSERT_TRUE(loaded_);
  auto average = [](int s) {
    int sum = 0;
    for (int c = 0; c < FONT_GLYPHS; c++) sum += myfont[s][c].width;
    return sum / FONT_GLYPHS;
  };
  // Search dialog: slot 32, 20 glyphs in a box 480 x 26.
  EXPECT_LE(average(32) * 20, 480);
  EXPECT_LE(myfont_hei[32], 26);
  // Reminder editor: slot 18, 69 glyphs in a box as wide as slot 4's widest
  // glyph x 210 / 4 (at most the window's 1000) less 2, and hei(18) + 1 high.
  const int box = myfont_wid[4] * 210 / 4;
  EXPECT_LE(box, 1000);
  EXPECT_LE(average(18) * 69, box - 2);
  // Every value box of the reminder editor centres in slot 5 a box 37 wide.
  EXPECT_LE(myfont_wid[5], 37);
}

// Ink, in pixels, that glyph `marked` has beyond glyph `bare` laid over it
// on the same baseline, at the column where the bare glyph covers most of it.
double ink_beyond(const glyph_record &marked, const glyph_record &bare) {
  double least = 1e9;
  for (int dx = -bare.width; dx <= marked.width; dx++) {
    int beyond = 0;
    for (int y = 0; y < marked.height; y++)
      for (int x = 0; x < marked.width; x++) {
        const int bx = x - dx;
        const int under = bx >= 0 && bx < bare.width ? static_cast<int>(bare.pixels[y * bare.width + bx] & 255) : 0;
        beyond += std::max(0, static_cast<int>(marked.pixels[y * marked.width + x] & 255) - under);
      }
    least = std::min(least, beyond / 255.0);
  }
  return least;
}

// Every letter with a tonos, a dialytika or both shows its mark: ink its
// bare letter lacks, at least a tenth of the line height in pixels (a tonos
// a stroke wide and a tenth of the line long). A mark cut down to a sliver
// by its cell stays below that; the smallest whole marks, a 13-pixel face's
// tonos, hold more.
TEST_F(GeneratedFonts, EveryAccentedLetterShowsItsMark) {
  ASSERT_TRUE(loaded_);
  ASSERT_TRUE(th::load_letters());
  const char *const pairs[] = {"ΑΆ", "ΕΈ", "ΗΉ", "ΙΊ", "ΙΪ", "ιΐ", "ΟΌ", "ΥΎ", "ΥΫ", "υΰ",
                               "ΩΏ", "αά", "εέ", "ηή", "ιί", "ιϊ", "οό", "υύ", "υϋ", "ωώ"};
  for (const char *pair : pairs) {
    char text[8];
    snprintf(text, sizeof text, "%s", pair);
    mytext codes[4];
    ASSERT_EQ(normtext_tomy(text, codes), 2) << pair;
    for (int s = 0; s < FONT_SLOTS; s++)
      EXPECT_GE(ink_beyond(myfont[s][codes[1]], myfont[s][codes[0]]), myfont_hei[s] / 10.0)
          << myfont_file[s] << " " << pair;
  }
}

/*=== the font-name list ===*/

TEST_F(GeneratedFonts, FontNameListHoldsTheDisplayNamesInSlotOrder) {
  ASSERT_TRUE(loaded_);
  free(dbfnt.list);
  dbfnt.list = nullptr;
  size_fnts = 256;
  keyb_gr = 0;
  ASSERT_EQ(build_font_list(), 1);
  EXPECT_EQ(dbfnt.max_glyphs, 17);
  EXPECT_EQ(dbfnt.byte_count, 647);
  EXPECT_EQ(dbfnt.list, synolo_fnts);
  EXPECT_EQ(dbfnt.list[647], 254);
  EXPECT_GT(size_fnts, 647);
  EXPECT_EQ((size_fnts - 256) % 128, 0);
  EXPECT_EQ(dbfnt.chosen[0], 255);
  EXPECT_EQ(dbfnt.sort_flag, 1);

  const mytext *item = dbfnt.list;
  for (int s = 0; s < FONT_SLOTS; s++) {
    mytext name[32];
    const int n = normtext_tomy(myfont_name[s], name);
    ASSERT_EQ(memcmp(item, name, n + 1), 0) << "item " << s;
    item += n + 1;
  }
  EXPECT_EQ(item, dbfnt.list + 647);

  mytext caption[36];
  normtext_tomy("Choose Character Font", caption);
  EXPECT_EQ(memcmp(dbfnt.title, caption, 22), 0);
  keyb_gr = 1;
}

}   // namespace
