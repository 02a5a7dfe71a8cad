// Field typing: which glyph a key press types, with the US and Greek key
// tables, the exact Shift and Ctrl states, the field's CapsLock flag, the
// Alt+Shift layout switch and the Greek accent dead key. Pure functions on a
// typing_state, shared by the one-line fields and the notes editor.
#include "dialogs/dialogs.h"

#include "model/program.h"

uint8_t langex = langex_follow;

namespace {

/*=== constants ===*/
constexpr int ACCENT_KEY = 51;   // the ';' key: the accent dead key on the Greek layout
constexpr int FIRST_LETTER = 4, LAST_LETTER = 29;   // a..z, the keys CapsLock inverts
constexpr mytext SMALL_IOTA_BOTH = 109;   // ΐ: small iota with dialytika and tonos
constexpr mytext SMALL_UPSILON_BOTH = 124;   // ΰ

bool is_one_of(unsigned char k, const char *set) {
  for (; *set; set++)
    if (k == static_cast<unsigned char>(*set)) return true;
  return false;
}

// One of the two keys alone; Num Lock and Caps Lock may ride along, any
// other bit (the other side, another modifier) makes it no modifier at all.
bool exact_with_locks(int mod, int left_bit, int right_bit) {
  const int base = mod & ~(KMOD_NUM | KMOD_CAPS);
  return base == left_bit || base == right_bit;
}

}   // namespace

/*=== modifier tests ===*/

bool shift_state(int mod) { return exact_with_locks(mod, KMOD_LSHIFT, KMOD_RSHIFT); }
bool ctrl_state(int mod) { return exact_with_locks(mod, KMOD_LCTRL, KMOD_RCTRL); }
bool caps_lock_state(int mod) { return mod == KMOD_CAPS || mod == (KMOD_CAPS | KMOD_NUM); }

/*=== layout ===*/

typing_state typing_start(int mod) {
  typing_state st;
  st.greek = langex == langex_greek || (langex == langex_follow && keyb_gr == 1);
  st.caps = caps_lock_state(mod);
  return st;
}

void typing_end(const typing_state &st) { langex = st.greek ? langex_greek : langex_us; }

bool layout_switch(typing_state &st, int mod) {
  if (keyb_gr != 1 || !(mod & KMOD_ALT) || !(mod & KMOD_SHIFT)) return false;
  st.greek = !st.greek;
  st.tonos = st.dialytika = false;
  return true;
}

void clear_accents(typing_state &st) {
  if (keyb_gr == 1) st.tonos = st.dialytika = false;
}

/*=== accents and translation ===*/

bool accent_dead_key(typing_state &st, int scancode, int mod) {
  if (!st.greek || scancode != ACCENT_KEY) return false;
  if (shift_state(mod)) st.dialytika = true;
  else st.tonos = true;
  return true;
}

int translate_key(typing_state &st, int scancode, int mod, const glyph_record *font) {
  if (scancode < 0 || scancode > LAST_TABLE_KEY) return -1;
  bool shifted = shift_state(mod);
  if (st.caps && scancode >= FIRST_LETTER && scancode <= LAST_LETTER) shifted = !shifted;
  const keyboard_layout &table = st.greek ? grek : engl;
  const int g = table.glyph_codes[scancode][shifted ? 1 : 0];
  if (!st.greek) return g;

  // The accented forms of a vowel follow its plain form in the glyph order:
  // tonos +1, dialytika +2; ΐ and ΰ stand apart after Ϊ and Ϋ.
  const unsigned char k = (g >= 0 && g < FONT_GLYPHS) ? font[g].key_char : 0;
  const bool both = st.tonos && st.dialytika;
  int offset = 0;
  if (st.dialytika) {
    st.dialytika = false;
    offset = is_one_of(k, "IYiy") ? 2 : 0;
  }
  if (st.tonos) {
    st.tonos = false;
    if (is_one_of(k, "AEHOVaehiovy")) offset += 1;
    else if (is_one_of(k, "IY")) offset = 1;
    else offset = 0;
  }
  if (both && k == 'i') return SMALL_IOTA_BOTH;
  if (both && k == 'y') return SMALL_UPSILON_BOTH;
  return static_cast<mytext>(g + offset);
}

int translate_number_key(int scancode, int mod) {
  if (scancode < 0 || scancode > LAST_TABLE_KEY) return -1;
  return engl.glyph_codes[scancode][shift_state(mod) ? 1 : 0];
}

void wait_for_modifier_release() {
  static constexpr SDL_Scancode held[] = {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LALT,
                                          SDL_SCANCODE_RALT,   SDL_SCANCODE_LCTRL,  SDL_SCANCODE_RCTRL};
  auto modifier_held = [] {
    const Uint8 *keys = bgi_keyboard_state(nullptr);
    for (SDL_Scancode k : held)
      if (keys[k]) return true;
    return false;
  };
  const Uint64 until = bgi_ticks() + BGI_RELEASE_WAIT_MS;
  while (modifier_held() && bgi_waitinput(until)) {
  }
}
