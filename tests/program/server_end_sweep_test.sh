#!/usr/bin/env bash
# A logout's end of a session: the session manager's SIGTERM, and the X
# server stopped a moment later, at a sweep of delays. Each session picks
# the names font and types notes in the notes editor, which stays open;
# the delays land in the program's exit (the editor's save as the quit
# closes it, the exit step's save, SDL_Quit destroying the window and
# closing its two connections) or after it. Whenever the server ends, the
# program ends by itself in seconds with status 0, the notes and the font
# on disk, no process of the test user left and the run lock free.
#
# The delays: by default five, spread over the time the program takes here
# from the SIGTERM to its end (measured first, in a session whose server
# stays: a slow or busy machine exits more slowly); KALV_SERVER_END_DELAYS
# lists others in milliseconds, such as the full sweep "$(seq 0 10 200)".
source "$(dirname "$0")/lib.sh"
need_test_user

# One settled home, put back before each session.
start_x
settled_home "the sweep"
stop_x
cp -a "$settings" "$work/settled"

# edited_run WHAT DELAY: a session under an X server of its own, ended by
# SIGTERM and the server stopped DELAY ms later ("stays": after the
# program's end); sets took_ms, the time from the SIGTERM to the end.
edited_run() {
  local what=$1 started
  rm -rf "$settings"
  cp -a "$work/settled" "$settings"
  start_x
  if start_alone "$what"; then
    pick_names_font "$chooser_row_3"
    type_notes abc   # Greek layout: "αβψ"
    started=$(date +%s%N)
    kill -TERM "$prog_pid"
    if [ "$2" != stays ]; then
      if [ "$2" -gt 0 ]; then sleep "$(printf '%d.%03d' $(($2 / 1000)) $(($2 % 1000)))"; fi
      stop_x
    fi
    wait_exit 20
    took_ms=$((($(date +%s%N) - started) / 1000000))
    check_gone "$what"
    check_eq "$what: the notes typed" "$(file_bytes "$settings/draftnotes.dat")" "131 133 161 $default_notes"
    check_eq "$what: the names font" "$(file_bytes "$settings/UserFonts.dat")" "$fonts_names_42"
  fi
  stop_x
}

took_ms=0
edited_run "the server stays" stays
delays=${KALV_SERVER_END_DELAYS:-$(for k in 0 1 2 3 4; do echo $((took_ms * k / 5)); done)}
echo "the program ended ${took_ms} ms after the SIGTERM; the server is stopped after:" $delays
for delay in $delays; do
  edited_run "the server stopped ${delay} ms after the SIGTERM" "$delay"
done

clean_home
finish
