// The day panel on the screen: the feasts panel and the names panel with the
// texts the engine built for the selected day, the eye icon while the day has
// reminders and the memo icon while it has warnings, and the emptied panels
// of a year before 2000.
#include "calendar/main_window.h"

#include "model/user_files.h"
#include "toolkit/fills.h"
#include "toolkit/textbox.h"

namespace {

// _txt_show cuts a text at its maximum; two bytes below each buffer's size.
constexpr uint16_t feasts_max = egiortes_bytes - 2;
constexpr uint16_t names_max = enames_bytes - 2;

void fill(const rect &r, const rgb_triple &c) { _bareacls(r.x1, r.y1, r.x2, r.y2, &c); }

void clear_panel_bodies(main_window_state &w) {
  if (!w.panels_drawn) return;
  fill(w.lay.feasts_body, colour::beige);
  fill(w.lay.names_body, colour::beige);
  fill(w.lay.panel_strip, colour::khaki);
  w.panels_drawn = false;
}

void show_eye(main_window_state &w, bool shown) {
  if (shown == w.eye_shown) return;
  if (shown) _realputicon(w.lay.eye_place.x1, w.lay.eye_place.y1, w.eye_icon.get());
  else fill(w.lay.eye_place, colour::khaki);
  w.eye_shown = shown;
}

void hide_memo(main_window_state &w) {
  if (!w.memo_shown) return;
  fill(w.lay.memo_place, colour::khaki);
  w.memo_shown = false;
}

void show_text(mytext *text, int32_t font, const rect &box, uint16_t maxlen) {
  gouv = myfont[font];
  _txt_show(text, 0, static_cast<short>(box.x1), static_cast<short>(box.y1), static_cast<short>(box.x2),
            static_cast<short>(box.y2), maxlen, &colour::ink_grey, &colour::beige, &colour::khaki);
}

}   // namespace

void draw_day_panel(main_window_state &w) {
  calendar_state &c = w.cal;
  clear_panel_bodies(w);
  show_eye(w, c.reminder_lines);
  hide_memo(w);
  if (c.warning_lines) {
    _realputicon(w.lay.memo_place.x1, w.lay.memo_place.y1, w.memo_icon.get());
    w.memo_shown = true;
  }
  w.feasts_first = w.names_first = 0;
  if (c.panels_hold_text) {
    show_text(c.egiortes, eortes_font, w.lay.feasts_text, feasts_max);
    show_text(c.enames, names_font, w.lay.names_text, names_max);
    w.panels_drawn = true;
  }
  refresh();
}

void clear_day_panel(main_window_state &w) {
  clear_sky_area(w);
  show_eye(w, false);
  hide_memo(w);
  clear_panel_bodies(w);
  refresh();
}
