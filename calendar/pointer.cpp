// The main window's pointer: the motion handler, which tests the controls in
// their fixed order and gives the first one hit its hovered look (the panels
// and the notes area take the pointer into their scrolling panes), and the
// click handler, which acts on the control the pointer hovers.
#include <iterator>
#include "calendar/main_window.h"

#include "calendar/calendar.h"
#include "model/colours.h"
#include "model/expect.h"
#include "model/program.h"
#include "toolkit/icons.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

namespace {

/*=== the hover order ===*/
// The month buttons are one control of the order, hovered while
// hover_month names a button; the others keep a flag in hover_flags.
constexpr int hover_month_buttons = hover_controls;

constexpr int hover_order[] = {
    hover_grid,           hover_month_buttons, hover_year_field, hover_month_field, hover_day_field,
    hover_add_days_field, hover_year_left,     hover_year_right, hover_day_left,    hover_day_right,
    hover_go_to,          hover_add_days_icon, hover_menu,       hover_today,       hover_info,
};

// Hit areas of the icons from their top-left corner (exclusive on every side).
constexpr int arrow_size = 26, search_size = 30;
constexpr int menu_icon_width = 69, menu_icon_height = 19;
constexpr int info_icon_width = 25, info_icon_height = 26;

constexpr const char *go_to_tip = " Κλικ για Μετάβαση ";
constexpr const char *info_tip_greek = "  Επέκταση  Ιουλιανού  Ημερολογίου  από  Οκτ  1582  μέχρι  το  1923..  ";
constexpr const char *info_tip_english = " Extension of the Julian calendar from Oct 1582 to year 1923... ";
constexpr int go_to_tip_below = 35, info_tip_below = 28;   // pixels under the icon's corner

rect icon_area(spot s, int width, int height) { return {s.x, s.y, s.x + width, s.y + height}; }

// Where an icon control stands, and what it shows.
struct icon_control {
  spot at;
  const uint32_t *icon;
};

icon_control icon_of(const main_window_state &w, int c) {
  const main_layout &l = w.lay;
  switch (c) {
    case hover_year_left: return {l.year_left, w.left_arrow.get()};
    case hover_year_right: return {l.year_right, w.right_arrow.get()};
    case hover_day_left: return {l.day_left, w.left_arrow.get()};
    case hover_day_right: return {l.day_right, w.right_arrow.get()};
    case hover_go_to: return {l.go_to_icon, w.search_icon.get()};
    case hover_add_days_icon: return {l.add_days_icon, w.search_icon.get()};
    case hover_menu: return {l.menu_icon, w.menu_icon.get()};
    case hover_info: return {l.info_icon, w.info_icon.get()};
    default: expect(false); return {};
  }
}

const rect *field_frame(const main_window_state &w, int c) {
  switch (c) {
    case hover_year_field: return &w.lay.year_field;
    case hover_month_field: return &w.lay.month_field;
    case hover_day_field: return &w.lay.day_field;
    case hover_add_days_field: return &w.lay.add_days_field;
    default: return nullptr;
  }
}

rect control_area(const main_window_state &w, int c) {
  const main_layout &l = w.lay;
  switch (c) {
    case hover_grid: return l.grid_box();
    case hover_month_buttons: {
      const rect first = l.month_button(1), last = l.month_button(12);
      return {first.x1, first.y1, last.x2, last.y2};
    }
    case hover_year_left:
    case hover_year_right:
    case hover_day_left:
    case hover_day_right: return icon_area(icon_of(w, c).at, arrow_size, arrow_size);
    case hover_go_to:
    case hover_add_days_icon: return icon_area(icon_of(w, c).at, search_size, search_size);
    case hover_menu: return icon_area(l.menu_icon, menu_icon_width, menu_icon_height);
    case hover_today: return l.today_button;
    case hover_info: return icon_area(l.info_icon, info_icon_width, info_icon_height);
    default: return *field_frame(w, c);
  }
}

bool hits(const main_window_state &w, int c, int x, int y) {
  if (c == hover_today && w.today_lit) return false;   // today selected: nothing to click
  return control_area(w, c).holds(x, y);
}

bool is_hovered(const main_window_state &w, int c) {
  return c == hover_month_buttons ? w.hover_month != -1 : w.hover_flags[c] != 0;
}

/*=== looks ===*/

// The six lines under the TODAY button, each shorter than the one above.
void today_lines(const main_window_state &w) {
  static constexpr int inset[6] = {3, 15, 30, 40, 50, 60};
  const rect &b = w.lay.today_button;
  for (int i = 0; i < 6; i++) line(b.x1 + inset[i], b.y2 + 1 + i, b.x2 - inset[i], b.y2 + 1 + i);
}

void month_button_hover_look(const main_window_state &w, int m, bool hovered) {
  const rect b = w.lay.month_button(m);
  setrgbcolor(hovered ? dbmag : dbaspro);
  rectangle(b.x1, b.y1, b.x2, b.y2);
  if (hovered) setrgbcolor(dbmag);
  else set_ink(colour::brown);
  line(b.x1 - 1, b.y1 + 1, b.x1 - 1, b.y2 + 1);
  line(b.x1 - 1, b.y2 + 1, b.x2, b.y2 + 1);
}

// The hovered or normal look of a control other than the grid and the
// month buttons; refreshes.
void draw_look(const main_window_state &w, int c, bool hovered) {
  if (const rect *f = field_frame(w, c)) {
    setrgbcolor(hovered ? dbmag : dbaspro);
    rectangle(f->x1, f->y1, f->x2, f->y2);
    if (hovered) setrgbcolor(dbmag);
    else set_ink(colour::brown);
    rectangle(f->x1 - 1, f->y1 - 1, f->x2 + 1, f->y2 + 1);
    refresh();
    return;
  }
  if (c == hover_today) {
    if (hovered) setrgbcolor(dbred);
    else set_ink(colour::brown);
    today_lines(w);
    refresh();
    return;
  }
  const icon_control i = icon_of(w, c);
  if (hovered) putNOTicon(i.at.x, i.at.y, i.icon);
  else puticon(i.at.x, i.at.y, i.icon, 255);
}

void hide_tooltip() {
  if (mem_small) hide_help(hdhlpxt, hdhlpyt);
}

// The tooltips of the GO TO and add-days icons appear only when a click
// there would do something.
void show_tooltip(const main_window_state &w, int c) {
  const char *tip = nullptr;
  int below = 0;
  switch (c) {
    case hover_go_to:
      if (w.year_text[0] != MY_END) tip = go_to_tip, below = go_to_tip_below;
      break;
    case hover_add_days_icon:
      if (w.add_days_value != 0) tip = go_to_tip, below = go_to_tip_below;
      break;
    case hover_info: tip = keyb_gr ? info_tip_greek : info_tip_english, below = info_tip_below; break;
    default: return;
  }
  if (!tip) return;
  const spot at = icon_of(w, c).at;
  show_help(tip, static_cast<uint16_t>(at.x), static_cast<uint16_t>(at.y + below), &hdhlpxt, &hdhlpyt);
}

/*=== the grid's cells ===*/

// The frame of the hovered cell, in the colour that shows it is hovered or
// that takes it away.
void cell_frame_in(const main_window_state &w, int cell, const rgb_triple &c) {
  set_ink(c);
  frame_cell(w, cell);
}

// The pointer moved inside the grid: the cell under it gets the hover frame
// (black on the selected day), the one it left loses it.
void follow_cell(main_window_state &w, int x, int y) {
  const int days_top = w.lay.grid.y + grid_row_height;   // row 0 is the weekday header
  int cell = -1;
  if (y >= days_top) cell = (x - w.lay.grid.x) / grid_column_width + (y - days_top) / grid_row_height * 7 + 1;
  if (cell == w.hover_cell) return;
  const int selected = selected_cell(w);
  if (w.hover_cell != -1) {
    // Moving off the selected day leaves a khaki frame on it.
    cell_frame_in(w, w.hover_cell, w.hover_cell == selected ? colour::khaki : colour::beige);
    refresh();
  }
  if (cell == -1 || !cell_holds_day(w, cell)) {
    w.hover_cell = -1;
    return;
  }
  if (cell == selected) setrgbcolor(dbblack);
  else set_ink(colour::khaki);
  frame_cell(w, cell);
  refresh();
  w.hover_cell = static_cast<int16_t>(cell);
}

// The month button under the pointer (the gap below a button counts to it).
void follow_month_button(main_window_state &w, int y) {
  int m = (y - w.lay.month_button(1).y1) / 30 + 1;
  if (m > 12) m = 12;
  if (m == w.hover_month) return;
  if (w.hover_month != -1) month_button_hover_look(w, w.hover_month, false);
  month_button_hover_look(w, m, true);
  w.hover_month = static_cast<int16_t>(m);
  refresh();
}

/*=== entering and leaving ===*/

void enter(main_window_state &w, int c, int x, int y) {
  if (c == hover_grid) {
    if (!w.hover_flags[hover_grid]) {
      w.hover_flags[hover_grid] = 1;
      const rect g = w.lay.grid_box();
      setrgbcolor(dbmag);
      rectangle(g.x1, g.y1, g.x2, g.y2);
      refresh();
    }
    follow_cell(w, x, y);
    return;
  }
  if (c == hover_month_buttons) {
    follow_month_button(w, y);
    return;
  }
  if (w.hover_flags[c]) return;   // drawn once, on entering
  w.hover_flags[c] = 1;
  draw_look(w, c, true);
  show_tooltip(w, c);
}

void leave(main_window_state &w, int c) {
  if (!is_hovered(w, c)) return;
  if (c == hover_grid) {
    const rect g = w.lay.grid_box();
    setrgbcolor(dbaspro);
    rectangle(g.x1, g.y1, g.x2, g.y2);
    if (w.hover_cell != -1)
      cell_frame_in(w, w.hover_cell, w.hover_cell == selected_cell(w) ? colour::light_green : colour::beige);
    w.hover_cell = -1;
    w.hover_flags[hover_grid] = 0;
    refresh();
    return;
  }
  if (c == hover_month_buttons) {
    month_button_hover_look(w, w.hover_month, false);
    w.hover_month = -1;
    refresh();
    return;
  }
  draw_look(w, c, false);
  w.hover_flags[c] = 0;
  if (c == hover_go_to || c == hover_add_days_icon || c == hover_info) hide_tooltip();
}

// The hover of the motion handler at a position of the main window.
void hover_at(main_window_state &w, int x, int y) {
  const int entries = static_cast<int>(std::size(hover_order));
  for (int i = 0; i < entries; i++) {
    const int c = hover_order[i];
    if (!hits(w, c, x, y)) {
      leave(w, c);   // leaving a control restores it even when nothing else is hit
      continue;
    }
    set_pointer(w, true);
    for (int j = i + 1; j < entries; j++) leave(w, hover_order[j]);
    if (w.notes_hover) notes_area_normal(w);
    enter(w, c, x, y);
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

// The click on the control the pointer hovers, tested in the order of the
// day arrows and TODAY first, the menu icon last.
void click_at(main_window_state &w, int x, int y) {
  hide_tooltip();
  if (w.arrow_cursor) return;   // nothing is hovered
  if (notes_area_holds(w, x, y)) {
    w.notes_hover = 0;
    open_notes_editor(w);
    return;
  }
  const int16_t *hovered = w.hover_flags;
  if (hovered[hover_grid]) {
    if (w.hover_cell != -1) {
      w.key_action = nav_none;
      move_selection(w, w.hover_cell);
    }
  } else if (hovered[hover_day_right]) {
    hold_date_arrow(w, date_arrow::day_right);
  } else if (hovered[hover_today]) {
    select_today(w);
  } else if (hovered[hover_day_left]) {
    hold_date_arrow(w, date_arrow::day_left);
  } else if (w.hover_month != -1) {
    choose_month(w, w.hover_month);
  } else if (hovered[hover_year_left]) {
    hold_date_arrow(w, date_arrow::year_left);
  } else if (hovered[hover_year_right]) {
    hold_date_arrow(w, date_arrow::year_right);
  } else if (hovered[hover_year_field]) {
    edit_date_field(w, date_field::year);
  } else if (hovered[hover_month_field]) {
    edit_date_field(w, date_field::month);
  } else if (hovered[hover_day_field]) {
    edit_date_field(w, date_field::day);
  } else if (hovered[hover_go_to]) {
    go_to_typed_date(w);
  } else if (hovered[hover_add_days_field]) {
    edit_date_field(w, date_field::add_days);
  } else if (hovered[hover_add_days_icon]) {
    add_typed_days(w);
  } else if (hovered[hover_info]) {
    show_julian_report(w);
  } else if (hovered[hover_menu]) {
    main_menu(w);
  }
}

}   // namespace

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

void show_pointer(const main_window_state &w) { bgi_set_cursor(w.arrow_cursor ? CURSOR_ARROW : CURSOR_HAND); }

/*=== hover from other handlers ===*/

void start_hover(main_window_state &w, hover_control c) {
  expect(c != hover_grid);
  enter(w, c, 0, 0);
}

void end_hover(main_window_state &w, hover_control c) { leave(w, c); }

void quiet_pointer(main_window_state &w) {
  for (int c : hover_order) leave(w, c);
  if (w.notes_hover) notes_area_normal(w);
  hide_tooltip();
  set_pointer(w, false);
}

/*=== motion ===*/

void main_window_motion(main_window_state &w, int x, int y) {
  if (sdlev.motion.windowID != sdlwin1 || x < info.left || y < info.top) return;
  hover_at(w, x, y);
}

/*=== clicks ===*/

void main_window_click(main_window_state &w, int x, int y) {
  if (sdlev.button.windowID != sdlwin1) return;
  click_at(w, x, y);
  // A press that ended a field's editing acts where it was made, as if the
  // pointer had come there and clicked.
  while (w.pending_press && !bgi_quit_requested()) {
    w.pending_press = false;
    x = sdlev.button.x, y = sdlev.button.y;
    if (x < info.left || y < info.top) break;
    hover_at(w, x, y);
    click_at(w, x, y);
  }
  w.pending_press = false;
}
