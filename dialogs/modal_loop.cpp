// The modal windows' shared skeleton: the screen save, what a window gives
// back to its caller, the closing drain and the wait for the pointer.
#include "dialogs/modal_loop.h"

#include <cstdlib>
#include "toolkit/fills.h"

/*=== the screen under a window ===*/

bool screen_save::reserve(int w, int h) {
  pixels_.reset(static_cast<unsigned char *>(block_alloc(imagesize(0, 0, w - 1, h - 1))));
  taken_ = false;
  w_ = w, h_ = h;
  return pixels_ != nullptr;
}

void screen_save::grab(int x, int y) {
  x_ = x, y_ = y;
  getimage(x, y, x + w_ - 1, y + h_ - 1, pixels_.get());
  taken_ = true;
}

void screen_save::put_back(const rgb_triple *wipe) {
  if (taken_) {
    if (wipe) fidicls(x_, y_, x_ + w_ - 1, y_ + h_ - 1, wipe->r, wipe->g, wipe->b);
    putimage(x_, y_, pixels_.get(), COPY_PUT);
    refresh();
  }
  taken_ = false;
  pixels_.reset();
}

/*=== what a window takes over ===*/

modal_window::modal_window(setup s) : colours_(s.colours), arrow_at_close_(s.arrow_at_close) {
  if (s.font >= 0) gouv = myfont[s.font];
}

void modal_window::close() {
  if (!screen.taken()) return;
  screen.put_back(close_wipe ? &*close_wipe : nullptr);
  if (arrow_at_close_) bgi_set_cursor(CURSOR_ARROW);
}

/*=== presses ===*/

bool press_reach::counts(int px, int py) const {
  return seen && std::abs(px - x) <= reach && std::abs(py - y) <= reach;
}

void drain_press() {
  if (bgi_quit_requested()) return;
  if (sdlev.type == SDL_KEYDOWN || sdlev.type == SDL_MOUSEBUTTONDOWN) bgi_drain_presses(&sdlev, BGI_RELEASE_WAIT_MS);
}

/*=== the wait for the pointer ===*/

namespace {

struct pointer_wait {
  modal_step on_motion(const SDL_MouseMotionEvent &) { return modal_step::close(); }
  modal_step on_press(const SDL_MouseButtonEvent &) { return modal_step::close(); }
};

}   // namespace

void wait_for_pointer() {
  if (sdlev.type == SDL_MOUSEMOTION || sdlev.type == SDL_MOUSEBUTTONDOWN) return;
  pointer_wait w;
  modal_loop(w, {.drain_closing_press = false});
}
