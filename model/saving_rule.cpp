// When and where a session's user file is saved. Two runs of one user may
// meet though the lock keeps them apart where it can (a home where no lock
// can be had, a lock file replaced while a run lives); this rule keeps every
// committed edit of each, at exit and at every save during the run:
// - A run writes a file only when what it holds differs from what it last
//   loaded or wrote there, as the file's reader takes it: an untouched run
//   writes nothing. Bytes that the older program left behind a file's end
//   are no difference, nor notes without their ending 255, nor the empty
//   notes as one 255 or none.
// - A save holds the file's save marker, which keeps other runs' saves of
//   it apart (the marker's life, and what remains, is described where it
//   is declared, in user_files_internal.h).
// - Once its data is synced, right before the rename, the save looks at
//   the file again. When another run has written something else there since
//   this run last loaded or wrote it, the file stays as that run left it:
//   this session's version goes beside it, and the user is told where.
// - A file that start-up could not take whole, or that stopped being a file
//   we may write, is kept the same way: never written over.
// - A save that could not hold the marker (another run's save under way for
//   the whole wait, or a marker taken from it) goes beside the file too, but
//   only this once: the next save tries the file again. Once a save has
//   reached the file, the next that goes beside it is told again.
// - A file that does not open for writing (the user made it read-only) is
//   not replaced: its save goes beside it, with a box that says it is
//   read-only, and the next save tries the file again. So the exit's save,
//   which has no next one, loses nothing either. On a read-only disk no
//   marker, temporary file or copy can be made, so nothing can be kept
//   beside the file: the save fails with the disk's box, the advice a disk
//   that the system made read-only after errors needs too.
// - A rename that NFS answered ENOENT (its reply lost) while another run's
//   file stands at the name is what it is: another run wrote the file after
//   this one, and the session's version goes beside it.
// - The saves of one quit (the notes editor's as the quit closes it, then
//   the exit step's) share one wait for other runs' saves, and a file whose
//   marker could not be had in it is not tried again in that quit. A file
//   whose save fails is tried again by the quit's later save: its failure
//   is told once, by the last try, and not at all when that try has it on
//   disk.
#include <cstdio>
#include <functional>
#include "bgi/graphics.h"
#include "model/text.h"
#include "model/user_files_internal.h"

namespace user_files {

namespace {

session_files files;

/*=== reports ===*/

struct held_report {
  msg m;
  std::string path, second;
  const session_file *failed = nullptr;   // the failed save of this file (the disk's box)
};
// While the exit step writes, reports wait here and are shown once every
// file is written.
std::vector<held_report> *held_reports = nullptr;
// A save made while the program quits (the notes editor closing as the
// window closes or a SIGTERM ends the run) could show no box: the quit
// closes each as it opens. Its reports wait here for the exit step, which
// shows them with its own once the quit has done its work.
std::vector<held_report> quit_reports;
// The end of the one wait for other runs' saves that the saves of one quit
// share (program clock): set by the first save made once the quit is asked
// (the notes editor's, closed by it), else by the exit step; 0 outside a
// quit.
uint64_t quit_wait_until = 0;
// A notes-area choice that is still to be written (NotesBox.dat's marker
// was held when the user made it).
bool notes_box_pending = false;

// A save of the file that failed. The saves of a quit (the notes editor's
// as the quit closes it, then the exit step's) each try the file: its
// failure is told once, by the last try, and not at all once a later try
// has it on disk (forget_failure). Outside a quit each try is told.
void tell_failure(const session_file &f, const std::string &path, const char *advice) {
  if (!held_reports) {
    box(path, advice);
    return;
  }
  std::erase_if(*held_reports, [&f](const held_report &r) { return r.failed == &f; });
  held_reports->push_back({msg::file_failed, path, advice, &f});
}

void forget_failure(const session_file &f) {
  if (held_reports) std::erase_if(*held_reports, [&f](const held_report &r) { return r.failed == &f; });
}

/*=== a session's version beside its file ===*/

// What the console says of a version saved beside its file, and of one that
// needed no copy; for a save that could not hold the file's marker, why.
struct beside_lines {
  const char *saved;   // before the copy's path
  const char *nothing;
  const char *busy = nullptr;
};
beside_lines lines_for(beside_because why) {
  constexpr const char *next_time_saved =
      "not saved in place this time, the next save tries it again; this session's version is in ";
  constexpr const char *next_time_nothing = "not saved this time, and this run has nothing of its own to save";
  switch (why) {
    case beside_because::changed_elsewhere:
      return {"changed by another run, left as that run wrote it; this session's version is in ",
              "not saved, another run changed it and this one has nothing of its own to save"};
    case beside_because::save_held:
      return {next_time_saved, next_time_nothing,
              "another run was saving it at the same moment, left as that run writes it"};
    case beside_because::marker_recent:
      return {next_time_saved, next_time_nothing,
              "its save marker is another run's save or what a killed save left, which no lock here tells apart "
              "(a killed save's is cleared after five minutes), left as it is"};
    case beside_because::marker_blocked:
      return {next_time_saved, next_time_nothing, "its save marker's place is taken, left as it is"};
    case beside_because::read_only:
      return {"read-only, left as it is; the next save tries it again; this session's version is in ",
              "read-only, left as it is; this run has nothing of its own to save"};
    default:
      return {"kept as it was found at start-up; this session's version is in ",
              "not saved, the file is kept as it was found at start-up"};
  }
}

// The box that tells where the session's version went, and why. It gives
// the files by their names alone, which its two lines always hold; a path as
// long as a line would leave no room for the copy.
void tell_beside(beside_because why, const std::string &path, const std::string &copy, const std::string &obstacle) {
  const std::string file = beside_text("", path), beside = beside_text("", copy);
  switch (why) {
    case beside_because::changed_elsewhere: report_file(msg::changed_elsewhere, file, beside.c_str()); break;
    case beside_because::save_held: report_file(msg::save_held_elsewhere, file, beside.c_str()); break;
    case beside_because::marker_recent: report_file(msg::save_marker_recent, file, beside.c_str()); break;
    case beside_because::marker_blocked:
      report_file(msg::save_blocked, beside_text("", obstacle), beside.c_str());
      break;
    case beside_because::read_only: report_file(msg::file_read_only, file, beside.c_str()); break;
    default: box(path, beside_text(keyb_gr ? "Αλλαγές: " : "Changes: ", copy).c_str());
  }
}

// The console names in full what stands at a marker's name and is not this
// run's to clear: the box has room for its name alone.
void say_obstacle(const std::string &path, const std::string &obstacle) {
  console_error("%s: %s stands where its save marker goes, and is not this run's to remove\n",
                console_path(path).c_str(), console_path(obstacle).c_str());
}

// In name.session-YYYYMMDD-HHMMSS: one name for the whole session, written
// again by each later save. The user is told once for each reason until a
// save reaches the file: the next that goes beside it then is told again.
// Until the session holds something other than what it last had in step
// with the file, nothing is written.
bool save_beside(const std::string &path, session_file &f, const bytes &data, beside_because why,
                 const std::string &obstacle = {}) {
  const beside_lines lines = lines_for(why);
  if (f.copy.empty() && data == f.held) {
    console_error("%s: %s\n", console_path(path).c_str(), lines.nothing);
    return true;
  }
  const bool first = f.copy.empty();
  const write_result written =
      first ? write_new_copy(path, ".session-", data, f.copy) : write_beside(f.copy, path, data);
  if (written != write_done) {
    tell_failure(f, first ? path : f.copy, check_disk);   // a copy the user was never told of is no name to give
    if (first) f.copy.clear();
    return false;
  }
  console_error("%s: %s%s\n", console_path(path).c_str(), lines.saved, console_path(f.copy).c_str());
  if (why == beside_because::marker_blocked) say_obstacle(path, obstacle);
  if (f.told != why) tell_beside(why, path, f.copy, obstacle);
  f.told = why;
  return true;
}

beside_because beside_for(kept_because kept) {
  return kept == kept_because::changed_elsewhere ? beside_because::changed_elsewhere : beside_because::unusable;
}

// Why a save that could not hold the file's marker goes beside it.
beside_because beside_for(marker_taken busy) {
  switch (busy) {
    case marker_taken::recent: return beside_because::marker_recent;
    case marker_taken::stuck: return beside_because::marker_blocked;
    default: return beside_because::save_held;
  }
}

/*=== the saves ===*/

struct saved_file {
  const char *name;
  session_file session_files::*state;
  bytes (*content)();
  // Whether a file holds content() as its reader takes it (bytes behind
  // its end, another form of the same text, are no difference).
  bool (*holds)(const bytes &file, const bytes &data);
  const char *open_text;   // the box's advice when the file could not be made or opened for writing
  const char *write_text;   // ... when writing it failed
};

// The save's last look at the file, right before its rename: what another
// run wrote there since this run last loaded or wrote it, or something that
// is no longer a file we can read, is never written over. false leaves the
// file as it is: it holds the session's version already, or f.kept says
// why the version goes beside it.
bool last_look(const saved_file &file, const std::string &path, session_file &f, const bytes &data) {
  const file_content now = read_user_file(path);
  if (now.state == file_state::missing) return true;   // removed: nothing of anyone's is lost by making it anew
  if (now.state == file_state::read && file.holds(now.data, data)) {
    f.on_disk = now.data;
    f.held = data;
    return false;
  }
  if (now.state == file_state::unusable) {
    console_error("%s: no longer a file that can be read, left as it is\n", console_path(path).c_str());
    f.kept = kept_because::unusable;
    f.held.clear();   // whatever the session holds goes beside it: the file holds nothing of it now
    return false;
  }
  if (!f.on_disk || now.data != *f.on_disk) {
    console_error("%s: written by another run since this one read or wrote it, left as it is\n",
                  console_path(path).c_str());
    f.kept = kept_because::changed_elsewhere;
    return false;
  }
  return true;
}

bool save_now(const saved_file &file) {
  session_file &f = files.*file.state;
  const std::string path = settings_path(file.name);
  const bytes data = file.content();
  const bool looked_after = f.kept == kept_because::none && f.known;   // start-up has seen the file
  if (looked_after && f.on_disk && file.holds(*f.on_disk, data)) return true;   // as this run last loaded or wrote it
  if (f.beside_at_quit && *f.beside_at_quit == data) return true;   // its marker could not be had in this quit
  if (f.kept != kept_because::none) return save_beside(path, f, data, beside_for(f.kept));
  const std::function<bool()> look = [&] { return last_look(file, path, f, data); };
  marker_taken busy = marker_taken::held;
  std::string obstacle;
  write_plan plan;
  plan.one_save_at_a_time = true;
  plan.wait_until = quit_wait_until ? quit_wait_until : bgi_ticks() + save_marker_wait_ms;
  plan.busy = &busy;
  plan.obstacle = &obstacle;
  if (looked_after) plan.last_look = &look;
  switch (write_to(target_of(path), data.data(), data.size(), plan).result) {
    case write_done:
      f.known = true;
      f.on_disk = f.held = data;
      f.told = beside_because::none;
      return true;
    case write_declined:
      if (f.kept != kept_because::none) return save_beside(path, f, data, beside_for(f.kept));
      f.told = beside_because::none;   // the file holds the session's version
      return true;
    case write_busy: {
      // Another run is saving the file (or may be), or something we may not
      // clear stands where its marker goes: this save goes beside it, and
      // the next one tries the file again, but for the rest of a quit.
      const beside_because why = beside_for(busy);
      console_error("%s: %s\n", console_path(path).c_str(), lines_for(why).busy);
      const bool saved = save_beside(path, f, data, why, obstacle);
      if (saved && quit_wait_until) f.beside_at_quit = data;
      return saved;
    }
    case write_refused:
      // It stopped being a file we may write (a folder, a dangling link):
      // left alone from now on, and the session's version goes beside it.
      console_error("%s: not a regular file, left as it is\n", console_path(path).c_str());
      f.kept = kept_because::unusable;
      f.held.clear();
      return save_beside(path, f, data, beside_because::unusable);
    case write_replaced:
      // Another run's save put its file in place right after this one's
      // rename: it stays, as at the last look.
      say_replaced(path);
      f.kept = kept_because::changed_elsewhere;
      return save_beside(path, f, data, beside_because::changed_elsewhere);
    case write_read_only:
    case write_not_permitted:
      // Left as it is, but not given up: the user may make it writable.
      return save_beside(path, f, data, beside_because::read_only);
    case write_no_temporary:
    case write_not_opened:
    case write_in_settings:   // a document's, never a user file's
      tell_failure(f, path, file.open_text);
      return false;
    case write_failed: tell_failure(f, path, file.write_text); return false;
  }
  return false;
}

// The quit's one wait starts with its first save.
void start_quit_wait() {
  if (!quit_wait_until) quit_wait_until = bgi_ticks() + save_marker_wait_ms;
}

// A save while the program quits keeps its reports for the exit step, and
// starts the quit's one wait.
bool save_file(const saved_file &file) {
  const bool quitting = !held_reports && bgi_quit_requested();
  if (quitting) held_reports = &quit_reports;
  if (quitting) start_quit_wait();
  const bool saved = save_now(file);
  if (saved) forget_failure(files.*file.state);
  if (quitting) held_reports = nullptr;
  return saved;
}

// NotesBox.dat, waiting for another run's save of it until `wait_until`.
// When its marker cannot be had, the choice is kept for the exit step,
// which tries again (`at_exit`: this is that try) and then tells the user
// why it stays unwritten: a save held the marker, or what stands at the
// marker's name must be removed. A file that does not open for writing is
// told at once, by the box that says it is read-only, and not tried again;
// so is another run's file that its save put in place right after this
// one's rename (a rename NFS answered ENOENT): that run's choice is the
// later one and stays, as any file another run wrote does. A failure of
// the disk is told by the disk's box alone. The choice never goes beside
// the file: it is what the window shows, and the menu makes it again.
bool write_notes_box(uint64_t wait_until, bool at_exit) {
  const std::string path = settings_path("NotesBox.dat");
  marker_taken busy = marker_taken::held;
  std::string obstacle;
  write_plan plan;
  plan.one_save_at_a_time = true;
  plan.wait_until = wait_until;
  plan.busy = &busy;
  plan.obstacle = &obstacle;
  switch (write_to(target_of(path), &inpbox, 4, plan).result) {
    case write_done: notes_box_pending = false; return true;
    case write_busy: break;
    case write_read_only:
    case write_not_permitted:
      notes_box_pending = false;
      console_error("%s: read-only, left as it is; the notes area's choice is not written\n",
                    console_path(path).c_str());
      report_file(msg::notes_area_read_only, "NotesBox.dat", nullptr);
      return false;
    case write_replaced:
      notes_box_pending = false;
      console_error(
          "%s: written by another run right after this one wrote it, left as it is; the notes area's choice is "
          "not written\n",
          console_path(path).c_str());
      report_file(msg::notes_area_changed_elsewhere, "NotesBox.dat", nullptr);
      return false;
    default: box(path, check_disk); return false;
  }
  notes_box_pending = true;
  const beside_because why = beside_for(busy);
  console_error("%s: %s; the notes area's choice is %s\n", console_path(path).c_str(), lines_for(why).busy,
                at_exit ? "not written" : "written at exit");
  if (why == beside_because::marker_blocked) say_obstacle(path, obstacle);
  if (!at_exit) return true;
  if (why == beside_because::marker_blocked) report_file(msg::notes_area_blocked, beside_text("", obstacle), nullptr);
  else report_file(msg::notes_area_unsaved, "NotesBox.dat", nullptr);
  return false;
}

// The quit's saves are done: the next (in a test's next session) wait anew.
void end_quit() {
  quit_wait_until = 0;
  for (session_file *f : {&files.notes, &files.reminders, &files.fonts}) f->beside_at_quit.reset();
}

const saved_file notes_file = {"draftnotes.dat", &session_files::notes, notes_bytes,
                               notes_file_holds, check_disk_spaced,     check_disk_spaced};
const saved_file reminders_file = {"UserToDo.dat",       &session_files::reminders, reminder_bytes,
                                   reminders_file_holds, check_disk_spaced,         check_disk_latin_o};
const saved_file fonts_file = {"UserFonts.dat", &session_files::fonts, font_bytes, fonts_file_holds,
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

void say_replaced(const std::string &path) {
  console_error("%s: written by another run right after this one wrote it, left as it is\n",
                console_path(path).c_str());
}

void report_unwritten(const std::string &path) {
  box(path, check_disk);
  console_error("%s\n", check_disk_console);
}

}   // namespace user_files

/*=== saving ===*/

// No wait for another run's save: the window would freeze meanwhile.
bool save_notes_box_file() { return user_files::write_notes_box(0, false); }
bool save_notes_file() { return user_files::save_file(user_files::notes_file); }
bool save_reminders_file() { return user_files::save_file(user_files::reminders_file); }
bool save_fonts_file() { return user_files::save_file(user_files::fonts_file); }

void save_user_files() {
  std::vector<user_files::held_report> reports = std::move(user_files::quit_reports);
  user_files::quit_reports.clear();
  user_files::held_reports = &reports;
  user_files::start_quit_wait();
  save_notes_file();
  save_reminders_file();
  save_fonts_file();
  if (user_files::notes_box_pending) user_files::write_notes_box(user_files::quit_wait_until, true);
  user_files::end_quit();
  user_files::held_reports = nullptr;
  for (const auto &r : reports) user_files::report_file(r.m, r.path, r.second.empty() ? nullptr : r.second.c_str());
}

void user_files_reset_for_tests() {
  user_files::session() = {};
  user_files::quit_reports.clear();
  user_files::end_quit();
  user_files::notes_box_pending = false;
}
