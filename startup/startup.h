// Start-up and calendar data: what other folders may call.
// Each section belongs to one area and is kept in the .cpp file its banner names.
#pragma once

#include <cstdio>
#include <string>
#include "toolkit/toolkit.h"

/*=== process entry, start-up order and exit (entry.cpp) ===*/
// Window state that start-up sets and the main window keeps up to date.
extern viewporttype info_2, info_3;     // the year-table window's viewport; the main window's saved one
extern viewporttype *info_p, *info_p2, *info_p3;   // &info, &info_2, &info_3
extern int32_t size_info;               // bytes of one viewporttype copy (20)
extern SDL_DisplayMode DM;              // display 0 at start-up
extern int32_t Xx, Yy;                  // the display size, then the main window's top-left corner
extern int32_t win_id;                  // the graphics library's number of the main window
extern uint32_t sdlwin1;                // SDL window id of the main window
extern uint32_t pran;                   // SDL window id of the active window (0 before the window exists)
constexpr const char *main_window_title = "Ημερολόγιο & Εορτολόγιο - Kalvento v.2.5";
constexpr int main_window_width = 1280;
inline int main_window_height(int notes_area) { return notes_area ? 760 : 537; }

// Runs the whole program: start-up, the main calendar window, saving, exit.
[[noreturn]] void kalvento_main();
// Creates the main window for the current inpbox, centred on the display,
// fills it and sets win_id, sdlwin1, pran, info, Xx and Yy.
void create_main_window();
// The common exit: frees what start-up loaded, shuts SDL down, exits with 0.
[[noreturn]] void exit_cleanup();

/*=== environment probes (probes.cpp) ===*/
extern int16_t run_kind;          // 2 started from an "AppDir" folder, 1 from a "tmp" one, 0 otherwise
extern char eggr_str[40];         // "Έγγραφα/", "Documents/" or empty
extern char picts_str[40];        // "Εικόνες/", "Pictures/" or empty
extern int32_t fsel_code;         // file-dialog program: 0 none, 1 yad, 2 kdialog, 3 zenity
extern char efarm_path[26];       // its full path
extern int32_t nofire, nochrom;   // 1 when that browser is missing or the limited mode is on
extern int16_t ORL;               // 1 when a text editor for the monthly report exists
// Prefix put before every fixed outside-program path ("" in the program);
// tests point it at a folder of fake programs.
extern const char *probe_root;

bool outside_program_exists(const char *path);   // probe_root + path exists
void probe_outside_tools();       // the probe tools, file dialog and browsers
// The program folder into path_name and run_kind, with the console lines.
// false (after its console line) when the path is unreadable or too long.
bool probe_program_folder();
bool split_program_path(const char *path, size_t len, char *folder, char *file);  // false: too long
// path_name + rel: a file of the program folder, in a string of its own (the
// shared path buffers may be in use by a message box meanwhile).
std::string program_path(const char *rel);
int16_t run_kind_of(const char *folder);
// The login name, user_path, eggr_str and picts_str. user_path is
// "/home/<login>/"; when that folder does not exist, the home folder of the
// login's password entry (or of the effective user's) is taken instead.
void probe_user_folders();
void home_folder_for(const char *login, char *out, size_t size);
void probe_user_subfolders();     // eggr_str and picts_str inside user_path
// Keyboard-layout and locale probes; keyb_gr is 1 afterwards.
void probe_keyboard_and_locale();
// What the first "layout" piece of `setxkbmap -query` output says.
enum layout_finding { layout_none, layout_known, layout_other };
layout_finding parse_layout_output(FILE *in);
// What the first "LANG" piece of `locale` output says; echoes every piece read.
enum locale_finding { locale_none, locale_greek, locale_other };
locale_finding parse_locale_output(FILE *in);
bool check_library();             // false (after its two lines) when lib/libSDL_bgi.so is missing
void probe_report_editor();       // ORL

/*=== settings folder and user files (user_files.cpp) ===*/
// One personal yearly reminder, stored as these 150 bytes in UserToDo.dat.
struct reminder_record {
  int16_t reminder_kind;   // 0 fixed date, 1 movable feast, 2 Mother's Day, 3 Father's Day
  int16_t movable_row;     // row 0..41 of keort for kind 1, else 0
  day_month date;          // kinds 1..3: the feast's date in the first year
  uint16_t first_year;     // 2000..2500
  mytext text[70];         // at most 69 glyphs and 255
  mytext feast_name[70];   // the movable feast or the Mother's / Father's Day caption; empty for kind 0
  int16_t notice_days;     // 0..7
};
static_assert(sizeof(reminder_record) == 150, "reminder_record is stored byte for byte");
constexpr int legacy_reminder_bytes = 148;   // the older record: no days of notice
constexpr int max_reminders = 730;
constexpr int notes_max_glyphs = 60000;

extern int32_t inpbox;                   // non-zero: the main window shows the notes area
extern mytext notes_str[60004];          // the notes text, ended by 255
extern int16_t ar_per;                   // reminders in use, 0..730
extern reminder_record pers[max_reminders];
extern int32_t notes_font, eortes_font, names_font, ponom_font,
    eortologio_font, pagkosm_font, personal_font, mobeort_font;   // font slots 0..47

// Message boxes of this area go through this hook (information in the
// program); tests replace it to see what was reported.
extern void (*user_file_box)(int msg_no, const char *text1, const char *text2);

// The settings folder (and TMP with a new one); false when it cannot be made.
bool make_settings_folder();
std::string settings_path(const char *name);   // user_path + ".KALV_SETTINGS/" + name
void load_notes_box();                   // NotesBox.dat into inpbox
// draftnotes.dat, UserToDo.dat and UserFonts.dat, migrating the older files
// of the home folder. false only when old reminders could not be converted.
// A file that exists but is unreadable or damaged is reported and kept:
// save_user_files never overwrites it.
bool load_user_files();
// Writes the notes, reminders and font choices back, each through a
// temporary file renamed over the old one; failures are reported and do not
// stop the other files. For a kept file, what the session changed is saved
// beside it (name + ".session-" + date and time) and reported with message 6.
void save_user_files();
// Writes data to path through a synced temporary file in the same folder,
// with the permissions of the file it replaces: 0 done, 1 the temporary file
// could not be made, 2 writing, syncing or renaming failed (the old file is
// whole either way).
int write_file_whole(const std::string &path, const void *data, size_t size);

/*=== calendar data tables and name lists (tables.cpp) ===*/
// The fourteen tables of PINS/, filled once at start-up and read-only
// afterwards, except `ksee`, whose rows 0..41 the main window rewrites with
// the dates of each shown year. Texts are `mytext` ended by 255 inside
// their row; every link lies in its range (the loader refuses files that
// break either rule).
constexpr int fixed_feast_rows = 688;     // seort, ssee
constexpr int movable_feast_rows = 43;    // keort, ksee, an_pasx
constexpr int fixed_name_rows = 3290;     // sonoma, santist, sonoma_a, ase_sonoma, ase_aa
constexpr int movable_name_rows = 308;    // konoma, kantist, konoma_a, ake_konoma, ake_aa
constexpr int feast_row_bytes = 70;       // at most 69 glyphs and the 255
constexpr int name_row_bytes = 20;        // at most 19 glyphs and the 255

extern mytext seort[fixed_feast_rows][feast_row_bytes];      // fixed feasts
extern day_month ssee[fixed_feast_rows];                     // their dates
extern mytext keort[movable_feast_rows][feast_row_bytes];    // movable feasts
extern int16_t ksee[movable_feast_rows];     // as loaded: rows 0..37 days from Easter, row 42 a day_month
extern int16_t an_pasx[movable_feast_rows];  // rows 0..37 the Easter distances as loaded, 38..42 zero
extern mytext sonoma[fixed_name_rows][name_row_bytes];       // names of fixed feasts
extern int16_t santist[fixed_name_rows];                     // their seort row, 0..687
extern mytext sonoma_a[fixed_name_rows][name_row_bytes];     // the same names, search form
extern mytext konoma[movable_name_rows][name_row_bytes];     // names of movable feasts
extern int16_t kantist[movable_name_rows];                   // their keort row, 0..42
extern mytext konoma_a[movable_name_rows][name_row_bytes];   // the same names, search form
extern mytext ase_sonoma[fixed_name_rows][name_row_bytes];   // fixed-feast names grouped by feast
extern int16_t ase_aa[fixed_name_rows];                      // their seort row, one run per feast
extern mytext ake_konoma[movable_name_rows][name_row_bytes]; // movable-feast names grouped by feast
extern int16_t ake_aa[movable_name_rows];                    // their keort row, one run per feast

// A named list of names loaded from an inp_file (200 bytes).
struct named_button {
  uint16_t max_glyphs;    // cut length before loading; after it the longest item's glyph count
  uint16_t list_bytes;    // bytes of the list, every item's 255 included
  mytext title[52];       // caption of the name-catalogue window
  mytext *list;           // the items, each ended by 255 (heap); nullptr until loaded
  mytext chosen[128];     // the entry last chosen in the catalogue window
  int32_t last_result;    // that window's last result, kept by the main window
  int16_t sort_flag;      // passed by address to that window
};
constexpr int named_button_slots = 10;
extern named_button dbbut[named_button_slots];   // 0: names Α-Μ, 1: names Ν-Ω, 2..9 empty

// Empties the ten slots (max glyphs 50, no list, sort flag 0).
void dbbut_init();
// Reads the fourteen tables from path_name + "PINS/...", extends the title
// of movable feast 12 and fills an_pasx. A file that is missing, of the
// wrong size, with a text row lacking its 255 or with a link out of range
// shows message 6 with its path and stops there: false, and start-up ends
// through exit_cleanup.
bool load_calendar_tables();
// Loads the two name catalogues into dbbut slots 0 and 1 with their titles.
// false when either gives none (start-up then ends through exit_cleanup;
// named_button_load has shown any message).
bool load_name_lists();
// Reads an inp_file catalogue: items cut to slot->max_glyphs, empty items
// dropped. Returns the list (heap, owned by the slot) and writes its byte
// count to *count and the longest item into slot->max_glyphs; nullptr with
// both unchanged on failure.
mytext *named_button_load(named_button *slot, uint16_t *count, const char *path);
// Frees the list of every slot that has one (the common exit).
void dbbut_free();


/*=== world-day table (world_days.cpp) ===*/
// The observance days shown beside the feasts: 475 rows of `mytext` (each
// ended by 255 inside its 240-byte slot) with their dates. Rows 0..427 have
// fixed dates; rows 428..474 move from year to year: their date is 0 until
// the main window computes it, and the globals below hold their row numbers.
constexpr int world_day_slots = 480;
constexpr int world_day_bytes = 240;
extern mytext pagk[world_day_slots][world_day_bytes];
extern day_month pagk_dm[world_day_slots];
extern int32_t ar_pagk_1;                 // rows in use: 475
extern mytext mother[36], father[36];     // "Ημέρα της Μητέρας", "Ημέρα του Πατέρα" as mytext
extern day_month gsee;                    // shared scratch date; holds nothing between calls

// Rows of the movable world days, in row order (428..474).
extern uint16_t nefro, gamos, aytism, lepra, epilhc, spaui, spanies, ebook, pesontes, sleep_1,
    diskop, noise, kanavi, gelio, asma, piano, apodhm_1, apodhm_2, cooperat, faros, noe17,
    paralia, katoikia, arxitekt, birds, egg, orasi, streetart, xap, sofia, troxaio, antiagora,
    tuba, emporio, sklhr_plak, apostr_ast, surfing, admin, beer, geniada, ahelp, free_software,
    parhgoria, euronight, makedonikos_agonas, wine_tour, kyst_inosi;

// Fills the table, the row globals, mother and father. Needs font slot 0
// and the Greek letter table loaded. Cannot fail.
void build_world_day_table();


/*=== colour scheme, menu captions and month names (colours.cpp) ===*/
extern rgb_triple dbbkxr;         // background of the whole-window clear cls
// Extended-palette entry numbers, selected with setrgbcolor.
extern uint16_t dbmag;            // 779 magenta
extern uint16_t dbred;            // 781 red
extern uint16_t dbblack;          // 784 black
extern uint16_t dbyel;            // 785 yellow
extern uint16_t dbhelpcol;        // 790 yellow, the tooltip fill
extern uint16_t dbaspro;          // 791 white
typedef char menu_caption[120];   // UTF-8, NUL-ended
extern menu_caption submenu[17];  // the main menu's captions, by entry number
extern menu_caption submenu_1[17];  // prefixes of the year captions, each ending in a blank
extern char omonth[13][12];       // UTF-8 month abbreviations; [0] empty, [1..12] January..December
// Sets dbbkxr, the six palette entries and the list colours with their saved
// copies. Needs no window (start-up runs it before the main window exists).
void set_colour_scheme();
// Fills submenu, submenu_1 and omonth (Greek whatever the language flag).
void set_menu_captions();
