// The settings folder and the user's files: the notes-area flag, the notes
// text, the personal reminders and the eight font choices. The sources of
// model/ that build them are listed in user_files_internal.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include "model/types.h"

// The kinds of a reminder, the values of reminder_record::reminder_kind.
enum : int16_t {
  fixed_date_reminder = 0,   // the same day and month every year
  movable_feast_reminder = 1,   // the date of movable feast movable_row (0..41) in each year
  mothers_day_reminder = 2,   // the second Sunday of May
  fathers_day_reminder = 3,   // the third Sunday of June
};

// One personal yearly reminder, stored as these 150 bytes in UserToDo.dat.
struct reminder_record {
  int16_t reminder_kind;   // one of the kinds above
  int16_t movable_row;   // row 0..41 of keort for kind 1, else 0
  day_month date;   // kinds 1..3: the feast's date in the first year
  uint16_t first_year;   // 2000..2500
  mytext text[70];   // at most 69 glyphs and 255
  mytext feast_name[70];   // the movable feast or the Mother's / Father's Day caption; empty for kind 0
  int16_t notice_days;   // 0..7
};
static_assert(sizeof(reminder_record) == 150, "reminder_record is stored byte for byte");
constexpr int legacy_reminder_bytes = 148;   // the older record: no days of notice
constexpr int max_reminders = 730;
constexpr int notes_max_glyphs = 60000;

// A record every use may trust, whatever file it came from: kind 0..3, feast
// row 0..41, a real day of its month (29 February included), first year
// 2000..2500, notice 0..7, both texts ended inside their fields. The loader
// keeps no other record, so a window or table is never indexed by one.
bool reminder_record_sound(const reminder_record &r);

extern int32_t inpbox;   // non-zero: the main window shows the notes area
extern mytext notes_str[60004];   // the notes text, ended by 255
extern int16_t ar_per;   // reminders in use, 0..730
extern reminder_record pers[max_reminders];
// ar_per held to 0..max_reminders, for a loop over pers.
inline int reminders_in_use() { return ar_per < 0 ? 0 : ar_per > max_reminders ? max_reminders : ar_per; }
extern int32_t notes_font, eortes_font, names_font, ponom_font, eortologio_font, pagkosm_font, personal_font,
    mobeort_font;   // font slots 0..47

/*=== start-up ===*/
// The settings folder (and TMP with a new one, both private: 0700); false,
// after its console line, when it cannot be made or exists but cannot be
// read. A folder that another start made meanwhile is found. Takes the
// lock that keeps a user to one run at a time (on the file kalvento.lock in
// it and on the folder itself, held until the process ends); then removes
// the temporary files that an interrupted save (a killed program) left in
// it. When another run of the user's holds the lock, nothing is removed,
// and another_run_holds_settings() tells it: that run's files are its own,
// and this one must write nothing.
bool make_settings_folder();
bool another_run_holds_settings();
std::string settings_path(const char *name);   // user_path + ".KALV_SETTINGS/" + name
// A descriptor closed with its holder (-1: none).
struct fd_holder {
  int fd;
  explicit fd_holder(int descriptor) : fd(descriptor) {}
  fd_holder(const fd_holder &) = delete;
  fd_holder &operator=(const fd_holder &) = delete;
  ~fd_holder();
};
// A folder opened to work in, closed with the holder. fd is -1 when it
// could not be opened; `refused` says that something other than a folder of
// the user's stands at its name (a symbolic link, to anywhere; a file; a
// folder another user owns), which is then neither followed nor used.
struct own_folder {
  int fd = -1;
  bool refused = false;
  own_folder() = default;
  own_folder(own_folder &&other) noexcept;
  own_folder &operator=(own_folder &&) = delete;
  ~own_folder();
};
// The settings folder's TMP, where the notes editor keeps its undo files,
// opened as a folder of the user's (never through a link at its name).
// With make_when_missing it is made (private) first when nothing stands
// there, so that a settings folder made before it existed gets one too.
own_folder open_settings_tmp_folder(bool make_when_missing);
// NotesBox.dat into inpbox; a first start writes it (another run's file
// put at its name right after that, a rename NFS answered ENOENT, stays).
void load_notes_box();
// draftnotes.dat, UserToDo.dat and UserFonts.dat, migrating the older files
// of the home folder. false only when old reminders could not be converted.
//
// User files are opened without blocking and must be regular files (through
// a symbolic link too): a FIFO, a device, a folder, a dangling link or an
// unreadable file is reported with message 6 and its path and kept as it is.
// Each file is read up to the end its format gives: the notes text to its
// ending 255, the reminders to their count's records, the font choices to
// the eighth. What lies behind is ignored, as the older program, which wrote
// its files without cutting them, left its old bytes there. A reminders file
// with a short count, a count outside 0..730, fewer whole records than its
// count or a counted record that is not sound (left out of the session), or
// a font file shorter than its eight choices or with one out of range, is
// reported and kept: the session starts from what could be taken, and the
// file is never written over (see the saves below). A notes file whose text
// loses bytes in reading (bytes the notes cannot hold, more than 60,000
// glyphs) is copied whole beside itself first
// (draftnotes.dat.orig-YYYYMMDD-HHMMSS) and the report names the copy; the
// notes file is then saved as usual.
// A reminder text (or feast name) that fills its 70 bytes without its 255
// gets one in its last byte: the record is used, and the file is reported
// and kept as a damaged one.
// A reminder on a movable feast goes to its feast's row now, found by the
// feast's title that the record keeps, whichever numbering of the movable
// rows wrote it; the next save writes the new row. A reminder on a feast the
// table no longer has is kept whole in UserToDo.dat.unplaced beside
// UserToDo.dat (added to what that file holds), the user is told which one
// in a box, once, and UserToDo.dat is saved without it at once. When the
// side file cannot take it, UserToDo.dat is kept as a damaged one is; when
// the reminders come from the home folder's older file, no new UserToDo.dat
// is made then (the old file keeps the record, and the next start tries
// again), and the session's changes are saved beside its name. Another
// run's side file put in place right after this run's (a rename NFS
// answered ENOENT, its reply lost) is read again for what it lacks.
// A file start-up writes (a first start's, a migrated one, UserToDo.dat
// without such reminders) whose rename NFS made though its reply was lost,
// with another run's file put at the name right after it, is left as that
// run wrote it: the console says so, and the session's changes go beside
// it as beside any file another run changed.
// Reading needs the Greek letter table.
bool load_user_files();

// The reminders into ar_per and pers as load_user_files takes them (from
// UserToDo.dat, or from the home folder's older file where there is none
// yet), with nothing written, locked, moved or told: for a reader beside a
// running window. Reminders on a feast the table no longer has are left
// out. `part`: the file is damaged, and only what could be taken is held;
// `unreadable`: none could be (ar_per is 0).
enum class reminders_taken { whole, part, unreadable };
reminders_taken read_reminders_only();

/*=== saving ===*/
// One call per file, for the exit step and for the windows that save as
// they go (the reminder windows after every commit, the notes editor when
// it closes). Each writes what the program holds now (notes_str; ar_per and
// pers; the eight font choices) through the safe writer below, and reports a
// failure with message 6 and the path.
//
// A file is written only when what the program holds differs from what this
// run last loaded or wrote there, as its reader takes it (bytes the older
// program left behind its end, a notes text without its ending 255, the
// empty text as one 255 or none are no difference): an untouched session
// writes nothing. A save holds the file's save marker
// (user_files_internal.h), and right before the rename the file is read
// again: when another run wrote something else there meanwhile, it is not
// written over; what the session holds is saved beside it, in
// name.session-YYYYMMDD-HHMMSS (one name for the whole session, written again
// by each later save), and the user is told where (message changed_elsewhere).
// So it is when another run's file stands at the name right after the rename
// (NFS answered it ENOENT, its reply lost, and another run saved meanwhile).
// The same happens to a file that start-up reported and kept (message 6), and
// to one that can no longer be read or written in place (it became a folder,
// its link now dangles); a session that changed nothing of its own writes no
// copy. A save that found another run's save under way for its whole wait, or
// had its marker taken, goes beside the file the same way (message
// save_held_elsewhere; where no lock can be had, one that found a marker not
// five minutes old, another run's save or a killed save's: save_marker_recent;
// one whose marker's place holds something not this run's to clear:
// save_blocked, which names it), and so does a save of a file that does not
// open for writing (the user made it read-only: message file_read_only),
// which is left as it is; but the file is not given up: the next save tries
// it again. The user is told once for each of these reasons, and again once
// a save has reached the file since. A save that fails (a full disk, too
// many open files, a read-only disk, where no marker, temporary file or
// copy can be made) is told with message 6 and the disk's advice. A save
// made while the program quits (a box would close as it opens) keeps its
// box for the exit step, and starts the quit's one wait for other runs'
// saves, which the exit step shares; a file whose save failed there is
// tried again by the exit step, and its failure told once, or not at all
// when the exit step's try has it on disk.
//
// true when what the program holds is on disk, in the file or beside it.
// NotesBox.dat has no kept form and is not written at exit: the main window
// writes inpbox with save_notes_box_file when the user switches the notes
// area, the user's latest choice. That save does not wait for another run's
// save of the file (the window would freeze): the choice is then kept and
// written by the exit step, which tells the user when it cannot either:
// message notes_area_unsaved when the marker stayed held,
// notes_area_blocked (naming it) when what stands at the marker's name is
// not this run's to clear, and the disk's box alone when the write failed.
// A NotesBox.dat that does not open for writing is left as it is, and
// message notes_area_read_only says so (at the switch, or at exit). So is
// another run's NotesBox.dat that stands at the name right after the
// rename (NFS answered it ENOENT, its reply lost): that run's later choice
// stays, message notes_area_changed_elsewhere says so, and the exit step
// does not write over it. The choice never goes beside the file: it is
// what the window shows, and the menu makes it again.
bool save_notes_box_file();
bool save_notes_file();
bool save_reminders_file();
bool save_fonts_file();
// The exit step: the three saves above, in this order, and a notes-area
// choice still to write. Every write is done before any failure is shown, so
// a box left open (until a quit request closes it) never holds back the
// files after it. The saves of the quit share one wait for other runs' saves
// (the notes editor's as the quit closed it among them), and a file whose
// marker could not be had in it is not tried again.
void save_user_files();
// For the tests, whose sessions follow each other in one process: the next
// saves start as in a new session that kept no file.
void user_files_reset_for_tests();

/*=== the safe writer ===*/
enum write_result {
  write_done = 0,
  write_no_temporary,   // no temporary file could be made beside the target
  write_failed,   // writing, syncing or renaming failed; the old file is whole
  write_refused,   // the path is not a regular file, nor a link to one: left alone
  write_read_only,   // the file does not open for writing, as its owner may not write it (made read-only): left alone
  write_not_permitted,   // the file does not open for writing for this user, though its owner may write it (another
                         // user's file, a read-only mount of the file): left alone
  write_not_opened,   // the file does not open for writing for another reason (too many open files): left alone
  write_busy,   // another run's save of the user file held its marker for the whole wait, or
                // took it from this save, or the marker's place holds what is not ours to clear: left alone
  write_declined,   // the save's last look before the rename left the file as it is
  write_replaced,   // the rename was made, but another file stands at the name now (a rename
                    // that NFS made though its reply was lost, another run's save after it)
  write_in_settings,   // a document that would go into the settings folder or its TMP: left alone
};
// What the writer writes, which decides which leftovers of killed saves it
// clears first, and the mode of a file it makes new.
enum class write_place {
  settings,   // a user file: start-up clears the settings folder of
              // leftovers by their names; a new one is private (0600),
              // nobody else's business
  document,   // the user's document, report or picture: first the target's
              // folder is cleared of leftovers; a new one gets 0666 less the
              // umask, as any editor makes it
};
// Writes data to path through a synced temporary file that is renamed over
// it. Through a symbolic link the link's target is written (the temporary
// file made beside the target), so settings kept in a synced folder stay
// linked. The file keeps its own permissions; a new file gets those of its
// place. A file that does not open for writing is left as it is: one whose
// owner may not write it (the user made it read-only), write_read_only;
// one that does not open for this user though its owner may write it
// (another user's, a read-only mount of the file), write_not_permitted. On
// a read-only disk no temporary file can be made beside it:
// write_no_temporary.
// Its permissions, and whether it opens, are taken as the write goes ahead
// (after another run's save of it was waited for), so a change the user
// made meanwhile holds.
//
// The temporary file is "." + the name + ".kalv-tmp-" + six letters or
// digits (upper or lower case) beside the target, the name cut short when
// that would pass the longest file name, so a name of any length can be
// saved. It stays locked until it has been renamed. A user file's save
// (write_place::settings) holds the file's save marker: a save of that file
// by another run is waited for (three seconds at most, else write_busy).
write_result write_file_whole(const std::string &path, const void *data, size_t size,
                              write_place place = write_place::settings);
// A text handed to the writer in pieces, so that a long one is never held
// whole: the source gives each piece in turn to `put`, which writes it and
// answers false once a piece could not be written; the source then gives
// no more and answers false, as it does when it cannot make its text. The
// writer may call the source again, and it must give the same text each
// time (see write_document_file).
using text_sink = std::function<bool(const void *data, size_t size)>;
using text_source = std::function<bool(const text_sink &put)>;
// A buffer as a source of one piece; it must outlive the source.
text_source whole_text(const void *data, size_t size);
// A document of the user's (the monthly report, the year table's picture,
// the notes saved as a document, the command line's export), written as
// write_file_whole writes one (write_place::document), but never into the
// settings folder or its TMP, which hold the program's own files: a path
// that is, or leads to, a file there (by its links, "..", another mount of
// the home folder) is left alone (write_in_settings). A rename that NFS
// made though its reply was lost, with another file put at the name right
// after it (write_replaced), leaves that file as it is: the document is
// written again beside it, where the name's links lead, the source called a
// second time, under a name that replaces nothing, its own with -2, -3 ...
// -99 before the extension ("Φεβ.2024-2.txt"). A name too long for the
// number (254 or 255 bytes) is cut short before it, never inside a UTF-8
// letter, and `path` is the name written. A rename there that NFS made
// though its reply was lost is found made. write_document_file says
// nothing; save_document tells the window's console.
struct document_written {
  write_result result = write_failed;   // write_done: the document is in `path`
  std::string path;   // the name asked for, or the new name beside it
  std::string target;   // the file the name asked for leads to through its links (the name itself without one)
  // Another file took the target's name right after the save: the document
  // is in the new name, or (with write_replaced) could not be written there
  // and is on the disk nowhere.
  bool beside = false;
  // The errno of the step that failed (a refused link's reason, ENOSPC,
  // EPERM, another user's file's EACCES ...); 0 when the document was
  // written, or when no errno tells why not (a file of another kind, one
  // the user made read-only, one in the settings folder).
  int error = 0;
};
document_written write_document_file(const std::string &path, const text_source &text);
document_written write_document_file(const std::string &path, const void *data, size_t size);
// A document of the window's, written by write_document_file: one that
// went beside its name is told on the console's standard error (a
// warning), where it is, or that it is nowhere. The window's box is the
// caller's.
document_written save_document(const std::string &path, const void *data, size_t size);
// A file named on the command line (--ics -o FILE), written as
// write_document_file writes a document, but where the name is, or leads
// to, a character device, a pipe or a FIFO (/dev/null, a terminal,
// /dev/stdout, whose link /proc/self/fd/1 may name a pipe that has no
// path), the text goes there directly, as `sort -o` writes it: the name is
// opened for writing (a FIFO's open waits for its reader) and written
// piece by piece, and nothing is made or renamed.
document_written write_named_output(const std::string &path, const text_source &text);
// From now on a quit signal (SIGINT, SIGTERM, SIGHUP) removes the
// temporary file that a write has made and not yet renamed, and ends the
// process by that signal's default action, as GNU sort does with its
// temporary files: a stopped export leaves no file of hundreds of MB. A
// signal ignored when the process started (nohup) stays ignored. For the
// command line only: the window takes these signals as quits
// (bgi_catch_quit_signals), and its saves end as saves do.
void remove_temporary_at_quit_signals();
// A file of the program's own (an undo file) called `name` in a folder
// opened with open_settings_tmp_folder: written through a synced temporary
// file as above, but only over a regular file or nothing (a link, a FIFO, a
// folder there: write_refused); the folder is first cleared of leftovers; a
// new one is private (0600).
write_result write_scratch_file(const own_folder &folder, const std::string &name, const void *data, size_t size);
// Removes from the folder the temporary files that saves killed midway
// left, and nothing else: a name of exactly the writer's temporary form,
// a regular file (a link is not followed) of the user's, that no save holds
// locked and that has not changed for five minutes (where no lock can be
// had to tell, the five minutes alone); a save marker by its own rule.
// Start-up runs it on the Documents and Pictures folders it found; a
// document save on the folder it writes into.
void remove_stale_temporaries(const std::string &folder);
