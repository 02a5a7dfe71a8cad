// Dialogs, menus and input fields: what other folders may call.
// Each section belongs to one area and is kept in the .cpp file its banner names.
#pragma once

#include "toolkit/toolkit.h"

/*=== message catalogue and information box (messages.cpp) ===*/
// The numbered texts of Errors.inp: entry 2m - 1 is the Greek and entry 2m the
// English text of message m, so callers pass m - keyb_gr (0 = no catalogue text).
extern char *sfalma;          // the catalogue text as loaded (N bytes); NULL until loaded
extern uint16_t sfalma_len;   // N: look-ups and drawing never read past it
char *sfalmata();             // loads path_name + "Errors.inp"; NULL after a console line
// The modal message box, centred in `info`: catalogue entry msg_no (0 = none)
// and up to two UTF-8 caller texts ('\n' breaks a line, NULL = none). Waits for
// a click on OK or Return and leaves the screen as it found it.
void information(int msg_no, const char *text1, const char *text2);

/*=== alert box (alert.cpp) ===*/
// The modal yes/no box, laid out like `information`: 1 yes (Return or cell 1),
// 2 no (Escape or cell 2), 0 cell 0, no memory or an icon that failed to load.
int alert(int msg_no, const char *text1, const char *text2);

/*=== search-text dialog (search_dialog.cpp) ===*/

/*=== pop-up menus (menus.cpp) ===*/
// Modal menus of n <= 20 entries (120-byte UTF-8 captions) under a `mytext`
// title, placed at (x, y) and moved to fit the window. Result: the chosen
// entry 0..n-1, -2 cancelled (Escape, right click, left click outside),
// -1 no memory (after message 2 - keyb_gr).
// Entries with flag 0 are drawn dimmed but can still be chosen.
int fastmenu_show_opt(short n, const short *flags, const char (*captions)[120], const char *title,
                      short x, short y);
int fastmenu_show(short n, const char (*captions)[120], const char *title, short x, short y);

/*=== keyboard tables (keyboard.cpp) ===*/

/*=== field typing and keyboard layouts (typing.cpp) ===*/

/*=== one-line text field (text_field.cpp) ===*/

/*=== field selection and clipboard (field_clipboard.cpp) ===*/

/*=== one-line number field (number_field.cpp) ===*/

/*=== scrolling text panes (panes.cpp) ===*/

/*=== pipe runner (pipe_runner.cpp) ===*/

/*=== outside programs (outside.cpp) ===*/
