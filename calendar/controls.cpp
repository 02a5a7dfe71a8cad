// The main window's static controls: the notes area, the two panels' frames,
// the calendar frame with the date line, roof, year box and TODAY button, the
// GO TO and ADD-SUBTRACT DAYS groups, the month buttons and the icon
// buttons. Set-up draws them once; the navigation redraws the date line, the
// year box and the TODAY button with the same pieces.
#include <cstdio>
#include "calendar/main_window.h"

#include "model/colours.h"
#include "model/program.h"
#include "model/text.h"
#include "model/user_files.h"
#include "toolkit/fills.h"
#include "toolkit/render.h"
#include "toolkit/textbox.h"

namespace {

/*=== texts ===*/
// Greek and English forms of the fixed captions, chosen by keyb_gr.
struct caption {
  const char *greek, *english;
};
constexpr caption notes_caption = {"Σημειώσεις", "Notes"};
constexpr caption calendar_caption = {"Η Μ Ε Ρ Ο Λ Ο Γ Ι Ο", "C A L E N D A R"};
constexpr caption today_caption = {"ΣΗΜΕΡΑ", "TODAY"};
constexpr caption go_to_caption = {"ΑΝΑΖΗΤΗΣΗ", "GO TO"};
constexpr caption add_days_caption = {"ΠΡΟΣΘΑΦΑΙΡΕΣΗ ΗΜΕΡΩΝ", "ADD-SUBTRACT DAYS"};
constexpr caption year_label = {"Έτος", "Year"};
constexpr caption month_label = {"Μήνας", "Month"};
constexpr caption day_label = {"Ημέρα", "Day"};
constexpr const char *feasts_title = "Εορτές και άλλες επέτειοι";
constexpr const char *names_title = "Σχετικά ονόματα";

const char *in_language(const caption &c) { return keyb_gr ? c.greek : c.english; }

constexpr int title_font = 33;   // title bars
constexpr int label_font = 14;   // notes tab, field labels
constexpr int group_font = 43;   // GO TO and ADD-SUBTRACT DAYS
constexpr int date_font = 39;
constexpr int year_font = 6;   // the year and TODAY
constexpr int month_font = 32;

/*=== drawing helpers ===*/
// A UTF-8 text centred in the box (no refresh).
void centred(int font, const char *utf8, const rect &box, const rgb_triple &fg, const rgb_triple &bg) {
  mytext glyphs[256];
  normtext_tomy(utf8, glyphs);
  _outmystr_center_col(font, glyphs, static_cast<uint16_t>(box.x1), static_cast<uint16_t>(box.y1),
                       static_cast<uint16_t>(box.x2), static_cast<uint16_t>(box.y2), &fg, &bg);
}

void fill(const rect &r, const rgb_triple &c) { _bareacls(r.x1, r.y1, r.x2, r.y2, &c); }
rect inset(const rect &r, int by) { return {r.x1 + by, r.y1 + by, r.x2 - by, r.y2 - by}; }

void outline(const rect &r, int bgi_colour) {
  setcolor(bgi_colour);
  rectangle(r.x1, r.y1, r.x2, r.y2);
}
void outline_palette(const rect &r, uint16_t entry) {
  setrgbcolor(entry);
  rectangle(r.x1, r.y1, r.x2, r.y2);
}
void hline(int x1, int x2, int y, const rgb_triple &c) {
  setcolor(COLOR(c.r, c.g, c.b));
  line(x1, y, x2, y);
}

// The frames of the panels and the calendar: magenta, green, magenta, each
// one pixel further in.
void triple_outline(const rect &outer) {
  outline(outer, MAGENTA);
  outline(inset(outer, 1), GREEN);
  outline(inset(outer, 2), MAGENTA);
}

// A panel from its frame's top to its bottom: frame, title line, title bar, body.
void draw_panel(const main_layout &l, int top, int bottom, const char *title) {
  triple_outline({l.L + 547, top, l.R - 17, bottom});
  setcolor(MAGENTA);
  line(l.L + 550, top + 28, l.R - 20, top + 28);
  fill({l.L + 550, top + 3, l.R - 20, top + 27}, colour::khaki);
  centred(title_font, title, {l.L + 551, top + 3, l.R - 21, top + 27}, colour::title_blue, colour::khaki);
  fill({l.L + 550, top + 29, l.R - 20, bottom - 3}, colour::beige);
}

}   // namespace

/*=== notes area ===*/

namespace {

// Pass k (0 outer, 1 middle, 2 inner) of the notes frame: an open outline
// whose top edge leaves the tab's gap.
void notes_outline(const main_layout &l, int k, int bgi_colour) {
  const int x1 = l.L + 3 + k, y1 = l.T + 12 + k, x2 = l.R - 17 - k, y2 = l.T + 225 - k;
  setcolor(bgi_colour);
  line(x1, y1, l.L + 362, y1);
  line(x1, y1, x1, y2);
  line(x1, y2, x2, y2);
  line(x2, y2, x2, y1);
  line(x2, y1, l.R - 375, y1);
}

}   // namespace

void draw_notes_frame_passes(const main_window_state &w, int middle, int inner) {
  notes_outline(w.lay, 1, middle);
  notes_outline(w.lay, 2, inner);
}

void draw_notes_area(main_window_state &w) {
  const main_layout &l = w.lay;
  const rect tab = {l.L + 363, l.T + 3, l.R - 377, l.T + 24};
  outline(tab, GREEN);
  fill(inset(tab, 1), colour::khaki);
  centred(label_font, in_language(notes_caption), {tab.x1, tab.y1 + 1, tab.x2, tab.y2}, colour::title_blue,
          colour::khaki);
  refresh();

  notes_outline(l, 0, MAGENTA);
  draw_notes_frame_passes(w, GREEN, MAGENTA);
  fill({l.L + 6, l.T + 15, l.L + 362, l.T + 28}, colour::brown);
  fill({l.R - 375, l.T + 15, l.R - 20, l.T + 28}, colour::brown);
  fill({l.L + 363, l.T + 25, l.R - 375, l.T + 28}, colour::brown);
  fill({l.L + 6, l.T + 25, l.R - 20, l.T + 222}, colour::brown);

  gouv = myfont[notes_font];
  const rect &t = l.notes_text;
  _txt_show(notes_str, w.notes_first, static_cast<short>(t.x1), static_cast<short>(t.y1), static_cast<short>(t.x2),
            static_cast<short>(t.y2), notes_max_glyphs, &colour::white, &colour::dark_grey, &colour::khaki);
}

/*=== panels and calendar frame ===*/

void draw_panel_frames(const main_window_state &w) {
  const main_layout &l = w.lay;
  draw_panel(l, l.Y0, l.Y0 + 250, feasts_title);
  draw_panel(l, l.Y0 + 252, l.Y0 + 499, names_title);
  fill(l.panel_strip, colour::khaki);
}

void draw_calendar_frame(const main_window_state &w) {
  const main_layout &l = w.lay;
  triple_outline({l.L + 3, l.Y0, l.L + 542, l.Y0 + 499});
  setcolor(MAGENTA);
  line(l.L + 6, l.Y0 + 29, l.L + 539, l.Y0 + 29);
  fill({l.L + 7, l.Y0 + 3, l.L + 538, l.Y0 + 28}, colour::khaki);
  centred(title_font, in_language(calendar_caption), {l.L + 7, l.Y0 + 4, l.L + 538, l.Y0 + 29}, colour::title_blue,
          colour::khaki);
  fill(l.calendar_body, colour::brown);
}

void draw_date_line_box(const main_window_state &w) {
  outline(w.lay.date_line, CYAN);
  fill(inset(w.lay.date_line, 1), colour::beige);
}

void draw_roof(const main_window_state &w) {
  const main_layout &l = w.lay;
  setcolor(COLOR(colour::light_grey.r, colour::light_grey.g, colour::light_grey.b));
  for (int y = l.Y0 + 63; y <= l.Y0 + 68; y++) {
    line(l.L + 63, l.Y0 + 69, l.L + 216, y);
    line(l.L + 216, y, l.L + 369, l.Y0 + 69);
  }
}

/*=== date line, year box, TODAY ===*/

void draw_date_line(main_window_state &w) {
  const selected_date &s = w.cal.sel;
  const rect &box = w.lay.date_line;
  fill(inset(box, 1), colour::beige);
  const char *name = weekday_name(s.sel_weekday, keyb_gr);
  if (keyb_gr) snprintf(str1024, sizeof str1024, "%s , %02u-%02u-%04u", name, s.sel_day, s.sel_month, s.sel_year);
  else snprintf(str1024, sizeof str1024, "%s , %02u-%02u-%04u", name, s.sel_month, s.sel_day, s.sel_year);
  centred(date_font, str1024, {box.x1 + 1, box.y1 + 2, box.x2 - 1, box.y2}, colour::black, colour::beige);
}

void draw_year_box(const main_window_state &w) {
  const rect &f = w.lay.year_fill;
  fill(f, colour::light_grey);
  char year[8];
  snprintf(year, sizeof year, "%04u", w.cal.sel.sel_year);
  centred(year_font, year, f, colour::black, colour::light_grey);
}

void draw_today_button(const main_window_state &w, bool lit) {
  const rect inside = inset(w.lay.today_button, 1);
  const rgb_triple &ground = lit ? colour::light_green : colour::brown;
  fill(inside, ground);
  centred(year_font, in_language(today_caption), inside, lit ? colour::ink_red : colour::steel, ground);
}

void draw_date_controls(main_window_state &w) {
  const main_layout &l = w.lay;
  draw_date_line(w);
  outline_palette({l.L + 62, l.Y0 + 68, l.L + 370, l.Y0 + 95}, dbred);
  outline_palette(l.year_frame, dbaspro);
  draw_year_box(w);
  outline_palette(l.today_button, dbaspro);
  draw_today_button(w, true);
  w.today_lit = true;
}

/*=== groups and fields ===*/

void draw_field_groups(const main_window_state &w) {
  const main_layout &l = w.lay;
  const int L = l.L, Y0 = l.Y0;
  outline_palette({L + 29, Y0 + 287, L + 409, Y0 + 378}, dbaspro);
  centred(group_font, in_language(go_to_caption), {L + 29, Y0 + 289, L + 409, Y0 + 314}, colour::title_blue,
          colour::brown);
  hline(L + 139, L + 299, Y0 + 310, colour::ink_blue);
  centred(label_font, in_language(year_label), {L + 96, Y0 + 322, L + 176, Y0 + 344}, colour::white, colour::brown);
  centred(label_font, in_language(month_label), {L + 197, Y0 + 322, L + 257, Y0 + 344}, colour::white, colour::brown);
  centred(label_font, in_language(day_label), {L + 261, Y0 + 322, L + 331, Y0 + 344}, colour::white, colour::brown);
  outline_palette(l.year_field, dbaspro);
  outline_palette(l.month_field, dbaspro);
  outline_palette(l.day_field, dbaspro);

  outline_palette({L + 29, Y0 + 381, L + 409, Y0 + 443}, dbaspro);
  centred(group_font, in_language(add_days_caption), {L + 15, Y0 + 383, L + 423, Y0 + 408}, colour::title_blue,
          colour::brown);
  hline(L + 59, L + 379, Y0 + 403, colour::ink_blue);
  outline_palette(l.add_days_field, dbaspro);
}

/*=== month buttons and icons ===*/

void draw_month_buttons(const main_window_state &w) {
  for (int m = 1; m <= 12; m++) {
    const rect b = w.lay.month_button(m);
    outline_palette(b, dbaspro);
    const rect text_box = {b.x1, b.y1 + 1, b.x2, b.y2};
    if (m == w.cal.sel.sel_month) {
      fill(inset(b, 1), colour::light_green);
      _outmystr_center_col(month_font, w.month_caption[m], static_cast<uint16_t>(text_box.x1),
                           static_cast<uint16_t>(text_box.y1), static_cast<uint16_t>(text_box.x2),
                           static_cast<uint16_t>(text_box.y2), &colour::ink_blue, &colour::light_green);
    } else {
      _outmystr_center_col(month_font, w.month_caption[m], static_cast<uint16_t>(text_box.x1),
                           static_cast<uint16_t>(text_box.y1), static_cast<uint16_t>(text_box.x2),
                           static_cast<uint16_t>(text_box.y2), &colour::white, &colour::brown);
    }
  }
}

void draw_icons(const main_window_state &w) {
  const main_layout &l = w.lay;
  _puticon(l.year_left.x, l.year_left.y, w.left_arrow.get());
  _puticon(l.year_right.x, l.year_right.y, w.right_arrow.get());
  _puticon(l.day_left.x, l.day_left.y, w.left_arrow.get());
  _puticon(l.day_right.x, l.day_right.y, w.right_arrow.get());
  _puticon(l.go_to_icon.x, l.go_to_icon.y, w.search_icon.get());
  _puticon(l.add_days_icon.x, l.add_days_icon.y, w.search_icon.get());
  _puticon(l.menu_icon.x, l.menu_icon.y, w.menu_icon.get());
  _puticon(l.info_icon.x, l.info_icon.y, w.info_icon.get());
}
