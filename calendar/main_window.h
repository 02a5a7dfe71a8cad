// The main calendar window inside calendar/: its named colours, the places
// of its controls, the state it keeps for the one call of lumeta_calendar,
// and the pieces each file of the folder draws or handles. Other folders use
// calendar/calendar.h; tests and benchmarks may use this one too.
//
// Each section below is kept in the .cpp file its banner names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include "bgi/graphics.h"
#include "engine/engine.h"
#include "model/memory.h"
#include "model/types.h"
#include "toolkit/fonts.h"
#include "toolkit/icons.h"

/*=== colours (the names every area of the window uses) ===*/
namespace colour {
inline constexpr rgb_triple beige = {231, 227, 181};   // panel bodies, date line box, grid cells
inline constexpr rgb_triple light_green = {168, 224, 0};   // selected cell, lit TODAY button, shown month's button
inline constexpr rgb_triple khaki = {159, 155, 116};   // title bars, notes tab, scroll-bar strip, marks
inline constexpr rgb_triple brown = {86, 77, 60};   // calendar body, notes margins, sun and moon area
inline constexpr rgb_triple steel = {86, 110, 136};   // TODAY caption when not lit
inline constexpr rgb_triple dark_grey = {68, 70, 71};   // notes text background
inline constexpr rgb_triple light_grey = {156, 157, 159};   // year box, roof lines
inline constexpr rgb_triple title_blue = {0, 0, 200};   // captions of title bars and groups
inline constexpr rgb_triple ink_blue = {67, 67, 229};   // Saturday column, shown month's caption, underlines
inline constexpr rgb_triple ink_red = {160, 67, 67};   // Sunday column, lit TODAY caption
inline constexpr rgb_triple ink_grey = {67, 67, 67};   // other day numbers, panel texts
inline constexpr rgb_triple black = {0, 0, 0};   // date line and year
inline constexpr rgb_triple white = {255, 255, 255};   // labels, month captions, notes text
inline constexpr rgb_triple gold = {195, 195, 0};   // sunrise and moonrise times
inline constexpr rgb_triple silver = {200, 200, 200};   // sunset and moonset times
inline constexpr rgb_triple moon_green = {0, 221, 0};   // moon phase text
inline constexpr rgb_triple cyan = {0, 255, 255};   // reminder markers
inline constexpr rgb_triple aqua = {0, 236, 211};   // text of the notes editor and the notes font chooser
}   // namespace colour
// The drawing colour becomes c (for lines and rectangles).
inline void set_ink(const rgb_triple &c) { setcolor(COLOR(c.r, c.g, c.b)); }

/*=== layout (layout.cpp) ===*/
// An inclusive rectangle of window pixels.
struct rect {
  int x1, y1, x2, y2;
  // Hit tests are strict: a point on the frame line is outside.
  bool holds(int x, int y) const { return x1 < x && x < x2 && y1 < y && y < y2; }
};
struct spot {
  int x, y;
};   // an icon's top-left corner

constexpr int grid_column_width = 60;
constexpr int grid_row_height = 25;
constexpr int moon_pictures = 28;

// Every control's place, computed from info at set-up. The notes area takes
// the top of the window only when it is shown; everything else hangs from Y0.
struct main_layout {
  int L = 0, T = 0, R = 0, B = 0;   // info's left, top, right, bottom
  int Y0 = 0;   // top of the calendar part: T + 230 with the notes area, T + 7 without
  bool notes_area = false;

  rect notes_text{};   // the notes text box (only with the notes area)
  rect notes_strip{};   // right of it, where a pane's scroll bar goes
  rect feasts_body{}, feasts_text{};
  rect names_body{}, names_text{};
  rect panel_strip{};   // the scroll-bar strip right of both panels
  rect eye_place{}, memo_place{};   // in the feasts panel's title bar
  rect calendar_body{};
  rect date_line{};   // its BGI-colour-3 frame
  rect year_frame{}, year_fill{};   // the year box: the dbaspro frame and the fill inside it
  rect today_button{};
  spot grid{};   // top-left corner of the month grid
  spot year_left{}, year_right{}, day_left{}, day_right{};
  rect year_field{}, month_field{}, day_field{}, add_days_field{};
  spot go_to_icon{}, add_days_icon{}, info_icon{}, menu_icon{};
  spot sunrise_icon{}, sunset_icon{};

  rect month_button(int m) const;   // m = 1..12
  rect grid_box() const;   // the whole grid, header row included
  rect grid_cell(int cell) const;   // cell 1..35: (column x, row y)-(column x + 59, row y + 25)
};
main_layout compute_layout(const viewporttype &area, bool notes_area);

/*=== year-table window state (year_table.cpp) ===*/
// The buttons of the year table, in the order the pointer tests them.
enum table_button { table_hide, table_save, table_markers, table_go_to, table_cancel, table_buttons };

// What the year table keeps while it is open: the copy of the year taken
// each time it is drawn (so it keeps its year while the main window moves
// on) and the pointer's state. Value-initialised, it is the closed table.
struct year_table_state {
  bool open = false;

  // The copy of the year.
  uint16_t year = 0;   // the year shown, 0 while no table is shown
  uint16_t month = 0, day = 0;   // the main window's selection at drawing, or the day gone to
  month_table month_days{};   // February of the table year
  day_month etksee[movable_feast_rows]{};   // the movable feasts' dates (years from 2000)
  day_month etmo_dm = 0, etfa_dm = 0;   // Mother's and Father's Day
  day_month etpagk_dm[world_day_slots]{};   // the world days' dates (years after 2016)
  int16_t ar_per_1 = 0;   // reminders copied; 0 before 2000
  day_month etpers[max_reminders]{};   // each reminder's date in the table year
  uint16_t etpersyear[max_reminders]{};   // ... its first year
  mytext ettex[max_reminders][70]{};   // ... its text
  uint8_t only_1[13][32]{};   // [month][day] 1: the day carries a reminder marker

  // The picture and the pointer.
  uint8_t tinted_month = 0, tinted_day = 0;   // the day tinted as the main window's selection
  rgb_triple tint{};   // the colour that tint left (a hidden marker gives it back)
  uint8_t hover_day = 0, hover_month = 0;   // the day under the pointer (kept while selected), 0 none
  bool selected = false, day_box_shown = false, day_box_lit = false, markers_shown = false;
  bool lit[table_buttons] = {};
  rect day_box{};   // the day box's frame while it is shown
};

/*=== state of the window (main_window.cpp) ===*/
// The controls of the hover order, one flag each while drawn hovered.
enum hover_control {
  hover_grid,
  hover_year_field,
  hover_month_field,
  hover_day_field,
  hover_add_days_field,
  hover_year_left,
  hover_year_right,
  hover_day_left,
  hover_day_right,
  hover_go_to,
  hover_add_days_icon,
  hover_menu,
  hover_today,
  hover_info,
  hover_controls
};

constexpr int menu_entries = 17;
constexpr int menu_exit_entry = 16;
constexpr size_t clip_text_bytes = 80400;   // the day copied to the clipboard, as mytext

// Everything the window keeps for the length of the one call of lumeta_calendar.
struct main_window_state {
  main_layout lay;
  calendar_state cal;   // the selected date (cal.sel), the panels' texts, the sun and moon

  // What the screen shows.
  bool today_lit = true;   // the TODAY button is drawn lit
  int16_t oct1582_shown = 0;   // the grid shows October 1582
  int sunday_column = 1, saturday_column = 7;
  bool panels_drawn = false;   // the panel bodies show text
  bool eye_shown = false, memo_shown = false;
  uint16_t feasts_first = 0, names_first = 0, notes_first = 0;   // first glyph shown in each pane

  // The pointer.
  int16_t hover_flags[hover_controls] = {};
  int16_t hover_cell = -1;   // grid cell drawn hovered, -1 none
  int16_t hover_month = -1;   // month button drawn hovered, -1 none
  bool arrow_cursor = true;   // the pointer is the arrow (else the hand)
  int16_t notes_hover = 0;   // the notes area is drawn hovered (empty notes only)
  int32_t font_request = 0;   // a pane was right-clicked
  bool pending_press = false;   // a press ended a field: it acts where it was made

  // Date navigation and the GO TO and add-days fields.
  uint8_t key_action = 0;   // the key being handled (nav_key), 0 for the pointer
  uint16_t field_year = 0, field_month = 0, field_day = 0;   // the GO TO fields' values, 0 not set
  int32_t add_days_value = 0;   // -913107..913107

  // Flags of the loop.
  bool quit = false;
  bool panel_refresh = false;   // the next loop top does the year work whatever the date

  // The year-table window, while it is open; all zero after its close.
  year_table_state table;
  bool table_window_made = false;   // its graphics-library window exists (hidden while the table is closed)
  uint16_t start_year = 0;   // today's year at set-up: the year table marks it as the current one

  // Fixed texts.
  mytext month_caption[13][12];   // the month buttons' captions (mytext), 1..12
  mytext menu_title[32];
  mytext name_sample[32], feast_sample[32];   // the search texts of the menu
  // The menu's lists open in the order the user left them (0 by date, 1 by
  // name) for as long as the window lives; the feast calendar and the feast
  // search results share one.
  int16_t names_sort = 0, feasts_sort = 0, world_sort = 0, reminders_sort = 0;
  mytext year_text[32], month_text[32], day_text[32], add_days_text[32];   // the four fields
  int16_t menu_flags[menu_entries] = {};

  // Taken at set-up, freed at shutdown.
  block_ptr clip_text, small_image, table_image;
  icon_ptr right_arrow, left_arrow, search_icon, menu_icon, info_icon, memo_icon, eye_icon;
  icon_ptr moon[moon_pictures];
  std::optional<font_scope> caller_font;   // gouv as set-up found it, given back at shutdown
};

// A modal window of the main window or of the year table (the menu and what
// its entries open, a message box, the notes editor, the font chooser)
// reads the pointer of the window it is drawn in alone, for as long as this
// is held: a click in the other window never lands on it at the same
// coordinates. (Loops that end when the pointer leaves, the panels' panes
// and the fields, go on seeing the other window's pointer.)
class modal_pointer {
 public:
  modal_pointer() : was_(bgi_own_pointer_only(true)) {}
  ~modal_pointer() { bgi_own_pointer_only(was_); }
  modal_pointer(const modal_pointer &) = delete;
  modal_pointer &operator=(const modal_pointer &) = delete;

 private:
  bool was_;
};

// The local date and time of "today": the clock, or the moment a test fixed
// in calendar_fixed_time (0: the clock).
extern time_t calendar_fixed_time;
struct tm read_today();
// Today as the window's selection, kept inside the calendar's years.
selected_date today_selection();

// The window's state while lumeta_calendar runs (nullptr otherwise): what a
// test's checks read between the events of its script.
extern main_window_state *main_window_now;

// Set-up: fixed texts, layout, the static drawing, today's selection, the
// buffers and icons. false after a message when a buffer or an icon could
// not be had (the caller then goes straight to the shutdown).
bool main_window_setup(main_window_state &w);
// One loop top: the year work or the day work the selected date calls for,
// with the drawing of what changed.
loop_work main_window_loop_top(main_window_state &w);
// Acts on the event in sdlev; sets w.quit for the three ways out.
void main_window_dispatch(main_window_state &w);
// Waits for the release of a quitting press (within a time limit), frees what
// set-up took and puts back gouv, the list colours, the pointer and drop events.
void main_window_shutdown(main_window_state &w);

// The short month name of the month buttons in UTF-8 (Greek or English by
// keyb_gr), month 1..12.
const char *short_month_name(int month);

/*=== static controls (controls.cpp) ===*/
// The drawing the window does once at set-up, and the pieces the navigation
// redraws. None refreshes unless it says so.
void draw_notes_area(main_window_state &w);   // tab, frame, margins, text; refreshes after the tab
void draw_notes_frame_passes(const main_window_state &w, int middle, int inner);   // BGI colours
void draw_panel_frames(const main_window_state &w);   // both panels and the strip
void draw_calendar_frame(const main_window_state &w);   // frame, title bar, body
void draw_date_line_box(const main_window_state &w);
void draw_roof(const main_window_state &w);
void draw_date_controls(main_window_state &w);   // date line, year box and lit TODAY, with their frames
void draw_date_line(main_window_state &w);   // the selected date's text
void draw_year_box(const main_window_state &w);   // fill and year
void draw_today_button(const main_window_state &w, bool lit);
void draw_field_groups(const main_window_state &w);   // GO TO and ADD-SUBTRACT DAYS with their fields
void draw_month_buttons(const main_window_state &w);
void draw_icons(const main_window_state &w);   // arrows, search, menu and Info icons

/*=== month grid (month_grid.cpp) ===*/
// The month grid at (x, y), 420 x 150, the 1st always in column 1 and the
// weekday header turned to match; the marked day's cell light green. -1
// without drawing for year 0 or above 2800, 1 for October 1582, else 0.
// first_weekday is the weekday of the 1st (2 for October 1582). No refresh.
int _show_month(uint16_t x, uint16_t y, uint16_t year, uint16_t month, uint16_t marked_day, uint16_t first_weekday);
// The grid header's weekday abbreviation (Greek or English by keyb_gr),
// weekday 1 Sunday .. 7 Saturday.
const char *weekday_abbreviation(int weekday);
// _show_month for the selection, and the Sunday and Saturday columns.
void draw_month_grid(main_window_state &w);
// The reminder markers of the shown month (cyan on days that carry one,
// else the cell's own colour); refreshes.
void draw_reminder_markers(const main_window_state &w);

/*=== day panel (day_panel.cpp) ===*/
// After a year work or day work from 2000: the panels' old texts cleared,
// the eye and memo icons following the new texts, the texts drawn; refreshes.
void draw_day_panel(main_window_state &w);
// The year work before 2000: the sun and moon area, the icons and the panels
// emptied; refreshes.
void clear_day_panel(main_window_state &w);

/*=== sun and moon area (sky_area.cpp) ===*/
// Sunrise, sunset, the moon's phase, picture and times of w.cal.sky; refreshes
// after the picture (the day panel's refresh then shows the moon times).
void draw_sky_area(const main_window_state &w);
void clear_sky_area(const main_window_state &w);   // no refresh

/*=== pointer (pointer.cpp) ===*/
// The motion handler: the controls in their hover order (sdlev holds the
// newest of the burst). The click handler: the control hovered acts.
void main_window_motion(main_window_state &w, int x, int y);
void main_window_click(main_window_state &w, int x, int y);
// The pointer's shape: the hand over a control, else the arrow, set when it
// changes. reset_pointer sets the arrow whatever a modal window left;
// show_pointer sets the shape the state says, after a modal call that
// changed it.
void set_pointer(main_window_state &w, bool hand);
void reset_pointer(main_window_state &w);
void show_pointer(const main_window_state &w);
// A control of the hover order (not the grid) drawn hovered, with its
// tooltip; or given back its normal look (any control, the grid's cell
// frame included), its tooltip hidden. Both refresh.
void start_hover(main_window_state &w, hover_control c);
void end_hover(main_window_state &w, hover_control c);
// Before a key acts: every hovered control back to normal, no tooltip, the arrow.
void quiet_pointer(main_window_state &w);

/*=== date navigation (navigation.cpp) ===*/
// The keys that move the selection within the shown month (key_action).
enum nav_key : uint8_t { nav_none, nav_left, nav_right, nav_up, nav_down, nav_home };
// The key in sdlev: Left, Right, Up and Down move the selected day inside the
// month, Home selects today. Queued repeats of the same key count once.
void main_window_key(main_window_state &w);
// The day in a grid cell (1..35) becomes the selected day; key_action tells
// whether a key (the hover is then gone) or the pointer asked.
void move_selection(main_window_state &w, int cell);
// The day and year arrows: one step at once, more while the button stays
// down, on the one press-and-hold schedule; silent at the calendar's ends.
enum class date_arrow { day_left, day_right, year_left, year_right };
void hold_date_arrow(main_window_state &w, date_arrow a);
void choose_month(main_window_state &w, int month);   // a month button
void select_today(main_window_state &w);   // the TODAY button and Home
// The jump of the menu entries and the year table: nothing for year 0, nor
// for the selected date unless panel_refresh asks for the panels again. A
// day past the month's end is cut, and the Day field shows the cut day.
void go_to_date(main_window_state &w, civil_date target);
void go_to_date(main_window_state &w, uint16_t year, uint16_t month, uint16_t day);
// After the selection moved from `before`: the year box and month buttons
// when they changed, the grid, the date line and the TODAY state, shown by
// one refresh (a held arrow's step costs one screen update).
void show_moved_date(main_window_state &w, const selected_date &before);
// The TODAY button lit when the selection is today's date, plain when it
// moved away; drawn only on a change (true then), no refresh.
bool _update_today_state(main_window_state &w);
// Month button m in its normal look or the shown month's look (no refresh).
void draw_month_button(const main_window_state &w, int m, bool shown_month);
// The grid cell holds a day (not past the month's end, not 5..14 October 1582).
bool cell_holds_day(const main_window_state &w, int cell);
int selected_cell(const main_window_state &w);
// The double frame inside a grid cell in the drawing colour (no refresh).
void frame_cell(const main_window_state &w, int cell);

/*=== GO TO and add-days fields (date_fields.cpp) ===*/
enum class date_field { year, month, day, add_days };
// Edits the field in place; Tab goes on from Year to Month to Day.
void edit_date_field(main_window_state &w, date_field f);
// The field shows the value in its own form and its text becomes the plain
// number; its value is the caller's to set.
void show_field_value(main_window_state &w, date_field f, int32_t value);
void go_to_typed_date(main_window_state &w);   // the GO TO icon
void add_typed_days(main_window_state &w);   // the add-days icon

/*=== Julian weekday report (julian_info.cpp) ===*/
// The Info icon: the Julian weekday of the selected (or last typed) date of
// 5 October 1582 .. 28 February 1923 on the clipboard and in a message.
void show_julian_report(main_window_state &w);

/*=== text panes and notes area (text_panes.cpp) ===*/
// The notes editor the notes area opens: `input` (editor/editor.h) unless a
// test puts its own here.
using notes_editor_fn = int (*)(mytext *text, int *x1, int *y1, int *x2, int *y2, int max_glyphs, int16_t extra,
                                uint16_t start);
extern notes_editor_fn notes_editor;
enum class pane_box { names, feasts };
bool notes_area_holds(const main_window_state &w, int x, int y);
// The pointer entered a panel or the notes area: its scrolling pane runs
// until the pointer leaves; a right click asks for a font, a left click on
// the notes opens the editor.
void run_panel_pane(main_window_state &w, pane_box which);
void notes_area_entered(main_window_state &w);
void notes_area_normal(main_window_state &w);   // the hovered look taken back
// The editor over the notes area, called again at once while it asks for it
// (editor_reopen); the notes font stays current afterwards.
void open_notes_editor(main_window_state &w);

/*=== main menu (main_menu.cpp) ===*/
// Opens the menu from the menu icon and runs the chosen entry.
void main_menu(main_window_state &w);
// The reminder windows the menu opens: butpers_show and pers_inp
// (reminders/reminders.h) unless a test puts its own here.
using reminder_list_fn = int (*)(int16_t *sort, int16_t day, int16_t month, int16_t year);
using reminder_editor_fn = int (*)(int16_t new_index, int16_t edit_index, int16_t shown_number, int16_t day,
                                   int16_t month, int16_t year);
extern reminder_list_fn reminder_list;
extern reminder_editor_fn reminder_editor;

/*=== monthly report (monthly_report.cpp) ===*/
// The message box, the yes/no box and the report editor that the monthly
// report and the year table show their outcomes with: the dialogs' own,
// unless a test puts its own here.
struct calendar_box_calls {
  void (*information)(int msg_no, const char *text1, const char *text2);
  int (*alert)(int msg_no, const char *text1, const char *text2);
  int (*open_report)(const char *path);
};
extern calendar_box_calls calendar_boxes;

/*=== year-table window (year_table.cpp) ===*/
// The pointer while the year table is the active window (sdlev holds the
// newest event of its burst): hover looks and the hand, and the click on
// what the pointer hovers.
void year_table_motion(main_window_state &w, int x, int y);
void year_table_click(main_window_state &w, int x, int y);
// A month of the Gregorian calendar at (x, y), 420 x 150, the 1st in column
// 1 and the weekday header turned to match; Sunday's and Saturday's columns
// inked and in the bold face. 1 after drawing, -1 (nothing drawn) for year 0
// and years outside 1600..2800. No refresh after the grid's own fill.
int _show_month_greg(uint16_t x, uint16_t y, uint16_t year, uint16_t month, uint16_t first_weekday);
// The picture's file from a save dialog's answer: the extension of its last
// part, if any, gives way to ".bmp" (dots in folder names stay); empty when
// the answer names no file.
std::string year_image_name(const std::string &answer);
