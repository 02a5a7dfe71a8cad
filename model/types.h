// The shared types of the program's data: glyph-coded text, dates and colours.
#pragma once

#include <cstdint>

typedef unsigned char mytext;   // one glyph code: 0..163 glyphs, 200 line break, 254 list end, 255 text end
typedef unsigned char normtext;   // UTF-8 text
typedef uint16_t day_month;   // day in the low byte, month in the high byte
typedef uint32_t packed_date;   // day | month << 8 | year << 16

struct rgb_triple {
  int r, g, b;
};

// mytext codes: 0..42 ASCII non-letters, 43..68 A-Z, 69..94 a-z, 95..163 the
// Greek letters (capitals, final sigma, small letters), 200 line break,
// 254 list end, 255 text end. Codes 164..199 and 201..253 have no glyph.
enum : mytext {
  MY_SPACE = 0,
  MY_ASTERISK = 10,
  MY_COMMA = 12,
  MY_MINUS = 13,
  MY_DIGIT0 = 16,
  MY_BAR = 40,
  MY_ASCII_LAST = 94,
  MY_GREEK_FIRST = 95,
  MY_GREEK_LAST = 163,
  MY_NEWLINE = 200,
  MY_LIST_END = 254,
  MY_END = 255
};
constexpr int MY_GLYPHS = MY_GREEK_LAST + 1;   // glyph codes 0..163
