// The desktop's clipboard. Under X the library serves the CLIPBOARD
// selection itself, through an unmapped window of its own on SDL's display;
// under another driver (the tests' dummy driver) SDL's clipboard does.
//
// SDL's own X clipboard is not used: it keeps the text in a property of the
// root window that any program may grow past what one request can carry,
// answers a requestor that names no property with an error, and when the
// owner asked for a paste takes longer than a second it gives up and makes
// the program the owner of an empty clipboard, so that nothing pastes
// anywhere on the desktop until something is copied again. Here the text
// copied is kept in memory, a request is answered as the X clipboard
// conventions say, and a paste waits for its answer without taking anything
// from the owner (paste.cpp asks and takes the answers).
//
// Times. The program owns the clipboard and asks for it at the X server's
// time of the key or click that made it, as the conventions ask, never at
// CurrentTime. The owner copies a request's time into its answer, so a
// refusal, which names no property, is told from a late refusal of an
// earlier request; and a SelectionClear stamped before the program's
// ownership began ends an earlier one, read only after the program copied
// again. The time taken is that of the newest key or click SDL has read:
// SDL hands every X event to the filter below, save the keys an input
// method takes first (XFilterEvent), which come through as it passes them
// back. With no key or click seen yet, or none since the last request, the
// server is asked for its time.
//
// The X events of the selection reach SDL's event pump; SDL hands each X
// event to the event filter (as an SDL_SYSWMEVENT) before it looks at it
// itself, and the filter takes those of our window and queues none.
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "x_clipboard.h"

bgi::x_clipboard bgi::clip;

namespace {

using bgi::clip;

// The X server's time, asked by a change to a property of our window: the
// notice of the change carries it.
struct server_clock {
  bool asked = false;
  bool came = false;
  Time time = CurrentTime;
};
server_clock clock_asked;

// How long a paste waits for the owner's next word (a test sets its own).
Uint64 paste_wait_ms = BGI_PASTE_WAIT_MS;
// How many of those waits a whole paste lasts at most, however often the
// owner sends a word: enough for a slow owner's answers to TARGETS and to
// the text, and to a text of many megabytes in pieces.
constexpr Uint64 waits_of_a_paste = 3;

// X times are milliseconds in 32 bits, which wrap after 49 days.
bool earlier(Time a, Time b) { return static_cast<int32_t>(static_cast<uint32_t>(a - b)) < 0; }

/*=== serving what the program copied ===*/

template <class T>
void put_property(Window window, Atom property, Atom type, int format, const T *data, size_t count) {
  XChangeProperty(clip.display, window, property, type, format, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(data), static_cast<int>(count));
}

// What the program copied, in the form a requestor asked for; type None for
// a target that is no text.
struct served_text {
  Atom type = None;
  std::string bytes;
};

// UTF-8 as it is for UTF8_STRING and the text/plain ones. An older program
// that knows no UTF-8 asks for one of the others, which Xlib's converters
// make: Latin-1 for STRING (a character Latin-1 lacks comes as "?"),
// COMPOUND_TEXT for COMPOUND_TEXT, which holds Greek; and for TEXT, whose
// encoding the conventions leave to the owner, STRING when Latin-1 holds
// the whole text and COMPOUND_TEXT otherwise (the type of the answer's
// property says which).
served_text served_as(Atom target) {
  if (clip.is_utf8(target)) return {clip.utf8, clip.copied};
  XICCEncodingStyle style;
  if (target == XA_STRING) style = XStringStyle;
  else if (target == clip.compound_text) style = XCompoundTextStyle;
  else if (target == clip.text) style = XStdICCTextStyle;
  else return {};
  char *list[] = {clip.copied.data()};
  XTextProperty converted = {};
  if (Xutf8TextListToTextProperty(clip.display, list, 1, style, &converted) < 0) return {};
  served_text text{converted.encoding, std::string(reinterpret_cast<const char *>(converted.value), converted.nitems)};
  if (converted.value) XFree(converted.value);
  return text;
}

// A requestor's property, or for an older client that names none the
// target itself, as the conventions ask of an owner.
void answer_request(const XSelectionRequestEvent &request) {
  XSelectionEvent answer = {};
  answer.type = SelectionNotify;
  answer.display = clip.display;
  answer.requestor = request.requestor;
  answer.selection = request.selection;
  answer.target = request.target;
  answer.time = request.time;
  answer.property = None;   // refused, unless written below
  const Atom into = request.property != None ? request.property : request.target;
  if (request.selection == clip.clipboard && clip.owner) {
    if (request.target == clip.targets) {
      const Atom offered[] = {clip.targets,    clip.timestamp, clip.utf8,          clip.text_plain_utf8,
                              clip.text_plain, clip.text,      clip.compound_text, XA_STRING};
      put_property(request.requestor, into, XA_ATOM, 32, offered, std::size(offered));
      answer.property = into;
    } else if (request.target == clip.timestamp) {
      put_property(request.requestor, into, XA_INTEGER, 32, &clip.owned_at, 1);
      answer.property = into;
    } else if (const served_text text = served_as(request.target);
               text.type != None && text.bytes.size() <= bgi::largest_property()) {
      put_property(request.requestor, into, text.type, 8, text.bytes.data(), text.bytes.size());
      answer.property = into;
    }
  }
  // A requestor gone meanwhile, or a property that is no atom, makes an
  // error of these: the error handler says it once, and nothing is lost.
  XSendEvent(clip.display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent *>(&answer));
  XFlush(clip.display);
}

// The program's ownership ends, unless the notice is stamped before it
// began: that one ended an earlier ownership, and is read only after the
// program copied again. One stamped at the very millisecond it began is
// asked of the server.
void lose_clipboard(Time at) {
  if (!clip.owner) return;
  if (clip.owned_at != CurrentTime && earlier(at, clip.owned_at)) return;
  if (at == clip.owned_at && XGetSelectionOwner(clip.display, clip.clipboard) == clip.window) return;
  clip.owner = false;
  clip.copied.clear();
}

/*=== the X events of our window ===*/

// The server's clock on our window, or a piece of a text in pieces on a
// window a paste asks from (paste.cpp tells those).
void see_property_change(const XPropertyEvent &change) {
  if (change.window == clip.window) {
    if (change.atom == clip.clock_property && clock_asked.asked) {
      clock_asked.came = true;
      clock_asked.time = change.time;
    }
    return;
  }
  bgi::take_piece(change);
}

// An X event as the clipboard takes it: SDL's pump hands each over through
// the filter below, and the wait at the display's close reads them itself.
void see_x(const XEvent &x) {
  switch (x.type) {
    // The user's keys and clicks (not those another program sends).
    case KeyPress:
    case KeyRelease:
      if (!x.xany.send_event) clip.input_time = x.xkey.time;
      break;
    case ButtonPress:
    case ButtonRelease:
      if (!x.xany.send_event) clip.input_time = x.xbutton.time;
      break;
    case SelectionRequest:
      if (x.xselectionrequest.owner == clip.window) answer_request(x.xselectionrequest);
      break;
    case SelectionNotify: bgi::take_answer(x.xselection); break;
    case SelectionClear:
      if (x.xselectionclear.window == clip.window && x.xselectionclear.selection == clip.clipboard)
        lose_clipboard(x.xselectionclear.time);
      break;
    case PropertyNotify: see_property_change(x.xproperty); break;
    default: break;
  }
}

int SDLCALL see_x_event(void *, SDL_Event *event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg *message = event->syswm.msg;
  if (clip.display && message->subsystem == SDL_SYSWM_X11) see_x(message->msg.x11.event);
  return 0;   // no SDL_SYSWMEVENT is queued
}

// The window that owns what the program copies and asks the server's time,
// made when first needed.
bool have_window() {
  if (!clip.window) clip.window = bgi::new_clipboard_window();
  return clip.window != 0;
}

// SDL empties its queue as it sets a filter: what waits there (a quit, a
// key) is taken off first and put back after, in its order.
void filter_x_events() {
  SDL_EventFilter now = nullptr;
  void *data = nullptr;
  if (SDL_GetEventFilter(&now, &data) && now == see_x_event) return;
  std::vector<SDL_Event> queued(
      static_cast<size_t>(std::max(0, SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT))));
  const int taken =
      SDL_PeepEvents(queued.data(), static_cast<int>(queued.size()), SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_SetEventFilter(see_x_event, nullptr);
  if (taken > 0) SDL_PeepEvents(queued.data(), taken, SDL_ADDEVENT, 0, 0);
}

/*=== the X server's clock ===*/

// The X server's time now, from the notice of an empty append to a property
// of our window (which changes nothing); CurrentTime when no notice came.
Time server_time() {
  clock_asked = server_clock{};
  clock_asked.asked = true;
  static const unsigned char nothing[1] = {};
  XChangeProperty(clip.display, clip.window, clip.clock_property, XA_STRING, 8, PropModeAppend, nothing, 0);
  XFlush(clip.display);
  const Uint64 asked = bgi_ticks();
  bgi::wait_for_owner([] { return clock_asked.came; }, asked);
  clock_asked.asked = false;
  return clock_asked.time;
}

}   // namespace

// With the header's room kept free.
size_t bgi::largest_property() {
  long units = XExtendedMaxRequestSize(clip.display);
  if (units == 0) units = XMaxRequestSize(clip.display);
  return static_cast<size_t>(units) * 4 - 100;
}

Window bgi::new_clipboard_window() {
  XSetWindowAttributes attributes = {};
  attributes.event_mask = PropertyChangeMask;
  return XCreateWindow(clip.display, DefaultRootWindow(clip.display), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                       CopyFromParent, CWEventMask, &attributes);
}

Time bgi::time_of_request(Time follows) {
  const Time key = clip.input_time;
  if (key != CurrentTime && (follows == CurrentTime || earlier(follows, key))) return key;
  return server_time();
}

/*=== waiting for the X server and the owner ===*/

bool bgi::wait_for_owner(bool (*done)(), const Uint64 &heard_at, Uint64 ends_at) {
  for (;;) {
    pump_events();
    if (done()) return true;
    if (quit_queued()) return false;
    const Uint64 now = bgi_ticks(), until = std::min(heard_at + paste_wait_ms, ends_at);
    if (now >= until) return false;
    sleep_for_input(static_cast<int>(std::min<Uint64>(until - now, INT_MAX)));
  }
}

// SDL reads no events any more: its windows are gone, and the display is
// closing. So the wait reads them from Xlib itself (XPending sends what
// waits and reads what has come, without blocking) and hands each to the
// clipboard as the filter does; none goes to SDL. A connection lost
// meanwhile ends the wait.
bool bgi::wait_at_close(bool (*done)(), Uint64 ends_at) {
  const loss_is_quit going_on;
  for (;;) {
    while (!bgi_display_lost() && XPending(clip.display) > 0) {
      XEvent x;
      XNextEvent(clip.display, &x);
      see_x(x);
    }
    if (done()) return true;
    const Uint64 now = bgi_ticks();
    if (bgi_display_lost() || now >= ends_at) return false;
    sleep_for_input(static_cast<int>(std::min<Uint64>(ends_at - now, INT_MAX)));
  }
}

Uint64 bgi::end_of_paste() { return bgi_ticks() + waits_of_a_paste * paste_wait_ms; }

bool bgi::silent_for_a_wait(Uint64 heard_at) { return bgi_ticks() >= heard_at + paste_wait_ms; }

void bgi::attach_clipboard(Display *display) {
  clip = x_clipboard{};
  if (!display) return;
  clip.display = display;
  const std::pair<const char *, Atom *> wanted[] = {
      {"CLIPBOARD", &clip.clipboard},
      {"TARGETS", &clip.targets},
      {"TIMESTAMP", &clip.timestamp},
      {"UTF8_STRING", &clip.utf8},
      {"TEXT", &clip.text},
      {"text/plain", &clip.text_plain},
      {"text/plain;charset=utf-8", &clip.text_plain_utf8},
      {"COMPOUND_TEXT", &clip.compound_text},
      {"INCR", &clip.incr},
      {"KALVENTO_CLOCK", &clip.clock_property},
      {"KALVENTO_PASTE_1", &clip.paste_into[0]},
      {"KALVENTO_PASTE_2", &clip.paste_into[1]},
      {"KALVENTO_PASTE_3", &clip.paste_into[2]},
      {"KALVENTO_PASTE_4", &clip.paste_into[3]},
  };
  static_assert(x_clipboard::paste_properties == 4);
  // One round trip for them all.
  const char *names[std::size(wanted)];
  Atom atoms[std::size(wanted)];
  for (size_t i = 0; i < std::size(wanted); i++) names[i] = wanted[i].first;
  XInternAtoms(display, const_cast<char **>(names), static_cast<int>(std::size(wanted)), False, atoms);
  for (size_t i = 0; i < std::size(wanted); i++) *wanted[i].second = atoms[i];
  filter_x_events();
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

/*=== the calls ===*/

int bgi_set_clipboard_text(const char *utf8) {
  const bgi::loss_is_quit going_on;
  if (!clip.display) return SDL_SetClipboardText(utf8);
  if (bgi_display_lost() || !have_window()) return -1;
  const Time at = bgi::time_of_request(CurrentTime);
  XSetSelectionOwner(clip.display, clip.clipboard, clip.window, at);
  clip.owner = XGetSelectionOwner(clip.display, clip.clipboard) == clip.window;
  clip.owned_at = at;
  clip.copied = clip.owner && utf8 ? utf8 : "";
  return clip.owner ? 0 : -1;
}

bool bgi_has_clipboard_text() {
  const bgi::loss_is_quit going_on;
  if (!clip.display) return SDL_HasClipboardText();
  if (bgi_display_lost()) return false;
  if (clip.owner) return !clip.copied.empty();
  return XGetSelectionOwner(clip.display, clip.clipboard) != None;
}

char *bgi_get_clipboard_text() {
  const bgi::loss_is_quit going_on;
  if (!clip.display) return SDL_GetClipboardText();
  if (bgi_display_lost() || !have_window()) return SDL_strdup("");
  if (clip.owner) return SDL_strdup(clip.copied.c_str());
  if (XGetSelectionOwner(clip.display, clip.clipboard) == None) return SDL_strdup("");
  return SDL_strdup(bgi::paste_from_owner().c_str());
}

void bgi_set_paste_wait(Uint64 ms) { paste_wait_ms = ms; }
