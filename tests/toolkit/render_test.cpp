// The text renderers, read back pixel by pixel: limits, end codes, centring
// results, the blend formulas, selection cells, the Latin-spelled Greek mode
// and the wrapping of the C-string renderers. Small stand-in fonts make every
// glyph's place and colour predictable.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "model/model.h"
#include "support/harness.h"
#include "support/pixels.h"
#include "support/text_fixture.h"
#include "toolkit/toolkit.h"

namespace {

/*=== stand-in fonts ===*/
using textfix::key_of;   // key characters as the generated fonts carry them

// Every glyph `width` x `height`; each pixel is 1 << 16 | code << 8 | 255, so
// the own-colour renderers paint the glyph's code as green and the blending
// ones paint pure ink. The whole font table is put back afterwards.
class StandInFonts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { th::open_window(320, 200); }
  static void TearDownTestSuite() { th::close_window(); }

  void SetUp() override {
    memcpy(saved_fonts_, myfont, sizeof myfont);
    memcpy(saved_wid_, myfont_wid, sizeof myfont_wid);
    memcpy(saved_hei_, myfont_hei, sizeof myfont_hei);
    saved_gouv_ = gouv;
    saved_info_ = info;
    getviewsettings(&info);
    clear(paper);
  }
  void TearDown() override {
    memcpy(myfont, saved_fonts_, sizeof myfont);
    memcpy(myfont_wid, saved_wid_, sizeof myfont_wid);
    memcpy(myfont_hei, saved_hei_, sizeof myfont_hei);
    gouv = saved_gouv_;
    info = saved_info_;
  }

  void make_font(int slot, int width, int height, int line) {
    std::vector<uint32_t> &px = pixels_[slot];
    px.assign(static_cast<size_t>(FONT_GLYPHS) * width * height, 0);
    for (int c = 0; c < FONT_GLYPHS; c++) {
      uint32_t *first = px.data() + static_cast<size_t>(c) * width * height;
      for (int i = 0; i < width * height; i++) first[i] = 1u << 16 | static_cast<uint32_t>(c) << 8 | 255;
      myfont[slot][c] = {key_of(c), static_cast<int16_t>(width), static_cast<int16_t>(height), first};
    }
    myfont_wid[slot] = static_cast<int16_t>(width);
    myfont_hei[slot] = static_cast<int16_t>(line);
  }

  // Gives glyph `code` of `slot` its own pixels, one row.
  void set_glyph(int slot, int code, std::vector<uint32_t> row_pixels, int height = 1) {
    std::vector<uint32_t> &px = extra_[slot * 1000 + code];
    px.clear();
    for (int r = 0; r < height; r++) px.insert(px.end(), row_pixels.begin(), row_pixels.end());
    myfont[slot][code].width = static_cast<int16_t>(row_pixels.size());
    myfont[slot][code].height = static_cast<int16_t>(height);
    myfont[slot][code].pixels = px.data();
  }

  static void clear(const rgb_triple &c) {
    setcolor(COLOR(c.r, c.g, c.b));
    for (int y = 0; y < 200; y++)
      for (int x = 0; x < 320; x++) _putpixel(x, y);
  }
  static uint32_t rgb(int x, int y) { return getpixel(x, y) & 0xFFFFFF; }
  static uint32_t rgb(const rgb_triple &c) { return static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b); }
  static int green(int x, int y) { return (getpixel(x, y) >> 8) & 255; }

  // Columns from x on in row y that are not paper: how far a line was drawn.
  static int drawn_columns(int x, int y) {
    int n = 0;
    while (x + n < 320 && rgb(x + n, y) != rgb(paper)) n++;
    return n;
  }

  static constexpr rgb_triple paper{9, 9, 9};
  static constexpr rgb_triple ink{0, 100, 255};
  static constexpr rgb_triple under{255, 1, 0};

 private:
  glyph_record saved_fonts_[FONT_SLOTS][FONT_GLYPHS + 1];
  int16_t saved_wid_[FONT_SLOTS], saved_hei_[FONT_SLOTS];
  glyph_record *saved_gouv_;
  viewporttype saved_info_;
  std::vector<uint32_t> pixels_[FONT_SLOTS];
  std::map<int, std::vector<uint32_t>> extra_;
};

using textfix::codes;   // a mytext buffer of glyph codes, closed by 255

/*=== mytext lines ===*/

TEST_F(StandInFonts, LimitsAreExclusiveOrInclusive) {
  make_font(20, 4, 3, 5);
  gouv = myfont[20];
  chxr = ink;
  bkxr = under;
  const auto abc = codes({43, 44, 45});
  struct Case {
    const char *renderer;
    uint16_t xmax;
    int columns;   // drawn from x = 10
  };
  const Case cases[] = {
      {"_outdarun_col", 18, 8},        {"_outdarun_col", 17, 4},        {"_outdarun_col", 22, 12},
      {"_outdarun_colxr", 18, 8},      {"_outdarun_colxr", 17, 4},      {"_outmystr_col", 17, 8},
      {"_outmystr_col", 16, 4},        {"_outmystr_col", 13, 4},        {"_outmystr_col", 12, 0},
      {"_outmystr_col_transp", 17, 8}, {"_outmystr_col_transp", 16, 4},
  };
  for (const Case &c : cases) {
    clear(paper);
    const std::string r = c.renderer;
    if (r == "_outdarun_col") _outdarun_col(20, abc.data(), 10, 5, c.xmax);
    if (r == "_outdarun_colxr") _outdarun_colxr(20, abc.data(), 10, 5, c.xmax, &ink, &under);
    if (r == "_outmystr_col") _outmystr_col(20, abc.data(), 10, 5, c.xmax, &ink, &under);
    if (r == "_outmystr_col_transp") _outmystr_col_transp(20, abc.data(), 10, 5, c.xmax, &ink, 0);
    EXPECT_EQ(drawn_columns(10, 5), c.columns) << c.renderer << " xmax " << c.xmax;
    EXPECT_EQ(rgb(10, 4), rgb(paper)) << c.renderer;   // the line's top is y
  }
}

TEST_F(StandInFonts, CodesAboveTheGlyphsEndTheLine) {
  make_font(20, 4, 3, 5);
  for (int end : {164, 199, 200, 254}) {
    clear(paper);
    _outmystr_col(20, codes({43, end, 44}).data(), 10, 5, 300, &ink, &under);
    EXPECT_EQ(drawn_columns(10, 5), 4) << end;
  }
}

TEST_F(StandInFonts, FontArgumentHoldsOnlyForTheCall) {
  make_font(20, 4, 3, 5);
  make_font(21, 6, 3, 5);
  gouv = myfont[20];
  _outmystr_col(21, codes({43}).data(), 10, 5, 300, &ink, &under);
  EXPECT_EQ(drawn_columns(10, 5), 6);
  EXPECT_EQ(gouv, myfont[20]);
  // The first argument of _outdarun_colxr is not read: gouv decides.
  clear(paper);
  _outdarun_colxr(21, codes({43}).data(), 10, 5, 300, &ink, &under);
  EXPECT_EQ(drawn_columns(10, 5), 4);
}

TEST_F(StandInFonts, CentredBoxResults) {
  make_font(20, 4, 3, 6);   // widest glyph 4, line height 6
  struct Case {
    const char *what;
    std::vector<mytext> s;
    uint16_t x1, y1, x2, y2;
    int result, left, top;   // where the ink starts (-1: nothing drawn)
  };
  const Case cases[] = {
      {"empty text", codes({}), 10, 0, 29, 9, 0, -1, -1},
      {"box narrower than the widest glyph", codes({43}), 10, 0, 12, 9, 0, -1, -1},
      {"box as wide as the widest glyph", codes({43}), 10, 0, 13, 9, 2, 10, 2},
      {"box lower than a line", codes({43}), 10, 0, 29, 4, 0, -1, -1},
      {"box exactly a line high", codes({43}), 10, 0, 29, 5, 2, 18, 0},
      {"centred", codes({43, 44}), 10, 0, 29, 9, 2, 16, 2},
      {"centred, odd spare", codes({43, 44}), 10, 0, 30, 10, 2, 16, 2},
      {"wider than the box: cut", codes({43, 44, 45}), 10, 0, 19, 9, 1, 10, 2},
  };
  for (const Case &c : cases) {
    clear(paper);
    glyph_record *before = gouv;
    EXPECT_EQ(_outmystr_center_col(20, c.s.data(), c.x1, c.y1, c.x2, c.y2, &ink, &under), c.result) << c.what;
    EXPECT_EQ(gouv, before) << c.what;
    int left = -1, top = -1;
    for (int y = 0; y < 20 && top < 0; y++)
      for (int x = 0; x < 60; x++)
        if (rgb(x, y) != rgb(paper)) {
          left = x;
          top = y;
          break;
        }
    EXPECT_EQ(left, c.left) << c.what;
    EXPECT_EQ(top, c.top) << c.what;
  }
  // Cut off at x2 inclusive: two glyphs of the three, columns 10..17.
  EXPECT_EQ(drawn_columns(10, 2), 8);
}

TEST_F(StandInFonts, CentredLineUsesTheListColoursAndAnExclusiveLimit) {
  make_font(20, 4, 3, 6);
  chxr = ink;
  bkxr = under;
  _outdarun_center_col(20, codes({43, 44}).data(), 10, 5, 12);   // 3 wide: nothing
  EXPECT_EQ(drawn_columns(10, 5), 0);
  clear(paper);
  _outdarun_center_col(20, codes({43, 44}).data(), 10, 5, 29);   // 20 wide: starts at 16
  EXPECT_EQ(drawn_columns(0, 5), 0);
  EXPECT_EQ(drawn_columns(16, 5), 8);
  EXPECT_EQ(rgb(16, 5), rgb(ink));
  clear(paper);
  _outdarun_center_col(20, codes({43, 44, 45}).data(), 10, 5, 21);   // 12 wide: from 10, limit exclusive
  EXPECT_EQ(drawn_columns(10, 5), 8);
}

/*=== pixel colours ===*/

TEST_F(StandInFonts, BlendInSinglePrecisionTruncated) {
  make_font(20, 4, 3, 5);
  // Transparent, low byte 0 but not 0, full, and three partial coverages.
  set_glyph(20, 43, {0, 0x100, 255, 128, 85, 77});
  _outmystr_col(20, codes({43}).data(), 10, 5, 300, &ink, &under);
  const uint32_t expected[] = {
      rgb(paper),   // untouched
      0xFF0100,   // background exactly
      0x0064FF,   // ink exactly
      126u << 16 | 50 << 8 | 128,   // 255 * (1 - a) in single precision is 126.99999
      169u << 16 | 34 << 8 | 85,
      177u << 16 | 30 << 8 | 77,
  };
  for (int i = 0; i < 6; i++) EXPECT_EQ(rgb(10 + i, 5), expected[i]) << "column " << i;
}

TEST_F(StandInFonts, TransparentBlendOverTheScreenWithThreshold) {
  make_font(20, 4, 3, 5);
  set_glyph(20, 43, {0, 0x100, 255, 128, 85, 77, 30});
  clear(under);
  _outmystr_col_transp(20, codes({43}).data(), 10, 5, 300, &ink, 40);
  const uint32_t expected[] = {
      0xFF0100,
      0xFF0100,   // transparent; coverage 0 is below the threshold
      39u << 16 | 84 << 8 | 215,   // 255 - 40 of 255 towards the ink
      167u << 16 | 35 << 8 | 88,
      210u << 16 | 18 << 8 | 45,
      218u << 16 | 15 << 8 | 37,
      0xFF0100,   // 30 is below the threshold
  };
  for (int i = 0; i < 7; i++) EXPECT_EQ(rgb(10 + i, 5), expected[i]) << "column " << i;
  clear(under);
  _outmystr_col_transp(20, codes({43}).data(), 10, 5, 300, &ink, 0);
  EXPECT_EQ(rgb(12, 5), rgb(ink));
}

TEST_F(StandInFonts, SelectedLineFillsItsCellsAndTheRestOfTheLine) {
  make_font(20, 4, 3, 6);
  set_glyph(20, 43, {0, 255, 0}, 2);   // 3 wide, 2 high, middle column inked
  chxr = ink;
  bkxr = under;
  slxr = {200, 200, 0};
  _outdarun_colsel(20, codes({43}).data(), 10, 5, 30);
  EXPECT_EQ(rgb(10, 5), rgb(slxr));   // transparent pixel
  EXPECT_EQ(rgb(11, 5), rgb(ink));
  EXPECT_EQ(rgb(11, 7), rgb(slxr));   // under the glyph, down to the line's last row
  EXPECT_EQ(rgb(11, 10), rgb(slxr));
  EXPECT_EQ(rgb(11, 11), rgb(paper));
  EXPECT_EQ(rgb(29, 10), rgb(slxr));   // the rest of the line, up to xmax - 1
  EXPECT_EQ(rgb(30, 5), rgb(paper));

  clear(paper);
  _outdarun_colsel(20, codes({}).data(), 10, 5, 30);   // an empty text still fills its line
  for (int y = 5; y <= 10; y++) EXPECT_EQ(drawn_columns(10, y), 20) << y;
  EXPECT_EQ(rgb(10, 11), rgb(paper));
}

/*=== C strings ===*/

// Glyph codes drawn from (x, y) on by the own-colour renderers (2 wide each).
std::vector<int> codes_at(int x, int y) {
  std::vector<int> codes;
  for (; x < 320 && (getpixel(x, y) & 0xFF) == 255; x += 2) codes.push_back((getpixel(x, y) >> 8) & 255);
  return codes;
}

TEST_F(StandInFonts, AsciiAndLatinSpelledGreek) {
  make_font(0, 2, 3, 18);
  struct Case {
    const char *s;
    int greek;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"Ab1,", 0, {43, 70, 17, 12}},  {"A", 1, {95}},
      {"a'b'", 1, {132, 133, 7}},   // accent on a vowel; b keeps its apostrophe
      {"O'V'y'", 1, {116, 129, 157}}, {"'a", 1, {7, 131}},
      {"a''", 1, {132, 7}},           {"u'", 1, {141, 7}},   // θ takes no accent
      {"wc", 1, {130, 161}},          {"*", 1, {10}},   // the accented letters' key is never matched
      {"1 ?", 1, {17, 0, 31}},
  };
  for (const Case &c : cases) {
    clear(paper);
    EXPECT_EQ(outsouv(10, 20, c.s, c.greek), 20) << c.s;
    EXPECT_EQ(codes_at(10, 20), c.codes) << c.s << " greek " << c.greek;
  }
}

TEST_F(StandInFonts, CStringsWrapInsideInfoAndStopAtItsBottom) {
  make_font(0, 2, 3, 18);
  info = {0, 0, 9, 39, 1};
  EXPECT_EQ(_outsouv_col(0, 0, "abcdef", 0, &ink, &under), 18);   // e passes the right edge: next line
  EXPECT_EQ(drawn_columns(0, 0), 8);
  EXPECT_EQ(drawn_columns(0, 18), 4);

  clear(paper);
  EXPECT_EQ(outsouv(0, 0, "abcdefghijklm", 0), 0);   // the third line would pass the bottom
  EXPECT_EQ(codes_at(0, 0), (std::vector<int>{69, 70, 71, 72}));
  EXPECT_EQ(codes_at(0, 18), (std::vector<int>{73, 74, 75, 76}));
  EXPECT_EQ(codes_at(0, 36), std::vector<int>{});

  EXPECT_EQ(outsouv(0, 0, "", 0), 0);
}

TEST_F(StandInFonts, CStringRenderersRefreshOnlyWithoutUnderscoreAndOnlyWhenDone) {
  make_font(0, 2, 3, 18);
  make_font(1, 2, 3, 26);
  const rgb_triple sel{200, 200, 0};
  struct Case {
    const char *renderer;
    std::function<int(int, int, const char *)> draw;
    bool refreshes;
  };
  const Case cases[] = {
      {"outsouv", [](int x, int y, const char *t) { return outsouv(x, y, t, 0); }, true},
      {"outnoto", [](int x, int y, const char *t) { return outnoto(x, y, t, 0); }, true},
      {"outnoto_big", [](int x, int y, const char *t) { return outnoto_big(x, y, t, 0, 2, 2); }, true},
      {"outnoto_sma", [](int x, int y, const char *t) { return outnoto_sma(x, y, t, 0); }, true},
      {"outnoto_col", [](int x, int y, const char *t) { return outnoto_col(x, y, t, 0, &ink, &under); }, true},
      {"outsouv_col", [](int x, int y, const char *t) { return outsouv_col(x, y, t, 0, &ink, &under); }, true},
      {"_outnoto_col", [](int x, int y, const char *t) { return _outnoto_col(x, y, t, 0, &ink, &under); }, false},
      {"_outsouv_col", [](int x, int y, const char *t) { return _outsouv_col(x, y, t, 0, &ink, &under); }, false},
      {"outnoto_colsel", [&](int x, int y, const char *t) { return outnoto_colsel(x, y, t, 0, &ink, &under, &sel); },
       true},
      {"outsouv_colsel", [&](int x, int y, const char *t) { return outsouv_colsel(x, y, t, 0, &ink, &under, &sel); },
       true},
      {"_outnoto_colsel", [&](int x, int y, const char *t) { return _outnoto_colsel(x, y, t, 0, &ink, &under, &sel); },
       false},
      {"_outsouv_colsel", [&](int x, int y, const char *t) { return _outsouv_colsel(x, y, t, 0, &ink, &under, &sel); },
       false},
  };
  // A pixel written after a refresh: the window shows it only after the next one.
  auto mark = [] {
    putpixel(319, 199, COLOR(3, 2, 1));
    refresh();
    putpixel(319, 199, COLOR(1, 2, 3));
  };
  auto refreshed = [] { return th::shown(319, 199) == 0x010203u; };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.renderer);
    info = {0, 0, 99, 99, 1};
    mark();
    EXPECT_NE(c.draw(10, 20, "ab"), 0);
    EXPECT_EQ(refreshed(), c.refreshes);

    mark();
    EXPECT_EQ(c.draw(10, 20, ""), 0);
    EXPECT_FALSE(refreshed());

    // A line that would pass info's bottom stops the text: 0 and no refresh,
    // with the lines before it drawn.
    info = {0, 0, 39, 59, 1};
    clear(paper);
    mark();
    EXPECT_EQ(c.draw(0, 0, std::string(200, 'a').c_str()), 0);
    EXPECT_FALSE(refreshed());
    EXPECT_NE(rgb(0, 0), rgb(paper));
  }
}

TEST_F(StandInFonts, CStringCellsAndScaledForms) {
  make_font(0, 2, 3, 18);
  make_font(1, 2, 3, 26);
  set_glyph(0, 69, {255, 0}, 3);
  const rgb_triple sel{200, 200, 0};
  _outsouv_colsel(10, 20, "a", 0, &ink, &under, &sel);
  EXPECT_EQ(rgb(10, 20), rgb(ink));
  EXPECT_EQ(rgb(11, 20), rgb(sel));   // transparent pixel
  EXPECT_EQ(rgb(10, 37), rgb(sel));   // rows under the glyph down to row 17
  EXPECT_EQ(rgb(10, 38), rgb(paper));

  clear(paper);
  EXPECT_EQ(outnoto_big(10, 20, "ab", 0, 2, 3), 1);   // each pixel a 2 x 3 block
  EXPECT_EQ(drawn_columns(10, 20), 8);
  EXPECT_EQ(green(13, 28), 69);
  EXPECT_EQ(green(14, 20), 70);
  EXPECT_EQ(rgb(10, 29), rgb(paper));

  clear(paper);
  EXPECT_EQ(outnoto_sma(10, 20, "ab", 0), 1);   // even rows and columns, half the advance
  EXPECT_EQ(green(10, 20), 69);
  EXPECT_EQ(green(11, 20), 70);
  EXPECT_EQ(green(10, 21), 69);
  EXPECT_EQ(rgb(12, 20), rgb(paper));
  EXPECT_EQ(rgb(10, 22), rgb(paper));
}

}   // namespace
