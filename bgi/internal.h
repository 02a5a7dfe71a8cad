// What the files of the graphics library share with each other; nothing here
// is visible outside libSDL_bgi.so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#include "graphics.h"

#pragma GCC visibility push(hidden)

namespace bgi {

constexpr int MAX_WINDOWS = 16;

struct window_slot {
  SDL_Window *sdl = nullptr;   // nullptr: slot free
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;   // the framebuffer, width * height ARGB, rows from the top
};

// The hot state of every pixel write (declared in graphics.h, since the
// inline _putpixel reads it).
inline constexpr bgi_draw_state &cur = bgi_draw;
extern window_slot windows[MAX_WINDOWS];
extern int current_id;   // -1 when no window is current

// Points `cur` at window `id` (or at nothing when id < 0).
void select_window(int id);
// Forgets the cached cursors; frees them only while SDL video is still up.
void drop_cursors();

inline bool inside(int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(cur.width) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(cur.height);
}

}   // namespace bgi

#pragma GCC visibility pop
