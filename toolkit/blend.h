// Pieces shared inside toolkit/ by the text renderers (render.cpp), the icon
// draws (icons.cpp) and the translucent tint (fills.cpp): one blend of a
// colour over another, and the screen pixel read back as a colour.
#pragma once

#include "bgi/graphics.h"
#include "model/types.h"

// The colour of ink laid over `under` at coverage alpha (0..255): per
// component under * (1 - a) + ink * a, a = alpha / 255, in single precision
// and truncated.
inline int blend_colour(int alpha, const rgb_triple &ink, const rgb_triple &under) {
  const float a = static_cast<float>(alpha) / 255.0f;
  const float b = 1.0f - a;
  auto mix = [a, b](int down, int up) {
    return static_cast<int>(static_cast<float>(down) * b + static_cast<float>(up) * a);
  };
  return COLOR(mix(under.r, ink.r), mix(under.g, ink.g), mix(under.b, ink.b));
}

// The pixel at (x, y) of the current window (black outside it).
inline rgb_triple screen_rgb(int x, int y) {
  const uint32_t p = getpixel(x, y);   // ARGB, red in bits 16-23
  return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}
