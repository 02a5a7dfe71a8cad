#!/usr/bin/env bash
# The command line's speed: a year's iCalendar export (--ics YEAR into a
# file) and one day (--day DATE into a pipe), each from the command to its
# last byte, as the median, fastest and slowest of ROUNDS runs, with the
# processor time they took; and the whole span 2000-2500 into FILE (-o
# FILE) and on standard output (into a file of the same folder), side by
# side: the median of SPAN_ROUNDS runs (3 by default) of the time, the
# processor time and the peak memory (the program's maximum resident set
# size), and the size, with no reminders and then with 730 on 29 February,
# each given in every year. Runs a copy of the built program as
# the test user of the whole-program tests (as root; skipped otherwise),
# with neither DISPLAY nor SDL_VIDEODRIVER, in a new home. The cost of
# starting any program as that user (setpriv and env running /bin/true) is
# timed in the same rounds, for comparison.
# Usage: bench/command_line_bench.sh BUILD_FOLDER [ROUNDS]
bench_dir=$(cd "$(dirname "$0")" && pwd)
source "$bench_dir/../tests/program/lib.sh" "${1:-build}"
runs=${2:-20}
need_test_user

out_dir="$work/out_dir"
mkdir -m 755 "$out_dir"
chown "$tuser:" "$out_dir"

as_user() {
  setpriv --reuid="$tuser" --regid="$tuser" --init-groups env -i LANG=C.UTF-8 PATH=/usr/bin:/bin "$@" </dev/null
}
# times WHAT COMMAND...: ROUNDS runs of the command (its output included):
# the time from its start to its end and the processor time it took (user
# and system, its children's too), in milliseconds.
times() {
  local what=$1 i
  shift
  : >"$work/$what.times"
  for ((i = 0; i < runs; i++)); do
    { TIMEFORMAT='%3R %3U %3S'; time "$@"; } 2>>"$work/$what.times"
  done
}
# report WHAT NAME: the median, fastest and slowest of each, the processor
# time beside the elapsed one: on a busy machine it tells more.
report() {
  awk '{ print $1 * 1000, ($2 + $3) * 1000 }' "$work/$2.times" >"$work/$2.ms"
  local elapsed cpu
  elapsed=$(cut -d' ' -f1 "$work/$2.ms" | sort -n | awk '{ t[NR] = $1 } END {
    printf "median %6.1f ms (%6.1f to %6.1f)", t[int((NR + 1) / 2)], t[1], t[NR] }')
  cpu=$(cut -d' ' -f2 "$work/$2.ms" | sort -n | awk '{ t[NR] = $1 } END { printf "%5.1f ms", t[int((NR + 1) / 2)] }')
  printf '%-30s %s, processor %s\n' "$1" "$elapsed" "$cpu"
}

program="$program_dir/kalvento"
export_year() { as_user "$program" --ics 2027 -o "$out_dir/year.ics"; }
print_day() { as_user "$program" --day 2027-05-02 | cat >/dev/null; }
bare() { as_user /bin/true; }

times bare bare
times ics export_year
times day print_day
report "a program started as the user" bare
report "--ics 2027 -o FILE" ics
report "--day 2027-05-02 | cat" day
echo "the year's file: $(stat -c %s "$out_dir/year.ics") bytes, $(grep -c '^BEGIN:VEVENT' "$out_dir/year.ics") events"

# span WHAT: --ics 2000-2500 to -o FILE and to standard output, in turn,
# SPAN_ROUNDS times each (3 by default): of each, the run of median time,
# with its processor time and peak memory (ru_maxrss of the one process
# that setpriv and env become), and the file's size. Each run starts after
# a sync: the 231 MB that a run to standard output leaves to the kernel's
# write-back would otherwise be written during the next run, which is -o's
# (and -o's own sync leaves nothing), and make -o seem slower than it is.
py=/usr/bin/python3
span_rounds=${SPAN_ROUNDS:-3}
span() {
  local how file="$out_dir/span.ics" i
  rm -f "$work/span-o" "$work/span-stdout"
  for ((i = 0; i < span_rounds; i++)); do
    for how in o stdout; do
      rm -f "$file"
      sync
      "$py" "$work/span.py" "$how" "$file" setpriv --reuid="$tuser" --regid="$tuser" --init-groups \
        env -i LANG=C.UTF-8 PATH=/usr/bin:/bin "$program" --ics 2000-2500 >>"$work/span-$how"
    done
  done
  for how in o stdout; do
    printf '%-52s %s\n' "--ics 2000-2500 $([ $how = o ] && echo '-o FILE' || echo '> FILE'), $1:" \
      "$(sort -n "$work/span-$how" | awk '{ r[NR] = $0 } END { print r[int((NR + 1) / 2)] }')"
  done
  rm -f "$file"
}
# One run: "SECONDS s, PROCESSOR s processor, PEAK MB peak, SIZE bytes, status S".
cat >"$work/span.py" <<'EOF'
import os, resource, subprocess, sys, time
how, path, command = sys.argv[1], sys.argv[2], sys.argv[3:]
start = time.monotonic()
if how == 'o':
    status = subprocess.call(command + ['-o', path], stdin=subprocess.DEVNULL)
else:
    with open(path, 'wb') as out:
        status = subprocess.call(command, stdin=subprocess.DEVNULL, stdout=out)
elapsed = time.monotonic() - start
used = resource.getrusage(resource.RUSAGE_CHILDREN)
print('%6.2f s, %5.2f s processor, %5.1f MB peak, %d bytes, status %d' %
      (elapsed, used.ru_utime + used.ru_stime, used.ru_maxrss / 1024, os.path.getsize(path), status))
EOF
span "no reminders"

# 730 reminders (as many as the file holds) on 29 February from 2000, each
# given in every year: UserToDo.dat is a count (int16) and 150-byte records.
mkdir -p "$settings"
"$py" - "$settings/UserToDo.dat" <<'EOF'
import struct, sys
keys = (" !\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`{|}~"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
def glyphs(text):
    return bytes([keys.index(ch) for ch in text] + [255]).ljust(70, b'\0')
records = [struct.pack('<hhHH70s70sh', 0, 0, 29 | 2 << 8, 2000, glyphs('Reminder %d' % n), glyphs(''), 0)
           for n in range(730)]
open(sys.argv[1], 'wb').write(struct.pack('<h', len(records)) + b''.join(records))
EOF
chown -R "$tuser:" "$settings"
span "730 reminders on 29 February"
