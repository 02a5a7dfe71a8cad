// Word-wrapped text boxes: the layout's line positions under both word rules,
// and the boxes read back pixel by pixel: the top line for a first glyph,
// whole lines only, the hidden-text arrows and their wiped places, the cut.
#include <gtest/gtest.h>
#include "model/model.h"
#include "wrap_fixture.h"

using namespace wrapfix;

namespace {

/*=== layout ===*/

struct place_check {
  int index, x, y;
};

TEST(WrapLayout, LinePositions) {
  BlockFont font;
  struct Case {
    const char *what;
    const char *text;
    int right, capacity;
    word_start rule;
    std::vector<place_check> expect;
  } cases[] = {
      // right 99: a glyph fits while x + 10 <= 97, so 9 glyphs a line.
      {"a word that crosses the edge moves whole",
       "aaaa bbbbbbb",
       99,
       9,
       word_start::after_blank,
       {{3, 30, 0}, {4, 40, 0}, {5, 0, 10}, {9, 40, 10}, {11, 60, 10}, {12, 70, 10}}},
      {"a word that began the text is split",
       "cccccccccccc",
       99,
       9,
       word_start::after_blank,
       {{8, 80, 0}, {9, 0, 10}, {11, 20, 10}, {12, 30, 10}}},
      {"a word longer than the capacity is split",
       "a bbbbbbbbbbbb",
       99,
       5,
       word_start::after_blank_or_break,
       {{2, 20, 0}, {8, 80, 0}, {9, 0, 10}}},
      {"a blank at the edge opens the next line",
       "aaaaaaaaa bb",
       99,
       9,
       word_start::after_blank,
       {{8, 80, 0}, {9, 0, 10}, {10, 10, 10}, {12, 30, 10}}},
      {"two line breaks: the second starts an empty line",
       "aa\n\nbb",
       99,
       9,
       word_start::after_blank,
       {{2, 20, 0}, {3, 0, 10}, {4, 0, 20}, {5, 10, 20}, {6, 20, 20}}},
      // right 101: still 9 glyphs a line, but a capacity of 10. After a line
      // break the box's walk runs on to the text's start (split); the pane's
      // stops at the break and moves the nine glyphs down, leaving a line empty.
      {"box rule: the walk passes a line break",
       "x\ndddddddddd",
       101,
       10,
       word_start::after_blank,
       {{1, 10, 0}, {2, 0, 10}, {10, 80, 10}, {11, 0, 20}, {12, 10, 20}}},
      {"pane rule: the walk stops at a line break",
       "x\ndddddddddd",
       101,
       10,
       word_start::after_blank_or_break,
       {{1, 10, 0}, {2, 0, 20}, {10, 80, 20}, {11, 90, 20}, {12, 100, 20}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<mytext> t = text_of(c.text);
    const int n = static_cast<int>(t.size()) - 1;
    position_table pos;
    wrap_layout(t.data(), n, 0, 0, c.right, GH, c.capacity, c.rule, font.font(), pos);
    ASSERT_EQ(pos.size(), static_cast<size_t>(n) + 1);
    for (const place_check &p : c.expect) {
      EXPECT_EQ(pos[p.index].x, p.x) << "entry " << p.index;
      EXPECT_EQ(pos[p.index].y, p.y) << "entry " << p.index;
    }
  }
}

TEST(WrapLayout, CutEndsTheTextInPlace) {
  struct Case {
    const char *text;
    int maxlen, length;
  } cases[] = {
      {"abcdef", 10, 6}, {"abcdef", 3, 3}, {"ab#cd", 10, 2}, {"#ab", 10, 0}, {"ab\ncd", 10, 5}, {"abc", 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<mytext> t = text_of(c.text, 12);
    EXPECT_EQ(cut_wrapped_text(t.data(), c.maxlen), c.length);
    EXPECT_EQ(t[c.length], MY_END);
  }
}

/*=== the boxes, pixel by pixel ===*/

// Frame (10, 10)-(112, 52): inner box (11, 11)-(111, 51), four whole lines
// (rows 11..50), nine glyphs a line; arrows in columns 118..127.
constexpr int X1 = 10, Y1 = 10, X2 = 112, Y2 = 52, M = X2 + 6;
constexpr rgb_triple MARK_BG = {0, 0, 200};

class TextBox : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { th::open_window(320, 200); }
  static void TearDownTestSuite() { th::close_window(); }
  void SetUp() override {
    set_colour_scheme();
    th::fill_pattern();
    before_ = th::snapshot();
  }
  void show(std::vector<mytext> &t, uint16_t first, uint16_t maxlen = 100) {
    _txt_show(t.data(), first, X1, Y1, X2, Y2, maxlen, &WHITE_INK, &BLACK_BG, &MARK_BG);
  }
  // True when every pixel of the rectangle is as before the call.
  bool untouched(int l, int t, int r, int b) const {
    for (int y = t; y <= b; y++)
      for (int x = l; x <= r; x++)
        if (at(x, y) != (before_[y * 320 + x] & 0xFFFFFF)) return false;
    return true;
  }
  bool filled(int l, int t, int r, int b, uint32_t c) const {
    for (int y = t; y <= b; y++)
      for (int x = l; x <= r; x++)
        if (at(x, y) != c) return false;
    return true;
  }
  BlockFont font_;
  std::vector<uint32_t> before_;
};

const uint32_t ARROW = 0x000000;

TEST_F(TextBox, FromTheStartWholeLinesAndTheDownArrow) {
  auto t = text_of("aaa\nbbb\nccc\nddd\neee\nfff");
  show(t, 0);
  EXPECT_EQ(line_at(11, 11, 4), "aaa?");   // the line break draws nothing
  EXPECT_EQ(line_at(11, 41, 3), "ddd");
  // The fifth line would have one row inside the box (row 51): not drawn.
  EXPECT_TRUE(filled(11, 51, 111, 51, rgb(BLACK_BG)));
  EXPECT_TRUE(filled(M, Y1, M + 9, Y1 + 13, rgb(MARK_BG)));   // nothing hidden above
  for (int y = Y2 - 11; y <= Y2 - 1; y++) {   // the shaft
    EXPECT_EQ(at(M + 4, y), ARROW) << y;
    EXPECT_EQ(at(M + 5, y), ARROW) << y;
  }
  for (int k = 0; k < 3; k++) {   // the head's ends
    EXPECT_EQ(at(M, Y2 - 7 + k), ARROW);
    EXPECT_EQ(at(M + 9, Y2 - 7 + k), ARROW);
  }
  EXPECT_TRUE(untouched(M, Y2 - 11, M + 3, Y2 - 8));   // the arrow wipes nothing around it
  EXPECT_TRUE(untouched(0, 0, 319, Y1 - 1));
}

TEST_F(TextBox, FirstGlyphInTheThirdLineShowsThatLineWithTheUpArrow) {
  auto t = text_of("aaa\nbbb\nccc\nddd\neee\nfff");
  show(t, 9);   // the second c
  EXPECT_EQ(line_at(11, 11, 3), "ccc");
  EXPECT_EQ(line_at(11, 41, 3), "fff");
  for (int y = Y1; y <= Y1 + 11; y++) EXPECT_EQ(at(M + 4, y), ARROW) << y;
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(at(M, Y1 + 4 + k), ARROW);
    EXPECT_EQ(at(M + 9, Y1 + 4 + k), ARROW);
  }
  EXPECT_TRUE(filled(M, Y2 - 11, M + 9, Y2 - 1, rgb(MARK_BG)));   // nothing hidden below
}

TEST_F(TextBox, FirstPastTheEndShowsTheLastLine) {
  auto t = text_of("aaa\nbbb\nccc\nddd\neee\nfff");
  show(t, 500);
  EXPECT_EQ(line_at(11, 11, 3), "fff");
  EXPECT_TRUE(filled(11, 21, 111, 51, rgb(BLACK_BG)));
}

TEST_F(TextBox, WrapsByItsOwnWordRule) {
  // Frame (10, 10)-(113, 52): nine glyphs a line and a capacity of ten.
  auto t = text_of("x\ndddddddddd");
  _txt_show(t.data(), 0, X1, Y1, 113, Y2, 100, &WHITE_INK, &BLACK_BG, &MARK_BG);
  EXPECT_EQ(line_at(11, 21, 10), "ddddddddd?");
  EXPECT_EQ(line_at(11, 31, 2), "d?");
}

TEST_F(TextBox, EmptyOrCutToNothingLeavesTheArrowPlaces) {
  for (const char *s : {"", "#abc"}) {
    for (uint16_t maxlen : {uint16_t(100), uint16_t(0)}) {
      SCOPED_TRACE(std::string(s) + " maxlen " + std::to_string(maxlen));
      th::fill_pattern();
      auto t = text_of(std::string(s) + "abc");
      if (!*s && maxlen == 100) t[0] = MY_END;
      show(t, 0, maxlen);
      EXPECT_EQ(t[0], MY_END);
      EXPECT_TRUE(filled(11, 11, 111, 51, rgb(BLACK_BG)));
      EXPECT_TRUE(untouched(M, Y1, M + 9, Y2));
      EXPECT_TRUE(untouched(X1, Y1, X2, Y1));   // the frame is the caller's
    }
  }
}

TEST_F(TextBox, CodesPastMaxlenOrAnEndCodeAreCutOff) {
  auto t = text_of("abcdefg");
  show(t, 0, 4);
  EXPECT_EQ(t[4], MY_END);
  EXPECT_EQ(line_at(11, 11, 5), "abcd?");
  auto u = text_of("ab#cd");
  show(u, 0);
  EXPECT_EQ(u[2], MY_END);
  EXPECT_EQ(line_at(11, 11, 3), "ab?");
  EXPECT_TRUE(filled(M, Y2 - 11, M + 9, Y2 - 1, rgb(MARK_BG)));
}

TEST_F(TextBox, FieldVariantDrawsNoArrows) {
  auto t = text_of("aaa\nbbb\nccc\nddd\neee\nfff");
  _field_txt_show(t.data(), -1, X1, Y1, X2, Y2, 100, &WHITE_INK, &BLACK_BG);   // -1 counts as 65535
  EXPECT_EQ(line_at(11, 11, 3), "fff");
  EXPECT_TRUE(untouched(M, Y1, M + 9, Y2));
}

}   // namespace
