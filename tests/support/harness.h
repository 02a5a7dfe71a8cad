// Test support: a headless window under SDL's dummy driver, pushed input
// events, scripted event sequences for modal loops, and a time limit that
// ends a hanging test instead of letting it block the suite.
#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <SDL2/SDL.h>
#include "bgi/graphics.h"

namespace th {

// Path of a file in the build (program) folder or the source tree.
std::string build_path(const std::string &rel);
std::string source_path(const std::string &rel);

/*=== window ===*/
// Starts SDL video (dummy driver unless the environment names another),
// opens a window of w x h, makes it current and sets `info` from its viewport.
int open_window(int w = 1280, int h = 760);
void close_window();
std::vector<uint32_t> snapshot();          // the current window's framebuffer
void fill_pattern();                       // paints a varied pattern, to see what a piece restores

/*=== pushed events (taken by the next poll) ===*/
void push_key(SDL_Keycode key, bool down = true, Uint16 mod = 0);  // scancode derived from key
void tap_key(SDL_Keycode key, Uint16 mod = 0);                      // press and release
void push_text(const char *utf8);                                   // SDL_TEXTINPUT
void push_button(int x, int y, bool down, int button = SDL_BUTTON_LEFT, int clicks = 1);
void push_click(int x, int y, int button = SDL_BUTTON_LEFT, int clicks = 1);  // press and release
void push_motion(int x, int y, Uint32 state = 0);
void push_wheel(int dy);
void push_window_event(Uint8 event);
void push_quit();
void flush_events();

/*=== scripted events for modal loops ===*/
// Runs on a helper thread: each step waits its delay, then pushes its events.
// A modal function called on the main thread then sees the events arrive
// while its loop runs, as a user's would.
class Script {
 public:
  Script &wait(int ms);
  Script &then(std::function<void()> push);  // any of the push_ calls above
  Script &key(SDL_Keycode k, Uint16 mod = 0) { return then([=] { tap_key(k, mod); }); }
  Script &text(const std::string &s) { return then([=] { push_text(s.c_str()); }); }
  Script &click(int x, int y, int button = SDL_BUTTON_LEFT) { return then([=] { push_click(x, y, button); }); }
  Script &move(int x, int y) { return then([=] { push_motion(x, y); }); }
  void start();
  void join();
  ~Script();
 private:
  struct Step { int delay_ms; std::function<void()> push; };
  std::vector<Step> steps_;
  int pending_delay_ = 0;
  std::thread thread_;
};

/*=== time limit ===*/
// Ends the whole test process with a message when the scope is not left
// within `seconds` (a modal loop that never returns).
class TimeLimit {
 public:
  explicit TimeLimit(int seconds, const char *what = "modal test");
  ~TimeLimit();
 private:
  SDL_TimerID timer_;
};

}  // namespace th
