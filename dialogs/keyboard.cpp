// Keyboard tables: the US and Greek key tables by SDL scancode, with the
// glyph code each key types in font slot 0.
#include "dialogs/dialogs.h"

keyboard_layout engl, grek;

namespace {

/*=== keys other than the letters ===*/

struct key_row {
  unsigned char scancode;
  char plain, shifted;
};
// Applied to both tables in this order.
const key_row etm[22] = {
    {53, '`', '~'}, {30, '1', '!'}, {31, '2', '@'}, {32, '3', '#'},  {33, '4', '$'}, {34, '5', '%'},
    {35, '6', '^'}, {36, '7', '&'}, {37, '8', '*'}, {38, '9', '('},  {39, '0', ')'}, {45, '-', '_'},
    {46, '=', '+'}, {47, '[', '{'}, {48, ']', '}'}, {49, '\\', '|'}, {51, ';', ':'}, {52, '\'', '"'},
    {54, ',', '<'}, {55, '.', '>'}, {56, '/', '?'}, {44, ' ', ' '},
};

void set_letters(keyboard_layout &t) {
  for (int i = 0; i < 26; i++) {
    t.characters[4 + i][0] = static_cast<char>('a' + i);
    t.characters[4 + i][1] = static_cast<char>('A' + i);
  }
}

// Matches every key character against glyph g's; a later glyph replaces an
// earlier match, and a key without a character matches a glyph keyed 0.
void match_glyph(keyboard_layout &t, int g) {
  unsigned char key = myfont[0][g].key_char;
  for (int s = 0; s < keyboard_keys; s++)
    for (int c = 0; c < 2; c++)
      if (static_cast<unsigned char>(t.characters[s][c]) == key) t.glyph_codes[s][c] = g;
}

}   // namespace

/*=== building ===*/

void proinput() {
  for (keyboard_layout *t : {&engl, &grek})
    for (int s = 0; s < keyboard_keys; s++) t->characters[s][0] = t->characters[s][1] = 0;
  set_letters(engl);
  set_letters(grek);
  grek.characters[20][0] = ';';
  grek.characters[20][1] = ':';
  grek.characters[26][1] = 'S';
  for (const key_row &r : etm) {
    for (keyboard_layout *t : {&engl, &grek}) {
      t->characters[r.scancode][0] = r.plain;
      t->characters[r.scancode][1] = r.shifted;
    }
  }
  grek.characters[51][0] = grek.characters[51][1] = 0;   // the accent dead key

  for (int g = 0; g <= 94; g++) match_glyph(engl, g);
  // Greek: the non-letters, then the Greek letters; Latin letter keys thus
  // type the Greek letter that carries them as key character.
  for (int g = 0; g <= 42; g++) match_glyph(grek, g);
  for (int g = 95; g <= 163; g++)
    if (myfont[0][g].key_char != '*') match_glyph(grek, g);
}
