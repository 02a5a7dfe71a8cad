#!/usr/bin/env bash
# The main menu as a user meets it under X, on a fixed day (15 August 2024):
# a name chosen in the first name catalogue goes to the X clipboard and its
# search to the results, a result to its day, and the day's copy to the
# clipboard names that day (a program that asks for the clipboard and
# quits before the answer leaves the session as it was); and the window
# manager's close while the feast calendar is open ends the program as from
# the idle window, its files saved.
# With the year table's window open beside it (SDL then turns the main
# window's close into no quit of its own) the close ends the program just
# the same from the feast calendar, a message box or the menu.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

# Places in the window (1280 x 760, with the notes area).
catalogue_row_1="518 97"    # the first catalogue at its first opening: "Άβα", after "Ααρών"
results_row_0="102 331"     # three results, by date: Άβα on 2 May first
feast_calendar_title="200 22"

# The save at exit writes the notes file anew (a new file renamed over the
# old one): a first start's empty notes become the default text it shows.
# The file's inode tells whether the save ran.
notes_inode() { stat -c %i "$settings/draftnotes.dat" 2>/dev/null || echo none; }
saved_at_exit() { [ "$(notes_inode)" != "$inode_at_start" ] && file_bytes "$settings/draftnotes.dat"; }

start_session() {
  clean_home
  fake_today "2024-08-15 10:00:00"
  start_alone "the start" || return 1
  inode_at_start=$(notes_inode)
}

# A catalogue name to the clipboard, its results, a result's day copied.
if start_session; then
  menu_entry 2
  # shellcheck disable=SC2086
  click_at $catalogue_row_1
  check_eq "the catalogue's name on the clipboard" "$(clipboard)" "Άβα"
  # A program that asks for the clipboard and quits before the answer: the
  # answer finds no window, and the session goes on.
  "$xprobe" ask-and-leave
  settle
  check_eq "a paste whose asker left: the program goes on" "$(kill -0 "$prog_pid" 2>/dev/null && echo yes)" yes
  # shellcheck disable=SC2086
  click_at $results_row_0
  menu_entry 0
  check_eq "the day's copy starts with the result's day" "$(clipboard | head -1)" "Πέμπτη , 02-05-2024"
  answer_box "$wid"
  close_window "$wid"
  wait_exit 20
  check_eq "exit status" "$exit_status" 0
fi

# The window manager's close while a list window is open.
if start_session; then
  menu_entry 4
  # shellcheck disable=SC2046
  check_eq "the feast calendar's title bar" "$(screen_pixel $(at $feast_calendar_title))" "132 130 0"
  close_window "$wid"
  wait_exit 20
  check_eq "closed with a list open: exit status" "$exit_status" 0
  check_eq "closed with a list open: notes saved" "$(saved_at_exit)" "$default_notes"
fi

# The year table opened from the menu and sent behind the main window by its
# hide button (the table window is 1362 x 860, centred on the display).
table_hide_button="1280 16"
open_year_table() {
  menu_entry 15
  local table
  table=$("$xprobe" window 'Kalvento v.2.2' "$prog_pid" "$(patience 5)" visible || true)
  if [ -z "$table" ]; then fail "no year table"; return 1; fi
  local tx ty
  read -r tx ty _ < <(window_geometry "$table")
  # shellcheck disable=SC2086
  xdotool mousemove $((tx + ${table_hide_button% *})) $((ty + ${table_hide_button#* }))
  settle
  xdotool mousemove $((tx + ${table_hide_button% *} + 1)) $((ty + ${table_hide_button#* } + 1))
  settle
  xdotool click 1
  settle
}
for modal in "feast calendar" "message box" "menu"; do
  if start_session && open_year_table; then
    case $modal in
      "feast calendar") menu_entry 4 ;;
      "message box") menu_entry 0 ;;   # "copied" in a message box
      "menu")
        move_to 300 750
        # shellcheck disable=SC2086
        click_at $menu_icon
        ;;
    esac
    close_window "$wid"
    wait_exit 20
    check_eq "the year table open, closed in the $modal: exit status" "$exit_status" 0
    check_eq "the year table open, closed in the $modal: notes saved" "$(saved_at_exit)" "$default_notes"
  fi
done

clean_home
finish
