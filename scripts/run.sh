#!/usr/bin/env bash
# Installs what is missing, builds the program folder alone (the program,
# its library and its data: no tests or benchmarks), and starts the program
# from it. With nothing to install or build, the program starts at once.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
"$top/scripts/build.sh" kalvento_program
exec "${KALV_BUILD:-$top/build}/kalvento"
