#!/usr/bin/env bash
# Makes the Debian package kalvento_<version>_<arch>.deb in the build folder
# (build/, or $KALV_BUILD): installs what is missing (scripts/deps.sh),
# builds the program folder (no tests or benchmarks) where it is not built
# yet, and packs what the install rules install with cpack, which computes
# the package's Depends with dpkg-shlibdeps. Extra arguments go to ninja
# (for example -j4). The files in the package carry the time of the last
# commit (packaging/source_date.cmake), so that two packs of one commit give
# the same bytes.
# Prints the package's path last.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KALV_BUILD:-$top/build}
"$top/scripts/deps.sh" --unless-checked
"$top/scripts/build.sh" kalvento_program "$@"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/kalvento_${version}_$(dpkg --print-architecture).deb"
rm -f "$deb"
(cd "$build" && cpack -G DEB)
if [ ! -f "$deb" ]; then
  echo "cpack made no $deb" >&2
  exit 1
fi
echo "$deb"
