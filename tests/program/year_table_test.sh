#!/usr/bin/env bash
# The year table under X on a fixed day (15 August 2024), through the helper
# build/year_window (the main window with the year table opened beside it):
# the window centred on the display with the program's icon, the main
# window's day tinted, a day selected with its date, sun, moon and day box,
# the picture saved into the Pictures folder (with no file-dialog program
# installed) with the user's umask and its confirmation answered, the go-to
# button taking the main window to the selected day, and the two windows
# closed by the window manager: the table first, then the main window.
# Then, with a stand-in yad: the picture saved under the name it answers
# (cut at its last dot), and a yad that cannot run reported in a box, the
# picture then going to its default name. With KALV_SCREENSHOT=FILE a
# picture of the screen with the day selected is saved there.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

cp "$build/year_window" "$program_dir/"
chmod a+rx "$program_dir/year_window"
clean_home
umask 022   # the test user's too: the picture is made with it
rm -rf "$home/Pictures" "$home/Εικόνες"
mkdir "$home/Pictures"
chown "$tuser:" "$home/Pictures"

# The table's title ends in "Kalvento v.2.2", the main window's in "v.2.5".
# Places in the table window (1362 x 860): the grid from (10, 75), August in
# the third row's middle column at (470, 455), its cells 60 x 25 under the
# weekday row, the buttons under the grid from y = 808.
cell() {   # MONTH DAY: a point inside the day's cell
  local r=$((($1 - 1) / 3)) c=$((($1 - 1) % 3)) d=$(($2 - 1))
  echo "$((10 + 460 * c + 60 * (d % 7) + 30)) $((75 + 190 * r + 25 + 25 * (d / 7) + 12))"
}
save_button="220 818"
go_to_button="1010 818"
date_field="1224 840"

at() { echo "$((tx + $1)) $((ty + $2))"; }
point_at() {   # X Y: the pointer there, and a little motion inside it
  # shellcheck disable=SC2046
  xdotool mousemove $(at "$1" "$2")
  settle
  # shellcheck disable=SC2046
  xdotool mousemove $(at "$(($1 + 1))" "$(($2 + 1))")
  settle
}
click_at() { point_at "$1" "$2"; xdotool click 1; settle; }

fake_today "2024-08-15 10:00:00"
start_program "$program_dir/year_window"
table=$(find_window 'Kalvento v.2.2')
main=$(xdotool search --name 'Kalvento v.2.5' 2>/dev/null | head -1 || true)
if [ -z "$table" ] || [ -z "$main" ]; then fail "no windows"; kill "$prog_pid" 2>/dev/null; wait_exit 5; finish; fi
wid=$table
settle
read -r tx ty tw th < <(window_geometry "$table")
check_eq "the table's size" "$tw x $th" "1362 x 860"
check_eq "the table's icon, the program's" "$("$xprobe" identity "$table" | grep '^icons')" "icons 64x64"
check_eq "the table centred on the display" "$tx $ty" "279 110"

# The 15th tinted as the main window's day: beige blended with (106, 202, 82) at 60/255.
# shellcheck disable=SC2046
check_eq "the main window's day tinted" "$(screen_pixel $(at $(cell 8 15 | awk '{print $1 - 25, $2 - 10}')))" "201 221 157"

# shellcheck disable=SC2046
point_at $(cell 8 20)
# shellcheck disable=SC2046
xdotool click 1
settle
if [ -n "${KALV_SCREENSHOT:-}" ]; then import -window root "$KALV_SCREENSHOT"; fi
# shellcheck disable=SC2046
check_eq "the date field olive" "$(screen_pixel $(at $date_field | awk '{print $1 - 120, $2 - 8}'))" "210 210 0"
# The day box of the 20th (a Tuesday) opens right of and below its cell,
# dark: its inside's first column, left of its text.
# shellcheck disable=SC2046
read -r bx by < <(cell 8 20 | awk '{print $1 - 30 + 66 + 1, $2 - 12 + 31 + 10}')
# shellcheck disable=SC2046
box_pixel=$(screen_pixel $(at "$bx" "$by"))
check_eq "the day box is dark" "$(echo "$box_pixel" | awk '{print ($1 < 60 && $2 < 60 && $3 < 70) ? "dark" : "light"}')" dark

# shellcheck disable=SC2086
click_at $save_button
answer_box "$table"
picture="$home/Pictures/_Year_2024.bmp"
if [ -f "$picture" ]; then
  check_eq "the picture's size in bytes" "$(stat -c %s "$picture")" $((54 + 4088 * 803))
  check_eq "the picture's width and height" "$(od -An -tu4 -j18 -N8 "$picture" | tr -s ' ' | sed 's/^ //')" "1362 803"
  check_eq "the picture's owner and mode" "$(stat -c '%U %a' "$picture")" "$tuser 644"
else
  fail "no picture in the Pictures folder"
fi

# shellcheck disable=SC2086
click_at $go_to_button
close_window "$table"
settle "$main"
check_eq "the table closed" "$(xdotool search --onlyvisible --name 'Kalvento v.2.2' 2>/dev/null | wc -l)" 0
close_window "$main"
wait_exit 20
check_eq "exit status" "$exit_status" 0
check_eq "the main window went to the selected day" "$(tail -1 "$work/out")" "selected 20-08-2024 table closed"

#=== through a file dialog ===
# A stand-in yad answers with the path in $outside/answer, or, when there is
# none, stops at once as a yad that cannot read its command line does.
stand_in /usr/bin/yad "if [ -f $outside/answer ]; then cat $outside/answer; exit 0; fi
echo 'Unable to parse command line: Invalid byte sequence in conversion input' >&2; exit 255"
echo "$home/Pictures/Έτος.2024.png" >"$outside/answer"
rm -f "$home"/Pictures/*
start_program "$program_dir/year_window"
table=$(find_window 'Kalvento v.2.2')
main=$(xdotool search --name 'Kalvento v.2.5' 2>/dev/null | head -1 || true)
if [ -z "$table" ] || [ -z "$main" ]; then fail "no windows"; kill "$prog_pid" 2>/dev/null; wait_exit 5; finish; fi
wid=$table
settle
# shellcheck disable=SC2086
click_at $save_button
check_eq "the dialog's arguments" "$(cat "$outside/log")" "--file-selection
--save
--confirm-overwrite
--title=Σώστε ή Σώστε ως..
--filename=$home/Pictures/
--file-filter=*.bmp
--center
--width=1280
--height=720"
check_eq "the confirmation" "$(box_kind "$table")" texts
answer_box "$table"
check_eq "the picture under the answer's name, cut at its last dot" "$(ls "$home/Pictures")" "Έτος.2024.bmp"

rm -f "$outside/answer" "$home"/Pictures/*
# shellcheck disable=SC2086
click_at $save_button
check_eq "a dialog that cannot run is reported" "$(box_kind "$table")" catalogue
answer_box "$table"
check_eq "then the confirmation" "$(box_kind "$table")" texts
answer_box "$table"
check_eq "the picture under its default name" "$(ls "$home/Pictures")" "_Year_2024.bmp"
close_window "$main"
wait_exit 20
check_eq "exit status after the dialogs" "$exit_status" 0
finish
