// Dialogs, menus and input fields: what other folders may call.
// Each section belongs to one area and is kept in the .cpp file its banner names.
// Internal to the folder: message_box.h (the boxes' shared pieces) and
// field_engine.h (the one-line fields' engine). list_pager.h (the rows,
// pages and scroll bar of a list window) is shared by the font chooser and
// the list windows' engine in lists/; pane_engine.h (the scrolling text
// panes' engine) by the main window's panes and the spare windows' help pane
// and text field in spare/; modal_loop.h (the skeleton of a modal window: its
// screen save, what it gives back to its caller, and its event loop) by every
// modal window.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "bgi/graphics.h"
#include "model/memory.h"
#include "model/program.h"
#include "model/types.h"
#include "toolkit/fonts.h"

/*=== message catalogue and information box (messages.cpp) ===*/
// The numbered texts of Errors.inp: entry 2m - 1 is the Greek and entry 2m the
// English text of message m, so callers pass the entry in the user's language,
// in_user_language(msg::...) (0 = no catalogue text).
extern char *sfalma;   // the catalogue text as loaded (N bytes); NULL until loaded
extern uint16_t sfalma_len;   // N: look-ups and drawing never read past it
char *sfalmata();   // loads path_name + "Errors.inp"; NULL after a console line
// The modal message box, centred in `info`: catalogue entry msg_no (0 = none)
// and up to two UTF-8 caller texts ('\n' breaks a line, NULL = none). Waits for
// a click on OK or Return and leaves the screen as it found it. A quit
// request closes it (or keeps it from opening); its texts then go to
// standard error.
void information(int msg_no, const char *text1, const char *text2);
// information(in_user_language(m), text1, text2): message m in the user's language.
void information(msg m, const char *text1, const char *text2);
// Makes `information` the box through which the layers below report
// (model/program.h, message_box_hook). Start-up calls it first of all.
void install_message_box();

/*=== the frame and texts of the alert boxes (messages.cpp) ===*/
// Yellow outer and inner lines, the orange band between them, the body colour
// inside: the box (X, Y)..(X + w - 1, Y + h - 1). No refresh.
void box_frame(int X, int Y, int w, int h, const rgb_triple *body);

// A caller's UTF-8 text converted for a box: glyphs, 200 for '\n', then 255.
// A Greek letter is two bytes taken together (an unknown pair is one space);
// with the English interface every byte of one is a space. ok is false only
// when the buffer could not be had; a NULL text gives none.
struct box_text {
  block_ptr glyphs;
  bool ok = true;
};
box_text convert_box_text(const char *utf8);

// Where a box's texts may go, from its corner: lines end before x = X + right,
// and a caller's text stops at a line whose top reaches Y + stop. The 400 x
// 300 boxes take the default.
struct box_text_area {
  int right = 392;
  int stop = 198;
};
// The texts of a box at (X, Y) in font slot 0, lines 16 px apart: catalogue
// entry msg_no in cat_ink from Y + 38 (beside the emblem at X + 100 above
// Y + 102, at X + 8 below it, at most to Y + 166), then the caller texts in
// text_ink from X + 8 at Y + 166 (Y + 102 without a message), the second on
// the line after the first while that is at most Y + 182; all over body.
void draw_box_texts(int X, int Y, int msg_no, const box_text &t1, const box_text &t2, const rgb_triple *cat_ink,
                    const rgb_triple *text_ink, const rgb_triple *body, box_text_area area = {});

/*=== alert box (alert.cpp) ===*/
// The modal yes/no box, laid out like `information`: 1 yes (Return or cell 1),
// 2 no (Escape or cell 2), 0 cell 0, no memory or an icon that failed to load.
// A quit request answers 2, as Escape, without waiting.
int alert(int msg_no, const char *text1, const char *text2);

/*=== search-text dialog (search_dialog.cpp) ===*/
// What the dialog's label names as searched, the subject its callers pass.
enum search_subject_kind : int16_t {
  subject_text = -1,   // any text
  subject_name = -2,
  subject_feast = -3,
  subject_world_day = -4,
  subject_reminder = -5,   // a personal reminder
};
// Edits the search sample in place: 1 accept, 2 cancel, 0 cell 0 or failure.
int input_dbsearch_text(mytext *sample, int16_t search_subject);
// What a search that found the sample in `hits` places (1 or more) reports:
// "Προέκυψε ταύτιση σε 1 σημείο!", "... σε 5 σημεία!", or in English
// "Identity occurred in %d points!".
std::string search_hits_text(int hits, int greek);

/*=== the results that are not a choice ===*/
// A menu, a chooser, a field and the notes editor return a choice, a slot or
// a length, or one of these fixed codes (field_tab below is the fourth);
// each one's comment says which of them it returns.
constexpr int result_failed = -1;   // nothing chosen: no memory, or nothing marked
constexpr int result_cancelled = -2;   // Escape, a right click or a click outside, a quit
constexpr int editor_reopen = -10;   // the notes editor asks to be called again at once

/*=== pop-up menus (menus.cpp) ===*/
// Modal menus of n <= 20 entries (120-byte UTF-8 captions) under a `mytext`
// title, placed at (x, y) and moved to fit the window. Result: the chosen
// entry 0..n-1, result_cancelled (Escape, right click, left click outside),
// result_failed for no memory (after the message msg::no_memory).
// Entries with flag 0 are drawn dimmed but can still be chosen.
int fastmenu_show_opt(short n, const short *flags, const char (*captions)[120], const char *title, short x, short y);
int fastmenu_show(short n, const char (*captions)[120], const char *title, short x, short y);
// A pop-up menu's width for entries text_width pixels wide at most: 250 up
// to 233, 8 more up to 500, 492 beyond (so 234..241 give 242..249).
int menu_width(int text_width);

/*=== keyboard tables (keyboard.cpp) ===*/
// Per SDL scancode 0..56 and column (0 without Shift, 1 with Shift): the
// key's character and the mytext glyph code it types in font slot 0.
constexpr int keyboard_keys = 57;
struct keyboard_layout {
  char characters[keyboard_keys][2];
  int32_t glyph_codes[keyboard_keys][2];
};
extern keyboard_layout engl, grek;   // US and Greek keyboards
// Builds both tables; needs font slot 0 loaded. Cannot fail.
void proinput();

/*=== field typing and keyboard layouts (typing.cpp) ===*/
// The fields and the notes editor type glyph codes themselves, through the
// key tables, rather than through the platform's text input.
constexpr int LAST_TABLE_KEY = 56;   // the key tables cover scancodes 0..56
extern uint8_t langex;   // layout last left in a text field or the notes editor, one of:
enum : uint8_t { langex_follow = 0, langex_us = 1, langex_greek = 2 };   // langex_follow: as keyb_gr

// The typing state of one field (or editor) call.
struct typing_state {
  bool greek = false;   // layout: Greek table grek, else US table engl
  bool caps = false;   // the field's own CapsLock flag
  bool tonos = false;   // pending accents armed by the accent key
  bool dialytika = false;
};
// Modifier tests on a whole modifier state (a key event's, or bgi_modstate
// as a field opens): only Left or Right Shift (Ctrl) alone, with or without
// Num Lock and Caps Lock, counts.
bool shift_state(int mod);
bool ctrl_state(int mod);
bool caps_lock_state(int mod);   // Caps Lock alone or with Num Lock
// The state a text field opens with: the layout from langex, CapsLock from
// mod, no pending accents.
typing_state typing_start(int mod);
// Waits until Shift, Alt and Ctrl are all up, so that the keys that opened a
// field or the notes editor do not count as typed; a release that never
// comes holds it no longer than BGI_RELEASE_WAIT_MS. Events that come
// meanwhile stay queued.
void wait_for_modifier_release();
void typing_end(const typing_state &st);   // langex := langex_us or langex_greek
// Alt+Shift (keyb_gr 1 only): flips the layout and clears the accents;
// true when the key press was taken by the switch. mod: the modifier state
// the key event carries, as it was when the key went down. (The state read
// when the event is handled may be that of keys pressed and released
// after it, still queued behind it on a loaded machine.)
bool layout_switch(typing_state &st, int mod);
void clear_accents(typing_state &st);   // only when keyb_gr is 1
// The accent dead key (scancode 51, Greek layout): arms the dialytika when
// shifted, else the tonos; true when the key was taken.
bool accent_dead_key(typing_state &st, int scancode, int mod);
// The glyph a key types in a text field (accents applied and used up), -1
// for scancodes above LAST_TABLE_KEY. font: the current font, for the key
// characters.
int translate_key(typing_state &st, int scancode, int mod, const glyph_record *font);
// The glyph a key types in a number field: US table, Shift only; -1 above
// LAST_TABLE_KEY.
int translate_number_key(int scancode, int mod);

/*=== one-line text field (text_field.cpp) ===*/
constexpr int field_tab = -9;   // a text or number field's result when Tab ended it
// Edits the mytext text (room for maxlen + 1 bytes) in place inside the box
// x1..x2 by y1..y2 (inclusive) in gouv with bkxr, chxr and slxr. Result: the
// length when ended by Return, keypad Enter, Escape or a left press outside
// the box; field_tab on Tab; -1 box lower than the font, -2 narrower than maxlen
// average glyphs, 0 maxlen < 1 or no memory. sdlev keeps the ending event.
int text_input(mytext *text, int x1, int y1, int x2, int y2, int maxlen);
// The same, taking the newest of queued motions and also ending (with the
// length) when the pointer leaves the box.
int qtext_input(mytext *text, int x1, int y1, int x2, int y2, int maxlen);

/*=== field selection and clipboard (field_clipboard.cpp) ===*/
// Mouse selection, Ctrl+C and Ctrl+V of the fields: internal to the fields (dialogs/field_engine.h).

/*=== one-line number field (number_field.cpp) ===*/
// The field restricted by mode: 0 and 1 digits; 2 also a leading minus;
// 3 also one decimal comma (not first, not after the minus); other modes
// accept nothing. The caller fills the box. A box narrower than nine tenths
// of maxlen average digits gives a warning box once per box (and runs).
// Result: the length, field_tab on Tab, -1 box lower than the digits, 0 maxlen < 1
// or no memory.
int num_input(mytext *text, int x1, int y1, int x2, int y2, int maxlen, int mode);
int qnum_input(mytext *text, int x1, int y1, int x2, int y2, int maxlen, int mode);

/*=== scrolling text panes (panes.cpp) ===*/
// A long text wrapped in gouv inside the frame (x1, y1)-(x2, y2), scrolled by
// wheel, Up/Down/PageUp/PageDown and a scroll bar at x2 + 5 .. x2 + 16 while
// the pointer stays on it; arrows beside the box mark hidden text at the end.
// The text (maxlen + 1 bytes) is cut in place like the text boxes'. Result:
// first + 1, first the index of the top line's first glyph at the end (pass
// |result| - 1 back to resume there); 1 for an empty text or no memory.
// A right click sets *font_request to 1. txt_scrollsearch also ends on a left
// click on the text, with -(first + 1).
int txt_scroll_min(mytext *text, uint16_t first, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t maxlen,
                   int32_t *font_request, const rgb_triple *ink, const rgb_triple *background, const rgb_triple *panel);
int txt_scrollsearch(mytext *text, uint16_t first, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t maxlen,
                     int32_t *font_request, const rgb_triple *ink, const rgb_triple *background,
                     const rgb_triple *panel);

/*=== font chooser window (font_chooser.cpp) ===*/
// The modal list of the font names, each in its own font. Result: the chosen
// slot (its name copied into `chosen` and put on the clipboard), result_failed
// closed without a choice, result_cancelled Escape. With allow_unload a confirmed deletion also
// returns the slot, with chosen[0] = 255. The place is kept for the next opening.
int fonts_show(const char *title_utf8, const mytext *names, mytext *chosen, uint16_t nbytes, uint16_t maxlen,
               const mytext *title, int16_t *sort_flag, int16_t allow_unload, const rgb_triple *fg,
               const rgb_triple *bg, const rgb_triple *sel);
// The window's width for names of maxlen glyphs in the widest font.
int fonts_show_width(int maxlen);
// Its remembered top-left corner; (0, 0) places it in the middle of `info`.
struct font_chooser_place {
  uint16_t xt;
  int yt1;
};
extern font_chooser_place fonts_show_place;

/*=== the notes editor's hit search (hit_search.cpp) ===*/
extern mytext normdeigma[22];   // the notes editor's search sample, at most 20 glyphs
extern unsigned char *inp_mem_ghost;   // hit mask of the last successful convertinp_strstr, or NULL
// Asks for the sample when ask != 0 (the search-text dialog), then marks every
// hit of normdeigma in text, blind to case and accents. Returns the mask (text
// length + 1 bytes, 1 inside a hit), also kept in inp_mem_ghost, or NULL when
// nothing was found.
unsigned char *convertinp_strstr(int16_t ask, const mytext *text, int16_t unused, uint16_t *hits, int16_t *first);

/*=== pipe runner (pipe_runner.cpp) ===*/
// Outside programs are named by full path and get an argument list; no shell
// is involved, so every value stays one literal argument. They all start in
// our environment, except that where our locale could not be set from it or
// is not UTF-8 they get LC_ALL=C.UTF-8, so that they can read the UTF-8
// texts they are given.
//
// Starts the program of a command of blank-separated words (the fixed probe
// commands) with its standard output on a pipe and returns a stream on it.
// A program that cannot be started gives a shell's answer: its reason on
// standard error and an empty stream whose close gives exit status 127.
// nullptr, after "popen error" and the system error on standard error (and,
// when a window is open, the message box), only when no pipe or child could
// be made. Close the stream with close_pipe.
FILE *read_pipe(const char *command);
// Closes a stream of read_pipe and waits for its program: the wait status,
// or -1 when it is not known. The start-up probes it serves end by
// themselves, and run before the first window: a quit signal meanwhile is
// only counted (the program catches them from its first step), the probe
// runs to its end and is reaped here, and the first wait hands the quit
// out. No quit is watched here.
int close_pipe(FILE *stream);
// Starts path with argv beside our program, not waiting for it (nor leaving
// a zombie): 1 started, 0 the program could not be run (errno tells why),
// -1 no process could be made (errno set).
int start_detached(const char *path, const char *const argv[]);

// What a program run to its end by run_program left.
constexpr size_t run_output_limit = 1 << 16;   // bytes kept of each stream
struct program_run {
  bool started = false;   // false: no pipe or process (reported as read_pipe does)
  int status = -1;   // its wait status; a program that could not be run: exit status 127
  std::string output;   // its standard output, at most run_output_limit bytes
  bool output_cut = false;   // more output came than was kept
  std::string errors;   // its standard error (passed on to ours too), at most run_output_limit bytes
  bool quit = false;   // a quit came: the program was ended as its cancel would, or never started
};
// Runs argv[0] with argv and waits for its end, reading both its output and
// its error output. The program leads a process group of its own and reads
// /dev/null. A quit signal while it runs ends it as its cancel would end it,
// with what it started in its group (SIGTERM, and SIGKILL after a second),
// and queues the quit for the event waits; with a quit queued already it is
// not started at all.
program_run run_program(const char *const argv[]);

/*=== outside programs (outside.cpp) ===*/
// The file-dialog command of the program found at start-up (fsel_code,
// efarm_path), empty when there is none. A save dialog filters by
// "*." + extension; yad gets a size of two thirds of the display.
std::vector<std::string> file_dialog_command(bool save, const char *title, const char *default_path,
                                             const char *extension);
// How a file dialog ended.
enum class dialog_end {
  chosen,   // a path is in the answer
  cancelled,   // the user chose nothing, or a quit ended the dialog
  failed,   // the dialog could not run; reported already (message box)
};
// Runs the dialog and waits for it. Chosen: the first output line starting
// with '/', without its newline, at most len - 1 bytes, is in out. With no
// path, its Cancel answer (1; yad's 252 for Escape) is a cancel whatever it
// wrote on standard error, unless it could not open the display. A dialog
// that could not be run, ended by a signal, ended with any other status, or
// ended with 0 and an error written, failed: the message box names the
// program and its first line of error output. A quit while it runs (see
// run_program) is a cancel, whatever it answered; the caller's next wait
// hands the quit out.
dialog_end fileselector(const std::vector<std::string> &command, char *out, int len);
// The first text editor installed for the monthly report (its path without
// probe_root), or nullptr when there is none.
const char *report_editor();
// Opens file in report_editor(): 1 when started, 0 otherwise.
int Open_Report_Link(const char *file);
