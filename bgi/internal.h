// What the files of the graphics library share with each other; nothing here
// is visible outside libSDL_bgi.so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#include "graphics.h"

#pragma GCC visibility push(hidden)

namespace bgi {

constexpr int MAX_WINDOWS = 16;

struct window_slot {
  SDL_Window *sdl = nullptr;   // nullptr: slot free
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;   // the framebuffer, width * height ARGB, rows from the top
};

// The hot state of every pixel write (declared in graphics.h, since the
// inline _putpixel reads it).
inline constexpr bgi_draw_state &cur = bgi_draw;
extern window_slot windows[MAX_WINDOWS];
extern int current_id;   // -1 when no window is current

// Points `cur` at window `id` (or at nothing when id < 0).
void select_window(int id);
// Forgets the cached cursors; frees them only while SDL video is still up.
void drop_cursors();

/*=== the X display (x_display.cpp) ===*/
// Under SDL's X11 driver, the display of a new window is watched from then
// on: the waits sleep on its connection, quit signals are caught, and the
// clipboard is served through it. Every window is made no drop target.
void watch_display(SDL_Window *window);
void forget_display();   // SDL has quit: its display is gone
bool display_watched();
// The display whose lost connection is a quit rather than Xlib's end of the
// process (x_errors.cpp); nullptr: none.
void keep_session_on(struct _XDisplay *display);
// Drops every drag-and-drop (Xdnd) message to the display's windows, and
// every SelectionNotify of type None (which SDL would take as a drop's
// data), as Xlib reads it, before SDL could handle it; those Xlib has read
// already go from its queue now (drag_messages.cpp).
void drop_drag_messages(struct _XDisplay *display);
// Held around the library's own calls that reach the X server and never
// wait there for an event (the waits' pumps and sleep, presenting, the
// cursor, the clipboard): a lost connection met meanwhile marks the display
// lost, and Xlib returns to the call, which goes on; the waits then hand out
// a quit. Met anywhere else, the loss ends the session (x_errors.cpp).
struct loss_is_quit {
  loss_is_quit();
  ~loss_is_quit();
  loss_is_quit(const loss_is_quit &) = delete;
  loss_is_quit &operator=(const loss_is_quit &) = delete;
};
// Sleeps until the watched display has something to read, a quit signal
// comes, or timeout_ms have passed (-1: no limit); false only at the time
// limit. A quit signal that came before the call is queued and ends it at
// once, as does a lost display, which queues a quit.
bool sleep_for_input(int timeout_ms);

// Whether a quit waits in the queue (an SDL_QUIT, or the quit window's
// close): a wait of the library's own ends on it (input.cpp).
bool quit_queued();
// SDL's pump of the system's events, where a lost connection is a quit.
void pump_events();

/*=== the quit signals (quit_signals.cpp) ===*/
// Queues an SDL_QUIT for each quit signal (SIGTERM, SIGINT, SIGHUP) that
// came since the last look, once SDL's events run; true when it queued any.
bool queue_signalled_quit();
// Queues one SDL_QUIT.
void queue_quit();
// Reads every byte the handler has written to the quit signals' pipe
// (bgi_quit_signal_fd), so that the pipe wakes no sleep until the next
// signal; the signals' count is left to queue_signalled_quit.
void empty_quit_signal_pipe();
// Whether a quit signal has come that no wait has queued as a quit yet.
bool quit_signal_pending();

/*=== the clipboard (clipboard.cpp) ===*/
// The display the clipboard is served on (nullptr: SDL's own clipboard).
void attach_clipboard(struct _XDisplay *display);

inline bool inside(int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(cur.width) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(cur.height);
}

}   // namespace bgi

#pragma GCC visibility pop
