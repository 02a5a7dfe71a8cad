#!/usr/bin/env bash
# Damaged, odd and hostile settings met by the running program: every run
# under a time limit, the bytes of every user file checked after it. A quit
# (SIGTERM at logout) while a box is open, at start-up or in the exit save,
# ends the program with status 0 and the other files saved.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

default_fonts="18 0 0 0 43 0 0 0 34 0 0 0 16 0 0 0 16 0 0 0 43 0 0 0 16 0 0 0 34 0 0 0"
# One reminder record: fixed date 25 March 2020, text "A", 2 days of notice.
record() {
  printf '\000\000\000\000\031\003\344\007\053'
  head -c 69 /dev/zero | tr '\0' '\377'
  head -c 70 /dev/zero | tr '\0' '\377'
  printf '\002\000'
}
# fresh_settings: an empty settings folder of the test user's.
fresh_settings() { clean_home; mkdir -p "$settings"; }
owned() { chown -R "$tuser:" "$settings" "$@"; }
# start_and_wait WHAT: starts the program and waits for its window; sets wid.
start_and_wait() {
  start_program
  wid=$(find_window)
  if [ -z "$wid" ]; then fail "$1: no window"; fi
}
# answer_and_close WHAT BOXES: answers BOXES boxes, closes the window, and
# checks for a clean exit in time.
answer_and_close() {
  if [ -n "$wid" ]; then
    for _ in $(seq "$2"); do answer_box "$wid"; done
    settle
    close_window "$wid"
  fi
  wait_exit 20; check_eq "$1: exit status" "$exit_status" 0
}
# still_waiting WHAT: the program, idle, is still there (a box is open).
still_waiting() {
  settle
  check_eq "$1: waits on its box" "$(kill -0 "$prog_pid" 2>/dev/null && echo yes)" yes
}

#=== SIGTERM while the start-up damage box is open ===
fresh_settings
# A count of 3 before two records: damaged, reported and kept.
{ printf '\003\000'; record; record; } >"$settings/UserToDo.dat"
owned
todo=$(file_bytes "$settings/UserToDo.dat")
start_and_wait "SIGTERM in the start-up box"
still_waiting "SIGTERM in the start-up box"
kill -TERM "$prog_pid"
wait_exit 20; check_eq "SIGTERM in the start-up box: exit status" "$exit_status" 0
check_eq "SIGTERM in the start-up box: reminders kept" "$(file_bytes "$settings/UserToDo.dat")" "$todo"
check_eq "SIGTERM in the start-up box: notes saved" "$(file_bytes "$settings/draftnotes.dat")" "$default_notes"
check_eq "SIGTERM in the start-up box: fonts saved" "$(file_bytes "$settings/UserFonts.dat")" "$default_fonts"
check_eq "SIGTERM in the start-up box: its path on the console" \
  "$(grep -c -xF "$settings/UserToDo.dat" "$work/err" || true)" 1

# Told to go during start-up, it does not wait in a box of the save either:
# here nothing can be saved, since the folder went away meanwhile.
fresh_settings
{ printf '\003\000'; record; record; } >"$settings/UserToDo.dat"
owned
start_and_wait "SIGTERM in the start-up box, nothing saved"
still_waiting "SIGTERM in the start-up box, nothing saved"
mv "$settings" "$home/settings_elsewhere"
kill -TERM "$prog_pid"
wait_exit 20; check_eq "SIGTERM in the start-up box, nothing saved: exit status" "$exit_status" 0
check_eq "SIGTERM in the start-up box, nothing saved: the notes' failure on the console" \
  "$(grep -c -xF "$settings/draftnotes.dat" "$work/err" || true)" 1
rm -rf "$home/settings_elsewhere"

#=== SIGTERM while a box of the exit save is open ===
fresh_settings
owned
start_and_wait "SIGTERM in the exit box"
settle
# The folder goes away under the running program: no file can be saved.
# Only the notes differ from what the run found (the default text it shows
# for the empty file it made): the untouched reminders and fonts are not
# written, and give no box.
mv "$settings" "$home/settings_elsewhere"
[ -n "$wid" ] && close_window "$wid"
still_waiting "SIGTERM in the exit box"
kill -TERM "$prog_pid"
wait_exit 20; check_eq "SIGTERM in the exit box: exit status" "$exit_status" 0
check_eq "SIGTERM in the exit box: the notes' failure on the console, and no other" \
  "$(grep -F "$settings/" "$work/err" || true)" "$settings/draftnotes.dat"
rm -rf "$home/settings_elsewhere"

#=== a file the user made read-only is left as it is ===
# The font choices, made read-only: the names font picked in the font
# chooser (its fourth row, slot 42) gives the exit's save something to
# write, but the file does not open for writing (the test user is no root).
# The file keeps its bytes and its mode, the choice goes beside it, the box
# names both, and a SIGTERM closes the box.
fresh_settings
for b in $default_fonts; do printf "\\$(printf %03o "$b")"; done >"$settings/UserFonts.dat"
owned
chmod 444 "$settings/UserFonts.dat"
if start_alone "read-only fonts"; then
  pick_names_font "640 307"
  close_window "$wid"
fi
still_waiting "read-only fonts"
kill -TERM "$prog_pid" 2>/dev/null || true
wait_exit 20; check_eq "read-only fonts: exit status" "$exit_status" 0
check_eq "read-only fonts: the file as it was" "$(file_bytes "$settings/UserFonts.dat")" "$default_fonts"
check_eq "read-only fonts: its mode kept" "$(stat -c %a "$settings/UserFonts.dat")" 444
copy=$(ls "$settings" | grep '^UserFonts\.dat\.session-' || true)
check_eq "read-only fonts: the names font beside it" "$(od -An -v -tu1 -j 8 -N 1 "$settings/$copy" | tr -d ' ')" 42
check_eq "read-only fonts: its box, on the console at the quit" \
  "$(grep -A1 -xF "UserFonts.dat" "$work/err" || true)" "UserFonts.dat"$'\n'"$copy"

#=== a read-only disk: each changed file told once at the quit ===
# The settings folder of a settled home under a read-only bind mount: no
# file can be saved there, nor anything beside one. A reminder is added (its
# save fails at its OK, and that box is answered), the names font picked,
# and notes typed with the notes editor left open; then the quit, by
# SIGTERM and by the window's close. The editor saves the notes as the quit
# closes it, and the exit step tries them again: each of the three files is
# told once, by the box of a file that could not be written, and nothing is
# called read-only or kept beside. The boxes are answered one by one until
# the program ends.
# answer_exit_boxes: answers the boxes the program shows until it ends (or
# shows none); prints how many there were.
answer_exit_boxes() {
  local n=0
  while settle && kill -0 "$prog_pid" 2>/dev/null && [ "$(box_kind "$wid")" != none ]; do
    answer_box "$wid"
    n=$((n + 1))
  done
  echo "$n"
}
read_only_settings() { mount --bind "$settings" "$settings" && mount -o remount,ro,bind "$settings"; }
# The mount goes however the test ends: lazily when a program still holds
# files there.
release_settings() {
  [ "$BASHPID" = "$main_shell" ] || return 0
  umount "$settings" 2>/dev/null || umount -l "$settings" 2>/dev/null || true
}
on_exit release_settings
for quit in SIGTERM close; do
  what="read-only disk, quit by $quit"
  settled_home "$what"
  before=$(user_files)
  if ! read_only_settings; then
    echo "skipped: $what: no read-only bind mount can be made here"
    break
  fi
  if start_alone "$what"; then
    add_gift_reminder
    check_eq "$what: the reminder's box at its OK" "$(box_kind "$wid")" catalogue
    answer_box "$wid"
    pick_names_font "$chooser_row_3"
    type_notes abc   # Greek layout: "αβψ"
    if [ "$quit" = SIGTERM ]; then kill -TERM "$prog_pid"; else close_window "$wid"; fi
    check_eq "$what: boxes at the exit, one a file" "$(answer_exit_boxes)" 3
  fi
  wait_exit 20; check_eq "$what: exit status" "$exit_status" 0
  check_eq "$what: nothing called read-only" "$(grep -c 'read-only' "$work/err" || true)" 0
  release_settings
  check_eq "$what: the files as they were" "$(user_files)" "$before"
  check_eq "$what: nothing beside them" "$(session_copies)" ""
done
on_exit ''

#=== damaged files are reported and kept ===
fresh_settings
# Two reminders behind a count of 3: the two are not dropped.
{ printf '\003\000'; record; record; } >"$settings/UserToDo.dat"
# A byte without a glyph after 100 glyphs, 2900 more behind it: 3001 bytes.
{ head -c 100 /dev/zero | tr '\0' '\007'; printf '\252'; head -c 2900 /dev/zero | tr '\0' '\010'; printf '\377'; } \
  >"$settings/draftnotes.dat"
owned
todo=$(file_bytes "$settings/UserToDo.dat")
notes=$(file_bytes "$settings/draftnotes.dat")
start_and_wait "damaged files"
still_waiting "damaged files"
answer_and_close "damaged files" 2
check_eq "damaged reminders kept" "$(file_bytes "$settings/UserToDo.dat")" "$todo"
orig=$(ls "$settings" | grep '^draftnotes\.dat\.orig-' || true)
check_eq "original notes kept beside" "$(file_bytes "$settings/$orig")" "$notes"
check_eq "notes saved as loaded" "$(stat -c %s "$settings/draftnotes.dat")" 3001
check_eq "damaged files: said on the console" "$(grep -c "kept in $settings/$orig" "$work/err" || true)" 1

#=== FIFOs in place of the files: nothing hangs, nothing is replaced ===
fresh_settings
for f in NotesBox.dat draftnotes.dat UserToDo.dat; do mkfifo "$settings/$f"; done
owned
start_and_wait "FIFOs"
answer_and_close "FIFOs" 2
for f in NotesBox.dat draftnotes.dat UserToDo.dat; do
  check_eq "$f still a FIFO" "$(stat -c %F "$settings/$f")" "fifo"
done
check_eq "FIFOs: fonts saved" "$(file_bytes "$settings/UserFonts.dat")" "$default_fonts"

#=== settings kept in a synced folder, as links ===
fresh_settings
synced="$home/synced"
mkdir -p "$synced"
printf '\053\054\377' >"$synced/notes.dat"
printf '\001\000' >"$synced/todo.dat"; record >>"$synced/todo.dat"
chmod 640 "$synced/notes.dat"
ln -s "$synced/notes.dat" "$settings/draftnotes.dat"
ln -s ../synced/todo.dat "$settings/UserToDo.dat"
owned "$synced"
start_and_wait "linked files"
answer_and_close "linked files" 0
check_eq "notes still a link" "$(stat -c %F "$settings/draftnotes.dat")" "symbolic link"
check_eq "reminders still a link" "$(stat -c %F "$settings/UserToDo.dat")" "symbolic link"
check_eq "linked notes saved through the link" "$(file_bytes "$synced/notes.dat")" "43 44 255"
check_eq "linked notes keep their mode" "$(stat -c %a "$synced/notes.dat")" 640
check_eq "nothing else in the synced folder" "$(ls -A "$synced" | tr '\n' ' ')" "notes.dat todo.dat "
check_eq "new files are private" "$(stat -c %a "$settings/UserFonts.dat")" 600
rm -rf "$synced"

#=== a killed save's leftovers are removed, and nothing else ===
# In the settings folder, in the Documents folder where a report or a
# document save was killed midway, and in the Pictures folder where a
# picture save was: the program's own temporary files an hour old. A file of
# the user's that looks alike stays, and so does a temporary file of a save
# that may still be at work (a minute old). The save markers killed saves
# left, an hour and a minute old, no lock held on them, are cleared too:
# they are claimed and checked on the real clock (libfaketime fakes the
# times fstat gives but not those of fstatat, and the claim compares them).
fresh_settings
printf '\001' >"$settings/.draftnotes.dat.kalv-tmp-Ab12Cd"
printf '\001' >"$settings/.UserToDo.dat.kalv-tmp-000000"
printf '\001' >"$settings/.UserFonts.dat.kalv-tmp-SAVING"
mkdir -p "$home/Documents" "$home/Pictures"
printf '\001' >"$home/Documents/.Δεκ.2026.txt.kalv-tmp-Q1w2E3"
printf 'mine' >"$home/Documents/Δεκ.2026.txt"
printf 'a copy of mine' >"$home/Documents/.notes.kalv-backup"
head -c 3200000 /dev/zero >"$home/Pictures/._Year_2026.bmp.kalv-tmp-Xy12Ab"
find "$settings" "$home/Documents" "$home/Pictures" -type f -exec touch -d '1 hour ago' {} +
printf 'half a picture' >"$home/Pictures/._Year_2027.bmp.kalv-tmp-Zz34Cd"
touch -d '1 minute ago' "$home/Pictures/._Year_2027.bmp.kalv-tmp-Zz34Cd"
printf '\001' >"$settings/.draftnotes.dat.kalv-tmp-SAVING"
touch -d '1 minute ago' "$settings/.draftnotes.dat.kalv-tmp-SAVING"
owned "$home/Documents" "$home/Pictures"
start_and_wait "leftovers"
answer_and_close "leftovers" 0
check_eq "leftovers removed" "$(ls -A "$settings" | grep -c kalv- || true)" 0
check_eq "the report's leftover removed, the report and the user's copy kept" \
  "$(ls -A "$home/Documents" | tr '\n' ' ')" ".notes.kalv-backup Δεκ.2026.txt "
check_eq "the user's copy whole" "$(cat "$home/Documents/.notes.kalv-backup")" "a copy of mine"
check_eq "the picture's leftover removed, a fresh one kept" "$(ls -A "$home/Pictures")" "._Year_2027.bmp.kalv-tmp-Zz34Cd"
rm -rf "$home/Documents" "$home/Pictures"

#=== an unlistable settings folder is said to be unreadable ===
fresh_settings
owned
chmod 311 "$settings"
start_program
wait_exit 20; check_eq "unlistable folder: exit status" "$exit_status" 0
check_eq "unlistable folder: line" "$(tail -1 "$work/err")" \
  "Δεν είναι δυνατή η ανάγνωση του φακέλλου .KALV_SETTINGS μέσα στο $home/ ! Αναγκαίος τερματισμός.."
chmod 755 "$settings"

#=== a login name that leads to another user's home ===
# As after sudo: the login name (root here, through a shim) leads to a home
# that the running user does not own; the running user's own home is taken.
# A shim cannot be preloaded before the sanitizers' runtime, so a sanitizer
# build skips this case.
if sanitized_build; then
  echo "skipped in a sanitizer build: the login name shim"
else
  cat >"$work/login_root.c" <<'C'
#include <string.h>
int getlogin_r(char *buf, size_t size) {
  if (size < 5) return 34;
  strcpy(buf, "root");
  return 0;
}
C
  cc -shared -fPIC -o "$work/login_root.so" "$work/login_root.c"
  chmod 755 "$work/login_root.so"
  fresh_settings
  owned
  extra_env="LD_PRELOAD=$work/login_root.so" start_and_wait "another user's home"
  answer_and_close "another user's home" 0
  check_eq "another user's home: said on the console" \
    "$(grep -c -xF "The folder /root/ belongs to another user: the settings are kept in $home/" "$work/err" || true)" 1
  check_eq "another user's home: the running user's files" "$(stat -c %U "$settings/UserFonts.dat")" "$tuser"
fi

clean_home
finish
