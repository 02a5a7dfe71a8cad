#!/usr/bin/env bash
# Personal reminders under X, on a fixed day (10 December 2025): a new
# reminder on the year's last movable feast (the Sunday of 11..17 December,
# here the 14th) with seven days' notice, chosen in the movable-feast list
# from the editor's day box; the main window then marks the 14th and warns
# of it today. The program is killed (-9) right after: UserToDo.dat already
# holds the reminder. In a second session it is deleted in the reminder
# list, the program killed again, and the file holds none.
# With KALV_SCREENSHOT=FILE a picture of the main window with the new
# reminder is saved there.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

# Places in the window (1280 x 760, with the notes area).
# The editor, centred at its first opening: (140, 170)..(1139, 589); the
# bottom of its text box T = 170 + 47 + 26.
T=243
editor_text="640 225"
movable_row="440 $((T + 90))"
day_box="799 $((T + 160))"
notice_box="980 $((T + 260))"
editor_ok="1081 562"
# The movable-feast list at its first opening (font 34: 44 rows, 22 shown,
# 1180 x 738 at (49, 10)): its direction icon and first row.
direction_icon="178 720"
first_row="250 52"
# The reminder list with one reminder, at its first opening (font 16: one
# row, 1044 x 126 at (117, 316)): its row and its delete icon.
list_row="500 358"
delete_icon="145 415"
# The marker of the 14th in the month grid (row 2, Sunday's column 7 of December 2025).
marker_14="422 430"

# The bytes of UserToDo.dat from the first record's field at OFFSET, COUNT of them.
record_bytes() { echo "$(file_bytes "$settings/UserToDo.dat")" | cut -d' ' -f"$(($1 + 3))-$(($1 + 2 + $2))"; }

start_session() {
  fake_today "2025-12-10 10:00:00"
  start_program
  wid=$(find_window)
  if [ -z "$wid" ]; then fail "no window"; return 1; fi
  read -r wx wy _ < <(window_geometry "$wid")
  settle
}
kill_program() {
  kill -9 "$prog_pid" 2>/dev/null || true
  wait "$prog_pid" 2>/dev/null || true
}

clean_home
if start_session; then
  menu_entry 12
  # shellcheck disable=SC2086
  click_at $editor_text
  xdotool type --delay 40 'dvra'   # Greek layout: "δωρα"
  xdotool key Return
  settle
  # shellcheck disable=SC2086
  click_at $movable_row
  # shellcheck disable=SC2086
  click_at $day_box
  # shellcheck disable=SC2086
  click_at $direction_icon         # latest date first
  # shellcheck disable=SC2086
  click_at $first_row
  # shellcheck disable=SC2086
  click_at $notice_box
  xdotool key Down Down Down Down Down Down Down Down Return   # "Επτά ημερών"
  settle
  # shellcheck disable=SC2086
  click_at $editor_ok
  check_eq "reminders on disk after OK" "$(record_bytes -2 2)" "1 0"
  check_eq "kind 1, movable feast 39" "$(record_bytes 0 4)" "1 0 39 0"
  check_eq "14 December 2025" "$(record_bytes 4 4)" "14 12 233 7"
  check_eq "the text δωρα" "$(record_bytes 8 5)" "135 162 153 131 255"
  check_eq "seven days' notice" "$(record_bytes 148 2)" "7 0"
  # shellcheck disable=SC2046
  check_eq "the 14th marked" "$(screen_pixel $(at $marker_14))" "0 255 255"
  if [ -n "${KALV_SCREENSHOT:-}" ]; then import -window root "$KALV_SCREENSHOT"; fi
  menu_entry 0                     # today's panel to the clipboard
  copied=$(clipboard)
  answer_box "$wid"
  if grep -q "Σε 4 ημέρες :  δωρα" <<<"$copied"; then echo "ok: today's warning"; else fail "no warning in [$copied]"; fi
  kill_program
  check_eq "after kill -9: the reminder kept" "$(file_bytes "$settings/UserToDo.dat" | wc -w)" 152
fi

if start_session; then
  menu_entry 11
  # shellcheck disable=SC2086
  click_at $list_row
  # shellcheck disable=SC2086
  click_at $delete_icon
  xdotool key Return                # yes
  settle
  kill_program
  check_eq "after Delete and kill -9: no reminders" "$(file_bytes "$settings/UserToDo.dat")" "0 0"
fi

clean_home
finish
