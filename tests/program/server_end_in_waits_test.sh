#!/usr/bin/env bash
# The X server's end met inside SDL's waits for the server, where Xlib
# would loop for ever (a window's show waits for its MapNotify, a hide or a
# destroy for its UnmapNotify) or end the process with status 1 (SDL_Quit's
# close of its second connection). A proxy in front of the test's Xvfb
# (lib.sh's start_proxy) drops the program's connections at that moment.
# Each run picks the names font, which only the exit writes, and then:
# - opens the year table: its new window's show meets the end (the main
#   window's show was the first MapWindow);
# - opens the year table and closes it: its hide meets the end;
# - is sent SIGTERM: SDL_Quit meets the end as it destroys the main window,
#   or once it has closed its first connection and closes the second.
# Each run ends by itself in seconds with status 0, the font on disk, no
# process of the test user left, and the run lock free. In the year table's
# runs, which save after the loss, UserFonts.dat has become a folder: the
# font goes beside it, and the box that says so is said on the console.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

open_table() { menu_entry 15; }
open_and_close_table() {
  menu_entry 15
  local table
  table=$("$xprobe" window 'Kalvento v.2.2' "$prog_pid" "$(patience 20)" visible || true)
  if [ -z "$table" ]; then fail "$what: no year table"; return 1; fi
  settle "$table"
  close_window "$table"
}
quit() { kill -TERM "$prog_pid"; }

# What ends the connections (an opcode or "leave", and its count), the
# session's last step, what UserFonts.dat is, and where the end is met.
cases=(
  "8 2 open_table folder the table's show"
  "10 1 open_and_close_table folder the table's hide"
  "10 1 quit file the exit's destroy of the main window"
  "leave 1 quit file the exit's close of the second connection"
)
for case in "${cases[@]}"; do
  read -r drop_at count step fonts what <<<"$case"
  fresh_home
  start_proxy "$drop_at" "$count"
  extra_env="DISPLAY=$proxy_display"
  if start_alone "$what"; then
    pick_names_font "$chooser_row_3"
    if [ "$fonts" = folder ]; then fonts_file_a_folder; fi
    if "$step"; then
      wait_exit 20
      check_gone "$what"
      if [ "$fonts" = folder ]; then
        check_fonts_beside "$what"
      else
        check_eq "$what: the names font" "$(file_bytes "$settings/UserFonts.dat")" "$fonts_names_42"
      fi
    fi
  fi
  check_eq "$what: the proxy ended it" "$(grep -c "number $count\$" "$work/proxy_err" || true)" 1
  stop_proxy
  extra_env=
done

clean_home
finish
