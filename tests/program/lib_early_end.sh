#!/usr/bin/env bash
# A whole-program test that ends early, because a command whose status it
# does not look at failed (a helper that exits non-zero, in a function or in
# a command substitution that sets a variable), or by an exit of its own,
# says so in a FAIL line that names the command, its status and its place,
# and shows the program's console output and the checks failed so far.
# Failures that the script looks at end nothing. Neither an X server nor
# root is needed.
#   tests/program/lib_early_end.sh <build folder>
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/kalv_early_end.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

# The script: failures it looks at, a failed check, the program's output,
# and then the end that $how names.
cat >"$work/fixture_test.sh" <<FIXTURE
source "$here/lib.sh"
helper() { echo "in helper"; false; echo "after the helper's failure"; }
looked_at() { false; echo "looked at"; }
looked_at || true
if looked_at; then :; fi
echo "\$(false; echo "substitution goes on")"
check_eq "a failed check" 1 2
echo "the program's last words" >"\$work/err"
case \$how in
  function) helper ;;
  substitution)
    kind=\$(exit 2) ;;
  own-exit) exit 1 ;;
  none) ;;
esac
finish
FIXTURE

while IFS='|' read -r how status line; do
  got=0
  how=$how bash "$work/fixture_test.sh" "$build" >"$work/log" 2>&1 || got=$?
  result="status $got"
  for want in "$line" "the program's last words" "FAIL: a failed check: got [1], want [2]" "looked at" "substitution goes on"; do
    grep -qF -- "$want" "$work/log" || result+=", no [$want]"
  done
  if grep -q "after the helper's failure" "$work/log"; then result+=", went on after the failure"; fi
  if [ "$result" = "status $status" ]; then
    echo "ok: $how"
  else
    echo "FAIL: $how: $result, want status $status; its output:"
    cat "$work/log"
    failures=$((failures + 1))
  fi
done <<'CASES'
function|1|FAIL: the test ended early, with status 1: [false] failed with status 1, fixture_test.sh line 2 in helper, fixture_test.sh line 10
substitution|2|FAIL: the test ended early, with status 2: [kind=$(exit 2)] failed with status 2, fixture_test.sh line 12
own-exit|1|FAIL: the test ended early, with status 1: by an exit of its own
none|1|1 check(s) failed
CASES

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all checks passed"
