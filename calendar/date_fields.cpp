// The GO TO and ADD-SUBTRACT DAYS groups of the main window: the Year,
// Month, Day and add-days fields edited in place on the number-field engine,
// with typed values brought to the nearest allowed one; the Tab chain from
// Year to Month to Day; the GO TO jump and the add-days walk.
#include "calendar/main_window.h"

#include "calendar/calendar.h"
#include "dialogs/dialogs.h"
#include "model/colours.h"
#include "model/program.h"
#include "model/text.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/render.h"
#include "toolkit/ui_state.h"

namespace {

constexpr int field_font = 6;

// One field: its frame, the box the number field edits in (its left edge
// this far inside the frame), its length and mode, its text and value.
struct field_place {
  const rect &frame;
  int text_inset;
  int max_glyphs;
  int mode;   // num_input: 0 digits, 2 a leading minus too
  mytext *text;
  hover_control hover;
};

field_place place_of(main_window_state &w, date_field f) {
  const main_layout &l = w.lay;
  switch (f) {
    case date_field::year: return {l.year_field, 20, 4, 0, w.year_text, hover_year_field};
    case date_field::month: return {l.month_field, 10, 2, 0, w.month_text, hover_month_field};
    case date_field::day: return {l.day_field, 10, 2, 0, w.day_text, hover_day_field};
    case date_field::add_days: break;
  }
  return {l.add_days_field, 10, 7, 2, w.add_days_text, hover_add_days_field};
}

void set_value(main_window_state &w, date_field f, int32_t v) {
  switch (f) {
    case date_field::year: w.field_year = static_cast<uint16_t>(v); break;
    case date_field::month: w.field_month = static_cast<uint16_t>(v); break;
    case date_field::day: w.field_day = static_cast<uint16_t>(v); break;
    case date_field::add_days: w.add_days_value = v; break;
  }
}

// The typed number brought into the field's range. The Day field's limit is
// that of the Month field's month, which becomes January when still unset.
int32_t corrected(main_window_state &w, date_field f, long typed) {
  switch (f) {
    case date_field::year: return year_field_value(typed);
    case date_field::month: return month_field_value(typed);
    case date_field::day:
      if (w.field_month == 0) {
        w.field_month = 1;
        show_field_value(w, date_field::month, 1);
      }
      return day_field_value(typed, w.field_month, w.cal.sel.month_days);
    case date_field::add_days: break;
  }
  return add_days_field_value(typed);
}

date_field next_in_chain(date_field f) { return f == date_field::year ? date_field::month : date_field::day; }

}   // namespace

/*=== shown values ===*/

void show_field_value(main_window_state &w, date_field f, int32_t value) {
  const field_place p = place_of(w, f);
  const rect &r = p.frame;
  std::string shown;
  switch (f) {
    case date_field::year: shown = year_field_text(static_cast<uint16_t>(value)); break;
    case date_field::month:
    case date_field::day: shown = two_digit_field_text(static_cast<uint16_t>(value)); break;
    case date_field::add_days: shown = add_days_field_text(value); break;
  }
  mytext glyphs[16];
  normtext_tomy(shown.c_str(), glyphs);
  _bareacls(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1, &colour::brown);
  _outmystr_center_col(field_font, glyphs, static_cast<uint16_t>(r.x1 + 1), static_cast<uint16_t>(r.y1 + 1),
                       static_cast<uint16_t>(r.x2 - 1), static_cast<uint16_t>(r.y2), &colour::white, &colour::brown);
  normtext_tomy(text_printf("%d", int{value}).c_str(), p.text);
}

/*=== editing ===*/

void edit_date_field(main_window_state &w, date_field f) {
  bool chained = false;
  for (;;) {
    const field_place p = place_of(w, f);
    const rect &r = p.frame;
    chxr = colour::white;
    bkxr = colour::brown;
    slxr = colour::light_green;
    gouv = myfont[field_font];
    bareacls(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1, &colour::brown);
    const int result = num_input(p.text, r.x1 + p.text_inset, r.y1 + 1, r.x2 - 1, r.y2 - 1, p.max_glyphs, p.mode);
    const int length = mylen(p.text);
    if (length == 0 && !chained) {
      set_value(w, f, 0);   // left empty: no value
      break;
    }
    // A field reached by Tab takes 1 for an empty text.
    const long typed = static_cast<long>(convert_str(static_cast<int16_t>(length), p.text));
    const int32_t value = corrected(w, f, typed);
    set_value(w, f, value);
    show_field_value(w, f, value);
    refresh();
    if (result != field_tab || f == date_field::day || f == date_field::add_days || bgi_quit_requested()) break;
    const date_field next = next_in_chain(f);
    end_hover(w, p.hover);
    start_hover(w, place_of(w, next).hover);
    f = next;
    chained = true;
  }
  // A left press outside the field ended it: it still acts where it was made
  // (a press in another window is that window's).
  if (sdlev.type == SDL_MOUSEBUTTONDOWN && sdlev.button.windowID == sdlwin1 && !bgi_quit_requested())
    w.pending_press = true;
  show_pointer(w);
}

/*=== GO TO and add-days ===*/

void go_to_typed_date(main_window_state &w) {
  if (w.year_text[0] == MY_END) return;
  go_to_fields typed{w.field_year, w.field_month, w.field_day};
  const selected_date before = w.cal.sel;
  const go_to_outcome out = go_to(w.cal.sel, typed, w.cal.julian_day);
  if (!out.moved) return;
  w.field_month = typed.field_month;
  w.field_day = typed.field_day;
  if (out.month_filled) show_field_value(w, date_field::month, typed.field_month);
  if (out.day_filled || out.day_cut) show_field_value(w, date_field::day, typed.field_day);
  show_moved_date(w, before);
}

void add_typed_days(main_window_state &w) {
  const selected_date before = w.cal.sel;
  const add_days_outcome out = add_days(w.cal.sel, w.add_days_value);
  if (!out.moved) return;
  if (out.value_changed) {
    // Stopped at the calendar's end: the field keeps what was not walked.
    w.add_days_value = out.value;
    show_field_value(w, date_field::add_days, out.value);
  }
  show_moved_date(w, before);
}
