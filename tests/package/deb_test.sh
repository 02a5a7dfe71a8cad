#!/usr/bin/env bash
# The Debian package, made from the build folder as it is (cpack: the
# install rules, no compile), checked as Debian checks a package (lintian,
# desktop-file-validate, appstreamcli) and for its contents, and then run:
# extracted into a folder that belongs to root and has no write bits, as an
# installed program's does, and started through its usr/bin/kalvento as the
# test user under Xvfb. The window carries the menu entry's class and the
# program's icon, a SIGTERM saves the user's files, and nothing in the
# extracted folder changes. `cmake --install` with another prefix lays out
# the same files. Nothing is installed on the machine.
source "$(dirname "$0")/../program/lib.sh"
need_test_user

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
app_id=org.kalvento.Kalvento
arch=$(dpkg --print-architecture)

#=== the package ===
mkdir -p "$work/deb"
if ! (cd "$build" && "${KALV_CPACK:-cpack}" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log" >&2
  fail "cpack made no package"
  finish
fi
deb="$work/deb/kalvento_${version}_${arch}.deb"
check_eq "the package's file name" "$(cd "$work/deb" && ls ./*.deb)" "./kalvento_${version}_${arch}.deb"
chmod -R a+rX "$work/deb"

field() { dpkg-deb -f "$deb" "$1"; }
check_eq "Package" "$(field Package)" kalvento
check_eq "Version: the program's own" "$(field Version)" "$version"
check_eq "Architecture" "$(field Architecture)" "$arch"
check_eq "Recommends" "$(field Recommends)" "yad, x11-xkb-utils, locales"
# Depends as dpkg-shlibdeps computed it from the binaries: the libraries
# they link, each with a version, and not the program's own library.
depends=$(field Depends)
for library in libc6 libsdl2-2.0-0 libx11-6 'libstdc\+\+6'; do
  check_eq "Depends names $library" "$(grep -cE "(^|, )$library \(>= [^)]+\)" <<<"$depends")" 1
done
check_eq "Depends: nothing of the program's own" "$(grep -c -i bgi <<<"$depends" || true)" 0
for program in gedit kwrite geany featherpad kate firefox-esr; do
  check_eq "Suggests names $program" "$(grep -cw -- "$program" <<<"$(field Suggests)")" 1
done

#=== Debian's checks ===
# lintian as the test user: it need not run as root (and says so when it does).
# It runs in the work folder, which the test user may enter, unlike the
# build folder of a checkout in a private folder (lintian ends at once when
# it cannot go back to the folder it was started in).
if ! (cd "$work" && setpriv --reuid="$tuser" --regid="$tuser" --init-groups env -i HOME="$home" PATH=/usr/bin:/bin \
  lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1); then
  fail "lintian found errors or warnings"
fi
echo "--- lintian:"
cat "$work/lintian"
tree="$work/tree"
dpkg-deb -x "$deb" "$tree"
if ! desktop-file-validate "$tree/usr/share/applications/$app_id.desktop" >"$work/desktop" 2>&1; then
  fail "desktop-file-validate"
fi
check_eq "desktop-file-validate says nothing" "$(cat "$work/desktop")" ""
if ! appstreamcli validate --no-net "$tree/usr/share/metainfo/$app_id.metainfo.xml" >"$work/appstream" 2>&1; then
  fail "appstreamcli validate"
fi
cat "$work/appstream"

#=== what it holds ===
desktop_line() { sed -n "s/^$1=//p" "$tree/usr/share/applications/$app_id.desktop"; }
check_eq "the entry starts the command" "$(desktop_line Exec)" kalvento
check_eq "the entry's icon" "$(desktop_line Icon)" "$app_id"
check_eq "the entry's window class" "$(desktop_line StartupWMClass)" "$app_id"
check_eq "AppStream's release is this version" \
  "$(grep -c "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"" "$tree/usr/share/metainfo/$app_id.metainfo.xml")" 1
check_eq "the command: a relative link to the program" "$(readlink "$tree/usr/bin/kalvento")" ../lib/kalvento/kalvento
for item in Fonts ICD PINS Help Errors.inp GrUni.txt; do
  check_eq "the program folder's $item: a relative link to the data" \
    "$(readlink "$tree/usr/lib/kalvento/$item")" "../../share/kalvento/$item"
  check_eq "the program folder's $item is there through it" "$(test -e "$tree/usr/lib/kalvento/$item" && echo yes)" yes
done
for binary in usr/lib/kalvento/kalvento usr/lib/kalvento/lib/libSDL_bgi.so; do
  check_eq "$binary stripped" "$(file -b "$tree/$binary" | grep -o ', stripped')" ", stripped"
done
for size in 48 64 128 256; do
  check_eq "the ${size}-pixel icon" \
    "$(file -b "$tree/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" | cut -d, -f1-2)" \
    "PNG image data, $size x $size"
done
# Every file of the package belongs to one of its places: nothing else of
# the build (tests, benchmarks, tools, CMake files, include roots).
strays=$(cd "$tree" && find . ! -type d | sed 's|^\./||' | grep -v -E \
  "^usr/(bin/kalvento|lib/kalvento/(kalvento|lib/libSDL_bgi\.so|Fonts|ICD|PINS|Help|Errors\.inp|GrUni\.txt)|share/kalvento/(Fonts/[^/]+\.dat|ICD/[^/]+\.ic[ow]|PINS/[^/]+|Help/[^/]+|Errors\.inp|GrUni\.txt)|share/applications/$app_id\.desktop|share/metainfo/$app_id\.metainfo\.xml|share/icons/hicolor/([0-9]+x[0-9]+/apps/$app_id\.png|scalable/apps/$app_id\.svg)|share/man/(el/)?man1/kalvento\.1\.gz|share/doc/kalvento/(copyright|changelog\.gz)|share/lintian/overrides/kalvento)$" || true)
check_eq "nothing but the program's files" "$strays" ""
missing_fonts=$(grep -v -e '^#' -e '^$' "$here/../../data/src/fonts.tsv" | cut -f2 | while read -r font; do
  [ -f "$tree/usr/share/kalvento/Fonts/$font" ] || echo "$font"; done)
check_eq "the 48 fonts" "$missing_fonts" ""
# Each font is a rendering of a face under its own licence: each has a
# stanza of its own in the copyright file, which names every holder of the
# face's copyright notice with the notice's years.
font_root=$(sed -n 's/^KALV_FONT_ROOT:PATH=//p' "$build/CMakeCache.txt")
unlicensed=$("${KALV_PYTHON:-python3}" "$here/../../tools/font_licences.py" "$tree/usr/share/doc/kalvento/copyright" \
  "$here/../../data/src/fonts.tsv" "$font_root" "$tree/usr/share/kalvento/Fonts" 2>&1 || true)
check_eq "every font in one stanza of the copyright file, with its face's holders" "$unlicensed" ""

#=== the same layout from the install rules under another prefix ===
"${KALV_CMAKE:-cmake}" --install "$build" --prefix "$work/local" >"$work/install.log" 2>&1 || fail "cmake --install"
listing() { (cd "$1" && find . | sed 's|^\./||' | sort); }
check_eq "cmake --install lays out what the package holds" "$(listing "$work/local")" "$(listing "$tree/usr")"
# The manual pages are written by the install, for the prefix it installs to.
for page in man1 el/man1; do
  check_eq "the package's $page page names its program folder" \
    "$(zcat "$tree/usr/share/man/$page/kalvento.1.gz" | grep -o '^\.IR [^ ]*/kalvento/ ,$')" ".IR /usr/lib/kalvento/ ,"
  check_eq "the $page page of cmake --install names its program folder" \
    "$(zcat "$work/local/share/man/$page/kalvento.1.gz" | grep -o '^\.IR [^ ]*/kalvento/ ,$')" ".IR $work/local/lib/kalvento/ ,"
done

#=== the package's program, run ===
# A folder as dpkg leaves one: root's, without write bits. Its path has no
# "tmp" in it, so the program takes it for an installed program (not one
# run from an image) and checks for its library beside it.
installed=$(mktemp -d /opt/kalvento-package.XXXXXX)
cleanup_installed() {
  [ "$BASHPID" = "$main_shell" ] || return 0   # not in command substitutions
  chmod -R u+w "$installed" 2>/dev/null
  rm -rf "$installed"
  cleanup
}
trap cleanup_installed EXIT
dpkg-deb -x "$deb" "$installed"
chown -R root:root "$installed"
chmod -R a-w "$installed"
chmod a+rx "$installed"
state_of_installed() {
  (cd "$installed" && find . -printf '%p %y %s %m %U %T@ %l\n' | sort &&
    find . -type f -exec md5sum {} + | sort)
}
before=$(state_of_installed)

start_x
fresh_home
start_program "$installed/usr/bin/kalvento"
wid=$(find_window)
if [ -z "$wid" ]; then
  fail "no window"
else
  settle
  check_eq "the program folder found through the link" "$(head -1 "$work/out")" "path = $installed/usr/lib/kalvento/"
  check_eq "the window's title" "$(window_title "$wid")" "Ημερολόγιο & Εορτολόγιο - Kalvento v.$version"
  check_eq "the window's class and icon" "$("$xprobe" identity "$wid")" "class $app_id $app_id
icons 64x64"
  shot installed
  kill -TERM "$prog_pid"
fi
wait_exit 20
check_eq "status after SIGTERM" "$exit_status" 0
check_eq "the notes saved at the quit" "$(file_bytes "$settings/draftnotes.dat" 2>/dev/null)" "$default_notes"
check_eq "the user's files" "$(ls "$settings" | tr '\n' ' ')" \
  "NotesBox.dat TMP UserFonts.dat UserToDo.dat draftnotes.dat kalvento.lock "
check_eq "the installed folder as it was" "$(state_of_installed)" "$before"
finish
