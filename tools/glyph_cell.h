// How the font generator lays a rendered glyph into its cell: a cell is the
// font's line height high and exactly the glyph's advance wide, because the
// renderers move the pen by a glyph's stored width and draw nothing outside
// it; only a letter's tonos or dialytika may widen it, where the advance
// cannot hold the mark. Kept apart from FreeType so that the rules can be
// tested on small hand-made bitmaps.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace glyph_cell {

struct cell {
  int width = 0;
  std::vector<uint32_t> pixels;   // width x line, rows from the top; coverage c as the grey c * 0x010101
};

// A rendered glyph: rows x width coverage bytes, `pitch` bytes a row; its
// first column lies `left` pixels right of the pen and its first row `top`
// rows above the baseline (FreeType's bitmap_left and bitmap_top).
struct ink {
  const unsigned char *buffer = nullptr;
  int rows = 0, width = 0, pitch = 0;
  int left = 0, top = 0;
};

// Which ink columns a cell of `advance` columns keeps: `kept` columns from
// ink column `skip` on, laid from cell column `left`.
struct span {
  int skip = 0, left = 0, kept = 0;
};

// Ink that hangs out of the advance (an italic's slant, a j's tail) cannot
// reach into the neighbour's cell, and a wider cell would show as a gap
// inside a word: the ink is moved into the cell as far as the glyph's own
// left bearing allows, and what still hangs out is cut.
inline span fit(const ink &g, int advance) {
  span s;
  if (g.width <= advance) {
    s.left = std::clamp(g.left, 0, advance - g.width);
  } else {
    const int shift = std::clamp(g.left + g.width - advance, 0, std::max(0, g.left));
    s.left = std::max(0, g.left - shift);
    s.skip = std::max(0, shift - g.left);
  }
  s.kept = std::min(g.width - s.skip, advance - s.left);
  return s;
}

// Lays the ink into a cell of `advance` columns and `line` rows, the
// baseline `baseline` rows from the top, keeping the columns that fit()
// keeps. Rows outside the cell are dropped.
inline cell place(const ink &g, int advance, int line, int baseline) {
  advance = std::max(1, advance);
  const span s = fit(g, advance);
  cell c;
  c.width = advance;
  c.pixels.assign(static_cast<size_t>(advance) * line, 0);
  for (int r = 0; r < g.rows; r++) {
    const int y = baseline - g.top + r;
    if (y < 0 || y >= line) continue;
    for (int col = 0; col < s.kept; col++) {
      const uint32_t cover = g.buffer[r * g.pitch + s.skip + col];
      c.pixels[static_cast<size_t>(y) * advance + s.left + col] = cover * 0x010101u;
    }
  }
  return c;
}

// Where a letter's tonos or dialytika lies in its ink.
struct mark {
  int above = 0;   // ink rows higher than this above the baseline are mark (the bare letter's top)
  bool left_of_pen = false;   // ink left of the pen is mark too (a capital's tonos)
};

// Lays a letter with a tonos or dialytika as place() does, in the narrowest
// cell, at least the advance wide, that keeps every column holding at least
// a quarter of a pixel of the mark's ink. In the advance alone the cut would
// take marks: some faces give a capital with a tonos the bare capital's
// advance and hang the tonos left of the pen, and the dots over a narrow or
// slanted letter reach past it; at small sizes a dot may fall half in one
// column and half in the next. A mark left of the pen moves the cell's left
// edge out to it; past the advance the cell grows to the right, the ink
// moving in as far as its left bearing allows. Columns with less, the
// faintest edge of a mark, are cut as any overhang is.
inline cell place_marked(const ink &g, int advance, const mark &m, int line, int baseline) {
  int first = g.width, last = -1;   // the ink columns to keep
  for (int col = 0; col < g.width; col++) {
    unsigned sum = 0;
    for (int r = 0; r < g.rows; r++)
      if (g.top - r > m.above || (m.left_of_pen && g.left + col < 0)) sum += g.buffer[r * g.pitch + col];
    if (sum >= 64) {
      first = std::min(first, col);
      last = col;
    }
  }
  if (last < 0) return place(g, advance, line, baseline);
  const int hang = std::max(0, -(g.left + first));   // the mark's columns left of the pen
  ink moved = g;
  moved.left += hang;   // from the cell's first column
  int width = std::max(1, advance) + hang;
  for (; width < g.width; width++) {
    const span s = fit(moved, width);
    if (s.skip <= first && last < s.skip + s.kept) break;
  }
  return place(moved, width, line, baseline);
}

// Some faces set a capital's tonos so far to its left that at small sizes it
// reads as an apostrophe before the letter. The tonos is the solid ink (at
// least half covered) connected to the cell's leftmost solid pixel; the
// letter is moved left until one column separates its solid ink from the
// tonos's (row by row where both have some, else between their columns),
// and the cell loses the columns it no longer needs. A glyph in one piece,
// or whose letter reaches under its tonos, stays as it is.
inline void close_tonos(cell &c, int line) {
  const int w = c.width;
  const auto index = [w](int x, int y) { return static_cast<size_t>(y) * w + x; };
  constexpr uint32_t solid = 128;
  const auto is_solid = [&](int x, int y) {
    return x >= 0 && x < w && y >= 0 && y < line && (c.pixels[index(x, y)] & 255) >= solid;
  };
  std::vector<char> tonos(c.pixels.size(), 0);
  std::vector<std::pair<int, int>> todo;
  for (int x = 0; x < w && todo.empty(); x++)
    for (int y = 0; y < line && todo.empty(); y++)
      if (is_solid(x, y)) todo.push_back({x, y});
  if (todo.empty()) return;
  tonos[index(todo[0].first, todo[0].second)] = 1;
  for (size_t i = 0; i < todo.size(); i++)
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) {
        const int x = todo[i].first + dx, y = todo[i].second + dy;
        if (is_solid(x, y) && !tonos[index(x, y)]) {
          tonos[index(x, y)] = 1;
          todo.push_back({x, y});
        }
      }
  int row_gap = w, tonos_right = -1, letter_left = w;
  for (int y = 0; y < line; y++) {
    int t = -1, l = w;
    for (int x = 0; x < w; x++) {
      if (!is_solid(x, y)) continue;
      if (tonos[index(x, y)]) t = std::max(t, x);
      else l = std::min(l, x);
    }
    tonos_right = std::max(tonos_right, t);
    letter_left = std::min(letter_left, l);
    if (t >= 0 && l < w) row_gap = std::min(row_gap, l - t - 1);
  }
  if (letter_left == w) return;   // all one piece
  const int shift = (row_gap < w ? row_gap : letter_left - tonos_right - 1) - 1;
  if (shift <= 0) return;
  // A faint pixel goes with the letter when it touches the letter's solid
  // ink, or touches no solid ink and lies right of the tonos.
  const auto goes_with_tonos = [&](int x, int y) {
    if (tonos[index(x, y)]) return true;
    if (is_solid(x, y)) return false;
    bool near_tonos = false, near_letter = false;
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++)
        if (is_solid(x + dx, y + dy)) (tonos[index(x + dx, y + dy)] ? near_tonos : near_letter) = true;
    return !near_letter && (near_tonos || x <= tonos_right);
  };
  cell moved;
  moved.width = w - shift;
  moved.pixels.assign(static_cast<size_t>(moved.width) * line, 0);
  for (int y = 0; y < line; y++)
    for (int x = 0; x < w; x++) {
      const uint32_t p = c.pixels[index(x, y)];
      if (!p) continue;
      const int nx = goes_with_tonos(x, y) ? x : x - shift;
      if (nx < 0 || nx >= moved.width) return;
      uint32_t &q = moved.pixels[static_cast<size_t>(y) * moved.width + nx];
      q = std::max(q, p);
    }
  c = std::move(moved);
}

}   // namespace glyph_cell
