// Program-wide state that is not UI: the language, the program and home
// folders, what start-up's probes found, and the shared scratch buffers.
// Defined in program.cpp; start-up fills them and everything may read them.
#pragma once

#include <SDL2/SDL.h>
#include <cstdint>
#include <string>
#include "generated/message_numbers.h"

/*=== language and folders ===*/
extern int keyb_gr;   // language: 1 Greek, 0 English
extern char path_name[1024];   // the program folder, ending in '/' (at most 799 bytes used)
extern char user_path[512];   // the home folder, ending in '/'

// path_name + rel: a file of the program folder, in a string of its own (the
// shared path buffers may be in use by a message box meanwhile).
std::string program_path(const char *rel);

/*=== what the probes found ===*/
extern int16_t run_kind;   // where the program was started from, one of:
enum : int16_t { run_other_folder = 0, run_from_tmp = 1, run_from_appdir = 2 };   // any other, "tmp", "AppDir" folder
extern char eggr_str[40];   // "Έγγραφα/", "Documents/" or empty
extern char picts_str[40];   // "Εικόνες/", "Pictures/" or empty
extern int32_t fsel_code;   // the file-dialog program found, one of:
enum : int32_t { file_dialog_none = 0, file_dialog_yad = 1, file_dialog_kdialog = 2, file_dialog_zenity = 3 };
extern char efarm_path[26];   // its full path
extern int32_t nofire, nochrom;   // 1 when that browser is missing or the limited mode is on
extern int16_t ORL;   // 1 when a text editor for the monthly report exists
extern SDL_DisplayMode DM;   // display 0 at start-up
// Prefix put before every fixed outside-program path ("" in the program);
// tests point it at a folder of fake programs.
extern const char *probe_root;

bool outside_program_exists(const char *path);   // probe_root + path exists

/*=== reports ===*/
// How a failure found below the dialogs is shown: catalogue message msg_no
// (0: none) and up to two UTF-8 texts ('\n' breaks a line, NULL: none).
// Start-up installs the message box `information` here
// (install_message_box); until then the texts go to standard error, as a
// box prints them before the window exists. Tests put their own here.
using message_box_fn = void (*)(int msg_no, const char *text1, const char *text2);
extern message_box_fn message_box_hook;
void print_message(int msg_no, const char *text1, const char *text2);   // the texts to standard error
// Shows a report through the hook; while a message box is opening (and
// loading its own icons) the report goes to standard error instead, so a box
// never opens inside a box.
void report_message(int msg_no, const char *text1, const char *text2);
// The catalogue holds message m in Greek as entry m - 1 and in English as
// entry m: message m in the user's language is entry m - keyb_gr.
inline int in_user_language(msg m) { return static_cast<int>(m) - keyb_gr; }
// report_message(in_user_language(m), text1, text2).
void report_message(msg m, const char *text1, const char *text2);
// A line of an error or a warning on the console (a failure, a problem, a
// fallback forced on the user), printf's way, to standard error, the
// pattern ending it as the line needs. Standard output is flushed first, so
// that where both go to one file the lines keep the order they were said
// in. Progress and information lines, and debug traces, stay on standard
// output.
void console_error(const char *pattern, ...) __attribute__((format(printf, 1, 2)));
// Held by the message box while it opens (see report_message).
class message_box_opening {
 public:
  message_box_opening();
  ~message_box_opening();
  message_box_opening(const message_box_opening &) = delete;
  message_box_opening &operator=(const message_box_opening &) = delete;
};

/*=== scratch buffers ===*/
// Shared, never holding a value from one call to the next.
extern char file_1[1024], file_2[1024];   // paths
extern char str1024[1024], str1kb[1386];   // texts
extern char big_char[8192];   // texts and command lines
