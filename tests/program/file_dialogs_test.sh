#!/usr/bin/env bash
# The real yad under X as a new user meets it, with LANG=el_GR.UTF-8 on a
# machine that lacks that locale (the C library falls back to "C"; the
# test is skipped where yad is not installed, which scripts/packages.txt
# does): the year table's save and the notes editor's Save as show the
# dialog with its Greek title, and the file chosen in it is written; each
# of the four dialogs (the year table's save, the notes editor's Save as,
# Save as .txt and Insert) cancelled by Escape and by its Cancel button
# shows no box and writes nothing, although yad's save dialog writes a
# GLib-CRITICAL line on every cancel; and a yad that meets the missing
# locale itself (a wrapper takes away the LC_ALL the program gives it)
# stops at once, which is reported with its error, not taken as a cancel,
# the picture then going to its default name.
source "$(dirname "$0")/lib.sh"
yad=/usr/bin/yad
if [ ! -x "$yad" ]; then
  echo "SKIP: no $yad on this machine"
  exit "$SKIPPED"
fi
need_test_user
start_x

if locale -a 2>/dev/null | grep -qix 'el_GR\.utf-\?8'; then
  program_lang=el_XX.UTF-8   # a locale this machine surely lacks
fi
use_notes_window
cp "$build/year_window" "$program_dir/"
chmod a+rx "$program_dir/year_window"
clean_home
umask 022
mkdir -p "$home/Documents" "$home/Pictures"
chown "$tuser:" "$home/Documents" "$home/Pictures"

#=== the notes editor (notes_window) ===
notes_at() { xdotool mousemove --window "$wid" "$1" "$2"; settle; }
# The menu of the right button, its corner at the pointer, and one of its
# cells (60 px squares, three a row): Save as (cell 0, the menu's top left)
# by default; the click is left to the caller.
save_as_cell="430 130"
insert_cell="490 130"
save_as_txt_cell="550 250"
to_save_as() {
  notes_at 400 100
  xdotool click 3
  settle
  # shellcheck disable=SC2048,SC2086
  notes_at ${*:-$save_as_cell}
}
start_notes() {
  start_program "$program_dir/notes_window"
  wid=$(find_window)
  [ -n "$wid" ] || { fail "no notes window"; return 1; }
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  settle
}
end_notes() {
  xdotool key Escape
  wait_exit 20
  check_eq "$1: exit status" "$exit_status" 0
}

#=== the year table (year_window) ===
start_table() {
  start_program "$program_dir/year_window"
  table=$(find_window 'Kalvento v.2.2')
  [ -n "$table" ] || { fail "no year table"; return 1; }
  wid=$table
  settle
  read -r tx ty _ < <(window_geometry "$table")
}
# The pointer onto the save button (lit by a motion inside it), and a click.
click_save() {
  xdotool mousemove $((tx + 220)) $((ty + 818))
  settle
  xdotool mousemove $((tx + 221)) $((ty + 819))
  settle
  xdotool click 1
}
end_table() {
  close_window "$(xdotool search --name 'Kalvento v.2.5' 2>/dev/null | head -1)"   # the main window: the program ends
  wait_exit 20
  check_eq "$1: exit status" "$exit_status" 0
}

# focus_dialog TITLE: waits for the dialog titled TITLE and gives it the
# keyboard; fails (and returns 1) when none shows.
focus_dialog() {
  local dialog
  dialog=$("$xprobe" window "$1" "$prog_pid" "$(patience 20)" visible || true)
  if [ -z "$dialog" ]; then
    fail "no dialog titled $1"
    shot "no-dialog"
    return 1
  fi
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
}
# dialog_answers TITLE NAME: types NAME into the dialog's name field and
# presses its OK (Alt+O); the program then goes on.
dialog_answers() {
  focus_dialog "$1" || return 0
  xdotool type "$2"
  xdotool key alt+o
}
# dialog_cancelled TITLE KEY: ends the dialog with KEY (Escape, or alt+c for
# its Cancel button); then the program goes on.
dialog_cancelled() {
  focus_dialog "$1" || return 0
  xdotool key "$2"
}
# cancel_left_nothing WHAT WINDOW: no box open in WINDOW, and nothing written
# in the user's Documents and Pictures folders (hidden files included). What
# a faulty cancel left is cleared, so the next cancel is tested on its own.
cancel_left_nothing() {
  local boxes=0 files
  while [ "$(box_kind "$2")" != none ] && [ "$boxes" -lt 3 ]; do
    boxes=$((boxes + 1))
    answer_box "$2"
  done
  check_eq "$1: boxes shown" "$boxes" 0
  files=$(cd "$home" && find Documents Pictures -mindepth 1 | sort | tr '\n' ' ')
  check_eq "$1: files written" "$files" ""
  find "$home/Documents" "$home/Pictures" -mindepth 1 -delete
}

#=== the real yad ===
real_program "$yad"
if start_table; then
  for key in Escape alt+c; do
    click_save
    dialog_cancelled "Σώστε ή Σώστε ως.." "$key"
    settle
    cancel_left_nothing "the year table's save cancelled by $key" "$table"
  done
  end_table "the year table's save cancelled"
fi

clean_home
if start_notes; then
  for key in Escape alt+c; do
    for entry in "Save as:$save_as_cell:Eπιλέξτε και ΣΩΣΤΕ" "Save as .txt:$save_as_txt_cell:Eπιλέξτε και ΣΩΣΤΕ" \
      "Insert:$insert_cell:Eπιλέξτε και ΦΟΡΤΩΣΤΕ"; do
      IFS=: read -r name cell title <<<"$entry"
      # shellcheck disable=SC2086
      to_save_as $cell
      xdotool click 1
      dialog_cancelled "$title" "$key"
      settle
      cancel_left_nothing "the notes editor's $name cancelled by $key" "$wid"
    done
  done
  end_notes "the notes editor's dialogs cancelled"
fi

clean_home
if start_table; then
  click_save
  dialog_answers "Σώστε ή Σώστε ως.." "table"
  settle
  check_eq "the year table's confirmation" "$(box_kind "$table")" texts
  answer_box "$table"
  check_eq "the picture chosen in yad" "$(ls "$home/Pictures")" "table.bmp"
  end_table "yad"
fi

clean_home   # the notes the program starts with: its own first text
if start_notes; then
  to_save_as
  xdotool click 1
  dialog_answers "Eπιλέξτε και ΣΩΣΤΕ" "notes"
  settle
  # A document of the program: its signature first.
  check_eq "the notes saved as the document chosen in yad" \
    "$(od -An -tu4 -N16 "$home/Documents/notes.inp" 2>/dev/null | tr -s ' ' | sed 's/^ //')" "22111963 404976 99 167330"
  end_notes "yad"
fi

#=== a yad that cannot read its Greek title ===
rm -f "$outside/usr/bin/yad" "$home"/Pictures/*
stand_in /usr/bin/yad "exec env -u LC_ALL $yad \"\$@\""
if start_table; then
  click_save
  settle
  check_eq "a yad that stops at once is reported" "$(box_kind "$table")" catalogue
  answer_box "$table"
  check_eq "then the confirmation" "$(box_kind "$table")" texts
  answer_box "$table"
  check_eq "the picture under its default name" "$(ls "$home/Pictures")" "_Year_$(date +%Y).bmp"
  end_table "a yad that stops at once"
fi
finish
