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
#   TIMESTAMP or any form of text gets its answer in the target's property,
#   the older encodings (STRING, COMPOUND_TEXT, and TEXT as one of them)
#   among the forms; a property that is no atom is an error in the
#   program's answer, said once on the console however often it comes;
#   text grown past what one request carries in the root window's property
#   where SDL kept copied text changes no answer;
# - pasting (Ctrl+V in the notes editor) from an owner that answers after
#   two seconds, as a busy office program does: the text is pasted; from
#   one that never answers: nothing is pasted, the owner keeps the
#   clipboard, and a SIGTERM ends the wait and the session as usual; from
#   another program that took the clipboard from the program, from owners
#   that answer in Latin-1, offer only STRING or only COMPOUND_TEXT, or
#   know no TARGETS, from owners that answer or refuse a paste after it
#   gave up, and from one that stops a text in pieces halfway (the notes
#   editor alone, each paste waiting 2 s); from owners that offer several
#   forms of text: the best is asked for; from owners whose answer to
#   TARGETS names none (an empty list, numbers): asked for UTF8_STRING; from
#   xclip, which sends a text of 1.1 MB in pieces, whole and past a limit of
#   the paste's, and with a quit that ends the paste as the pieces still
#   come: the rest is read before the program's windows go, and xclip, which
#   dies of a write to a window that is gone, serves another program's paste
#   then; from an owner that waits for each piece's deletion as
#   xclip does, still sending as the paste's time is up: the paste ends with
#   the text cut at its limit, the rest is deleted as it comes, and the
#   owner then serves another program's paste and the program's next; from
#   an owner that sends pieces for ever: the paste ends likewise, and the
#   next pastes, the program's and another program's, go on from another
#   owner meanwhile; from an owner that stalls in the middle of its pieces
#   and goes on once another paste has ended after it: it finds the window
#   of its transfer gone and is free, and a third owner's pastes get their
#   own text; from an owner that answers in pieces after the paste gave up:
#   the pieces are deleted to the end, and the owner is free;
# - clipboard events that another program sends: keys, which are not the
#   user's and give the program no time to copy at, and SelectionClear
#   stamped before the program's ownership began, which ends none;
# - a quit queued before the window is made is not lost.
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

# SDL reads a drop's text when a SelectionNotify names the type the drag
# offered, which stays None, since no drag message reaches it: a client that
# puts a text on the window and sends such a notice would make SDL ask for
# the name of None and answer a drop to the window under the pointer. The
# notice is dropped as Xlib reads it: no error is said, nothing answered.
what="a SelectionNotify of no type"
if edited_session "$what"; then
  check_eq "$what: taken, no drop answered" "$("$xprobe" selection-notify "$wid" "$prog_pid" || true)" taken
  check_eq "$what: no error said" "$(grep -c '^X error' "$work/err" || true)" 0
  goes_on_and_ends "$what"
fi
extra_env=

# Drag messages sent to the window as soon as it exists: SDL reads them in
# its wait for the window's first showing, and they are dropped all the same.
what="drag messages as the window is made"
clean_home
rm -f "$work/birth.fifo"
mkfifo "$work/birth.fifo"
"$xprobe" drag-at-birth >"$work/birth.fifo" 9>&- &
birth_pid=$!
exec {birth_fd}<"$work/birth.fifo"
read -r -t 10 -u "$birth_fd" _ || true
start_program
wid=
read -r -t 20 -u "$birth_fd" wid || true
wait "$birth_pid" || true
exec {birth_fd}<&-
if [ -z "$wid" ]; then
  fail "$what: no window shown"
  wait_exit 5
else
  settle
  check_eq "$what: no error said" "$(grep -c '^X error' "$work/err" || true)" 0
  check_eq "$what: the session goes on" "$(alive)" yes
  if [ "$(alive)" = yes ]; then end_run "$what"; else wait_exit 1; fi
fi

# The day's copy in the older encodings: in Latin-1, which has no Greek
# letters (Xlib's converter puts "?" for each), and in COMPOUND_TEXT, whose
# ESC - F chooses the Greek half of ISO 8859-7 (a letter's byte is its
# code point less 0x2D0). TEXT, which leaves the encoding to the owner, is
# the one of the two that holds the text.
day_latin1="?????? , 15-08-2024"
day_compound=$(printf '\033-F\320\335\354\360\364\347 , 15-08-2024')
what="clipboard requests naming no property"
if edited_session "$what"; then
  copy_day
  # target, the type of the answer, what it holds
  while IFS='|' read -r target type value; do
    answer=$("$xprobe" ask "$target" none || true)
    check_eq "$what: $target, the answer's property" "$(head -1 <<<"$answer")" "$target"
    check_eq "$what: $target, the answer's type" "$(sed -n 2p <<<"$answer")" "$type"
    case $target in
      TIMESTAMP)   # the X server's time of the copy's click
        check_eq "$what: the time it was copied at" "$(sed -n 3p <<<"$answer" | grep -c '^[1-9][0-9]*$')" 1 ;;
      *) check_eq "$what: $target, the day's copy" "$(sed -n 3p <<<"$answer")" "$value" ;;
    esac
  done <<EOF
TARGETS|ATOM|TARGETS TIMESTAMP UTF8_STRING text/plain;charset=utf-8 text/plain TEXT COMPOUND_TEXT STRING
TIMESTAMP|INTEGER|
UTF8_STRING|UTF8_STRING|$day
text/plain;charset=utf-8|UTF8_STRING|$day
text/plain|UTF8_STRING|$day
STRING|STRING|$day_latin1
COMPOUND_TEXT|COMPOUND_TEXT|$day_compound
TEXT|COMPOUND_TEXT|$day_compound
EOF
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
  check_eq "$what: the answer" "$("$xprobe" ask UTF8_STRING XPROBE_TEXT | sed -n 3p)" "$day"
  goes_on_and_ends "$what"
fi
extra_env=

#=== pasting ===
# start_owner HOW [TEXT [WINDOW PID]]: xprobe owns the clipboard with TEXT
# ("δώρο" by default) and answers as HOW says (xprobe own-clipboard: a delay
# in ms, latin1, refuse-late, answer-late, halfway, endless, forms=...); its
# lines are read from $owner_fd.
start_owner() {
  rm -f "$work/owner.fifo"
  mkfifo "$work/owner.fifo"
  "$xprobe" own-clipboard "${2:-δώρο}" "$1" "${@:3}" >"$work/owner.fifo" 9>&- &
  owner_pid=$!
  exec {owner_fd}<"$work/owner.fifo"
  owner_says 10 >/dev/null
}
# owner_says SECONDS [LINES]: the owner's next line (or LINES lines, on one
# line), once each comes within SECONDS.
owner_says() {
  local line= said=() i
  for ((i = 0; i < ${2:-1}; i++)); do
    line=
    read -r -t "$1" -u "$owner_fd" line || true
    said+=("$line")
  done
  echo "${said[*]}"
}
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
# notes_at X Y: the pointer there in the notes window.
notes_at() { xdotool mousemove --window "$wid" "$1" "$2"; settle; }

what="a paste answered after 2 s"
if start_notes_window "$what"; then
  start_owner 2000
  xdotool key ctrl+v
  check_eq "$what: the owner is asked for its forms" "$(owner_says 10 2)" "asked TARGETS answered"
  check_eq "$what: then for the text" "$(owner_says 10 2)" "asked UTF8_STRING answered"
  settle
  xdotool key Escape
  wait_exit 20
  check_eq "$what: exit status" "$exit_status" 0
  check_eq "$what: pasted" "$(tail -1 "$work/out")" "δώροΣημειώσεις..."
  check_eq "$what: the owner keeps the clipboard" "$(stop_owner)" ""
fi

# A paste waits as long as it takes (the test's wait is ten minutes); a
# SIGTERM ends it.
what="a paste never answered"
extra_env="KALV_TEST_PASTE_WAIT_MS=600000"
if start_notes_window "$what"; then
  start_owner -1
  xdotool key ctrl+v
  # The program waits for the answer. A quit ends the wait; SDL's wait took
  # no quit, and gave up after a second by taking the clipboard.
  check_eq "$what: the owner is asked" "$(owner_says 10)" "asked TARGETS"
  check_eq "$what: the program waits" "$(alive)" yes
  kill -TERM "$prog_pid"
  wait_exit 20
  check_eq "$what: a SIGTERM ends it, exit status" "$exit_status" 0
  check_eq "$what: nothing pasted" "$(tail -1 "$work/out")" "Σημειώσεις..."
  check_eq "$what: the owner keeps the clipboard" "$(stop_owner)" ""
fi

# One run pastes from owners of every kind, each waited for 2 s at most, at
# the end of the notes:
# - the notes copied, and the clipboard then taken by another program: its
#   text, not the program's own copy;
# - an answer in Latin-1: "café" as it was;
# - owners that offer only STRING (Latin-1) or only COMPOUND_TEXT (Greek),
#   and one that refuses TARGETS and UTF8_STRING, as the oldest do: each is
#   asked for its own form, and its text pasted;
# - a refusal of the first of two pastes that comes after it gave up: not
#   the second paste's answer, which comes once the program has taken the
#   refusal;
# - two pastes of a text in pieces whose owner stops after the first piece:
#   nothing, and the second asks the owner again once the first gave up: the
#   owner kept the clipboard;
# - an answer to the first of two pastes that comes after it gave up, into
#   its own property: nothing for the second, which is never answered.
# An owner that reports its answer and is then killed has had its answer
# taken by the X server first (xprobe syncs before it reports): Xvfb drops
# what a client that hung up left unread in its connection.
what="pastes from owners of every kind"
extra_env="KALV_TEST_PASTE_WAIT_MS=2000"
if start_notes_window "$what"; then
  notes_at 7 28
  xdotool mousedown 1; settle
  notes_at 300 28
  xdotool mouseup 1; settle
  xdotool key ctrl+c Next Left Right   # copied, and the cursor at the end
  settle
  forms="asked TARGETS answered"
  start_owner 0 "νέο"
  xdotool key ctrl+v
  check_eq "$what: another program's copy asked for" "$(owner_says 10 4)" "$forms asked UTF8_STRING answered"
  stop_owner >/dev/null
  start_owner latin1 "café"
  xdotool key ctrl+v
  check_eq "$what: the Latin-1 owner asked" "$(owner_says 10 4)" "$forms asked UTF8_STRING answered"
  stop_owner >/dev/null
  start_owner string "café naïve"
  xdotool key ctrl+v
  check_eq "$what: the owner of STRING alone asked" "$(owner_says 10 4)" "$forms asked STRING answered"
  stop_owner >/dev/null
  start_owner compound-text "Καλή χρονιά"
  xdotool key ctrl+v
  check_eq "$what: the owner of COMPOUND_TEXT alone asked" "$(owner_says 10 4)" \
    "$forms asked COMPOUND_TEXT answered"
  stop_owner >/dev/null
  start_owner no-targets "old"
  xdotool key ctrl+v
  check_eq "$what: the owner with no TARGETS asked" "$(owner_says 10 6)" \
    "asked TARGETS refused asked UTF8_STRING refused asked STRING answered"
  stop_owner >/dev/null
  start_owner refuse-late δώρο "$wid" "$prog_pid"
  xdotool key ctrl+v ctrl+v
  check_eq "$what: a late refusal, then the second answered" "$(owner_says 10 8)" \
    "$forms asked UTF8_STRING $forms asked UTF8_STRING refused answered"
  stop_owner >/dev/null
  start_owner halfway "μισό"
  xdotool key ctrl+v ctrl+v
  check_eq "$what: texts in pieces stopped halfway" "$(owner_says 10 10)" \
    "$forms asked UTF8_STRING answered piece $forms asked UTF8_STRING answered piece"
  stop_owner >/dev/null
  start_owner answer-late "παλιό"
  xdotool key ctrl+v ctrl+v
  check_eq "$what: a late answer, the second held" "$(owner_says 10 7)" \
    "$forms asked UTF8_STRING $forms asked UTF8_STRING answered"
  xdotool key Escape
  wait_exit 20
  check_eq "$what: exit status" "$exit_status" 0
  check_eq "$what: the last owner keeps the clipboard" "$(stop_owner)" ""
  # Each paste goes in at the cursor, which stays before it: the last paste
  # comes first. The notes cannot show é or ï: each comes as in UTF-8, a
  # space for each of its two bytes (taken as UTF-8, the one Latin-1 byte
  # gave one).
  check_eq "$what: pasted" "$(tail -1 "$work/out")" "Σημειώσεις...δώροoldΚαλή χρονιάcaf   na  vecaf  νέο"
fi
extra_env=

# The form a paste asks for is the best its owner offers, whatever the order
# of its offers: UTF-8 by its X name, then by its MIME name, COMPOUND_TEXT,
# TEXT, STRING (Latin-1), and text/plain with no charset last; a form that
# is no text (image/png) is never asked for. Each form answers with its own
# name, so the text pasted tells which was taken. An owner whose answer to
# TARGETS names no form of text, an empty list or numbers that are no atoms
# (type INTEGER; one of them is STRING's atom all the same), is asked for
# UTF8_STRING first, as one that knows no TARGETS.
what="the best of the forms offered"
extra_env="KALV_TEST_PASTE_WAIT_MS=2000"
if start_notes_window "$what"; then
  pasted=
  # the owner's kind, the form it is asked for, the text pasted
  while IFS='|' read -r how form text; do
    start_owner "$how" "$text"
    xdotool key ctrl+v
    check_eq "$what: $how" "$(owner_says 10 4)" "asked TARGETS answered asked $form answered"
    stop_owner >/dev/null
    pasted=$text$pasted   # each goes in before the one before
  done <<'EOF'
forms=text/plain,STRING,TEXT,COMPOUND_TEXT,text/plain;charset=utf-8,UTF8_STRING|UTF8_STRING|UTF8_STRING
forms=text/plain;charset=utf-8,text/plain,COMPOUND_TEXT,STRING,TEXT|text/plain;charset=utf-8|text/plain;charset=utf-8
forms=STRING,COMPOUND_TEXT,text/plain,TEXT|COMPOUND_TEXT|COMPOUND_TEXT
forms=text/plain,TEXT,STRING|TEXT|TEXT
forms=STRING,text/plain|STRING|STRING
forms=image/png,text/plain|text/plain|text/plain
empty-targets|UTF8_STRING|άδειο
number-targets|UTF8_STRING|αριθμοί
EOF
  xdotool key Escape
  wait_exit 20
  check_eq "$what: exit status" "$exit_status" 0
  check_eq "$what: pasted" "$(tail -1 "$work/out")" "${pasted}Σημειώσεις..."
fi
extra_env=

# xclip_owns WHAT BEFORE: waits until the X server names another owner of
# the clipboard than BEFORE (its owner before xclip was started): xclip says
# it waits for requests before its claim has reached the server.
xclip_owns() {
  check_eq "$1: xclip owns the clipboard" "$("$xprobe" clipboard-owner "$2" 10 >/dev/null && echo yes || echo no)" yes
}
# start_xclip FILE: xclip -quiet owns the clipboard with FILE, as
# xclip_pid; its lines are read from $xclip_fd, the first already. It says
# when it has served a request of text in full (TARGETS is none of them):
# it waits then for the next.
start_xclip() {
  rm -f "$work/xclip.fifo"
  mkfifo "$work/xclip.fifo"
  before=$("$xprobe" clipboard-owner)
  timeout 120 xclip -quiet -selection clipboard -i "$1" 2>"$work/xclip.fifo" 9>&- &
  xclip_pid=$!
  exec {xclip_fd}<"$work/xclip.fifo"
  read -r -t 10 -u "$xclip_fd" _ || true
}
xclip_waits() {   # xclip_waits WHAT N: xclip waits for its text request number N
  local line=
  read -r -t "$(patience 20)" -u "$xclip_fd" line || true
  check_eq "$what: $1" "$line" "Waiting for selection request number $2"
}
stop_xclip() {
  kill "$xclip_pid" 2>/dev/null || true
  wait "$xclip_pid" 2>/dev/null || true
  exec {xclip_fd}<&-
}

# xclip sends a text above a megabyte in pieces; the paste takes them all,
# and the editor as much of it as the notes' 60,000 glyphs hold, as of a
# text in one piece.
printf 'αβγδε %.0s' $(seq 100000) >"$work/large.txt"   # 1,100,000 bytes
what="a paste of 1.1 MB in pieces"
if start_notes_window "$what"; then
  # It ends when it has served one request.
  rm -f "$work/xclip.fifo"
  mkfifo "$work/xclip.fifo"
  before=$("$xprobe" clipboard-owner)
  timeout 60 xclip -quiet -loops 1 -selection clipboard -i "$work/large.txt" 2>"$work/xclip.fifo" 9>&- &
  xclip_pid=$!
  exec {xclip_fd}<"$work/xclip.fifo"
  xclip_owns "$what" "$before"
  xdotool key ctrl+v
  xclip_status=0
  wait "$xclip_pid" || xclip_status=$?
  exec {xclip_fd}<&-
  check_eq "$what: xclip has sent it all" "$xclip_status" 0
  xdotool key Escape
  wait_exit 20
  check_eq "$what: exit status" "$exit_status" 0
  notes=$(tail -1 "$work/out")
  check_eq "$what: 60,000 glyphs" "$(printf %s "$notes" | LC_ALL=C.UTF-8 wc -m)" 60000
  # The text's first 59,987 glyphs, then the 13 of the notes.
  want="$(printf 'αβγδε %.0s' $(seq 9997))αβγδεΣημειώσεις..."
  check_eq "$what: the text's start before the notes" "$([ "$notes" = "$want" ] && echo yes || echo no)" yes
fi

# Past the paste's limit (here 33,000 bytes, 3,000 times "αβγδε ", in
# place of the 16 MB of one direct answer) a text in pieces is cut there,
# and its other pieces are read and dropped up to the end, so that xclip
# ends its side of the transfer: another program's paste then gets the
# whole text from it, and so does the program's next paste (cut again).
#
# The run ends with a quit as a paste takes another xclip's text in pieces
# (2.2 MB, three pieces): the paste ends on it, with nothing pasted, and
# leaves the rest of the text to come as the program ends. xclip dies of a
# write to a window that is gone (it has no handler of X errors), and the
# user's copy with it: so the rest is read before the program's windows go,
# xclip lives on, and another program's paste gets the whole text from it.
# The program is held (moments.c) as its paste takes the first piece, where
# xclip is stopped and the program sent SIGTERM, so that the paste ends
# with xclip still at it; and again as the program ends, before its display
# closes, where xclip goes on and sends a piece that waits for the
# program's deletion (the third, or the second when it was stopped before
# it). The holds' FIFOs are in a folder of their own (in $moments they would
# arm the hold of a write too), made only then.
what="a paste in pieces past the limit"
at_moments
holds="$moments/paste"
extra_env+=" KALV_TEST_PASTE_LIMIT=33000 KALV_TEST_HOLD_PASTE=$holds"
if start_notes_window "$what"; then
  start_xclip "$work/large.txt"
  xclip_waits "xclip waits for the first" 1
  xclip_owns "$what" "$before"
  xdotool key ctrl+v
  xclip_waits "the program's paste ends the transfer" 2
  check_eq "$what: another program's paste then" "$(timeout 20 xclip -o -selection clipboard | md5sum)" \
    "$(md5sum <"$work/large.txt")"
  xclip_waits "the other paste served" 3
  xdotool key ctrl+v
  xclip_waits "the program's next paste served" 4
  settle
  stop_xclip

  what="a quit as xclip's text comes in pieces"
  mkdir -m 755 "$holds"
  mkfifo -m 666 "$holds/release" "$holds/held"
  exec {held}<>"$holds/held"
  held_at() {   # held_at WHERE: the program says it is held there
    local line=
    read -r -t "$(patience 20)" -u "$held" line || true
    check_eq "$what: held $1" "$line" held
  }
  release() {
    timeout "$(patience 20)" sh -c 'echo go >"$1"' release "$holds/release" || fail "$what: not held to be released"
  }
  printf 'αβγδε %.0s' $(seq 200000) >"$work/larger.txt"
  start_xclip "$work/larger.txt"
  xclip_waits "xclip waits for the first" 1
  xclip_owns "$what" "$before"
  xclip_itself=$(pgrep -P "$xclip_pid" -x xclip)   # not timeout's
  xdotool key ctrl+v
  held_at "as the first piece came"
  kill -STOP "$xclip_itself"
  kill -TERM "$prog_pid"
  release
  held_at "at the end"
  kill -CONT "$xclip_itself"
  release
  exec {held}<&-
  wait_exit 20
  check_eq "$what: exit status" "$exit_status" 0
  check_eq "$what: another program's paste" "$(timeout 20 xclip -o -selection clipboard | md5sum)" \
    "$(md5sum <"$work/larger.txt")"
  check_eq "$what: xclip lives on" "$(kill -0 "$xclip_itself" 2>/dev/null && echo yes || echo no)" yes
  stop_xclip
  # The quit's paste put nothing before them.
  want="$(printf 'αβγδε %.0s' $(seq 6000))Σημειώσεις..."
  check_eq "$what: twice the first text's first 33,000 bytes" \
    "$([ "$(tail -1 "$work/out")" = "$want" ] && echo yes || echo no)" yes
fi
extra_env=
rm -rf "$holds"

# An owner that sends its text in pieces as xclip does: each piece once the
# paste has deleted the one before, waiting for that deletion however long
# it takes, and never looking whether the paste's window is still there.
# This one sends pieces until it has answered the program's next paste,
# which it answers meanwhile: so the first paste (3,000 times "αβγδε "
# kept, its limit) has ended by its time (three waits, here 6 s) while
# pieces still came, and the second has come at once. The pieces that still
# come are deleted as the program goes on, up to the empty one that ends
# them: the owner then answers another program's paste, and the program's
# third.
what="a paste whose time is up while pieces still come"
extra_env="KALV_TEST_PASTE_WAIT_MS=2000 KALV_TEST_PASTE_LIMIT=33000"
if start_notes_window "$what"; then
  start_owner busy=1 "αβγδε "
  xdotool key ctrl+v ctrl+v
  forms="asked TARGETS answered asked UTF8_STRING answered"
  check_eq "$what: the first paste, answered in pieces" "$(owner_says 10 4)" "$forms"
  check_eq "$what: the second, answered while the pieces go on" "$(owner_says 20 4)" "$forms"
  check_eq "$what: the owner ends its pieces" "$(owner_says 10)" sent
  check_eq "$what: another program's paste" "$("$xprobe" ask UTF8_STRING XPROBE_TEXT | sed -n 3p)" "αβγδε "
  check_eq "$what: another program's paste, answered" "$(owner_says 10 2)" "asked UTF8_STRING answered"
  xdotool key ctrl+v
  check_eq "$what: the program's third paste" "$(owner_says 10 4)" "$forms"
  xdotool key Escape
  wait_exit 20
  check_eq "$what: exit status" "$exit_status" 0
  stop_owner >/dev/null
  want="αβγδε αβγδε $(printf 'αβγδε %.0s' $(seq 3000))Σημειώσεις..."
  check_eq "$what: the later pastes before the text cut at the limit" \
    "$([ "$(tail -1 "$work/out")" = "$want" ] && echo yes || echo no)" yes
fi
extra_env=

# An owner that sends its text in pieces for ever, each as soon as the
# paste has taken the one before, also once it has lost the clipboard: the
# paste keeps the text up to its limit (33,000 bytes: 3,000 times "αβγδε ")
# and ends when its time is up, three waits for the owner's word (here 6 s)
# from its first request, however often the owner sends. The pieces still
# come, and are deleted as they come; meanwhile the program's next paste,
# from another program that took the clipboard, and that program's own
# paste, get their text. The owner leaves only at the program's end, with
# the program's clipboard window.
what="a paste in pieces that never end"
extra_env="KALV_TEST_PASTE_WAIT_MS=2000 KALV_TEST_PASTE_LIMIT=33000"
if start_notes_window "$what"; then
  start_owner endless "αβγδε "
  xdotool key ctrl+v
  check_eq "$what: asked, and answered in pieces" "$(owner_says 10 4)" \
    "asked TARGETS answered asked UTF8_STRING answered"
  endless_pid=$owner_pid endless_fd=$owner_fd
  start_owner 0 "νέο"
  check_eq "$what: the first owner loses the clipboard" "$(owner_fd=$endless_fd owner_says 10)" lost
  xdotool key ctrl+v
  check_eq "$what: the next paste asked for" "$(owner_says 20 4)" "asked TARGETS answered asked UTF8_STRING answered"
  check_eq "$what: another program's paste" "$("$xprobe" ask UTF8_STRING XPROBE_TEXT | sed -n 3p)" "νέο"
  check_eq "$what: the first owner has not left" "$(read -r -t 0 -u "$endless_fd" && echo "said more" || echo no)" no
  xdotool key Escape
  wait_exit 20
  check_eq "$what: exit status" "$exit_status" 0
  check_eq "$what: the first owner leaves at the end" "$(owner_fd=$endless_fd owner_says 10)" left
  kill "$endless_pid" 2>/dev/null || true
  wait "$endless_pid" 2>/dev/null || true
  exec {endless_fd}<&-
  stop_owner >/dev/null
  want="νέο$(printf 'αβγδε %.0s' $(seq 3000))Σημειώσεις..."
  check_eq "$what: the next paste before the text cut at the limit" \
    "$([ "$(tail -1 "$work/out")" = "$want" ] && echo yes || echo no)" yes
fi
extra_env=

# An owner that stalls in the middle of a text in pieces, as a stopped
# program does (two pieces, then nothing until it is sent SIGUSR1): the
# paste ends with nothing after its wait (here 2 s), and the transfer goes
# on without it. The paste from a second owner, which stops after its first
# piece, ends so too, once the stalled owner has been silent for more than a
# wait: the stalled transfer is over, and its window goes. The pastes from a
# third owner, which answers at once, get its own text; the first of them is
# asked for once the second paste has ended. The stalled owner then goes on:
# its next piece fails on the window that is gone, and it is free.
what="a paste whose owner stalls and goes on later"
extra_env="KALV_TEST_PASTE_WAIT_MS=2000"
if start_notes_window "$what"; then
  forms="asked TARGETS answered asked UTF8_STRING answered"
  start_owner stall=2 "αβγδε "
  stalled_pid=$owner_pid stalled_fd=$owner_fd
  xdotool key ctrl+v
  check_eq "$what: the first owner stalls" "$(owner_says 10 5)" "$forms stalled"
  start_owner halfway "μισό"
  xdotool key ctrl+v
  check_eq "$what: the second owner stops" "$(owner_says 10 5)" "$forms piece"
  halfway_pid=$owner_pid halfway_fd=$owner_fd
  start_owner 0 "νέο"
  xdotool key ctrl+v
  check_eq "$what: the third owner's first paste" "$(owner_says 20 4)" "$forms"
  kill -USR1 "$stalled_pid"
  check_eq "$what: the stalled owner goes on, and is free" "$(owner_fd=$stalled_fd owner_says 10)" gone
  xdotool key ctrl+v
  check_eq "$what: the third owner's second paste" "$(owner_says 10 4)" "$forms"
  xdotool key Escape
  wait_exit 20
  check_eq "$what: exit status" "$exit_status" 0
  kill "$stalled_pid" "$halfway_pid" 2>/dev/null || true
  wait "$stalled_pid" "$halfway_pid" 2>/dev/null || true
  exec {stalled_fd}<&- {halfway_fd}<&-
  stop_owner >/dev/null
  check_eq "$what: the third owner's text, twice" "$(tail -1 "$work/out")" "νέονέοΣημειώσεις..."
fi
extra_env=

# An owner that holds the request for text until it is sent SIGUSR1, and
# then answers it in pieces, long after the paste gave up (after its wait,
# here 2 s). Another owner's paste is asked for once the first has given
# up; then the late answer comes, and its pieces are deleted as they come,
# up to the empty one: the late owner is free.
what="a late answer in pieces"
extra_env="KALV_TEST_PASTE_WAIT_MS=2000"
if start_notes_window "$what"; then
  start_owner late-pieces "δώρο"
  late_pid=$owner_pid late_fd=$owner_fd
  xdotool key ctrl+v
  check_eq "$what: the request for text held" "$(owner_says 10 3)" "asked TARGETS answered asked UTF8_STRING"
  start_owner 0 "νέο"
  xdotool key ctrl+v
  check_eq "$what: the next paste asked for" "$(owner_says 20 4)" "asked TARGETS answered asked UTF8_STRING answered"
  kill -USR1 "$late_pid"
  check_eq "$what: the late answer sent to its end" "$(owner_fd=$late_fd owner_says 10 2)" "answered sent"
  xdotool key Escape
  wait_exit 20
  check_eq "$what: exit status" "$exit_status" 0
  kill "$late_pid" 2>/dev/null || true
  wait "$late_pid" 2>/dev/null || true
  exec {late_fd}<&-
  stop_owner >/dev/null
  check_eq "$what: the next paste's text" "$(tail -1 "$work/out")" "νέοΣημειώσεις..."
fi
extra_env=

# Events that another program sends (XSendEvent) to the program:
# - SelectionClear stamped before the program's ownership began, long
#   before or at its very millisecond (the X server still names the program
#   the owner), as the server's own notice of an earlier ownership that is
#   read after the program copied again: the program still answers with
#   its copy;
# - Ctrl+C as keys another program sends, stamped with a time long past:
#   the copy takes the time of the user's own click that made the
#   selection, after another program took the clipboard, and so the
#   program owns it (a copy at the sent keys' time would come before that
#   program's ownership, and the X server would ignore it).
what="clipboard events another program sends"
if start_notes_window "$what"; then
  select_notes() {
    notes_at 7 28
    xdotool mousedown 1; settle
    notes_at 300 28
    xdotool mouseup 1; settle
  }
  select_notes
  xdotool key ctrl+c
  settle
  # clear_at WHEN TIME: a SelectionClear stamped TIME.
  clear_at() {
    check_eq "$what: SelectionClear $1, taken" "$("$xprobe" clear-clipboard "$2" "$wid" "$prog_pid" || true)" taken
    check_eq "$what: SelectionClear $1, the program's copy" "$(clipboard)" "Σημειώσεις..."
  }
  clear_at "long before the copy" 1
  clear_at "at the copy's millisecond" "$("$xprobe" ask TIMESTAMP XPROBE_TEXT | sed -n 3p)"
  start_owner 0 "ξένο"
  select_notes
  check_eq "$what: Ctrl+C sent, taken" "$("$xprobe" send-keys "$wid" "$prog_pid" 1 Control_L c || true)" taken
  check_eq "$what: Ctrl+C sent, the other owner loses the clipboard" "$(owner_says 10)" lost
  check_eq "$what: Ctrl+C sent, the program's copy" "$(clipboard)" "Σημειώσεις..."
  stop_owner >/dev/null
  xdotool key Escape
  wait_exit 20
  check_eq "$what: exit status" "$exit_status" 0
fi

# A quit queued before the window is made (as the clipboard is attached to
# the display) is not lost: the editor closes on it at once.
what="a quit queued before the window"
extra_env="KALV_TEST_QUIT_FIRST=1"
clean_home
start_program "$program_dir/notes_window"
wait_exit 20
check_eq "$what: exit status" "$exit_status" 0
check_eq "$what: the notes" "$(tail -1 "$work/out")" "Σημειώσεις..."
extra_env=

clean_home
finish
