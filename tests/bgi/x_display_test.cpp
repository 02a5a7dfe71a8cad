// The event waits on a real X display: quit signals that come in the
// stretch before a sleep, and the loss of the connection. The file starts
// an X server of its own (Xvfb); each case runs in a child process of its
// own, so that what it leaves (the library's signal handlers, a connection
// cut under SDL) ends with it.
#include <gtest/gtest.h>

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/harness.h"

// Last: Xlib's header of its converters (XESetWireToEvent) defines min and
// max as macros.
#include <X11/Xlibint.h>

namespace {

/*=== the X server and the child ===*/

// The file's X server: its process and its display (":<number>").
struct x_server {
  pid_t pid = -1;
  std::string display;
};
x_server server;

// Starts Xvfb on a display no other server holds; it writes the display's
// number once it takes clients. It repeats no key held down (-r), as the
// whole-program tests' server does.
x_server start_x_server() {
  int number[2];
  if (pipe2(number, O_CLOEXEC) != 0) return {};
  x_server x;
  x.pid = fork();
  if (x.pid == 0) {
    // Where Xvfb writes the number; open across the exec.
    if (number[1] == 3) fcntl(3, F_SETFD, 0);
    else dup2(number[1], 3);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset", "-r",
           static_cast<char *>(nullptr));
    _exit(127);
  }
  close(number[1]);
  std::string line;
  pollfd p = {number[0], POLLIN, 0};
  char c = 0;
  while (x.pid > 0 && poll(&p, 1, 20000) == 1 && read(number[0], &c, 1) == 1 && c != '\n') line += c;
  close(number[0]);
  if (c == '\n' && !line.empty()) x.display = ":" + line;
  return x;
}

void stop_x_server(x_server &x) {
  if (x.pid <= 0) return;
  kill(x.pid, SIGTERM);
  waitpid(x.pid, nullptr, 0);
  x = x_server{};
}

// The X display and window under an SDL window.
struct x_window {
  Display *display = nullptr;
  Window window = None;
};
x_window x_of(SDL_Window *window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

// A case's account of what happened, written at once into the pipe to the
// test: a case that hangs or ends early still tells how far it came.
int told_fd = -1;
void tell(const std::string &what) {
  const ssize_t written = write(told_fd, what.data(), what.size());
  (void)written;
}

// What the case tells, run in a child process with SDL video on the file's
// X server and a window of the library's open on it, and how the child
// ended when it did not end as a case does. `before_sdl`, when given, runs
// first in the child, with SDL not started (as a program's first step).
std::string in_child(void (*run_case)(SDL_Window *), void (*before_sdl)() = nullptr) {
  int told[2];
  if (pipe(told) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(told[0]);
    told_fd = told[1];
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", server.display.c_str(), 1);
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
      restorecrtmode();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    const th::TimeLimit limit(20, "a case on the X server");
    if (before_sdl) {
      SDL_Quit();
      before_sdl();
    }
    if (th::open_window(200, 100) >= 0) run_case(bgi_window());
    else tell("no window");
    _exit(0);
  }
  close(told[1]);
  std::string said;
  char buf[256];
  for (ssize_t n; (n = read(told[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
  close(told[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return said;
  if (WIFSIGNALED(status)) return said + " (the child ended by signal " + std::to_string(WTERMSIG(status)) + ")";
  return said + " (the child ended with status " + std::to_string(WEXITSTATUS(status)) + ")";
}

class OnX : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = start_x_server(); }
  static void TearDownTestSuite() { stop_x_server(server); }
  void SetUp() override { ASSERT_FALSE(server.display.empty()) << "Xvfb did not start"; }
};

/*=== a quit signal before the sleep ===*/

// A client message of the test's own: the signal comes as Xlib reads it,
// inside the pump of a wait that then finds nothing to hand out.
struct signal_on_read {
  Atom message = None;
  Bool (*previous)(Display *, XEvent *, xEvent *) = nullptr;
  bool raised = false;
};
signal_on_read on_read;

Bool convert_and_signal(Display *display, XEvent *event, xEvent *wire) {
  const Bool kept = on_read.previous(display, event, wire);
  if (event->xclient.message_type == on_read.message) {
    on_read.raised = true;
    raise(SIGTERM);
  }
  return kept;
}

void signal_before_the_sleep(SDL_Window *window) {
  const x_window x = x_of(window);
  // What the window's making brought is taken first: nothing else wakes
  // the wait.
  XSync(x.display, False);
  SDL_PumpEvents();
  th::flush_events();
  on_read.message = XInternAtom(x.display, "KALV_TEST_SIGNAL", False);
  on_read.previous = XESetWireToEvent(x.display, ClientMessage, convert_and_signal);
  XEvent message = {};
  message.xclient.type = ClientMessage;
  message.xclient.window = x.window;
  message.xclient.message_type = on_read.message;
  message.xclient.format = 32;
  XSendEvent(x.display, x.window, False, NoEventMask, &message);
  XFlush(x.display);
  SDL_Event ev{};
  const int got = bgi_waitevent(&ev, bgi_ticks() + 10000);
  tell(on_read.raised ? "signalled; " : "not signalled; ");
  if (!got) tell("nothing handed out by the time limit");
  else if (ev.type != SDL_QUIT) tell("event " + std::to_string(ev.type));
  else tell(bgi_quit_requested() ? "the quit handed out" : "a quit, not taken as the request");
}

// The signal comes after the wait's look at the quit signals and before
// its sleep, which the message then no longer wakes: the sleep takes the
// quit at once, and the wait hands it out.
TEST_F(OnX, AQuitSignalCaughtBeforeTheSleepIsHandedOutAtOnce) {
  EXPECT_EQ(in_child(signal_before_the_sleep), "signalled; the quit handed out");
}

/*=== each quit once ===*/

// The closes that the quits handed out bring about one after another, as
// at the program's end: each time a quit has been handed out, what waits
// closes on it and the request is done with; the next wait (a box of the
// exit's save) looks for the next.
int closes_on_quits() {
  int closes = 0;
  SDL_Event ev{};
  for (;;) {
    while (!bgi_quit_requested() && bgi_pollevent(&ev)) {
    }
    if (!bgi_quit_requested()) return closes;
    closes++;
    bgi_quit_request_done();
  }
}

// The window manager's close of the window (WM_DELETE_WINDOW), as Xlib has
// read it: SDL's next pump takes it.
void close_from_window_manager(const x_window &x) {
  XEvent message = {};
  message.xclient.type = ClientMessage;
  message.xclient.window = x.window;
  message.xclient.message_type = XInternAtom(x.display, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(x.display, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  XSendEvent(x.display, x.window, False, NoEventMask, &message);
  XSync(x.display, False);
}

struct quits_case {
  const char *what;
  void (*come)(const x_window &);   // the quits, before anything is handed out
  int closes;
};
const quits_case quits_cases[] = {
    {"two signals before a look",
     [](const x_window &) {
       raise(SIGTERM);
       raise(SIGHUP);
     },
     2},
    {"a second signal queued behind the first",
     [](const x_window &) {
       SDL_Event ev{};
       raise(SIGTERM);
       bgi_peekevent(&ev);
       raise(SIGINT);
       bgi_peekevent(&ev);
     },
     2},
    {"a signal, then the window's close in one pump",
     [](const x_window &x) {
       raise(SIGTERM);
       close_from_window_manager(x);
     },
     2},
    {"the window's close, then a signal in one pump",
     [](const x_window &x) {
       close_from_window_manager(x);
       SDL_PumpEvents();
       raise(SIGTERM);
     },
     2},
    {"the window's close alone", [](const x_window &x) { close_from_window_manager(x); }, 1},
};

void quits_each_once(SDL_Window *window) {
  const x_window x = x_of(window);
  bgi_set_quit_window(getcurrentwindow());
  for (const quits_case &c : quits_cases) {
    XSync(x.display, False);
    SDL_PumpEvents();
    th::flush_events();
    bgi_clear_quit_request();
    c.come(x);
    tell(std::string(c.what) + ": " + std::to_string(closes_on_quits()) + "\n");
  }
}

// Each quit signal is a quit of its own, and so is the window manager's
// close of the quit window, however close together they come: the second
// closes what waits after the first's request is done (the box of a save at
// the exit). SDL's own quit behind the close of its last window is not a
// second one.
TEST_F(OnX, EveryQuitSignalAndCloseIsOneQuit) {
  std::string want;
  for (const quits_case &c : quits_cases) want += std::string(c.what) + ": " + std::to_string(c.closes) + "\n";
  EXPECT_EQ(in_child(quits_each_once), want);
}

void signals_before_sdl() {
  bgi_catch_quit_signals();
  raise(SIGHUP);
  raise(SIGTERM);
}

void quits_of_the_start(SDL_Window *) {
  tell(std::to_string(closes_on_quits()) + " quits");
  // SDL started after the library's handlers and left them in place: a
  // signal now is still the library's, which wakes its pipe at once.
  raise(SIGINT);
  pollfd p = {bgi_quit_signal_fd(), POLLIN, 0};
  tell(poll(&p, 1, 0) == 1 ? "; then SIGINT on the pipe" : "; then SIGINT not on the pipe");
}

// Quit signals caught from a program's first step, before SDL starts: those
// that come before it has started are each a quit that the first waits
// hand out, and SDL's start takes the signals from no one.
TEST_F(OnX, QuitSignalsBeforeSdlStartsAreQuitsOfTheFirstWaits) {
  EXPECT_EQ(in_child(quits_of_the_start, signals_before_sdl), "2 quits; then SIGINT on the pipe");
}

void signal_in_a_forked_child(SDL_Window *) {
  const pid_t child = fork();
  if (child == 0) {
    raise(SIGTERM);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  tell(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM ? "the child ended by SIGTERM" : "the child went on");
  pollfd p = {bgi_quit_signal_fd(), POLLIN, 0};
  tell(poll(&p, 1, 0) == 1 ? "; the program's pipe woken" : "; the program's pipe quiet");
  tell(closes_on_quits() ? "; a quit" : "; no quit");
}

// A child of the program before its exec (a probe, a dialog just forked)
// meets a quit signal as the program it becomes would: it ends, and the
// program hears nothing of it.
TEST_F(OnX, AForkedChildTakesAQuitSignalAsItsOwnEnd) {
  EXPECT_EQ(in_child(signal_in_a_forked_child), "the child ended by SIGTERM; the program's pipe quiet; no quit");
}

/*=== a signal's byte that comes after its quit ===*/

// A signal whose count a look at the signals took while its handler was
// still under way (on another thread, or between the look's emptying of
// the pipe and its count): the look queued its quit, and the signal's byte
// came after. The case takes a signal's quit and then writes that late
// byte itself, through the pipe's entry in /proc. With the test's clock
// standing still, the wait ends only when a sleep runs to its limit: the
// one the byte woke empties the pipe, so the next sleeps. One that left
// the byte there would be woken by it again at once, for ever.
void late_byte_of_a_queued_signal(SDL_Window *window) {
  const x_window x = x_of(window);
  XSync(x.display, False);
  SDL_PumpEvents();
  th::flush_events();
  raise(SIGTERM);
  tell(std::to_string(closes_on_quits()) + " quit");
  const std::string pipe_entry = "/proc/self/fd/" + std::to_string(bgi_quit_signal_fd());
  const int late = open(pipe_entry.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  const char byte = 1;
  const bool written = late >= 0 && write(late, &byte, 1) == 1;
  if (late >= 0) close(late);
  if (!written) {
    tell("; no late byte written");
    return;
  }
  const th::TimeLimit limit(5, "a wait woken by a late byte");
  bgi_set_test_clock(1000);
  SDL_Event ev{};
  tell(bgi_waitevent(&ev, 1001) ? "; an event" : "; the wait's limit");
  pollfd p = {bgi_quit_signal_fd(), POLLIN, 0};
  tell(poll(&p, 1, 0) == 0 ? ", the pipe emptied" : ", the byte still on the pipe");
  tell(bgi_quit_requested() ? ", a quit" : ", no quit");
  bgi_clear_test_clock();
}

// A byte on the pipe whose signal's quit was queued already wakes one
// sleep, which empties the pipe, and is no quit of its own.
TEST_F(OnX, ALateByteOfASignalAlreadyQueuedWakesOneSleepAlone) {
  EXPECT_EQ(in_child(late_byte_of_a_queued_signal), "1 quit; the wait's limit, the pipe emptied, no quit");
}

/*=== what ties a window to the program's menu entry ===*/

// SDL's video started with a class of the program's, under an environment
// that held none, or held a class of the user's own.
void video_with_a_class() {
  unsetenv("SDL_VIDEO_X11_WMCLASS");
  bgi_init_video("org.test.Kalvento");
}
void video_with_a_class_over_the_users() {
  setenv("SDL_VIDEO_X11_WMCLASS", "users.Own", 1);
  bgi_init_video("org.test.Kalvento");
}

// Tells the window's class, the class variable that the programs the
// program starts would see, and the icon the window carries once it is
// given one of 2 x 2 pixels.
void class_and_icon(SDL_Window *window) {
  const x_window x = x_of(window);
  XClassHint hint = {nullptr, nullptr};
  if (XGetClassHint(x.display, x.window, &hint)) {
    tell(std::string("class ") + hint.res_name + " " + hint.res_class);
    XFree(hint.res_name);
    XFree(hint.res_class);
  } else {
    tell("no class");
  }
  const char *variable = getenv("SDL_VIDEO_X11_WMCLASS");
  tell(std::string("; variable ") + (variable ? variable : "unset"));
  const uint32_t pixels[] = {0xFF102030, 0x80405060, 0x00000000, 0xFFFFFFFF};
  tell(bgi_set_window_icon(2, 2, pixels) ? "; icon given" : "; icon refused");
  XSync(x.display, False);
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char *data = nullptr;
  XGetWindowProperty(x.display, x.window, XInternAtom(x.display, "_NET_WM_ICON", False), 0, 64, False, AnyPropertyType,
                     &type, &format, &n, &after, &data);
  std::string icon;
  // Xlib hands out 32-bit items as longs, whose upper bits say nothing.
  for (unsigned long i = 0; data && format == 32 && i < n; i++) {
    char item[24];
    snprintf(item, sizeof item, " %lx", reinterpret_cast<unsigned long *>(data)[i] & 0xFFFFFFFFul);
    icon += item;
  }
  if (data) XFree(data);
  tell("; _NET_WM_ICON" + (icon.empty() ? std::string(" none") : icon));
}

// The class given as the video starts is every window's, name and class
// alike, and the environment is given back as it was (without the class
// variable, or with the user's value); the icon given is the window's,
// width and height first, its pixels as given.
TEST_F(OnX, WindowsCarryTheClassGivenAsVideoStartsAndTheIconGiven) {
  const std::string icon = "; icon given; _NET_WM_ICON 2 2 ff102030 80405060 0 ffffffff";
  EXPECT_EQ(in_child(class_and_icon, video_with_a_class),
            "class org.test.Kalvento org.test.Kalvento; variable unset" + icon);
  EXPECT_EQ(in_child(class_and_icon, video_with_a_class_over_the_users),
            "class org.test.Kalvento org.test.Kalvento; variable users.Own" + icon);
}

/*=== a paste whose time is up while pieces still come ===*/

// The test helper xprobe owning the clipboard (xprobe own-clipboard TEXT
// HOW), and what it says, line by line; ended with the case.
struct owner_probe {
  pid_t pid = -1;
  int said = -1;   // its output
  std::string unread;
  owner_probe() = default;
  owner_probe(const owner_probe &) = delete;
  owner_probe &operator=(const owner_probe &) = delete;
  ~owner_probe() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    if (said >= 0) close(said);
  }
  // Its next line, once one comes within wait_ms; false when none does.
  bool line(std::string &got, int wait_ms) {
    for (;;) {
      if (const size_t end = unread.find('\n'); end != std::string::npos) {
        got = unread.substr(0, end);
        unread.erase(0, end + 1);
        return true;
      }
      pollfd p = {said, POLLIN, 0};
      char buf[256];
      const ssize_t n = poll(&p, 1, wait_ms) == 1 ? read(said, buf, sizeof buf) : 0;
      if (n <= 0) return false;
      unread.append(buf, static_cast<size_t>(n));
    }
  }
};

// True once the owner says it owns the clipboard; tells "no owner" when it
// does not.
bool start_owner(owner_probe &owner, const char *text, const char *how) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  owner.pid = fork();
  if (owner.pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    // Not the pipe to the test: a case cut short by its time limit leaves
    // the owner behind, and the test reads that pipe to its end.
    close(told_fd);
    execl(KALV_BUILD_DIR "tests/xprobe", "xprobe", "own-clipboard", text, how, static_cast<char *>(nullptr));
    _exit(127);
  }
  close(out[1]);
  owner.said = out[0];
  std::string first;
  if (owner.line(first, 10000) && first == "owner") return true;
  tell("no owner");
  return false;
}

std::string paste() {
  char *text = bgi_get_clipboard_text();
  std::string pasted = text ? text : "";
  SDL_free(text);
  return pasted;
}

// The answers to the program's pastes as Xlib reads them: the properties
// they named, and the pieces of a text into the property that its answer
// named. With a step, the test's clock moves on by it as the notice of
// each piece comes, until the paste's time is up: the owner is then heard
// from within the paste's wait at every piece, and the time is up as the
// notice of one piece comes.
struct answers_seen {
  Atom text = None;   // the form of text asked for
  std::set<Atom> properties;
  Atom text_into = None;
  Uint64 step = 0;
  Uint64 end = 0;   // the test clock's time when the paste's time is up
  Bool (*previous_answer)(Display *, XEvent *, xEvent *) = nullptr;
  Bool (*previous_change)(Display *, XEvent *, xEvent *) = nullptr;
};
answers_seen seen;

Bool see_answer(Display *display, XEvent *event, xEvent *wire) {
  const Bool kept = seen.previous_answer(display, event, wire);
  const XSelectionEvent &answer = event->xselection;
  if (answer.property != None) seen.properties.insert(answer.property);
  if (answer.target == seen.text && answer.property != None) seen.text_into = answer.property;
  return kept;
}

Bool see_piece(Display *display, XEvent *event, xEvent *wire) {
  const Bool kept = seen.previous_change(display, event, wire);
  const XPropertyEvent &change = event->xproperty;
  if (change.atom == seen.text_into && change.state == PropertyNewValue && bgi_ticks() < seen.end)
    bgi_advance_test_clock(seen.step);
  return kept;
}

void watch_answers(Display *display, Uint64 step = 0, Uint64 end = 0) {
  seen.text = XInternAtom(display, "UTF8_STRING", False);
  seen.step = step;
  seen.end = end;
  seen.previous_answer = XESetWireToEvent(display, SelectionNotify, see_answer);
  seen.previous_change = XESetWireToEvent(display, PropertyNotify, see_piece);
}

// The program's event waits go on (as when it waits for the user) until the
// owner says `wanted`; false when 10 s pass first.
bool waits_until_owner_says(owner_probe &owner, const std::string &wanted) {
  bgi_clear_test_clock();
  const Uint64 give_up = bgi_ticks() + 10000;
  for (Uint64 now = bgi_ticks(); now < give_up; now = bgi_ticks()) {
    bgi_waitinput(now + 50);
    std::string said;
    while (owner.line(said, 0))
      if (said == wanted) return true;
  }
  return false;
}

// xprobe's owner "busy=2" sends the text in pieces of 372 times "αβγδε "
// (4,092 bytes), each once the paste has deleted the one before, as xclip
// does; it answers the requests that come meanwhile at once, and sends the
// empty piece that ends the pieces only at the first deletion after it has
// answered two more pastes.
void paste_as_its_time_runs_out(SDL_Window *window) {
  const x_window x = x_of(window);
  owner_probe owner;
  if (!start_owner(owner, "αβγδε ", "busy=2")) return;
  constexpr Uint64 wait = 1000;
  bgi_set_paste_wait(wait);
  bgi_set_paste_limit(22000);   // more than five pieces, less than six
  bgi_set_test_clock(1000);
  watch_answers(x.display, wait / 2, 1000 + 3 * wait);
  tell("first " + std::to_string(paste().size()) + " bytes");
  tell("; second " + paste());
  tell("; third " + paste());
  tell(waits_until_owner_says(owner, "sent") ? "; the owner ends its pieces" : "; the owner never ends its pieces");
  tell("; fourth " + paste());
}

// The time of a paste of a text in pieces is up as the sixth piece comes:
// that piece is not taken, and the five before fall short of the paste's
// limit, so the text stopped before it pastes nothing. The owner still
// sends, and the program goes on at once: its next pastes get the owner's
// text (as it answers them meanwhile), none of them asked into the property
// the pieces still come into. Those pieces are deleted as the program's
// event waits go on, up to the empty one, so the owner, which waits for
// each deletion as xclip does, ends its pieces; the next paste is one as
// any other.
TEST_F(OnX, APasteEndsOnTimeAndThePiecesStillComingAreDeletedToTheEnd) {
  EXPECT_EQ(in_child(paste_as_its_time_runs_out),
            "first 0 bytes; second αβγδε ; third αβγδε ; the owner ends its pieces; fourth αβγδε ");
}

// xprobe's owner "halfway" answers each text request in pieces and stops
// after the first piece.
void pastes_from_an_owner_that_stops(SDL_Window *window) {
  const x_window x = x_of(window);
  owner_probe owner;
  if (!start_owner(owner, "μισό", "halfway")) return;
  bgi_set_paste_wait(1000);
  watch_answers(x.display);
  int nothing = 0;
  for (int i = 0; i < 4; i++) nothing += paste().empty();
  int pieces = 0;
  for (std::string said; owner.line(said, 0);) pieces += said == "piece";
  tell(std::to_string(nothing) + " pastes of nothing after " + std::to_string(pieces) + " pieces, asked into " +
       std::to_string(seen.properties.size()) + " properties");
}

// A paste of a text in pieces whose owner stops sending ends after a wait
// with nothing, and leaves its window to the pieces the owner may still
// send; the next paste asks from a window of its own. Paste after paste
// from such an owner is asked into the four properties of the turn, and no
// property is named for what they left.
TEST_F(OnX, TheTransfersOfOwnersThatStoppedHoldNoProperty) {
  EXPECT_EQ(in_child(pastes_from_an_owner_that_stops), "4 pastes of nothing after 4 pieces, asked into 4 properties");
}

/*=== owners that stall, answer late, or never stop ===*/

// The test's clock, moved on by `jump` as Xlib reads an owner's answer: the
// answer to TARGETS (with at_targets), or piece number at_piece of the
// latest answer for text, counted on its window and property. A jump of
// the paste's whole time ends the paste there: the request for text goes
// unanswered, or the piece is left unread. With `quit`, a quit comes with
// that answer or piece in place of the jump, which the paste ends on once
// it has taken it.
struct clock_jumps {
  Atom targets = None, text = None;
  bool at_targets = false;
  int at_piece = 0;   // 0: at no piece
  Uint64 jump = 0;
  bool quit = false;
  Window requestor = None;
  Atom into = None;
  int pieces = 0;
  Bool (*previous_answer)(Display *, XEvent *, xEvent *) = nullptr;
  Bool (*previous_change)(Display *, XEvent *, xEvent *) = nullptr;
};
clock_jumps jumps;

Bool jump_at_answer(Display *display, XEvent *event, xEvent *wire) {
  const Bool kept = jumps.previous_answer(display, event, wire);
  const XSelectionEvent &answer = event->xselection;
  if (answer.target == jumps.targets && jumps.at_targets) {
    if (jumps.quit) th::push_quit();
    else bgi_advance_test_clock(jumps.jump);
  }
  if (answer.target == jumps.text && answer.property != None) {
    jumps.requestor = answer.requestor;
    jumps.into = answer.property;
    jumps.pieces = 0;
  }
  return kept;
}

Bool jump_at_piece(Display *display, XEvent *event, xEvent *wire) {
  const Bool kept = jumps.previous_change(display, event, wire);
  const XPropertyEvent &change = event->xproperty;
  if (change.window == jumps.requestor && change.atom == jumps.into && change.state == PropertyNewValue &&
      ++jumps.pieces == jumps.at_piece) {
    if (jumps.quit) th::push_quit();
    else bgi_advance_test_clock(jumps.jump);
  }
  return kept;
}

void jump_the_clock(Display *display) {
  jumps.targets = XInternAtom(display, "TARGETS", False);
  jumps.text = XInternAtom(display, "UTF8_STRING", False);
  jumps.previous_answer = XESetWireToEvent(display, SelectionNotify, jump_at_answer);
  jumps.previous_change = XESetWireToEvent(display, PropertyNotify, jump_at_piece);
}

// The program's event waits go on, the test's clock standing, until the
// owner says one of `words`, which is returned; "nothing" when 5 s pass
// first.
std::string owners_word(owner_probe &owner, std::initializer_list<std::string> words) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < give_up) {
    std::string said;
    while (owner.line(said, 0))
      for (const std::string &word : words)
        if (said == word) return said;
    bgi_waitinput(bgi_ticks() + 20);
  }
  return "nothing";
}

// The owner's next line among `words` within 5 s, read without a wait of
// the program's (its display may be closed); "nothing" when none comes.
std::string owners_word_alone(owner_probe &owner, std::initializer_list<std::string> words) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (std::string said;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now()).count();
    if (left <= 0 || !owner.line(said, static_cast<int>(left))) return "nothing";
    for (const std::string &word : words)
      if (said == word) return said;
  }
}

// Owner A sends two pieces of its text and stalls, as a stopped program
// does; the paste's time is up, and the paste leaves its transfer to a
// drain. A says nothing for 25 s, and owner B's paste ends as A's did. Then
// A goes on, and B. Last, owner C, which answers at once, is pasted from.
void pastes_after_owners_stall(SDL_Window *window) {
  const x_window x = x_of(window);
  constexpr Uint64 wait = 10000;
  bgi_set_paste_wait(wait);
  bgi_set_test_clock(1000);
  jump_the_clock(x.display);
  jumps.at_piece = 2;
  jumps.jump = 3 * wait;
  owner_probe a, b, c;
  if (!start_owner(a, "ααα ", "stall=2")) return;
  tell("A pasted " + std::to_string(paste().size()) + " bytes, ");
  tell(owners_word(a, {"stalled"}));
  bgi_advance_test_clock(25000);
  if (!start_owner(b, "βββ ", "stall=2")) return;
  tell("; B pasted " + std::to_string(paste().size()) + " bytes, ");
  tell(owners_word(b, {"stalled"}));
  kill(a.pid, SIGUSR1);
  tell("; A goes on: " + owners_word(a, {"sent", "gone"}));
  kill(b.pid, SIGUSR1);
  tell("; B goes on: " + owners_word(b, {"sent", "gone"}));
  if (!start_owner(c, "γ", "0")) return;
  bgi_clear_test_clock();
  bgi_set_paste_wait(2000);
  tell("; C pasted");
  for (int i = 0; i < 4; i++) tell(" " + paste());
}

// A drain whose owner fell silent for a paste's wait ends with its window:
// the owner's next piece fails on a window that is gone, and the owner is
// free, and never sends into a property a later paste reads. A drain still
// kept takes the pieces of an owner that goes on up to its empty one. The
// next pastes get the text of their own owner.
TEST_F(OnX, AnOwnerThatStallsIsFreedAndLaterPastesGetTheirOwnersText) {
  EXPECT_EQ(in_child(pastes_after_owners_stall),
            "A pasted 0 bytes, stalled; B pasted 0 bytes, stalled; A goes on: gone; B goes on: sent; C pasted γ γ γ γ");
}

// The owner holds the request for text until the paste has given up (its
// time is up as the answer to TARGETS comes), then answers it in pieces.
void a_late_answer_in_pieces(SDL_Window *window) {
  const x_window x = x_of(window);
  constexpr Uint64 wait = 10000;
  bgi_set_paste_wait(wait);
  bgi_set_test_clock(1000);
  jump_the_clock(x.display);
  jumps.at_targets = true;
  jumps.jump = 3 * wait;
  owner_probe owner;
  if (!start_owner(owner, "δ", "late-pieces")) return;
  tell("pasted \"" + paste() + "\"");
  kill(owner.pid, SIGUSR1);
  tell("; the late answer: " + owners_word(owner, {"sent", "gone"}));
  jumps.at_targets = false;
  bgi_clear_test_clock();
  bgi_set_paste_wait(2000);
  tell("; the next paste \"" + paste() + "\"");
}

// An answer in pieces that comes after its paste gave up is drained to its
// empty piece as the program's event waits go on: the owner is free, and
// answers the next paste.
TEST_F(OnX, ALateAnswerInPiecesIsDrainedToTheEnd) {
  EXPECT_EQ(in_child(a_late_answer_in_pieces), "pasted \"\"; the late answer: sent; the next paste \"δ\"");
}

// The top-level windows of the program's own connection.
int own_windows(Display *display) {
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return -1;
  int own = 0;
  for (unsigned i = 0; i < count; i++) own += (children[i] & ~display->resource_mask) == display->resource_base;
  if (children) XFree(children);
  return own;
}

// The test's clock stands (no owner is ever silent for a wait), and a quit
// comes with the first piece of each paste's text, which the paste ends on:
// it leaves the transfer to a drain.
void quit_at_each_first_piece(Display *display) {
  bgi_set_test_clock(1000);
  jump_the_clock(display);
  jumps.at_piece = 1;
  jumps.quit = true;
}

// A paste from a new owner of TEXT that answers as HOW says, ended so; false
// when the owner did not start.
bool paste_left_to_a_drain(owner_probe &owner, const char *text, const char *how) {
  if (!start_owner(owner, text, how)) return false;
  paste();
  th::flush_events();
  return true;
}

// Six owners, each of which sends one piece of its text and stalls until
// it is told to go on; each paste ends on a quit that comes with the piece,
// and leaves its window to the transfer. The test's clock stands: no owner
// is silent for a wait.
void pastes_left_to_stalled_owners(SDL_Window *window) {
  const x_window x = x_of(window);
  quit_at_each_first_piece(x.display);
  const int windows_before = own_windows(x.display);
  owner_probe owners[6];
  for (owner_probe &owner : owners)
    if (!paste_left_to_a_drain(owner, "ε", "stall=1")) return;
  tell(std::to_string(own_windows(x.display) - windows_before) + " windows more");
  int gone = 0, sent = 0;
  for (owner_probe &owner : owners) {
    kill(owner.pid, SIGUSR1);
    const std::string word = owners_word(owner, {"sent", "gone"});
    gone += word == "gone";
    sent += word == "sent";
  }
  tell("; then " + std::to_string(gone) + " owners find their window gone, " + std::to_string(sent) +
       " send to the end");
  int names = 0;
  for (int n = 5; n <= 20; n++)
    names += XInternAtom(x.display, ("KALVENTO_PASTE_" + std::to_string(n)).c_str(), True) != None;
  tell("; " + std::to_string(names) + " names past the turn's four");
}

// Each paste left before its text's end keeps its window for the transfer,
// and past four such the oldest ends: the program holds its own window and
// four drains'. The owners of those that ended find their window gone as
// they go on, and are free; the others are drained to their empty piece.
// No property is named for any of them.
TEST_F(OnX, PastesLeftHoldAtMostFourWindowsAndNoNamesOfTheirOwn) {
  EXPECT_EQ(in_child(pastes_left_to_stalled_owners),
            "5 windows more; then 2 owners find their window gone, 4 send to the end; 0 names past the turn's four");
}

/*=== drains whose owners send for ever ===*/

// SDL's events pumped as a wait pumps them, but without the library's sleep
// (where the drains delete their pieces), until a quit is queued or `ms`
// pass; whether a quit is queued.
bool pump_without_the_sleep(Display *display, int ms) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (th::queued(SDL_QUIT, SDL_QUIT) == 0) {
    if (std::chrono::steady_clock::now() >= give_up) return false;
    pollfd p = {ConnectionNumber(display), POLLIN, 0};
    poll(&p, 1, 20);
    SDL_PumpEvents();
  }
  return true;
}

// The pieces that come to any window of the program's, counted as Xlib reads
// their notices. The test's clock moves on by `step` as each notice is
// read, and by `step_at_deletion` as the notice of each deletion is: so the
// time the drains are read for at the display's close passes as they read.
struct pieces_counted {
  int count = 0;
  Uint64 step = 0, step_at_deletion = 0;
  Bool (*previous)(Display *, XEvent *, xEvent *) = nullptr;
};
pieces_counted pieces;

Bool count_piece(Display *display, XEvent *event, xEvent *wire) {
  const Bool kept = pieces.previous(display, event, wire);
  if (event->xproperty.state == PropertyNewValue) {
    pieces.count++;
    bgi_advance_test_clock(pieces.step);
  } else {
    bgi_advance_test_clock(pieces.step_at_deletion);
  }
  return kept;
}

// Four owners that send pieces for ever, each as soon as the one before is
// deleted (endless); each paste ends on a quit as its first piece comes,
// and leaves the transfer to a drain. SDL's events are pumped for 200 ms
// without the library's sleep; then the program waits for input with a
// timer 300 ms ahead, and quits, which closes its display (the test's clock
// moving on by 100 ms a piece meanwhile).
void waits_beside_endless_drains(SDL_Window *window) {
  const x_window x = x_of(window);
  quit_at_each_first_piece(x.display);
  owner_probe owners[4];
  for (owner_probe &owner : owners)
    if (!paste_left_to_a_drain(owner, "κ", "endless")) return;
  bgi_clear_test_clock();
  pieces.previous = XESetWireToEvent(x.display, PropertyNotify, count_piece);
  pump_without_the_sleep(x.display, 200);
  tell(pieces.count <= 4 ? "pumped alone, at most a piece a drain" : "pumped alone, the pieces went on");
  pieces.count = 0;
  const auto began = std::chrono::steady_clock::now();
  bgi_waitinput(bgi_ticks() + 300);
  const auto waited = std::chrono::steady_clock::now() - began;
  tell(waited < std::chrono::seconds(5) ? "; the wait ends at its timer" : "; the wait ends late");
  tell(pieces.count > 4 ? ", the pieces going on meanwhile" : ", the pieces stopped");
  bgi_set_test_clock(1000);
  pieces.step = 100;
  SDL_Quit();
  restorecrtmode();
  int left = 0;
  for (owner_probe &owner : owners) left += owners_word_alone(owner, {"left"}) == "left";
  tell("; at the close " + std::to_string(left) + " owners left");
}

// Each drain takes one piece between two sleeps: the deletion that asks
// for the next goes as a wait sleeps, not as the piece's notice comes, so
// that SDL's pump, which reads on while X events come, never asks for more
// (owners that send for ever would keep it from returning, the sooner the
// busier the program): pumped alone, each owner sends at most the piece
// asked for before. The waits go on with the drains, and still end at
// their timer. The drains go on until the display closes.
TEST_F(OnX, DrainsOfOwnersThatSendForEverLetTheWaitsEnd) {
  EXPECT_EQ(in_child(waits_beside_endless_drains),
            "pumped alone, at most a piece a drain; the wait ends at its timer, the pieces going on meanwhile; at the "
            "close 4 owners left");
}

/*=== a drain ended while its owner still sends ===*/

// Owners that watch the requestor's window for nothing but the deletions of
// their pieces, as xclip does (blind-stall=1: one piece, then a stall once
// it is deleted, until SIGUSR1). Four pastes each end on a quit that comes
// with the first piece of their text and leave it to a drain. Then the first
// owner goes on, and as its second piece comes, a quit ends a fifth paste,
// from an owner that never answers: past four drains the oldest ends (the
// test's clock stands: all were heard from at one time, and the first made
// counts as the oldest), with the second piece still on its window.
void a_drain_ended_under_a_piece(SDL_Window *window) {
  const x_window x = x_of(window);
  quit_at_each_first_piece(x.display);
  owner_probe owners[5];
  Window first = None;
  Atom first_into = None;
  for (int i = 0; i < 4; i++) {
    if (!paste_left_to_a_drain(owners[i], "η", "blind-stall=1")) return;
    if (i == 0) {
      first = jumps.requestor;
      first_into = jumps.into;
    }
  }
  tell("the first owner " + owners_word(owners[0], {"stalled"}));
  if (!start_owner(owners[4], "θ", "-1")) return;
  jumps.requestor = first;
  jumps.into = first_into;
  jumps.pieces = 0;
  kill(owners[0].pid, SIGUSR1);
  paste();
  th::flush_events();
  tell("; its drain ended under its second piece: " + owners_word(owners[0], {"sent", "gone"}));
  for (int i = 1; i < 4; i++) {
    kill(owners[i].pid, SIGUSR1);
    tell(", " + owners_word(owners[i], {"sent", "gone"}));
  }
}

// The owner of a drain that ends while a piece of its is on the drain's
// window sees the piece deleted, and its next piece fails on the window
// that is gone: it is free, where it would wait for ever for a deletion. The
// drains still kept take the other owners' pieces to the end.
TEST_F(OnX, AnOwnerWhoseDrainEndsUnderItsPieceIsFreed) {
  EXPECT_EQ(in_child(a_drain_ended_under_a_piece),
            "the first owner stalled; its drain ended under its second piece: gone, sent, sent, sent");
}

/*=== drains at the display's close ===*/

// A paste from such an owner ends on a quit that comes with its first piece
// and leaves the transfer to a drain; the owner stalls once the piece is
// deleted. Then it goes on, and as its second piece comes, the program ends
// as it does: SDL quits, and the display closes, with that piece still on
// the drain's window.
void a_drain_at_the_display_close(SDL_Window *window) {
  const x_window x = x_of(window);
  quit_at_each_first_piece(x.display);
  owner_probe owner;
  if (!paste_left_to_a_drain(owner, "ι", "blind-stall=1")) return;
  tell("the owner " + owners_word(owner, {"stalled"}));
  jumps.pieces = 0;
  kill(owner.pid, SIGUSR1);
  if (!pump_without_the_sleep(x.display, 5000)) tell("; no second piece");
  SDL_Quit();
  restorecrtmode();
  tell("; the display closed under its second piece: " + owners_word_alone(owner, {"sent", "gone"}));
}

// The paste itself is under way as the quit comes: the owner holds the
// request for text (late-pieces), and the quit comes with the answer to
// TARGETS, so the paste ends waiting for that answer and leaves its window
// to a drain. The owner is then told to go on, and has sent the start of
// its answer in pieces as the display closes; Xlib reads its notice only
// in the close, which throws it away.
void a_paste_under_way_at_the_display_close(SDL_Window *window) {
  const x_window x = x_of(window);
  bgi_set_test_clock(1000);
  jump_the_clock(x.display);
  jumps.at_targets = true;
  jumps.quit = true;
  owner_probe owner;
  if (!paste_left_to_a_drain(owner, "κ", "late-pieces")) return;
  kill(owner.pid, SIGUSR1);
  tell("the owner " + owners_word_alone(owner, {"answered"}));
  SDL_Quit();
  restorecrtmode();
  tell("; the display closed: " + owners_word_alone(owner, {"sent", "gone"}));
}

// Two drains as the display closes: one of an owner that sends pieces for
// ever (endless), and one of an owner that stalls (blind-stall=1) once the
// paste has taken its first piece, until it is told to go on after the
// close. The test's clock moves on by 100 ms at each piece, and stands
// otherwise.
void owners_still_at_it_at_the_display_close(SDL_Window *window) {
  const x_window x = x_of(window);
  quit_at_each_first_piece(x.display);
  owner_probe endless, stalled;
  if (!paste_left_to_a_drain(endless, "λ", "endless") || !paste_left_to_a_drain(stalled, "μ", "blind-stall=1")) return;
  pieces.previous = XESetWireToEvent(x.display, PropertyNotify, count_piece);
  pieces.step = 100;
  SDL_Quit();
  restorecrtmode();
  tell(pieces.count >= 10 ? "ten pieces or more" : std::to_string(pieces.count) + " pieces");
  tell(" as the display closed; the endless owner " + owners_word_alone(endless, {"left"}));
  kill(stalled.pid, SIGUSR1);
  tell("; the stalled owner goes on: " + owners_word_alone(stalled, {"sent", "gone"}));
}

// As the display closes the drains are read on, for a second of the clock
// at most, as the event waits read them: an owner that goes on to its
// empty piece, also one whose answer to the paste cut short by the quit
// comes only then, ends its drain and survives it, where it would write
// into the window gone and, as xclip does, die of it. The owner of a drain
// that has not ended by then finds its window gone: one that sends for ever
// leaves once the second is up, and one that stalls meanwhile is left as it
// is, and finds its window gone as it goes on.
TEST_F(OnX, AsTheDisplayClosesDrainsAreReadOnForASecond) {
  EXPECT_EQ(in_child(a_drain_at_the_display_close),
            "the owner stalled; the display closed under its second piece: sent");
  EXPECT_EQ(in_child(a_paste_under_way_at_the_display_close), "the owner answered; the display closed: sent");
  EXPECT_EQ(in_child(owners_still_at_it_at_the_display_close),
            "ten pieces or more as the display closed; the endless owner left; the stalled owner goes on: gone");
}

/*=== the loss of the connection ===*/

[[noreturn]] void session_ended() {
  fputs("the library ended the session\n", stderr);
  _exit(4);
}

void waits_and_windows_after_the_loss(SDL_Window *window) {
  bgi_set_session_end(session_ended);
  // The server's end as the program meets it: the connection reads as ended.
  shutdown(ConnectionNumber(x_of(window).display), SHUT_RDWR);
  SDL_Event ev{};
  tell(bgi_waitevent(&ev) && ev.type == SDL_QUIT ? "a quit" : "no quit");
  tell(bgi_display_lost() ? ", lost" : ", not lost");
  th::push_quit();
  const int input = bgi_waitinput(BGI_NO_TIMER);
  tell("; wait for input " + std::to_string(input) + " with " + std::to_string(th::queued(SDL_QUIT, SDL_QUIT)) +
       " quit queued");
  tell(initwindow(60, 40) < 0 ? "; no new window" : "; a new window");
}

// Once the connection is lost, the waits hand out a quit and return at
// once: a wait for input with a quit queued returns 0 and leaves the quit
// queued; and no window is made (SDL would wait for the server for ever).
TEST_F(OnX, AfterTheLossTheWaitsReturnAtOnceAndNoWindowIsMade) {
  EXPECT_EQ(in_child(waits_and_windows_after_the_loss),
            "a quit, lost; wait for input 0 with 1 quit queued; no new window");
}

}   // namespace
