// Main calendar window and calendar computations: what other folders may call.
// Each section belongs to one area and is kept in the .cpp file its banner names.
#pragma once

#include <cstdint>
#include "bgi/graphics.h"
#include "generated/version.h"

/*=== the main window and its state (window.cpp) ===*/
// Window state that start-up sets and the main window keeps up to date.
extern viewporttype info_2, info_3;   // the year-table window's viewport; the main window's saved one
extern viewporttype *info_p, *info_p2, *info_p3;   // &info, &info_2, &info_3
extern int32_t size_info;   // bytes of one viewporttype copy (20)
extern int32_t Xx, Yy;   // the display size, then the main window's top-left corner
extern int32_t win_id;   // the graphics library's number of the main window
extern uint32_t sdlwin1;   // SDL window id of the main window
extern uint32_t pran;   // SDL window id of the active window (0 before the window exists)
extern int32_t win_id_2;   // the graphics library's number of the year-table window
extern uint32_t sdlwin2;   // SDL window id of the year-table window
extern uint32_t pran_1;   // window id of the last SHOWN or MOVED event
extern int16_t win1h, win1m;   // the main window is hidden, minimised
extern int16_t win2h, win2m;   // the year-table window is hidden, minimised
constexpr const char *main_window_title = "Ημερολόγιο & Εορτολόγιο - Kalvento v." KALV_VERSION;
constexpr int main_window_width = 1280;
inline int main_window_height(int notes_area) { return notes_area ? 760 : 537; }

// Creates the main window for the current inpbox, centred on the display,
// fills it, sets win_id, sdlwin1, pran, info, Xx and Yy, and makes it the
// window whose close is the program's quit.
void create_main_window();

/*=== main calendar window (main_window.cpp) ===*/
// The main calendar window: the month with its selected day, the day's
// feasts, names, world days and reminders, the sun and the moon, the notes
// area and the menu. Runs until the window is closed, SDL reports quit or the
// menu's exit entry is chosen; the argument is not used (start-up passes -1).
// Puts back gouv and the list colours before it returns.
void lumeta_calendar(int16_t unused);

/*=== monthly report (monthly_report.cpp) ===*/
struct selected_date;
// Main menu entry 14: the report of the selected month (years from 2000) as
// a UTF-8 text file in the user's Documents folder, then the offer to open
// it in the report editor (or where it is, when no editor is installed).
// Reads the shown year's dates that the main window keeps current. true
// when the file was written; every failure has been shown to the user.
bool monthly_report(const selected_date &sel);

/*=== year table window (year_table.cpp) ===*/
struct main_window_state;
extern int32_t Xxt, Yyt;   // the year-table window's top-left corner on the display
// Main menu entry 15: opens the year-table window for the selected year
// (1924 to 2500) on a display of at least 1362 x 860, or raises it when it is
// open, and draws it anew from the main window's selection. The year table
// is then the active and the current window. Its pointer events come from
// the main window's loop (main_window.h).
void year_table_show(main_window_state &w);
