// The settings folder and the user's files: the notes-area flag, the notes
// text, the personal reminders and the eight font choices. Files are raw
// little-endian images of the variables.
//
// User files are precious. A file is opened without blocking and read whole
// only when it is a regular file; one that cannot be read, or that is short
// or damaged, is reported and kept as it is: no save writes over it, and
// what the session changed is saved in a file beside it. Every write goes
// to a synced temporary file beside the target that is then renamed over
// it, so an interrupted write leaves the old file whole.
#include "model/user_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "model/program.h"
#include "model/text.h"

int32_t inpbox = 1;
mytext notes_str[60004];
int16_t ar_per;
reminder_record pers[max_reminders];
int32_t notes_font = 18, eortes_font = 43, names_font = 34, ponom_font = 16, eortologio_font = 16, pagkosm_font = 43,
        personal_font = 16, mobeort_font = 34;

namespace {

using bytes = std::vector<unsigned char>;

/*=== texts and tables ===*/

const char *const check_disk_console = "Προτείνεται ο έλεγχος του δίσκου..!!";
const char *const check_disk_spaced = "Προτείνεται ο έλεγχος του δίσκου !!";
const char *const check_disk = "Προτείνεται ο έλεγχος του δίσκου!";
const char *const check_disk_latin_o = "Προτείνεται o έλεγχος του δίσκου!";   // Latin o: the exit's write errors
const char *const default_notes = "Σημειώσεις...";

// The files of the settings folder.
const char *const user_file_names[] = {"NotesBox.dat", "draftnotes.dat", "UserToDo.dat", "UserFonts.dat"};

// A file is written through the temporary file "." + its name +
// temporary_mark + temporary_letters_count characters of temporary_letters,
// drawn at random. The clean-up takes no other name: a user's own
// ".notes.kalv-backup" is not of that form.
constexpr const char *temporary_mark = ".kalv-tmp-";
constexpr size_t temporary_letters_count = 6;
constexpr char temporary_letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A leftover is a temporary file nobody has written for this long (seconds):
// a live save writes its file in one go and holds its lock besides.
constexpr time_t stale_after = 5 * 60;

// Far beyond any file of ours (the notes hold 60,000 glyphs): a larger one
// is not read into memory, and counts as damaged.
constexpr off_t user_file_limit = 16 << 20;

// The font choices in file order, with their defaults.
struct font_choice {
  int32_t *slot;
  int32_t fallback;
};
const font_choice font_choices[8] = {
    {&notes_font, 18},      {&eortes_font, 43},  {&names_font, 34},    {&ponom_font, 16},
    {&eortologio_font, 16}, {&pagkosm_font, 43}, {&personal_font, 16}, {&mobeort_font, 34},
};
constexpr size_t font_file_bytes = sizeof font_choices / sizeof font_choices[0] * 4;

/*=== reports ===*/

// While the exit step writes, reports wait here and are shown once every
// file is written.
std::vector<std::pair<std::string, std::string>> *held_reports = nullptr;

void box(const std::string &path, const char *second) {
  if (held_reports) {
    held_reports->emplace_back(path, second ? second : "");
    return;
  }
  report_message(msg::file_failed, path.c_str(), second);
}

// A new file that could not be written: the box with the disk advice, then
// the console line.
void report_unwritten(const std::string &path) {
  box(path, check_disk);
  puts(check_disk_console);
}

/*=== reading a user file ===*/

enum class file_state {
  missing,   // no entry of that name
  read,   // a regular file, read whole
  unusable,   // there, but not a regular file we could read whole
};
struct file_content {
  file_state state = file_state::unusable;
  bytes data;
};

struct fd_holder {
  int fd;
  ~fd_holder() {
    if (fd >= 0) close(fd);
  }
};

// A FIFO in a file's place would block an ordinary open, and a device has
// nothing of ours in it: only a regular file (or a link to one) is opened,
// without blocking, and checked again once open.
file_content read_user_file(const std::string &path) {
  file_content out;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) out.state = file_state::missing;
    return out;
  }
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return out;
  fd_holder f{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (f.fd < 0 || fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > user_file_limit) return out;
  out.data.resize(static_cast<size_t>(st.st_size) + 1);
  size_t got = 0;
  for (;;) {
    if (got == out.data.size()) {   // it grew while we read
      if (got > static_cast<size_t>(user_file_limit)) return out;
      out.data.resize(got * 2);
    }
    ssize_t n = read(f.fd, out.data.data() + got, out.data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return out;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.data.resize(got);
  out.state = file_state::read;
  return out;
}

bool has_entry(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

/*=== notes text ===*/

void set_default_notes() { normtext_tomy(default_notes, notes_str); }

// Kept bytes are glyphs 0..163 and the line break; a 255 from the second
// byte on ends the text, which holds at most 60,000 glyphs. (A 255 in the
// first byte is the first half of the empty text's 255 255 and is skipped.)
// Returns true when reading lost something: a byte without a glyph, bytes
// behind the ending 255, or glyphs beyond the limit.
bool read_notes(const bytes &file) {
  const size_t size = file.size();
  size_t i = size > 0 && file[0] == MY_END ? 1 : 0;
  int n = 0;
  bool lost = false;
  for (; i < size; i++) {
    const unsigned char c = file[i];
    if (c == MY_END) {
      i++;
      break;
    }
    if (n == notes_max_glyphs) break;
    if (c <= MY_GREEK_LAST || c == MY_NEWLINE) notes_str[n++] = c;
    else lost = true;
  }
  notes_str[n] = MY_END;
  return lost || i < size;
}

bytes notes_bytes() {
  int end = 0;
  while (end < notes_max_glyphs && notes_str[end] != MY_END) end++;
  notes_str[end] = MY_END;
  if (end == 0) return {MY_END, MY_END};
  return bytes(notes_str, notes_str + end + 1);
}

/*=== reminders ===*/

bool text_ends(const mytext *text) { return memchr(text, MY_END, 70) != nullptr; }

// A text that runs through its whole field keeps its first 69 glyphs; true
// when it had to be cut.
bool end_text(mytext *text) {
  if (text_ends(text)) return false;
  text[69] = MY_END;
  return true;
}

/*=== movable feasts of older files ===*/
// The movable rows have been numbered three ways. In the first table rows
// 25..29 held Ζωοδόχου Πηγής, Θωμά, Μυροφόρων, Παραλύτου and Mid-Pentecost;
// then Bright Tuesday took row 25, those four moved to 26..29 and
// Mid-Pentecost left; now Mid-Pentecost stands on row 5 again, where
// Cheesefare Saturday stood, which left. Some titles were reworded on the
// way. A record keeps its feast's title as the editor stored it (row 12 with
// the words start-up appends to it), so the title tells the feast whichever
// numbering wrote the record. Here is every title each feast has had, by its
// row now; the table's own titles come first and must stay as the tables
// are built (a test holds them to the loaded table).
constexpr int16_t feast_gone = -1;   // a feast the table no longer has
struct movable_title {
  int16_t row;   // the feast's row now, or feast_gone
  const char *title;
};
const movable_title movable_titles[] = {
    {0, "Κυριακή του Τελώνου και του Φαρισαίου"},
    {1, "Κυριακή του Ασώτου"},
    {2, "Τσικνοπέμπτη"},
    {3, "Ψυχοσάββατο (Σάββατο της Απόκρεω)"},
    {4, "Κυριακή της Απόκρεω"},
    {5, "Μεσοπεντηκοστή"},   // row 29 of the first table
    {6, "Κυριακή της Τυρινής"},
    {7, "Καθαρά Δευτέρα"},
    {8, "Α' Χαιρετισμοί της Θεοτόκου"},
    {9, "Σάββατο του Αγίου Θεοδώρου του Τήρωνος"},
    {10, "Κυριακή της Ορθοδοξίας"},
    {11, "Κυριακή του Αγίου Γρηγορίου του Παλαμά"},
    {12, "Γ' Κυριακή των Νηστειών (Κυρ. Σταυροπροσκυνήσεως)"},
    {13, "Κυριακή του Αγίου Ιωάννου της Κλίμακος"},
    {14, "Κυριακή της Οσίας Μαρίας της Αιγυπτίας"},
    {15, "Σάββατο του Λαζάρου"},
    {16, "Κυριακή των Βαΐων"},
    {17, "Μεγάλη Δευτέρα"},
    {18, "Μεγάλη Τρίτη"},
    {19, "Μεγάλη Τετάρτη"},
    {20, "Μεγάλη Πέμπτη"},
    {21, "Μεγάλη Παρασκευή"},
    {22, "Μεγάλο Σάββατο"},
    {23, "Άγιο Πάσχα - Η Ανάσταση του Κυρίου"},
    {24, "Δευτέρα της Διακαινησίμου"},
    {25, "Λαμπροτρίτη - Αγίων Ραφαήλ, Νικολάου και Ειρήνης των εν Λέσβω"},
    {26, "Παρασκευή της Διακαινησίμου - Ζωοδόχου Πηγής"},   // row 25 of the first table
    {27, "Κυριακή του Θωμά"},   // row 26 of the first table
    {28, "Κυριακή των Μυροφόρων"},   // row 27 of the first table
    {29, "Κυριακή του Παραλύτου"},   // row 28 of the first table
    {30, "Κυριακή της Σαμαρείτιδος"},
    {31, "Κυριακή του Τυφλού"},
    {32, "Ανάληψη του Κυρίου"},
    {33, "Κυριακή των Αγίων Πατέρων της Α' Οικουμενικής Συνόδου"},
    {34, "Ψυχοσάββατο της Πεντηκοστής"},
    {35, "Κυριακή της Πεντηκοστής"},
    {36, "Δευτέρα του Αγίου Πνεύματος"},
    {37, "Κυριακή των Αγίων Πάντων"},
    {38, "Αγίου Γεωργίου του Τροπαιοφόρου"},
    {39, "Κυριακή των Αγίων Προπατόρων"},
    {40, "Εορτή της Χλόης"},
    {41, "Αγίου Μάρκου του Αποστόλου και Ευαγγελιστού"},
    // Earlier wordings.
    {12, "Γ' Κυριακή των Νηστειών (Kυρ. Σταυροπροσκηνύσεως)"},   // a Latin K, as start-up first appended it
    {23, "Η Ανάσταση του Κυρίου - Το Άγιο Πάσχα"},
    {32, "Η Ανάληψη του Κυρίου"},
    {35, "Η Πεντηκοστή"},
    {40, "Κυριακή της Αγίας Χλόης"},
    // Row 5 until Mid-Pentecost came back, in its two wordings.
    {feast_gone, "Σάββατο της Τυρινής, Μνήμη των εν ασκήσει Οσίων Πατέρων"},
    {feast_gone, "Σάββατο της Τυρινής, των Οσίων Πατέρων των εν ασκήσει"},
};

// The titles above in glyphs, converted once for a whole file.
struct title_glyphs {
  int16_t row;
  mytext glyphs[256];
};
std::vector<title_glyphs> movable_title_glyphs() {
  std::vector<title_glyphs> out(std::size(movable_titles));
  for (size_t i = 0; i < out.size(); i++) {
    out[i].row = movable_titles[i].row;
    normtext_tomy(movable_titles[i].title, out[i].glyphs);
  }
  return out;
}

// Puts a record on a movable feast on its feast's row now, found by the
// title it keeps; a title we never shipped leaves the row as stored. false
// for a record whose feast the table no longer has.
bool place_on_feast(reminder_record &r, const std::vector<title_glyphs> &titles) {
  if (r.reminder_kind != movable_feast_reminder) return true;
  for (const title_glyphs &t : titles) {
    if (mystrcmp(t.glyphs, r.feast_name) != 0) continue;
    if (t.row == feast_gone) return false;
    r.movable_row = t.row;
    return true;
  }
  return true;
}

// What a reminders file gave besides the records now in pers.
struct reminders_read {
  bool whole = false;   // the file holds its count's records and nothing else, all of them usable
  std::vector<bytes> unplaced;   // the records on a feast the table no longer has, each as 150 bytes
};

// Reads a count and that many records of record_bytes (150, or 148 for the
// older file) into pers. The file is not whole when it has a short count, a
// count outside 0..730, a size other than exactly the count's whole records,
// records that are not sound, or texts without their end. Records on
// movable feasts go to their feast's row now (place_on_feast); one whose
// feast is gone is not taken but handed back whole (an older record with
// its days of notice as 0, as it reads), and the file is still whole.
// The sound records among the counted ones that the file holds stay in pers
// either way (a text cut to its field counts as sound); records behind the
// count are not taken (an older program left deleted ones there).
reminders_read read_reminders(const bytes &file, size_t record_bytes) {
  reminders_read out;
  ar_per = 0;
  int16_t count = 0;
  if (file.size() < 2) return out;
  memcpy(&count, file.data(), 2);
  if (count < 0 || count > max_reminders) return out;
  const std::vector<title_glyphs> titles = movable_title_glyphs();
  const size_t held = std::min<size_t>(count, (file.size() - 2) / record_bytes);
  out.whole = file.size() == 2 + count * record_bytes;
  for (size_t i = 0; i < held; i++) {
    const unsigned char *stored = file.data() + 2 + i * record_bytes;
    reminder_record r{};
    memcpy(&r, stored, record_bytes);   // the older record has no days of notice: 0
    // Cut texts keep the record, but the file is no longer what the session
    // holds: it is kept as it is.
    const bool cut_text = end_text(r.text), cut_name = end_text(r.feast_name);
    if (cut_text || cut_name) out.whole = false;
    if (!reminder_record_sound(r)) {
      out.whole = false;
      continue;
    }
    if (!place_on_feast(r, titles)) {
      bytes whole_record(sizeof(reminder_record), 0);
      memcpy(whole_record.data(), stored, record_bytes);
      out.unplaced.push_back(std::move(whole_record));
      continue;
    }
    pers[ar_per++] = r;
  }
  return out;
}

bytes reminder_bytes() {
  int16_t count = ar_per < 0 ? 0 : (ar_per > max_reminders ? max_reminders : ar_per);
  bytes out(2 + count * sizeof(reminder_record));
  memcpy(out.data(), &count, 2);
  memcpy(out.data() + 2, pers, count * sizeof(reminder_record));
  return out;
}

/*=== font choices ===*/

void default_fonts() {
  for (const font_choice &c : font_choices) *c.slot = c.fallback;
}

// Each choice that is missing or out of range keeps its default; false when
// any did, or when the file is longer than the eight choices.
bool read_fonts(const bytes &file) {
  default_fonts();
  bool whole = file.size() == font_file_bytes;
  for (size_t i = 0; i < 8 && 4 * i + 4 <= file.size(); i++) {
    int32_t v;
    memcpy(&v, file.data() + 4 * i, 4);
    if (v >= 0 && v <= 47) *font_choices[i].slot = v;
    else whole = false;
  }
  return whole;
}

bytes font_bytes() {
  bytes out(font_file_bytes);
  for (int i = 0; i < 8; i++) memcpy(out.data() + 4 * i, font_choices[i].slot, 4);
  return out;
}

/*=== the safe writer ===*/

void remove_stale_temporaries_at(int folder, const std::vector<std::string> &names);

// Where a write to `path` goes: the file itself, or the regular file a
// symbolic link names; refused for anything else.
// A new file gets new_file_mode, an existing one keeps its own permissions.
struct write_target {
  std::string path;
  mode_t mode = 0600;
  bool refused = false;
};

write_target target_of(const std::string &path, mode_t new_file_mode = 0600) {
  write_target t{path, new_file_mode};
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    t.refused = errno != ENOENT;
    return t;
  }
  if (S_ISLNK(st.st_mode)) {
    char *real = realpath(path.c_str(), nullptr);   // nullptr: dangling, or a loop
    if (!real) {
      t.refused = true;
      return t;
    }
    t.path = real;
    free(real);
    if (stat(t.path.c_str(), &st) != 0) {
      t.refused = true;
      return t;
    }
  }
  t.refused = !S_ISREG(st.st_mode);
  t.mode = st.st_mode & 0777;
  return t;
}

std::string folder_of(const std::string &path) { return path.substr(0, path.rfind('/') + 1); }

// The temporary name of a file called `name` but its random letters:
// "." + name + temporary_mark, the name cut short (never inside a UTF-8
// letter) when the whole would pass the longest name a folder takes.
std::string temporary_stem(const std::string &name) {
  const size_t room = NAME_MAX - 1 - strlen(temporary_mark) - temporary_letters_count;
  size_t keep = std::min(name.size(), room);
  if (keep < name.size())
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) keep--;
  return "." + name.substr(0, keep) + temporary_mark;
}

// The random letters of a temporary name. Without the kernel's random bytes
// (early at boot) the clock and the process stand in: a name that is taken
// only costs another try.
std::string temporary_letters_drawn() {
  unsigned char r[temporary_letters_count];
  if (getrandom(r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r)) {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    uint64_t v = static_cast<uint64_t>(t.tv_nsec) ^ static_cast<uint64_t>(t.tv_sec) << 30 ^
                 static_cast<uint64_t>(getpid()) << 40;
    for (unsigned char &b : r) {
      v = v * 6364136223846793005ull + 1442695040888963407ull;
      b = static_cast<unsigned char>(v >> 56);
    }
  }
  std::string letters;
  for (unsigned char b : r) letters += temporary_letters[b % (sizeof temporary_letters - 1)];
  return letters;
}

// Whether the seam stops this write at `step`; a stop is used once.
bool stops_at(write_step step) {
  if (next_write_fault.step != step) return false;
  next_write_fault.step = write_step::none;
  return true;
}

// A new locked temporary file in the folder, named stem + random letters:
// named anew when the name is taken, and made anew when a cleaner of
// another run took it away between its making and its lock; -1 when none
// can be made.
int make_temporary(int folder, const std::string &stem, std::string &temp) {
  for (int tries = 0; tries < 100; tries++) {
    temp = stem + temporary_letters_drawn();
    const int fd = openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    flock(fd, LOCK_EX);
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    close(fd);
  }
  return -1;
}

// A folder opened to write into and clear: through links, as a document's
// folder may be one. A folder the user may write into but not list is
// opened only as a place (no clearing then, and no sync of the folder).
own_folder open_folder(const std::string &path) {
  own_folder f;
  const char *p = path.empty() ? "." : path.c_str();
  f.fd = open(p, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (f.fd < 0 && errno == EACCES) f.fd = open(p, O_PATH | O_DIRECTORY | O_CLOEXEC);
  return f;
}

// The folder at path as a folder of the user's: a link at its name is not
// followed, and a folder another user owns is not used (refused).
own_folder open_own_folder(const std::string &path) {
  own_folder f;
  f.fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  if (f.fd < 0) {
    f.refused = lstat(path.c_str(), &st) == 0;   // there, but no folder to open
    return f;
  }
  if (fstat(f.fd, &st) != 0 || st.st_uid != geteuid()) {
    close(f.fd);
    f.fd = -1;
    f.refused = true;
  }
  return f;
}

// Writes data to `name` in the opened folder through a temporary file beside
// it, after clearing the folder of leftovers when asked. The temporary file
// stays locked until it has been renamed, so that no cleaner takes it for
// the leftover of a killed program (remove_stale_temporaries_at).
write_result write_in(int folder, const std::string &name, mode_t mode, const void *data, size_t size,
                      bool clear_leftovers) {
  if (clear_leftovers) remove_stale_temporaries_at(folder, {});
  std::string temp;
  const int fd = folder < 0 || stops_at(write_step::open) ? -1 : make_temporary(folder, temporary_stem(name), temp);
  if (fd < 0) {
    next_write_fault = {};
    return write_no_temporary;
  }
  bool ok = fchmod(fd, mode) == 0;
  const char *p = static_cast<const char *>(data);
  size_t left = size;
  const bool cut = stops_at(write_step::write);
  if (cut) left /= 2;   // as far as the write got
  while (ok && left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  ok = ok && !cut && !stops_at(write_step::sync) && fsync(fd) == 0;
  ok = ok && !stops_at(write_step::rename) && renameat(folder, temp.c_str(), folder, name.c_str()) == 0;
  if (!ok && !next_write_fault.killed) unlinkat(folder, temp.c_str(), 0);
  next_write_fault = {};
  close(fd);   // the data is synced: what close could still report is no news
  if (!ok) return write_failed;
  fsync(folder);   // the rename itself must reach the disk too
  return write_done;
}

// Writes data to t.path (see write_in).
write_result write_to(const write_target &t, const void *data, size_t size, bool clear_leftovers = false) {
  if (t.refused) return write_refused;
  const std::string folder = folder_of(t.path);
  const own_folder dir = open_folder(folder);
  return write_in(dir.fd, t.path.substr(folder.size()), t.mode, data, size, clear_leftovers);
}

/*=== leftovers of a killed save ===*/

// "." + one of `names` (or a copy beside it: the name, a dot, more) +
// temporary_mark + exactly temporary_letters_count of temporary_letters;
// with no names, any name at all.
bool is_our_temporary(const char *entry, const std::vector<std::string> &names) {
  const size_t len = strlen(entry), tail = strlen(temporary_mark) + temporary_letters_count;
  if (entry[0] != '.' || len < tail + 2) return false;
  const char *end = entry + len - tail;
  if (strncmp(end, temporary_mark, strlen(temporary_mark)) != 0) return false;
  for (const char *c = end + strlen(temporary_mark); *c; c++)
    if (!memchr(temporary_letters, *c, sizeof temporary_letters - 1)) return false;
  if (names.empty()) return true;
  const std::string middle(entry + 1, end);
  for (const std::string &name : names) {
    if (middle.compare(0, name.size(), name) != 0) continue;
    if (middle.size() == name.size() || middle[name.size()] == '.') return true;
  }
  return false;
}

// A regular file of the user's that has not changed for stale_after seconds
// (a time ahead of the clock is new).
bool could_be_left_over(const struct stat &st, time_t now) {
  return S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_mtime <= now - stale_after;
}

bool same_file(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A temporary file that a save still holds is locked; one that nobody holds
// and nobody has written for a while is what a killed program left. The
// entry is looked at without following a link, opened the same way, and
// removed only while it is still the file that was looked at and locked.
void remove_stale_temporaries_at(int folder, const std::vector<std::string> &names) {
  const int listed = fcntl(folder, F_DUPFD_CLOEXEC, 0);
  DIR *d = listed < 0 ? nullptr : fdopendir(listed);
  if (!d) {
    if (listed >= 0) close(listed);
    return;
  }
  rewinddir(d);   // the copy shares its place in the listing with `folder`
  const time_t now = time(nullptr);
  while (const dirent *e = readdir(d)) {
    if (!is_our_temporary(e->d_name, names)) continue;
    struct stat seen, opened, now_there;
    if (fstatat(folder, e->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !could_be_left_over(seen, now)) continue;
    fd_holder f{openat(folder, e->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0 || fstat(f.fd, &opened) != 0 || !same_file(seen, opened)) continue;
    if (flock(f.fd, LOCK_EX | LOCK_NB) != 0) continue;
    if (fstatat(folder, e->d_name, &now_there, AT_SYMLINK_NOFOLLOW) != 0 || !same_file(opened, now_there)) continue;
    unlinkat(folder, e->d_name, 0);
  }
  closedir(d);
}

void remove_stale_temporaries_in(const std::string &folder, const std::vector<std::string> &names) {
  const own_folder dir = open_folder(folder);
  if (dir.fd >= 0) remove_stale_temporaries_at(dir.fd, names);
}

// In the settings folder, and beside the target of each user file that is
// a link (its temporary files are made there).
void remove_stale_temporary_files(const std::string &folder) {
  remove_stale_temporaries_in(folder, std::vector<std::string>(std::begin(user_file_names), std::end(user_file_names)));
  for (const char *name : user_file_names) {
    std::string path = folder + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) continue;
    write_target t = target_of(path);
    if (t.refused) continue;
    const std::string target_folder = folder_of(t.path);
    remove_stale_temporaries_in(target_folder, {t.path.substr(target_folder.size())});
  }
}

/*=== copies beside a file ===*/

std::string time_stamp() {
  time_t now = time(nullptr);
  char stamp[32] = "";
  if (const tm *t = localtime(&now)) strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", t);
  return stamp;
}

// A name beside `path` that is not in use: path + kind + "YYYYMMDD-HHMMSS",
// with "-2", "-3" ... after it when that is taken.
std::string free_name_beside(const std::string &path, const char *kind) {
  std::string base = path + kind + time_stamp();
  std::string name = base;
  for (int n = 2; has_entry(name); n++) name = base + "-" + std::to_string(n);
  return name;
}

// Copies beside a file are as private as the file (0600 when it is not a
// regular file).
write_result write_beside(const std::string &copy, const std::string &path, const bytes &data) {
  write_target t{copy};
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) t.mode = st.st_mode & 0777;
  return write_to(t, data.data(), data.size());
}

// The second text of a box about a copy beside the file the first text
// names: the box has one line for it, so the copy goes by its name alone
// (the console has its whole path).
std::string beside_text(const char *what, const std::string &copy) { return what + copy.substr(copy.rfind('/') + 1); }

/*=== kept files ===*/

// A file that start-up could not take whole; no save writes over it.
// `loaded` is what the session started from in place of the file's content:
// once the session holds something else, it is saved in `copy` beside the
// kept file (the name chosen at the first such save, kept for the session).
struct kept_file {
  bool kept = false;
  bytes loaded;
  std::string copy;
};
struct kept_files {
  kept_file notes, reminders, fonts;
} kept;

bool save_beside_kept(const std::string &path, kept_file &file, const bytes &data) {
  if (file.copy.empty() && data == file.loaded) {
    printf("%s: not saved, the file is kept as it was found at start-up\n", path.c_str());
    return true;
  }
  const bool first = file.copy.empty();
  if (first) file.copy = free_name_beside(path, ".session-");
  if (write_beside(file.copy, path, data) != write_done) {
    box(file.copy, check_disk);
    if (first) file.copy.clear();
    return false;
  }
  printf("%s: kept as it was found at start-up; this session's version is in %s\n", path.c_str(), file.copy.c_str());
  if (first) box(path, beside_text(keyb_gr ? "Αλλαγές: " : "Changes: ", file.copy).c_str());
  return true;
}

/*=== the three files of the second step ===*/

// The notes file lost something in reading: the original goes beside it
// before anything is saved, and the report says where.
void keep_original_notes(const std::string &path, const bytes &original) {
  std::string copy = free_name_beside(path, ".orig-");
  if (write_beside(copy, path, original) != write_done) {
    kept.notes.kept = true;   // no copy: the file itself stays as it is
    box(path, nullptr);
    return;
  }
  printf("%s: damaged; the original is kept in %s\n", path.c_str(), copy.c_str());
  box(path, beside_text(keyb_gr ? "Αρχικό: " : "Original: ", copy).c_str());
}

void load_notes() {
  std::string path = settings_path("draftnotes.dat");
  file_content file = read_user_file(path);
  if (file.state == file_state::unusable) {
    puts(check_disk_console);
    set_default_notes();
    kept.notes.kept = true;
    box(path, nullptr);
    return;
  }
  if (file.state == file_state::read) {
    if (read_notes(file.data)) keep_original_notes(path, file.data);
    return;
  }
  std::string old = std::string(user_path) + "draftnotes.dat";
  file_content old_file = read_user_file(old);
  if (old_file.state == file_state::unusable) box(old, nullptr);   // only ever read: nothing to keep
  if (old_file.state == file_state::read) {
    if (read_notes(old_file.data)) box(old, nullptr);
    bytes data = notes_bytes();
    if (write_file_whole(path, data.data(), data.size()) != write_done) box(path, check_disk_spaced);
    return;
  }
  const unsigned char empty[2] = {MY_END, MY_END};
  if (write_file_whole(path, empty, 2) != write_done) puts(check_disk_console);
  set_default_notes();
}

/*=== reminders on a feast the table no longer has ===*/
// They go beside UserToDo.dat into UserToDo.dat.unplaced, a file of the same
// form (a count, then 150-byte records), each record as the file held it,
// behind the records it holds already. A record it holds already (a
// start-up killed before UserToDo.dat was saved without it) is not added
// again. UserToDo.dat is then saved without them, and the user told of each
// record added: once.
constexpr const char *unplaced_file_name = "UserToDo.dat.unplaced";

// Its text and feast in the box, whose catalogue text names the file; the
// whole on the console.
void tell_unplaced(const bytes &record) {
  reminder_record r{};
  memcpy(&r, record.data(), sizeof r);
  end_text(r.text);
  end_text(r.feast_name);
  char text[2 * sizeof r.text + 1], feast[2 * sizeof r.feast_name + 1];   // two UTF-8 bytes a letter
  mytext_tonorm(r.text, text, sizeof text - 1);
  mytext_tonorm(r.feast_name, feast, sizeof feast - 1);
  const std::string which = std::string("\"") + text + "\" - " + feast;
  printf("%s: the reminder %s is on a feast the calendar no longer has; it is kept in %s\n",
         settings_path("UserToDo.dat").c_str(), which.c_str(), settings_path(unplaced_file_name).c_str());
  report_message(msg::reminder_unplaced, which.c_str(), nullptr);
}

// true when every record is on disk there; `added` gets those written now.
// A file there that is not of that form, or that cannot be written, is
// reported and left as it was: false.
bool keep_unplaced(const std::vector<bytes> &records, std::vector<const bytes *> &added) {
  if (records.empty()) return true;
  const std::string path = settings_path(unplaced_file_name);
  const file_content file = read_user_file(path);
  bytes data = file.state == file_state::read ? file.data : bytes{0, 0};
  int16_t count = -1;
  if (data.size() >= 2) memcpy(&count, data.data(), 2);
  if (file.state == file_state::unusable || count < 0 || data.size() != 2 + count * sizeof(reminder_record)) {
    box(path, nullptr);
    return false;
  }
  const size_t held = data.size();
  for (const bytes &r : records) {
    bool there = false;
    for (size_t at = 2; at < held && !there; at += sizeof(reminder_record))
      there = std::equal(r.begin(), r.end(), data.begin() + static_cast<ptrdiff_t>(at));
    if (there) continue;
    if (count == INT16_MAX) {   // no count for more
      added.clear();
      box(path, nullptr);
      return false;
    }
    data.insert(data.end(), r.begin(), r.end());
    count++;
    added.push_back(&r);
  }
  if (added.empty()) return true;
  memcpy(data.data(), &count, 2);
  if (write_file_whole(path, data.data(), data.size()) != write_done) {
    added.clear();
    box(path, check_disk);
    return false;
  }
  return true;
}

// false only when old reminders could not be written to the new file.
bool load_reminders() {
  std::string path = settings_path("UserToDo.dat");
  file_content file = read_user_file(path);
  if (file.state != file_state::missing) {
    ar_per = 0;
    reminders_read got;
    std::vector<const bytes *> added;
    if (file.state == file_state::read) got = read_reminders(file.data, sizeof(reminder_record));
    if (!got.whole) {
      kept.reminders.kept = true;
      box(path, nullptr);
    } else if (!keep_unplaced(got.unplaced, added)) {
      kept.reminders.kept = true;   // they stay in the file, kept as it is; keep_unplaced said why
    } else if (!got.unplaced.empty()) {
      // Saved without them at once, so that no later start finds them again.
      bytes data = reminder_bytes();
      if (write_file_whole(path, data.data(), data.size()) != write_done) box(path, check_disk);
    }
    for (const bytes *r : added) tell_unplaced(*r);
    return true;
  }
  ar_per = 0;
  std::string old = std::string(user_path) + "UserToDo.dat";
  file_content old_file = read_user_file(old);
  if (old_file.state == file_state::unusable) box(old, nullptr);   // only ever read: nothing to keep
  if (old_file.state == file_state::read) {
    const reminders_read got = read_reminders(old_file.data, legacy_reminder_bytes);
    if (!got.whole) box(old, nullptr);
    // Those the side file cannot take are still in the old file, which is only ever read.
    std::vector<const bytes *> added;
    keep_unplaced(got.unplaced, added);
    bytes data = reminder_bytes();
    write_result result = write_file_whole(path, data.data(), data.size());
    for (const bytes *r : added) tell_unplaced(*r);
    if (result == write_failed) {
      box(path, check_disk);
    } else if (result != write_done) {   // no new file: start-up ends unless there was nothing to migrate
      report_unwritten(path);
      return ar_per == 0;
    }
    return true;
  }
  const unsigned char zero[2] = {0, 0};
  if (write_file_whole(path, zero, 2) != write_done) report_unwritten(path);
  return true;
}

void load_fonts() {
  std::string path = settings_path("UserFonts.dat");
  default_fonts();
  file_content file = read_user_file(path);
  if (file.state == file_state::unusable) {
    puts(check_disk_console);
    kept.fonts.kept = true;
    box(path, check_disk);
    return;
  }
  if (file.state == file_state::read) {
    if (!read_fonts(file.data)) {
      kept.fonts.kept = true;
      box(path, nullptr);
    }
    return;
  }
  bytes data = font_bytes();
  if (write_file_whole(path, data.data(), data.size()) != write_done) report_unwritten(path);
}

/*=== saving ===*/

struct saved_file {
  const char *name;
  kept_file &kept;
  bytes (*content)();
  const char *open_text;   // the box's advice when the file could not be made
  const char *write_text;   // ... when writing it failed
};

bool save_file(const saved_file &file) {
  const std::string path = settings_path(file.name);
  const bytes data = file.content();
  if (file.kept.kept) return save_beside_kept(path, file.kept, data);
  switch (write_file_whole(path, data.data(), data.size())) {
    case write_done: return true;
    case write_refused:
      // It stopped being a file we may write (a folder, a dangling link):
      // left alone from now on, and the session's version goes beside it.
      printf("%s: not a regular file, left as it is\n", path.c_str());
      file.kept.kept = true;
      file.kept.loaded.clear();
      return save_beside_kept(path, file.kept, data);
    case write_no_temporary: box(path, file.open_text); return false;
    case write_failed: box(path, file.write_text); return false;
  }
  return false;
}

const saved_file notes_file = {"draftnotes.dat", kept.notes, notes_bytes, check_disk_spaced, check_disk_spaced};
const saved_file reminders_file = {"UserToDo.dat", kept.reminders, reminder_bytes, check_disk_spaced,
                                   check_disk_latin_o};
const saved_file fonts_file = {"UserFonts.dat", kept.fonts, font_bytes, check_disk, check_disk_latin_o};

}   // namespace

/*=== reminders ===*/

bool reminder_record_sound(const reminder_record &r) {
  static constexpr int longest[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int day = r.date & 255, month = r.date >> 8;
  return r.reminder_kind >= fixed_date_reminder && r.reminder_kind <= fathers_day_reminder && r.movable_row >= 0 &&
         r.movable_row <= 41 && month >= 1 && month <= 12 && day >= 1 && day <= longest[month] &&
         r.first_year >= 2000 && r.first_year <= 2500 && r.notice_days >= 0 && r.notice_days <= 7 &&
         text_ends(r.text) && text_ends(r.feast_name);
}

/*=== the safe writer ===*/

write_fault next_write_fault;

namespace {

// A new document follows the umask: the temporary file's mode is set
// outright (fchmod ignores the umask), so the umask is read here; the
// program runs no other thread.
mode_t new_file_mode(write_place place) {
  if (place != write_place::document) return 0600;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}   // namespace

write_result write_file_whole(const std::string &path, const void *data, size_t size, write_place place) {
  const write_target t = target_of(path, new_file_mode(place));
  return write_to(t, data, size, place == write_place::document);
}

write_result write_scratch_file(const own_folder &folder, const std::string &name, const void *data, size_t size) {
  if (folder.fd < 0) return folder.refused ? write_refused : write_no_temporary;
  struct stat st;
  mode_t mode = 0600;
  if (fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISREG(st.st_mode)) return write_refused;
    mode = st.st_mode & 0777;
  } else if (errno != ENOENT) {
    return write_refused;
  }
  return write_in(folder.fd, name, mode, data, size, true);
}

void remove_stale_temporaries(const std::string &folder) { remove_stale_temporaries_in(folder, {}); }

/*=== folders ===*/

own_folder::own_folder(own_folder &&other) noexcept : fd(other.fd), refused(other.refused) { other.fd = -1; }

own_folder::~own_folder() {
  if (fd >= 0) close(fd);
}

/*=== settings folder ===*/

std::string settings_path(const char *name) { return std::string(user_path) + ".KALV_SETTINGS/" + name; }

own_folder open_settings_tmp_folder(bool make_when_missing) {
  const std::string folder = settings_path("TMP");
  if (make_when_missing) mkdir(folder.c_str(), 0700);   // whatever stands there already is checked next
  return open_own_folder(folder);
}

namespace {

// A new settings folder and its TMP are private: the user's notes and
// reminders are nobody else's business, whatever the umask.
bool create_settings_folder(const std::string &folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {   // there, but we may not list it
    printf("Δεν είναι δυνατή η ανάγνωση του φακέλλου .KALV_SETTINGS μέσα στο %s ! Αναγκαίος τερματισμός..\n",
           user_path);
    return false;
  }
  if (mkdir(folder.c_str(), 0700) != 0) {
    printf("Δεν είναι δυνατή η δημιουργία του φακέλλου .KALV_SETTINGS μέσα στο %s ! Αναγκαίος τερματισμός..\n",
           user_path);
    return false;
  }
  if (mkdir((folder + "/TMP").c_str(), 0700) != 0)
    printf("Δεν είναι δυνατή η δημιουργία του φακέλλου TMP μέσα στο %s%s !\n", user_path, ".KALV_SETTINGS/");
  return true;
}

/*=== one run per user ===*/

// Two runs of one user would each write back at exit what they loaded at
// their start, the later over the earlier's edits. So a run holds an flock
// on this file of the settings folder for as long as it lives; the kernel
// lets it go however the run ends (kill -9 too), so only a live run blocks
// the next, never a file that a dead one left. The file is never removed:
// a run that unlinked it at exit could leave the next two runs locking two
// different files.
constexpr const char *run_lock_name = "kalvento.lock";

int run_lock_fd = -1;   // this run's lock, held until the process ends
bool held_by_another_run = false;

enum class lock_try { ours, held, unusable };

// An flock belongs to the open file description: a second open of the file
// is refused while the first holds it, in this process too. The descriptor
// is closed on exec, so that no program this run starts (a report editor or
// a browser that outlives it) keeps the lock after the run has ended.
lock_try try_lock(int fd) {
  if (fd < 0) return lock_try::unusable;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    run_lock_fd = fd;
    return lock_try::ours;
  }
  const int error = errno;
  close(fd);
  return error == EWOULDBLOCK ? lock_try::held : lock_try::unusable;
}

// Only a regular file of that name is used: no link is followed (nothing is
// made where it points), and a FIFO does not block the open.
int open_lock_file(const std::string &folder) {
  const std::string path = folder + "/" + run_lock_name;
  const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  struct stat st;
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    return -1;
  }
  return fd;
}

// When the file cannot be had (a read-only folder that lacks it, something
// else at its name), the settings folder itself is locked: two runs that
// both meet the same folder still find each other. When no lock can be had
// at all, the run goes on as if it held one, after a console line: a user
// is never kept from the calendar by a lock.
void lock_settings_folder(const std::string &folder) {
  if (run_lock_fd >= 0) close(run_lock_fd);   // the lock of a test's earlier home
  run_lock_fd = -1;
  lock_try got = try_lock(open_lock_file(folder));
  if (got == lock_try::unusable) got = try_lock(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  held_by_another_run = got == lock_try::held;
  if (got == lock_try::unusable)
    printf("Δεν είναι δυνατό το κλείδωμα του φακέλλου .KALV_SETTINGS μέσα στο %s ! Συνέχεια χωρίς κλείδωμα..\n",
           user_path);
}

}   // namespace

bool make_settings_folder() {
  std::string folder = std::string(user_path) + ".KALV_SETTINGS";
  DIR *d = opendir(folder.c_str());
  if (d) closedir(d);
  else if (!create_settings_folder(folder)) return false;
  // The lock comes before anything is written here: while another run holds
  // the folder, its files and the temporary files of its saves are its own.
  lock_settings_folder(folder);
  if (!held_by_another_run) remove_stale_temporary_files(folder);
  return true;
}

bool another_run_holds_settings() { return held_by_another_run; }

/*=== loading ===*/

void load_notes_box() {
  std::string path = settings_path("NotesBox.dat");
  inpbox = 1;
  file_content file = read_user_file(path);
  if (file.state == file_state::missing) {
    write_file_whole(path, &inpbox, 4);   // start-up goes on with the notes area either way
    return;
  }
  if (file.state == file_state::read && file.data.size() >= 4) memcpy(&inpbox, file.data.data(), 4);
  else puts(check_disk_console);   // unreadable or too short: the flag keeps its default, the file is left alone
}

bool load_user_files() {
  kept = {};
  load_notes();
  if (!load_reminders()) return false;
  load_fonts();
  if (kept.notes.kept) kept.notes.loaded = notes_bytes();
  if (kept.reminders.kept) kept.reminders.loaded = reminder_bytes();
  if (kept.fonts.kept) kept.fonts.loaded = font_bytes();
  return true;
}

/*=== saving ===*/

bool save_notes_box_file() {
  const std::string path = settings_path("NotesBox.dat");
  if (write_file_whole(path, &inpbox, 4) == write_done) return true;
  box(path, check_disk);
  return false;
}
bool save_notes_file() { return save_file(notes_file); }
bool save_reminders_file() { return save_file(reminders_file); }
bool save_fonts_file() { return save_file(fonts_file); }

void save_user_files() {
  std::vector<std::pair<std::string, std::string>> reports;
  held_reports = &reports;
  save_notes_file();
  save_reminders_file();
  save_fonts_file();
  held_reports = nullptr;
  fflush(stdout);
  for (const auto &[path, second] : reports) box(path, second.empty() ? nullptr : second.c_str());
}

void user_files_reset_for_tests() { kept = {}; }
