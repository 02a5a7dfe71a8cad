// The feast and name tables of PINS/ and the two name catalogues
// (feast_tables.cpp).
#pragma once

#include <cstdint>
#include "model/types.h"

// The fourteen tables of PINS/, filled once at start-up and read-only
// afterwards, except `ksee`, whose rows 0..41 the main window rewrites with
// the dates of each shown year. Texts are `mytext` ended by 255 inside
// their row; every link lies in its range (the loader refuses files that
// break either rule).
constexpr int fixed_feast_rows = 688;   // seort, ssee
constexpr int movable_feast_rows = 43;   // keort, ksee, an_pasx
constexpr int fixed_name_rows = 3290;   // sonoma, santist, sonoma_a, ase_sonoma, ase_aa
constexpr int movable_name_rows = 308;   // konoma, kantist, konoma_a, ake_konoma, ake_aa
constexpr int feast_row_bytes = 70;   // at most 69 glyphs and the 255
constexpr int name_row_bytes = 20;   // at most 19 glyphs and the 255

extern mytext seort[fixed_feast_rows][feast_row_bytes];   // fixed feasts
extern day_month ssee[fixed_feast_rows];   // their dates
extern mytext keort[movable_feast_rows][feast_row_bytes];   // movable feasts
extern int16_t ksee[movable_feast_rows];   // as loaded: rows 0..37 days from Easter, row 42 a day_month
extern int16_t an_pasx[movable_feast_rows];   // rows 0..37 the Easter distances as loaded, 38..42 zero
extern mytext sonoma[fixed_name_rows][name_row_bytes];   // names of fixed feasts
extern int16_t santist[fixed_name_rows];   // their seort row, 0..687
extern mytext sonoma_a[fixed_name_rows][name_row_bytes];   // the same names, search form
extern mytext konoma[movable_name_rows][name_row_bytes];   // names of movable feasts
extern int16_t kantist[movable_name_rows];   // their keort row, 0..42
extern mytext konoma_a[movable_name_rows][name_row_bytes];   // the same names, search form
extern mytext ase_sonoma[fixed_name_rows][name_row_bytes];   // fixed-feast names grouped by feast
extern int16_t ase_aa[fixed_name_rows];   // their seort row, one run per feast
extern mytext ake_konoma[movable_name_rows][name_row_bytes];   // movable-feast names grouped by feast
extern int16_t ake_aa[movable_name_rows];   // their keort row, one run per feast

// A named list of names loaded from an inp_file (200 bytes).
struct named_button {
  uint16_t max_glyphs;   // cut length before loading; after it the longest item's glyph count
  uint16_t list_bytes;   // bytes of the list, every item's 255 included
  mytext title[52];   // caption of the name-catalogue window
  mytext *list;   // the items, each ended by 255 (heap); nullptr until loaded
  mytext chosen[128];   // the entry last chosen in the catalogue window
  int32_t last_result;   // that window's last result, kept by the main window
  int16_t sort_flag;   // passed by address to that window
};
constexpr int named_button_slots = 10;
extern named_button dbbut[named_button_slots];   // 0: names Α-Μ, 1: names Ν-Ω, 2..9 empty

// Empties the ten slots (max glyphs 50, no list, sort flag 0).
void dbbut_init();
// Reads the fourteen tables from path_name + "PINS/...", extends the title
// of movable feast 12 and fills an_pasx. A file that is missing, of the
// wrong size, with a text row lacking its 255, a date that does not exist,
// an Easter distance that leaves the year (of some year 2000..2500) or a
// link out of range shows message 6 with its path and stops there: false,
// and start-up ends through exit_cleanup.
bool load_calendar_tables();
// Loads the two name catalogues into dbbut slots 0 and 1 with their titles.
// false when either gives none (start-up then ends through exit_cleanup;
// named_button_load has shown any message).
bool load_name_lists();
// Reads an inp_file catalogue, the whole file at once: items cut to
// slot->max_glyphs, empty items dropped. Returns the list (heap, owned by
// the slot) and writes its byte count to *count and the longest item into
// slot->max_glyphs; nullptr with both unchanged on failure. A file that
// cannot be read, is cut inside its head, or whose list would pass the
// 65,535 bytes a slot can count is reported with message 6 and its path; a
// file of another kind (its signature differs) or one without any text is
// not.
mytext *named_button_load(named_button *slot, uint16_t *count, const char *path);
// Frees the list of every slot that has one (the common exit).
void dbbut_free();
