// The 48 bitmap fonts: the font table, the loader, the start-up steps that
// fill the slots, and the font-name list of the font chooser (fonts.cpp).
#pragma once

#include <cstdint>
#include "model/types.h"

// A font file (Fonts/<name>, little-endian): u32 block size S, 164 glyph
// headers of 12 bytes (key char, reserved, i16 width, i16 height, 2 reserved,
// u32 byte offset into the block), then the S-byte pixel block. A glyph is
// width x height u32 pixels, rows from the top; 0 is transparent, the low
// byte of any other pixel is its coverage (bits 16-23 red, 8-15 green, 0-7
// blue for the renderers that draw a font in its own colours).
constexpr int FONT_SLOTS = 48;   // font_slot: 0..47
constexpr int FONT_GLYPHS = 164;   // glyph codes 0..163 of mytext

struct glyph_record {
  unsigned char key_char;   // the byte that stands for the glyph in C strings ('*': none)
  int16_t width, height;   // in pixels
  uint32_t *pixels;   // first pixel, inside the slot's pixel block
};

// Slot s holds records 0..163 of font s (record 164 stays zero); a slot
// pointer such as gouv is the address of its record 0, myfont[s].
extern glyph_record myfont[FONT_SLOTS][FONT_GLYPHS + 1];
extern int16_t myfont_wid[FONT_SLOTS];   // widest glyph of each slot, never below 0
extern int16_t myfont_hei[FONT_SLOTS];   // line height of each slot
extern char myfont_name[FONT_SLOTS][30];   // display name, ASCII
extern char myfont_file[FONT_SLOTS][30];   // file name in Fonts/
extern uint32_t *mem_Font[FONT_SLOTS];   // pixel block of each slot (owned by start-up)
extern glyph_record *souv;   // slot 0: message boxes, C-string renderers, key characters
extern glyph_record *nouv;   // slot 1: message-box titles
extern glyph_record *sarial;   // slot 9: tooltips
extern glyph_record *gouv;   // current font of the renderers without a font argument

// gouv for the length of a scope: kept as found, or pointed at a slot, and
// put back as the caller had it however the scope ends.
class font_scope {
 public:
  font_scope() : saved_(gouv) {}
  explicit font_scope(int slot) : saved_(gouv) { gouv = myfont[slot]; }
  ~font_scope() { gouv = saved_; }
  font_scope(const font_scope &) = delete;
  font_scope &operator=(const font_scope &) = delete;

 private:
  glyph_record *saved_;
};

// The font-name list of the font chooser.
struct font_list_record {
  uint16_t max_glyphs;   // glyph count of the longest font name
  uint16_t byte_count;   // bytes of the list, every name's 255 included, the closing 254 not
  mytext title[36];   // the chooser's caption
  mytext *list;   // mytext_list: the 48 names in slot order, each ended by 255, then 254
  mytext chosen[24];   // the name last chosen; 255 (empty) at start-up
  int16_t sort_flag;   // 1 sorted, 0 slot order
};
extern font_list_record dbfnt;
extern mytext *synolo_fnts;   // the list's heap block
extern int size_fnts;   // its capacity in bytes (256 before the list is built)

// Loads Fonts/<file> of the program folder into slot `slot` and sets
// myfont_wid[slot]. Returns the pixel block (the caller owns it) or NULL;
// a file whose glyphs reach outside the block, or with negative sizes, is
// a failure and leaves the slot as it was.
uint32_t *pro_lumetafont(int slot, const char *file);
uint32_t *prosouv();   // Fonts/MySouv.dat into slot 0's records (not its myfont_wid)
int info_dbfnt();   // builds dbfnt's list; 1, or 0 when out of memory

// The three start-up steps of the font registry, in this order:
void build_font_table();   // names, line heights, fixed pointers; blocks marked empty
int load_font_files();   // loads all 48 slots (every one tried); 1 when all loaded
int build_font_list();   // info_dbfnt and the caption; message box and 0 when out of memory
void free_font_table();   // frees the list and every loaded block, empties the records (common exit)
