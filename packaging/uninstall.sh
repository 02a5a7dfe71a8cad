#!/usr/bin/env bash
# Removes the install of kalvento that this script belongs to (installed by
# `cmake --install` as lib/kalvento/uninstall), as installed.txt beside it
# lists it (packaging/install_record.cmake): every file the install put
# there, and then every folder the install made, deepest first, where it is
# empty. A file whose content is no longer what was installed (the record
# holds its SHA-256; for a link, that of its target) was put there by
# someone else and stays, and says so; so does the folder that holds it. A
# folder that was there before the install stays, and so does a folder that
# now holds something else. The count tells the files it removed, not those
# that were already gone. Run by a user who may not remove what it would
# (an install by root), it says so before it touches anything.
set -euo pipefail
self=$(readlink -f "$0")
record="$(dirname "$self")/installed.txt"
if [ ! -f "$record" ]; then
  echo "$record: no such record of an install" >&2
  exit 1
fi
files=()
folders=()
while IFS= read -r line; do
  case $line in
    "file "* | "link "*) files+=("$line") ;;
    "folder "*) folders+=("${line#folder }") ;;
  esac
done <"$record"

sha256() { sha256sum | cut -d' ' -f1; }
# Whether PATH is what the record's line installed there: a link with the
# same target, or a file (not a link) with the same content.
as_installed() {
  local kind=$1 sum=$2 path=$3
  if [ "$kind" = link ]; then
    [ -L "$path" ] && [ "$(printf '%s' "$(readlink -- "$path")" | sha256)" = "$sum" ]
  else
    [ ! -L "$path" ] && [ -f "$path" ] && [ "$(sha256 <"$path")" = "$sum" ]
  fi
}
# What goes and what stays is settled first, and then whether this user
# may remove what goes.
doomed=()
changed=()
gone=0
for line in "${files[@]}"; do
  kind=${line%% *}
  rest=${line#* }
  sum=${rest%% *}
  path=${rest#* }
  if [ ! -e "$path" ] && [ ! -L "$path" ]; then
    gone=$((gone + 1))
  elif as_installed "$kind" "$sum" "$path"; then
    doomed+=("$path")
  else
    changed+=("$path")
  fi
done
# Removing an entry takes writing to the folder that holds it, whoever owns
# the entry (outside a sticky folder such as /tmp): the files that go, the
# record, and the folders the install made, should they be empty by then.
for path in "${doomed[@]}" "$record" "${folders[@]}"; do
  if [ -z "$path" ] || { [ ! -e "$path" ] && [ ! -L "$path" ]; }; then continue; fi
  holder=${path%/*}
  holder=${holder:-/}
  if [ ! -w "$holder" ] || [ ! -x "$holder" ]; then
    echo "this user may not remove $path, as it may not write to $holder: run it as a user who may remove the install's files, such as root: sudo $self" >&2
    exit 1
  fi
done
for path in "${doomed[@]}"; do rm -f -- "$path"; done
for path in "${changed[@]}"; do echo "kept, as it is not what the install put there: $path"; done
removed=${#doomed[@]}
kept=${#changed[@]}
rm -f -- "$record"
# In byte order a folder comes before everything inside it: the reverse
# order takes each folder after its contents.
kept_folders=0
while IFS= read -r folder; do
  if [ -z "$folder" ] || [ ! -d "$folder" ]; then continue; fi
  if ! rmdir -- "$folder" 2>/dev/null; then
    echo "kept, as it is not empty: $folder"
    kept_folders=$((kept_folders + 1))
  fi
done < <(printf '%s\n' "${folders[@]}" | LC_ALL=C sort -r)
summary="removed $removed of the ${#files[@]} files of kalvento's install"
if [ "$kept" -gt 0 ] || [ "$gone" -gt 0 ]; then
  summary+=" ($kept kept as changed, $gone already gone)"
fi
summary+=", and the folders it made"
if [ "$kept_folders" -gt 0 ]; then
  summary+=" but $kept_folders"
fi
echo "$summary"
