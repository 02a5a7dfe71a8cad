// The feast and name tables of PINS/ and the two name catalogues.
//
// Fourteen raw table files (no header, little-endian 16-bit numbers, mytext
// rows ended by 255) are read in a fixed order at start-up. A file that
// could break a reader is refused like a missing one: its size must be
// exactly its rows, every text row must hold its 255, every date must be a
// day that exists, every Easter distance must keep its feast in the year,
// and every link must name a row that exists. The catalogues are inp_files of names, read by
// named_button_load into the dbbut slots.
#include "model/feast_tables.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "model/inp_file.h"
#include "model/memory.h"
#include "model/pins_layout.h"
#include "model/program.h"
#include "model/text.h"

static_assert(std::endian::native == std::endian::little, "the table files are little-endian row images");
static_assert(sizeof(named_button) == 200);

/*=== storage ===*/
mytext seort[fixed_feast_rows][feast_row_bytes];
day_month ssee[fixed_feast_rows];
mytext keort[movable_feast_rows][feast_row_bytes];
int16_t ksee[movable_feast_rows];
int16_t an_pasx[movable_feast_rows];
mytext sonoma[fixed_name_rows][name_row_bytes];
int16_t santist[fixed_name_rows];
mytext sonoma_a[fixed_name_rows][name_row_bytes];
mytext konoma[movable_name_rows][name_row_bytes];
int16_t kantist[movable_name_rows];
mytext konoma_a[movable_name_rows][name_row_bytes];
mytext ase_sonoma[fixed_name_rows][name_row_bytes];
int16_t ase_aa[fixed_name_rows];
mytext ake_konoma[movable_name_rows][name_row_bytes];
int16_t ake_aa[movable_name_rows];

named_button dbbut[named_button_slots];

namespace {

/*=== the fourteen files ===*/
// Where each table of pins_layout is kept, in the same order.
void *const table_storage[] = {seort,  ssee,    keort,    ksee,       sonoma, santist,    sonoma_a,
                               konoma, kantist, konoma_a, ase_sonoma, ase_aa, ake_konoma, ake_aa};
constexpr size_t table_sizes[] = {sizeof seort,      sizeof ssee,     sizeof keort,      sizeof ksee,
                                  sizeof sonoma,     sizeof santist,  sizeof sonoma_a,   sizeof konoma,
                                  sizeof kantist,    sizeof konoma_a, sizeof ase_sonoma, sizeof ase_aa,
                                  sizeof ake_konoma, sizeof ake_aa};
constexpr size_t table_count = std::size(pins_layout);
static_assert(std::size(table_storage) == table_count && std::size(table_sizes) == table_count);

constexpr bool same_name(const char *a, const char *b) {
  while (*a && *a == *b) a++, b++;
  return *a == *b;
}

// The rows of the table named `file`, 0 when there is none.
constexpr int rows_of(const char *file) {
  for (const pins_table &t : pins_layout)
    if (same_name(t.file, file)) return t.rows;
  return 0;
}

// Every file fills its storage exactly, and every link names a table that exists.
constexpr bool layout_fits_storage() {
  for (size_t i = 0; i < table_count; i++) {
    const pins_table &t = pins_layout[i];
    if (static_cast<size_t>(t.row_bytes) * t.rows != table_sizes[i]) return false;
    if ((t.kind == pins_kind::link) != (t.links_into != nullptr)) return false;
    if (t.links_into && rows_of(t.links_into) == 0) return false;
  }
  return true;
}
static_assert(layout_fits_storage(), "the PINS layout and the tables' storage differ");

constexpr int easter_distance_rows = 38;   // ksee rows 0..37 count days from Easter
constexpr int fixed_movable_row = 42;   // ksee row 42 is a day_month as it stands
// Orthodox Easter of the years the feasts are shown for (2000..2500) falls
// between 4 April and 10 May. A distance keeps every year's feast inside its
// year when it lies in this range.
constexpr int easter_distance_min = 1 - 94;   // to 1 January from 4 April (day 94 of a common year)
constexpr int easter_distance_max = 365 - 130;   // to 31 December from 10 May (day 130 of a common year)

// The one table of kind `value` is PIN_KSEE.dat: its rows are checked as
// Easter distances and one date.
constexpr bool one_value_table() {
  int n = 0;
  for (const pins_table &t : pins_layout) n += t.kind == pins_kind::value;
  return n == 1;
}
static_assert(one_value_table());
constexpr int cross_sunday_row = 12;   // the Sunday of the Veneration of the Cross
constexpr const char *cross_sunday_suffix = " (Κυρ. Σταυροπροσκυνήσεως)";

/*=== reading and checking a table ===*/
// Reads the whole file into `image`; false unless it holds exactly `size`
// bytes and the stream reports no error.
bool read_exact(const char *path, std::vector<unsigned char> &image, size_t size) {
  FILE *f = fopen(path, "rb");
  if (!f) return false;
  image.assign(size, 0);
  bool ok = fread(image.data(), 1, size, f) == size && fgetc(f) == EOF && !ferror(f);
  fclose(f);
  return ok;
}

// A day and month that exist (29 February included).
bool is_real_date(day_month dm) {
  static constexpr int month_days[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int day = dm & 255, month = dm >> 8;
  return month >= 1 && month <= 12 && day >= 1 && day <= month_days[month];
}

// Rows 0..37 distances from Easter that keep the feast in its year, row 42
// a real date; rows 38..41 are never read.
bool movable_row_is_sound(int row, int16_t value) {
  if (row < easter_distance_rows) return value >= easter_distance_min && value <= easter_distance_max;
  if (row == fixed_movable_row) return is_real_date(static_cast<day_month>(value));
  return true;
}

bool rows_are_sound(const pins_table &t, const unsigned char *image) {
  const int link_limit = t.links_into ? rows_of(t.links_into) : 0;
  for (int r = 0; r < t.rows; r++) {
    const unsigned char *row = image + static_cast<size_t>(r) * t.row_bytes;
    int16_t number = 0;
    if (t.row_bytes == 2) memcpy(&number, row, sizeof number);
    switch (t.kind) {
      case pins_kind::text:
        if (!memchr(row, MY_END, t.row_bytes)) return false;
        break;
      case pins_kind::date:
        if (!is_real_date(static_cast<day_month>(number))) return false;
        break;
      case pins_kind::value:
        if (!movable_row_is_sound(r, number)) return false;
        break;
      case pins_kind::link:
        if (number < 0 || number >= link_limit) return false;
        break;
    }
  }
  return true;
}

// Loads one table into its storage; on any fault shows message 6 with the
// path and leaves the table as it was.
bool load_table(const pins_table &t, void *storage) {
  const std::string path = program_path("PINS/") + t.file;
  size_t size = static_cast<size_t>(t.rows) * t.row_bytes;
  std::vector<unsigned char> image;
  if (!read_exact(path.c_str(), image, size) || !rows_are_sound(t, image.data())) {
    report_message(msg::file_failed, path.c_str(), nullptr);
    return false;
  }
  memcpy(storage, image.data(), size);
  return true;
}

/*=== the Sunday of the Cross ===*/
// Appends " (Κυρ. Σταυροπροσκυνήσεως)" to the title of movable feast 12. The
// title goes to UTF-8 and back through scratch buffers of our own; the row
// then receives at most 69 glyphs and its 255, so nothing spills into row 13.
void extend_cross_sunday() {
  constexpr int budget = 2 * (feast_row_bytes - 1);   // a whole row of two-byte letters
  char utf8[budget + 64];
  mytext_tonorm(keort[cross_sunday_row], utf8, budget);
  strcat(utf8, cross_sunday_suffix);
  mytext glyphs[sizeof utf8];
  int n = normtext_tomy(static_cast<const char *>(utf8), glyphs);
  if (n > feast_row_bytes - 1) n = feast_row_bytes - 1;
  memcpy(keort[cross_sunday_row], glyphs, static_cast<size_t>(n));
  keort[cross_sunday_row][n] = MY_END;
}

/*=== name catalogues ===*/
constexpr size_t list_bytes_limit = UINT16_MAX;   // a slot counts its list's bytes in 16 bits
// Items are cut at 50 glyphs, so a file may be longer than its list, but a
// file this large holds no catalogue: it is not read into memory.
constexpr off_t catalogue_file_limit = 16 << 20;

// The whole of a catalogue file, read at once with the size it has; false
// when it cannot be read or is far too large. Only a regular file is opened
// (a FIFO would block), and without blocking.
bool read_catalogue_file(const char *path, std::vector<unsigned char> &out) {
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = false;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= catalogue_file_limit) {
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
      ssize_t n = got < out.size() ? read(fd, out.data() + got, out.size() - got) : 0;
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      got += static_cast<size_t>(n);
    }
    out.resize(got);   // a file that shrank meanwhile: what was there
  }
  close(fd);
  return ok;
}

// The head's signature as far as the file holds it: false at a difference,
// which marks a file of another kind.
bool signature_matches(const std::vector<unsigned char> &file) {
  return inp_signature_matches(file.data(), file.size());
}

}   // namespace

/*=== loading ===*/
void dbbut_init() {
  for (named_button &b : dbbut) {
    b.max_glyphs = 50;
    b.list = nullptr;
    b.sort_flag = 0;
  }
}

// The row-12 extension comes right after PIN_KEORTES.dat, the an_pasx copy
// right after PIN_KSEE.dat.
bool load_calendar_tables() {
  for (size_t i = 0; i < table_count; i++) {
    if (!load_table(pins_layout[i], table_storage[i])) return false;
    if (table_storage[i] == keort) extend_cross_sunday();
    if (table_storage[i] == ksee) {
      memset(an_pasx, 0, sizeof an_pasx);
      memcpy(an_pasx, ksee, easter_distance_rows * sizeof ksee[0]);
    }
  }
  return true;
}

bool load_name_lists() {
  static const struct {
    const char *file;
    const char *title;
  } catalogues[] = {
      {"PINS/ONOM_A_M.inp", "ΚΑΤΑΛΟΓΟΣ ΟΝΟΜΑΤΩΝ (Α-Μ)"},
      {"PINS/ONOM_N_V.inp", "ΚΑΤΑΛΟΓΟΣ ΟΝΟΜΑΤΩΝ (Ν-Ω)"},
  };
  for (int i = 0; i < 2; i++) {
    named_button &slot = dbbut[i];
    slot.list = named_button_load(&slot, &slot.list_bytes, program_path(catalogues[i].file).c_str());
    if (!slot.list) return false;
    normtext_tomy(catalogues[i].title, slot.title);
  }
  return true;
}

void dbbut_free() {
  for (named_button &b : dbbut) {
    free(b.list);
    b.list = nullptr;
  }
}

mytext *named_button_load(named_button *slot, uint16_t *count, const char *path) {
  std::vector<unsigned char> file;
  if (!read_catalogue_file(path, file)) {
    report_message(msg::file_failed, path, nullptr);
    return nullptr;
  }
  if (!signature_matches(file)) return nullptr;   // a file of another kind: no message
  if (file.size() < inp_head_bytes) {   // cut inside its head
    report_message(msg::file_failed, path, nullptr);
    return nullptr;
  }
  // The text's length in the head is not needed: the text ends at 255 or
  // the end of the file. A text that starts with 255, or a file that ends
  // right after its head, holds no catalogue.
  const unsigned char *text = file.data() + inp_head_bytes;
  const size_t text_bytes = file.size() - inp_head_bytes;
  if (text_bytes == 0 || text[0] == MY_END) return nullptr;

  // Every text byte stores at most one list byte, and one 255 may close the
  // list: the block never grows.
  malloc_ptr<mytext> out(static_cast<mytext *>(malloc(text_bytes + 1)));
  if (!out) {
    report_message(msg::no_memory, nullptr, nullptr);
    return nullptr;
  }
  mytext *list = out.get();
  const int cut = slot->max_glyphs;
  size_t used = 0;
  int n = 0;   // glyphs in the current item
  int longest = 0;
  for (size_t i = 0; i < text_bytes; i++) {
    const unsigned char b = text[i];
    if (b == MY_END) break;
    if (b == MY_NEWLINE) {
      if (n > 0) {
        if (n > longest) longest = n;
        n = 0;
        list[used++] = MY_END;
      }
    } else if (b > MY_GREEK_LAST) {
      break;
    } else if (n < cut) {
      list[used++] = b;
      n++;
    } else {
      // The item is full: close it at the cut and drop the rest of it.
      longest = cut;
      n = 0;
      list[used++] = MY_END;
      while (i + 1 < text_bytes && text[i + 1] != MY_END && text[i + 1] != MY_NEWLINE) i++;
      if (i + 1 >= text_bytes || text[i + 1] == MY_END) break;
      i++;   // the 200 that ends the cut item
    }
  }
  if (used == 0 || list[used - 1] != MY_END) {
    list[used++] = MY_END;
    if (n > longest) longest = n;
  }
  if (used > list_bytes_limit) {   // more than the slot can count
    report_message(msg::file_failed, path, nullptr);
    return nullptr;
  }
  *count = static_cast<uint16_t>(used);
  slot->max_glyphs = static_cast<uint16_t>(longest);
  return out.release();
}
