#!/usr/bin/env bash
# The Debian package, made from the build folder as it is (cpack: the
# install rules, no compile), checked as Debian checks a package (lintian,
# hardening-check, desktop-file-validate, appstreamcli), for its contents,
# for the times and paths that would make two builds differ, and then run:
# extracted into a folder that belongs to root and has no write bits, as an
# installed program's does, and started through its usr/bin/kalvento as the
# test user under Xvfb. The window carries the menu entry's class and the
# program's icon, and a SIGTERM saves the user's files. Run once more from a
# copy that the test user may write, the program changes nothing in it.
# `cmake --install` with another prefix lays out the same files, and its
# uninstall script takes away all it put there and nothing else, or, run by
# a user who may not, says so before it touches anything. Nothing is
# installed on the machine.
source "$(dirname "$0")/../program/lib.sh"
need_test_user

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
app_id=org.kalvento.Kalvento
arch=$(dpkg --print-architecture)

# CMake writes install_manifest.txt into the build folder at every install,
# cpack's too: the build makes it first, so that the install of someone
# else (root's, or the mount namespace's below) rewrites it and makes none.
check_eq "the build made the install's manifest" "$(test -f "$build/install_manifest.txt" && echo yes)" yes

#=== the package ===
# pack FOLDER UMASK: the package, made from the build folder into FOLDER
# under UMASK; the log in FOLDER.log.
pack() {
  mkdir -p "$1"
  (umask "$2" && cd "$build" && "${KALV_CPACK:-cpack}" -G DEB -B "$1" >"$1.log" 2>&1)
}
if ! pack "$work/deb" 022; then
  cat "$work/deb.log" >&2
  fail "cpack made no package"
  finish
fi
deb="$work/deb/kalvento_${version}_${arch}.deb"
check_eq "the package's file name" "$(cd "$work/deb" && ls ./*.deb)" "./kalvento_${version}_${arch}.deb"
chmod -R a+rX "$work/deb"
# The same package made under umask 077, compared below: made meanwhile.
pack "$work/deb-077" 077 &
strict_pack=$!

field() { dpkg-deb -f "$deb" "$1"; }
check_eq "Package" "$(field Package)" kalvento
check_eq "Version: the program's own" "$(field Version)" "$version"
check_eq "Architecture" "$(field Architecture)" "$arch"
check_eq "Recommends" "$(field Recommends)" "yad, x11-xkb-utils, locales, xfonts-base"
# Depends as dpkg-shlibdeps computed it from the binaries: the libraries
# they link, each with a version, and not the program's own library.
depends=$(field Depends)
for library in libc6 libsdl2-2.0-0 libx11-6 'libstdc\+\+6'; do
  check_eq "Depends names $library" "$(grep -cE "(^|, )$library \(>= [^)]+\)" <<<"$depends")" 1
done
check_eq "Depends: nothing of the program's own" "$(grep -c -i bgi <<<"$depends" || true)" 0
for program in xed gedit kwrite geany featherpad kate firefox-esr; do
  check_eq "Suggests names $program" "$(grep -cw -- "$program" <<<"$(field Suggests)")" 1
done

#=== Debian's checks ===
# lintian as the test user: it need not run as root (and says so when it does).
# It runs in the work folder, which the test user may enter, unlike the
# build folder of a checkout in a private folder (lintian ends at once when
# it cannot go back to the folder it was started in). Its temporary files
# go into the work folder: it leaves one of its databases behind.
mkdir -m 700 "$work/lintian_tmp"
chown "$tuser:" "$work/lintian_tmp"
if ! (cd "$work" && setpriv --reuid="$tuser" --regid="$tuser" --init-groups env -i HOME="$home" PATH=/usr/bin:/bin \
  TMPDIR="$work/lintian_tmp" lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1); then
  fail "lintian found errors or warnings"
fi
echo "--- lintian:"
cat "$work/lintian"
tree="$work/tree"
dpkg-deb -x "$deb" "$tree"
# Debian's hardening: the stack guard, the checked buffer functions,
# read-only relocations bound at load, a position-independent program
# (Debian 12's flags ask for no control-flow protection).
for binary in usr/lib/kalvento/kalvento usr/lib/kalvento/lib/libSDL_bgi.so; do
  if ! hardening-check --nocfprotection "$tree/$binary" >"$work/hardening" 2>&1; then
    fail "hardening-check $binary"
  fi
  cat "$work/hardening"
done
if ! desktop-file-validate "$tree/usr/share/applications/$app_id.desktop" >"$work/desktop" 2>&1; then
  fail "desktop-file-validate"
fi
check_eq "desktop-file-validate says nothing" "$(cat "$work/desktop")" ""
if ! appstreamcli validate --no-net "$tree/usr/share/metainfo/$app_id.metainfo.xml" >"$work/appstream" 2>&1; then
  fail "appstreamcli validate"
fi
cat "$work/appstream"

#=== under any umask ===
# Whatever the umask of whoever packs (0700 folders and 0600 files under
# 077, which only root could read once installed), every folder in the
# package is 0755, every file 0644 and the program 0755: made under umask
# 077 the package is the same bytes.
if ! wait "$strict_pack"; then
  cat "$work/deb-077.log" >&2
  fail "cpack made no package under umask 077"
fi
check_eq "the package made under umask 077 is the one made under 022" \
  "$(cmp "$deb" "$work/deb-077/kalvento_${version}_${arch}.deb" 2>&1 && echo same)" same
check_eq "every folder in the package 0755, every file 0644, the program 0755" \
  "$(dpkg-deb -c "$work/deb-077/kalvento_${version}_${arch}.deb" 2>&1 | awk '{ print $1, $6 }' |
    grep -v -E '^(drwxr-xr-x|-rw-r--r--|lrwxrwxrwx) ' | grep -v -x -F -- '-rwxr-xr-x ./usr/lib/kalvento/kalvento' || true)" ""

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

#=== what would make two builds differ ===
# No file names the folders of this build (the build folder, and the
# source folder it was configured from): not the binaries (__FILE__, the
# debug information their build ids are made from), nor a generated text,
# nor the package's control files, nor what is compressed.
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
dpkg-deb -e "$deb" "$work/control"
machine_paths=$(printf '%s\n' "$build" "$(cd "$build" && pwd -P)" "$source_dir" "$(cd "$source_dir" && pwd -P)" | sort -u)
holders=$( (grep -r -l -F -f <(echo "$machine_paths") "$tree" "$work/control" || true
  find "$tree" -name '*.gz' -type f | while read -r gz; do
    if zcat "$gz" | grep -q -F -f <(echo "$machine_paths"); then echo "$gz"; fi
  done) | sed "s|^$work/||")
check_eq "no file names the build or source folder" "$holders" ""
# Every time in the package is the last commit's, as SOURCE_DATE_EPOCH
# gives it when set, or the changelog's newest entry's in a tree without
# history: the package's members, every file in the control and data
# archives; and the headers of what is compressed with gzip carry none.
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  epoch=$SOURCE_DATE_EPOCH
elif [ -e "$source_dir/.git" ]; then
  epoch=$(git -c safe.directory="$source_dir" -C "$source_dir" log -1 --format=%ct)
else
  epoch=$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Timestamp)
fi
other_times=$(python3 - "$deb" "$epoch" <<'EOF'
import io, sys, tarfile
data, epoch = open(sys.argv[1], 'rb').read(), int(sys.argv[2])
def gzip_time(name, body):
    if body[:2] == b'\x1f\x8b' and int.from_bytes(body[4:8], 'little') != 0:
        print(f'{name}: gzip header {int.from_bytes(body[4:8], "little")}')
pos = 8   # past "!<arch>\n"; each member: a 60-byte header, its body, padded to even
while pos < len(data):
    header = data[pos:pos + 60]
    name, size = header[:16].decode().strip().rstrip('/'), int(header[48:58])
    body = data[pos + 60:pos + 60 + size]
    if int(header[16:28]) != epoch:
        print(f'{name}: {int(header[16:28])}')
    gzip_time(name, body)
    if name.startswith(('control.tar', 'data.tar')):
        with tarfile.open(fileobj=io.BytesIO(body)) as tar:
            for member in tar:
                if member.mtime != epoch:
                    print(f'{name} {member.name}: {member.mtime}')
                if member.isfile() and member.name.endswith('.gz'):
                    gzip_time(member.name, tar.extractfile(member).read())
    pos += 60 + size + size % 2
EOF
)
check_eq "every time in the package is the last commit's ($epoch)" "$other_times" ""

#=== the same layout from the install rules under another prefix, and its removal ===
listing() { (cd "$1" && find . | sed 's|^\./||' | sort); }
# An install writes nothing into the build folder but CMake's own
# install_manifest.txt, which the build made: run as root from a build
# folder of a user's, it would leave files of root's there that the user
# could no longer write. So each install here sees the build folder
# read-only (a bind mount in a mount namespace of its own), all but that
# file.
read_only_build=yes
if ! unshare --mount --propagation private mount --bind "$build" "$build" 2>/dev/null; then
  echo "no read-only bind mount can be made here: the installs may write into the build folder unseen"
  read_only_build=
fi
touch "$work/manifest-view"
# install_into PREFIX [UMASK]: cmake --install --strip into PREFIX.
install_into() {
  if ! unshare --mount --propagation private bash -c '
    set -e
    build=$1 prefix=$2 mask=$3 cmake=$4 view=$5 read_only=$6
    if [ -n "$read_only" ]; then
      mount --bind "$build/install_manifest.txt" "$view"
      mount --bind "$build" "$build"
      mount -o remount,ro,bind "$build"
      mount --bind "$view" "$build/install_manifest.txt"
    fi
    umask "$mask"
    exec "$cmake" --install "$build" --prefix "$prefix" --strip' install_into \
    "$build" "$1" "${2:-022}" "${KALV_CMAKE:-cmake}" "$work/manifest-view" "$read_only_build" >>"$work/install.log" 2>&1; then
    tail -n 20 "$work/install.log" >&2
    fail "cmake --install --prefix $1${2:+ under umask $2}, with the build folder read-only"
  fi
}
# Into a new folder, under a strict umask: the package's files, stripped,
# and the install's own uninstall script and record, everyone's to read.
# Its removal leaves nothing, not even the folder.
local_prefix="$work/local"
install_into "$local_prefix" 077
check_eq "cmake --install lays out what the package holds, and its uninstall script" "$(listing "$local_prefix")" \
  "$( (listing "$tree/usr"; printf '%s\n' lib/kalvento/uninstall lib/kalvento/installed.txt) | sort)"
check_eq "cmake --install under umask 077: every folder 0755, every file 0644, the programs 0755" \
  "$(cd "$local_prefix" && find . -printf '%m %y %p\n' | grep -v -E '^(755 d|644 f|777 l) ' |
    grep -v -x -E '755 f \./lib/kalvento/(kalvento|uninstall)' || true)" ""
for binary in lib/kalvento/kalvento lib/kalvento/lib/libSDL_bgi.so; do
  check_eq "$binary installed stripped" "$(file -b "$local_prefix/$binary" | grep -o ', stripped')" ", stripped"
done
# The manual pages are written by the install, for the prefix it installs to.
for page in man1 el/man1; do
  check_eq "the package's $page page names its program folder" \
    "$(zcat "$tree/usr/share/man/$page/kalvento.1.gz" | grep -o '^\.IR [^ ]*/kalvento/ ,$')" ".IR /usr/lib/kalvento/ ,"
  check_eq "the $page page of cmake --install names its program folder" \
    "$(zcat "$local_prefix/share/man/$page/kalvento.1.gz" | grep -o '^\.IR [^ ]*/kalvento/ ,$')" ".IR $local_prefix/lib/kalvento/ ,"
done
"$local_prefix/lib/kalvento/uninstall" >>"$work/install.log" 2>&1 || fail "the uninstall script"
check_eq "nothing left of the install" "$(if [ -e "$local_prefix" ]; then listing "$local_prefix"; else echo gone; fi)" gone
# Into a folder where another program has its menu entry and an empty icon
# folder of a size this program uses too, installed twice (an upgrade): the
# removal leaves those as they were, and takes the folders the first
# install made.
shared_prefix="$work/shared"
mkdir -p "$shared_prefix/share/applications" "$shared_prefix/share/icons/hicolor/48x48/apps"
echo other >"$shared_prefix/share/applications/other.desktop"
before_install=$(listing "$shared_prefix")
install_into "$shared_prefix"
install_into "$shared_prefix"
"$shared_prefix/lib/kalvento/uninstall" >>"$work/install.log" 2>&1 || fail "the uninstall script after two installs"
check_eq "the uninstall leaves what others put there, and only that" "$(listing "$shared_prefix")" "$before_install"
# After the install, a user edited the menu entry, pointed the command at
# another program, removed a manual page and put a font of their own into
# the data folder: the uninstall keeps what is not the install's, and the
# folders that hold it, says so, and counts only the files it removed.
changed_prefix="$work/changed"
install_into "$changed_prefix"
installed_files=$(grep -c -E '^(file|link) ' "$changed_prefix/lib/kalvento/installed.txt")
echo "[Desktop Entry] of the user's" >"$changed_prefix/share/applications/$app_id.desktop"
ln -sfn /usr/bin/true "$changed_prefix/bin/kalvento"
rm "$changed_prefix/share/man/man1/kalvento.1.gz"
echo mine >"$changed_prefix/share/kalvento/Fonts/Mine_12.dat"
"$changed_prefix/lib/kalvento/uninstall" >"$work/uninstall.out" 2>&1 || fail "the uninstall script after changes"
check_eq "the uninstall tells what it kept" "$(cat "$work/uninstall.out")" \
"kept, as it is not what the install put there: $changed_prefix/bin/kalvento
kept, as it is not what the install put there: $changed_prefix/share/applications/$app_id.desktop
kept, as it is not empty: $changed_prefix/share/kalvento/Fonts
kept, as it is not empty: $changed_prefix/share/kalvento
kept, as it is not empty: $changed_prefix/share/applications
kept, as it is not empty: $changed_prefix/share
kept, as it is not empty: $changed_prefix/bin
kept, as it is not empty: $changed_prefix
removed $((installed_files - 3)) of the $installed_files files of kalvento's install (2 kept as changed, 1 already gone), and the folders it made but 6"
check_eq "the uninstall leaves the changed files and the user's font, with their folders" "$(listing "$changed_prefix")" \
  "$(printf '%s\n' . bin bin/kalvento share share/applications "share/applications/$app_id.desktop" \
    share/kalvento share/kalvento/Fonts share/kalvento/Fonts/Mine_12.dat | sort)"

# Installed by root into a folder of root's, as into /usr/local: the test
# user may remove none of it, and its uninstall says so, before it touches
# anything, with status 1; the install stays whole. The same install in a
# folder the test user owns is the user's to remove, without root.
as_test_user() { setpriv --reuid="$tuser" --regid="$tuser" --init-groups env -i PATH=/usr/bin:/bin "$@"; }
root_prefix="$work/by-root"
install_into "$root_prefix"
before_uninstall=$(listing "$root_prefix")
uninstall_status=0
as_test_user "$root_prefix/lib/kalvento/uninstall" >"$work/uninstall.out" 2>&1 || uninstall_status=$?
check_eq "the uninstall of root's install by another user: its status" "$uninstall_status" 1
check_eq "the uninstall of root's install by another user: why" "$(cat "$work/uninstall.out")" \
  "this user may not remove $root_prefix/bin/kalvento, as it may not write to $root_prefix/bin: run it as a user who may remove the install's files, such as root: sudo $root_prefix/lib/kalvento/uninstall"
check_eq "the uninstall of root's install by another user: nothing removed" "$(listing "$root_prefix")" "$before_uninstall"
users_prefix="$work/users"
mkdir -m 755 "$users_prefix"
install_into "$users_prefix"
chown -R "$tuser:" "$users_prefix"
uninstall_status=0
as_test_user "$users_prefix/lib/kalvento/uninstall" >"$work/uninstall.out" 2>&1 || uninstall_status=$?
check_eq "the uninstall by the user who owns the install's folder: its status" "$uninstall_status" 0
check_eq "the uninstall by the user who owns the install's folder: nothing left" "$(listing "$users_prefix")" .

#=== the package's program, run ===
# A folder as dpkg leaves one: root's, without write bits. Its path has no
# "tmp" in it, so the program takes it for an installed program (not one
# run from an image) and checks for its library beside it.
installed=$(mktemp -d /opt/kalvento-package.XXXXXX)
writable=
on_exit 'chmod -R u+w "$installed" 2>/dev/null; rm -rf "$installed" ${writable:+"$writable"}'
dpkg-deb -x "$deb" "$installed"
chown -R root:root "$installed"
chmod -R a-w "$installed"
chmod a+rx "$installed"
# Every file, link and folder of a tree: its type, size, mode, owner, times
# of change, link target and contents.
state_of() {
  (cd "$1" && find . -printf '%p %y %s %m %U %T@ %C@ %l\n' | sort &&
    find . -type f -exec md5sum {} + | sort)
}
# start_from TREE: the program of the extracted package at TREE, started
# through its usr/bin/kalvento as the test user; once its window ($wid) is
# there and it waits, whether it found its folder through the link. Fails
# when no window comes.
start_from() {
  start_program "$1/usr/bin/kalvento"
  wid=$(find_window)
  if [ -z "$wid" ]; then
    fail "no window from $1"
    return 1
  fi
  settle
  check_eq "the program folder found through the link" "$(head -1 "$work/out")" "path = $1/usr/lib/kalvento/"
}
before=$(state_of "$installed")

start_x
fresh_home
if start_from "$installed"; then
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
check_eq "the installed folder as it was" "$(state_of "$installed")" "$before"

#=== run from a copy the program may write ===
# The folder above cannot change, whatever the program tries there; this
# copy belongs to the test user, and the program must leave it as it is.
writable=$(mktemp -d /opt/kalvento-writable.XXXXXX)
cp -a "$installed/." "$writable/"
chown -R "$tuser:" "$writable"
chmod -R u+w "$writable"
before=$(state_of "$writable")
if start_from "$writable"; then
  kill -TERM "$prog_pid"
fi
wait_exit 20
check_eq "status after SIGTERM, from the writable copy" "$exit_status" 0
check_eq "the writable copy as it was" "$(state_of "$writable")" "$before"
finish
