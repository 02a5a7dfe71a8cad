#!/usr/bin/env bash
# Idle processor use of the open main window: starts the built program under
# its own Xvfb as the test user of the whole-program tests, waits for its
# window to settle, and reads the process's processor ticks (utime + stime of
# /proc/PID/stat) over an idle stretch. An idle window should take none.
# Usage: bench/idle_cpu_bench.sh BUILD_FOLDER [SECONDS]
source "$(cd "$(dirname "$0")" && pwd)/../tests/program/lib.sh" "${1:-build}"
seconds=${2:-10}
need_test_user
start_x
clean_home
start_program
wid=$(find_window)
if [ -z "$wid" ]; then echo "no window" >&2; exit 1; fi
# The pointer off the window: over a panel, its scrolling pane would be the
# loop that idles, not the main window's.
xdotool mousemove 5 5
sleep 2   # start-up's last drawing and the window manager's events

ticks() { awk '{ print $14 + $15 }' "/proc/$prog_pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
echo "idle main window over ${seconds} s: $((after - before)) ticks of processor time ($(getconf CLK_TCK) ticks a second)"

close_window "$wid"
wait_exit 20
[ "$exit_status" = 0 ] || { echo "exit status: $exit_status" >&2; exit 1; }
