#!/usr/bin/env python3
"""Writes an ephemeris table of the built-in place (38.0333 N, 23.7333 E,
elevation 0) for about four hundred days spread over 2000..2500, from
python's ephem: the first sunrise, sunset, moonrise and moonset of each local
day, in local time (UTC+3 from the last Sunday of March up to the Saturday
before the last Sunday of October, UTC+2 otherwise).

Horizons as the calendar defines them, with no refraction from the air
(pressure 0): the sun's centre at 0.833 degrees below the horizon; the moon's
upper limb, seen from the place, at 0.567 degrees below it.

One line a day: "YYYY-MM-DD rise set moonrise moonset", each time HH:MM:SS or
"-" when the event does not happen that day.

  sky_reference.py <output file>
"""
import datetime
import sys

import ephem

FIRST = datetime.date(2000, 1, 1)
LAST = datetime.date(2500, 12, 31)
STEP = 457                      # days between samples: every season and weekday comes round
EXTRA = [datetime.date(2024, 3, 31), datetime.date(2024, 10, 27),   # the two clock changes
         datetime.date(2024, 10, 26), datetime.date(2025, 3, 30)]


def last_sunday(year, month):
    d = datetime.date(year, month + 1, 1) - datetime.timedelta(days=1)
    return d - datetime.timedelta(days=(d.weekday() + 1) % 7)


def zone_hours(d):
    return 3 if last_sunday(d.year, 3) <= d < last_sunday(d.year, 10) else 2


def observer():
    o = ephem.Observer()
    o.lat = '38.03333333333333'
    o.lon = '23.733333333333334'
    o.elevation = 0
    o.pressure = 0
    return o


def first_event(o, body, when, start, end, centre=False):
    o.date = start
    t = getattr(o, when)(body, use_center=centre)
    return t if t < end else None


def clock(t, start):
    if t is None:
        return '-'
    s = int(round((t - start) * 86400))
    return f'{s // 3600:02d}:{s // 60 % 60:02d}:{s % 60:02d}'


def row(d):
    zone = zone_hours(d)
    start = ephem.Date(datetime.datetime(d.year, d.month, d.day)) - zone * ephem.hour
    end = start + 1
    o = observer()
    sun, moon = ephem.Sun(), ephem.Moon()
    o.horizon = '-0:49:59'   # 0.833 degrees
    rise = first_event(o, sun, 'next_rising', start, end, centre=True)
    sset = first_event(o, sun, 'next_setting', start, end, centre=True)
    o.horizon = '-0:34:01'   # 0.567 degrees
    mrise = first_event(o, moon, 'next_rising', start, end)
    mset = first_event(o, moon, 'next_setting', start, end)
    return ' '.join([d.isoformat()] + [clock(t, start) for t in (rise, sset, mrise, mset)])


def main():
    days = []
    d = FIRST
    while d <= LAST:
        days.append(d)
        d += datetime.timedelta(days=STEP)
    days = sorted(set(days + EXTRA))
    with open(sys.argv[1], 'w', encoding='ascii') as f:
        for d in days:
            f.write(row(d) + '\n')


if __name__ == '__main__':
    main()
