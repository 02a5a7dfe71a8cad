// The user's files as start-up loads them: the notes-area flag, the notes
// text, the personal reminders and the eight font choices, with the older
// files of the home folder migrated into the settings folder.
//
// User files are precious. A file that cannot be read, or that is short or
// damaged, is reported and kept as it is: no save writes over it, and what
// the session changed is saved in a file beside it (saving_rule.cpp). What
// start-up found in each file, or wrote there, is noted for the saves: they
// write only what the session changed, and never over what another run
// wrote meanwhile.
#include "model/user_files.h"

#include <cstring>
#include <vector>
#include "model/program.h"
#include "model/text.h"
#include "model/user_files_internal.h"

int32_t inpbox = 1;
mytext notes_str[60004];
int16_t ar_per;
reminder_record pers[max_reminders];
int32_t notes_font = 18, eortes_font = 43, names_font = 34, ponom_font = 16, eortologio_font = 16, pagkosm_font = 43,
        personal_font = 16, mobeort_font = 34;

namespace user_files {

namespace {

// Writes a file that start-up makes or rewrites; once written, it is what
// this run last wrote there. Another run's file that its save put at the
// name right after this one's rename (NFS answered the rename ENOENT, its
// reply lost) stays: the console says so, and the session takes the file
// for one another run changed, whose saves put its changes beside it.
write_result write_noted(session_file &s, const std::string &path, const bytes &data) {
  const write_result result = write_file_whole(path, data.data(), data.size());
  if (result == write_done) note_on_disk(s, &data);
  if (result == write_replaced) {
    say_replaced(path);
    s.kept = kept_because::changed_elsewhere;
  }
  return result;
}

// Whether a write of start-up's left the file without this run's data or
// another run's: a failure to tell.
bool unwritten(write_result result) { return result != write_done && result != write_replaced; }

/*=== the notes ===*/

// The notes file lost something in reading: the original goes beside it
// before anything is saved, and the report says where.
void keep_original_notes(const std::string &path, const bytes &original) {
  std::string copy;
  if (write_new_copy(path, ".orig-", original, copy) != write_done) {
    session().notes.kept = kept_because::unusable;   // no copy: the file itself stays as it is
    box(path, nullptr);
    return;
  }
  console_error("%s: damaged; the original is kept in %s\n", console_path(path).c_str(), console_path(copy).c_str());
  box(path, beside_text(keyb_gr ? "Αρχικό: " : "Original: ", copy).c_str());
}

void load_notes() {
  session_file &s = session().notes;
  std::string path = settings_path("draftnotes.dat");
  file_content file = read_user_file(path);
  if (file.state == file_state::unusable) {
    console_error("%s\n", check_disk_console);
    set_default_notes();
    s.kept = kept_because::unusable;
    box(path, nullptr);
    return;
  }
  if (file.state == file_state::read) {
    note_on_disk(s, &file.data);
    if (read_notes(file.data)) keep_original_notes(path, file.data);
    return;
  }
  note_on_disk(s, nullptr);
  std::string old = std::string(user_path) + "draftnotes.dat";
  file_content old_file = read_user_file(old);
  if (old_file.state == file_state::unusable) box(old, nullptr);   // only ever read: nothing to keep
  if (old_file.state == file_state::read) {
    if (read_notes(old_file.data)) box(old, nullptr);
    if (unwritten(write_noted(s, path, notes_bytes()))) box(path, check_disk_spaced);
    return;
  }
  if (unwritten(write_noted(s, path, {MY_END, MY_END}))) console_error("%s\n", check_disk_console);
  set_default_notes();
}

/*=== the reminders ===*/

// UserToDo.dat of the settings folder, which is there. One that cannot be
// taken whole is kept as it is.
void load_reminders_file(const std::string &path, const file_content &file) {
  session_file &s = session().reminders;
  ar_per = 0;
  reminders_read got;
  std::vector<const bytes *> added;
  if (file.state == file_state::read) got = read_reminders(file.data, sizeof(reminder_record));
  if (!got.whole) {
    s.kept = kept_because::unusable;
    box(path, nullptr);
  } else if (!keep_unplaced(got.unplaced, added)) {
    s.kept = kept_because::unusable;   // they stay in the file, kept as it is; keep_unplaced said why
  } else {
    note_on_disk(s, &file.data);
    if (!got.unplaced.empty()) {
      // Saved without them at once, so that no later start finds them again.
      if (unwritten(write_noted(s, path, reminder_bytes()))) box(path, check_disk);
    }
  }
  for (const bytes *r : added) tell_unplaced(*r);
}

// The home folder's older file, into a new UserToDo.dat. A record the side
// file cannot take is never dropped: the old file, which is only ever read,
// still holds it, so no new file is made and the next start migrates again;
// this session's changes go beside the new file's name. false when old
// reminders could not be written to the new file.
bool migrate_old_reminders(const std::string &path, const std::string &old, const file_content &old_file) {
  session_file &s = session().reminders;
  const reminders_read got = read_reminders(old_file.data, legacy_reminder_bytes);
  if (!got.whole) box(old, nullptr);
  std::vector<const bytes *> added;
  if (!keep_unplaced(got.unplaced, added)) {
    console_error("%s: not migrated to %s, which would lose a reminder; the next start tries again\n",
                  console_path(old).c_str(), console_path(path).c_str());
    s.kept = kept_because::unusable;
    return true;
  }
  const write_result result = write_noted(s, path, reminder_bytes());
  for (const bytes *r : added) tell_unplaced(*r);
  if (result == write_failed) {
    box(path, check_disk);
  } else if (unwritten(result)) {   // no new file: start-up ends unless there was nothing to migrate
    report_unwritten(path);
    return ar_per == 0;
  }
  return true;
}

// The file the reminders come from: the settings folder's, else the home
// folder's older one, which a start would migrate. `record_bytes` gets its
// record's size.
file_content reminders_source(size_t &record_bytes) {
  record_bytes = sizeof(reminder_record);
  file_content file = read_user_file(settings_path("UserToDo.dat"));
  if (file.state != file_state::missing) return file;
  record_bytes = legacy_reminder_bytes;
  return read_user_file(std::string(user_path) + "UserToDo.dat");
}

// false only when old reminders could not be written to the new file.
bool load_reminders() {
  const std::string path = settings_path("UserToDo.dat");
  size_t record_bytes = 0;
  const file_content source = reminders_source(record_bytes);
  if (record_bytes == sizeof(reminder_record)) {
    load_reminders_file(path, source);
    return true;
  }
  session_file &s = session().reminders;
  note_on_disk(s, nullptr);
  ar_per = 0;
  const std::string old = std::string(user_path) + "UserToDo.dat";
  const file_content &old_file = source;
  if (old_file.state == file_state::unusable) box(old, nullptr);   // only ever read: nothing to keep
  if (old_file.state == file_state::read) return migrate_old_reminders(path, old, old_file);
  if (unwritten(write_noted(s, path, {0, 0}))) report_unwritten(path);
  return true;
}

/*=== the font choices ===*/

void load_fonts() {
  session_file &s = session().fonts;
  std::string path = settings_path("UserFonts.dat");
  default_fonts();
  file_content file = read_user_file(path);
  if (file.state == file_state::unusable) {
    console_error("%s\n", check_disk_console);
    s.kept = kept_because::unusable;
    box(path, check_disk);
    return;
  }
  if (file.state == file_state::read) {
    if (read_fonts(file.data)) {
      note_on_disk(s, &file.data);
    } else {
      s.kept = kept_because::unusable;
      box(path, nullptr);
    }
    return;
  }
  note_on_disk(s, nullptr);
  if (unwritten(write_noted(s, path, font_bytes()))) report_unwritten(path);
}

}   // namespace

}   // namespace user_files

/*=== loading ===*/

void load_notes_box() {
  std::string path = settings_path("NotesBox.dat");
  inpbox = 1;
  const user_files::file_content file = user_files::read_user_file(path);
  if (file.state == user_files::file_state::missing) {
    // Start-up goes on with the notes area either way. Another run's file
    // put at the name right after this one's stays, its choice for the
    // next start.
    if (write_file_whole(path, &inpbox, 4) == write_replaced) user_files::say_replaced(path);
    return;
  }
  if (file.state == user_files::file_state::read && file.data.size() >= 4) {
    memcpy(&inpbox, file.data.data(), 4);
    return;
  }
  console_error(
      "%s\n", user_files::check_disk_console);   // unreadable or too short: the flag keeps its default, the file stays
}

bool load_user_files() {
  user_files::session_files &files = user_files::session();
  files = {};
  user_files::load_notes();
  if (!user_files::load_reminders()) return false;
  user_files::load_fonts();
  // What the session starts from: a save writes only what differs from it.
  files.notes.held = user_files::notes_bytes();
  files.reminders.held = user_files::reminder_bytes();
  files.fonts.held = user_files::font_bytes();
  return true;
}

reminders_taken read_reminders_only() {
  size_t record_bytes = 0;
  const user_files::file_content file = user_files::reminders_source(record_bytes);
  ar_per = 0;
  switch (file.state) {
    case user_files::file_state::missing: return reminders_taken::whole;
    case user_files::file_state::unusable: return reminders_taken::unreadable;
    case user_files::file_state::read: break;
  }
  return user_files::read_reminders(file.data, record_bytes).whole ? reminders_taken::whole : reminders_taken::part;
}
