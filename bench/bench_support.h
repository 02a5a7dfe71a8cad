// What the benchmarks set up as the program does, once per process: the
// window (under SDL's dummy driver unless SDL_VIDEODRIVER names another) and
// the program-folder data of the build folder; and the steps their timing
// loops share. Every set-up that fails aborts: a figure taken without it
// would measure nothing.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include "bgi/graphics.h"
#include "model/model.h"
#include "toolkit/toolkit.h"

namespace bench {

constexpr int W = 1280, H = 760;   // the window of every benchmark

/*=== set-up ===*/

// The W x H window made current, with info from its viewport; opened at
// the first call only.
inline void open_window() {
  static bool open = false;
  if (open) return;
  open = true;
  if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) abort();
  setwinoptions("bench", -1, -1, -1);
  if (initwindow(W, H) < 0) abort();
  getviewsettings(&info);
}

// path_name at the build folder, the Greek interface, and the Greek letter
// table that the text conversions need.
inline void load_letters() {
  snprintf(path_name, sizeof path_name, "%s", KALV_BUILD_DIR);
  keyb_gr = 1;
  if (load_unico() != 1) abort();
}

// The letters and the 48 fonts of the build folder.
inline void load_fonts() {
  load_letters();
  build_font_table();
  if (load_font_files() != 1) abort();
}

// The month names and menu captions, the feast and name tables and the
// world days of the build folder (the letters loaded first).
inline void load_tables() {
  set_menu_captions();
  if (!load_calendar_tables()) abort();
  build_world_day_table();
}

/*=== timing loops ===*/

// A key pressed and released, queued for the window about to open.
inline void push_key(SDL_Keycode k) {
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    e.key.windowID = SDL_GetWindowID(bgi_window());
    SDL_PushEvent(&e);
  }
}

// Runs `work` outside the timed part of an iteration: what closes or puts
// back what the iteration opened or changed.
template <typename Work>
void untimed(benchmark::State &state, Work work) {
  state.PauseTiming();
  work();
  state.ResumeTiming();
}

}   // namespace bench
