#!/usr/bin/env bash
# One run per user. A second start while the first runs says so in a box
# and ends with status 0 having written nothing: no user file made or
# written again, no leftover of the first run's saves removed, here or in
# Documents. The notes and the reminder that the first run commits after
# the second started are whole on disk once both have ended, whichever
# ended first. The lock dies with its run: after kill -9 the lock file is
# left behind, and the next start runs as usual.
# With KALV_SCREENSHOT=PREFIX a picture of the second start's box is saved.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

# Places in the window (1280 x 760, with the notes area).
notes_text="600 120"
notes_click="605 125"   # a little on: the motion that ends the notes pane is its own
# The reminder editor, centred at its first opening: its text, the fixed
# date's choice, its day and month boxes, OK.
editor_text="640 225"
fixed_date="798 283"
day_box="798 403"
month_box="798 453"
editor_ok="1081 562"
default_notes="119 139 147 136 142 163 154 136 142 130 14 14 14 255"

# Every entry of the settings and Documents folders: its inode (a file saved
# again is a new one), size, mode, times, and the bytes of every file.
folders_state() {
  (cd "$home" && find .KALV_SETTINGS Documents -printf '%p %i %s %m %T@ %C@\n' | sort &&
    find .KALV_SETTINGS Documents -type f -exec md5sum {} + | sort)
}
user_files() { for f in draftnotes.dat UserToDo.dat UserFonts.dat; do echo "$f $(file_bytes "$settings/$f")"; done; }

# The two runs: `first` and `second` make one the current ($prog_pid, $wid,
# which the helpers of lib.sh use) and raise its window (both have the same
# title and place).
first() { prog_pid=$a_pid wid=$a_wid; xdotool windowraise "$wid"; }
second() { prog_pid=$b_pid wid=$b_wid; xdotool windowraise "$wid"; }

# start_first WHAT: the first run, idle in its main window.
start_first() {
  clean_home
  rm -rf "$home/Documents"
  mkdir -m 755 "$home/Documents"
  chown "$tuser:" "$home/Documents"
  start_program
  a_pid=$prog_pid
  a_wid=$(find_window)
  if [ -z "$a_wid" ]; then fail "$1: no first window"; return 1; fi
  wid=$a_wid
  read -r wx wy _ < <(window_geometry "$wid")
  settle
}
# start_second WHAT: the second run, waiting on its box; its window is told
# from the first's by its process.
start_second() {
  start_program
  b_pid=$prog_pid
  b_wid=$(timeout 20 xdotool search --sync --all --pid "$b_pid" --name 'Kalvento v' 2>/dev/null | head -1 || true)
  if [ -z "$b_wid" ]; then fail "$1: no second window"; return 1; fi
  second
  settle
  check_eq "$1: the second start waits on its box" "$(kill -0 "$b_pid" 2>/dev/null && echo yes)" yes
  check_eq "$1: the box has a text of the catalogue" "$(box_kind "$wid")" catalogue
  # ... and no text of the caller (a path, as a box about a file has).
  local w h
  read -r _ _ w h < <(window_geometry "$wid")
  check_eq "$1: the box names no file" \
    "$(import -window "$wid" -crop "384x32+$(((w - 400) / 2 + 8))+$(((h - 300) / 2 + 166))" +repage txt:- |
      grep -c 'srgb(255,153,105)' || true)" 0
}
# end_second WHAT: its box answered, the second run ends with status 0.
end_second() {
  second
  answer_box "$wid"
  wait_exit 20; check_eq "$1: the second start's exit status" "$exit_status" 0
}
# edit_in_first: new notes (saved as the editor closes) and a new reminder
# (saved at its OK), in the first run.
edit_in_first() {
  first
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  # shellcheck disable=SC2086
  move_to $notes_text
  # shellcheck disable=SC2086
  click_at $notes_click
  xdotool type --delay 40 'abc'   # Greek layout: "αβψ", before the default text
  xdotool key Escape
  settle
  menu_entry 12
  # shellcheck disable=SC2086
  click_at $editor_text
  xdotool type --delay 40 'dvra'   # Greek layout: "δωρα"
  xdotool key Return
  settle
  # shellcheck disable=SC2086
  click_at $fixed_date
  # shellcheck disable=SC2086
  click_at $day_box
  xdotool type --delay 40 '15'
  xdotool key Return
  settle
  # shellcheck disable=SC2086
  click_at $month_box
  xdotool type --delay 40 '12'
  xdotool key Return
  settle
  # shellcheck disable=SC2086
  click_at $editor_ok
  edited=$(user_files)
  check_eq "$1: the edited notes on disk" "$(file_bytes "$settings/draftnotes.dat")" "131 133 161 $default_notes"
  check_eq "$1: the reminder on disk" "$(file_bytes "$settings/UserToDo.dat" | cut -d' ' -f1-2,7-8)" "1 0 15 12"
}
end_first() {
  first
  close_window "$wid"
  wait_exit 20; check_eq "$1: the first run's exit status" "$exit_status" 0
}

#=== the second start ends first ===
what="second ends first"
if start_first "$what"; then
  # Temporary files of the first run's saves (not locked: as a killed save
  # leaves them), which only the run that holds the folder may clear.
  printf '\001' >"$settings/.draftnotes.dat.kalv-tmp-Ab12Cd"
  printf '\001' >"$home/Documents/.Δεκ.2026.txt.kalv-tmp-Q1w2E3"
  chown "$tuser:" "$settings/.draftnotes.dat.kalv-tmp-Ab12Cd" "$home/Documents/.Δεκ.2026.txt.kalv-tmp-Q1w2E3"
  touch -d '1 hour ago' "$settings/.draftnotes.dat.kalv-tmp-Ab12Cd" "$home/Documents/.Δεκ.2026.txt.kalv-tmp-Q1w2E3"
  before=$(folders_state)
  if start_second "$what"; then
    shot second-start
    check_eq "$what: nothing written while its box is open" "$(folders_state)" "$before"
    end_second "$what"
    check_eq "$what: nothing written by the second start" "$(folders_state)" "$before"
  fi
  edit_in_first "$what"
  end_first "$what"
  check_eq "$what: the first run's notes and reminder" "$(user_files)" "$edited"
fi

#=== the first run ends first ===
what="first ends first"
if start_first "$what"; then
  if start_second "$what"; then
    edit_in_first "$what"
    end_first "$what"
    after_first=$(folders_state)
    end_second "$what"
    check_eq "$what: nothing written by the second start" "$(folders_state)" "$after_first"
    check_eq "$what: the first run's notes and reminder" "$(user_files)" "$edited"
  fi
fi

#=== a killed run blocks nothing ===
# The next start holds the folder: it shows no box, and it clears the
# leftover of a save the killed run left, which only the holder may do.
what="after kill -9"
if start_first "$what"; then
  kill -9 "$a_pid"
  wait_exit 5; check_eq "$what: killed" "$exit_status" 137
  check_eq "$what: its lock file left behind" "$(test -f "$settings/kalvento.lock" && echo yes)" yes
  printf '\001' >"$settings/.UserToDo.dat.kalv-tmp-000000"
  chown "$tuser:" "$settings/.UserToDo.dat.kalv-tmp-000000"
  touch -d '1 hour ago' "$settings/.UserToDo.dat.kalv-tmp-000000"
  start_program
  wid=$(find_window)
  if [ -z "$wid" ]; then
    fail "$what: no window"
  else
    settle
    check_eq "$what: no box" "$(box_kind "$wid")" none
    check_eq "$what: the leftover cleared" "$(test -e "$settings/.UserToDo.dat.kalv-tmp-000000" || echo gone)" gone
    close_window "$wid"
  fi
  wait_exit 20; check_eq "$what: exit status" "$exit_status" 0
fi

clean_home
finish
