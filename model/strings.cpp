// Small operations on mytext texts: copying, comparing, substring search,
// the search fold that makes searches blind to case and accents, and two
// helpers on plain C strings. The notes editor's hit search, which opens the
// search-text dialog, is in hit_search.cpp.
#include <cstdarg>
#include <cstdio>
#include "model/text.h"

#include "model/program.h"

namespace {

/*=== helpers ===*/

// The plain capital of a Greek letter 95..163 (the fold used with keyb_gr 1).
mytext greek_capital(mytext c) {
  switch (c) {
    case 96:
    case 131:
    case 132: return 95;   // Ά α ά -> Α
    case 101:
    case 136:
    case 137: return 100;   // Έ ε έ -> Ε
    case 104:
    case 139:
    case 140: return 103;   // Ή η ή -> Η
    case 107:
    case 108:
    case 109:
    case 142:
    case 143:
    case 144: return 106;   // Ί Ϊ ΐ ι ί ϊ -> Ι
    case 116:
    case 150:
    case 151: return 115;   // Ό ο ό -> Ο
    case 122:
    case 123:
    case 124:
    case 156:
    case 157:
    case 158: return 121;   // Ύ Ϋ ΰ υ ύ ϋ -> Υ
    case 129:
    case 162:
    case 163: return 128;   // Ώ ω ώ -> Ω
    case 130: return 119;   // ς -> Σ
    case 133:
    case 134:
    case 135:
    case 138:
    case 141: return c - 36;   // β γ δ ζ θ
    case 159:
    case 160:
    case 161: return c - 34;   // φ χ ψ
    default:
      if ((c >= 145 && c <= 149) || (c >= 152 && c <= 155)) return c - 35;   // κ..ξ, π..τ
      return c;   // the plain capitals
  }
}

}   // namespace

/*=== copying and comparing ===*/

int mystrcpy(mytext *dst, const mytext *src) {
  int n = 0;
  for (; src[n] != MY_END; n++) dst[n] = src[n];
  dst[n] = MY_END;
  return n;
}

int mystrcpy_lim(mytext *dst, const mytext *src, int n) {
  int i = 0;
  for (; i < n && src[i] != MY_END; i++) dst[i] = src[i];
  dst[i] = MY_END;
  return i;
}

int mystrcmp(const mytext *a, const mytext *b) {
  int n = mylen(a);
  if (n != mylen(b)) return 1;
  for (int i = 0; i < n; i++)
    if (a[i] != b[i]) return 1;
  return 0;
}

/*=== searching ===*/

int mystrstr(const mytext *hay, const mytext *needle) {
  int m = mylen(needle);
  for (int s = 0;; s++) {
    match_result r = match_at(hay + s, needle, m);
    if (r == MATCH_ALL) return 1;
    if (r == MATCH_TEXT_END) return 0;   // no later start can match
  }
}

void atona(mytext *s) {
  for (; *s != MY_END; s++) {
    if (keyb_gr && *s >= MY_GREEK_FIRST && *s <= MY_GREEK_LAST) *s = greek_capital(*s);
    if (*s >= 69 && *s <= 94) *s = static_cast<mytext>(*s - 26);   // a-z -> A-Z
  }
}

int mypolystr(const mytext *list, const mytext *key) {
  if (list[0] == MY_END) return -1;
  if (key[0] == MY_END) return -2;
  const mytext *item = list;
  for (int number = 0; *item != MY_LIST_END; number++) {
    if (mystrcmp(item, key) == 0) return number;
    item += mylen(item) + 1;
  }
  return -3;
}

/*=== C strings ===*/

int Start_strstr(const char *str, const char *prefix) {
  int i = 0;
  for (; str[i] && prefix[i]; i++)
    if (str[i] != prefix[i]) return 0;
  return prefix[i] == 0 ? 1 : 0;
}

void fill_char(char *buf, int n, const char *s) {
  int i = 0;
  for (; i < n; i++) buf[i] = s[0];
  buf[i] = 0;
}

std::string text_printf(const char *pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list again;
  va_copy(again, args);
  const int length = vsnprintf(nullptr, 0, pattern, args);
  va_end(args);
  std::string out(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) vsnprintf(out.data(), out.size() + 1, pattern, again);
  va_end(again);
  return out;
}

/*=== text from outside, on the console ===*/

namespace {

// The bytes of the valid UTF-8 character that starts text, 0 when none
// does: a lone continuation byte, an overlong form, a surrogate, a code
// point past U+10FFFF or a sequence cut short.
size_t utf8_character_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  else return 0;
  if (text.size() < length) return 0;
  uint32_t code = lead & (0x7Fu >> length);
  for (size_t i = 1; i < length; i++) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3Fu);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

// A control character: C0, DEL, or C1 (U+0080..U+009F, C2 80..C2 9F); and
// the line and paragraph separators U+2028 and U+2029, which end a line
// where they are shown, and are no printable characters to glibc either.
bool is_control(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
  if (character == "\u2028" || character == "\u2029") return true;
  return lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

// A byte as C writes it in a string: its own escape where C has one (ESC
// has none: \e is GNU C's), else three octal digits.
void append_escaped(std::string &out, unsigned char byte) {
  constexpr const char *escapes[] = {"\\a", "\\b", "\\t", "\\n", "\\v", "\\f", "\\r"};
  if (byte >= '\a' && byte <= '\r') {
    out += escapes[byte - '\a'];
    return;
  }
  char octal[5];
  snprintf(octal, sizeof octal, "\\%03o", byte);
  out += octal;
}

}   // namespace

std::string console_quoted(std::string_view text, quoting when) {
  std::string inside;
  bool escaped = false;
  for (size_t at = 0; at < text.size();) {
    const size_t length = utf8_character_length(text.substr(at));
    const std::string_view character = text.substr(at, length ? length : 1);
    at += character.size();
    if (length == 0 || is_control(character)) {
      for (const char byte : character) append_escaped(inside, static_cast<unsigned char>(byte));
      escaped = true;
    } else if (character == "\\") {
      inside += "\\\\";
      escaped = true;
    } else if (character == "'") {
      inside += "\\'";   // needs no quotes by itself, but ends them
    } else {
      inside += character;
    }
  }
  if (when == quoting::when_escaped && !escaped) return std::string(text);
  return "'" + inside + "'";
}
