// The settings folder and the user's files: the notes-area flag, the notes
// text, the personal reminders and the eight font choices (user_files.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include "model/types.h"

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
