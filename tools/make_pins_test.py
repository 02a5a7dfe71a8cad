#!/usr/bin/env python3
"""Checks of make_pins.py: the real tables pass, and every rule of the checker
rejects a copy of them broken against that rule.

usage: make_pins_test.py <data/src folder>
"""
import os
import shutil
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_pins as mp  # noqa: E402

SRC = None
ALL_SAINTS_ROW = 37    # movable feast: the names without a saint of their own


def patch(folder, fname, offset, data):
    path = os.path.join(folder, fname)
    with open(path, 'r+b') as f:
        f.seek(offset)
        f.write(data)


def read(folder, fname):
    with open(os.path.join(folder, fname), 'rb') as f:
        return f.read()


def write(folder, fname, data):
    with open(os.path.join(folder, fname), 'wb') as f:
        f.write(data)


#=== breakages, one per rule: (name, change, text the checker must report) ===
def short_file(d):
    write(d, 'PIN_SSEE.dat', read(d, 'PIN_SSEE.dat')[:-2])


def row_without_end(d):
    patch(d, 'PIN_SEORTES.dat', 70 * 5, bytes([1]) * 70)


def glyph_above_163(d):
    patch(d, 'PIN_SONOMA.dat', 20 * 7 + 1, bytes([170]))


def link_out_of_range(d):
    patch(d, 'PIN_SANTIST.dat', 2 * 3, struct.pack('<h', 688))


def movable_link_negative(d):
    patch(d, 'PIN_KEORT_AA.dat', 2 * 9, struct.pack('<h', -1))


def dates_out_of_order(d):
    ssee = bytearray(read(d, 'PIN_SSEE.dat'))
    ssee[2 * 10:2 * 11], ssee[2 * 400:2 * 401] = ssee[2 * 400:2 * 401], ssee[2 * 10:2 * 11]
    write(d, 'PIN_SSEE.dat', bytes(ssee))


def day_without_feast(d):
    # the rows of 1 January become 2 January: the order holds, the day is gone
    ssee = bytearray(read(d, 'PIN_SSEE.dat'))
    for i in range(0, len(ssee), 2):
        if ssee[i] == 1 and ssee[i + 1] == 1:
            ssee[i] = 2
    write(d, 'PIN_SSEE.dat', bytes(ssee))


def split_run(d):
    # move the first name of the first feast with two names to the very end
    names = mp.split_rows(read(d, 'PIN_SEORT_SONOMA.dat'), 20)
    links = mp.split_rows(read(d, 'PIN_SEORT_AA.dat'), 2)
    k = next(i for i in range(len(links) - 1) if links[i] == links[i + 1])
    names.append(names.pop(k))
    links.append(links.pop(k))
    write(d, 'PIN_SEORT_SONOMA.dat', b''.join(names))
    write(d, 'PIN_SEORT_AA.dat', b''.join(links))


def grouped_name_changed(d):
    patch(d, 'PIN_KEORT_KONOMA.dat', 20 * 4, mp.text_row('Ωραιοζήλη', 20))


def search_form_wrong(d):
    patch(d, 'PIN_KONOMA_AT.dat', 20 * 2 + 1, bytes([131]))   # a small α


def offset_leaves_year(d):
    patch(d, 'PIN_KSEE.dat', 0, struct.pack('<h', -100))


def late_offset_leaves_year(d):
    patch(d, 'PIN_KSEE.dat', 2 * 37, struct.pack('<h', 240))


def cross_row_too_long(d):
    patch(d, 'PIN_KEORTES.dat', 70 * mp.CROSS_ROW, mp.text_row('Α' * 44, 70))


def name_left_out_of_catalogue(d):
    data = read(d, 'ONOM_A_M.inp')
    items = data[18:-1].split(bytes([mp.LINE]))
    write(d, 'ONOM_A_M.inp', mp.catalogue_bytes([mp.to_text(i) for i in items[1:]]))


def name_in_both_catalogues(d):
    first = read(d, 'ONOM_A_M.inp')[18:-1].split(bytes([mp.LINE]))
    second = read(d, 'ONOM_N_V.inp')[18:-1].split(bytes([mp.LINE]))
    write(d, 'ONOM_N_V.inp', mp.catalogue_bytes(
        [mp.to_text(i) for i in second] + [mp.to_text(first[0])]))


def catalogue_out_of_order(d):
    items = read(d, 'ONOM_N_V.inp')[18:-1].split(bytes([mp.LINE]))
    items[0], items[1] = items[1], items[0]
    write(d, 'ONOM_N_V.inp', mp.catalogue_bytes([mp.to_text(i) for i in items]))


def catalogue_without_end(d):
    write(d, 'ONOM_A_M.inp', read(d, 'ONOM_A_M.inp')[:-1])


def catalogue_bad_signature(d):
    patch(d, 'ONOM_N_V.inp', 12, struct.pack('<i', 167331))


BREAKAGES = (
    (short_file, 'bytes, expected 1376'),
    (row_without_end, 'PIN_SEORTES.dat row 5: no 255'),
    (glyph_above_163, 'PIN_SONOMA.dat row 7: glyph code 170'),
    (link_out_of_range, 'PIN_SANTIST.dat row 3: link 688 outside 0..687'),
    (movable_link_negative, 'PIN_KEORT_AA.dat row 9: link -1 outside 0..42'),
    (dates_out_of_order, 'before the date of row'),
    (day_without_feast, 'no fixed feast on 1/1'),
    (split_run, 'in a second run'),
    (grouped_name_changed, 'PIN_KEORT_KONOMA.dat: not the names and feasts'),
    (search_form_wrong, 'PIN_KONOMA_AT.dat row 2: not the search form'),
    (offset_leaves_year, 'PIN_KSEE.dat row 0: offset -100 leaves the year'),
    (late_offset_leaves_year, 'PIN_KSEE.dat row 37: offset 240 leaves the year'),
    (cross_row_too_long, 'row 12: 44 glyphs, at most 43'),
    (name_left_out_of_catalogue, 'in 0 catalogue entries'),
    (name_in_both_catalogues, 'in 2 catalogue entries'),
    (catalogue_out_of_order, 'out of alphabetical order'),
    (catalogue_without_end, 'ONOM_A_M.inp: text does not end with 255'),
    (catalogue_bad_signature, 'ONOM_N_V.inp: no inp signature'),
)


class TablesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        cls.good = os.path.join(cls.tmp, 'PINS')
        errors = mp.write_checked(mp.build(SRC), cls.good)
        assert not errors, errors

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def test_real_tables_pass_every_rule(self):
        self.assertEqual(mp.check(self.good), [])

    def test_each_rule_rejects_a_table_broken_against_it(self):
        for breakage, expected in BREAKAGES:
            with self.subTest(breakage.__name__):
                broken = os.path.join(self.tmp, breakage.__name__)
                shutil.copytree(self.good, broken)
                breakage(broken)
                errors = mp.check(broken)
                self.assertTrue(any(expected in e for e in errors),
                                f'{expected!r} not in {errors[:5]}')

    def test_failed_check_leaves_no_tables_behind(self):
        files = mp.build(SRC)
        files['PIN_KSEE.dat'] = struct.pack('<h', -200) + files['PIN_KSEE.dat'][2:]
        out = os.path.join(self.tmp, 'refused')
        self.assertTrue(mp.write_checked(files, out))
        self.assertFalse(os.path.exists(out))
        self.assertFalse(os.path.exists(out + '.new'))


class LinksTest(unittest.TestCase):
    """The feast a name links to is the one of its own saint."""
    @classmethod
    def setUpClass(cls):
        cls.feasts = mp.read_fixed(SRC)
        cls.fixed_names = mp.read_fixed_names(SRC, cls.feasts)
        cls.movable_names = mp.read_movable_names(SRC)

    def test_names_link_to_the_feast_of_their_saint(self):
        cases = (   # name, date, a word of the title of its feast
            ('Ευφραίμ', 5, 5, 'Εφραίμ'), ('Σωσάννα', 15, 12, 'Σουσάννης'),
            ('Ανθία', 15, 12, 'Ανθίας'), ('Ιουλία', 18, 5, 'Ιουλίας'),
            ('Μαριάννα', 28, 2, 'Μαρίνας'), ('Σόλων', 17, 5, 'Σολόχωνος'),
            ('Σταμάτης', 16, 8, 'Σταματίου'), ('Απόστολος', 16, 8, 'Αποστόλου'),
            ('Θεόδωρος', 8, 2, 'Στρατηλάτου'), ('Θεόδωρος', 17, 2, 'Τήρωνος'),
            ('Ραφαήλ', 9, 4, 'Ραφαήλ'), ('Ντίνος', 21, 5, 'Κωνσταντίνου'),
            ('Μαίρη', 15, 8, 'Κοίμηση'), ('Ακάκιος', 7, 5, 'Ακακίου'),
            ('Παΐσιος', 12, 7, 'Αγιορείτου'), ('Βερενίκη', 12, 7, 'Βερονίκης'),
            ('Πορφύριος', 2, 12, 'Καυσοκαλυβίτου'), ('Μυρόπη', 2, 12, 'Μυρόπης'),
            ('Αργύρης', 11, 5, 'Αργυρίου'), ('Χρυσή', 13, 10, 'Χρυσής'),
            ('Κεκίλια', 22, 11, 'Καικιλίας'), ('Γεράκης', 1, 6, 'Ιέρακος'),
            ('Παναγής', 7, 6, 'Μπασιά'), ('Αθανάσιος', 2, 5, 'Αθανασίου'),
            ('Ζωή', 2, 5, 'Ζωής'), ('Πελαγία', 4, 5, 'Πελαγίας'),
            ('Μόνικα', 4, 5, 'Μόνικας'), ('Μαργαρίτα', 17, 7, 'Μαρίνας'),
            ('Σουζάνα', 15, 12, 'Σουσάννης'), ('Ελισάβετ', 5, 9, 'Ελισάβετ'),
            ('Γαβριήλ', 26, 3, 'Γαβριήλ'), ('Αύρα', 30, 1, 'Χρυσής'),
            ('Αρσένιος', 18, 8, 'Αρσενίου'), ('Αρσένιος', 31, 1, 'Αρσενίου'),
            ('Αχιλλέας', 24, 4, 'Αχιλλέως'), ('Θύρσος', 20, 1, 'Θύρσου'),
            ('Φαβιανός', 20, 1, 'Φαβιανού'), ('Μελίτων', 30, 6, 'Μελίτωνος'),
            ('Παρασκευάς', 1, 3, 'Παρασκευά'), ('Χαρίσιος', 1, 3, 'Χαρισίου'),
            ('Αβραάμ', 9, 10, 'Αβραάμ'), ('Ιάκωβος', 9, 10, 'Αλφαίου'),
            ('Μαύρα', 3, 5, 'Μαύρας'), ('Σέργιος', 13, 5, 'Σεργίου'),
        )
        for name, day, month, word in cases:
            with self.subTest(name=name, date=f'{day}/{month}'):
                titles = [self.feasts[f][2] for n, f in self.fixed_names
                          if n == name and self.feasts[f][:2] == (day, month)]
                self.assertEqual(len(titles), 1, f'{name} on {day}/{month}')
                self.assertIn(word, titles[0])

    def test_all_saints_names_have_no_saint_of_their_own(self):
        fixed = {n for n, _ in self.fixed_names}
        both = [n for n, row in self.movable_names if row == ALL_SAINTS_ROW and n in fixed]
        self.assertEqual(both, [])


class ReviewTest(unittest.TestCase):
    """The review of the sources: a title naming a saint the list of saints
    by day does not keep on that day, and a name cut short, stop the build."""

    def build_with(self, fname, old, new):
        """Builds a copy of the sources with one line of a file replaced."""
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, 'src')
            shutil.copytree(SRC, src)
            path = os.path.join(src, fname)
            with open(path, encoding='utf-8') as f:
                text = f.read()
            self.assertIn(old, text)
            with open(path, 'w', encoding='utf-8') as f:
                f.write(text.replace(old, new, 1))
            return mp.build(src)

    def test_planted_errors_are_reported(self):
        cases = (   # file, line, its broken form, text of the report
            ('fixed_feasts.tsv', '25/01\tΑγίου Αυξεντίου του Νεομάρτυρος\n',
             '25/01\tΑγίας Μαργαρίτας\n', '25/1 "Αγίας Μαργαρίτας": no saint "Μαργαρίτας"'),
            ('fixed_feasts.tsv',
             '20/01\tΑγίων Ιννά, Πιννά και Ριμμά και Αγίων Θύρσου και Φαβιανού\n',
             '20/01\tΑγίων Ιννά, Πιννά και Ριμμά και Αγίων Θύρσου, Φαβιανού και Πλωτίνου\n',
             'no saint "Πλωτίνου" on that day'),
            ('fixed_feasts.tsv', '17/07\tΑγίου Σπεράτου και της συνοδείας αυτού\n',
             '17/07\tΑγίων Αλεξάνδρας και Αλίκης\n', 'no saint "Αλίκης"'),
            ('title_exceptions.tsv', '06/10\tΕρωτηίδος\t', '06/10\tΕρωτηίδα\t',
             'no saint "Ερωτηίδος"'),
            ('title_exceptions.tsv', '06/10\tΕρωτηίδος\t', '06/01\tΕρωτηίδος\t',
             '"Ερωτηίδος" on 6/1 is in no title'),
            ('names_movable.tsv', 'Γρηγόρης\t11\tA\n', 'Γρηγόρη\t11\tA\n',
             '"Γρηγόρη" is "Γρηγόρης" cut short'),
            ('names_movable.tsv', 'Θωμάς\t27\tA\n', 'Θωμά\t27\tA\n',
             '"Θωμά" is "Θωμάς" cut short'),
        )
        for fname, old, new, report in cases:
            with self.subTest(new.strip()):
                with self.assertRaises(mp.SourceError) as raised:
                    self.build_with(fname, old, new)
                self.assertIn(report, str(raised.exception))

    def test_saints_named_by_a_title(self):
        cases = (
            ('Σύναξη του Αγίου Ιωάννου του Προδρόμου', ['Ιωάννου']),
            ('Οσίας Μάρθας μητρός του Αγίου Συμεών', ['Μάρθας']),
            ('Αγίων Ιππολύτου Πάπα Ρώμης, Κενσωρίνου, Σαβίνου και Χρυσής',
             ['Ιππολύτου', 'Κενσωρίνου', 'Σαβίνου', 'Χρυσής']),
            ('Οσίου Συμεών του εν τω Θαυμαστώ Όρει', ['Συμεών']),
            ('Ανάμνηση του εν Χώναις θαύματος του Αρχαγγέλου Μιχαήλ', ['Μιχαήλ']),
            ('Ύψωση του Τιμίου Σταυρού', []),
        )
        for title, names in cases:
            with self.subTest(title):
                self.assertEqual(mp.saint_names(title), names)

    def test_greek_and_english_names_of_one_saint(self):
        cases = (   # Greek name, English names of the day, the same saint
            ('Αυξεντίου', ['Auxentius'], True), ('Σιλουανού', ['Silvanus'], True),
            ('Ιανουαρίου', ['Januarius'], True), ('Λέοντος', ['Leo'], True),
            ('Ιλλυρίου', ['Illyricus'], True), ('Παγκρατίου', ['Pancratius'], True),
            ('Ελισάβετ', ['Elizabeth'], True), ('Ιακώβου', ['James'], True),
            ('Αγγαίου', ['Haggai'], True), ('Συμεών', ['Symeon'], True),
            ('Μαργαρίτας', ['Gregory', 'Auxentius', 'Publius'], False),
            ('Αλίκης', ['Alexei'], False), ('Θύρσου', ['Inna', 'Pinna', 'Rimma'], False),
            ('Ιακώβου', ['Jacinth'], False),
        )
        for greek, english, same in cases:
            with self.subTest(greek=greek, english=english):
                self.assertEqual(mp.same_saint(greek, english), same)

    def test_personal_names_of_an_entry_of_the_saints_list(self):
        self.assertEqual(
            mp.english_names('Hieromartyr Eleutherius of Illyria and those with him; '
                             'Evanthia; Caribus the Eparch'),
            ['Eleutherius', 'Evanthia', 'Caribus'])


class EncodingTest(unittest.TestCase):
    def test_glyph_codes(self):
        cases = (('Αά!', [95, 132, 1]), ('A z', [43, 0, 94]), ('ς', [130]),
                 ('ΐΰ', [109, 124]), ('ώ', [163]), ("'", [7]), ('~', [42]))
        for text, codes in cases:
            with self.subTest(text):
                self.assertEqual(list(mp.to_mytext(text)), codes)

    def test_character_without_glyph_is_refused(self):
        for text in ('Ευρώ €', 'Σταυρός\t', 'Καλή–μέρα'):
            with self.subTest(text):
                self.assertRaises(ValueError, mp.to_mytext, text)

    def test_search_fold(self):
        cases = (('ΐ', 'Ι'), ('ς', 'Σ'), ('ά', 'Α'), ('ψ', 'Ψ'),
                 ('Ζωίτσα', 'ΖΩΙΤΣΑ'), ('Αΐδα-b', 'ΑΙΔΑ-B'), ('Ϋ', 'Υ'))
        for text, folded in cases:
            with self.subTest(text):
                self.assertEqual(mp.to_text(mp.search_fold(mp.to_mytext(text))), folded)

    def test_sort_key_orders_accented_with_plain_letters(self):
        names = ['Ώρα', 'Άννα', 'Ανδρέας', 'Αθηνά', 'Όλγα', 'Ολυμπία']
        ordered = sorted(names, key=lambda n: mp.sort_key(mp.to_mytext(n)))
        self.assertEqual(ordered, ['Αθηνά', 'Ανδρέας', 'Άννα', 'Όλγα', 'Ολυμπία', 'Ώρα'])

    def test_spelling(self):
        cases = (('Αγίου Νικολάου', 0), ('Αγιου Νικολάου', 1), ('Kυριακή', 1),
                 ('Τού Θωμά', 1), ('Ραϊθώ και Σιναΐτου', 0), ('Άγιος Άγιός', 1))
        for text, count in cases:
            with self.subTest(text):
                self.assertEqual(len(mp.spelling_errors(text)), count)

    def test_world_day_words(self):
        texts = mp.read_world_days(mp.WORLD_DAYS_FILE)
        self.assertEqual(mp.world_day_errors(texts), [])
        broken = list(texts)
        broken[265] = broken[265].replace('ου', 'oυ', 1)   # a Latin o
        errors = mp.world_day_errors(broken)
        self.assertEqual(len(errors), 1)
        self.assertIn('world day 265', errors[0])
        self.assertIn('mixes Greek and Latin', errors[0])
        self.assertEqual(len(mp.world_day_errors(texts[:-1])), 1)   # a row the reader missed


if __name__ == '__main__':
    SRC = sys.argv.pop(1)
    unittest.main()
