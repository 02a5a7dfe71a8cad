// Test support for reading pixels back: colours as 0xRRGGBB, the framebuffer
// of the current window, what its window shows, a mark that tells whether a
// refresh came, and whether an icon shows.
#pragma once

#include <cstdint>
#include <string>
#include "bgi/graphics.h"
#include "model/model.h"
#include "support/harness.h"
#include "toolkit/toolkit.h"

namespace th {

constexpr uint32_t RGB_MASK = 0xFFFFFF;   // a pixel without its alpha byte

inline uint32_t rgb(int r, int g, int b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }
inline uint32_t rgb(const rgb_triple &c) { return rgb(c.r, c.g, c.b); }
inline uint32_t at(int x, int y) { return getpixel(x, y) & RGB_MASK; }   // the framebuffer

// What the window shows (the surface refresh copies the framebuffer to):
// it changes only on refresh.
inline uint32_t shown(int x, int y) {
  SDL_Surface *s = SDL_GetWindowSurface(bgi_window());
  const auto *row = static_cast<const uint8_t *>(s->pixels) + y * s->pitch;
  return reinterpret_cast<const uint32_t *>(row)[x] & RGB_MASK;
}

// One pixel shown in one colour and then written, without refresh, in
// another: the window shows the second only after a refresh.
struct refresh_mark {
  int x, y;
  void put() const {
    putpixel(x, y, COLOR(3, 2, 1));
    refresh();
    putpixel(x, y, COLOR(1, 2, 3));
  }
  bool refreshed() const { return shown(x, y) == rgb(1, 2, 3); }
};

// Whether every pixel of the icon file of the build folder's ICD/ drawn
// opaque (alpha above 128) shows at (x, y).
inline bool icon_shown(const char *file, int x, int y) {
  icon_ptr ic(icontomem(build_path(std::string("ICD/") + file).c_str(), 255));
  if (!ic) return false;
  const int w = static_cast<int>(ic.get()[0]), h = static_cast<int>(ic.get()[1]);
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++) {
      const uint32_t p = ic.get()[2 + r * w + c];
      if ((p >> 24) > 128 && at(x + c, y + r) != (p & RGB_MASK)) return false;
    }
  return true;
}

}   // namespace th
