#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in the program
# folder build/ (or $KALV_BUILD), and once more in build-asan/ (or
# $KALV_ASAN_BUILD), built with AddressSanitizer and UndefinedBehaviorSanitizer.
# Both builds treat warnings as errors. In each build every test runs in a
# process of its own (CTest), and each test executable runs once more whole
# with its tests shuffled. Among build/'s tests, the Debian package is made
# from it, checked and run (package.deb). clang-tidy checks the program's
# sources, and clang-format the layout of the C++ files (KALV_CHECK_FORMAT=0
# leaves it out).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KALV_BUILD:-$top/build}
asan_build=${KALV_ASAN_BUILD:-$top/build-asan}
jobs=$(nproc)
check_format=${KALV_CHECK_FORMAT:-1}
"$top/scripts/deps.sh"

if [ "$check_format" = 1 ]; then
  echo "=== clang-format: the layout of the tracked C++ files"
  "$top/tools/check_format.sh"
fi

echo "=== build/: the program"
KALV_BUILD=$build KALV_CMAKE_OPTIONS="-DKALV_WERROR=ON -DKALV_LINE_TABLES=ON" "$top/scripts/build.sh"
(cd "$build" && ctest --output-on-failure -j "$jobs")

echo "=== build/: each test executable whole, its tests shuffled"
"$top/tests/run_whole.sh" "$build"

echo "=== clang-tidy: the program's sources as build/ compiles them"
"$top/tools/check_tidy.sh" "$build"

echo "=== build-asan/: the program under AddressSanitizer and UndefinedBehaviorSanitizer"
KALV_BUILD=$asan_build KALV_CMAKE_OPTIONS="-DKALV_WERROR=ON -DKALV_LINE_TABLES=ON -DKALV_SANITIZE=ON" "$top/scripts/build.sh"
# The whole-program tests run the program as the test user, who may not be
# able to enter the checkout: the leak suppressions go to a file of their own.
suppressions=$(mktemp /tmp/kalv_lsan.XXXXXX)
trap 'rm -f "$suppressions"' EXIT
cp "$top/scripts/lsan.supp" "$suppressions"
chmod 644 "$suppressions"
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$suppressions
# The generator's checker is Python: nothing of it is sanitized.
(cd "$asan_build" && ctest --output-on-failure -j "$jobs" -E '^tools\.make_pins$')

echo "=== build-asan/: each test executable whole, its tests shuffled"
"$top/tests/run_whole.sh" "$asan_build"
