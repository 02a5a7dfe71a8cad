// Test support for the one-line fields: a headless window with the fonts,
// the Greek letter table and the key tables of the build folder, the input
// seams under the test's control, and helpers to run a field with a script
// as its user.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "dialogs/dialogs.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/mytext.h"
#include "support/pixels.h"
#include "support/screen_test.h"

namespace fieldfix {

// A text field box in font slot 0 (line height 18): 20 glyphs fit easily.
constexpr int X1 = 100, Y1 = 100, X2 = 500, Y2 = 125;
constexpr rgb_triple BK = {231, 227, 181}, CH = {0, 0, 0}, SL = {220, 220, 0};

using th::at;
using th::codes_of;
using th::rgb;
using th::utf8;

// A mytext buffer holding the UTF-8 text, with room for `room` more glyphs.
inline std::vector<mytext> my(const std::string &utf8, int room = 40) { return th::my(utf8, room); }

// Script steps: a key typed while a modifier state is held; the field reads
// the state from the key's events.
inline th::Events &with_mod(th::Events &s, SDL_Keycode k, int mod) { return s.key(k, static_cast<Uint16>(mod)); }
// Alt held, then Shift pressed: its press completes the switch.
inline th::Events &alt_shift(th::Events &s) { return s.key(SDLK_LSHIFT, KMOD_LALT | KMOD_LSHIFT); }

class FieldTest : public th::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    langex = 0;
    gouv = myfont[0];
    bkxr = BK, chxr = CH, slxr = SL;
    bgi_set_test_key(SDL_SCANCODE_LSHIFT, false);   // the keyboard seam under test control, nothing held
    SDL_SetClipboardText("");
    th::fill_pattern();
  }

 public:
  // Runs the field call with the script as its user.
  template <typename Fn>
  int run(th::Events &script, Fn call) {
    return th::run_modal(script, call);
  }
  int text(th::Events &script, mytext *buf, int maxlen = 20, bool leaves = false) {
    return run(script, [&] {
      return leaves ? qtext_input(buf, X1, Y1, X2, Y2, maxlen) : text_input(buf, X1, Y1, X2, Y2, maxlen);
    });
  }
};

}   // namespace fieldfix
