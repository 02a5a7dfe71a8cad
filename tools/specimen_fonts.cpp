// Writes a picture of the 48 bitmap fonts: each font's name followed by a
// Greek pangram with accented letters and the ASCII set, dark on light, and
// the first fonts once more through the C-string renderers.
//
//   specimen_fonts [out.bmp [program folder]]   (runs headless unless SDL_VIDEODRIVER is set)
//
// The program folder (ending in '/') defaults to the build folder.
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "model/model.h"
#include "toolkit/toolkit.h"

namespace {

const char *const pangram =
    "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία. Άγιος Έρως, Ήλιος, Ίδη, Όρος, Ύδρα, Ώρα: "
    "ϊ ϋ ΐ ΰ Ϊ Ϋ ς";
const char *const ascii = "AaBbQqgjy 0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

}   // namespace

int main(int argc, char **argv) {
  const char *out = argc > 1 ? argv[1] : "fonts_specimen.bmp";
  if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_Init(SDL_INIT_VIDEO);
  snprintf(path_name, sizeof path_name, "%s", argc > 2 ? argv[2] : KALV_BUILD_DIR);
  build_font_table();
  if (!load_font_files() || !load_unico()) return 1;
  gouv = myfont[1];

  const int width = 1900, height = 1400;
  setwinoptions("Font specimen", -1, -1, -1);
  initwindow(width, height);
  getviewsettings(&info);
  const rgb_triple ink{20, 20, 60}, paper{250, 248, 240}, red{170, 0, 0}, navy{30, 30, 40};
  _bareacls(0, 0, width - 1, height - 1, &paper);

  static mytext text[512];
  int y = 4;
  for (int s = 0; s < FONT_SLOTS; s++) {
    normtext_tomy(myfont_name[s], text);
    _outmystr_col(s, text, 6, static_cast<uint16_t>(y), 250, &red, &paper);
    normtext_tomy(pangram, text);
    uint16_t x = 260;
    for (const mytext *t = text; *t != 255; t++) x = static_cast<uint16_t>(x + myfont[s][*t].width);
    _outmystr_col(s, text, 260, static_cast<uint16_t>(y), width - 1, &ink, &paper);
    normtext_tomy(ascii, text);
    _outmystr_col(s, text, static_cast<uint16_t>(x + 20), static_cast<uint16_t>(y), width - 1, &ink, &paper);
    y += myfont_hei[s];
  }
  // The C-string renderers: ASCII, then Greek spelled in Latin letters
  // (w is the final sigma, a letter and an apostrophe its accented form).
  y += 8;
  _bareacls(0, y, width - 1, height - 1, &navy);
  outsouv(6, y + 4, "outsouv: Kalvento, the Greek calendar. Greek mode below:", 0);
  outsouv(6, y + 26, "Kalo' kai di'kaio, A'gio Pney'ma, V'ra, Hme'ra, Obolo'w, Y'cow, kefa'laio b'.", 1);
  outnoto(6, y + 48, "Xro'nia polla'! Kalhme'ra saw.", 1);
  const rgb_triple white{255, 255, 255}, sel{60, 90, 160};
  outnoto_col(6, y + 80, "outnoto_col, blended white over navy", 0, &white, &navy);
  _outsouv_colsel(6, y + 112, "_outsouv_colsel on a selection cell", 0, &white, &navy, &sel);
  _outnoto_colsel(500, y + 112, "Epilogh' keime'noy", 1, &white, &navy, &sel);
  outnoto_big(6, y + 140, "Big x2", 0, 2, 2);
  outnoto_sma(300, y + 150, "small half size", 0);
  refresh();
  const std::vector<unsigned char> picture = imagefile_bytes(0, 0, width - 1, height - 1);
  const bool written =
      !picture.empty() && write_file_whole(out, picture.data(), picture.size(), write_place::document) == write_done;
  printf("%s %s\n", written ? "wrote" : "could not write", out);
  return written ? 0 : 1;
}
