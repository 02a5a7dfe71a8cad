// A paste under X: the owner of the clipboard is asked for its text in the
// best form it offers, and its answers are taken in whatever form they
// come.
//
// The paste first asks for TARGETS, the forms the owner offers, then for
// the best of them; an owner that refuses one is asked for the next it
// offers. An owner whose answer names no form of text (an older one that
// knows no TARGETS refuses it; others answer an empty list, or something
// that is no list of atoms) is asked for UTF8_STRING, then for STRING.
// Each request goes into a property of its own, in turn, and at a time of
// its own (clipboard.cpp); the wait starts anew with each request and with
// each piece of an answer, and a quit ends it. The whole paste ends when
// its time is up (three of those waits from its first request), however
// often the owner sends.
//
// An answer comes whole in its property, or in pieces (INCR) when it is too
// large for one request: the property then holds only its size, and
// deleting it asks the owner for the first piece; each piece read and
// deleted asks for the next, and an empty one ends them. A text longer than
// one direct answer can be (largest_property) is cut there, as a direct
// answer is; the pieces past the cut are still read and dropped, since an
// owner left halfway serves no other program's paste until it gives up, and
// xclip never does; but no longer than the paste's time, since an owner may
// send pieces for ever. A text cut at the limit is pasted all the same; a
// text in pieces that stopped before it gives nothing.
//
// Each paste asks from a window of its own, kept for the next paste while
// nothing of the last is under way. A paste that ends before its answer or
// the last piece of it (its time is up while the owner still sends, the
// owner fell silent for a wait, or a quit came) returns at once and leaves
// its window to a drain, which goes on without it: the owner waits for the
// deletion of each piece before it sends the next, and xclip waits so for
// ever, serving no other program meanwhile. So each later piece is deleted
// unread, as the program's event waits pump the X events and sleep, up to
// the owner's empty piece; an answer that comes late is deleted unread too,
// and one in pieces is drained so from its first piece on. A drain is no
// timer: it costs a round trip for each piece the owner sends, and nothing
// while none comes. It is kept as long as the owner goes on, since a drain given up
// leaves the owner waiting as the paste would have; one whose owner has
// said nothing for a paste's wait since its last word or its paste's end
// is over (the owner is gone or gave up, as a paste takes it), as the next
// paste or drain finds, and so is the oldest of more than four. A drain that
// is over deletes what the owner left on its window and destroys the
// window: an owner that still goes on then finds nothing of the program's in
// its way, since its next piece fails on a window that is gone, and it is
// free; no later paste ever reads what it sends. But an owner that has no
// handler of X errors, as xclip has none, dies of that failure, and the text
// the user copied with it. So as the display closes at a quit (which also
// ends a paste under way, and leaves it to a drain) the drains are read on
// for a second at most, and only those whose owner has not ended them by
// then are over. So a session holds at most six windows for the clipboard (its
// own, the paste's and four drains'), and names no property beyond the
// four of the turn.
//
// The text comes in UTF-8 (UTF8_STRING, text/plain), or in an older
// encoding that the answer's type names (STRING, which is Latin-1;
// COMPOUND_TEXT), which Xlib's own converters turn into UTF-8.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <climits>
#include <string>
#include <vector>
#include "x_clipboard.h"

namespace {

using bgi::clip;

// A paste's request, and its answer as it comes.
struct paste_request {
  enum class stage {
    idle,   // no request waits: what comes is late
    asked,   // the answer is waited for
    in_pieces,   // the owner sends the answer in pieces
    answered,   // the whole answer, or a refusal, has come
  };
  stage at = stage::idle;
  Atom into = None;   // the property it asked the answer into
  Time asked_at = CurrentTime;   // the request's time, which the owner's answer carries
  Uint64 heard_at = 0;   // bgi_ticks() of the owner's last word: the wait runs from there
  bool refused = false;
  Atom type = None;   // the answer's type: for a text, its encoding
  int format = 0;   // 8, 16 or 32 bits an item
  std::string bytes;   // what 8-bit answers hold, up to the paste's limit
  std::vector<Atom> atoms;   // what 32-bit answers hold (the answer to TARGETS)
  bool cut = false;   // more came than the limit: the rest is dropped
};
paste_request request;

// bgi_ticks() when the whole paste must end; past it no more pieces are
// read, whatever the owner sends.
Uint64 paste_ends_at = 0;

// The most a paste keeps (0: as much as one direct answer holds); a test
// sets its own.
size_t paste_limit = 0;

size_t most_kept() { return paste_limit ? paste_limit : bgi::largest_property(); }

bool is_paste_property(Atom property) {
  return std::find(std::begin(clip.paste_into), std::end(clip.paste_into), property) != std::end(clip.paste_into);
}

/*=== taking an answer ===*/

// A property of the paste's window as the owner wrote it, read and deleted.
struct property_value {
  Atom type = None;   // None: there is no such property
  int format = 0;
  unsigned long items = 0;
  std::string bytes;   // its data, when 8-bit
  std::vector<Atom> atoms;   // its data, when 32-bit
};

property_value take_property(Atom property) {
  property_value value;
  unsigned long after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(clip.display, clip.requestor, property, 0, LONG_MAX / 4, True, AnyPropertyType, &value.type,
                         &value.format, &value.items, &after, &data) != Success)
    return property_value{};
  if (data) {
    if (value.format == 8) {
      value.bytes.assign(reinterpret_cast<const char *>(data), value.items);
    } else if (value.format == 32) {
      // Xlib hands 32-bit items over as longs.
      const auto *items = reinterpret_cast<const unsigned long *>(data);
      value.atoms.assign(items, items + value.items);
    }
    XFree(data);
  }
  return value;
}

// Keeps what an answer or a piece holds, up to the paste's limit; what
// passes it is dropped.
void keep(const property_value &value) {
  const size_t most = most_kept();
  const size_t room = most - std::min(most, request.bytes.size());
  request.bytes.append(value.bytes, 0, room);
  const size_t most_atoms = most / 4;
  const size_t atom_room = most_atoms - std::min(most_atoms, request.atoms.size());
  const size_t atoms = std::min(value.atoms.size(), atom_room);
  request.atoms.insert(request.atoms.end(), value.atoms.begin(), value.atoms.begin() + static_cast<long>(atoms));
  if (value.bytes.size() > room || value.atoms.size() > atom_room) request.cut = true;
}

// Whether an answer is the one the waiting request asked for. An answer
// names its request by the property it was asked into; a refusal names
// none, and is told by the request's time, which the owner copies into it.
bool answers_request(const XSelectionEvent &answer) {
  if (request.at != paste_request::stage::asked) return false;
  if (answer.property == None) return answer.time == request.asked_at;
  return answer.property == request.into;
}

/*=== what a paste left ===*/

std::vector<bgi::x_clipboard::drain>::iterator drain_of(Window window) {
  return std::find_if(clip.drains.begin(), clip.drains.end(),
                      [window](const bgi::x_clipboard::drain &d) { return d.window == window; });
}

// A drain is over: its window goes, and with it whatever the owner still
// sends there, which now fails on a window that is gone and leaves the
// owner free. An owner may have a piece (or the start of a late answer in
// pieces) on the window, and wait to see it deleted: xclip watches nothing
// else, and would wait for ever on a window destroyed with its piece. So
// the properties go first: the owner makes its next write, and finds the
// window gone. The server is held from the deletion to the window's end,
// so that the write comes after it.
void end_drain(std::vector<bgi::x_clipboard::drain>::iterator drain) {
  XGrabServer(clip.display);
  for (const Atom property : clip.paste_into) XDeleteProperty(clip.display, drain->window, property);
  XDestroyWindow(clip.display, drain->window);
  XUngrabServer(clip.display);
  XFlush(clip.display);
  clip.drains.erase(drain);
}

// The type of a property of a drain's window (None when there is none),
// and its size in bytes: only those are asked, nothing is read.
Atom type_of(Window window, Atom property, unsigned long &size) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned char *data = nullptr;
  size = 0;
  const int got = XGetWindowProperty(clip.display, window, property, 0, 0, False, AnyPropertyType, &type, &format,
                                     &items, &size, &data);
  if (data) XFree(data);
  return got == Success ? type : None;
}

// A piece of a transfer that a paste left, to be deleted unread at the next
// sleep, which asks the owner for the next; the empty piece ends the drain.
// False for a property no drain's transfer comes into.
bool drain_piece(Window window, Atom property) {
  const auto drain = drain_of(window);
  if (drain == clip.drains.end() || drain->property != property || property == None) return false;
  unsigned long size = 0;
  // None: no piece waits (the notice of one deleted already).
  if (type_of(window, property, size) == None) return true;
  if (size == 0) {
    end_drain(drain);
    return true;
  }
  drain->heard_at = bgi_ticks();
  drain->piece_waits = true;
  return true;
}

// The answer to a request that its paste gave up on, come to the window the
// paste left into `property` (None: a refusal). An answer in pieces is
// drained: its property is deleted unread as the program next sleeps, which
// asks for the first piece; a whole one or a refusal ends the drain, and its
// window with what the answer wrote there.
void take_late_answer(Window window, Atom property) {
  const auto drain = drain_of(window);
  if (drain == clip.drains.end() || drain->property != None) return;
  unsigned long size = 0;
  if (property != None && type_of(drain->window, property, size) == clip.incr) {
    drain->property = property;
    drain->heard_at = bgi_ticks();
    drain->piece_waits = true;
    return;
  }
  end_drain(drain);
}

// The drains whose owner has said nothing for a paste's wait end: it is
// gone or gave up, as a paste takes it.
void end_silent_drains() {
  for (size_t i = 0; i < clip.drains.size();) {
    if (bgi::silent_for_a_wait(clip.drains[i].heard_at)) end_drain(clip.drains.begin() + static_cast<long>(i));
    else i++;
  }
}

// The paste's window, when its last request is still unanswered or its text
// in pieces still comes, becomes a drain's, and the next paste asks from a
// window of its own; a piece left unread as the paste's time was up is
// deleted as the program next sleeps. Beyond the most drains kept, the one whose owner was heard
// from longest ago ends.
void leave_requestor() {
  const bool in_pieces = request.at == paste_request::stage::in_pieces;
  if (!in_pieces && request.at != paste_request::stage::asked) return;
  end_silent_drains();
  if (clip.drains.size() >= bgi::x_clipboard::most_drains)
    end_drain(std::min_element(clip.drains.begin(), clip.drains.end(),
                               [](const auto &a, const auto &b) { return a.heard_at < b.heard_at; }));
  const Window window = clip.requestor;
  clip.requestor = 0;
  clip.drains.push_back({window, in_pieces ? request.into : None, bgi_ticks()});
  if (in_pieces) drain_piece(window, request.into);
}

/*=== what a paste left, at a quit ===*/

// How long the drains are read on as the display closes, in bgi_ticks()
// milliseconds: the rest of a text of tens of megabytes comes within it
// (of 50 MB from xclip cut short by a quit, in half of it or less), and the
// quit still ends soon to the user who waits for it.
constexpr Uint64 drains_at_close_ms = 1000;

// What the owners left on the drains' windows, looked at on the windows
// themselves: Xlib throws away the events it has read as the display closes,
// and with them the notice of a piece, or of a late answer, that SDL's last
// pump did not reach. A drain still waiting for its answer finds it in the
// one property its request named, the others having been read and deleted.
void look_again_at_drains() {
  std::vector<Window> windows;
  for (const bgi::x_clipboard::drain &d : clip.drains) windows.push_back(d.window);
  for (const Window window : windows) {
    const auto drain = drain_of(window);
    if (drain == clip.drains.end()) continue;
    if (drain->property != None) {
      drain_piece(window, drain->property);
      continue;
    }
    for (const Atom property : clip.paste_into) {
      unsigned long size = 0;
      if (type_of(window, property, size) == None) continue;
      take_late_answer(window, property);
      break;
    }
  }
}

}   // namespace

// An owner still sending when its drain's window goes dies of it if it has
// no handler of X errors, as xclip has none, and takes the text the user
// copied with it. So the drains are read on first, for a second at most, as
// the event waits read them: a drain whose owner sends its empty piece, or
// whose late answer comes whole, ends as it does on its own. Those left
// then end as before: an owner that stalls past the second, or sends for
// ever, is no requestor's to keep alive. No drain, no wait.
void bgi::end_drains() {
  end_silent_drains();
  look_again_at_drains();
  if (!clip.drains.empty()) bgi::wait_at_close([] { return clip.drains.empty(); }, bgi_ticks() + drains_at_close_ms);
  if (bgi_display_lost()) clip.drains.clear();
  while (!clip.drains.empty()) end_drain(clip.drains.begin());
}

// Deleted at the sleep, not as the piece's notice comes: the owner sends
// the next as soon as it sees the deletion, and SDL's pump reads on while X
// events come, so that owners that send for ever would keep it from ever
// returning. So each drain takes one piece between two sleeps.
void bgi::go_on_with_drains() {
  for (bgi::x_clipboard::drain &drain : clip.drains) {
    if (!drain.piece_waits) continue;
    XDeleteProperty(clip.display, drain.window, drain.property);
    drain.piece_waits = false;
  }
}

void bgi::take_answer(const XSelectionEvent &answer) {
  if (answer.selection != clip.clipboard || !answer.requestor) return;
  if (answer.requestor != clip.requestor) {
    take_late_answer(answer.requestor, answer.property);
    return;
  }
  if (!answers_request(answer)) {
    // An answer to none of the paste's requests (an owner's second one to
    // a request answered already): only its property is cleared (not the
    // one a text in pieces comes through now).
    if (is_paste_property(answer.property) && answer.property != request.into)
      XDeleteProperty(clip.display, clip.requestor, answer.property);
    return;
  }
  request.heard_at = bgi_ticks();
  request.at = paste_request::stage::answered;
  if (answer.property == None) {
    request.refused = true;
    return;
  }
  // Read and deleted: the deletion of INCR asks the owner for the first piece.
  const property_value value = take_property(answer.property);
  if (value.type == clip.incr) {
    request.at = paste_request::stage::in_pieces;
    return;
  }
  request.type = value.type;
  request.format = value.format;
  keep(value);
}

// A piece read and deleted, which asks the owner for the next; an empty
// piece ends them. Once the paste's time is up a piece is left unread: the
// owner then waits, and SDL's pump, which reads on while X events come,
// returns to the wait, which ends; the drain of the transfer then deletes
// that piece.
void bgi::take_piece(const XPropertyEvent &change) {
  if (change.state != PropertyNewValue) return;
  if (drain_piece(change.window, change.atom)) return;
  if (change.window != clip.requestor || request.at != paste_request::stage::in_pieces || change.atom != request.into)
    return;
  if (bgi_ticks() >= paste_ends_at) return;
  const property_value piece = take_property(change.atom);
  if (piece.type == None) return;
  request.heard_at = bgi_ticks();
  if (request.type == None) {
    request.type = piece.type;
    request.format = piece.format;
  }
  keep(piece);
  if (piece.items == 0) request.at = paste_request::stage::answered;
}

/*=== the forms of text ===*/

namespace {

// The forms to ask for after the answer to TARGETS, best first, UTF-8
// first and Latin-1 last as GTK and Qt ask: UTF-8, which holds every
// character as it is, by its X name and by its MIME name; then the older
// encodings that Xlib converts:
// COMPOUND_TEXT, which holds Greek among others, and TEXT, in which the
// owner picks the encoding and names it in the answer's type; STRING,
// Latin-1 alone; and last text/plain with no charset, ASCII by the MIME
// rules and UTF-8 in practice. An answer that names none of them (a
// refusal, an empty list, a list of other forms, or no list of atoms at
// all; a list's type is ATOM, or TARGETS as some owners write it) is taken
// as an older owner's that knows no TARGETS: it most likely serves
// UTF8_STRING, else STRING.
std::vector<Atom> forms_to_ask() {
  const bool listed =
      !request.refused && request.format == 32 && (request.type == XA_ATOM || request.type == clip.targets);
  const Atom best_first[] = {clip.utf8, clip.text_plain_utf8, clip.compound_text, clip.text,
                             XA_STRING, clip.text_plain};
  std::vector<Atom> offered;
  for (const Atom form : best_first)
    if (listed && std::find(request.atoms.begin(), request.atoms.end(), form) != request.atoms.end())
      offered.push_back(form);
  if (offered.empty()) return {clip.utf8, XA_STRING};
  return offered;
}

// The answer's text in UTF-8: as it came in a UTF-8 type; in any other
// (STRING, COMPOUND_TEXT, the locale's encoding) through Xlib's converters,
// a list's items joined; as it came when Xlib has no converter for it.
std::string as_utf8() {
  if (clip.is_utf8(request.type)) return request.bytes;
  XTextProperty answer = {reinterpret_cast<unsigned char *>(request.bytes.data()), request.type, 8,
                          request.bytes.size()};
  char **list = nullptr;
  int count = 0;
  if (Xutf8TextPropertyToTextList(clip.display, &answer, &list, &count) < 0 || !list) return request.bytes;
  std::string text;
  for (int i = 0; i < count; i++) text += list[i];
  XFreeStringList(list);
  return text;
}

// Asks the owner for `target` and waits for its whole answer or its
// refusal, or for an answer in pieces past the paste's limit until the
// paste's time is up; false when none came in time, or a quit came.
bool ask_owner(Atom target) {
  request = paste_request{};
  request.into = clip.paste_into[clip.next_paste];
  clip.next_paste = (clip.next_paste + 1) % bgi::x_clipboard::paste_properties;
  request.asked_at = clip.last_asked = bgi::time_of_request(clip.last_asked);
  XDeleteProperty(clip.display, clip.requestor, request.into);
  XConvertSelection(clip.display, clip.clipboard, target, request.into, clip.requestor, request.asked_at);
  XFlush(clip.display);
  request.at = paste_request::stage::asked;
  request.heard_at = bgi_ticks();
  if (bgi::wait_for_owner([] { return request.at == paste_request::stage::answered; }, request.heard_at, paste_ends_at))
    return true;
  return request.at == paste_request::stage::in_pieces && request.cut && !bgi::quit_queued();
}

}   // namespace

/*=== the paste ===*/

// A text in pieces that stops halfway gives nothing: not a text cut where
// the owner happened to stop. One that passed the limit is cut there,
// wherever the owner stopped.
std::string bgi::paste_from_owner() {
  std::string text;
  end_silent_drains();
  if (!clip.requestor) clip.requestor = bgi::new_clipboard_window();
  if (!clip.requestor) return text;
  paste_ends_at = bgi::end_of_paste();
  if (ask_owner(clip.targets)) {
    for (const Atom form : forms_to_ask()) {
      if (!ask_owner(form)) break;
      if (!request.refused) {
        text = as_utf8();
        break;
      }
    }
  }
  leave_requestor();
  request = paste_request{};
  return text;
}

void bgi_set_paste_limit(size_t bytes) { paste_limit = bytes; }
