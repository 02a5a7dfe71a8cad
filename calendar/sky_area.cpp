// The sun and moon area at the foot of the calendar: sunrise and sunset
// beside their icons, the moon's phase text and picture, and moonrise and
// moonset in the order they happen, for the selected day (years from 2000).
#include <cstdio>
#include "calendar/main_window.h"

#include "model/text.h"
#include "toolkit/fills.h"
#include "toolkit/render.h"

namespace {

constexpr int sky_font = 2;

// One line of UTF-8 text on brown from (x, y), cut at xmax.
void sky_text(const char *utf8, int x, int y, int xmax, const rgb_triple &ink) {
  mytext glyphs[128];
  normtext_tomy(utf8, glyphs);
  _outmystr_col(sky_font, glyphs, static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(xmax), &ink,
                &colour::brown);
}

void brown(int x1, int y1, int x2, int y2) { _bareacls(x1, y1, x2, y2, &colour::brown); }

}   // namespace

void draw_sky_area(const main_window_state &w) {
  const int L = w.lay.L, Y0 = w.lay.Y0;
  const sky_day &sky = w.cal.sky;
  char time[16];

  brown(L + 74, Y0 + 446, L + 126, Y0 + 464);
  snprintf(time, sizeof time, "%02d:%02d", sky.srise_h, sky.srise_m);
  sky_text(time, L + 74, Y0 + 446, L + 423, colour::gold);

  brown(L + 194, Y0 + 470, L + 246, Y0 + 488);
  snprintf(time, sizeof time, "%02d:%02d", sky.sset_h, sky.sset_m);
  sky_text(time, L + 194, Y0 + 470, L + 423, colour::silver);

  brown(L + 299, Y0 + 446, L + 468, Y0 + 464);
  sky_text(sky.MoonStr, L + 299, Y0 + 446, L + 468, colour::moon_green);

  brown(L + 474, Y0 + 446, L + 509, Y0 + 481);
  if (sky.moonNum >= 0 && sky.moonNum < moon_pictures && w.moon[sky.moonNum])
    _realputicon(L + 474, Y0 + 446, w.moon[sky.moonNum].get());
  refresh();

  // The moon's first event of the day comes first.
  brown(L + 299, Y0 + 462, L + 468, Y0 + 494);
  const bool rise_first = sky.moon_ord == moon_rise;
  sky_text(rise_first ? sky.moonrise_txt : sky.moonset_txt, L + 299, Y0 + 462, L + 468,
           rise_first ? colour::gold : colour::silver);
  sky_text(rise_first ? sky.moonset_txt : sky.moonrise_txt, L + 299, Y0 + 478, L + 468,
           rise_first ? colour::silver : colour::gold);
}

void clear_sky_area(const main_window_state &w) {
  const int L = w.lay.L, Y0 = w.lay.Y0;
  brown(L + 74, Y0 + 446, L + 126, Y0 + 464);
  brown(L + 194, Y0 + 470, L + 246, Y0 + 488);
  brown(L + 299, Y0 + 446, L + 472, Y0 + 464);
  brown(L + 474, Y0 + 446, L + 509, Y0 + 481);
  brown(L + 299, Y0 + 462, L + 468, Y0 + 494);
}
