// Test support for the text helpers: the key characters of the glyphs, those
// of 0..94 in a stand-in font (the ASCII character of each mytext code), the Greek letter
// table loaded from the generated GrUni.txt, and mytext literals.
#pragma once

#include <cstring>
#include <string>
#include <vector>
#include "model/model.h"
#include "support/harness.h"
#include "support/mytext.h"
#include "toolkit/toolkit.h"

namespace textfix {

// The key character of mytext code c (0..163), written out from the code
// table: the ASCII character for 0..94, the letter of the standard Greek
// keyboard for a Greek letter, '*' for the accented ones.
inline unsigned char key_of(int c) {
  static const char *const table =
      " !\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`{|}~"
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
      "A*BGDE*ZH*UI***KLMNJO*PRSTY***FXCV*"   // Α Ά Β Γ Δ Ε Έ Ζ Η Ή Θ Ι Ί Ϊ ΐ Κ ... Ω Ώ
      "w"   // ς
      "a*bgde*zh*ui**klmnjo*prsty**fxcv*";   // α ά β γ ... ω ώ
  return static_cast<unsigned char>(table[c]);
}

// Points souv and gouv at a stand-in font whose records carry only key
// characters, and loads unico from the build folder; restores both on exit.
class TextFixture {
 public:
  TextFixture() {
    saved_souv_ = souv;
    saved_gouv_ = gouv;
    saved_keyb_ = keyb_gr;
    memset(font_, 0, sizeof font_);
    for (int c = 0; c <= 94; c++) font_[c].key_char = key_of(c);
    souv = gouv = font_;
    snprintf(path_name, sizeof path_name, "%s", th::build_path("").c_str());
    loaded_ = load_unico();
  }
  ~TextFixture() {
    souv = saved_souv_;
    gouv = saved_gouv_;
    keyb_gr = saved_keyb_;
  }
  bool loaded() const { return loaded_ == 1; }

 private:
  glyph_record font_[165];
  glyph_record *saved_souv_, *saved_gouv_;
  int saved_keyb_;
  int loaded_;
};

// The mytext glyphs of a UTF-8 text (through normtext_tomy), without the 255.
inline std::vector<int> my(const char *utf8) {
  std::vector<mytext> buf(strlen(utf8) + 1);
  int n = normtext_tomy(utf8, buf.data());
  return std::vector<int>(buf.begin(), buf.begin() + n);
}

// A mytext buffer of glyph codes, closed by 255.
inline std::vector<mytext> codes(std::initializer_list<int> glyphs) {
  std::vector<mytext> buf;
  for (int g : glyphs) buf.push_back(static_cast<mytext>(g));
  buf.push_back(MY_END);
  return buf;
}

}   // namespace textfix
