#!/usr/bin/env bash
# Two runs of one user that no lock keeps apart: on an NFS home (the folder
# cannot be locked) whose kalvento.lock was deleted under the first run, the
# second starts beside it. What each run commits is kept all the same:
# - an untouched run writes nothing, whichever run ends first, and shows
#   no box;
# - when both save the notes, the second's save leaves the first's file as
#   it is and puts its own version beside it, telling the user once, in one
#   box that names the file and the copy;
# - so too when B is ended (SIGTERM, its window closed) with its notes
#   editor open after A saved the notes: the editor's save as the quit
#   closes it keeps B's notes beside the file, and B tells once, at its exit.
# And an untouched run in a settings folder it may not write to starts and
# ends without a box, changing nothing.
# With KALV_SCREENSHOT=PREFIX a picture of the box about the copy is saved.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

# start_beside WHAT: on a settled home, run A, its lock file deleted, and
# run B beside it, idle in its main window with no box.
start_beside() {
  settled_home "$1"
  start_first "$1" || return 1
  rm "$settings/kalvento.lock"
  start_second "$1" || return 1
  check_eq "$1: the second run starts, with no box" "$(box_kind "$wid")" none
}

#=== an untouched run in a read-only settings folder ===
what="read-only folder"
settled_home "$what"
chmod 555 "$settings"
before=$(folders_state)
if start_alone "$what"; then
  check_eq "$what: no box at start" "$(box_kind "$wid")" none
  end_run "$what"
fi
check_eq "$what: nothing written" "$(folders_state)" "$before"
chmod 700 "$settings"

lock_as_on_nfs

#=== A commits notes and a reminder, B is untouched ===
# B started before A's saves: what it holds is older than the files. Ended
# after them, in either order, it writes nothing over them and nothing
# beside them.
for order in "A ends first" "B ends first"; do
  what="untouched B, $order"
  if start_beside "$what"; then
    edit_in_first "$what"
    if [ "$order" = "A ends first" ]; then
      first
      end_run "$what: A"
      before=$(folders_state)
      second
      check_eq "$what: B shows no box" "$(box_kind "$wid")" none
      end_run "$what: B"
      check_eq "$what: nothing written by B" "$(folders_state)" "$before"
    else
      before=$(folders_state)
      second
      check_eq "$what: B shows no box" "$(box_kind "$wid")" none
      end_run "$what: B"
      check_eq "$what: nothing written by B" "$(folders_state)" "$before"
      first
      end_run "$what: A"
    fi
    check_eq "$what: A's notes and reminder" "$(user_files)" "$edited"
    check_eq "$what: no copy beside" "$(session_copies)" ""
  fi
done

#=== both save the notes ===
what="both edit"
if start_beside "$what"; then
  first
  edit_notes abc   # Greek layout: "αβψ"
  a_notes="131 133 161 $default_notes"
  check_eq "$what: A's notes on disk" "$(file_bytes "$settings/draftnotes.dat")" "$a_notes"
  second
  edit_notes cba   # "ψβα"
  check_eq "$what: B is told" "$(box_kind "$wid")" catalogue
  shot changed-elsewhere
  check_eq "$what: A's notes left as they were" "$(file_bytes "$settings/draftnotes.dat")" "$a_notes"
  copy=$(session_copies)
  check_eq "$what: one copy, named for the session" \
    "$(grep -cxE 'draftnotes\.dat\.session-[0-9]{8}-[0-9]{6}' <<<"$copy")" 1
  check_eq "$what: B's notes in the copy" "$(file_bytes "$settings/$copy")" "161 133 131 $default_notes"
  answer_box "$wid"
  check_eq "$what: B's box answered" "$(box_kind "$wid")" none
  first
  check_eq "$what: A shows no box" "$(box_kind "$wid")" none
  # Neither shows another box at its exit: each ends by itself.
  end_run "$what: A"
  second
  end_run "$what: B"
  check_eq "$what: A's notes after both ended" "$(file_bytes "$settings/draftnotes.dat")" "$a_notes"
  check_eq "$what: still the one copy" "$(session_copies)" "$copy"
  check_eq "$what: B's notes in the copy after both ended" "$(file_bytes "$settings/$copy")" \
    "161 133 131 $default_notes"
fi

#=== B ended with its notes editor open, after A saved the notes ===
# On a home where no lock can be had at all. B's editor saves as the quit
# closes it and finds A's notes in the file: B's go beside it, and B tells
# once, at its exit save, after the quit (the box then keeps it waiting).
no_lock_anywhere
for ending in "SIGTERM" "window closed"; do
  what="B's editor open at a quit by $ending"
  settled_home "$what"
  start_first "$what: A" || break
  start_second "$what: B" || break
  type_notes cba   # "ψβα", left in B's open editor
  first
  edit_notes abc   # "αβψ"
  a_notes="131 133 161 $default_notes"
  check_eq "$what: A's notes on disk" "$(file_bytes "$settings/draftnotes.dat")" "$a_notes"
  second
  if [ "$ending" = SIGTERM ]; then kill -TERM "$b_pid"; else close_window "$b_wid"; fi
  # B either ends or waits on a box of its saves, each answered in turn.
  boxes=0
  while [ "$boxes" -lt 3 ]; do
    settle
    if ! kill -0 "$b_pid" 2>/dev/null || [ "$(box_kind "$wid")" != catalogue ]; then break; fi
    boxes=$((boxes + 1))
    answer_box "$wid"
  done
  check_eq "$what: B shows one box" "$boxes" 1
  wait_exit 20; check_eq "$what: B's exit status" "$exit_status" 0
  check_eq "$what: A's notes left as they were" "$(file_bytes "$settings/draftnotes.dat")" "$a_notes"
  copy=$(session_copies)
  check_eq "$what: one copy, of the notes" "$(sed -E 's/[0-9]{8}-[0-9]{6}$/STAMP/' <<<"$copy")" \
    draftnotes.dat.session-STAMP
  check_eq "$what: B's notes in the copy" "$(file_bytes "$settings/$copy")" "161 133 131 $default_notes"
  first
  check_eq "$what: A shows no box" "$(box_kind "$wid")" none
  end_run "$what: A"
  check_eq "$what: A's notes after both ended" "$(file_bytes "$settings/draftnotes.dat")" "$a_notes"
  check_eq "$what: still the one copy" "$(session_copies)" "$copy"
done
extra_env=

clean_home
finish
