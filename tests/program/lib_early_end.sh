#!/usr/bin/env bash
# A whole-program test that ends early, because a command whose status it
# does not look at failed (a helper that exits non-zero, in a function or in
# a command substitution that sets a variable), or by an exit of its own,
# says so in a FAIL line that names the command, its status and its place,
# and shows the program's console output and the checks failed so far.
# Failures that the script looks at end nothing. A test with a failed check
# fails (status 1) however it ends: by an exit of its own with the status
# CTest counts as skipped (77) or with 0, or with a check failed in a
# command substitution, in a step it adds to the end (on_exit) or in a
# background job after finish; a helper's 77 under set -e is no skip
# either. The steps a test adds to the end run, and the end still tells the
# script's own status. A test killed by a signal (SIGTERM) says that it
# ended early, and ends with 128 + the signal's number. Neither an X server
# nor root is needed.
#   tests/program/lib_early_end.sh <build folder>
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/kalv_early_end.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

# The script: failures it looks at, a failed check (unless $check is
# "none"), the program's output, and then the end that $how names.
cat >"$work/fixture_test.sh" <<FIXTURE
source "$here/lib.sh"
helper() { echo "in helper"; false; echo "after the helper's failure"; }
looked_at() { false; echo "looked at"; }
skipping_helper() { return "\$SKIPPED"; }
looked_at || true
if looked_at; then :; fi
echo "\$(false; echo "substitution goes on")"
if [ "\$check" != none ]; then check_eq "a failed check" 1 2; fi
echo "the program's last words" >"\$work/err"
case \$how in
  function) helper ;;
  substitution)
    kind=\$(exit 2) ;;
  own-exit) exit 1 ;;
  own-skip) exit "\$SKIPPED" ;;
  own-pass) exit 0 ;;
  skipping-helper) skipping_helper ;;
  substitution-check) said=\$(check_eq "a check in a substitution" 3 4) ;;
  exit-steps)
    on_exit 'echo "its first step"; false; echo "its next step"'
    helper ;;
  exit-step-check) on_exit 'check_eq "a check at the end" 5 6' ;;
  background-check)
    # The job checks once the end has begun: its step opens the FIFO.
    mkfifo "\$work/go"
    (read -r _ <"\$work/go"; check_eq "a check in the background" 7 8) &
    on_exit 'echo >"\$work/go"' ;;
  sigterm) kill -TERM "\$\$" ;;
  none) ;;
esac
finish
FIXTURE

# how the fixture ends | its checks | the status | a line its output holds
# ("-": no line of its holds "FAIL"). With a failed check, the output holds
# the check's line and the program's output as well.
while IFS='|' read -r how check status line; do
  got=0
  how=$how check=$check bash "$work/fixture_test.sh" "$build" >"$work/log" 2>&1 || got=$?
  result="status $got"
  wanted=("looked at" "substitution goes on")
  if [ "$line" = - ]; then
    if grep -q FAIL "$work/log"; then result+=", a FAIL line"; fi
  else
    wanted+=("$line")
  fi
  if [ "$check" != none ]; then wanted+=("the program's last words" "FAIL: a failed check: got [1], want [2]"); fi
  for want in "${wanted[@]}"; do
    grep -qF -- "$want" "$work/log" || result+=", no [$want]"
  done
  if grep -q "after the helper's failure" "$work/log"; then result+=", went on after the failure"; fi
  if [ "$result" = "status $status" ]; then
    echo "ok: $how, check $check"
  else
    echo "FAIL: $how, check $check: $result, want status $status; its output:"
    cat "$work/log"
    failures=$((failures + 1))
  fi
done <<'CASES'
function|failed|1|FAIL: the test ended early, with status 1: [false] failed with status 1, fixture_test.sh line 2 in helper, fixture_test.sh line 11
substitution|failed|2|FAIL: the test ended early, with status 2: [kind=$(exit 2)] failed with status 2, fixture_test.sh line 13
own-exit|failed|1|FAIL: the test ended early, with status 1: by an exit of its own
none|failed|1|1 check(s) failed
own-skip|failed|1|FAIL: the test ended early, with status 77: by an exit of its own
own-pass|failed|1|FAIL: the test ended early, with status 0: by an exit of its own
skipping-helper|failed|1|FAIL: the test ended early, with status 77: [return "$SKIPPED"] failed with status 77, fixture_test.sh line 17
skipping-helper|none|1|FAIL: the test ended early, with status 77: [return "$SKIPPED"] failed with status 77, fixture_test.sh line 17
own-skip|none|77|-
own-pass|none|0|-
substitution-check|none|1|FAIL: a check in a substitution: got [3], want [4]
exit-steps|failed|1|FAIL: the test ended early, with status 1: [false] failed with status 1, fixture_test.sh line 2 in helper, fixture_test.sh line 21
exit-steps|none|1|its next step
exit-step-check|none|1|FAIL: a check at the end: got [5], want [6]
background-check|none|1|FAIL: a check in the background: got [7], want [8]
sigterm|none|143|FAIL: the test ended early, with status 143: killed by SIGTERM
sigterm|failed|143|FAIL: the test ended early, with status 143: killed by SIGTERM
CASES

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all checks passed"
