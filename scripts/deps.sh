#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are not installed
# yet, through sudo only when not run as root. One dpkg query covers them all,
# so that a machine with everything installed is done at once.
#
# A query (and install) that succeeds leaves a stamp in the build folder
# (build/, or $KALV_BUILD) with a hash of packages.txt. With --unless-checked
# (./scripts/run.sh) nothing is asked while the stamp holds the hash of
# packages.txt as it is now, so a second start does not wait for dpkg; without
# it (./scripts/test.sh) the query always runs. A changed packages.txt, or the
# stamp removed, makes the next run.sh ask again.
set -euo pipefail
# The way to a second start runs one program, sha256sum: paths by the
# shell's own means, the stamp read by `read`.
src=${BASH_SOURCE[0]}
[[ $src == */* ]] || src=./$src
here=$(cd "${src%/*}" && pwd)
build=${KALV_BUILD:-${here%/*}/build}
stamp=$build/.packages-checked
if ! read -r hash _ < <(sha256sum "$here/packages.txt"); then
  echo "deps.sh: cannot read $here/packages.txt" >&2
  exit 1
fi
if [ "${1:-}" = --unless-checked ] && [ -f "$stamp" ] && read -r checked_hash <"$stamp" &&
  [ "$checked_hash" = "$hash" ]; then
  exit 0
fi
# checked: the stamp for the packages.txt that was just checked.
checked() {
  mkdir -p "$build"
  printf '%s\n' "$hash" >"$stamp.$$"
  mv -f "$stamp.$$" "$stamp"
}
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/packages.txt")
# dpkg names the installed ones; the others (unknown to it, or not fully
# installed) are missing.
mapfile -t installed < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null |
  awk '$2 == "installed" { print $1 }')
missing=()
for pkg in "${wanted[@]}"; do
  found=no
  for have in "${installed[@]}"; do
    if [ "$have" = "$pkg" ]; then found=yes; break; fi
  done
  [ "$found" = yes ] || missing+=("$pkg")
done
if [ ${#missing[@]} -eq 0 ]; then
  checked
  exit 0
fi
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing packages (install them as root): ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
checked
