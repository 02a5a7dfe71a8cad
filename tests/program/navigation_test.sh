#!/usr/bin/env bash
# Moving through the calendar under X as a user does, on a fixed day (15
# August 2024): a field hovered, a day clicked, the day arrow held down for
# a while, a date typed into the GO TO fields (29 February 1900, which the
# Gregorian calendar lacks) and GO TO, then the Info icon, whose report of
# the Julian weekday lands on the clipboard.
# With KALV_SCREENSHOT=FILE a picture of the window after GO TO is saved there.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

# Places in the window (1280 x 760, with the notes area: the calendar from y 230).
year_field="136 590"
year_frame="96 590"          # the Year field's left frame line
go_to="338 589"
day_right="366 341"
info_icon="259 706"
today_inside="86 331"
# cell_at CELL: cx and cy set to a pixel inside a grid cell, clear of its
# number and frames; cell_corner CELL prints it.
cell_at() { cx=$((9 + 60 * (($1 - 1) % 7) + 4)) cy=$((362 + 25 * (($1 - 1) / 7 + 1) + 4)); }
cell_corner() { cell_at "$1"; echo "$cx $cy"; }

light_green="168 224 0"
beige="231 227 181"

pixel() {   # X Y in the window
  # shellcheck disable=SC2046
  screen_pixel $(at "$1" "$2")
}
# A user's pointer comes in a run of motions; the first jump of xdotool's
# pointer into the window may reach the program as no motion at all.
move_to() {
  # shellcheck disable=SC2046
  xdotool mousemove $(at "$(($1 - 2))" "$2")
  settle
  # shellcheck disable=SC2046
  xdotool mousemove $(at "$1" "$2")
  settle
}
# The selected day among the cells first..last: the one drawn light green.
# All the cells are read in one look at the screen, so that a held arrow's
# next step cannot come between two of them; the one program it starts is
# that look, so that a look takes little time on a busy machine too.
selected_cell() {
  local cell cx cy points=() colours=() i
  for ((cell = $1; cell <= $2; cell++)); do
    cell_at "$cell"
    points+=($((wx + cx)) $((wy + cy)))
  done
  mapfile -t colours < <(screen_pixel "${points[@]}")
  for i in "${!colours[@]}"; do
    if [ "${colours[$i]}" = "$light_green" ]; then echo "$(($1 + i))"; return; fi
  done
  echo none
}

clean_home
fake_today "2024-08-15 10:00:00"
start_program
wid=$(find_window)
if [ -z "$wid" ]; then fail "no window"; wait_exit 5; finish; fi
read -r wx wy _ < <(window_geometry "$wid")
xdotool windowfocus --sync "$wid" 2>/dev/null || true
settle

# shellcheck disable=SC2086
move_to $year_field
# shellcheck disable=SC2046,SC2086
check_eq "the Year field hovered" "$(pixel $year_frame)" "255 0 255"

# shellcheck disable=SC2046
click_at $(cell_corner 20 | awk '{print $1 + 26, $2 + 8}')
check_eq "20 August selected" "$(selected_cell 14 21)" 20
# shellcheck disable=SC2046
check_eq "the 15th plain again" "$(pixel $(cell_corner 15))" "$beige"
# shellcheck disable=SC2086
check_eq "TODAY no longer lit" "$(pixel $today_inside)" "86 77 60"

# Held: the day arrow steps at once, and again on the program's own repeat
# timer for as long as the button stays down; the release stops it (the
# schedule itself is checked on a test clock by the headless tests).
# Nothing here hangs on how fast the test looks: it lets go once it has
# seen the selection two days on or more, however many steps came
# meanwhile, and takes the day it ended on from the menu's copy of it.
# shellcheck disable=SC2086
move_to $day_right
xdotool mousedown 1
settle
# The press has been taken and the program sleeps on its repeat timer: the
# first step came with the press, while a step of the timer comes 500 ms on.
check_eq "the held arrow waits on its repeat timer" "$(program_wait)" timer
held=$(selected_cell 1 42)
at_press=$held
# Cells 22 and on hold the 22nd of August or later, or a later month's day.
for _ in $(seq 200); do
  [ "$held" != none ] && [ "$held" -ge 22 ] && break
  kill -0 "$prog_pid" 2>/dev/null || break
  settle
  held=$(selected_cell 1 42)
done
xdotool mouseup 1
settle
# After the release nothing more can come: the program waits for input with
# no timer of its own due.
check_eq "no repeat timer after the release" "$(program_wait)" endless
held=$(selected_cell 1 42)
menu_entry 0   # the selected day to the clipboard
copied=$(clipboard | head -1)
answer_box "$wid"
days=none
if [[ $copied =~ ([0-9]{2})-([0-9]{2})-([0-9]{4})$ ]]; then
  ended="${BASH_REMATCH[3]}-${BASH_REMATCH[2]}-${BASH_REMATCH[1]}"
  days=$((($(date -u -d "$ended" +%s) - $(date -u -d 2024-08-20 +%s)) / 86400))
fi
if [ "$days" = none ] || [ "$days" -lt 2 ]; then
  fail "the held arrow: the selected day [$copied], want the 22nd of August or later"
else
  echo "ok: the held arrow stepped $days days"
fi
# The selection only moves on: the 20th seen after the press, with the hold
# ended in August, was the 20th of August, not yet left.
if [ "$at_press" = 20 ] && [ "$days" != none ] && [ "$days" -le 11 ]; then
  fail "the held arrow: no step at the press"
fi
check_eq "no step after the release" "$(selected_cell 1 42)" "$held"

# shellcheck disable=SC2086
click_at $year_field
xdotool type --delay 60 1900
xdotool key Tab
xdotool type --delay 60 2
xdotool key Tab
xdotool type --delay 60 29
xdotool key Return
settle
# shellcheck disable=SC2086
click_at $go_to
# February 1900 starts in column 1 on a Thursday; its last day, the 28th, is cell 28.
check_eq "GO TO shows 28 February 1900" "$(selected_cell 1 35)" 28
if [ -n "${KALV_SCREENSHOT:-}" ]; then import -window root "$KALV_SCREENSHOT"; fi

# shellcheck disable=SC2086
click_at $info_icon
check_eq "the Julian weekday of the typed day on the clipboard" \
  "$(clipboard)" "Ελλάδα, 29-02-1900 ημέρα Τρίτη"
answer_box "$wid"

close_window "$wid"
wait_exit 20
check_eq "exit status" "$exit_status" 0
clean_home
finish
