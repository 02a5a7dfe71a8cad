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
// from the owner.
//
// A paste takes what the owner sends: a text in UTF-8, or in Latin-1 (type
// STRING, as older programs answer); and a text too large for one request,
// which comes in pieces (INCR): the answer's property then holds only its
// size, and deleting it asks the owner for the first piece; each piece read
// and deleted asks for the next, and an empty one ends them.
//
// Times. The program owns the clipboard and asks for it at the X server's
// time of the key or click that made it, as the conventions ask, never at
// CurrentTime. The owner copies a request's time into its answer, so a
// refusal, which names no property, is told from a late refusal of an
// earlier paste; and a SelectionClear stamped before the program's
// ownership began ends an earlier one, read only after the program copied
// again. The time taken is that of the newest key or click SDL has read:
// SDL hands every X event to the filter below, save the keys an input
// method takes first (XFilterEvent), which come through as it passes them
// back. With no key or click seen yet, or none since the last paste (so
// that no two requests share a time), the server is asked for its time.
//
// The X events of the selection reach SDL's event pump; SDL hands each X
// event to the event filter (as an SDL_SYSWMEVENT) before it looks at it
// itself, and the filter takes those of our window and queues none.
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "internal.h"

namespace {

// A paste's request, and its answer as it comes.
struct paste_request {
  enum class stage {
    idle,   // no paste waits: what comes is late
    asked,   // the answer is waited for
    in_pieces,   // the owner sends the text in pieces
    answered,   // the whole text, or a refusal, has come
  };
  stage at = stage::idle;
  Atom into = None;   // the property it asked the answer into
  Time asked_at = CurrentTime;   // the request's time, which the owner's answer carries
  Uint64 heard_at = 0;   // bgi_ticks() of the owner's last word: the wait runs from there
  Atom type = None;   // the text's type: STRING is Latin-1, any other UTF-8
  std::string bytes;
};

// The X server's time, asked by a change to a property of our window: the
// notice of the change carries it.
struct server_clock {
  bool asked = false;
  bool came = false;
  Time time = CurrentTime;
};

struct x_clipboard {
  Display *display = nullptr;   // nullptr: SDL's clipboard
  Window window = 0;   // owns what the program copies, asks for what it pastes
  Atom clipboard = 0, targets = 0, timestamp = 0, utf8 = 0, text = 0, text_plain = 0, text_plain_utf8 = 0, incr = 0,
       clock_property = 0;
  // The properties a paste's answer is asked into, in turn: an answer that
  // comes after its paste gave up is not taken for the next one's.
  static constexpr unsigned paste_properties = 4;
  Atom paste_into[paste_properties] = {};
  unsigned next_paste = 0;
  Time input_time = CurrentTime;   // of the newest key or click
  Time last_asked = CurrentTime;   // of the last paste's request
  bool owner = false;   // the program owns CLIPBOARD
  Time owned_at = CurrentTime;   // since when
  std::string copied;   // what it copied, while it owns it
  paste_request paste;
  server_clock clock;
};
x_clipboard clip;

// How long a paste waits for the owner's next word (a test sets its own).
Uint64 paste_wait_ms = BGI_PASTE_WAIT_MS;

bool is_text_target(Atom target) {
  return target == clip.utf8 || target == clip.text || target == clip.text_plain || target == clip.text_plain_utf8;
}

// X times are milliseconds in 32 bits, which wrap after 49 days.
bool earlier(Time a, Time b) { return static_cast<int32_t>(static_cast<uint32_t>(a - b)) < 0; }

/*=== serving what the program copied ===*/

// The largest property one request can write, in bytes (with the header's
// room kept free).
size_t largest_property() {
  long units = XExtendedMaxRequestSize(clip.display);
  if (units == 0) units = XMaxRequestSize(clip.display);
  return static_cast<size_t>(units) * 4 - 100;
}

template <class T>
void put_property(Window window, Atom property, Atom type, int format, const T *data, size_t count) {
  XChangeProperty(clip.display, window, property, type, format, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(data), static_cast<int>(count));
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
      const Atom offered[] = {clip.targets,         clip.timestamp,  clip.utf8,
                              clip.text_plain_utf8, clip.text_plain, clip.text};
      put_property(request.requestor, into, XA_ATOM, 32, offered, std::size(offered));
      answer.property = into;
    } else if (request.target == clip.timestamp) {
      put_property(request.requestor, into, XA_INTEGER, 32, &clip.owned_at, 1);
      answer.property = into;
    } else if (is_text_target(request.target) && clip.copied.size() <= largest_property()) {
      put_property(request.requestor, into, clip.utf8, 8, clip.copied.data(), clip.copied.size());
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

/*=== taking a paste's answer ===*/

bool is_paste_property(Atom property) {
  for (const Atom a : clip.paste_into)
    if (a == property) return true;
  return false;
}

// A property of our window as the owner wrote it, read and deleted.
struct property_value {
  Atom type = None;   // None: there is no such property
  std::string bytes;   // its 8-bit data; empty for another format
};

property_value take_property(Atom property) {
  property_value value;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(clip.display, clip.window, property, 0, LONG_MAX / 4, True, AnyPropertyType, &value.type,
                         &format, &count, &after, &data) != Success)
    return property_value{};
  if (data) {
    if (format == 8) value.bytes.assign(reinterpret_cast<const char *>(data), count);
    XFree(data);
  }
  return value;
}

// The text of an answer: UTF-8 as it came, Latin-1 (STRING) converted.
std::string as_utf8(Atom type, const std::string &bytes) {
  if (type != XA_STRING) return bytes;
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | byte >> 6);
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return text;
}

// Whether an answer is the one the waiting paste asked for. An answer names
// its request by the property it was asked into; a refusal names none, and
// is told by the request's time, which the owner copies into it.
bool answers_paste(const XSelectionEvent &answer) {
  if (clip.paste.at != paste_request::stage::asked) return false;
  if (answer.property == None) return answer.time == clip.paste.asked_at;
  return answer.property == clip.paste.into;
}

void take_answer(const XSelectionEvent &answer) {
  if (answer.selection != clip.clipboard) return;
  paste_request &paste = clip.paste;
  if (!answers_paste(answer)) {
    // The answer to a paste that gave up: only its property is cleared (not
    // the one a text in pieces comes through now).
    if (is_paste_property(answer.property) && answer.property != paste.into)
      XDeleteProperty(clip.display, clip.window, answer.property);
    return;
  }
  paste.heard_at = bgi_ticks();
  paste.at = paste_request::stage::answered;
  if (answer.property == None) return;   // refused
  // Read and deleted: the deletion of INCR asks the owner for the first piece.
  property_value value = take_property(answer.property);
  if (value.type == clip.incr) {
    paste.at = paste_request::stage::in_pieces;
    return;
  }
  paste.type = value.type;
  paste.bytes = std::move(value.bytes);
}

// A piece of a text sent in pieces, read and deleted, which asks the owner
// for the next; an empty piece ends them. A text longer than one direct
// answer can be is cut there, as the paste stops taking pieces.
void take_piece(const XPropertyEvent &change) {
  paste_request &paste = clip.paste;
  if (paste.at != paste_request::stage::in_pieces || change.atom != paste.into || change.state != PropertyNewValue)
    return;
  const property_value piece = take_property(change.atom);
  if (piece.type == None) return;
  paste.heard_at = bgi_ticks();
  if (paste.type == None) paste.type = piece.type;
  const size_t limit = largest_property();
  paste.bytes.append(piece.bytes, 0, limit - paste.bytes.size());
  if (piece.bytes.empty() || paste.bytes.size() == limit) paste.at = paste_request::stage::answered;
}

/*=== the X events of our window ===*/

void see_property_change(const XPropertyEvent &change) {
  if (change.atom == clip.clock_property && clip.clock.asked) {
    clip.clock.came = true;
    clip.clock.time = change.time;
    return;
  }
  take_piece(change);
}

int SDLCALL see_x_event(void *, SDL_Event *event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg *message = event->syswm.msg;
  if (!clip.display || message->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent &x = message->msg.x11.event;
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
    case SelectionNotify:
      if (x.xselection.requestor == clip.window) take_answer(x.xselection);
      break;
    case SelectionClear:
      if (x.xselectionclear.window == clip.window && x.xselectionclear.selection == clip.clipboard)
        lose_clipboard(x.xselectionclear.time);
      break;
    case PropertyNotify:
      if (x.xproperty.window == clip.window) see_property_change(x.xproperty);
      break;
    default: break;
  }
  return 0;   // no SDL_SYSWMEVENT is queued
}

// The window, made when first needed; it hears of changes to its properties
// (the pieces of a large text, the server's time).
bool have_window() {
  if (clip.window) return true;
  XSetWindowAttributes attributes = {};
  attributes.event_mask = PropertyChangeMask;
  clip.window = XCreateWindow(clip.display, DefaultRootWindow(clip.display), -10, -10, 1, 1, 0, CopyFromParent,
                              InputOnly, CopyFromParent, CWEventMask, &attributes);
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

/*=== waiting for the X server and the owner ===*/

// Pumps SDL's events, which the filter above sees, sleeping on the
// connection in between, until `done`, a quit, or the paste's wait has
// passed since *heard_at (which moves on as the owner sends more). The
// events that come meanwhile stay queued for the loop that asked. True
// when done.
template <class Done>
bool wait_for(Done done, const Uint64 &heard_at) {
  for (;;) {
    bgi::pump_events();
    if (done()) return true;
    if (bgi::quit_queued()) return false;
    const Uint64 now = bgi_ticks(), until = heard_at + paste_wait_ms;
    if (now >= until) return false;
    bgi::sleep_for_input(static_cast<int>(std::min<Uint64>(until - now, INT_MAX)));
  }
}

// The X server's time now, from the notice of an empty append to a property
// of our window (which changes nothing); CurrentTime when no notice came.
Time server_time() {
  clip.clock = server_clock{};
  clip.clock.asked = true;
  static const unsigned char nothing[1] = {};
  XChangeProperty(clip.display, clip.window, clip.clock_property, XA_STRING, 8, PropModeAppend, nothing, 0);
  XFlush(clip.display);
  const Uint64 asked = bgi_ticks();
  wait_for([] { return clip.clock.came; }, asked);
  clip.clock.asked = false;
  return clip.clock.time;
}

// The time of a copy or paste: the newest key's or click's when it is later
// than `follows` (CurrentTime: any), else the server's.
Time time_of_request(Time follows) {
  const Time key = clip.input_time;
  if (key != CurrentTime && (follows == CurrentTime || earlier(follows, key))) return key;
  return server_time();
}

}   // namespace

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
  const Time at = time_of_request(CurrentTime);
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
  paste_request &paste = clip.paste;
  paste = paste_request{};
  paste.into = clip.paste_into[clip.next_paste];
  clip.next_paste = (clip.next_paste + 1) % x_clipboard::paste_properties;
  paste.asked_at = clip.last_asked = time_of_request(clip.last_asked);
  XDeleteProperty(clip.display, clip.window, paste.into);
  XConvertSelection(clip.display, clip.clipboard, clip.utf8, paste.into, clip.window, paste.asked_at);
  XFlush(clip.display);
  paste.at = paste_request::stage::asked;
  paste.heard_at = bgi_ticks();
  // A transfer in pieces that stops halfway gives nothing: not a text cut
  // where the owner happened to stop.
  const bool came = wait_for([] { return clip.paste.at == paste_request::stage::answered; }, paste.heard_at);
  const std::string text = came ? as_utf8(paste.type, paste.bytes) : std::string();
  paste = paste_request{};
  return SDL_strdup(text.c_str());
}

void bgi_set_paste_wait(Uint64 ms) { paste_wait_ms = ms; }
