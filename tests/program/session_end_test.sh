#!/usr/bin/env bash
# The ends of a session that come from outside the program: a hang-up (the
# terminal it was started from closed, a logout) and the X server's end
# (many logouts end the server before, or instead of, a SIGTERM to its
# clients). Each session picks the names font and types notes in the notes
# editor, which stays open. A hang-up is a quit as SIGTERM is: the editor
# saves as it closes, the exit step saves the rest, status 0. With the X
# server gone the program saves the same way, draws nothing, and says its
# boxes' texts on the console: here UserFonts.dat has become a folder, so
# the names font goes beside it and the box that says so is printed.
# And the server's end between the poll that found the connection
# writable and the write (a stand-in holds that moment): the write fails,
# and the program saves the same way, with status 0 (no SIGPIPE ends it).
source "$(dirname "$0")/lib.sh"
need_test_user

# edited_session WHAT: a run on a settled home with the names font picked
# and "αβψ" typed at the start of the notes, the notes editor left open.
edited_session() {
  start_x
  settled_home "$1"
  start_alone "$1" || return 1
  pick_names_font "$chooser_row_3"
  type_notes abc   # Greek layout: "αβψ"
}

#=== a hang-up ===
what="hang-up"
if edited_session "$what"; then
  kill -HUP "$prog_pid"
  wait_exit 20
  check_eq "$what: exit status" "$exit_status" 0
  check_eq "$what: the notes typed" "$(file_bytes "$settings/draftnotes.dat")" "131 133 161 $default_notes"
  check_eq "$what: the names font" "$(file_bytes "$settings/UserFonts.dat")" "$fonts_names_42"
fi
stop_x

#=== the X server ends ===
what="X server ended"
if edited_session "$what"; then
  fonts_file_a_folder
  stop_x
  wait_exit 20
  check_eq "$what: exit status" "$exit_status" 0
  check_eq "$what: the notes typed" "$(file_bytes "$settings/draftnotes.dat")" "131 133 161 $default_notes"
  check_eq "$what: the loss and the save said once" \
    "$(grep -c 'connection to the X server is lost: the program saves the session and ends' "$work/err" || true)" 1
  check_fonts_beside "$what"
fi

#=== the X server ends between a writable poll and the write ===
# A write to the X server held after the poll that found the connection
# writable (moments.c): the server ends meanwhile, so the write meets the
# closed connection. No SIGPIPE ends the program there: the write fails,
# the loss is met as anywhere else, and the program saves and ends.
what="X server ended before a write"
at_moments
if edited_session "$what"; then
  mkfifo -m 666 "$moments/release" "$moments/held"
  exec {held}<>"$moments/held"
  line=
  read -r -t "$(patience 20)" -u "$held" line || true
  check_eq "$what: a write held" "$line" held
  stop_x
  timeout "$(patience 20)" sh -c 'echo go >"$1"' release "$moments/release" || fail "$what: the write was not held to be released"
  exec {held}<&-
  wait_exit 20
  check_eq "$what: exit status" "$exit_status" 0
  check_eq "$what: the notes typed" "$(file_bytes "$settings/draftnotes.dat")" "131 133 161 $default_notes"
  check_eq "$what: the names font" "$(file_bytes "$settings/UserFonts.dat")" "$fonts_names_42"
fi
extra_env=
rm -f "$moments/held" "$moments/release"

clean_home
finish
