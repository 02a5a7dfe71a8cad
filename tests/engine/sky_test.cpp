// Sun and moon: the times held against an ephemeris of the place written by
// python's ephem, the result texts on chosen days, and the helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "engine/engine.h"
#include "model/colours.h"
#include "model/program.h"
#include "support/harness.h"

namespace {

/*=== the ephemeris table ===*/
// Runs of checked local days with the day before and after each run, and
// every moonrise and moonset from just before the run up to 07:03 on the day
// after it (tools/sky_reference.py says how they were found).
constexpr int no_event = -1;
constexpr int tolerance = 180;   // seconds, for the moon
enum { rise = 0, set = 1 };

struct civil_day {
  int y, m, d;
};

// Days from 1 January 2000 of a Gregorian date.
long day_number(const civil_day &c) {
  const int y = c.m <= 2 ? c.y - 1 : c.y;
  const int era = y / 400, yoe = y - era * 400;
  const int doy = (153 * (c.m + (c.m > 2 ? -3 : 9)) + 2) / 5 + c.d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097L + doe - 730425;
}

struct ref_day {
  civil_day date;
  int zone_start, zone_end;   // hours east of UTC at its first and last instant
  bool checked;
  int sun[2];   // sunrise and sunset on checked days, clock times in seconds
  long long start() const { return day_number(date) * 86400 - zone_start * 3600LL; }
  long long end() const { return (day_number(date) + 1) * 86400 - zone_end * 3600LL; }
};

struct ref_event {
  int kind;
  civil_day date;   // local day
  long long utc;   // seconds from 2000-01-01 00:00 UTC
};

struct ref_run {
  std::vector<ref_day> days;   // the day before, the checked days, the day after
  std::vector<ref_event> events;
};

int seconds_of(const char *s) {
  int h, m, sec;
  if (sscanf(s, "%d:%d:%d", &h, &m, &sec) != 3) return no_event;
  return h * 3600 + m * 60 + sec;
}

std::vector<ref_run> read_ephemeris() {
  std::vector<ref_run> runs;
  FILE *f = fopen(th::build_path("references/sky_ephemeris.txt").c_str(), "r");
  if (!f) return runs;
  char line[128], a[16], b[16];
  while (fgets(line, sizeof line, f)) {
    civil_day c{};
    int z0, z1;
    if (line[0] == 'W') {
      runs.emplace_back();
    } else if (line[0] == 'D' && !runs.empty()) {
      const int n = sscanf(line, "D %d-%d-%d %d %d %15s %15s", &c.y, &c.m, &c.d, &z0, &z1, a, b);
      if (n < 5) continue;
      ref_day d{c, z0, z1, n == 7, {seconds_of(a), seconds_of(b)}};
      runs.back().days.push_back(d);
    } else if (line[0] == 'E' && !runs.empty()) {
      if (sscanf(line, "E %15s %d-%d-%d %15s %d", a, &c.y, &c.m, &c.d, b, &z0) != 6) continue;
      const int kind = strcmp(a, "rise") == 0 ? rise : set;
      runs.back().events.push_back({kind, c, day_number(c) * 86400 + seconds_of(b) - z0 * 3600LL});
    }
  }
  fclose(f);
  return runs;
}

/*=== what a day shows ===*/
// A moon text read back: a time ("HH:MM", with the clock-change mark or
// not), "Βλέπε DD/MM/YYYY" of the next day, or none ("-").
struct shown_time {
  enum { time, see, none, unreadable } what = unreadable;
  int minutes = 0;
  bool marked = false;
  civil_day see_day{};
};

shown_time read_moon_text(const char *text, int kind) {
  const char *plain = kind == rise ? "Ανατ. Σελήν. " : "Δύση Σελήν. ";
  const char *marked = kind == rise ? "Ανατ.Σελήν. " : "Δύση Σελήν. ";
  shown_time s;
  int h, m, n = 0;
  civil_day c{};
  if (sscanf(text, "Βλέπε %2d/%2d/%4d%n", &c.d, &c.m, &c.y, &n) == 3 && text[n] == 0) {
    s.what = shown_time::see;
    s.see_day = c;
    return s;
  }
  const char *prefixes[2] = {plain, marked};
  for (int p = 0; p < 2; p++) {
    const size_t len = strlen(prefixes[p]);
    if (strncmp(text, prefixes[p], len) != 0) continue;
    const char *rest = text + len;
    if (strcmp(rest, "-") == 0) {
      s.what = shown_time::none;
      return s;
    }
    n = 0;
    if (sscanf(rest, "%2d:%2d%n", &h, &m, &n) != 2 || n != 5) continue;
    const bool starred = rest[5] == '*';
    if (rest[5 + starred] != 0) continue;
    if (kind == rise && starred != (p == 1)) continue;   // the marked rise lacks the blank after the period
    s.what = shown_time::time;
    s.marked = starred;
    s.minutes = h * 60 + m;
    return s;
  }
  return s;
}

struct day_shown {
  shown_time moon[2];
  int sun[2];   // clock times in seconds
};

day_shown show_day(const civil_day &c) {
  month_table t;
  set_month_table(t, 1, 1, static_cast<uint16_t>(c.y));
  sky_day s;
  s.srise_h = s.sset_h = no_event;
  compute_sky(static_cast<uint16_t>(c.y), static_cast<uint16_t>(c.m), static_cast<uint16_t>(c.d), t, s);
  day_shown out;
  out.moon[rise] = read_moon_text(s.moonrise_txt, rise);
  out.moon[set] = read_moon_text(s.moonset_txt, set);
  out.sun[0] = s.srise_h == no_event ? no_event : (s.srise_h * 60 + s.srise_m) * 60;
  out.sun[1] = s.sset_h == no_event ? no_event : (s.sset_h * 60 + s.sset_m) * 60;
  return out;
}

// How far a time shown on a day is from an instant: on the day the clocks
// change its hours may be read in either zone, and the nearer counts.
long long offset_from(const ref_day &d, int minutes, long long utc) {
  long long best = LLONG_MAX;
  for (int zone : {d.zone_start, d.zone_end})
    best = std::min(best, std::llabs(day_number(d.date) * 86400 + minutes * 60LL - zone * 3600LL - utc));
  return best;
}

std::string text_of(const civil_day &c) {
  char buf[16];
  snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.y, c.m, c.d);
  return buf;
}

bool same_day(const civil_day &a, const civil_day &b) { return a.y == b.y && a.m == b.m && a.d == b.d; }

// Every moonrise and moonset of a checked day is shown on exactly one day
// (its own, or its neighbour when it falls within the tolerance of their
// midnight), within 3 minutes; no checked day shows a time that is no event;
// a day without an event of a kind points to the next day's when that comes
// before 07:00; the clock-change mark stands on exactly the days the clocks
// change. Sunrise and sunset within a minute.
TEST(SkyAgainstEphemeris, EveryMoonEventOnExactlyOneDay) {
  const std::vector<ref_run> runs = read_ephemeris();
  ASSERT_GE(runs.size(), 4000u) << "references/sky_ephemeris.txt of the build folder";
  long long worst_moon = 0;
  int worst_sun = 0, checked_days = 0, moon_events = 0, near_midnight = 0;
  for (const ref_run &r : runs) {
    ASSERT_GE(r.days.size(), 3u);
    std::vector<day_shown> shown;
    for (const ref_day &d : r.days) shown.push_back(show_day(d.date));
    const long long first = r.days[1].start(), last = r.days[r.days.size() - 2].end();

    for (const ref_event &e : r.events) {
      const bool in_run = e.utc >= first && e.utc < last;
      const std::string what = text_of(e.date) + (e.kind == rise ? " moonrise" : " moonset");
      int count = 0;
      for (size_t i = 0; i < r.days.size(); i++) {
        const shown_time &s = shown[i].moon[e.kind];
        if (s.what != shown_time::time) continue;
        const long long off = offset_from(r.days[i], s.minutes, e.utc);
        if (off > tolerance) continue;
        count++;
        worst_moon = std::max(worst_moon, off);
        const bool at_midnight = e.utc - r.days[i].start() < tolerance || r.days[i].end() - e.utc <= tolerance;
        if (in_run && !at_midnight) {
          EXPECT_TRUE(same_day(r.days[i].date, e.date)) << what << " shown on " << text_of(r.days[i].date);
        }
        near_midnight += at_midnight;
      }
      if (in_run) {
        EXPECT_EQ(count, 1) << what;
        moon_events++;
      } else {
        EXPECT_LE(count, 1) << what;
      }
    }

    for (size_t i = 1; i + 1 < r.days.size(); i++) {
      const ref_day &d = r.days[i];
      ASSERT_TRUE(d.checked);
      checked_days++;
      const bool change = d.zone_start != d.zone_end;
      for (int kind : {rise, set}) {
        const shown_time &s = shown[i].moon[kind];
        const std::string what = text_of(d.date) + (kind == rise ? " moonrise" : " moonset");
        ASSERT_NE(s.what, shown_time::unreadable) << what;
        if (s.what == shown_time::time) {
          EXPECT_EQ(s.marked, change) << what;
          bool known = false;
          for (const ref_event &e : r.events)
            known = known || (e.kind == kind && offset_from(d, s.minutes, e.utc) <= tolerance);
          EXPECT_TRUE(known) << what << " shows an event that does not happen";
          continue;
        }
        // None on the day: the next day's first event of the kind, when it
        // comes before 07:00 there (after any clock change of that night).
        const ref_day &next = r.days[i + 1];
        const ref_event *follow = nullptr;
        for (const ref_event &e : r.events)
          if (!follow && e.kind == kind && e.utc >= d.end() - tolerance) follow = &e;
        const long long seven = day_number(next.date) * 86400 + (7 - next.zone_end) * 3600LL;
        if (follow && follow->utc < seven - tolerance) {
          EXPECT_EQ(s.what, shown_time::see) << what;
          EXPECT_TRUE(same_day(s.see_day, next.date)) << what;
        } else if (!follow || follow->utc > seven + tolerance) {
          EXPECT_EQ(s.what, shown_time::none) << what;
        }
      }
      for (int i2 = 0; i2 < 2; i2++) {
        ASSERT_NE(d.sun[i2], no_event) << text_of(d.date);
        const int off = std::abs(shown[i].sun[i2] - d.sun[i2]);
        worst_sun = std::max(worst_sun, off);
        EXPECT_LE(off, 60) << text_of(d.date) << (i2 == 0 ? " sunrise" : " sunset");
      }
    }
  }
  printf("sun: worst %d s over %d days; moon: worst %lld s over %d events, %d shown near a midnight\n", worst_sun,
         checked_days, worst_moon, moon_events, near_midnight);
}

/*=== the result texts ===*/
// Whole lines of chosen days (the times agree with the ephemeris within the
// tolerances above): both clock changes of 2024 with their marks, each
// event in the zone in force at its instant (the March moonrise before the
// change in winter time, the October one before it in summer time), and the
// Saturday before the October one; a moonrise at 00:59 summer time on the
// October night and a moonset at 23:07 the evening before the March change,
// each on its own day only; "Βλέπε" towards the next day, month and year,
// none the next morning; a moonset a few seconds from midnight found once,
// on the next day at 00:00; a moonrise in the last half minute of the day,
// written as 24:00.
TEST(SkyTexts, SunAndMoonLinesOfChosenDays) {
  struct {
    int y, m, d;
    const char *sun, *moon;
  } cases[] = {
      {2024, 3, 30, "Ανατ. Ηλίου : 06.13 , Δύση Ηλίου : 18.47",
       "Σελήνη 18 ημ.(+) , Δύση Σελήν. 08:36 , Βλέπε 31/03/2024"},
      {2024, 3, 31, "Ανατ. Ηλίου : 07.11 , Δύση Ηλίου : 19.48",
       "Σελήνη 19 ημ. , Ανατ.Σελήν. 00:12* , Δύση Σελήν. 10:19*"},
      {2024, 10, 26, "Ανατ. Ηλίου : 07.45 , Δύση Ηλίου : 18.33",
       "Σελήνη 23 ημ. , Ανατ. Σελήν. 01:49 , Δύση Σελήν. 16:00"},
      {2024, 10, 27, "Ανατ. Ηλίου : 06.46 , Δύση Ηλίου : 17.31",
       "Σελήνη 24 ημ. , Ανατ.Σελήν. 02:50* , Δύση Σελήν. 15:23*"},
      {2010, 10, 30, "Ανατ. Ηλίου : 07.48 , Δύση Ηλίου : 18.29",
       "Σελήνη 3 τετ-21ημ. , Δύση Σελήν. 14:13 , Βλέπε 31/10/2010"},
      {2010, 10, 31, "Ανατ. Ηλίου : 06.50 , Δύση Ηλίου : 17.27",
       "Σελήνη 22 ημ. , Ανατ.Σελήν. 01:00* , Δύση Σελήν. 13:48*"},
      {2023, 3, 25, "Ανατ. Ηλίου : 06.22 , Δύση Ηλίου : 18.41",
       "Σελήνη 4 ημ. , Ανατ. Σελήν. 08:21 , Δύση Σελήν. 23:07"},
      {2023, 3, 26, "Ανατ. Ηλίου : 07.20 , Δύση Ηλίου : 19.42", "Σελήνη 5 ημ. , Ανατ.Σελήν. 09:56* , Βλέπε 27/03/2023"},
      {2024, 1, 3, "Ανατ. Ηλίου : 07.41 , Δύση Ηλίου : 17.17", "Σελήνη 20 ημ. , Δύση Σελήν. 11:51 , Βλέπε 04/01/2024"},
      {2011, 12, 31, "Ανατ. Ηλίου : 07.41 , Δύση Ηλίου : 17.15",
       "Σελήνη 6 ημ. , Ανατ. Σελήν. 11:25 , Βλέπε 01/01/2012"},
      {2016, 2, 29, "Ανατ. Ηλίου : 06.58 , Δύση Ηλίου : 18.18", "Σελήνη 20 ημ. , Δύση Σελήν. 10:29 , Βλέπε 01/03/2016"},
      {2025, 8, 31, "Ανατ. Ηλίου : 06.54 , Δύση Ηλίου : 19.56",
       "Σελήνη 1 τετ-7ημ. , Ανατ. Σελήν. 14:55 , Βλέπε 01/09/2025"},
      {2025, 9, 1, "Ανατ. Ηλίου : 06.55 , Δύση Ηλίου : 19.55", "Σελήνη 8 ημ. , Δύση Σελήν. 00:00 , Ανατ. Σελήν. 15:53"},
      {2000, 11, 18, "Ανατ. Ηλίου : 07.09 , Δύση Ηλίου : 17.11",
       "Σελήνη 3 τετ-21ημ. , Δύση Σελήν. 13:16 , Ανατ. Σελήν. 24:00"},
      {2000, 11, 19, "Ανατ. Ηλίου : 07.10 , Δύση Ηλίου : 17.10",
       "Σελήνη 22 ημ. , Δύση Σελήν. 13:54 , Βλέπε 20/11/2000"},
  };
  for (auto c : cases) {
    month_table t;
    set_month_table(t, 1, 1, static_cast<uint16_t>(c.y));
    sky_day s;
    compute_sky(static_cast<uint16_t>(c.y), static_cast<uint16_t>(c.m), static_cast<uint16_t>(c.d), t, s);
    EXPECT_EQ(sun_line(s), c.sun) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(moon_line(s), c.moon) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(SkyTexts, TheNextDaysFollowUpOfAMissingRiseOrSet) {
  sky_day s;
  // 2010-10-30 has no moonrise: the rise text comes from the next day.
  month_table t;
  set_month_table(t, 1, 1, 2010);
  moonrise_moonset(2010, 10, 30, t, s);
  EXPECT_EQ(s.moon_ord, moon_set);
  // The follow-up alone, for each kind: the first event of the day before
  // 07:00 (also in the hours before the clocks change), or "-".
  struct {
    int y, m, d, kind;
    const char *text;
  } cases[] = {
      {2024, 1, 4, moon_rise, "Βλέπε 04/01/2024"},   {2024, 3, 31, moon_rise, "Βλέπε 31/03/2024"},
      {2010, 10, 31, moon_rise, "Βλέπε 31/10/2010"}, {2025, 8, 31, moon_rise, "Ανατ. Σελήν. -"},
      {2025, 9, 1, moon_set, "Βλέπε 01/09/2025"},    {2024, 3, 31, moon_set, "Δύση Σελήν. -"},
  };
  for (auto c : cases) {
    sec_moonrise_moonset(static_cast<uint16_t>(c.y), static_cast<uint16_t>(c.m), static_cast<uint16_t>(c.d),
                         static_cast<uint16_t>(c.kind), s);
    EXPECT_STREQ(c.kind == moon_rise ? s.moonrise_txt : s.moonset_txt, c.text) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(SkyTexts, PhaseTexts) {
  sky_day s;
  struct {
    int age;
    const char *text;
  } plain[] = {{0, "Νέα Σελήνη"},    {7, "Σελήνη  7 ημ. (1o/4o)"}, {14, "Πανσέληνος"}, {21, "Σελήνη 21 ημ. (3o/4o)"},
               {3, "Σελήνη  3 ημ."}, {27, "Σελήνη 27 ημ."}};
  for (auto c : plain) {
    moonPhaseText(c.age, s);
    EXPECT_STREQ(s.MoonStr, c.text);
  }
  // The age at local noon over a lunation: it counts up one a day or so and
  // never leaves 0..27; new moon on 11 January 2024, full moon on 25 January.
  month_table t;
  set_month_table(t, 1, 1, 2024);
  EXPECT_EQ(moonPhases(2024, 1, 11, s), 0);
  EXPECT_EQ(s.moonNum, 0);
  EXPECT_EQ(std::string(s.MoonStr).rfind("Νέα Σελήνη", 0), 0u);
  EXPECT_EQ(moonPhases(2024, 1, 25, s), 14);
  EXPECT_EQ(std::string(s.MoonStr).rfind("Πανσέληνος", 0), 0u);
  for (int y = 2000; y <= 2500; y += 7)
    for (int d = 1; d <= 28; d++) {
      const int age = moonPhases(y, 5, d, s);
      ASSERT_GE(age, 0);
      ASSERT_LE(age, 27);
    }
}

TEST(SkyHelpers, AnglesDaysAndSummerTime) {
  EXPECT_DOUBLE_EQ(proper_ang(0), 0);
  EXPECT_DOUBLE_EQ(proper_ang(-10), 350);
  EXPECT_DOUBLE_EQ(proper_ang(720), 0);
  EXPECT_NEAR(proper_ang(370.5), 10.5, 1e-9);
  EXPECT_NEAR(julianDat(2000, 1, 1), 2451545.0 - 2.0 / 24, 1e-9);   // noon at UTC+2
  EXPECT_NEAR(julianDat(2024, 2, 29) - julianDat(2024, 2, 28), 1.0, 1e-9);

  struct {
    int y, m, d;
    bool summer, change;
  } cases[] = {
      {2024, 3, 30, false, false}, {2024, 3, 31, true, true},   {2024, 10, 26, true, false},
      {2024, 10, 27, false, true}, {2024, 7, 1, true, false},   {2024, 1, 15, false, false},
      {2025, 3, 30, true, true},   {2025, 10, 26, false, true}, {2025, 10, 25, true, false},
  };
  for (auto c : cases) {
    EXPECT_EQ(summer_time(c.y, c.m, c.d), c.summer) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(clock_change_day(c.y, c.m, c.d), c.change) << c.y << "-" << c.m << "-" << c.d;
  }
}

}   // namespace
