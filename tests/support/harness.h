// Test support: a headless window under SDL's dummy driver, input events
// built and queued on the test's own thread, and a time limit that ends a
// hanging test instead of letting it block the suite. Modal calls are driven
// by a script of events: see support/modal.h.
#pragma once

#include <SDL2/SDL.h>
#include <string>
#include <vector>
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
std::vector<uint32_t> snapshot();   // the current window's framebuffer
void fill_pattern();   // paints a varied pattern, to see what a piece restores

/*=== input events ===*/
// Events as SDL gives them to the current window (its id is filled in).
SDL_Event key_event(SDL_Keycode key, bool down, Uint16 mod = 0);   // scancode derived from key
SDL_Event text_event(const char *utf8);   // SDL_TEXTINPUT
SDL_Event button_event(int x, int y, bool down, int button = SDL_BUTTON_LEFT, int clicks = 1);
SDL_Event motion_event(int x, int y, Uint32 state = 0);
SDL_Event wheel_event(int dy);
SDL_Event window_event(Uint8 event);
SDL_Event quit_event();
void fill_window_id(SDL_Event &e);   // the current window's id, for events that carry one

// Queued at once, to be taken by the next wait or poll.
void push(SDL_Event e);
void push_key(SDL_Keycode key, bool down = true, Uint16 mod = 0);
void tap_key(SDL_Keycode key, Uint16 mod = 0);   // press and release
void push_text(const char *utf8);
void push_button(int x, int y, bool down, int button = SDL_BUTTON_LEFT, int clicks = 1);
void push_click(int x, int y, int button = SDL_BUTTON_LEFT, int clicks = 1);   // press and release
void push_motion(int x, int y, Uint32 state = 0);
void push_wheel(int dy);
void push_window_event(Uint8 event);
void push_quit();
void flush_events();
int queued(Uint32 first = SDL_FIRSTEVENT, Uint32 last = SDL_LASTEVENT);   // events waiting of these types

/*=== time limit ===*/
// Ends the whole test process with a message when the scope is not left
// within `seconds` (a loop that never returns). Uses the process's alarm
// signal, so no thread runs beside the test; one limit at a time.
class TimeLimit {
 public:
  explicit TimeLimit(int seconds, const char *what = "test");
  ~TimeLimit();
  TimeLimit(const TimeLimit &) = delete;
  TimeLimit &operator=(const TimeLimit &) = delete;
};

}   // namespace th
