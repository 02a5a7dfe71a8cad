// Personal reminders and the date picker: what other folders may call.
// Each section belongs to one area and is kept in the .cpp file its banner
// names. Internal to the folder: reminders/picker_dates.h (the picker's date
// rules).
#pragma once

#include <cstdint>
#include "lists/lists.h"
#include "model/types.h"
#include "model/user_files.h"

/*=== the reminder record (reminder_record.cpp) ===*/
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
// The record that pers_inp has just written at ar_per joins the table
// (ar_per grows by one) and the reminders go to disk at once; false when the
// table was full (nothing counted) or the save failed (the record counts all
// the same; the failure has been shown).
bool count_new_reminder();

/*=== the reminder list (reminder_list.cpp) ===*/
// The modal list of all reminders (a number, the text, the date with its
// first year), sorted by date (sort mode 0) or by text (1); sort is the
// caller's holder, read at opening and written at every toggle. A click
// selects a row; a double click, OK or Return with a selection returns its
// record index. New and Modify open the editor, Delete (after a yes) removes
// the selected record, shifting the later ones of pers and pers1 down; every
// change is saved at once. -1 (list_closed) for OK or Return without a
// selection, after the last reminder was deleted, a failure or a quit; -2
// (list_escaped) for Escape and the exit icon. day, month and year are the
// main window's selected date, passed on to the editor.
int butpers_show(int16_t *sort, int16_t day, int16_t month, int16_t year);
// Where the list was left, for its next opening.
extern list_place butpers_show_place;

/*=== the reminder editor (reminder_editor.cpp) ===*/
// The modal editor of a new record at new_index (edit_index -1) or of record
// edit_index (new_index -1), titled with shown_number; day, month and year
// are the main window's selected date. 1 when a complete reminder (a text,
// a day, a month, a year) was written into pers (a fixed date also into
// pers1), 0 when cancelled, left incomplete, or when the indices name no
// slot the call may write (an edited record must be in use and sound). An
// edited record is saved at once; the caller of a new one counts and saves
// it (count_new_reminder). A quit request closes it as cancelled.
int pers_inp(int16_t new_index, int16_t edit_index, int16_t shown_number, int16_t day, int16_t month, int16_t year);
// What the editor keeps from one opening to the next: its top-left corner
// (placed in the middle of `info` while fiti is 0) and the order of its
// movable-feast list (0 by date, 1 by name).
struct reminder_editor_statics {
  int16_t xt = 0, yt = 0;
  int16_t fiti = 0;
  int16_t mobsorton = 0;
};
extern reminder_editor_statics pers_inp_statics;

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
struct mini_calendar_corner {
  int32_t xt, yt;
};
extern mini_calendar_corner mini_calendar_place;

/*=== the picker's month grid (mini_month.cpp) ===*/
// Draws the 7 x 6 grid of 32 x 18 cells at (x, y)..(x + 224, y + 108): the
// weekday row, turned so that the 1st stands in column 1, over the days of
// the month, with `day` on lime (none for 0 or a day past the month) and the
// Sunday and Saturday columns inked red and blue. first_weekday is the
// weekday of the 1st (1 Sunday .. 7 Saturday), month 1..12. The clear of
// the grid refreshes once; the rest is drawn without refresh. Returns -1
// with nothing drawn for a year of 0, below 1600 or above 2500; else 0.
int16_t _mini_show_month(uint16_t x, uint16_t y, uint16_t year, uint16_t month, uint16_t day, uint16_t first_weekday);
