// The colour scheme (list-text colours, the clear colour, six extended-palette
// entries), the main menu's captions and the month abbreviations: fixed
// program-wide values that start-up sets once.
#include "model/colours.h"

#include <cstring>
#include "bgi/graphics.h"

rgb_triple bkxr, chxr, slxr;
rgb_triple bkxr1, chxr1, slxr1;
rgb_triple dbbkxr;
uint16_t dbmag, dbred, dbblack, dbyel, dbhelpcol, dbaspro;
menu_caption submenu[17];
menu_caption submenu_1[17];
char omonth[13][12];

/*=== list texts ===*/

list_colours_scope::~list_colours_scope() {
  if (to_ == back_to::saved_copies) bkxr = bkxr1, chxr = chxr1, slxr = slxr1;
  else bkxr = bk_, chxr = ch_, slxr = sl_;
}

namespace {

/*=== tables ===*/

struct palette_entry {
  uint16_t *variable;   // receives the entry number
  uint16_t number;   // entry of the extended palette
  int r, g, b;
};

// In the order in which they are defined.
const palette_entry palette_entries[] = {
    {&dbblack, 784, 0, 0, 0},   // black
    {&dbyel, 785, 255, 255, 0},   // yellow
    {&dbhelpcol, 790, 255, 255, 0},   // yellow, the tooltip fill
    {&dbmag, 779, 255, 0, 255},   // magenta
    {&dbred, 781, 255, 0, 0},   // red
    {&dbaspro, 791, 255, 255, 255},   // white
};

const rgb_triple list_background = {48, 57, 0};
const rgb_triple list_ink = {40, 255, 229};
const rgb_triple list_selection = {47, 0, 76};
const rgb_triple clear_colour = {30, 30, 30};

struct caption_entry {
  int entry;
  const char *text;
};

// Fixed captions of the main menu; the other entries the main window fills
// each time it opens its menu, from the prefixes below and the shown year.
const caption_entry menu_captions[] = {
    {0, "ΑΝΤΙΓΡΑΦΗ στοιχείων ημέρας στον Clipboard"},
    {1, "Αναζήτηση ονόματος (ελεύθερη)"},
    {2, "Δείτε Ονόματα - Αναζητήστε (Α-Μ)"},
    {3, "Δείτε Ονόματα - Αναζητήστε (Ν-Ω)"},
    {5, "Αναζήτηση εορτής (ελεύθερη)"},
    {10, "Παγκόσμιες-Διεθνείς (και άλλες) Ημέρες"},
    {11, "Προσωπικές Επέτειοι-Υπομνήσεις"},
    {12, "Προσθήκη προσωπικής Επετείου-Υπόμνησης"},
    {13, "Άνοιξε / Κλείσε Σημειωματάριο"},
    {16, "Έξοδος από την Εφαρμογή"},
};

// Prefixes of the captions that carry the year, each ending in the blank
// after which the year goes. Entry 4 begins with the Latin capital E.
const caption_entry year_caption_prefixes[] = {
    {4, "Eορτολόγιο "},    {6, "Χριστούγεννα "},     {7, "Πάσχα "},          {8, "Γιορτή Μητέρας "},
    {9, "Γιορτή Πατέρα "}, {14, "Μηνιαία Αναφορά "}, {15, "Πίνακας Έτους "},
};

const char *const month_abbreviations[13] = {
    "", "Ιαν.", "Φεβ.", "Μαρ.", "Απρ.", "Μάι.", "Ιούν.", "Ιούλ.", "Αύγ.", "Σεπ.", "Οκτ.", "Νοε.", "Δεκ.",
};

/*=== helpers ===*/

// Copies a caption, cut to the slot and always NUL-ended.
void set_text(char *slot, size_t size, const char *text) {
  memset(slot, 0, size);
  strncpy(slot, text, size - 1);
}

}   // namespace

/*=== start-up steps ===*/

void set_colour_scheme() {
  dbbkxr = clear_colour;
  for (const palette_entry &e : palette_entries) {
    *e.variable = e.number;
    setrgbpalette(e.number, e.r, e.g, e.b);
  }
  bkxr = list_background;
  chxr = list_ink;
  slxr = list_selection;
  bkxr1 = bkxr;
  chxr1 = chxr;
  slxr1 = slxr;
}

void set_menu_captions() {
  memset(submenu, 0, sizeof submenu);
  memset(submenu_1, 0, sizeof submenu_1);
  for (const caption_entry &c : menu_captions) set_text(submenu[c.entry], sizeof submenu[0], c.text);
  for (const caption_entry &c : year_caption_prefixes) set_text(submenu_1[c.entry], sizeof submenu_1[0], c.text);
  for (int m = 0; m < 13; m++) set_text(omonth[m], sizeof omonth[0], month_abbreviations[m]);
}
