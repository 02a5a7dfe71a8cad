// Test support for the notes editor: a headless window with the fonts, the
// Greek letter table and the key tables of the build folder; a monospace
// stand-in font whose positions are easy to write down; an editor call set
// up without its loop (keys are handed to it one by one); and helpers to run
// the whole call with a script as its user.
#pragma once

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "editor/notes_state.h"
#include "support/folders.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/mytext.h"
#include "support/pixels.h"
#include "support/screen_test.h"

namespace notesfix {

using th::at;
using th::codes_of;
using th::file_bytes;
using th::my;
using th::rgb;
using th::utf8;

// The main window's notes box as it opens the editor, and its colours.
constexpr int NL = 5, NT = 2, NR = 1259, NB = 222;
constexpr rgb_triple BK = {68, 70, 71}, CH = {0, 236, 211}, SL = {66, 33, 66};
constexpr int NOTES_FONT = 18;

// Every glyph of the stand-in font is GW x GH pixels, with a pattern of
// its own code, and the key character of the program's fonts; only the
// full stop is half as wide, for places that lie between two columns.
constexpr int GW = 20, GH = 16;
constexpr mytext NARROW = 14;   // '.'

struct mono_font {
  static bool ink(int c, int col, int row) { return (col * 3 + row * 5 + c) % 7 == 0; }
  glyph_record rec[FONT_GLYPHS + 1] = {};
  std::vector<uint32_t> pixels;
  mono_font() : pixels(static_cast<size_t>(FONT_GLYPHS) * GW * GH, 0) {
    for (int c = 0; c < FONT_GLYPHS; c++) {
      uint32_t *p = pixels.data() + static_cast<size_t>(c) * GW * GH;
      for (int row = 0; row < GH; row++)
        for (int col = 0; col < GW; col++)
          if (ink(c, col, row)) p[row * GW + col] = static_cast<uint32_t>((c * 37 + col * 11) % 255 + 1);
      rec[c] = {key_character(c), static_cast<int16_t>(c == NARROW ? GW / 2 : GW), GH, p};
    }
  }
};
inline mono_font &mono() {
  static mono_font font;
  return font;
}

inline int scancode(SDL_Keycode k) { return SDL_GetScancodeFromKey(k); }

// The pixels of a rectangle, row by row.
inline std::vector<uint32_t> area(int x1, int y1, int x2, int y2) {
  std::vector<uint32_t> v;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) v.push_back(at(x, y));
  return v;
}
inline std::vector<uint32_t> text_pixels(const notes_session &s) {
  const text_rect &a = s.text_area;
  return area(a.left, a.top, a.right, a.bottom);
}

// An editor call set up over a text, without its event loop: the test
// hands it keys with key() and reads the state in between.
struct live_editor {
  std::vector<mytext> buf;
  int x1, y1, x2, y2;
  notes_session s;
  bool opened = false;
  int result = 0;

  live_editor(const std::string &utf8, int L, int T, int R, int B, int maxchars = 1000, uint16_t start = 0)
      : buf(my(utf8, maxchars)), x1(L), y1(T), x2(R), y2(B) {
    opened = notes_open(s, buf.data(), &x1, &y1, &x2, &y2, maxchars, start, &result);
  }
  ~live_editor() {
    free(inp_mem_ghost);
    inp_mem_ghost = nullptr;
  }
  notes_end key(SDL_Keycode k, int mod = 0) { return notes_key(s, scancode(k), mod); }
  notes_end sc(int scancode, int mod = 0) { return notes_key(s, scancode, mod); }
  void type(const std::string &ascii) {
    for (char c : ascii) key(static_cast<SDL_Keycode>(c));
  }
  std::string text() const { return utf8(buf.data()); }
  int cur() const { return notes_kept.cur; }
  int ar() const { return notes_kept.ar; }
  glyph_place place(int i) const { return s.pos[i]; }
  // The display line of index i, counted from the top of the text area.
  int line_of(int i) const { return (s.pos[i].y - s.text_area.top) / s.line_hei; }
  int top_line() const { return top_line_start(s, notes_kept.cur); }
  // Puts the cursor on index i (its line must be in view).
  void cursor_at(int i) {
    notes_kept.cur = static_cast<uint16_t>(i);
    s.cur_x = s.pos[i].x;
    s.cur_y = s.pos[i].y;
  }
  // A pixel that glyph i leaves transparent, from column min_col on: it
  // shows the background, the block or the hit colour. For a line break,
  // the start of its cell.
  uint32_t behind(int i, int min_col = 0) const {
    const mytext c = buf[i];
    if (c > MY_GREEK_LAST) return at(s.pos[i].x + min_col, s.pos[i].y);
    const glyph_record &g = s.font[c];
    for (int row = 0; row < g.height; row++)
      for (int col = min_col; col < g.width; col++)
        if (g.pixels[row * g.width + col] == 0) return at(s.pos[i].x + col, s.pos[i].y + row);
    return at(s.pos[i].x + min_col, s.pos[i].y + g.height);   // the rows under the glyph
  }
};

// The text area as it stands equals a full repaint of it from its top line.
inline bool same_as_repaint(notes_session &s) {
  const auto pixels = text_pixels(s);
  repaint_text(s, top_line_start(s, notes_kept.cur));
  return text_pixels(s) == pixels;
}

// Lines of 3 to 12 letters, each ended by a line break: line k is k % 10 + 3
// copies of letter k % 26.
inline std::string numbered_lines(int n) {
  std::string t;
  for (int k = 0; k < n; k++) t += std::string(k % 10 + 3, static_cast<char>('a' + k % 26)) + "\n";
  return t;
}
// Index of the first glyph of line k of numbered_lines.
inline int numbered_line_start(int k) {
  int i = 0;
  for (int j = 0; j < k; j++) i += j % 10 + 3 + 1;
  return i;
}

// A window of the stand-in font `lines` lines high whose lines hold
// `per_line` glyphs: R - L = per_line * GW + 4 (a glyph fits while it ends
// 2 pixels left of the text area's right edge; the frame takes one pixel on
// each side), plus `extra` pixels that hold no further glyph. The longest
// word moved whole, (R - L) / GW glyphs, is per_line unless extra reaches
// 16 pixels.
struct mono_box {
  int L, T, R, B;
};
inline mono_box mono_box_for(int per_line, int lines, int extra = 0, int L = 100, int T = 100) {
  return {L, T, L + per_line * GW + 4 + extra, T + 21 + lines * GH};
}

// A home folder of the test's own, with a settings folder but no TMP in it,
// as user_path for as long as it lives: where the undo files go.
struct settings_home : th::home_folder {
  settings_home() : th::home_folder("kalv_undo") {}
  std::filesystem::path tmp(const std::string &name = "") const { return root / ".KALV_SETTINGS/TMP" / name; }
  std::filesystem::path undo(int n) const { return tmp("undo" + std::to_string(n) + ".dat"); }
  std::filesystem::path snapshot() const { return tmp("snapshot.dat"); }
  static void write(const std::filesystem::path &p, const std::vector<unsigned char> &b) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  // The undo files on disk, by number.
  std::vector<int> undo_numbers() const {
    std::vector<int> n;
    for (int k = 1; k <= 20; k++)
      if (std::filesystem::exists(undo(k))) n.push_back(k);
    return n;
  }
};

class NotesEditor : public th::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    langex = langex_follow;
    gouv = myfont[NOTES_FONT];
    bkxr = BK, chxr = CH, slxr = SL;
    bgi_set_test_key(SDL_SCANCODE_LSHIFT, false);   // the keyboard seam under test control, nothing held
    notes_reset_for_tests();
    free(inp_mem_ghost);
    inp_mem_ghost = nullptr;
    th::fill_pattern();
  }

  void TearDown() override {
    notes_reset_for_tests();
    ScreenTest::TearDown();
  }

  void use_mono_font() { gouv = mono().rec; }
};

}   // namespace notesfix
