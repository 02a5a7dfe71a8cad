// The iCalendar export: escaped text, lines folded at 75 octets on UTF-8
// boundaries, and the events of a span on the real tables: days and their
// ends, UIDs that stay the same, the reminders as yearly or per-year events
// with their alarms, texts without spaces at their ends.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "engine/engine.h"
#include "engine/tables_fixture.h"

namespace {

using fx::RealTablesTest;

constexpr day_month dm(int d, int m) { return make_day_month(d, m); }

TEST(IcalText, SpecialCharactersAreEscaped) {
  struct {
    const char *text, *escaped;
  } cases[] = {
      {"Αγίου Γεωργίου", "Αγίου Γεωργίου"},
      {"Κωνσταντίνος, Ελένη", "Κωνσταντίνος\\, Ελένη"},
      {"a;b", "a\\;b"},
      {"C:\\dir", "C:\\\\dir"},
      {"πρώτη\nδεύτερη", "πρώτη\\nδεύτερη"},
      {"\\,;\n", "\\\\\\,\\;\\n"},
  };
  for (auto &c : cases) EXPECT_EQ(ical_escaped(c.text), c.escaped) << c.text;
}

// A line's pieces: none over 75 octets, none begun inside a character, and
// put together again (each CRLF and the space after it taken out) the line.
TEST(IcalLines, FoldedAt75OctetsNeverInsideALetter) {
  const std::string greek =
      "SUMMARY:Κοίμηση της Υπεραγίας Θεοτόκου και Αειπαρθένου Μαρίας, Μαρία, Παναγιώτης, Δέσποινα";
  const std::string shifted = "X:" + greek.substr(8);   // an odd number of ASCII octets before the letters
  for (const std::string &line : {greek, shifted, std::string(75, 'a'), std::string(76, 'a'), std::string(300, 'b')}) {
    const std::string folded = ical_folded(line);
    ASSERT_GE(folded.size(), 2u);
    EXPECT_EQ(folded.substr(folded.size() - 2), "\r\n");
    std::string unfolded;
    size_t start = 0;
    for (size_t end; (end = folded.find("\r\n", start)) != std::string::npos; start = end + 2) {
      std::string piece = folded.substr(start, end - start);
      EXPECT_LE(piece.size(), 75u) << piece;
      if (start > 0) {
        ASSERT_EQ(piece[0], ' ') << piece;
        piece.erase(0, 1);
        ASSERT_FALSE(piece.empty());
        EXPECT_NE(static_cast<unsigned char>(piece[0]) & 0xC0, 0x80) << "a piece begins inside a letter: " << piece;
      }
      unfolded += piece;
    }
    EXPECT_EQ(start, folded.size());
    EXPECT_EQ(unfolded, line);
  }
  EXPECT_EQ(ical_folded(std::string(75, 'a')), std::string(75, 'a') + "\r\n");
  EXPECT_EQ(ical_folded(std::string(76, 'a')), std::string(75, 'a') + "\r\n a\r\n");
}

/*=== the export on the real tables ===*/

// One VEVENT: its properties by name (the parameters kept in the name) and
// whether it holds an alarm, with the alarm's properties.
struct parsed_event {
  std::map<std::string, std::string> p;
  std::map<std::string, std::string> alarm;
  bool has_alarm = false;
};

std::vector<parsed_event> parse(const std::string &text) {
  std::string unfolded;
  for (size_t i = 0; i < text.size(); i++) {
    if (text.compare(i, 3, "\r\n ") == 0) {
      i += 2;
      continue;
    }
    unfolded += text[i];
  }
  std::vector<parsed_event> events;
  bool in_alarm = false;
  size_t start = 0;
  for (size_t end; (end = unfolded.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = unfolded.substr(start, end - start);
    if (line == "BEGIN:VEVENT") events.emplace_back();
    if (line == "BEGIN:VALARM") {
      in_alarm = true;
      events.back().has_alarm = true;
    }
    if (line == "END:VALARM") in_alarm = false;
    const size_t colon = line.find(':');
    if (events.empty() || colon == std::string::npos || line.rfind("BEGIN:", 0) == 0 || line.rfind("END:", 0) == 0)
      continue;
    (in_alarm ? events.back().alarm : events.back().p)[line.substr(0, colon)] = line.substr(colon + 1);
  }
  return events;
}

std::string whole_export(int first, int last, const char *stamp) {
  const ical_export e{first, last, stamp};
  std::string out = ical_head();
  for (int y = first; y <= last; y++) out += ical_year(e, y);
  return out + ical_tail(e);
}

const parsed_event *find(const std::vector<parsed_event> &events, const std::string &uid) {
  for (const parsed_event &e : events)
    if (e.p.at("UID") == uid) return &e;
  return nullptr;
}

class IcalExport : public RealTablesTest {
 protected:
  void SetUp() override { ar_per = 0; }
  void TearDown() override { ar_per = 0; }
};

// The file's frame, every day's events of their kinds, all-day dates with
// the next day as their end across months and years, and UIDs that are
// unique in the file and the same in a second export.
TEST_F(IcalExport, DaysAndTheirEventsWithStableIds) {
  const std::string first = whole_export(2027, 2028, "20270101T000000Z");
  ASSERT_EQ(first.rfind("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:", 0), 0u);
  EXPECT_EQ(first.substr(first.size() - 15), "END:VCALENDAR\r\n");
  for (size_t i = 0; (i = first.find('\n', i)) != std::string::npos; i++) ASSERT_EQ(first[i - 1], '\r') << i;

  const std::vector<parsed_event> events = parse(first);
  std::set<std::string> uids;
  std::map<std::string, int> per_category;
  for (const parsed_event &e : events) {
    EXPECT_TRUE(uids.insert(e.p.at("UID")).second) << e.p.at("UID");
    EXPECT_EQ(e.p.at("DTSTAMP"), "20270101T000000Z");
    EXPECT_EQ(e.p.at("TRANSP"), "TRANSPARENT");
    per_category[e.p.at("CATEGORIES")]++;
  }
  EXPECT_EQ(per_category[ical_feasts_category], 365 + 366) << "the tables give every day a feast";
  EXPECT_GT(per_category[ical_names_category], 500);
  EXPECT_GT(per_category[ical_world_days_category], 300);
  EXPECT_EQ(per_category.size(), 3u);

  struct {
    const char *uid, *start, *end;
  } days[] = {
      {"20270131-feasts@kalvento", "20270131", "20270201"}, {"20270228-feasts@kalvento", "20270228", "20270301"},
      {"20280228-feasts@kalvento", "20280228", "20280229"}, {"20280229-feasts@kalvento", "20280229", "20280301"},
      {"20271231-feasts@kalvento", "20271231", "20280101"},
  };
  for (auto &d : days) {
    const parsed_event *e = find(events, d.uid);
    ASSERT_NE(e, nullptr) << d.uid;
    EXPECT_EQ(e->p.at("DTSTART;VALUE=DATE"), d.start);
    EXPECT_EQ(e->p.at("DTEND;VALUE=DATE"), d.end);
  }
  // 15 August: the main title as the summary, every title and name whole.
  const parsed_event *august = find(events, "20270815-feasts@kalvento");
  ASSERT_NE(august, nullptr);
  EXPECT_NE(august->p.at("SUMMARY").find("Κοίμηση"), std::string::npos) << august->p.at("SUMMARY");
  EXPECT_EQ(august->p.at("DESCRIPTION").rfind(august->p.at("SUMMARY"), 0), 0u);
  // Easter Sunday (2 May 2027) and Palm Sunday are named by their own feast,
  // not by the fixed feast that the panel lists before it.
  for (const auto &[uid, title] : {std::pair{"20270502-feasts@kalvento", "Άγιο Πάσχα - Η Ανάσταση του Κυρίου"},
                                   std::pair{"20270425-feasts@kalvento", "Κυριακή των Βαΐων"}}) {
    const parsed_event *e = find(events, uid);
    ASSERT_NE(e, nullptr) << uid;
    EXPECT_EQ(e->p.at("SUMMARY"), title);
    EXPECT_NE(e->p.at("DESCRIPTION").find(title), std::string::npos) << e->p.at("DESCRIPTION");
  }
  const parsed_event *may = find(events, "20270521-names@kalvento");
  ASSERT_NE(may, nullptr);
  for (const char *name : {"Κωνσταντίνος", "Ελένη"})
    EXPECT_NE(may->p.at("SUMMARY").find(name), std::string::npos) << may->p.at("SUMMARY");

  std::string second = whole_export(2027, 2028, "20290707T121212Z");
  for (size_t i; (i = second.find("20290707T121212Z")) != std::string::npos;) second.replace(i, 16, "20270101T000000Z");
  EXPECT_TRUE(second == first) << "a second export differs but for its DTSTAMP";
}

// The reminders: a fixed date as one yearly event from its first year (or
// the span's), 29 February and the movable ones in each year of the span on
// the day the program shows them, a notice as an alarm, none before the
// record's first year.
TEST_F(IcalExport, RemindersYearlyOrPerYearWithTheirAlarms) {
  const movable_dates y2027 = movable_year(2027), y2028 = movable_year(2028);
  constexpr int row = 0;   // a movable feast row: its date moves with Easter
  fx::reminder(fixed_date_reminder, 0, dm(3, 5), 2020, 3, "Γενέθλια Νίκου, με τούρτα");
  fx::reminder(fixed_date_reminder, 0, dm(10, 6), 2028, 0, "Από το 2028");
  fx::reminder(fixed_date_reminder, 0, dm(29, 2), 2000, 1, "Δίσεκτη");
  fx::reminder(movable_feast_reminder, row, y2027.feast[row], 2027, 7, "Κινητή");
  fx::reminder(fixed_date_reminder, 0, dm(1, 1), 2030, 0, "Μετά το διάστημα");
  fx::reminder(mothers_day_reminder, 0, y2027.mother, 2028, 0, "Μητέρα");

  const std::vector<parsed_event> events = parse(whole_export(2027, 2028, "20270101T000000Z"));
  std::map<std::string, const parsed_event *> reminders;
  for (const parsed_event &e : events)
    if (e.p.at("CATEGORIES") == ical_reminders_category) reminders[e.p.at("SUMMARY")] = &e;
  auto uid_with_year = [&](const char *summary, const char *year) {
    const std::string uid = reminders.at(summary)->p.at("UID");
    return uid.find(std::string("-") + year + "@kalvento") != std::string::npos;
  };

  ASSERT_TRUE(reminders.count("Γενέθλια Νίκου\\, με τούρτα"));
  const parsed_event &birthday = *reminders.at("Γενέθλια Νίκου\\, με τούρτα");
  EXPECT_EQ(birthday.p.at("RRULE"), "FREQ=YEARLY");
  EXPECT_EQ(birthday.p.at("DTSTART;VALUE=DATE"), "20270503");
  EXPECT_EQ(birthday.p.at("DTEND;VALUE=DATE"), "20270504");
  ASSERT_TRUE(birthday.has_alarm);
  EXPECT_EQ(birthday.alarm.at("TRIGGER"), "-P3D");
  EXPECT_EQ(birthday.alarm.at("ACTION"), "DISPLAY");

  ASSERT_TRUE(reminders.count("Από το 2028"));
  EXPECT_EQ(reminders.at("Από το 2028")->p.at("DTSTART;VALUE=DATE"), "20280610");
  EXPECT_FALSE(reminders.at("Από το 2028")->has_alarm);
  EXPECT_FALSE(reminders.count("Μετά το διάστημα"));

  // Given in each year: the last of the span's is kept under its summary,
  // and the count of every one is checked below.
  std::map<std::string, std::vector<std::string>> starts;
  for (const parsed_event &e : events)
    if (e.p.at("CATEGORIES") == ical_reminders_category && !e.p.count("RRULE"))
      starts[e.p.at("SUMMARY")].push_back(e.p.at("DTSTART;VALUE=DATE"));
  auto date = [](int year, day_month d) { return text_printf("%04d%02d%02d", year, dm_month(d), dm_day(d)); };
  EXPECT_EQ(starts["Δίσεκτη"], (std::vector<std::string>{"20270228", "20280229"}));
  EXPECT_EQ(starts["Κινητή"], (std::vector<std::string>{date(2027, y2027.feast[row]), date(2028, y2028.feast[row])}));
  EXPECT_EQ(starts["Μητέρα"], (std::vector<std::string>{date(2028, y2028.mother)}));
  EXPECT_EQ(reminders.at("Κινητή")->alarm.at("TRIGGER"), "-P7D");
  EXPECT_TRUE(uid_with_year("Κινητή", "2028"));
  EXPECT_TRUE(uid_with_year("Δίσεκτη", "2028"));
  EXPECT_EQ(starts.size(), 3u) << "the fixed dates but 29 February are yearly events";
}

// A reminder's UID is the same whatever other reminders stand before it,
// and two alike are told apart.
TEST_F(IcalExport, ReminderIdsFollowTheReminderNotItsPlace) {
  auto uids = [] {
    std::map<std::string, std::vector<std::string>> out;
    for (const parsed_event &e : parse(whole_export(2027, 2027, "20270101T000000Z")))
      if (e.p.at("CATEGORIES") == ical_reminders_category) out[e.p.at("SUMMARY")].push_back(e.p.at("UID"));
    return out;
  };
  fx::reminder(fixed_date_reminder, 0, dm(3, 5), 2020, 0, "Ένα");
  const std::string alone = uids()["Ένα"].at(0);
  ar_per = 0;
  fx::reminder(fixed_date_reminder, 0, dm(4, 5), 2020, 0, "Άλλο");
  fx::reminder(fixed_date_reminder, 0, dm(3, 5), 2020, 0, "Ένα");
  fx::reminder(fixed_date_reminder, 0, dm(3, 5), 2020, 0, "Ένα");
  const std::vector<std::string> two = uids()["Ένα"];
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], alone);
  EXPECT_NE(two[1], alone);
}

// A reminder's UID in a calendar that keeps UIDs, through what the windows
// do to the records: an edit changes a record in place, a new one comes
// last, a deletion moves the later ones down. Each case exports 2028 (every
// reminder there once, 29 February on its day) before and after, and names
// the events (by their order in the file) that must keep their UID.
TEST_F(IcalExport, ReminderUidsSurviveEditsOfTheirText) {
  struct rec {
    int kind, row;
    day_month date;
    int first, notice;
    const char *text;
  };
  const movable_dates y = movable_year(2028);
  auto uids = [](const std::vector<rec> &records) {
    ar_per = 0;
    for (const rec &r : records) fx::reminder(r.kind, r.row, r.date, r.first, r.notice, r.text);
    std::vector<std::string> out;
    for (const parsed_event &e : parse(whole_export(2028, 2028, "20280101T000000Z")))
      if (e.p.at("CATEGORIES") == ical_reminders_category) out.push_back(e.p.at("UID"));
    return out;
  };
  using kept = std::vector<std::pair<int, int>>;   // (event before, event after)
  const struct {
    const char *what;
    std::vector<rec> before, after;
    kept same;
  } cases[] = {
      {"a fixed date's text, notice and first year edited",
       {{0, 0, dm(3, 5), 2020, 3, "Γενέθλια Νίκου"}},
       {{0, 0, dm(3, 5), 2021, 5, "Γενέθλια του Νίκου"}},
       {{0, 0}}},
      {"29 February's text edited",
       {{0, 0, dm(29, 2), 2000, 1, "Δίσεκτη"}},
       {{0, 0, dm(29, 2), 2000, 1, "Δίσεκτη επέτειος"}},
       {{0, 0}}},
      {"a movable feast's and Mother's Day's texts edited",
       {{1, 0, y.feast[0], 2028, 0, "Κινητή"}, {2, 0, y.mother, 2028, 0, "Μητέρα"}},
       {{1, 0, y.feast[0], 2028, 0, "Κινητή γιορτή"}, {2, 0, y.mother, 2028, 0, "Μαμά"}},
       {{0, 0}, {1, 1}}},
      {"one text on four dates, the last edited",
       {{0, 0, dm(3, 5), 2020, 0, "Ένα"},
        {0, 0, dm(4, 5), 2020, 0, "Ένα"},
        {0, 0, dm(28, 2), 2020, 0, "Ένα"},
        {0, 0, dm(29, 2), 2020, 0, "Ένα"}},
       {{0, 0, dm(3, 5), 2020, 0, "Ένα"},
        {0, 0, dm(4, 5), 2020, 0, "Ένα"},
        {0, 0, dm(28, 2), 2020, 0, "Ένα"},
        {0, 0, dm(29, 2), 2020, 0, "Δύο"}},
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"one text on two feasts and both family days, one edited",
       {{1, 0, y.feast[0], 2020, 0, "Ένα"},
        {1, 1, y.feast[1], 2020, 0, "Ένα"},
        {2, 0, y.mother, 2020, 0, "Ένα"},
        {3, 0, y.father, 2020, 0, "Ένα"}},
       {{1, 0, y.feast[0], 2020, 0, "Ένα"},
        {1, 1, y.feast[1], 2020, 0, "Δύο"},
        {2, 0, y.mother, 2020, 0, "Ένα"},
        {3, 0, y.father, 2020, 0, "Ένα"}},
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"two alike on one day, the first edited",
       {{0, 0, dm(3, 5), 2020, 0, "Ένα"}, {0, 0, dm(3, 5), 2020, 0, "Ένα"}},
       {{0, 0, dm(3, 5), 2020, 0, "Ένα!"}, {0, 0, dm(3, 5), 2020, 0, "Ένα"}},
       {{0, 0}, {1, 1}}},
      {"a third added on their day",
       {{0, 0, dm(3, 5), 2020, 0, "Ένα"}, {0, 0, dm(3, 5), 2020, 0, "Δύο"}},
       {{0, 0, dm(3, 5), 2020, 0, "Ένα"}, {0, 0, dm(3, 5), 2020, 0, "Δύο"}, {0, 0, dm(3, 5), 2020, 0, "Τρία"}},
       {{0, 0}, {1, 1}}},
      {"one on another day deleted before it",
       {{0, 0, dm(1, 5), 2020, 0, "Άλλο"}, {0, 0, dm(3, 5), 2020, 0, "Ένα"}},
       {{0, 0, dm(3, 5), 2020, 0, "Ένα"}},
       {{1, 0}}},
  };
  for (const auto &c : cases) {
    const std::vector<std::string> before = uids(c.before), after = uids(c.after);
    ASSERT_EQ(before.size(), c.before.size()) << c.what;
    ASSERT_EQ(after.size(), c.after.size()) << c.what;
    for (const std::vector<std::string> *ids : {&before, &after})
      EXPECT_EQ(std::set<std::string>(ids->begin(), ids->end()).size(), ids->size()) << c.what << ": a UID twice";
    for (auto [b, a] : c.same) EXPECT_EQ(after[a], before[b]) << c.what << ": event " << b;
  }
}

// No text of the file begins or ends with a space: a calendar drops it on
// its round trip, and the event would no longer match its copy. Every text
// value of a span of the real tables (and of reminders typed with spaces
// around) is taken apart where the export joins its items (the lines of a
// description, the names of a summary), and the rows known to end in a space
// are named.
TEST_F(IcalExport, TextsWithoutSpacesAtTheirEnds) {
  const movable_dates y2027 = movable_year(2027);
  fx::reminder(fixed_date_reminder, 0, dm(3, 5), 2020, 2, " Γενέθλια Νίκου ");
  fx::text(fx::reminder(movable_feast_reminder, 0, y2027.feast[0], 2027, 1, "Κινητή  ").feast_name,
           sizeof pers[0].feast_name, " Γιορτή ");

  const std::vector<parsed_event> events = parse(whole_export(2027, 2028, "20270101T000000Z"));
  ASSERT_GT(events.size(), 1900u);
  // The items the export joins: the lines of a description, the names of a
  // summary (the space after each comma is the join's).
  auto items = [](std::string value) {
    for (size_t i; (i = value.find("\\, ")) != std::string::npos;) value.replace(i, 3, "\\n");
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = value.find("\\n", start)) != std::string::npos; start = end + 2)
      out.push_back(value.substr(start, end - start));
    out.push_back(value.substr(start));
    return out;
  };
  for (const parsed_event &e : events)
    for (const std::map<std::string, std::string> *properties : {&e.p, &e.alarm})
      for (const auto &[name, value] : *properties)
        for (const std::string &item : items(value))
          EXPECT_TRUE(item.empty() || (item.front() != ' ' && item.back() != ' '))
              << e.p.at("UID") << " " << name << ": [" << value << "]";

  const struct {
    const char *uid, *summary;
  } known[] = {
      {"20270124-worlddays@kalvento", "Διεθνής Ημέρα για την Εκπαίδευση"},
      {"20270311-worlddays@kalvento", "Ημέρα Μνήμης για τα θύματα της τρομοκρατίας στην Ευρώπη"},
      {"reminder-0503-1@kalvento", "Γενέθλια Νίκου"},
      {"reminder-feast00-1-2027@kalvento", "Κινητή"},
  };
  for (const auto &k : known) {
    const parsed_event *e = find(events, k.uid);
    ASSERT_NE(e, nullptr) << k.uid;
    EXPECT_EQ(e->p.at("SUMMARY"), k.summary) << k.uid;
    if (e->has_alarm) {
      EXPECT_EQ(e->alarm.at("DESCRIPTION"), k.summary) << k.uid;
    }
  }
  EXPECT_EQ(find(events, "reminder-feast00-1-2027@kalvento")->p.at("DESCRIPTION"), "Γιορτή");
}

// A record that no use may trust (model's reminder_record_sound) is left
// out of the file and out of its place's count: a usable reminder after it
// on the same day keeps the UID it has without it, as a fixed yearly event
// and as a per-year one.
TEST_F(IcalExport, UnusableRecordsShiftNoUid) {
  const struct {
    const char *what;
    void (*spoil)(reminder_record &);
  } faults[] = {
      {"kind", [](reminder_record &r) { r.reminder_kind = 7; }},
      {"notice", [](reminder_record &r) { r.notice_days = 200; }},
      {"first year", [](reminder_record &r) { r.first_year = 1999; }},
      {"text without end", [](reminder_record &r) { memset(r.text, 'x' - 'a' + 69, sizeof r.text); }},
  };
  for (const auto &f : faults) {
    ar_per = 0;
    f.spoil(fx::reminder(fixed_date_reminder, 0, dm(3, 5), 2020, 0, "Χαλασμένη"));
    fx::reminder(fixed_date_reminder, 0, dm(3, 5), 2020, 0, "Σωστή");
    f.spoil(fx::reminder(fixed_date_reminder, 0, dm(29, 2), 2020, 0, "Χαλασμένη"));
    fx::reminder(fixed_date_reminder, 0, dm(29, 2), 2020, 0, "Δίσεκτη");
    std::map<std::string, std::string> uids;   // summary -> UID
    for (const parsed_event &e : parse(whole_export(2028, 2028, "20280101T000000Z")))
      if (e.p.at("CATEGORIES") == ical_reminders_category) uids[e.p.at("SUMMARY")] = e.p.at("UID");
    EXPECT_EQ(uids, (std::map<std::string, std::string>{{"Σωστή", "reminder-0503-1@kalvento"},
                                                        {"Δίσεκτη", "reminder-0229-1-2028@kalvento"}}))
        << f.what;
  }
}

}   // namespace
