// The press-and-hold repeat: one step at once, then a step after each pause
// of a schedule that starts at half a second and falls to 10 ms, until the
// button's release (or any other event) arrives.
#include "toolkit/hold_repeat.h"

#include "bgi/graphics.h"

/*=== the schedule ===*/

namespace {

// The next pause after one of `ms`: fast at first, slower in the middle, then
// quickly down to the floor.
Uint32 shorter(Uint32 ms) {
  if (ms > 450) return ms - 5;
  if (ms > 350) return ms - 10;
  if (ms > hold_floor_pause_ms) return ms - 20;
  return ms;
}

}   // namespace

Uint32 hold_repeat_pause(int n) {
  Uint32 ms = hold_first_pause_ms;
  for (int i = 0; i < n && ms > hold_floor_pause_ms; i++) ms = shorter(ms);
  return ms;
}

/*=== the repeat ===*/

namespace {

// Waits until `due` on the clock. True when an event came first: a button
// release is taken into *ev, anything else is left queued.
bool event_before(Uint64 due, SDL_Event *ev) {
  for (;;) {
    SDL_Event next;
    if (bgi_peekevent(&next)) {
      if (next.type == SDL_MOUSEBUTTONUP) bgi_pollevent(ev);
      return true;
    }
    if (bgi_ticks() >= due) return false;
    bgi_waitinput(due);
  }
}

}   // namespace

int hold_repeat(const std::function<bool()> &step, SDL_Event *ev) {
  const bool released = ev->type == SDL_MOUSEBUTTONUP;
  int steps = 0;
  for (Uint32 pause = hold_first_pause_ms;; pause = shorter(pause)) {
    if (!step()) break;
    steps++;
    if (released || event_before(bgi_ticks() + pause, ev)) break;
  }
  return steps;
}
