// The mytext encoding: the Greek letter table, the conversions between UTF-8
// and mytext, typed numbers, and the small string helpers on mytext texts.
// Each section is kept in the .cpp file its banner names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include "model/types.h"

/*=== key characters (encoding.cpp) ===*/
// The byte that stands for each glyph in C strings and on the keyboard: the
// ASCII character of codes 0..94, the letter of the standard Greek keyboard
// for a Greek letter ('*' for the accented ones, 'w' for the final sigma).
// Every generated font carries the same ones in its glyph headers, so the
// conversions below need no loaded font.
unsigned char key_character(int code);   // code 0..163
int ascii_glyph(unsigned char c);   // the glyph 0..94 whose key character is c, -1 when none

/*=== the Greek letter table (encoding.cpp) ===*/
// One Greek letter: its two UTF-8 bytes b0 b1 folded into one key,
// (signed b0) * 256 + (signed b1) kept to 16 bits, so that b0 = (key >> 8) + 1
// and b1 = key & 255; code is 95 + the entry's index.
struct greek_letter_pair {
  int16_t key;
  uint16_t code;
};
constexpr int GREEK_LETTERS = MY_GREEK_LAST - MY_GREEK_FIRST + 1;   // 69
extern greek_letter_pair unico[GREEK_LETTERS];   // filled once at start-up from GrUni.txt

int16_t unico_key(unsigned char b0, unsigned char b1);   // the key of two UTF-8 bytes
int unico_lookup(int16_t key);   // code 95..163 of the first entry with this key, -1 when none
// Reads path_name + "GrUni.txt" into unico: 138 bytes (and at most a final
// newline), the two UTF-8 bytes of each letter, no letter twice. Returns 1,
// or 0 with unico unchanged when the file cannot be opened or read (a read
// error is printed with perror) or is not such a table; the caller reports
// it.
int load_unico(void);

/*=== UTF-8 and mytext (encoding.cpp) ===*/
// One conversion of UTF-8 to glyphs; its callers differ only in what becomes
// of the bytes the glyphs cannot show, which a policy states.
enum class beyond_ascii {
  greek,   // a lead byte and the next one form a Greek letter; else the lead byte alone is a space
  greek_pair,   // the same, but an unknown pair is one space for both bytes
  space_per_byte,   // every byte of 0x80 or above is a space
  dropped,   // every byte of 0x80 or above is dropped
};
struct utf8_policy {
  beyond_ascii high;
  int newline;   // glyph of '\n': MY_NEWLINE, or -1 to drop it
  int no_glyph;   // glyph of an ASCII byte that no glyph carries: MY_SPACE, or -1 to drop it
};
// The program's texts: normtext_tomy, real_strlen.
constexpr utf8_policy TEXT_POLICY = {beyond_ascii::greek, MY_NEWLINE, MY_SPACE};

// One character at p: its glyph (-1: nothing) and the bytes it used (1 or 2).
struct utf8_char {
  int glyph, bytes;
};
utf8_char utf8_glyph(const unsigned char *p, const utf8_policy &policy);
// A NUL-ended text into dst (strlen(src) + 1 bytes), closed by 255; returns
// the glyphs written.
int utf8_to_mytext(const unsigned char *src, mytext *dst, const utf8_policy &policy);

// UTF-8 to mytext; dst NULL converts src in place. Returns the glyphs written
// (the closing 255 not counted); 0 with src unchanged when out of memory.
// dst needs strlen(src) + 1 bytes.
int normtext_tomy(normtext *src, mytext *dst);
inline int normtext_tomy(char *src, mytext *dst) { return normtext_tomy(reinterpret_cast<normtext *>(src), dst); }
int normtext_tomy(const char *src, mytext *dst);   // dst must not be NULL
// mytext to UTF-8, at most n bytes then a NUL (dst needs n + 1 bytes).
// Returns the index in src of the first glyph not converted.
int mytext_tonorm(const mytext *src, normtext *dst, int n);
inline int mytext_tonorm(const mytext *src, char *dst, int n) {
  return mytext_tonorm(src, reinterpret_cast<normtext *>(dst), n);
}
int mytext_toclipboard(const mytext *s);   // UTF-8 bytes placed on the clipboard, 0 on failure
int real_strlen(const normtext *s);   // glyphs that normtext_tomy makes of s
inline int real_strlen(const char *s) { return real_strlen(reinterpret_cast<const normtext *>(s)); }
double convert_str(int16_t n, const mytext *s);   // the number in the first n glyphs of s

/*=== string helpers and search fold (strings.cpp) ===*/
// Glyphs before the first 255.
inline int mylen(const mytext *s) {
  int n = 0;
  while (s[n] != MY_END) n++;
  return n;
}

// How a comparison of a sample against a text from one position ended.
enum match_result { MATCH_ALL, MATCH_DIFFER, MATCH_TEXT_END };

// Compares text from its start with the m glyphs of sample; the text's 255
// ends the comparison even when it coincides with the sample's end.
inline match_result match_at(const mytext *text, const mytext *sample, int m) {
  for (int i = 0;; i++) {
    if (i == m) return MATCH_ALL;
    if (text[i] == MY_END) return MATCH_TEXT_END;
    if (text[i] != sample[i]) return MATCH_DIFFER;
  }
}

int mystrcpy(mytext *dst, const mytext *src);   // glyphs copied; writes the 255
int mystrcpy_lim(mytext *dst, const mytext *src, int n);   // at most n glyphs; dst needs n + 1 bytes
int mystrcmp(const mytext *a, const mytext *b);   // 0 equal, 1 otherwise (no ordering)
int mystrstr(const mytext *hay, const mytext *needle);   // 1 when needle occurs in hay
void atona(mytext *s);   // the search fold: no small letters, no accents
// Index of the first item of a 254-closed list equal to key; -1 empty list,
// -2 empty key, -3 none equal.
int mypolystr(const mytext *list, const mytext *key);
int Start_strstr(const char *str, const char *prefix);   // 1 when str begins with prefix
void fill_char(char *buf, int n, const char *s);   // n copies of s[0], then a NUL

// printf into a std::string: texts of any length, the format checked by the
// compiler at every call.
std::string text_printf(const char *pattern, ...) __attribute__((format(printf, 1, 2)));

/*=== text from outside, on the console (strings.cpp) ===*/
// Text the program did not write (an argument, a path) as a console line
// shows it, as GNU's quotearg does in a UTF-8 locale, so that the line
// stays one readable line and nothing in it reaches the terminal as a
// command: printable UTF-8, Greek included, as it is; a control byte (C0,
// DEL, and each byte of a C1 control U+0080..U+009F) and a byte that is
// no part of a valid UTF-8 character as C writes it in a string (\t, \n,
// and the other escapes C has; ESC, which has none, as \033, three octal
// digits as for every other byte), a backslash as \\ and a quote as \'.
// Within single quotes always (an argument, as getopt names one), or only
// when something was escaped (a path, which the lines give bare).
enum class quoting { always, when_escaped };
std::string console_quoted(std::string_view text, quoting when = quoting::always);
// A path in a console line: bare, or quoted when something was escaped.
inline std::string console_path(std::string_view path) { return console_quoted(path, quoting::when_escaped); }
