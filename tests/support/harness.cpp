/*
 * Gives a test its window, its SDL events and a guard against hanging. The event builders start
 * from a zeroed event and set the fields for its type; all but the quit event then take the
 * current window's id through fill_window_id, and the push functions put the results in SDL's
 * queue. Window, pixels and ids are looked up at the moment of the call, so open_window comes
 * first. The time limit works apart from this, through a message prepared in advance and the alarm
 * signal.
 */
#include "support/harness.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include "dialogs/dialogs.h"
#include "model/model.h"
#include "toolkit/toolkit.h"

namespace th {

std::string build_path(const std::string &rel) { return std::string(KALV_BUILD_DIR) + rel; }
std::string source_path(const std::string &rel) { return std::string(KALV_SOURCE_DIR) + rel; }

/*=== window ===*/

int open_window(int w, int h) {
  // SDL reads this variable when its video part starts, so it has to be set before SDL_Init; a
  // driver named in the environment is kept.
  if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  install_message_box();   // reports open the message box, as in the program
  setwinoptions("test", -1, -1, -1);
  int id = initwindow(w, h);
  getviewsettings(&info);
  // Opening a window can queue window events; dropping them lets a test count and read just its
  // own.
  flush_events();
  return id;
}

void close_window() { closewindow(getcurrentwindow()); }

std::vector<uint32_t> snapshot() {
  int w = 0, h = 0;
  const uint32_t *p = bgi_pixels(&w, &h);
  return std::vector<uint32_t>(p, p + static_cast<size_t>(w) * h);
}

void fill_pattern() {
  int w = 0, h = 0;
  bgi_pixels(&w, &h);
  // The & 255 wraps each channel into a byte: x = 40, y = 3 gives red 280 & 255 = 24, green 15 and
  // blue (43 * 3) & 255 = 129.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) putpixel(x, y, COLOR((x * 7) & 255, (y * 5) & 255, ((x ^ y) * 3) & 255));
}

/*=== input events ===*/

namespace {

SDL_Event blank(Uint32 type) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = type;
  return e;
}

}   // namespace

void fill_window_id(SDL_Event &e) {
  SDL_Window *w = bgi_window();
  const Uint32 id = w ? SDL_GetWindowID(w) : 0;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: e.key.windowID = id; break;
    case SDL_TEXTINPUT: e.text.windowID = id; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: e.button.windowID = id; break;
    case SDL_MOUSEMOTION: e.motion.windowID = id; break;
    case SDL_MOUSEWHEEL: e.wheel.windowID = id; break;
    case SDL_WINDOWEVENT: e.window.windowID = id; break;
    default: break;
  }
}

SDL_Event key_event(SDL_Keycode key, bool down, Uint16 mod) {
  SDL_Event e = blank(down ? SDL_KEYDOWN : SDL_KEYUP);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  e.key.keysym.mod = mod;
  fill_window_id(e);
  return e;
}

SDL_Event text_event(const char *utf8) {
  SDL_Event e = blank(SDL_TEXTINPUT);
  // At most size - 1 bytes are copied; the last byte is still zero from blank(), which ends the
  // text even when it is cut.
  strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  fill_window_id(e);
  return e;
}

SDL_Event button_event(int x, int y, bool down, int button, int clicks) {
  SDL_Event e = blank(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
  e.button.button = static_cast<Uint8>(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = static_cast<Uint8>(clicks);
  e.button.x = x;
  e.button.y = y;
  fill_window_id(e);
  return e;
}

SDL_Event motion_event(int x, int y, Uint32 state) {
  SDL_Event e = blank(SDL_MOUSEMOTION);
  e.motion.state = state;
  e.motion.x = x;
  e.motion.y = y;
  fill_window_id(e);
  return e;
}

SDL_Event wheel_event(int dy) {
  SDL_Event e = blank(SDL_MOUSEWHEEL);
  e.wheel.y = dy;
  fill_window_id(e);
  return e;
}

SDL_Event window_event(Uint8 event) {
  SDL_Event e = blank(SDL_WINDOWEVENT);
  e.window.event = event;
  fill_window_id(e);
  return e;
}

SDL_Event quit_event() { return blank(SDL_QUIT); }

void push(SDL_Event e) { SDL_PushEvent(&e); }
void push_key(SDL_Keycode key, bool down, Uint16 mod) { push(key_event(key, down, mod)); }
void tap_key(SDL_Keycode key, Uint16 mod) {
  push_key(key, true, mod);
  push_key(key, false, mod);
}
void push_text(const char *utf8) { push(text_event(utf8)); }
void push_button(int x, int y, bool down, int button, int clicks) { push(button_event(x, y, down, button, clicks)); }
void push_click(int x, int y, int button, int clicks) {
  push_button(x, y, true, button, clicks);
  push_button(x, y, false, button, clicks);
}
void push_motion(int x, int y, Uint32 state) { push(motion_event(x, y, state)); }
void push_wheel(int dy) { push(wheel_event(dy)); }
void push_window_event(Uint8 event) { push(window_event(event)); }
void push_quit() { push(quit_event()); }

void flush_events() {
  // Pumping first brings in events still held by the video driver, so the flush removes them as
  // well.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

int queued(Uint32 first, Uint32 last) {
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, first, last);
}

/*=== time limit ===*/

namespace {

char limit_message[200];
size_t limit_message_len = 0;

void time_is_up(int) {
  // Only async-signal-safe calls here.
  const ssize_t written = write(STDERR_FILENO, limit_message, limit_message_len);
  (void)written;
  // _exit may be called from a signal handler, unlike exit, which would run exit handlers and
  // static destructors in the middle of the stuck code.
  _exit(3);
}

}   // namespace

TimeLimit::TimeLimit(int seconds, const char *what) {
  const int n = snprintf(limit_message, sizeof limit_message, "time limit exceeded: %s\n", what);
  // snprintf returns the length the full text needs, not what fitted: a 300-character name gives
  // 322, which is capped at 199. An error, a negative n, leaves an empty message.
  limit_message_len = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof limit_message - 1);
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = time_is_up;
  // The handler goes in before the alarm is set, because SIGALRM's default action ends the process
  // without the message.
  sigaction(SIGALRM, &sa, nullptr);
  alarm(static_cast<unsigned>(seconds));
}

TimeLimit::~TimeLimit() { alarm(0); }

}   // namespace th
