/* What the whole-program tests ask of the X server and of the running
 * program, without fixed pauses and without a Python start each time:
 *
 *   xprobe settle WINDOW PID [SECONDS]
 *     Waits until the program PID has taken every event sent to it so far
 *     and is idle: it pings WINDOW (_NET_WM_PING, which SDL answers as it
 *     reads its events, so the answer comes after every event queued before
 *     the ping), then waits until the program's main thread sleeps in its
 *     event wait and has used no processor time for a while, and pings once
 *     more. With WINDOW gone, before a ping or while it waits for the
 *     answer (the program made its window anew), only the idle wait is
 *     made. Status 0 when settled, 1 when SECONDS (10 by default) pass
 *     first, 2 when the program has ended.
 *
 *   xprobe pixel X Y [X Y ...]
 *     Prints "R G B" of each screen pixel, one line each, all read in one
 *     look: the X server draws nothing of another client's between them.
 *
 *   xprobe colours WINDOW X Y WIDTH HEIGHT
 *     Prints "R G B" of each distinct colour in the rectangle at X Y of the
 *     window, one line each, in no particular order. A part that another
 *     window covers reads as that window shows there (nothing keeps what is
 *     hidden). Status 1 when the window is gone or the rectangle leaves it.
 *
 *   xprobe row-colours WINDOW X Y WIDTH HEIGHT
 *     Prints, for each row of the rectangle from its top, the number of
 *     distinct colours in that row, one line each: rows read in one look.
 *     Status 1 as for colours.
 *
 *   xprobe close WINDOW
 *     Asks the window to close, as a window manager's close button does:
 *     sends it the WM_DELETE_WINDOW message.
 *
 *   xprobe identity WINDOW
 *     Prints what a desktop ties the window to its menu entry and shows it
 *     by: its class (WM_CLASS) as "class NAME CLASS" ("class none" without
 *     one), and the sizes of the icons it carries (_NET_WM_ICON) as "icons
 *     WxH ..." ("icons none" without any). Status 1 when the window is gone.
 *
 *   xprobe window NAME PID [SECONDS] [visible] [own]
 *     Prints the id of a top-level window whose title holds NAME once there
 *     is one (a shown one with "visible"; one of the program PID's own, by
 *     its _NET_WM_PID, with "own"), woken by the X server's notices of
 *     windows made, shown and titled. Status 0 when found, 1 when SECONDS
 *     (10 by default) pass first, 2 when the program PID ends first.
 *
 *   xprobe ask-and-leave
 *     Asks the owner of the CLIPBOARD selection for its text, as a program
 *     that pastes does, and ends at once: its window is gone before the
 *     owner can answer.
 *
 *   xprobe drag WINDOW [FORM [straight PID]]
 *     Starts a drag over WINDOW as a drag source of the drag-and-drop
 *     protocol (Xdnd) does: when the window is a drop target (it has
 *     XdndAware), it is sent XdndEnter in one of these FORMs:
 *       gone-source (the default): more than three types, which the target
 *         must read from the source's window, gone by then;
 *       bad-atoms: three types that are no atoms, in the message;
 *       bad-list: more than three types, in a list on the source's window
 *         that holds one that is no atom;
 *       no-source: more than three types, from a window that is gone
 *         before the message is sent.
 *     Prints "target" when the window was one and ends at once, "no target"
 *     otherwise. With "straight PID" the message goes to the window whether
 *     or not it is a target, and xprobe waits until the program PID has
 *     taken it (it answers a ping sent after it; the source's window is kept
 *     till then): prints "taken", or "ended" (status 2) when the program
 *     ended or its window went first, "no answer" (status 1) after 20 s.
 *
 *   xprobe ask TARGET PROPERTY [SECONDS]
 *     Asks the owner of the CLIPBOARD selection for TARGET into PROPERTY of
 *     a window of its own, as a program that pastes does; PROPERTY "none"
 *     names none (an older client), "bogus" a number that is no atom (the
 *     server takes no such request: it is sent to the owner as an event).
 *     Prints the answer's property name ("refused" when it names none), on
 *     the next line the property's type, and from the third on what it
 *     holds: text as it is, atoms by their names, other 32-bit values as
 *     numbers. Status 1 when no answer came in SECONDS (5 by default).
 *
 *   xprobe grow-root-property NAME MEGABYTES
 *     Appends to the root window's property NAME (UTF8_STRING, 8 bits)
 *     until it has grown by MEGABYTES, in pieces of a megabyte.
 *
 *   xprobe own-clipboard TEXT HOW [WINDOW PID]
 *     Owns the CLIPBOARD selection with TEXT, which it offers (TARGETS) as
 *     UTF8_STRING, and answers each request as HOW says:
 *       DELAY_MS: DELAY_MS after it comes, as a busy program does; never
 *         with -1;
 *       latin1: at once, in Latin-1 (type STRING), as older programs do;
 *       string: at once, and offers TEXT only as STRING, in Latin-1;
 *       no-targets: as string, but refuses TARGETS, as the oldest owners
 *         do;
 *       empty-targets: at once, and answers TARGETS with an empty list;
 *       number-targets: at once, and answers TARGETS with numbers (type
 *         INTEGER), 31 and 4096, which are no list of atoms (31 is
 *         STRING's atom all the same);
 *       compound-text: at once, and offers TEXT only as COMPOUND_TEXT (of
 *         ASCII and Greek);
 *       forms=FORM,FORM...: at once, and offers the FORMs (up to 8), in
 *         that order, each answering with its own name in place of TEXT,
 *         so that the text pasted tells which form was asked for; TEXT is
 *         answered as STRING;
 *       refuse-late: holds each text request until the next comes, then
 *         refuses the one held (late: its paste gave up) and answers the
 *         new one once the program PID has taken the refusal (its WINDOW
 *         answered a ping sent after it);
 *       answer-late: holds each text request until the next comes, then
 *         answers the one held (late, into its property) and holds the new
 *         one;
 *       halfway: answers a text request in pieces (INCR), as owners of
 *         large texts do, and stops halfway: it sends the first piece once
 *         the requestor has taken the INCR property, and no more;
 *       endless: answers a text request in pieces that never end: TEXT
 *         repeated to 4 KB in each, sent as soon as the requestor has taken
 *         the one before, until the requestor's window is destroyed (it
 *         left the transfer), also once another program has taken the
 *         selection;
 *       busy=N: answers the first text request in pieces as xclip answers
 *         a large text: TEXT repeated to 4 KB in each, each sent once the
 *         requestor has deleted the one before, waiting for that deletion
 *         however long it takes and watching neither the requestor's
 *         window nor the selection meanwhile. Unlike xclip it answers the
 *         other requests that come meanwhile at once, and once it has
 *         answered N of them for text it sends the empty piece that ends
 *         the pieces at the next deletion. Later requests are answered at
 *         once;
 *       stall=N: answers the first text request in pieces as xclip does,
 *         each once the requestor has deleted the one before, looking at
 *         nothing else meanwhile, and stalls after N pieces (prints
 *         "stalled" once the requestor has deleted the last) until it is
 *         sent SIGUSR1, as a stopped program does; then it goes on with N
 *         pieces more and the empty piece. Later requests are answered at
 *         once;
 *       blind-stall=N: as stall=N, but it watches the requestor's window
 *         for the deletions alone, as xclip does: a window destroyed with a
 *         piece of its still on it leaves it waiting for ever;
 *       late-pieces: answers TARGETS at once and holds the first text
 *         request until it is sent SIGUSR1, then answers it in 2 pieces as
 *         stall does, and the empty piece. Later requests are answered at
 *         once.
 *     Each but DELAY_MS answers TARGETS at once. Answers carry their
 *     request's time. Prints "owner" once it owns it, "asked TARGET" as
 *     each request comes, "answered" after each answer (of one in pieces:
 *     after the notice that it comes in pieces), "refused" after each
 *     refusal, "piece" after a piece of halfway's answer (each once the X
 *     server has it), "left" when the requestor of endless's answer left
 *     it, "sent" once the X server has the empty piece of busy, stall
 *     (blind too) or late-pieces, "gone" when one of their pieces (or its
 *     answer) failed as the requestor's window was gone (it is free, as
 *     xclip is, which Xlib's handler of errors ends there), and "lost" when
 *     another program takes the selection (then it ends, but for endless,
 *     which goes on until the requestor leaves, and busy, which ends its
 *     pieces first); runs until it is killed.
 *
 *   xprobe clipboard-owner [OTHER_THAN [SECONDS]]
 *     Prints the window that owns the CLIPBOARD selection (0: none), as the
 *     X server has it; with OTHER_THAN, once another window than that one
 *     owns it (woken by the server's notices of new owners: XFixes), as
 *     after another program was started to own it, which may say it owns
 *     the selection before its claim has reached the server. Status 1 when
 *     SECONDS (10 by default) pass first.
 *
 *   xprobe send-keys WINDOW PID TIME KEYSYM...
 *     Sends WINDOW the presses of the keys KEYSYM (up to 8, by their X
 *     names) in turn and then their releases in the reverse order
 *     ("Control_L c" is Ctrl+C), as any client may send events: marked as
 *     sent, and stamped TIME. Then waits and prints as drag with
 *     "straight" does.
 *
 *   xprobe clear-clipboard TIME WINDOW PID
 *     Sends the owner of the CLIPBOARD selection a SelectionClear stamped
 *     TIME, as any client may, and waits for the program PID, whose window
 *     WINDOW is, and prints as drag with "straight" does.
 *
 *   xprobe waiting PID
 *     Prints "endless" when the program's main thread waits for input with
 *     no time limit (no timer of its own is due: nothing will happen until
 *     an event comes), "timer" when its wait has a limit, "busy" otherwise:
 *     on a processor or waiting for one (the kernel then tells no system
 *     call), or in any other system call. Status 2, with a line on stderr,
 *     when the process is gone.
 *
 *   xprobe auto-repeat
 *     Prints "on" or "off": whether the X server repeats a key held down
 *     (the keyboard's global auto-repeat).
 *
 *   xprobe drag-at-birth [SECONDS]
 *     Sends XdndEnter with three types that are no atoms straight to each
 *     top-level window made from now on, as soon as the X server tells it
 *     that the window exists (its maker then still sets it up and waits
 *     for it to be shown), until one of them is shown. Prints "ready" once
 *     it listens, then the id of the window shown; status 1 when none is
 *     shown in SECONDS (20 by default).
 *
 *   xprobe selection-notify WINDOW PID
 *     Puts a text in the property PRIMARY of WINDOW and sends WINDOW a
 *     SelectionNotify that names that property and no type (None), as any
 *     client may; a window of its own is under the pointer meanwhile, where
 *     an XdndFinished sent to no window in particular goes. Waits until the
 *     program PID has taken the notice (it answers a ping sent after it):
 *     prints "taken", or "finished" when an XdndFinished came to its window
 *     meanwhile; "ended" (status 2) when the program or its window ended
 *     first, "no answer" (status 1) after 20 s.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

/* How long the program must stay asleep, without using the processor, to
 * count as idle; and how often it is looked at meanwhile. */
enum { QUIET_MS = 30, LOOK_MS = 3 };

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Sleeps until the X connection has something to read or the deadline (of
 * now_ms) comes; 0 once the deadline has passed, without sleeping. */
static int sleep_on_connection(Display *d, double deadline) {
  const double left = deadline - now_ms();
  if (left <= 0) return 0;
  struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
  poll(&p, 1, (int)left + 1);
  return 1;
}

static void pause_ms(int ms) {
  struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

static Display *open_display(void) {
  Display *d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "xprobe: cannot open the display\n");
    exit(3);
  }
  return d;
}

/* Ignores the errors of a window that has gone meanwhile: the ping is then
 * simply never answered. */
static int ignore_error(Display *d, XErrorEvent *e) {
  (void)d;
  (void)e;
  return 0;
}

/* What the program's main thread is doing: its state letter, its processor
 * time in ns, and whether it sleeps in poll or select, the way the event
 * wait sleeps (a read from a child's pipe, a pause or a wait for a child is
 * no idle program). 0 when the process is gone or has ended. */
struct thread_look {
  char state;
  unsigned long long run_ns;
  int in_event_wait;
};

static int read_small(const char *path, char *buf, size_t size) {
  FILE *f = fopen(path, "r");
  if (!f) return 0;
  size_t n = fread(buf, 1, size - 1, f);
  fclose(f);
  buf[n] = 0;
  return 1;
}

static int look_at(long pid, struct thread_look *look) {
  char path[64], buf[512];
  snprintf(path, sizeof path, "/proc/%ld/stat", pid);
  if (!read_small(path, buf, sizeof buf)) return 0;
  const char *close_paren = strrchr(buf, ')');
  if (!close_paren || close_paren[1] != ' ') return 0;
  look->state = close_paren[2];
  if (look->state == 'Z' || look->state == 'X') return 0;

  snprintf(path, sizeof path, "/proc/%ld/schedstat", pid);
  if (!read_small(path, buf, sizeof buf) || sscanf(buf, "%llu", &look->run_ns) != 1) return 0;

  /* The kernel function it sleeps in; a kernel that does not tell ("0", or
   * no file) leaves the state and the processor time to decide. */
  snprintf(path, sizeof path, "/proc/%ld/wchan", pid);
  if (read_small(path, buf, sizeof buf) && buf[0] && strcmp(buf, "0") != 0)
    look->in_event_wait = strstr(buf, "poll") != NULL || strstr(buf, "select") != NULL;
  else look->in_event_wait = 1;
  return 1;
}

/* Whether the window is there (a window the program has destroyed cannot
 * be pinged). */
static int window_exists(Display *d, Window w) {
  XWindowAttributes a;
  XSetErrorHandler(ignore_error);
  return XGetWindowAttributes(d, w, &a) != 0;
}

/* A client message of `type` to window w, its data zero. */
static XEvent client_message(Display *d, Window w, const char *type) {
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, type, False);
  e.xclient.format = 32;
  return e;
}

/* Sends the ping and waits for its answer on the root window until
 * deadline: 1 when it came, 0 when the deadline passed, 2 when the program
 * PID has ended meanwhile (a program that is told to quit never answers),
 * 3 when the window has gone meanwhile (its ping is never answered). */
static int ping(Display *d, Window w, long pid, double deadline) {
  Window root = DefaultRootWindow(d);
  Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  Atom ping_atom = XInternAtom(d, "_NET_WM_PING", False);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSetErrorHandler(ignore_error);

  /* The answer is recognised by a stamp of our own in the timestamp field. */
  static unsigned long counter;
  const long stamp = (long)((unsigned long)getpid() * 1000u + ++counter);
  XEvent e = client_message(d, w, "WM_PROTOCOLS");
  e.xclient.data.l[0] = (long)ping_atom;
  e.xclient.data.l[1] = stamp;
  e.xclient.data.l[2] = (long)w;
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);

  for (;;) {
    while (XPending(d)) {
      XEvent got;
      XNextEvent(d, &got);
      if (got.type == ClientMessage && got.xclient.message_type == protocols &&
          (Atom)got.xclient.data.l[0] == ping_atom && got.xclient.data.l[1] == stamp)
        return 1;
      if (got.type == DestroyNotify && got.xdestroywindow.window == w) return 3;
    }
    struct thread_look look;
    if (!look_at(pid, &look)) return 2;
    if (!window_exists(d, w)) return 3; /* gone before its notice was asked for */
    const double left = deadline - now_ms();
    if (left <= 0) return 0;
    struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, left > 20 ? 20 : (int)left + 1);
  }
}

/* Waits until the program sleeps in its event wait without using the
 * processor for QUIET_MS; 0 settled, 1 deadline passed, 2 the program has
 * ended. */
static int wait_idle(long pid, double deadline) {
  struct thread_look look;
  unsigned long long last_run = 0;
  double quiet_since = -1;
  for (;;) {
    if (!look_at(pid, &look)) return 2;
    const double t = now_ms();
    const int asleep = look.state == 'S' && look.in_event_wait;
    if (asleep && quiet_since >= 0 && look.run_ns == last_run) {
      if (t - quiet_since >= QUIET_MS) return 0;
    } else {
      quiet_since = asleep ? t : -1;
    }
    last_run = look.run_ns;
    if (t >= deadline) return 1;
    pause_ms(LOOK_MS);
  }
}

static int settle(int argc, char **argv) {
  if (argc < 4) return 3;
  const Window w = (Window)strtoul(argv[2], NULL, 0);
  const long pid = strtol(argv[3], NULL, 10);
  const double seconds = argc > 4 ? atof(argv[4]) : 10;
  const double deadline = now_ms() + seconds * 1e3;
  struct thread_look look;
  if (!look_at(pid, &look)) return 2;
  Display *d = open_display();
  int pinged = window_exists(d, w);
  int answer = pinged ? ping(d, w, pid, deadline) : 1;
  if (answer == 3) pinged = 0, answer = 1; /* gone meanwhile: the idle wait alone */
  if (answer != 1) {
    XCloseDisplay(d);
    if (answer == 2) return 2;
    fprintf(stderr, "xprobe: no answer to the ping in %g s\n", seconds);
    return 1;
  }
  const int idle = wait_idle(pid, deadline);
  /* A second answer comes after every request the program made before it
   * went idle, so the server has drawn what it drew. */
  if (idle == 0 && pinged) ping(d, w, pid, deadline);
  XCloseDisplay(d);
  if (idle == 1) fprintf(stderr, "xprobe: the program was still busy after %g s\n", seconds);
  return idle;
}

static int pixels(int argc, char **argv) {
  if (argc < 4 || argc % 2) return 3;
  Display *d = open_display();
  const Window root = DefaultRootWindow(d);
  /* The server is held while the pixels are read, so that a program that
   * draws meanwhile (a held arrow stepping) is seen before or after a
   * frame, never halfway through. Closing the connection lets go of it. */
  XGrabServer(d);
  for (int i = 2; i + 1 < argc; i += 2) {
    const int x = atoi(argv[i]), y = atoi(argv[i + 1]);
    XImage *img = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) {
      fprintf(stderr, "xprobe: no pixel at %d %d\n", x, y);
      XCloseDisplay(d);
      return 1;
    }
    const unsigned long p = XGetPixel(img, 0, 0);
    printf("%lu %lu %lu\n", (p & img->red_mask) >> __builtin_ctzl(img->red_mask),
           (p & img->green_mask) >> __builtin_ctzl(img->green_mask),
           (p & img->blue_mask) >> __builtin_ctzl(img->blue_mask));
    XDestroyImage(img);
  }
  XCloseDisplay(d);
  return 0;
}

/* One bit for each of the 2^24 colours, set at its first sight. */
static unsigned char colour_seen[1 << 21];

/* The rectangle WINDOW X Y WIDTH HEIGHT of argv[2..6] as read in one look,
 * its display open in *d; NULL with the status to end with in *status (3: a
 * wrong call, 1: the window gone or the rectangle out of it). */
static XImage *rectangle(int argc, char **argv, Display **d, int *status) {
  *status = 3;
  if (argc != 7) return NULL;
  const Window w = (Window)strtoul(argv[2], NULL, 0);
  const int x = atoi(argv[3]), y = atoi(argv[4]), width = atoi(argv[5]), height = atoi(argv[6]);
  if (width <= 0 || height <= 0) return NULL;
  *d = open_display();
  XSetErrorHandler(ignore_error);
  XImage *img = XGetImage(*d, w, x, y, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
  if (!img) {
    XCloseDisplay(*d);
    *status = 1;
  }
  return img;
}

static int colours(int argc, char **argv) {
  Display *d = NULL;
  int status;
  XImage *img = rectangle(argc, argv, &d, &status);
  if (!img) return status;
  const int width = img->width, height = img->height;
  const int r_shift = __builtin_ctzl(img->red_mask), g_shift = __builtin_ctzl(img->green_mask),
            b_shift = __builtin_ctzl(img->blue_mask);
  for (int j = 0; j < height; j++)
    for (int i = 0; i < width; i++) {
      const unsigned long p = XGetPixel(img, i, j);
      const unsigned r = (unsigned)((p & img->red_mask) >> r_shift), g = (unsigned)((p & img->green_mask) >> g_shift),
                     b = (unsigned)((p & img->blue_mask) >> b_shift);
      const unsigned key = (r << 16 | g << 8 | b) & 0xffffffu;
      const unsigned char bit = (unsigned char)(1u << (key & 7));
      if (colour_seen[key >> 3] & bit) continue;
      colour_seen[key >> 3] |= bit;
      printf("%u %u %u\n", r, g, b);
    }
  XDestroyImage(img);
  XCloseDisplay(d);
  return 0;
}

static int row_colours(int argc, char **argv) {
  Display *d = NULL;
  int status;
  XImage *img = rectangle(argc, argv, &d, &status);
  if (!img) return status;
  const int width = img->width, height = img->height;
  /* The colours a row has, in the order first seen: the next row clears
   * their bits alone. */
  unsigned *row = malloc(sizeof *row * (size_t)width);
  if (!row) {
    XDestroyImage(img);
    XCloseDisplay(d);
    return 1;
  }
  for (int j = 0; j < height; j++) {
    int count = 0;
    for (int i = 0; i < width; i++) {
      const unsigned key = (unsigned)XGetPixel(img, i, j) & 0xffffffu;
      const unsigned char bit = (unsigned char)(1u << (key & 7));
      if (colour_seen[key >> 3] & bit) continue;
      colour_seen[key >> 3] |= bit;
      row[count++] = key;
    }
    printf("%d\n", count);
    for (int k = 0; k < count; k++) colour_seen[row[k] >> 3] = 0;
  }
  free(row);
  XDestroyImage(img);
  XCloseDisplay(d);
  return 0;
}

static int close_window(int argc, char **argv) {
  if (argc != 3) return 3;
  const Window w = (Window)strtoul(argv[2], NULL, 0);
  Display *d = open_display();
  XEvent e = client_message(d, w, "WM_PROTOCOLS");
  e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XCloseDisplay(d);
  return 0;
}

static int identity(int argc, char **argv) {
  if (argc != 3) return 3;
  const Window w = (Window)strtoul(argv[2], NULL, 0);
  Display *d = open_display();
  XSetErrorHandler(ignore_error);
  if (!window_exists(d, w)) {
    XCloseDisplay(d);
    return 1;
  }
  XClassHint hint = {NULL, NULL};
  if (XGetClassHint(d, w, &hint)) {
    printf("class %s %s\n", hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : "");
    XFree(hint.res_name);
    XFree(hint.res_class);
  } else {
    puts("class none");
  }
  /* _NET_WM_ICON: one icon after another, each its width, its height and
   * width * height pixels, 32-bit items (longs, as Xlib hands them out). */
  Atom type;
  int format;
  unsigned long n = 0, after;
  unsigned char *data = NULL;
  printf("icons");
  int icons = 0;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), 0, 1L << 24, False, XA_CARDINAL, &type, &format,
                         &n, &after, &data) == Success &&
      data && format == 32) {
    const unsigned long *item = (const unsigned long *)data;
    for (unsigned long i = 0; i + 2 <= n;) {
      const unsigned long width = item[i], height = item[i + 1];
      if (width == 0 || height == 0 || width * height > n - i - 2) break;
      printf(" %lux%lu", width, height);
      icons++;
      i += 2 + width * height;
    }
  }
  if (data) XFree(data);
  puts(icons ? "" : " none");
  XCloseDisplay(d);
  return 0;
}

/* The title of a window: _NET_WM_NAME (UTF-8) when it has one, else WM_NAME. */
static int title_holds(Display *d, Window w, const char *name) {
  Atom net_name = XInternAtom(d, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type;
  int format, found = 0;
  unsigned long n, after;
  unsigned char *text = NULL;
  if (XGetWindowProperty(d, w, net_name, 0, 1024, False, utf8, &type, &format, &n, &after, &text) == Success && text) {
    found = strstr((const char *)text, name) != NULL;
    XFree(text);
    if (found) return 1;
  }
  char *plain = NULL;
  if (XFetchName(d, w, &plain) && plain) {
    found = strstr(plain, name) != NULL;
    XFree(plain);
  }
  return found;
}

/* The process that made a window, by its _NET_WM_PID; -1 when unknown. */
static long window_pid(Display *d, Window w) {
  Atom net_pid = XInternAtom(d, "_NET_WM_PID", False);
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char *data = NULL;
  long pid = -1;
  if (XGetWindowProperty(d, w, net_pid, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success &&
      data) {
    if (n == 1 && format == 32) pid = (long)*(unsigned long *)data;
    XFree(data);
  }
  return pid;
}

/* The first top-level window that matches (with own_pid > 0, one of that
 * process's), or 0. New windows are asked for their title and property
 * changes, since a window gets its title after it is made. */
static Window matching_window(Display *d, const char *name, int visible, long own_pid) {
  Window root_back, parent, *kids = NULL, found = 0;
  unsigned int n = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root_back, &parent, &kids, &n)) return 0;
  for (unsigned int i = 0; i < n && !found; i++) {
    XSelectInput(d, kids[i], PropertyChangeMask | StructureNotifyMask);
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, kids[i], &a)) continue;
    if (visible && a.map_state != IsViewable) continue;
    if (own_pid > 0 && window_pid(d, kids[i]) != own_pid) continue;
    if (title_holds(d, kids[i], name)) found = kids[i];
  }
  if (kids) XFree(kids);
  return found;
}

static int find_window(int argc, char **argv) {
  if (argc < 4) return 3;
  const char *name = argv[2];
  const long pid = strtol(argv[3], NULL, 10);
  const double seconds = argc > 4 ? atof(argv[4]) : 10;
  int visible = 0;
  long own_pid = 0;
  for (int i = 5; i < argc; i++) {
    if (strcmp(argv[i], "visible") == 0) visible = 1;
    if (strcmp(argv[i], "own") == 0) own_pid = pid;
  }
  const double deadline = now_ms() + seconds * 1e3;
  /* The program's end wakes the wait too, although it is no child of ours. */
  const int program = (int)syscall(SYS_pidfd_open, (pid_t)pid, 0);
  if (program < 0) return 2;
  Display *d = open_display();
  XSetErrorHandler(ignore_error);
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  int status = 1;
  for (;;) {
    const Window w = matching_window(d, name, visible, own_pid);
    if (w) {
      printf("%lu\n", (unsigned long)w);
      status = 0;
      break;
    }
    const double left = deadline - now_ms();
    if (left <= 0) break;
    struct pollfd p[2] = {{ConnectionNumber(d), POLLIN, 0}, {program, POLLIN, 0}};
    poll(p, 2, (int)left + 1);
    if (p[1].revents) {
      status = 2;
      break;
    }
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
    }
  }
  XCloseDisplay(d);
  close(program);
  return status;
}

/* What a line of /proc/PID/syscall tells of the wait: "endless" for a poll,
 * ppoll, select or pselect with no time limit, "timer" for one with a
 * limit, "busy" for any other call, for "running" (the thread is on a
 * processor, or runnable and waiting for one: always so on a loaded
 * machine) and for "-1 ..." (blocked outside a system call); NULL for a
 * line that says none of these. */
static const char *wait_of(const char *line) {
  if (strncmp(line, "running", 7) == 0) return "busy";
  long number = -1;
  unsigned long a[6] = {0};
  if (sscanf(line, "%ld %lx %lx %lx %lx %lx %lx", &number, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5]) < 1) return NULL;
  if (number == SYS_ppoll) return a[2] == 0 ? "endless" : "timer";
  if (number == SYS_pselect6) return a[4] == 0 ? "endless" : "timer";
#ifdef SYS_poll
  if (number == SYS_poll) return (int)a[2] < 0 ? "endless" : "timer";
#endif
#ifdef SYS_select
  if (number == SYS_select) return a[4] == 0 ? "endless" : "timer";
#endif
  return "busy";
}

/* Reads the main thread's current system call from /proc. */
static int waiting(int argc, char **argv) {
  if (argc != 3) return 3;
  char path[64], buf[512];
  snprintf(path, sizeof path, "/proc/%s/syscall", argv[2]);
  if (!read_small(path, buf, sizeof buf)) {
    fprintf(stderr, "xprobe: no process %s to read the wait of\n", argv[2]);
    return 2;
  }
  const char *answer = wait_of(buf);
  if (!answer) {
    fprintf(stderr, "xprobe: %s holds no system call: %s\n", path, buf);
    return 2;
  }
  puts(answer);
  return 0;
}

static int auto_repeat(int argc, char **argv) {
  (void)argv;
  if (argc != 2) return 3;
  Display *d = open_display();
  XKeyboardState state;
  XGetKeyboardControl(d, &state);
  puts(state.global_auto_repeat == AutoRepeatModeOff ? "off" : "on");
  XCloseDisplay(d);
  return 0;
}

static int ask_and_leave(int argc, char **argv) {
  (void)argv;
  if (argc != 2) return 3;
  Display *d = open_display();
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XConvertSelection(d, XInternAtom(d, "CLIPBOARD", False), XInternAtom(d, "UTF8_STRING", False),
                    XInternAtom(d, "XPROBE_PASTE", False), w, CurrentTime);
  XDestroyWindow(d, w);
  XCloseDisplay(d);
  return 0;
}

/* After events sent to the program PID: waits until it has taken them (its
 * WINDOW answers a ping sent after them), and closes the display. Prints
 * "taken", or "ended" (status 2) when the program ended or its window went
 * first, "no answer" (status 1) after 20 s. */
static int report_taken(Display *d, Window w, long pid) {
  const int answer = ping(d, w, pid, now_ms() + 20e3);
  XCloseDisplay(d);
  puts(answer == 1 ? "taken" : answer == 0 ? "no answer" : "ended");
  return answer == 1 ? 0 : answer == 0 ? 1 : 2;
}

/* An unmapped window of our own: a drag's source, a requestor, an owner. */
static Window own_window(Display *d) { return XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0); }

/* A number that is no atom (the server's atoms are numbered from 1 up). */
#define NO_ATOM 0x1fffff00L

static int drag(int argc, char **argv) {
  if (argc != 3 && argc != 4 && argc != 6) return 3;
  const Window target = (Window)strtoul(argv[2], NULL, 0);
  const char *form = argc > 3 ? argv[3] : "gone-source";
  const int bad_atoms = strcmp(form, "bad-atoms") == 0, bad_list = strcmp(form, "bad-list") == 0,
            no_source = strcmp(form, "no-source") == 0;
  if (!bad_atoms && !bad_list && !no_source && strcmp(form, "gone-source") != 0) return 3;
  if (argc == 6 && strcmp(argv[4], "straight") != 0) return 3;
  const long pid = argc == 6 ? strtol(argv[5], NULL, 10) : 0;
  Display *d = open_display();
  XSetErrorHandler(ignore_error);
  Atom type;
  int format;
  unsigned long n = 0, after;
  unsigned char *data = NULL;
  const int aware = XGetWindowProperty(d, target, XInternAtom(d, "XdndAware", False), 0, 1, False, AnyPropertyType,
                                       &type, &format, &n, &after, &data) == Success &&
                    type != None;
  if (data) XFree(data);
  if (!aware && !pid) {
    puts("no target");
    XCloseDisplay(d);
    return 0;
  }
  const Window source = own_window(d);
  const char *names[] = {"text/uri-list", "text/plain", "UTF8_STRING", "STRING", "TEXT"};
  Atom types[5];
  for (int i = 0; i < 5; i++) types[i] = XInternAtom(d, names[i], False);
  if (bad_list) types[0] = (Atom)NO_ATOM;
  XChangeProperty(d, source, XInternAtom(d, "XdndTypeList", False), XA_ATOM, 32, PropModeReplace,
                  (unsigned char *)types, 5);
  if (no_source) {
    XDestroyWindow(d, source);
    XSync(d, False);
  }
  XEvent e = client_message(d, target, "XdndEnter");
  e.xclient.data.l[0] = (long)source;
  e.xclient.data.l[1] = bad_atoms ? 5L << 24 : 5L << 24 | 1; /* version 5; bit 0: more than three types */
  for (int i = 0; i < 3; i++) e.xclient.data.l[2 + i] = bad_atoms ? NO_ATOM + i : (long)types[i];
  XSendEvent(d, target, False, NoEventMask, &e);
  if (!bad_list && !no_source) XDestroyWindow(d, source);
  if (!pid) {
    XCloseDisplay(d);
    puts("target");
    return 0;
  }
  return report_taken(d, target, pid);
}

/* The modifier that a key press of `key` holds down, 0 for other keys. */
static unsigned modifier_of(KeySym key) {
  switch (key) {
    case XK_Control_L:
    case XK_Control_R: return ControlMask;
    case XK_Shift_L:
    case XK_Shift_R: return ShiftMask;
    case XK_Alt_L: return Mod1Mask;
    default: return 0;
  }
}

static int send_keys(int argc, char **argv) {
  if (argc < 6) return 3;
  const Window w = (Window)strtoul(argv[2], NULL, 0);
  const long pid = strtol(argv[3], NULL, 10);
  const Time time = (Time)strtoul(argv[4], NULL, 10);
  const int count = argc - 5;
  if (count > 8) return 3;
  Display *d = open_display();
  XSetErrorHandler(ignore_error);
  KeySym keys[8];
  for (int i = 0; i < count; i++) {
    keys[i] = XStringToKeysym(argv[5 + i]);
    if (keys[i] == NoSymbol) {
      fprintf(stderr, "xprobe: no key %s\n", argv[5 + i]);
      XCloseDisplay(d);
      return 3;
    }
  }
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xkey.window = w;
  e.xkey.root = DefaultRootWindow(d);
  e.xkey.time = time;
  e.xkey.same_screen = True;
  /* Pressed in turn, released in the reverse order; each event carries the
   * modifiers held down before it. */
  for (int step = 0; step < 2 * count; step++) {
    const int press = step < count, i = press ? step : 2 * count - 1 - step;
    e.xkey.type = press ? KeyPress : KeyRelease;
    e.xkey.keycode = XKeysymToKeycode(d, keys[i]);
    XSendEvent(d, w, False, press ? KeyPressMask : KeyReleaseMask, &e);
    if (press) e.xkey.state |= modifier_of(keys[i]);
    else e.xkey.state &= ~modifier_of(keys[i]);
  }
  return report_taken(d, w, pid);
}

static int clear_clipboard(int argc, char **argv) {
  if (argc != 5) return 3;
  const Time time = (Time)strtoul(argv[2], NULL, 10);
  const Window w = (Window)strtoul(argv[3], NULL, 0);
  const long pid = strtol(argv[4], NULL, 10);
  Display *d = open_display();
  XSetErrorHandler(ignore_error);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xselectionclear.type = SelectionClear;
  e.xselectionclear.window = XGetSelectionOwner(d, clipboard);
  e.xselectionclear.selection = clipboard;
  e.xselectionclear.time = time;
  XSendEvent(d, e.xselectionclear.window, False, NoEventMask, &e);
  return report_taken(d, w, pid);
}

/* Waits for an event of `type` on the window until deadline; 0 when none came. */
static int next_event_of(Display *d, int type, Window w, double deadline, XEvent *got) {
  for (;;) {
    while (XPending(d)) {
      XNextEvent(d, got);
      if (got->type == type && got->xany.window == w) return 1;
    }
    if (!sleep_on_connection(d, deadline)) return 0;
  }
}

static int ask(int argc, char **argv) {
  if (argc != 4 && argc != 5) return 3;
  const double seconds = argc == 5 ? atof(argv[4]) : 5;
  Display *d = open_display();
  XSetErrorHandler(ignore_error);
  const Window w = own_window(d);
  Atom property = None;
  if (strcmp(argv[3], "bogus") == 0) property = (Atom)0x1fffff00;
  else if (strcmp(argv[3], "none") != 0) property = XInternAtom(d, argv[3], False);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False), target = XInternAtom(d, argv[2], False);
  XEvent e;
  if (property == None || strcmp(argv[3], "bogus") != 0) {
    XConvertSelection(d, clipboard, target, property, w, CurrentTime);
  } else {
    /* The server refuses such a request from us: it goes to the owner as an
     * event of our own making. */
    memset(&e, 0, sizeof e);
    e.xselectionrequest.type = SelectionRequest;
    e.xselectionrequest.owner = XGetSelectionOwner(d, clipboard);
    e.xselectionrequest.requestor = w;
    e.xselectionrequest.selection = clipboard;
    e.xselectionrequest.target = target;
    e.xselectionrequest.property = property;
    e.xselectionrequest.time = CurrentTime;
    XSendEvent(d, e.xselectionrequest.owner, False, NoEventMask, &e);
  }
  if (!next_event_of(d, SelectionNotify, w, now_ms() + seconds * 1e3, &e)) {
    puts("no answer");
    XCloseDisplay(d);
    return 1;
  }
  if (e.xselection.property == None) {
    puts("refused");
    XCloseDisplay(d);
    return 0;
  }
  char *name = XGetAtomName(d, e.xselection.property);
  puts(name ? name : "?");
  if (name) XFree(name);
  Atom type;
  int format;
  unsigned long n = 0, after;
  unsigned char *data = NULL;
  if (XGetWindowProperty(d, w, e.xselection.property, 0, 1 << 24, True, AnyPropertyType, &type, &format, &n, &after,
                         &data) == Success &&
      data) {
    char *type_name = XGetAtomName(d, type);
    puts(type_name ? type_name : "?");
    if (type_name) XFree(type_name);
    if (type == XA_ATOM && format == 32) {
      for (unsigned long i = 0; i < n; i++) {
        char *atom = XGetAtomName(d, ((Atom *)data)[i]);
        printf("%s%s", i ? " " : "", atom ? atom : "?");
        if (atom) XFree(atom);
      }
      putchar('\n');
    } else if (format == 8) {
      printf("%.*s\n", (int)n, (const char *)data);
    } else if (format == 32) {
      for (unsigned long i = 0; i < n; i++) printf("%s%lu", i ? " " : "", ((unsigned long *)data)[i]);
      putchar('\n');
    }
    XFree(data);
  }
  XCloseDisplay(d);
  return 0;
}

static int grow_root_property(int argc, char **argv) {
  if (argc != 4) return 3;
  const int megabytes = atoi(argv[3]);
  Display *d = open_display();
  static char piece[1 << 20];
  memset(piece, 'x', sizeof piece);
  const Atom name = XInternAtom(d, argv[2], False), utf8 = XInternAtom(d, "UTF8_STRING", False);
  for (int i = 0; i < megabytes; i++)
    XChangeProperty(d, DefaultRootWindow(d), name, utf8, 8, PropModeAppend, (unsigned char *)piece, sizeof piece);
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}

/* TEXT in Latin-1: the characters of UTF-8 up to U+00FF, the rest left out. */
static void to_latin1(const char *utf8, char *out) {
  const unsigned char *in = (const unsigned char *)utf8;
  while (*in) {
    if (*in < 0x80) {
      *out++ = (char)*in++;
    } else if ((*in & 0xfe) == 0xc2 && (in[1] & 0xc0) == 0x80) {
      *out++ = (char)((*in & 0x03) << 6 | (in[1] & 0x3f));
      in += 2;
    } else {
      in++;
    }
  }
  *out = 0;
}

/* TEXT in COMPOUND_TEXT, for a text of ASCII and the Greek letters of
 * U+0384 to U+03CE: ASCII stays in the left half, where the encoding
 * starts with it; the Greek letters are the right half of ISO 8859-7 (a
 * letter's byte is its code point less 0x2D0), chosen once by ESC - F.
 * Anything else is left out. */
static void to_compound_text(const char *utf8, char *out) {
  const unsigned char *in = (const unsigned char *)utf8;
  int greek_chosen = 0;
  while (*in) {
    if (*in < 0x80) {
      *out++ = (char)*in++;
    } else if ((*in & 0xe0) == 0xc0 && (in[1] & 0xc0) == 0x80) {
      const unsigned code = (unsigned)(*in & 0x1f) << 6 | (in[1] & 0x3fu);
      if (code >= 0x384 && code <= 0x3ce) {
        if (!greek_chosen) out += sprintf(out, "\033-F");
        greek_chosen = 1;
        *out++ = (char)(code - 0x2d0);
      }
      in += 2;
    } else {
      in++;
    }
  }
  *out = 0;
}

/* How an owner answers TARGETS. */
enum targets_answer {
  TARGETS_LISTED, /* itself and the forms of its text */
  TARGETS_REFUSED, /* as the oldest owners do */
  TARGETS_EMPTY, /* an empty list of atoms */
  TARGETS_NUMBERS, /* numbers (INTEGER) that are no list of atoms */
};

/* What an owner serves: its text in one or more forms (targets), each
 * answered with its own bytes, in the encoding the answer's type names. */
struct owned_form {
  Atom form;
  Atom type;
  char bytes[4096];
};
struct owned_text {
  struct owned_form forms[8];
  int count;
  enum targets_answer targets;
};

/* The form of text that answers `target`; NULL for none. */
static const struct owned_form *form_of(const struct owned_text *text, Atom target) {
  for (int i = 0; i < text->count; i++)
    if (text->forms[i].form == target) return &text->forms[i];
  return NULL;
}

/* The notice of an answer to request r, in the property it names (in the
 * target's for a requestor that names none). */
static XSelectionEvent notice_for(const XSelectionRequestEvent *r) {
  XSelectionEvent a;
  memset(&a, 0, sizeof a);
  a.type = SelectionNotify;
  a.requestor = r->requestor;
  a.selection = r->selection;
  a.target = r->target;
  a.time = r->time;
  a.property = r->property != None ? r->property : r->target;
  return a;
}

/* Answers request r: TARGETS as the owner does, or the text in the form
 * asked for; any other target, or a NULL text, is refused. Prints what it
 * did once the X server has taken the answer: a test may kill it then, and
 * Xvfb drops what a client that hung up left unread in its connection. */
static void answer(Display *d, const XSelectionRequestEvent *r, const struct owned_text *text) {
  const Atom targets = XInternAtom(d, "TARGETS", False);
  XSelectionEvent a = notice_for(r);
  const struct owned_form *form = text ? form_of(text, r->target) : NULL;
  if (text && r->target == targets && text->targets != TARGETS_REFUSED) {
    if (text->targets == TARGETS_NUMBERS) {
      const long numbers[2] = {31, 4096};
      XChangeProperty(d, r->requestor, a.property, XA_INTEGER, 32, PropModeReplace, (const unsigned char *)numbers, 2);
    } else {
      /* Listed: TARGETS, then the forms in the owner's order; or none. */
      Atom offered[9];
      int count = 0;
      if (text->targets == TARGETS_LISTED) {
        offered[count++] = targets;
        for (int i = 0; i < text->count; i++) offered[count++] = text->forms[i].form;
      }
      XChangeProperty(d, r->requestor, a.property, XA_ATOM, 32, PropModeReplace, (const unsigned char *)offered, count);
    }
  } else if (form) {
    XChangeProperty(d, r->requestor, a.property, form->type, 8, PropModeReplace, (const unsigned char *)form->bytes,
                    (int)strlen(form->bytes));
  } else {
    a.property = None;
  }
  XSendEvent(d, r->requestor, False, NoEventMask, (XEvent *)&a);
  XSync(d, False);
  puts(a.property != None ? "answered" : "refused");
}

/* Whether e tells that the property PROPERTY of WINDOW was deleted. */
static Bool deleted(Display *d, XEvent *e, XPointer arg) {
  (void)d;
  const XPropertyEvent *wanted = (const XPropertyEvent *)arg;
  return e->type == PropertyNotify && e->xproperty.window == wanted->window && e->xproperty.atom == wanted->atom &&
         e->xproperty.state == PropertyDelete;
}

/* The start of an answer in pieces (INCR) to request r, announcing `size`
 * bytes; the requestor's window is watched for the deletions that ask for
 * each piece, and for its end. Returns the notice sent. */
static XSelectionEvent answer_in_pieces(Display *d, const XSelectionRequestEvent *r, long size) {
  const Atom incr = XInternAtom(d, "INCR", False);
  XSelectionEvent a = notice_for(r);
  XSelectInput(d, r->requestor, PropertyChangeMask | StructureNotifyMask);
  XChangeProperty(d, r->requestor, a.property, incr, 32, PropModeReplace, (const unsigned char *)&size, 1);
  XSendEvent(d, r->requestor, False, NoEventMask, (XEvent *)&a);
  XSync(d, False);
  puts("answered");
  return a;
}

/* Answers the text request r in pieces (INCR) and stops after the first:
 * the answer announces twice the text's size, and the text goes as the one
 * piece once the requestor has deleted the INCR property (within 10 s).
 * Other events stay queued. */
static void answer_halfway(Display *d, const XSelectionRequestEvent *r, const struct owned_form *form) {
  const XSelectionEvent a = answer_in_pieces(d, r, 2 * (long)strlen(form->bytes));
  XPropertyEvent wanted;
  memset(&wanted, 0, sizeof wanted);
  wanted.window = r->requestor;
  wanted.atom = a.property;
  const double deadline = now_ms() + 10e3;
  XEvent e;
  while (!XCheckIfEvent(d, &e, deleted, (XPointer)&wanted)) {
    if (!sleep_on_connection(d, deadline)) return;
  }
  XChangeProperty(d, r->requestor, a.property, form->type, 8, PropModeReplace, (const unsigned char *)form->bytes,
                  (int)strlen(form->bytes));
  XSync(d, False);
  puts("piece");
}

/* Whether e ends the wait for the requestor's next deletion: that deletion,
 * the end of its window, or the loss of the selection. */
static Bool deleted_or_gone(Display *d, XEvent *e, XPointer arg) {
  const XPropertyEvent *wanted = (const XPropertyEvent *)arg;
  return deleted(d, e, arg) || (e->type == DestroyNotify && e->xdestroywindow.window == wanted->window) ||
         e->type == SelectionClear;
}

/* A piece of an answer in pieces: the text repeated to 4 KB at most; its
 * size in bytes. */
static size_t piece_of(const struct owned_form *form, char piece[4096]) {
  const size_t length = strlen(form->bytes);
  size_t size = 0;
  while (length && size + length <= 4096) {
    memcpy(piece + size, form->bytes, length);
    size += length;
  }
  return size;
}

/* Answers the text request r in pieces (INCR) that never end: the text
 * repeated to 4 KB in each, each piece as soon as the requestor has deleted
 * the one before, until its window is destroyed (prints "left"). The loss
 * of the selection meanwhile is said ("lost") and changes nothing. Other
 * events stay queued. */
static void answer_endlessly(Display *d, const XSelectionRequestEvent *r, const struct owned_form *form) {
  char piece[4096];
  const size_t size = piece_of(form, piece);
  const XSelectionEvent a = answer_in_pieces(d, r, 1L << 30); /* a size it never reaches */
  XPropertyEvent wanted;
  memset(&wanted, 0, sizeof wanted);
  wanted.window = r->requestor;
  wanted.atom = a.property;
  for (;;) {
    XEvent e;
    XIfEvent(d, &e, deleted_or_gone, (XPointer)&wanted);
    if (e.type == SelectionClear) {
      puts("lost");
      continue;
    }
    if (e.type == DestroyNotify) {
      puts("left");
      return;
    }
    XChangeProperty(d, r->requestor, a.property, form->type, 8, PropModeReplace, (const unsigned char *)piece,
                    (int)size);
    XFlush(d);
  }
}

static void say_asked(Display *d, const XSelectionRequestEvent *r) {
  char *target = XGetAtomName(d, r->target);
  printf("asked %s\n", target ? target : "?");
  if (target) XFree(target);
}

/* Answers the text request r in pieces (INCR) as xclip does, the text
 * repeated to 4 KB in each, each piece once the requestor has deleted the
 * one before, however long that takes; it looks at nothing else of the
 * requestor's. The requests that come meanwhile are answered at once, and
 * once `others` of them for text have been answered, the next deletion is
 * answered with the empty piece that ends the pieces (prints "sent"). The
 * loss of the selection meanwhile waits until then. */
static void answer_busily(Display *d, const XSelectionRequestEvent *r, const struct owned_text *text, int others) {
  char piece[4096];
  const size_t size = piece_of(&text->forms[0], piece);
  const XSelectionEvent a = answer_in_pieces(d, r, 1L << 30);
  XPropertyEvent wanted;
  memset(&wanted, 0, sizeof wanted);
  wanted.window = r->requestor;
  wanted.atom = a.property;
  const Atom targets = XInternAtom(d, "TARGETS", False);
  int answered = 0, cleared = 0;
  XEvent clear;
  memset(&clear, 0, sizeof clear);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == SelectionRequest) {
      say_asked(d, &e.xselectionrequest);
      answer(d, &e.xselectionrequest, text);
      if (e.xselectionrequest.target != targets) answered++;
    } else if (e.type == SelectionClear) {
      clear = e;
      cleared = 1;
    } else if (deleted(d, &e, (XPointer)&wanted)) {
      const int last = answered >= others;
      XChangeProperty(d, r->requestor, a.property, text->forms[0].type, 8, PropModeReplace,
                      (const unsigned char *)piece, last ? 0 : (int)size);
      if (!last) {
        XFlush(d);
        continue;
      }
      XSync(d, False);
      puts("sent");
      if (cleared) XPutBackEvent(d, &clear);
      return;
    }
  }
}

/* The SIGUSR1 that tells a stalled owner to go on; it stays blocked but
 * while the owner waits for it, so that one sent early is not lost. */
static volatile sig_atomic_t told_to_go_on;
static void on_go_on(int signal_number) {
  (void)signal_number;
  told_to_go_on = 1;
}
static void block_go_on(void) {
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = on_go_on;
  sigaction(SIGUSR1, &action, NULL);
  sigset_t go_on;
  sigemptyset(&go_on);
  sigaddset(&go_on, SIGUSR1);
  sigprocmask(SIG_BLOCK, &go_on, NULL);
}
static void stall_until_told(void) {
  sigset_t any;
  sigemptyset(&any);
  while (!told_to_go_on) sigsuspend(&any);
  told_to_go_on = 0;
}

/* Whether the X server refused a request since the last look (a property
 * of a window that is gone). */
static int x_failed;
static int note_error(Display *d, XErrorEvent *e) {
  (void)d;
  (void)e;
  x_failed = 1;
  return 0;
}
static int sent_to_a_window_gone(Display *d) {
  XSync(d, False);
  const int failed = x_failed;
  x_failed = 0;
  return failed;
}

/* Whether e tells that the requestor deleted the property, or that its
 * window was destroyed. */
static Bool deleted_or_destroyed(Display *d, XEvent *e, XPointer arg) {
  const XPropertyEvent *wanted = (const XPropertyEvent *)arg;
  return deleted(d, e, arg) || (e->type == DestroyNotify && e->xdestroywindow.window == wanted->window);
}

/* Answers the text request r in pieces (INCR) as xclip does: TEXT repeated
 * to 4 KB in each, each piece once the requestor has deleted the one
 * before; after `stall_after` pieces (-1: never) it stalls until SIGUSR1
 * comes. It sends `pieces` in all and the empty piece (prints "sent"); an
 * answer or piece that fails on a window that is gone ends them (prints
 * "gone"). With `blind`, the end of the requestor's window does not end a
 * wait for a deletion. Other events stay queued. */
static void answer_with_a_stall(Display *d, const XSelectionRequestEvent *r, const struct owned_form *form, int pieces,
                                int stall_after, int blind) {
  char piece[4096];
  const size_t size = piece_of(form, piece);
  const XSelectionEvent a = answer_in_pieces(d, r, (long)size * pieces);
  XPropertyEvent wanted;
  memset(&wanted, 0, sizeof wanted);
  wanted.window = r->requestor;
  wanted.atom = a.property;
  for (int sent = 0;; sent++) {
    if (sent_to_a_window_gone(d)) {
      puts("gone");
      return;
    }
    XEvent e;
    XIfEvent(d, &e, blind ? deleted : deleted_or_destroyed, (XPointer)&wanted);
    if (sent == stall_after) {
      puts("stalled");
      stall_until_told();
    }
    const int last = sent == pieces;
    XChangeProperty(d, r->requestor, a.property, form->type, 8, PropModeReplace, (const unsigned char *)piece,
                    last ? 0 : (int)size);
    if (last) {
      puts(sent_to_a_window_gone(d) ? "gone" : "sent");
      return;
    }
  }
}

static int own_clipboard(int argc, char **argv) {
  if (argc != 4 && argc != 6) return 3;
  const char *how = argv[3];
  const int latin1 = strcmp(how, "latin1") == 0, string = strcmp(how, "string") == 0,
            no_targets = strcmp(how, "no-targets") == 0, compound_text = strcmp(how, "compound-text") == 0,
            refuse_late = strcmp(how, "refuse-late") == 0, answer_late = strcmp(how, "answer-late") == 0,
            halfway = strcmp(how, "halfway") == 0, endless = strcmp(how, "endless") == 0,
            forms = strncmp(how, "forms=", 6) == 0, busy = strncmp(how, "busy=", 5) == 0,
            stall = strncmp(how, "stall=", 6) == 0, blind = strncmp(how, "blind-stall=", 12) == 0,
            late_pieces = strcmp(how, "late-pieces") == 0;
  int busy_for = busy ? atoi(how + 5) : -1; /* the text requests answered before busy's pieces end */
  /* stall's pieces before it stalls; -1 once it has answered */
  int stall_after = stall ? atoi(how + 6) : blind ? atoi(how + 12) : -1;
  int hold_first = late_pieces; /* late-pieces holds its first text request */
  /* Only a DELAY_MS holds the answer to TARGETS too. */
  const int timed = how[0] == '-' || (how[0] >= '0' && how[0] <= '9');
  const int delay = timed ? atoi(how) : 0;
  if (refuse_late != (argc == 6)) return 3;
  const Window program_window = refuse_late ? (Window)strtoul(argv[4], NULL, 0) : 0;
  const long pid = refuse_late ? strtol(argv[5], NULL, 10) : 0;
  setvbuf(stdout, NULL, _IONBF, 0);
  Display *d = open_display();
  XSetErrorHandler(stall || blind || late_pieces ? note_error : ignore_error);
  if (stall || blind || late_pieces) block_go_on();
  static struct owned_text owned;
  struct owned_form *text = &owned.forms[0];
  owned.count = 1;
  text->form = text->type = XInternAtom(d, "UTF8_STRING", False);
  snprintf(text->bytes, sizeof text->bytes, "%s", argv[2]);
  if (no_targets) owned.targets = TARGETS_REFUSED;
  else if (strcmp(how, "empty-targets") == 0) owned.targets = TARGETS_EMPTY;
  else if (strcmp(how, "number-targets") == 0) owned.targets = TARGETS_NUMBERS;
  if (latin1 || string || no_targets) {
    to_latin1(argv[2], text->bytes);
    text->type = XA_STRING;
    if (!latin1) text->form = XA_STRING;
  } else if (compound_text) {
    to_compound_text(argv[2], text->bytes);
    text->form = text->type = XInternAtom(d, "COMPOUND_TEXT", False);
  } else if (forms) {
    static char names[256];
    snprintf(names, sizeof names, "%s", how + 6);
    owned.count = 0;
    for (char *name = strtok(names, ","); name && owned.count < 8; name = strtok(NULL, ",")) {
      struct owned_form *form = &owned.forms[owned.count++];
      form->form = XInternAtom(d, name, False);
      form->type = strcmp(name, "TEXT") == 0 ? XA_STRING : form->form;
      snprintf(form->bytes, sizeof form->bytes, "%s", name);
    }
  }
  const Atom targets = XInternAtom(d, "TARGETS", False);
  const Window w = own_window(d);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  XSetSelectionOwner(d, clipboard, w, CurrentTime);
  if (XGetSelectionOwner(d, clipboard) != w) return 1;
  puts("owner");
  XSelectionRequestEvent held;
  int holding = 0;
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == SelectionClear) {
      puts("lost");
      break;
    }
    if (e.type != SelectionRequest) continue;
    const XSelectionRequestEvent *r = &e.xselectionrequest;
    say_asked(d, r);
    if (r->target == targets && !timed) {
      answer(d, r, &owned);
    } else if (refuse_late && holding) {
      answer(d, &held, NULL);
      ping(d, program_window, pid, now_ms() + 20e3);
      answer(d, r, &owned);
      holding = 0;
    } else if (refuse_late || answer_late) {
      if (holding) answer(d, &held, &owned);
      held = *r;
      holding = 1;
    } else if (halfway && r->target == text->form) {
      answer_halfway(d, r, text);
    } else if (endless && r->target == text->form) {
      answer_endlessly(d, r, text);
    } else if (busy_for >= 0 && r->target == text->form) {
      answer_busily(d, r, &owned, busy_for);
      busy_for = -1;
    } else if (stall_after >= 0 && r->target == text->form) {
      answer_with_a_stall(d, r, text, 2 * stall_after, stall_after, blind);
      stall_after = -1;
    } else if (hold_first && r->target == text->form) {
      stall_until_told();
      answer_with_a_stall(d, r, text, 2, -1, 0);
      hold_first = 0;
    } else if (delay >= 0) {
      pause_ms(delay);
      answer(d, r, &owned);
    }
  }
  XCloseDisplay(d);
  return 0;
}

/* Prints the window that owns the CLIPBOARD selection; with OTHER_THAN,
 * once another window owns it: status 1 when the seconds pass first. */
static int clipboard_owner(int argc, char **argv) {
  if (argc > 4) return 3;
  const int waiting = argc > 2;
  const Window other_than = waiting ? (Window)strtoul(argv[2], NULL, 0) : None;
  const double deadline = now_ms() + (argc > 3 ? atof(argv[3]) : 10) * 1e3;
  Display *d = open_display();
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  int event_base = 0, error_base = 0;
  if (!XFixesQueryExtension(d, &event_base, &error_base)) {
    fprintf(stderr, "xprobe: the X server has no XFixes\n");
    XCloseDisplay(d);
    return 3;
  }
  /* Asked before the owner is read: a change after that read comes as a
   * notice. */
  XFixesSelectSelectionInput(d, DefaultRootWindow(d), clipboard,
                             XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                 XFixesSelectionClientCloseNotifyMask);
  for (;;) {
    const Window owner = XGetSelectionOwner(d, clipboard);
    if (!waiting || (owner != None && owner != other_than)) {
      printf("%lu\n", (unsigned long)owner);
      XCloseDisplay(d);
      return 0;
    }
    if (!sleep_on_connection(d, deadline)) break;
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
    }
  }
  XCloseDisplay(d);
  return 1;
}

/* XdndEnter from `source` to `target`, with three types in the message
 * that are no atoms. */
static void send_enter_of_no_atoms(Display *d, Window target, Window source) {
  XEvent e = client_message(d, target, "XdndEnter");
  e.xclient.data.l[0] = (long)source;
  e.xclient.data.l[1] = 5L << 24; /* version 5; the types in the message */
  for (int i = 0; i < 3; i++) e.xclient.data.l[2 + i] = NO_ATOM + i;
  XSendEvent(d, target, False, NoEventMask, &e);
  XFlush(d);
}

static int drag_at_birth(int argc, char **argv) {
  if (argc != 2 && argc != 3) return 3;
  const double deadline = now_ms() + (argc == 3 ? atof(argv[2]) : 20) * 1e3;
  setvbuf(stdout, NULL, _IONBF, 0);
  Display *d = open_display();
  XSetErrorHandler(ignore_error);
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);
  puts("ready");
  for (;;) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
        send_enter_of_no_atoms(d, e.xcreatewindow.window, root);
      } else if (e.type == MapNotify && e.xmap.event == root) {
        printf("%lu\n", (unsigned long)e.xmap.window);
        XCloseDisplay(d);
        return 0;
      }
    }
    if (!sleep_on_connection(d, deadline)) break;
  }
  XCloseDisplay(d);
  return 1;
}

static int selection_notify(int argc, char **argv) {
  if (argc != 4) return 3;
  const Window target = (Window)strtoul(argv[2], NULL, 0);
  const long pid = strtol(argv[3], NULL, 10);
  Display *d = open_display();
  XSetErrorHandler(ignore_error);
  XSetWindowAttributes a;
  memset(&a, 0, sizeof a);
  a.override_redirect = True;
  const Window under = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 40, 40, 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWOverrideRedirect, &a);
  XMapRaised(d, under);
  XSync(d, False);
  XWarpPointer(d, None, under, 0, 0, 0, 0, 20, 20);
  const char text[] = "file:///tmp/dropped\r\n";
  XChangeProperty(d, target, XA_PRIMARY, XInternAtom(d, "text/uri-list", False), 8, PropModeReplace,
                  (const unsigned char *)text, (int)strlen(text));
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xselection.type = SelectionNotify;
  e.xselection.requestor = target;
  e.xselection.selection = XA_PRIMARY;
  e.xselection.target = None;
  e.xselection.property = XA_PRIMARY;
  e.xselection.time = CurrentTime;
  XSendEvent(d, target, False, NoEventMask, &e);
  XSync(d, False);
  /* The answer to the ping comes after whatever the program sent as it
   * took the notice: by then that is on our connection too. */
  Display *pinger = open_display();
  const int answer = ping(pinger, target, pid, now_ms() + 20e3);
  XCloseDisplay(pinger);
  XSync(d, False);
  const Atom finished_type = XInternAtom(d, "XdndFinished", False);
  int finished = 0;
  XEvent got;
  /* (Its window field is the sender's choice: not looked at.) */
  while (XCheckTypedEvent(d, ClientMessage, &got))
    if (got.xclient.message_type == finished_type) finished = 1;
  XCloseDisplay(d);
  if (answer != 1) {
    puts(answer == 0 ? "no answer" : "ended");
    return answer == 0 ? 1 : 2;
  }
  puts(finished ? "finished" : "taken");
  return 0;
}

int main(int argc, char **argv) {
  if (argc >= 2 && strcmp(argv[1], "settle") == 0) return settle(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "pixel") == 0) return pixels(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "colours") == 0) return colours(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "row-colours") == 0) return row_colours(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "close") == 0) return close_window(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "window") == 0) return find_window(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "identity") == 0) return identity(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "waiting") == 0) return waiting(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "auto-repeat") == 0) return auto_repeat(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "ask-and-leave") == 0) return ask_and_leave(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "drag") == 0) return drag(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "ask") == 0) return ask(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "grow-root-property") == 0) return grow_root_property(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "own-clipboard") == 0) return own_clipboard(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "clipboard-owner") == 0) return clipboard_owner(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "send-keys") == 0) return send_keys(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "clear-clipboard") == 0) return clear_clipboard(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "drag-at-birth") == 0) return drag_at_birth(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "selection-notify") == 0) return selection_notify(argc, argv);
  fprintf(stderr,
          "usage: xprobe settle WINDOW PID [SECONDS] | xprobe pixel X Y [X Y ...] |\n"
          "       xprobe colours WINDOW X Y WIDTH HEIGHT | xprobe row-colours WINDOW X Y WIDTH HEIGHT |\n"
          "       xprobe close WINDOW |\n"
          "       xprobe window NAME PID [SECONDS] [visible] [own] | xprobe identity WINDOW |\n"
          "       xprobe waiting PID | xprobe auto-repeat |\n"
          "       xprobe ask-and-leave | xprobe drag WINDOW [FORM [straight PID]] |\n"
          "       xprobe ask TARGET PROPERTY [SECONDS] | xprobe grow-root-property NAME MEGABYTES |\n"
          "       xprobe own-clipboard TEXT HOW [WINDOW PID] | xprobe clipboard-owner [OTHER_THAN [SECONDS]] |\n"
          "       xprobe send-keys WINDOW PID TIME KEYSYM... | xprobe clear-clipboard TIME WINDOW PID |\n"
          "       xprobe drag-at-birth [SECONDS] | xprobe selection-notify WINDOW PID\n");
  return 3;
}
