// Dialogs, menus and input fields: what other folders may call.
// Each section belongs to one area and is kept in the .cpp file its banner names.
#pragma once

#include <cstdio>
#include <string>
#include <vector>
#include <sys/types.h>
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
// Edits the search sample in place: 1 accept, 2 cancel, 0 cell 0 or failure.
int input_dbsearch_text(mytext *sample, int16_t search_subject);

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

/*=== one-line text field (text_field.cpp) ===*/

/*=== field selection and clipboard (field_clipboard.cpp) ===*/

/*=== one-line number field (number_field.cpp) ===*/

/*=== scrolling text panes (panes.cpp) ===*/

/*=== pipe runner (pipe_runner.cpp) ===*/
// Outside programs are named by full path and get an argument list; no shell
// is involved, so every value stays one literal argument.
//
// Starts argv[0] with its standard output on a pipe and returns a stream on
// it, or nullptr after "popen error" and the system error on standard error
// (and, when a window is open, the message box) -- also when the program
// cannot be started at all. Close the stream with close_pipe.
FILE *read_pipe_argv(const char *const argv[]);
// The same for a command of blank-separated words (fixed probe commands).
FILE *read_pipe(const char *command);
// Closes a stream of read_pipe and waits for its program: the wait status,
// or -1 when it is not known.
int close_pipe(FILE *stream);
// Forks and runs path with argv, standard output on stdout_fd (-1: ours).
// The child id, or -1 with errno set when fork failed or the program could
// not be started (that child is already reaped).
pid_t spawn_program(const char *path, const char *const argv[], int stdout_fd);

/*=== outside programs (outside.cpp) ===*/
// The file-dialog command of the program found at start-up (fsel_code,
// efarm_path), empty when there is none. A save dialog filters by
// "*." + extension; yad gets a size of two thirds of the display.
std::vector<std::string> file_dialog_command(bool save, const char *title,
                                             const char *default_path, const char *extension);
// Runs the dialog and waits for it: 1 with the chosen path (first output line
// starting with '/', without its newline, at most len - 1 bytes) in out, 0
// when nothing was chosen or the dialog failed.
int fileselector(const std::vector<std::string> &command, char *out, int len);
// Starts path with argv beside our program, not waiting for it (nor leaving
// a zombie): 1 started, 0 the program could not be run, -1 no process could
// be made (errno set).
int start_detached(const char *path, const char *const argv[]);
// Opens file in the first text editor found: 1 when started, 0 otherwise.
int Open_Report_Link(const char *file);
