// The mytext encoding: the Greek letter table and the conversions between
// mytext glyph codes and UTF-8.
//
// ASCII goes through the key characters of glyphs 0..94 (font slot 0 on the
// way in, the current font on the way out); Greek letters always go through
// unico. Input that the tables cannot express becomes spaces on the way in;
// codes without a glyph are dropped on the way out.
#include "model/text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "dialogs/dialogs.h"
#include "model/program.h"
#include "toolkit/fonts.h"

greek_letter_pair unico[69];

namespace {

/*=== helpers ===*/

const int kGreekCount = 69;

bool is_greek(int code) { return code >= MY_GREEK_FIRST && code <= MY_GREEK_LAST; }

// The two UTF-8 bytes of a Greek code, recovered from its unico key.
void greek_bytes(int code, unsigned char out[2]) {
  int16_t key = unico[code - MY_GREEK_FIRST].key;
  out[0] = static_cast<unsigned char>(((key >> 8) & 255) + 1);
  out[1] = static_cast<unsigned char>(key & 255);
}

// The UTF-8 of glyph c written to out: the key character of an ASCII glyph
// in the current font, the two bytes of a Greek letter, 0x0A for a line
// break. Returns the bytes written, 0 for a code without a glyph.
int glyph_utf8(int c, unsigned char out[2]) {
  if (c <= 94) {
    out[0] = gouv[c].key_char;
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

// The glyph among 0..94 of font slot 0 whose key character is c; space when none.
mytext ascii_code(unsigned char c) {
  for (int g = 0; g <= 94; g++)
    if (souv[g].key_char == c) return static_cast<mytext>(g);
  return MY_SPACE;
}

// Converts one character of UTF-8 at p: stores its glyph (unless glyph is
// NULL, for counting only) and returns the number of bytes it used (1 or 2).
int convert_char(const normtext *p, mytext *glyph) {
  if (*p >= 0x80) {
    int code = unico_lookup(unico_key(p[0], p[1]));   // p[1] may be the NUL
    if (glyph) *glyph = static_cast<mytext>(code >= 0 ? code : MY_SPACE);
    return code >= 0 ? 2 : 1;
  }
  if (glyph) *glyph = (*p == 0x0A) ? static_cast<mytext>(MY_NEWLINE) : ascii_code(*p);
  return 1;
}

int convert_into(const normtext *src, mytext *dst) {
  int j = 0;
  while (*src) {
    src += convert_char(src, &dst[j]);
    j++;
  }
  dst[j] = MY_END;
  return j;
}

}  // namespace

/*=== the Greek letter table ===*/

int16_t unico_key(unsigned char b0, unsigned char b1) {
  int key = static_cast<signed char>(b0) * 256 + static_cast<signed char>(b1);
  return static_cast<int16_t>(static_cast<uint16_t>(key & 0xFFFF));
}

int unico_lookup(int16_t key) {
  for (int i = 0; i < kGreekCount; i++)
    if (unico[i].key == key) return unico[i].code;
  return -1;
}

// A file shorter than 138 bytes fills the entries it holds; the others get
// key 0, which no UTF-8 pair with a lead byte of 0x80 or more can form, so
// they are never matched on the way in.
int load_unico(void) {
  static const char kName[] = "GrUni.txt";
  size_t n = strnlen(path_name, sizeof path_name);
  if (n + sizeof kName > sizeof file_1) return 0;
  memcpy(file_1, path_name, n);
  memcpy(file_1 + n, kName, sizeof kName);
  FILE *f = fopen(file_1, "r");
  if (!f) return 0;
  for (int i = 0; i < kGreekCount; i++) {
    unico[i].code = static_cast<uint16_t>(MY_GREEK_FIRST + i);
    unico[i].key = 0;
  }
  for (int i = 0; i < kGreekCount; i++) {
    int b0 = fgetc(f);
    int b1 = fgetc(f);
    if (b0 == EOF || b1 == EOF) break;
    unico[i].key = unico_key(static_cast<unsigned char>(b0), static_cast<unsigned char>(b1));
  }
  if (ferror(f)) {
    clearerr(f);
    fclose(f);
    perror("Disk I/O Problem ");
  } else {
    fclose(f);
  }
  return 1;
}

/*=== UTF-8 to mytext ===*/

int normtext_tomy(normtext *src, mytext *dst) {
  if (dst) return convert_into(src, dst);
  size_t len = strlen(reinterpret_cast<const char *>(src));
  mytext *scratch = static_cast<mytext *>(malloc(len + 1));
  if (!scratch) {
    information(2 - keyb_gr, NULL, NULL);
    return 0;
  }
  int j = convert_into(src, scratch);
  memcpy(src, scratch, static_cast<size_t>(j) + 1);   // the bytes behind the 255 stay
  free(scratch);
  return j;
}

int normtext_tomy(const char *src, mytext *dst) {
  return convert_into(reinterpret_cast<const normtext *>(src), dst);
}

int real_strlen(const normtext *s) {
  int count = 0;
  while (*s) {
    s += convert_char(s, NULL);
    count++;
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
    information(2 - keyb_gr, NULL, NULL);
    return 0;
  }
  int out = 0;
  for (const mytext *p = s; *p != MY_END; p++) out += glyph_utf8(*p, reinterpret_cast<unsigned char *>(buf + out));
  buf[out] = 0;
  if (SDL_SetClipboardText(buf) != 0) {
    information(0, keyb_gr ? "Η αντιγραφή στον clipboard απέτυχε!" : "COPY to clipboard failed !", NULL);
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
