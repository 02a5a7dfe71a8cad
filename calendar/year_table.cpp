// The year-table window: a second window beside the main window with the
// twelve months of the selected year (1924 to 2500), the main window's day
// tinted and, from 2000, markers on the days of the user's reminders. The
// pointer tints the day under it; a click selects it and shows its date,
// sun and moon and a translucent box of its feasts, reminders and world
// days. Buttons save the table as a BMP picture, show or hide the markers,
// take the main window to the selected day, cancel the selection and bring
// the main window to the front. It shows a copy of the year taken when it
// is drawn, so it keeps its year while the main window moves on. The main
// window's loop hands it the pointer events while it is the active window.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "calendar/calendar.h"
#include "calendar/main_window.h"

#include "dialogs/dialogs.h"
#include "model/colours.h"
#include "model/expect.h"
#include "model/memory.h"
#include "model/program.h"
#include "model/text.h"
#include "model/user_files.h"
#include "model/world_days.h"
#include "toolkit/fills.h"
#include "toolkit/icons.h"
#include "toolkit/render.h"
#include "toolkit/ui_state.h"

int32_t Xxt, Yyt;

namespace {

/*=== texts ===*/
constexpr const char *window_title = "Πίνακας Έτους - Kalvento v.2.2";
constexpr const char *year_refused = "Καθορίστε έτος από το 1924 και μετά !";
constexpr const char *display_refused = "Δεν επαρκεί η ανάλυση της οθόνης!";
constexpr const char *current_year_mark = "(Τρέχων)";
constexpr const char *date_label_text = "Επιλεγμένη Ημερομηνία";
constexpr const char *more_lines = "...κλπ..";
constexpr const char *no_memory = "Ανεπαρκής Μνήμη!";
constexpr const char *picture_saved = "Η εικόνα σώθηκε στο αρχείο :";
constexpr const char *greek_save_title = "Σώστε ή Σώστε ως..";
constexpr const char *english_save_title = "Save or Save as..";

constexpr const char *greek_months[13] = {"",          "ΙΑΝΟΥΑΡΙΟΣ", "ΦΕΒΡΟΥΑΡΙΟΣ", "ΜΑΡΤΙΟΣ",   "ΑΠΡΙΛΙΟΣ",
                                          "ΜΑΙΟΣ",     "ΙΟΥΝΙΟΣ",    "ΙΟΥΛΙΟΣ",     "ΑΥΓΟΥΣΤΟΣ", "ΣΕΠΤΕΜΒΡΙΟΣ",
                                          "ΟΚΤΩΒΡΙΟΣ", "ΝΟΕΜΒΡΙΟΣ",  "ΔΕΚΕΜΒΡΙΟΣ"};
constexpr const char *english_months[13] = {"",     "JANUARY", "FEBRUARY",  "MARCH",   "APRIL",    "MAY",     "JUNE",
                                            "JULY", "AUGUST",  "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// The buttons' captions, by table_button.
constexpr const char *button_text[table_buttons] = {"Κρύψε Παράθυρο", "Σώσε το Ετήσιο Ημερολόγιο ως εικόνα",
                                                    "Δείξε / Κρύψε Προσωπικές Υπομνήσεις", "Μετάβαση ->",
                                                    "Ακύρωσε  ->"};

/*=== colours (beside the main window's) ===*/
namespace tint {
constexpr rgb_triple pale_green = {200, 227, 181};   // buttons that can act, month name boxes
constexpr rgb_triple olive = {210, 210, 0};   // lit buttons, the title, the date field, a hovered month
constexpr rgb_triple day_green = {106, 202, 82};   // the main window's day, blended at alpha 60
constexpr rgb_triple hover_yellow = {255, 255, 0};   // the day under the pointer, blended at alpha 130
constexpr rgb_triple sun_yellow = {250, 250, 0};   // sunrise and moonrise times
constexpr rgb_triple moon_text = {0, 255, 0};   // the moon's phase
constexpr rgb_triple reminder_orange = {255, 50, 0};   // reminders in the day box
constexpr rgb_triple box_ground = {0, 20, 30};   // the day box, blended at alpha 230
constexpr int day_alpha = 60, hover_alpha = 130, box_alpha = 230;
}   // namespace tint

/*=== geometry ===*/
constexpr int table_width = 1362, table_height = 860;
constexpr int first_table_year = 1924;
constexpr int month_pitch_x = 460, month_pitch_y = 190;   // from one month's grid to the next
constexpr int grid_width = 420, grid_height = 150;
constexpr int cell_width = 60, cell_height = 25;
constexpr int button_font = 2, title_font = 44, month_name_font = 42, box_font = 41;
constexpr int day_box_lines = 25;
constexpr int day_box_max_width = 800;
constexpr int world_day_shown_glyphs = 99, world_day_counted_glyphs = 98;

// The places of the window, from its drawing area (L, T, R, B).
struct table_layout {
  int L, T, R, B;
  int x0, y0;   // the grid's top-left corner
  int right;   // the right edge of the controls
  int grid_bottom;
  int top;   // top of the buttons under the grid
};

table_layout layout_of(const viewporttype &a) {
  table_layout l{};
  l.L = a.left, l.T = a.top, l.R = a.right, l.B = a.bottom;
  l.x0 = l.L + 10;
  l.y0 = l.T + 75;
  l.right = table_width - 13;
  l.grid_bottom = l.y0 + 720;
  l.top = l.grid_bottom + 13;
  return l;
}

rect button_rect(const table_layout &l, int b) {
  switch (b) {
    case table_hide: return {l.right - 136, l.T + 7, l.right, l.T + 25};
    case table_save: return {l.x0, l.top, l.x0 + 420, l.top + 20};
    case table_markers: return {l.x0, l.top + 22, l.x0 + 420, l.top + 42};
    case table_go_to: return {l.right - 420, l.top, l.right - 252, l.top + 20};
    case table_cancel: return {l.right - 420, l.top + 22, l.right - 252, l.top + 42};
    default: expect(false);
  }
  return {};
}
rect date_label_rect(const table_layout &l) { return {l.right - 250, l.top, l.right, l.top + 20}; }
rect date_field_rect(const table_layout &l) { return {l.right - 250, l.top + 22, l.right, l.top + 42}; }

spot month_origin(const table_layout &l, int m) {
  const int r = (m - 1) / 3, c = (m - 1) % 3;
  return {l.x0 + month_pitch_x * c, l.y0 + month_pitch_y * r};
}
spot cell_of(const table_layout &l, int m, int d) {
  const spot o = month_origin(l, m);
  return {o.x + cell_width * ((d - 1) % 7), o.y + cell_height + cell_height * ((d - 1) / 7)};
}
rect name_box_of(const table_layout &l, int m) {
  const spot o = month_origin(l, m);
  return {o.x + 105, o.y - 26, o.x + 105 + 210, o.y - 26 + 22};
}

// The sun and moon of the selected day, under the grid.
rect sunrise_area(const table_layout &l) { return {l.x0 + 500, l.top, l.x0 + 540, l.top + 17}; }
rect sunset_area(const table_layout &l) { return {l.x0 + 605, l.top + 29, l.x0 + 645, l.top + 46}; }
rect moon_area(const table_layout &l) { return {l.x0 + 720, l.top, l.right - 423, l.top + 47}; }

// A day of the table: month 1..12 and day, or none (0).
struct table_day {
  int month = 0, day = 0;
  explicit operator bool() const { return day != 0; }
  bool operator==(const table_day &) const = default;
};

// The day whose cell holds (x, y) strictly inside its month's day rows.
table_day day_at(const year_table_state &t, const table_layout &l, int x, int y) {
  const int dx = x - l.x0, dy = y - l.y0;
  int column = -1, row = -1;
  for (int c = 0; c < 3; c++)
    if (month_pitch_x * c < dx && dx < month_pitch_x * c + grid_width) column = c;
  for (int r = 0; r < 4; r++)
    if (month_pitch_y * r + cell_height < dy && dy < month_pitch_y * r + grid_height) row = r;
  if (column < 0 || row < 0) return {};
  const int m = 3 * row + column + 1;
  const int d =
      (dx - month_pitch_x * column) / cell_width + 7 * ((dy - month_pitch_y * row - cell_height) / cell_height) + 1;
  if (d > t.month_days[m]) return {};
  return {m, d};
}

bool in_grid_area(const table_layout &l, int x, int y) {
  return l.x0 < x && x < l.right && l.y0 < y && y < l.grid_bottom;
}

/*=== drawing helpers ===*/
rect inset(const rect &r, int by) { return {r.x1 + by, r.y1 + by, r.x2 - by, r.y2 - by}; }
void fill(const rect &r, const rgb_triple &c) { _bareacls(r.x1, r.y1, r.x2, r.y2, &c); }
void outline(const rect &r, int bgi_colour) {
  setcolor(bgi_colour);
  rectangle(r.x1, r.y1, r.x2, r.y2);
}

void centred(int font, const char *utf8, const rect &box, const rgb_triple &fg, const rgb_triple &bg) {
  mytext glyphs[256];
  normtext_tomy(utf8, glyphs);
  _outmystr_center_col(font, glyphs, static_cast<uint16_t>(box.x1), static_cast<uint16_t>(box.y1),
                       static_cast<uint16_t>(box.x2), static_cast<uint16_t>(box.y2), &fg, &bg);
}

// A UTF-8 line from (x, y) up to xmax in the buttons' font.
void text_at(const char *utf8, int x, int y, int xmax, const rgb_triple &fg, const rgb_triple &bg) {
  mytext glyphs[256];
  normtext_tomy(utf8, glyphs);
  _outmystr_col(button_font, glyphs, static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(xmax),
                &fg, &bg);
}

rgb_triple pixel_colour(int x, int y) {
  const uint32_t p = getpixel(x, y);
  return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}

// A button or field: a blue frame, its fill and its text centred inside.
void draw_control(const rect &r, const char *text, const rgb_triple &ground, const rgb_triple &ink) {
  outline(r, BLUE);
  fill(inset(r, 1), ground);
  centred(button_font, text, {r.x1 + 2, r.y1 + 2, r.x2 - 1, r.y2 - 1}, ink, ground);
}

/*=== buttons ===*/
// The markers button acts only on a year from 2000 with reminders and no day selected.
bool markers_can_act(const year_table_state &t) { return t.year >= first_panel_year && t.ar_per_1 != 0 && !t.selected; }

bool button_can_act(const year_table_state &t, int b) {
  switch (b) {
    case table_markers: return markers_can_act(t);
    case table_go_to:
    case table_cancel: return t.selected;
    default: return true;
  }
}

void draw_button(const year_table_state &t, const table_layout &l, int b, bool lit) {
  if (lit) draw_control(button_rect(l, b), button_text[b], tint::olive, colour::ink_red);
  else
    draw_control(button_rect(l, b), button_text[b], button_can_act(t, b) ? tint::pale_green : colour::beige,
                 colour::black);
}

// The button drawn in its normal look and no longer lit.
void unlight(year_table_state &t, const table_layout &l, int b) {
  t.lit[b] = false;
  draw_button(t, l, b, false);
}

/*=== cells, names and markers ===*/
void draw_name_box(const table_layout &l, int m, bool hovered) {
  const rect box = name_box_of(l, m);
  const rgb_triple &ground = hovered ? tint::olive : tint::pale_green;
  outline(box, BLACK);
  fill(inset(box, 1), ground);
  centred(month_name_font, (keyb_gr ? greek_months : english_months)[m],
          {box.x1 + 2, box.y1 + 2, box.x1 + 209, box.y1 + 22}, colour::black, ground);
}

rect marker_of(const table_layout &l, int m, int d) {
  const spot c = cell_of(l, m, d);
  return {c.x + 51, c.y + 16, c.x + 58, c.y + 23};
}

void draw_markers(const year_table_state &t, const table_layout &l) {
  for (int m = 1; m <= 12; m++)
    for (int d = 1; d <= t.month_days[m]; d++)
      if (t.only_1[m][d]) fill(marker_of(l, m, d), colour::cyan);
}

// Markers taken away: the main window's day gets its tint back, others beige.
void erase_markers(const year_table_state &t, const table_layout &l) {
  for (int m = 1; m <= 12; m++)
    for (int d = 1; d <= t.month_days[m]; d++) {
      if (!t.only_1[m][d]) continue;
      const bool tinted = m == t.tinted_month && d == t.tinted_day;
      fill(marker_of(l, m, d), tinted ? t.tint : colour::beige);
    }
}

// The hovered look: the cell's inside saved into the cell image, then hover
// yellow blended over it. put_cell_back undoes it.
void hover_cell(main_window_state &w, const table_layout &l, table_day day) {
  const spot c = cell_of(l, day.month, day.day);
  getimage(c.x + 1, c.y + 1, c.x + 59, c.y + 24, w.small_image.get());
  _transp_fill(c.x + 1, c.y + 1, 58, 23, tint::hover_yellow.r, tint::hover_yellow.g, tint::hover_yellow.b,
               tint::hover_alpha);
}
void put_cell_back(main_window_state &w, const table_layout &l, table_day day) {
  const spot c = cell_of(l, day.month, day.day);
  putimage(c.x + 1, c.y + 1, w.small_image.get(), COPY_PUT);
}

// The hovered day (nothing selected) back to its normal look; no day hovered.
void drop_hover(main_window_state &w, const table_layout &l) {
  year_table_state &t = w.table;
  if (t.hover_day && !t.selected) {
    put_cell_back(w, l, {t.hover_month, t.hover_day});
    draw_name_box(l, t.hover_month, false);
    refresh();
  }
  if (!t.selected) t.hover_day = t.hover_month = 0;
}

/*=== the snapshot of the year ===*/
void take_snapshot(main_window_state &w) {
  year_table_state &t = w.table;
  const selected_date &s = w.cal.sel;
  t.year = s.sel_year;
  t.month = s.sel_month;
  t.day = s.sel_day;
  std::copy(std::begin(s.month_days), std::end(s.month_days), std::begin(t.month_days));
  t.ar_per_1 = 0;
  for (auto &month : t.only_1) std::fill(std::begin(month), std::end(month), 0);
  if (t.year < first_panel_year) return;
  for (int r = 0; r < movable_feast_rows; r++) t.etksee[r] = static_cast<day_month>(ksee[r]);
  t.etmo_dm = mo_dm;
  t.etfa_dm = fa_dm;
  const int reminders = std::clamp<int>(ar_per, 0, max_reminders);
  t.ar_per_1 = static_cast<int16_t>(reminders);
  for (int i = 0; i < reminders; i++) {
    t.etpers[i] = pers1[i];   // 0 for a record the program does not use
    t.etpersyear[i] = pers[i].first_year;
    mystrcpy_lim(t.ettex[i], pers[i].text, feast_row_bytes - 1);
    const int m = dm_month(pers1[i]), d = dm_day(pers1[i]);
    if (t.year >= pers[i].first_year && m >= 1 && m <= 12 && d >= 1 && d <= 31) t.only_1[m][d] = 1;
  }
  if (t.year >= first_world_day_year)
    for (int r = 0; r < ar_pagk_1 && r < world_day_slots; r++) t.etpagk_dm[r] = pagk_dm[r];
}

/*=== drawing the table ===*/
void draw_title(const main_window_state &w, const table_layout &l) {
  const int x = (table_width - 440) / 2, y = l.T + 9;
  outline({x, y, x + 440, y + 34}, BLACK);
  outline({x + 1, y + 1, x + 439, y + 34}, RED);
  const rect inside = {x + 2, y + 2, x + 438, y + 33};
  fill(inside, tint::olive);
  const unsigned short year = w.table.year;
  const std::string title =
      keyb_gr ? text_printf("ΗΜΕΡΟΛΟΓΙΟ ΈΤΟΥΣ %hu", year) : text_printf("YEAR CALENDAR %hu", year);
  centred(title_font, title.c_str(), inside, colour::black, tint::olive);
  if (w.table.year == w.start_year) text_at(current_year_mark, x + 376, y + 18, x + 438, colour::ink_red, tint::olive);
}

// The main window's day tinted; the colour it left is kept for the markers.
void tint_main_day(year_table_state &t, const table_layout &l) {
  const spot c = cell_of(l, t.month, t.day);
  _transp_fill(c.x + 1, c.y + 1, 58, 24, tint::day_green.r, tint::day_green.g, tint::day_green.b, tint::day_alpha);
  t.tinted_month = static_cast<uint8_t>(t.month);
  t.tinted_day = static_cast<uint8_t>(t.day);
  t.tint = pixel_colour(c.x + 58, c.y + 24);
}

void draw_table(main_window_state &w) {
  year_table_state &t = w.table;
  const table_layout l = layout_of(info);
  qcls(colour::brown.r, colour::brown.g, colour::brown.b);
  outline({l.L, l.T, l.R, l.B}, GREEN);
  outline({l.L + 1, l.T + 1, l.R - 1, l.B - 1}, BROWN);
  outline({l.L + 2, l.T + 2, l.R - 2, l.B - 2}, GREEN);
  refresh();

  take_snapshot(w);
  draw_title(w, l);
  for (int m = 1; m <= 12; m++) {
    const spot o = month_origin(l, m);
    _show_month_greg(static_cast<uint16_t>(o.x), static_cast<uint16_t>(o.y), t.year, static_cast<uint16_t>(m),
                     static_cast<uint16_t>(weekday_of_first(t.year, m)));
    draw_name_box(l, m, false);
    if (m % 3 == 0) refresh();
  }
  const int lines[3] = {GREEN, BROWN, GREEN};
  for (int k = 0; k < 3; k++) {
    setcolor(lines[k]);
    line(l.L + 3, l.grid_bottom + 5 + k, l.R - 3, l.grid_bottom + 5 + k);
  }
  tint_main_day(t, l);
  refresh();

  t.selected = t.day_box_shown = t.day_box_lit = false;
  t.markers_shown = t.year >= first_panel_year && t.ar_per_1 != 0;
  if (t.markers_shown) {
    draw_markers(t, l);
    refresh();
  }

  for (int b = 0; b < table_buttons; b++) draw_button(t, l, b, false);
  draw_control(date_label_rect(l), date_label_text, colour::beige, colour::black);
  outline(date_field_rect(l), BLUE);
  fill(inset(date_field_rect(l), 1), tint::olive);
  My_readimagefile(program_path("ICD/sunrise_6735.ico").c_str(), l.x0 + 440, l.top + 8);
  My_readimagefile(program_path("ICD/sunset_6735.ico").c_str(), l.x0 + 535, l.top + 8);
  refresh();

  t.hover_day = t.hover_month = 0;
  for (bool &lit : t.lit) lit = false;
  bgi_drop_window_events();
}

/*=== the selected day ===*/
void clear_sky(const table_layout &l) {
  fill(sunrise_area(l), colour::brown);
  fill(sunset_area(l), colour::brown);
  fill(moon_area(l), colour::brown);
}

void draw_sky(const main_window_state &w, const table_layout &l, table_day day) {
  const year_table_state &t = w.table;
  sky_day sky;
  compute_sky(t.year, static_cast<uint16_t>(day.month), static_cast<uint16_t>(day.day), t.month_days, sky);
  clear_sky(l);
  const rect rise = sunrise_area(l), set = sunset_area(l), moon = moon_area(l);
  text_at(text_printf("%02d:%02d", sky.srise_h, sky.srise_m).c_str(), rise.x1, rise.y1, rise.x2, tint::sun_yellow,
          colour::brown);
  text_at(text_printf("%02d:%02d", sky.sset_h, sky.sset_m).c_str(), set.x1, set.y1, set.x2, colour::white,
          colour::brown);
  if (sky.moonNum >= 0 && sky.moonNum < moon_pictures && w.moon[sky.moonNum])
    _realputicon(moon.x1, l.top + 8, w.moon[sky.moonNum].get());
  const int text_x = l.x0 + 765;
  text_at(sky.MoonStr, text_x, l.top, moon.x2, tint::moon_text, colour::brown);
  // The moon's first event of the day comes first.
  const bool rise_first = sky.moon_ord == moon_rise;
  text_at(rise_first ? sky.moonrise_txt : sky.moonset_txt, text_x, l.top + 16, moon.x2,
          rise_first ? tint::sun_yellow : colour::white, colour::brown);
  text_at(rise_first ? sky.moonset_txt : sky.moonrise_txt, text_x, l.top + 32, moon.x2,
          rise_first ? colour::white : tint::sun_yellow, colour::brown);
}

// The lines of the day box: the day's feasts, Mother's and Father's Day, the
// reminders and the world days of the table's copy of the year, at most 25.
struct day_box_text {
  mytext line[day_box_lines][world_day_shown_glyphs + 1];
  const rgb_triple *ink[day_box_lines];
  int count = 0;
  bool overflow = false;   // a feast, reminder or world day had no room
  int longest = 0;   // glyphs of the longest line that sizes the box
};

void collect_day_box(const year_table_state &t, table_day day, day_box_text &box) {
  const day_month date = make_day_month(static_cast<unsigned>(day.day), static_cast<unsigned>(day.month));
  auto add = [&](const mytext *s, const rgb_triple &ink, int counted_glyphs) {
    if (box.count == day_box_lines) {
      box.overflow = true;
      return;
    }
    mystrcpy_lim(box.line[box.count], s, world_day_shown_glyphs);
    box.ink[box.count++] = &ink;
    box.longest = std::max(box.longest, counted_glyphs);
  };
  feasts_on(date, t.month_days, [&](int side, int row) {
    if (side == fixed_side) add(seort[row], colour::white, mylen(seort[row]));
  });
  for (int r = 0; r < movable_feast_rows; r++)
    if (t.etksee[r] == date) add(keort[r], colour::white, mylen(keort[r]));
  // The family days neither overflow the box nor widen it.
  if (t.etmo_dm == date && box.count < day_box_lines) add(mother, colour::white, 0);
  if (t.etfa_dm == date && box.count < day_box_lines) add(father, colour::white, 0);
  for (int i = 0; i < t.ar_per_1; i++)
    if (t.etpers[i] == date && t.year >= t.etpersyear[i]) add(t.ettex[i], tint::reminder_orange, mylen(t.ettex[i]));
  if (t.year >= first_world_day_year)
    for (int r = 0; r < ar_pagk_1 && r < world_day_slots; r++)
      if (t.etpagk_dm[r] == date) add(pagk[r], colour::white, std::min(mylen(pagk[r]), world_day_counted_glyphs));
}

// The box beside the selected cell, or left of it and above it where the
// table ends; the picture under it is kept in the year-table image.
void show_day_box(main_window_state &w, const table_layout &l, table_day day) {
  year_table_state &t = w.table;
  auto box = std::make_unique<day_box_text>();
  collect_day_box(t, day, *box);
  if (box->count == 0) return;

  const int h = myfont_hei[box_font] + 1;
  const int height = box->count * h + 2 + (box->overflow ? h : 0);
  int width = std::min(day_box_max_width, 3 * myfont_wid[box_font] * box->longest / 5);
  const spot cell = cell_of(l, day.month, day.day);
  int x = cell.x + 66, y = cell.y + 31;
  if (x + width > l.right - 2) {
    x = cell.x - 1 - width;
    while (x < l.L + 2) x = cell.x - 1 - --width;
  }
  if (y + height > l.grid_bottom - 2) y = std::max(y - (height + 32), l.T + 2);
  t.day_box = {x, y, x + width, y + height};
  expect(imagesize(x, y, x + width, y + height) <= imagesize(0, 0, 840, 700));

  getimage(x, y, x + width, y + height, w.table_image.get());
  outline(t.day_box, GREEN);
  _transp_fill(x + 1, y + 1, width - 1, height - 1, tint::box_ground.r, tint::box_ground.g, tint::box_ground.b,
               tint::box_alpha);
  t.day_box_shown = true;
  const uint16_t xmax = static_cast<uint16_t>(x + width - 2);
  for (int i = 0; i < box->count; i++)
    _outmystr_col_transp(box_font, box->line[i], static_cast<uint16_t>(x + 2), static_cast<uint16_t>(y + 2 + i * h),
                         xmax, box->ink[i], 0);
  if (box->overflow) {
    mytext more[16];
    normtext_tomy(more_lines, more);
    _outmystr_col_transp(box_font, more, static_cast<uint16_t>(x + 2), static_cast<uint16_t>(y + 2 + box->count * h),
                         xmax, &colour::white, 0);
  }
  refresh();
}

void select_day(main_window_state &w, const table_layout &l) {
  year_table_state &t = w.table;
  const table_day day = {t.hover_month, t.hover_day};
  t.selected = true;
  const int weekday = weekday_of(day_number_of({t.year, day.month, day.day}));

  const rect field = date_field_rect(l);
  fill(inset(field, 1), tint::olive);
  const std::string date = text_printf("%hu %s %d , %s", static_cast<unsigned short>(day.day),
                                       short_month_name(day.month), t.year, weekday_name(weekday, keyb_gr));
  centred(button_font, date.c_str(), {field.x1 + 2, field.y1 + 2, field.x2 - 1, field.y2 - 1}, colour::black,
          tint::olive);
  if (t.year >= first_panel_year) draw_sky(w, l, day);
  for (int b : {table_go_to, table_cancel, table_markers}) unlight(t, l, b);
  refresh();
  if (t.year >= first_panel_year) show_day_box(w, l, day);
}

void unselect_day(main_window_state &w, const table_layout &l) {
  year_table_state &t = w.table;
  if (t.day_box_shown) putimage(t.day_box.x1, t.day_box.y1, w.table_image.get(), COPY_PUT);
  fill(inset(date_field_rect(l), 1), tint::olive);
  clear_sky(l);
  t.selected = false;
  t.day_box_shown = t.day_box_lit = false;
  unlight(t, l, table_go_to);
  unlight(t, l, table_cancel);
  if (markers_can_act(t)) unlight(t, l, table_markers);
  put_cell_back(w, l, {t.hover_month, t.hover_day});
  draw_name_box(l, t.hover_month, false);
  t.hover_day = t.hover_month = 0;
  refresh();
}

/*=== the buttons' actions ===*/
// The main window becomes the active one and comes to the front, shown
// again when it was hidden or minimised.
void bring_main_window(bool maximise_minimised) {
  win2h = 1;
  pran = sdlwin1;
  setcurrentwindow(win_id);
  info = info_3;
  if (win1h || win1m) {
    if (maximise_minimised) {
      if (win1m) bgi_change_window(bgi_window_change::maximise);
      bgi_change_window(bgi_window_change::restore);
    }
    bgi_change_window(bgi_window_change::show);
    win1m = win1h = 0;
  }
  bgi_change_window(bgi_window_change::raise);
  refresh();
}

void go_to_selected_day(main_window_state &w, const table_layout &l) {
  year_table_state &t = w.table;
  unlight(t, l, table_go_to);
  refresh();
  set_pointer(w, false);
  bring_main_window(true);
  t.month = t.hover_month;
  t.day = t.hover_day;
  go_to_date(w, t.year, t.month, t.day);
  bgi_drop_window_events();
}

void hide_table(main_window_state &w, const table_layout &l) {
  unlight(w.table, l, table_hide);
  refresh();
  set_pointer(w, false);
  bring_main_window(false);
}

// The file the picture goes to: through the save dialog when one is
// installed, else "_Year_<year>.bmp" in the Pictures folder; there too when
// the dialog could not run (it has said so, and the confirmation says where
// the picture went). Empty when the user chose nothing.
std::string picture_file(uint16_t year) {
  const std::string fixed_name = text_printf("%s%s_Year_%d.bmp", user_path, picts_str, year);
  if (fsel_code == file_dialog_none) return fixed_name;
  const std::string start = std::string(user_path) + picts_str;
  const std::vector<std::string> command =
      file_dialog_command(true, keyb_gr ? greek_save_title : english_save_title, start.c_str(), "bmp");
  char answer[1024];
  switch (fileselector(command, answer, sizeof answer)) {
    case dialog_end::chosen: return answer[0] ? year_image_name(answer) : "";
    case dialog_end::cancelled: return "";
    case dialog_end::failed: return fixed_name;
  }
  return "";
}

void save_picture(main_window_state &w, const table_layout &l) {
  unlight(w.table, l, table_save);
  refresh();
  block_ptr screen(static_cast<unsigned char *>(block_alloc(imagesize(0, 0, l.R, l.B))));
  if (!screen) {
    calendar_boxes.information(0, no_memory, nullptr);
    return;
  }
  getimage(0, 0, l.R, l.B, screen.get());
  const std::string file = picture_file(w.table.year);
  if (file.empty()) return;
  // Written as every file the program keeps: a killed or failing save
  // leaves the old picture of that name whole. A picture that another file
  // took the place of right after its save is written beside it, and the
  // box names the new file.
  const std::vector<unsigned char> picture = imagefile_bytes(l.L, l.T, l.R, l.grid_bottom + 7);
  document_written saved{write_failed, file, file};
  if (!picture.empty()) saved = save_document(file, picture.data(), picture.size());
  putimage(0, 0, screen.get(), COPY_PUT);
  refresh();
  screen.reset();
  if (saved.result != write_done) {
    calendar_boxes.information(in_user_language(saved.beside ? msg::document_replaced : msg::file_failed), file.c_str(),
                               nullptr);
  } else if (saved.beside) {
    calendar_boxes.information(in_user_language(msg::document_saved_aside), saved.path.c_str(), nullptr);
  } else {
    calendar_boxes.information(0, picture_saved, file.c_str());
  }
}

void toggle_markers(main_window_state &w, const table_layout &l) {
  year_table_state &t = w.table;
  unlight(t, l, table_markers);
  if (t.markers_shown) erase_markers(t, l);
  else draw_markers(t, l);
  refresh();
  t.markers_shown = !t.markers_shown;
}

/*=== pointer over the buttons ===*/
void button_motion(main_window_state &w, const table_layout &l, int x, int y) {
  year_table_state &t = w.table;
  int hit = -1;
  for (int b = 0; b < table_buttons && hit < 0; b++)
    if (button_can_act(t, b) && button_rect(l, b).holds(x, y)) hit = b;
  bool drawn = false;
  for (int b = 0; b < table_buttons; b++)
    if (b != hit && t.lit[b]) {
      unlight(t, l, b);
      drawn = true;
    }
  if (hit >= 0 && !t.lit[hit]) {
    t.lit[hit] = true;
    draw_button(t, l, hit, true);
    drawn = true;
  }
  if (drawn) refresh();
  set_pointer(w, hit >= 0);
}

}   // namespace

/*=== the month grid ===*/

int _show_month_greg(uint16_t x, uint16_t y, uint16_t year, uint16_t month, uint16_t first_weekday) {
  if (year == 0 || year > 2800 || year < 1600) return -1;
  static constexpr int lengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int length = month == 2 && leap_gregorian(year) ? 29 : lengths[month];
  const month_grid g = month_grid_of(year, month, first_weekday, length);
  const int right = x + grid_width, bottom = y + grid_height;
  auto weekend = [&](int column) { return column == g.sunday_column || column == g.saturday_column; };
  auto ink = [&](int column) -> const rgb_triple & {
    return column == g.sunday_column     ? colour::ink_red
           : column == g.saturday_column ? colour::ink_blue
                                         : colour::ink_grey;
  };

  bareacls(x, y, right, bottom, &colour::beige);
  setrgbcolor(dbaspro);
  rectangle(x, y, right, bottom);
  for (int r = 0; r <= 5; r++) {
    setrgbcolor(dbaspro);
    line(x, y + cell_height * r, right, y + cell_height * r);
  }
  for (int c = 1; c <= 7; c++) {
    const int cx = x + cell_width * (c - 1);
    setrgbcolor(dbaspro);
    line(cx, y, cx, bottom);
    centred(weekend(c) ? 31 : 30, weekday_abbreviation(g.header[c]), {cx, y, cx + cell_width - 1, y + cell_height},
            ink(c), colour::beige);
  }
  for (int d = 1; d <= length; d++) {
    const int c = (d - 1) % 7 + 1;
    const int cx = x + cell_width * (c - 1), cy = y + cell_height * ((d - 1) / 7 + 1);
    centred(weekend(c) ? 31 : 30, std::to_string(d).c_str(), {cx, cy, cx + cell_width - 1, cy + cell_height}, ink(c),
            colour::beige);
  }
  setrgbcolor(dbaspro);
  line(x, bottom, right, bottom);
  return 1;
}

/*=== the picture's file name ===*/

std::string year_image_name(const std::string &answer) {
  const size_t slash = answer.rfind('/');
  const size_t name = slash == std::string::npos ? 0 : slash + 1;
  if (name == answer.size()) return "";
  const size_t dot = answer.rfind('.');
  // A dot that starts the name (a hidden file) is no extension.
  const size_t end = dot != std::string::npos && dot > name ? dot : answer.size();
  return answer.substr(0, end) + ".bmp";
}

/*=== opening ===*/

void year_table_show(main_window_state &w) {
  const uint16_t year = w.cal.sel.sel_year;
  if (year < first_table_year) {
    calendar_boxes.information(0, year_refused, nullptr);
    return;
  }
  if (DM.w < table_width || DM.h < table_height) {
    const std::string needed = text_printf("Πρέπει να είναι το λιγότερο :\n%hd X %hd pixels!",
                                           static_cast<short>(table_width), static_cast<short>(table_height));
    calendar_boxes.information(0, display_refused, needed.c_str());
    return;
  }
  year_table_state &t = w.table;
  if (t.open) {
    if (win2h || win2m || pran == sdlwin1) {
      win2h = win2m = 0;
      setcurrentwindow(win_id_2);
      info = info_2;
      bgi_change_window(bgi_window_change::show);
      bgi_change_window(bgi_window_change::raise);
      pran = sdlwin2;
      refresh();
      bgi_drop_window_events();
    }
  } else {
    const viewporttype main_area = info;
    Xxt = (DM.w - table_width) / 2;
    Yyt = (DM.h - table_height) / 2;
    if (w.table_window_made) {   // hidden since the table's last close
      setcurrentwindow(win_id_2);
      bgi_move_window(Xxt, Yyt);
      bgi_change_window(bgi_window_change::show);
    } else {
      setwinoptions(window_title, Xxt, Yyt, -1);
      const int id = initwindow(table_width, table_height);
      if (id < 0) {
        // With the X server gone no window is made, for want of a server,
        // not of memory: the quit that the loss queued ends the session.
        if (!bgi_display_lost()) calendar_boxes.information(in_user_language(msg::no_memory), nullptr, nullptr);
        return;
      }
      win_id_2 = id;
      sdlwin2 = SDL_GetWindowID(bgi_window());
      set_program_window_icon();
      w.table_window_made = true;
    }
    refresh();
    t.open = true;
    getviewsettings(&info_2);
    info_3 = main_area;
    info = info_2;
    pran = sdlwin2;
    bgi_change_window(bgi_window_change::raise);
    win2h = win2m = 0;
  }
  draw_table(w);
}

/*=== pointer ===*/

void year_table_motion(main_window_state &w, int x, int y) {
  if (sdlev.motion.windowID != sdlwin2 || x < info.left || y < info.top) return;
  year_table_state &t = w.table;
  const table_layout l = layout_of(info);
  if (!in_grid_area(l, x, y)) {
    drop_hover(w, l);
    if (t.day_box_lit) {   // left the box across the grid's edge
      t.day_box_lit = false;
      outline(t.day_box, GREEN);
      refresh();
    }
    button_motion(w, l, x, y);
    return;
  }
  for (int b = 0; b < table_buttons; b++)
    if (t.lit[b]) {
      unlight(t, l, b);
      refresh();
    }

  if (t.selected && t.day_box_shown) {
    if (t.day_box.holds(x, y)) {
      if (!t.day_box_lit) {
        t.day_box_lit = true;
        outline(t.day_box, RED);
        refresh();
      }
      set_pointer(w, true);
      return;
    }
    if (t.day_box_lit) {
      t.day_box_lit = false;
      outline(t.day_box, GREEN);
      refresh();
    }
  }

  const table_day day = day_at(t, l, x, y);
  if (!day) {
    drop_hover(w, l);
    set_pointer(w, false);
    return;
  }
  const table_day hovered = {t.hover_month, t.hover_day};
  if (t.selected) {
    set_pointer(w, day == hovered);
    return;
  }
  set_pointer(w, true);
  if (day == hovered) return;
  if (hovered) {
    put_cell_back(w, l, hovered);
    if (hovered.month != day.month) draw_name_box(l, hovered.month, false);
  }
  if (day.month != hovered.month) draw_name_box(l, day.month, true);
  hover_cell(w, l, day);
  refresh();
  t.hover_day = static_cast<uint8_t>(day.day);
  t.hover_month = static_cast<uint8_t>(day.month);
}

void year_table_click(main_window_state &w, int x, int y) {
  if (sdlev.button.windowID != sdlwin2 || x < info.left || y < info.top) return;
  const modal_pointer own_pointer;   // the boxes of the picture's save
  year_table_state &t = w.table;
  const table_layout l = layout_of(info);
  const table_day hovered = {t.hover_month, t.hover_day};
  const bool on_selected_day = in_grid_area(l, x, y) && day_at(t, l, x, y) == hovered;
  if (t.selected && (t.day_box_lit || t.lit[table_cancel] || on_selected_day)) unselect_day(w, l);
  else if (!t.selected && hovered) select_day(w, l);
  else if (t.selected && t.lit[table_go_to]) go_to_selected_day(w, l);
  else if (t.lit[table_hide]) hide_table(w, l);
  else if (t.lit[table_save]) save_picture(w, l);
  else if (t.lit[table_markers] && markers_can_act(t)) toggle_markers(w, l);
}
