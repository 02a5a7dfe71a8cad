// The day panel's texts: the feasts panel (fixed and movable feasts, world
// days, Mother's and Father's Day, the user's reminders and the warnings of
// the next seven days) and the names panel, with the reminder dates, warning
// dates and month markers of the shown year they rest on. Also the main
// window's loop-top decision between the year work and the day work.
#include <cstring>
#include <string>
#include <vector>
#include "engine/engine.h"
#include "model/expect.h"

search_hit vrika[vrika_size];
day_month pers1[max_reminders];

namespace {

/*=== marks and fixed texts ===*/
constexpr mytext feast_mark = MY_MINUS;   // "-" a fixed feast (and movable row 42)
constexpr mytext movable_mark = 42;   // "~" a movable feast
constexpr mytext world_day_mark = MY_ASTERISK;   // "*"
constexpr mytext reminder_mark = 30;   // ">"
constexpr mytext full_stop = 14;
constexpr int ordered_fixed_rows = 647;   // seort rows 0..646 are in date order
constexpr int fixed_date_row = 42;   // the movable row with a date of its own

constexpr const char *reminders_header = "- ΠΡΟΣΩΠΙΚΕΣ ΕΤΗΣΙΕΣ/ΠΑΓΙΕΣ ΥΠΟΜΝΗΣΕΙΣ";
constexpr const char *warnings_header = "- Προειδοποιήσεις";
constexpr const char *warning_prefix[notice_days_max] = {
    "Επόμενη ημέρα : ", "Μεθεπόμενη ημέρα : ", "Σε 3 ημέρες : ", "Σε 4 ημέρες : ",
    "Σε 5 ημέρες : ",   "Σε 6 ημέρες : ",      "Σε 7 ημέρες : ",
};

// Glyphs of a table row up to its 255, never past the row.
int row_length(const mytext *row, int row_bytes) {
  const void *end = memchr(row, MY_END, static_cast<size_t>(row_bytes));
  return end ? static_cast<int>(static_cast<const mytext *>(end) - row) : row_bytes;
}

/*=== a panel text that never outgrows its buffer ===*/
// Lines are appended piece by piece. A piece that would leave less than the
// room of a closing "..." line cuts the text at the last whole piece (a
// whole line, or a whole name of the names panel): "..." on a line of its
// own ends the text there and later pieces are ignored.
struct panel_text {
  mytext *buf;
  int cap;
  int len = 0;
  int safe = 0;   // where a cut may land
  bool full = false;
  static constexpr int closing_room = 5;   // a line end, "..." and its line end

  void put(const mytext *s, int n) {
    if (full) return;
    if (len + n > cap - closing_room) {
      len = safe;
      if (len > 0 && buf[len - 1] != MY_NEWLINE) buf[len++] = MY_NEWLINE;
      for (int i = 0; i < 3; i++) buf[len++] = full_stop;
      buf[len++] = MY_NEWLINE;
      full = true;
      return;
    }
    memcpy(buf + len, s, static_cast<size_t>(n));
    len += n;
  }
  void glyph(mytext g) {
    put(&g, 1);
    if (g == MY_NEWLINE) keep();
  }
  void keep() {
    if (!full) safe = len;
  }
  void row(const mytext *r, int row_bytes) { put(r, row_length(r, row_bytes)); }
  void utf8(const char *s) {
    mytext glyphs[256];
    expect(strlen(s) < sizeof glyphs);
    put(glyphs, normtext_tomy(s, glyphs));
  }
  void drop(int n) {
    if (!full) len -= n;
  }
  // The last line end becomes the text's end; true when anything was written.
  bool finish() {
    if (len == 0) {
      buf[0] = MY_END;
      return false;
    }
    buf[len - 1] = MY_END;
    return true;
  }
};

/*=== reminders ===*/
// The warning dates of one record (steps back from its date in the shown
// year, counted from 0 = the day before; a date of 29 February is the 28th
// in a common year). A warning that crosses 1 January backwards belongs to
// a January date of the next year and lands in December of the shown year.
void warning_dates(const reminder_record &r, day_month date, const selected_date &sel, day_month *out) {
  for (int k = 0; k < notice_days_max; k++) out[k] = 0;
  const int year = sel.sel_year;
  int day = dm_day(date), month = dm_month(date);
  if (r.first_year > year + 1) return;
  int first = r.first_year;
  for (int k = 0, step = 0; step < r.notice_days; step++) {
    if (day > 1) {
      day--;
      if (year >= first) out[k] = make_day_month(static_cast<unsigned>(day), static_cast<unsigned>(month));
      k++;
      continue;
    }
    month = month == 1 ? 12 : month - 1;
    if (month != 12 && year < first) return;
    if (month == 12) first--;
    day = sel.month_days[month];
    out[k++] = make_day_month(static_cast<unsigned>(day), static_cast<unsigned>(month));
  }
}

}   // namespace

bool reminder_usable(const reminder_record &r) { return reminder_record_sound(r); }

/*=== the shown year's reminder dates ===*/
void compute_reminder_dates(calendar_state &st) {
  memset(st.only, 0, sizeof st.only);
  const int year = st.sel.sel_year;
  const int count = reminders_in_use();
  for (int i = 0; i < count; i++) {
    const reminder_record &r = pers[i];
    if (!reminder_usable(r)) {
      pers1[i] = 0;
      memset(st.pers_aldate[i], 0, sizeof st.pers_aldate[i]);
      continue;
    }
    switch (r.reminder_kind) {
      case 0: pers1[i] = kept_day(r.date, st.sel.month_days[2]); break;
      case 1: pers1[i] = static_cast<day_month>(ksee[r.movable_row]); break;
      case 2: pers1[i] = mo_dm; break;
      case 3: pers1[i] = fa_dm; break;
    }
    if (r.notice_days != 0) warning_dates(r, pers1[i], st.sel, st.pers_aldate[i]);
    if (r.first_year <= year) st.only[dm_month(pers1[i])][dm_day(pers1[i])] = 1;
  }
}

/*=== the two panel texts ===*/
void feasts_on(day_month date, const month_table month_days, const std::function<void(int side, int row)> &visit) {
  // The date-ordered rows hold a date's feasts in one run (in a common year
  // the rows of 28 and 29 February together): once the run has ended, the
  // scan jumps to the extra rows, which may hold any date.
  bool in_run = false;
  for (int r = 0; r < fixed_feast_rows; r++) {
    if (kept_day(ssee[r], month_days[2]) != date) {
      if (in_run && r < ordered_fixed_rows) r = ordered_fixed_rows - 1;
      in_run = false;
      continue;
    }
    in_run = true;
    visit(fixed_side, r);
  }
  for (int r = 0; r < movable_feast_rows; r++)
    if (static_cast<day_month>(ksee[r]) == date) visit(movable_side, r);
}

void names_of_feast(search_hit feast, const std::function<void(const mytext *name)> &visit) {
  const bool fixed = feast.side == fixed_side;
  const int16_t *feast_of = fixed ? ase_aa : ake_aa;
  const mytext(*name)[name_row_bytes] = fixed ? ase_sonoma : ake_konoma;
  const int rows = fixed ? fixed_name_rows : movable_name_rows;
  int r = 0;
  while (r < rows && feast_of[r] != feast.row) r++;
  for (; r < rows && feast_of[r] == feast.row; r++) visit(name[r]);
}

void world_days_on(day_month date, int year,
                   const std::function<void(const mytext *text, int bytes, bool family)> &visit) {
  if (year >= first_world_day_year)
    for (int r = 0; r < ar_pagk_1 && r < world_day_slots; r++)
      if (pagk_dm[r] == date) visit(pagk[r], world_day_bytes, false);
  if (date == mo_dm) visit(mother, sizeof mother, true);
  if (date == fa_dm) visit(father, sizeof father, true);
}

std::string row_utf8(const mytext *row, int row_bytes) {
  std::string out(static_cast<size_t>(2 * row_bytes + 1), '\0');   // a glyph is at most two bytes
  mytext_tonorm(row, out.data(), 2 * row_bytes);
  out.resize(strlen(out.c_str()));
  return out;
}

day_items day_items_on(day_month date, const selected_date &sel) {
  day_items out;
  bool easter_feast_seen = false;
  feasts_on(date, sel.month_days, [&](int side, int row) {
    if (side == movable_side && row < easter_feasts && !easter_feast_seen) {
      easter_feast_seen = true;
      out.main_feast = out.feasts.size();
    }
    out.feasts.push_back(row_utf8(side == fixed_side ? seort[row] : keort[row], feast_row_bytes));
    std::vector<std::string> names;
    names_of_feast({static_cast<int16_t>(side), static_cast<int16_t>(row)},
                   [&](const mytext *name) { names.push_back(row_utf8(name, name_row_bytes)); });
    if (!names.empty()) out.names.push_back(std::move(names));
  });
  world_days_on(date, sel.sel_year,
                [&](const mytext *text, int bytes, bool) { out.world_days.push_back(row_utf8(text, bytes)); });
  return out;
}

void build_day_texts(calendar_state &st) {
  const day_month date = make_day_month(st.sel.sel_day, st.sel.sel_month);
  const int year = st.sel.sel_year;
  panel_text feasts{st.egiortes, egiortes_bytes};
  panel_text names{st.enames, enames_bytes};
  st.hits = 0;
  auto add_hit = [&](int side, int row) {
    if (st.hits < vrika_size) vrika[st.hits++] = {static_cast<int16_t>(side), static_cast<int16_t>(row)};
  };

  feasts_on(date, st.sel.month_days, [&](int side, int row) {
    add_hit(side, row);
    const bool fixed = side == fixed_side || row == fixed_date_row;
    feasts.glyph(fixed ? feast_mark : movable_mark);
    feasts.glyph(MY_SPACE);
    feasts.row(side == fixed_side ? seort[row] : keort[row], feast_row_bytes);
    feasts.glyph(MY_NEWLINE);
  });
  world_days_on(date, year, [&](const mytext *text, int bytes, bool family) {
    if (!family) {
      feasts.glyph(world_day_mark);
      feasts.glyph(MY_SPACE);
    }
    feasts.row(text, bytes);
    feasts.glyph(MY_NEWLINE);
  });

  const int count = reminders_in_use();
  st.reminder_lines = false;
  for (int i = 0; i < count; i++) {
    const reminder_record &r = pers[i];
    if (!reminder_usable(r) || pers1[i] != date || r.first_year > year) continue;
    if (!st.reminder_lines) {
      feasts.glyph(MY_NEWLINE);
      feasts.utf8(reminders_header);
      feasts.glyph(MY_NEWLINE);
      st.reminder_lines = true;
    }
    feasts.glyph(reminder_mark);
    feasts.glyph(reminder_mark);
    feasts.glyph(MY_SPACE);
    feasts.row(r.text, sizeof r.text);
    feasts.glyph(MY_NEWLINE);
  }
  st.warning_lines = false;
  for (int i = 0; i < count; i++) {
    const reminder_record &r = pers[i];
    if (!reminder_usable(r)) continue;
    for (int k = 0; k < r.notice_days; k++) {
      if (st.pers_aldate[i][k] != date) continue;
      if (!st.warning_lines) {
        feasts.glyph(MY_NEWLINE);
        feasts.utf8(warnings_header);
        feasts.glyph(MY_NEWLINE);
        st.warning_lines = true;
      }
      feasts.utf8(warning_prefix[k]);
      feasts.glyph(MY_SPACE);
      feasts.row(r.text, sizeof r.text);
      feasts.glyph(MY_NEWLINE);
      break;   // one warning line a record
    }
  }

  // Names: those of each feast of the day, one line a feast.
  for (int h = 0; h < st.hits; h++) {
    bool any = false;
    names_of_feast(vrika[h], [&](const mytext *name) {
      names.row(name, name_row_bytes);
      names.keep();
      names.glyph(MY_COMMA);
      names.glyph(MY_SPACE);
      any = true;
    });
    if (!any) continue;
    names.drop(2);
    names.glyph(MY_NEWLINE);
  }

  const bool feasts_written = feasts.finish();
  const bool names_written = names.finish();
  st.panels_hold_text = feasts_written || names_written;
}

/*=== the day as one text ===*/
std::string day_copy_text(const calendar_state &st, int greek) {
  const selected_date &s = st.sel;
  const char *name = weekday_name(s.sel_weekday, greek);
  std::string out = greek ? text_printf("%s , %02u-%02u-%04u", name, s.sel_day, s.sel_month, s.sel_year)
                          : text_printf("%s , %02u-%02u-%04u", name, s.sel_month, s.sel_day, s.sel_year);
  if (s.sel_year >= first_panel_year) out += "\n" + sun_line(st.sky) + "\n" + moon_line(st.sky);
  auto panel = [&](const char *heading, const mytext *text, int bytes) {
    if (text[0] == MY_END) return;
    out += "\n";
    out += heading;
    out += row_utf8(text, bytes);
  };
  panel("Εορτές και άλλες επέτειοι :\n", st.egiortes, egiortes_bytes);
  panel("Σχετικά Ονόματα :\n", st.enames, enames_bytes);
  return out;
}

/*=== the main window's loop top ===*/
loop_work calendar_refresh(calendar_state &st, bool refresh) {
  selected_date &s = st.sel;
  auto record = [&] {
    st.gyear = s.sel_year;
    st.gmonth = s.sel_month;
    st.gday = s.sel_day;
  };
  if (st.gyear != s.sel_year || refresh) {
    st.egiortes[0] = MY_END;
    st.enames[0] = MY_END;
    if (s.sel_year < first_panel_year) {
      st.panels_hold_text = st.reminder_lines = st.warning_lines = false;
      record();
      return loop_work::cleared;
    }
    compute_sky(s.sel_year, s.sel_month, s.sel_day, s.month_days, st.sky);
    st.year = movable_year(s.sel_year);
    apply_shown_year(st.year);
    compute_reminder_dates(st);
    build_day_texts(st);
    record();
    return loop_work::year_work;
  }
  if ((st.gmonth != s.sel_month || st.gday != s.sel_day) && s.sel_year >= first_panel_year) {
    compute_sky(s.sel_year, s.sel_month, s.sel_day, s.month_days, st.sky);
    build_day_texts(st);
    record();
    return loop_work::day_work;
  }
  return loop_work::none;
}
