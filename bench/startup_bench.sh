#!/usr/bin/env bash
# Start-up benchmark: time from process start to the first presented frame,
# time to a full start-up and exit, and resident memory after start-up.
# Runs a copy of the built program under its own Xvfb as the test user of
# the whole-program tests. Usage: bench/startup_bench.sh BUILD_FOLDER [RUNS]
source "$(cd "$(dirname "$0")" && pwd)/../tests/program/lib.sh" "${1:-build}"
runs=${2:-10}
need_test_user
start_x
python3 "$(dirname "$0")/startup_bench.py" "$program_dir/kalvento" "$tuser" "$runs"
