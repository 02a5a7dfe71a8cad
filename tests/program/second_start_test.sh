#!/usr/bin/env bash
# One run per user. A second start while the first runs says so in a box
# and ends with status 0 having written nothing: no user file made or
# written again, no leftover of the first run's saves removed, here or in
# Documents. The notes and the reminder that the first run commits after
# the second started are whole on disk once both have ended, whichever
# ended first. The lock dies with its run: after kill -9 the lock file is
# left behind, and the next start runs as usual. Either of the run's two
# locks finds it alone: the folder's when kalvento.lock was deleted or
# replaced under it, the file's on an NFS home, where the folder cannot be
# locked, even when the file was replaced just as it was locked.
# With KALV_SCREENSHOT=PREFIX a picture of the second start's box is saved.
source "$(dirname "$0")/lib.sh"
need_test_user
start_x

# told_second WHAT: run B, waiting on the box that says another run holds
# the folder: a text of the catalogue, and no text of the caller (a path, as
# a box about a file has).
told_second() {
  start_second "$1" || return 1
  check_eq "$1: the second start waits on its box" "$(kill -0 "$b_pid" 2>/dev/null && echo yes)" yes
  check_eq "$1: the box has a text of the catalogue" "$(box_kind "$wid")" catalogue
  local w h
  read -r _ _ w h < <(window_geometry "$wid")
  check_eq "$1: the box names no file" \
    "$(import -window "$wid" -crop "384x32+$(((w - 400) / 2 + 8))+$(((h - 300) / 2 + 166))" +repage txt:- |
      grep -c 'srgb(255,153,105)' || true)" 0
}
# end_second WHAT: its box answered, the second run ends with status 0.
end_second() {
  second
  answer_box "$wid"
  wait_exit 20; check_eq "$1: the second start's exit status" "$exit_status" 0
}
end_first() {
  first
  end_run "$1: the first run"
}

#=== the second start ends first ===
what="second ends first"
fresh_home
if start_first "$what"; then
  # Temporary files of the first run's saves (not locked: as a killed save
  # leaves them), which only the run that holds the folder may clear.
  printf '\001' >"$settings/.draftnotes.dat.kalv-tmp-Ab12Cd"
  printf '\001' >"$home/Documents/.Δεκ.2026.txt.kalv-tmp-Q1w2E3"
  chown "$tuser:" "$settings/.draftnotes.dat.kalv-tmp-Ab12Cd" "$home/Documents/.Δεκ.2026.txt.kalv-tmp-Q1w2E3"
  touch -d '1 hour ago' "$settings/.draftnotes.dat.kalv-tmp-Ab12Cd" "$home/Documents/.Δεκ.2026.txt.kalv-tmp-Q1w2E3"
  before=$(folders_state)
  if told_second "$what"; then
    shot second-start
    check_eq "$what: nothing written while its box is open" "$(folders_state)" "$before"
    end_second "$what"
    check_eq "$what: nothing written by the second start" "$(folders_state)" "$before"
  fi
  edit_in_first "$what"
  end_first "$what"
  check_eq "$what: the first run's notes and reminder" "$(user_files)" "$edited"
fi

#=== the first run ends first ===
what="first ends first"
fresh_home
if start_first "$what"; then
  if told_second "$what"; then
    edit_in_first "$what"
    end_first "$what"
    after_first=$(folders_state)
    end_second "$what"
    check_eq "$what: nothing written by the second start" "$(folders_state)" "$after_first"
    check_eq "$what: the first run's notes and reminder" "$(user_files)" "$edited"
  fi
fi

#=== a killed run blocks nothing ===
# The next start holds the folder: it shows no box, and it clears the
# leftover of a save the killed run left, which only the holder may do.
what="after kill -9"
fresh_home
if start_first "$what"; then
  kill -9 "$a_pid"
  wait_exit 5; check_eq "$what: killed" "$exit_status" 137
  check_eq "$what: its lock file left behind" "$(test -f "$settings/kalvento.lock" && echo yes)" yes
  printf '\001' >"$settings/.UserToDo.dat.kalv-tmp-000000"
  chown "$tuser:" "$settings/.UserToDo.dat.kalv-tmp-000000"
  touch -d '1 hour ago' "$settings/.UserToDo.dat.kalv-tmp-000000"
  if start_alone "$what"; then
    check_eq "$what: no box" "$(box_kind "$wid")" none
    check_eq "$what: the leftover cleared" "$(test -e "$settings/.UserToDo.dat.kalv-tmp-000000" || echo gone)" gone
    close_window "$wid"
  fi
  wait_exit 20; check_eq "$what: exit status" "$exit_status" 0
fi

#=== the lock file deleted or replaced while the first run lives ===
# As a backup restored or a synced folder may do: the folder's lock still
# finds the first run. A start that finds no file there makes it anew,
# empty, before it finds the folder held; it writes nothing else.
what="lock file"
# The folders as the second start must leave them: with the file deleted,
# all but the new lock file (and so the folder's own times).
left_alone() {
  if [ "$1" = deleted ]; then folders_state | grep -v -e '^\.KALV_SETTINGS ' -e 'kalvento\.lock'; else folders_state; fi
}
fresh_home
if start_first "$what"; then
  for how in deleted replaced; do
    if [ "$how" = deleted ]; then
      rm "$settings/kalvento.lock"
    else
      : >"$settings/kalvento.lock.new"
      chown "$tuser:" "$settings/kalvento.lock.new"
      mv "$settings/kalvento.lock.new" "$settings/kalvento.lock"
    fi
    before=$(left_alone "$how")
    if told_second "$what $how"; then end_second "$what $how"; fi
    check_eq "$what $how: nothing written by the second start" "$(left_alone "$how")" "$before"
    check_eq "$what $how: the lock file empty" "$(stat -c %s "$settings/kalvento.lock" 2>&1)" 0
  done
  end_first "$what"
fi

#=== on an NFS home ===
# The folder cannot be locked there: the lock file, opened for writing,
# alone finds the first run. The run that holds it clears the leftover of a
# killed save as on a local disk.
what="NFS"
lock_as_on_nfs
fresh_home
mkdir -p "$settings"
printf '\001' >"$settings/.UserToDo.dat.kalv-tmp-000000"
chown -R "$tuser:" "$settings"
touch -d '1 hour ago' "$settings/.UserToDo.dat.kalv-tmp-000000"
if start_first "$what"; then
  check_eq "$what: the leftover cleared" "$(test -e "$settings/.UserToDo.dat.kalv-tmp-000000" || echo gone)" gone
  before=$(folders_state)
  if told_second "$what"; then end_second "$what"; fi
  check_eq "$what: nothing written by the second start" "$(folders_state)" "$before"
  end_first "$what"
fi
# There the file's lock is all there is: a file replaced just as the first
# run locks it (the shim does it once, at that run's first lock) must not
# leave that run holding a file no name reaches, which the next start would
# not see. The first run takes the file now at the name.
what="NFS, the lock file replaced as it is locked"
nfs_env=$extra_env
fresh_home
extra_env="$nfs_env NFS_FLOCK_REPLACE_FIRST=1"
if start_first "$what"; then
  extra_env=$nfs_env
  if told_second "$what"; then end_second "$what"; fi
  end_first "$what"
fi
extra_env=

clean_home
finish
