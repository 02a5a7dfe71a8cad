// Drag messages from other programs, dropped as Xlib reads them.
//
// The program takes no drops, and its windows are no drop targets; yet any
// client may send the drag-and-drop protocol's messages (Xdnd) straight to
// a window, and SDL handles them whatever the window is. For an XdndEnter
// it asks the server for the names of the types offered, in the message or
// in a list on the sender's window: a type that is no atom has no name (the
// error handler drops the BadAtom) and SDL goes on with a null one, a
// sender's window that does not exist leaves it with values it never got.
//
// So no Xdnd message reaches SDL. Xlib turns each event read from the
// connection into an XEvent through a converter per event type, before it
// queues it; every read goes through it, those of SDL's pump and of a
// reply's wait alike. The converter of ClientMessage is wrapped: the
// wrapper converts as before and drops the Xdnd messages, which are then
// never queued.
#include <X11/Xlib.h>
#include <iterator>
#include "internal.h"

// Last: Xlib's header of its converters (XESetWireToEvent) defines min and
// max as macros.
#include <X11/Xlibint.h>

namespace {

using wire_converter = Bool (*)(Display *, XEvent *, xEvent *);

struct drag_filter {
  wire_converter previous = nullptr;   // Xlib's own converter, or the one before ours
  // The protocol's messages: those a target gets, and those of a source.
  Atom messages[6] = {};
};
drag_filter drags;

// Runs inside Xlib, with the display locked: it compares atoms and makes no
// request of its own.
Bool convert_client_message(Display *display, XEvent *event, xEvent *wire) {
  if (!drags.previous(display, event, wire)) return False;
  for (const Atom message : drags.messages)
    if (event->xclient.message_type == message) return False;   // dropped: never queued
  return True;
}

}   // namespace

void bgi::drop_drag_messages(Display *display) {
  const char *names[] = {"XdndEnter", "XdndPosition", "XdndLeave", "XdndDrop", "XdndStatus", "XdndFinished"};
  static_assert(std::size(names) == std::size(drag_filter{}.messages));
  XInternAtoms(display, const_cast<char **>(names), static_cast<int>(std::size(names)), False, drags.messages);
  const wire_converter before = XESetWireToEvent(display, ClientMessage, convert_client_message);
  if (before != convert_client_message) drags.previous = before;
}
