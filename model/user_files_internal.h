// What the user-file sources of model/ share among themselves; nothing
// outside model/ includes this. Each concern has a file of its own:
//
//   user_file_formats.cpp     reading a user file; the notes, reminder and font formats
//   movable_titles.cpp        every title a movable feast has had, for reminders of older files
//   temporary_files.cpp       temporary files: their names, making one locked, renames that replace nothing,
//                             the one a quit signal removes
//   safe_writer.cpp           writing a file whole through a synced temporary file
//   save_marker.cpp           the save marker: one save of a user file at a time
//   stale_temporaries.cpp     the clean-up of what killed saves left
//   copies_beside.cpp         copies written beside a user file
//   unplaced_reminders.cpp    UserToDo.dat.unplaced, reminders on feasts the table lost
//   settings_folder.cpp       the settings folder and its TMP
//   run_lock.cpp              one run per user; opening a file to lock it
//   user_files.cpp            loading the user files at start-up
//   saving_rule.cpp           when and where a session's file is saved
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "model/program.h"
#include "model/user_files.h"

namespace user_files {

using bytes = std::vector<unsigned char>;

/*=== texts ===*/

inline constexpr const char *check_disk_console = "Προτείνεται ο έλεγχος του δίσκου..!!";
inline constexpr const char *check_disk_spaced = "Προτείνεται ο έλεγχος του δίσκου !!";
inline constexpr const char *check_disk = "Προτείνεται ο έλεγχος του δίσκου!";
// With a Latin o: the exit's write errors.
inline constexpr const char *check_disk_latin_o = "Προτείνεται o έλεγχος του δίσκου!";

// The files of the settings folder that hold the user's data.
inline constexpr const char *user_file_names[] = {"NotesBox.dat", "draftnotes.dat", "UserToDo.dat", "UserFonts.dat"};

/*=== reports (saving_rule.cpp) ===*/

// A box about a file: catalogue message m, the file's path (or its name), a
// second text or none. While the exit step writes, the boxes wait and are shown once every
// file is written (see save_user_files).
void report_file(msg m, const std::string &path, const char *second);
// report_file(msg::file_failed, ...): a file missing or unusable.
void box(const std::string &path, const char *second);
// A new file that could not be written: the box with the disk advice, then
// the console line.
void report_unwritten(const std::string &path);
// The console line of a save whose rename was made, with another run's file
// put at the name right after it (write_replaced): that file stays.
void say_replaced(const std::string &path);

/*=== reading a user file (user_file_formats.cpp) ===*/

enum class file_state {
  missing,   // no entry of that name
  read,   // a regular file, read whole
  unusable,   // there, but not a regular file we could read whole
};
struct file_content {
  file_state state = file_state::unusable;
  bytes data;
};
// Opens only a regular file (or a link to one), without blocking: a FIFO in
// a file's place would block an ordinary open.
file_content read_user_file(const std::string &path);

/*=== the formats (user_file_formats.cpp) ===*/

// Each reader stops at the end its format gives and ignores what lies
// behind it: the older program opened its files for writing without cutting
// them, so a file whose new content was shorter than its old one kept the
// old bytes there. The *_file_holds functions say whether a file holds what
// a session holds (data, as the *_bytes functions form it) as its reader
// takes it: a session that holds that has nothing to write there.

void set_default_notes();   // "Σημειώσεις..."
// Reads a notes file into notes_str; true when reading lost something
// (bytes without a glyph, glyphs beyond the 60,000).
bool read_notes(const bytes &file);
bytes notes_bytes();   // notes_str as the file holds it
// Reading the file gives the text and loses nothing: the empty text is in a
// file of 255 255, of one 255 or of nothing, a text in one without its
// ending 255 too.
bool notes_file_holds(const bytes &file, const bytes &data);

// A text that runs through its whole 70-byte field keeps its first 69
// glyphs; true when it had to be cut.
bool end_text(mytext *text);

// What a reminders file gave besides the records now in pers.
struct reminders_read {
  bool whole = false;   // the file holds its count's records, all of them usable
  std::vector<bytes> unplaced;   // the records on a feast the table no longer has, each as 150 bytes
};
// A count and that many records of record_bytes (150, or 148 for the older
// file) into pers.
reminders_read read_reminders(const bytes &file, size_t record_bytes);
bytes reminder_bytes();   // ar_per and pers as the file holds them
// The count and its records, whatever lies behind them.
bool reminders_file_holds(const bytes &file, const bytes &data);

void default_fonts();
// The eight choices into their variables; false when any was missing or out
// of range.
bool read_fonts(const bytes &file);
bytes font_bytes();
bool fonts_file_holds(const bytes &file, const bytes &data);   // the eight choices, whatever lies behind them

/*=== movable feasts of older files (movable_titles.cpp) ===*/

// A movable feast's title in glyphs, with its row now (-1: gone).
struct title_glyphs {
  int16_t row;
  mytext glyphs[256];
};
std::vector<title_glyphs> movable_title_glyphs();   // converted once for a whole file
// Puts a record on a movable feast on its feast's row now, found by the
// title it keeps; a title we never shipped leaves the row as stored. false
// for a record whose feast the table no longer has.
bool place_on_feast(reminder_record &r, const std::vector<title_glyphs> &titles);

/*=== temporary files (temporary_files.cpp) ===*/

// A file is written through the temporary file "." + its name +
// temporary_mark + temporary_letters_count characters of temporary_letters,
// drawn at random. The clean-up takes no other name: a user's own
// ".notes.kalv-backup" is not of that form.
inline constexpr const char *temporary_mark = ".kalv-tmp-";
inline constexpr size_t temporary_letters_count = 6;
inline constexpr char temporary_letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The length of the longest start of `name` that fits in `room` bytes and
// ends between two UTF-8 letters, never inside one (a Greek letter is two
// bytes): where a name is cut short to make room in the longest name a
// folder takes.
size_t whole_letters_within(const std::string &name, size_t room);
// The temporary name of a file called `name` but its letters: "." + name +
// temporary_mark, the name cut short (whole_letters_within) when the whole
// would pass the longest name a folder takes.
std::string temporary_stem(const std::string &name);
std::string temporary_letters_drawn();
// A new file `name` in the folder, made only where no file has that name
// and locked at once (where a lock can be had); -1 with errno when none
// was made (EEXIST: the name is taken).
int make_locked(int folder, const char *name);
// A new locked temporary file stem + letters drawn, named anew where the
// name is taken; -1 when none can be made. Its name goes to temp.
int make_temporary(int folder, const std::string &stem, std::string &temp);
// A rename that fails with EEXIST where `to` is taken. Where the file
// system has no such rename (NFS), a hard link, which is made only where no
// name is, then `from` removed; a link that NFS made though its reply was
// lost reads EEXIST, and is found to be ours, and an unlink whose reply was
// lost reads ENOENT, and is done. Where the file system has no hard links
// either (FAT), a look and then a plain rename, with a window between.
int rename_noreplace(int folder, const char *from, const char *to);
// Moves what stands at `name` (a file, a link, a folder) to stem + letters
// drawn, a name of this run's own, in one step; false with errno when it
// could not be moved (ENOENT: nothing stands there now).
bool move_to_own_name(int folder, const char *name, const std::string &stem, std::string &own);
bool same_file(const struct stat &a, const struct stat &b);   // one device, one inode
// The temporary file a write has made and not yet renamed or removed, which
// a quit signal's handler removes (remove_temporary_at_quit_signals). It is
// handed over and let go only while the quit signals are held
// (quit_signals_held), so that a signal comes before it is made or after it
// is named, never between: none leaves a file behind, or removes a name
// that is no longer the write's.
struct quit_signals_held {
  sigset_t before;
  quit_signals_held();
  ~quit_signals_held();
  quit_signals_held(const quit_signals_held &) = delete;
  quit_signals_held &operator=(const quit_signals_held &) = delete;
};
void hand_over_temporary(int folder, const std::string &name);
void let_go_of_temporary();
// How long ago the file last changed (ms) by its time; a time ahead of the
// clock reads as a change to come (below 0).
long changed_ms_ago(const struct stat &st);
// A temporary file or a save marker that nobody has written for this long
// (ms), where no lock can tell, is what a killed save left: a live save
// writes its file in one go and never leaves it unwritten that long.
inline constexpr long left_over_after_ms = 5 * 60 * 1000;

/*=== the safe writer's parts (safe_writer.cpp) ===*/

// What a write, or one step of it, came to: the result, and the errno that
// tells why it was not done (0 when it was, or when no errno tells: a file
// of another kind, one its owner made read-only).
struct write_outcome {
  write_result result = write_done;
  int error = 0;
  bool done() const { return result == write_done; }
};
// What stands where a write to a path goes.
enum class target_kind {
  file,   // a regular file, or nothing: written through a temporary file renamed over it
  stream,   // a character device, a pipe or a FIFO: only an output named on the command line is
            // written there (write_named_output); any other write refuses it
  refused,   // anything else, or a path no write may follow (see `error`)
};
// Where a write to a path goes: the file itself, or the name a symbolic
// link at it gives (through a chain of links), under the kernel's rule for
// following a link. A new file gets `mode`; an existing one keeps its own
// permissions, and one that does not open for writing is not replaced
// (both taken as the write goes ahead).
struct write_target {
  std::string path;
  mode_t mode = 0600;
  target_kind kind = target_kind::file;
  int error = 0;   // why it is refused: an errno (ELOOP, EACCES ...), or 0 for a file of another kind
};
write_target target_of(const std::string &path, mode_t new_file_mode = 0600);
enum class marker_taken;   // how a save found its marker (the save marker, below)
// How a file is written.
struct write_plan {
  bool clear_leftovers = false;   // the folder is cleared of what killed saves left first
  // A user file: its save holds the file's save marker, waiting for another
  // run's save until wait_until of the program's clock (bgi_ticks), or
  // looking once when that has passed. With write_busy, `busy` (when given)
  // gets why: held (also when another run took the marker from this save),
  // recent or stuck; and with stuck, `obstacle` (when given) the name of
  // what stands at the marker's name and is not this run's to clear.
  bool one_save_at_a_time = false;
  uint64_t wait_until = 0;
  marker_taken *busy = nullptr;
  std::string *obstacle = nullptr;
  // Called once the data is synced, right before the rename: false leaves
  // the file as it is (write_declined).
  const std::function<bool()> *last_look = nullptr;
  // A new file that must replace nothing (a copy beside a file): its name
  // is claimed by a rename that fails where the name is taken, and the next
  // of name-2, name-3 ... up to name-<last_number_beside> is tried then
  // (none free: write_failed). The path taken is written here.
  std::string *new_name = nullptr;
  // With new_name, the numbers go before the name's last kept_end bytes
  // (a document's extension: "report-2.txt"). Where a number would make the
  // name longer than a folder takes, the part before them is cut short
  // (never inside a UTF-8 letter).
  size_t kept_end = 0;
  // One of the program's own scratch files (the notes editor's undo
  // states): replaced whatever its mode, as it is the program's to write.
  bool scratch = false;
  // A document: never written into the settings folder or its TMP
  // (write_in_settings).
  bool outside_settings = false;
};
// The last number a new name beside a file takes (write_plan::new_name).
inline constexpr int last_number_beside = 99;
write_outcome write_to(const write_target &t, const text_source &text, const write_plan &plan = {});
write_outcome write_to(const write_target &t, const void *data, size_t size, const write_plan &plan = {});
std::string folder_of(const std::string &path);   // up to and with its last '/'
// A folder opened to write into and clear, through links.
own_folder open_folder(const std::string &path);
// The folder at path as a folder of the user's (see own_folder).
own_folder open_own_folder(const std::string &path);

/*=== the settings folder (settings_folder.cpp) ===*/

// Whether the opened folder is the settings folder or its TMP, by device
// and inode: a path through "..", a link or a second mount of the home
// folder reaches them too.
bool is_settings_folder(int folder);

/*=== the save marker (save_marker.cpp) ===*/

// Two runs never save one user file at once. A save of a user file holds
// the file's save marker, "." + its name + temporary_mark +
// save_marker_letters beside it, from before it writes until after its
// rename, and a run that finds the marker taken waits for that save to end.
// This holds on any disk that makes a file only where no name is (local
// disks, NFS), whether locks can be had there or not, but for what is said
// under "What remains".
//
// Made: the save makes its temporary file under a name of its own
// (make_temporary), locked where a lock can be had, and gives it the
// marker's name with a hard link, which is made only where no name is. So a
// marker is locked from the moment it has its name. Where the disk has no
// hard links (FAT) the file is made at the marker's name itself and locked
// a moment later.
// Held: the save writes and syncs its file, takes the saving rule's last
// look at the user file, and right before its rename checks that the
// marker's name still names its own file. Only then is that file, by its
// own name, renamed over the user file: a save never puts another run's
// file in place. A save whose marker was taken from it renames nothing, and
// its version goes beside the file (write_busy). A rename that NFS made
// though its reply was lost, retried and answered ENOENT, is found made:
// the user file is then the save's own; where another file stands there,
// another run's save came right after, and it stays (write_replaced).
// Given up: after the rename, or a save that failed, the marker's name is
// moved to a name of the save's own and removed there when it is the
// save's own file; anything else goes back to the name.
// Found taken: the run looks again every few milliseconds until its wait
// ends (save_marker_wait_ms; the saves of one quit share one such wait),
// then its version goes beside the file (write_busy). Where no lock can be
// had, a marker not yet five minutes old is waited for the same way, but
// nothing tells a live save's from one a killed save left before then:
// the save says it may be either (marker_taken::recent).
// Dead, and cleared by whoever finds it: a regular file of the user's that
// no save holds locked (where locks work, an unlocked marker is dead
// whatever its time says); where no lock can be had, one that has not
// changed for five minutes, counted from its time when that is past, else
// from when this run first saw it so; and whatever is no save, as a run
// makes its marker only as a regular file: a link (removed, never
// followed), a FIFO, an empty folder. A dead file is claimed first, moved
// to a name of the clearer's own, and removed only when it is the file
// judged dead (held open meanwhile): two runs that clear one marker
// together never remove the live marker one of them made meanwhile.
// Stuck: a file of another owner (not this run's to judge), or anything
// that cannot be removed, is left as it is; the save's version goes beside
// the file at once, and the user is told its name to remove it. The name
// is looked at once more first: NFS may have removed a claimed marker
// though the reply to its unlink was lost.
// What remains: a save that stalls between its check of the marker and its
// rename while another run judges its marker dead (where no lock can be
// had: after five minutes; where locks are local to each machine of an NFS
// home: at once) and makes a whole save of its own meanwhile, writes over
// that save. On a local disk that is a matter of microseconds; on an NFS
// home the rename is a round trip to the server, and where locks are local
// to each machine, a run on another machine that makes a whole save while
// a save waits for its rename's reply is written over by it. And a writer
// that takes no marker (another program, a build from before the markers)
// can write the file between a save's last look and its rename.
inline constexpr const char *save_marker_letters = "SAVING";
inline constexpr uint64_t save_marker_wait_ms = 3000;
struct save_marker {
  int fd = -1;   // the save's own file, locked where a lock can be had
  std::string own;   // its own name, renamed over the user file (the marker's name on FAT)
  std::string name;   // the marker's name
};
enum class marker_taken {
  yes,
  held,   // a live save held it until the wait ended (or took it from this save: write_plan::busy)
  recent,   // where no lock can be had, a marker not yet five minutes old stood there until the wait
            // ended: a live save's, or one a killed save left, which nothing tells apart before then
  stuck,   // what stands there is not this run's to clear (its name in `obstacle`)
  failed,   // no file of the save's own could be made
};
// Takes the marker of the file whose temporary names begin with `stem`.
marker_taken take_save_marker(int folder, const std::string &stem, uint64_t wait_until, save_marker &m,
                              std::string &obstacle);
// Whether the marker's name still names the save's own file.
bool marker_still_held(int folder, const save_marker &m);
// Ends the save's hold (`renamed`: its file is in place now) and closes m.fd.
void give_up_save_marker(int folder, save_marker &m, bool renamed);
// What stood at a marker's name, as clear_dead_marker left it.
enum class marker_look {
  gone,   // nothing there, or it changed while it was looked at: look again
  live,   // a save holds it locked
  recent,   // no lock can tell, and it has not stood unchanged for five minutes: left as it is
  cleared,   // it was no live save, and it is removed
  stuck,   // not this run's to judge, or it could not be removed
};
marker_look clear_dead_marker(int folder, const char *name);
bool is_save_marker(const char *entry);   // a name that ends in temporary_mark + save_marker_letters

/*=== leftovers of killed saves (stale_temporaries.cpp) ===*/

// Removes from the opened folder what killed saves of the files called one
// of `names` (or of copies beside them) left; with no names, of any file.
void remove_stale_temporaries_at(int folder, const std::vector<std::string> &names);
// The settings folder's, and those beside the target of a user file that is
// a link.
void remove_stale_temporary_files(const std::string &settings_folder);

/*=== copies beside a file (copies_beside.cpp) ===*/

// Copies are as private as the file they lie beside.
// A new copy beside `path`: path + kind + "YYYYMMDD-HHMMSS", or with "-2",
// "-3" ... after it where that is taken, claimed by a rename that replaces
// nothing: two runs that keep copies of one file in one second each keep
// their own. `copy` gets its path (the name wanted when it failed).
write_result write_new_copy(const std::string &path, const char *kind, const bytes &data, std::string &copy);
// Writes a copy of this session's again, at its name.
write_result write_beside(const std::string &copy, const std::string &path, const bytes &data);
// what + the name alone of a file (a copy, or the file it lies beside): a
// box has one line for it.
std::string beside_text(const char *what, const std::string &file);

/*=== reminders on feasts the table no longer has (unplaced_reminders.cpp) ===*/

// Adds the records to UserToDo.dat.unplaced; true when every one of them is
// on disk there, `added` getting those written now. A side file that
// another run's save put in place right after this one's is read again for
// what it lacks (a few times). A side file that is not of its form, or
// cannot be written, is reported and left as it was: false.
bool keep_unplaced(const std::vector<bytes> &records, std::vector<const bytes *> &added);
void tell_unplaced(const bytes &record);   // a box, and the console line

/*=== one run per user (run_lock.cpp) ===*/

// Takes the lock of the settings folder for this run; false when another
// live run of the user's holds it.
bool lock_settings_folder(const std::string &folder);
// Opens `name` in the folder (AT_FDCWD: a path) to take an exclusive flock
// on it, without following a link or blocking on a FIFO: for reading and
// writing where it may be, as the NFS client's lock needs (a write lock
// there); for reading alone where the file or the disk is read-only, where a
// local lock still holds. Nothing is written through it. `flags` adds to
// that: O_CREAT makes a missing file, private (0600).
int open_for_lock(int folder, const char *name, int flags = 0);

/*=== what a session knows of its files (saving_rule.cpp) ===*/

// Why a file is never written by this session: its version goes beside it.
enum class kept_because {
  none,
  unusable,   // start-up could not take it whole, or it stopped being a file we may write
  changed_elsewhere,   // another run wrote it after this run last loaded or wrote it
};
// Why a save's version went beside the file; the user is told once for
// each, and again once a save has reached the file since.
enum class beside_because {
  none,   // nothing told since a save last reached the file
  unusable,   // as kept_because
  changed_elsewhere,   // as kept_because
  save_held,   // another run's save held the marker for the whole wait, or took it: the file is tried again next time
  marker_recent,   // where no lock can be had, a marker not five minutes old (a live save's or a killed one's) stayed
                   // for the whole wait: tried again next time
  marker_blocked,   // the marker's place holds what is not this run's to clear: tried again next time
  read_only,   // the file does not open for writing: tried again next time
};
struct session_file {
  // What the file held when this run last loaded or wrote it: its bytes,
  // or nothing when there was no file. Unknown (known false) before start-up
  // has looked at it.
  bool known = false;
  std::optional<bytes> on_disk;
  // What the session held then; it differs from on_disk where start-up
  // changed what it read (the default notes for an empty file, reminders
  // moved to their feast's row now). A session that still holds this has
  // changed nothing of its own.
  bytes held;
  kept_because kept = kept_because::none;
  std::string copy;   // the session's version beside the file, once written
  // The reason the user was last told of, since a save last reached the
  // file: a version that goes beside it for the same reason is not told again.
  beside_because told = beside_because::none;
  // What went beside the file in this quit because its marker could not be
  // had (held through the quit's one wait, or its place taken): not tried
  // again in the quit.
  std::optional<bytes> beside_at_quit;
};
struct session_files {
  session_file notes, reminders, fonts;
};
session_files &session();
// Start-up found `content` in the file (nullptr: no file), or wrote it there.
void note_on_disk(session_file &f, const bytes *content);

}   // namespace user_files
