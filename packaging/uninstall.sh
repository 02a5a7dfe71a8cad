#!/usr/bin/env bash
# Removes the install of kalvento that this script belongs to (installed by
# `cmake --install` as lib/kalvento/uninstall), as installed.txt beside it
# lists it (packaging/install_record.cmake): every file the install put
# there, and then every folder the install made, deepest first, where it is
# empty. A folder that was there before the install stays, and so does a
# folder that now holds something else.
set -euo pipefail
record="$(dirname "$(readlink -f "$0")")/installed.txt"
if [ ! -f "$record" ]; then
  echo "$record: no such record of an install" >&2
  exit 1
fi
files=()
folders=()
while IFS= read -r line; do
  case $line in
    "file "*) files+=("${line#file }") ;;
    "folder "*) folders+=("${line#folder }") ;;
  esac
done <"$record"

# A link is removed as itself, whatever it leads to.
for file in "${files[@]}"; do
  if [ -L "$file" ] || [ -f "$file" ]; then rm -f -- "$file"; fi
done
# In byte order a folder comes before everything inside it: the reverse
# order takes each folder after its contents.
kept=0
while IFS= read -r folder; do
  if [ -z "$folder" ] || [ ! -d "$folder" ]; then continue; fi
  if ! rmdir -- "$folder" 2>/dev/null; then
    echo "kept, as it is not empty: $folder"
    kept=$((kept + 1))
  fi
done < <(printf '%s\n' "${folders[@]}" | LC_ALL=C sort -r)
echo "removed the ${#files[@]} files of kalvento's install, and the folders it made$([ "$kept" -eq 0 ] || echo " but $kept")"
