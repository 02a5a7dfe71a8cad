#!/usr/bin/env bash
# Whether the Debian package is reproducible: clones this checkout's commit
# (HEAD, or the commit given with --commit) twice, into two folders whose
# paths differ in length, makes the package in each with ./scripts/package.sh
# one after the other, the first under umask 022 and the second under 077
# (which makes the checkout's and the build's files and folders the
# builder's alone), and
# compares the two packages byte for byte. When they
# differ, diffoscope (Debian's package of that name) tells where, if it is
# installed. Extra arguments go to ninja (for example -j4). Only committed
# work is compared. Exit status 0 when the two are the same, 1 when not.
#
# A measurement, not a test: it builds the program folder twice.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
commit=HEAD
if [ "${1:-}" = --commit ]; then
  commit=$2
  shift 2
fi
commit=$(git -C "$top" rev-parse --verify "$commit^{commit}")
# Each clone packs in its own build/.
unset KALV_BUILD

scratch=$(mktemp -d /tmp/kalv_reproducible.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
first="$scratch/a"
second="$scratch/a-second-clone-in-a-folder-with-a-longer-path"
debs=()
for clone in "$first" "$second"; do
  mask=022
  if [ "$clone" = "$second" ]; then mask=077; fi
  umask "$mask"
  git clone --quiet --no-checkout "$top" "$clone"
  git -C "$clone" checkout --quiet --detach "$commit"
  echo "--- packing $commit in $clone under umask $mask"
  debs+=("$("$clone/scripts/package.sh" "$@" | tail -n 1)")
done

echo "--- ${debs[0]#"$scratch"/}: $(stat -c %s "${debs[0]}") bytes, sha256 $(sha256sum <"${debs[0]}" | cut -d' ' -f1)"
echo "--- ${debs[1]#"$scratch"/}: $(stat -c %s "${debs[1]}") bytes, sha256 $(sha256sum <"${debs[1]}" | cut -d' ' -f1)"
if cmp "${debs[0]}" "${debs[1]}"; then
  echo "reproducible: the two packages are the same"
  exit 0
fi
echo "NOT reproducible: the two packages differ" >&2
if command -v diffoscope >/dev/null; then
  diffoscope "${debs[0]}" "${debs[1]}" >&2 || true
fi
exit 1
