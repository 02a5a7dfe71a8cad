// Icons: the .ico and .icw formats, their loaders, draws and converters
// (icons.cpp).
#pragma once

#include <cstdint>
#include "model/memory.h"
#include "model/types.h"

// An icon block (.ico file and memory alike): u32 width, u32 height, then
// width*height pixels 0xAARRGGBB, rows from the top. The same layout as a
// getimage buffer, so putimage takes an icon as it is.
// A 16-bit block (.icw): u16 width, u16 height, u16 pixels; bit 15 opaque,
// red = q >> 7, green = (q >> 3) & 0x7F, blue = (q & 0x1F) << 2 of q = p & 0x7FFF.
// Loaders return a malloc'ed block that the caller frees (or holds in an icon_ptr).
using icon_ptr = malloc_ptr<uint32_t>;
using icon16_ptr = malloc_ptr<uint16_t>;

// NULL on failure: a missing, unreadable, short or corrupt file shows the
// message msg::file_failed with the path; no memory is silent. The int has no effect.
uint32_t *icontomem(const char *path, int unused = 255);
// The same, for an icon the program can do without: NULL on any failure,
// with no word to the user.
uint32_t *icon_file_quiet(const char *path);
// NULL on failure; an unreadable file prints "File Read Problem !" (no box).
uint16_t *icWtomem(const char *path);

// Icon pixel (c, r) goes to (x + c, y + r). puticon/putNOTicon draw alpha > 128,
// _puticon alpha >= 128; NOT inverts each channel. The int has no effect.
int puticon(int x, int y, const uint32_t *icon, int unused = 255);
int _puticon(int x, int y, const uint32_t *icon, int unused = 255);
int putNOTicon(int x, int y, const uint32_t *icon);
int _putNOTicon(int x, int y, const uint32_t *icon);
// Alpha 255 as is, 0 skipped, others blended over the screen pixel; no refresh.
int _realputicon(int x, int y, const uint32_t *icon);
// Alpha 255 as is, 0 skipped, others blended over the fixed colour bg.
void Rputicon(int x, int y, const uint32_t *icon, const rgb_triple *bg);
void _Rputicon(int x, int y, const uint32_t *icon, const rgb_triple *bg);
void RNputicon(int x, int y, const uint32_t *icon, const rgb_triple *bg);   // icon inverted first
void _RNputicon(int x, int y, const uint32_t *icon, const rgb_triple *bg);
// Loads, draws with _realputicon, frees; refreshes even when loading failed.
void My_readimagefile(const char *path, int x, int y);
int puticW(int x, int y, const uint16_t *icon16);   // opaque pixels, refreshes
void fontoicW(int x, int y, int r, int g, int b, const uint16_t *icon16);   // transparent pixels in (r, g, b)

// BMP pixel data (the last w*h*4 bytes of a file of file_size bytes, rows
// bottom-up) to an icon file beside it, ".bmp" -> ".ico"; 1 on success, 0 on failure.
int bmptodisk(char *path, int file_size, int w, int h);   // each word v -> (v >> 8) | (v << 24)
int bmptodisk_new(char *path, int file_size, int w, int h);   // words copied unchanged
int Wbmptodisk(char *path, int file_size, short w, short h);   // 16-bit words to ".icw"

// The program's own icon in the program folder, drawn with the menu entry's
// icons (tools/make_app_icon.py).
constexpr const char *program_icon_file = "ICD/kalvento_64.ico";
// Gives the current window the program's icon, which a desktop shows in its
// task bar and window list. A window goes without it, and nothing is said,
// when the file is missing or unreadable: the program needs no icon to run.
void set_program_window_icon();
