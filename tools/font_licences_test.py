#!/usr/bin/env python3
"""Checks of font_licences.py: the holders read from copyright notices as the
font faces write them, and the faults it must name in a copyright file: a
holder or a year missing from a font's stanza, a font in no stanza or in two,
a notice with no holder in it; read from a font file's own notice.

usage: font_licences_test.py
"""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import font_licences as fl  # noqa: E402


def years(first, last=None):
    return set(range(first, (last or first) + 1))


class NoticeHolders(unittest.TestCase):
    def test_notices(self):
        cases = [
            # the notices of the faces the fonts are rendered from
            ('Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved.\n'
             'Copyright (c) 2006 by Tavmjong Bah. All Rights Reserved.\n'
             'DejaVu changes are in public domain\n',
             [(years(2003), 'Bitstream, Inc'), (years(2006), 'Tavmjong Bah')]),
            ('Copyright (c) Takis Katsoulidis and George D. Matthiopoulos, 1993-2001. All rights reserved.',
             [(years(1993, 2001), 'Takis Katsoulidis'), (years(1993, 2001), 'George D. Matthiopoulos')]),
            ('Copyright (c) Designed by Takis Katsoulidis and George D. Matthiopoulos., 2001. All rights reserved.',
             [(years(2001), 'Takis Katsoulidis'), (years(2001), 'George D. Matthiopoulos')]),
            ('(URW)++,Copyright 2014 by (URW)++ Design & Development',
             [(years(2014), '(URW)++ Design & Development')]),
            ('Copyright 2011 The Comfortaa Project Authors (aajohan@gmail.com), with Reserved Font Name "Comfortaa".',
             [(years(2011), 'The Comfortaa Project Authors')]),
            ('Copyright (c) 2007 Red Hat, Inc. All rights reserved. LIBERATION is a trademark of Red Hat, Inc.',
             [(years(2007), 'Red Hat, Inc')]),
            ('Copyright 2015 Google LLC. All Rights Reserved.', [(years(2015), 'Google LLC')]),
            # the other ways of writing one
            ('\u00a9 2010, 2012-2014 Foundry Ltd. Made in Athens.', [(years(2010) | years(2012, 2014), 'Foundry Ltd')]),
            ('(C) 2005 \u2013 2007 A. N. Other <a@example.org>', [(years(2005, 2007), 'A. N. Other')]),
            ('Copyright \u00a9 2020 One Foundry, Copyright 2021 Two Foundry', [(years(2020), 'One Foundry'),
                                                                               (years(2021), 'Two Foundry')]),
            ('Copyright Undated Foundry', [(set(), 'Undated Foundry')]),
            ('Digitized data copyright 1992 Stone & Co, with Reserved Font Names "A" and "B"',
             [(years(1992), 'Stone & Co')]),
            ('A face of nobody\'s', []),
            # the holder before the mark, or on the line after it
            ('Foundry Ltd. Copyright 2010. All rights reserved.', [(years(2010), 'Foundry Ltd')]),
            ('Made in Athens. Alpha Type, Copyright (c) 2001. Beta Type, Copyright 2002.',
             [(years(2001), 'Alpha Type'), (years(2002), 'Beta Type')]),
            ('Copyright (c) 2003\nBitstream, Inc. All Rights Reserved.', [(years(2003), 'Bitstream, Inc')]),
            ('Copyright \u00a9\n\n2004-2006 Next Line Foundry\nLicensed to all', [(years(2004, 2006), 'Next Line Foundry')]),
        ]
        for notice, expected in cases:
            with self.subTest(notice=notice):
                self.assertEqual(fl.notice_holders(notice), expected)


TABLE = ('# slot\tfile\tname\theight\tface\tsize\n'
         '0\tGreek_12.dat\tGreek 12\t13\tgreek.otf\t12\n'
         '1\tGREEK_14Bo.dat\tGreek 14b\t15\tgreek-bold.otf\t14\n'
         '2\tSans_12.dat\tSans 12\t13\tsans.ttf\t12\n')
NOTICES = {
    'greek.otf': ['Copyright (c) Ann Smith and Bob Jones, 1990-1999. All rights reserved.'],
    'greek-bold.otf': ['Copyright (c) Ann Smith and Bob Jones, 2001.'],
    'sans.ttf': ['Copyright 2003 Sans Foundry. Copyright 2006 Extra Person.'],
}
STANZAS = {
    'greek': ('Files: Fonts/Greek_*.dat Fonts/GREEK_*.dat\n'
              'Copyright: 1990-1999, 2001 Ann Smith and Bob Jones\n'
              ' 2007 A Society, with Reserved Font Name "Greek"\n'
              'License: OFL-1.1\n'),
    'sans': ('Files: Fonts/Sans_12.dat\n'
             'Copyright: 2003 Sans Foundry\n'
             ' 2006 Extra Person\n'
             'License: OFL-1.1\n'),
}


def problems(stanzas, notices=None, fonts=('Greek_12.dat', 'GREEK_14Bo.dat', 'Sans_12.dat')):
    text = 'Files: *\nCopyright: 2026 Us\nLicense: GPL-3+\n\n' + '\n'.join(stanzas)
    table = notices or NOTICES
    return fl.problems(text, TABLE, '/faces', fonts, lambda path: table[os.path.relpath(path, '/faces')])


class Problems(unittest.TestCase):
    def test_every_holder_with_its_years_passes(self):
        self.assertEqual(problems(STANZAS.values()), [])

    def test_missing_holders_and_years(self):
        cases = [
            # a holder missing, named with the years its notice gives
            (STANZAS['greek'].replace(' 2007 A Society', ' 2007 Ann Smith and A Society')
             .replace('Ann Smith and Bob Jones', 'Ann Smith', 1),
             ['greek.otf: the stanza of Fonts/Greek_*.dat Fonts/GREEK_*.dat lacks "1990-1999 Bob Jones"',
              'greek-bold.otf: the stanza of Fonts/Greek_*.dat Fonts/GREEK_*.dat lacks "2001 Bob Jones"']),
            # a year of one of the two faces missing
            (STANZAS['greek'].replace('1990-1999, 2001', '1990-1999'),
             ['greek-bold.otf: the stanza of Fonts/Greek_*.dat Fonts/GREEK_*.dat lacks "2001 Ann Smith"',
              'greek-bold.otf: the stanza of Fonts/Greek_*.dat Fonts/GREEK_*.dat lacks "2001 Bob Jones"']),
            # a name inside a longer one is not the holder
            (STANZAS['greek'].replace('Bob Jones', 'Bob Joneson'),
             ['greek.otf: the stanza of Fonts/Greek_*.dat Fonts/GREEK_*.dat lacks "1990-1999 Bob Jones"',
              'greek-bold.otf: the stanza of Fonts/Greek_*.dat Fonts/GREEK_*.dat lacks "2001 Bob Jones"']),
        ]
        for greek, expected in cases:
            with self.subTest(stanza=greek):
                self.assertEqual(problems([greek, STANZAS['sans']]), expected)
        self.assertEqual(problems([STANZAS['greek'], STANZAS['sans'].replace(' 2006 Extra Person\n', '')]),
                         ['sans.ttf: the stanza of Fonts/Sans_12.dat lacks "2006 Extra Person"'])

    def test_a_holder_on_several_lines_counts_their_years_together(self):
        split = STANZAS['greek'].replace('1990-1999, 2001 Ann Smith and Bob Jones',
                                         '1990-1999 Ann Smith and Bob Jones\n 2001 Ann Smith, Bob Jones')
        self.assertEqual(problems([split, STANZAS['sans']]), [])

    def test_fonts_without_one_stanza(self):
        twice = STANZAS['sans'].replace('Files: Fonts/Sans_12.dat', 'Files: Fonts/Sans_*.dat Fonts/Greek_12.dat')
        self.assertEqual(problems([STANZAS['greek'], twice], fonts=('Greek_12.dat', 'Sans_12.dat', 'Other.dat')),
                         ['Fonts/Greek_12.dat: in 2 stanzas of the copyright file, not 1',
                          'Fonts/Other.dat: in 0 stanzas of the copyright file, not 1'])

    def test_a_notice_without_a_holder_is_a_fault(self):
        notices = dict(NOTICES, **{'sans.ttf': ['Sans, a face for everyone']})
        self.assertEqual(problems(STANZAS.values(), notices),
                         ["sans.ttf: no holder found in its copyright notice ['Sans, a face for everyone']"])


class FontFile(unittest.TestCase):
    def test_the_notice_is_read_from_the_face(self):
        from fontTools.fontBuilder import FontBuilder
        from fontTools.pens.ttGlyphPen import TTGlyphPen
        with tempfile.TemporaryDirectory() as d:
            face = FontBuilder(1000, isTTF=True)
            face.setupGlyphOrder(['.notdef'])
            face.setupCharacterMap({})
            face.setupGlyf({'.notdef': TTGlyphPen(None).glyph()})
            face.setupHorizontalMetrics({'.notdef': (500, 0)})
            face.setupHorizontalHeader(ascent=800, descent=-200)
            face.setupNameTable({'copyright': 'Copyright 2019 Face Maker. All Rights Reserved.',
                                 'familyName': 'Face', 'styleName': 'Regular'})
            face.setupOS2()
            face.setupPost()
            os.makedirs(os.path.join(d, 'faces', 'truetype'))
            face.save(os.path.join(d, 'faces', 'truetype', 'face.ttf'))
            os.makedirs(os.path.join(d, 'Fonts'))
            open(os.path.join(d, 'Fonts', 'Face_12.dat'), 'w').close()
            with open(os.path.join(d, 'fonts.tsv'), 'w') as f:
                f.write('0\tFace_12.dat\tFace 12\t13\ttruetype/face.ttf\t12\n')
            copyright_path = os.path.join(d, 'copyright')

            def run(stanza):
                with open(copyright_path, 'w') as f:
                    f.write(stanza)
                return subprocess.run([sys.executable, os.path.join(HERE, 'font_licences.py'), copyright_path,
                                       os.path.join(d, 'fonts.tsv'), os.path.join(d, 'faces'),
                                       os.path.join(d, 'Fonts')], capture_output=True, text=True)

            missing = run('Files: Fonts/Face_12.dat\nCopyright: 2018 Face Maker\nLicense: OFL-1.1\n')
            self.assertEqual((missing.returncode, missing.stdout),
                             (1, 'truetype/face.ttf: the stanza of Fonts/Face_12.dat lacks "2019 Face Maker"\n'))
            there = run('Files: Fonts/Face_12.dat\nCopyright: 2018-2019 Face Maker\nLicense: OFL-1.1\n')
            self.assertEqual((there.returncode, there.stdout, there.stderr), (0, '', ''))


if __name__ == '__main__':
    unittest.main()
