// Renders the program's 48 bitmap fonts from the distribution's font faces.
//
//   make_fonts <fonts.tsv> <greek_letters.txt> <font root, e.g. /usr/share/fonts> <output folder>
//
// Each row of fonts.tsv names a slot's file, its line height, a face, the
// largest pixel size to try and, for some, the capital height wanted. Every
// font holds the 164 glyphs of mytext: the 95 printable ASCII characters and
// the 69 Greek letters, in the order of the letter list that GrUni.txt is
// written from. A glyph is a cell of the font's line height and exactly its
// advance wide, or as wide as its tonos or dialytika needs (glyph_cell.h),
// with the baseline at the same row in every cell; coverage c becomes the
// grey c * 0x010101 and no coverage the transparent 0. Exits non-zero, and
// writes nothing for that font, when a face lacks a glyph or cannot fit.
// With KALV_FONT_REPORT set in the environment it prints, per font, the size
// chosen and the glyphs that bound it.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "glyph_cell.h"

namespace {

/*=== the glyph set ===*/
constexpr int GLYPHS = 164;

// The 69 Greek letters of codes 95..163, in code order (read_letters).
char32_t greek_letters[69];

// The Latin letter of the standard Greek keyboard for each Greek letter
// ('*' for the accented ones, reached by letter + apostrophe).
const char greek_keys[70] =
    "A*BGDE*ZH*UI***KLMNJO*PRSTY***FXCV*"
    "w"
    "a*bgde*zh*ui**klmnjo*prsty**fxcv*";

// The character a glyph code stands for: codes 0..94 are ASCII, 43..68
// and 69..94 the Latin letters, the non-letters in ASCII order before them.
char32_t code_char(int code) {
  if (code < 16) return 32 + code;   // space .. '/'
  if (code < 26) return 48 + code - 16;   // digits
  if (code < 33) return 58 + code - 26;   // ':' .. '@'
  if (code < 39) return 91 + code - 33;   // '[' .. '`'
  if (code < 43) return 123 + code - 39;   // '{' .. '~'
  if (code < 69) return 65 + code - 43;   // A..Z
  if (code < 95) return 97 + code - 69;   // a..z
  return greek_letters[code - 95];
}

unsigned char code_key(int code) {
  return code < 95 ? static_cast<unsigned char>(code_char(code)) : static_cast<unsigned char>(greek_keys[code - 95]);
}

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Reads the letter list: lines starting with '#' and white space are skipped,
// every other character (one or two UTF-8 bytes) is the next letter. False,
// with a message, unless there are exactly 69.
bool read_letters(const char *path) {
  std::ifstream in(path);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    const size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '#') continue;
    for (size_t i = 0; i < line.size();) {
      const auto b = static_cast<unsigned char>(line[i]);
      char32_t c = b;
      size_t len = 1;
      if ((b & 0xE0) == 0xC0 && i + 1 < line.size()) {
        c = (b & 0x1Fu) << 6 | (static_cast<unsigned char>(line[i + 1]) & 0x3Fu);
        len = 2;
      } else if (b >= 0x80) {
        fprintf(stderr, "make_fonts: %s: a letter that is not one or two UTF-8 bytes\n", path);
        return false;
      }
      i += len;
      if (c == ' ' || c == '\t' || c == '\r') continue;
      if (count < 69) greek_letters[count] = c;
      count++;
    }
  }
  if (count != 69) {
    fprintf(stderr, "make_fonts: %s: %d Greek letters, expected 69\n", path, count);
    return false;
  }
  return true;
}

/*=== the font table ===*/
struct font_row {
  int slot = 0;
  std::string file, name;
  int line = 0;
  std::string face;
  int max_px = 0;
  int cap = 0;   // the capital height that sets the size; 0: the whole ink must fit
};

std::vector<font_row> read_table(const char *path) {
  std::vector<font_row> rows;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream ss(text);
    std::string cell;
    while (std::getline(ss, cell, '\t')) f.push_back(cell);
    if (f.size() != 6 && f.size() != 7) {
      fprintf(stderr, "make_fonts: %s: a row needs 6 or 7 fields: %s\n", path, text.c_str());
      return {};
    }
    font_row r;
    r.slot = std::stoi(f[0]);
    r.file = f[1];
    r.name = f[2];
    r.line = std::stoi(f[3]);
    r.face = f[4];
    r.max_px = std::stoi(f[5]);
    if (f.size() == 7) r.cap = std::stoi(f[6]);
    rows.push_back(r);
  }
  return rows;
}

/*=== sizing ===*/

// Ϊ ΐ Ϋ ΰ carry their marks above the capitals' accents. Letting them set
// the size would shrink the whole font by a fifth at small line heights;
// instead each of them is drawn a little smaller when it would not fit.
bool tall_mark(int code) { return code == 108 || code == 109 || code == 123 || code == 124; }

// Ink rows above and below the baseline of the glyph loaded in the face.
int ink_above(FT_Face face) { return face->glyph->bitmap.rows ? face->glyph->bitmap_top : 0; }
int ink_below(FT_Face face) {
  const FT_GlyphSlot g = face->glyph;
  return g->bitmap.rows ? static_cast<int>(g->bitmap.rows) - g->bitmap_top : 0;
}

// The same without the bitmap's blank rows at its top and bottom: a
// rasterizer can leave one where an outline only touches a pixel's edge,
// and such a row may leave the cell without a glyph losing anything.
void inked_rows(FT_Face face, int &above, int &below) {
  const FT_Bitmap &b = face->glyph->bitmap;
  const auto blank = [&b](unsigned r) {
    for (unsigned x = 0; x < b.width; x++)
      if (b.buffer[r * b.pitch + x]) return false;
    return true;
  };
  unsigned top = 0, end = b.rows;
  while (top < end && blank(top)) top++;
  while (end > top && blank(end - 1)) end--;
  above = top < end ? face->glyph->bitmap_top - static_cast<int>(top) : 0;
  below = top < end ? static_cast<int>(end) - face->glyph->bitmap_top : 0;
}

void load_char(FT_Face face, char32_t c, int px) {
  FT_Set_Pixel_Sizes(face, 0, px);
  FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
}
void load_glyph(FT_Face face, int code, int px) { load_char(face, code_char(code), px); }

// Ink extent above and below the baseline over the glyph set (the tall-mark
// letters aside) at size px.
void ink_extent(FT_Face face, int px, int &ascent, int &descent, int *tallest = nullptr, int *deepest = nullptr) {
  ascent = 0;
  descent = 0;
  for (int code = 0; code < GLYPHS; code++) {
    if (tall_mark(code)) continue;
    load_glyph(face, code, px);
    if (ink_above(face) > ascent && tallest) *tallest = code;
    if (ink_below(face) > descent && deepest) *deepest = code;
    ascent = std::max(ascent, ink_above(face));
    descent = std::max(descent, ink_below(face));
  }
}

int cap_height(FT_Face face, int px) {
  load_glyph(face, 'H' - 65 + 43, px);
  return static_cast<int>(face->glyph->bitmap.rows);
}

struct font_size {
  int px = 0;   // 0: none fits
  int baseline = 0;   // rows of the cell above the baseline
};

// Sized by ink: the largest size, up to the table's, whose ink fits the line
// height; spare rows go mostly above the ink, where capitals' accents need air.
font_size size_by_ink(FT_Face face, const font_row &row) {
  for (int px = row.max_px; px >= 6; px--) {
    int ascent = 0, descent = 0;
    ink_extent(face, px, ascent, descent);
    if (ascent + descent <= row.line) return {px, ascent + (row.line - ascent - descent + 1) / 2};
  }
  return {};
}

// Sized by capitals: for a face whose brackets, bars or deepest tails reach
// far beyond its letters, fitting the whole ink would leave its capitals
// small beside the other fonts of the same line height. The size is the
// largest, up to the table's, whose H is at most the wanted height; the
// baseline is the one that leaves the fewest glyphs leaving the cell, and
// those are drawn a little smaller (render_cell).
font_size size_by_cap(FT_Face face, const font_row &row) {
  int px = row.max_px;
  while (px >= 6 && cap_height(face, px) > row.cap) px--;
  if (px < 6) return {};
  int above[GLYPHS], below[GLYPHS];
  for (int code = 0; code < GLYPHS; code++) {
    load_glyph(face, code, px);
    above[code] = ink_above(face);
    below[code] = ink_below(face);
  }
  font_size best;
  int best_out = GLYPHS + 1;
  for (int baseline = row.line; baseline >= 1; baseline--) {   // ties go to the higher room above
    int out = 0;
    for (int code = 0; code < GLYPHS; code++) out += above[code] > baseline || below[code] > row.line - baseline;
    if (out < best_out) {
      best_out = out;
      best = {px, baseline};
    }
  }
  return best;
}

/*=== rendering ===*/
using glyph_cell::cell;

// The bare letter under a letter's tonos, dialytika or both; 0 for a glyph
// without a mark.
char32_t bare_letter(char32_t c) {
  static const char32_t marked[][2] = {
      {U'Ά', U'Α'}, {U'Έ', U'Ε'}, {U'Ή', U'Η'}, {U'Ί', U'Ι'}, {U'Ϊ', U'Ι'}, {U'Ό', U'Ο'}, {U'Ύ', U'Υ'},
      {U'Ϋ', U'Υ'}, {U'Ώ', U'Ω'}, {U'ΐ', U'ι'}, {U'ΰ', U'υ'}, {U'ά', U'α'}, {U'έ', U'ε'}, {U'ή', U'η'},
      {U'ί', U'ι'}, {U'ϊ', U'ι'}, {U'ό', U'ο'}, {U'ύ', U'υ'}, {U'ϋ', U'υ'}, {U'ώ', U'ω'},
  };
  for (const auto &m : marked)
    if (m[0] == c) return m[1];
  return 0;
}

// Ά Έ Ή Ί Ό Ύ Ώ: the capitals whose tonos stands on their left.
bool tonos_capital(int code) {
  const char32_t c = code_char(code);
  return c == 0x386 || (c >= 0x388 && c <= 0x38A) || c == 0x38C || c == 0x38E || c == 0x38F;
}

// Renders a glyph at size px into its cell (glyph_cell::place, or
// glyph_cell::place_marked for a letter with a mark, which finds the mark
// above the bare letter rendered at the same size). A glyph whose ink would
// leave the cell above or below is rendered at the largest smaller size that
// stays inside.
cell render_cell(FT_Face face, int code, int px, int line, int baseline) {
  int size = px, above = 0, below = 0;
  for (; size > 4; size--) {
    load_glyph(face, code, size);
    inked_rows(face, above, below);
    if (above <= baseline && below <= line - baseline) break;
  }
  glyph_cell::mark mark;
  const char32_t bare = bare_letter(code_char(code));
  if (bare) {
    load_char(face, bare, size);
    inked_rows(face, above, below);
    mark = {above, tonos_capital(code)};
  }
  load_glyph(face, code, size);
  const FT_GlyphSlot g = face->glyph;
  const glyph_cell::ink ink{g->bitmap.buffer,
                            static_cast<int>(g->bitmap.rows),
                            static_cast<int>(g->bitmap.width),
                            g->bitmap.pitch,
                            g->bitmap_left,
                            g->bitmap_top};
  const int advance = static_cast<int>((g->advance.x + 32) >> 6);
  return bare ? glyph_cell::place_marked(ink, advance, mark, line, baseline)
              : glyph_cell::place(ink, advance, line, baseline);
}

/*=== writing ===*/
void put_u32(std::string &out, uint32_t v) {
  for (int i = 0; i < 4; i++) out += static_cast<char>((v >> (8 * i)) & 255);
}
void put_i16(std::string &out, int v) {
  out += static_cast<char>(v & 255);
  out += static_cast<char>((v >> 8) & 255);
}

bool write_font(const std::string &path, const std::vector<cell> &cells, int line) {
  std::string head, block;
  for (int code = 0; code < GLYPHS; code++) {
    head += static_cast<char>(code_key(code));
    head += '\0';
    put_i16(head, cells[code].width);
    put_i16(head, line);
    head += std::string(2, '\0');
    put_u32(head, static_cast<uint32_t>(block.size()));
    for (uint32_t p : cells[code].pixels) put_u32(block, p);
  }
  std::string file;
  put_u32(file, static_cast<uint32_t>(block.size()));
  file += head;
  file += block;
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(file.data(), 1, file.size(), f) == file.size();
  ok = (fclose(f) == 0) && ok;
  return ok;
}

bool make_font(FT_Library lib, const font_row &row, const std::string &root, const std::string &outdir) {
  const std::string face_path = root + "/" + row.face;
  FT_Face face;
  if (FT_New_Face(lib, face_path.c_str(), 0, &face)) {
    fprintf(stderr, "make_fonts: %s: cannot open the face %s\n", row.file.c_str(), face_path.c_str());
    return false;
  }
  bool ok = true;
  for (int code = 0; code < GLYPHS; code++) {
    if (FT_Get_Char_Index(face, code_char(code)) == 0) {
      fprintf(stderr, "make_fonts: %s: the face %s has no glyph for '%s' (U+%04X)\n", row.file.c_str(),
              face_path.c_str(), utf8(code_char(code)).c_str(), static_cast<unsigned>(code_char(code)));
      ok = false;
    }
  }
  const font_size size = !ok ? font_size{} : row.cap > 0 ? size_by_cap(face, row) : size_by_ink(face, row);
  if (ok && size.px == 0) {
    fprintf(stderr, "make_fonts: %s: no size of %s fits %d pixels\n", row.file.c_str(), face_path.c_str(), row.line);
    ok = false;
  }
  if (ok) {
    std::vector<cell> cells;
    for (int code = 0; code < GLYPHS; code++) {
      cells.push_back(render_cell(face, code, size.px, row.line, size.baseline));
      if (tonos_capital(code)) glyph_cell::close_tonos(cells.back(), row.line);
    }
    if (getenv("KALV_FONT_REPORT")) {
      int tallest = 0, deepest = 0, a = 0, d = 0;
      ink_extent(face, size.px, a, d, &tallest, &deepest);
      printf("%-26s %2d px, line %2d, baseline %2d: ascent %2d (%s) descent %2d (%s), cap H %d\n", row.file.c_str(),
             size.px, row.line, size.baseline, a, utf8(code_char(tallest)).c_str(), d, utf8(code_char(deepest)).c_str(),
             cap_height(face, size.px));
    }
    const std::string out = outdir + "/" + row.file;
    ok = write_font(out, cells, row.line);
    if (!ok) fprintf(stderr, "make_fonts: cannot write %s\n", out.c_str());
  }
  FT_Done_Face(face);
  return ok;
}

}   // namespace

int main(int argc, char **argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: make_fonts <fonts.tsv> <greek_letters.txt> <font root> <output folder>\n");
    return 2;
  }
  if (!read_letters(argv[2])) return 1;
  const std::vector<font_row> rows = read_table(argv[1]);
  if (rows.size() != 48) {
    fprintf(stderr, "make_fonts: %s: expected 48 fonts, found %zu\n", argv[1], rows.size());
    return 1;
  }
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return 1;
  bool ok = true;
  for (const font_row &r : rows) ok = make_font(lib, r, argv[3], argv[4]) && ok;
  FT_Done_FreeType(lib);
  return ok ? 0 : 1;
}
