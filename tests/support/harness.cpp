#include "support/harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "model/model.h"
#include "dialogs/dialogs.h"
#include "toolkit/toolkit.h"

namespace th {

std::string build_path(const std::string &rel) { return std::string(KALV_BUILD_DIR) + rel; }
std::string source_path(const std::string &rel) { return std::string(KALV_SOURCE_DIR) + rel; }

/*=== window ===*/

int open_window(int w, int h) {
  if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS);
  install_message_box();   // reports open the message box, as in the program
  setwinoptions("test", -1, -1, -1);
  int id = initwindow(w, h);
  getviewsettings(&info);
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
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) putpixel(x, y, COLOR((x * 7) & 255, (y * 5) & 255, ((x ^ y) * 3) & 255));
}

/*=== pushed events ===*/

static Uint32 current_window_id() {
  SDL_Window *w = bgi_window();
  return w ? SDL_GetWindowID(w) : 0;
}

void push_key(SDL_Keycode key, bool down, Uint16 mod) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = current_window_id();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

void tap_key(SDL_Keycode key, Uint16 mod) {
  push_key(key, true, mod);
  push_key(key, false, mod);
}

void push_text(const char *utf8) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = SDL_TEXTINPUT;
  e.text.windowID = current_window_id();
  strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

void push_button(int x, int y, bool down, int button, int clicks) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = current_window_id();
  e.button.button = static_cast<Uint8>(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = static_cast<Uint8>(clicks);
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void push_click(int x, int y, int button, int clicks) {
  push_button(x, y, true, button, clicks);
  push_button(x, y, false, button, clicks);
}

void push_motion(int x, int y, Uint32 state) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = current_window_id();
  e.motion.state = state;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void push_wheel(int dy) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = current_window_id();
  e.wheel.y = dy;
  SDL_PushEvent(&e);
}

void push_window_event(Uint8 event) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = current_window_id();
  e.window.event = event;
  SDL_PushEvent(&e);
}

void push_quit() {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

void flush_events() {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

/*=== scripted events ===*/

Script &Script::wait(int ms) {
  pending_delay_ += ms;
  return *this;
}

Script &Script::then(std::function<void()> push) {
  steps_.push_back({pending_delay_, std::move(push)});
  pending_delay_ = 0;
  return *this;
}

void Script::start() {
  thread_ = std::thread([steps = steps_] {
    for (const Step &s : steps) {
      if (s.delay_ms > 0) SDL_Delay(static_cast<Uint32>(s.delay_ms));
      s.push();
    }
  });
}

void Script::join() {
  if (thread_.joinable()) thread_.join();
}

Script::~Script() { join(); }

/*=== time limit ===*/

static Uint32 time_is_up(Uint32, void *what) {
  fprintf(stderr, "time limit exceeded: %s\n", static_cast<const char *>(what));
  fflush(stderr);
  _Exit(3);
}

TimeLimit::TimeLimit(int seconds, const char *what) {
  if (!SDL_WasInit(SDL_INIT_TIMER)) SDL_InitSubSystem(SDL_INIT_TIMER);
  timer_ = SDL_AddTimer(static_cast<Uint32>(seconds) * 1000, time_is_up, const_cast<char *>(what));
}

TimeLimit::~TimeLimit() { SDL_RemoveTimer(timer_); }

}  // namespace th
