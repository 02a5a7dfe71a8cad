// Icons: the 32-bit .ico and 16-bit .icw formats, their loaders, the draw
// variants (plain, inverted, alpha-blended over the screen or a fixed colour)
// and the converters from BMP pixel data.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include "toolkit/icons.h"

#include "bgi/graphics.h"
#include "model/program.h"
#include "toolkit/blend.h"

namespace {

/*=== file reading ===*/

// Bytes left in f after the current position, or -1 when unknown.
long long bytes_left(FILE *f) {
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  const long pos = ftell(f);
  if (pos < 0) return -1;
  return static_cast<long long>(st.st_size) - pos;
}

// The pixel count w*h of a block whose words are word_size bytes, when the
// whole block (w*h + 2 words) fits in a size_t and the file still holds all
// the pixels; 0 with *ok false otherwise (a corrupt or short file).
size_t checked_pixel_count(unsigned long long w, unsigned long long h, size_t word_size, FILE *f, bool *ok) {
  *ok = false;
  if (w != 0 && h > (SIZE_MAX / word_size - 2) / w) return 0;
  const unsigned long long count = w * h;
  const long long left = bytes_left(f);
  if (left >= 0 && static_cast<unsigned long long>(left) / word_size < count) return 0;
  *ok = true;
  return static_cast<size_t>(count);
}

// Reports an icon file that could not be read (the message box, whose own
// icons come through here too, keeps such a report from opening a box in it).
void report_unreadable(const char *path) { report_message(msg::file_failed, path, nullptr); }

/*=== pixels ===*/

struct argb {
  int a, r, g, b;
};

argb split(uint32_t p) {
  return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
          static_cast<int>(p & 0xFF)};
}

argb inverted(argb p) { return {p.a, 255 - p.r, 255 - p.g, 255 - p.b}; }

void put(int x, int y, int colour) {
  setcolor(colour);
  _putpixel(x, y);
}

void put(int x, int y, int r, int g, int b) { put(x, y, COLOR(r, g, b)); }

// Alpha 255 as is, 0 skipped, others blended over the colour under() gives
// (asked only for those, so the screen is read back only where it shows).
template <typename Under>
void put_over(int x, int y, argb p, Under under) {
  if (p.a == 0) return;
  if (p.a == 255) put(x, y, p.r, p.g, p.b);
  else put(x, y, blend_colour(p.a, {p.r, p.g, p.b}, under()));
}

// Calls draw(screen x, screen y, pixel) for every pixel of the icon, rows from the top.
template <typename Draw>
void for_each_pixel(int x, int y, const uint32_t *icon, Draw draw) {
  const uint32_t w = icon[0], h = icon[1];
  const uint32_t *px = icon + 2;
  for (uint32_t r = 0; r < h; r++)
    for (uint32_t c = 0; c < w; c++) draw(x + static_cast<int>(c), y + static_cast<int>(r), split(*px++));
}

// Opaque enough for puticon and putNOTicon: alpha above one half.
void draw_above_half(int x, int y, const uint32_t *icon, bool invert) {
  for_each_pixel(x, y, icon, [invert](int sx, int sy, argb p) {
    if (p.a <= 128) return;
    if (invert) p = inverted(p);
    put(sx, sy, p.r, p.g, p.b);
  });
}

// Alpha 255 as is, 0 skipped, others blended over the fixed colour bg.
void draw_over_colour(int x, int y, const uint32_t *icon, const rgb_triple *bg, bool invert) {
  for_each_pixel(x, y, icon, [bg, invert](int sx, int sy, argb p) {
    put_over(sx, sy, invert ? inverted(p) : p, [bg] { return *bg; });
  });
}

// Colour of an opaque 16-bit pixel.
void decode16(uint16_t p, int *r, int *g, int *b) {
  const int q = p & 0x7FFF;
  *r = q >> 7;
  *g = (q >> 3) & 0x7F;
  *b = (q & 0x1F) << 2;
}

/*=== BMP conversion ===*/

enum class word_order { rotate_alpha, as_read };

// Output name: the path with its last three characters replaced.
std::string with_extension(const char *path, const char *ext) {
  std::string out(path);
  out.replace(out.size() - 3, 3, ext);
  return out;
}

// Reads the last h rows of w words of a BMP file (bottom-up) into a block
// whose two header words are w and h, rows top-down, and writes the block to
// out_path. Word is uint32_t or uint16_t.
template <typename Word>
int bmp_to_block_file(const char *path, long long file_size, long long w, long long h, const char *ext,
                      word_order order) {
  if (!path || strlen(path) < 3 || w < 0 || h < 0 || file_size < 0) return 0;
  // The pixels must fit in the file: w*h*size <= file_size, tested without overflow.
  const long long word = sizeof(Word);
  if (w != 0 && h > file_size / word / w) return 0;
  const long long n = w * h * word;
  const size_t words = static_cast<size_t>(w * h) + 2;
  Word *block = static_cast<Word *>(malloc(words * sizeof(Word)));
  if (!block) return 0;
  malloc_ptr<Word> hold(block);
  {
    file_ptr in(fopen(path, "rb"));
    if (!in || fseek(in.get(), static_cast<long>(file_size - n), SEEK_SET) != 0) return 0;
    block[0] = static_cast<Word>(w);
    block[1] = static_cast<Word>(h);
    for (long long r = h; r >= 1; r--) {
      Word *row = block + 2 + (r - 1) * w;
      if (fread(row, sizeof(Word), static_cast<size_t>(w), in.get()) != static_cast<size_t>(w)) return 0;
      if (order == word_order::rotate_alpha)
        for (long long c = 0; c < w; c++) {
          const uint32_t v = row[c];
          row[c] = static_cast<Word>((v >> 8) | ((v & 0xFFu) << 24));   // low byte becomes the alpha byte
        }
    }
  }
  const std::string out_path = with_extension(path, ext);
  FILE *out = fopen(out_path.c_str(), "wb");
  if (!out) return 0;
  const bool written = fwrite(block, sizeof(Word), words, out) == words && fflush(out) == 0 && !ferror(out);
  if (!written) {
    clearerr(out);
    console_error("fwrite Problem !\n");
    fclose(out);
    return 0;
  }
  return fclose(out) == 0 ? 1 : 0;
}

}   // namespace

/*=== loaders ===*/

namespace {

// Reads an .ico block; a file that is missing, unreadable, short or corrupt
// is reported through report_message when `report` holds.
uint32_t *read_icon_block(const char *path, bool report) {
  file_ptr in(fopen(path, "rb"));
  if (!in) {
    if (report) report_unreadable(path);
    return nullptr;
  }
  uint32_t size[2];
  bool ok = fread(size, sizeof(uint32_t), 2, in.get()) == 2;
  const size_t count = ok ? checked_pixel_count(size[0], size[1], sizeof(uint32_t), in.get(), &ok) : 0;
  if (!ok) {   // short header, pixel count beyond memory or beyond the file
    clearerr(in.get());
    if (report) report_unreadable(path);
    return nullptr;
  }
  uint32_t *block = static_cast<uint32_t *>(malloc((count + 2) * sizeof(uint32_t)));
  if (!block) return nullptr;   // the caller reports the lack of memory
  block[0] = size[0];
  block[1] = size[1];
  if (fread(block + 2, sizeof(uint32_t), count, in.get()) != count || ferror(in.get())) {
    clearerr(in.get());
    free(block);
    if (report) report_unreadable(path);
    return nullptr;
  }
  return block;
}

}   // namespace

uint32_t *icontomem(const char *path, int) { return read_icon_block(path, true); }

uint32_t *icon_file_quiet(const char *path) { return read_icon_block(path, false); }

uint16_t *icWtomem(const char *path) {
  file_ptr in(fopen(path, "rb"));
  if (!in) return nullptr;
  uint16_t size[2];
  bool ok = fread(size, sizeof(uint16_t), 2, in.get()) == 2;
  const size_t count = ok ? checked_pixel_count(size[0], size[1], sizeof(uint16_t), in.get(), &ok) : 0;
  uint16_t *block = nullptr;
  if (ok) {
    block = static_cast<uint16_t *>(malloc((count + 2) * sizeof(uint16_t)));
    if (!block) return nullptr;
    block[0] = size[0];
    block[1] = size[1];
    ok = fread(block + 2, sizeof(uint16_t), count, in.get()) == count && !ferror(in.get());
  }
  if (!ok) {
    clearerr(in.get());
    console_error("File Read Problem !\n");
    free(block);
    return nullptr;
  }
  return block;
}

/*=== the windows' own icon ===*/

void set_program_window_icon() {
  const icon_ptr icon(icon_file_quiet(program_path(program_icon_file).c_str()));
  if (!icon || icon.get()[0] == 0 || icon.get()[1] == 0) return;
  bgi_set_window_icon(static_cast<int>(icon.get()[0]), static_cast<int>(icon.get()[1]), icon.get() + 2);
}

/*=== draw variants ===*/

int _puticon(int x, int y, const uint32_t *icon, int) {
  for_each_pixel(x, y, icon, [](int sx, int sy, argb p) {
    if (p.a & 0x80) put(sx, sy, p.r, p.g, p.b);   // alpha 128 counts as opaque here
  });
  return 1;
}

int puticon(int x, int y, const uint32_t *icon, int) {
  draw_above_half(x, y, icon, false);
  refresh();
  return 1;
}

int _putNOTicon(int x, int y, const uint32_t *icon) {
  draw_above_half(x, y, icon, true);
  return 1;
}

int putNOTicon(int x, int y, const uint32_t *icon) {
  _putNOTicon(x, y, icon);
  refresh();
  return 1;
}

int _realputicon(int x, int y, const uint32_t *icon) {
  for_each_pixel(x, y, icon,
                 [](int sx, int sy, argb p) { put_over(sx, sy, p, [sx, sy] { return screen_rgb(sx, sy); }); });
  return 1;
}

void _Rputicon(int x, int y, const uint32_t *icon, const rgb_triple *bg) { draw_over_colour(x, y, icon, bg, false); }

void Rputicon(int x, int y, const uint32_t *icon, const rgb_triple *bg) {
  _Rputicon(x, y, icon, bg);
  refresh();
}

void _RNputicon(int x, int y, const uint32_t *icon, const rgb_triple *bg) { draw_over_colour(x, y, icon, bg, true); }

void RNputicon(int x, int y, const uint32_t *icon, const rgb_triple *bg) {
  _RNputicon(x, y, icon, bg);
  refresh();
}

void My_readimagefile(const char *path, int x, int y) {
  icon_ptr icon(icontomem(path, 255));   // on failure the loader has shown its message
  if (icon) _realputicon(x, y, icon.get());
  refresh();
}

/*=== 16-bit icons ===*/

int puticW(int x, int y, const uint16_t *icon16) {
  const int w = icon16[0], h = icon16[1];
  const uint16_t *px = icon16 + 2;
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++, px++) {
      if (!(*px & 0x8000)) continue;
      int red, green, blue;
      decode16(*px, &red, &green, &blue);
      put(x + c, y + r, red, green, blue);
    }
  refresh();
  return 1;
}

// Paints the transparent pixels (bit 15 clear), the ones puticW skips.
void fontoicW(int x, int y, int r, int g, int b, const uint16_t *icon16) {
  const int w = icon16[0], h = icon16[1];
  const uint16_t *px = icon16 + 2;
  setcolor(COLOR(r, g, b));
  for (int row = 0; row < h; row++)
    for (int c = 0; c < w; c++, px++)
      if (!(*px & 0x8000)) _putpixel(x + c, y + row);
  refresh();
}

/*=== BMP converters ===*/

int bmptodisk(char *path, int file_size, int w, int h) {
  return bmp_to_block_file<uint32_t>(path, file_size, w, h, "ico", word_order::rotate_alpha);
}

int bmptodisk_new(char *path, int file_size, int w, int h) {
  return bmp_to_block_file<uint32_t>(path, file_size, w, h, "ico", word_order::as_read);
}

int Wbmptodisk(char *path, int file_size, short w, short h) {
  return bmp_to_block_file<uint16_t>(path, file_size, w, h, "icw", word_order::as_read);
}
