// The one event poll, the keyboard/modifier/mouse seams and the cursors.
#include <atomic>
#include <cstring>
#include "internal.h"

namespace {

// How long one empty poll waits for an event, in milliseconds.
constexpr int IDLE_WAIT_MS = 4;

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
// driver of the tests); atomic because a test's helper thread reads it while
// a modal loop sets it.
std::atomic<int> cursor_asked{0};

}  // namespace

void bgi::drop_cursors() {
  if (SDL_WasInit(SDL_INIT_VIDEO))
    for (SDL_Cursor *c : cursors.cursor)
      if (c) SDL_FreeCursor(c);
  cursors = cursor_cache{};
}

/*=== event poll ===*/

int bgi_pollevent(SDL_Event *ev) {
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, IDLE_WAIT_MS)) {
    if (ev) *ev = e;
    return 1;
  }
  return 0;
}

/*=== input seams ===*/

const Uint8 *bgi_keyboard_state(int *numkeys) {
  if (!fake.keys_set) return SDL_GetKeyboardState(numkeys);
  if (numkeys) *numkeys = SDL_NUM_SCANCODES;
  return fake.keys;
}

SDL_Keymod bgi_modstate() {
  return fake.mod_set ? static_cast<SDL_Keymod>(fake.mod) : SDL_GetModState();
}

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
