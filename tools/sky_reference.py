#!/usr/bin/env python3
"""Writes an ephemeris table of the built-in place (38.0333 N, 23.7333 E,
elevation 0) from python's ephem, for the days the engine's tests check:
3,000 days drawn at random over 2000..2500 (a fixed seed), and both days of
every night the clocks change (the Saturday and the last Sunday of March and
of October).

Local time is the zone in force at each instant: UTC+3 from 01:00 UTC on the
last Sunday of March up to 01:00 UTC on the last Sunday of October, UTC+2
otherwise. So the last Sunday of March has 23 hours and that of October 25.

Horizons as the calendar defines them, with no refraction from the air
(pressure 0): the sun's centre at 0.833 degrees below the horizon; the moon's
upper limb, seen from the place, at 0.567 degrees below it.

The lines of one run of checked days:
  W <first day> <last day>
  D <day> <zone at its start> <zone at its end> [<sunrise> <sunset>]
    one line for each day of the run and for the day before and after it;
    the first sunrise and sunset of the day on the checked days;
  E <rise|set> <local day> <local time> <zone>
    every moonrise and moonset from three minutes before the run's first
    local midnight up to 07:03 on the day after it, in time order.
Days are YYYY-MM-DD, times HH:MM:SS (cut to the second), zones in hours.

  sky_reference.py <output file>
"""
import datetime
import random
import sys

import ephem

FIRST = datetime.date(2000, 1, 2)
LAST = datetime.date(2500, 12, 30)
SAMPLE = 3000
SEED = 20250831
DAY = datetime.timedelta(days=1)
EPOCH = datetime.datetime(1899, 12, 31, 12)     # ephem's date 0


def last_sunday(year, month):
    d = datetime.date(year, month + 1, 1) - DAY
    return d - datetime.timedelta(days=(d.weekday() + 1) % 7)


def change_instants(year):
    """The UTC instants (naive datetimes) the clocks go forward and back."""
    return [datetime.datetime.combine(last_sunday(year, m), datetime.time(1)) for m in (3, 10)]


def zone_at(utc):
    forward, back = change_instants(utc.year)
    return 3 if forward <= utc < back else 2


def midnight_utc(d):
    """The UTC instant of local 00:00 on day d."""
    # The clocks change at 01:00 UTC, never near a local midnight (21:00 or
    # 22:00 UTC), so the zone of 22:00 UTC the evening before is that of it.
    midnight = datetime.datetime.combine(d, datetime.time())
    return midnight - datetime.timedelta(hours=zone_at(midnight - datetime.timedelta(hours=2)))


def to_ephem(utc):
    return ephem.Date((utc - EPOCH) / DAY)


def to_utc(t):
    return EPOCH + datetime.timedelta(days=float(t))


def local(utc):
    z = zone_at(utc)
    return utc + datetime.timedelta(hours=z), z


def observer():
    o = ephem.Observer()
    o.lat = '38.03333333333333'
    o.lon = '23.733333333333334'
    o.elevation = 0
    o.pressure = 0
    return o


def clock(dt):
    return dt.strftime('%H:%M:%S')


def day_line(o, d, checked):
    start, end = midnight_utc(d), midnight_utc(d + DAY)
    line = f'D {d.isoformat()} {zone_at(start)} {zone_at(end)}'
    if not checked:
        return line
    o.horizon = '-0:49:59'   # 0.833 degrees
    for when in ('next_rising', 'next_setting'):
        o.date = to_ephem(start)
        t = to_utc(getattr(o, when)(ephem.Sun(), use_center=True))
        line += ' ' + (clock(local(t)[0]) if t < end else '-')
    return line


def moon_events(o, start, end):
    o.horizon = '-0:34:01'   # 0.567 degrees
    moon = ephem.Moon()
    events = []
    for kind, when in (('rise', 'next_rising'), ('set', 'next_setting')):
        t = to_ephem(start)
        while True:
            o.date = t
            t = getattr(o, when)(moon)
            if to_utc(t) >= end:
                break
            events.append((to_utc(t), kind))
            # Two rises (or sets) of the moon are more than 24 hours apart
            # here: none can follow before the end.
            if to_utc(t) + DAY >= end:
                break
            t = ephem.Date(t + ephem.minute)
    events.sort()
    return events


def run(o, first, last):
    lines = [f'W {first.isoformat()} {last.isoformat()}']
    d = first - DAY
    while d <= last + DAY:
        lines.append(day_line(o, d, first <= d <= last))
        d += DAY
    start = midnight_utc(first) - datetime.timedelta(minutes=3)
    end = midnight_utc(last + DAY) + datetime.timedelta(hours=7, minutes=3)
    for utc, kind in moon_events(o, start, end):
        lt, z = local(utc)
        lines.append(f'E {kind} {lt.date().isoformat()} {clock(lt)} {z}')
    return lines


def main():
    rng = random.Random(SEED)
    span = (LAST - FIRST).days
    centres = sorted(FIRST + datetime.timedelta(days=rng.randrange(span + 1)) for _ in range(SAMPLE))
    runs = [(c, c) for c in centres]
    for year in range(2000, 2501):
        for month in (3, 10):
            sunday = last_sunday(year, month)
            runs.append((sunday - DAY, sunday))
    o = observer()
    with open(sys.argv[1], 'w', encoding='ascii') as f:
        for first, last in runs:
            f.write('\n'.join(run(o, first, last)) + '\n')


if __name__ == '__main__':
    main()
