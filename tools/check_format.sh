#!/usr/bin/env bash
# Checks that the tracked C++ files are laid out as .clang-format says:
# clang-format names each line it would change, and the run fails. With
# --fix it rewrites them instead.
#
#   tools/check_format.sh [--fix]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
format=${KALV_CLANG_FORMAT:-clang-format}
cd "$top"
# The fixtures are inputs planted for the tools' tests, laid out as those
# tests need them.
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.c' ':!tests/fixtures/*')
if [ ${#files[@]} -eq 0 ]; then
  echo "check_format: no tracked C++ files in $top" >&2
  exit 2
fi
if [ "${1:-}" = --fix ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 "$format" -i --style=file
  exit 0
fi
if printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 "$format" --dry-run --Werror --style=file; then
  echo "clang-format: ${#files[@]} files as .clang-format lays them out"
else
  echo "clang-format: the lines above differ from .clang-format's layout (tools/check_format.sh --fix)" >&2
  exit 1
fi
