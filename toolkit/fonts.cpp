// The 48 bitmap fonts: the font table, the loader of one font file, the
// start-up steps that fill the slots, and the font-name list of the chooser.
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "toolkit/fonts.h"

#include "model/expect.h"
#include "model/program.h"
#include "model/text.h"

glyph_record myfont[FONT_SLOTS][FONT_GLYPHS + 1];
int16_t myfont_wid[FONT_SLOTS];
int16_t myfont_hei[FONT_SLOTS];
char myfont_name[FONT_SLOTS][30];
char myfont_file[FONT_SLOTS][30];
uint32_t *mem_Font[FONT_SLOTS];
glyph_record *souv, *nouv, *sarial, *gouv;

font_list_record dbfnt;
mytext *synolo_fnts;
int size_fnts = 256;

namespace {

/*=== the font table ===*/
// Slot order; the same rows as data/src/fonts.tsv, from which the files are made.
struct font_entry {
  const char *file;   // in Fonts/
  const char *name;   // shown by the font chooser
  int16_t line;   // line height in pixels
};

const font_entry font_table[FONT_SLOTS] = {
    {"SOUVENIR_16N.dat", "Souvenir 16", 18},
    {"Noto.dat", "NotoSans 22n", 26},
    {"Arial_12.dat", "Arial 12", 13},
    {"TIMES_18.dat", "Times 18", 19},
    {"SnsSrf_18.dat", "Sans Serif 18", 22},
    {"Caviar_22.dat", "Caviar Dreams 22", 25},
    {"Impact_20.dat", "Impact 20", 23},
    {"SnSerif_21.dat", "Sans Serif 21", 25},
    {"NOTOSANS_10Bo.dat", "NotoSans 10b", 14},
    {"NOTOSANS_11Bo.dat", "NotoSans 11b", 13},
    {"NOTOSANS_12N.dat", "NotoSans 12n", 15},
    {"NOTOSANS_12Bo.dat", "NotoSans 12b", 15},
    {"NOTOSANS_14N.dat", "NotoSans 14n", 18},
    {"NOTOSANS_14Bo.dat", "NotoSans 14b", 18},
    {"NOTOSANS_16N.dat", "NotoSans 16n", 20},
    {"NOTOSANS_16Bo.dat", "NotoSans 16b", 21},
    {"NOTOSANS_18N.dat", "NotoSans 18n", 24},
    {"NOTOSANS_18Bo.dat", "NotoSans 18b", 24},
    {"NOTOSANS_20N.dat", "NotoSans 20n", 26},
    {"NOTOSANS_20Bo.dat", "NotoSans 20b", 26},
    {"NOTOSANS_24N.dat", "NotoSans 24n", 29},
    {"NOTOSANS_28N.dat", "NotoSans 28n", 33},
    {"NOTOSANS_32N.dat", "NotoSans 32n", 38},
    {"NOTOSERIF_20N.dat", "NotoSerif 20n", 25},
    {"NOTOSERIF_20Bo.dat", "NotoSerif 20b", 25},
    {"GFS_Theokritos_22.dat", "GFS Theokritos 22", 23},
    {"NEOHELL_13Bo.dat", "NeoHellenic 13b", 15},
    {"NEOHELL_14N.dat", "NeoHellenic 14n", 15},
    {"NEOHELL_16N.dat", "NeoHellenic 16n", 18},
    {"NEOHELL_18N.dat", "NeoHellenic 18n", 20},
    {"GFS_NEOHELLENIC_20N.dat", "NeoHellenic 20n", 22},
    {"GFS_NEOHELLENIC_20Bo.dat", "NeoHellenic 20b", 23},
    {"GFS_NEOHELLENIC_22N.dat", "NeoHellenic 22n", 24},
    {"GFS_NEOHELLENIC_22Bo.dat", "NeoHellenic 22b", 25},
    {"GFS_NEOHELLENIC_24N.dat", "NeoHellenic 24n", 27},
    {"GFS_NEOHELLENIC_28N.dat", "NeoHellenic 28n", 31},
    {"GFS_NEOHELLENIC_32N.dat", "NeoHellenic 32n", 34},
    {"CALIGRAF_20.dat", "Calligra 20", 23},
    {"CALIGRAF_22.dat", "Calligra 22", 25},
    {"CALIGRAF_24.dat", "Calligra 24", 27},
    {"BOOKMAN_14N.dat", "Bookman 14n", 15},
    {"BOOKMAN_16N.dat", "Bookman 16n", 18},
    {"BOOKMAN_18N.dat", "Bookman 18n", 21},
    {"BOOKMAN_20N.dat", "Bookman 20n", 23},
    {"BOOKMAN_22N.dat", "Bookman 22n", 25},
    {"BOOKMAN_24N.dat", "Bookman 24n", 27},
    {"BOOKMAN_28N.dat", "Bookman 28n", 31},
    {"BOOKMAN_32.dat", "Bookman 32n", 36},   // no N in the file name, unlike its display name
};

/*=== reading one font file ===*/
constexpr size_t HEADER_BYTES = 12;

struct file_header {
  unsigned char key_char;
  int16_t width, height;
  uint32_t offset;   // bytes into the pixel block
};

uint32_t le32(const unsigned char *p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
int16_t le16(const unsigned char *p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

// A glyph must lie wholly inside the block, on a pixel boundary, with sizes
// of at least 0; anything else would make the renderers read outside it.
bool glyph_fits(const file_header &h, uint32_t block_size) {
  if (h.width < 0 || h.height < 0 || h.offset % 4 != 0) return false;
  const uint64_t end = h.offset + 4ull * static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height);
  return end <= block_size;
}

// Reads Fonts/<file> of the program folder into `records`. On success returns the pixel block and the
// widest glyph (signed, never below 0); the records are written only then.
// `problem` is the line printed when the file is unreadable or malformed.
uint32_t *load_font_file(const char *file, glyph_record *records, int16_t *widest, const std::string &problem) {
  FILE *f = fopen((program_path("Fonts/") + file).c_str(), "rb");
  if (!f) {
    console_error("Disk I/O Problem \n");
    return nullptr;
  }
  unsigned char size_bytes[4];
  if (fread(size_bytes, 1, 4, f) != 4) {   // not even a block size: nothing to trust
    console_error("%s", problem.c_str());
    fclose(f);
    return nullptr;
  }
  const uint32_t block_size = le32(size_bytes);
  // Zeroed, so that a file shorter than its declared block leaves no stale bytes.
  auto *block = static_cast<uint32_t *>(calloc(block_size / 4 + 1, 4));
  if (!block) {
    fclose(f);
    return nullptr;
  }
  unsigned char raw[FONT_GLYPHS * HEADER_BYTES];
  const bool headers_read = fread(raw, 1, sizeof raw, f) == sizeof raw;
  file_header heads[FONT_GLYPHS];
  bool sound = headers_read;
  for (int i = 0; sound && i < FONT_GLYPHS; i++) {
    const unsigned char *r = raw + i * HEADER_BYTES;
    heads[i] = {r[0], le16(r + 2), le16(r + 4), le32(r + 8)};
    sound = glyph_fits(heads[i], block_size);
  }
  if (sound) {
    // A block that ends early is read as far as it goes.
    const size_t pixels = fread(block, 4, block_size / 4, f);
    if constexpr (std::endian::native == std::endian::big)
      for (size_t i = 0; i < pixels; i++) block[i] = le32(reinterpret_cast<unsigned char *>(block + i));
  }
  if (!sound || ferror(f)) {
    free(block);
    clearerr(f);
    console_error("%s", problem.c_str());
    fclose(f);
    return nullptr;
  }
  fclose(f);
  int16_t wid = 0;
  for (int i = 0; i < FONT_GLYPHS; i++) {
    const file_header &h = heads[i];
    records[i] = {h.key_char, h.width, h.height,
                  reinterpret_cast<uint32_t *>(reinterpret_cast<unsigned char *>(block) + h.offset)};
    if (h.width > wid) wid = h.width;
  }
  *widest = wid;
  return block;
}

}   // namespace

/*=== loaders ===*/

uint32_t *pro_lumetafont(int slot, const char *file) {
  if (slot < 0 || slot >= FONT_SLOTS) return nullptr;
  return load_font_file(file, myfont[slot], &myfont_wid[slot], std::string("font ") + file + " load Problem ! \n");
}

uint32_t *prosouv() {
  int16_t ignored;   // slot 0 keeps its widest glyph
  return load_font_file("MySouv.dat", souv, &ignored, "font souv load Problem ! \n");
}

/*=== start-up steps ===*/

void build_font_table() {
  for (int s = 0; s < FONT_SLOTS; s++) {
    mem_Font[s] = nullptr;
    snprintf(myfont_file[s], sizeof myfont_file[s], "%s", font_table[s].file);
    snprintf(myfont_name[s], sizeof myfont_name[s], "%s", font_table[s].name);
    myfont_hei[s] = font_table[s].line;
  }
  souv = myfont[0];
  nouv = myfont[1];
  sarial = myfont[9];
}

int load_font_files() {
  int all = 1;
  for (int s = 0; s < FONT_SLOTS; s++) {
    mem_Font[s] = pro_lumetafont(s, myfont_file[s]);
    if (!mem_Font[s]) {
      console_error("Problem loading font file : %s\n", myfont_file[s]);
      all = 0;
    }
  }
  return all;
}

int build_font_list() {
  if (!info_dbfnt()) {
    report_message(msg::no_memory, nullptr, nullptr);
    return 0;
  }
  normtext_tomy(keyb_gr == 1 ? "Επιλέξατε Γραμματοσειρά" : "Choose Character Font", dbfnt.title);
  return 1;
}

void free_font_table() {
  free(dbfnt.list);
  dbfnt.list = nullptr;
  synolo_fnts = nullptr;
  size_fnts = 256;
  for (uint32_t *&block : mem_Font) {
    free(block);
    block = nullptr;
  }
  // The records pointed into the blocks: emptied, as before any loading, so
  // that nothing drawn after this reads a freed block.
  memset(myfont, 0, sizeof myfont);
}

/*=== the font-name list ===*/

int info_dbfnt() {
  constexpr int NAME_BYTES = 20;   // kept per name, its 255 included
  auto *list = static_cast<mytext *>(malloc(size_fnts));
  if (!list) return 0;
  int pos = 0;
  dbfnt.max_glyphs = 0;
  for (int s = 0; s < FONT_SLOTS; s++) {
    if (pos + 21 > size_fnts - 40) {
      size_fnts += 128;
      auto *grown = static_cast<mytext *>(realloc(list, size_fnts));
      if (!grown) {
        free(list);
        return 0;
      }
      list = grown;
    }
    mytext name[sizeof myfont_name[0] + 2];
    normtext_tomy(myfont_name[s], name);
    int glyphs = 0;
    while (glyphs < NAME_BYTES - 1 && name[glyphs] != MY_END) list[pos++] = name[glyphs++];
    list[pos++] = MY_END;   // a longer name is cut, never left unended
    if (glyphs > dbfnt.max_glyphs) dbfnt.max_glyphs = static_cast<uint16_t>(glyphs);
  }
  expect(pos + 1 < size_fnts);   // room for the closing 254
  if (pos > 0) {
    dbfnt.byte_count = static_cast<uint16_t>(pos);
    list[pos] = MY_LIST_END;
  } else {
    list[0] = MY_END;
    list[1] = MY_LIST_END;
    dbfnt.byte_count = 0;
  }
  synolo_fnts = list;
  dbfnt.list = list;
  dbfnt.chosen[0] = MY_END;
  dbfnt.sort_flag = 1;
  return 1;
}
