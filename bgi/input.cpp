// The one event wait and poll, the clock, the drain of presses, the test
// event source, the keyboard/modifier/mouse seams and the cursors.
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>
#include "internal.h"

namespace {

// State a test sets in place of SDL's own; each part is used once set.
struct test_input {
  bool keys_set = false, mod_set = false, mouse_set = false;
  Uint8 keys[SDL_NUM_SCANCODES] = {};
  int mod = 0;
  int mouse_x = 0, mouse_y = 0;
  Uint32 buttons = 0;
};
test_input fake;

// One cursor per SDL system cursor, made on first use and kept; `tried`
// stops a driver without cursors from being asked again at every change.
struct cursor_cache {
  SDL_Cursor *cursor[SDL_NUM_SYSTEM_CURSORS] = {};
  bool tried[SDL_NUM_SYSTEM_CURSORS] = {};
};
cursor_cache cursors;

// The id last asked for, kept even when the driver has no cursors (the dummy
// driver of the tests).
int cursor_asked = 0;

}   // namespace

void bgi::drop_cursors() {
  if (SDL_WasInit(SDL_INIT_VIDEO))
    for (SDL_Cursor *c : cursors.cursor)
      if (c) SDL_FreeCursor(c);
  cursors = cursor_cache{};
}

/*=== the clock ===*/

namespace {

// What a test puts in place of the user and of time.
struct test_time {
  std::function<void(bgi_wait_kind)> source;   // empty: events come from SDL
  bool clock_set = false;
  Uint64 clock = 0;
};
test_time test;

}   // namespace

Uint64 bgi_ticks() { return test.clock_set ? test.clock : SDL_GetTicks64(); }

void bgi_delay(Uint32 ms) {
  if (!test.clock_set) {
    SDL_Delay(ms);
    return;
  }
  const Uint64 until = test.clock + ms;
  if (!test.source) {
    test.clock = until;
    return;
  }
  // The test's steps go on while the program pauses, until one moves the
  // clock to the end of the pause.
  while (test.clock < until) test.source(bgi_wait_kind::pause);
}

/*=== the queue ===*/

namespace {

int queued_count() { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT); }

// SDL's wait in milliseconds from now until wake_at; -1 for no limit.
int timeout_ms(Uint64 now, Uint64 wake_at) {
  if (wake_at == BGI_NO_TIMER) return -1;
  return static_cast<int>(std::min<Uint64>(wake_at - now, INT_MAX));
}

// Every queued event, taken off the queue in order.
void take_all(std::vector<SDL_Event> &out) {
  const int n = queued_count();
  if (n <= 0) return;
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(n));
  const int got = SDL_PeepEvents(out.data() + at, n, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  out.resize(at + static_cast<size_t>(std::max(got, 0)));
}

// What the waits do with the events they hand out; see bgi_quit_requested,
// bgi_set_quit_window, bgi_keep_window_events and bgi_own_pointer_only.
struct handing_out {
  // The quits handed out whose request is not done with yet. Each SDL_QUIT
  // and each close of the quit window is a quit of its own: a quit signal
  // queues one for every signal, and SDL queues none behind the quit
  // window's close (bgi_set_quit_window).
  int quits_taken = 0;
  Uint32 quit_window = 0;   // SDL id of the window whose close is a quit (SDL never reuses one)
  bool keeping = false;   // window events are kept for the main loop
  std::vector<SDL_Event> kept;
  bool own_pointer_only = false;   // pointer events of other windows are dropped
};
handing_out handed;

bool closes_quit_window(const SDL_Event &e) {
  return e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE && handed.quit_window != 0 &&
         e.window.windowID == handed.quit_window;
}

// The quit window's close, as the quit it stands for.
void as_quit(SDL_Event &e) {
  if (!closes_quit_window(e)) return;
  const Uint32 when = e.common.timestamp;
  e = SDL_Event{};
  e.quit.type = SDL_QUIT;
  e.quit.timestamp = when;
}

// The window of a pointer event (0 when SDL names none); -1 for other events.
int64_t pointer_window(const SDL_Event &e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    default: return -1;
  }
}

// A pointer event of another window than the current one, while only the
// current window's pointer counts: its position means nothing here.
bool foreign_pointer(const SDL_Event &e) {
  if (!handed.own_pointer_only || bgi::current_id < 0) return false;
  const int64_t window = pointer_window(e);
  return window > 0 && window != SDL_GetWindowID(bgi::windows[bgi::current_id].sdl);
}

// Every event a wait or poll takes off the queue passes here once; false
// for one that is dropped instead of handed out.
bool take(SDL_Event &e) {
  if (foreign_pointer(e)) return false;
  as_quit(e);
  if (e.type == SDL_QUIT) handed.quits_taken++;
  if (handed.keeping && e.type == SDL_WINDOWEVENT) handed.kept.push_back(e);
  return true;
}

}   // namespace

void bgi::pump_events() {
  const loss_is_quit going_on;
  SDL_PumpEvents();
}

bool bgi::quit_queued() {
  if (SDL_HasEvent(SDL_QUIT)) return true;
  if (!handed.quit_window) return false;
  std::vector<SDL_Event> windows(
      static_cast<size_t>(std::max(0, SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT))));
  const int n =
      SDL_PeepEvents(windows.data(), static_cast<int>(windows.size()), SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  for (int i = 0; i < n; i++)
    if (closes_quit_window(windows[static_cast<size_t>(i)])) return true;
  return false;
}

bool bgi_quit_requested() { return handed.quits_taken > 0; }
void bgi_clear_quit_request() { handed.quits_taken = 0; }
void bgi_quit_request_done() {
  if (handed.quits_taken > 0) handed.quits_taken--;
}

void bgi_set_quit_window(int id) {
  const bool open = id >= 0 && id < bgi::MAX_WINDOWS && bgi::windows[id].sdl;
  handed.quit_window = open ? SDL_GetWindowID(bgi::windows[id].sdl) : 0;
  // The waits hand its close out as the quit: SDL's own quit behind the
  // close of its last window would be a second one.
  if (handed.quit_window) SDL_SetHintWithPriority(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0", SDL_HINT_OVERRIDE);
  else SDL_ResetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE);
}

void bgi_keep_window_events(bool on) {
  handed.keeping = on;
  if (on || handed.kept.empty()) return;
  std::vector<SDL_Event> events;
  events.swap(handed.kept);
  take_all(events);   // the newer ones, behind the kept
  SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_ADDEVENT, 0, 0);
}

void bgi_drop_window_events() {
  handed.kept.clear();
  bgi::pump_events();
  // The quit window's close stays queued: it is a quit, not news of a window.
  std::vector<SDL_Event> events;
  take_all(events);
  std::erase_if(events, [](const SDL_Event &e) { return e.type == SDL_WINDOWEVENT && !closes_quit_window(e); });
  if (!events.empty()) SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_ADDEVENT, 0, 0);
}

bool bgi_own_pointer_only(bool on) {
  const bool was = handed.own_pointer_only;
  handed.own_pointer_only = on;
  return was;
}

int bgi_pollevent(SDL_Event *ev) {
  const bgi::loss_is_quit going_on;   // SDL's poll pumps
  bgi::queue_signalled_quit();
  SDL_Event e;
  for (;;) {
    if (SDL_PollEvent(&e)) {
      if (!take(e)) continue;
      if (ev) *ev = e;
      return 1;
    }
    // SDL's poll stops at the mark that ends one pump of the system's
    // events, even when events queued since then wait behind it.
    if (queued_count() <= 0) return 0;
  }
}

int bgi_peekevent(SDL_Event *ev) {
  bgi::pump_events();
  bgi::queue_signalled_quit();
  SDL_Event e;
  // What a poll would drop goes now, so that the peek shows what it hands out.
  for (;;) {
    if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) return 0;
    if (!foreign_pointer(e)) break;
    SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  as_quit(e);
  if (ev) *ev = e;
  return 1;
}

void bgi_newest_of_burst(SDL_Event *ev) {
  SDL_Event next;
  while (bgi_peekevent(&next) && next.type == ev->type) bgi_pollevent(ev);
}

/*=== the wait ===*/

int bgi_waitevent(SDL_Event *ev, Uint64 wake_at) {
  for (;;) {
    if (bgi_pollevent(ev)) return 1;
    const Uint64 now = bgi_ticks();
    if (now >= wake_at) return 0;
    if (test.source) {
      test.source(bgi_wait_kind::event);
      continue;
    }
    if (bgi::display_watched()) {
      if (!bgi::sleep_for_input(timeout_ms(now, wake_at))) return 0;
      continue;
    }
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, timeout_ms(now, wake_at))) return 0;
    if (!take(e)) continue;
    if (ev) *ev = e;
    return 1;
  }
}

int bgi_waitinput(Uint64 wake_at) {
  const Uint64 now = bgi_ticks();
  if (now >= wake_at) return 0;
  if (test.source) {
    test.source(bgi_wait_kind::input);
    return 1;
  }
  // Input the caller has not seen yet may already be on its way: the pump
  // queues it and updates the keyboard and mouse state at once.
  const int before = queued_count();
  bgi::pump_events();
  bgi::queue_signalled_quit();
  if (queued_count() > before) return 1;
  if (bgi::display_watched()) {
    // Woken by what the program never sees (a reply, an event SDL keeps to
    // itself), it sleeps again until its limit. A lost display wakes it at
    // once for ever, and no input comes any more: the quit it has queued
    // (or one queued before) ends the caller's loop.
    for (Uint64 t = now; t < wake_at; t = bgi_ticks()) {
      if (!bgi::sleep_for_input(timeout_ms(t, wake_at)) || bgi_display_lost()) return 0;
      bgi::pump_events();
      if (queued_count() > before) return 1;
    }
    return 0;
  }
  // SDL can only wait by taking an event: the queued ones are set aside,
  // the wait takes the next, and all go back in their order.
  std::vector<SDL_Event> kept;
  take_all(kept);
  SDL_Event e;
  const int got = SDL_WaitEventTimeout(&e, timeout_ms(now, wake_at));
  if (got) kept.push_back(e);
  take_all(kept);   // what the wait's own pump queued behind it
  if (!kept.empty()) SDL_PeepEvents(kept.data(), static_cast<int>(kept.size()), SDL_ADDEVENT, 0, 0);
  return got;
}

/*=== the drain of presses ===*/

void bgi_drain_presses(SDL_Event *ev, Uint32 wait_ms) {
  const Uint64 until = bgi_ticks() + wait_ms;
  SDL_Event e;
  while (wait_ms ? bgi_waitevent(&e, until) : bgi_pollevent(&e)) {
    if (ev) *ev = e;
    if (e.type != SDL_KEYDOWN && e.type != SDL_MOUSEBUTTONDOWN) return;
  }
}

/*=== test event source and clock ===*/

void bgi_set_test_source(std::function<void(bgi_wait_kind)> next) { test.source = std::move(next); }

void bgi_set_test_clock(Uint64 ms) {
  test.clock_set = true;
  test.clock = ms;
}

void bgi_advance_test_clock(Uint64 ms) { test.clock += ms; }

void bgi_clear_test_clock() {
  test.clock_set = false;
  test.clock = 0;
}

/*=== input seams ===*/

const Uint8 *bgi_keyboard_state(int *numkeys) {
  if (!fake.keys_set) return SDL_GetKeyboardState(numkeys);
  if (numkeys) *numkeys = SDL_NUM_SCANCODES;
  return fake.keys;
}

SDL_Keymod bgi_modstate() { return fake.mod_set ? static_cast<SDL_Keymod>(fake.mod) : SDL_GetModState(); }

Uint32 bgi_mouse_state(int *x, int *y) {
  if (!fake.mouse_set) return SDL_GetMouseState(x, y);
  if (x) *x = fake.mouse_x;
  if (y) *y = fake.mouse_y;
  return fake.buttons;
}

void bgi_set_test_key(SDL_Scancode code, bool down) {
  fake.keys_set = true;
  if (code >= 0 && code < SDL_NUM_SCANCODES) fake.keys[code] = down ? 1 : 0;
}

void bgi_set_test_modstate(int mod) {
  fake.mod_set = true;
  fake.mod = mod;
}

void bgi_set_test_mouse(int x, int y, Uint32 buttons) {
  fake.mouse_set = true;
  fake.mouse_x = x;
  fake.mouse_y = y;
  fake.buttons = buttons;
}

void bgi_clear_test_input() { fake = test_input{}; }

/*=== cursors ===*/

void bgi_set_cursor(int id) {
  if (id < 0 || id >= SDL_NUM_SYSTEM_CURSORS || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  const bgi::loss_is_quit going_on;
  cursor_asked = id;
  if (!cursors.tried[id]) {
    cursors.tried[id] = true;
    cursors.cursor[id] = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(id));
  }
  if (cursors.cursor[id]) SDL_SetCursor(cursors.cursor[id]);
}

/*=== direct access ===*/

int bgi_current_cursor() { return cursor_asked; }

const uint32_t *bgi_pixels(int *width, int *height) {
  if (width) *width = bgi::cur.width;
  if (height) *height = bgi::cur.height;
  return bgi::cur.pixels;
}
