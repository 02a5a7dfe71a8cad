#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are not installed
# yet, through sudo only when not run as root. One dpkg query covers them all,
# so that a machine with everything installed is done at once.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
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
[ ${#missing[@]} -eq 0 ] && exit 0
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
