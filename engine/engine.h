// The calendar engine: what other folders may call.
//
// Plain computations over the tables start-up loads: dates and weekdays on
// both sides of October 1582, the month grid's placement, Orthodox Easter and
// the movable year, sun and moon for the built-in place, the day's feast and
// name texts, the Julian weekday report, the GO TO and add-days arithmetic,
// and the monthly report's text. Nothing here draws, waits or reads the
// clock: "today" is whatever date the caller selects, so tests can set any.
//
// Where the state lives. The tables that several windows share keep the
// program-wide names they have everywhere else: `ksee`, `pagk_dm` (start-up's
// tables, rewritten here for each shown year), `mo_dm`, `fa_dm`, `pers1`,
// `vrika`, and the reminder editor's `k1see`, `mo1_dm`, `fa1_dm`. What only
// the main window owns (the selected date, the shown year's dates, the
// reminder warnings and markers, the two panel texts, the sun and moon
// results) sits in one `calendar_state`, with members named as the rest of
// the program names them (`egiortes`, `sky.srise_h`, `sky.MoonStr`, ...), so
// a window holds one of them and passes it by reference. Every folder's
// program-wide names, with their owners and writers, are listed in
// model/README.md.
//
// Each section below is kept in the .cpp file its banner names.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "model/feast_tables.h"
#include "model/text.h"
#include "model/types.h"
#include "model/user_files.h"
#include "model/world_days.h"

/*=== dates, weekdays and the month grid (dates.cpp) ===*/
// Weekdays are 1 Sunday .. 7 Saturday everywhere.
constexpr int weekday_sunday = 1;
constexpr int weekday_saturday = 7;
constexpr int next_weekday(int w) { return w == 7 ? 1 : w + 1; }
constexpr int previous_weekday(int w) { return w == 1 ? 7 : w - 1; }

constexpr packed_date pack_date(unsigned day, unsigned month, unsigned year) { return day | month << 8 | year << 16; }
constexpr day_month make_day_month(unsigned day, unsigned month) { return static_cast<day_month>(day | month << 8); }
constexpr int dm_day(day_month d) { return d & 0xFF; }
constexpr int dm_month(day_month d) { return d >> 8; }

constexpr packed_date calendar_first = pack_date(1, 1, 1);   // the calendar's ends
constexpr packed_date calendar_last = pack_date(31, 12, 2500);
constexpr packed_date october_1582_first = pack_date(1, 10, 1582);
constexpr packed_date october_1582_last = pack_date(31, 10, 1582);
constexpr packed_date missing_first = pack_date(5, 10, 1582);   // 5..14 October 1582 never existed
constexpr packed_date missing_last = pack_date(14, 10, 1582);
constexpr packed_date gregorian_first = pack_date(15, 10, 1582);
constexpr packed_date greece_changed_first = pack_date(16, 2, 1923);   // skipped when Greece changed calendar
constexpr packed_date julian_report_last = pack_date(28, 2, 1923);
constexpr int max_year = 2500;
constexpr uint16_t no_julian_day = 40;   // julian_day when no day was typed for the Julian report

// A date of the calendar as plain numbers, year first. A date of 5..14
// October 1582 names no day; the functions below read it as the 15th, as
// a selection shows it.
struct civil_date {
  int year, month, day;   // 1..2500, 1..12, 1..31
  friend constexpr bool operator==(const civil_date &, const civil_date &) = default;
};
constexpr packed_date packed_of(civil_date d) {
  return pack_date(static_cast<unsigned>(d.day), static_cast<unsigned>(d.month), static_cast<unsigned>(d.year));
}
constexpr civil_date civil_of(packed_date p) {
  return {static_cast<int>(p >> 16), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
}
constexpr civil_date on_year(day_month d, int year) { return {year, dm_month(d), dm_day(d)}; }
// The date of the local clock at t.
civil_date local_date_at(time_t t);

// Serial day numbers: 1 January 1 is day 1 and each later day one more,
// the Julian calendar up to 4 October 1582 and the Gregorian one from the
// next day, 15 October 1582. Subtracting two numbers counts the days
// between their dates; weekdays and the add-days walk are plain arithmetic.
using day_number = int32_t;
constexpr day_number first_day_number = 1;   // 1 January 1
constexpr day_number last_day_number = 913108;   // 31 December 2500
day_number day_number_of(civil_date d);
// The inverse, for 1..last_day_number.
civil_date date_of_day_number(day_number n);
// The same day count for a date read in the Julian calendar, in any year
// (the Julian weekday report's dates after 1582): on 4 October 1582 and
// before it equals day_number_of.
day_number julian_day_number_of(civil_date d);
// 1 Sunday .. 7 Saturday; day 1 was a Saturday.
constexpr int weekday_of(day_number n) { return (n + 5) % 7 + 1; }

// Days of a month as the month-length tables hold them: February by the
// Julian rule up to 1582 and the Gregorian one after; October 1582 counts
// to 31 though its days 5..14 are missing.
int days_in_month(int year, int month);
// Weekday 1..7 of the 1st of a month (2, Monday, for October 1582).
int weekday_of_first(int year, int month);

// find_dayname's answer for any day of October 1582; the grid then starts on
// Monday (2), the weekday of 1 October 1582.
constexpr int october_1582_mark = 20;
constexpr int october_1582_first_weekday = 2;

// Weekday 1..7 of the 1st of (year, month): the Julian calendar before
// November 1582, the Gregorian one from then on. 0 when the year is 0 or
// above 2500, or the month or day is 0; october_1582_mark for any date of
// October 1582. The day takes part only in those two tests.
int find_dayname(uint16_t year, uint16_t month, uint16_t day);

bool leap_gregorian(int year);
bool leap_julian(int year);
// February of `year` for a reference date: Gregorian from 15 October 1582 on,
// Julian before (so the year alone decides it).
int february_days(uint16_t day, uint16_t month, uint16_t year);

// The month-length table the windows keep: entries 1..12, entry 2 February.
using month_table = int16_t[13];
// Fills entries 1..12 with the usual lengths and February for the
// reference date (entry 0 is unused and set to 0).
void set_month_table(month_table table, uint16_t day, uint16_t month, uint16_t year);
void fill_month_table(month_table table, int year);   // the same for the year's own February

// Weekday of `day` counted from the 1st; October 1582 skips 5..14.
int weekday_from_first(int first_weekday, int day, uint16_t year, uint16_t month);

// Where the days of a month stand in the 5 x 7 grid of the main window: the
// 1st always in column 1, the weekday header turned to match. Cells are
// numbered 1..35 row by row; October 1582 leaves cells 5..18 empty and puts
// the 15th in cell 19.
struct month_grid {
  bool october_1582;
  int header[8];   // header[c]: the weekday named over column c (1..7)
  int sunday_column;   // 1..7
  int saturday_column;
  uint8_t cell_day[36];   // cell_day[n]: the day in cell n, 0 for an empty cell
};
// first_weekday is the weekday of the 1st (ignored for October 1582, whose
// header starts on Monday); month_length the month's day count.
month_grid month_grid_of(uint16_t year, uint16_t month, int first_weekday, int month_length);
int grid_cell_of_day(int day, bool october_1582);   // 1..35
inline int grid_row_of_cell(int cell) { return (cell - 1) / 7 + 1; }   // 1..5 (row 0 is the header)
inline int grid_column_of_cell(int cell) { return (cell - 1) % 7 + 1; }   // 1..7

// The selected date of a window with its companions.
struct selected_date {
  uint16_t sel_year, sel_month, sel_day;   // 1..2500, 1..12, 1..31
  uint16_t sel_weekday;   // of the selected day
  uint16_t first_weekday;   // of the 1st of the shown month (2 in October 1582)
  month_table month_days;   // February of the shown year in entry 2
};
// The selection of a date: February set for it, the day cut to the month's
// length, a day of 5..14 October 1582 moved to the 15th, both weekdays
// counted. Year and month must be in range (1..2500, 1..12).
selected_date select_date(civil_date d);
selected_date select_date(uint16_t year, uint16_t month, uint16_t day);
// The selection of an existing day, 1..last_day_number.
selected_date select_day_number(day_number n);
inline civil_date civil_of(const selected_date &s) { return {s.sel_year, s.sel_month, s.sel_day}; }
// One day forward or back across months and years, the weekday following;
// 5..14 October 1582 are stepped over. Crossing into a new year sets its
// February. Nothing happens at 31 December 2500 (forward) or 1 January 1
// (back); the result says whether the step was taken.
bool step_day_forward(selected_date &s);
bool step_day_back(selected_date &s);
inline packed_date packed_of(const selected_date &s) { return pack_date(s.sel_day, s.sel_month, s.sel_year); }

// Weekday names, 1..7, in UTF-8: Greek "Κυριακή" .. "Σάββατο" or English.
const char *weekday_name(int weekday, int greek);

/*=== Orthodox Easter and the movable year (movable.cpp) ===*/
constexpr int computed_feasts = 42;   // keort rows 0..41; row 42 keeps its loaded date
constexpr int easter_feasts = 38;   // rows 0..37 count days from Easter (an_pasx)
constexpr int movable_world_days = 47;   // pagk rows 428..474
constexpr int first_world_day_year = 2017;
constexpr int first_panel_year = 2000;   // panels, sun and moon, the movable year

// Orthodox Easter of a year 1..2500 (the Julian reckoning), in the calendar
// the year shows: the Julian one up to 1582 (22 March .. 25 April), the
// Gregorian one from 1583 (years 2000..2500 give 4 April .. 10 May).
day_month orthodox_easter(uint16_t year);

// One year's movable dates.
struct movable_dates {
  uint16_t year;
  day_month easter;
  day_month feast[computed_feasts];   // the dates of keort rows 0..41
  day_month mother, father;   // 2nd Sunday of May, 3rd Sunday of June
  bool has_world_days;   // year after 2016
  day_month world_day[movable_world_days];   // pagk rows 428..474 in row order; 0 when !has_world_days
};
// The one computation of the movable year, for every caller: the main
// window's shown year and the reminder editor's year alike. `distances` is
// an_pasx (rows 0..37 read). Year 2000..2500.
movable_dates movable_year(uint16_t year, const int16_t *distances = an_pasx);

// The shown year's family days, read by the lists, the report and the panels.
extern day_month mo_dm, fa_dm;
// Makes `y` the shown year: ksee rows 0..41, mo_dm, fa_dm, shown_february,
// and for years after 2016 the 47 movable pagk_dm rows (through their row
// globals); years 2000..2016 leave pagk_dm as it was.
void apply_shown_year(const movable_dates &y);

// The day a date of the tables (a fixed feast, its names, a reminder on a
// fixed date) is kept in a year whose February has `february` days: as it
// is, except 29 February, which a common year keeps on the 28th, as the
// Church keeps the feasts of that day.
day_month kept_day(day_month d, int february);
// February of the shown year (29 until a year is shown): the lists and
// searches give a fixed feast the day it is kept in that year.
extern int shown_february;

// The reminder editor's year: k1see rows 0..41, mo1_dm, fa1_dm.
extern day_month k1see[movable_feast_rows];
extern day_month mo1_dm, fa1_dm;
void compute_k1see(uint16_t year);

/*=== sun and moon (sky.cpp) ===*/
// The built-in place: 38.0333 N, 23.7333 E, UTC+2, UTC+3 from the last
// Sunday of March up to the Saturday before the last Sunday of October
// (decided for the whole date). Moonrise and moonset are read in the zone
// in force at their instant: the clocks change at 01:00 UTC on those two
// Sundays, and each event falls on exactly one local day.
// The moon's two events of a day, in sky_day::moon_ord and as a kind of event.
enum : int16_t { moon_rise = 1, moon_set = 2 };
struct sky_day {
  int srise_h = 0, srise_m = 0;   // sunrise; an event that does not happen leaves the last values
  int sset_h = 0, sset_m = 0;   // sunset
  int moonNum = -1;   // moon age index 0..27
  char MoonStr[64] = "";   // UTF-8 phase text
  char moonrise_txt[64] = "";   // UTF-8 "Ανατ. Σελήν. HH:MM", "Βλέπε DD/MM/YYYY", ...
  char moonset_txt[64] = "";
  int16_t moon_ord = 0;   // moon_rise: rise first (or no event), moon_set: set first
};
// Whether the date is computed in summer time, and whether it is one of the
// two days the clock changes (the last Sunday of March or of October).
bool summer_time(uint16_t year, uint16_t month, uint16_t day);
bool clock_change_day(uint16_t year, uint16_t month, uint16_t day);

void sunrise_sunset(uint16_t year, uint16_t month, uint16_t day, sky_day &out);
int moonPhases(int year, int month, int day, sky_day &out);   // the age index, also in out.moonNum
double julianDat(int year, int month, int day);   // Julian Day of local noon, UTC+2
double proper_ang(double degrees);   // into 0 <= a < 360
// month_days: the caller's table (February of `year`), for the next day.
void moonrise_moonset(uint16_t year, uint16_t month, uint16_t day, const month_table month_days, sky_day &out);
// The next day's first moonrise (kind moon_rise) or moonset (kind moon_set) as
// "Βλέπε ..." or "-".
void sec_moonrise_moonset(uint16_t year, uint16_t month, uint16_t day, uint16_t kind, sky_day &out);
void moonPhaseText(int age, sky_day &out);   // a plainer phase text; not used by the windows
// The three computations in the order every caller uses: sun, phase, moon times.
void compute_sky(uint16_t year, uint16_t month, uint16_t day, const month_table month_days, sky_day &out);
// "Ανατ. Ηλίου : HH.MM , Δύση Ηλίου : HH.MM" and "<phase> , <first> , <second>"
// (the moon times in moon_ord's order): the lines of the report and the clipboard copy.
std::string sun_line(const sky_day &s);
std::string moon_line(const sky_day &s);

/*=== the day panel's texts (day_texts.cpp) ===*/
constexpr int egiortes_bytes = 60000;
constexpr int enames_bytes = 20000;
constexpr int vrika_size = 996;
constexpr int notice_days_max = 7;

// One hit of the day panel or a search: a fixed row or a movable row (feast
// rows for the panel and the feast search, name rows for the name search).
enum hit_side : int16_t { fixed_side = 0, movable_side = 1 };
struct search_hit {
  int16_t side;
  int16_t row;
};   // side: a hit_side
extern search_hit vrika[vrika_size];

// Calls visit(side, row) for every feast of `date` in the shown year, in
// panel order: the fixed rows of the date's run in the date-ordered part of
// seort, then every extra fixed row of that date (fixed_side), then the
// movable rows whose ksee date it is (movable_side). A fixed row is on the
// day it is kept in a year with that February (month_days[2]): in a common
// year 28 February gathers the rows of the 29th after its own.
void feasts_on(day_month date, const month_table month_days, const std::function<void(int side, int row)> &visit);

// This year's date of each reminder (entry i belongs to pers[i]); 0 for a
// record that is out of range. A reminder on 29 February is on the 28th in
// a common year (kept_day), with its warnings and marker.
extern day_month pers1[max_reminders];

// A reminder record that every use may trust: the loader's one rule
// (reminder_record_sound, model/user_files.h). The loader keeps no other
// record; one made otherwise that breaks it is skipped everywhere.
bool reminder_usable(const reminder_record &r);

// Everything the main window keeps between its loop passes.
struct calendar_state {
  selected_date sel{};
  uint16_t gyear = 0, gmonth = 0, gday = 0;   // the date the panels were last built for
  uint16_t julian_day = no_julian_day;   // the day typed for the Julian report
  movable_dates year{};   // the shown year's dates (also in ksee, mo_dm, ...)
  day_month pers_aldate[max_reminders][notice_days_max];   // warning dates: entry k is k + 1 days before
  uint8_t only[13][32];   // [month][day] 1: a reminder falls on that day
  mytext egiortes[egiortes_bytes];   // feasts panel: lines ended by 200, text by 255
  mytext enames[enames_bytes];   // names panel
  int hits = 0;   // vrika entries of the day's feasts
  bool reminder_lines = false;   // the feasts panel lists reminders (eye icon)
  bool warning_lines = false;   // ... and warnings (memo icon)
  bool panels_hold_text = false;
  sky_day sky;   // sun and moon of the selected day
};

// The names of one feast of a day (a hit of feasts_on), in table order.
void names_of_feast(search_hit feast, const std::function<void(const mytext *name)> &visit);
// The world days of `date` in the shown year `year` as the panel lists them
// (none before 2017), then Mother's and Father's Day (`family`); `bytes` is
// the text's slot.
void world_days_on(day_month date, int year,
                   const std::function<void(const mytext *text, int bytes, bool family)> &visit);
// A table row (ended by 255 inside its `row_bytes`) in UTF-8.
std::string row_utf8(const mytext *row, int row_bytes);

// What a day of the shown year holds, in UTF-8 and in panel order.
struct day_items {
  std::vector<std::string> feasts;   // the titles, fixed and movable
  // The day's main title: the first feast counted from Easter (Easter
  // Sunday itself, Palm Sunday, Pentecost ...), which the Church keeps
  // before the fixed feasts it meets; else the first title.
  size_t main_feast = 0;
  std::vector<std::vector<std::string>> names;   // the names of each feast that has any
  std::vector<std::string> world_days;   // world days, then Mother's and Father's Day
};
// `sel` gives the year and its February.
day_items day_items_on(day_month date, const selected_date &sel);

// The reminders' dates of the shown year: pers1, the warnings and the
// markers (`only`). Run after apply_shown_year.
void compute_reminder_dates(calendar_state &st);
// Both panel texts and vrika for the selected date (a year from 2000).
// Texts that would outgrow their buffer end with a last "..." line.
void build_day_texts(calendar_state &st);

// The day as it is copied to the clipboard, in UTF-8: the weekday and the
// date, sunrise and sunset and the moon (from 2000), then both panels under
// their headings. Read after calendar_refresh.
std::string day_copy_text(const calendar_state &st, int greek);

// One loop top of the main window: the year work when the selected year
// differs from gyear or refresh is set (the movable year, reminder dates,
// sun and moon and panels; or, before 2000, empty panels), else the day work
// when the month or day changed in a year from 2000. Records the date.
enum class loop_work { none, year_work, cleared, day_work };
loop_work calendar_refresh(calendar_state &st, bool refresh);

/*=== name and feast searches (searches.cpp) ===*/
struct search_outcome {
  int count;   // hits stored in vrika from entry 0
  bool cut;   // more matched than vrika holds: the first vrika_size are kept
};
// What the menu tells the user when a name search was cut.
extern const char *const search_cut_text;
// Folds the sample in place (atona) and lists in vrika the names that hold
// it: every fixed-feast name (fixed_side, a row of sonoma_a) in table order,
// then every movable-feast name (movable_side, a row of konoma_a).
search_outcome name_search(mytext *sample);
// The same over the feast titles: seort rows (fixed_side), then keort rows 0..42.
search_outcome feast_search(mytext *sample);
// The date of a hit in the shown year (day in the low byte); a fixed feast
// of 29 February has the 28th in a common year.
day_month name_hit_date(search_hit h);
day_month feast_hit_date(search_hit h);

/*=== the Julian weekday report (julian_report.cpp) ===*/
struct julian_report {
  enum outcome_kind { out_of_range, never_existed, report } outcome;
  uint16_t day, month, year;   // the reported Julian date
  int weekday;   // 1..7 in the Julian calendar
  std::string clipboard_line;   // UTF-8
  std::string message_1, message_2;   // the two texts of the message box (message_1 alone for never_existed)
};
// The report for the selected month and year and the typed julian_day
// (no_julian_day: the selected day). Consumes julian_day (sets it to
// no_julian_day) in every case.
julian_report julian_weekday_report(const selected_date &sel, uint16_t &julian_day, int greek);
// Weekday of a date read in the Julian calendar, in any year.
int julian_weekday(uint16_t year, uint16_t month, uint16_t day);

/*=== GO TO and add-days fields (date_fields.cpp) ===*/
constexpr int32_t add_days_limit = 913107;   // 1 January 1 .. 31 December 2500

// Typed values brought to the nearest allowed one.
uint16_t year_field_value(long typed);   // 1..2500
uint16_t month_field_value(long typed);   // 1..12
// field_month 1..12; the limit is 29 in February.
uint16_t day_field_value(long typed, uint16_t field_month, const month_table month_days);
int32_t add_days_field_value(long typed);   // -913107..913107
// The shown forms: "%04u", "%02u", and "%06d" or "%07d" for add-days.
std::string year_field_text(uint16_t v);
std::string two_digit_field_text(uint16_t v);
std::string add_days_field_text(int32_t v);

// The three fields as GO TO reads them; 0 is an empty field.
struct go_to_fields {
  uint16_t field_year, field_month, field_day;
};
struct go_to_outcome {
  bool moved;   // false: nothing happened
  bool month_filled, day_filled;   // an empty field became 1 (show "01")
  bool day_cut;   // field_day was cut to the month's end (show it)
  bool year_changed, month_changed;
};
// Moves the selection to the typed date: empty month and day become 1, the
// day is cut to the month's end, 5..14 October 1582 show the 15th.
// julian_day gets the typed day for a date of 5 October 1582 .. 28 February
// 1923, else 40.
go_to_outcome go_to(selected_date &sel, go_to_fields &f, uint16_t &julian_day);

struct add_days_outcome {
  bool moved;
  int32_t value;   // the field's value afterwards
  bool value_changed;   // the walk stopped early: show value
  bool year_changed, month_changed;
};
// Moves the selection |value| days forward or back, the days counted on the
// day numbers; stops at 31 December 2500 and at `first`, 1 January 1
// unless a window's calendar starts later.
add_days_outcome add_days(selected_date &sel, int32_t value, packed_date first = calendar_first);

/*=== the monthly report's text (report_text.cpp) ===*/
// The whole UTF-8 report of a month of the shown year (2000..2500), as the
// report file holds it: every day's weekday, sun, moon, feasts, world days,
// family days, reminders and names. Reads the shown year's ksee, mo_dm,
// fa_dm, pagk_dm and pers1, and computes the sun and moon itself.
std::string monthly_report_text(uint16_t year, uint16_t month, const month_table month_days);

/*=== the iCalendar export (ical.cpp) ===*/
// The calendar of a span of years as an iCalendar file (RFC 5545): for each
// day all-day events of its feasts, its names and its world days, each kind
// under its own category; the user's reminders with their notice as an
// alarm. Lines end in CRLF and are folded at 75 octets. The same tables and
// reminders give the same bytes but for the DTSTAMP lines.
constexpr const char *ical_feasts_category = "Εορτές";
constexpr const char *ical_names_category = "Ονομαστικές εορτές";
constexpr const char *ical_world_days_category = "Παγκόσμιες ημέρες";
constexpr const char *ical_reminders_category = "Υπομνήσεις";
// A TEXT value: backslash, semicolon and comma escaped, a line break as \n.
std::string ical_escaped(std::string_view text);
// One content line, folded before it passes 75 octets (never inside a UTF-8
// character), each piece ended by CRLF and each further one begun by a space.
std::string ical_folded(std::string_view line);
// The file in pieces, so that a long span need not be held whole: the head,
// each year of the span in turn (2000..2500, the tables loaded, ar_per and
// pers the reminders), then the reminders kept on a fixed date and the end.
// `stamp` is the export's time in UTC, "YYYYMMDDTHHMMSSZ". Each reminder's
// UID is worked out once, as the export is made, from pers as it is then:
// the reminders are loaded first and stay as they are until its end.
struct ical_export {
  int first_year, last_year;
  std::string stamp;
  // By index of pers: "reminder-" + its date "MMDD", its movable feast's row
  // "feastRR", "mothersday" or "fathersday" + "-" + its place among those
  // there (1, 2 ...); "" for a record not used.
  std::vector<std::string> reminder_ids;
  ical_export(int first, int last, std::string export_stamp);
};
std::string ical_head();
std::string ical_year(const ical_export &e, int year);
std::string ical_tail(const ical_export &e);
