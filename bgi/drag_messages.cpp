// Drag messages from other programs, dropped as Xlib reads them.
//
// The program takes no drops, and its windows are no drop targets; yet any
// client may send the drag-and-drop protocol's messages (Xdnd) straight to
// a window, and SDL handles them whatever the window is. For an XdndEnter
// it asks the server for the names of the types offered, in the message or
// in a list on the sender's window: a type that is no atom has no name (the
// error handler drops the BadAtom) and SDL goes on with a null one, a
// sender's window that does not exist leaves it with values it never got.
// And SDL takes a SelectionNotify whose type is the one a drag offered as
// that drag's data: with no drag message read, that type stays None, so a
// notice of type None that any client sends makes SDL read a property of
// the window, ask for the name of None, and answer the drop (XdndFinished)
// to whatever window is under the pointer. No paste of the program's asks
// for type None.
//
// So no Xdnd message, and no SelectionNotify of type None, reaches SDL.
// Xlib turns each event read from the connection into an XEvent through a
// converter per event type, before it queues it; every read goes through
// it, those of SDL's pump and of a reply's wait alike. The converters of
// ClientMessage and SelectionNotify are wrapped: each wrapper converts as
// before and drops those events, which are then never queued. What Xlib
// read before (SDL's window is made and shown before the library can reach
// its display) is taken off its queue as the converters are set, before
// SDL's pump can see it.
#include <X11/Xlib.h>
#include <iterator>
#include "internal.h"

// Last: Xlib's header of its converters (XESetWireToEvent) defines min and
// max as macros.
#include <X11/Xlibint.h>

namespace {

using wire_converter = Bool (*)(Display *, XEvent *, xEvent *);

struct drag_filter {
  // Xlib's own converters, or the ones before ours.
  wire_converter previous_message = nullptr, previous_notice = nullptr;
  // The protocol's messages: those a target gets, and those of a source.
  Atom messages[6] = {};
};
drag_filter drags;

// Whether SDL must not see the event. Runs inside Xlib, with the display
// locked: it compares atoms and makes no request of its own.
bool dropped(const XEvent &event) {
  if (event.type == SelectionNotify) return event.xselection.target == None;
  if (event.type != ClientMessage) return false;
  for (const Atom message : drags.messages)
    if (event.xclient.message_type == message) return true;
  return false;
}

Bool convert_client_message(Display *display, XEvent *event, xEvent *wire) {
  return drags.previous_message(display, event, wire) && !dropped(*event);   // dropped: never queued
}

Bool convert_selection_notify(Display *display, XEvent *event, xEvent *wire) {
  return drags.previous_notice(display, event, wire) && !dropped(*event);
}

Bool is_dropped(Display *, XEvent *event, XPointer) { return dropped(*event); }

}   // namespace

void bgi::drop_drag_messages(Display *display) {
  const char *names[] = {"XdndEnter", "XdndPosition", "XdndLeave", "XdndDrop", "XdndStatus", "XdndFinished"};
  static_assert(std::size(names) == std::size(drag_filter{}.messages));
  XInternAtoms(display, const_cast<char **>(names), static_cast<int>(std::size(names)), False, drags.messages);
  const wire_converter message = XESetWireToEvent(display, ClientMessage, convert_client_message);
  if (message != convert_client_message) drags.previous_message = message;
  const wire_converter notice = XESetWireToEvent(display, SelectionNotify, convert_selection_notify);
  if (notice != convert_selection_notify) drags.previous_notice = notice;
  XEvent event;
  while (XCheckIfEvent(display, &event, is_dropped, nullptr)) {
  }
}
