// The X display under the event waits: its connection, the sleep on it,
// and what ends a session.
//
// Under SDL's X11 driver the waits sleep in poll() on the display's
// connection themselves, never in SDL's own wait. SDL's wait wakes itself
// by events sent to the program's window over a second connection of its
// own, which the program cannot reach: when the X server has gone, such a
// send ends the process in Xlib before anything can be saved. Sleeping here,
// the program never makes SDL send one. After each sleep the waits pump
// SDL's events as before.
//
// The sleep watches the quit signals' pipe as well (quit_signals.cpp), so a
// signal that comes just before it still wakes it. The first window on a
// display catches the quit signals, for a program that has not yet.
//
// The program takes no drops. A window that SDL marks as a drop target
// (XdndAware) gets drag messages from every drag passing over it, and SDL
// reads the drag's types from the source's window: a source that has ended
// by then, or types that are no atoms, leave SDL going on with values it
// never got. So no drop event is ever enabled, and no window is a target;
// and since any client may still send such messages straight to a window,
// they are dropped as Xlib reads them (drag_messages.cpp).
//
// As the display closes (SDL's quit, at the program's exit) the clipboard's
// drains end first: their windows would go with the connection all the
// same, but without the second in which an owner still sending reaches its
// end, and without the deletion that frees one that does not (paste.cpp).
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include "internal.h"
#include "x_clipboard.h"

// Last: Xlib's header of its hooks (XESetCloseDisplay) defines min and max
// as macros.
#include <X11/Xlibint.h>

namespace {

// The display SDL draws on; nullptr under another driver.
Display *watched = nullptr;

// Called by XCloseDisplay while the connection still takes requests (of a
// server that is gone, nothing is asked).
int end_drains_at_close(Display *display, XExtCodes *) {
  if (display == watched && !bgi_display_lost()) bgi::end_drains();
  return 0;
}

}   // namespace

/*=== watching ===*/

void bgi::watch_display(SDL_Window *window) {
  for (const Uint32 type : {SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE})
    SDL_EventState(type, SDL_DISABLE);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  if (info.info.x11.display == watched) return;
  watched = info.info.x11.display;
  keep_session_on(watched);
  drop_drag_messages(watched);
  bgi_catch_quit_signals();
  attach_clipboard(watched);
  if (XExtCodes *codes = XAddExtension(watched)) XESetCloseDisplay(watched, codes->extension, end_drains_at_close);
}

void bgi::forget_display() {
  watched = nullptr;
  keep_session_on(nullptr);
  attach_clipboard(nullptr);
}

bool bgi::display_watched() { return watched != nullptr; }

/*=== the sleep ===*/

bool bgi::sleep_for_input(int timeout_ms) {
  const loss_is_quit going_on;
  // A signal that came since the caller last looked at the queue: its quit,
  // queued now, is what the caller waits for, and with the pipe emptied the
  // poll would sleep on without it.
  if (queue_signalled_quit()) return true;
  // A lost connection reads as ready for ever: the waits hand out a quit in
  // place of sleeping, one at a time.
  if (bgi_display_lost()) {
    if (!SDL_HasEvent(SDL_QUIT)) queue_quit();
    return true;
  }
  // What waits to be sent (an answer to the window manager's ping, the
  // deletion of a piece a drain took) goes now; events that Xlib has read
  // already (while it waited for a reply) are no longer on the connection,
  // and the caller's pump takes them.
  go_on_with_drains();
  XFlush(watched);
  if (XEventsQueued(watched, QueuedAlready) > 0) return true;
  const int signals = bgi_quit_signal_fd();
  pollfd watch[2] = {{ConnectionNumber(watched), POLLIN, 0}, {signals, POLLIN, 0}};
  const int n = poll(watch, signals >= 0 ? 2 : 1, timeout_ms);
  // A byte whose signal was queued already would wake every sleep after.
  if (watch[1].revents & POLLIN) empty_quit_signal_pipe();
  return queue_signalled_quit() || n != 0;
}
