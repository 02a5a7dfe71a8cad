// Windows: opening, choosing and closing them, the viewport, and presenting
// a window's framebuffer through its SDL window surface.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include "internal.h"

namespace bgi {
window_slot windows[MAX_WINDOWS];
int current_id = -1;

void select_window(int id) {
  window_slot *w = (id >= 0 && id < MAX_WINDOWS && windows[id].sdl) ? &windows[id] : nullptr;
  current_id = w ? id : -1;
  cur.pixels = w ? w->pixels.data() : nullptr;
  cur.width = w ? w->width : 0;
  cur.height = w ? w->height : 0;
}
}   // namespace bgi

using bgi::windows;

namespace {

// Options of the next initwindow (they stay until changed).
struct window_options {
  std::string title = "SDL_bgi";
  int x = -1, y = -1;   // -1: centred
  int flags = -1;   // -1: a plain shown window
};
window_options options;
uint64_t frames_presented = 0;

bool valid_id(int id) { return id >= 0 && id < bgi::MAX_WINDOWS && windows[id].sdl; }

// After SDL_Quit every SDL window and cursor is gone; forget ours without
// touching them.
void forget_everything() {
  for (bgi::window_slot &w : windows) w = bgi::window_slot{};
  bgi::select_window(-1);
  bgi::drop_cursors();
  bgi::forget_display();
}

bool start_video() {
  // A software framebuffer shown through the window surface: far less memory
  // and a quicker first frame than the accelerated (GL) path.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  forget_everything();
  return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
}

// Copies the framebuffer into the window surface, converting only when the
// surface is not 32-bit XRGB/ARGB.
void present(bgi::window_slot &w) {
  if (bgi_display_lost()) return;   // nothing to show it on
  const bgi::loss_is_quit going_on;
  SDL_Surface *s = SDL_GetWindowSurface(w.sdl);
  if (!s) return;
  int cw = std::min(w.width, s->w), ch = std::min(w.height, s->h);
  if (cw <= 0 || ch <= 0) return;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  Uint32 f = s->format->format;
  size_t src_pitch = static_cast<size_t>(w.width) * 4;
  if (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888) {
    auto *dst = static_cast<unsigned char *>(s->pixels);
    const auto *src = reinterpret_cast<const unsigned char *>(w.pixels.data());
    if (cw == w.width && cw == s->w && static_cast<size_t>(s->pitch) == src_pitch) memcpy(dst, src, src_pitch * ch);
    else
      for (int y = 0; y < ch; y++)
        memcpy(dst + static_cast<size_t>(y) * s->pitch, src + y * src_pitch, static_cast<size_t>(cw) * 4);
  } else {
    SDL_ConvertPixels(cw, ch, SDL_PIXELFORMAT_ARGB8888, w.pixels.data(), static_cast<int>(src_pitch), f, s->pixels,
                      s->pitch);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  SDL_UpdateWindowSurface(w.sdl);
  frames_presented++;
}

}   // namespace

/*=== windows ===*/

int bgi_init_video(const char *window_class) {
  static const char variable[] = "SDL_VIDEO_X11_WMCLASS";
  const char *before = getenv(variable);
  const bool had = before != nullptr;
  const std::string kept = had ? before : "";
  if (window_class) setenv(variable, window_class, 1);
  // The library draws on X alone: without an X display SDL's start fails at
  // once, where it would try Wayland (which speaks on the console first) and
  // fall back to a display in memory. A driver named in SDL_VIDEODRIVER is
  // taken instead (the headless tests name "dummy"); an empty one names none.
  const char *asked = getenv("SDL_VIDEODRIVER");
  if (!asked || !*asked) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  const int result = SDL_Init(SDL_INIT_VIDEO);
  if (had) setenv(variable, kept.c_str(), 1);
  else unsetenv(variable);
  return result;
}

bool bgi_set_window_icon(int width, int height, const uint32_t *argb) {
  SDL_Window *w = bgi_window();
  if (!w || !argb || width <= 0 || height <= 0 || width > 4096 || height > 4096 || bgi_display_lost()) return false;
  // SDL copies the pixels into the window's property at once: the surface
  // only lends them.
  SDL_Surface *s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t *>(argb), width, height, 32, width * 4,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  const bgi::loss_is_quit going_on;
  SDL_SetWindowIcon(w, s);
  SDL_FreeSurface(s);
  return true;
}

void setwinoptions(const char *title, int x, int y, int flags) {
  if (title) options.title = title;
  options.x = x;
  options.y = y;
  options.flags = flags;
}

// SDL waits for the X server's answer as it shows a window (a new one
// too), hides or destroys it: once the connection is lost that wait would
// never end, so from then on no window is made, and a closed one is only
// forgotten. A loss first met inside such a wait ends the session
// (x_errors.cpp).
int initwindow(int width, int height) {
  if (width <= 0 || height <= 0 || bgi_display_lost() || !start_video()) return -1;
  int id = 0;
  while (id < bgi::MAX_WINDOWS && windows[id].sdl) id++;
  if (id == bgi::MAX_WINDOWS) return -1;
  int x = options.x < 0 ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : options.x;
  int y = options.y < 0 ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : options.y;
  Uint32 flags = options.flags < 0 ? static_cast<Uint32>(SDL_WINDOW_SHOWN) : static_cast<Uint32>(options.flags);
  SDL_Window *sdl = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
  if (!sdl) return -1;
  bgi::watch_display(sdl);
  bgi::window_slot &w = windows[id];
  w.sdl = sdl;
  w.width = width;
  w.height = height;
  w.pixels.assign(static_cast<size_t>(width) * height, bgi_argb(BLACK));
  bgi::select_window(id);
  present(w);
  return id;
}

void closewindow(int id) {
  if (!valid_id(id)) return;
  if (SDL_WasInit(SDL_INIT_VIDEO) && !bgi_display_lost()) SDL_DestroyWindow(windows[id].sdl);
  windows[id] = bgi::window_slot{};
  if (id != bgi::current_id) return;
  // The lowest still open window becomes current, so drawing never lands in
  // a closed window's memory.
  int next = 0;
  while (next < bgi::MAX_WINDOWS && !windows[next].sdl) next++;
  bgi::select_window(next < bgi::MAX_WINDOWS ? next : -1);
}

void bgi_change_window(bgi_window_change change) {
  SDL_Window *w = bgi_window();
  if (!w || bgi_display_lost()) return;
  switch (change) {
    case bgi_window_change::show: SDL_ShowWindow(w); break;
    case bgi_window_change::hide: SDL_HideWindow(w); break;
    case bgi_window_change::raise: SDL_RaiseWindow(w); break;
    case bgi_window_change::restore: SDL_RestoreWindow(w); break;
    case bgi_window_change::maximise: SDL_MaximizeWindow(w); break;
  }
}

void bgi_move_window(int x, int y) {
  if (bgi_window() && !bgi_display_lost()) SDL_SetWindowPosition(bgi_window(), x, y);
}

int getcurrentwindow() { return bgi::current_id; }

void setcurrentwindow(int id) {
  if (valid_id(id)) bgi::select_window(id);
}

SDL_Window *bgi_window() { return bgi::current_id >= 0 ? windows[bgi::current_id].sdl : nullptr; }

void getviewsettings(viewporttype *vp) {
  if (!vp) return;
  *vp = {0, 0, bgi::cur.width - 1, bgi::cur.height - 1, 1};
}

// Drawing never refreshes by itself: everything is shown by refresh().
void sdlbgifast() {}

void refresh() {
  if (bgi::current_id >= 0) present(windows[bgi::current_id]);
}

uint64_t bgi_frames_presented() { return frames_presented; }

// Every drawing call writes plain pixel values, so no mode changes anything.
void setblendmode(int) {}

void restorecrtmode() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    forget_everything();
    return;
  }
  for (int id = 0; id < bgi::MAX_WINDOWS; id++) closewindow(id);
  bgi::drop_cursors();
}

int event() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return 0;
  bgi::pump_events();
  static constexpr Uint32 input_ranges[][2] = {
      {SDL_QUIT, SDL_QUIT},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT},
      {SDL_KEYDOWN, SDL_TEXTINPUT},
      {SDL_MOUSEMOTION, SDL_MOUSEWHEEL},
  };
  for (const auto &r : input_ranges)
    if (SDL_HasEvents(r[0], r[1])) return 1;
  return 0;
}
