#!/usr/bin/env bash
# Start-up benchmark: time from process start to the first presented frame
# and to the full main window, the steps between (the probes, the window, the
# fonts, the tables, the first drawing), the time to exit when closed at the
# first frame, and resident memory after start-up; each also as a multiple
# of a bare SDL window's first frame, timed in the same rounds. Runs a copy
# of the built program under its own Xvfb as the test user of the
# whole-program tests (as root; skipped otherwise). With PROGRAM it times
# that program instead, such as an installed one (/usr/bin/kalvento: its
# link is followed to its program folder); the build folder still gives the
# bench's own helpers.
# Usage: bench/startup_bench.sh BUILD_FOLDER [ROUNDS] [PROGRAM]
bench_dir=$(cd "$(dirname "$0")" && pwd)
source "$bench_dir/../tests/program/lib.sh" "${1:-build}"
runs=${2:-10}
need_test_user
start_x
# The bare window where the test user can run it, as the program's copy.
cp "$build/bench/bare_window" "$work/"
chmod a+rx "$work/bare_window"
python3 "$bench_dir/startup_bench.py" "$build" "${3:-$program_dir/kalvento}" "$work/bare_window" "$home" "$tuser" "$runs"
