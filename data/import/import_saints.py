#!/usr/bin/env python3
"""Writes data/src/saints_days.tsv, the day-by-day list of saints that the
table generator checks the feast titles against, from the CC0 saints table
(SimplyThomas/orthodox-saints, saints.csv).  Kept for review of how the list
came about; the build reads only data/src/.

  python3 data/import/import_saints.py /path/to/saints.csv

Only saints kept by the Greek or the whole Orthodox Church (or with no
tradition given) are taken; a saint with several days gets a row for each.
A row holds the date, the saint's id in the table and the English names
(the name and the other names it is known by), unchanged.
"""
import csv
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'src', 'saints_days.tsv')
MONTHS = {m: i + 1 for i, m in enumerate(
    'Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec'.split())}
DAY = re.compile(r'\b(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\s+(\d{1,2})\b')

HEADER = """\
# Saints by day, for the check of the feast titles: date, saint id and the
# English names of the saint (name; other names).  Extracted by
# data/import/import_saints.py from the CC0 saints table of
# SimplyThomas/orthodox-saints (saints.csv); Greek and Pan-Orthodox rows.
"""


def kept(tradition):
    return not tradition or 'Greek' in tradition or 'Pan-Orthodox' in tradition


def clean(text):
    return ' '.join(text.replace('\t', ' ').split())


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    rows = []
    with open(argv[1], encoding='utf-8', newline='') as f:
        for saint in csv.DictReader(f):
            if not kept(saint['Tradition of Veneration']):
                continue
            names = clean(saint['Name'])
            if saint['Also Known As'].strip():
                names += '; ' + clean(saint['Also Known As'])
            for month, day in DAY.findall(saint['Feast Day(s)']):
                rows.append(((MONTHS[month], int(day)), saint['Saint ID'], names))
    rows.sort(key=lambda r: (r[0], r[1]))
    seen = set()
    with open(OUT, 'w', encoding='utf-8') as out:
        out.write(HEADER)
        for (month, day), sid, names in rows:
            if ((month, day), sid) in seen:
                continue
            seen.add(((month, day), sid))
            out.write(f'{day:02d}/{month:02d}\t{sid}\t{names}\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
