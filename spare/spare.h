// The spare generic windows: what other folders may call. No window of the
// program opens them today; each is a modal function that saves the screen
// it covers, runs its own loop, puts the screen back and returns its result.
// A quit request closes each as its cancel and stays requested.
// Internal to the folder: window_parts.h (icons and looks, the frame of the
// movable windows, the help-file reader, the alert boxes' answer strip) and spare_list.h (the
// two list windows' descriptor on the list-window engine).
#pragma once

#include <cstdint>
#include "model/types.h"

/*=== generic list windows (button_show.cpp, mulbutton_show.cpp) ===*/
// The items of a mytext_list, one a row: each ends with 255; the item count
// is the number of 255 bytes among the first list_bytes bytes (at most
// 65,533), bytes after the last 255 belong to no item, an empty item shows
// as "KENO" / "EMPTY". The window is max_glyphs glyphs of its font wide
// (320 .. 608 px), sorts by name or keeps the list order (*sort_mode 1 or 0,
// written back at each toggle), walks either way, searches, moves, changes
// its height and font; its place, rows and font last for the run. The
// caller sets Header (lists/lists.h), the font chooser's caption.
//
// button_show: the chosen item's index, its text (at most max_glyphs glyphs,
// then 255: out holds max_glyphs + 1 bytes) in out and on the clipboard;
// -1 for OK, Return, a quit or a failure, -2 for Escape, out untouched then.
// with_delete shows a delete icon, which reports that nothing is selected.
int button_show(const mytext *list, mytext *out, uint16_t list_bytes, uint16_t max_glyphs, const mytext *title,
                int16_t *sort_mode, int16_t with_delete);
// mulbutton_show: a click marks or unmarks an item, a right click a run of
// items up to the first one already so; OK or Return gives the marks, one
// byte an item (1 marked), in a block the caller frees with free(); NULL
// when nothing is marked, on Escape, a quit or a failure.
unsigned char *mulbutton_show(const mytext *list, uint16_t list_bytes, uint16_t max_glyphs, const mytext *title,
                              int16_t *sort_mode, int16_t with_delete);

/*=== help viewer and text window (help_window.cpp) ===*/
// A movable, resizable window with a title bar (UTF-8 title), the text
// word-wrapped in font slot `font` in fg over bg in the help pane, an OK
// icon and a resize icon, from the corner (x, y) moved up and left to fit.
// 1 once shown and closed (OK, Return, Escape, a quit), 0 when it could not
// open. filehelp_show reads program folder + "Help/" + name (a name with '/'
// or ".." is refused) and opens 500 x 300; mystr_show shows a mytext text
// (up to its 255) and opens 800 x 600.
int filehelp_show(int16_t font, const char *name, const char *title, uint16_t x, uint16_t y, const rgb_triple *fg,
                  const rgb_triple *bg);
int mystr_show(int16_t font, const mytext *text, const char *title, uint16_t x, uint16_t y, const rgb_triple *fg,
               const rgb_triple *bg);

/*=== help pane and scrollable text field (text_pane.cpp) ===*/
// Both show a text word-wrapped inside the frame (x1, y1)-(x2, y2) and
// scroll it with Up, Down, PageUp, PageDown, the wheel and a scroll bar in
// the 12 columns right of the frame (left free by the caller), until the
// pointer leaves, a left press falls outside, or Escape (left in sdlev).
// Result: the index to pass back as `first` next time: `first` itself when
// nothing scrolled, the top line's first glyph after a scroll, 0 after a
// scroll up at the start, the length after a scroll down at the end; 0 when
// the pane cannot start.
//
// hlp_txt_scroll: len glyphs of text (read only; it stops early at a code
// that is neither a glyph nor a line break) in font slot `font`; a right
// press outside also ends it; its frame, drawn while it runs, is erased.
uint16_t hlp_txt_scroll(int16_t font, uint16_t first, const mytext *text, uint16_t len, int16_t x1, int16_t y1,
                        int16_t x2, int16_t y2, const rgb_triple *fg, const rgb_triple *bg);
// field_txt_scroll: the text in gouv, cut in place (a 255 written) at its
// first 255, at maxlen or at the first code that is neither a glyph nor a
// line break, so it needs maxlen + 1 bytes; the frame stays. Without room
// for the bar left of info.right it scrolls by keys and wheel only.
uint16_t field_txt_scroll(mytext *text, uint16_t first, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t maxlen,
                          const rgb_triple *fg, const rgb_triple *bg);

/*=== small pop-up menu (small_menu.cpp) ===*/
// n (1..15) UTF-8 captions of 120 bytes (at most 99 glyphs shown each) under
// a mytext title, from the corner (x, y) moved to fit. An entry is first
// marked (click, Return) and then confirmed (OK icon, Return again, double
// click). The confirmed entry; result_failed confirmed with none marked, n
// outside 1..15 or a failure; result_cancelled Escape or a quit.
int smmenu_show(int16_t n, const char (*captions)[120], const mytext *title, int16_t x, int16_t y);

/*=== alert boxes (input_alert.cpp, spec_alert.cpp, choice_box.cpp) ===*/
// msg_no: a catalogue entry (in_user_language(msg::...)), 0 for none.
// input_alert: the message, a UTF-8 text under it and a one-line field on
// buf (maxlen glyphs; buf holds maxlen + 1 bytes), answered on the answer
// strip: 1 (cell 1, Return), 2 (cell 2, Escape, a quit), 0 (cell 0 or a
// failure). buf keeps what was typed whatever the answer.
int input_alert(int msg_no, const char *text, mytext *buf, int16_t maxlen);
// spec_alert: the message and two texts in a 400 x 300 box on the caller's
// background with the icon ICD/<icon_name>: 1, 2 (also Escape, a quit or a
// failure) or 0 from the answer strip.
int spec_alert(int msg_no, const char *text1, const char *text2, const char *icon_name, const rgb_triple *background);
// choise_alert: two UTF-8 texts (at most 1,023 glyphs each) to choose from:
// 1 or 2 when confirmed (OK icon, Return); 0 the third answer (its icon or
// Escape, when third is non-zero); on a quit 0 with the third answer, else
// -1; -1 when the box cannot open.
int choise_alert(const char *text1, const char *text2, int16_t third);

/*=== colour chooser (colour_chooser.cpp) ===*/
// Edits both colours in place, one channel step at a time while the left
// button is held on a cell (one step at once, then repeated on the held-
// button schedule); closes on Escape, a right click on the cells or a quit,
// keeping what was reached. 1 once shown, 0 when it could not open.
int rgb_choose(rgb_triple *background, rgb_triple *text);
