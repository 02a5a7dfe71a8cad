#!/usr/bin/env bash
# Editing the notes under X as a user does it, through xdotool: a Greek line
# typed at the start, marked by dragging the mouse over it, copied with
# Ctrl+C (read back from the X clipboard with xclip), pasted at the end with
# Ctrl+V, and the paste taken back with Load Snapshot from the right
# button's menu. The notes the editor leaves are the ones before the paste.
# With KALV_SCREENSHOT=PREFIX pictures of the marked block, the paste, the
# menu and the undone paste are saved as PREFIX-1-marked.png,
# -2-pasted.png, -3-menu.png and -4-undone.png.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

use_notes_window
clean_home

at() { xdotool mousemove --window "$wid" "$1" "$2"; settle; }   # window coordinates

start_program "$program_dir/notes_window"
wid=$(find_window)
if [ -z "$wid" ]; then fail "no window"; wait_exit 5; finish; fi
xdotool windowfocus --sync "$wid" 2>/dev/null || true
settle

# The text area starts at (6, 23) of the window: its first line.
xdotool key Prior                                # the cursor to the start
xdotool type --delay 40 'kal;h mera'             # Greek: καλή μερα (and a blank before the old text's word)
xdotool key Return
settle
at 7 28
xdotool mousedown 1; settle
at 300 28
at 900 30                                        # past the line's end: its line break too
xdotool mouseup 1
settle
shot 1-marked
xdotool key ctrl+c
settle
clip=$(xclip -o -selection clipboard 2>/dev/null | od -An -v -tx1 | tr -s ' \n' ' ' | sed -e 's/^ //' -e 's/ $//')
check_eq "the clipboard: καλή μερα and a newline" "$clip" "ce ba ce b1 ce bb ce ae 20 ce bc ce b5 cf 81 ce b1 0a"

xdotool key Next                                 # the end of the notes is in view: the cursor goes there
xdotool key Left Right                           # an arrow key drops the block (a paste would replace it)
xdotool key ctrl+v
settle
shot 2-pasted

at 400 100; xdotool click 3; settle              # the menu, its corner at the pointer
at 430 310                                       # over cell 9, Load Snapshot: lit, its caption shown
shot 3-menu
xdotool click 1
settle
shot 4-undone
xdotool key Escape
wait_exit 20; check_eq "exit status" "$exit_status" 0

check_eq "the notes as before the paste" "$(tail -3 "$work/out")" "top 0
καλή μερα
 Σημειώσεις..."
check_eq "the undo file taken back" "$(ls "$settings/TMP" 2>/dev/null | tr '\n' ' ')" ""
finish
