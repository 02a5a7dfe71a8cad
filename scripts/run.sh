#!/usr/bin/env bash
# Installs what is missing, builds the program folder alone (the program,
# its library and its data: no tests or benchmarks), and starts the program
# from it. The packages are asked for only when scripts/packages.txt has
# changed since their last successful check, or a package has been installed
# or removed since (dpkg's status file has another time; scripts/deps.sh),
# and ninja finds nothing to do in a built folder: a second start goes
# straight on to the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" --unless-checked
"$top/scripts/build.sh" kalvento_program
exec "${KALV_BUILD:-$top/build}/kalvento"
