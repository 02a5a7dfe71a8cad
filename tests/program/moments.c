/* Stand-ins preloaded into the program by the tests that need an outside
 * event at one exact moment of its own (program/lib.sh, at_moments). Each
 * is armed by a file that the test makes when the moment may come, and
 * acts once in a process; unarmed, each is the real call. The signals one
 * raises are those whose numbers the arming file holds, in their order
 * (one SIGTERM when it holds none): two or more raised at one moment come
 * before the program can take the first.
 *
 * SDL_PeepEvents: with KALV_TEST_TERM_AT_LOOK naming a file, the first count
 * of the whole queue made while that file exists (the look of the event
 * waits at the queue, after they pumped and before they sleep) raises its
 * signals first: they come after the wait's own look at the quit signals.
 *
 * SDL_Init: with KALV_TEST_SIGNAL_AT_SDL_INIT naming a file that exists,
 * its signals are raised before SDL starts.
 *
 * fork: with KALV_TEST_SIGNAL_AT_FORK naming a file that exists, the first
 * fork (the program's first outside program: its keyboard-layout probe at
 * start-up) raises its signals in the parent as soon as the child is made,
 * before anything of the child is read or waited for.
 *
 * poll: with KALV_TEST_HOLD_WRITE naming a folder that holds the FIFO
 * "held", the first poll that finds a descriptor writable, and nothing to
 * read on it, is held before it returns (libxcb polls the X connection so
 * before each write): it writes a line into "held", then waits for a line
 * from the FIFO "release" of the same folder, and returns what it found.
 * The test ends the X server meanwhile: the write that follows meets the
 * closed connection.
 *
 * flock: with KALV_TEST_TERM_AT_HELD_LOCK naming a file, the first try that
 * finds a lock held by another (EWOULDBLOCK) while that file exists raises
 * SIGTERM after it: a save that meets another run's live save marker gets
 * a quit signal as it begins to wait for that save.
 *
 * write: with KALV_TEST_HOLD_TEMPORARY naming a folder that holds the FIFO
 * "held", the first write to a temporary file of the program's writer (a
 * name that holds ".kalv-tmp-") is held before it is made, as poll's
 * above: the test sends its signals to an export whose temporary file is
 * made and named, its text under way.
 *
 * XGetWindowProperty and SDL_Quit: with KALV_TEST_HOLD_PASTE naming a
 * folder that holds the FIFO "held", the first read that deletes the
 * property it reads, and finds 8-bit data there (a paste taking the first
 * piece of a text sent in pieces, or a text whole), is held after it as
 * poll's is, through the FIFOs "held" and "release" of that folder; and
 * so is the first SDL_Quit after it (the program's end, before its display
 * closes). Between the two the test has the owner stopped, and the quit
 * sent, so that the paste ends as the owner still sends. */
#define _GNU_SOURCE
#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

/* Raises the signals whose numbers the file at path holds, in order; one
 * SIGTERM when it holds none. errno is kept. */
static void raise_listed(const char *path) {
  const int saved = errno;
  int raised = 0, sig;
  FILE *f = fopen(path, "re");
  if (f) {
    while (fscanf(f, "%d", &sig) == 1) {
      raise(sig);
      raised++;
    }
    fclose(f);
  }
  if (!raised) raise(SIGTERM);
  errno = saved;
}

/* Whether the variable names a file that exists now. */
static int armed_by(const char *variable) {
  const char *file = getenv(variable);
  return file && access(file, F_OK) == 0;
}

int SDL_PeepEvents(SDL_Event *events, int numevents, SDL_eventaction action, Uint32 minType, Uint32 maxType) {
  static int (*real_peep)(SDL_Event *, int, SDL_eventaction, Uint32, Uint32);
  static int raised;
  if (!real_peep)
    real_peep = (int (*)(SDL_Event *, int, SDL_eventaction, Uint32, Uint32))dlsym(RTLD_NEXT, "SDL_PeepEvents");
  const char *armed = getenv("KALV_TEST_TERM_AT_LOOK");
  if (!raised && armed && !events && numevents == 0 && action == SDL_PEEKEVENT && minType == SDL_FIRSTEVENT &&
      maxType == SDL_LASTEVENT && access(armed, F_OK) == 0) {
    raised = 1;
    raise_listed(armed);
  }
  return real_peep ? real_peep(events, numevents, action, minType, maxType) : -1;
}

int SDL_Init(Uint32 flags) {
  static int (*real_init)(Uint32);
  static int raised;
  if (!real_init) real_init = (int (*)(Uint32))dlsym(RTLD_NEXT, "SDL_Init");
  if (!raised && armed_by("KALV_TEST_SIGNAL_AT_SDL_INIT")) {
    raised = 1;
    raise_listed(getenv("KALV_TEST_SIGNAL_AT_SDL_INIT"));
  }
  return real_init ? real_init(flags) : -1;
}

pid_t fork(void) {
  static pid_t (*real_fork)(void);
  static int raised;
  if (!real_fork) real_fork = (pid_t(*)(void))dlsym(RTLD_NEXT, "fork");
  if (!real_fork) {
    errno = ENOSYS;
    return -1;
  }
  const pid_t pid = real_fork();
  if (pid > 0 && !raised && armed_by("KALV_TEST_SIGNAL_AT_FORK")) {
    raised = 1;
    raise_listed(getenv("KALV_TEST_SIGNAL_AT_FORK"));
  }
  return pid;
}

/* Whether a descriptor was found writable and not readable. */
static int only_writable(const struct pollfd *fds, nfds_t n) {
  for (nfds_t i = 0; i < n; i++)
    if ((fds[i].events & POLLOUT) && fds[i].revents == POLLOUT) return 1;
  return 0;
}

/* Opens a FIFO, again when a signal (the test's quit, sent while the
 * program is held) interrupts the wait for its other end. */
static int open_fifo(const char *path, int flags) {
  int fd;
  while ((fd = open(path, flags | O_CLOEXEC)) < 0 && errno == EINTR) {
  }
  return fd;
}

/* Says "held" through the FIFO, and waits for the line of "release". */
static void hold(const char *folder) {
  char path[PATH_MAX];
  snprintf(path, sizeof path, "%s/held", folder);
  int fd = open_fifo(path, O_WRONLY);
  if (fd >= 0) {
    const ssize_t said = write(fd, "held\n", 5);
    (void)said;
    close(fd);
  }
  snprintf(path, sizeof path, "%s/release", folder);
  fd = open_fifo(path, O_RDONLY);
  if (fd < 0) return;
  char line[16];
  while (read(fd, line, sizeof line) < 0 && errno == EINTR) {
  }
  close(fd);
}

int poll(struct pollfd *fds, nfds_t n, int timeout) {
  static int (*real_poll)(struct pollfd *, nfds_t, int);
  static int held;
  if (!real_poll) real_poll = (int (*)(struct pollfd *, nfds_t, int))dlsym(RTLD_NEXT, "poll");
  if (!real_poll) {
    errno = ENOSYS;
    return -1;
  }
  const int found = real_poll(fds, n, timeout);
  const char *folder = getenv("KALV_TEST_HOLD_WRITE");
  if (!held && folder && found > 0 && only_writable(fds, n)) {
    char armed[PATH_MAX];
    snprintf(armed, sizeof armed, "%s/held", folder);
    if (access(armed, F_OK) == 0) {
      held = 1;
      const int saved = errno;
      hold(folder);
      errno = saved;
    }
  }
  return found;
}

int flock(int fd, int operation) {
  static int (*real_flock)(int, int);
  static int raised;
  if (!real_flock) real_flock = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
  if (!real_flock) {
    errno = ENOSYS;
    return -1;
  }
  const int result = real_flock(fd, operation);
  const char *armed = getenv("KALV_TEST_TERM_AT_HELD_LOCK");
  if (result != 0 && errno == EWOULDBLOCK && !raised && armed && access(armed, F_OK) == 0) {
    raised = 1;
    const int saved = errno;
    raise(SIGTERM);
    errno = saved;
  }
  return result;
}

/* Whether fd is open on a temporary file of the program's writer. */
static int on_temporary(int fd) {
  char link[64], name[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, name, sizeof name - 1);
  if (n <= 0) return 0;
  name[n] = '\0';
  return strstr(name, ".kalv-tmp-") != NULL;
}

ssize_t write(int fd, const void *data, size_t size) {
  static ssize_t (*real_write)(int, const void *, size_t);
  static int held;
  if (!real_write) real_write = (ssize_t(*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
  if (!real_write) {
    errno = ENOSYS;
    return -1;
  }
  const char *folder = getenv("KALV_TEST_HOLD_TEMPORARY");
  if (!held && folder && on_temporary(fd)) {
    held = 1; /* before the hold, whose own write comes here too */
    hold(folder);
  }
  return real_write(fd, data, size);
}

/* How far the paste's moments have come: 0 before the read of a text,
 * 1 once it was held, 2 once SDL_Quit was. */
static int paste_moment;

/* The folder of the paste's moments, when they are armed. */
static const char *paste_moments_armed(void) {
  const char *folder = getenv("KALV_TEST_HOLD_PASTE");
  char armed[PATH_MAX];
  if (!folder) return NULL;
  snprintf(armed, sizeof armed, "%s/held", folder);
  return access(armed, F_OK) == 0 ? folder : NULL;
}

int XGetWindowProperty(Display *display, Window window, Atom property, long offset, long length, Bool delete_it,
                       Atom wanted, Atom *type, int *format, unsigned long *items, unsigned long *after,
                       unsigned char **data) {
  static int (*real_get)(Display *, Window, Atom, long, long, Bool, Atom, Atom *, int *, unsigned long *,
                         unsigned long *, unsigned char **);
  if (!real_get)
    real_get = (int (*)(Display *, Window, Atom, long, long, Bool, Atom, Atom *, int *, unsigned long *,
                        unsigned long *, unsigned char **))dlsym(RTLD_NEXT, "XGetWindowProperty");
  if (!real_get) return BadImplementation;
  const int got =
      real_get(display, window, property, offset, length, delete_it, wanted, type, format, items, after, data);
  if (paste_moment == 0 && got == Success && delete_it && *format == 8 && *items > 0) {
    const char *folder = paste_moments_armed();
    if (folder) {
      paste_moment = 1;
      const int saved = errno;
      hold(folder);
      errno = saved;
    }
  }
  return got;
}

void SDL_Quit(void) {
  static void (*real_quit)(void);
  if (!real_quit) real_quit = (void (*)(void))dlsym(RTLD_NEXT, "SDL_Quit");
  if (paste_moment == 1) {
    const char *folder = paste_moments_armed();
    if (folder) {
      paste_moment = 2;
      hold(folder);
    }
  }
  if (real_quit) real_quit();
}
