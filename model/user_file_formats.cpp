// Reading a user file, and the forms of the three files the session holds:
// the notes text, the reminders and the font choices. Files are raw
// little-endian images of the variables.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "model/text.h"
#include "model/user_files_internal.h"

namespace user_files {

namespace {

const char *const default_notes = "Σημειώσεις...";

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

bool text_ends(const mytext *text) { return memchr(text, MY_END, 70) != nullptr; }

// Whether data is the part of the file up to `end`, where its reader stops.
bool holds_up_to(const bytes &file, const bytes &data, size_t end) {
  return end == data.size() && std::equal(data.begin(), data.end(), file.begin());
}

/*=== notes text ===*/

// Kept bytes are glyphs 0..163 and the line break; a 255 from the second
// byte on ends the text, which holds at most 60,000 glyphs. (A 255 in the
// first byte is the first half of the empty text's 255 255 and is skipped.)
// The glyphs go to `out`, ended by 255; true when bytes before the text's
// end were lost.
bool scan_notes(const bytes &file, mytext *out) {
  const size_t size = file.size();
  bool lost = false;
  size_t i = size > 0 && file[0] == MY_END ? 1 : 0;
  int n = 0;
  for (; i < size; i++) {
    const unsigned char c = file[i];
    if (c == MY_END) break;
    if (n == notes_max_glyphs) {   // glyphs beyond the limit: cut
      lost = true;
      break;
    }
    if (c <= MY_GREEK_LAST || c == MY_NEWLINE) out[n++] = c;
    else lost = true;
  }
  out[n] = MY_END;
  return lost;
}

}   // namespace

/*=== reading a user file ===*/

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

/*=== notes text ===*/

void set_default_notes() { normtext_tomy(default_notes, notes_str); }

bool read_notes(const bytes &file) { return scan_notes(file, notes_str); }

bytes notes_bytes() {
  int end = 0;
  while (end < notes_max_glyphs && notes_str[end] != MY_END) end++;
  notes_str[end] = MY_END;
  if (end == 0) return {MY_END, MY_END};
  return bytes(notes_str, notes_str + end + 1);
}

// The text as reading the file gives it, in the form notes_bytes writes.
bool notes_file_holds(const bytes &file, const bytes &data) {
  bytes text(std::min<size_t>(file.size(), notes_max_glyphs) + 1);
  if (scan_notes(file, text.data())) return false;
  text.resize(static_cast<size_t>(std::find(text.begin(), text.end(), MY_END) - text.begin()) + 1);
  if (text.size() == 1) text.insert(text.begin(), MY_END);   // the empty text: 255 255
  return text == data;
}

/*=== reminders ===*/

bool end_text(mytext *text) {
  if (text_ends(text)) return false;
  text[69] = MY_END;
  return true;
}

// The file is not whole when it has a short count, a count outside 0..730,
// fewer whole records than the count, records that are not sound, or texts
// without their end. What lies behind the counted records is not read: the
// older program wrote its files over the old ones without cutting them, so
// a file that once held more reminders keeps their bytes there. Records on
// movable feasts go to their feast's row now (place_on_feast); one whose
// feast is gone is not taken but handed back whole (an older record with its
// days of notice as 0, as it reads), and the file is still whole. The sound
// records among the counted ones that the file holds stay in pers either
// way (a text cut to its field counts as sound).
reminders_read read_reminders(const bytes &file, size_t record_bytes) {
  reminders_read out;
  ar_per = 0;
  int16_t count = 0;
  if (file.size() < 2) return out;
  memcpy(&count, file.data(), 2);
  if (count < 0 || count > max_reminders) return out;
  const std::vector<title_glyphs> titles = movable_title_glyphs();
  const size_t held = std::min<size_t>(count, (file.size() - 2) / record_bytes);
  out.whole = file.size() >= 2 + count * record_bytes;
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
  int16_t count = static_cast<int16_t>(reminders_in_use());
  bytes out(2 + count * sizeof(reminder_record));
  memcpy(out.data(), &count, 2);
  memcpy(out.data() + 2, pers, count * sizeof(reminder_record));
  return out;
}

bool reminders_file_holds(const bytes &file, const bytes &data) {
  int16_t count = -1;
  if (file.size() >= 2) memcpy(&count, file.data(), 2);
  size_t end = file.size();   // a file that does not hold its count's records is taken whole
  if (count >= 0 && count <= max_reminders && file.size() >= 2 + count * sizeof(reminder_record))
    end = 2 + count * sizeof(reminder_record);
  return holds_up_to(file, data, end);
}

/*=== font choices ===*/

void default_fonts() {
  for (const font_choice &c : font_choices) *c.slot = c.fallback;
}

// Each choice that is missing or out of range keeps its default. Bytes
// behind the eight choices are not read (see read_reminders).
bool read_fonts(const bytes &file) {
  default_fonts();
  bool whole = file.size() >= font_file_bytes;
  for (size_t i = 0; i < 8 && 4 * i + 4 <= file.size(); i++) {
    int32_t v;
    memcpy(&v, file.data() + 4 * i, 4);
    if (v >= 0 && v <= 47) *font_choices[i].slot = v;
    else whole = false;
  }
  return whole;
}

bool fonts_file_holds(const bytes &file, const bytes &data) {
  return holds_up_to(file, data, std::min(file.size(), font_file_bytes));
}

bytes font_bytes() {
  bytes out(font_file_bytes);
  for (int i = 0; i < 8; i++) memcpy(out.data() + 4 * i, font_choices[i].slot, 4);
  return out;
}

}   // namespace user_files

/*=== reminders ===*/

bool reminder_record_sound(const reminder_record &r) {
  static constexpr int longest[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int day = r.date & 255, month = r.date >> 8;
  return r.reminder_kind >= fixed_date_reminder && r.reminder_kind <= fathers_day_reminder && r.movable_row >= 0 &&
         r.movable_row <= 41 && month >= 1 && month <= 12 && day >= 1 && day <= longest[month] &&
         r.first_year >= 2000 && r.first_year <= 2500 && r.notice_days >= 0 && r.notice_days <= 7 &&
         user_files::text_ends(r.text) && user_files::text_ends(r.feast_name);
}
