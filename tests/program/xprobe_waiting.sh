#!/usr/bin/env bash
# `xprobe waiting PID` on processes whose main thread is in a known state:
# on a processor, blocked outside an event wait, in a poll or a select with
# and without a time limit, and gone. Neither an X server nor root is needed.
#   tests/program/xprobe_waiting.sh <xprobe> <python3>
set -euo pipefail
xprobe=$1 python=$2
failures=0 pids=()
stop_all() {
  local p
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
}
trap stop_all EXIT

# look PID: what xprobe says of PID, with its status.
look() {
  local said status=0
  said=$("$xprobe" waiting "$1" 2>&1) || status=$?
  echo "$said (status $status)"
}
check() {   # what, got, want
  if [ "$2" != "$3" ]; then echo "FAIL: $1: got [$2], want [$3]"; failures=$((failures + 1)); else echo "ok: $1"; fi
}

# A thread on a processor (or runnable, waiting for one) has no system call
# to tell: busy, however many times it is asked.
bash -c 'while :; do :; done' &
pids+=($!)
for _ in 1 2 3 4 5; do got=$(look "$!"); [ "$got" = "busy (status 0)" ] || break; done
check "a busy loop" "$got" "busy (status 0)"

# start_ready CODE: runs CODE in python3 after it says "ready" on a pipe
# that this shell reads, so that the process is at its wait's system call,
# or a few instructions before it, once the line is read; sets pid.
start_ready() {
  exec {ready}< <(exec "$python" -c "import os, select, sys; sys.stdout.write('ready\n'); sys.stdout.flush(); $1")
  pid=$!
  pids+=("$pid")
  local line
  read -r -u "$ready" line
  exec {ready}<&-
}
# settled [LOOKS]: what xprobe says of pid once it is no longer on a
# processor (it may still be at the last few instructions before its wait),
# or busy after LOOKS looks (2000).
settled() {
  local got
  for _ in $(seq "${1:-2000}"); do
    got=$(look "$pid")
    [ "$got" = "busy (status 0)" ] || break
  done
  echo "$got"
}

# The event waits: endless without a time limit, timer with one.
while IFS='|' read -r what code want; do
  start_ready "$code"
  check "$what" "$(settled)" "$want (status 0)"
done <<'CASES'
a poll with no time limit|select.poll().poll()|endless
a poll with a time limit|select.poll().poll(600000)|timer
a select with no time limit|select.select([], [], [])|endless
a select with a time limit|select.select([], [], [], 600)|timer
CASES

# Asleep in anything but an event wait (a read of a pipe that stays empty):
# busy.
start_ready "r, w = os.pipe(); os.read(r, 1)"
check "a read of an empty pipe" "$(settled 200)" "busy (status 0)"

# A process gone: status 2, and a line that says so.
true &
gone=$!
wait "$gone"
check "a process gone" "$(look "$gone")" "xprobe: no process $gone to read the wait of (status 2)"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
