#!/usr/bin/env bash
# scripts/deps.sh and its stamp: a copy of it beside a packages.txt of its
# own runs against stand-ins for dpkg-query, apt-get and sudo that log their
# calls, so the test asks nothing of the machine's package database.
#   tests/scripts/deps_test.sh <source root>
set -euo pipefail
root=$1
work=$(mktemp -d /tmp/kalv_deps.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/bin"
cp "$root/scripts/deps.sh" "$work/scripts/"
printf '# a comment\nalpha\nbeta\n' >"$work/scripts/packages.txt"
log=$work/log
# dpkg-query names as installed the packages listed in $work/installed.
cat >"$work/bin/dpkg-query" <<EOF
#!/bin/sh
echo "dpkg-query" >>"$log"
shift 2
for p in "\$@"; do
  if grep -qx "\$p" "$work/installed"; then echo "\$p installed"; fi
done
EOF
# apt-get installs (adds to $work/installed) unless $work/apt_fails exists.
cat >"$work/bin/apt-get" <<EOF
#!/bin/sh
echo "apt-get \$*" >>"$log"
[ -e "$work/apt_fails" ] && exit 100
[ "\$1" = install ] && for p in "\$@"; do echo "\$p" >>"$work/installed"; done
exit 0
EOF
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*
printf 'alpha\nbeta\n' >"$work/installed"

fails=0
# step WHAT EXPECTED_STATUS EXPECTED_LOG [deps.sh arguments]: runs the copy
# with an empty log and compares its exit status and the calls it made.
step() {
  local what=$1 want_status=$2 want_log=$3 status=0
  shift 3
  : >"$log"
  env -i PATH="$work/bin:/usr/bin:/bin" KALV_BUILD="$work/build" bash "$work/scripts/deps.sh" "$@" \
    >/dev/null 2>&1 || status=$?
  local got_log
  got_log=$(cut -d' ' -f1-2 "$log" | tr '\n' ' ' | sed 's/ $//')
  if [ "$status" != "$want_status" ] || [ "$got_log" != "$want_log" ]; then
    echo "FAIL: $what: status $status, calls [$got_log]; wanted status $want_status, calls [$want_log]" >&2
    fails=$((fails + 1))
  fi
}

step "run.sh on a fresh build folder asks" 0 "dpkg-query" --unless-checked
step "a second run.sh asks nothing" 0 "" --unless-checked
step "test.sh asks every time" 0 "dpkg-query"
echo gamma >>"$work/scripts/packages.txt"
step "a changed packages.txt: run.sh asks and installs what is missing" 0 \
  "dpkg-query apt-get update apt-get install" --unless-checked
step "then it asks nothing" 0 "" --unless-checked
echo delta >>"$work/scripts/packages.txt"
touch "$work/apt_fails"
step "an install that fails" 100 "dpkg-query apt-get update" --unless-checked
step "leaves no stamp: the next run.sh asks again" 100 "dpkg-query apt-get update" --unless-checked
rm "$work/apt_fails"
step "until it succeeds" 0 "dpkg-query apt-get update apt-get install" --unless-checked
step "and then run.sh asks nothing" 0 "" --unless-checked
rm "$work/build/.packages-checked"
step "the stamp removed: run.sh asks" 0 "dpkg-query" --unless-checked
extra=$(find "$work/build" -mindepth 1 ! -name .packages-checked)
if [ -n "$extra" ]; then
  echo "FAIL: the build folder holds more than the stamp: $extra" >&2
  fails=$((fails + 1))
fi

[ "$fails" -eq 0 ] && echo "deps.sh: every step as expected"
exit $((fails > 0))
