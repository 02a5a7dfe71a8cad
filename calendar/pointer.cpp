// The main window's pointer: the motion handler, which tests the controls in
// their fixed order and gives the first one hit its hovered look (the panels
// and the notes area take the pointer into their scrolling panes), and the
// click handler, which acts on the control the pointer hovers.
#include <iterator>
#include "calendar/main_window.h"

#include "calendar/calendar.h"
#include "toolkit/icons.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

namespace {

/*=== controls with a hovered look ===*/
// One row of the hover order: the hit test, the look drawn on entering (it
// refreshes) and the look drawn on leaving.
struct hover_entry {
  hover_control control;
  bool (*hit)(const main_window_state &w, int x, int y);
  void (*hovered)(const main_window_state &w);
  void (*normal)(const main_window_state &w);
};

constexpr int menu_icon_width = 69, menu_icon_height = 19;

rect menu_icon_box(const main_window_state &w) {
  const spot s = w.lay.menu_icon;
  return {s.x, s.y, s.x + menu_icon_width, s.y + menu_icon_height};
}

// In the order the controls are tested. The grid, the month buttons, the
// fields, the arrows, the GO TO and add-days icons come before the menu
// icon; the TODAY button and the Info icon after it.
const hover_entry hover_order[] = {
    {hover_menu, [](const main_window_state &w, int x, int y) { return menu_icon_box(w).holds(x, y); },
     [](const main_window_state &w) { putNOTicon(w.lay.menu_icon.x, w.lay.menu_icon.y, w.menu_icon.get()); },
     [](const main_window_state &w) { puticon(w.lay.menu_icon.x, w.lay.menu_icon.y, w.menu_icon.get(), 255); }},
};

void leave(main_window_state &w, const hover_entry &e) {
  if (!w.hover_flags[e.control]) return;
  e.normal(w);
  w.hover_flags[e.control] = 0;
}

}  // namespace

/*=== pointer shape ===*/

void set_pointer(main_window_state &w, bool hand) {
  if (hand != w.arrow_cursor) return;   // already that shape
  bgi_set_cursor(hand ? CURSOR_HAND : CURSOR_ARROW);
  w.arrow_cursor = !hand;
}

void reset_pointer(main_window_state &w) {
  bgi_set_cursor(CURSOR_ARROW);
  w.arrow_cursor = true;
}

/*=== motion ===*/

void main_window_motion(main_window_state &w, int x, int y) {
  if (sdlev.motion.windowID != sdlwin1 || x < info.left || y < info.top) return;

  const int entries = static_cast<int>(std::size(hover_order));
  for (int i = 0; i < entries; i++) {
    const hover_entry &e = hover_order[i];
    if (!e.hit(w, x, y)) {
      leave(w, e);   // leaving a control restores it even when nothing else is hit
      continue;
    }
    set_pointer(w, true);
    for (int j = i + 1; j < entries; j++) leave(w, hover_order[j]);
    if (w.notes_hover) notes_area_normal(w);
    if (!w.hover_flags[e.control]) {
      w.hover_flags[e.control] = 1;
      e.hovered(w);
    }
    return;
  }

  // The panes keep the pointer until it leaves them; the position that
  // entered then lies on no other control, so the arrow follows.
  if (w.lay.names_body.holds(x, y) || w.lay.feasts_body.holds(x, y)) {
    set_pointer(w, true);
    run_panel_pane(w, w.lay.names_body.holds(x, y) ? pane_box::names : pane_box::feasts);
    reset_pointer(w);
    return;
  }
  if (notes_area_holds(w, x, y)) {
    set_pointer(w, true);
    notes_area_entered(w);
    if (!w.notes_hover) reset_pointer(w);   // empty notes stay hovered under the hand
    return;
  }
  if (w.notes_hover) notes_area_normal(w);
  set_pointer(w, false);
}

/*=== clicks ===*/

void main_window_click(main_window_state &w, int x, int y) {
  if (sdlev.button.windowID != sdlwin1) return;
  if (mem_small) hide_help(hdhlpxt, hdhlpyt);
  if (w.arrow_cursor) return;   // nothing is hovered
  if (notes_area_holds(w, x, y)) {
    w.notes_hover = 0;
    open_notes_editor(w);
    return;
  }
  // Then the hovered control acts: the grid's cell, the day and year arrows,
  // TODAY, the month buttons, the fields with GO TO and add-days and the Info
  // icon come before the menu icon.
  if (w.hover_flags[hover_menu]) main_menu(w);
}
