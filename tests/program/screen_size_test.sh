#!/usr/bin/env bash
# A display too small for the window (1280 x 760): the line on standard
# error, then a box of SDL's own (the program has no window yet) that says so in Greek
# and in English, with the class and the icon of the program's windows,
# and status 1 once the box is closed, or once a quit signal or the X
# server's end ends it; nothing of the user's is written, and no process of
# the box is left. An X server without the core fonts SDL draws the box
# with shows none: standard error says what it would. A display of exactly
# 1280 x 760 takes the window.
source "$(dirname "$0")/lib.sh"
need_test_user

box_title="Kalvento: οθόνη πολύ μικρή / screen too small"

# on_display SIZE [XVFB_ARG...]: a fresh X server of SIZE (WxHxD) and no
# settings folder.
on_display() {
  stop_x
  start_x "$@"
  clean_home
}
# start_on_small WHAT: starts the program, which shows the box; sets box to
# its window. Checks the line on standard error and nothing on standard
# output, the title, and that the program waits on the box.
start_on_small() {
  start_program
  box=$("$xprobe" window "screen too small" "$prog_pid" "$(patience 20)" visible || true)
  if [ -z "$box" ]; then fail "$1: no box"; return 1; fi
  check_eq "$1: the line" "$(cat "$work/out")|$(cat "$work/err")" "|Screen Resolution Very Small - Exit "
  check_eq "$1: the box's title" "$(window_title "$box")" "$box_title"
  check_eq "$1: still waiting on the box" "$(kill -0 "$prog_pid" 2>/dev/null && echo yes)" yes
}
# ink_bands WINDOW: how many bands of rows of WINDOW hold more than one
# colour: the box's lines of text, one band each, and its button.
ink_bands() {
  local width height
  read -r _ _ width height < <(window_geometry "$1")
  "$xprobe" row-colours "$1" 0 0 "$width" "$height" |
    awk '$1 > 1 && !inked { bands++ } { inked = $1 > 1 } END { print bands + 0 }'
}
# check_ended WHAT: the run ended with status 1 and wrote nothing, and no
# process of the test user's runs on (the box's own processes ended too).
check_ended() {
  check_eq "$1: exit status" "$exit_status" 1
  check_eq "$1: no settings folder" "$(test -e "$settings" && echo made || echo none)" none
  check_eq "$1: no process left" "$(ps -u "$tuser" -o pid=,stat= | awk '$2 !~ /^Z/' || true)" ""
}

#=== the box, closed ===
on_display 1024x768x24
what="1024 x 768"
if start_on_small "$what"; then
  # Two lines in Greek, two in English, and the button: a text drawn in a
  # locale or with fonts that cannot show it leaves its lines empty.
  check_eq "$what: the box's lines and button" "$(ink_bands "$box")" 5
  # As the program's windows: a desktop ties the box to the program.
  check_eq "$what: the box's class and icon" "$("$xprobe" identity "$box")" \
    "class org.kalvento.Kalvento org.kalvento.Kalvento"$'\n'"icons 64x64"
  shot small-screen
  xdotool windowfocus --sync "$box"
  xdotool key Return
fi
wait_exit 20
check_ended "$what, closed with Return"

# As X programs see a 1920 x 1080 panel scaled to 150 % under Wayland: wide
# enough, too low.
on_display 1280x720x24
what="1280 x 720"
if start_on_small "$what"; then
  xdotool windowfocus --sync "$box"
  xdotool key Escape
fi
wait_exit 20
check_ended "$what, closed with Escape"

# One pixel short on either side.
for size in 1279x1024 1920x759; do
  on_display "${size}x24"
  if start_on_small "$size"; then
    xdotool windowfocus --sync "$box"
    xdotool key Return
  fi
  wait_exit 20
  check_ended "$size"
done

#=== a quit signal ===
# A SIGTERM (a logout) while the box is open ends it, and the program.
on_display 1024x768x24
what="SIGTERM with the box open"
if start_on_small "$what"; then kill -TERM "$prog_pid"; fi
wait_exit 20
check_ended "$what"

# One that came as SDL started shows no box at all.
at_moments
echo 15 >"$moments/signal_at_sdl_init"
what="SIGTERM as SDL starts"
start_program
wait_exit 20
check_ended "$what"
check_eq "$what: the line" "$(cat "$work/out")|$(cat "$work/err")" "|Screen Resolution Very Small - Exit "
rm -f "$moments/signal_at_sdl_init"
extra_env=

#=== the X server ends ===
# With the box open: the box and the program end (status 1), and the console
# tells of no save, since nothing was started that holds anything to save.
on_display 1024x768x24
what="X server ended with the box open"
if start_on_small "$what"; then stop_x; fi
wait_exit 20
check_ended "$what"
check_eq "$what: the line" "$(cat "$work/out")|$(head -1 "$work/err")" "|Screen Resolution Very Small - Exit "
check_eq "$what: the loss said, and no save" "$(grep -i 'sav\|session\|X server' "$work/err" || true)" \
  "The connection to the X server is lost: the program ends"

#=== an X server without the core fonts ===
# It has only its built-in "fixed" and "cursor", with neither of SDL's two
# fonts: SDL shows no box, and its reason tells only of zenity, which it
# tries next (the path has none). The program says the server has no fonts
# for the box and names the package that has them. The sizes go to the
# console, as the box would have told them, and the program ends at once
# (status 1).
on_display 1024x768x24 -fp built-ins
what="no core fonts"
extra_env="PATH=$outside"
start_program
wait_exit 20
check_ended "$what"
check_eq "$what: the lines" "$(cat "$work/out")|$(grep -v '^The box could not be shown' "$work/err")" \
  "|$(too_small 1024 768)"
check_eq "$what: why no box, and what to install" "$(grep -c -F 'The box could not be shown: the X server has no core fonts to draw it with (install xfonts-base); ' "$work/err" || true)" 1
extra_env=

#=== just large enough ===
on_display 1280x760x24
what="1280 x 760"
start_program
wid=$(find_window)
if [ -z "$wid" ]; then
  fail "$what: no window"
else
  settle
  check_eq "$what: the window fills the display" "$(window_geometry "$wid")" "0 0 1280 760"
  close_window "$wid"
fi
wait_exit 20
check_eq "$what: exit status" "$exit_status" 0

clean_home
finish
