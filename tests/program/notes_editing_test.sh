#!/usr/bin/env bash
# Editing the notes under X as a user does it, through xdotool: a Greek line
# typed at the start, marked by dragging the mouse over it, copied with
# Ctrl+C (read back from the X clipboard with xclip), pasted at the end with
# Ctrl+V, and the paste taken back with Load Snapshot from the right
# button's menu. The notes the editor leaves are the ones before the paste.
# Then pastes whose undo files have no usable place: a TMP that links
# elsewhere, a snapshot.dat that is a FIFO.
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

# start_notes WHAT: the editor over the default notes, "Σημειώσεις...",
# which are marked, copied, and left unmarked with the cursor at their end;
# then each `paste` there records an undo state first (a message box that
# opens on the way waits for the caller).
start_notes() {
  start_program "$program_dir/notes_window"
  wid=$(find_window)
  if [ -z "$wid" ]; then fail "$1: no window"; wait_exit 5; finish; fi
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  settle
  at 7 28
  xdotool mousedown 1; settle
  at 300 28
  xdotool mouseup 1; settle
  xdotool key ctrl+c Next Left Right
  settle
}
paste() { xdotool key ctrl+v; settle; }

#=== a TMP that is a link to a folder elsewhere ===
# Like a planted undo file: the first paste tells once where (the box with
# TMP's path), then each paste asks whether to go on without its undo state
# (Return: yes; both pastes are made). Nothing there is read, written or removed, not even files
# that look like the program's leftovers.
clean_home
elsewhere="$home/elsewhere"
rm -rf "$elsewhere"
mkdir -p "$settings" "$elsewhere"
printf 'photos' >"$elsewhere/.photos.tar.kalv-ABC123"
printf 'photos' >"$elsewhere/.photos.tar.kalv-tmp-ABC123"
touch -d '1 hour ago' "$elsewhere"/.photos.tar.*
ln -s "$elsewhere" "$settings/TMP"
chown -hR "$tuser:" "$settings" "$elsewhere"
listed=$(ls -lA --time-style=+%s "$elsewhere")
start_notes "TMP a link"
paste
check_eq "TMP a link: told" "$(box_kind "$wid")" catalogue
shot 5-tmp-link-told
answer_box "$wid"
shot 6-tmp-link-asked                            # the question (no box of the catalogue's look)
answer_box "$wid"
paste
check_eq "TMP a link: told once" "$(box_kind "$wid")" none
answer_box "$wid"                                # the question again
xdotool key Escape
wait_exit 20; check_eq "TMP a link: exit status" "$exit_status" 0
check_eq "TMP a link: pasted all the same" "$(tail -1 "$work/out")" "Σημειώσεις...Σημειώσεις...Σημειώσεις..."
check_eq "TMP a link: still a link" "$(stat -c %F "$settings/TMP")" "symbolic link"
check_eq "TMP a link: nothing touched there" "$(ls -lA --time-style=+%s "$elsewhere")" "$listed"

#=== snapshot.dat that cannot be used ===
# A FIFO at its name: told once, left as it is, and the chain keeps its five
# undo files however many edits follow.
clean_home
mkdir -p "$settings/TMP"
mkfifo "$settings/TMP/snapshot.dat"
chown -R "$tuser:" "$settings"
start_notes "snapshot.dat a FIFO"
for _ in 1 2 3 4 5 6; do paste; done
check_eq "snapshot.dat a FIFO: told" "$(box_kind "$wid")" catalogue
answer_box "$wid"
for _ in 7 8 9 10 11; do paste; done
check_eq "snapshot.dat a FIFO: told once" "$(box_kind "$wid")" none
xdotool key Escape
wait_exit 20; check_eq "snapshot.dat a FIFO: exit status" "$exit_status" 0
check_eq "snapshot.dat a FIFO: five undo files" "$(ls "$settings/TMP" | grep -c '^undo' || true)" 5
check_eq "snapshot.dat a FIFO: left as it is" "$(stat -c %F "$settings/TMP/snapshot.dat")" fifo
finish
