#!/usr/bin/env python3
"""Writes the Orthodox Easter dates of the years 1583..2500, as python's
dateutil computes them (EASTER_ORTHODOX: the Julian-calendar Easter given as
a Gregorian date), one "YYYY MM DD" line a year.

  easter_reference.py <output file>
"""
import sys

from dateutil.easter import easter, EASTER_ORTHODOX


def main():
    lines = []
    for year in range(1583, 2501):
        d = easter(year, EASTER_ORTHODOX)
        lines.append(f'{d.year:04d} {d.month:02d} {d.day:02d}\n')
    with open(sys.argv[1], 'w', encoding='ascii') as f:
        f.writelines(lines)


if __name__ == '__main__':
    main()
