#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from its build
# folder. With nothing to install or build, the program starts at once.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
"$top/scripts/build.sh"
exec "${KALV_BUILD:-$top/build}/kalvento"
