# Shared helpers of the whole-program tests, sourced by each *_test.sh with
# the build (program) folder as $1. The program runs under its own Xvfb as
# a test user of the test's own, kalvtest-<n>, whose home folder alone it
# may touch, from a copy of the program folder that the test user can read
# wherever the checkout is (a clone in /root cannot be entered by anyone
# else). So the tests can run side by side, from any build folder.
#
# Nothing waits a fixed time for the program: `settle` waits until it has
# taken the input sent so far and sleeps in its event wait again, and
# `wait_exit` until it ends. A pause is left only where time itself is what
# is tested (a held button, a check that nothing more happens).
set -euo pipefail

# The exit status that CTest counts as a skipped test (SKIP_RETURN_CODE).
readonly SKIPPED=77

build=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
xprobe="$build/tests/xprobe"
tuser=
work=$(mktemp -d /tmp/kalv_program.XXXXXX)
chmod 755 "$work"
xvfb_pid=
failures=0
main_shell=$BASHPID

#=== reporting ===
failed_checks=""
# A check failed in a subshell (a command substitution, a pipeline's loop)
# counts as well: it goes to files that the end reads, its line and a
# byte of the tally (a line may hold more lines).
fail() {
  echo "FAIL: $*" >&2
  if [ "$BASHPID" != "$main_shell" ]; then
    printf 'FAIL: %s\n' "$*" >>"$work/subshell_checks"
    printf x >>"$work/subshell_tally"
    return 0
  fi
  failures=$((failures + 1))
  failed_checks+="FAIL: $*"$'\n'
}
take_subshell_failures() {
  [ -f "$work/subshell_tally" ] || return 0
  failures=$((failures + $(wc -c <"$work/subshell_tally")))
  failed_checks+=$(cat "$work/subshell_checks")$'\n'
  rm -f "$work/subshell_tally" "$work/subshell_checks"
}
check_eq() {   # what, got, want
  if [ "$2" != "$3" ]; then fail "$1: got [$2], want [$3]"; else echo "ok: $1"; fi
}
# The console output of the last program run, to tell why a test failed.
show_program_output() {
  local file
  for file in out err; do
    if [ -s "$work/$file" ]; then
      echo "--- the last program run's $([ $file = out ] && echo standard || echo error) output:" >&2
      tail -n 30 "$work/$file" >&2
    fi
  done
}
# finish: the script's end. What it found is told by cleanup, after the
# steps of on_exit and the test's background jobs, whose checks count too.
finished=
finish() {
  finished=yes
  exit 0
}
# The verdict of a script that came to finish: its checks, those of its end
# steps and background jobs among them.
tell_checks() {
  if [ "$failures" -eq 0 ]; then echo "all checks passed"; return 0; fi
  show_program_output
  # The failed checks again, last, so that the end of a long log shows them.
  printf '%s' "$failed_checks" >&2
  echo "$failures check(s) failed" >&2
  return 1
}
# A command that fails where the script does not look at its status (a
# helper such as xprobe or xdotool that exits non-zero) ends the script
# (set -e). The ERR trap, run in functions too (errtrace), notes the command,
# its status and where it stood, and the end says so in a FAIL line with the
# program's output: a test never ends silently. Failures inside command
# substitutions and subshells are left to the command that holds them.
set -o errtrace
ended_by=
note_error() {   # STATUS COMMAND
  [ "$BASHPID" = "$main_shell" ] || return 0
  local i where=
  for ((i = 1; i < ${#BASH_SOURCE[@]}; i++)); do
    where+=", ${BASH_SOURCE[i]##*/} line ${BASH_LINENO[i - 1]}"
    [ "${FUNCNAME[i]}" = main ] || where+=" in ${FUNCNAME[i]}"
  done
  ended_by="[$2] failed with status $1$where"
}
trap 'note_error $? "$BASH_COMMAND"' ERR
# A signal that ends the script (a SIGTERM of CTest's or of a user's) is
# an early end: bash would run the EXIT trap with the status of the last
# command, 0, and end by the signal without a word.
for signal in TERM INT HUP; do
  # shellcheck disable=SC2064
  trap "ended_by='killed by SIG$signal'; exit \$((128 + \$(kill -l $signal)))" "$signal"
done

#=== time limits ===
# patience SECONDS: the time limit of a wait that ends as soon as what it
# waits for comes (the program's window, its end, its idle wait, a line
# from a helper): SECONDS on a quiet machine, and on a loaded one as many
# times more as the load per core (the last minute's load average over the
# cores, at least 1), since each process there, the program and its X
# server among them, runs only that share of the time. Only a test that
# fails waits a limit out. SECONDS is whole. Worked out by the shell alone:
# a test asks it hundreds of times, and each program started costs.
cores=$(nproc)
patience() {
  local load hundredths
  read -r load _ </proc/loadavg   # two decimals
  hundredths=$((10#${load%.*} * 100 + 10#${load#*.}))
  [ "$hundredths" -ge $((cores * 100)) ] || hundredths=$((cores * 100))
  echo $(($1 * hundredths / cores / 100 + ($1 * hundredths % (cores * 100) > 0)))
}

#=== X server ===
# start_x [WxHxD [XVFB_ARG...]]: an X server of our own on a display that no
# other server holds (Xvfb picks it and writes its number once it accepts
# clients); sets DISPLAY. It never resets: by default it does whenever its last client
# leaves, and a client that connects meanwhile (the program, between two
# polls of xdotool) is dropped, so that SDL falls back to a display it
# cannot use. It repeats no key (-r): a key comes once per press the test
# sends, however late a busy machine lets its release follow (the server
# would repeat a key still down after 660 ms).
start_x() {
  local screen=${1:-1920x1080x24} number=
  rm -f "$work/display"
  mkfifo "$work/display"
  Xvfb -displayfd 8 -screen 0 "$screen" -nolisten tcp -noreset -r "${@:2}" 8>"$work/display" >/dev/null 2>&1 9>&- &
  xvfb_pid=$!
  # The number comes as a line once the server accepts clients; a server
  # that ends first closes the pipe and the read comes back empty.
  read -r -t "$(patience 20)" number <"$work/display" || true
  if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=":$number"
  if [ "$("$xprobe" auto-repeat)" != off ]; then
    echo "Xvfb repeats keys held down" >&2
    exit 1
  fi
}
stop_x() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  xvfb_pid=
}
# start_proxy WHAT COUNT: the X server's end at a moment of the program's
# (tests/xproxy): a proxy in front of $DISPLAY that ends every connection
# once the COUNT-th request of major opcode WHAT has passed it, or with WHAT
# "leave" once the COUNT-th client that showed a window has closed its
# connection. Sets proxy_display, the display for the program to use
# (extra_env="DISPLAY=$proxy_display"), and proxy_pid; the proxy's count
# goes to $work/proxy_err.
proxy_pid=
start_proxy() {
  local number=
  rm -f "$work/proxy"
  mkfifo "$work/proxy"
  "$build/tests/xproxy" "${DISPLAY#:}" "$1" "$2" >"$work/proxy" 2>"$work/proxy_err" 9>&- &
  proxy_pid=$!
  read -r -t "$(patience 20)" number <"$work/proxy" || true
  if [ -z "$number" ]; then
    echo "xproxy did not start" >&2
    exit 1
  fi
  proxy_display=":$number"
}
stop_proxy() {
  if [ -n "$proxy_pid" ]; then kill "$proxy_pid" 2>/dev/null || true; wait "$proxy_pid" 2>/dev/null || true; fi
  proxy_pid=
}
# cleanup [STATUS]: what the test started goes, and an end that is no pass
# or skip is told (STATUS: the script's exit status, $? by default). A test
# passes only when it ends with 0 and no check failed, and is skipped (77,
# which CTest counts apart) only by an exit of its own with none failed: a
# 77 of a command that failed unlooked-at (set -e), or any end after failed
# checks, is a failure, said in a FAIL line and ended with status 1.
cleanup() {
  local status=${1:-$?}
  [ "$BASHPID" = "$main_shell" ] || return 0   # not in command substitutions
  wait_for_background_checks
  take_subshell_failures
  if [ -n "$finished" ]; then
    tell_checks && status=0 || status=1
  elif ! ended_cleanly "$status"; then
    echo "FAIL: the test ended early, with status $status: ${ended_by:-by an exit of its own (see above)}" >&2
    show_program_output
    printf '%s' "$failed_checks" >&2
    if [ "$failures" -gt 0 ]; then echo "$failures check(s) failed" >&2; fi
    if [ "$status" = 0 ] || [ "$status" = "$SKIPPED" ]; then status=1; fi
  fi
  stop_proxy
  stop_x
  remove_faketime_leftovers
  rm -rf "$work"
  exit "$status"
}
# libfaketime keeps its clock in shared memory named after the process that
# loaded it, and removes it at that process's end: a program the test
# killed leaves it in /dev/shm. The test user's, of processes that are gone,
# go (the user is this test's alone until its end).
remove_faketime_leftovers() {
  [ -n "${tuser:-}" ] || return 0
  local f
  for f in /dev/shm/faketime_shm_* /dev/shm/sem.faketime_sem_*; do
    [ "$(stat -c %U "$f" 2>/dev/null)" = "$tuser" ] || continue
    kill -0 "${f##*_}" 2>/dev/null || rm -f "$f"
  done
}
# The test's own background jobs that are still subshells of the script
# ( ( ... ) & ), which may make checks yet, run to their end before the
# checks are counted: 20 s at most (with patience), after which they are
# killed, and that is a failure. A job that became another program (Xvfb,
# the program, a helper) makes no check, and is not waited for.
wait_for_background_checks() {
  local shell pid timer ended left=()
  shell=$(readlink "/proc/$main_shell/exe")
  for pid in $(jobs -p); do
    if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$shell" ]; then left+=("$pid"); fi
  done
  [ "${#left[@]}" -gt 0 ] || return 0
  sleep "$(patience 20)" >/dev/null 2>&1 9>&- &
  timer=$!
  for pid in "${left[@]}"; do
    while kill -0 "$pid" 2>/dev/null; do
      ended=
      wait -n -p ended "$pid" "$timer" 2>/dev/null || true
      if [ "$ended" = "$timer" ]; then
        kill -9 "${left[@]}" 2>/dev/null || true
        fail "a background job of the test still ran at its end, and was killed"
        return 0
      fi
    done
  done
  kill -9 "$timer" 2>/dev/null || true
  wait "$timer" 2>/dev/null || true
}
ended_cleanly() {   # STATUS
  [ "$failures" -eq 0 ] && { [ "$1" = 0 ] || { [ "$1" = "$SKIPPED" ] && [ -z "$ended_by" ]; }; }
}
# on_exit STEPS: STEPS (shell code, as for trap) run at the script's end,
# however it ends, before cleanup, which still gets the script's own
# status; a step that fails stops neither the others nor cleanup. A test
# sets no EXIT trap of its own: the status would be that of its last step.
# A later on_exit replaces the steps ('' for none).
exit_steps=
on_exit() { exit_steps=$1; }
end_of_script() {   # STATUS
  [ "$BASHPID" = "$main_shell" ] || return 0
  if [ -n "$exit_steps" ]; then eval "$exit_steps" || true; fi
  cleanup "$1"
}
trap 'end_of_script $?' EXIT

# Whether the build folder was built with the sanitizers (KALV_SANITIZE).
sanitized_build() { grep -q '^KALV_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; }
# The leak checker's list of the suppressions it used, which it prints at
# the program's exit, is no line of the program's: the tests read its
# standard error. A leak is still told, and fails the run.
if [ -n "${LSAN_OPTIONS:-}" ]; then LSAN_OPTIONS+=":print_suppressions=0"; fi

#=== test user ===
# The tests need root (to act as the test user). The program finds its user
# through the login name, which must not lead to the developer's own
# settings: the session must have no login user of its own, or be the test
# user's.
need_test_user() {
  if [ "$(id -u)" -ne 0 ]; then echo "SKIP: the whole-program tests run as root"; exit "$SKIPPED"; fi
  # The first test user whose lock is free is this test's until the script
  # ends (the X server and the program are started without the lock's
  # descriptor); with all of them taken, the test waits for the first.
  local n=0
  while :; do
    n=$((n + 1))
    if [ "$n" -gt 16 ]; then
      n=1
      exec 9>/tmp/kalvtest-1.lock
      flock 9
      break
    fi
    exec 9>"/tmp/kalvtest-$n.lock"
    flock -n 9 && break
  done
  take_user "kalvtest-$n"
  local login_uid
  login_uid=$(cat /proc/self/loginuid 2>/dev/null || echo 4294967295)
  if [ "$login_uid" != 4294967295 ] && [ "$login_uid" != "$(id -u "$tuser")" ]; then
    echo "SKIP: this session has a login user; the program would take that user's home folder"
    exit "$SKIPPED"
  fi
  settings="$home/.KALV_SETTINGS"
  copy_program "$program_dir"
  reset_outside
}
# take_user NAME: the user NAME (made on first use) as tuser, with its home
# folder /home/NAME left as new, whatever an earlier run left in it.
take_user() {
  tuser=$1
  # useradd may not run twice at once (it locks the password files).
  id "$tuser" >/dev/null 2>&1 || flock /tmp/kalvtest-users.lock useradd -m "$tuser" 9>&-
  home=$(getent passwd "$tuser" | cut -d: -f6)
  if [ "$home" != "/home/$tuser" ]; then
    echo "the user $tuser has the home folder [$home], not /home/$tuser" >&2
    exit 1
  fi
  empty_home
}
empty_home() {
  # A test killed before its trap ran may have left a mount under the home
  # folder (the read-only settings folder of user_files_test.sh): it goes
  # first, so that nothing of it reaches this test.
  local mounted
  findmnt -rn -o TARGET | awk -v under="$home/" 'index($0, under) == 1' | sort -r | while read -r mounted; do
    umount -l "$mounted" 2>/dev/null || true
  done
  rm -rf "$home"
  mkdir -m 755 "$home"
  chown "$tuser:" "$home"
}
clean_home() { rm -rf "$settings" "$home/draftnotes.dat" "$home/UserToDo.dat"; }

#=== the program ===
# copy_program DEST: a complete program folder at DEST (made anew), readable
# by everyone.
copy_program() {
  rm -rf "$1"
  mkdir -p "$1"
  local item
  for item in kalvento lib Fonts ICD PINS Errors.inp GrUni.txt; do
    if [ -e "$build/$item" ]; then cp -r "$build/$item" "$1/"; fi
  done
  chmod -R a+rX "$1"
}
# The program folder the tests run: a copy in the work folder.
program_dir="$work/program"
# too_small WIDTH HEIGHT: what the program prints on standard error on a
# display of that size, too small for its window, where no box can show:
# its line, and the box's text.
too_small() {
  printf '%s\n' "Screen Resolution Very Small - Exit " \
    "Η οθόνη είναι πολύ μικρή για το Ημερολόγιο & Εορτολόγιο Kalvento." \
    "Χρειάζεται τουλάχιστον 1280 × 760 pixel· αυτή η οθόνη έχει $1 × $2." "" \
    "The screen is too small for the Kalvento calendar." \
    "It needs at least 1280 × 760 pixels; this screen has $1 × $2."
}

#=== outside programs ===
# The test helpers (year_window, notes_window) look for the file dialogs,
# the report editor and the browsers at their fixed paths under
# $KALV_TEST_OUTSIDE, which start_program points at a folder of the test's
# own: what the machine has installed changes no test. The folder starts
# empty, as a machine with none of them. (The program itself, kalvento,
# reads no such variable.)
outside="$work/outside"
reset_outside() {
  rm -rf "$outside"
  mkdir -m 755 "$outside"
  : >"$outside/log"
  chmod 666 "$outside/log"
}
# stand_in PATH BODY: a program at PATH (such as /usr/bin/yad) that writes
# its arguments, one a line, to $outside/log and then runs BODY (shell).
stand_in() {
  local file=$outside$1
  mkdir -p -m 755 "$(dirname "$file")"
  printf '#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a"; done >%s/log\n%s\n' "$outside" "$2" >"$file"
  chmod 755 "$file"
}
# real_program PATH: the machine's own program at PATH, when it has one.
real_program() {
  [ -x "$1" ] || return 1
  mkdir -p -m 755 "$outside$(dirname "$1")"
  ln -sf "$1" "$outside$1"
}

# start_program [PROGRAM]: starts it as the test user with a clean
# environment (the sanitizers' options kept), output in $work/out and
# $work/err; sets prog_pid. Its locale is $program_lang (el_GR.UTF-8 by
# default, which the machine need not have).
program_lang=el_GR.UTF-8
start_program() {
  local program=${1:-$program_dir/kalvento}
  : >"$work/out"
  : >"$work/err"
  chmod 666 "$work/out" "$work/err"
  setpriv --reuid="$tuser" --regid="$tuser" --init-groups \
    env -i ${DISPLAY:+DISPLAY="$DISPLAY"} LANG="$program_lang" PATH=/usr/bin:/bin KALV_TEST_OUTSIDE="$outside" \
    ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
    ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} ${extra_env:-} "$program" \
    </dev/null >"$work/out" 2>"$work/err" 9>&- &
  prog_pid=$!
}
# fake_today "YYYY-MM-DD HH:MM:SS": the programs started from now on see
# that moment as the present (libfaketime, given as an offset so that their
# clock runs on from it; the monotonic clock of the event waits stays real).
# It fakes the times that fstat gives but not those of fstatat, which a dead
# save marker's claim compares: dead markers are tested on the real clock.
fake_today() {
  local offset library
  offset=$(( $(date -d "$1" +%s) - $(date +%s) ))
  [ "$offset" -ge 0 ] && offset="+$offset"
  library=$(ls /usr/lib/*/faketime/libfaketime.so.1 | head -1)
  extra_env="LD_PRELOAD=$library FAKETIME=$offset FAKETIME_DONT_FAKE_MONOTONIC=1"
  # The sanitizers' runtime then no longer comes first, which it allows; but
  # the leak check at exit stops the process's threads in a way libfaketime's
  # futex calls upset (glibc aborts), so these runs go without it: the other
  # tests check for leaks.
  if sanitized_build; then
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0:detect_leaks=0"
  fi
}
# lock_as_on_nfs: the programs started from now on take their locks as on
# an NFS home (nfs_flock.c, preloaded): an exclusive flock on a descriptor
# open for reading alone fails with EBADF, so the settings folder itself
# cannot be locked; and a rename that must replace nothing fails with
# EINVAL, as the client's does. `extra_env=` undoes it. The library goes
# where the test user can read it.
lock_as_on_nfs() {
  cp "$build/tests/nfs_flock.so" "$work/nfs_flock.so"
  chmod 755 "$work/nfs_flock.so"
  extra_env="LD_PRELOAD=$work/nfs_flock.so"
  # The sanitizers' runtime then no longer comes first, which it allows.
  if sanitized_build; then
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
  fi
}
# no_lock_anywhere: the programs started from now on find no lock to take,
# as on an NFS home whose server keeps none: every flock fails (nfs_flock.c
# with NFS_FLOCK_REFUSE_ALL), so two runs of one user start side by side.
no_lock_anywhere() {
  lock_as_on_nfs
  extra_env="$extra_env NFS_FLOCK_REFUSE_ALL=1"
}
# at_moments: the programs started from now on carry the stand-ins of
# moments.c (preloaded), armed by $moments/term_at_look (signals right after
# a wait's look at its queue: those whose numbers the file holds, or one
# SIGTERM), by $moments/signal_at_sdl_init and $moments/signal_at_fork (the
# same, before SDL starts, and as the first probe's child is made), by
# $moments/term_at_held_lock (a SIGTERM as the program first finds a lock
# held by another) and by the FIFO $moments/held (the next write to the X
# server held until a line goes into the FIFO $moments/release).
# `extra_env=` undoes it.
moments="$work/moments"
at_moments() {
  mkdir -p -m 755 "$moments"
  cp "$build/tests/moments.so" "$work/moments.so"
  chmod 755 "$work/moments.so"
  extra_env="LD_PRELOAD=$work/moments.so KALV_TEST_TERM_AT_LOOK=$moments/term_at_look"
  extra_env+=" KALV_TEST_SIGNAL_AT_SDL_INIT=$moments/signal_at_sdl_init KALV_TEST_SIGNAL_AT_FORK=$moments/signal_at_fork"
  extra_env+=" KALV_TEST_TERM_AT_HELD_LOCK=$moments/term_at_held_lock KALV_TEST_HOLD_WRITE=$moments"
  # The sanitizers' runtime then no longer comes first, which it allows.
  if sanitized_build; then
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
  fi
}
# wait_exit SECONDS: sets exit_status to the program's exit status, or to
# "hung" after killing a program that did not end in time (SECONDS, 20 by
# default, with patience).
wait_exit() {
  local timer ended=
  # A program that has ended already (a test's own kill) is no job that
  # `wait -n` waits for any more: plain `wait` gives its status.
  if kill -0 "$prog_pid" 2>/dev/null; then
    sleep "$(patience "${1:-20}")" >/dev/null 2>&1 9>&- &
    timer=$!
    # (Quiet: the shell would report a program that a test kills itself.)
    wait -n -p ended "$prog_pid" "$timer" 2>/dev/null || true
    # SIGKILL: a timer killed before it became `sleep` would run the trap.
    kill -9 "$timer" 2>/dev/null || true
    wait "$timer" 2>/dev/null || true
    if [ "$ended" = "$timer" ] && kill -0 "$prog_pid" 2>/dev/null; then
      kill -9 "$prog_pid" 2>/dev/null || true
      wait "$prog_pid" 2>/dev/null || true
      exit_status=hung
      return 0
    fi
  fi
  exit_status=0
  wait "$prog_pid" 2>/dev/null || exit_status=$?
  # A failed end's reasons (a sanitizer's report among them) are shown where
  # it happens: a later run empties the error output.
  if [ "$exit_status" != 0 ]; then
    echo "--- run $prog_pid ended with status $exit_status; the error output so far:" >&2
    tail -n 60 "$work/err" >&2
  fi
}
# find_window [NAME]: the id of the program's window whose title holds NAME
# ('Kalvento v' by default), once it is there; empty when the program ends
# first or none appears in 20 s (with patience).
find_window() {
  "$xprobe" window "${1:-Kalvento v}" "$prog_pid" "$(patience 20)" || true
}
# settle [WINDOW]: waits until the program has taken every event sent to it
# so far and sleeps in its event wait again (WINDOW: one of its windows, $wid
# by default). A program still busy after 20 s (with patience) is reported
# on stderr and the checks that follow tell what went wrong.
settle() {
  "$xprobe" settle "${1:-$wid}" "$prog_pid" "$(patience 20)" || true
}
# program_wait: the kind of wait the program sleeps in (xprobe waiting):
# "endless" with no timer of its own due, "timer" with one, "gone" when it
# has ended. A look that finds it busy (in a step of its own, or runnable
# and not yet let onto a processor by a loaded machine) settles and looks
# again, 20 times at most.
program_wait() {
  local kind
  for _ in $(seq 20); do
    kind=$("$xprobe" waiting "$prog_pid" 2>/dev/null) || kind=gone
    [ "$kind" = busy ] || break
    settle
  done
  echo "$kind"
}
window_title() { xprop -id "$1" _NET_WM_NAME | sed -e 's/^[^"]*"//' -e 's/"$//'; }
# "x y width height" of a window on the screen.
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}
# close_window WINDOW: the window manager's close (WM_DELETE_WINDOW).
close_window() { "$xprobe" close "$1"; }
# answer_box WINDOW: presses Return in the window (dismisses a message box)
# once the box waits for it, and waits until the program has taken it.
answer_box() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  settle "$1"
  xdotool key Return
  settle "$1"
}
#=== the main window ($wx $wy: its place on the screen, read by the script) ===
# at X Y: the screen position of a window position.
at() { echo "$((wx + $1)) $((wy + $2))"; }
# move_to X Y: the pointer there, and the program has taken the motion.
move_to() {
  # shellcheck disable=SC2046
  xdotool mousemove $(at "$1" "$2")
  settle
}
# click_at X Y [BUTTON]: a click there (the left button by default).
# (xdotool sleeps its --delay, 100 ms by default, after every click, even
# the last: settle does the waiting.)
click_at() {
  move_to "$1" "$2"
  xdotool click --delay 0 "${3:-1}"
  settle
}
# The menu icon at the bottom of the window, and entry K of the menu, which
# opens above it.
menu_icon="627 743"
entry() { echo "617 $((390 + 20 * $1))"; }
# menu_entry K: the pointer first to the bottom edge, off the panels (whose
# panes would take the motion), then onto the menu icon, and entry K.
menu_entry() {
  move_to 300 750
  # shellcheck disable=SC2086
  click_at $menu_icon
  # shellcheck disable=SC2046
  click_at $(entry "$1")
}
clipboard() { timeout "$(patience 5)" xclip -o -selection clipboard 2>/dev/null || true; }
# pick_names_font ROW: the names panel's font, chosen at ROW ("X Y") of the
# font chooser that a right click on the panel opens (rows 40 pixels apart,
# the chooser centred: the fourth row at "640 307").
names_panel="700 630"
pick_names_font() {
  # The pointer into the names panel, and on a little: the motion that ends
  # a pane (the pointer may start over the feasts panel) is the pane's own.
  # shellcheck disable=SC2086
  move_to $names_panel
  # shellcheck disable=SC2046,SC2086
  click_at $(echo $names_panel | awk '{print $1 + 5, $2 + 5}') 3
  # shellcheck disable=SC2086
  click_at $1
  xdotool key Return
  settle
}
# The fonts listed by name: the fourth row of the chooser is slot 42, and
# UserFonts.dat with the names panel's font picked there.
chooser_row_3="640 307"
fonts_names_42="18 0 0 0 43 0 0 0 42 0 0 0 16 0 0 0 16 0 0 0 43 0 0 0 16 0 0 0 34 0 0 0"
# session_copies [NAME]: the names of the copies of this session's kind
# beside NAME (any user file by default) in the settings folder, sorted.
session_copies() { find "$settings" -maxdepth 1 -name "${1:-*}.session-*" -printf '%f\n' | sort; }
# fonts_file_a_folder: UserFonts.dat made a folder under the running
# program: its save goes beside it, with a box that says so.
fonts_file_a_folder() {
  rm -f "$settings/UserFonts.dat"
  mkdir "$settings/UserFonts.dat"
  chown "$tuser:" "$settings/UserFonts.dat"
}
# check_fonts_beside WHAT: after a run that lost its display with the names
# font picked, the font in the copy beside that folder, and the box about
# the copy said on standard error: the file's path and where its changes
# went.
check_fonts_beside() {
  local copy
  copy=$(session_copies UserFonts.dat)
  check_eq "$1: the names font beside the folder" "$(file_bytes "$settings/$copy" 2>/dev/null)" "$fonts_names_42"
  check_eq "$1: the box's path on the console" "$(grep -cx "$settings/UserFonts.dat" "$work/err" || true)" 1
  check_eq "$1: the box's second text on the console" "$(grep -cx "Αλλαγές: $copy" "$work/err" || true)" 1
}

# shot NAME: with KALV_SCREENSHOT=PREFIX set, a picture of the screen saved
# as PREFIX-NAME.png for a person to look at; nothing otherwise.
shot() { if [ -n "${KALV_SCREENSHOT:-}" ]; then import -window root "$KALV_SCREENSHOT-$1.png"; fi; }
# use_notes_window: the notes editor's own test program beside the copy of
# the program folder, where the test user can run it.
use_notes_window() {
  cp "$build/notes_window" "$program_dir/"
  chmod a+rx "$program_dir/notes_window"
}
# box_kind WINDOW: what the message box open in WINDOW shows: "catalogue"
# when a text of the message catalogue stands beside its emblem (its ink,
# 162 255 105, there), "texts" when only the caller's texts do, "none" when
# no box is open (its body colour, 21 30 41, missing). The box is 400 x 300,
# centred in the window, which must be on top: a window over it is read
# instead.
box_kind() {
  local w h x y body text
  read -r _ _ w h < <(window_geometry "$1")
  x=$(((w - 400) / 2)) y=$(((h - 300) / 2))
  body=$("$xprobe" colours "$1" $((x + 20)) $((y + 280)) 1 1 || true)
  text=$("$xprobe" colours "$1" $((x + 100)) $((y + 38)) 292 64 || true)
  if [ "$body" != "21 30 41" ]; then
    echo none
  elif grep -qx '162 255 105' <<<"$text"; then
    echo catalogue
  else
    echo texts
  fi
}
# screen_pixel X Y [X Y ...]: "R G B" of pixels of the X screen, one line each.
screen_pixel() { "$xprobe" pixel "$@"; }
file_bytes() { od -An -v -tu1 "$1" | tr -s ' \n' ' ' | sed -e 's/^ //' -e 's/ $//'; }

#=== two runs of the test user ===
# Runs A and B under one X server, in windows of the same title and place
# (1280 x 760, with the notes area), told apart by their processes.
# `first` and `second` make one the current ($prog_pid, $wid, which the
# helpers above use) and raise its window, and wait until it has drawn
# again what the other window hid (the screen keeps nothing of a window
# that is covered).
first() { prog_pid=$a_pid wid=$a_wid; xdotool windowraise "$wid"; settle; }
second() { prog_pid=$b_pid wid=$b_wid; xdotool windowraise "$wid"; settle; }

# Places in the window: the notes area (and a click a little on from it:
# the motion that ends the notes pane is its own), and the reminder editor,
# centred at its first opening: its text, the fixed date's choice, its day
# and month boxes, OK.
notes_text="600 120"
notes_click="605 125"
editor_text="640 225"
fixed_date="798 283"
day_box="798 403"
month_box="798 453"
editor_ok="1081 562"
# The notes text a first start shows ("Σημειώσεις..."), as draftnotes.dat
# holds it.
default_notes="119 139 147 136 142 163 154 136 142 130 14 14 14 255"

# Every entry of the settings and Documents folders: its inode (a file saved
# again is a new one), size, mode, times, and the bytes of every file.
folders_state() {
  (cd "$home" && find .KALV_SETTINGS Documents -printf '%p %i %s %m %T@ %C@\n' | sort &&
    find .KALV_SETTINGS Documents -type f -exec md5sum {} + | sort)
}
user_files() { for f in draftnotes.dat UserToDo.dat UserFonts.dat; do echo "$f $(file_bytes "$settings/$f")"; done; }
# fresh_home: no settings folder, and an empty Documents folder.
fresh_home() {
  clean_home
  rm -rf "$home/Documents"
  mkdir -m 755 "$home/Documents"
  chown "$tuser:" "$home/Documents"
}
# settled_home WHAT: a fresh home in which a run has started and ended
# untouched. A first start shows the default notes text for the empty notes
# file it makes, and writes it at its exit; a run after it holds what the
# files hold.
settled_home() {
  fresh_home
  if start_alone "$1: the run before"; then close_window "$wid"; fi
  wait_exit 20; check_eq "$1: the run before ends" "$exit_status" 0
}

# check_gone WHAT: after wait_exit, the run ended with status 0 and left
# nothing behind: no process of the test user's, and the run lock free (the
# file's and the settings folder's flocks, so that a new start is not
# refused as already open).
check_gone() {
  check_eq "$1: exit status" "$exit_status" 0
  check_eq "$1: no process left" "$(pgrep -u "$tuser" || true)" ""
  local lock=held
  if flock -n "$settings/kalvento.lock" true && flock -n "$settings" true; then lock=free; fi
  check_eq "$1: the run lock" "$lock" free
}

# start_alone WHAT: a run, idle in its main window; sets $wid, $wx and $wy.
start_alone() {
  start_program
  wid=$(find_window)
  if [ -z "$wid" ]; then fail "$1: no window"; return 1; fi
  read -r wx wy _ < <(window_geometry "$wid")
  settle
}
# start_first WHAT: run A, started alone.
start_first() {
  start_alone "$1" || return 1
  a_pid=$prog_pid
  a_wid=$wid
}
# start_second WHAT: run B, the current one once its window is there.
start_second() {
  start_program
  b_pid=$prog_pid
  b_wid=$("$xprobe" window 'Kalvento v' "$b_pid" "$(patience 20)" own || true)
  if [ -z "$b_wid" ]; then fail "$1: no second window"; return 1; fi
  second
}
# end_run WHAT: closes the current run's window; it ends by itself with
# status 0 (a box at its exit would keep it waiting).
end_run() {
  close_window "$wid"
  wait_exit 20; check_eq "$1: exit status" "$exit_status" 0
}

# type_notes KEYS: types KEYS at the start of the current run's notes, in
# the notes editor that a click there opens; the editor stays open.
type_notes() {
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  # shellcheck disable=SC2086
  move_to $notes_text
  # shellcheck disable=SC2086
  click_at $notes_click
  xdotool type --delay 40 "$1"
  settle
}
# edit_notes KEYS: types KEYS at the start of the current run's notes and
# closes the notes editor, which saves them.
edit_notes() {
  type_notes "$1"
  xdotool key Escape
  settle
}
# add_gift_reminder: a new reminder in the current run, "δωρα" on 15 December,
# saved at its OK.
add_gift_reminder() {
  menu_entry 12
  # shellcheck disable=SC2086
  click_at $editor_text
  xdotool type --delay 40 'dvra'   # Greek layout: "δωρα"
  xdotool key Return
  settle
  # shellcheck disable=SC2086
  click_at $fixed_date
  # The fixed date's tick puts today's day and month in their boxes: each is
  # emptied before its number is typed.
  # shellcheck disable=SC2086
  click_at $day_box
  xdotool key End BackSpace BackSpace
  xdotool type --delay 40 '15'
  xdotool key Return
  settle
  # shellcheck disable=SC2086
  click_at $month_box
  xdotool key End BackSpace BackSpace
  xdotool type --delay 40 '12'
  xdotool key Return
  settle
  # shellcheck disable=SC2086
  click_at $editor_ok
}
# edit_in_first WHAT: new notes ("αβψ" before the default text) and a new
# reminder in run A, each on disk at once; sets $edited to the user files.
edit_in_first() {
  first
  edit_notes abc   # Greek layout: "αβψ"
  add_gift_reminder
  edited=$(user_files)
  check_eq "$1: the edited notes on disk" "$(file_bytes "$settings/draftnotes.dat")" "131 133 161 $default_notes"
  check_eq "$1: the reminder on disk" "$(file_bytes "$settings/UserToDo.dat" | cut -d' ' -f1-2,7-8)" "1 0 15 12"
}
