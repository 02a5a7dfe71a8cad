// What the two files of the X clipboard share; nothing here is visible
// outside libSDL_bgi.so. clipboard.cpp serves what the program copies, sees
// the X events of the clipboard's window, keeps the X server's clock and
// waits for the server and the owner; paste.cpp asks the owner for a paste
// and takes its answers, in whatever form they come.
#pragma once

#include <X11/Xlib.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "internal.h"

#pragma GCC visibility push(hidden)

namespace bgi {

struct x_clipboard {
  Display *display = nullptr;   // nullptr: SDL's clipboard
  Window window = 0;   // owns what the program copies, asks for what it pastes
  Atom clipboard = 0, targets = 0, timestamp = 0, utf8 = 0, text = 0, text_plain = 0, text_plain_utf8 = 0,
       compound_text = 0, incr = 0, clock_property = 0;
  // The properties a paste's requests are asked into, in turn: an answer
  // that comes after its request gave up is not taken for a later one's.
  static constexpr unsigned paste_properties = 4;
  Atom paste_into[paste_properties] = {};
  unsigned next_paste = 0;
  // The window a paste asks from (0: none yet); one that a paste leaves with
  // a request or a text in pieces still under way becomes a drain's, and
  // the next paste makes a window of its own.
  Window requestor = 0;
  // Windows that pastes left before their answer or its last piece came,
  // which go on without them (paste.cpp): the property the pieces come into
  // (None while the answer is still awaited), and bgi_ticks() of the
  // owner's last word, or of the paste's end. A drain ends, and its window
  // with it, at the owner's empty piece, when its owner has been silent for
  // a paste's wait, when it is the oldest of more than most_drains, or a
  // second after the display's close has begun.
  struct drain {
    Window window = 0;
    Atom property = None;
    Uint64 heard_at = 0;
    bool piece_waits = false;   // a piece came, which the next sleep deletes
  };
  static constexpr size_t most_drains = 4;
  std::vector<drain> drains;
  Time input_time = CurrentTime;   // of the newest key or click
  Time last_asked = CurrentTime;   // of the last paste request
  bool owner = false;   // the program owns CLIPBOARD
  Time owned_at = CurrentTime;   // since when
  std::string copied;   // what it copied, while it owns it

  // Whether a text of this form (a target, an answer's type) is UTF-8 as
  // it is: UTF8_STRING, and the text/plain ones.
  bool is_utf8(Atom form) const { return form == utf8 || form == text_plain_utf8 || form == text_plain; }
};
extern x_clipboard clip;

/*=== clipboard.cpp ===*/
// The largest property one request can write, in bytes.
size_t largest_property();
// A new unmapped window of the clipboard's, which hears of changes to its
// properties.
Window new_clipboard_window();
// Pumps SDL's events (which the clipboard's filter sees), sleeping on the
// connection in between, until done() is true, a quit waits, the paste's
// wait has passed since *heard_at (which moves on as the owner sends more),
// or bgi_ticks() reaches ends_at. The events that come meanwhile stay
// queued for the loop that asked. True when done.
bool wait_for_owner(bool (*done)(), const Uint64 &heard_at, Uint64 ends_at = UINT64_MAX);
// The same as the display closes, after SDL's last pump: the X events are
// read from Xlib, sleeping on the connection in between, until done() is
// true, bgi_ticks() reaches ends_at or the connection is lost. True when
// done.
bool wait_at_close(bool (*done)(), Uint64 ends_at);
// The bgi_ticks() by which a paste that begins now ends, however often its
// owner sends: a few of the paste's waits.
Uint64 end_of_paste();
// Whether an owner last heard from at heard_at has said nothing for a
// paste's wait since: a paste gives up on it.
bool silent_for_a_wait(Uint64 heard_at);
// The time of a request: the newest key's or click's when it is later than
// `follows` (CurrentTime: any), else the X server's.
Time time_of_request(Time follows);

/*=== paste.cpp ===*/
// The text of the clipboard's owner, in UTF-8, asked in the best form it
// offers; "" when it gives none in time or a quit comes.
std::string paste_from_owner();
// The X events of a paste: the owner's answer to a request, and a change to
// a property of the clipboard's window (a piece of a text sent in pieces,
// for a paste or for a transfer a paste left).
void take_answer(const XSelectionEvent &answer);
void take_piece(const XPropertyEvent &change);
// Deletes the pieces that came to the drains since the last sleep, which
// asks their owners for the next; the event waits call it as they sleep.
void go_on_with_drains();
// Ends every drain, as the display closes: the drains are read on for a
// second at most, so that an owner that still sends reaches its empty
// piece; one that has not by then is freed as when its drain ends on its
// own.
void end_drains();

}   // namespace bgi

#pragma GCC visibility pop
