// Test support for the one-line fields: a headless window with the fonts,
// the Greek letter table and the key tables of the build folder, the input
// seams under the test's control, and helpers to run a field while a script
// types into it.
#pragma once

#include <cstring>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "dialogs/dialogs.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/pixels.h"
#include "support/program_data.h"

namespace fieldfix {

// A text field box in font slot 0 (line height 18): 20 glyphs fit easily.
constexpr int X1 = 100, Y1 = 100, X2 = 500, Y2 = 125;
constexpr rgb_triple BK = {231, 227, 181}, CH = {0, 0, 0}, SL = {220, 220, 0};

using th::at;
using th::rgb;

// A mytext buffer of room + 1 bytes holding the UTF-8 text.
inline std::vector<mytext> my(const std::string &utf8, int room = 40) {
  std::vector<mytext> b(static_cast<size_t>(room) + 1 + utf8.size(), 0xEE);
  normtext_tomy(utf8.c_str(), b.data());
  return b;
}
inline std::string utf8(const mytext *s) {
  char out[512];
  mytext_tonorm(s, out, 500);
  return out;
}
inline std::vector<int> codes(const mytext *s) {
  std::vector<int> v;
  while (*s != MY_END) v.push_back(*s++);
  return v;
}

// Waits (on the script's thread) until the field has taken every queued
// event, and a little more for it to act on the last one.
inline void settle() {
  for (int i = 0; i < 400 && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0; i++)
    SDL_Delay(5);
  SDL_Delay(30);
}

// Script steps: a key typed with a modifier state held, which the field reads
// through the seam when it takes the key; settling on both sides keeps the
// other keys from seeing it.
inline th::Script &with_mod(th::Script &s, SDL_Keycode k, int mod) {
  return s.then([=] {
    settle();
    bgi_set_test_modstate(mod);
    th::tap_key(k);
    settle();
    bgi_set_test_modstate(0);
  });
}
inline th::Script &keys(th::Script &s, const char *ascii) {
  for (const char *p = ascii; *p; p++) s.key(static_cast<SDL_Keycode>(*p));
  return s;
}
// Alt+Shift held, then a key press (the one that completes the switch).
inline th::Script &alt_shift(th::Script &s) {
  return s.then([] {
    settle();
    bgi_set_test_key(SDL_SCANCODE_LALT, true);
    bgi_set_test_key(SDL_SCANCODE_LSHIFT, true);
    th::tap_key(SDLK_LSHIFT);
    settle();
    bgi_set_test_key(SDL_SCANCODE_LALT, false);
    bgi_set_test_key(SDL_SCANCODE_LSHIFT, false);
  });
}

class FieldTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fonts_ok_ = th::open_text_window(1280, 760);
    proinput();
  }

  void SetUp() override {
    ASSERT_TRUE(fonts_ok_) << "the generated fonts did not load";
    keyb_gr = 1;
    langex = 0;
    gouv = myfont[0];
    bkxr = BK, chxr = CH, slxr = SL;
    bgi_clear_test_input();
    bgi_set_test_modstate(0);
    bgi_set_test_key(SDL_SCANCODE_LSHIFT, false);   // the keyboard seam under test control, nothing held
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);
    SDL_SetClipboardText("");
    th::fill_pattern();
  }

  void TearDown() override {
    th::flush_events();
    bgi_clear_test_input();
  }

  static bool fonts_ok_;

 public:
  // Runs the field call while the script types; the script starts after a
  // pause so that the field has drawn itself.
  template <typename Fn>
  int run(th::Script &script, Fn call) {
    return th::run_modal(script, call, "field test");
  }
  int text(th::Script &script, mytext *buf, int maxlen = 20, bool leaves = false) {
    return run(script, [&] {
      return leaves ? qtext_input(buf, X1, Y1, X2, Y2, maxlen) : text_input(buf, X1, Y1, X2, Y2, maxlen);
    });
  }
};

inline bool FieldTest::fonts_ok_ = false;

}  // namespace fieldfix
