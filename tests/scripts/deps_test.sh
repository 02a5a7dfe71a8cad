#!/usr/bin/env bash
# scripts/deps.sh and its stamp: a copy of it beside a packages.txt of its
# own runs against stand-ins for dpkg-query, apt-get and sudo that log their
# calls, and against a dpkg status file of its own (DPKG_ADMINDIR), so the
# test asks nothing of the machine's package database.
#   tests/scripts/deps_test.sh <source root>
set -euo pipefail
root=$1
work=$(mktemp -d /tmp/kalv_deps.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/bin" "$work/quick" "$work/dpkg"
cp "$root/scripts/deps.sh" "$work/scripts/"
printf '# a comment\nalpha\nbeta\n' >"$work/scripts/packages.txt"
log=$work/log
# dpkg_changes: the status file rewritten, as every install and removal
# does, with a time later than any before: a clock of the test's own, so
# that no two changes share a time however quickly they come.
status=$work/dpkg/status
echo 1700000000 >"$work/clock"
cat >"$work/dpkg_changes" <<EOF
#!/bin/sh
t=\$((\$(cat "$work/clock") + 1))
echo "\$t" >"$work/clock"
touch -d "@\$t" "$status"
EOF
chmod +x "$work/dpkg_changes"
"$work/dpkg_changes"
# dpkg-query names as installed the packages listed in $work/installed.
cat >"$work/bin/dpkg-query" <<EOF
#!/bin/sh
echo "dpkg-query" >>"$log"
shift 2
for p in "\$@"; do
  if grep -qx "\$p" "$work/installed"; then echo "\$p installed"; fi
done
EOF
# apt-get installs (adds to $work/installed, and so changes the status
# file) unless $work/apt_fails exists.
cat >"$work/bin/apt-get" <<EOF
#!/bin/sh
echo "apt-get \$*" >>"$log"
[ -e "$work/apt_fails" ] && exit 100
if [ "\$1" = install ]; then
  for p in "\$@"; do echo "\$p" >>"$work/installed"; done
  "$work/dpkg_changes"
fi
exit 0
EOF
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*
printf 'alpha\nbeta\n' >"$work/installed"
# A run that asks nothing finds no program but sha256sum (and the stand-ins,
# which log a call), and must say nothing: the way to a second start runs no
# other program, and the shell would report one it does not find.
ln -s "$(command -v sha256sum)" "$work/quick/sha256sum"

fails=0
# step WHAT EXPECTED_STATUS EXPECTED_LOG [deps.sh arguments]: runs the copy
# with an empty log and compares its exit status and the calls it made. Its
# dpkg folder is $work/dpkg, or $admin when set.
step() {
  local what=$1 want_status=$2 want_log=$3 status=0 path=$work/bin:/usr/bin:/bin quick=
  shift 3
  [ -n "$want_log" ] || { path=$work/bin:$work/quick; quick=yes; }
  : >"$log"
  env -i PATH="$path" KALV_BUILD="$work/build" DPKG_ADMINDIR="${admin:-$work/dpkg}" \
    "$BASH" "$work/scripts/deps.sh" "$@" >/dev/null 2>"$work/err" || status=$?
  local got_log
  got_log=$(cut -d' ' -f1-2 "$log" | tr '\n' ' ' | sed 's/ $//')
  if [ "$status" != "$want_status" ] || [ "$got_log" != "$want_log" ] ||
    { [ -n "$quick" ] && [ -s "$work/err" ]; }; then
    echo "FAIL: $what: status $status, calls [$got_log]; wanted status $want_status, calls [$want_log]" >&2
    sed 's/^/  said: /' "$work/err" >&2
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

# dpkg's status file changed since the check: a package removed is asked
# for and installed again; any other change of the packages asks too.
sed -i '/^beta$/d' "$work/installed"
"$work/dpkg_changes"
step "a package removed since: run.sh asks and installs it" 0 \
  "dpkg-query apt-get update apt-get install" --unless-checked
step "then it asks nothing" 0 "" --unless-checked
"$work/dpkg_changes"
step "another package installed or removed: run.sh asks" 0 "dpkg-query" --unless-checked
step "then it asks nothing" 0 "" --unless-checked
touch -d @1600000000 "$status"
step "a status file older than the check (put back from a copy): run.sh asks" 0 "dpkg-query" --unless-checked
step "then it asks nothing" 0 "" --unless-checked
mkdir "$work/other_dpkg"
touch -r "$status" "$work/other_dpkg/status"
admin=$work/other_dpkg step "another dpkg folder, its status file of the same time: run.sh asks" 0 \
  "dpkg-query" --unless-checked
step "back to the first: run.sh asks" 0 "dpkg-query" --unless-checked
# With no status file (no dpkg), run.sh goes on: it asks once, and then not
# until there is one.
rm "$status"
step "no status file: run.sh asks" 0 "dpkg-query" --unless-checked
step "then it asks nothing" 0 "" --unless-checked
"$work/dpkg_changes"
step "a status file again: run.sh asks" 0 "dpkg-query" --unless-checked
step "then it asks nothing" 0 "" --unless-checked

extra=$(find "$work/build" -mindepth 1 ! -name .packages-checked)
if [ -n "$extra" ]; then
  echo "FAIL: the build folder holds more than the stamp: $extra" >&2
  fails=$((fails + 1))
fi

[ "$fails" -eq 0 ] && echo "deps.sh: every step as expected"
exit $((fails > 0))
