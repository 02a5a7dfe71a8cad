// Which glyph a key types: exact modifier states, CapsLock, the layout and
// its switch, the Greek accent dead key.
#include "field_fixture.h"

namespace {

using fieldfix::FieldTest;
using fieldfix::my;

// The cases hand scan codes and modifier masks to the typing functions and compare the glyph
// number returned with the first code my() makes of a UTF-8 literal. What lasts between keys sits
// in a typing_state: accent_dead_key arms its accent flags, translate_key uses them up, and
// clear_accents or a layout switch can drop them. typing_start fills that state from langex and
// keyb_gr, and typing_end writes the layout back to langex. Both globals are shared, so a case
// sets them before the call that reads them.
int glyph_of(const char *utf8) { return my(utf8)[0]; }

// The masks are SDL's modifier bits. Exactly one Shift must be down, and only the NumLock and
// CapsLock bits may accompany it: 0x3001 is left Shift with both locks and passes, while both
// Shifts (0x0003) or Shift with Ctrl (0x0041) fail.
TEST_F(FieldTest, ModifierTestsAcceptOnlyTheExactStates) {
  for (int mod : {0x0001, 0x0002, 0x1001, 0x1002, 0x2001, 0x2002, 0x3001, 0x3002}) EXPECT_TRUE(shift_state(mod)) << mod;
  for (int mod : {0x0000, 0x0003, 0x0041, 0x0101, 0x2000, 0x1000, 0x0040, 0x4001, 0x8001})
    EXPECT_FALSE(shift_state(mod)) << mod;
  for (int mod : {0x0040, 0x0080, 0x1040, 0x1080, 0x2040, 0x2080, 0x3040, 0x3080}) EXPECT_TRUE(ctrl_state(mod)) << mod;
  // Ctrl follows the same rule as Shift: both Ctrl keys (0x00C0) or left Ctrl with right Alt
  // (0x0240) are refused.
  for (int mod : {0x00C0, 0x0041, 0x0240, 0x0001, 0}) EXPECT_FALSE(ctrl_state(mod)) << mod;
  EXPECT_TRUE(caps_lock_state(0x2000));
  EXPECT_TRUE(caps_lock_state(0x3000));
  // More than a test of the CapsLock bit: with a Shift held as well, the answer is no.
  EXPECT_FALSE(caps_lock_state(0x2001));
  EXPECT_FALSE(caps_lock_state(0x1000));
}

TEST_F(FieldTest, UsLayoutShiftAndCapsLock) {
  typing_state st;   // US, no CapsLock
  struct row {
    bool caps;
    int sc, mod;
    const char *typed;
  };
  // Letter case follows st.caps, not the CapsLock bit of the mask: 0x3002 carries that bit, yet
  // with caps false it counts as plain right Shift and gives "A". A mask that is no exact Shift
  // state, such as both Shifts or Shift with Ctrl, types the unshifted glyph.
  const row rows[] = {
      {false, SDL_SCANCODE_A, 0, "a"},         {false, SDL_SCANCODE_A, KMOD_LSHIFT, "A"},
      {false, SDL_SCANCODE_A, 0x3002, "A"},    {false, SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_LCTRL, "a"},
      {false, SDL_SCANCODE_A, KMOD_LALT, "a"}, {false, SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_RSHIFT, "a"},
      {true, SDL_SCANCODE_A, 0, "A"},          {true, SDL_SCANCODE_A, KMOD_LSHIFT, "a"},
      {true, SDL_SCANCODE_1, 0, "1"},          {true, SDL_SCANCODE_1, KMOD_RSHIFT, "!"},   // CapsLock leaves digits
      {false, SDL_SCANCODE_SEMICOLON, 0, ";"},   // an ordinary key on the US layout
  };
  for (const row &r : rows) {
    st.caps = r.caps;
    EXPECT_EQ(translate_key(st, r.sc, r.mod, gouv), glyph_of(r.typed)) << r.sc << " mod " << r.mod;
  }
  EXPECT_FALSE(accent_dead_key(st, SDL_SCANCODE_SEMICOLON, 0));
  // -1 means that the key types no glyph. 57 is SDL's scan code for CapsLock.
  EXPECT_EQ(translate_key(st, 57, 0, gouv), -1);
  EXPECT_EQ(translate_key(st, SDL_SCANCODE_KP_1, 0, gouv), -1);
}

TEST_F(FieldTest, GreekAccentsOnEveryVowel) {
  struct row {
    const char *keys;
    int mod;
    bool tonos, dialytika;
    const char *typed;
  };
  // The first column names the key by its Latin letter: h is eta, v omega, u theta, w final sigma.
  // With both accents armed, a letter lacking the combined form keeps the tonos alone, so capital
  // iota comes out as "Ί".
  const row rows[] = {
      {"a", 0, true, false, "ά"},
      {"e", 0, true, false, "έ"},
      {"h", 0, true, false, "ή"},
      {"i", 0, true, false, "ί"},
      {"o", 0, true, false, "ό"},
      {"y", 0, true, false, "ύ"},
      {"v", 0, true, false, "ώ"},
      {"a", KMOD_LSHIFT, true, false, "Ά"},
      {"e", KMOD_LSHIFT, true, false, "Έ"},
      {"h", KMOD_LSHIFT, true, false, "Ή"},
      {"i", KMOD_LSHIFT, true, false, "Ί"},
      {"o", KMOD_LSHIFT, true, false, "Ό"},
      {"y", KMOD_LSHIFT, true, false, "Ύ"},
      {"v", KMOD_LSHIFT, true, false, "Ώ"},
      {"i", 0, false, true, "ϊ"},
      {"y", 0, false, true, "ϋ"},
      {"i", KMOD_LSHIFT, false, true, "Ϊ"},
      {"y", KMOD_LSHIFT, false, true, "Ϋ"},
      {"i", 0, true, true, "ΐ"},
      {"y", 0, true, true, "ΰ"},
      {"i", KMOD_LSHIFT, true, true, "Ί"},
      {"y", KMOD_LSHIFT, true, true, "Ύ"},   // dialytika dropped
      {"a", 0, true, true, "ά"},
      {"a", 0, false, true, "α"},   // dialytika on a vowel without it: dropped
      {"u", 0, true, false, "θ"},   // consonant: plain
      {"1", 0, true, true, "1"},
      {"w", 0, true, false, "ς"},
      {"w", KMOD_LSHIFT, false, false, "Σ"},
  };
  for (const row &r : rows) {
    typing_state st;
    st.greek = true;
    st.tonos = r.tonos, st.dialytika = r.dialytika;
    const int sc = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(r.keys[0]));
    EXPECT_EQ(translate_key(st, sc, r.mod, gouv), glyph_of(r.typed)) << r.keys << " -> " << r.typed;
    // This holds for the rows whose glyph takes no accent too: "1" with both armed stays "1" and
    // still clears both flags.
    EXPECT_FALSE(st.tonos || st.dialytika) << "the accents are used up";
  }
  // The rows above check translate_key against my() only, so these two numbers pin the glyph codes
  // themselves.
  EXPECT_EQ(glyph_of("ΐ"), 109);
  EXPECT_EQ(glyph_of("ΰ"), 124);
}

TEST_F(FieldTest, AccentKeyArmsAndClearing) {
  typing_state st;
  st.greek = true;
  // Shift on the accent key arms the dialytika, the bare key the tonos. True tells that the key
  // was taken as an accent.
  EXPECT_TRUE(accent_dead_key(st, SDL_SCANCODE_SEMICOLON, KMOD_LSHIFT));
  EXPECT_TRUE(st.dialytika && !st.tonos);
  EXPECT_TRUE(accent_dead_key(st, SDL_SCANCODE_SEMICOLON, 0));
  EXPECT_TRUE(st.dialytika && st.tonos) << "arming one leaves the other";
  EXPECT_FALSE(accent_dead_key(st, SDL_SCANCODE_L, 0));

  keyb_gr = 0;   // the English interface keeps pending accents through clearing keys
  clear_accents(st);
  EXPECT_TRUE(st.dialytika && st.tonos);
  keyb_gr = 1;
  clear_accents(st);
  EXPECT_FALSE(st.dialytika || st.tonos);
  // CapsLock inverts Shift on the Greek letter keys too: Q gives ':'.
  st.caps = true;
  EXPECT_EQ(translate_key(st, SDL_SCANCODE_Q, 0, gouv), glyph_of(":"));
}

TEST_F(FieldTest, LayoutFromLangexAndTheSwitch) {
  struct row {
    int langex_in, keyb;
    bool greek;
  };
  // langex 0 leaves the choice to keyb_gr. 1 forces the US layout and 2 the Greek one, whatever
  // the interface language.
  for (const row &r : {row{0, 1, true}, row{0, 0, false}, row{1, 1, false}, row{2, 0, true}}) {
    langex = static_cast<uint8_t>(r.langex_in);
    keyb_gr = r.keyb;
    EXPECT_EQ(typing_start(0).greek, r.greek) << "langex " << r.langex_in << " keyb_gr " << r.keyb;
  }
  keyb_gr = 1;
  EXPECT_TRUE(typing_start(0x3000).caps);
  EXPECT_FALSE(typing_start(0x2001).caps);

  // The loop's last row left langex at 2, so this state starts out Greek and the switch below has
  // a layout to leave.
  typing_state st = typing_start(0);
  st.tonos = true;
  EXPECT_FALSE(layout_switch(st, KMOD_RALT)) << "Alt alone";
  EXPECT_FALSE(layout_switch(st, KMOD_LSHIFT | KMOD_MODE)) << "AltGr is no Alt";
  keyb_gr = 0;
  EXPECT_FALSE(layout_switch(st, KMOD_RALT | KMOD_RSHIFT)) << "only with the Greek interface";
  keyb_gr = 1;
  // Alt and Shift together make the switch, and NumLock does not disturb it. A pending accent goes
  // with the old layout.
  EXPECT_TRUE(layout_switch(st, KMOD_RALT | KMOD_RSHIFT | KMOD_NUM));
  EXPECT_FALSE(st.greek);
  EXPECT_FALSE(st.tonos);
  // The layout is stored as 1 or 2, so the next typing_start no longer falls back on keyb_gr.
  typing_end(st);
  EXPECT_EQ(langex, 1);
  st.greek = true;
  typing_end(st);
  EXPECT_EQ(langex, 2);
}

}   // namespace
