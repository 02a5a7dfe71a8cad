#!/usr/bin/env bash
# Configures and builds into build/ (the program folder). Extra arguments go to ninja.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KALV_BUILD:-$top/build}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -- "$@"
