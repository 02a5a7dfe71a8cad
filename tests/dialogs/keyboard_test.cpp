// The US and Greek key tables built from the key characters of font slot 0.
#include "field_fixture.h"

namespace {

using fieldfix::FieldTest;

// The glyph among lo..hi of slot 0 keyed c (the last one, as the tables take it).
int keyed(unsigned char c, int lo, int hi) {
  int found = -1;
  for (int g = lo; g <= hi; g++)
    if (souv[g].key_char == c) found = g;
  return found;
}

TEST_F(FieldTest, TablesGiveTheGlyphOfEachKeyCharacter) {
  struct row {
    int scancode, column;
    int engl_glyph, grek_glyph;
  };
  const row rows[] = {
      {SDL_SCANCODE_A, 0, keyed('a', 0, 94), keyed('a', 95, 163)},   // Latin a / Greek α
      {SDL_SCANCODE_A, 1, keyed('A', 0, 94), keyed('A', 95, 163)},
      {SDL_SCANCODE_U, 0, keyed('u', 0, 94), keyed('u', 95, 163)},   // θ
      {SDL_SCANCODE_Q, 0, keyed('q', 0, 94), keyed(';', 0, 42)},   // the Greek Q key gives ; and :
      {SDL_SCANCODE_Q, 1, keyed('Q', 0, 94), keyed(':', 0, 42)},
      {SDL_SCANCODE_W, 0, keyed('w', 0, 94), keyed('w', 95, 163)},   // final sigma
      {SDL_SCANCODE_W, 1, keyed('W', 0, 94), keyed('S', 95, 163)},   // capital sigma
      {SDL_SCANCODE_SEMICOLON, 0, keyed(';', 0, 94), 0},   // the accent key types nothing
      {SDL_SCANCODE_SEMICOLON, 1, keyed(':', 0, 94), 0},
      {SDL_SCANCODE_SPACE, 0, keyed(' ', 0, 94), keyed(' ', 0, 42)},
      {SDL_SCANCODE_SPACE, 1, keyed(' ', 0, 94), keyed(' ', 0, 42)},
      {SDL_SCANCODE_1, 1, keyed('!', 0, 94), keyed('!', 0, 42)},
      {SDL_SCANCODE_GRAVE, 0, keyed('`', 0, 94), keyed('`', 0, 42)},
      {SDL_SCANCODE_APOSTROPHE, 1, keyed('"', 0, 94), keyed('"', 0, 42)},
      {SDL_SCANCODE_RETURN, 0, 0, 0},   // no character
  };
  for (const row &r : rows) {
    SCOPED_TRACE("scancode " + std::to_string(r.scancode) + " column " + std::to_string(r.column));
    EXPECT_EQ(engl.glyph_codes[r.scancode][r.column], r.engl_glyph);
    EXPECT_EQ(grek.glyph_codes[r.scancode][r.column], r.grek_glyph);
  }
  EXPECT_EQ(grek.characters[SDL_SCANCODE_SEMICOLON][0], 0);
  EXPECT_EQ(grek.characters[SDL_SCANCODE_W][0], 'w');
  // The Greek letters themselves: α and Σ.
  EXPECT_EQ(grek.glyph_codes[SDL_SCANCODE_A][0], 131);
  EXPECT_EQ(grek.glyph_codes[SDL_SCANCODE_W][1], 119);
}

TEST_F(FieldTest, LaterGlyphWithTheSameKeyCharacterWins) {
  const unsigned char saved = myfont[0][50].key_char;   // glyph 50 is H
  myfont[0][50].key_char = '1';   // now both '1' (17) and H carry '1'
  proinput();
  EXPECT_EQ(engl.glyph_codes[SDL_SCANCODE_1][0], 50);
  myfont[0][50].key_char = saved;
  proinput();
  EXPECT_EQ(engl.glyph_codes[SDL_SCANCODE_1][0], 17);
}

}   // namespace
