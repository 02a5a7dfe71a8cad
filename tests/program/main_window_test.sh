#!/usr/bin/env bash
# The main calendar window as a user meets it, on a fixed day (15 August
# 2024): the day marked in the grid, a font changed for the names panel by a
# right click, and the three ways out (the window manager's close, a quit
# signal, the menu's exit entry), each ending cleanly and saving the user's
# files with the session's change.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

# Places in the window (1280 x 760, with the notes area).
chooser_row_3="640 307"     # the font chooser's fourth row, the chooser centred
exit_entry="617 710"        # the menu's last entry, the menu opened above the icon
today_cell="11 439"         # inside the grid cell of the 15th

notes_default="119 139 147 136 142 163 154 136 142 130 14 14 14 255"
# The fonts listed by name: the fourth row is slot 42.
fonts_names_42="18 0 0 0 43 0 0 0 42 0 0 0 16 0 0 0 16 0 0 0 43 0 0 0 16 0 0 0 34 0 0 0"


# quit_by WAY: one session that changes the names font and leaves by WAY.
quit_by() {
  clean_home
  fake_today "2024-08-15 10:00:00"
  if ! start_alone "$1"; then wait_exit 5; return; fi
  # shellcheck disable=SC2046
  check_eq "$1: today's cell" "$(screen_pixel $(at $today_cell))" "168 224 0"

  pick_names_font "$chooser_row_3"

  case "$1" in
    close) close_window "$wid" ;;
    signal) kill -TERM "$prog_pid" ;;
    menu)
      # shellcheck disable=SC2086
      click_at $menu_icon
      # shellcheck disable=SC2086
      click_at $exit_entry
      ;;
  esac
  wait_exit 20
  check_eq "$1: exit status" "$exit_status" 0
  check_eq "$1: the names font saved" "$(file_bytes "$settings/UserFonts.dat")" "$fonts_names_42"
  check_eq "$1: notes saved" "$(file_bytes "$settings/draftnotes.dat")" "$notes_default"
  check_eq "$1: reminders saved" "$(file_bytes "$settings/UserToDo.dat")" "0 0"
}

quit_by close
quit_by signal
quit_by menu

clean_home
finish
