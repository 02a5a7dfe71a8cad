// SDL's message box for a program that has no window to show its own in
// (the display too small for it), which a quit signal still ends.
#include <SDL2/SDL.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include "internal.h"

// SDL shows its box under X from a child process of its own, and waits for
// that child's end in waitpid, which no quit signal interrupts: called
// here, a SIGTERM at logout would be counted and the box would stay. So the
// box is asked for from a child of ours that leads a process group, with
// SDL's child in it; this process waits on the group's end and on the quit
// signals' pipe together, and a quit ends the whole group. SIGKILL: the box
// holds nothing to save, and it reaches the box however its signals stand.
void bgi_box_without_window(const char *title, const char *text) {
  if (bgi::quit_signal_pending()) return;
  // Open in the box's processes alone: it reads as ended once all of them
  // have ended.
  int box_open[2];
  if (pipe2(box_open, O_CLOEXEC) != 0) return;
  const pid_t box = fork();
  if (box < 0) {
    close(box_open[0]);
    close(box_open[1]);
    return;
  }
  if (box == 0) {
    setpgid(0, 0);
    close(box_open[0]);
    // SDL draws the texts with the X server's fonts in the locale it takes
    // from the environment: in one that is not installed or not UTF-8, the
    // Greek would show as nothing or as Latin letters.
    setenv("LC_ALL", "C.UTF-8", 1);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
    _exit(0);
  }
  setpgid(box, box);   // as the child does: the group exists whichever runs first
  close(box_open[1]);
  pollfd watch[2] = {{box_open[0], POLLIN, 0}, {bgi_quit_signal_fd(), POLLIN, 0}};
  bool quit = false;
  while (!quit) {
    if (poll(watch, watch[1].fd >= 0 ? 2 : 1, -1) < 0 && errno != EINTR) break;
    if (watch[0].revents != 0) break;   // the box is closed
    // Emptied before the count is read, as the event waits do: a byte
    // whose signal was counted already would wake every poll after.
    if (watch[1].revents & POLLIN) bgi::empty_quit_signal_pipe();
    quit = bgi::quit_signal_pending();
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
  while (waitpid(box, nullptr, 0) < 0 && errno == EINTR) {
  }
}
