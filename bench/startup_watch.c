/* The start-up of a program timed from outside, as it happens, without any
 * help from the program: it starts the command and stamps what the X server
 * and the file system report, in milliseconds since the start.
 *
 *   startup_watch [--steps HOME PROGRAM_DIR] [--until first|full] [--close] -- COMMAND [ARG...]
 *
 * One line on standard output for each, as it comes:
 *   pid PID              the command's process (the program once it has run its exec)
 *   window ID            its first top-level window shown
 *   first_frame MS       the window's centre shows the main window's first colour
 *   full_window MS       (--until full) the feasts panel's first line is drawn,
 *                        the last piece of the main window's first drawing
 *   ready MS             the timing is done; with --close the window is asked
 *                        to close now, else the caller closes it
 *   exit MS              the program has ended with status 0
 * and with --steps, read from what the program opens and makes (HOME: the
 * home folder it runs in, emptied beforehand; PROGRAM_DIR: its own copy of
 * the program folder, which nothing else reads meanwhile):
 *   home_opened MS       the home folder looked at, right before the probes
 *                        setxkbmap and locale
 *   settings_made MS     .KALV_SETTINGS made, right after them
 *   fonts_done MS        the last font file closed
 *   tables_done MS       the last table of PINS/ closed (the name lists)
 *
 * The frames are seen through the X server's damage reports of the screen,
 * each followed by a look at the pixels that tell the step; nothing polls.
 * The watcher ends once the program has ended and its window is gone, so the
 * next start finds a clear screen. Status 0 when all went so; 1 when the
 * program ended early or failed, or 60 s passed (the program is then killed).
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* What the main window shows: its first colour (also the bare window's), and
 * the ink of the feasts panel's text inside the box of its first line, in
 * window coordinates (x, y, width, height). */
static const unsigned char first_colour[3] = {159, 155, 116};
static const unsigned char panel_ink[3] = {67, 67, 67};
static const int feasts_line[4] = {552, 261, 300, 24};

enum { TIME_LIMIT_MS = 60000 };

static double t0;

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void stamp(const char *what) { printf("%s %.2f\n", what, now_ms() - t0); }

static void usage(void) {
  fprintf(stderr,
          "usage: startup_watch [--steps HOME PROGRAM_DIR] [--until first|full] [--close] -- COMMAND [ARG...]\n");
  exit(2);
}

/*=== the window and its pixels ===*/

struct watched_window {
  Window id;
  int x, y, width, height;
  int shown, gone;
};

static int ignore_error(Display *d, XErrorEvent *e) {
  (void)d;
  (void)e;
  return 0;
}

static int same_colour(unsigned long pixel, const XImage *img, const unsigned char rgb[3]) {
  return ((pixel & img->red_mask) >> __builtin_ctzl(img->red_mask)) == rgb[0] &&
         ((pixel & img->green_mask) >> __builtin_ctzl(img->green_mask)) == rgb[1] &&
         ((pixel & img->blue_mask) >> __builtin_ctzl(img->blue_mask)) == rgb[2];
}

/* Whether a pixel of colour rgb lies in the box (window coordinates) on the screen. */
static int box_shows(Display *d, const struct watched_window *w, int x, int y, int width, int height,
                     const unsigned char rgb[3]) {
  XImage *img =
      XGetImage(d, DefaultRootWindow(d), w->x + x, w->y + y, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
  if (!img) return 0;
  int found = 0;
  for (int j = 0; j < height && !found; j++)
    for (int i = 0; i < width && !found; i++) found = same_colour(XGetPixel(img, i, j), img, rgb);
  XDestroyImage(img);
  return found;
}

static void ask_to_close(Display *d, Window w) {
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
}

/*=== the files ===*/

struct file_watches {
  int fd; /* -1: no --steps */
  int home, fonts, pins; /* watch descriptors */
  int home_opened, settings_made;
  double fonts_done, tables_done; /* the last close seen so far; < 0 none */
};

static void watch_files(struct file_watches *f, const char *home, const char *program_dir) {
  char path[4096];
  f->fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (f->fd < 0) {
    perror("startup_watch: inotify");
    exit(1);
  }
  f->home = inotify_add_watch(f->fd, home, IN_OPEN | IN_CREATE | IN_ONLYDIR);
  snprintf(path, sizeof path, "%s/Fonts", program_dir);
  f->fonts = inotify_add_watch(f->fd, path, IN_CLOSE_NOWRITE | IN_ONLYDIR);
  snprintf(path, sizeof path, "%s/PINS", program_dir);
  f->pins = inotify_add_watch(f->fd, path, IN_CLOSE_NOWRITE | IN_ONLYDIR);
  if (f->home < 0 || f->fonts < 0 || f->pins < 0) {
    fprintf(stderr, "startup_watch: cannot watch %s and %s/{Fonts,PINS}\n", home, program_dir);
    exit(1);
  }
}

static void read_file_events(struct file_watches *f) {
  char buf[8192] __attribute__((aligned(__alignof__(struct inotify_event))));
  ssize_t n;
  while ((n = read(f->fd, buf, sizeof buf)) > 0) {
    for (char *p = buf; p < buf + n;) {
      const struct inotify_event *e = (const struct inotify_event *)p;
      p += sizeof *e + e->len;
      if (e->wd == f->home) {
        /* The folder itself opened (no name): the home probe's look at it. */
        if ((e->mask & IN_OPEN) && e->len == 0 && !f->home_opened) {
          f->home_opened = 1;
          stamp("home_opened");
        }
        if ((e->mask & IN_CREATE) && e->len && strcmp(e->name, ".KALV_SETTINGS") == 0 && !f->settings_made) {
          f->settings_made = 1;
          stamp("settings_made");
        }
      } else if (e->wd == f->fonts) {
        f->fonts_done = now_ms() - t0;
      } else if (e->wd == f->pins) {
        f->tables_done = now_ms() - t0;
      }
    }
  }
}

/*=== the run ===*/

static pid_t start(char **command) {
  const pid_t pid = fork();
  if (pid < 0) {
    perror("startup_watch: fork");
    exit(1);
  }
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execvp(command[0], command);
    _exit(127);
  }
  return pid;
}

int main(int argc, char **argv) {
  const char *home = NULL, *program_dir = NULL;
  int until_full = 0, close_at_end = 0, i = 1;
  for (; i < argc && strcmp(argv[i], "--") != 0; i++) {
    if (strcmp(argv[i], "--steps") == 0 && i + 2 < argc) {
      home = argv[++i];
      program_dir = argv[++i];
    } else if (strcmp(argv[i], "--until") == 0 && i + 1 < argc) {
      until_full = strcmp(argv[++i], "full") == 0;
    } else if (strcmp(argv[i], "--close") == 0) {
      close_at_end = 1;
    } else {
      usage();
    }
  }
  if (i + 1 >= argc) usage();
  char **command = argv + i + 1;
  setvbuf(stdout, NULL, _IOLBF, 0);

  Display *d = XOpenDisplay(NULL);
  int damage_event, damage_error;
  if (!d || !XDamageQueryExtension(d, &damage_event, &damage_error)) {
    fprintf(stderr, "startup_watch: no display with the DAMAGE extension\n");
    return 1;
  }
  XSetErrorHandler(ignore_error);
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XDamageCreate(d, root, XDamageReportRawRectangles);
  XSync(d, False);

  struct file_watches files = {-1, -1, -1, -1, 0, 0, -1, -1};
  if (home) watch_files(&files, home, program_dir);

  struct watched_window w = {0, 0, 0, 0, 0, 0, 0};
  int first_frame = 0, full_window = 0, ready = 0, ended = 0, status = 1;
  t0 = now_ms();
  const pid_t pid = start(command);
  const int program = (int)syscall(SYS_pidfd_open, pid, 0);
  printf("pid %d\n", (int)pid);

  for (;;) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == CreateNotify && !w.id && !e.xcreatewindow.override_redirect) {
        w.id = e.xcreatewindow.window;
        w.x = e.xcreatewindow.x, w.y = e.xcreatewindow.y;
        w.width = e.xcreatewindow.width, w.height = e.xcreatewindow.height;
      } else if (e.type == ConfigureNotify && e.xconfigure.window == w.id) {
        w.x = e.xconfigure.x, w.y = e.xconfigure.y;
        w.width = e.xconfigure.width, w.height = e.xconfigure.height;
      } else if (e.type == MapNotify && e.xmap.window == w.id && !w.shown) {
        w.shown = 1;
        printf("window %lu\n", (unsigned long)w.id);
      } else if (e.type == DestroyNotify && e.xdestroywindow.window == w.id) {
        w.gone = 1;
      }
    }
    /* Whatever the damage reports were, the pixels tell which step is shown. */
    if (w.shown && !w.gone && !ready) {
      if (!first_frame && box_shows(d, &w, w.width / 2, w.height / 2, 1, 1, first_colour)) {
        first_frame = 1;
        stamp("first_frame");
      }
      if (first_frame && until_full && !full_window &&
          box_shows(d, &w, feasts_line[0], feasts_line[1], feasts_line[2], feasts_line[3], panel_ink)) {
        full_window = 1;
        stamp("full_window");
      }
      if (first_frame && (!until_full || full_window)) {
        if (files.fd >= 0) {
          read_file_events(&files);
          if (files.fonts_done >= 0) printf("fonts_done %.2f\n", files.fonts_done);
          if (files.tables_done >= 0) printf("tables_done %.2f\n", files.tables_done);
          close(files.fd); /* what the program opens from now on is no start-up */
          files.fd = -1;
        }
        ready = 1;
        stamp("ready");
        if (close_at_end) ask_to_close(d, w.id);
      }
    }
    if (ended && (w.gone || !w.id)) break;

    const double left = TIME_LIMIT_MS - (now_ms() - t0);
    if (left <= 0) {
      fprintf(stderr, "startup_watch: no end after %d s\n", TIME_LIMIT_MS / 1000);
      if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
      }
      return 1;
    }
    /* A look at the pixels may have read events into Xlib's queue, which
     * the connection no longer shows as readable. */
    if (XEventsQueued(d, QueuedAfterFlush)) continue;
    struct pollfd p[3] = {{ConnectionNumber(d), POLLIN, 0}, {ended ? -1 : program, POLLIN, 0}, {files.fd, POLLIN, 0}};
    poll(p, 3, (int)left + 1);
    if (p[2].revents && files.fd >= 0) read_file_events(&files);
    if (p[1].revents && !ended) {
      int st = 0;
      waitpid(pid, &st, 0);
      ended = 1;
      if (WIFEXITED(st) && WEXITSTATUS(st) == 0 && ready) {
        stamp("exit");
        status = 0;
      } else {
        fprintf(stderr, "startup_watch: the program ended %s (status %d)\n", ready ? "badly" : "before its window",
                WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st));
      }
    }
  }
  close(program);
  XCloseDisplay(d);
  return status;
}
