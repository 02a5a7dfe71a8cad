// The list-window engine's pieces that its files share (internal to lists/).
#pragma once

#include "lists/lists.h"

/*=== list_window.cpp: frame and controls ===*/
// The window's width for its descriptor and a font whose widest glyph is wid.
int list_width(const list_descriptor &d, int wid);
// Recomputes the rectangle, the list box, the icon places, the cells and the
// pager's frame from the remembered place, `lines` and the font.
void list_set_geometry(list_window &w);
// A frame control as at rest or hovered (no look for the scroll bar).
void list_draw_control(list_window &w, list_control c, bool lit);
// The hovered control back to its look at rest, its tooltip hidden; none after.
void list_leave_control(list_window &w);
// Shows a message through the report hook (the message box in the program).
void list_message(int msg_no, const char *text1, const char *text2);

/*=== list_rows.cpp: rows, pages, pointer in the list box, keys ===*/
// Connects the pager to the window's rows (page background, rows, rules).
void list_connect_pager(list_window &w);
// The first page at opening: from display position 0, forward.
void list_first_paint(list_window &w);
// A motion inside the list box.
void list_rows_motion(list_window &w, int x, int y);
// A counted left press on the scroll bar at y.
void list_bar_click(list_window &w, int y);
void list_key(list_window &w, SDL_Scancode key);
void list_wheel(list_window &w, int dy);
// The row's name: the first cell, the source of the name key and the empty-row test.
const mytext *list_name(const list_window &w, int d);

/*=== list_sort.cpp: order, sort and direction ===*/
// The display order for sort mode m: false (order untouched) when the keys
// could not be had.
bool list_sort(list_window &w, int16_t m);
const uint32_t *list_sort_image(const list_window &w);
void list_draw_direction_mark(list_window &w);
void list_toggle_sort(list_window &w);
void list_toggle_direction(list_window &w);
// Where a walk starts in the present direction.
int list_start(const list_window &w);

/*=== list_search.cpp: the in-list search ===*/
// The folded copies of the searched column and the cleared hit marks.
void list_build_search(list_window &w);
void list_search_tooltip(list_window &w);
void list_search_ask(list_window &w);   // right click on the search icon
void list_search_run(list_window &w);   // left click on it
