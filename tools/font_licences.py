#!/usr/bin/env python3
"""Checks that the package's copyright file covers the bitmap fonts.

  font_licences.py <copyright file> <fonts.tsv> <font root> <Fonts folder>

Each bitmap font is a rendering of a font face, and so under that face's
licence. Every file of the Fonts folder must fall under exactly one stanza
of the copyright file (DEP-5) among those whose Files: patterns start with
Fonts/; and for every row of fonts.tsv, every holder that the copyright
notice of its face names (name ID 0 of the font file under the font root)
must stand in a Copyright: line of the font's stanza, with each year the
notice gives. A notice in which no holder can be found is a fault too: the
check must not pass by reading nothing. Exits with status 1, naming each
font without its stanza and each holder missing from one.
"""
import fnmatch
import os
import re
import sys

# A year, a range of years, and a list of either ("2010, 2012-2020").
YEAR_RANGE = r'\d{4}(?:\s*[-\u2013]\s*\d{4})?'
YEARS = rf'{YEAR_RANGE}(?:\s*,\s*{YEAR_RANGE})*'
# What opens one statement: "Copyright", "Copyright (c)", "Copyright ©",
# or "(c)" and "©" alone.
MARK = re.compile(r'\bcopyright\b(?:\s*(?:\(c\)|\u00a9))?|\(c\)|\u00a9', re.I)
# Where a holder's name has ended: what notices add after it.
TAIL = re.compile(r'all rights reserved|,?\s*with reserved font names?\b', re.I)
# The end of a sentence: a period and a space, unless the period follows a
# lone letter (an initial, as in "George D. Matthiopoulos").
SENTENCE_END = re.compile(r'(?<!\b\w)\.(?=\s)')
LEADING_YEARS = re.compile(rf'^({YEARS})[\s,]*')
TRAILING_YEARS = re.compile(rf'[\s,]+({YEARS})$')
# An address in brackets after a name: "(aajohan@gmail.com)", "<www.x.org>".
ADDRESS = re.compile(r'\s*[(<][^()<>]*(?:@|://|www\.)[^()<>]*[)>]')
BY = re.compile(r'^(?:designed\s+)?by\s+', re.I)
AND = re.compile(r'\s+and\s+', re.I)
PUNCTUATION = ' \t.,;:'


def years_of(text):
    """The set of years that year ranges and lists in text cover."""
    found = set()
    for first, last in re.findall(r'(\d{4})(?:\s*[-\u2013]\s*(\d{4}))?', text):
        found.update(range(int(first), int(last or first) + 1))
    return found


def statement_part(text):
    """(set of years, [holders]) of one line of a statement: the years before
    or after the name, and each person of an "and"."""
    text = TAIL.split(text)[0]
    end = SENTENCE_END.search(text)
    if end:
        text = text[:end.start()]
    text = ADDRESS.sub('', text.strip(PUNCTUATION))
    years = set()
    for pattern in (LEADING_YEARS, TRAILING_YEARS):
        match = pattern.search(text)
        if match:
            years |= years_of(match.group(1))
            text = (text[:match.start()] + text[match.end():]).strip(PUNCTUATION)
    text = BY.sub('', text)
    return years, [name.strip(PUNCTUATION) for name in AND.split(text) if name.strip(PUNCTUATION)]


def before_mark(text, after_statement):
    """What a notice writes on a mark's line before it, back to the end of
    the sentence before; after_statement: whether an earlier statement
    stands on that line, whose own words must not be taken for a holder."""
    text = text.split('\n')[-1].rstrip(PUNCTUATION)
    ends = list(SENTENCE_END.finditer(text))
    if ends:
        return text[ends[-1].end():]
    return '' if after_statement else text


def notice_holders(notice):
    """[(set of years, holder)] for each holder a copyright notice names.

    A notice may hold several statements, each opened by "Copyright" or
    "(c)" or "©", with the years before the holder ("2003-2022 SIL
    International", "2014 by (URW)++ Design & Development") or after it
    ("Takis Katsoulidis and George D. Matthiopoulos, 1993-2001"); a statement
    that names several people with "and" gives each as a holder. A statement
    whose line names no one after the mark has its holder before the mark
    ("Foundry Ltd, Copyright 2010") or else on the line after it."""
    holders = []
    marks = list(MARK.finditer(notice))
    for index, mark in enumerate(marks):
        start = marks[index - 1].end() if index else 0
        stop = marks[index + 1].start() if index + 1 < len(marks) else len(notice)
        lines = notice[mark.end():stop].split('\n')
        years, names = statement_part(lines[0])
        if not names:
            earlier = notice[start:mark.start()]
            before_years, names = statement_part(before_mark(earlier, index > 0 and '\n' not in earlier))
            years |= before_years
        if not names:
            following = next((line for line in lines[1:] if line.strip()), '')
            next_years, names = statement_part(following)
            years |= next_years
        holders.extend((years, name) for name in names)
    return holders


def face_notices(path):
    """The distinct texts of name ID 0 (the copyright notice) of a font file."""
    from fontTools.ttLib import TTFont   # python3-fonttools
    texts = []
    for record in TTFont(path, lazy=True)['name'].names:
        if record.nameID == 0:
            text = record.toUnicode()
            if text not in texts:
                texts.append(text)
    return texts


def font_stanzas(copyright_text):
    """[(the Files: patterns that start with Fonts/, the Copyright: lines)]
    of the copyright file's stanzas that name fonts."""
    stanzas = []
    for block in re.split(r'\n\s*\n', copyright_text):
        fields = {}
        name = None
        for line in block.split('\n'):
            if line[:1] in (' ', '\t') and name:
                fields[name].append(line.strip())
            elif ':' in line:
                name, value = line.split(':', 1)
                fields[name] = [value.strip()] if value.strip() else []
        patterns = [p for line in fields.get('Files', []) for p in line.split() if p.startswith('Fonts/')]
        if patterns:
            stanzas.append((patterns, fields.get('Copyright', [])))
    return stanzas


def normalized(text):
    return ' '.join(text.split()).casefold()


def covered(copyright_lines, years, holder):
    """Whether the Copyright: lines that name the holder give every year of
    years between them."""
    name = re.compile(r'(?<!\w)' + re.escape(normalized(holder)) + r'(?!\w)')
    lines = [line for line in copyright_lines if name.search(normalized(line))]
    return bool(lines) and years <= set().union(*map(years_of, lines))


def year_text(years):
    """2003, 2006 and 1993-2001 as a copyright line writes them."""
    runs = []
    for year in sorted(years):
        if runs and year == runs[-1][1] + 1:
            runs[-1][1] = year
        else:
            runs.append([year, year])
    return ', '.join(str(a) if a == b else f'{a}-{b}' for a, b in runs)


def problems(copyright_text, fonts_table, font_root, font_files, read_notices=face_notices):
    """The faults of the copyright file, one line each: the fonts of
    font_files (names in the Fonts folder) without exactly one stanza, and
    for each row of fonts_table the holders of its face (read_notices of its
    path under font_root) that the font's stanza lacks."""
    found = []
    stanzas = font_stanzas(copyright_text)

    def stanza_of(font):
        return [s for s in stanzas if any(fnmatch.fnmatchcase('Fonts/' + font, p) for p in s[0])]

    for font in sorted(font_files):
        if len(stanza_of(font)) != 1:
            found.append(f'Fonts/{font}: in {len(stanza_of(font))} stanzas of the copyright file, not 1')
    told = set()   # a face serves several rows: each fault is told once
    for row in fonts_table.split('\n'):
        cells = row.split('\t')
        if row.startswith('#') or len(cells) < 5:
            continue
        font, face = cells[1], cells[4]
        matching = stanza_of(font)
        if len(matching) != 1:
            continue   # told above, or not a font of the folder
        patterns, copyright_lines = matching[0]
        notices = read_notices(os.path.join(font_root, face))
        holders = [h for notice in notices for h in notice_holders(notice)]
        if not holders and face not in told:
            told.add(face)
            found.append(f'{face}: no holder found in its copyright notice {notices!r}')
        for years, holder in holders:
            key = (' '.join(patterns), face, holder)
            if key not in told and not covered(copyright_lines, years, holder):
                told.add(key)
                statement = f'{year_text(years)} {holder}' if years else holder
                found.append(f'{face}: the stanza of {" ".join(patterns)} lacks "{statement}"')
    return found


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    copyright_path, table_path, font_root, fonts_folder = argv[1:]
    with open(copyright_path, encoding='utf-8') as f:
        copyright_text = f.read()
    with open(table_path, encoding='utf-8') as f:
        fonts_table = f.read()
    found = problems(copyright_text, fonts_table, font_root, os.listdir(fonts_folder))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
