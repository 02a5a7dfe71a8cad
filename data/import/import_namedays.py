#!/usr/bin/env python3
"""One-off import of the Greek name days (alexstyl/Greek-namedays) into the
readable name tables of data/src/.  Kept for review of how the tables came
about; the build reads only data/src/.

  python3 data/import/import_namedays.py /path/to/alexstyl-greek-namedays
  python3 data/import/import_namedays.py /path/to/alexstyl-greek-namedays movable

Each name is linked to the feast of its date whose title names its saint (a
stem of the name found in the title), else to the first feast of the date.
The known defects of the source are mended here: missing accents, a Latin
letter inside a Greek word, truncated movable variants, duplicates.  Rows
marked K (written for Kalvento) in the tables are kept as they stand.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.join(HERE, '..', 'src')
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools'))
import make_pins as mp  # noqa: E402  the glyph table, the fold, the readers

#=== accent and spelling mends ===
# Names whose accent is not on the first letter, or that need more than an
# accent.  Names without any accent that begin with a vowel get the tonos on
# that vowel (Αννα -> Άννα) by accent_initial() below.
MENDS = {
    'Γερoντιος': 'Γερόντιος', 'Μαρια': 'Μαρία', 'Μιχαηλ': 'Μιχαήλ',
    'Ρωμανος': 'Ρωμανός', 'Νικολετα': 'Νικολέτα', 'Ροζαλια': 'Ροζαλία',
    'Κασσια': 'Κασσία', 'Κασια': 'Κασία', 'Πατριτσα': 'Πατρίτσα',
    'Ανθιμη': 'Ανθίμη', 'Ιακχη': 'Ιάκχη', 'Ανθια': 'Ανθία',
    'Ανθεια': 'Άνθεια', 'Ζωϊτσα': 'Ζωίτσα', 'Βάϊος': 'Βάιος',
    'Βάϊα': 'Βάια', 'Βαία': 'Βαΐα', 'Λάϊος': 'Λάιος', 'Νάϊρχος': 'Νάιρχος',
    'Αθηναίς': 'Αθηναΐς', 'Δεσποινα': 'Δέσποινα',
    'Λώτ': 'Λωτ', 'Λότ': 'Λοτ',   # a monosyllable takes no accent
    # truncated movable variants
    'Λάζο': 'Λάζος', 'Δάφν': 'Δάφνη', 'Πάγκαλο': 'Πάγκαλος',
    'Αλήθει': 'Αλήθεια', 'Θεοχάρη': 'Θεοχάρης', 'Μυροφόρ': 'Μυροφόρα',
    'Βηθεσδ': 'Βηθεσδά', 'Νεφέλ': 'Νεφέλη', 'Στασινό': 'Στασινός',
    'Κορίνο': 'Κορίνος',
}
# Entries that are no names (cut off beyond repair, or not Greek names of
# the day they stand on).
DROP = {'Λαμπροτρίτ', 'Αξί', 'Γιανγκούλα', 'Σέντ', 'Πώλ', 'Κλό', 'Αχμέτ'}

TONOS = {'Α': 'Ά', 'Ε': 'Έ', 'Η': 'Ή', 'Ι': 'Ί', 'Ο': 'Ό', 'Υ': 'Ύ', 'Ω': 'Ώ',
         'α': 'ά', 'ε': 'έ', 'η': 'ή', 'ι': 'ί', 'ο': 'ό', 'υ': 'ύ', 'ω': 'ώ'}
ACCENTED = set('άέήίόύώΐΰΆΈΉΊΌΎΏ')
VOWELS = set('ΑΕΗΙΟΥΩαεηιουω')


def accent_initial(name):
    if any(c in ACCENTED for c in name):
        return name
    if name[0] not in VOWELS:
        return name
    # a diphthong at the start carries the accent on its second letter
    if len(name) > 1 and name[0] in 'ΑΕΟ' and name[1] in 'ιυ':
        return name[0] + TONOS[name[1]] + name[2:]
    return TONOS[name[0]] + name[1:]


def mend(name):
    name = MENDS.get(name, name)
    return accent_initial(name)


#=== linking ===
def folded(text):
    return mp.to_text(mp.search_fold(mp.to_mytext(text)))


def stems(name):
    """Stems of a name as it appears in a genitive title: the folded name
    without its ending (Βασίλειος -> ΒΑΣΙΛ finds ΒΑΣΙΛΕΙΟΥ)."""
    f = folded(name)
    return [f[:max(3, len(f) - 3)]]


def title_word(title, stem):
    """The word of the title that holds the stem, or the whole title."""
    for word in title.split():
        if stem in folded(word):
            return word.strip(',')
    return title


def distinct_word(titles, k):
    """A word of title k found in no other title of the same date."""
    others = [t for i, t in enumerate(titles) if i != k]
    for word in sorted(titles[k].split(), key=len, reverse=True):
        word = word.strip(',')
        if not any(word in t for t in others):
            return word
    return titles[k]


# Groups whose saint the titles name in another word than the name's stem:
# (date, first name of the group) -> the word of their feast.
LINKS = {
    ('30/04', 'Ασημάκης'): 'Αργυρής', ('30/04', 'Ασημίνα'): 'Αργυρής',
    ('30/04', 'Μαλαματή'): 'Αργυρής',
}


def link(group, titles):
    """The word that picks the feast of a group of names among the titles of
    their date: the first title naming one of them, else the first title."""
    for name in group:
        for stem in stems(name):
            for k, title in enumerate(titles):
                if stem in folded(title):
                    word = title_word(title, stem)
                    if sum(word in t for t in titles) == 1:
                        return word
                    return distinct_word(titles, k)
    return distinct_word(titles, 0)


def own_rows(path, columns, source_column):
    if not os.path.exists(path):
        return []
    return [cells for _, cells in mp.read_rows(path, columns)
            if cells[source_column] == 'K']


#=== fixed feasts ===
def import_fixed(base):
    feasts = mp.read_fixed(SRC)
    titles = {}
    for d, m, title in feasts:
        titles.setdefault((d, m), []).append(title)

    data = json.load(open(os.path.join(base, 'recurring_namedays.json'),
                          encoding='utf-8'))['data']
    rows, seen = [], set()
    for entry in data:
        dd, mm = entry['date'].split('/')
        date = (int(dd), int(mm))
        group = [mend(n.strip()) for n in entry['names'] if n.strip() not in DROP]
        if not group:
            continue
        word = LINKS.get((entry['date'], group[0])) or link(group, titles[date])
        for name in group:
            if (name, date) in seen:
                continue
            seen.add((name, date))
            rows.append((date, name, word))

    path = os.path.join(SRC, 'names_fixed.tsv')
    own = own_rows(path, 4, 3)
    rows.sort(key=lambda r: (r[0][1], r[0][0]))
    with open(path, 'w', encoding='utf-8') as f:
        f.write('# Names celebrated on fixed feasts: name, date, a word of the title of\n'
                '# its feast on that date, source (A the alexstyl name days, K written\n'
                '# for Kalvento).\n')
        for (d, m), name, word in rows:
            f.write(f'{name}\t{d:02d}/{m:02d}\t{word}\tA\n')
        for cells in own:
            f.write('\t'.join(cells) + '\n')
    print(f'{len(rows)} imported, {len(own)} own')


#=== movable feasts ===
# The names of All Saints' Sunday that the table takes: names without a saint
# of their own that are borne in Greece today (the source lists 1,089; the
# table holds 308 movable-feast names in all).
ALL_SAINTS = '''
Άδωνις Αθηναΐς Αίας Αίγλη Αίγινα Αινείας Αισχύλος Αίολος Αλκίνοος Αλκμήνη
Αλκυόνη Αμαρυλλίς Αμυγδαλιά Αναξαγόρας Ανακρέων Αριστογείτων Αριστομένης
Αριστόνικος Αριστονίκη Αριστοφάνης Αρίων Αρμονία Αστυάναξ Αυρήλιος Αυρηλία
Βεατρίκη Βελισσάριος Βενετία Βενιζέλος Βιολέτα Βύρωνας Γαία Γανυμήδης
Γιασεμής Γλαύκη Γλαύκος Γκόλφω Γοργίας Δαίδαλος Δάρδανος Δευκαλίων Δημόκριτος
Διαμαντής Διαλεχτή Διόδωρος Διοτίμα Δίων Εβελίνα Εκάβη Εκάτη Έκτωρ Ελβίρα
Εμπεδοκλής Επίκουρος Επίκτητος Ερατοσθένης Ερρίκος Ερωφίλη Ερωτόκριτος
Ευκλείδης Ευριπίδης Ευρυδίκη Ευρώπη Εστία Ευαγόρας Εύδοξος Ευρύκλεια
Ζαφείρης Ζαφειρία Ζαφείριος Ζέφυρος Ηλέκτρα Ήβη Ηρακλείδης Ηράκλειτος
Ηρόδοτος Ησίοδος Ηχώ Ήφαιστος Ίππαρχος Ήρα Θέμις Θέτις Θεσσαλονίκη
Θουκυδίδης Θρασύβουλος Θεόκριτος Ιοκάστη Ιπποκράτης Ιφικράτης Ισαβέλλα Ιώ
Ιλιάδα Κάδμος Καλλίμαχος Καλλικράτης Καλυψώ Καλομοίρα Κανέλλα Κάρολος
Καρολίνα Κασσάνδρα Κλεάνθης Κλέαρχος Κλεισθένης Κλεομένης Κλέων Κίμων Κίρκη
Κυβέλη Κύνθια Λαέρτης Λάσκαρης Λασκαρίνα Λητώ Λορέντζος Λουκρητία Λυγερή
Λυκούργος Λύσανδρος Λυσίας Λύσιππος Μαρούλα Μελέαγρος Μέντωρ Μήδεια Μιαούλης
Μιράντα Μνημοσύνη Μορφέας Μυρτίλος Μύρνα Μάνθος Μάνθα Μέμος Μαρίλια
Ναπολέων Ναυσικά Νεοκλής Νεοπτόλεμος Νηρέας Νικίας Νικόμαχος Νικομήδης Νιόβη
Ξενοφάνης Ξενοκράτης Οδυσσέας Οιδίπους Όθωνας Ορφέας
Παγώνα Παλαιολόγος Παλαμήδης Πανωραία Πάρης Παρμενίδης Περσέας
Πειθώ Πεισίστρατος Πέλοπας Ποθητός Ποθητή Πολυδεύκης Πολύκλειτος Πραξιτέλης
Πρίαμος Πρωταγόρας Πρωτέας Πυθαγόρας Πτολεμαίος Ρέα Ρήγας Ρήνη Ριχάρδος
Ροβέρτος Ροδόλφος Ρολάνδος Σαρπηδών Σεμέλη Σείριος Σίσυφος Σιμωνίδης
Σπήλιος Σταμούλης Στράβων Τάνταλος Τειρεσίας Τιμολέων Τρισεύγενη Υγεία
Υβόννη Υπερίων Φαέθων Φειδίας Φαίδων Φιλοκτήτης Φιλόξενος Φραγκίσκος
Φραγκίσκη Φραντζέσκα Φρασκούλα Φρίξος Φρύνη Χαρίδημος Χαρμίδης Χείρων
Χελιδόνα Χιόνη Χλωρίς Χρύσιππος Ωραία
'''.split()
ALL_SAINTS_ROW = 37


def import_movable(base):
    offset_row = {}
    for row, (value, _title) in enumerate(mp.read_movable(SRC)[:mp.EASTER_ROWS]):
        offset_row[value] = row
    special = json.load(open(os.path.join(base, 'relative_to_easter.json'),
                             encoding='utf-8'))['special']
    rows, seen, all_saints = [], set(), set()
    for entry in special:
        names = [mend(n.strip()) for n in entry['variations'] if n.strip() not in DROP]
        if entry['toEaster'] == 56:
            all_saints = set(names)
            continue
        row = offset_row.get(entry['toEaster'])
        if row is None:
            continue   # Bright Tuesday and Wednesday have no row of their own
        for name in names:
            if (name, row) not in seen:
                seen.add((name, row))
                rows.append((name, row))
    for name in ALL_SAINTS:
        if name not in all_saints:
            sys.exit(f'{name} is not among the All Saints names of the source')
        if (name, ALL_SAINTS_ROW) not in seen:
            seen.add((name, ALL_SAINTS_ROW))
            rows.append((name, ALL_SAINTS_ROW))

    path = os.path.join(SRC, 'names_movable.tsv')
    own = own_rows(path, 3, 2)
    with open(path, 'w', encoding='utf-8') as f:
        f.write('# Names celebrated on movable feasts: name, row of the movable feast,\n'
                '# source (A the alexstyl name days, K written for Kalvento).\n')
        for name, row in rows:
            f.write(f'{name}\t{row}\tA\n')
        for cells in own:
            f.write('\t'.join(cells) + '\n')
    print(f'{len(rows)} movable imported, {len(own)} own')


if __name__ == '__main__':
    if len(sys.argv) == 2:
        import_fixed(sys.argv[1])
    elif len(sys.argv) == 3 and sys.argv[2] == 'movable':
        import_movable(sys.argv[1])
    else:
        sys.exit(__doc__)
