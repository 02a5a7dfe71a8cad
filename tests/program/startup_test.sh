#!/usr/bin/env bash
# A normal start from a copy of the build folder: console lines (on standard
# output alone, where none is an error), window title, size and
# place, a clean exit on close; the settings folder on a first start and
# after an exit, migration of the older files, damaged files kept, and a
# killed session that leaves the last saved files whole.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

default_fonts="18 0 0 0 43 0 0 0 34 0 0 0 16 0 0 0 16 0 0 0 43 0 0 0 16 0 0 0 34 0 0 0"

# run_session WHAT [BOXES]: starts the program, answers BOXES message boxes,
# closes the window and checks for a clean exit; sets wid and geometry.
run_session() {
  start_program
  wid=$(find_window)
  if [ -z "$wid" ]; then fail "$1: no window"; wait_exit 5; return; fi
  for _ in $(seq "${2:-0}"); do answer_box "$wid"; done
  settle
  geometry=$(window_geometry "$wid")
  title=$(window_title "$wid")
  close_window "$wid"
  wait_exit 20; check_eq "$1: exit status" "$exit_status" 0
}

#=== first start ===
clean_home
run_session "first start"
check_eq "title" "$title" "Ημερολόγιο & Εορτολόγιο - Kalvento v.2.5"
check_eq "window with the notes area" "$geometry" "320 160 1280 760"
check_eq "console" "$(cat "$work/out")" "path = $program_dir/
application = kalvento
LANG=el_GR.UTF-8

Normal Greek Lang. Support!"
check_eq "no error nor warning on standard error" "$(cat "$work/err")" ""
check_eq "TMP made" "$(test -d "$settings/TMP" && echo yes)" yes
check_eq "the new folders private" "$(stat -c %a "$settings" "$settings/TMP" | tr '\n' ' ')" "700 700 "
check_eq "NotesBox.dat" "$(file_bytes "$settings/NotesBox.dat")" "1 0 0 0"
check_eq "draftnotes.dat after exit" "$(file_bytes "$settings/draftnotes.dat")" "$default_notes"
check_eq "UserToDo.dat" "$(file_bytes "$settings/UserToDo.dat")" "0 0"
check_eq "UserFonts.dat" "$(file_bytes "$settings/UserFonts.dat")" "$default_fonts"
check_eq "owner" "$(stat -c %U "$settings/UserFonts.dat")" "$tuser"
check_eq "nothing else in the folder" "$(ls -A "$settings" | tr '\n' ' ')" "NotesBox.dat TMP UserFonts.dat UserToDo.dat draftnotes.dat kalvento.lock "

#=== a second start without edits ===
run_session "second start"
check_eq "draftnotes.dat unchanged" "$(file_bytes "$settings/draftnotes.dat")" "$default_notes"
check_eq "UserFonts.dat unchanged" "$(file_bytes "$settings/UserFonts.dat")" "$default_fonts"

#=== without the notes area ===
printf '\0\0\0\0' >"$settings/NotesBox.dat"
run_session "NotesBox 0"
check_eq "window without the notes area" "$geometry" "320 271 1280 537"

#=== migration of the older files ===
clean_home
printf '\053\054\377' >"$home/draftnotes.dat"
# count 1, then one 148-byte record: fixed date 25 March 2020, text "A"
{ printf '\001\000\000\000\000\000\031\003\344\007\053'; head -c 69 /dev/zero | tr '\0' '\377'
  head -c 70 /dev/zero | tr '\0' '\377'; } >"$home/UserToDo.dat"
chown "$tuser:" "$home/draftnotes.dat" "$home/UserToDo.dat"
old_reminders=$(file_bytes "$home/UserToDo.dat")
run_session "migration"
check_eq "notes migrated" "$(file_bytes "$settings/draftnotes.dat")" "43 44 255"
check_eq "reminders migrated with 0 days of notice" "$(file_bytes "$settings/UserToDo.dat")" "$old_reminders 0 0"
check_eq "old notes left alone" "$(file_bytes "$home/draftnotes.dat")" "43 44 255"
check_eq "old reminders left alone" "$(file_bytes "$home/UserToDo.dat")" "$old_reminders"

#=== damaged files are reported and kept ===
printf '\007' >"$settings/UserToDo.dat"
run_session "short reminders file" 1
check_eq "short reminders file kept" "$(file_bytes "$settings/UserToDo.dat")" "7"
printf '\0\0' >"$settings/UserToDo.dat"
printf '\001\002\377' >"$settings/draftnotes.dat"
chmod 000 "$settings/draftnotes.dat"
run_session "unreadable notes file" 1
chmod 644 "$settings/draftnotes.dat"
check_eq "unreadable notes file kept" "$(file_bytes "$settings/draftnotes.dat")" "1 2 255"

#=== a killed session leaves the last save whole ===
clean_home
run_session "session before the kill"
before=$(cd "$settings" && for f in *.dat; do echo "$f $(file_bytes "$f")"; done)
start_program
wid=$(find_window)
settle
kill -9 "$prog_pid"
wait_exit 5; check_eq "killed" "$exit_status" 137
after=$(cd "$settings" && for f in *.dat; do echo "$f $(file_bytes "$f")"; done)
check_eq "files after kill -9" "$after" "$before"
check_eq "no temporary files" "$(ls -A "$settings" | grep -c -v -E '^(TMP|kalvento\.lock|.*\.dat)$' || true)" 0

clean_home
finish
