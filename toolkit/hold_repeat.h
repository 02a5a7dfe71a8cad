// The press-and-hold repeat of the arrow buttons (hold_repeat.cpp): one time
// schedule for every arrow that keeps stepping while the mouse button stays
// down, the date picker's and the main window's alike.
#pragma once

#include <SDL2/SDL.h>
#include <functional>

// The schedule, in milliseconds of bgi_ticks(): the pause after the first
// step is 500 ms; each later pause is shorter, by 5 ms down to 450, by 10 ms
// down to 350, then by 20 ms down to the floor of 10 ms, which it keeps
// (the 38th pause and every one after it).
constexpr Uint32 hold_first_pause_ms = 500;
constexpr Uint32 hold_floor_pause_ms = 10;
// The pause after step n + 1 (n = 0: the pause after the first step).
Uint32 hold_repeat_pause(int n);

// Runs `step` at once and again after each pause of the schedule until an
// event arrives: normally the button's release, which is taken into *ev;
// any other event stops the repeat too and stays queued for the caller's
// loop, so no click, key or quit is lost. A release already in *ev (the
// caller's intake took it with the press) gives exactly one step. `step`
// returns false, having changed nothing, once its limit is reached; that
// ends the repeat as well. Returns the number of steps taken.
//
// The pauses wait through the one event wait, so the held button costs no
// processor time and a test moves the clock to step it.
int hold_repeat(const std::function<bool()> &step, SDL_Event *ev);
