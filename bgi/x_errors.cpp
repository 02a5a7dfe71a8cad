// X errors, and the loss of the connection to the X server.
//
// Xlib's default handlers end the process with status 1, in the middle of a
// session and without the exit save. Other programs on the display cause
// errors in our requests at will: a program that asks for the clipboard and
// quits before the answer (BadWindow), one that names an atom that is none
// (BadAtom), a drag source that ends before its types are read. None of
// them is the program's to die of: every error is dropped, and each kind
// (an error code with the request that met it) is said once on the console.
//
// A lost connection (the X server ended, at a logout) is no error to go on
// from, but the session still holds what the user did. On the display the
// program draws on (given by x_display.cpp as it starts to watch it) the
// loss is noted, Xlib's exit after it is replaced by a return (every later
// call on the display then returns at once), and the waits hand out a quit:
// the program saves and ends as at a SIGTERM, with no drawing.
//
// Both handlers are put in place as the library is loaded, so before any
// SDL_Init: SDL's own error handler, set as its video starts, passes what
// it does not handle on to this one, and SDL puts this one back as it
// quits.
#include <X11/Xlib.h>
#include <bitset>
#include <cstdio>
#include "internal.h"

namespace {

struct kept_display {
  Display *display = nullptr;   // the display the program draws on
  bool lost = false;   // its connection broke
};
kept_display kept;

// The kinds of error said so far: error code * 256 + major request code.
std::bitset<256 * 256> said;

int say_once_and_go_on(Display *display, XErrorEvent *error) {
  const size_t kind = static_cast<size_t>(error->error_code) * 256 + error->request_code;
  if (said.test(kind)) return 0;
  said.set(kind);
  // The error's name from Xlib's own table: no request goes to the server.
  char name[80] = "";
  XGetErrorText(display, error->error_code, name, sizeof name);
  fprintf(stderr, "X error %s (request %d.%d) in the program's request, ignored: the session goes on\n", name,
          error->request_code, error->minor_code);
  fflush(stderr);
  return 0;
}

int connection_lost(Display *display) {
  if (display == kept.display && kept.lost) return 0;   // said already
  if (display == kept.display) kept.lost = true;
  fputs("The connection to the X server is lost: the program saves the session and ends\n", stderr);
  fflush(stderr);
  return 0;
}

void go_on_without(Display *, void *) {}

__attribute__((constructor)) void keep_the_session_through_x_errors() {
  XSetErrorHandler(say_once_and_go_on);
  XSetIOErrorHandler(connection_lost);
}

}   // namespace

void bgi::keep_session_on(Display *display) {
  kept = {display, false};
  if (display) XSetIOErrorExitHandler(display, go_on_without, nullptr);
}

bool bgi_display_lost() { return kept.lost; }
