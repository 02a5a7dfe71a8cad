#!/usr/bin/env bash
# Two runs of one user that no lock keeps apart (a home where every lock is
# refused), started together, each holding a change of its own to the same
# file (the names panel's font, saved at exit), ended by SIGTERM at the same
# instant, as at a logout. Their saves never overlap: every round keeps both
# versions, one in UserFonts.dat and the other beside it, and exactly one
# run shows a box, the one whose version went beside. A save marker that a
# killed save left long ago is cleared at start, though no lock can tell it
# is dead.
# With KALV_SCREENSHOT=PREFIX a picture of the first round's box is saved.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

rounds=${KALV_ROUNDS:-20}
# No round starts once this many seconds have passed: a loaded machine may
# make a round take a minute, and the test must end well within its 900 s
# in CTest with the rounds it made, each of which checks all there is.
rounds_until=${KALV_ROUNDS_SECONDS:-600}
# The font chooser's rows that the two runs pick for the names panel:
# listed by name, the fourth is slot 42 and the third slot 41.
row_of_a="640 307"
row_of_b="640 267"
font_of_a=42
font_of_b=41

# start_both WHAT: runs A and B started at one moment (no lock keeps the
# second out), each found by its own window, both idle; B is the current one.
start_both() {
  start_program
  a_pid=$prog_pid
  start_program
  b_pid=$prog_pid
  a_wid=$("$xprobe" window 'Kalvento v' "$a_pid" "$(patience 20)" own || true)
  b_wid=$("$xprobe" window 'Kalvento v' "$b_pid" "$(patience 20)" own || true)
  if [ -z "$a_wid" ] || [ -z "$b_wid" ]; then fail "$1: a window missing: A [$a_wid], B [$b_wid]"; return 1; fi
  read -r wx wy _ < <(window_geometry "$a_wid")
  prog_pid=$a_pid wid=$a_wid
  settle
  second
}
# pick_font ROW: the current run's names font, in its focused window.
pick_font() {
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  pick_names_font "$1"
}
# The names font (the third choice) that a font file holds.
names_font_in() { od -An -v -tu1 -j 8 -N 1 "$1" | tr -d ' '; }

no_lock_anywhere
settled_home "the home"
# The save marker of UserFonts.dat that a save killed an hour ago left: with
# no lock to tell whether a save holds it, its age alone clears it at start.
marker="$settings/.UserFonts.dat.kalv-tmp-SAVING"
printf '\001' >"$marker"
touch -d '1 hour ago' "$marker"
chown "$tuser:" "$marker"
for round in $(seq "$rounds"); do
  what="round $round"
  round_began=$SECONDS
  start_both "$what" || break
  check_eq "$what: B starts beside A, with no box" "$(box_kind "$wid")" none
  check_eq "$what: no save marker at start" "$(find "$settings" -name '*.kalv-tmp-*' | wc -l)" 0
  pick_font "$row_of_b"
  first
  check_eq "$what: A starts beside B, with no box" "$(box_kind "$wid")" none
  pick_font "$row_of_a"
  kill -TERM "$a_pid" "$b_pid"
  # Each either ends or waits on a box of its save.
  boxes=0 told=
  for run in A B; do
    if [ $run = A ]; then prog_pid=$a_pid wid=$a_wid; else prog_pid=$b_pid wid=$b_wid; fi
    settle
    if kill -0 "$prog_pid" 2>/dev/null; then
      # The raise uncovers what the other run's window hid, which is read
      # once this run has drawn it again; a run that told nothing may end
      # meanwhile, its window gone.
      xdotool windowraise "$wid" 2>/dev/null || true
      settle
      if [ "$(box_kind "$wid")" = catalogue ]; then
        boxes=$((boxes + 1)) told=$run
        if [ "$round" = 1 ]; then shot changed-at-exit; fi
        answer_box "$wid"
      fi
    fi
  done
  check_eq "$what: one box" "$boxes" 1
  prog_pid=$a_pid
  wait_exit 20; check_eq "$what: A's exit status" "$exit_status" 0
  prog_pid=$b_pid
  wait_exit 20; check_eq "$what: B's exit status" "$exit_status" 0
  copies=$(session_copies UserFonts.dat)
  check_eq "$what: one copy beside UserFonts.dat" "$(grep -c . <<<"$copies" || true)" 1
  # The run that was told has its version beside the file, the other's is in it.
  kept="$(names_font_in "$settings/UserFonts.dat") $(names_font_in "$settings/$(head -1 <<<"$copies")")"
  case "$told" in
    A) check_eq "$what: B's font in the file, A's beside it" "$kept" "$font_of_b $font_of_a" ;;
    B) check_eq "$what: A's font in the file, B's beside it" "$kept" "$font_of_a $font_of_b" ;;
    *) fail "$what: fonts [$kept], and no run was told" ;;
  esac
  # The next round starts from the file as it was.
  rm -f "$settings"/UserFonts.dat.session-*
  printf '\022\000\000\000\053\000\000\000\042\000\000\000\020\000\000\000\020\000\000\000\053\000\000\000\020\000\000\000\042\000\000\000' \
    >"$settings/UserFonts.dat"
  chown "$tuser:" "$settings/UserFonts.dat"
  check_eq "$what: no save marker left" "$(find "$settings" -name '*.kalv-tmp-*' | wc -l)" 0
  echo "$what took $((SECONDS - round_began)) s, $SECONDS s since the test began"
  [ "$failures" -eq 0 ] || break
  if [ "$SECONDS" -ge "$rounds_until" ] && [ "$round" -lt "$rounds" ]; then
    echo "no more rounds: $SECONDS s have passed ($round of $rounds made)"
    break
  fi
done
extra_env=

clean_home
finish
