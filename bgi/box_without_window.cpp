// SDL's message box for a program that has no window to show its own in
// (the display too small for it), which a quit signal still ends.
#include <SDL2/SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "internal.h"

namespace {

// What the box's window is given as it first shows, in the box's own
// process alone: the class and the icon of the program's windows.
struct box_identity {
  bool armed = false;
  std::string window_class;
  std::vector<unsigned long> icon;   // _NET_WM_ICON: width, height, the pixels (32-bit items as longs)
  // Set once the box's window is shown, in memory that SDL's child shares
  // with ours: SDL tells a box that showed but whose X server ended as a
  // failure, as one that could not show.
  int *shown = nullptr;
};
box_identity identity;

void give_identity(Display *display, Window window) {
  identity.armed = false;
  if (identity.shown) *identity.shown = 1;
  if (!identity.window_class.empty()) {
    // The name and the class alike, as SDL gives the program's windows.
    XClassHint hint{identity.window_class.data(), identity.window_class.data()};
    XSetClassHint(display, window, &hint);
  }
  if (!identity.icon.empty()) {
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(identity.icon.data()),
                    static_cast<int>(identity.icon.size()));
  }
}

// Whether the X server has none of the core fonts SDL draws its box with
// (the pattern of SDL's X11 box): SDL then shows no box, and its reason
// tells only of what it tried next (zenity). False without a display.
bool no_fonts_for_the_box() {
  Display *display = XOpenDisplay(nullptr);
  if (!display) return false;
  int count = 0;
  char **names = XListFonts(display, "-*-*-medium-r-normal--*-120-*-*-*-*-*-*", 1, &count);
  if (names) XFreeFontNames(names);
  XCloseDisplay(display);
  return count == 0;
}

// The box's child: SDL's box, with the program's identity once it shows.
// Ends with 0 when the box showed, 1 when it could not.
[[noreturn]] void show_box(const char *title, const char *text) {
  // SDL draws the texts with the X server's fonts in the locale it takes
  // from the environment: in one that is not installed or not UTF-8, the
  // Greek would show as nothing or as Latin letters.
  setenv("LC_ALL", "C.UTF-8", 1);
  identity.armed = true;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) == 0 || *identity.shown) _exit(0);
  const std::string reason = SDL_GetError();
  if (no_fonts_for_the_box())
    fprintf(stderr,
            "The box could not be shown: the X server has no core fonts to draw it with (install xfonts-base); %s\n",
            reason.c_str());
  else fprintf(stderr, "The box could not be shown: %s\n", reason.c_str());
  fflush(stderr);
  _exit(1);
}

}   // namespace

// SDL's box sets neither a class nor an icon on its window, and takes none
// it could be given: a desktop could not tie it to the program. Its window
// is shown by the one XMapRaised of SDL's box code, which comes here before
// Xlib's own, as the library is loaded ahead of Xlib: in the box's process
// the window gets the program's class and icon before it is mapped, when a
// window manager reads them. Every other call (SDL's own windows, in the
// program) goes on to Xlib unchanged.
extern "C" int XMapRaised(Display *display, Window window) {
  using map_raised = int (*)(Display *, Window);
  static const auto xlib = reinterpret_cast<map_raised>(dlsym(RTLD_NEXT, "XMapRaised"));
  if (identity.armed) give_identity(display, window);
  return xlib ? xlib(display, window) : 0;
}

namespace {

// SDL shows its box under X from a child process of its own, and waits for
// that child's end in waitpid, which no quit signal interrupts: called
// here, a SIGTERM at logout would be counted and the box would stay. So the
// box is asked for from a child of ours that leads a process group, with
// SDL's child in it; this process waits on the group's end and on the quit
// signals' pipe together, and a quit ends the whole group. SIGKILL: the box
// holds nothing to save, and it reaches the box however its signals stand.
// false when the box could not be shown.
bool run_box(const char *title, const char *text) {
  // Open in the box's processes alone: it reads as ended once all of them
  // have ended.
  int box_open[2];
  if (pipe2(box_open, O_CLOEXEC) != 0) return false;
  const pid_t box = fork();
  if (box < 0) {
    close(box_open[0]);
    close(box_open[1]);
    return false;
  }
  if (box == 0) {
    setpgid(0, 0);
    close(box_open[0]);
    show_box(title, text);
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
  int status = 0;
  while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
  }
  return quit || !WIFEXITED(status) || WEXITSTATUS(status) == 0;
}

}   // namespace

bool bgi_box_without_window(const char *title, const char *text, const char *window_class, const uint32_t *icon) {
  if (bgi::quit_signal_pending()) return true;
  identity.window_class = window_class ? window_class : "";
  identity.icon.clear();
  if (icon && icon[0] > 0 && icon[1] > 0 && icon[0] <= 4096 && icon[1] <= 4096) {
    identity.icon.assign(icon, icon + 2 + static_cast<size_t>(icon[0]) * icon[1]);
  }
  // Without memory to share, a box whose X server ends is told as one that
  // could not show.
  static int shown_here = 0;
  void *shared = mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  identity.shown = shared != MAP_FAILED ? static_cast<int *>(shared) : &shown_here;
  *identity.shown = 0;
  const bool shown = run_box(title, text);
  if (shared != MAP_FAILED) munmap(shared, sizeof(int));
  identity.shown = nullptr;
  return shown;
}
