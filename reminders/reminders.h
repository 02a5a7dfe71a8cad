// Personal reminders and the date picker: what other folders may call.
// Each section belongs to one area and is kept in the .cpp file its banner
// names. Internal to the folder: reminders/picker_dates.h (the picker's date
// rules).
#pragma once

#include <cstdint>
#include "model/types.h"
#include "model/user_files.h"

/*=== the reminder record (reminder_record.cpp) ===*/
// The kinds of a reminder, the values of reminder_record::reminder_kind.
enum : int16_t {
  fixed_date_reminder = 0,     // the same day and month every year
  movable_feast_reminder = 1,  // the date of movable feast movable_row (0..41) in each year
  mothers_day_reminder = 2,    // the second Sunday of May
  fathers_day_reminder = 3,    // the third Sunday of June
};

// A choice of the movable-feast list (feast_choice_index): rows 0..41 are
// the movable feasts, then Mother's Day and Father's Day.
constexpr int mothers_day_choice = 42;
constexpr int fathers_day_choice = 43;

// Makes r a reminder of the chosen movable date: its kind, feast row, the
// feast's name (keort row, mother or father) and its date in the editor's
// year (k1see, mo1_dm, fa1_dm, as compute_k1see left them). The text, first
// year and notice stay. False, with r untouched, for a choice outside 0..43.
bool reminder_take_feast_choice(reminder_record &r, int feast_choice_index);
// Makes r a fixed-date reminder of that day and month: no feast row, no feast name.
void reminder_take_fixed_date(reminder_record &r, day_month date);

/*=== the reminder windows ===*/
// The reminder list window, given the caller's sort mode holder and the
// selected date: adds, edits and deletes reminders itself (pers, pers1,
// ar_per); returns the chosen record, or a negative value without a choice.
int butpers_show(int16_t *sort, int16_t day, int16_t month, int16_t year);
// The reminder editor of a new record new_index (edit_index -1) or of record
// edit_index: 1 when the record was written into pers, 0 when cancelled or
// left incomplete. The caller of a new record counts it in ar_per.
int pers_inp(int16_t new_index, int16_t edit_index, int16_t shown_number, int16_t day, int16_t month,
             int16_t year);

/*=== the date picker (mini_calendar.cpp) ===*/
// The modal 308 x 366 date picker for 1 January 2000 .. 31 December 2500,
// opened on today's date. year, month and day hold the main window's panel
// date on entry (read only by the panel-date icon). On OK the four take the
// shown year, month, day and weekday (1 Sunday .. 7 Saturday); on cancel
// (the exit icon, Escape, a quit request) or when an icon cannot be loaded,
// 0 each. Returns 0, with the four untouched, when the screen under the
// window could not be saved (after the message box); 1 otherwise.
int mini_calendar(uint16_t *year, int16_t *month, int16_t *day, int16_t *weekday);

// The window's top-left corner, kept from one opening to the next; (0, 0)
// centres it in `info` at the next opening.
struct mini_calendar_corner { int32_t xt, yt; };
extern mini_calendar_corner mini_calendar_place;

/*=== the picker's month grid (mini_month.cpp) ===*/
// Draws the 7 x 6 grid of 32 x 18 cells at (x, y)..(x + 224, y + 108): the
// weekday row, turned so that the 1st stands in column 1, over the days of
// the month, with `day` on lime (none for 0 or a day past the month) and the
// Sunday and Saturday columns inked red and blue. first_weekday is the
// weekday of the 1st (1 Sunday .. 7 Saturday), month 1..12. The clear of
// the grid refreshes once; the rest is drawn without refresh. Returns -1
// with nothing drawn for a year of 0, below 1600 or above 2500; else 0.
int16_t _mini_show_month(uint16_t x, uint16_t y, uint16_t year, uint16_t month, uint16_t day,
                         uint16_t first_weekday);
