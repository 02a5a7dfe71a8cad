#!/usr/bin/env bash
# The command line, run as the test user with no display (DISPLAY and
# SDL_VIDEODRIVER unset): --help and --version; --day, the day as the panel
# shows it with the user's reminders; --ics, read by three independent
# iCalendar readers of Debian's (python3-icalendar, python3-vobject and
# calcurse's import): Easter and its feasts on their days in several years,
# the names of 21 May and the feasts of 15 August whole in Greek, the
# reminders with their alarms, a second export the same but for DTSTAMP.
# A reminder's text edited: khal, which keeps the UIDs it imports, has its
# event updated by the next export, not doubled.
# Bad input: status 2, one line, nothing written; a FILE that cannot be
# written (a read-only folder, a folder in its place, a full disk): status
# 1, one line, no FILE and no temporary file, an older FILE untouched. And
# beside a running window, which holds the run lock: both commands run and
# the settings folder stays byte for byte as it was. -o FILE with reminders
# that could not be read whole: status 1, one line, FILE as it was. An
# export that another program's file followed at its name (NFS, a rename
# whose reply was lost): beside FILE, told on standard error, status 1. The
# reason a FILE could not be written, from errno (a sticky folder's EPERM,
# another user's file), and "read-only" only for a file its owner may not
# write. A link at FILE followed whether or not its target is there, and
# the sticky folder's owner's link, but not another user's link in a sticky
# folder, a loop or a missing folder. No FILE in the settings folder, by
# any path. FILE a device or a pipe, as `sort -o` writes one: the export
# goes there directly; `-o -` is standard output. An export stopped by
# SIGINT, SIGTERM or SIGHUP: FILE as it was, no temporary file, and the
# status of death by that signal.
source "$(dirname "$0")/lib.sh"
need_test_user

py=/usr/bin/python3   # Debian's, with the readers' modules
for module in icalendar vobject; do
  if ! "$py" -c "import $module" 2>/dev/null; then
    echo "SKIP: python3-$module is not installed"
    exit "$SKIPPED"
  fi
done
if ! command -v calcurse >/dev/null; then
  echo "SKIP: calcurse is not installed"
  exit "$SKIPPED"
fi

full="$work/full"
read_only_file="$work/cli/words/mounted.ics"
second_home="$work/second_home"
on_exit 'umount -l "$full" 2>/dev/null; umount -l "$read_only_file" 2>/dev/null; umount -l "$second_home" 2>/dev/null'

# The folder the commands run in, the test user's.
cli_dir="$work/cli"
mkdir -m 755 "$cli_dir"
chown "$tuser:" "$cli_dir"

# run_cli ARGS...: the program as the test user, in $cli_dir, with neither
# DISPLAY nor SDL_VIDEODRIVER; standard output in $work/out, standard error
# in $work/err, the status in cli_status.
run_cli() {
  : >"$work/out"
  : >"$work/err"
  chmod 666 "$work/out" "$work/err"
  cli_status=0
  (cd "$cli_dir" && setpriv --reuid="$tuser" --regid="$tuser" --init-groups \
    env -i LANG=C.UTF-8 PATH=/usr/bin:/bin \
    ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
    ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} ${extra_env:-} "${program:-$program_dir/kalvento}" "$@" \
    </dev/null >"$work/out" 2>"$work/err" 9>&-) || cli_status=$?
}
err_lines() { wc -l <"$work/err"; }

# The reminders: a birthday on 3 May with three days' notice, a dinner on
# Easter (movable row 23) with two, and a day on 29 February with none.
write_reminders() {
  mkdir -p "$settings"
  "$py" - "$program_dir/GrUni.txt" "$settings/UserToDo.dat" <<'EOF'
import struct, sys
keys = (" !\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`{|}~"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
letters = open(sys.argv[1], 'rb').read()[:138]
def glyphs(text):
    out = bytearray()
    for ch in text:
        if ch in keys:
            out.append(keys.index(ch))
        else:
            pair = ch.encode('utf-8')
            out.append(95 + [letters[i:i + 2] for i in range(0, 138, 2)].index(pair))
    return bytes(out + b'\xff').ljust(70, b'\0')
def record(kind, row, day, month, first, text, feast, notice):
    return struct.pack('<hhHH70s70sh', kind, row, day | month << 8, first, glyphs(text), glyphs(feast), notice)
records = [record(0, 0, 3, 5, 2020, 'Γενέθλια Νίκου, με τούρτα', '', 3),
           record(1, 23, 12, 4, 2020, 'Πασχαλινό τραπέζι', 'Άγιο Πάσχα - Η Ανάσταση του Κυρίου', 2),
           record(0, 0, 29, 2, 2020, 'Δίσεκτη επέτειος', '', 0)]
open(sys.argv[2], 'wb').write(struct.pack('<h', len(records)) + b''.join(records))
EOF
  chown -R "$tuser:" "$settings"
}
write_reminders

#=== --help and --version ===
run_cli --help
check_eq "--help: status" "$cli_status" 0
for want in "Usage: kalvento" "Χρήση: kalvento" "--ics [YEAR|YEAR-YEAR] [-o FILE]" "--day [YYYY-MM-DD]" "--help" "--version"; do
  check_eq "--help tells [$want]" "$(grep -cF -- "$want" "$work/out")" 1
done
check_eq "--help tells -o's other forms and '-' in English and Greek" \
  "$(grep -cF -- "-oFILE, --output FILE" "$work/out") $(grep -cF -- "'-'" "$work/out")" "2 2"
check_eq "--help: nothing on standard error" "$(err_lines)" 0
run_cli --version
check_eq "--version" "$(cat "$work/out") $cli_status" \
  "kalvento $(sed -n 's/^#define KALV_VERSION "\(.*\)"$/\1/p' "$build/generated/version.h") 0"

#=== bad input ===
while IFS='|' read -r args line; do
  # shellcheck disable=SC2086
  run_cli $args
  check_eq "'$args': status" "$cli_status" 2
  check_eq "'$args': the first line" "$(head -1 "$work/err")" "$line"
  check_eq "'$args': nothing on standard output, no file" "$(wc -c <"$work/out") $(ls -A "$cli_dir")" "0 "
done <<'EOF'
--bogus|kalvento: unrecognized option '--bogus'
--ics 1999 -o x.ics|kalvento: the year 1999 is outside 2000-2500
--ics 2027-2501 -o x.ics|kalvento: the year 2501 is outside 2000-2500
--ics 2029-2027 -o x.ics|kalvento: the span '2029-2027' is written backwards
--day 2027-02-30|kalvento: the date 2027-02-30 does not exist
--day 1999-12-31|kalvento: the date 1999-12-31 is outside the years 2000-2500
--day -o x.ics|kalvento: '-o FILE' goes with --ics
EOF
run_cli --bogus
check_eq "an unknown option points to --help" "$(cat "$work/err")" \
  "kalvento: unrecognized option '--bogus'"$'\n'"Try 'kalvento --help' for more information."

#=== --day ===
run_cli --day 2027-05-03
check_eq "--day 2027-05-03: status" "$cli_status" 0
day=$(cat "$work/out")
check_eq "--day: its first line" "$(head -1 <<<"$day")" "Δευτέρα , 03-05-2027"
for want in "Ανατ. Ηλίου" "Σελήνη" "- ΠΡΟΣΩΠΙΚΕΣ ΕΤΗΣΙΕΣ/ΠΑΓΙΕΣ ΥΠΟΜΝΗΣΕΙΣ" ">> Γενέθλια Νίκου, με τούρτα"; do
  check_eq "--day 2027-05-03 has [$want]" "$(grep -cF -- "$want" <<<"$day")" 1
done
run_cli --day 2027-04-30
check_eq "--day: the warning three days before" "$(grep -cF "Σε 3 ημέρες :  Γενέθλια Νίκου" "$work/out")" 1
fake_today "2027-08-15 12:00:00"
run_cli --day
extra_env=
check_eq "--day: today by default" "$(head -1 "$work/out") $cli_status" "Κυριακή , 15-08-2027 0"
check_eq "--day: today's feast" "$(grep -c '^- Κοίμηση της Θεοτόκου$' "$work/out")" 1

#=== the arguments as GNU programs read them, and standard output's faults ===
# stdout_to full|closed|head PROGRAM ARGS...: PROGRAM with its standard
# output on /dev/full, closed, or into `head -1`, whose status it ends with.
cat >"$work/stdout_to" <<'EOF'
#!/bin/bash
how=$1
shift
case $how in
  full) exec "$@" >/dev/full ;;
  closed) exec "$@" >&- ;;
  head) "$@" | head -1; exit "${PIPESTATUS[0]}" ;;
esac
EOF
chmod 755 "$work/stdout_to"
program="$work/stdout_to" run_cli head "$program_dir/kalvento" --ics 2000-2500
check_eq "a reader that closes early: ended by SIGPIPE (128+13), silently" \
  "$cli_status $(err_lines) $(tr -d '\r' <"$work/out")" "141 0 BEGIN:VCALENDAR"
for how in "full|No space left on device" "closed|Bad file descriptor"; do
  for args in --version --help "--day 2027-05-03" "--ics 2027"; do
    # shellcheck disable=SC2086
    program="$work/stdout_to" run_cli "${how%%|*}" "$program_dir/kalvento" $args
    check_eq "'$args', standard output ${how%%|*}: status 1, one line" \
      "$cli_status $(cat "$work/err")" "1 kalvento: standard output: ${how#*|}"
  done
done
# NFS tells at the close of a write the server refused (nfs_flock.c): the
# close of standard output is the command's last write, and it is checked.
lock_as_on_nfs
extra_env+=" NFS_CLOSE_FAILS=1"
for args in --version --help "--day 2027-05-03" "--ics 2027"; do
  # shellcheck disable=SC2086
  run_cli $args
  check_eq "'$args', standard output failing at its close: status 1, one line" \
    "$cli_status $(cat "$work/err")" "1 kalvento: standard output: Input/output error"
done
extra_env=
# What the user typed is quoted in the lines, as ls and date quote it: no
# byte of it reaches the terminal (a title set, the screen cleared), and
# the line stays one line. quoted WHAT WANT ARGS...: status and the first
# line WANT, no control byte but the lines' ends.
quoted() {
  run_cli "${@:3}"
  check_eq "$1: status, the line" "$cli_status $(head -1 "$work/err")" "$2"
  check_eq "$1: no control byte" "$(tr -d '\n' <"$work/err" | LC_ALL=C tr -dc '\000-\037\177' | wc -c)" 0
}
quoted "an unknown option" "2 kalvento: unrecognized option '--x\\033]0;PWNED\\a'" $'--x\e]0;PWNED\a'
quoted "an unknown short option" "2 kalvento: invalid option -- '\\033'" $'-\e'
quoted "--day's value" "2 kalvento: '\\033[2J' is not a date (YYYY-MM-DD)" --day $'\e[2J'
quoted "--ics's value" "2 kalvento: '2027\\302\\233' is not a year or a span of years (YEAR-YEAR)" --ics $'2027\xc2\x9b'
quoted "an extra operand" "2 kalvento: extra operand 'a\\nb'" --ics 2027 $'a\nb'
quoted "FILE" "1 kalvento: cannot write 'no\\033]0;x\\a/x.ics': No such file or directory" --ics 2027 -o $'no\e]0;x\a/x.ics'
quoted "Greek, which stays" "2 kalvento: extra operand 'Καλή χρονιά'" 'Καλή χρονιά'
# A program folder whose name holds a control byte, with its GrUni.txt gone.
odd=$'odd\e[2Jfolder'
copy_program "$work/$odd"
rm "$work/$odd/GrUni.txt"
program="$work/$odd/kalvento" quoted "a path of the program folder's" \
  "1 kalvento: cannot read '$work/odd\\033[2Jfolder/GrUni.txt'" --day 2027-05-03
rm -rf "${work:?}/$odd"
# A user's POSIXLY_CORRECT changes nothing: the value before its option.
extra_env="POSIXLY_CORRECT=1" run_cli 2027-05-03 --day
check_eq "POSIXLY_CORRECT, '2027-05-03 --day': status, the day" "$cli_status $(head -1 "$work/out")" \
  "0 Δευτέρα , 03-05-2027"
# A fault of the options' form: the line and the hint, status 2, nothing done.
run_cli --ics 2027 -o x.ics extra
check_eq "'--ics 2027 -o x.ics extra': status 2, the line and the hint, no file" \
  "$cli_status $(cat "$work/err") $(wc -c <"$work/out") $(ls -A "$cli_dir")" \
  "2 kalvento: extra operand 'extra'"$'\n'"Try 'kalvento --help' for more information. 0 "
run_cli --ics=2027 -ox.ics --
check_eq "'--ics=2027 -ox.ics --': status 0, the file" "$cli_status $(err_lines) $(ls -A "$cli_dir")" "0 0 x.ics"
rm -f "$cli_dir/x.ics"
# Today outside 2000-2500 with no year or date given: one line, nothing read.
for now in "1999-12-31 12:00:00" "2501-01-01 12:00:00"; do
  fake_today "$now"
  for args in --ics --day; do
    run_cli $args
    check_eq "$args on ${now%% *}: status 2, one line, nothing out" \
      "$cli_status $(cat "$work/err") $(wc -c <"$work/out")" \
      "2 kalvento: today is outside the years 2000-2500: give a date or years 0"
  done
done
extra_env=

#=== --ics and three readers ===
run_cli --ics 2024-2027
check_eq "--ics: status, standard error" "$cli_status $(err_lines)" "0 0"
cp "$work/out" "$work/export.ics"
chmod 644 "$work/export.ics"
# The export's own rules: CRLF line ends, no line over 75 octets.
check_eq "every line ends in CRLF" "$(grep -vc $'\r$' "$work/export.ics")" 0
check_eq "no line over 75 octets" "$(LC_ALL=C awk '{ sub(/\r$/, "") } length($0) > 75' "$work/export.ics" | wc -l)" 0

# A second export a day later: the same bytes but for DTSTAMP.
fake_today "$(date -d tomorrow '+%Y-%m-%d %H:%M:%S')"
run_cli --ics 2024-2027 -o again.ics
extra_env=
check_eq "-o FILE: status, standard error" "$cli_status $(err_lines)" "0 0"
check_eq "a second export is the same but for DTSTAMP" \
  "$(cmp <(grep -v '^DTSTAMP:' "$work/export.ics") <(grep -v '^DTSTAMP:' "$cli_dir/again.ics") && echo same)" same
check_eq "... and its DTSTAMP differs" \
  "$(cmp -s <(grep '^DTSTAMP:' "$work/export.ics") <(grep '^DTSTAMP:' "$cli_dir/again.ics") || echo differs)" differs
check_eq "-o FILE: nothing left beside it" "$(ls -A "$cli_dir")" again.ics
rm -f "$cli_dir/again.ics"

# Each reader's events by day: "date|category|summary|description|alarm".
cat >"$work/readers.py" <<'EOF'
import sys, datetime, icalendar, vobject
path, reader = sys.argv[1], sys.argv[2]
data = open(path, 'rb').read()
rows = []
def day(d):
    return d.strftime('%Y-%m-%d')
if reader == 'icalendar':
    for e in icalendar.Calendar.from_ical(data).walk('VEVENT'):
        alarms = [str(-a.get('TRIGGER').dt.days) for a in e.walk('VALARM')]
        start, end = e.decoded('DTSTART'), e.decoded('DTEND')
        assert not isinstance(start, datetime.datetime) and end - start == datetime.timedelta(days=1), e
        rows.append((day(start), str(e.get('CATEGORIES').cats[0]) if hasattr(e.get('CATEGORIES'), 'cats')
                     else str(e.get('CATEGORIES')), str(e.get('SUMMARY')), str(e.get('DESCRIPTION', '')),
                     ','.join(alarms), str(e.get('RRULE', '')) and 'yearly'))
else:
    for e in vobject.readOne(data.decode('utf-8')).vevent_list:
        alarms = [str(-a.trigger.value.days) for a in getattr(e, 'valarm_list', [])]
        start = e.dtstart.value
        assert e.dtend.value - start == datetime.timedelta(days=1), e
        rows.append((day(start), ','.join(e.categories.value), e.summary.value,
                     e.description.value if hasattr(e, 'description') else '', ','.join(alarms),
                     'yearly' if hasattr(e, 'rrule') else ''))
for r in rows:
    print('|'.join(x.replace('\n', '\\n') for x in r))
EOF
easters="2024-05-05 2025-04-20 2026-04-12 2027-05-02"
for reader in icalendar vobject; do
  if ! "$py" "$work/readers.py" "$work/export.ics" "$reader" >"$work/$reader.txt" 2>"$work/$reader.err"; then
    fail "$reader could not read the export: $(tail -3 "$work/$reader.err")"
    continue
  fi
  check_eq "$reader: warnings" "$(cat "$work/$reader.err")" ""
  events() { grep -c "^[^|]*|$1|" "$work/$reader.txt" || true; }
  echo "$reader read: $(wc -l <"$work/$reader.txt") events, $(events 'Εορτές') feasts, $(events 'Ονομαστικές εορτές') names," \
    "$(events 'Παγκόσμιες ημέρες') world days, $(events 'Υπομνήσεις') reminders"
  check_eq "$reader: a feasts event each day of the four years" "$(events 'Εορτές')" $((366 + 365 + 365 + 365))
  for easter in $easters; do
    year=${easter%%-*}
    feasts_of() { grep "^$(date -d "$easter $1 days" +%F)|Εορτές|" "$work/$reader.txt"; }
    check_eq "$reader: Easter $year" "$(feasts_of 0 | grep -c 'Άγιο Πάσχα - Η Ανάσταση του Κυρίου')" 1
    check_eq "$reader: Palm Sunday $year" "$(feasts_of -7 | grep -c 'Κυριακή των Βαΐων')" 1
    check_eq "$reader: Ascension $year" "$(feasts_of 39 | grep -c 'Ανάληψη του Κυρίου')" 1
    check_eq "$reader: Pentecost $year" "$(feasts_of 49 | grep -c 'Κυριακή της Πεντηκοστής')" 1
    check_eq "$reader: the Easter reminder $year, two days' notice" \
      "$(grep -c "^$easter|Υπομνήσεις|Πασχαλινό τραπέζι|Άγιο Πάσχα - Η Ανάσταση του Κυρίου|2|$" "$work/$reader.txt")" 1
    check_eq "$reader: the names of 21 May $year" \
      "$(grep "^$year-05-21|Ονομαστικές εορτές|" "$work/$reader.txt" | grep 'Κωνσταντίνος,' | grep -c 'Ελένη,')" 1
    check_eq "$reader: the feasts of 15 August $year" \
      "$(grep -c "^$year-08-15|Εορτές|Κοίμηση της Θεοτόκου|Κοίμηση της Θεοτόκου|" "$work/$reader.txt")" 1
  done
  check_eq "$reader: the birthday, yearly from the span's start, three days' notice" \
    "$(grep '|Υπομνήσεις|Γενέθλια' "$work/$reader.txt")" "2024-05-03|Υπομνήσεις|Γενέθλια Νίκου, με τούρτα||3|yearly"
  check_eq "$reader: 29 February in each year, on the 28th in a common one" \
    "$(grep '|Υπομνήσεις|Δίσεκτη' "$work/$reader.txt" | cut -d'|' -f1,5,6 | tr '\n' ' ')" \
    "2024-02-29|| 2025-02-28|| 2026-02-28|| 2027-02-28|| "
done
check_eq "the two libraries read the same events" "$(cmp -s "$work/icalendar.txt" "$work/vobject.txt" && echo same)" same

# calcurse, a calendar program: the import takes every event, and its days
# show them, the yearly birthday past the span too.
mkdir "$work/calcurse"
calcurse -D "$work/calcurse" -i "$work/export.ics" >"$work/calcurse.log" 2>&1
vevents=$(grep -c '^BEGIN:VEVENT' "$work/export.ics")
echo "calcurse: $(grep 'events' "$work/calcurse.log")"
check_eq "calcurse imports every event, skips none" \
  "$(grep -o '[0-9]* events / [0-9]* todos / [0-9]* skipped' "$work/calcurse.log")" "$vevents events / 0 todos / 0 skipped"
on_day() { calcurse -D "$work/calcurse" -Q --from "$1" --days 1 2>&1; }
check_eq "calcurse: the Easter reminder of 2027" "$(on_day 05/02/2027 | grep -c 'Πασχαλινό τραπέζι')" 1
check_eq "calcurse: the Easter reminder of 2025" "$(on_day 04/20/2025 | grep -c 'Πασχαλινό τραπέζι')" 1
check_eq "calcurse: 15 August 2026" "$(on_day 08/15/2026 | grep -c 'Κοίμηση της Θεοτόκου')" 1
check_eq "calcurse: the names of 21 May 2025" "$(on_day 05/21/2025 | grep 'Κωνσταντίνος,' | grep -c 'Ελένη,')" 1
check_eq "calcurse: the yearly birthday in 2031" "$(on_day 05/03/2031 | grep -c 'Γενέθλια Νίκου, με τούρτα')" 1

#=== a reminder edited, imported again into khal ===
# khal keeps the UIDs it imports: with a reminder's text fixed, the next
# export imported over the first updates that reminder's event rather than
# adding a second. The reminders' events of a year's export are imported,
# not its 975 events of days: khal syncs each event to a file of its own,
# and a whole year takes it 9 s on a busy disk.
if command -v khal >/dev/null; then
  k="$work/khal"
  mkdir -p "$k/calendar"
  cat >"$k/khal.conf" <<EOF
[calendars]
[[kalvento]]
path = $k/calendar
[sqlite]
path = $k/khal.db
[locale]
local_timezone = Europe/Athens
default_timezone = Europe/Athens
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
EOF
  khal_run() { HOME=$k LANG=C.UTF-8 khal -c "$k/khal.conf" "$@"; }
  # import_reminders: the export of 2027, its reminders' events imported.
  import_reminders() {
    run_cli --ics 2027
    "$py" - "$work/out" "$k/reminders.ics" <<'EOF'
import sys
text = open(sys.argv[1], encoding='utf-8', newline='').read()
head, *events = text.removesuffix('END:VCALENDAR\r\n').split('BEGIN:VEVENT\r\n')
kept = ''.join('BEGIN:VEVENT\r\n' + e for e in events if 'CATEGORIES:Υπομνήσεις\r\n' in e)
open(sys.argv[2], 'w', encoding='utf-8', newline='').write(head + kept + 'END:VCALENDAR\r\n')
EOF
    khal_run import --batch -a kalvento "$k/reminders.ics" >"$k/import.log" 2>&1 ||
      fail "khal import: $(tail -3 "$k/import.log")"
  }
  in_khal() { khal_run list --format '{start-date}|{title}' --day-format '' 2027-01-01 365d 2>&1 | sort | tr '\n' ' '; }
  import_reminders
  check_eq "khal: the reminders imported" "$(in_khal)" \
    "2027-02-28|Δίσεκτη επέτειος 2027-05-02|Πασχαλινό τραπέζι 2027-05-03|Γενέθλια Νίκου, με τούρτα "
  # The birthday's text gets a '!' (glyph 1) in its record, which stays
  # where it was, as the editor leaves it.
  "$py" - "$settings/UserToDo.dat" <<'EOF'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
end = data.index(0xff, 2 + 8)   # the first record's text, after the count and four 16-bit fields
data[end:end + 2] = bytes([1, 0xff])
open(sys.argv[1], 'r+b').write(data)
EOF
  import_reminders
  check_eq "khal: the edited reminder's event updated, not doubled" "$(in_khal)" \
    "2027-02-28|Δίσεκτη επέτειος 2027-05-02|Πασχαλινό τραπέζι 2027-05-03|Γενέθλια Νίκου, με τούρτα! "
  check_eq "khal: three events in its calendar" "$(find "$k/calendar" -name '*.ics' | wc -l)" 3
  write_reminders
else
  echo "SKIP: khal is not installed: no import into a calendar"
fi

#=== a FILE that cannot be written ===
# told WHAT: status 1, one line naming FILE, nothing on standard output.
told() {
  check_eq "$1: status" "$cli_status" 1
  check_eq "$1: one line" "$(err_lines) $(grep -c "^kalvento: cannot write .*$2" "$work/err")" "1 1"
  check_eq "$1: nothing on standard output" "$(wc -c <"$work/out")" 0
}
mkdir -m 555 "$cli_dir/read-only"
chown "$tuser:" "$cli_dir/read-only"
run_cli --ics 2027 -o read-only/x.ics
told "a read-only folder" "read-only/x.ics"
check_eq "a read-only folder: nothing made in it" "$(ls -A "$cli_dir/read-only")" ""
mkdir -p "$cli_dir/taken/x.ics"
chown -R "$tuser:" "$cli_dir/taken"
run_cli --ics 2027 --output taken/x.ics
told "a folder in FILE's place" "taken/x.ics"
check_eq "a folder in FILE's place: it stays, and nothing beside it" \
  "$(cd "$cli_dir/taken" && find . | sort | tr '\n' ' ')" ". ./x.ics "
mkdir "$full"
mount -t tmpfs -o size=128k,mode=755 tmpfs "$full"
chown "$tuser:" "$full"
printf 'the older export\n' >"$full/x.ics"
chown "$tuser:" "$full/x.ics"
run_cli --ics 2027 -o "$full/x.ics"
told "a full disk" "$full/x.ics"
check_eq "a full disk: the older FILE whole, no temporary file" \
  "$(ls -A "$full") $(cat "$full/x.ics")" "x.ics the older export"
umount -l "$full"

#=== what is read, and what cannot be ===
chmod 000 "$settings/UserToDo.dat"
run_cli --ics 2027
check_eq "unreadable reminders: status 1" "$cli_status" 1
check_eq "... one line says so" "$(err_lines) $(grep -c 'the reminders could not be read' "$work/err")" "1 1"
check_eq "... and the feasts go out" "$(grep -c 'CATEGORIES:Εορτές' "$work/out") $(tail -c 15 "$work/out" | tr -d '\r\n')" \
  "365 END:VCALENDAR"
chmod 600 "$settings/UserToDo.dat"
copy_program "$work/broken"
rm "$work/broken/PINS/PIN_KEORTES.dat"
program="$work/broken/kalvento" run_cli --day 2027-05-03
check_eq "a missing table: status 1, one line" "$cli_status $(err_lines) $(grep -c '^kalvento: cannot read .*PINS/' "$work/err")" \
  "1 1 1"
check_eq "a missing table: nothing on standard output" "$(wc -c <"$work/out")" 0

# A home the window never ran in: the commands make nothing there.
empty_home
run_cli --day 2027-05-03
check_eq "a new home: --day" "$cli_status $(err_lines)" "0 0"
run_cli --ics 2027
check_eq "a new home: --ics, without reminders" "$cli_status $(err_lines) $(grep -c 'Υπομνήσεις' "$work/out")" "0 0 0"
check_eq "a new home: nothing made in it" "$(ls -A "$home")" ""

#=== an export to FILE that would lack the reminders ===
# A status of 1 leaves FILE as it was: an export without the reminders
# (unreadable, or damaged and only part read) never replaces one that held
# them, nor is made where none was. Standard output still gets it.
kept="$cli_dir/kept"
mkdir -m 755 "$kept"
printf 'the older export, with the reminders\n' >"$kept/older.ics"
chown -R "$tuser:" "$kept"
for damage in unreadable damaged; do
  write_reminders
  if [ "$damage" = unreadable ]; then
    chmod 000 "$settings/UserToDo.dat"
    why="the reminders could not be read"
  else
    truncate -s 200 "$settings/UserToDo.dat"   # the count says 3, one record is whole
    why="the reminders file is damaged"
  fi
  for file in older.ics new.ics; do
    run_cli --ics 2027 -o "kept/$file"
    check_eq "$damage reminders, -o $file: status 1, one line" \
      "$cli_status $(err_lines) $(grep -c "^kalvento: $why (.*UserToDo.dat); kept/$file is not written$" "$work/err")" \
      "1 1 1"
    check_eq "$damage reminders, -o $file: nothing on standard output" "$(wc -c <"$work/out")" 0
    check_eq "$damage reminders, -o $file: FILE as it was, nothing made" \
      "$(ls -A "$kept") $(cat "$kept/older.ics")" "older.ics the older export, with the reminders"
  done
  run_cli --ics 2027
  check_eq "$damage reminders, on standard output: status 1, the export goes out" \
    "$cli_status $(tail -c 15 "$work/out" | tr -d '\r\n')" "1 END:VCALENDAR"
  chmod 600 "$settings/UserToDo.dat"
done
write_reminders

#=== an export that another file followed ===
# NFS answered the rename ENOENT, its reply lost, and another program's file
# took the name right after it: that file stays and the export goes beside
# it, as x-2.ics. FILE is not the export, so the command ends with 1, and
# says where the export went in one line on standard error.
run_cli --ics 2027
vevents_2027=$(grep -c '^BEGIN:VEVENT' "$work/out")
lost="$cli_dir/lost"
mkdir -m 755 "$lost"
printf 'theirs\n' >"$lost/theirs"
chown -R "$tuser:" "$lost"
lock_as_on_nfs
extra_env+=" NFS_RENAME_REPLY_LOST=$lost/theirs"
run_cli --ics 2027 -o lost/x.ics
extra_env=
check_eq "another file after the rename: status 1, the line" "$cli_status $(cat "$work/err")" \
  "1 kalvento: another file took the name lost/x.ics right after the export was written, and stays; the export is in lost/x-2.ics"
check_eq "another file after the rename: nothing on standard output" "$(wc -c <"$work/out")" 0
check_eq "another file after the rename: it stays, the whole export beside it, no temporary" \
  "$(ls -A "$lost" | tr '\n' ' ')$(cat "$lost/x.ics") $(grep -c '^BEGIN:VEVENT' "$lost/x-2.ics") $(tail -c 15 "$lost/x-2.ics" | tr -d '\r\n')" \
  "x-2.ics x.ics theirs $vevents_2027 END:VCALENDAR"
# FILE a link: the name another file took is its target's, and the export
# goes beside the target, which the line names.
mkdir "$lost/target"
printf 'theirs\n' >"$lost/theirs"
ln -s target/x.ics "$lost/link.ics"
chown -R -h "$tuser:" "$lost"
lock_as_on_nfs
extra_env+=" NFS_RENAME_REPLY_LOST=$lost/theirs"
run_cli --ics 2027 -o lost/link.ics
extra_env=
check_eq "another file after the rename at a link's target: status 1, the line names the target" \
  "$cli_status $(cat "$work/err")" \
  "1 kalvento: another file took the name lost/target/x.ics right after the export was written, and stays; the export is in lost/target/x-2.ics"
check_eq "... the export beside the target, nothing beside the link" \
  "$(ls -A "$lost/target" | tr '\n' ' ')$(cat "$lost/target/x.ics") $(grep -c '^BEGIN:VEVENT' "$lost/target/x-2.ics") $(ls -A "$lost" | tr '\n' ' ')" \
  "x-2.ics x.ics theirs $vevents_2027 link.ics target x-2.ics x.ics "

#=== why FILE could not be written ===
# The reason is the errno of the step that failed. Root's file, which anyone
# may write, in a sticky folder that everyone may write into (as /tmp): the
# test user may not replace it, and the rename says so (EPERM).
sticky="$work/sticky"
mkdir -m 1777 "$sticky"
printf "root's export\n" >"$sticky/x.ics"
chmod 666 "$sticky/x.ics"
run_cli --ics 2027 -o "$sticky/x.ics"
check_eq "another's file in a sticky folder: status 1, the reason" "$cli_status $(cat "$work/err")" \
  "1 kalvento: cannot write $sticky/x.ics: Operation not permitted"
check_eq "another's file in a sticky folder: as it was, no temporary" "$(ls -A "$sticky") $(cat "$sticky/x.ics")" \
  "x.ics root's export"
rm "$sticky/x.ics"
# A file that does not open for writing: "read-only" only where its owner
# may not write it; root's file in the user's own folder, and a file on a
# read-only mount of its own, are told by errno's reason.
words="$cli_dir/words"
mkdir -m 755 "$words"
for name in own root mounted; do printf 'the older export\n' >"$words/$name.ics"; done
chown -R "$tuser:" "$words"
chown root: "$words/root.ics"
chmod 444 "$words/own.ics"
chmod 644 "$words/root.ics"
mount --bind "$read_only_file" "$read_only_file"
mount -o remount,bind,ro "$read_only_file"
while IFS='|' read -r name why; do
  run_cli --ics 2027 -o "words/$name.ics"
  check_eq "$name.ics: status 1, the reason" "$cli_status $(cat "$work/err")" \
    "1 kalvento: cannot write words/$name.ics: $why"
done <<'EOF'
own|it is read-only
root|Permission denied
mounted|Read-only file system
EOF
umount -l "$read_only_file"
check_eq "files that do not open for writing: as they were, no temporary" \
  "$(ls -A "$words" | tr '\n' ' ')$(cat "$words"/*.ics | sort -u)" "mounted.ics own.ics root.ics the older export"

#=== a link at FILE ===
# One rule, as `sort -o` and the shell's `>` keep: the link is followed
# whether or not its target is there, the target made or replaced, and the
# link stays. A link the kernel would not follow (another user's, in a
# sticky folder that everyone may write into, fs.protected_symlinks) is
# refused with the kernel's reason, a loop and a target's missing folder
# with theirs.
links="$cli_dir/links"
mkdir -m 755 "$links"
ln -s made.ics "$links/link.ics"
ln -s loop-b.ics "$links/loop-a.ics"
ln -s loop-a.ics "$links/loop-b.ics"
ln -s "no folder/x.ics" "$links/nowhere.ics"
printf "the user's own\n" >"$links/own.ics"
chown -R -h "$tuser:" "$links"
run_cli --ics 2027 -o links/link.ics
check_eq "a dangling link: status, standard error" "$cli_status $(err_lines)" "0 0"
check_eq "a dangling link: its target made, the link as it was" \
  "$(grep -c '^BEGIN:VEVENT' "$links/made.ics") $(readlink "$links/link.ics")" "$vevents_2027 made.ics"
printf 'older\n' >"$links/made.ics"
run_cli --ics 2027 -o links/link.ics
check_eq "the link now live: status, its target replaced" "$cli_status $(grep -c '^BEGIN:VEVENT' "$links/made.ics")" \
  "0 $vevents_2027"
for refused in "loop-a.ics|Too many levels of symbolic links" "nowhere.ics|No such file or directory"; do
  run_cli --ics 2027 -o "links/${refused%%|*}"
  check_eq "links/${refused%%|*}: status 1, the reason" "$cli_status $(cat "$work/err")" \
    "1 kalvento: cannot write links/${refused%%|*}: ${refused#*|}"
done
ln -s "$links/own.ics" "$sticky/planted.ics"
ln -s "$links/planted.ics" "$sticky/planted-dangling.ics"
chown -h nobody "$sticky/planted.ics" "$sticky/planted-dangling.ics"
for planted in planted.ics planted-dangling.ics; do
  run_cli --ics 2027 -o "$sticky/$planted"
  check_eq "another user's link in a sticky folder ($planted): status 1, the kernel's reason" \
    "$cli_status $(cat "$work/err")" "1 kalvento: cannot write $sticky/$planted: Permission denied"
done
check_eq "the links and their targets as they were, nothing made" \
  "$(ls -A "$links" | tr '\n' ' ')$(cat "$links/own.ics") $(ls -A "$sticky" | tr '\n' ' ')" \
  "link.ics loop-a.ics loop-b.ics made.ics nowhere.ics own.ics the user's own planted-dangling.ics planted.ics "
# The sticky folder's owner's link (root's, in root's folder) is followed,
# as the kernel follows it.
ln -s "$links/by-root.ics" "$sticky/by-root.ics"
run_cli --ics 2027 -o "$sticky/by-root.ics"
check_eq "root's link in root's sticky folder: status, its target made" \
  "$cli_status $(err_lines) $(grep -c '^BEGIN:VEVENT' "$links/by-root.ics" 2>/dev/null)" "0 0 $vevents_2027"

#=== no export over the settings folder's files ===
# Whatever path leads there (a name, a link, "..", a second mount of the
# home folder), the files of the settings folder and its TMP stay as they
# are, and a FIFO there gets nothing: one line, status 1.
printf 'the notes\n' >"$settings/draftnotes.dat"
mkdir -p "$settings/TMP"
mkfifo "$settings/TMP/pipe"   # written into were it elsewhere; no reader: an open would wait
chown -R "$tuser:" "$settings"
ln -s "$settings/UserToDo.dat" "$links/reminders.ics"
ln -s "$settings/draftnotes.dat" "$links/notes.ics"
chown -h "$tuser:" "$links/reminders.ics" "$links/notes.ics"
mkdir "$second_home"
mount --bind "$home" "$second_home"
settings_before=$(cd "$settings" && find . -printf '%p %s %T@\n' | sort && sha256sum UserToDo.dat draftnotes.dat)
for file in "$settings/UserToDo.dat" "$settings/draftnotes.dat" links/reminders.ics links/notes.ics \
  "$settings/TMP/../UserToDo.dat" "$settings/TMP/new.ics" "$settings/TMP/pipe" \
  "$second_home/.KALV_SETTINGS/UserToDo.dat"; do
  run_cli --ics 2027 -o "$file"
  check_eq "-o $file: status 1, one line" "$cli_status $(cat "$work/err")" \
    "1 kalvento: cannot write $file: it goes into the settings folder $settings/, which holds the program's own files"
done
check_eq "the settings folder as it was" \
  "$(cd "$settings" && find . -printf '%p %s %T@\n' | sort && sha256sum UserToDo.dat draftnotes.dat)" "$settings_before"
umount -l "$second_home"

#=== -o FILE a device or a pipe, as sort -o ===
# The export goes straight into a character device, a pipe or a FIFO at
# FILE, or where its links lead (/dev/stdout's is /proc/self/fd/1, which
# names a pipe by no path): nothing is made beside it. A file that the
# shell's > made at standard output is written as any file. `-o -` is
# standard output, never a file of that name. output_to HOW PROGRAM
# ARGS...: PROGRAM with FILE standing for the place HOW, the export to
# this script's standard output (or to out.ics: file, nowhere: null).
cat >"$work/output_to" <<'EOF'
#!/bin/bash
how=$1
shift
case $how in
  pipe) "$@" | cat; exit "${PIPESTATUS[0]}" ;;
  terminal) exec script -qec "$(printf '%q ' "$@")" /dev/null ;;
  file) exec "$@" >out.ics ;;
  fd3) { "$@" 3>&1 >/dev/null; } | cat; exit "${PIPESTATUS[0]}" ;;
  stderr) { "$@" 2>&1 >/dev/null; } | cat; exit "${PIPESTATUS[0]}" ;;
  fifo)
    mkfifo fifo
    cat fifo &
    "$@"
    status=$?
    : 1<>fifo   # a reader still waiting for a writer ends
    wait
    rm fifo
    exit "$status" ;;
  *) exec "$@" ;;
esac
EOF
chmod 755 "$work/output_to"
in_cli_dir=$(ls -A "$cli_dir")
while IFS='|' read -r how file; do
  program="$work/output_to" run_cli "$how" "$program_dir/kalvento" --ics 2027 -o "$file"
  export_in="$work/out" want=$vevents_2027
  if [ "$how" = file ]; then export_in="$cli_dir/out.ics"; fi
  if [ "$how" = null ]; then want=0; fi
  check_eq "-o $file ($how): status, standard error, the export" \
    "$cli_status $(err_lines) $(grep -c '^BEGIN:VEVENT' "$export_in" 2>/dev/null)" "0 0 $want"
  rm -f "$cli_dir/out.ics"
  check_eq "-o $file ($how): nothing else made" "$(ls -A "$cli_dir")" "$in_cli_dir"
done <<'EOF'
pipe|/dev/stdout
terminal|/dev/stdout
file|/dev/stdout
fd3|/dev/fd/3
stderr|/dev/stderr
fifo|fifo
null|/dev/null
-|-
EOF

#=== an export stopped by a signal ===
# The export held at its first write into its temporary file (moments.c),
# and a signal sent to its process group, as a terminal's Ctrl-C sends
# SIGINT: the temporary file goes, FILE stays as it was, and the process
# ends by that signal, which the shell tells as 128+N. A SIGHUP ignored
# when the export started (nohup) stays ignored: let go, it ends its work.
# start_cli [ignore SIG] ARGS...: run_cli's program in the background, in
# a process group of its own (setsid), with SIGINT at its default (a
# script's background job starts with it ignored); prog_pid for wait_exit.
start_cli() {
  local ignored=
  if [ "$1" = ignore ]; then
    ignored=$2
    shift 2
  fi
  : >"$work/out"
  : >"$work/err"
  chmod 666 "$work/out" "$work/err"
  (
    cd "$cli_dir"
    if [ -n "$ignored" ]; then trap '' "$ignored"; fi
    exec setsid setpriv --reuid="$tuser" --regid="$tuser" --init-groups \
      env -i --default-signal=INT LANG=C.UTF-8 PATH=/usr/bin:/bin \
      ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
      ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} ${extra_env:-} "$program_dir/kalvento" "$@" \
      </dev/null >"$work/out" 2>"$work/err" 9>&-
  ) &
  prog_pid=$!
}
# held: waits until the export is held in its first write. The FIFOs are
# opened for reading and writing, which waits for no other end: a program
# that never comes to the hold leaves a check failed, not a test hung.
held() {
  local line=
  read -r -t "$(patience 20)" line <>"$moments/temporary/held" || true
  check_eq "the export held at its first write into its temporary file" "$line" held
}
stopped="$cli_dir/stopped"
mkdir -m 755 "$stopped"
printf 'the older export\n' >"$stopped/x.ics"
chown -R "$tuser:" "$stopped"
at_moments
extra_env+=" KALV_TEST_HOLD_TEMPORARY=$moments/temporary"
mkdir -m 777 "$moments/temporary"
mkfifo -m 666 "$moments/temporary/held" "$moments/temporary/release"
for sig in INT TERM HUP; do
  start_cli --ics 2027 -o stopped/x.ics
  held
  kill -s "$sig" -- "-$prog_pid" 2>/dev/null || true   # (a program never held has ended)
  wait_exit
  check_eq "SIG$sig during the export: the status of death by it, nothing said" \
    "$exit_status $(err_lines)" "$((128 + $(kill -l "$sig"))) 0"
  check_eq "SIG$sig during the export: FILE as it was, no temporary file" \
    "$(ls -A "$stopped") $(cat "$stopped/x.ics")" "x.ics the older export"
done
start_cli ignore HUP --ics 2027 -o stopped/x.ics
held
kill -s HUP -- "-$prog_pid" 2>/dev/null || true
# (Opened for writing alone, which waits for the program's read: a line
# written before the program opened its end would be lost with the FIFO's
# last writer.)
timeout "$(patience 20)" sh -c 'echo go >"$1"' release "$moments/temporary/release" ||
  fail "SIGHUP ignored before the export: the export was not held to be released"
wait_exit
extra_env=
check_eq "SIGHUP ignored before the export: status 0, the export in FILE alone" \
  "$exit_status $(err_lines) $(ls -A "$stopped") $(grep -c '^BEGIN:VEVENT' "$stopped/x.ics")" "0 0 x.ics $vevents_2027"

#=== beside a running window ===
start_x
fresh_home
write_reminders
if start_alone "the window"; then
  before=$(folders_state)
  check_eq "the window holds the run lock" "$(flock -n "$settings/kalvento.lock" true 2>/dev/null || echo held)" held
  run_cli --day 2027-05-03
  check_eq "beside the window: --day" "$cli_status $(grep -c 'Γενέθλια Νίκου' "$work/out")" "0 1"
  run_cli --ics 2027
  check_eq "beside the window: --ics" "$cli_status $(grep -c 'SUMMARY:Πασχαλινό τραπέζι' "$work/out")" "0 1"
  check_eq "beside the window: the settings and Documents folders as they were" "$(folders_state)" "$before"
  end_run "the window"
fi

finish
