// The font generator's cell rules on hand-made glyphs: a cell is the glyph's
// advance wide, with overhanging ink moved in or cut, and wider only where a
// letter's tonos or dialytika would be cut; a capital's tonos set far to its
// left is brought to one column from its letter.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tools/glyph_cell.h"

namespace {

using glyph_cell::cell;

/*=== placing ink in its cell ===*/

struct place_case {
  const char *name;
  int width, left, advance;
  std::vector<uint32_t> row;   // the cell's row, as coverage; ink column i has coverage 10 * (i + 1)
};

TEST(GlyphCell, CellIsTheAdvanceWideWithOverhangMovedInOrCut) {
  const place_case cases[] = {
      {"ink inside the advance stays where it is", 3, 1, 6, {0, 10, 20, 30, 0, 0}},
      {"an italic's overhang moves in", 4, 3, 5, {0, 10, 20, 30, 40}},
      {"a tail left of the pen moves in", 3, -2, 4, {10, 20, 30, 0}},
      {"ink wider than the advance: moved through its left bearing, the rest cut", 7, 2, 5, {10, 20, 30, 40, 50}},
      {"ink wider than the advance, left of the pen: the left is cut", 7, -2, 5, {30, 40, 50, 60, 70}},
      {"ink wider than the advance, right bearing to spare: cut on the left only", 6, -3, 4, {40, 50, 60, 0}},
  };
  for (const place_case &c : cases) {
    std::vector<unsigned char> buffer;
    for (int i = 0; i < c.width; i++) buffer.push_back(static_cast<unsigned char>(10 * (i + 1)));
    const glyph_cell::ink ink{buffer.data(), 1, c.width, c.width, c.left, 1};
    const cell got = glyph_cell::place(ink, c.advance, 1, 1);
    EXPECT_EQ(got.width, c.advance) << c.name;
    std::vector<uint32_t> row;
    for (uint32_t p : got.pixels) row.push_back(p & 255);
    EXPECT_EQ(row, c.row) << c.name;
    for (uint32_t p : got.pixels) EXPECT_EQ(p, (p & 255) * 0x010101u) << c.name;
  }
}

TEST(GlyphCell, RowsSitOnTheBaselineAndRowsOutsideTheLineAreDropped) {
  // Three rows of one column, the top one 2 rows above the baseline.
  const unsigned char buffer[] = {100, 150, 200};
  const glyph_cell::ink ink{buffer, 3, 1, 1, 0, 2};
  const cell low = glyph_cell::place(ink, 1, 4, 3);   // baseline 3: rows 1..3
  EXPECT_EQ(low.pixels, (std::vector<uint32_t>{0, 100 * 0x010101u, 150 * 0x010101u, 200 * 0x010101u}));
  const cell high = glyph_cell::place(ink, 1, 2, 1);   // baseline 1: the top row falls above the cell
  EXPECT_EQ(high.pixels, (std::vector<uint32_t>{150 * 0x010101u, 200 * 0x010101u}));
}

/*=== letters with a mark ===*/

// Ink drawn with '#' full, '+' 100 and '-' 40 coverage, '.' none; one
// string a row, the first row `top` rows above the baseline.
struct drawn_ink {
  std::vector<unsigned char> buffer;
  glyph_cell::ink ink;
  drawn_ink(const std::vector<std::string> &rows, int left, int top) {
    for (const std::string &r : rows)
      for (char ch : r) buffer.push_back(ch == '#' ? 255 : ch == '+' ? 100 : ch == '-' ? 40 : 0);
    const int width = static_cast<int>(rows[0].size());
    ink = {buffer.data(), static_cast<int>(rows.size()), width, width, left, top};
  }
};

// The cell in the same characters.
std::vector<std::string> drawing(const cell &c) {
  std::vector<std::string> rows;
  for (size_t i = 0; i < c.pixels.size(); i += c.width) {
    std::string r;
    for (int x = 0; x < c.width; x++) {
      const uint32_t p = c.pixels[i + x] & 255;
      r += p == 255 ? '#' : p == 100 ? '+' : p == 40 ? '-' : p == 0 ? '.' : '?';
    }
    rows.push_back(r);
  }
  return rows;
}

struct marked_case {
  const char *name;
  std::vector<std::string> ink;
  int left, advance;
  glyph_cell::mark mark;   // the ink's rows are 4..1 above the baseline
  std::vector<std::string> cell;
};

TEST(GlyphCell, MarkPastTheAdvanceWidensTheCellJustEnough) {
  const marked_case cases[] = {
      {"a tonos hung left of the pen: the cell starts at it (the advance alone would cut it)",
       {"#..###", "#..#..", "...###", "...###"},
       -2,
       4,
       {4, true},
       {"#..###", "#..#..", "...###", "...###"}},
      {"the tonos's faintest column is cut",
       {"-#..###", ".#..#..", "....###", "....###"},
       -3,
       4,
       {4, true},
       {"#..###", "#..#..", "...###", "...###"}},
      {"dots wider than a narrow letter: the cell holds both dots, without their faintest columns",
       {"-#..#-", "......", "..##..", "..##.."},
       -1,
       3,
       {2, false},
       {"#..#", "....", ".##.", ".##."}},
      {"a dot half in one column and half in the next keeps both",
       {"#..++", ".....", ".##..", ".##.."},
       0,
       3,
       {2, false},
       {"#..++", ".....", ".##..", ".##.."}},
      {"a slanted letter's tonos past the advance: the ink moves into its left bearing, then the cell grows",
       {"....#", "...#.", "..##.", ".##.."},
       1,
       4,
       {2, false},
       {"....#", "...#.", "..##.", ".##.."}},
      {"a mark inside the advance changes nothing; the letter's own overhang is cut as usual",
       {".#...", ".....", ".####", ".####"},
       0,
       4,
       {2, false},
       {".#..", "....", ".###", ".###"}},
  };
  for (const marked_case &c : cases) {
    const drawn_ink ink(c.ink, c.left, 4);
    EXPECT_EQ(drawing(glyph_cell::place_marked(ink.ink, c.advance, c.mark, 4, 4)), c.cell) << c.name;
  }
}

/*=== the tonos of capitals ===*/

// '#' solid ink, '+' faint ink, '.' none; one string a row.
cell drawn(const std::vector<std::string> &rows) {
  cell c;
  c.width = static_cast<int>(rows[0].size());
  for (const std::string &r : rows)
    for (char ch : r) c.pixels.push_back(ch == '#' ? 255 * 0x010101u : ch == '+' ? 60 * 0x010101u : 0);
  return c;
}

std::vector<std::string> picture(const cell &c) {
  std::vector<std::string> rows;
  for (size_t i = 0; i < c.pixels.size(); i += c.width) {
    std::string r;
    for (int x = 0; x < c.width; x++) {
      const uint32_t p = c.pixels[i + x] & 255;
      r += p >= 128 ? '#' : p ? '+' : '.';
    }
    rows.push_back(r);
  }
  return rows;
}

struct tonos_case {
  const char *name;
  std::vector<std::string> before, after;
};

TEST(GlyphCell, TonosIsBroughtToOneColumnFromItsLetter) {
  const tonos_case cases[] = {
      {"three columns apart: the letter and its faint edge move two left, the tonos's faint edge stays",
       {"##+...", "#..+##", "....##", "....##"},
       {"##+.", "#+##", "..##", "..##"}},
      {"apart only in columns, rows not shared",
       {"#.....", "#.....", "....##", "....##"},
       {"#...", "#...", "..##", "..##"}},
      {"already one column apart", {"#.#", "#.#", "..#"}, {"#.#", "#.#", "..#"}},
      {"touching: one piece", {"##..", ".###", "..##"}, {"##..", ".###", "..##"}},
      {"the letter reaches under the tonos", {"#....#", ".....#", "######"}, {"#....#", ".....#", "######"}},
      {"no solid ink at all", {"+..+", "...."}, {"+..+", "...."}},
  };
  for (const tonos_case &c : cases) {
    cell glyph = drawn(c.before);
    glyph_cell::close_tonos(glyph, static_cast<int>(c.before.size()));
    EXPECT_EQ(picture(glyph), c.after) << c.name;
  }
}

}   // namespace
