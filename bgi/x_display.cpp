// The X display under the event waits: its connection, the quit signals and
// what ends a session; and SDL's message box for a program with no window.
//
// Under SDL's X11 driver the waits sleep in poll() on the display's
// connection themselves, never in SDL's own wait. SDL's wait wakes itself
// by events sent to the program's window over a second connection of its
// own, which the program cannot reach: when the X server has gone, such a
// send ends the process in Xlib before anything can be saved. Sleeping here,
// the program never makes SDL send one. After each sleep the waits pump
// SDL's events as before.
//
// SIGTERM, SIGINT and SIGHUP (the terminal the program was started from
// closed, a logout) are each a quit, from the program's first step on
// (bgi_catch_quit_signals), before SDL starts, or else from the first
// window on. The handler counts every signal and writes a byte to a pipe
// that the sleep watches as well, so a signal that comes just before the
// sleep still wakes it. The next wait or poll queues an SDL_QUIT for each
// signal counted: two that come together are two quits. Those that come
// before SDL's events start stay counted for the first look after. A
// signal ignored when the program started (nohup) stays ignored.
//
// The program takes no drops. A window that SDL marks as a drop target
// (XdndAware) gets drag messages from every drag passing over it, and SDL
// reads the drag's types from the source's window: a source that has ended
// by then, or types that are no atoms, leave SDL going on with values it
// never got. So no drop event is ever enabled, and no window is a target;
// and since any client may still send such messages straight to a window,
// they are dropped as Xlib reads them (drag_messages.cpp).
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include "internal.h"

namespace {

// The display SDL draws on; nullptr under another driver.
Display *watched = nullptr;

/*=== the quit signals ===*/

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

// A quit signal has come that no wait has queued as a quit yet.
bool quit_signal_pending() { return quit_signals_caught.load() != quit_signals_queued; }

void empty_signal_pipe() {
  char bytes[64];
  while (signal_pipe[0] >= 0 && read(signal_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

void queue_quit() {
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

}   // namespace

void bgi_catch_quit_signals() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  catching_process = getpid();
  // SDL's own handlers of SIGTERM and SIGINT, set as it starts where none
  // is set yet, queue their quit only as SDL pumps, and so may wait for the
  // next X event when the signal comes between a pump and the sleep: it
  // sets none.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
}

void bgi::forget_display() {
  watched = nullptr;
  keep_session_on(nullptr);
  attach_clipboard(nullptr);
}

bool bgi::display_watched() { return watched != nullptr; }

/*=== quit signals and the sleep ===*/

int bgi_quit_signal_fd() { return signal_pipe[0]; }

bool bgi_quit_waiting() {
  bgi::queue_signalled_quit();
  return bgi::quit_queued();
}

bool bgi::queue_signalled_quit() {
  if (quit_signals_caught.load() == quit_signals_queued) return false;
  // Before SDL's events start there is no queue to put them in.
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  // The pipe is emptied before the count is read, so that no signal's byte
  // goes without its quit; a signal counted here whose byte comes later
  // wakes a sleep once for nothing.
  empty_signal_pipe();
  const unsigned caught = quit_signals_caught.load();
  for (; quit_signals_queued != caught; quit_signals_queued++) queue_quit();
  return true;
}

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
  // What waits to be sent (an answer to the window manager's ping) goes
  // now; events that Xlib has read already (while it waited for a reply)
  // are no longer on the connection, and the caller's pump takes them.
  XFlush(watched);
  if (XEventsQueued(watched, QueuedAlready) > 0) return true;
  pollfd watch[2] = {{ConnectionNumber(watched), POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
  const int n = poll(watch, signal_pipe[0] >= 0 ? 2 : 1, timeout_ms);
  // A byte whose signal was queued already would wake every sleep after.
  if (watch[1].revents & POLLIN) empty_signal_pipe();
  return queue_signalled_quit() || n != 0;
}

/*=== a box with no window ===*/

// SDL shows its box under X from a child process of its own, and waits for
// that child's end in waitpid, which no quit signal interrupts: called
// here, a SIGTERM at logout would be counted and the box would stay. So the
// box is asked for from a child of ours that leads a process group, with
// SDL's child in it; this process waits on the group's end and on the quit
// signals' pipe together, and a quit ends the whole group. SIGKILL: the box
// holds nothing to save, and it reaches the box however its signals stand.
bgi_box_end bgi_box_without_window(const char *title, const char *text) {
  if (quit_signal_pending()) return bgi_box_end::quit;
  // Open in the box's processes alone: it reads as ended once all of them
  // have ended.
  int box_open[2];
  if (pipe2(box_open, O_CLOEXEC) != 0) return bgi_box_end::not_shown;
  const pid_t box = fork();
  if (box < 0) {
    close(box_open[0]);
    close(box_open[1]);
    return bgi_box_end::not_shown;
  }
  if (box == 0) {
    setpgid(0, 0);
    close(box_open[0]);
    // SDL draws the texts with the X server's fonts in the locale it takes
    // from the environment: in one that is not installed or not UTF-8, the
    // Greek would show as nothing or as Latin letters.
    setenv("LC_ALL", "C.UTF-8", 1);
    _exit(SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) == 0 ? 0 : 1);
  }
  setpgid(box, box);   // as the child does: the group exists whichever runs first
  close(box_open[1]);
  pollfd watch[2] = {{box_open[0], POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
  bool quit = false;
  while (!quit) {
    if (poll(watch, signal_pipe[0] >= 0 ? 2 : 1, -1) < 0 && errno != EINTR) break;
    if (watch[0].revents != 0) break;   // the box is closed
    // Emptied before the count is read, as the event waits do: a byte
    // whose signal was counted already would wake every poll after.
    if (watch[1].revents & POLLIN) empty_signal_pipe();
    quit = quit_signal_pending();
  }
  // The group's id is the child's own process id, which nothing else can
  // take before the child is reaped: nothing else of the user's is reached.
  if (quit) kill(-box, SIGKILL);
  // Until every process of the box has ended, SDL's child too, which is not
  // ours to wait for: none is left running once this returns.
  char none = 0;
  while (read(box_open[0], &none, 1) < 0 && errno == EINTR) {
  }
  close(box_open[0]);
  int status = 0;
  while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
  }
  if (quit) return bgi_box_end::quit;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? bgi_box_end::closed : bgi_box_end::not_shown;
}
