// The reminder editor `pers_inp`: a 1000 x 420 modal window in which the
// user writes a new yearly reminder or changes one. It shows the text field,
// two exclusive ticks (a fixed date or a movable feast), the day, month and
// year boxes, the notice box with its menu, the date picker's icon, OK and
// exit. With the movable tick a press on the day or month box opens the
// movable-feast list for the year in the year box. OK (or Return) writes a
// complete reminder into pers and returns 1; every other way out returns 0.
// Every control reacts to the pointer hovering it; a press acts on the
// hovered control.
#include "reminders/reminders.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include "bgi/graphics.h"
#include "dialogs/dialogs.h"
#include "dialogs/modal_loop.h"
#include "engine/engine.h"
#include "lists/lists.h"
#include "model/colours.h"
#include "model/memory.h"
#include "model/program.h"
#include "model/text.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/icons.h"
#include "toolkit/render.h"
#include "toolkit/rubber.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

reminder_editor_statics pers_inp_statics;

namespace {

/*=== looks ===*/

constexpr int win_w = 1000, win_h = 420;

constexpr rgb_triple field_ink = {255, 255, 255};   // chxr while open: the text and number fields
constexpr rgb_triple field_back = {68, 70, 71};   // bkxr
constexpr rgb_triple field_select = {20, 140, 80};   // slxr
constexpr rgb_triple window_fill = {159, 155, 116};
constexpr rgb_triple title_ink = {0, 0, 200};
constexpr rgb_triple label_ink = {255, 255, 255};
constexpr rgb_triple hover_ink = {0, 0, 0};   // a hovered label or notice caption
constexpr rgb_triple box_fill = {160, 160, 0};
constexpr rgb_triple value_ink = {0, 0, 255};
constexpr rgb_triple notice_hover_fill = {168, 224, 0};
constexpr rgb_triple wipe = {55, 84, 112};   // the closing wipe

// Font slots.
constexpr int title_font = 43, title_measure_font = 1, label_font = 32, value_font = 5, notice_font = 30,
              text_font = 18, text_box_font = 4;

constexpr int press_reach = 40;   // a press counts this near the last motion, in x and in y
constexpr int text_glyphs = sizeof(reminder_record::text) - 1;   // and its 255
constexpr int min_text_margin = 8;   // the text box stays inside the window's 7-pixel border

/*=== texts ===*/

constexpr const char *notice_texts[8] = {"Χωρίς Προειδοποίηση", "24 ωρών",      "48 ωρών",    "Τριών ημερών",
                                         "Τεσσάρων Ημερών",     "Πέντε Ημερών", "Έξι ημερών", "Επτά ημερών"};
constexpr const char *notice_menu_title = "Ρυθμίστε..";
constexpr const char *new_title = "Προσθήκη Νέας Ετήσιας Υπόμνησης (No %03d)";
constexpr const char *edit_title = "Επεξεργασία Υπόμνησης (No %03d)";
constexpr const char *pick_tick_first = " Επιλέξατε προηγουμένως Σταθερή ημερομηνία ή Κινητή Εορτή ";
constexpr const char *feast_list_header = "Γραμματοσειρά Κινητών Εορτών";
const char *text_of(const char *greek, const char *english) { return keyb_gr == 1 ? greek : english; }

/*=== layout ===*/

// An inclusive rectangle; pointer areas are strict (a point on the edge is outside).
struct box {
  int l, t, r, b;
  bool holds(int x, int y) const { return l < x && x < r && t < y && y < b; }
  box inner(int d = 1) const { return {l + d, t + d, r - d, b - d}; }
  box outer() const { return {l - 1, t - 1, r + 1, b + 1}; }
};

// The five label rows with the box right of each, top to bottom.
enum row_id { FIXED_ROW, MOVABLE_ROW, DAY_ROW, MONTH_ROW, YEAR_ROW, ROW_COUNT };
constexpr const char *row_labels[ROW_COUNT] = {
    "Με βάση σταθερή ημερομηνία :", "Με βάση κινητή εορτή : ", "Ημερομηνία (1-31) : ", "Μήνας (1-12) : ",
    "Έτος από το οποίο και μετά θα ισχύει :"};
constexpr int row_tops[ROW_COUNT] = {20, 70, 140, 190, 240};   // below the text box's bottom T

struct editor_layout {
  int X, Y, X2, Y2, T;
  box title, text_box, notice;
  box row[ROW_COUNT], row_box[ROW_COUNT];
  box hand_area, picker_area, exit_area, ok_area;
};

editor_layout layout_at(int X, int Y) {
  editor_layout l{};
  l.X = X, l.Y = Y, l.X2 = X + win_w - 1, l.Y2 = Y + win_h - 1;
  l.T = Y + 47 + myfont_hei[text_font];
  l.title = {X + 8, Y + 7, l.X2 - 8, Y + 34};
  // The box is as wide as 52.5 of the widest glyphs of its sizing font, but
  // never wider than the window leaves room for.
  const int wanted = myfont_wid[text_box_font] * 210 / 4;
  const int n = std::max((win_w - wanted) / 2, min_text_margin);
  l.text_box = {X + n, Y + 45, l.X2 - n, l.T};
  for (int i = 0; i < ROW_COUNT; i++) {
    const int top = l.T + row_tops[i];
    l.row[i] = {X + 14, top, X + 614, top + 40};
    l.row_box[i] = {X + 639, top, X + (i == YEAR_ROW ? 699 : 679), top + 40};
  }
  l.notice = {X + 719, l.T + 240, X + 966, l.T + 280};
  l.hand_area = {X + 9, Y + 8, X + 27, Y + 26};
  l.picker_area = {X + 478, l.Y2 - 52, X + 513, l.Y2 - 17};
  l.exit_area = {X + 64, l.Y2 - 45, X + 158, l.Y2 - 9};
  l.ok_area = {l.X2 - 85, l.Y2 - 45, l.X2 - 31, l.Y2 - 9};
  return l;
}

/*=== icons and controls ===*/

enum icon_id { HAND, OK, EXIT, TICK, PICKER, ICON_COUNT };
// In the order they are loaded.
constexpr std::array<const char *, ICON_COUNT> icon_files = {"ICD/hand_17.ico", "ICD/Yel_ok_39.ico", "ICD/go_40.ico",
                                                             "ICD/Sym_OK_35.ico", "ICD/dates_sort.ico"};

// In the order the pointer finds them.
enum class control { none, fixed_row, movable_row, day_row, month_row, year_row, notice, text, ok, exit, move, picker };

control row_control(int i) { return static_cast<control>(static_cast<int>(control::fixed_row) + i); }
int control_row(control c) { return static_cast<int>(c) - static_cast<int>(control::fixed_row); }
bool is_row(control c) { return c >= control::fixed_row && c <= control::year_row; }

/*=== state of one opening ===*/

struct editor {
  int16_t new_index, edit_index, shown_number;
  int16_t day_arg, month_arg, year_arg;   // the main window's selected date
  int slot = 0;   // the record written at commit
  editor_layout lay{};

  reminder_record rec{};   // kind, feast row, texts and notice as they stand
  int day = 0, month = 0, year = 0;   // the boxes' values, 0 = empty
  mytext day_text[3], month_text[3], year_text[5];   // what the number fields edit
  bool fixed_tick = false, movable_tick = false;

  control hover = control::none;
  bool arrow = true;   // the arrow pointer is shown
  int last_x = -1000, last_y = -1000;   // the last pointer motion
  bool pending_press = false;   // a press that ended a field, still to act on

  int result = 0;
  bool running = true;
  char notice_captions[8][120] = {};
  mytext menu_title[24];
  screen_save under;   // the screen under the window
  std::array<icon_ptr, ICON_COUNT> icon;
};

/*=== drawing ===*/

void fill(const box &b, const rgb_triple &c) { _bareacls(b.l, b.t, b.r, b.b, &c); }
void frame(const box &b) { rectangle(b.l, b.t, b.r, b.b); }
uint16_t u16(int v) { return static_cast<uint16_t>(v); }

// A UTF-8 text centred in the box.
void centred(int font, const std::string &utf8, const box &b, const rgb_triple &ink, const rgb_triple &back) {
  mytext glyphs[256];
  if (utf8.size() >= sizeof glyphs) return;
  normtext_tomy(utf8.c_str(), glyphs);
  _outmystr_center_col(font, glyphs, u16(b.l), u16(b.t), u16(b.r), u16(b.b), &ink, &back);
}

void draw_label(const editor &e, int i, bool lit) {
  const box &row = e.lay.row[i];
  if (lit) setcolor(BLUE);
  else setcolor(COLOR(window_fill.r, window_fill.g, window_fill.b));
  frame(row);
  mytext glyphs[128];
  normtext_tomy(row_labels[i], glyphs);
  _outmystr_col(label_font, glyphs, u16(row.l + 12), u16(row.t + 10), u16(row.r - 1), lit ? &hover_ink : &label_ink,
                &window_fill);
}

// The value a box shows: the tick, or its number.
void draw_box(const editor &e, int i) {
  const box &b = e.lay.row_box[i];
  setrgbcolor(dbblack);
  frame(b);
  frame(b.inner());
  fill(b.inner(2), box_fill);
  switch (i) {
    case FIXED_ROW:
    case MOVABLE_ROW:
      if (i == FIXED_ROW ? e.fixed_tick : e.movable_tick) _puticon(b.l + 3, b.t + 3, e.icon[TICK].get());
      break;
    case DAY_ROW:
      if (e.day) centred(value_font, text_printf("%02d", e.day), b.inner(2), value_ink, box_fill);
      break;
    case MONTH_ROW:
      if (e.month) centred(value_font, text_printf("%02d", e.month), b.inner(2), value_ink, box_fill);
      break;
    case YEAR_ROW:
      if (e.year) centred(value_font, text_printf("%04d", e.year), b.inner(2), value_ink, box_fill);
      break;
    default: break;
  }
}

void draw_notice(const editor &e, bool lit) {
  const box &b = e.lay.notice;
  setcolor(lit ? BLUE : BLACK);
  frame(b);
  frame(b.inner());
  const rgb_triple &back = lit ? notice_hover_fill : box_fill;
  fill(b.inner(2), back);
  centred(notice_font, notice_texts[std::clamp<int>(e.rec.notice_days, 0, 7)], b.inner(3), lit ? hover_ink : label_ink,
          back);
}

void draw_text_frame(const editor &e, bool lit) {
  setcolor(lit ? BLUE : GREEN);
  frame(e.lay.text_box);
  frame(e.lay.text_box.outer());
}

void draw_text(const editor &e) {
  const box inside = e.lay.text_box.inner();
  fill(inside, bkxr);
  if (e.rec.text[0] != MY_END)
    _outmystr_center_col(text_font, e.rec.text, u16(inside.l), u16(inside.t), u16(inside.r), u16(inside.b), &chxr,
                         &bkxr);
}

// The icon of a control at rest or inverted; no refresh.
void draw_icon(const editor &e, control c, bool lit) {
  const editor_layout &l = e.lay;
  int x = 0, y = 0;
  icon_id id = HAND;
  switch (c) {
    case control::move: x = l.X + 9, y = l.Y + 8, id = HAND; break;
    case control::picker: x = l.X + 478, y = l.Y2 - 52, id = PICKER; break;
    case control::exit: x = l.X + 64, y = l.Y2 - 45, id = EXIT; break;
    case control::ok: x = l.X2 - 85, y = l.Y2 - 45, id = OK; break;
    default: return;
  }
  if (lit) _putNOTicon(x, y, e.icon[id].get());
  else _puticon(x, y, e.icon[id].get());
}

// A control in its hover look or at rest; no refresh.
void control_look(const editor &e, control c, bool lit) {
  if (is_row(c)) {
    draw_label(e, control_row(c), lit);
    return;
  }
  switch (c) {
    case control::notice: draw_notice(e, lit); break;
    case control::text: draw_text_frame(e, lit); break;
    default: draw_icon(e, c, lit); break;
  }
}

void draw_title(const editor &e) {
  const std::string title = text_printf(e.new_index >= 0 ? new_title : edit_title, int{e.shown_number});
  centred(title_font, title, e.lay.title, title_ink, window_fill);
  mytext glyphs[128];
  normtext_tomy(title.c_str(), glyphs);
  int w = 0;
  for (const mytext *g = glyphs; *g != MY_END; g++)
    if (*g <= MY_GREEK_LAST) w += myfont[title_measure_font][*g].width;
  const int m = std::max((win_w - 1 - w + 1) / 2, 0);
  setcolor(RED);
  line(e.lay.X + m, e.lay.Y + 34, e.lay.X2 - m, e.lay.Y + 34);
}

void draw_window(const editor &e) {
  const editor_layout &l = e.lay;
  fill({l.X, l.Y, l.X2, l.Y2}, window_fill);
  const uint16_t border[7] = {dbred, dbred, dbaspro, dbaspro, dbblack, dbblack, dbyel};
  for (int i = 0; i < 7; i++) {
    setrgbcolor(border[i]);
    rectangle(l.X + i, l.Y + i, l.X2 - i, l.Y2 - i);
  }
  draw_title(e);
  draw_text_frame(e, false);
  draw_text(e);
  for (int i = 0; i < ROW_COUNT; i++) {
    draw_label(e, i, false);
    draw_box(e, i);
  }
  draw_notice(e, false);
  for (control c : {control::ok, control::exit, control::move, control::picker}) draw_icon(e, c, false);
}

/*=== the pointer ===*/

void hide_tooltip() { hide_help(hdhlpxt, hdhlpyt); }

void tooltip(const char *text, int x, int y) {
  hide_tooltip();
  show_help(text, u16(x), u16(y), &hdhlpxt, &hdhlpyt);
}

void show_tooltip(const editor &e, control c) {
  const editor_layout &l = e.lay;
  switch (c) {
    case control::move: tooltip(text_of("Μετακίνηση παραθύρου", "Move the window"), l.X + 9, l.Y + 26); break;
    case control::picker: tooltip("Αυτόματη ρύθμιση ΣΤΑΘΕΡΗΣ ημερομηνίας..", l.X + 523, l.Y2 - 36); break;
    case control::movable_row:
      if (e.day && e.month && e.rec.reminder_kind != fixed_date_reminder && e.rec.feast_name[0] != MY_END) {
        char name[141];
        mytext_tonorm(e.rec.feast_name, name, 140);
        tooltip(name, l.X + 539, l.T + 116);
      }
      break;
    default: break;
  }
}

void pointer(editor &e, bool arrow) {
  if (e.arrow == arrow) return;
  e.arrow = arrow;
  bgi_set_cursor(arrow ? CURSOR_ARROW : CURSOR_HAND);
}

// The hovered control back at rest, its tooltip hidden.
void end_hover(editor &e) {
  if (e.hover == control::none) return;
  hide_tooltip();
  control_look(e, e.hover, false);
  e.hover = control::none;
  refresh();
}

control control_at(const editor &e, int x, int y) {
  const editor_layout &l = e.lay;
  for (int i = 0; i < ROW_COUNT; i++)
    if (l.row[i].holds(x, y) || l.row_box[i].holds(x, y)) return row_control(i);
  if (l.notice.holds(x, y)) return control::notice;
  if (l.text_box.holds(x, y)) return control::text;
  if (l.ok_area.holds(x, y)) return control::ok;
  if (l.exit_area.holds(x, y)) return control::exit;
  if (l.hand_area.holds(x, y)) return control::move;
  if (l.picker_area.holds(x, y)) return control::picker;
  return control::none;
}

void on_motion(editor &e, int x, int y) {
  e.last_x = x, e.last_y = y;
  if (x < info.left || y < info.top) return;
  const control c = control_at(e, x, y);
  if (c == control::none) {
    end_hover(e);
    if (!e.arrow) {
      hide_tooltip();
      pointer(e, true);
    }
    return;
  }
  pointer(e, false);
  if (c == e.hover) return;
  end_hover(e);
  e.hover = c;
  control_look(e, c, true);
  refresh();
  show_tooltip(e, c);
}

/*=== the record's date ===*/

// The longest day that may be typed for a month; February has 29 only when
// the year in the year box is a leap year.
int typed_day_limit(int month, int year) {
  static constexpr int lengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && year != 0 && leap_gregorian(year)) return 29;
  return lengths[month];
}

int clamp_year(int typed, int fallback) {
  if (typed == 0) typed = fallback;
  return std::clamp(typed, first_panel_year, max_year);
}

// A box's number buffer as the box shows it (two or four digits), empty for 0.
void set_digits(mytext *text, int value, int digits) {
  if (value == 0) text[0] = MY_END;
  else normtext_tomy(text_printf("%0*d", digits, value).c_str(), text);
}

void set_day(editor &e, int v) {
  e.day = v;
  set_digits(e.day_text, v, 2);
}
void set_month(editor &e, int v) {
  e.month = v;
  set_digits(e.month_text, v, 2);
}
void set_year(editor &e, int v) {
  e.year = v;
  set_digits(e.year_text, v, 4);
}

void take_fixed_date(editor &e) { reminder_take_fixed_date(e.rec, make_day_month(e.day, e.month)); }

/*=== the ticks ===*/

void empty_day_and_month(editor &e) {
  set_day(e, 0);
  set_month(e, 0);
  draw_box(e, DAY_ROW);
  draw_box(e, MONTH_ROW);
}

void year_from_panel_when_empty(editor &e) {
  if (e.year != 0) return;
  set_year(e, clamp_year(e.year_arg, e.year_arg));
  draw_box(e, YEAR_ROW);
}

void press_fixed_row(editor &e) {
  if (e.fixed_tick) {
    e.fixed_tick = false;
    draw_box(e, FIXED_ROW);
    empty_day_and_month(e);
    refresh();
    return;
  }
  if (e.movable_tick) {
    e.movable_tick = false;
    draw_box(e, MOVABLE_ROW);
    empty_day_and_month(e);
  }
  e.fixed_tick = true;
  draw_box(e, FIXED_ROW);
  set_day(e, e.day_arg);
  set_month(e, e.month_arg);
  year_from_panel_when_empty(e);
  draw_box(e, DAY_ROW);
  draw_box(e, MONTH_ROW);
  take_fixed_date(e);
  refresh();
}

void press_movable_row(editor &e) {
  if (e.fixed_tick) {
    e.fixed_tick = false;
    draw_box(e, FIXED_ROW);
    empty_day_and_month(e);
  } else if (e.movable_tick) {
    e.movable_tick = false;
    draw_box(e, MOVABLE_ROW);
    empty_day_and_month(e);
    e.rec.feast_name[0] = MY_END;
    e.rec.reminder_kind = fixed_date_reminder;
    refresh();
    return;
  }
  year_from_panel_when_empty(e);
  e.movable_tick = true;
  draw_box(e, MOVABLE_ROW);
  refresh();
}

/*=== nested windows ===*/

// What a window opened from the editor resets: the list colours (from the
// user's copies) and the font, put back for the editor when it returns.
struct nested_window {
  const font_scope font;
  const list_colours_scope colours;
};

// The movable-feast list for the year in the year box; the chosen feast
// becomes the reminder's date in that year.
void choose_feast(editor &e) {
  end_hover(e);
  compute_k1see(static_cast<uint16_t>(e.year));
  int choice;
  {
    const nested_window keep;
    const char *const header = Header;
    Header = feast_list_header;
    choice = mobeortes_show(&pers_inp_statics.mobsorton, 0);
    Header = header;
  }
  pointer(e, true);
  if (choice < 0 || bgi_quit_requested()) return;
  if (!reminder_take_feast_choice(e.rec, choice)) return;
  e.rec.first_year = static_cast<uint16_t>(e.year);
  set_day(e, dm_day(e.rec.date));
  set_month(e, dm_month(e.rec.date));
  draw_box(e, DAY_ROW);
  draw_box(e, MONTH_ROW);
  refresh();
}

void tick_first(editor &e, int y) { tooltip(pick_tick_first, e.lay.X + 639, y); }

// The number field of a box; true when it ended with Tab.
bool edit_number(editor &e, int i, mytext *text, int glyphs) {
  const box &b = e.lay.row_box[i];
  fill(b.inner(2), bkxr);
  gouv = myfont[value_font];
  const int r = num_input(text, b.l + 2, b.t + 2, b.r - 2, b.b - 2, glyphs, 0);
  if (sdlev.type == SDL_MOUSEBUTTONDOWN && !bgi_quit_requested()) e.pending_press = true;
  return r == field_tab;
}

int typed_value(const mytext *text, int glyphs) {
  return static_cast<int>(convert_str(static_cast<int16_t>(glyphs), text));
}

// The day, month and year boxes, each of which may go on to the next on Tab.
enum class next_box { none, day, month, year };

next_box edit_day(editor &e) {
  const bool tab = edit_number(e, DAY_ROW, e.day_text, 2);
  int day = typed_value(e.day_text, 2);
  day = std::min(day, e.month ? typed_day_limit(e.month, e.year) : 31);
  set_day(e, day);
  draw_box(e, DAY_ROW);
  take_fixed_date(e);
  refresh();
  return tab ? next_box::month : next_box::none;
}

next_box edit_month(editor &e) {
  const bool tab = edit_number(e, MONTH_ROW, e.month_text, 2);
  set_month(e, std::min(typed_value(e.month_text, 2), 12));
  if (e.day && e.month && e.day > typed_day_limit(e.month, e.year)) {
    set_day(e, typed_day_limit(e.month, e.year));
    draw_box(e, DAY_ROW);
  }
  draw_box(e, MONTH_ROW);
  take_fixed_date(e);
  refresh();
  return tab ? next_box::year : next_box::none;
}

next_box edit_year(editor &e) {
  const bool tab = edit_number(e, YEAR_ROW, e.year_text, 4);
  set_year(e, clamp_year(typed_value(e.year_text, 4), e.year_arg));
  draw_box(e, YEAR_ROW);
  e.rec.first_year = static_cast<uint16_t>(e.year);
  if (e.movable_tick && e.day && e.month) {
    // The feast moves with the year: its date in the new year.
    compute_k1see(static_cast<uint16_t>(e.year));
    switch (e.rec.reminder_kind) {
      case movable_feast_reminder: e.rec.date = k1see[std::clamp<int>(e.rec.movable_row, 0, 41)]; break;
      case mothers_day_reminder: e.rec.date = mo1_dm; break;
      case fathers_day_reminder: e.rec.date = fa1_dm; break;
      default: break;
    }
    set_day(e, dm_day(e.rec.date));
    set_month(e, dm_month(e.rec.date));
    draw_box(e, DAY_ROW);
    draw_box(e, MONTH_ROW);
    refresh();
    return next_box::none;
  }
  refresh();
  return tab ? next_box::day : next_box::none;
}

// A press on a box: with the fixed tick its number is typed (Tab goes on
// day, month, year and round again); with the movable tick the day and
// month boxes open the movable-feast list; without a tick they ask for one.
void press_box(editor &e, next_box b) {
  while (b != next_box::none && e.running && !bgi_quit_requested() && !e.pending_press) {
    switch (b) {
      case next_box::day:
      case next_box::month:
        if (e.fixed_tick) {
          b = b == next_box::day ? edit_day(e) : edit_month(e);
        } else {
          if (e.movable_tick) choose_feast(e);
          else tick_first(e, e.lay.T + (b == next_box::day ? 185 : 235));
          b = next_box::none;
        }
        break;
      case next_box::year: b = edit_year(e); break;
      case next_box::none: break;
    }
  }
}

void press_text(editor &e) {
  const box inside = e.lay.text_box.inner();
  fill(inside, bkxr);
  gouv = myfont[text_font];
  text_input(e.rec.text, inside.l, inside.t, inside.r, inside.b, text_glyphs);
  if (sdlev.type == SDL_MOUSEBUTTONDOWN && !bgi_quit_requested()) e.pending_press = true;
  draw_text(e);
  refresh();
}

void press_notice(editor &e) {
  hide_tooltip();
  short flags[8];
  std::fill(std::begin(flags), std::end(flags), short{1});
  int answer;
  {
    const nested_window keep;
    answer = fastmenu_show_opt(8, flags, e.notice_captions, reinterpret_cast<const char *>(e.menu_title),
                               static_cast<short>(e.lay.X + 717), static_cast<short>(e.lay.T + 40));
  }
  if (answer >= 0 && answer < 8) e.rec.notice_days = static_cast<int16_t>(answer);
  draw_notice(e, false);
  e.hover = control::none;
  pointer(e, true);
  refresh();
}

void press_picker(editor &e) {
  draw_icon(e, control::picker, false);
  hide_tooltip();
  e.hover = control::none;
  pointer(e, true);
  refresh();
  uint16_t y = static_cast<uint16_t>(e.year_arg);
  int16_t m = e.month_arg, d = e.day_arg, weekday = 0;
  int r;
  {
    const nested_window keep;
    r = mini_calendar(&y, &m, &d, &weekday);
  }
  if (r == 0 || y == 0) return;
  set_day(e, d);
  set_month(e, m);
  set_year(e, y);
  e.fixed_tick = true;
  e.movable_tick = false;
  take_fixed_date(e);
  e.rec.first_year = y;
  for (int i = 0; i < ROW_COUNT; i++) draw_box(e, i);
  refresh();
}

/*=== moving ===*/

void move_window(editor &e) {
  editor_layout &l = e.lay;
  int x1 = l.X, y1 = l.Y, x2 = l.X2, y2 = l.Y2;
  if (change_pos(&x1, &y1, &x2, &y2) != 1) return;
  block_ptr image(static_cast<unsigned char *>(block_alloc(imagesize(0, 0, win_w - 1, win_h - 1))));
  if (!image) {
    report_message(msg::no_memory, nullptr, nullptr);
    return;
  }
  end_hover(e);
  getimage(l.X, l.Y, l.X2, l.Y2, image.get());
  putimage(l.X, l.Y, e.under.pixels(), COPY_PUT);
  e.under.grab(x1, y1);
  putimage(x1, y1, image.get(), COPY_PUT);
  e.lay = layout_at(x1, y1);
  pers_inp_statics.xt = static_cast<int16_t>(x1);
  pers_inp_statics.yt = static_cast<int16_t>(y1);
  pointer(e, true);
  refresh();
}

/*=== commit ===*/

// A complete reminder (a text, a day, a month and a year) goes into its
// slot, and the table to disk when it already counts the slot; an
// incomplete one changes nothing.
void commit(editor &e) {
  e.running = false;
  if (!e.day || !e.month || !e.year || e.rec.text[0] == MY_END) return;
  reminder_record &r = pers[e.slot];
  r.reminder_kind = e.rec.reminder_kind;
  r.movable_row = e.rec.movable_row;
  r.date = make_day_month(e.day, e.month);
  r.first_year = static_cast<uint16_t>(e.year);
  r.notice_days = e.rec.notice_days;
  mystrcpy_lim(r.text, e.rec.text, text_glyphs);
  mystrcpy_lim(r.feast_name, e.rec.feast_name, text_glyphs);
  if (r.reminder_kind == fixed_date_reminder) pers1[e.slot] = r.date;
  e.result = 1;
  // A new record is counted (and saved) by the caller.
  if (e.slot < ar_per) save_reminders_file();
}

/*=== presses and keys ===*/

void on_press(editor &e, const SDL_MouseButtonEvent &b) {
  if (b.button != SDL_BUTTON_LEFT) return;
  // A press far from the last motion is not the user's aim at a control.
  if (std::abs(b.x - e.last_x) > press_reach || std::abs(b.y - e.last_y) > press_reach) return;
  hide_tooltip();
  switch (e.hover) {
    case control::fixed_row: press_fixed_row(e); break;
    case control::movable_row: press_movable_row(e); break;
    case control::day_row: press_box(e, next_box::day); break;
    case control::month_row: press_box(e, next_box::month); break;
    case control::year_row: press_box(e, next_box::year); break;
    case control::notice: press_notice(e); break;
    case control::text: press_text(e); break;
    case control::ok: commit(e); break;
    case control::exit: e.running = false; break;
    case control::move: move_window(e); break;
    case control::picker: press_picker(e); break;
    case control::none: break;
  }
}

void on_key(editor &e) {
  hide_tooltip();
  switch (sdlev.key.keysym.scancode) {
    case SDL_SCANCODE_RETURN: commit(e); break;
    case SDL_SCANCODE_ESCAPE: e.running = false; break;
    default: break;
  }
}

// The editor's handlers on the modal loop; it ends once a way out is taken.
// A quit (also one taken inside a field, a list or a box) ends it as a cancel.
struct editor_loop {
  editor &e;

  modal_step step() const { return e.running ? modal_step::go_on() : modal_step::close(); }
  modal_step on_window(const SDL_WindowEvent &) {
    hide_tooltip();
    refresh();
    return modal_step::go_on();
  }
  modal_step on_key(const SDL_KeyboardEvent &) {
    ::on_key(e);
    return step();
  }
  modal_step on_motion(const SDL_MouseMotionEvent &m) {
    ::on_motion(e, m.x, m.y);
    return modal_step::go_on();
  }
  modal_step on_press(const SDL_MouseButtonEvent &b) {
    const SDL_MouseButtonEvent press = b;
    if (e.pending_press) {   // the press that ended a field acts where it was made
      e.pending_press = false;
      ::on_motion(e, press.x, press.y);
    }
    ::on_press(e, press);
    return e.pending_press ? modal_step::again() : step();
  }
};

/*=== opening and closing ===*/

void place_window(editor &e) {
  reminder_editor_statics &s = pers_inp_statics;
  if (s.fiti == 0) {
    s.xt = static_cast<int16_t>((info.right - info.left - (win_w - 1)) / 2);
    s.yt = static_cast<int16_t>((info.bottom - info.top - (win_h - 1)) / 2);
    s.fiti = 1;
  }
  while (s.xt + win_w - 1 > info.right - 2 && s.xt > info.left) s.xt--;
  if (s.yt < info.top) s.yt = static_cast<int16_t>((info.bottom - info.top - (win_h - 1)) / 2);
  while (s.yt + win_h - 1 > info.bottom - 2 && s.yt > info.top) s.yt--;
  e.lay = layout_at(s.xt, s.yt);
}

bool load_icons(editor &e) {
  for (int i = 0; i < ICON_COUNT; i++) {
    const std::string path = program_path(icon_files[i]);
    e.icon[i].reset(icontomem(path.c_str(), 255));
    if (!e.icon[i]) {
      report_message(msg::no_memory, path.c_str(), nullptr);
      return false;
    }
  }
  return true;
}

// The working state from the record being edited, or empty for a new one.
void fill_working_state(editor &e) {
  e.rec.text[0] = e.rec.feast_name[0] = MY_END;
  set_day(e, 0);
  set_month(e, 0);
  set_year(e, 0);
  if (e.edit_index < 0) {
    set_year(e, e.year_arg);
    return;
  }
  const reminder_record &r = pers[e.edit_index];
  e.rec = r;
  set_year(e, r.first_year);
  set_day(e, dm_day(r.date));
  set_month(e, dm_month(r.date));
  if (r.reminder_kind == fixed_date_reminder) {
    e.fixed_tick = true;
    e.rec.feast_name[0] = MY_END;
  } else {
    e.movable_tick = true;
  }
}

void close_window(editor &e) {
  hide_tooltip();
  e.under.put_back(&wipe);   // wiped first, then the screen as it was
  for (icon_ptr &ic : e.icon) ic.reset();
}

// Which slot a call may write: one of the two indices, inside the table; an
// edited record must be one that is in use and sound.
bool slot_of(editor &e) {
  if (e.edit_index >= 0) {
    if (e.new_index >= 0 || e.edit_index >= ar_per || e.edit_index >= max_reminders) return false;
    if (!reminder_record_sound(pers[e.edit_index])) return false;
    e.slot = e.edit_index;
    return true;
  }
  if (e.new_index < 0 || e.new_index >= max_reminders) return false;
  e.slot = e.new_index;
  return true;
}

}   // namespace

/*=== the window ===*/

int pers_inp(int16_t new_index, int16_t edit_index, int16_t shown_number, int16_t day, int16_t month, int16_t year) {
  if (bgi_quit_requested()) return 0;   // closes as a cancel before it opens
  auto e = std::make_unique<editor>();
  e->new_index = new_index, e->edit_index = edit_index, e->shown_number = shown_number;
  e->day_arg = day, e->month_arg = month;
  e->year_arg = static_cast<int16_t>(std::clamp<int>(year, first_panel_year, max_year));
  if (!slot_of(*e)) return 0;

  drain_press();
  for (int k = 0; k < 8; k++) snprintf(e->notice_captions[k], sizeof e->notice_captions[k], "%s", notice_texts[k]);
  normtext_tomy(notice_menu_title, e->menu_title);
  if (!e->under.reserve(win_w, win_h)) {
    report_message(msg::no_memory, nullptr, nullptr);
    return 0;
  }

  // gouv as the caller had it, and the list colours from their saved copies, however the editor ends.
  const font_scope caller_font;
  const list_colours_scope caller_colours(list_colours_scope::back_to::saved_copies);
  chxr = field_ink, bkxr = field_back, slxr = field_select;
  place_window(*e);
  e->under.grab(e->lay.X, e->lay.Y);

  if (load_icons(*e)) {
    fill_working_state(*e);
    draw_window(*e);
    refresh();
    bgi_set_cursor(CURSOR_ARROW);
    editor_loop loop{*e};
    modal_loop(loop, {.cancel = 0, .newest_motion = true, .drain_closing_press = false});
  }
  close_window(*e);
  bgi_set_cursor(CURSOR_ARROW);
  drain_press();   // the release of the closing click or key, once the window is gone
  return e->result;
}
