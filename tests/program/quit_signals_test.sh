#!/usr/bin/env bash
# Quit signals while an outside program runs: one session of the notes
# editor (notes_window), started with SIGHUP ignored as nohup starts it,
# with notes typed and the Save as dialog opened twice in a stand-in yad.
# A SIGHUP while the dialog is open changes nothing: the dialog's answer is
# saved and the session goes on. A SIGTERM to the program alone while it is
# open again ends the dialog as a cancel would (SIGTERM to it and to what it
# started, then SIGKILL to what stays), and the quit goes on: the editor
# saves the notes typed, the program ends with status 0 and shows no
# failure box, and no process of the dialog is left.
#
# Then quit signals at the moments a wait could miss them, in the program
# itself: a SIGTERM that comes between the idle wait's look at the quit
# signals and its sleep ends the program at once, saved; a second SIGTERM
# that comes while the notes editor's save at the quit waits for another
# run's save closes the box that save shows at the exit; and so does a
# second signal that comes at the very moment of the first.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

use_notes_window
clean_home
mkdir -p "$home/Documents"
chown "$tuser:" "$home/Documents"

# The stand-in yad answers what the test writes into the FIFO
# $outside/answer, which a child of its own waits for (`cat`, in a subshell
# that first says the dialog is open through the FIFO $outside/opened). A
# SIGTERM to the stand-in is noted in $outside/signals once that child has
# ended, and the stand-in then stays, as a dialog that will not end does.
# (The subshell and cat end at a SIGTERM: a subshell's traps are reset.)
mkfifo -m 666 "$outside/opened" "$outside/answer"
: >"$outside/signals"
chmod 666 "$outside/signals"
stand_in /usr/bin/yad "trap 'echo TERM >>$outside/signals; exec sleep 600' TERM
(echo open >$outside/opened; exec cat $outside/answer)"

# The notes editor started with SIGHUP ignored: the disposition is kept
# across exec.
cat >"$program_dir/notes_window_nohup" <<EOF
#!/bin/sh
trap '' HUP
exec "$program_dir/notes_window"
EOF
chmod 755 "$program_dir/notes_window_nohup"

# user_processes: the test user's processes that have not ended, "PID
# command" a line (a zombie has ended already, and one that went between
# the listing and the look at its state is none).
user_processes() {
  local p state
  for p in $(find /proc -mindepth 1 -maxdepth 1 -regex '/proc/[0-9]+' -user "$tuser" 2>/dev/null); do
    state=$(sed -E 's/.*\) (.).*/\1/' "$p/stat" 2>/dev/null || true)
    [ -n "$state" ] && [ "$state" != Z ] || continue
    echo "${p#/proc/} $(tr '\0' ' ' 2>/dev/null <"$p/cmdline" || true)"
  done
}

# open_save_as: the picture menu of the right button (its corner at the
# pointer), its Save as cell (the top left one) clicked, and the dialog
# open; fails (and returns 1) when it does not open.
open_save_as() {
  local opened= fifo
  xdotool mousemove --window "$wid" 400 100
  settle
  xdotool click 3
  settle
  xdotool mousemove --window "$wid" 430 130
  settle
  xdotool click 1
  # Opened for reading and writing, the FIFO's open does not wait for the
  # stand-in (read's time limit would not cover it); the line comes when the
  # stand-in runs.
  exec {fifo}<>"$outside/opened"
  read -r -t "$(patience 20)" -u "$fifo" opened || true
  exec {fifo}<&-
  if [ "$opened" != open ]; then fail "$1: no dialog"; return 1; fi
}

start_program "$program_dir/notes_window_nohup"
wid=$(find_window)
if [ -z "$wid" ]; then fail "no window"; wait_exit 5; finish; fi
xdotool windowfocus --sync "$wid" 2>/dev/null || true
settle
xdotool type --delay 40 abc   # Greek layout: "αβψ"
settle

#=== SIGHUP, ignored at the start ===
what="SIGHUP ignored"
if open_save_as "$what"; then
  kill -HUP "$prog_pid"
  timeout "$(patience 20)" sh -c 'echo "$1" >"$2"' answer "$home/Documents/kept" "$outside/answer" ||
    fail "$what: the dialog was no longer there to answer"
  settle
  # A document of the program: its signature first.
  check_eq "$what: the answer saved" "$(od -An -tu4 -N4 "$home/Documents/kept.inp" 2>/dev/null | tr -d ' ')" \
    22111963
  check_eq "$what: the session goes on" "$(kill -0 "$prog_pid" 2>/dev/null && echo running)" running
fi

#=== SIGTERM with the dialog open ===
what="SIGTERM"
if open_save_as "$what"; then
  kill -TERM "$prog_pid"
  started=$(date +%s%N)
  wait_exit 20
  echo "the program ended $(( ($(date +%s%N) - started) / 1000000 )) ms after the SIGTERM"
  check_eq "$what: exit status" "$exit_status" 0
  check_eq "$what: the dialog was sent SIGTERM" "$(cat "$outside/signals")" TERM
  check_eq "$what: the notes typed" "$(file_bytes "$settings/draftnotes.dat")" "131 133 161 $default_notes"
  # The failure box would name the dialog; closed at once by the quit, it
  # says its texts on the console.
  check_eq "$what: no failure box" "$(grep -c yad "$work/err" || true)" 0
  left=$(user_processes)
  check_eq "$what: the dialog's processes left" "$left" ""
  # shellcheck disable=SC2046
  [ -z "$left" ] || kill -9 $(cut -d' ' -f1 <<<"$left")
fi

#=== a SIGTERM right after the idle wait's look at its queue ===
# The main window idle, with the names font picked (written only at the
# exit): a pointer motion wakes its wait, which hands it out; the window
# takes it and waits again, which pumps, finds nothing and counts its queue.
# The SIGTERM comes right then (moments.c), after the wait's look at the
# quit signals and before its sleep. The sleep takes the quit and returns at
# once, so the program saves and ends in seconds without another event.
what="SIGTERM after the wait's look"
at_moments
settled_home "$what"
if start_alone "$what"; then
  pick_names_font "$chooser_row_3"
  touch "$moments/term_at_look"
  xdotool mousemove --window "$wid" 300 750
  wait_exit 20
  check_gone "$what"
  check_eq "$what: the names font" "$(file_bytes "$settings/UserFonts.dat")" "$fonts_names_42"
fi
extra_env=

#=== a second SIGTERM while the notes editor's exit save waits ===
# Notes typed in the notes editor, left open; another run's save holds the
# notes' save marker (the test holds a lock on it, as a live save does).
# The first SIGTERM closes the editor, whose save waits for that save (3 s
# at most) and then keeps the notes beside the file, with a box at the exit
# that says so. A second SIGTERM comes as the save finds the marker held
# (moments.c): it is a new quit, which closes that box, and the program
# ends.
what="a second SIGTERM in the editor's exit wait"
rm -f "$moments/term_at_look"
at_moments
settled_home "$what"
if start_alone "$what"; then
  type_notes abc   # Greek layout: "αβψ"
  marker="$settings/.draftnotes.dat.kalv-tmp-SAVING"
  printf '\001' >"$marker"
  chown "$tuser:" "$marker"
  exec {held}<"$marker"
  flock "$held"
  touch "$moments/term_at_held_lock"
  kill -TERM "$prog_pid"
  wait_exit 20
  check_gone "$what"
  copy=$(session_copies)
  check_eq "$what: the notes beside the file" "$(file_bytes "$settings/$copy" 2>/dev/null)" \
    "131 133 161 $default_notes"
  exec {held}<&-
  rm -f "$marker" "$moments/term_at_held_lock"
fi
extra_env=

#=== two signals at one moment, with a box at the exit ===
# The main window idle, with the names font picked; another run's save
# holds the fonts' save marker. SIGTERM and SIGHUP come together right
# after the idle wait's look at its queue: two quits, both noted before the
# program takes the first. The first ends the main window, whose save of
# the fonts waits for that other save (3 s at most), keeps them beside the
# file and shows a box that says so; the second closes that box, and the
# program ends.
what="two signals at one moment"
at_moments
settled_home "$what"
if start_alone "$what"; then
  pick_names_font "$chooser_row_3"
  marker="$settings/.UserFonts.dat.kalv-tmp-SAVING"
  printf '\001' >"$marker"
  chown "$tuser:" "$marker"
  exec {held}<"$marker"
  flock "$held"
  echo "15 1" >"$moments/term_at_look"
  xdotool mousemove --window "$wid" 300 750
  wait_exit 20
  check_gone "$what"
  copy=$(session_copies UserFonts.dat)
  check_eq "$what: the names font beside the file" "$(file_bytes "$settings/$copy" 2>/dev/null)" "$fonts_names_42"
  exec {held}<&-
  rm -f "$marker" "$moments/term_at_look"
fi
extra_env=

clean_home
finish
