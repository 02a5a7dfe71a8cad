// The process entry: start-up, the environment probes and the common exit.
// Each section belongs to one area and is kept in the .cpp file its banner names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/types.h>
#include "engine/engine.h"

/*=== process entry, start-up order and exit (entry.cpp) ===*/
// Runs the whole program: start-up, the main calendar window, saving, exit.
[[noreturn]] void kalvento_main();
// The common exit: frees what start-up loaded, shuts SDL down, exits with 0.
[[noreturn]] void exit_cleanup();
// The box's text for a display of width x height, too small for the window:
// the size needed and the size found, in Greek and in English.
std::string screen_too_small_text(int width, int height);

/*=== the command line (command_line.cpp) ===*/
// What the arguments ask for. With no option, the window opens (kalvento_main).
struct command_line {
  enum kind_t { window, help, version, ics, day, usage_error } kind = window;
  int first_year = 0, last_year = 0;   // --ics: the span, this year and the next by default
  std::string output;   // --ics: -o FILE; empty or "-": standard output
  civil_date date{};   // --day: today by default
  std::string error;   // usage_error: the lines for standard error
};
// Read with glibc's getopt_long, as GNU programs read theirs: --help,
// --version, --ics [YEAR|YEAR-YEAR], --day [YYYY-MM-DD], -o FILE (-oFILE,
// --output FILE, --output=FILE); a long option by any prefix (--vers); "--"
// ends the options. The value of --ics or --day follows '=' (--ics=2027) or
// is the one argument that is not an option (--ics 2027). The first fault
// found is the error: an unknown option, an argument too many, a year
// outside 2000..2500 (today's too, when none is given), a date that does
// not exist, a span written backwards.
command_line parse_command_line(int argc, const char *const *argv, civil_date today);
// Runs what the arguments ask for but the window; the exit status: 0 done,
// 1 a file that could not be read or written (told on standard error), 2 a
// usage error.
int run_command(const command_line &c);

/*=== environment probes (probes.cpp) ===*/
// What they find is kept in model/program.h.
void probe_outside_tools();   // the probe tools, file dialog and browsers
// The program folder into path_name and run_kind, with the console lines.
// false (after its line on standard error) when the path is unreadable or
// too long.
bool probe_program_folder();
// The same without the console lines of what was found: `file` (4096
// bytes) gets the program's file name, a failure's line goes to console
// (none when it is null).
bool find_program_folder(char *file, FILE *console);
bool split_program_path(const char *path, size_t len, char *folder, char *file);   // false: too long
int16_t run_kind_of(const char *folder);
// The login name, user_path, eggr_str and picts_str. user_path is
// "/home/<login>/"; when that folder does not exist, the home folder of the
// login's password entry (or of the effective user's) is taken instead; and
// when the effective user does not own it, that user's own home (said on
// standard error). false (after its line on standard error) when the home
// folder's path does not fit in user_path, or the effective user has no
// home folder.
bool probe_user_folders();
bool home_folder_for(const char *login, char *out, size_t size);   // false: the path does not fit
// path with a final '/' into out; false when it does not fit in size bytes.
bool folder_with_slash(const char *path, char *out, size_t size);
// Files in the settings folder must belong to the home's owner: when euid
// does not own the folder in `home`, its own home from its password entry
// takes its place, with a line on standard error.
enum class home_owner { kept, switched, none, too_long };
home_owner home_of_effective_user(char *home, size_t size, uid_t euid);
void probe_user_subfolders();   // eggr_str and picts_str inside user_path
// Keyboard-layout and locale probes; keyb_gr is 1 afterwards.
void probe_keyboard_and_locale();
// What the first "layout" piece of `setxkbmap -query` output says.
enum layout_finding { layout_none, layout_known, layout_other };
layout_finding parse_layout_output(FILE *in);
// What the first "LANG" piece of `locale` output says; echoes every piece read.
enum locale_finding { locale_none, locale_greek, locale_other };
locale_finding parse_locale_output(FILE *in);
bool check_library();   // false (after its two lines) when lib/libSDL_bgi.so is missing
void probe_report_editor();   // ORL
