// The feast and name tables of PINS/ and the two name catalogues.
//
// Fourteen raw table files (no header, little-endian 16-bit numbers, mytext
// rows ended by 255) are read in a fixed order at start-up. A file that
// could break a reader is refused like a missing one: its size must be
// exactly its rows, every text row must hold its 255, and every link must
// name a row that exists. The catalogues are inp_files of names, read by
// named_button_load into the dbbut slots.
#include "model/feast_tables.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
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
void *const table_storage[] = {seort, ssee, keort, ksee, sonoma, santist, sonoma_a,
                               konoma, kantist, konoma_a, ase_sonoma, ase_aa, ake_konoma, ake_aa};
constexpr size_t table_sizes[] = {sizeof seort, sizeof ssee, sizeof keort, sizeof ksee, sizeof sonoma,
                                  sizeof santist, sizeof sonoma_a, sizeof konoma, sizeof kantist,
                                  sizeof konoma_a, sizeof ase_sonoma, sizeof ase_aa, sizeof ake_konoma,
                                  sizeof ake_aa};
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
constexpr int cross_sunday_row = 12;       // the Sunday of the Veneration of the Cross
constexpr const char *cross_sunday_suffix = " (Kυρ. Σταυροπροσκηνύσεως)";  // a Latin K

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

bool rows_are_sound(const pins_table &t, const unsigned char *image) {
  const int link_limit = t.links_into ? rows_of(t.links_into) : 0;
  for (int r = 0; r < t.rows; r++) {
    const unsigned char *row = image + static_cast<size_t>(r) * t.row_bytes;
    if (t.kind == pins_kind::text && !memchr(row, MY_END, t.row_bytes)) return false;
    if (t.kind == pins_kind::link) {
      int16_t link;
      memcpy(&link, row, sizeof link);
      if (link < 0 || link >= link_limit) return false;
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
    report_message(6 - keyb_gr, path.c_str(), nullptr);
    return false;
  }
  memcpy(storage, image.data(), size);
  return true;
}

/*=== the Sunday of the Cross ===*/
// Appends " (Kυρ. Σταυροπροσκηνύσεως)" to the title of movable feast 12. The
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
constexpr int32_t inp_signature[4] = {22111963, 404976, 99, 167330};
constexpr size_t catalogue_block = 1024;   // first size of a list
constexpr size_t catalogue_growth = 512;

// The list being built: a heap block that grows while items are stored.
struct catalogue_list {
  mytext *bytes = nullptr;
  size_t size = 0;
  size_t used = 0;
  ~catalogue_list() { free(bytes); }
  mytext *release() {
    mytext *p = bytes;
    bytes = nullptr;
    return p;
  }
  // Grows the block when fewer than four bytes are left; false when it could not.
  bool keep_room() {
    if (used <= size - 4) return true;
    mytext *grown = static_cast<mytext *>(realloc(bytes, size + catalogue_growth));
    if (!grown) return false;
    bytes = grown;
    size += catalogue_growth;
    return true;
  }
};

// Reads the inp_file head: the four signature numbers and the text length.
bool read_inp_head(FILE *f) {
  for (int32_t expected : inp_signature) {
    int32_t v;
    if (fread(&v, sizeof v, 1, f) != 1 || v != expected) return false;
  }
  uint16_t length;   // the text's length, not needed: the text ends at 255 or the end of the file
  return fread(&length, sizeof length, 1, f) == 1;
}

}  // namespace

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
  file_ptr file(fopen(path, "rb"));
  FILE *f = file.get();
  if (!f) {
    report_message(6 - keyb_gr, path, nullptr);
    return nullptr;
  }
  if (!read_inp_head(f)) return nullptr;
  catalogue_list out;
  out.bytes = static_cast<mytext *>(malloc(catalogue_block));
  if (!out.bytes) {
    report_message(2 - keyb_gr, nullptr, nullptr);
    return nullptr;
  }
  out.size = catalogue_block;

  // A text that starts with 255, or a file that ends right after its head,
  // holds no catalogue.
  int b = fgetc(f);
  if (b == EOF || b == MY_END) return nullptr;
  const int cut = slot->max_glyphs;
  int n = 0;        // glyphs in the current item
  int longest = 0;
  for (;;) {
    if (b == MY_NEWLINE) {
      if (n > 0) {
        if (n > longest) longest = n;
        n = 0;
        out.bytes[out.used++] = MY_END;
      }
    } else if (b > MY_GREEK_LAST) {
      break;
    } else if (n < cut) {
      out.bytes[out.used++] = static_cast<mytext>(b);
      n++;
    } else {
      // The item is full: close it at the cut and drop the rest of it.
      longest = cut;
      n = 0;
      out.bytes[out.used++] = MY_END;
      do b = fgetc(f);
      while (b != EOF && b != MY_END && b != MY_NEWLINE);
      if (b != MY_NEWLINE) break;
    }
    if (!out.keep_room()) {
      report_message(2 - keyb_gr, nullptr, nullptr);
      return nullptr;
    }
    b = fgetc(f);
    if (b == EOF || b == MY_END) break;
  }
  if (out.used == 0 || out.bytes[out.used - 1] != MY_END) {
    out.bytes[out.used++] = MY_END;
    if (n > longest) longest = n;
  }
  if (ferror(f)) {
    report_message(6 - keyb_gr, nullptr, nullptr);
    return nullptr;
  }
  *count = static_cast<uint16_t>(out.used);
  slot->max_glyphs = static_cast<uint16_t>(longest);
  return out.release();
}
