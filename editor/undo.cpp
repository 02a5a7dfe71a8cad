// The notes editor's history on disk. Just before an edit that removes or
// replaces text, the editor's whole state (text, cursor, block, view,
// overwrite flag, layout, document name and window rectangle) goes into the
// next numbered undo file in the settings folder's TMP. Five are kept; the
// oldest of six becomes snapshot.dat. Load Snapshot asks the next call of
// `input` to reload the newest undo file, or snapshot.dat when none is left.
//
// A record is read whole into a scratch buffer and checked before anything
// of it reaches the notes: a record that is short, longer than its text,
// garbled or written by someone else leaves the text as it was.
//
// The files are the program's own, in a folder of its own: TMP is used only
// as a real folder of the user's, opened without following a link at its
// name, and every file is reached through that opened folder. Only regular
// files are read and replaced, never through a link and never blocking on
// a FIFO; a record is written through the safe writer, so a killed or
// failing write leaves the older file of that name whole. Anything else at
// one of their names, or at TMP's, is left alone and reported once a run,
// and the editor goes on without that file (or without undo files at all).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "editor/notes_state.h"
#include "model/expect.h"
#include "model/program.h"
#include "model/user_files.h"
#include "toolkit/ui_state.h"

namespace {

constexpr int KEPT_UNDO_FILES = 5;

/*=== editor_state_record ===*/

// The layout of every undo file and of snapshot.dat, little-endian:
//   u16 cur, u16 L (the text length), L text codes without the 255,
//   u16 block flag, first, last, u16 wherp, pre_cur, ins, gr_flag,
//   512 bytes of document name (NUL-ended), i32 left, top, right, bottom of
//   the window, i32 capacity (maxchars of the call that wrote it).
constexpr size_t NAME_BYTES = sizeof notes_kept_state::savefile;
constexpr size_t HEAD_BYTES = 4;   // cur and L
constexpr size_t TAIL_BYTES = 7 * 2 + NAME_BYTES + 5 * 4;   // after the text
constexpr size_t RECORD_FIXED = HEAD_BYTES + TAIL_BYTES;   // 550: all but the text
static_assert(RECORD_FIXED == 550);

struct editor_state_record {
  uint16_t cur = 0;
  std::vector<mytext> text;   // L codes
  block_range vam;
  uint16_t wherp = 0, pre_cur = 0, ins = 0, gr_flag = 0;
  char savefile[NAME_BYTES] = {};
  int32_t box[4] = {};   // left, top, right, bottom
  int32_t capacity = 0;
};

void put_u16(std::vector<unsigned char> &out, unsigned v) {
  out.push_back(static_cast<unsigned char>(v & 255));
  out.push_back(static_cast<unsigned char>((v >> 8) & 255));
}

void put_i32(std::vector<unsigned char> &out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>((u >> shift) & 255));
}

uint16_t get_u16(const unsigned char *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

int32_t get_i32(const unsigned char *p) {
  const uint32_t u = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                     static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  return static_cast<int32_t>(u);
}

// The state of the running call as a record.
std::vector<unsigned char> record_bytes(const notes_session &s) {
  const notes_kept_state &k = notes_kept;
  std::vector<unsigned char> out;
  out.reserve(RECORD_FIXED + k.ar);
  put_u16(out, k.cur);
  put_u16(out, k.ar);
  out.insert(out.end(), s.text, s.text + k.ar);
  for (unsigned v : {k.vam.flag, k.vam.first, k.vam.last, k.wherp, k.pre_cur, k.ins}) put_u16(out, v);
  put_u16(out, k.gr_flag ? 1 : 0);
  out.insert(out.end(), k.savefile, k.savefile + NAME_BYTES);
  for (const int *v : {s.x1, s.y1, s.x2, s.y2}) put_i32(out, *v);
  put_i32(out, s.maxchars);
  expect(out.size() == RECORD_FIXED + k.ar);
  return out;
}

bool is_text_code(mytext c) { return c <= MY_GREEK_LAST || c == MY_NEWLINE; }
bool is_flag(uint16_t v) { return v <= 1; }

// What a record on disk turned out to be.
enum class record_check {
  ok,
  missing,   // the file cannot be opened
  not_a_file,   // a FIFO, a link, a folder, a device: not ours to read
  cut_short,   // fewer bytes than its length asks for: as a read error
  unusable,   // longer than the capacity, longer than its text, garbled
};

// Fills r from the record's bytes; false when a field is out of its range.
bool decode_record(const unsigned char *p, size_t size, editor_state_record &r) {
  const uint16_t length = get_u16(p + 2);
  expect(size == RECORD_FIXED + length);
  r.cur = get_u16(p);
  r.text.assign(p + HEAD_BYTES, p + HEAD_BYTES + length);
  const unsigned char *t = p + HEAD_BYTES + length;
  r.vam = {get_u16(t), get_u16(t + 2), get_u16(t + 4)};
  r.wherp = get_u16(t + 6);
  r.pre_cur = get_u16(t + 8);
  r.ins = get_u16(t + 10);
  r.gr_flag = get_u16(t + 12);
  memcpy(r.savefile, t + 14, NAME_BYTES);
  for (int i = 0; i < 4; i++) r.box[i] = get_i32(t + 14 + NAME_BYTES + 4 * i);
  r.capacity = get_i32(t + 14 + NAME_BYTES + 16);

  if (!std::all_of(r.text.begin(), r.text.end(), is_text_code)) return false;
  if (r.cur > length || r.wherp > length || r.pre_cur > length) return false;
  if (!is_flag(r.vam.flag) || !is_flag(r.ins) || !is_flag(r.gr_flag)) return false;
  // A block's last index may be the end position; an unmarked block's
  // indices are leftovers that nothing reads.
  if (r.vam.flag == 1 && !(r.vam.first <= r.vam.last && r.vam.last <= length)) return false;
  if (r.vam.flag == 0) r.vam.first = r.vam.last = 0;
  return memchr(r.savefile, 0, NAME_BYTES) != nullptr;
}

bool read_all(int fd, unsigned char *p, size_t n) {
  while (n > 0) {
    const ssize_t got = read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

// A regular file called name in the folder, opened for reading (never
// through a link, never blocking); -1 when there is none, or (*not_a_file)
// something else.
int open_regular(const own_folder &folder, const std::string &name, bool *not_a_file) {
  struct stat st;
  *not_a_file = false;
  if (folder.fd < 0 || fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  *not_a_file = !S_ISREG(st.st_mode);
  if (*not_a_file) return -1;
  const int fd = openat(folder.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *not_a_file = errno == ELOOP;   // became a link meanwhile
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *not_a_file = true;
    close(fd);
    return -1;
  }
  return fd;
}

// Reads the record called name in the folder for a call of capacity maxchars.
record_check read_record(const own_folder &folder, const std::string &name, int maxchars, editor_state_record &r) {
  bool not_a_file = false;
  const int fd = open_regular(folder, name, &not_a_file);
  if (fd < 0) return not_a_file ? record_check::not_a_file : record_check::missing;
  const fd_holder closer{fd};
  struct stat st;
  if (fstat(fd, &st) != 0) return record_check::cut_short;
  const size_t size = static_cast<size_t>(st.st_size);
  unsigned char head[HEAD_BYTES];
  if (size < HEAD_BYTES || !read_all(fd, head, HEAD_BYTES)) return record_check::cut_short;
  const uint16_t length = get_u16(head + 2);
  if (length > maxchars) return record_check::unusable;
  const size_t whole = RECORD_FIXED + length;
  if (size < whole) return record_check::cut_short;
  if (size > whole) return record_check::unusable;
  std::vector<unsigned char> bytes(whole);
  memcpy(bytes.data(), head, HEAD_BYTES);
  if (!read_all(fd, bytes.data() + HEAD_BYTES, whole - HEAD_BYTES)) return record_check::cut_short;
  return decode_record(bytes.data(), whole, r) ? record_check::ok : record_check::unusable;
}

/*=== files and the chain ===*/

// The names in TMP, and the whole paths the user is told.
std::string undo_name(int n) { return "undo" + std::to_string(n) + ".dat"; }
constexpr const char *snapshot_name = "snapshot.dat";
std::string undo_path(int n) { return settings_path(("TMP/" + undo_name(n)).c_str()); }
std::string snapshot_path() { return settings_path((std::string("TMP/") + snapshot_name).c_str()); }

void empty_chain() {
  notes_kept.undo = 0;
  notes_kept.undo_firfile = 1;
  notes_kept.undo_lasfile = 0;
  notes_kept.text_after_edit.clear();
  notes_kept.edit_to_note = false;
}

// A place of ours that holds something we may not use, told once a run.
void tell_unusable(const std::string &path) {
  std::vector<std::string> &told = notes_kept.told_places;
  if (std::find(told.begin(), told.end(), path) != told.end()) return;
  told.push_back(path);
  report_message(msg::file_failed, path.c_str(), nullptr);
}

// TMP opened to work in (made first when asked and missing). Something that
// is no folder of the user's at its name is told once, and then every file
// in it counts as missing.
own_folder tmp_folder(bool make_when_missing) {
  own_folder tmp = open_settings_tmp_folder(make_when_missing);
  if (tmp.refused) tell_unusable(settings_path("TMP"));
  return tmp;
}

// Nothing, or a regular file, stands at name in the folder.
bool free_for_a_file(const own_folder &folder, const std::string &name) {
  struct stat st;
  return fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ? errno == ENOENT : S_ISREG(st.st_mode);
}

// The text as a fingerprint (64-bit FNV-1a of its glyphs).
uint64_t fingerprint(const notes_session &s) {
  uint64_t h = 14695981039346656037ull;
  for (int i = 0; i < notes_kept.ar; i++) h = (h ^ s.text[i]) * 1099511628211ull;
  return h ^ notes_kept.ar;
}

// The state a reload could not restore: the text stays, everything else
// starts afresh, the document name too.
void forget_state() {
  reset_editor_state();   // empties the chain as well
  notes_kept.savefile[0] = 0;
}

// The window rectangle of a record, kept inside the drawing area; the
// set-up's clamp then makes it a window.
void put_box(const int32_t box[4], int *x1, int *y1, int *x2, int *y2) {
  *x1 = std::clamp(box[0], info.left, info.right);
  *y1 = std::clamp(box[1], info.top, info.bottom);
  *x2 = std::clamp(box[2], info.left, info.right);
  *y2 = std::clamp(box[3], info.top, info.bottom);
}

void apply_record(const editor_state_record &r, mytext *text, int *x1, int *y1, int *x2, int *y2) {
  notes_kept_state &k = notes_kept;
  const size_t length = r.text.size();
  memcpy(text, r.text.data(), length);
  text[length] = MY_END;
  k.cur = r.cur;
  k.ar = static_cast<uint16_t>(length);
  k.vam = r.vam;
  k.wherp = r.wherp;
  k.pre_cur = r.pre_cur;
  k.ins = r.ins;
  k.gr_flag = r.gr_flag == 1;
  memcpy(k.savefile, r.savefile, NAME_BYTES);
  put_box(r.box, x1, y1, x2, y2);
}

void report_unusable_record() {
  report_message(0, keyb_gr == 1 ? "Απροσδιόριστο σφάλμα !!" : "Unknown Error !!", nullptr);
}

// The newest undo file that can be read, which is then removed: a missing
// one or one cut short is passed over for the next older.
void reload_newest_undo(mytext *text, int maxchars, int *x1, int *y1, int *x2, int *y2) {
  notes_kept_state &k = notes_kept;
  const own_folder tmp = tmp_folder(false);
  for (;;) {
    if (k.undo_lasfile < k.undo_firfile) {
      forget_state();
      return;
    }
    const std::string name = undo_name(k.undo_lasfile);
    editor_state_record r;
    switch (read_record(tmp, name, maxchars, r)) {
      case record_check::not_a_file: tell_unusable(undo_path(k.undo_lasfile)); [[fallthrough]];
      case record_check::missing:
        k.text_after_edit.erase(k.undo_lasfile);
        k.undo_lasfile--;
        continue;
      case record_check::cut_short:
        unlinkat(tmp.fd, name.c_str(), 0);
        k.text_after_edit.erase(k.undo_lasfile);
        k.undo_lasfile--;
        continue;
      case record_check::unusable:   // kept on disk for whoever wants to look at it
        forget_state();
        report_unusable_record();
        return;
      case record_check::ok:
        apply_record(r, text, x1, y1, x2, y2);
        unlinkat(tmp.fd, name.c_str(), 0);
        k.text_after_edit.erase(k.undo_lasfile);
        k.undo_lasfile--;
        if (k.undo_lasfile < k.undo_firfile) empty_chain();
        else k.undo = 1;
        if (r.capacity != maxchars) forget_state();
        return;
    }
  }
}

// snapshot.dat, which stays on disk to be loaded again.
void reload_snapshot(mytext *text, int maxchars, int *x1, int *y1, int *x2, int *y2) {
  editor_state_record r;
  switch (read_record(tmp_folder(false), snapshot_name, maxchars, r)) {
    case record_check::not_a_file: tell_unusable(snapshot_path()); break;
    case record_check::missing: break;
    case record_check::cut_short:
    case record_check::unusable: forget_state(); break;
    case record_check::ok:
      apply_record(r, text, x1, y1, x2, y2);
      if (r.capacity != maxchars) forget_state();
      break;
  }
  empty_chain();
}

}   // namespace

/*=== writing ===*/

bool write_undo_state(notes_session &s) {
  notes_kept_state &k = notes_kept;
  k.undo_lasfile++;
  k.wherp = static_cast<uint16_t>(top_line_start(s, k.cur));
  const own_folder tmp = tmp_folder(true);
  const std::vector<unsigned char> bytes = record_bytes(s);
  const write_result written = write_scratch_file(tmp, undo_name(k.undo_lasfile), bytes.data(), bytes.size());
  if (written == write_refused && !tmp.refused) tell_unusable(undo_path(k.undo_lasfile));
  if (written != write_done) {
    k.undo_lasfile--;
    if (k.undo_lasfile < k.undo_firfile) empty_chain();
    return false;
  }
  k.undo = 1;
  k.edit_to_note = true;
  // The oldest of more than five becomes the snapshot, renamed over the old
  // one in one step. When something that is no file of ours stands at
  // snapshot.dat (it stays, told once) or the rename fails, the oldest state
  // goes instead: five undo files are kept whatever stands there.
  while (k.undo_lasfile - k.undo_firfile + 1 > KEPT_UNDO_FILES) {
    const std::string oldest = undo_name(k.undo_firfile);
    bool moved = false;
    if (!free_for_a_file(tmp, snapshot_name)) tell_unusable(snapshot_path());
    else moved = renameat(tmp.fd, oldest.c_str(), tmp.fd, snapshot_name) == 0;
    if (!moved && free_for_a_file(tmp, oldest)) unlinkat(tmp.fd, oldest.c_str(), 0);
    k.text_after_edit.erase(k.undo_firfile);
    k.undo_firfile++;
  }
  return true;
}

bool keep_undo_state(notes_session &s) {
  const std::string path = undo_path(notes_kept.undo_lasfile + 1);
  return write_undo_state(s) || alert(in_user_language(msg::undo_not_kept), path.c_str(), nullptr) == 1;
}

/*=== the text a recorded edit left ===*/

void note_recorded_edit(const notes_session &s) {
  notes_kept_state &k = notes_kept;
  if (!k.edit_to_note) return;
  k.edit_to_note = false;
  if (k.undo != 0) k.text_after_edit[k.undo_lasfile] = fingerprint(s);
}

bool changed_since_recorded_edit(const notes_session &s) {
  const notes_kept_state &k = notes_kept;
  const auto noted = k.text_after_edit.find(k.undo_lasfile);
  return noted != k.text_after_edit.end() && noted->second != fingerprint(s);
}

/*=== reloading ===*/

void reload_saved_state(mytext *text, int maxchars, int *x1, int *y1, int *x2, int *y2, uint16_t *start) {
  notes_kept_state &k = notes_kept;
  switch (k.undo) {
    case 0: empty_chain(); return;
    case 2: reload_newest_undo(text, maxchars, x1, y1, x2, y2); break;
    case 3: reload_snapshot(text, maxchars, x1, y1, x2, y2); break;
    default: return;
  }
  *start = 0;
  free(inp_mem_ghost);
  inp_mem_ghost = nullptr;
}

bool snapshot_on_disk() {
  bool not_a_file = false;
  const int fd = open_regular(tmp_folder(false), snapshot_name, &not_a_file);
  if (not_a_file) tell_unusable(snapshot_path());
  if (fd < 0) return false;
  close(fd);
  return true;
}
