// Test support: UTF-8 texts as mytext buffers, and mytext texts back as
// UTF-8 or as glyph codes, through the program's own conversions.
#pragma once

#include <string>
#include <vector>
#include "model/model.h"

namespace th {

// A mytext buffer holding the UTF-8 text and its 255, with room for `room`
// further glyphs (for a field or an editor that lengthens it). The bytes
// after the 255 are 0xEE, no glyph, so that a read past the end shows.
inline std::vector<mytext> my(const std::string &utf8, int room = 0) {
  std::vector<mytext> b(static_cast<size_t>(room) + 1 + utf8.size(), 0xEE);
  normtext_tomy(utf8.c_str(), b.data());
  return b;
}

// The text before its 255, in UTF-8 (two bytes at the most a glyph).
inline std::string utf8(const mytext *s) {
  std::vector<char> out(static_cast<size_t>(mylen(s)) * 2 + 1);
  mytext_tonorm(s, out.data(), static_cast<int>(out.size()) - 1);
  return out.data();
}

// The glyph codes before the 255.
inline std::vector<int> codes_of(const mytext *s) {
  std::vector<int> v;
  while (*s != MY_END) v.push_back(*s++);
  return v;
}

}   // namespace th
