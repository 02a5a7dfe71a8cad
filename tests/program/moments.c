/* Stand-ins preloaded into the program by the tests that need an outside
 * event at one exact moment of its own (program/lib.sh, at_moments). Each
 * is armed by a file that the test makes when the moment may come, and
 * acts once; unarmed, each is the real call.
 *
 * SDL_PeepEvents: with KALV_TEST_TERM_AT_LOOK naming a file, the first count
 * of the whole queue made while that file exists (the look of the event
 * waits at the queue, after they pumped and before they sleep) raises
 * SIGTERM first: the signal comes after the wait's own look at the quit
 * signals.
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
 * a quit signal as it begins to wait for that save. */
#define _GNU_SOURCE
#include <SDL2/SDL_events.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

int SDL_PeepEvents(SDL_Event *events, int numevents, SDL_eventaction action, Uint32 minType, Uint32 maxType) {
  static int (*real_peep)(SDL_Event *, int, SDL_eventaction, Uint32, Uint32);
  static int raised;
  if (!real_peep)
    real_peep = (int (*)(SDL_Event *, int, SDL_eventaction, Uint32, Uint32))dlsym(RTLD_NEXT, "SDL_PeepEvents");
  const char *armed = getenv("KALV_TEST_TERM_AT_LOOK");
  if (!raised && armed && !events && numevents == 0 && action == SDL_PEEKEVENT && minType == SDL_FIRSTEVENT &&
      maxType == SDL_LASTEVENT && access(armed, F_OK) == 0) {
    raised = 1;
    raise(SIGTERM);
  }
  return real_peep ? real_peep(events, numevents, action, minType, maxType) : -1;
}

/* Whether a descriptor was found writable and not readable. */
static int only_writable(const struct pollfd *fds, nfds_t n) {
  for (nfds_t i = 0; i < n; i++)
    if ((fds[i].events & POLLOUT) && fds[i].revents == POLLOUT) return 1;
  return 0;
}

/* Says "held" through the FIFO, and waits for the line of "release". */
static void hold(const char *folder) {
  char path[PATH_MAX];
  snprintf(path, sizeof path, "%s/held", folder);
  int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    const ssize_t said = write(fd, "held\n", 5);
    (void)said;
    close(fd);
  }
  snprintf(path, sizeof path, "%s/release", folder);
  fd = open(path, O_RDONLY | O_CLOEXEC);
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
