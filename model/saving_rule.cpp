// When and where a session's user file is saved. Two runs of one user may
// meet though the lock keeps them apart where it can (a home where no lock
// can be had, a lock file replaced while a run lives); this rule keeps every
// committed edit of each, at exit and at every save during the run:
// - A run writes a file only when what it holds differs from what it last
//   loaded or wrote there: an untouched run writes nothing. Bytes that the
//   older program left behind a file's end are no difference.
// - Two runs never save one file at once: a save holds the file's save
//   marker (see write_file_whole) from the making of its temporary file to
//   its rename.
// - Once its data is synced, right before the rename, the save looks at
//   the file again. When another run has written something else there since
//   this run last loaded or wrote it, the file stays as that run left it:
//   this session's version goes beside it, and the user is told once where.
// - A file that start-up could not take whole, or that stopped being a file
//   we may write, is kept the same way: never written over.
// What is left: a writer that takes no marker (another program, a build of
// ours from before the markers) that writes the file between that last
// look and the rename, a window of microseconds, is written over.
#include <algorithm>
#include <cstdio>
#include <functional>
#include "model/user_files_internal.h"

namespace user_files {

namespace {

session_files files;

/*=== reports ===*/

struct held_report {
  msg m;
  std::string path, second;
};
// While the exit step writes, reports wait here and are shown once every
// file is written.
std::vector<held_report> *held_reports = nullptr;

/*=== a session's version beside its file ===*/

// In name.session-YYYYMMDD-HHMMSS: one name for the whole session, written
// again by each later save; the first such save tells the user where. Until
// the session holds something other than what it last had in step with the
// file, nothing is written.
bool save_beside(const std::string &path, session_file &f, const bytes &data) {
  const bool changed_elsewhere = f.kept == kept_because::changed_elsewhere;
  if (f.copy.empty() && data == f.held) {
    printf(changed_elsewhere ? "%s: not saved, another run changed it and this one has nothing of its own to save\n"
                             : "%s: not saved, the file is kept as it was found at start-up\n",
           path.c_str());
    return true;
  }
  const bool first = f.copy.empty();
  const write_result written =
      first ? write_new_copy(path, ".session-", data, f.copy) : write_beside(f.copy, path, data);
  if (written != write_done) {
    box(f.copy, check_disk);
    if (first) f.copy.clear();
    return false;
  }
  printf(changed_elsewhere ? "%s: changed by another run, left as that run wrote it; this session's version is in %s\n"
                           : "%s: kept as it was found at start-up; this session's version is in %s\n",
         path.c_str(), f.copy.c_str());
  // The box gives both by their names alone, which its two lines always
  // hold; a path as long as a line would leave no room for the copy.
  if (first && changed_elsewhere)
    report_file(msg::changed_elsewhere, beside_text("", path), beside_text("", f.copy).c_str());
  else if (first) box(path, beside_text(keyb_gr ? "Αλλαγές: " : "Changes: ", f.copy).c_str());
  return true;
}

/*=== the saves ===*/

struct saved_file {
  const char *name;
  session_file session_files::*state;
  bytes (*content)();
  size_t (*end)(const bytes &file);   // the end of the part of a file that its reader takes
  const char *open_text;   // the box's advice when the file could not be made
  const char *write_text;   // ... when writing it failed
};

// Whether the file holds `data`: the part of it that its reader takes does.
// (The file is walked to its end only when it is longer: data as a file
// holds it ends where its reader stops.)
bool holds(const saved_file &file, const bytes &on_disk, const bytes &data) {
  if (on_disk.size() < data.size() || !std::equal(data.begin(), data.end(), on_disk.begin())) return false;
  return on_disk.size() == data.size() || file.end(on_disk) == data.size();
}

// The save's last look at the file, right before its rename: what another
// run wrote there since this run last loaded or wrote it, or something that
// is no longer a file we can read, is never written over. false leaves the
// file as it is: it holds the session's version already, or f.kept says
// why the version goes beside it.
bool last_look(const saved_file &file, const std::string &path, session_file &f, const bytes &data) {
  const file_content now = read_user_file(path);
  if (now.state == file_state::missing) return true;   // removed: nothing of anyone's is lost by making it anew
  if (now.state == file_state::read && holds(file, now.data, data)) {
    f.on_disk = now.data;
    f.held = data;
    return false;
  }
  if (now.state == file_state::unusable) {
    printf("%s: no longer a file that can be read, left as it is\n", path.c_str());
    f.kept = kept_because::unusable;
    f.held.clear();   // whatever the session holds goes beside it: the file holds nothing of it now
    return false;
  }
  if (!f.on_disk || now.data != *f.on_disk) {
    printf("%s: written by another run since this one read or wrote it, left as it is\n", path.c_str());
    f.kept = kept_because::changed_elsewhere;
    return false;
  }
  return true;
}

bool save_file(const saved_file &file) {
  session_file &f = files.*file.state;
  const std::string path = settings_path(file.name);
  const bytes data = file.content();
  const bool looked_after = f.kept == kept_because::none && f.known;   // start-up has seen the file
  if (looked_after && f.on_disk && holds(file, *f.on_disk, data)) return true;   // as this run last loaded or wrote it
  if (f.kept != kept_because::none) return save_beside(path, f, data);
  const std::function<bool()> look = [&] { return last_look(file, path, f, data); };
  write_plan plan;
  plan.one_save_at_a_time = true;
  if (looked_after) plan.last_look = &look;
  switch (write_to(target_of(path), data.data(), data.size(), plan)) {
    case write_done:
      f.known = true;
      f.on_disk = f.held = data;
      return true;
    case write_declined: return f.kept == kept_because::none || save_beside(path, f, data);
    case write_busy:
      // Another run's save of the file went on for the whole wait: that run
      // is changing it.
      printf("%s: another run was saving it, left as that run writes it\n", path.c_str());
      f.kept = kept_because::changed_elsewhere;
      return save_beside(path, f, data);
    case write_refused:
      // It stopped being a file we may write (a folder, a dangling link):
      // left alone from now on, and the session's version goes beside it.
      printf("%s: not a regular file, left as it is\n", path.c_str());
      f.kept = kept_because::unusable;
      f.held.clear();
      return save_beside(path, f, data);
    case write_no_temporary: box(path, file.open_text); return false;
    case write_failed: box(path, file.write_text); return false;
  }
  return false;
}

size_t reminders_file_end(const bytes &file) { return reminders_end(file, sizeof(reminder_record)); }

const saved_file notes_file = {"draftnotes.dat", &session_files::notes, notes_bytes,
                               notes_end,        check_disk_spaced,     check_disk_spaced};
const saved_file reminders_file = {"UserToDo.dat",     &session_files::reminders, reminder_bytes,
                                   reminders_file_end, check_disk_spaced,         check_disk_latin_o};
const saved_file fonts_file = {"UserFonts.dat", &session_files::fonts, font_bytes, fonts_end,
                               check_disk,      check_disk_latin_o};

}   // namespace

session_files &session() { return files; }

void note_on_disk(session_file &f, const bytes *content) {
  f.known = true;
  if (content) f.on_disk = *content;
  else f.on_disk.reset();
}

void report_file(msg m, const std::string &path, const char *second) {
  if (held_reports) {
    held_reports->push_back({m, path, second ? second : ""});
    return;
  }
  report_message(m, path.c_str(), second);
}

void box(const std::string &path, const char *second) { report_file(msg::file_failed, path, second); }

void report_unwritten(const std::string &path) {
  box(path, check_disk);
  puts(check_disk_console);
}

}   // namespace user_files

/*=== saving ===*/

bool save_notes_box_file() {
  const std::string path = settings_path("NotesBox.dat");
  if (write_file_whole(path, &inpbox, 4) == write_done) return true;
  user_files::box(path, user_files::check_disk);
  return false;
}
bool save_notes_file() { return user_files::save_file(user_files::notes_file); }
bool save_reminders_file() { return user_files::save_file(user_files::reminders_file); }
bool save_fonts_file() { return user_files::save_file(user_files::fonts_file); }

void save_user_files() {
  std::vector<user_files::held_report> reports;
  user_files::held_reports = &reports;
  save_notes_file();
  save_reminders_file();
  save_fonts_file();
  user_files::held_reports = nullptr;
  fflush(stdout);
  for (const auto &r : reports) user_files::report_file(r.m, r.path, r.second.empty() ? nullptr : r.second.c_str());
}

void user_files_reset_for_tests() { user_files::session() = {}; }
