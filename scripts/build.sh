#!/usr/bin/env bash
# Builds into build/ (the program folder), or into $KALV_BUILD. Extra
# arguments go to ninja. The folder is configured when it has no build.ninja
# yet, or when cache options are given in KALV_CMAKE_OPTIONS (for example
# "-DKALV_WERROR=ON"); otherwise ninja alone runs, and it re-runs the
# configure by itself when a CMake file has changed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KALV_BUILD:-$top/build}
read -r -a options <<<"${KALV_CMAKE_OPTIONS:-}"
if [ ! -f "$build/build.ninja" ] || [ ${#options[@]} -gt 0 ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
fi
cmake --build "$build" -- "$@"
