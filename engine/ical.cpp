// The calendar as an iCalendar file (RFC 5545), for the calendars a user
// already reads: each day's feasts, names and world days as all-day events,
// and the user's reminders with their notice as an alarm.
//
// Every UID is made of what the event is (its kind and date; a reminder's
// place, not its text), so that a second import of a new export updates the
// events of the first rather than doubling them, a reminder whose text the
// user fixed among them; only DTSTAMP tells two exports apart.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "engine/engine.h"
#include "generated/version.h"

namespace {

constexpr size_t line_octets = 75;
constexpr const char *uid_domain = "@kalvento";

std::string date_value(civil_date d) { return text_printf("%04d%02d%02d", d.year, d.month, d.day); }

// The day after d, by the Gregorian rule of the years exported (31 December
// 2500 has its next day too, for an event's end).
civil_date next_day(civil_date d) {
  if (d.day < days_in_month(d.year, d.month)) return {d.year, d.month, d.day + 1};
  if (d.month < 12) return {d.year, d.month + 1, 1};
  return {d.year + 1, 1, 1};
}

/*=== events ===*/

struct event {
  std::string uid;
  civil_date start;
  std::string summary;
  std::string description;   // "" : none
  const char *category;
  bool yearly = false;   // RRULE:FREQ=YEARLY
  int notice_days = 0;   // an alarm that many days before; 0: none
};

void property(std::string &out, const char *name, std::string_view value) {
  std::string line = name;
  line += ':';
  line += value;
  out += ical_folded(line);
}

void write_event(std::string &out, const event &e, const std::string &stamp) {
  out += "BEGIN:VEVENT\r\n";
  property(out, "UID", e.uid);
  property(out, "DTSTAMP", stamp);
  property(out, "DTSTART;VALUE=DATE", date_value(e.start));
  property(out, "DTEND;VALUE=DATE", date_value(next_day(e.start)));
  if (e.yearly) property(out, "RRULE", "FREQ=YEARLY");
  property(out, "SUMMARY", ical_escaped(e.summary));
  if (!e.description.empty()) property(out, "DESCRIPTION", ical_escaped(e.description));
  property(out, "CATEGORIES", ical_escaped(e.category));
  property(out, "TRANSP", "TRANSPARENT");
  if (e.notice_days > 0) {
    out += "BEGIN:VALARM\r\n";
    property(out, "ACTION", "DISPLAY");
    property(out, "DESCRIPTION", ical_escaped(e.summary));
    property(out, "TRIGGER", text_printf("-P%dD", e.notice_days));
    out += "END:VALARM\r\n";
  }
  out += "END:VEVENT\r\n";
}

// A text without the spaces at its ends. A few rows of the tables end in
// one (world days of 24 January, 11 February and 11 March), unseen in the
// window, but a calendar drops it on its round trip, and its copy of the
// event no longer matches the file. Only the export trims: the window and
// the tables keep their texts.
std::string trimmed(std::string text) {
  const size_t last = text.find_last_not_of(" \t");
  text.erase(last == std::string::npos ? 0 : last + 1);
  text.erase(0, text.find_first_not_of(" \t"));
  return text;
}

void trim_each(std::vector<std::string> &texts) {
  for (std::string &text : texts) text = trimmed(std::move(text));
}

std::string joined(const std::vector<std::string> &items, const char *between) {
  std::string out;
  for (const std::string &item : items) {
    if (!out.empty()) out += between;
    out += item;
  }
  return out;
}

// The three events of a day that has anything of their kind.
void day_events(std::string &out, const ical_export &e, const selected_date &sel, civil_date d) {
  day_items items = day_items_on(make_day_month(d.day, d.month), sel);
  // Each item, before they are joined: a name's space would stand before its comma.
  trim_each(items.feasts);
  for (std::vector<std::string> &names : items.names) trim_each(names);
  trim_each(items.world_days);
  const std::string day = date_value(d);
  if (!items.feasts.empty())
    write_event(out,
                {day + "-feasts" + uid_domain, d, items.feasts[items.main_feast], joined(items.feasts, "\n"),
                 ical_feasts_category},
                e.stamp);
  if (!items.names.empty()) {
    std::vector<std::string> every, lines;
    for (const std::vector<std::string> &names : items.names) {
      every.insert(every.end(), names.begin(), names.end());
      lines.push_back(joined(names, ", "));
    }
    write_event(out, {day + "-names" + uid_domain, d, joined(every, ", "), joined(lines, "\n"), ical_names_category},
                e.stamp);
  }
  if (!items.world_days.empty())
    write_event(out,
                {day + "-worlddays" + uid_domain, d, items.world_days.front(), joined(items.world_days, "\n"),
                 ical_world_days_category},
                e.stamp);
}

/*=== reminders ===*/

// A fixed date other than 29 February is one yearly event; any other
// reminder moves from year to year (29 February is kept on the 28th in a
// common year, which a yearly rule would skip) and is given in each year.
bool one_yearly_event(const reminder_record &r) {
  return r.reminder_kind == fixed_date_reminder && r.date != make_day_month(29, 2);
}

// Where a reminder falls, as its UID names it: its date ("0503"), its
// movable feast's row ("feast23"), or the family day. Never its text,
// notice or first year, which the user edits in place.
std::string reminder_place(const reminder_record &r) {
  switch (r.reminder_kind) {
    case movable_feast_reminder: return text_printf("feast%02d", r.movable_row);
    case mothers_day_reminder: return "mothersday";
    case fathers_day_reminder: return "fathersday";
    default: return text_printf("%02d%02d", dm_month(r.date), dm_day(r.date));
  }
}

event reminder_event(const reminder_record &r, std::string uid, civil_date start) {
  std::string description;
  if (r.reminder_kind != fixed_date_reminder) description = trimmed(row_utf8(r.feast_name, sizeof r.feast_name));
  return {std::move(uid),
          start,
          trimmed(row_utf8(r.text, sizeof r.text)),
          std::move(description),
          ical_reminders_category,
          one_yearly_event(r),
          r.notice_days};
}

}   // namespace

/*=== text and lines ===*/

std::string ical_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ';': out += "\\;"; break;
      case ',': out += "\\,"; break;
      case '\n': out += "\\n"; break;
      case '\r': break;
      default: out += c;
    }
  }
  return out;
}

std::string ical_folded(std::string_view line) {
  std::string out;
  size_t room = line_octets;   // the first piece has 75 octets, each further one 74 after its space
  while (line.size() > room) {
    size_t cut = room;
    // Never between a UTF-8 lead byte and the bytes that continue it.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) cut--;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = line_octets - 1;
  }
  out.append(line);
  out += "\r\n";
  return out;
}

/*=== the file ===*/

// A reminder's UID is where it falls and its place among the reminders
// that fall there, in the order of pers: "reminder-0503-1", then
// "reminder-0503-2". The windows edit a record in place and add a new one
// at the end, so an edit keeps the UID and an addition leaves the others
// theirs; a deletion moves each later one of that day down to the UID
// before it. Worked out once here: in ical_year it would be every
// reminder again in every year.
ical_export::ical_export(int first, int last, std::string export_stamp)
    : first_year(first), last_year(last), stamp(std::move(export_stamp)), reminder_ids(reminders_in_use()) {
  std::map<std::string, int> seen;   // reminders so far at each place
  for (size_t i = 0; i < reminder_ids.size(); i++) {
    if (!reminder_usable(pers[i])) continue;
    const std::string place = reminder_place(pers[i]);
    reminder_ids[i] = text_printf("reminder-%s-%d", place.c_str(), ++seen[place]);
  }
}

std::string ical_head() {
  std::string out = "BEGIN:VCALENDAR\r\n";
  property(out, "VERSION", "2.0");
  property(out, "PRODID", "-//Kalvento//Kalvento " KALV_VERSION "//EL");
  property(out, "CALSCALE", "GREGORIAN");
  property(out, "X-WR-CALNAME", ical_escaped("Kalvento - Εορτολόγιο"));
  return out;
}

std::string ical_year(const ical_export &e, int year) {
  auto st = std::make_unique<calendar_state>();
  st->sel = select_date(static_cast<uint16_t>(year), 1, 1);
  st->year = movable_year(static_cast<uint16_t>(year));
  apply_shown_year(st->year);
  compute_reminder_dates(*st);

  std::string out;
  out.reserve(512 * 1024);
  for (int m = 1; m <= 12; m++)
    for (int d = 1; d <= st->sel.month_days[m]; d++) day_events(out, e, st->sel, {year, m, d});
  for (size_t i = 0; i < e.reminder_ids.size(); i++) {
    const reminder_record &r = pers[i];
    if (e.reminder_ids[i].empty() || one_yearly_event(r) || r.first_year > year) continue;
    const day_month date = pers1[i];
    write_event(out,
                reminder_event(r, e.reminder_ids[i] + text_printf("-%04d", year) + uid_domain, on_year(date, year)),
                e.stamp);
  }
  return out;
}

std::string ical_tail(const ical_export &e) {
  std::string out;
  for (size_t i = 0; i < e.reminder_ids.size(); i++) {
    const reminder_record &r = pers[i];
    if (e.reminder_ids[i].empty() || !one_yearly_event(r) || r.first_year > e.last_year) continue;
    const int first = r.first_year > e.first_year ? r.first_year : e.first_year;
    write_event(out, reminder_event(r, e.reminder_ids[i] + uid_domain, on_year(r.date, first)), e.stamp);
  }
  out += "END:VCALENDAR\r\n";
  return out;
}
