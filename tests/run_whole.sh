#!/usr/bin/env bash
# Runs each test executable of a build folder (tests/<folder>_tests) once
# whole, all its tests in one process in a shuffled order, as many
# executables at a time as there are processor cores. CTest runs every test
# in a process of its own; here a test that passes only because another ran
# before it, or fails because one did, is found. The order's seed is
# printed; KALV_TEST_SEED=<seed> runs the same order again.
#
#   tests/run_whole.sh [build folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
seed=${KALV_TEST_SEED:-$(((RANDOM << 15 | RANDOM) % 99999 + 1))}
shopt -s nullglob
executables=("$build"/tests/*_tests)
if [ ${#executables[@]} -eq 0 ]; then
  echo "run_whole: no test executables in $build/tests" >&2
  exit 2
fi
logs=$(mktemp -d /tmp/kalv_whole.XXXXXX)
trap 'rm -rf "$logs"' EXIT
echo "${#executables[@]} test executables whole, shuffled with seed $seed (KALV_TEST_SEED=$seed repeats the order)"
# One executable: its output is shown only when it fails, whole.
run_one='name=$(basename "$3")
if SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 600 "$3" --gtest_shuffle --gtest_random_seed="$2" \
    --gtest_brief=1 >"$1/$name.log" 2>&1; then
  exit 0
fi
cat "$1/$name.log"
echo "FAILED: $name whole, shuffled with seed $2"
exit 1'
if printf '%s\0' "${executables[@]}" | xargs -0 -n 1 -P "$(nproc)" bash -c "$run_one" run_one "$logs" "$seed"; then
  echo "every test executable passed whole and shuffled"
else
  exit 1
fi
