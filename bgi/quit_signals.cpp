// The quit signals: SIGTERM, SIGINT and SIGHUP (the terminal the program
// was started from closed, a logout).
//
// Each is a quit from the call to bgi_catch_quit_signals on: the program
// makes it at the first step of its start-up, before SDL starts (else the
// first window makes it). Before it, while the system still loads the
// program and its libraries and runs their constructors, a quit signal
// ends the process by its default action. The handler counts every signal
// and writes a byte to a pipe that the event waits' sleep watches beside
// the X connection (x_display.cpp), so a signal that comes just before the
// sleep still wakes it. The next wait or poll queues an
// SDL_QUIT for each signal counted: two that come together are two quits.
// Those that come before SDL's events start stay counted for the first look
// after. A signal ignored when the program started (nohup) stays ignored.
//
// SDL sets handlers of its own for SIGTERM and SIGINT as its events start,
// but only where it finds the default, and as it quits takes back only its
// own: set before SDL starts, these stay through every start and quit of
// it. A program whose first window catches them has SDL's replaced by
// these, which SDL then leaves alone too.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include "internal.h"

namespace {

constexpr int quit_signals[] = {SIGTERM, SIGINT, SIGHUP};

// The quit signals' pipe: [0] watched by the sleep, [1] written by the handler.
int signal_pipe[2] = {-1, -1};
// The process whose handlers these are: a child of it between its fork and
// its exec runs them too.
pid_t catching_process = 0;
// Counted by the handler (on whichever thread the signal reaches), and of
// those, the ones queued as quits (by the waits, on the program's thread).
std::atomic<unsigned> quit_signals_caught{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "counted inside a signal handler");
unsigned quit_signals_queued = 0;

void note_quit_signal(int sig) {
  const int saved = errno;
  if (getpid() != catching_process) {
    // A child not yet the program it starts (a probe, a dialog): the
    // signal ends it as it would end that program, and leaves our count
    // and our pipe alone.
    signal(sig, SIG_DFL);
    raise(sig);   // comes as the handler returns
    errno = saved;
    return;
  }
  quit_signals_caught.fetch_add(1);
  if (signal_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(signal_pipe[1], &byte, 1);
  }
  errno = saved;
}

}   // namespace

void bgi_catch_quit_signals() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  catching_process = getpid();
  if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) signal_pipe[0] = signal_pipe[1] = -1;
  struct sigaction action = {};
  action.sa_handler = note_quit_signal;
  sigemptyset(&action.sa_mask);
  for (const int sig : quit_signals) sigaddset(&action.sa_mask, sig);
  action.sa_flags = SA_RESTART;   // a write or read under way goes on; the sleep's poll still wakes
  for (const int sig : quit_signals) {
    struct sigaction now = {};
    if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
}

/*=== the quits of the signals ===*/

int bgi_quit_signal_fd() { return signal_pipe[0]; }

void bgi::empty_quit_signal_pipe() {
  char bytes[64];
  while (signal_pipe[0] >= 0 && read(signal_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

void bgi::queue_quit() {
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

bool bgi::quit_signal_pending() { return quit_signals_caught.load() != quit_signals_queued; }

bool bgi::queue_signalled_quit() {
  if (quit_signals_caught.load() == quit_signals_queued) return false;
  // Before SDL's events start there is no queue to put them in.
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  // The pipe is emptied before the count is read, so that no signal's byte
  // goes without its quit; a signal counted here whose byte comes later
  // wakes a sleep once for nothing.
  empty_quit_signal_pipe();
  const unsigned caught = quit_signals_caught.load();
  for (; quit_signals_queued != caught; quit_signals_queued++) queue_quit();
  return true;
}

bool bgi_quit_waiting() {
  bgi::queue_signalled_quit();
  return bgi::quit_queued();
}
