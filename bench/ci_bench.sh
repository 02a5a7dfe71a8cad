#!/usr/bin/env bash
# Time of the CI run (.ci/run) on a clean clone of the committed HEAD, pinned
# to two processor cores as CI has them: the build and the suite of build/
# and of build-asan/, the whole run, and the slowest tests of each suite.
# The machine's load before and after is printed too: on a shared machine
# compare runs made under like loads. Run as root, or the whole-program
# tests report themselves skipped.
# Usage: bench/ci_bench.sh [CORES]   (CORES for taskset, 0,1 by default)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cores=${1:-0,1}
clone=$(mktemp -d /tmp/kalv_ci_bench.XXXXXX)
trap 'rm -rf "$clone"' EXIT
git clone -q "$top" "$clone/repo"
log="$clone/run.log"

echo "commit: $(git -C "$clone/repo" log --oneline -1)"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
# Each line of the run's output with the seconds since its start.
(cd "$clone/repo" && taskset -c "$cores" bash .ci/run 2>&1) |
  perl -MTime::HiRes=time -ne 'BEGIN { $| = 1; $s = time } printf "%.1f %s", time - $s, $_' >"$log" ||
  status=$?
end=$(tail -1 "$log" | cut -d' ' -f1)
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$status" -ne 0 ]; then
  # The whole log is kept for a look at what failed: its end alone holds
  # only the last tests' lines.
  kept=$(mktemp /tmp/kalv_ci_bench_failed.XXXXXX.log)
  cp "$log" "$kept"
  echo "the run failed (status $status); its whole log is $kept, its end:" >&2
  tail -40 "$log" >&2
  exit 1
fi

# The seconds at the first line matching a pattern.
at() { grep -m1 -E "$1" "$log" | cut -d' ' -f1; }
plain_start=$(at '=== build/')
plain_tests=$(at "Test project .*/build\$")
asan_start=$(at '=== build-asan/')
asan_tests=$(at "Test project .*/build-asan\$")
awk -v a="$plain_start" -v b="$plain_tests" -v c="$asan_start" -v d="$asan_tests" -v e="$end" 'BEGIN {
  printf "build/:      install check, configure and build %6.1f s, tests %6.1f s\n", b - a, c - b
  printf "build-asan/: configure and build %6.1f s, tests %6.1f s\n", d - c, e - d
  printf "whole run:   %6.1f s (%d min %02d s)\n", e, e / 60, e % 60 }'
# The slowest tests of each suite: "Test #N: name .... Passed 1.23 sec".
slowest() {
  sed -n "$1" "$log" | grep -E 'Test +#[0-9]+: ' |
    awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^#[0-9]+:$/) name = $(i + 1); print $(NF - 1), name }' |
    sort -rn | awk 'NR <= 8 { printf "  %7.2f s  %s\n", $1, $2 }'
}
echo "slowest tests in build/:"
slowest "/=== build\//,/=== build-asan\//p"
echo "slowest tests in build-asan/:"
slowest "/=== build-asan\//,\$p"
