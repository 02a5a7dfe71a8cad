// Colours: the 16 standard colours, COLOR() values and the extended palette.
#include <algorithm>
#include "internal.h"

bgi_draw_state bgi_draw = {nullptr, 0, 0, 0xFF000000u, WHITE};

namespace {

// The classic EGA colours, as ARGB.
constexpr uint32_t ega[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA,   // black, blue, green, cyan
    0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,   // red, magenta, brown, light grey
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,   // dark grey, light blue, light green, light cyan
    0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,   // light red, light magenta, yellow, white
};

// One palette for the whole process (not per window), so that it can be set
// up before the first window opens. RGB without alpha.
uint32_t palette[BGI_PALETTE_SIZE];

int clamp_byte(int v) { return std::clamp(v, 0, 255); }

}   // namespace

/*=== colours ===*/

// A COLOR() value stands for its RGB; anything else is taken as a standard
// index (its low four bits).
uint32_t bgi_argb(int color) {
  if (color & BGI_RGB_FLAG) return 0xFF000000u | (static_cast<uint32_t>(color) & 0x00FFFFFFu);
  return ega[color & 15];
}

int getcolor() { return bgi::cur.color; }

void setrgbpalette(int n, int r, int g, int b) {
  if (n < 0 || n >= BGI_PALETTE_SIZE) return;
  palette[n] = static_cast<uint32_t>(clamp_byte(r) << 16 | clamp_byte(g) << 8 | clamp_byte(b));
}

void setrgbcolor(int n) {
  if (n < 0 || n >= BGI_PALETTE_SIZE) return;
  setcolor(BGI_RGB_FLAG | static_cast<int>(palette[n]));
}
