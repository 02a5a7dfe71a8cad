// The mytext encoding: the key characters of the glyphs, the Greek letter
// table, and the conversions between mytext glyph codes and UTF-8.
//
// ASCII goes through the key characters of glyphs 0..94; Greek letters always
// go through unico. What the glyphs cannot show on the way in is decided by a
// policy (a space, or nothing); codes without a glyph are dropped on the way out.
#include "model/text.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "bgi/graphics.h"
#include "model/expect.h"
#include "model/program.h"

greek_letter_pair unico[GREEK_LETTERS];

namespace {

/*=== helpers ===*/

// The key character of every glyph, by code: 0..94 the printable ASCII
// characters (non-letters, A-Z, a-z), 95..163 the letters of the standard
// Greek keyboard ('*' for the accented letters, 'w' for the final sigma).
constexpr char KEY_CHARACTERS[MY_GLYPHS + 1] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`{|}~"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    "A*BGDE*ZH*UI***KLMNJO*PRSTY***FXCV*"   // Α Ά Β Γ Δ Ε Έ Ζ Η Ή Θ Ι Ί Ϊ ΐ Κ ... Ω Ώ
    "w"   // ς
    "a*bgde*zh*ui**klmnjo*prsty**fxcv*";   // α ά β γ ... ω ώ
static_assert(sizeof KEY_CHARACTERS == MY_GLYPHS + 1);

bool is_greek(int code) { return code >= MY_GREEK_FIRST && code <= MY_GREEK_LAST; }

// The two UTF-8 bytes of a Greek code, recovered from its unico key.
void greek_bytes(int code, unsigned char out[2]) {
  expect(is_greek(code));
  int16_t key = unico[code - MY_GREEK_FIRST].key;
  out[0] = static_cast<unsigned char>(((key >> 8) & 255) + 1);
  out[1] = static_cast<unsigned char>(key & 255);
}

// The UTF-8 of glyph c written to out: the key character of an ASCII glyph,
// the two bytes of a Greek letter, 0x0A for a line break. Returns the bytes
// written, 0 for a code without a glyph.
int glyph_utf8(int c, unsigned char out[2]) {
  if (c <= MY_ASCII_LAST) {
    out[0] = key_character(c);
    return 1;
  }
  if (is_greek(c)) {
    greek_bytes(c, out);
    return 2;
  }
  if (c == MY_NEWLINE) {
    out[0] = 0x0A;
    return 1;
  }
  return 0;
}

}   // namespace

/*=== key characters ===*/

unsigned char key_character(int code) {
  expect(code >= 0 && code < MY_GLYPHS);
  return static_cast<unsigned char>(KEY_CHARACTERS[code]);
}

int ascii_glyph(unsigned char c) {
  for (int g = 0; g <= MY_ASCII_LAST; g++)
    if (static_cast<unsigned char>(KEY_CHARACTERS[g]) == c) return g;
  return -1;
}

/*=== the Greek letter table ===*/

int16_t unico_key(unsigned char b0, unsigned char b1) {
  int key = static_cast<signed char>(b0) * 256 + static_cast<signed char>(b1);
  return static_cast<int16_t>(static_cast<uint16_t>(key & 0xFFFF));
}

int unico_lookup(int16_t key) {
  for (const greek_letter_pair &letter : unico)
    if (letter.key == key) return letter.code;
  return -1;
}

// A file shorter than 138 bytes fills the entries it holds; the others get
// key 0, which no UTF-8 pair with a lead byte of 0x80 or more can form, so
// they are never matched on the way in.
int load_unico(void) {
  FILE *f = fopen(program_path("GrUni.txt").c_str(), "r");
  if (!f) return 0;
  // One byte more than a table and its newline tells a longer file.
  constexpr size_t table_bytes = 2 * GREEK_LETTERS;
  unsigned char file[table_bytes + 2];
  const size_t got = fread(file, 1, sizeof file, f);
  const bool failed = ferror(f);
  fclose(f);
  if (failed) {
    perror("Disk I/O Problem ");
    return 0;
  }
  // The 69 letters and nothing else but a final newline that an editor may
  // add; each letter a two-byte UTF-8 character, none twice. Anything else
  // would turn text into the wrong letters.
  if (got < table_bytes || (got > table_bytes && !(got == table_bytes + 1 && file[table_bytes] == '\n'))) return 0;
  greek_letter_pair table[GREEK_LETTERS];
  for (int i = 0; i < GREEK_LETTERS; i++) {
    const unsigned char b0 = file[2 * i], b1 = file[2 * i + 1];
    if (b0 < 0xC2 || b0 > 0xDF || b1 < 0x80 || b1 > 0xBF) return 0;
    table[i] = {unico_key(b0, b1), static_cast<uint16_t>(MY_GREEK_FIRST + i)};
    for (int j = 0; j < i; j++)
      if (table[j].key == table[i].key) return 0;
  }
  memcpy(unico, table, sizeof unico);
  return 1;
}

/*=== UTF-8 to mytext ===*/

utf8_char utf8_glyph(const unsigned char *p, const utf8_policy &policy) {
  if (*p >= 0x80) {
    switch (policy.high) {
      case beyond_ascii::greek: {
        const int code = unico_lookup(unico_key(p[0], p[1]));   // p[1] may be the NUL
        return code >= 0 ? utf8_char{code, 2} : utf8_char{MY_SPACE, 1};
      }
      case beyond_ascii::greek_pair: {
        if (!p[1]) return {MY_SPACE, 1};   // a lead byte at the very end
        const int code = unico_lookup(unico_key(p[0], p[1]));
        return {code >= 0 ? code : MY_SPACE, 2};
      }
      case beyond_ascii::space_per_byte: return {MY_SPACE, 1};
      case beyond_ascii::dropped: return {-1, 1};
    }
  }
  if (*p == '\n') return {policy.newline, 1};
  const int g = ascii_glyph(*p);
  return {g >= 0 ? g : policy.no_glyph, 1};
}

int utf8_to_mytext(const unsigned char *src, mytext *dst, const utf8_policy &policy) {
  int j = 0;
  while (*src) {
    const utf8_char c = utf8_glyph(src, policy);
    src += c.bytes;
    if (c.glyph >= 0) dst[j++] = static_cast<mytext>(c.glyph);
  }
  dst[j] = MY_END;
  return j;
}

int normtext_tomy(normtext *src, mytext *dst) {
  if (dst) return utf8_to_mytext(src, dst, TEXT_POLICY);
  size_t len = strlen(reinterpret_cast<const char *>(src));
  mytext *scratch = static_cast<mytext *>(malloc(len + 1));
  if (!scratch) {
    report_message(msg::no_memory, nullptr, nullptr);
    return 0;
  }
  int j = utf8_to_mytext(src, scratch, TEXT_POLICY);
  memcpy(src, scratch, static_cast<size_t>(j) + 1);   // the bytes behind the 255 stay
  free(scratch);
  return j;
}

int normtext_tomy(const char *src, mytext *dst) {
  return utf8_to_mytext(reinterpret_cast<const normtext *>(src), dst, TEXT_POLICY);
}

int real_strlen(const normtext *s) {
  int count = 0;
  while (*s) {
    const utf8_char c = utf8_glyph(s, TEXT_POLICY);
    s += c.bytes;
    if (c.glyph >= 0) count++;
  }
  return count;
}

/*=== mytext to UTF-8 ===*/

int mytext_tonorm(const mytext *src, normtext *dst, int n) {
  int budget = n < 0 ? 0 : n;
  int i = 0, out = 0;
  while (budget > 0 && src[i] != MY_END) {
    unsigned char bytes[2];
    const int k = glyph_utf8(src[i], bytes);
    if (k > budget) break;   // a Greek letter is never split
    memcpy(dst + out, bytes, static_cast<size_t>(k));
    out += k;
    budget -= k;
    i++;
  }
  dst[out] = 0;
  return i;
}

int mytext_toclipboard(const mytext *s) {
  size_t size = 2;
  for (const mytext *p = s; *p != MY_END; p++) size += is_greek(*p) ? 2 : 1;
  char *buf = static_cast<char *>(malloc(size));
  if (!buf) {
    report_message(msg::no_memory, nullptr, nullptr);
    return 0;
  }
  int out = 0;
  for (const mytext *p = s; *p != MY_END; p++) out += glyph_utf8(*p, reinterpret_cast<unsigned char *>(buf + out));
  buf[out] = 0;
  if (bgi_set_clipboard_text(buf) != 0) {
    report_message(0, keyb_gr ? "Η αντιγραφή στον clipboard απέτυχε!" : "COPY to clipboard failed !", nullptr);
    out = 0;
  }
  free(buf);
  return out;
}

/*=== numbers typed as glyphs ===*/

double convert_str(int16_t n, const mytext *s) {
  if (n <= 0) return 0;
  std::string text;
  bool comma = false;
  for (int i = 0; i < n && s[i] != MY_END; i++) {
    mytext c = s[i];
    if (c == MY_MINUS) {
      if (text.empty()) text += '-';
    } else if (c == MY_COMMA) {
      if (!text.empty() && !comma) {
        text += '.';
        comma = true;
      }
    } else if (c >= MY_DIGIT0 && c <= MY_DIGIT0 + 9) {
      text += static_cast<char>(c + 32);
    }
  }
  return comma ? atof(text.c_str()) : static_cast<double>(atol(text.c_str()));
}
