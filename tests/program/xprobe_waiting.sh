#!/usr/bin/env bash
# `xprobe waiting PID` on processes whose main thread is in a known state:
# on a processor, asleep outside an event wait, in a poll or a select with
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

# Waits that settle after the process starts (busy until then): each is
# looked at until it is no longer busy, for 30 s at most.
while IFS='|' read -r what code want; do
  "$python" -c "import select; $code" &
  pids+=($!)
  for _ in $(seq 300); do
    got=$(look "$!")
    [ "$got" = "busy (status 0)" ] || break
    sleep 0.1
  done
  check "$what" "$got" "$want (status 0)"
done <<'CASES'
a poll with no time limit|select.poll().poll()|endless
a poll with a time limit|select.poll().poll(600000)|timer
a select with no time limit|select.select([], [], [])|endless
a select with a time limit|select.select([], [], [], 600)|timer
CASES

# Asleep in anything but an event wait: busy.
sleep 600 &
pids+=($!)
check "a sleep" "$(look "$!")" "busy (status 0)"

# A process gone: status 2, and a line that says so.
true &
gone=$!
wait "$gone"
check "a process gone" "$(look "$gone")" "xprobe: no process $gone to read the wait of (status 2)"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
