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
// The X events of the selection reach SDL's event pump; SDL hands each X
// event to the event filter (as an SDL_SYSWMEVENT) before it looks at it
// itself, and the filter takes those of our window and queues none.
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <climits>
#include <string>
#include <utility>
#include "internal.h"

namespace {

// The answer to one paste request, as the owner gave it.
struct paste_answer {
  bool waiting = false;   // a paste waits for its answer now
  Atom into = 0;   // the property it asked the answer into
  bool came = false;
  std::string text;
};

struct x_clipboard {
  Display *display = nullptr;   // nullptr: SDL's clipboard
  Window window = 0;   // owns what the program copies, asks for what it pastes
  Atom clipboard = 0, targets = 0, utf8 = 0, text = 0, text_plain = 0, text_plain_utf8 = 0, incr = 0;
  // The properties a paste's answer is asked into, in turn: an answer that
  // comes after its paste gave up is not taken for the next one's.
  static constexpr unsigned paste_properties = 4;
  Atom paste_into[paste_properties] = {};
  unsigned next_paste = 0;
  bool owner = false;   // the program owns CLIPBOARD
  std::string copied;   // what it copied, while it owns it
  paste_answer paste;
};
x_clipboard clip;

bool is_text_target(Atom target) {
  return target == clip.utf8 || target == clip.text || target == clip.text_plain || target == clip.text_plain_utf8;
}

/*==== serving what the program copied ===*/

// The largest property one request can write, in bytes (with the header's
// room kept free).
size_t largest_property() {
  long units = XExtendedMaxRequestSize(clip.display);
  if (units == 0) units = XMaxRequestSize(clip.display);
  return static_cast<size_t>(units) * 4 - 100;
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
      const Atom offered[] = {clip.targets, clip.utf8, clip.text_plain_utf8, clip.text_plain, clip.text};
      XChangeProperty(clip.display, request.requestor, into, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char *>(offered), static_cast<int>(std::size(offered)));
      answer.property = into;
    } else if (is_text_target(request.target) && clip.copied.size() <= largest_property()) {
      XChangeProperty(clip.display, request.requestor, into, clip.utf8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char *>(clip.copied.data()),
                      static_cast<int>(clip.copied.size()));
      answer.property = into;
    }
  }
  // A requestor gone meanwhile, or a property that is no atom, makes an
  // error of these: the error handler says it once, and nothing is lost.
  XSendEvent(clip.display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent *>(&answer));
  XFlush(clip.display);
}

/*=== taking a paste's answer ===*/

bool is_paste_property(Atom property) {
  for (const Atom a : clip.paste_into)
    if (a == property) return true;
  return false;
}

// The text the owner wrote into our property (deleted as it is read); ""
// for what is no text in one piece (the incremental transfer of very large
// texts is not taken).
std::string take_property(Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  std::string text;
  if (XGetWindowProperty(clip.display, clip.window, property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format,
                         &count, &after, &data) == Success &&
      data) {
    if (format == 8 && type != clip.incr) text.assign(reinterpret_cast<const char *>(data), count);
    XFree(data);
  }
  if (type == clip.incr) XDeleteProperty(clip.display, clip.window, property);
  return text;
}

void take_answer(const XSelectionEvent &answer) {
  if (answer.selection != clip.clipboard) return;
  const bool ours = answer.property == None || is_paste_property(answer.property);
  if (!ours) return;
  if (!clip.paste.waiting || (answer.property != None && answer.property != clip.paste.into)) {
    // The answer to a paste that gave up: only its property is cleared.
    if (answer.property != None) XDeleteProperty(clip.display, clip.window, answer.property);
    return;
  }
  clip.paste.came = true;
  clip.paste.text = answer.property == None ? std::string() : take_property(answer.property);
}

/*=== the X events of our window ===*/

int SDLCALL see_x_event(void *, SDL_Event *event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg *message = event->syswm.msg;
  if (!clip.display || message->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent &x = message->msg.x11.event;
  switch (x.type) {
    case SelectionRequest:
      if (x.xselectionrequest.owner == clip.window) answer_request(x.xselectionrequest);
      break;
    case SelectionNotify:
      if (x.xselection.requestor == clip.window) take_answer(x.xselection);
      break;
    case SelectionClear:
      if (x.xselectionclear.window == clip.window && x.xselectionclear.selection == clip.clipboard) {
        clip.owner = false;
        clip.copied.clear();
      }
      break;
    default: break;
  }
  return 0;   // no SDL_SYSWMEVENT is queued
}

// The window, made when first needed.
bool have_window() {
  if (clip.window) return true;
  XSetWindowAttributes attributes = {};
  clip.window = XCreateWindow(clip.display, DefaultRootWindow(clip.display), -10, -10, 1, 1, 0, CopyFromParent,
                              InputOnly, CopyFromParent, 0, &attributes);
  return clip.window != 0;
}

}   // namespace

void bgi::attach_clipboard(Display *display) {
  clip = x_clipboard{};
  if (!display) return;
  clip.display = display;
  const std::pair<const char *, Atom *> wanted[] = {
      {"CLIPBOARD", &clip.clipboard},
      {"TARGETS", &clip.targets},
      {"UTF8_STRING", &clip.utf8},
      {"TEXT", &clip.text},
      {"text/plain", &clip.text_plain},
      {"text/plain;charset=utf-8", &clip.text_plain_utf8},
      {"INCR", &clip.incr},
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
  SDL_SetEventFilter(see_x_event, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

/*=== the calls ===*/

int bgi_set_clipboard_text(const char *utf8) {
  const bgi::loss_is_quit going_on;
  if (!clip.display) return SDL_SetClipboardText(utf8);
  if (bgi_display_lost() || !have_window()) return -1;
  clip.copied = utf8 ? utf8 : "";
  XSetSelectionOwner(clip.display, clip.clipboard, clip.window, CurrentTime);
  clip.owner = XGetSelectionOwner(clip.display, clip.clipboard) == clip.window;
  if (!clip.owner) clip.copied.clear();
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
  clip.paste = paste_answer{};
  clip.paste.into = clip.paste_into[clip.next_paste];
  clip.next_paste = (clip.next_paste + 1) % x_clipboard::paste_properties;
  XDeleteProperty(clip.display, clip.window, clip.paste.into);
  XConvertSelection(clip.display, clip.clipboard, clip.utf8, clip.paste.into, clip.window, CurrentTime);
  XFlush(clip.display);
  clip.paste.waiting = true;
  // The answer comes through the event pump; whatever else comes meanwhile
  // stays queued for the loop that asked.
  const Uint64 until = bgi_ticks() + BGI_PASTE_WAIT_MS;
  for (;;) {
    SDL_PumpEvents();
    if (clip.paste.came || bgi::quit_queued()) break;
    const Uint64 now = bgi_ticks();
    if (now >= until || !bgi::sleep_for_input(static_cast<int>(until - now))) break;
  }
  clip.paste.waiting = false;
  return SDL_strdup(clip.paste.came ? clip.paste.text.c_str() : "");
}
