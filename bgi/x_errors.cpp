// X errors that only say that the window a reply was meant for has gone.
//
// SDL answers other programs through their windows: the clipboard's text
// goes to the window of the program that pastes it (a property written
// there, then an event sent to it). It also wakes its own event wait by an
// event sent to the program's window over a second connection, which the X
// server may read only after the main connection has closed that window at
// exit. When the window is gone first (the pasting program quit at once),
// the server answers BadWindow, and Xlib's default handler prints it and
// ends the process with status 1: in the middle of a session, without the
// exit save. Such an error has nothing left to do and is dropped; every
// other goes on to the handler that was in place.
//
// The handler is put in place as the library is loaded, so before any
// SDL_Init: SDL's own handler, set as its video starts, passes what it does
// not handle on to this one, and SDL puts this one back before it closes
// its connections, where the wake-up's error shows.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler next_handler = nullptr;

int drop_replies_to_gone_windows(Display *display, XErrorEvent *error) {
  const bool reply = error->request_code == X_SendEvent || error->request_code == X_ChangeProperty;
  if (error->error_code == BadWindow && reply) return 0;
  return next_handler ? next_handler(display, error) : 0;
}

__attribute__((constructor)) void keep_x_errors_of_gone_windows() {
  next_handler = XSetErrorHandler(drop_replies_to_gone_windows);
}

}   // namespace
