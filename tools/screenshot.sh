#!/usr/bin/env bash
# tools/screenshot.sh [BUILD] [OUT.png]: a picture of the main window, as
# the README shows it (docs/screenshot.png by default), taken from the
# program built in BUILD (build/ of this checkout by default).
#
# The program runs as it does in the whole-program tests (the helpers of
# tests/program/lib.sh): under an Xvfb of its own on a free display, from a
# copy of the program folder, on a fixed day (KALV_SCREENSHOT_DAY,
# "2025-01-07 10:00:00" by default: the Synaxis of St John the Baptist, a
# day with many names), with the pointer off the window. It runs as a user
# of its own, kalvshot (made on first use), whose home folder is emptied
# first: the program keeps its settings in the home folder of its user, so
# a first start is shown and nobody's own settings are touched. Hence the
# script needs root. The picture is taken once the program has drawn its
# window and sleeps in its event wait, never after a fixed time.
#
# It needs the programs of the whole-program tests (Xvfb, xdotool,
# x11-utils, faketime, ImageMagick: ./scripts/deps.sh installs them) and a
# built BUILD with the test helper xprobe (./scripts/build.sh builds both).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_arg=${1:-${KALV_BUILD:-$top/build}}
out=${2:-$top/docs/screenshot.png}
day=${KALV_SCREENSHOT_DAY:-2025-01-07 10:00:00}

if [ "$(id -u)" -ne 0 ]; then
  echo "tools/screenshot.sh runs the program as a user of its own (kalvshot), so that" >&2
  echo "no one's settings are touched: run it as root (sudo tools/screenshot.sh)." >&2
  exit 1
fi
for file in kalvento tests/xprobe; do
  if [ ! -x "$build_arg/$file" ]; then
    echo "no $build_arg/$file: build first (./scripts/build.sh)" >&2
    exit 1
  fi
done
for program in Xvfb xdotool xwininfo import identify; do
  if ! command -v "$program" >/dev/null; then
    echo "no $program: ./scripts/deps.sh installs what the screenshot needs" >&2
    exit 1
  fi
done
mkdir -p "$(dirname "$out")"
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")

# shellcheck source-path=SCRIPTDIR source=../tests/program/lib.sh
source "$top/tests/program/lib.sh" "$build_arg"

#=== the user ===
# kalvshot, with a home folder as new. One screenshot at a time takes it.
exec 9>/tmp/kalvshot.lock
flock 9
take_user kalvshot
copy_program "$program_dir"
reset_outside

#=== the picture ===
start_x 1920x1080x24
# The pointer in the screen's far corner, where no window of the program
# reaches: no control shows its hovered look.
xdotool mousemove 1919 1079
fake_today "$day"
start_program "$program_dir/kalvento"
wid=$(find_window "Kalvento v")
if [ -z "$wid" ]; then
  echo "the program showed no window; its error output:" >&2
  cat "$work/err" >&2
  exit 1
fi
settle
read -r _ _ width height < <(window_geometry "$wid")
# Without its dates (-strip), the same window gives the same file.
import -window "$wid" -strip "$work/shot.png"
close_window "$wid"
wait_exit 20
if [ "$exit_status" != 0 ]; then
  echo "the program ended with status $exit_status" >&2
  exit 1
fi
size=$(identify -format '%wx%h' "$work/shot.png")
if [ "$size" != "${width}x$height" ]; then
  echo "the picture is $size, the window ${width}x$height" >&2
  exit 1
fi
mv "$work/shot.png" "$out"
empty_home
echo "$out"
