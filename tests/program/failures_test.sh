#!/usr/bin/env bash
# Start-up failures: each gives its console line or message box and ends
# with status 0, but for a start with no display at all, which fails (a
# display too small fails too: screen_size_test.sh); a box is answered so
# that no run hangs. The program runs
# from a copy of the program folder in the test user's home folder, so that
# files can be taken away.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

copy="$home/kalv_copy"
# fresh_copy: a complete program folder at $copy.
fresh_copy() { copy_program "$copy"; }
# expect_console WHAT PROGRAM LINE: no window, LINE on standard error,
# status 0.
expect_console() {
  start_program "$2"
  wait_exit 20; check_eq "$1: exit status" "$exit_status" 0
  if ! grep -qxF -- "$3" "$work/err"; then fail "$1: no line [$3] in: $(cat "$work/err")"; else echo "ok: $1 line"; fi
}
# expect_box WHAT: a window whose message box is answered, then status 0.
expect_box() {
  start_program "$copy/kalvento"
  local wid
  wid=$(find_window)
  if [ -z "$wid" ]; then fail "$1: no window"; fi
  settle
  check_eq "$1: still waiting on the box" "$(kill -0 "$prog_pid" 2>/dev/null && echo yes)" yes
  [ -n "$wid" ] && answer_box "$wid"
  wait_exit 20; check_eq "$1: exit status after the box" "$exit_status" 0
}

#=== before the window ===
clean_home
fresh_copy
# No X display to reach, as over ssh: the program's own lines, first, and
# SDL's reason, on standard error, so that a launcher that keeps it alone
# shows why; SDL, asked for X alone, tries no other display (Wayland's
# complaint of no XDG_RUNTIME_DIR) and takes none in memory. The same with
# an empty SDL_VIDEODRIVER, which names no driver, and with X named in it.
display=$DISPLAY
unset DISPLAY
no_display="No display found! Please run the program from a desktop session, or with DISPLAY naming an X display!
Δεν βρέθηκε οθόνη! Παρακαλώ τρέξτε το πρόγραμμα μέσα από το γραφικό περιβάλλον, ή με το DISPLAY να ορίζει μια οθόνη X!
SDL could not initialize! SDL_Error: x11 not available"
for setting in "" SDL_VIDEODRIVER= SDL_VIDEODRIVER=x11; do
  what="no display${setting:+, $setting}"
  extra_env=$setting start_program "$copy/kalvento"
  wait_exit 20; check_eq "$what: exit status" "$exit_status" 1
  check_eq "$what: lines" "$(cat "$work/err")" "$no_display"
  check_eq "$what: nothing on standard output" "$(cat "$work/out")" ""
done
# A display in memory asked for by name is taken, and it is too small: its
# line, and, as no box can show where there is no display, the box's text,
# all on standard error (with the reason the box gave, if it gave one).
for driver in dummy offscreen; do
  extra_env=SDL_VIDEODRIVER=$driver start_program "$copy/kalvento"
  wait_exit 20; check_eq "$driver display asked for: exit status" "$exit_status" 1
  check_eq "$driver display asked for: lines" "$(grep -v '^The box could not be shown' "$work/err")" \
    "$(too_small 1024 768)"
  check_eq "$driver display asked for: nothing on standard output" "$(cat "$work/out")" ""
done
export DISPLAY=$display
extra_env=

long="$home/$(printf 'd%.0s' $(seq 200))/$(printf 'e%.0s' $(seq 200))/$(printf 'f%.0s' $(seq 200))/$(printf 'g%.0s' $(seq 200))"
mkdir -p "$long"
cp -r "$copy/." "$long/"
chmod -R a+rX "$home/dddd"* 2>/dev/null || chmod -R a+rX "$home"
expect_console "program path too long" "$long/kalvento" "Application Directory Pathname too long - Abort !"
rm -rf "$home/$(printf 'd%.0s' $(seq 200))"

mv "$copy/lib" "$copy/lib_elsewhere"
# The loader finds the library elsewhere; the program's own check still
# wants it beside the program.
extra_env="LD_LIBRARY_PATH=$copy/lib_elsewhere" start_program "$copy/kalvento"
wait_exit 20; check_eq "library missing: exit status" "$exit_status" 0
check_eq "library missing: lines" "$(tail -2 "$work/err")" "Please run the executable file from inside the applications folder!
Παρακαλώ τρέξτε το εκτελέσιμο αρχείο μέσα από το φάκελο της εφαρμογής!"
mv "$copy/lib_elsewhere" "$copy/lib"

chmod 555 "$home"
expect_console "settings folder cannot be made" "$copy/kalvento" \
  "Δεν είναι δυνατή η δημιουργία του φακέλλου .KALV_SETTINGS μέσα στο $home/ ! Αναγκαίος τερματισμός.."
chmod 755 "$home"

#=== with the window open ===
font=$(ls "$copy/Fonts" | head -1)
mv "$copy/Fonts/$font" "$work/"
expect_console "missing font" "$copy/kalvento" "Problem loading font file : $font"
check_eq "missing font: one line for it" "$(grep -c "Problem loading font file" "$work/err")" 1
mv "$work/$font" "$copy/Fonts/"

rm "$copy/Errors.inp"
expect_console "missing Errors.inp" "$copy/kalvento" "Missing File ( $copy/Errors.inp ) "
fresh_copy
# A program folder whose name holds a control byte: the line quotes the
# path, and nothing of it reaches the terminal.
odd="$home/odd"$'\e[2J'"copy"
copy_program "$odd"
rm "$odd/Errors.inp"
expect_console "missing Errors.inp, a control byte in the folder's name" "$odd/kalvento" \
  "Missing File ( '$home/odd\\033[2Jcopy/Errors.inp' ) "
rm -rf "${odd:?}"

rm "$copy/GrUni.txt"
expect_box "missing GrUni.txt"
fresh_copy

if [ -d "$copy/PINS" ]; then
  table=$(ls "$copy/PINS" | grep -v '\.inp$' | head -1)
  rm "$copy/PINS/$table"
  expect_box "missing table $table"
else
  expect_box "no PINS folder"
fi

fresh_copy

# A name list that cannot be opened: the list loader's box, then the end.
rm "$copy/PINS/ONOM_N_V.inp"
expect_box "missing name list"
fresh_copy

# A name list cut inside its head, a letter table with a letter that is no
# two-byte character, a feast date that does not exist (31 April): each is
# reported with its box before the program ends.
truncate -s 10 "$copy/PINS/ONOM_A_M.inp"
expect_box "name list cut to 10 bytes"
fresh_copy
printf 'AB' | dd of="$copy/GrUni.txt" bs=1 seek=20 conv=notrunc status=none
expect_box "garbled GrUni.txt"
fresh_copy
printf '\037\004' | dd of="$copy/PINS/PIN_SSEE.dat" bs=1 seek=10 conv=notrunc status=none
expect_box "PIN_SSEE.dat with 31 April"
fresh_copy

# A name list of another kind (wrong signature): no box, the program just ends.
printf 'XXXX' | dd of="$copy/PINS/ONOM_A_M.inp" bs=1 count=4 conv=notrunc status=none
start_program "$copy/kalvento"
wait_exit 20; check_eq "name list of another kind: ends by itself with status" "$exit_status" 0
fresh_copy

# No memory for the font-name list: a shim fails the list's first allocation
# (the first 256-byte request after UserFonts.dat is opened); the
# out-of-memory box is answered and the program ends. A shim that replaces
# malloc cannot be preloaded before the sanitizers' allocator, so a sanitizer
# build skips this case.
if sanitized_build; then
  echo "skipped in a sanitizer build: no memory for the font list"
else
  cat >"$work/no_font_list.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <string.h>
#include <unistd.h>
extern void *__libc_malloc(size_t);
static int armed;
static int open_after(const char *name, const char *path, int flags, va_list ap) {
  int (*real)(const char *, int, ...) = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, name);
  if (strstr(path, "UserFonts.dat")) armed = 1;
  int mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, int) : 0;
  return real(path, flags, mode);
}
int open(const char *path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  int fd = open_after("open", path, flags, ap);
  va_end(ap);
  return fd;
}
int open64(const char *path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  int fd = open_after("open64", path, flags, ap);
  va_end(ap);
  return fd;
}
void *malloc(size_t n) {
  if (armed && n == 256) {
    armed = 0;
    static const char note[] = "shim: font list allocation failed\n";
    ssize_t ignored = write(2, note, sizeof note - 1);
    (void)ignored;
    return NULL;
  }
  return __libc_malloc(n);
}
C
  cc -shared -fPIC -o "$work/no_font_list.so" "$work/no_font_list.c" -ldl
  chmod 755 "$work/no_font_list.so"
  mkdir -p "$settings"
  printf '\022\0\0\0\053\0\0\0\042\0\0\0\020\0\0\0\020\0\0\0\053\0\0\0\020\0\0\0\042\0\0\0' >"$settings/UserFonts.dat"
  chown -R "$tuser:" "$settings"
  extra_env="LD_PRELOAD=$work/no_font_list.so" expect_box "no memory for the font list"
  check_eq "no memory for the font list: the shim failed it" "$(grep -c 'shim: font list allocation failed' "$work/err")" 1
fi

rm -rf "$copy"
clean_home
finish
