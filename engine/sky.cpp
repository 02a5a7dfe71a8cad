// Sun and moon for the built-in place: sunrise and sunset, the moon's age
// and phase, moonrise and moonset, in local time.
//
// The rise and set times follow the method of Sky & Telescope's SUNUP and
// MOONUP programs: low-precision series for the body's position at the
// start and end of the local day (the moon also at its middle), a walk over
// the day in one-hour steps, and a quadratic through each hour's three
// altitudes where the sign changes. The constants are the method's own (its
// pi is 3.14159265) and are kept as they are, and the sun's times come out
// to the same minute as the method's. The moon's walk (below) departs from
// the method in small ways so that one day ends exactly where the next
// begins: on about one ordinary day in sixty (1.6 %) a moonrise or moonset
// comes out a minute from the method's, no nearer to an ephemeris and no
// further from it.
//
// The sun rises and sets hours away from midnight and from the clock
// change, so its day is walked in the date's zone. The moon can rise or set
// at any hour: its days are walked on one continuous time line, each from
// its local midnight to the next in the zone in force at each instant, so
// that an event near midnight or on the night the clocks change falls on
// exactly one day.
#include <cmath>
#include <cstdio>
#include "engine/engine.h"
#include "model/expect.h"

namespace {

/*=== constants of the method ===*/
constexpr double P1 = 3.14159265;
constexpr double P2 = 2 * P1;
constexpr double DR = P1 / 180;
constexpr double K1 = 15 * DR * 1.0027379;   // sidereal angle of one hour
constexpr double latitude = 38.03333333333333;   // degrees north (38 02')
constexpr double longitude = 23.733333333333334;   // degrees east (23 44')
constexpr int timeZone = 2;   // the zone of julianDat, winter time

/*=== local time ===*/
// The last Sunday of a month of 31 days, found by walking its days from the 1st.
int last_sunday(uint16_t year, uint16_t month) {
  int w = find_dayname(year, month, 1);
  int last = w == weekday_sunday ? 1 : 0;
  for (int d = 2; d <= 31; d++) {
    w = next_weekday(w);
    if (w == weekday_sunday) last = d;
  }
  return last;
}

// Hours to add to local time to reach UTC, as a fraction of a day.
double zone_term(uint16_t year, uint16_t month, uint16_t day) {
  return summer_time(year, month, day) ? -3.0 / 24 : -2.0 / 24;
}

/*=== the day's time frame ===*/
struct day_frame {
  double T;   // days from J2000.0 at 0h UT of the date
  double theta0;   // local sidereal angle at 0h local time, radians
  double Z0;   // the zone term
};

// Days from J2000.0 at 0h UT of a Gregorian date: a whole number and a half.
double days_from_j2000(uint16_t Y, uint16_t M, uint16_t D) {
  double F = D - std::floor(static_cast<double>(D)) - 0.5;
  double J = -std::floor(7 * (std::floor((M + 9) / 12.0) + Y) / 4);
  const int s = M > 9 ? 1 : M < 9 ? -1 : 0;
  const int a = std::abs(M - 9);
  double J3 = std::floor(Y + s * std::floor(a / 7.0));
  J3 = -std::floor((std::floor(J3 / 100) + 1) * 3 / 4);
  J = J + std::floor(275.0 * M / 9) + D + J3 + 1721027 + 2 + 367.0 * Y;
  if (F < 0) {
    F = F + 1;
    J = J - 1;
  }
  return (J - 2451545) + F;
}

// The sidereal angle of the place, radians, T days from J2000.0 at 0h UT of
// a date plus Z0 days.
double sidereal_angle(double T, double Z0) {
  const double T0 = T / 36525;
  const double S = (24110.5 + 8640184.813 * T0 + 86636.6 * Z0 + 86400 * longitude / 360) / 86400;
  return 360 * DR * (S - std::floor(S));
}

day_frame frame_of(uint16_t Y, uint16_t M, uint16_t D) {
  day_frame f{};
  f.Z0 = zone_term(Y, M, D);
  f.T = days_from_j2000(Y, M, D);
  f.theta0 = sidereal_angle(f.T, f.Z0);
  return f;
}

double fraction_turn(double x) { return (x - std::floor(x)) * P2; }

int sign_of(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

struct position {
  double ra, dec, distance;
};

/*=== the sun's position ===*/
position sun_at(double T, double TT) {
  const double L = fraction_turn(0.779072 + 0.00273790931 * T);
  const double G = fraction_turn(0.993126 + 0.0027377785 * T);
  const double V =
      0.39785 * std::sin(L) - 0.01 * std::sin(L - G) + 0.00333 * std::sin(L + G) - 0.00021 * TT * std::sin(L);
  const double U = 1 - 0.03349 * std::cos(G) - 0.00014 * std::cos(2 * L) + 0.00008 * std::cos(L);
  const double W = -0.0001 - 0.04129 * std::sin(2 * L) + 0.03211 * std::sin(G) + 0.00104 * std::sin(2 * L - G) -
                   0.00035 * std::sin(2 * L + G) - 0.00008 * TT * std::sin(G);
  double s = W / std::sqrt(U - V * V);
  position p{};
  p.ra = L + std::atan(s / std::sqrt(1 - s * s));
  s = V / std::sqrt(U);
  p.dec = std::atan(s / std::sqrt(1 - s * s));
  return p;
}

/*=== the moon's position ===*/
position moon_at(double T) {
  const double L = fraction_turn(0.606434 + 0.03660110129 * T);
  const double M = fraction_turn(0.374897 + 0.03629164709 * T);
  const double F = fraction_turn(0.259091 + 0.0367481952 * T);
  const double D = fraction_turn(0.827362 + 0.03386319198 * T);
  const double N = fraction_turn(0.347343 - 0.00014709391 * T);
  const double G = fraction_turn(0.993126 + 0.0027377785 * T);
  using std::cos;
  using std::sin;
  const double V = 0.39558 * sin(F + N) + 0.082 * sin(F) + 0.03257 * sin(M - F - N) + 0.01092 * sin(M + F + N) +
                   0.00666 * sin(M - F) - 0.00644 * sin(M + F - 2 * D + N) - 0.00331 * sin(F - 2 * D + N) -
                   0.00304 * sin(F - 2 * D) - 0.0024 * sin(M - F - 2 * D - N) + 0.00226 * sin(M + F) -
                   0.00108 * sin(M + F - 2 * D) - 0.00079 * sin(F - N) + 0.00078 * sin(2 * D + F + N);
  const double U = 1 - 0.10828 * cos(M) - 0.0188 * cos(M - 2 * D) - 0.01479 * cos(2 * D) +
                   0.00181 * cos(2 * M - 2 * D) - 0.00147 * cos(2 * M) - 0.00105 * cos(2 * D - G) -
                   0.00075 * cos(M - 2 * D + G);
  const double W = 0.10478 * sin(M) - 0.04105 * sin(2 * F + 2 * N) - 0.0213 * sin(M - 2 * D) -
                   0.01779 * sin(2 * F + N) + 0.01774 * sin(N) + 0.00987 * sin(2 * D) -
                   0.00338 * sin(M - 2 * F - 2 * N) - 0.00309 * sin(G) - 0.0019 * sin(2 * F) - 0.00144 * sin(M + N) -
                   0.00144 * sin(M - 2 * F - N) - 0.00113 * sin(M + 2 * F + 2 * N) - 0.00094 * sin(M - 2 * D + G) -
                   0.00092 * sin(2 * M - 2 * D);
  double s = W / std::sqrt(U - V * V);
  position p{};
  p.ra = L + std::atan(s / std::sqrt(1 - s * s));
  s = V / std::sqrt(U);
  p.dec = std::atan(s / std::sqrt(1 - s * s));
  p.distance = 60.40974 * std::sqrt(U);
  return p;
}

/*=== one hour of the walk ===*/
// The altitude test of one hour: V0 at its start (carried from the hour
// before), V2 at its end, V1 in its middle. An event is a rise when the
// body comes up, a set when it goes down; `at` is its place in the hour,
// 0..1, from the quadratic through the three.
struct crossing {
  bool rise, set;
  double at;
};

crossing cross_hour(double V0, double V1, double V2) {
  crossing x{false, false, 0};
  const double a = 2 * V2 - 4 * V1 + 2 * V0;
  const double b = 4 * V1 - 3 * V0 - V2;
  double d = b * b - 4 * a * V0;
  if (d < 0) return x;
  d = std::sqrt(d);
  x.rise = V0 < 0 && V2 > 0;
  x.set = V0 > 0 && V2 < 0;
  x.at = (-b + d) / (2 * a);
  if (x.at > 1 || x.at < 0) x.at = (-b - d) / (2 * a);
  return x;
}

// A time of day in hours written to the minute: the half minute added
// rounds it, so an event in the last half minute of a day reads 24:00.
struct clock_time {
  int hour, minute;
};

clock_time clock_of(double hours) {
  const double t = hours + 1.0 / 120;
  clock_time c{};
  c.hour = static_cast<int>(std::floor(t));
  c.minute = static_cast<int>(std::floor((t - c.hour) * 60));
  return c;
}

const double sin_lat = std::sin(latitude * DR);
const double cos_lat = std::cos(latitude * DR);

double altitude_term(double dec, double hour_angle, double cos_zenith) {
  return sin_lat * std::sin(dec) + cos_lat * std::cos(dec) * std::cos(hour_angle) - cos_zenith;
}

/*=== the moon's local days ===*/
// A local day runs from one local midnight to the next, in the zone in
// force at each instant: the clocks go forward at 01:00 UTC on the last
// Sunday of March (03:00 becomes 04:00) and back at 01:00 UTC on the last
// Sunday of October (04:00 becomes 03:00 again), so those two days have 23
// and 25 hours and every other day 24. One day ends where the next begins,
// and every local midnight is a whole hour of UTC.
struct local_day {
  long first_hour;   // its midnight, in hours of UTC from 2000-01-01 00:00 UT
  int hours;   // 23, 24 or 25
  int change_hour;   // its hour at which the clocks change; `hours` when they do not
  int shift;   // the hours the clocks move then: +1 in March, -1 in October
};

local_day local_day_of(uint16_t Y, uint16_t M, uint16_t D) {
  int zone_start = summer_time(Y, M, D) ? 3 : 2, zone_end = zone_start;
  if (clock_change_day(Y, M, D)) {
    zone_start = M == 3 ? 2 : 3;
    zone_end = M == 3 ? 3 : 2;
  }
  const long day = std::lround(days_from_j2000(Y, M, D) + 0.5);   // days from 2000-01-01
  local_day ld{};
  ld.first_hour = 24 * day - zone_start;
  ld.hours = 24 + zone_start - zone_end;
  ld.change_hour = zone_start == zone_end ? ld.hours : 1 + zone_start;
  ld.shift = zone_end - zone_start;
  return ld;
}

// T of the method (days from J2000.0) at a whole hour of UTC.
double T_of_hour(double hour) { return hour / 24 - 0.5; }

// The sidereal angle at a whole hour of UTC, from 0h UT of its date: one
// value for each instant, whichever day's walk asks for it.
double sidereal_at_hour(long hour) {
  const long date = hour >= 0 ? hour / 24 : -((-hour + 23) / 24);
  return sidereal_angle(T_of_hour(24.0 * date), 0) + static_cast<double>(hour - 24 * date) * K1;
}

// What the altitude test needs at one hour mark of a walk.
struct moon_point {
  double ra, dec, cos_zenith, sidereal;
};

double cos_zenith_at(double distance) { return std::cos(DR * (90.567 - 41.685 / distance)); }

// The moon over one local day: its position at the day's start, middle and
// end, and between them the method's three-point interpolation. At the two
// ends the altitude comes from the positions themselves, with the right
// ascension as the series gives it, so the mark where one day ends and the
// next begins has one altitude from the same inputs in both days' walks: a
// rise or set is found in exactly one hour of the time line.
struct moon_day {
  local_day day;
  position node[3];
  double ra[3];   // the nodes' right ascensions, made to increase
  double dec[3];
  double cos_zenith[3];   // the horizon at each node, for the moon's distance then

  explicit moon_day(const local_day &ld) : day(ld) {
    for (int i = 0; i < 3; i++) {
      node[i] = moon_at(T_of_hour(day.first_hour + day.hours * i / 2.0));
      ra[i] = node[i].ra;
      dec[i] = node[i].dec;
      cos_zenith[i] = cos_zenith_at(node[i].distance);
    }
    if (ra[1] <= ra[0]) ra[1] += P2;
    if (ra[2] <= ra[1]) ra[2] += P2;
  }

  static double along(const double v[3], double p) {
    const double a = v[1] - v[0], b = v[2] - v[1] - a;
    return v[0] + p * (2 * a + b * (2 * p - 1));
  }

  // The hour mark c of the day, 0 at its midnight, `day.hours` at the next.
  moon_point at(int c) const {
    const double sidereal = sidereal_at_hour(day.first_hour + c);
    if (c == 0) return {node[0].ra, dec[0], cos_zenith[0], sidereal};
    if (c == day.hours) return {node[2].ra, dec[2], cos_zenith[2], sidereal};
    const double p = static_cast<double>(c) / day.hours;
    return {along(ra, p), along(dec, p), along(cos_zenith, p), sidereal};
  }
};

double altitude_of(const moon_point &m) { return altitude_term(m.dec, m.sidereal - m.ra, m.cos_zenith); }

// Calls found(kind, time) for every rise (moon_rise) and set (moon_set) of the
// local day, in time order, with its local clock time, until it returns
// false.
template <typename Found>
void walk_moon_day(uint16_t Y, uint16_t M, uint16_t D, Found found) {
  const moon_day m(local_day_of(Y, M, D));
  moon_point p0 = m.at(0);
  double V0 = altitude_of(p0);
  for (int c = 0; c < m.day.hours; c++) {
    const moon_point p2 = m.at(c + 1);
    const double V2 = altitude_of(p2);
    if (sign_of(V0) != sign_of(V2)) {
      // The hour angles at both marks, within half a turn of each other.
      const double H0 = p0.sidereal - p0.ra;
      double H2 = p2.sidereal - p2.ra;
      H2 -= P2 * std::round((H2 - H0) / P2);
      const double V1 = altitude_term((p0.dec + p2.dec) / 2, (H0 + H2) / 2, (p0.cos_zenith + p2.cos_zenith) / 2);
      const crossing x = cross_hour(V0, V1, V2);
      const double t = c + x.at;
      const clock_time when = clock_of(t >= m.day.change_hour ? t + m.day.shift : t);
      if ((x.rise && !found(moon_rise, when)) || (x.set && !found(moon_set, when))) return;
    }
    p0 = p2;
    V0 = V2;
  }
}

template <size_t N>
void put_text(char (&dst)[N], const std::string &text) {
  snprintf(dst, N, "%s", text.c_str());
}

}   // namespace

/*=== local time ===*/
bool summer_time(uint16_t year, uint16_t month, uint16_t day) {
  const int key = month * 256 + day;
  return 3 * 256 + last_sunday(year, 3) <= key && key < 10 * 256 + last_sunday(year, 10);
}

bool clock_change_day(uint16_t year, uint16_t month, uint16_t day) {
  return (month == 3 || month == 10) && day == last_sunday(year, month);
}

/*=== the sun ===*/
void sunrise_sunset(uint16_t Y, uint16_t M, uint16_t D, sky_day &out) {
  day_frame f = frame_of(Y, M, D);
  const double TT = f.T / 36525 + 1;
  const double T = f.T + f.Z0;
  const position s1 = sun_at(T, TT);
  position s2 = sun_at(T + 1, TT);
  if (s2.ra < s1.ra) s2.ra += P2;
  const double cos_zenith = std::cos(DR * 90.833);

  double A0 = s1.ra, D0 = s1.dec, V0 = 0;
  const double dA = s2.ra - s1.ra, dD = s2.dec - s1.dec;
  for (int c = 0; c < 24; c++) {
    const double p = (c + 1) / 24.0;
    const double A2 = s1.ra + p * dA, D2 = s1.dec + p * dD;
    const double L0 = f.theta0 + c * K1;
    const double L2 = L0 + K1;
    const double H0 = L0 - A0, H2 = L2 - A2;
    const double H1 = (H2 + H0) / 2, D1 = (D2 + D0) / 2;
    if (c == 0) V0 = altitude_term(D0, H0, cos_zenith);
    const double V2 = altitude_term(D2, H2, cos_zenith);
    if (sign_of(V0) != sign_of(V2)) {
      const crossing x = cross_hour(V0, altitude_term(D1, H1, cos_zenith), V2);
      clock_time e = clock_of(c + x.at);
      if (e.hour >= 24) e.hour -= 24;
      if (x.rise) {
        out.srise_h = e.hour;
        out.srise_m = e.minute;
      }
      if (x.set) {
        out.sset_h = e.hour;
        out.sset_m = e.minute;
      }
    }
    A0 = A2;
    D0 = D2;
    V0 = V2;
  }
}

/*=== the moon's age ===*/
double julianDat(int Y, int M, int D) {
  int y = Y, m = M;
  if (M < 3) {
    y = Y - 1;
    m = M + 12;
  }
  const double A = std::floor(y / 100.0);
  const double B = 2 - A + std::floor(A / 4);
  return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + D - timeZone * 60 / 1440.0 + 0.5 + B -
         1524.5;
}

double proper_ang(double x) {
  if (x > 0) return 360 * (x / 360 - std::floor(x / 360));
  return 360 * std::ceil(std::fabs(x / 360)) + x;
}

int moonPhases(int Y, int M, int D, sky_day &out) {
  const double jd = julianDat(Y, M, D);
  const double dT = (jd - 2382148) * (jd - 2382148) / 41048480 / 86400;
  const double T = (jd + dT - 2451545) / 36525;
  const double T2 = T * T, T3 = T2 * T;
  constexpr double to_radians = 0.0174532925;
  const double elong = proper_ang(297.85 + 445267.1115 * T - 0.00163 * T2 + T3 / 545868);
  const double moon_anomaly = proper_ang(134.96 + 477198.8676 * T + 0.008997 * T2 + T3 / 69699);
  const double sun_anomaly = proper_ang(357.53 + 35999.0503 * T);
  const double d = elong * to_radians, mm = moon_anomaly * to_radians, ms = sun_anomaly * to_radians;
  const double E =
      elong + 6.29 * std::sin(mm) - 2.1 * std::sin(ms) + 1.27 * std::sin(2 * d - mm) + 0.66 * std::sin(2 * d);
  const double n = std::round(proper_ang(E));   // halves away from zero
  const double q = (6.43 + n) / 360 * 28;
  int age = static_cast<int>(q);
  const double fraction = q - age;
  if (age > 27) age = 0;
  out.moonNum = age;

  const bool plus = fraction > 0.9;
  switch (age) {
    case 0: put_text(out.MoonStr, text_printf(plus ? "Νέα Σελήνη (+)" : "Νέα Σελήνη")); break;
    case 7: put_text(out.MoonStr, text_printf(plus ? "Σελήνη 1 τετ-7ημ.(+)" : "Σελήνη 1 τετ-7ημ.")); break;
    case 14: put_text(out.MoonStr, text_printf(plus ? "Πανσέληνος (+)" : "Πανσέληνος")); break;
    case 21: put_text(out.MoonStr, text_printf(plus ? "Σελήνη 3 τετ-21ημ.(+)" : "Σελήνη 3 τετ-21ημ.")); break;
    default: put_text(out.MoonStr, text_printf(plus ? "Σελήνη %d ημ.(+)" : "Σελήνη %d ημ.", age)); break;
  }
  return age;
}

void moonPhaseText(int age, sky_day &out) {
  switch (age) {
    case 0: put_text(out.MoonStr, text_printf("Νέα Σελήνη")); break;
    case 14: put_text(out.MoonStr, text_printf("Πανσέληνος")); break;
    case 7: put_text(out.MoonStr, text_printf("Σελήνη %2d ημ. (1o/4o)", age)); break;
    case 21: put_text(out.MoonStr, text_printf("Σελήνη %2d ημ. (3o/4o)", age)); break;
    default: put_text(out.MoonStr, text_printf("Σελήνη %2d ημ.", age)); break;
  }
}

/*=== moonrise and moonset ===*/
void moonrise_moonset(uint16_t Y, uint16_t M, uint16_t D, const month_table month_days, sky_day &out) {
  expect(M >= 1 && M <= 12);
  out.moon_ord = 0;
  const bool marked = clock_change_day(Y, M, D);
  bool rose = false, went_down = false;
  // Only the first rise and the first set are shown. Two rises (or sets)
  // are more than 24 hours apart, so only October's 25-hour day could hold
  // a second one, and over 2000..2500 none does.
  walk_moon_day(Y, M, D, [&](int kind, const clock_time &e) {
    if (kind == moon_rise && !rose) {
      rose = true;
      if (out.moon_ord == 0) out.moon_ord = moon_rise;
      if (marked) put_text(out.moonrise_txt, text_printf("Ανατ.Σελήν. %02d:%02d*", e.hour, e.minute));
      else put_text(out.moonrise_txt, text_printf("Ανατ. Σελήν. %02d:%02d", e.hour, e.minute));
    }
    if (kind == moon_set && !went_down) {
      went_down = true;
      if (out.moon_ord == 0) out.moon_ord = moon_set;
      if (marked) put_text(out.moonset_txt, text_printf("Δύση Σελήν. %02d:%02d*", e.hour, e.minute));
      else put_text(out.moonset_txt, text_printf("Δύση Σελήν. %02d:%02d", e.hour, e.minute));
    }
    return true;
  });
  if (!rose && !went_down) {
    out.moon_ord = moon_rise;
    put_text(out.moonrise_txt, text_printf("Ανατ.Σελήν. -"));
    put_text(out.moonset_txt, text_printf("Δύση Σελήν. -"));
    return;
  }
  uint16_t nY = Y, nM = M, nD = D;
  if (D < month_days[M]) {
    nD = D + 1;
  } else if (M <= 11) {
    nM = M + 1;
    nD = 1;
  } else {
    nY = Y + 1;
    nM = 1;
    nD = 1;
  }
  if (!rose) sec_moonrise_moonset(nY, nM, nD, moon_rise, out);
  if (!went_down) sec_moonrise_moonset(nY, nM, nD, moon_set, out);
}

void sec_moonrise_moonset(uint16_t Y, uint16_t M, uint16_t D, uint16_t kind, sky_day &out) {
  expect(kind == moon_rise || kind == moon_set);
  char(&text)[64] = kind == moon_rise ? out.moonrise_txt : out.moonset_txt;
  const char *none = kind == moon_rise ? "Ανατ. Σελήν. -" : "Δύση Σελήν. -";
  put_text(text, text_printf("%s", none));
  walk_moon_day(Y, M, D, [&](int k, const clock_time &e) {
    if (k != kind) return true;
    if (e.hour >= 0 && e.hour <= 6) put_text(text, text_printf("Βλέπε %02d/%02d/%04d", D, M, Y));
    return false;
  });
}

void compute_sky(uint16_t year, uint16_t month, uint16_t day, const month_table month_days, sky_day &out) {
  sunrise_sunset(year, month, day, out);
  moonPhases(year, month, day, out);
  moonrise_moonset(year, month, day, month_days, out);
}

/*=== the lines of the report and the clipboard copy ===*/
std::string sun_line(const sky_day &s) {
  char buf[96];
  snprintf(buf, sizeof buf, "Ανατ. Ηλίου : %02d.%02d , Δύση Ηλίου : %02d.%02d", s.srise_h, s.srise_m, s.sset_h,
           s.sset_m);
  return buf;
}

std::string moon_line(const sky_day &s) {
  const bool rise_first = s.moon_ord == moon_rise;
  return std::string(s.MoonStr) + " , " + (rise_first ? s.moonrise_txt : s.moonset_txt) + " , " +
         (rise_first ? s.moonset_txt : s.moonrise_txt);
}
