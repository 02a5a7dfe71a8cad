#!/usr/bin/env bash
# Personal reminders under X, on a fixed day (10 December 2025): a new
# reminder on the year's last movable feast (the Sunday of 11..17 December,
# here the 14th) with seven days' notice, chosen in the movable-feast list
# from the editor's day box; the main window then marks the 14th and warns
# of it today. The program is killed (-9) right after: UserToDo.dat already
# holds the reminder. In a second session it is deleted in the reminder
# list, the program killed again, and the file holds none.
# A reminders file of an earlier numbering of the movable feasts, with a
# reminder on Mid-Pentecost (row 29 then, row 5 now) and one on the Sunday
# of the Paralytic (row 28 then, 29 now): no box at start, both on their
# days, and a reminder added then is there at the next start. A file of the
# Bright-Tuesday numbering with a reminder on Cheesefare Saturday, which the
# calendar no longer has: one box at start, the record kept whole in
# UserToDo.dat.unplaced, and no box at the next start. Files with old bytes
# behind their ends, as the older program left them, load as sound.
# With KALV_SCREENSHOT=FILE a picture of the main window with the new
# reminder is saved there (and FILE-mid_pentecost.png of 14 May 2025,
# FILE-unplaced.png of the start-up box).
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

# Bytes of the given values, and a 70-byte text field of glyph codes.
put_bytes() { for b in "$@"; do printf "\\$(printf %03o "$b")"; done; }
text_field() { put_bytes "$@"; head -c $((70 - $#)) /dev/zero | tr '\0' '\377'; }
# movable_record ROW DAY MONTH "TEXT GLYPHS" "FEAST GLYPHS": a reminder of
# 2025 on movable row ROW, its feast's title as the editor stored it.
movable_record() {
  put_bytes 1 0 "$1" 0 "$2" "$3" 233 7
  # shellcheck disable=SC2086
  text_field $4
  # shellcheck disable=SC2086
  text_field $5
  put_bytes 0 0
}
mid_pentecost="112 136 154 150 152 136 148 155 139 145 150 154 155 140"   # Μεσοπεντηκοστή
paralytic="110 156 153 142 131 145 140 0 155 150 156 0 117 131 153 131 146 157 155 150 156"   # Κυριακή του Παραλύτου
cheesefare="119 132 133 133 131 155 150 0 155 139 130 0 120 156 153 142 148 140 130 12 0 112 148 140 147 139 0 155 162
  148 0 136 148 0 131 154 145 140 154 136 142 0 115 154 143 162 148 0 117 131 155 137 153 162 148"   # Σάββατο της Τυρινής, Μνήμη ...

# start_session [DAY]: the program started on DAY (10 December 2025 by default).
start_session() {
  fake_today "${1:-2025-12-10} 10:00:00"
  start_alone "the start on ${1:-2025-12-10}"
}
kill_program() {
  kill -9 "$prog_pid" 2>/dev/null || true
  wait "$prog_pid" 2>/dev/null || true
}

# add_reminder: a new reminder "δωρα" on the year's last movable feast (the
# Sunday of 11..17 December), seven days' notice, through the editor.
add_reminder() {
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
}
# today_panel: the feasts panel of today, as the menu copies it.
today_panel() {
  menu_entry 0
  clipboard
  answer_box "$wid"
}

clean_home
if start_session; then
  add_reminder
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

# Mid-Pentecost 2025 is 14 May (Easter 20 April + 24), the Sunday of the
# Paralytic 11 May.
clean_home
mkdir -p "$settings"
{
  put_bytes 2 0
  movable_record 29 14 5 "147 136 154 150" "$mid_pentecost"   # text "μεσο"
  movable_record 28 11 5 "155 156 153 142" "$paralytic"   # text "τυρι"
} >"$settings/UserToDo.dat"
chown -R "$tuser:" "$settings"
if start_session 2025-05-14; then
  check_eq "earlier numbering: no box at start" "$(box_kind "$wid")" none
  shot mid_pentecost
  panel=$(today_panel)
  for want in "~ Μεσοπεντηκοστή" ">> μεσο"; do
    if grep -qF "$want" <<<"$panel"; then echo "ok: 14 May shows $want"; else fail "14 May: no [$want] in [$panel]"; fi
  done
  add_reminder
  check_eq "earlier numbering: the new reminder saved with the others" "$(record_bytes -2 2)" "3 0"
  close_window "$wid"
  wait_exit 20
  check_eq "earlier numbering: exit status" "$exit_status" 0
fi
if start_session 2025-05-11; then
  check_eq "earlier numbering, next start: no box" "$(box_kind "$wid")" none
  check_eq "Mid-Pentecost on row 5, the Paralytic on 29" "$(record_bytes 2 1) $(record_bytes $((150 + 2)) 1)" "5 29"
  check_eq "the added reminder there" "$(record_bytes $((300 + 8)) 5)" "135 162 153 131 255"
  panel=$(today_panel)
  if grep -qF ">> τυρι" <<<"$panel"; then echo "ok: 11 May shows its reminder"; else fail "11 May: [$panel]"; fi
  close_window "$wid"
  wait_exit 20
fi

# Files the older program left: it wrote over the old files without cutting
# them, so one deleted reminder, or notes made shorter, leave old bytes
# behind the end. In the settings folder such files start with no box and
# no copy beside them; a reminder added is in UserToDo.dat at once, the
# untouched notes stay as they were, and the next start shows both
# reminders but not the deleted one. In the home folder's older places they
# migrate with no box.
# fixed_record DAY MONTH "TEXT GLYPHS" [legacy]: a reminder on a fixed date
# of 2025 (legacy: the older program's 148-byte record, with no notice).
fixed_record() {
  put_bytes 0 0 0 0 "$1" "$2" 233 7
  # shellcheck disable=SC2086
  text_field $3
  text_field
  if [ "${4:-}" != legacy ]; then put_bytes 0 0; fi
}
# older_files FOLDER [legacy]: a reminders file of one reminder ("μεσο" on
# 14 December) with a deleted one ("τυρι", the same day) behind its count,
# and notes "αβψ" with 300 old bytes behind their 255.
older_files() {
  { put_bytes 1 0; fixed_record 14 12 "147 136 154 150" "${2:-}"; fixed_record 14 12 "155 156 153 142" "${2:-}"; } \
    >"$1/UserToDo.dat"
  { put_bytes 131 133 161 255; head -c 300 /dev/zero | tr '\0' '\007'; } >"$1/draftnotes.dat"
  chown "$tuser:" "$1/UserToDo.dat" "$1/draftnotes.dat"
}
clean_home
mkdir -p "$settings"
chown "$tuser:" "$settings"
older_files "$settings"
notes_before=$(file_bytes "$settings/draftnotes.dat")
if start_session; then
  check_eq "old bytes behind the ends: no box at start" "$(box_kind "$wid")" none
  add_reminder
  check_eq "old bytes behind the ends: the new reminder saved at once" "$(record_bytes -2 2)" "2 0"
  check_eq "old bytes behind the ends: the counted reminder first" "$(record_bytes 8 5)" "147 136 154 150 255"
  check_eq "old bytes behind the ends: nothing behind the two" "$(stat -c %s "$settings/UserToDo.dat")" 302
  close_window "$wid"
  wait_exit 20
  check_eq "old bytes behind the ends: exit status" "$exit_status" 0
  check_eq "old bytes behind the ends: the untouched notes as they were" \
    "$(file_bytes "$settings/draftnotes.dat")" "$notes_before"
  check_eq "old bytes behind the ends: no copy beside" \
    "$(find "$settings" -name '*.orig-*' -o -name '*.session-*' | wc -l)" 0
fi
if start_session 2025-12-14; then
  check_eq "old bytes behind the ends, next start: no box" "$(box_kind "$wid")" none
  panel=$(today_panel)
  for want in ">> μεσο" ">> δωρα"; do
    if grep -qF "$want" <<<"$panel"; then echo "ok: 14 December shows $want"; else fail "14 December: no [$want] in [$panel]"; fi
  done
  if grep -qF "τυρι" <<<"$panel"; then fail "14 December shows the deleted reminder: [$panel]"; fi
  close_window "$wid"
  wait_exit 20
fi
clean_home
older_files "$home" legacy
if start_session; then
  check_eq "older places with old bytes: no box" "$(box_kind "$wid")" none
  check_eq "older places with old bytes: the counted reminder migrated" \
    "$(record_bytes -2 2) $(record_bytes 8 5) $(stat -c %s "$settings/UserToDo.dat")" "1 0 147 136 154 150 255 152"
  check_eq "older places with old bytes: the notes migrated" "$(file_bytes "$settings/draftnotes.dat")" "131 133 161 255"
  close_window "$wid"
  wait_exit 20
fi

# Cheesefare Saturday of the Bright-Tuesday numbering, beside a reminder on
# its Sunday of the Paralytic (row 29 then and now). The reminder's text is
# as long as a text may be, 69 glyphs: the box names the feast first, so
# the feast is read whole however long the text.
long_text=$(for _ in $(seq 13); do printf '155 156 153 142 0 '; done; echo '155 156 153 142')
clean_home
mkdir -p "$settings"
{
  put_bytes 2 0
  movable_record 5 22 2 "$long_text" "$cheesefare"
  movable_record 29 11 5 "147 136 154 150" "$paralytic"
} >"$settings/UserToDo.dat"
chown -R "$tuser:" "$settings"
unplaced=$(od -An -v -tu1 -j 2 -N 150 "$settings/UserToDo.dat" | tr -s ' \n' ' ' | sed -e 's/^ //' -e 's/ $//')
if start_session 2025-05-11; then
  check_eq "a feast no longer there: told at start" "$(box_kind "$wid")" catalogue
  shot unplaced
  answer_box "$wid"
  check_eq "kept whole beside UserToDo.dat" "$(file_bytes "$settings/UserToDo.dat.unplaced")" "1 0 $unplaced"
  check_eq "UserToDo.dat saved without it" "$(record_bytes -2 4)" "1 0 1 0"
  close_window "$wid"
  wait_exit 20
fi
if start_session 2025-05-11; then
  check_eq "a feast no longer there: told once" "$(box_kind "$wid")" none
  close_window "$wid"
  wait_exit 20
fi

clean_home
finish
