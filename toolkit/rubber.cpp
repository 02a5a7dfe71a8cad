// Rubber bands: a red outline with yellow dots that follows the pointer while
// the user moves or resizes a window, drawn over the screen and taken away
// again. The screen under the band is saved and put back at every change, so
// nothing is drawn by exclusive-or.
#include "toolkit/rubber.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include "bgi/graphics.h"
#include "model/memory.h"
#include "model/program.h"
#include "toolkit/icons.h"
#include "toolkit/ui_state.h"

namespace {

/*=== the band ===*/

struct band {
  int x1, y1, x2, y2;
  bool operator==(const band &) const = default;
};

constexpr int PAL_RED = 2, PAL_YELLOW = 3;   // change_pos draws through these palette entries

// change_pos selects its colours from the palette, the others by value.
struct band_look {
  bool palette;
  void red() const {
    if (palette) setrgbcolor(PAL_RED);
    else setcolor(COLOR(255, 0, 0));
  }
  void yellow() const {
    if (palette) setrgbcolor(PAL_YELLOW);
    else setcolor(COLOR(255, 255, 0));
  }
};

void dots(const band &b, int step) {
  for (int y = b.y1 + 1; y < b.y2; y += step)
    for (int x = b.x1 + 1; x < b.x2; x += step) _putpixel(x, y);
}

// The band as an operation opens it: the library's rectangle, dots every
// third pixel; the area under it saved first. No refresh.
void _draw_first(const band &b, const band_look &look, void *save) {
  getimage(b.x1, b.y1, b.x2, b.y2, save);
  look.red();
  rectangle(b.x1, b.y1, b.x2, b.y2);
  look.yellow();
  dots(b, 3);
}

// The band moved: the old place put back, the new one saved and drawn
// pixel by pixel with dots every fourth pixel.
void draw_moved(const band &old_band, const band &b, const band_look &look, void *save) {
  putimage(old_band.x1, old_band.y1, save, COPY_PUT);
  getimage(b.x1, b.y1, b.x2, b.y2, save);
  look.red();
  for (int x = b.x1; x <= b.x2; x++) {
    _putpixel(x, b.y1);
    _putpixel(x, b.y2);
  }
  for (int y = b.y1 + 1; y <= b.y2; y++) {
    _putpixel(b.x1, y);
    _putpixel(b.x2, y);
  }
  look.yellow();
  dots(b, 4);
  refresh();
}

bool is_pointer_event(const SDL_Event &e) {
  return e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
}

void pointer_position(const SDL_Event &e, int *x, int *y) {
  if (e.type == SDL_MOUSEMOTION) *x = e.motion.x, *y = e.motion.y;
  else *x = e.button.x, *y = e.button.y;
}

// Takes events until one of the given type comes (true) or the clock reaches
// until (false); the others are dropped.
bool wait_for(Uint32 type, Uint64 until) {
  while (bgi_waitevent(&sdlev, until))
    if (sdlev.type == type) return true;
  return false;
}

// The common course: save and draw the band, wait for the release of the
// button that started the operation, follow the pointer (rule gives the band
// for a pointer position) until a press, put the screen back. b ends as the
// band last drawn; false when the save buffer could not be had.
template <class Rule>
bool follow(band &b, size_t save_bytes, int cursor, const band_look &look, Rule rule) {
  bgi_set_cursor(cursor);
  block_ptr save(static_cast<unsigned char *>(block_alloc(save_bytes)));
  if (!save) {
    report_message(msg::no_memory, nullptr, nullptr);
    bgi_set_cursor(CURSOR_ARROW);
    return false;
  }
  _draw_first(b, look, save.get());
  refresh();

  // The release of the caller's press is the first pointer event followed;
  // when it has not come within the time limit, the band follows what does.
  bool have = wait_for(SDL_MOUSEBUTTONUP, bgi_ticks() + BGI_RELEASE_WAIT_MS);
  for (;;) {
    // A quit request ends the band where it is, so that the window under it
    // can close on the request.
    if (bgi_quit_requested()) break;
    if (!have) bgi_waitevent(&sdlev);
    have = false;
    // A burst of queued events is run through before anything is drawn: each
    // pointer event moves the band in turn, and a press ends the burst, so
    // the events behind it stay for the caller.
    band next = b;
    for (;;) {
      if (is_pointer_event(sdlev)) {
        int px, py;
        pointer_position(sdlev, &px, &py);
        next = rule(next, px, py);
      }
      if (sdlev.type == SDL_MOUSEBUTTONDOWN || !bgi_pollevent(&sdlev)) break;
    }
    if (!(next == b)) {
      draw_moved(b, next, look, save.get());
      b = next;
    }
    if (sdlev.type == SDL_MOUSEBUTTONDOWN) break;
  }
  putimage(b.x1, b.y1, save.get(), COPY_PUT);
  return true;
}

void finish() {
  bgi_set_cursor(CURSOR_ARROW);
  refresh();
}

}   // namespace

/*=== the operations ===*/

int change_pos(int *x1, int *y1, int *x2, int *y2) {
  band b = {*x1, *y1, *x2, *y2};
  const int w = b.x2 - b.x1, h = b.y2 - b.y1;
  setrgbpalette(PAL_RED, 255, 0, 0);
  setrgbpalette(PAL_YELLOW, 255, 255, 0);
  auto rule = [w, h](const band &, int px, int py) {
    int nx = px, ny = py;
    if (nx < info.left) nx = info.left;
    if (nx + w > info.right) nx = info.right - w;   // a band wider than info ends flush right
    if (ny < info.top) ny = info.top;
    if (ny + h > info.bottom) ny = info.bottom - h;
    return band{nx, ny, nx + w, ny + h};
  };
  if (!follow(b, imagesize(b.x1, b.y1, b.x2, b.y2), CURSOR_HAND, band_look{true}, rule)) return -1;
  *x1 = b.x1, *y1 = b.y1, *x2 = b.x2, *y2 = b.y2;
  finish();
  return 1;
}

// The save buffer covers the largest band: up to info's right and bottom
// edges (or the given corner, should a caller pass one beyond them).
int change_dim(int x1, int y1, int *x2, int *y2) {
  band b = {x1, y1, *x2, *y2};
  auto rule = [](const band &cur, int px, int py) {
    if (px <= cur.x1 || py <= cur.y1) return cur;
    return band{cur.x1, cur.y1, std::min(px, info.right), std::min(py, info.bottom)};
  };
  const size_t bytes = imagesize(x1, y1, std::max(*x2, info.right), std::max(*y2, info.bottom));
  if (!follow(b, bytes, CURSOR_SIZE_ALL, band_look{false}, rule)) return -1;
  *x2 = b.x2, *y2 = b.y2;
  finish();
  return 1;
}

int change_hei(int x1, int y1, int x2, int *y2) {
  band b = {x1, y1, x2, *y2};
  auto rule = [](const band &cur, int, int py) {
    if (py <= cur.y1) return cur;
    return band{cur.x1, cur.y1, cur.x2, std::min(py, info.bottom)};
  };
  const size_t bytes = imagesize(x1, y1, x2, std::max(*y2, info.bottom));
  if (!follow(b, bytes, CURSOR_SIZE_ALL, band_look{false}, rule)) return -1;
  // The release of the final press, when it has already come, stays here:
  // everything queued is taken.
  while (bgi_pollevent(&sdlev)) {
  }
  *y2 = b.y2;
  finish();
  return 1;
}

/*=== two-corner rectangle pick ===*/

namespace {

// pontik_rec's corner icon: the 16-bit icon file and the 94 x 58 screen
// area saved under it (the icons are at most that size).
constexpr int MARK_W = 94, MARK_H = 58;

struct corner_mark {
  icon16_ptr icon;
  block_ptr under;   // the area under the drawn icon
  int x = 0, y = 0;   // its top-left corner

  void draw(int px, int py) {
    x = px, y = py;
    getimage(x, y, x + MARK_W - 1, y + MARK_H - 1, under.get());
    puticW(x, y, icon.get());   // refreshes
  }
  void take_away() const { putimage(x, y, under.get(), COPY_PUT); }
};

icon16_ptr load_icon16(const char *rel) { return icon16_ptr(icWtomem(program_path(rel).c_str())); }

void not_enough_memory() { console_error("Memory not enough"); }

}   // namespace

int pontik_rec(int *x1, int *y1, int *x2, int *y2) {
  corner_mark mark;
  mark.icon = load_icon16("ICD/New_pos.icw");
  mark.under.reset(static_cast<unsigned char *>(block_alloc(imagesize(0, 0, MARK_W - 1, MARK_H - 1))));
  if (!mark.icon || !mark.under) {
    not_enough_memory();
    bgi_set_cursor(CURSOR_ARROW);
    return -1;
  }

  // The first corner: the icon follows the pointer, clamped into info, from
  // the first motion until a press.
  wait_for(SDL_MOUSEMOTION, BGI_NO_TIMER);
  bgi_set_cursor(CURSOR_CROSSHAIR);
  bool shown = false;
  for (bool have = true;; have = false) {
    if (!have) bgi_waitevent(&sdlev);
    if (is_pointer_event(sdlev)) {
      int px, py;
      pointer_position(sdlev, &px, &py);
      px = std::clamp(px, info.left, std::max(info.left, info.right));
      py = std::clamp(py, info.top, std::max(info.top, info.bottom));
      if (!shown || px != mark.x || py != mark.y) {
        if (shown) mark.take_away();
        mark.draw(px, py);
        shown = true;
      }
    }
    if (sdlev.type == SDL_MOUSEBUTTONDOWN) break;
  }
  mark.take_away();
  mark.icon.reset();
  refresh();
  *x1 = mark.x, *y1 = mark.y;
  const int cx = mark.x, cy = mark.y;

  mark.icon = load_icon16("ICD/Drag_Click.icw");
  if (!mark.icon) {
    not_enough_memory();
    bgi_set_cursor(CURSOR_ARROW);
    return -1;
  }

  // The second corner: a band from the first corner, right of and below it,
  // from the release of the first corner's press on.
  bool have = wait_for(SDL_MOUSEBUTTONUP, bgi_ticks() + BGI_RELEASE_WAIT_MS);
  bgi_set_cursor(CURSOR_SIZE_ALL);
  block_ptr under_band;
  band b = {cx, cy, cx, cy};
  for (;; have = false) {
    if (!have) bgi_waitevent(&sdlev);
    if (is_pointer_event(sdlev)) {
      int px, py;
      pointer_position(sdlev, &px, &py);
      if (px > cx && py > cy) {
        const band next = {cx, cy, std::min(px, info.right), std::min(py, info.bottom)};
        if (!(next == b)) {
          if (under_band) {
            putimage(b.x1, b.y1, under_band.get(), COPY_PUT);
            under_band.reset();
            mark.take_away();
          }
          getimage(next.x2, next.y2, next.x2 + MARK_W - 1, next.y2 + MARK_H - 1, mark.under.get());
          under_band.reset(static_cast<unsigned char *>(block_alloc(imagesize(next.x1, next.y1, next.x2, next.y2))));
          if (!under_band) {
            console_error("Memory Problem \n");
            bgi_set_cursor(CURSOR_ARROW);
            return -1;
          }
          b = next;
          _draw_first(b, band_look{false}, under_band.get());
          mark.x = b.x2, mark.y = b.y2;
          puticW(mark.x, mark.y, mark.icon.get());
        }
      }
    }
    if (sdlev.type == SDL_MOUSEBUTTONDOWN) break;
  }

  if (under_band) {
    mark.take_away();
    putimage(b.x1, b.y1, under_band.get(), COPY_PUT);
    *x2 = b.x2, *y2 = b.y2;
  } else {
    *x2 = cx, *y2 = cy;
  }
  bgi_set_cursor(CURSOR_ARROW);
  refresh();
  return under_band ? 1 : 0;
}

/*=== thumb drags ===*/

bool read_drag_pointer(int *y, bool wait) {
  if (!(wait ? bgi_waitevent(&sdlev) : bgi_pollevent(&sdlev))) return false;
  for (;;) {
    if (sdlev.type == SDL_MOUSEBUTTONUP) {
      *y = sdlev.button.y;
      return true;
    }
    if (sdlev.type == SDL_MOUSEMOTION) *y = sdlev.motion.y;
    // Queued motions, and a release behind them, belong to this reading.
    SDL_Event next;
    if (!bgi_peekevent(&next) || (next.type != SDL_MOUSEMOTION && next.type != SDL_MOUSEBUTTONUP)) return false;
    bgi_pollevent(&sdlev);
  }
}
