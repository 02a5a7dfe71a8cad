#!/usr/bin/env python3
"""Writes the calendar tables of PINS/ from the readable sources in data/src/
and checks them.

  make_pins.py <data/src folder> <PINS output folder>   generate, then check
  make_pins.py --check <PINS folder>                    check only

Generated: the fourteen table files (raw rows, little-endian 16-bit numbers,
mytext texts ended by 255 inside their row) and the two name catalogues
ONOM_A_M.inp and ONOM_N_V.inp (inp_file form).  The check reads the written
files back and fails (exit status 1, one line per broken rule) on any broken
rule, so a bad table never reaches the program folder.
"""
import os
import re
import shutil
import struct
import sys
import unicodedata

from gruni import read_letters

#=== mytext code table ===
# 0..42: the printable ASCII characters that are not letters; 43..68 A-Z;
# 69..94 a-z; 95..163 the Greek letters of the list GrUni.txt and the fonts
# are made from; 200 line break; 255 end of text.
LETTERS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'data', 'src',
                            'greek_letters.txt')
ASCII_PUNCT = (' ' + ''.join(chr(c) for c in range(33, 48)) + '0123456789'
               + ''.join(chr(c) for c in range(58, 65))
               + ''.join(chr(c) for c in range(91, 97))
               + ''.join(chr(c) for c in range(123, 127)))
GREEK = ''.join(read_letters(LETTERS_FILE))
CODE = {}
for i, ch in enumerate(ASCII_PUNCT):
    CODE[ch] = i
for i in range(26):
    CODE[chr(65 + i)] = 43 + i
    CODE[chr(97 + i)] = 69 + i
for i, ch in enumerate(GREEK):
    CODE[ch] = 95 + i
GLYPH = {code: ch for ch, code in CODE.items()}
END = 255
LINE = 200
LAST_GLYPH = 163

assert len(ASCII_PUNCT) == 43 and len(GREEK) == 69


def to_mytext(text):
    """The glyph codes of a source text; a character without a glyph is an
    error in the source, never silently a space."""
    out = bytearray()
    for ch in text:
        if ch not in CODE:
            raise ValueError(f'no glyph for {ch!r} (U+{ord(ch):04X}) in {text!r}')
        out.append(CODE[ch])
    return bytes(out)


def to_text(glyphs):
    return ''.join(GLYPH.get(g, '?') for g in glyphs)


#=== folds ===
def _search_fold_table():
    t = list(range(256))
    groups = {95: (96, 131, 132), 100: (101, 136, 137), 103: (104, 139, 140),
              106: (107, 108, 109, 142, 143, 144), 115: (116, 150, 151),
              121: (122, 123, 124, 156, 157, 158), 128: (129, 162, 163),
              119: (130,)}
    for to, codes in groups.items():
        for c in codes:
            t[c] = to
    for c in (133, 134, 135, 138, 141):
        t[c] = c - 36
    for c in list(range(145, 150)) + list(range(152, 156)):
        t[c] = c - 35
    for c in (159, 160, 161):
        t[c] = c - 34
    for c in range(69, 95):
        t[c] = c - 26
    return bytes(t)


SEARCH_FOLD = _search_fold_table()


def search_fold(glyphs):
    """The search form of a name: capitals without accents, as the program
    folds a search sample (Greek interface)."""
    return bytes(SEARCH_FOLD[g] for g in glyphs)


def _sort_fold_table():
    t = list(range(256))
    for c in (96, 101, 104, 107, 116, 122, 129, 132, 137, 140, 143, 151, 157, 163):
        t[c] = c - 1
    for c in (108, 123, 144, 158):
        t[c] = c - 2
    for c in (109, 124):
        t[c] = c - 3
    t[130] = 119
    return bytes(t)


SORT_FOLD = _sort_fold_table()


def sort_key(glyphs):
    """The 24-byte name key of the list windows: the first 24 glyphs, accents
    folded away (small letters stay small), zero-padded, compared bytewise."""
    key = bytearray(24)
    for j, g in enumerate(glyphs[:24]):
        if g > LAST_GLYPH:
            break
        key[j] = SORT_FOLD[g]
    return bytes(key)


#=== table layout ===
# The fourteen table files as the program's loader reads them: one row each
# of model/pins_layout.h, which states the layout for both.
LAYOUT_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'model', 'pins_layout.h')
LAYOUT_ROW = re.compile(r'\{"(PIN_\w+\.dat)", (\d+), (\d+), pins_kind::(\w+), (?:nullptr|"PIN_\w+\.dat")\}')


def read_layout(path):
    """(file, row bytes, rows, kind) of every table, in loading order; the
    kinds 'text', 'date' and 'int' (a value or a link)."""
    with open(path, encoding='utf-8') as f:
        rows = LAYOUT_ROW.findall(f.read())
    if len(rows) != 14:
        sys.exit(f'{path}: {len(rows)} tables, expected 14')
    return tuple((name, int(size), int(count), 'int' if kind in ('value', 'link') else kind)
                 for name, size, count, kind in rows)


# file, row bytes, rows, kind
TABLES = read_layout(LAYOUT_FILE)
_LAYOUT = {name: (size, rows) for name, size, rows, _ in TABLES}
TITLE_BYTES, FIXED_ROWS = _LAYOUT['PIN_SEORTES.dat']
MOVABLE_ROWS = _LAYOUT['PIN_KEORTES.dat'][1]
NAME_BYTES, FIXED_NAMES = _LAYOUT['PIN_SONOMA.dat']
MOVABLE_NAMES = _LAYOUT['PIN_KONOMA.dat'][1]
DATED_ROWS = 647
EASTER_ROWS = 38            # rows 0..37 of the movable table are Easter offsets
CROSS_ROW, CROSS_MAX = 12, 43  # the program appends 26 glyphs to this row
TITLE_MAX, NAME_MAX = TITLE_BYTES - 1, NAME_BYTES - 1
MONTH_DAYS = (0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31)

CATALOGUES = ('ONOM_A_M.inp', 'ONOM_N_V.inp')
INP_SIGNATURE = (22111963, 404976, 99, 167330)
MU, NU, OMEGA_ACUTE = 112, 113, 129   # Μ, Ν, Ώ: the catalogues split at Ν


def day_month(day, month):
    return day | (month << 8)


def parse_date(text):
    d, m = text.split('/')
    d, m = int(d), int(m)
    if not (1 <= m <= 12 and 1 <= d <= MONTH_DAYS[m]):
        raise ValueError(f'no such date {text}')
    return d, m


#=== sources ===
class SourceError(Exception):
    pass


def read_rows(path, columns):
    """Tab-separated rows; '#' starts a comment line; empty lines skipped."""
    rows = []
    with open(path, encoding='utf-8') as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line.strip() or line.startswith('#'):
                continue
            cells = line.split('\t')
            if len(cells) != columns:
                raise SourceError(f'{path}:{n}: {len(cells)} columns, expected {columns}')
            rows.append((n, [c.strip() for c in cells]))
    return rows


def read_fixed(src):
    """Fixed feasts: the dated rows in file order, then the further rows."""
    feasts = []
    for name in ('fixed_feasts.tsv', 'fixed_feasts_extra.tsv'):
        path = os.path.join(src, name)
        for n, (date, title) in read_rows(path, 2):
            try:
                d, m = parse_date(date)
            except ValueError as e:
                raise SourceError(f'{path}:{n}: {e}')
            feasts.append((d, m, title))
    return feasts


def read_movable(src):
    path = os.path.join(src, 'movable_feasts.tsv')
    rows = {}
    for n, (row, when, title) in read_rows(path, 3):
        row = int(row)
        if row in rows:
            raise SourceError(f'{path}:{n}: row {row} twice')
        if row < EASTER_ROWS:
            value = int(when)
        else:
            try:
                value = day_month(*parse_date(when))
            except ValueError as e:
                raise SourceError(f'{path}:{n}: {e}')
        rows[row] = (value, title)
    if sorted(rows) != list(range(MOVABLE_ROWS)):
        raise SourceError(f'{path}: rows must be 0..{MOVABLE_ROWS - 1}')
    return [rows[i] for i in range(MOVABLE_ROWS)]


def read_fixed_names(src, feasts):
    """Names of fixed feasts: name, date, a word of its feast's title that
    tells the feast apart from the other feasts of that date, source."""
    path = os.path.join(src, 'names_fixed.tsv')
    by_date = {}
    for i, (d, m, title) in enumerate(feasts):
        by_date.setdefault((d, m), []).append(i)
    names = []
    for n, (name, date, word, _source) in read_rows(path, 4):
        try:
            d, m = parse_date(date)
        except ValueError as e:
            raise SourceError(f'{path}:{n}: {e}')
        rows = [i for i in by_date.get((d, m), []) if word in feasts[i][2]]
        if len(rows) != 1:
            raise SourceError(f'{path}:{n}: "{word}" names {len(rows)} feasts of {date}')
        names.append((name, rows[0]))
    return names


def read_movable_names(src):
    path = os.path.join(src, 'names_movable.tsv')
    return [(name, int(row)) for n, (name, row, _source) in read_rows(path, 3)]


#=== spelling ===
# Monotonic Greek: a word of two or more syllables carries exactly one accent,
# a word of one syllable none; a word is either Greek or Latin, never both.
ACCENTS = set('άέήίόύώΐΰΆΈΉΊΌΎΏ')
SMALL_VOWELS = 'αάεέηήιίϊΐοόυύϋΰωώ'
DIPHTHONGS = {a + b for a in 'αεοηυ' for b in 'ιυίύ'} - {'ηι', 'ηί', 'υυ', 'υύ', 'οη'}


def syllables(word):
    w = word.lower()
    n = i = 0
    while i < len(w):
        if w[i] in SMALL_VOWELS:
            n += 1
            if w[i:i + 2] in DIPHTHONGS:
                i += 1
        i += 1
    return n


def letter_runs(text):
    """The words of a text as runs of letters, Greek or Latin: a blank, a
    digit or any other sign ends a word."""
    return re.findall(r'[^\W\d_]+', text)


def mixes_alphabets(word):
    """A word with both Greek and Latin letters (a Latin "o" in a Greek word
    looks right and breaks every search for it)."""
    return any(ch in GREEK for ch in word) and any(ch.isascii() and ch.isalpha() for ch in word)


def mixed_words(text):
    return [f'"{word}" mixes Greek and Latin letters' for word in letter_runs(text) if mixes_alphabets(word)]


def spelling_errors(text):
    errors = mixed_words(text)
    for word in text.replace(',', ' ').replace('(', ' ').replace(')', ' ').split():
        greek = any(ch in GREEK for ch in word)
        if mixes_alphabets(word):
            continue
        if greek:
            accents = sum(ch in ACCENTS for ch in word)
            if syllables(word) >= 2 and accents != 1:
                errors.append(f'"{word}" has {accents} accents')
            elif syllables(word) < 2 and accents:
                errors.append(f'"{word}" is one syllable and takes no accent')
    return errors


#=== the world days ===
# The world-day texts are part of the program (model/world_days.cpp), not of
# PINS/, but they share its letters: the build checks their words too.
WORLD_DAYS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'model',
                               'world_days.cpp')
WORLD_DAY_ROW = re.compile(r'^\s*\{(?:\d+, \d+|&\w+), "((?:[^"\\]|\\.)*)"\},', re.M)
WORLD_DAY_ROWS = 475


def read_world_days(path):
    """The texts of the world-day rows, in row order."""
    with open(path, encoding='utf-8') as f:
        return WORLD_DAY_ROW.findall(f.read())


def world_day_errors(texts):
    errors = [f'world day {i} {text!r}: {e}' for i, text in enumerate(texts) for e in mixed_words(text)]
    if len(texts) != WORLD_DAY_ROWS:
        errors.append(f'{len(texts)} world-day rows read, expected {WORLD_DAY_ROWS}')
    return errors


#=== review of the titles and names ===
# Every saint a feast title names must be kept on that day by the list of
# saints by day (saints_days.tsv, in English): the name is transliterated
# into Latin letters and its consonants compared with those of the English
# names of the day.  A saint the list lacks on a day where Greek calendars
# keep it stands, after review, in title_exceptions.tsv with the reason.

# Capitalised words of the titles that name no saint: feasts, relics,
# epithets, groups and numbers (ranks and offices are in RANKS and
# BYNAME_LEAD below).
TITLE_WORDS = set("""
    Α' Αββά Άγια Αλύσεως Ανακομιδή Ανάληψη Ανάμνηση Αναργύρων Απόδοση Αποτομή
    Αρχή Αρχιδιακόνου Ασωμάτων Αχειροποιήτου Β' Βασιλέως Βασιλίσσης Γ' Γενέσιον
    Γέννηση Δέκα Δισμυρίων Δυνάμεων Δύο Δώδεκα Ε' Εβδομήκοντα Εγκαίνια Εικόνος
    Εισόδια Εννέα Επάνοδος Επισκόπων Επτά Ευαγγελισμός Ευαγγελιστού Εύρεση
    Ζώνης Θαύμα Θαυματουργού Θεοπατόρων Θεοτόκου Θεοφάνεια Ιαματικού Ιεραρχών
    Ιερομάρτυρος Ιερομαρτύρων Ισαποστόλου Ισαποστόλων Κατάθεση Κεφαλής Κοίμηση
    Κυρίου Μάρτυρος Μαρτύρων Μεγαλομάρτυρος Μεγάλου Μετακομιδή Μεταμόρφωση
    Μετάσταση Μνήμη Νεομάρτυρος Νεομαρτύρων Νέου Νηπίων Ομολογητού Όρει
    Οσιομάρτυρος Παίδων Παναγίας Παραμονή Παρθενομάρτυρος Παρθενομαρτύρων
    Παρθένων Πατέρων Πέντε Περιτομή Προδρόμου Προεόρτια Πρόοδος Προσκύνηση
    Προφήτιδος Σεισμού Σταυρού Σύλληψη Σύναξη Τεσσαράκοντα Τιμίας Τιμίου
    Τριάκοντα Τριών Υπαπαντή Υπεραγίας Ύψωση
""".split())
# Words that start a byname (a place, an office, an epithet): the words
# after them up to the next rank, 'και' or comma name no saint.
BYNAME_LEAD = set("""
    του της των τω τη τοις εν εξ από διά Επισκόπου Αρχιεπισκόπου Αρχιεπισκόπων
    Πατριάρχου Πάπα Πρεσβυτέρου
""".split())
# Words that name a relative or a place of the saint: the words after them
# up to the next 'και' or comma name no saint of the day.
RELATION = set('αδελφής αδελφού γονέων μαθητού μητρός πατρός ενός Μονή Μονής'.split())
# Ranks: the words after them name saints again.
RANKS = set("""
    Αγίου Αγίας Αγίων Οσίου Οσίας Οσίων Προφήτου Αποστόλου Αποστόλων
    Αρχαγγέλου Αρχαγγέλων Δικαίου Δικαίας Δικαίων
""".split())
# Saints whose English name is no transliteration of the Greek one, by the
# start of the Greek name without accents.
TRANSLATED = {'ιακωβ': 'James', 'βικεντ': 'Vincent', 'ποπλ': 'Publius',
              'γερμαν': 'Herman'}
# Greek letters and digraphs in Latin letters, longest first.
GREEK_LATIN = (('ου', 'u'), ('αυ', 'a'), ('ευ', 'e'), ('αι', 'e'), ('ει', 'i'),
               ('οι', 'i'), ('γγ', 'ng'), ('γκ', 'nk'), ('γχ', 'nk'), ('ξ', 'ks'),
               ('ψ', 'ps'), ('θ', 't'), ('χ', 'k'), ('φ', 'f'), ('β', 'b'),
               ('γ', 'g'), ('δ', 'd'), ('ζ', 'z'), ('η', 'i'), ('ι', 'i'),
               ('κ', 'k'), ('λ', 'l'), ('μ', 'm'), ('ν', 'n'),
               ('π', 'p'), ('ρ', 'r'), ('σ', 's'), ('ς', 's'), ('τ', 't'),
               ('υ', 'i'), ('ω', 'o'), ('α', 'a'), ('ε', 'e'), ('ο', 'o'))
ENGLISH_LATIN = (('ph', 'f'), ('th', 't'), ('ch', 'k'), ('kh', 'k'), ('c', 'k'),
                 ('q', 'k'), ('x', 'ks'), ('v', 'b'), ('w', ''), ('y', 'i'),
                 ('j', 'i'), ('h', ''), ('ou', 'u'), ('ae', 'e'), ('oe', 'i'))
# Endings of the genitive (and the nominative) cut off to reach the stem.
GREEK_ENDINGS = ('εως', 'ιδος', 'ους', 'ος', 'ου', 'ας', 'ης', 'ως', 'ων',
                 'α', 'η', 'ο', 'ω', 'ς')


def plain(text):
    """Small letters without accents or diaeresis."""
    return ''.join(c for c in unicodedata.normalize('NFD', text.lower())
                   if not unicodedata.combining(c))


def greek_latin(word, silent_u=False):
    """A Greek word in Latin letters; with silent_u, ου before a vowel is v
    (Σιλουανός: Silvanus), else u (Ιανουάριος: Januarius)."""
    w = plain(word)
    for digraph, letter in (('μπ', 'β'), ('ντ', 'δ'), ('γκ', 'γ')):
        if w.startswith(digraph):       # b, d, g at the start of a word
            w = letter + w[2:]
    if silent_u:
        w = re.sub('ου(?=[αεηιοω])', 'β', w)
    out, i = [], 0
    while i < len(w):
        for greek, latin in GREEK_LATIN:
            if w.startswith(greek, i):
                out.append(latin)
                i += len(greek)
                break
        else:
            i += 1
    return ''.join(out)


def english_latin(word):
    w = re.sub('[^a-z]', '', plain(word))
    for english, latin in ENGLISH_LATIN:
        w = w.replace(english, latin)
    return w


def consonants(latin):
    """The consonant skeleton: vowels dropped, s and z one letter, ng as g,
    doubled letters once."""
    return once(re.sub('[aeiou]', '', latin).replace('z', 's').replace('ng', 'g'))


def greek_stem(word):
    w = plain(word)
    for ending in GREEK_ENDINGS:
        if w.endswith(ending) and len(w) - len(ending) >= 2:
            return w[:-len(ending)]
    return w


def once(latin):
    """Doubled letters once."""
    return re.sub(r'(.)\1+', r'\1', latin)


def same_saint(greek, english_words):
    """Whether a Greek name of a title is one of the English names: the first
    three consonants of its stem agree (all of them when it has fewer), or
    one name begins with the whole of the other."""
    for start, english in TRANSLATED.items():
        if plain(greek).startswith(start) and english in english_words:
            return True
    # the whole word too, for names that keep their ending (Συμεών, Ιωσήφ)
    words = (greek_stem(greek),) + (() if greek.endswith('ς') else (greek,))
    forms = [greek_latin(w, u) for w in words for u in (False, True)]
    for english in english_words:
        el = once(english_latin(english))
        ec = consonants(el)
        if not ec:
            continue
        for gl in forms:
            gl = once(gl)
            gc = consonants(gl)
            if len(gc) >= 3 and ec.startswith(gc[:3]):
                return True
            if len(gc) < 3 and gc in (ec, consonants(re.sub('s$', '', el))):
                return True
            if len(ec) >= 2 and gc.startswith(ec):
                return True
            if min(len(gl), len(el)) >= 3 and (el.startswith(gl) or gl.startswith(el)):
                return True
    return False


def saint_names(title):
    """The words of a title that name saints."""
    names, byname, relation = [], False, False
    for word in re.findall(r"[^\s,]+|,", title):
        if word in (',', 'και'):
            byname = relation = False
        elif word in RELATION:
            relation = True
        elif word in BYNAME_LEAD:
            byname = True
        elif word in RANKS:
            byname = False
        elif (not byname and not relation and word[0] in GREEK and word[0].isupper()
              and word not in TITLE_WORDS):
            names.append(word)
    return names


# Words of the English saints list that are ranks or titles, not names.
ENGLISH_TITLES = set("""
    A Abbess Abbot Apostle Apostles Archbishop Archdeacon Archimandrite Blessed
    Bishop Catholicos Confessor Confessors Deacon Deaconess Elder Emperor
    Empress Equal Evangelist Father Fathers Fool Forefather Great Greatmartyr
    Hermit Hieromartyr Hieromartyrs Holy King Martyr Martyred Martyrs
    Metropolitan Monastic Monk Mother Myrrh New Nun Patriarch Pope Presbyter
    Prince Princess Prophet Prophetess Queen Righteous Saint Saints St Sts
    The Unmercenaries Unmercenary Venerable Virgin Wonderworker
""".split())
# Words after which the rest of a name is a place or a byname.
ENGLISH_BYNAME = {'of', 'the', 'from', 'in', 'at', 'on', 'called', 'known', 'who'}


def english_names(text):
    """The personal names of an entry of the saints list: in each name of it
    (parts split at ';', ',', 'and', '&'), the capitalised words up to the
    first 'of' or 'the', less the ranks."""
    words = []
    for part in re.split(r';|,|&|\band\b', text):
        for w in part.split():
            if w in ENGLISH_BYNAME:
                break
            w = w.strip('.()"\'')
            if w[:1].isupper() and w not in ENGLISH_TITLES:
                words.append(w)
    return words


def read_saints(src):
    """{(day, month): [personal names of the saints of that day]}."""
    days = {}
    for _, (date, _sid, names) in read_rows(os.path.join(src, 'saints_days.tsv'), 3):
        days.setdefault(parse_date(date), []).extend(english_names(names))
    return days


def read_title_exceptions(src):
    """{(day, month, word)}: reviewed saints the list lacks on their day."""
    path = os.path.join(src, 'title_exceptions.tsv')
    return {parse_date(date) + (word,) for _, (date, word, _why) in read_rows(path, 3)}


def title_errors(feasts, saints, exceptions):
    """Saints named by the titles that the list does not keep on that day,
    and exceptions that no title needs."""
    errors, used = [], set()
    for d, m, title in feasts:
        for word in saint_names(title):
            if (d, m, word) in exceptions:
                used.add((d, m, word))
            elif not same_saint(word, saints.get((d, m), [])):
                errors.append(f'{d}/{m} "{title}": no saint "{word}" on that day '
                              f'in saints_days.tsv')
    for d, m, word in sorted(exceptions - used):
        errors.append(f'title_exceptions.tsv: "{word}" on {d}/{m} is in no title '
                      f'or needs no exception')
    return errors


def cut_off_errors(groups):
    """Names cut short: a name that is another name of the tables less its
    last one or two letters, never on a feast with it, while the names beside
    the two are the same family.  groups: the set of names of each feast."""
    where = {}
    for k, names in enumerate(groups):
        for name in names:
            where.setdefault(name, set()).add(k)
    errors = []
    for full in sorted(where):
        for cut in (1, 2):
            short = full[:-cut]
            if short not in where or where[short] & where[full]:
                continue
            beside_short = set().union(*(groups[k] for k in where[short])) - {short}
            beside_full = set().union(*(groups[k] for k in where[full])) - {full}
            if len(beside_short & beside_full) >= 2:
                errors.append(f'"{short}" is "{full}" cut short: the same names '
                              f'stand beside both')
    return errors


#=== building ===
def text_row(text, size):
    glyphs = to_mytext(text)
    if len(glyphs) > size - 1:
        raise SourceError(f'"{text}" has {len(glyphs)} glyphs, at most {size - 1}')
    return glyphs + bytes([END]) + bytes(size - 1 - len(glyphs))


def i16(value):
    return struct.pack('<h', value)


def u16(value):
    return struct.pack('<H', value)


def grouped(names):
    """Names grouped by feast: each feast's names in one run, feasts in row
    order, names of a feast in source order."""
    order = sorted(range(len(names)), key=lambda i: (names[i][1], i))
    return [names[i] for i in order]


def by_name(names):
    """The name tables proper: alphabetical by the name key, then by feast."""
    return sorted(names, key=lambda nf: (sort_key(to_mytext(nf[0])),
                                         to_mytext(nf[0]), nf[1]))


def catalogue_bytes(names):
    body = bytearray()
    for name in names:
        if body:
            body.append(LINE)
        body += to_mytext(name)
    head = struct.pack('<4i', *INP_SIGNATURE) + u16(len(body))
    return head + bytes(body) + bytes([END])


def build(src):
    """All sixteen files as {file name: bytes}."""
    feasts = read_fixed(src)
    movable = read_movable(src)
    fixed_names = read_fixed_names(src, feasts)
    movable_names = read_movable_names(src)
    spelling = [f'{text}: {e}'
                for text in ([t for _, _, t in feasts] + [t for _, t in movable]
                             + [n for n, _ in fixed_names + movable_names])
                for e in spelling_errors(text)]
    spelling += world_day_errors(read_world_days(WORLD_DAYS_FILE))
    if spelling:
        raise SourceError('; '.join(spelling[:20]))
    groups = {}
    for side, names in (('fixed', fixed_names), ('movable', movable_names)):
        for name, feast in names:
            groups.setdefault((side, feast), set()).add(name)
    review = (title_errors(feasts, read_saints(src), read_title_exceptions(src))
              + cut_off_errors(list(groups.values())))
    if review:
        raise SourceError('; '.join(review))
    for what, got, want in (('fixed feasts', len(feasts), FIXED_ROWS),
                            ('fixed-feast names', len(fixed_names), FIXED_NAMES),
                            ('movable-feast names', len(movable_names), MOVABLE_NAMES)):
        if got != want:
            raise SourceError(f'{got} {what}, the table holds {want}')

    out = {}
    out['PIN_SEORTES.dat'] = b''.join(text_row(t, TITLE_BYTES) for _, _, t in feasts)
    out['PIN_SSEE.dat'] = b''.join(u16(day_month(d, m)) for d, m, _ in feasts)
    out['PIN_KEORTES.dat'] = b''.join(text_row(t, TITLE_BYTES) for _, t in movable)
    out['PIN_KSEE.dat'] = b''.join(
        i16(v) if i < EASTER_ROWS else u16(v) for i, (v, _) in enumerate(movable))
    for prefix, link, names in (('S', 'SANTIST', by_name(fixed_names)),
                                ('K', 'KANTIST', by_name(movable_names))):
        rows = [text_row(name, NAME_BYTES) for name, _ in names]
        out[f'PIN_{prefix}ONOMA.dat'] = b''.join(rows)
        out[f'PIN_{link}.dat'] = b''.join(i16(f) for _, f in names)
        out[f'PIN_{prefix}ONOMA_AT.dat'] = b''.join(
            fold_row(r) for r in rows)
    for prefix, names in (('S', fixed_names), ('K', movable_names)):
        g = grouped(names)
        out[f'PIN_{prefix}EORT_{prefix}ONOMA.dat'] = b''.join(text_row(n, NAME_BYTES) for n, _ in g)
        out[f'PIN_{prefix}EORT_AA.dat'] = b''.join(i16(f) for _, f in g)

    distinct = {}
    for name, _ in fixed_names + movable_names:
        distinct[to_mytext(name)] = name
    ordered = sorted(distinct, key=lambda g: (sort_key(g), g))
    first_half = [distinct[g] for g in ordered if SORT_FOLD[g[0]] <= MU]
    second_half = [distinct[g] for g in ordered if SORT_FOLD[g[0]] > MU]
    out['ONOM_A_M.inp'] = catalogue_bytes(first_half)
    out['ONOM_N_V.inp'] = catalogue_bytes(second_half)
    return out


def fold_row(row):
    """Search form of a text row: the glyphs before the 255 folded, the 255
    and the padding behind it unchanged."""
    end = row.index(END)
    return search_fold(row[:end]) + row[end:]


#=== checking ===
def easter_days():
    """Day of the year (1-based) of every Easter from 4 April to 10 May, in a
    common and in a leap year: (doy, year length)."""
    out = []
    for leap in (0, 1):
        april1 = 31 + 28 + leap + 31 + 1
        for doy in range(april1 + 3, april1 + 30 + 10):
            out.append((doy, 365 + leap))
    return out


def split_rows(data, size):
    return [data[i:i + size] for i in range(0, len(data), size)]


def text_of(row):
    """Glyphs of a text row, or None when the row has no 255."""
    return row[:row.index(END)] if END in row else None


def check_catalogue(data, name, errors):
    """Items of one catalogue, or None when its form is broken."""
    if len(data) < 18 or struct.unpack('<4i', data[:16]) != INP_SIGNATURE:
        errors.append(f'{name}: no inp signature')
        return None
    length = struct.unpack('<H', data[16:18])[0]
    body = data[18:]
    if END not in body:
        errors.append(f'{name}: text does not end with 255')
        return None
    text = body[:body.index(END)]
    if len(text) != length:
        errors.append(f'{name}: length field {length}, text has {len(text)} bytes')
    if body.index(END) != len(body) - 1:
        errors.append(f'{name}: bytes after the closing 255')
    items = bytes(text).split(bytes([LINE]))
    for item in items:
        if not item:
            errors.append(f'{name}: empty item')
        elif max(item) > LAST_GLYPH:
            errors.append(f'{name}: item {to_text(item)!r} has codes above {LAST_GLYPH}')
        elif len(item) > NAME_MAX:
            errors.append(f'{name}: item {to_text(item)!r} longer than {NAME_MAX}')
    return items


def check(folder):
    """Every rule of the tables; returns the list of broken rules."""
    errors = []
    data = {}
    for fname, size, rows, _ in TABLES:
        path = os.path.join(folder, fname)
        try:
            with open(path, 'rb') as f:
                data[fname] = f.read()
        except OSError as e:
            errors.append(f'{fname}: {e.strerror}')
            continue
        if len(data[fname]) != size * rows:
            errors.append(f'{fname}: {len(data[fname])} bytes, expected {size * rows}')
    if errors:
        return errors

    texts = {}
    for fname, size, rows, kind in TABLES:
        if kind != 'text':
            continue
        limit = size - 1
        out = []
        for i, row in enumerate(split_rows(data[fname], size)):
            t = text_of(row)
            if t is None:
                errors.append(f'{fname} row {i}: no 255 inside the row')
            elif not t:
                errors.append(f'{fname} row {i}: empty text')
            elif max(t) > LAST_GLYPH:
                errors.append(f'{fname} row {i}: glyph code {max(t)} above {LAST_GLYPH}')
            elif len(t) > limit:
                errors.append(f'{fname} row {i}: {len(t)} glyphs, at most {limit}')
            out.append(t)
        texts[fname] = out
    ints = {fname: [v[0] for v in struct.iter_unpack('<h', data[fname])]
            for fname, _, _, kind in TABLES if kind == 'int'}
    dates = [struct.unpack('<BB', r) for r in split_rows(data['PIN_SSEE.dat'], 2)]

    # fixed feasts: valid dates, rows 0..646 in date order, every day covered
    keys = []
    for i, (d, m) in enumerate(dates):
        if not (1 <= m <= 12 and 1 <= d <= MONTH_DAYS[m]):
            errors.append(f'PIN_SSEE.dat row {i}: no such date {d}/{m}')
        keys.append((m, d))
    for i in range(1, DATED_ROWS):
        if keys[i] < keys[i - 1]:
            errors.append(f'PIN_SSEE.dat row {i}: {keys[i][1]}/{keys[i][0]} '
                          f'before the date of row {i - 1}')
    for m in range(1, 13):
        for d in range(1, MONTH_DAYS[m] + 1):
            if (m, d) not in keys:
                errors.append(f'no fixed feast on {d}/{m}')
    seen = set()
    for i, t in enumerate(texts['PIN_SEORTES.dat']):
        if t is not None and (keys[i], t) in seen:
            errors.append(f'PIN_SEORTES.dat row {i}: the same feast twice on one date')
        seen.add((keys[i], t))

    # movable feasts: the row the program extends, offsets inside the year
    cross = texts['PIN_KEORTES.dat'][CROSS_ROW]
    if cross is not None and len(cross) > CROSS_MAX:
        errors.append(f'PIN_KEORTES.dat row {CROSS_ROW}: {len(cross)} glyphs, '
                      f'at most {CROSS_MAX} before the program\'s extension')
    ksee = ints['PIN_KSEE.dat']
    for i in range(EASTER_ROWS):
        for doy, year in easter_days():
            if not 1 <= doy + ksee[i] <= year:
                errors.append(f'PIN_KSEE.dat row {i}: offset {ksee[i]} leaves the '
                              f'year for Easter on day {doy}')
                break
    d, m = ksee[42] & 255, (ksee[42] >> 8) & 255
    if not (1 <= m <= 12 and 1 <= d <= MONTH_DAYS[m]):
        errors.append(f'PIN_KSEE.dat row 42: no such date {d}/{m}')

    # names: links, search forms, grouped runs, the same names in both orders
    for names, link, folded, grouped_names, grouped_link, rows in (
            ('PIN_SONOMA.dat', 'PIN_SANTIST.dat', 'PIN_SONOMA_AT.dat',
             'PIN_SEORT_SONOMA.dat', 'PIN_SEORT_AA.dat', FIXED_ROWS),
            ('PIN_KONOMA.dat', 'PIN_KANTIST.dat', 'PIN_KONOMA_AT.dat',
             'PIN_KEORT_KONOMA.dat', 'PIN_KEORT_AA.dat', MOVABLE_ROWS)):
        for fname in (link, grouped_link):
            for i, v in enumerate(ints[fname]):
                if not 0 <= v < rows:
                    errors.append(f'{fname} row {i}: link {v} outside 0..{rows - 1}')
        for i, (t, f) in enumerate(zip(texts[names], texts[folded])):
            if t is not None and f is not None and f != search_fold(t):
                errors.append(f'{folded} row {i}: not the search form of '
                              f'{to_text(t)!r}')
        runs, last = set(), None
        for i, v in enumerate(ints[grouped_link]):
            if v != last and v in runs:
                errors.append(f'{grouped_link} row {i}: feast {v} in a second run')
            runs.add(v)
            last = v
        pairs = sorted(zip(texts[names], ints[link]), key=repr)
        gpairs = sorted(zip(texts[grouped_names], ints[grouped_link]), key=repr)
        if pairs != gpairs:
            errors.append(f'{grouped_names}: not the names and feasts of {names}')
        if len(set(pairs)) != len(pairs):
            errors.append(f'{names}: a name twice on the same feast')

    # catalogues: every distinct name in exactly one, once, in order
    all_names = {t for t in texts['PIN_SONOMA.dat'] + texts['PIN_KONOMA.dat']
                 if t is not None}
    found = {}
    for cname, low, high in ((CATALOGUES[0], 95, MU), (CATALOGUES[1], NU, OMEGA_ACUTE)):
        try:
            with open(os.path.join(folder, cname), 'rb') as f:
                cdata = f.read()
        except OSError as e:
            errors.append(f'{cname}: {e.strerror}')
            continue
        items = check_catalogue(cdata, cname, errors)
        if items is None:
            continue
        for k, item in enumerate(items):
            if not item:
                continue
            found.setdefault(item, []).append(cname)
            if not low <= SORT_FOLD[item[0]] <= high:
                errors.append(f'{cname}: {to_text(item)!r} does not belong here')
            if k and items[k - 1] and sort_key(items[k - 1]) > sort_key(item):
                errors.append(f'{cname}: {to_text(item)!r} out of alphabetical order')
    for name in sorted(all_names):
        if len(found.get(name, [])) != 1:
            errors.append(f'name {to_text(name)!r} in {len(found.get(name, []))} '
                          f'catalogue entries')
    for name in sorted(set(found) - all_names):
        errors.append(f'catalogue name {to_text(name)!r} is in no name table')
    return errors


#=== entry ===
def write_checked(files, out_dir):
    """Writes the files into a scratch folder beside out_dir, checks them
    there and moves them into out_dir only when every rule holds, so a failed
    build leaves no table behind that a later build would take as done."""
    scratch = out_dir.rstrip('/') + '.new'
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    for fname, content in files.items():
        with open(os.path.join(scratch, fname), 'wb') as f:
            f.write(content)
    errors = check(scratch)
    if not errors:
        os.makedirs(out_dir, exist_ok=True)
        for fname in files:
            os.replace(os.path.join(scratch, fname), os.path.join(out_dir, fname))
    shutil.rmtree(scratch, ignore_errors=True)
    return errors


def main(argv):
    if len(argv) == 3 and argv[1] == '--check':
        errors = check(argv[2])
    elif len(argv) == 3:
        try:
            files = build(argv[1])
        except (SourceError, ValueError) as e:
            print(f'make_pins: {e}', file=sys.stderr)
            return 1
        errors = write_checked(files, argv[2])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for e in errors[:200]:
        print(f'make_pins: {e}', file=sys.stderr)
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
