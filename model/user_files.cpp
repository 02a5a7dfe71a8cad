// The settings folder and the user's files: the notes-area flag, the notes
// text, the personal reminders and the eight font choices. Files are raw
// little-endian images of the variables.
//
// User files are precious. A file that exists but cannot be read, or that is
// short or damaged, is reported and kept as it is: the exit step does not
// write over it, and saves what the session changed in a file beside it.
// Every write goes to a synced temporary file in the settings folder that is
// then renamed over the old one, so an interrupted write leaves the old file
// whole.
#include "model/user_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>
#include "model/program.h"
#include "model/text.h"

int32_t inpbox = 1;
mytext notes_str[60004];
int16_t ar_per;
reminder_record pers[max_reminders];
int32_t notes_font = 18, eortes_font = 43, names_font = 34, ponom_font = 16,
    eortologio_font = 16, pagkosm_font = 43, personal_font = 16, mobeort_font = 34;

namespace {

/*=== texts and tables ===*/

const char *const check_disk_console = "Προτείνεται ο έλεγχος του δίσκου..!!";
const char *const check_disk_spaced = "Προτείνεται ο έλεγχος του δίσκου !!";
const char *const check_disk = "Προτείνεται ο έλεγχος του δίσκου!";
const char *const check_disk_latin_o = "Προτείνεται o έλεγχος του δίσκου!";   // Latin o: the exit's write errors
const char *const default_notes = "Σημειώσεις...";

// The font choices in file order, with their defaults.
struct font_choice { int32_t *slot; int32_t fallback; };
const font_choice font_choices[8] = {
  {&notes_font, 18}, {&eortes_font, 43}, {&names_font, 34}, {&ponom_font, 16},
  {&eortologio_font, 16}, {&pagkosm_font, 43}, {&personal_font, 16}, {&mobeort_font, 34},
};

// Files that start-up could not take whole; the exit step leaves them alone.
// `loaded` is what the session started from in place of the file's content:
// when the session changed it, the exit step saves the session's version
// beside the kept file instead of losing it.
struct kept_file { bool kept = false; std::vector<unsigned char> loaded; };
struct kept_files { kept_file notes, reminders, fonts; } kept;

void box(const std::string &path, const char *second) {
  report_message(6 - keyb_gr, path.c_str(), second);
}

// A new file that could not be written: the box with the disk advice, then
// the console line.
void report_unwritten(const std::string &path) {
  box(path, check_disk);
  puts(check_disk_console);
}

bool exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

/*=== notes text ===*/

void set_default_notes() { normtext_tomy(default_notes, notes_str); }

// Kept bytes are glyphs 0..163 and the line break; a 255 from the second
// byte on ends the text.
void read_notes(FILE *f) {
  int n = 0;
  int c = getc(f);
  while (c != EOF) {
    if (c <= MY_GREEK_LAST || c == MY_NEWLINE) notes_str[n++] = static_cast<mytext>(c);
    if (n == notes_max_glyphs) break;
    c = getc(f);
    if (c == MY_END) break;
  }
  notes_str[n] = MY_END;
}

std::vector<unsigned char> notes_bytes() {
  int end = 0;
  while (end < notes_max_glyphs && notes_str[end] != MY_END) end++;
  notes_str[end] = MY_END;
  if (end == 0) return {MY_END, MY_END};
  return std::vector<unsigned char>(notes_str, notes_str + end + 1);
}

/*=== reminders ===*/

bool text_ends(const mytext *text) { return memchr(text, MY_END, 70) != nullptr; }

bool record_is_sound(const reminder_record &r) {
  int day = r.date & 255, month = r.date >> 8;
  return r.reminder_kind >= 0 && r.reminder_kind <= 3 && r.movable_row >= 0 && r.movable_row <= 41 &&
         day >= 1 && day <= 31 && month >= 1 && month <= 12 &&
         r.first_year >= 2000 && r.first_year <= 2500 &&
         r.notice_days >= 0 && r.notice_days <= 7 && text_ends(r.text) && text_ends(r.feast_name);
}

// Reads a count and up to that many records of record_bytes (150, or 148 for
// the older file) into pers. Returns false when the file is damaged: a short
// count, a count outside 0..730, fewer records than the count, or records
// that are not sound. The sound records read stay in pers either way.
bool read_reminders(FILE *f, size_t record_bytes) {
  ar_per = 0;
  int16_t count = 0;
  if (fread(&count, 2, 1, f) != 1) return false;
  if (count < 0 || count > max_reminders) return false;
  bool whole = true;
  unsigned char raw[sizeof(reminder_record)];
  for (int i = 0; i < count; i++) {
    if (fread(raw, record_bytes, 1, f) != 1) { whole = false; break; }
    reminder_record r{};
    memcpy(&r, raw, record_bytes);   // the older record has no days of notice: they stay 0
    if (!record_is_sound(r)) { whole = false; continue; }
    pers[ar_per++] = r;
  }
  return whole;
}

std::vector<unsigned char> reminder_bytes() {
  int16_t count = ar_per < 0 ? 0 : (ar_per > max_reminders ? max_reminders : ar_per);
  std::vector<unsigned char> out(2 + count * sizeof(reminder_record));
  memcpy(out.data(), &count, 2);
  memcpy(out.data() + 2, pers, count * sizeof(reminder_record));
  return out;
}

/*=== font choices ===*/

void default_fonts() {
  for (const font_choice &c : font_choices) *c.slot = c.fallback;
}

std::vector<unsigned char> font_bytes() {
  std::vector<unsigned char> out(32);
  for (int i = 0; i < 8; i++) memcpy(out.data() + 4 * i, font_choices[i].slot, 4);
  return out;
}

/*=== the three files of the second step ===*/

void load_notes() {
  std::string path = settings_path("draftnotes.dat");
  std::string old = std::string(user_path) + "draftnotes.dat";
  if (exists(path)) {
    // A file that does not open or fails while read: the default text, the file kept.
    auto keep_unread = [&] {
      puts(check_disk_console);
      set_default_notes();
      kept.notes.kept = true;
      box(path, nullptr);
    };
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) {
      keep_unread();
      return;
    }
    read_notes(f);
    bool failed = ferror(f);
    fclose(f);
    if (failed) keep_unread();
    return;
  }
  FILE *f = fopen(old.c_str(), "rb");
  if (f) {
    read_notes(f);
    fclose(f);
    std::vector<unsigned char> bytes = notes_bytes();
    if (write_file_whole(path, bytes.data(), bytes.size()) != 0) box(path, check_disk_spaced);
    return;
  }
  const unsigned char empty[2] = {MY_END, MY_END};
  if (write_file_whole(path, empty, 2) != 0) puts(check_disk_console);
  set_default_notes();
}

// false only when old reminders could not be written to the new file.
bool load_reminders() {
  std::string path = settings_path("UserToDo.dat");
  std::string old = std::string(user_path) + "UserToDo.dat";
  if (exists(path)) {
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) {
      ar_per = 0;
      kept.reminders.kept = true;
      box(path, nullptr);
      return true;
    }
    bool whole = read_reminders(f, sizeof(reminder_record));
    if (ferror(f)) ar_per = 0;
    fclose(f);
    if (!whole) {
      kept.reminders.kept = true;
      box(path, nullptr);
    }
    return true;
  }
  FILE *f = fopen(old.c_str(), "rb");
  if (f) {
    bool whole = read_reminders(f, legacy_reminder_bytes);
    fclose(f);
    if (!whole) box(old, nullptr);   // the older file is only ever read: nothing to keep
    std::vector<unsigned char> bytes = reminder_bytes();
    int result = write_file_whole(path, bytes.data(), bytes.size());
    if (result == 1) {   // no new file: start-up ends unless there was nothing to migrate
      report_unwritten(path);
      return ar_per == 0;
    }
    if (result == 2) box(path, check_disk);
    return true;
  }
  ar_per = 0;
  const unsigned char zero[2] = {0, 0};
  if (write_file_whole(path, zero, 2) != 0) report_unwritten(path);
  return true;
}

void load_fonts() {
  std::string path = settings_path("UserFonts.dat");
  default_fonts();
  if (exists(path)) {
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) {
      puts(check_disk_console);
      kept.fonts.kept = true;
      box(path, check_disk);
      return;
    }
    int32_t values[8];
    size_t got = fread(values, 4, 8, f);
    bool failed = ferror(f);
    fclose(f);
    if (failed) {
      kept.fonts.kept = true;
      box(path, check_disk);
      return;
    }
    // Each choice that is missing or out of range keeps its default.
    bool whole = got == 8;
    for (size_t i = 0; i < got; i++) {
      if (values[i] >= 0 && values[i] <= 47) *font_choices[i].slot = values[i];
      else whole = false;
    }
    if (!whole) {
      kept.fonts.kept = true;
      box(path, nullptr);
    }
    return;
  }
  std::vector<unsigned char> bytes = font_bytes();
  if (write_file_whole(path, bytes.data(), bytes.size()) != 0) report_unwritten(path);
}

}  // namespace

/*=== safe writing ===*/

namespace {

// The permissions a file written in place of `like` gets: those of `like`
// when it exists (a user who made the notes private keeps them private),
// else what a newly created file gets.
mode_t mode_for(const std::string &like) {
  struct stat st;
  if (stat(like.c_str(), &st) == 0) return st.st_mode & 0666;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

int write_whole_as(const std::string &path, const void *data, size_t size, const std::string &like) {
  std::string folder = path.substr(0, path.rfind('/') + 1);
  std::string temp = folder + "." + path.substr(folder.size()) + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return 1;
  bool ok = fchmod(fd, mode_for(like)) == 0;
  const char *p = static_cast<const char *>(data);
  size_t left = size;
  while (ok && left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) { ok = false; break; }
    p += n;
    left -= static_cast<size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return 2;
  }
  // The rename itself must reach the disk too.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return 0;
}

/*=== kept files at exit ===*/

// A name beside `path` that is not in use: path + ".session-YYYYMMDD-HHMMSS",
// with "-2", "-3" ... after it when that is taken.
std::string session_copy_name(const std::string &path) {
  time_t now = time(nullptr);
  char stamp[32] = "";
  if (const tm *t = localtime(&now)) strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", t);
  std::string base = path + ".session-" + stamp;
  std::string name = base;
  for (int n = 2; exists(name); n++) name = base + "-" + std::to_string(n);
  return name;
}

// The kept file stays as it is. When the session changed what it started
// from, its version is written beside the kept file and the user is told
// where; nothing the user did is lost either way.
void save_beside_kept(const std::string &path, const kept_file &file, const std::vector<unsigned char> &bytes) {
  if (bytes == file.loaded) {
    printf("%s: not saved, the file is kept as it was found at start-up\n", path.c_str());
    return;
  }
  std::string copy = session_copy_name(path);
  if (write_whole_as(copy, bytes.data(), bytes.size(), path) != 0) {
    box(copy, check_disk);
    return;
  }
  printf("%s: kept as it was found at start-up; this session's version is in %s\n", path.c_str(), copy.c_str());
  std::string where = (keyb_gr ? "Οι αλλαγές σας σώθηκαν στο " : "Your changes were saved in ") + copy;
  box(path, where.c_str());
}

}  // namespace

int write_file_whole(const std::string &path, const void *data, size_t size) {
  return write_whole_as(path, data, size, path);
}

/*=== settings folder ===*/

std::string settings_path(const char *name) {
  return std::string(user_path) + ".KALV_SETTINGS/" + name;
}

bool make_settings_folder() {
  std::string folder = std::string(user_path) + ".KALV_SETTINGS";
  if (DIR *d = opendir(folder.c_str())) {
    closedir(d);
    return true;
  }
  if (mkdir(folder.c_str(), 0777) != 0) {
    printf("Δεν είναι δυνατή η δημιουργία του φακέλλου .KALV_SETTINGS μέσα στο %s ! Αναγκαίος τερματισμός..\n",
           user_path);
    return false;
  }
  if (mkdir((folder + "/TMP").c_str(), 0777) != 0)
    printf("Δεν είναι δυνατή η δημιουργία του φακέλλου TMP μέσα στο %s%s !\n", user_path, ".KALV_SETTINGS/");
  return true;
}

/*=== loading ===*/

void load_notes_box() {
  std::string path = settings_path("NotesBox.dat");
  inpbox = 1;
  if (!exists(path)) {
    write_file_whole(path, &inpbox, 4);   // start-up goes on with the notes area either way
    return;
  }
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) {
    puts(check_disk_console);
    return;
  }
  int32_t value;
  if (fread(&value, 4, 1, f) == 1) inpbox = value;
  else puts(check_disk_console);   // too short: the flag keeps its default
  fclose(f);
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

/*=== saving at exit ===*/

void save_user_files() {
  struct saved_file { const char *name; const kept_file &kept; std::vector<unsigned char> bytes; const char *open_text; const char *write_text; };
  saved_file files[] = {
    {"draftnotes.dat", kept.notes, notes_bytes(), check_disk_spaced, check_disk_spaced},
    {"UserToDo.dat", kept.reminders, reminder_bytes(), check_disk_spaced, check_disk_latin_o},
    {"UserFonts.dat", kept.fonts, font_bytes(), check_disk, check_disk_latin_o},
  };
  for (const saved_file &file : files) {
    std::string path = settings_path(file.name);
    if (file.kept.kept) {
      save_beside_kept(path, file.kept, file.bytes);
      continue;
    }
    int result = write_file_whole(path, file.bytes.data(), file.bytes.size());
    if (result == 1) box(path, file.open_text);
    else if (result == 2) box(path, file.write_text);
  }
}
