#!/usr/bin/env bash
# The notes editor's title-bar tools under X, as a user runs them with the
# mouse: the statistics box opened from its icon and closed by a key, then
# a right press on the search icon, a sample typed into the search dialog
# and every hit marked, a left press walking to the next hit. With
# KALV_SCREENSHOT=PREFIX pictures of the statistics box and of the marked
# hits are saved as PREFIX-1-statistics.png and PREFIX-2-hits.png.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

use_notes_window
clean_home

at() { xdotool mousemove --window "$wid" "$1" "$2"; settle; }   # window coordinates
# pixel X Y [X Y ...]: "R G B" of pixels of the window, one line each.
pixel() {
  local geometry points=()
  read -r -a geometry <<<"$(window_geometry "$wid")"
  while [ $# -ge 2 ]; do
    points+=($((geometry[0] + $1)) $((geometry[1] + $2)))
    shift 2
  done
  screen_pixel "${points[@]}"
}

start_program "$program_dir/notes_window"
wid=$(find_window)
if [ -z "$wid" ]; then fail "no window"; wait_exit 5; finish; fi
xdotool windowfocus --sync "$wid" 2>/dev/null || true
settle

# The editor spans (5, 2)..(1259, 222); its title-bar icons stand at y 3..19:
# statistics at x 1241, search at 1223. The text is typed on the Greek layout.
xdotool key Prior
xdotool type --delay 40 'ab ab xab'              # αβ αβ χαβ before the old text
xdotool key Return
settle

# The statistics box: 400 x 300 at (439, 219), framed in red on dark blue.
at 1200 12; at 1250 12                           # onto the icon: its hovered look
xdotool click 1
settle
check_eq "the statistics box's frame" "$(pixel 439 219)" "255 0 0"
check_eq "its background" "$(pixel 640 500)" "0 0 117"
shot 1-statistics
xdotool mousemove_relative 5 5; settle
check_eq "motion leaves it open" "$(pixel 439 219)" "255 0 0"
xdotool key space
settle
check_eq "a key closes it" "$(pixel 640 500)" "$(pixel 640 700)"

# A right press on the search icon: the sample dialog, then the count of hits.
at 1200 12; at 1231 12
xdotool click 3
settle
xdotool type --delay 40 'ab'                     # αβ
xdotool key Return                               # ends the field
at 420 350
xdotool key Return                               # accepts the sample
settle
xdotool key Return                               # "found in 3 places"
settle
shot 2-hits
# Every hit on the hit background: selection (66, 33, 66) lightened by 20.
points=()
for x in $(seq 8 2 400); do points+=("$x" 40); done
hits=$(pixel "${points[@]}" | grep -c -x "86 53 86" || true)
if [ "$hits" -gt 0 ]; then echo "ok: the hits are marked"; else fail "no hit marked on the first line"; fi
at 1200 12; at 1231 12
xdotool click 1                                  # on to the next hit
settle
xdotool key Escape
wait_exit 20; check_eq "exit status" "$exit_status" 0

check_eq "the notes" "$(tail -3 "$work/out")" "top 0
αβ αβ χαβ
 Σημειώσεις..."
finish
