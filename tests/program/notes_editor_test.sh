#!/usr/bin/env bash
# The notes editor under X, typed into by xdotool as a user types: Greek
# letters with the accent key (both marks on iota), Enter, the Alt+Shift
# switch to the US layout, then Escape. The notes on disk are the ones the
# editor wrote when it closed (the helper program has no exit-step save).
# With KALV_SCREENSHOT=FILE a picture of the open editor is saved there.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

use_notes_window
clean_home

start_program "$program_dir/notes_window"
wid=$(find_window)
if [ -z "$wid" ]; then fail "no window"; wait_exit 5; finish; fi
xdotool windowfocus --sync "$wid" 2>/dev/null || true
settle
xdotool key Next Return                          # to the end of the notes, a new line
xdotool type --delay 40 'kalhm;era ;:i '         # Greek: the accent key, both marks on iota
xdotool key alt+shift                            # the US layout
xdotool type --delay 40 'Notes 2024'
settle
if [ -n "${KALV_SCREENSHOT:-}" ]; then import -window root "$KALV_SCREENSHOT"; fi
xdotool key Escape
wait_exit 20; check_eq "exit status" "$exit_status" 0

check_eq "the notes" "$(tail -3 "$work/out")" "top 0
Σημειώσεις...
καλημέρα ΐ Notes 2024"
bytes=$(file_bytes "$settings/draftnotes.dat")
check_eq "draftnotes.dat: glyphs and the 255" "$(echo "$bytes" | wc -w)" 36
check_eq "draftnotes.dat: the line break" "$(echo "$bytes" | cut -d' ' -f14)" 200
check_eq "draftnotes.dat: ends with 255" "$(echo "$bytes" | awk '{print $NF}')" 255
finish
