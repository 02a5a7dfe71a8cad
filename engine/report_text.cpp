// The monthly report's text: a head, one block a day (weekday, sun, moon,
// feasts, world days, family days, reminders, names) and a tail, in UTF-8,
// built in memory so that the report file is written in one piece.
#include <cstdio>
#include <cstring>
#include "engine/engine.h"
#include "model/colours.h"
#include "model/expect.h"
#include "model/program.h"

namespace {

// Output budgets of the table texts, in UTF-8 bytes; each holds its whole text.
constexpr int feast_budget = 142;
// This is the largest of the budgets and sizes the buffer in utf8_of, so a larger one added
// elsewhere would fail the check there.
constexpr int world_day_budget = 240;
constexpr int family_day_budget = 100;
constexpr int reminder_budget = 150;
constexpr int name_budget = 50;

constexpr const char *feasts_heading = "->  Εορτές :\n";
constexpr const char *no_feast_line = "Δεν είναι καταχωρημένη καμμία εορτή!\n";
constexpr const char *world_days_heading = "\n->  Παγκόσμιες-Διεθνείς και άλλες ημέρες :\n";
constexpr const char *names_heading = "-> Ονόματα που εορτάζουν :";

std::string utf8_of(const mytext *s, int budget) {
  char buf[world_day_budget + 1];
  // The strict comparison keeps one byte of buf beyond the budget: with 241 bytes, a budget of 240
  // still passes.
  expect(budget < static_cast<int>(sizeof buf));
  mytext_tonorm(s, buf, budget);
  return buf;
}

// The line and, under it, a line of `mark` as long as it is in glyphs.
void underlined(std::string &out, const std::string &line, char mark) {
  out += line;
  out += '\n';
  // Glyphs are counted because a Greek letter takes two bytes in UTF-8; the byte length would draw
  // the rule almost twice as wide as the text.
  out.append(static_cast<size_t>(real_strlen(line.c_str())), mark);
  out += '\n';
}

/*=== one day ===*/
struct day_context {
  uint16_t year, month;
  const int16_t *month_days;   // entries 1..12
  sky_day &sky;
};

void day_block(std::string &out, const day_context &c, int d, int weekday) {
  const unsigned short year = c.year;
  underlined(out, text_printf("- Ημέρα %s , %d-%s%hu", weekday_name(weekday, keyb_gr), d, omonth[c.month], year), '*');

  sunrise_sunset(c.year, c.month, static_cast<uint16_t>(d), c.sky);
  out += sun_line(c.sky) + "\n";
  // moon_line joins MoonStr, set here, with the rise and set texts and their order from
  // moonrise_moonset, so both calls must come before it.
  moonPhases(c.year, c.month, d, c.sky);
  moonrise_moonset(c.year, c.month, static_cast<uint16_t>(d), c.month_days, c.sky);
  out += moon_line(c.sky) + "\n";

  const day_month date = make_day_month(static_cast<unsigned>(d), c.month);
  // There is room for every fixed and movable row at once, because feast_line stores its hits
  // without a bounds check.
  search_hit hits[fixed_feast_rows + movable_feast_rows];
  int count = 0;
  // count is also the heading flag: the heading goes out while it is still zero. Each hit is kept
  // for the names loop at the end of the block, which follows the same order.
  auto feast_line = [&](int side, int row, const mytext *title) {
    if (count == 0) out += feasts_heading;
    hits[count++] = {static_cast<int16_t>(side), static_cast<int16_t>(row)};
    out += utf8_of(title, feast_budget) + "\n";
  };
  feasts_on(date, c.month_days,
            [&](int side, int row) { feast_line(side, row, side == fixed_side ? seort[row] : keort[row]); });
  if (count == 0) out += no_feast_line;

  // World days and family days share this flag and so one heading, written with the first entry; a
  // day without entries gets no heading and no substitute line, unlike the feasts.
  bool world_heading = false;
  auto world_line = [&](const mytext *text, int budget) {
    if (!world_heading) out += world_days_heading;
    world_heading = true;
    out += utf8_of(text, budget) + "\n";
  };
  world_days_on(date, c.year, [&](const mytext *text, int, bool family) {
    world_line(text, family ? family_day_budget : world_day_budget);
  });

  bool reminder_heading = false;
  const int reminders = reminders_in_use();
  for (int i = 0; i < reminders; i++) {
    const reminder_record &r = pers[i];
    // A reminder first appears in its first_year: one with 2020 is left out of a 2019 report and
    // listed from 2020 on.
    if (!reminder_usable(r) || pers1[i] != date || r.first_year > c.year) continue;
    if (!reminder_heading) {
      out += "\n";
      underlined(out, text_printf("-> Προσωπικές Υπομνήσεις - Επέτειοι (%d/%hu/%hu)", d, c.month, year), '-');
      reminder_heading = true;
    }
    out += utf8_of(r.text, reminder_budget) + "\n";
  }
  out += "\n";

  // The flag spans all the day's feasts, so their names run on under a single heading, and a day
  // whose feasts have no names adds nothing.
  bool names_written = false;
  for (int k = 0; k < count; k++) {
    names_of_feast(hits[k], [&](const mytext *name) {
      if (!names_written) underlined(out, names_heading, '-');
      names_written = true;
      out += utf8_of(name, name_budget) + "  ";
    });
  }
  if (names_written) out += "\n\n";
}

}   // namespace

// month_days must be the table of this same year, since it sets how many day blocks are written
// and is handed on to the feast and moon calculations.
std::string monthly_report_text(uint16_t year, uint16_t month, const month_table month_days) {
  expect(year >= first_panel_year && year <= max_year && month >= 1 && month <= 12);
  const unsigned short y = year;
  std::string out;
  // The reservation only spares repeated reallocation while the text grows; a longer report still
  // fits.
  out.reserve(64 * 1024);
  underlined(out, text_printf(">> Kalvento v.2.2 - Μ Η Ν Ι Α Ι Α    Α Ν Α Φ Ο Ρ Α   %s / %hu", omonth[month], y), '-');
  out += "\n";

  sky_day sky;
  const day_context c{year, month, month_days, sky};
  // The weekday is looked up once for the 1st and then stepped along with d, so the two must
  // advance together.
  int weekday = find_dayname(year, month, 1);
  for (int d = 1; d <= month_days[month]; d++) {
    day_block(out, c, d, weekday);
    weekday = next_weekday(weekday);
  }
  out += text_printf("- Τέλος Αναφοράς για το Mήνα %s του έτους %hu -\n", omonth[month], y);
  return out;
}
