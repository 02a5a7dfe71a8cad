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
// from, but the session still holds what the user did. Once Xlib has met
// the loss, every later call on the display returns at once, except Xlib's
// waits for an event (XIfEvent, XNextEvent, XWindowEvent, XMaskEvent):
// they loop for ever. SDL waits so for the server's answer as it shows,
// hides or destroys a window (MapNotify, UnmapNotify), and closes its
// second connection as it quits with Xlib's own end of the process
// (status 1). So where the loss is met decides what follows:
// - inside a call of the library's own that goes on from it (the waits'
//   pumps and sleep, presenting, the cursor, the clipboard), which holds a
//   loss_is_quit while it runs: the display is marked lost, Xlib's exit is
//   replaced by a return, and the waits hand out a quit; the program saves
//   and ends as at a SIGTERM, with no drawing, and the library calls no SDL
//   function that could wait on the server from then on;
// - anywhere else (inside SDL's show, hide, destroy or quit, on SDL's
//   second connection), where a return would loop or end the process
//   unsaved: the handler ends the session itself, through the end the
//   program gave (bgi_set_session_end), which saves what the session holds
//   and ends the process with status 0.
//
// A loss met in a write: when the server has closed the connection, the
// kernel sends SIGPIPE with the write's failure, and that signal would end
// the process at once, before Xlib could see the loss. The library ignores
// SIGPIPE, so the write fails and the loss is met as above. (The program
// gives the programs it starts the default back.)
//
// Both handlers are put in place as the library is loaded, so before any
// SDL_Init: SDL's own error handler, set as its video starts, passes what
// it does not handle on to this one, and SDL puts this one back as it
// quits. So is SIGPIPE ignored, before the display is opened.
#include <X11/Xlib.h>
#include <bitset>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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

// Where the loss is met: inside a loss_is_quit (going_on > 0), and the
// program's end of the session.
struct loss_response {
  int going_on = 0;
  void (*session_end)() = nullptr;
};
loss_response response;

[[noreturn]] void end_session() {
  // Taken before it runs: a loss met again inside it (on SDL's other
  // connection) ends the process rather than start a second save.
  void (*end)() = response.session_end;
  response.session_end = nullptr;
  if (end) end();
  exit(0);
}

int connection_lost(Display *display) {
  if (!kept.lost) {
    // A save follows only while the program has given its end of the
    // session: before it (start-up, or the box of a display too small,
    // which holds nothing of the user's) and once the exit's own save has
    // begun, the process only ends.
    fputs(response.session_end ? "The connection to the X server is lost: the program saves the session and ends\n"
                               : "The connection to the X server is lost: the program ends\n",
          stderr);
    fflush(stderr);
  }
  // Whichever connection met it, the server is gone: from now on the boxes
  // say their texts on the console.
  kept.lost = true;
  if (display == kept.display && response.going_on > 0) return 0;
  end_session();
}

void go_on_without(Display *, void *) {}

__attribute__((constructor)) void keep_the_session_through_x_errors() {
  XSetErrorHandler(say_once_and_go_on);
  XSetIOErrorHandler(connection_lost);
  signal(SIGPIPE, SIG_IGN);
}

}   // namespace

void bgi::keep_session_on(Display *display) {
  kept = {display, false};
  if (display) XSetIOErrorExitHandler(display, go_on_without, nullptr);
}

bgi::loss_is_quit::loss_is_quit() { response.going_on++; }
bgi::loss_is_quit::~loss_is_quit() { response.going_on--; }

bool bgi_display_lost() { return kept.lost; }

void bgi_set_session_end(void (*end)()) { response.session_end = end; }
