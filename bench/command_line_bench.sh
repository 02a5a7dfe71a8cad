#!/usr/bin/env bash
# The command line's speed: a year's iCalendar export (--ics YEAR into a
# file) and one day (--day DATE into a pipe), each from the command to its
# last byte, as the median, fastest and slowest of ROUNDS runs, with the
# processor time they took; and the whole
# span 2000-2500 once, with its size. Runs a copy of the built program as the
# test user of the whole-program tests (as root; skipped otherwise), with
# neither DISPLAY nor SDL_VIDEODRIVER, in a new home (no reminders). The
# cost of starting any program as that user (setpriv and env running
# /bin/true) is timed in the same rounds, for comparison.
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

start=$(date +%s%N)
as_user "$program" --ics 2000-2500 -o "$out_dir/all.ics"
end=$(date +%s%N)
awk -v us=$(((end - start) / 1000)) -v bytes="$(stat -c %s "$out_dir/all.ics")" \
  'BEGIN { printf "%-34s %7.1f ms, %d bytes\n", "--ics 2000-2500 -o FILE", us / 1000, bytes }'
