#!/usr/bin/env python3
"""Writes Orthodox Easter of the years 1..2500 as python's dateutil computes
it, one "YYYY MM DD" line a year, in the calendar each year is shown in: up
to 1582 the Julian date (EASTER_JULIAN), from 1583 the Julian-calendar Easter
given as a Gregorian date (EASTER_ORTHODOX).

  easter_reference.py <output file>
"""
import sys

from dateutil.easter import easter, EASTER_JULIAN, EASTER_ORTHODOX

LAST_JULIAN_YEAR = 1582


def main():
    lines = []
    for year in range(1, 2501):
        method = EASTER_JULIAN if year <= LAST_JULIAN_YEAR else EASTER_ORTHODOX
        d = easter(year, method)
        lines.append(f'{d.year:04d} {d.month:02d} {d.day:02d}\n')
    with open(sys.argv[1], 'w', encoding='ascii') as f:
        f.writelines(lines)


if __name__ == '__main__':
    main()
