// Sun and moon: the times held against an ephemeris of the place written by
// python's ephem, the result texts on chosen days, and the helpers.
#include <gtest/gtest.h>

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
constexpr int no_event = -1;

struct ephemeris_day {
  int year, month, day;
  int seconds[4];   // sunrise, sunset, moonrise, moonset after local midnight, or no_event
};

int seconds_of(const char *s) {
  int h, m, sec;
  if (sscanf(s, "%d:%d:%d", &h, &m, &sec) != 3) return no_event;
  return h * 3600 + m * 60 + sec;
}

std::vector<ephemeris_day> read_ephemeris() {
  std::vector<ephemeris_day> days;
  FILE *f = fopen(th::build_path("references/sky_ephemeris.txt").c_str(), "r");
  if (!f) return days;
  char t[4][16];
  ephemeris_day e{};
  while (fscanf(f, "%d-%d-%d %15s %15s %15s %15s", &e.year, &e.month, &e.day, t[0], t[1], t[2], t[3]) == 7) {
    for (int i = 0; i < 4; i++) e.seconds[i] = seconds_of(t[i]);
    days.push_back(e);
  }
  fclose(f);
  return days;
}

// Minutes after midnight of a moon text "... HH:MM" (with or without the
// clock-change mark), or no_event for "-" and "Βλέπε ...".
int moon_minutes(const char *text) {
  const char *colon = strchr(text, ':');
  if (!colon || colon - text < 2) return no_event;
  return atoi(colon - 2) * 60 + atoi(colon + 1);
}

TEST(SkyAgainstEphemeris, SunWithinAMinuteAndMoonWithinThree) {
  const std::vector<ephemeris_day> days = read_ephemeris();
  ASSERT_GE(days.size(), 300u) << "references/sky_ephemeris.txt of the build folder";
  int worst_sun = 0, worst_moon = 0, moon_events = 0;
  for (const ephemeris_day &e : days) {
    month_table t;
    set_month_table(t, 1, 1, static_cast<uint16_t>(e.year));
    sky_day s;
    s.srise_h = s.sset_h = no_event;
    compute_sky(static_cast<uint16_t>(e.year), static_cast<uint16_t>(e.month), static_cast<uint16_t>(e.day), t, s);
    const std::string day = std::to_string(e.year) + "-" + std::to_string(e.month) + "-" + std::to_string(e.day);

    const int program_sun[2] = {s.srise_h * 60 + s.srise_m, s.sset_h * 60 + s.sset_m};
    for (int i = 0; i < 2; i++) {
      ASSERT_NE(e.seconds[i], no_event) << day;
      const int off = std::abs(program_sun[i] * 60 - e.seconds[i]);
      worst_sun = std::max(worst_sun, off);
      EXPECT_LE(off, 60) << day << (i == 0 ? " sunrise" : " sunset");
    }
    const int program_moon[2] = {moon_minutes(s.moonrise_txt), moon_minutes(s.moonset_txt)};
    for (int i = 0; i < 2; i++) {
      const int reference = e.seconds[2 + i];
      const bool near_midnight = reference != no_event && (reference < 180 || reference > 86400 - 180);
      if (near_midnight) continue;
      const char *what = i == 0 ? " moonrise" : " moonset";
      ASSERT_EQ(program_moon[i] == no_event, reference == no_event)
          << day << what << ": " << (i == 0 ? s.moonrise_txt : s.moonset_txt);
      if (reference == no_event) continue;
      const int off = std::abs(program_moon[i] * 60 - reference);
      worst_moon = std::max(worst_moon, off);
      moon_events++;
      EXPECT_LE(off, 180) << day << what;
    }
  }
  printf("sun: worst %d s over %zu days; moon: worst %d s over %d events\n", worst_sun, days.size(), worst_moon,
         moon_events);
}

/*=== the result texts ===*/
// Whole lines of chosen days (the times agree with the ephemeris within the
// tolerances above): both clock changes of 2024 with their marks and the
// Saturday before the October one, "Βλέπε" towards the next day, month and
// year, no rise or set at all the next morning, and a moonrise in the last
// half minute of the day, written as 24:00.
TEST(SkyTexts, SunAndMoonLinesOfChosenDays) {
  struct {
    int y, m, d;
    const char *sun, *moon;
  } cases[] = {
      {2024, 3, 30, "Ανατ. Ηλίου : 06.13 , Δύση Ηλίου : 18.47", "Σελήνη 18 ημ.(+) , Δύση Σελήν. 08:36 , Βλέπε 31/03/2024"},
      {2024, 3, 31, "Ανατ. Ηλίου : 07.11 , Δύση Ηλίου : 19.48", "Σελήνη 19 ημ. , Ανατ.Σελήν. 01:12* , Δύση Σελήν. 10:19*"},
      {2024, 10, 26, "Ανατ. Ηλίου : 07.45 , Δύση Ηλίου : 18.33", "Σελήνη 23 ημ. , Ανατ. Σελήν. 01:49 , Δύση Σελήν. 16:00"},
      {2024, 10, 27, "Ανατ. Ηλίου : 06.46 , Δύση Ηλίου : 17.31", "Σελήνη 24 ημ. , Ανατ.Σελήν. 01:50* , Δύση Σελήν. 15:23*"},
      {2024, 1, 3, "Ανατ. Ηλίου : 07.41 , Δύση Ηλίου : 17.17", "Σελήνη 20 ημ. , Δύση Σελήν. 11:51 , Βλέπε 04/01/2024"},
      {2011, 12, 31, "Ανατ. Ηλίου : 07.41 , Δύση Ηλίου : 17.15", "Σελήνη 6 ημ. , Ανατ. Σελήν. 11:25 , Βλέπε 01/01/2012"},
      {2016, 2, 29, "Ανατ. Ηλίου : 06.58 , Δύση Ηλίου : 18.18", "Σελήνη 20 ημ. , Δύση Σελήν. 10:29 , Βλέπε 01/03/2016"},
      {2010, 10, 30, "Ανατ. Ηλίου : 07.48 , Δύση Ηλίου : 18.29", "Σελήνη 3 τετ-21ημ. , Δύση Σελήν. 14:13 , Ανατ. Σελήν. -"},
      {2025, 8, 31, "Ανατ. Ηλίου : 06.54 , Δύση Ηλίου : 19.56", "Σελήνη 1 τετ-7ημ. , Ανατ. Σελήν. 14:55 , Δύση Σελήν. -"},
      {2000, 11, 18, "Ανατ. Ηλίου : 07.09 , Δύση Ηλίου : 17.11", "Σελήνη 3 τετ-21ημ. , Δύση Σελήν. 13:16 , Ανατ. Σελήν. 24:00"},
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
  EXPECT_EQ(s.moon_ord, 2);
  // The follow-up alone, for each kind.
  sec_moonrise_moonset(2024, 1, 4, 1, s);
  EXPECT_STREQ(s.moonrise_txt, "Βλέπε 04/01/2024");
  sec_moonrise_moonset(2010, 10, 31, 1, s);
  EXPECT_STREQ(s.moonrise_txt, "Ανατ. Σελήν. -");
  sec_moonrise_moonset(2025, 9, 1, 2, s);
  EXPECT_STREQ(s.moonset_txt, "Δύση Σελήν. -");
}

TEST(SkyTexts, PhaseTexts) {
  sky_day s;
  struct {
    int age;
    const char *text;
  } plain[] = {{0, "Νέα Σελήνη"}, {7, "Σελήνη  7 ημ. (1o/4o)"}, {14, "Πανσέληνος"}, {21, "Σελήνη 21 ημ. (3o/4o)"},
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

}  // namespace
