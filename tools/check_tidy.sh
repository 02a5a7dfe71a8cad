#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the program's sources
# (the folders of the layers; not the tests, benchmarks or tools), compiled
# as build/compile_commands.json (or <build>/compile_commands.json) says, as
# many files at a time as there are processor cores. A file's findings are
# printed together; any finding fails the run.
#
#   tools/check_tidy.sh [build folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
tidy=${KALV_CLANG_TIDY:-clang-tidy}
commands=$build/compile_commands.json
if [ ! -f "$commands" ]; then
  echo "check_tidy: no $commands (configure the build first)" >&2
  exit 2
fi
mapfile -t files < <(python3 - "$commands" "$top" <<'PY'
import json, os, sys
layers = ('bgi', 'model', 'engine', 'toolkit', 'dialogs', 'lists', 'spare', 'editor', 'reminders',
          'calendar', 'startup')
top = os.path.realpath(sys.argv[2])
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry['directory'], entry['file']))
    if os.path.dirname(os.path.dirname(path)) == top and path.split(os.sep)[-2] in layers:
        print(path)
PY
)
if [ ${#files[@]} -eq 0 ]; then
  echo "check_tidy: no program sources in $commands" >&2
  exit 2
fi
# One clang-tidy per file; its output is held until it ends, so that files
# checked side by side do not mix their lines. The count of warnings that
# clang-tidy found and hid (in system headers, or of checks not enabled) is
# left out.
one_file='out=$("$0" -p "$1" --quiet "$2" 2>&1) && exit 0
printf "%s\n" "$out" | grep -v "^[0-9]* warnings\? \(and [0-9]* errors\? \)\?generated\.$"
exit 1'
if printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$(nproc)" bash -c "$one_file" "$tidy" "$build"; then
  echo "clang-tidy: ${#files[@]} files, no findings"
else
  echo "clang-tidy: findings above (checks and limits in .clang-tidy)" >&2
  exit 1
fi
