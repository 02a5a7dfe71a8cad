#!/usr/bin/env bash
# Time from the command ./scripts/run.sh to the program's window on the
# screen (its title found on the X server): once for a fresh checkout with
# the packages installed (the configure and the build of the program folder
# in it), then for second runs, with nothing to install or build. It runs as
# the test user of the whole-program tests, under its own Xvfb, in a copy of
# this checkout in that user's home, so that it touches neither the
# developer's settings nor their build folder. The machine's load is printed
# before and after: the figures are those of an idle machine only when it
# was idle.
# Usage: bench/run_bench.sh [RUNS]   (as root, with build/ built)
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tests/program/lib.sh" "$top/build"
runs=${1:-10}
need_test_user
start_x

checkout="$home/kalv_run_bench"
mkdir -p "$checkout"
tar -C "$top" --exclude='./build*' --exclude='./.git' -cf - . | tar -C "$checkout" -xf -
chown -R "$tuser:" "$checkout"

# run_script: starts the copy's run.sh as the test user; sets prog_pid.
run_script() {
  setpriv --reuid="$tuser" --regid="$tuser" --init-groups \
    env -i DISPLAY="$DISPLAY" HOME="$home" LANG=el_GR.UTF-8 PATH=/usr/bin:/bin \
    bash "$checkout/scripts/run.sh" </dev/null >"$work/out" 2>"$work/err" 9>&- &
  prog_pid=$!
}
# window_within SECONDS: the window's id, or empty when none appeared in time.
window_within() {
  local deadline=$((SECONDS + $1)) id
  while [ $SECONDS -lt "$deadline" ]; do
    id=$(xdotool search --name 'Kalvento v' 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    kill -0 "$prog_pid" 2>/dev/null || return 0
    sleep 0.01
  done
}
close_and_wait() {
  [ -n "$1" ] && close_window "$1"
  wait_exit 30
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
clean_home
start=$(date +%s%N)
run_script
wid=$(window_within 900)
end=$(date +%s%N)
if [ -z "$wid" ]; then
  echo "the first run showed no window:" >&2
  tail -20 "$work/err" >&2
  exit 1
fi
printf 'fresh ./scripts/run.sh to the window: %d.%d s\n' $(((end - start) / 1000000000)) \
  $(((end - start) / 100000000 % 10))
close_and_wait "$wid"

times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  run_script
  wid=$(window_within 60)
  end=$(date +%s%N)
  if [ -z "$wid" ]; then echo "no window" >&2; exit 1; fi
  times+=($(((end - start) / 1000000)))
  close_and_wait "$wid"
done
clean_home
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  printf "second ./scripts/run.sh to the window: median %d ms, min %d ms, max %d ms (%d runs)\n",
    v[int((NR + 1) / 2)], v[1], v[NR], NR }'
