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
// A paste that ends before the last piece (its time is up while the owner
// still sends, the owner fell silent for a wait, or a quit came) returns at
// once and leaves the transfer to go on without it: the owner waits for the
// deletion of each piece before it sends the next, and xclip waits so for
// ever, serving no other program meanwhile. So each later piece into that
// property is deleted unread, as the program's event waits pump the X
// events, up to the owner's empty piece. Meanwhile the property is out of
// the turn of the paste's properties (a spare one, or one named anew, takes
// its place), so that what the owner still writes there reaches no later
// request. A drain is no timer: it costs a round trip for each piece the
// owner sends, and nothing while none comes. It is kept as long as the owner
// goes on, however long that is, since a drain given up leaves the owner
// waiting as the paste would have; one whose owner has said nothing for a
// paste's wait is over (the owner is gone or gave up, as a paste takes it),
// and its property is spare again.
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

// A property of our window as the owner wrote it, read and deleted.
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
  if (XGetWindowProperty(clip.display, clip.window, property, 0, LONG_MAX / 4, True, AnyPropertyType, &value.type,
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

/*=== transfers the paste left ===*/

std::vector<bgi::x_clipboard::drain>::iterator drain_of(Atom property) {
  return std::find_if(clip.drains.begin(), clip.drains.end(),
                      [property](const bgi::x_clipboard::drain &d) { return d.property == property; });
}

// A piece of a transfer that a paste left, deleted unread (its size alone
// is asked), which asks the owner for the next; the empty piece ends the
// transfer, and its property is spare. False for a property no drain holds.
bool drain_piece(Atom property) {
  const auto drain = drain_of(property);
  if (drain == clip.drains.end()) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char *data = nullptr;
  const int got = XGetWindowProperty(clip.display, clip.window, property, 0, 0, False, AnyPropertyType, &type, &format,
                                     &items, &after, &data);
  if (data) XFree(data);
  // None: no piece waits (the notice of one deleted already).
  if (got != Success || type == None) return true;
  XDeleteProperty(clip.display, clip.window, property);
  XFlush(clip.display);
  if (after > 0) {
    drain->heard_at = bgi_ticks();
    return true;
  }
  clip.drains.erase(drain);
  clip.spare.push_back(property);
  return true;
}

// A property to take a drained one's place in the turn: a spare one, after
// the drains whose owner has gone silent have become spare; else one named
// anew.
Atom property_in_place() {
  std::erase_if(clip.drains, [](const bgi::x_clipboard::drain &d) {
    if (!bgi::silent_for_a_wait(d.heard_at)) return false;
    clip.spare.push_back(d.property);
    return true;
  });
  if (!clip.spare.empty()) {
    const Atom spare = clip.spare.front();
    clip.spare.erase(clip.spare.begin());
    return spare;
  }
  const std::string name = "KALVENTO_PASTE_" + std::to_string(++clip.paste_names);
  return XInternAtom(clip.display, name.c_str(), False);
}

// The transfer in pieces of the waiting request, left to go on without the
// paste: its property leaves the turn, and a piece left unread as the
// paste's time was up is deleted now.
void leave_transfer() {
  const Atom property = request.into;
  const Atom in_place = property_in_place();
  std::replace(std::begin(clip.paste_into), std::end(clip.paste_into), property, in_place);
  clip.drains.push_back({property, request.heard_at});
  drain_piece(property);
}

}   // namespace

void bgi::take_answer(const XSelectionEvent &answer) {
  if (answer.selection != clip.clipboard) return;
  if (!answers_request(answer)) {
    // The answer to a request that gave up: only its property is cleared
    // (not the one a text in pieces comes through now).
    if (is_paste_property(answer.property) && answer.property != request.into)
      XDeleteProperty(clip.display, clip.window, answer.property);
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
  if (drain_piece(change.atom)) return;
  if (request.at != paste_request::stage::in_pieces || change.atom != request.into) return;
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
// paste's time is up; false when none came in time, or a quit came. A
// transfer in pieces still going on then is left to its drain.
bool ask_owner(Atom target) {
  request = paste_request{};
  request.into = clip.paste_into[clip.next_paste];
  clip.next_paste = (clip.next_paste + 1) % bgi::x_clipboard::paste_properties;
  request.asked_at = clip.last_asked = bgi::time_of_request(clip.last_asked);
  XDeleteProperty(clip.display, clip.window, request.into);
  XConvertSelection(clip.display, clip.clipboard, target, request.into, clip.window, request.asked_at);
  XFlush(clip.display);
  request.at = paste_request::stage::asked;
  request.heard_at = bgi_ticks();
  if (bgi::wait_for_owner([] { return request.at == paste_request::stage::answered; }, request.heard_at, paste_ends_at))
    return true;
  if (request.at != paste_request::stage::in_pieces) return false;
  leave_transfer();
  return request.cut && !bgi::quit_queued();
}

}   // namespace

/*=== the paste ===*/

// A text in pieces that stops halfway gives nothing: not a text cut where
// the owner happened to stop. One that passed the limit is cut there,
// wherever the owner stopped.
std::string bgi::paste_from_owner() {
  std::string text;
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
  request = paste_request{};
  return text;
}

void bgi_set_paste_limit(size_t bytes) { paste_limit = bytes; }
