#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are not installed
# yet, through sudo only when not run as root. One dpkg query covers them all,
# so that a machine with everything installed is done at once.
#
# A query (and install) that succeeds leaves a stamp in the build folder
# (build/, or $KALV_BUILD) with a hash of packages.txt and the modification
# time of dpkg's status file (${DPKG_ADMINDIR:-/var/lib/dpkg}/status), which
# dpkg rewrites with every install and removal. With --unless-checked
# (./scripts/run.sh) nothing is asked while the stamp holds both as they are
# now, so a second start does not wait for dpkg; without it
# (./scripts/test.sh) the query always runs. A changed packages.txt, a
# package installed or removed since, or the stamp removed, makes the next
# run.sh ask again.
set -euo pipefail
# The way to a second start runs one program, sha256sum: paths by the
# shell's own means, the stamp read by `read`, the status file's time
# compared by `-nt` and `-ot`.
src=${BASH_SOURCE[0]}
[[ $src == */* ]] || src=./$src
here=$(cd "${src%/*}" && pwd)
build=${KALV_BUILD:-${here%/*}/build}
stamp=$build/.packages-checked
dpkg_status=${DPKG_ADMINDIR:-/var/lib/dpkg}/status
if ! read -r hash _ < <(sha256sum "$here/packages.txt"); then
  echo "deps.sh: cannot read $here/packages.txt" >&2
  exit 1
fi

#=== the stamp ===
# One line, the hash and the status file checked against ("none" on a
# machine without one); the status file's time is the stamp's own
# modification time, copied to the nanosecond by `touch -r`. The shell reads
# no file time as a number without a program (stat), but compares two
# files' times itself: equal when neither is newer than the other. (On a
# build folder whose file system keeps coarser times the two never match:
# every run.sh asks, slower but never wrong.)
#
# status_unchanged CHECKED: whether the status file is the one the stamp
# names (CHECKED) with the time it holds, or still missing.
status_unchanged() {
  if [ -e "$dpkg_status" ]; then
    [ "$1" = "$dpkg_status" ] && ! [ "$dpkg_status" -nt "$stamp" ] && ! [ "$dpkg_status" -ot "$stamp" ]
  else
    [ "$1" = none ]
  fi
}
if [ "${1:-}" = --unless-checked ] && [ -f "$stamp" ] && read -r checked_hash checked_status <"$stamp" &&
  [ "$checked_hash" = "$hash" ] && status_unchanged "$checked_status"; then
  exit 0
fi
# A new stamp is made beside the old one and put in its place only once the
# check has succeeded; a failed one leaves the old stamp and nothing else.
pending=$stamp.$$
trap 'rm -f "$pending"' EXIT
# note_status: the new stamp, holding the status file as it is now.
note_status() {
  if [ -e "$dpkg_status" ]; then
    printf '%s %s\n' "$hash" "$dpkg_status" >"$pending"
    touch -r "$dpkg_status" "$pending"
  else
    printf '%s none\n' "$hash" >"$pending"
  fi
}
checked() { mv -f "$pending" "$stamp"; }

#=== the query and the install ===
# The status file's time from before the query: a package removed while the
# query runs is asked for again by the next run.sh.
mkdir -p "$build"
note_status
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
# The install has rewritten the status file: its time after the install is
# the one that holds until something else changes the packages.
note_status
checked
