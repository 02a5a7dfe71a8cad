#!/usr/bin/env bash
# Quit signals while the program starts, before its window shows: as SDL
# starts, and as the first probe's child has just been made (moments.c).
# Each is noted, start-up goes on, and the main window's first wait hands
# the quit out: the program ends as from its idle window, with status 0,
# the user's files as a first start closed at once leaves them, and no
# process left (the probes' children reaped).
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

# What a first start leaves when its window is closed at once.
fresh_home
if start_alone "the first start closed"; then close_window "$wid"; fi
wait_exit 20
check_eq "the first start closed: exit status" "$exit_status" 0
closed=$(user_files)

at_moments
# The arming file of the moment, the numbers of its signals, what
cases=(
  "signal_at_fork 1 SIGHUP as the first probe starts"
  "signal_at_fork 15 SIGTERM as the first probe starts"
  "signal_at_sdl_init 1 SIGHUP before SDL starts"
  "signal_at_sdl_init 15 SIGTERM before SDL starts"
)
for c in "${cases[@]}"; do
  read -r arming signals what <<<"$c"
  fresh_home
  rm -f "$moments"/signal_at_*
  echo "$signals" >"$moments/$arming"
  start_program
  wait_exit 20
  check_gone "$what"
  check_eq "$what: the user files" "$(user_files)" "$closed"
done
rm -f "$moments"/signal_at_*
extra_env=

clean_home
finish
