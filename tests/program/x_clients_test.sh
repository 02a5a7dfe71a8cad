#!/usr/bin/env bash
# What other programs on the display do to a session, which goes on with
# what the user did in it (the names font picked, notes typed) and saves it
# at its end:
# - a drag passing over the window, its source gone before its types are
#   read, or with types that are no atoms: the window is no drop target (not
#   after a box has come and gone either), so no drag message reaches it;
#   drag messages sent straight to the window all the same, with types that
#   are no atoms (in the message, or in the list on the sender's window) or
#   from a sender's window that does not exist, are dropped unread, and a
#   SIGTERM then ends the session as usual;
# - clipboard requests to the program, which owns the clipboard after the
#   day's copy: an older client that names no property for TARGETS,
#   UTF8_STRING, TEXT or text/plain gets its answer in the target's
#   property; a property that is no atom is an error in the program's
#   answer, said once on the console however often it comes; text grown
#   past what one request carries in the root window's property where SDL
#   kept copied text changes no answer;
# - pasting (Ctrl+V in the notes editor) from an owner that answers after
#   two seconds, as a busy office program does: the text is pasted; from
#   one that never answers: nothing is pasted, the owner keeps the
#   clipboard, and a SIGTERM ends the wait and the session as usual.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

chooser_row_3="640 307"
fonts_names_42="18 0 0 0 43 0 0 0 42 0 0 0 16 0 0 0 16 0 0 0 43 0 0 0 16 0 0 0 34 0 0 0"
alive() { kill -0 "$prog_pid" 2>/dev/null && echo yes || echo no; }

# edited_session WHAT: a run on a fixed day with the names font picked and
# "αβψ" saved at the start of the notes.
edited_session() {
  clean_home
  fake_today "2024-08-15 10:00:00"
  start_alone "$1" || return 1
  pick_names_font "$chooser_row_3"
  edit_notes abc   # Greek layout: "αβψ"
}
# goes_on_and_ends WHAT [sigterm]: the session is still there, and its end
# (its window closed, or a SIGTERM) saves what the user did.
goes_on_and_ends() {
  settle
  check_eq "$1: the session goes on" "$(alive)" yes
  if [ "$(alive)" != yes ]; then wait_exit 1; return; fi
  if [ "${2:-}" = sigterm ]; then
    kill -TERM "$prog_pid"
    wait_exit 20; check_eq "$1: exit status at the SIGTERM" "$exit_status" 0
  else
    end_run "$1"
  fi
  check_eq "$1: the names font saved" "$(file_bytes "$settings/UserFonts.dat")" "$fonts_names_42"
  check_eq "$1: the notes saved" "$(file_bytes "$settings/draftnotes.dat")" "131 133 161 $default_notes"
}
# copy_day: the day copied from the menu (the program owns the clipboard),
# and the box that says so answered.
day="Πέμπτη , 15-08-2024"
copy_day() {
  menu_entry 0
  answer_box "$wid"
}

what="a drag whose source is gone"
if edited_session "$what"; then
  copy_day   # a box has come and gone
  check_eq "$what: the window is no drop target" "$("$xprobe" drag "$wid")" "no target"
  check_eq "$what, with types that are no atoms: no drop target" "$("$xprobe" drag "$wid" bad-atoms)" "no target"
  goes_on_and_ends "$what"
fi

# Any client may send drag messages straight to a window, drop target or
# not; SDL would ask for the names of types that are no atoms and go on
# with none.
what="drag messages sent straight to the window"
if edited_session "$what"; then
  for form in bad-atoms bad-list no-source; do
    check_eq "$what: $form, taken" "$("$xprobe" drag "$wid" "$form" straight "$prog_pid" || true)" taken
  done
  goes_on_and_ends "$what" sigterm
fi

what="clipboard requests naming no property"
if edited_session "$what"; then
  copy_day
  for target in TARGETS UTF8_STRING TEXT text/plain; do
    answer=$("$xprobe" ask "$target" none || true)
    check_eq "$what: $target, the answer's property" "$(head -1 <<<"$answer")" "$target"
    if [ "$target" = TARGETS ]; then
      check_eq "$what: the targets" "$(sed -n 2p <<<"$answer")" \
        "TARGETS UTF8_STRING text/plain;charset=utf-8 text/plain TEXT"
    else
      check_eq "$what: $target, the day's copy" "$(sed -n 2p <<<"$answer")" "$day"
    fi
  done
  goes_on_and_ends "$what"
fi

what="clipboard requests into what is no atom"
if edited_session "$what"; then
  copy_day
  "$xprobe" ask UTF8_STRING bogus >/dev/null || true
  "$xprobe" ask UTF8_STRING bogus >/dev/null || true
  settle
  check_eq "$what: the error said once" "$(grep -c '^X error BadAtom' "$work/err" || true)" 1
  goes_on_and_ends "$what"
fi

what="copied text grown to 20 MB on the root window"
if edited_session "$what"; then
  copy_day
  "$xprobe" grow-root-property SDL_CUTBUFFER 20
  check_eq "$what: the answer" "$("$xprobe" ask UTF8_STRING XPROBE_TEXT | sed -n 2p)" "$day"
  goes_on_and_ends "$what"
fi
extra_env=

#=== pasting from a slow owner ===
# start_owner DELAY_MS: xprobe owns the clipboard with "δώρο", answering
# each request DELAY_MS after it comes (-1: never); its lines are read from
# $owner_fd.
start_owner() {
  rm -f "$work/owner.fifo"
  mkfifo "$work/owner.fifo"
  "$xprobe" own-clipboard "δώρο" "$1" >"$work/owner.fifo" 9>&- &
  owner_pid=$!
  exec {owner_fd}<"$work/owner.fifo"
  owner_says 10 >/dev/null
}
# owner_says SECONDS: the owner's next line, once it comes within SECONDS.
owner_says() { local line=; read -r -t "$1" -u "$owner_fd" line || true; echo "$line"; }
# stop_owner: ends the owner; prints what it said meanwhile.
stop_owner() {
  kill "$owner_pid" 2>/dev/null || true
  wait "$owner_pid" 2>/dev/null || true
  cat <&"$owner_fd"
  exec {owner_fd}<&-
}
# start_notes_window WHAT: the notes editor alone, over the default notes,
# its cursor at their start.
use_notes_window
start_notes_window() {
  clean_home
  start_program "$program_dir/notes_window"
  wid=$(find_window)
  if [ -z "$wid" ]; then fail "$1: no window"; return 1; fi
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  settle
}

what="a paste answered after 2 s"
if start_notes_window "$what"; then
  start_owner 2000
  xdotool key ctrl+v
  check_eq "$what: the owner is asked" "$(owner_says 10)" asked
  check_eq "$what: the owner answers" "$(owner_says 10)" answered
  settle
  xdotool key Escape
  wait_exit 20
  check_eq "$what: exit status" "$exit_status" 0
  check_eq "$what: pasted" "$(tail -1 "$work/out")" "δώροΣημειώσεις..."
  check_eq "$what: the owner keeps the clipboard" "$(stop_owner)" ""
fi

what="a paste never answered"
if start_notes_window "$what"; then
  start_owner -1
  xdotool key ctrl+v
  # The program waits for the answer. A quit ends the wait; SDL's wait took
  # no quit, and gave up after a second by taking the clipboard.
  check_eq "$what: the owner is asked" "$(owner_says 10)" asked
  check_eq "$what: the program waits" "$(alive)" yes
  kill -TERM "$prog_pid"
  wait_exit 20
  check_eq "$what: a SIGTERM ends it, exit status" "$exit_status" 0
  check_eq "$what: nothing pasted" "$(tail -1 "$work/out")" "Σημειώσεις..."
  check_eq "$what: the owner keeps the clipboard" "$(stop_owner)" ""
fi

clean_home
finish
