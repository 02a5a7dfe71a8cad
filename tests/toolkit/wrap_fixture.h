// Test support for the wrapped texts (text boxes and scrolling panes): a
// stand-in font whose glyphs are solid blocks, each glyph's pixels carrying
// its own coverage, so that with white ink on black the grey level of a
// drawn pixel tells which glyph is there.
#pragma once

#include <cstring>
#include <string>
#include <vector>
#include "model/model.h"
#include "support/harness.h"
#include "support/pixels.h"
#include "toolkit/toolkit.h"

namespace wrapfix {

constexpr int GW = 10, GH = 10;   // every glyph's width and height
constexpr rgb_triple WHITE_INK = {255, 255, 255}, BLACK_BG = {0, 0, 0};

// Glyph code c is drawn as grey level 40 + c (codes 0..163 give 40..203).
inline uint32_t grey_of(int code) {
  const uint32_t v = static_cast<uint32_t>(40 + code);
  return v << 16 | v << 8 | v;
}

class BlockFont {
 public:
  BlockFont() {
    pixels_.resize(static_cast<size_t>(FONT_GLYPHS) * GW * GH);
    memset(font_, 0, sizeof font_);
    for (int c = 0; c < FONT_GLYPHS; c++) {
      uint32_t *first = pixels_.data() + static_cast<size_t>(c) * GW * GH;
      for (int i = 0; i < GW * GH; i++) first[i] = static_cast<uint32_t>(40 + c);
      font_[c] = {static_cast<unsigned char>('*'), GW, GH, first};
    }
    saved_ = gouv;
    gouv = font_;
  }
  ~BlockFont() { gouv = saved_; }
  glyph_record *font() { return font_; }

 private:
  std::vector<uint32_t> pixels_;
  glyph_record font_[FONT_GLYPHS + 1];
  glyph_record *saved_;
};

// A mytext buffer of `room` bytes: the glyphs of the string (letters a-z as
// their codes 69..94, ' ' blank, '\n' line break, '#' code 170: an end code),
// then 255.
inline std::vector<mytext> text_of(const std::string &s, size_t room = 0) {
  std::vector<mytext> t;
  for (char ch : s) {
    if (ch == ' ') t.push_back(MY_SPACE);
    else if (ch == '\n') t.push_back(MY_NEWLINE);
    else if (ch == '#') t.push_back(170);
    else if (ch >= 'A' && ch <= 'Z') t.push_back(static_cast<mytext>(43 + ch - 'A'));
    else t.push_back(static_cast<mytext>(69 + ch - 'a'));
  }
  t.push_back(MY_END);
  if (t.size() < room) t.resize(room, MY_END);
  return t;
}

inline int code_of(char ch) { return ch == ' ' ? 0 : ch >= 'A' && ch <= 'Z' ? 43 + ch - 'A' : 69 + ch - 'a'; }

using th::at;
using th::rgb;

// The glyph drawn with its top-left at (x, y), as a letter ('?' none, ' ' blank).
inline char glyph_at(int x, int y) {
  const uint32_t p = at(x, y);
  const int v = static_cast<int>(p & 255) - 40;
  if ((p >> 16) != (p & 255) || v < 0 || v > 163) return '?';
  if (v == 0) return ' ';
  if (v >= 43 && v <= 68) return static_cast<char>('A' + v - 43);
  if (v >= 69 && v <= 94) return static_cast<char>('a' + v - 69);
  return '?';
}

// The letters of one drawn line: glyph_at every GW pixels from x for n glyphs.
inline std::string line_at(int x, int y, int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += glyph_at(x + GW * i, y);
  return s;
}

}   // namespace wrapfix
