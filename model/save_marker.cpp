// The save marker of a user file: its life is described where it is
// declared, in user_files_internal.h.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "bgi/graphics.h"
#include "model/user_files_internal.h"

namespace user_files {

namespace {

// How often (ms of the program's clock) a save looks again at a marker that
// a live save holds.
constexpr Uint32 marker_look_ms = 5;
// Looks again at once after a marker went or was cleared, at most this many
// times in a row: a name that changes at every look is held by somebody.
constexpr int quick_looks = 16;

/*=== the age of a marker where no lock can be had ===*/

// A marker as this run first saw it, and when (program clock).
struct first_sight {
  dev_t dev;
  ino_t ino;
  timespec mtime;
  off_t size;
  Uint64 seen;
};
std::vector<first_sight> sightings;

bool same_sight(const first_sight &s, const struct stat &st) {
  return s.dev == st.st_dev && s.ino == st.st_ino && s.mtime.tv_sec == st.st_mtim.tv_sec &&
         s.mtime.tv_nsec == st.st_mtim.tv_nsec && s.size == st.st_size;
}

// How long (ms) the marker is known to have stood unchanged: since its time
// when that is past; and at least since this run first saw it so, which is
// all a time ahead of the clock (a file server's clock, a clock set back)
// can tell.
long unchanged_ms(const struct stat &st) {
  const Uint64 now = bgi_ticks();
  auto s = std::find_if(sightings.begin(), sightings.end(), [&](const first_sight &f) { return same_sight(f, st); });
  if (s == sightings.end()) {
    if (sightings.size() >= 64) sightings.erase(sightings.begin());
    sightings.push_back({st.st_dev, st.st_ino, st.st_mtim, st.st_size, now});
    s = sightings.end() - 1;
  }
  return std::max(changed_ms_ago(st), static_cast<long>(now - s->seen));
}

/*=== judging and clearing ===*/

// Who holds the marker open at fd. A live save's marker is locked from the
// moment it has its name, so where locks work an unlocked one is dead
// whatever its time; the lock taken here is held while the marker is
// cleared, so no other run judges it meanwhile. Where no lock can be had,
// only five minutes unchanged tell it dead: until then there is no telling
// a live save's from a killed one's.
enum class held_by { nobody, live_save, no_telling };
held_by holder_of(int fd, const struct stat &st) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return held_by::nobody;
  if (errno == EWOULDBLOCK) return held_by::live_save;
  return unchanged_ms(st) >= left_over_after_ms ? held_by::nobody : held_by::no_telling;
}

// Claims the marker judged dead by moving it to a name of this run's own,
// and removes it there only when what was claimed is the file judged (held
// open meanwhile, so its inode cannot be reused): two runs that clear one
// marker together never remove the live marker that one of them made at the
// name meanwhile. Such a marker goes back to its name; where a third took
// the name meanwhile it stays under the claim, and its save, finding its
// marker gone, keeps its version beside the file.
marker_look claim_and_remove(int folder, const char *name, const struct stat &judged) {
  const std::string stem(name, strlen(name) - strlen(save_marker_letters));
  std::string claim;
  if (!move_to_own_name(folder, name, stem, claim)) return errno == ENOENT ? marker_look::gone : marker_look::stuck;
  struct stat claimed;
  const bool same = fstatat(folder, claim.c_str(), &claimed, AT_SYMLINK_NOFOLLOW) == 0 && same_file(claimed, judged) &&
                    claimed.st_size == judged.st_size && claimed.st_mtim.tv_sec == judged.st_mtim.tv_sec &&
                    claimed.st_mtim.tv_nsec == judged.st_mtim.tv_nsec;
  if (same && unlinkat(folder, claim.c_str(), 0) == 0) return marker_look::cleared;
  rename_noreplace(folder, claim.c_str(), name);
  return same ? marker_look::stuck : marker_look::live;
}

// rmdir removes only an empty folder, never a marker made at the name
// meanwhile, so the folder needs no claim.
marker_look remove_folder(int folder, const char *name) {
  if (unlinkat(folder, name, AT_REMOVEDIR) == 0) return marker_look::cleared;
  return errno == ENOENT || errno == ENOTDIR ? marker_look::gone : marker_look::stuck;
}

/*=== making and giving up ===*/

enum class made { ours, taken, failed };

// Gives the save's own file the marker's name. Where the disk has no hard
// links (FAT), the save's file is made at the marker's name itself.
made make_marker(int folder, save_marker &m) {
  if (m.own != m.name) {
    if (linkat(folder, m.own.c_str(), folder, m.name.c_str(), 0) == 0) return made::ours;
    const int error = errno;
    // NFS: a link made though its reply was lost is ours.
    if (error == EEXIST) return marker_still_held(folder, m) ? made::ours : made::taken;
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) return made::failed;
    unlinkat(folder, m.own.c_str(), 0);
    close(m.fd);
    m.fd = -1;
    m.own = m.name;
  }
  m.fd = make_locked(folder, m.name.c_str());
  if (m.fd >= 0) return made::ours;
  return errno == EEXIST || errno == EAGAIN ? made::taken : made::failed;
}

// Removes the marker's name when it still names the save's own file: moved
// to a name of the save's own first, and removed there only when it is
// that file (else it goes back), so a marker that another run made at the
// name after taking this one away is never removed.
void remove_own_marker(int folder, const save_marker &m) {
  if (!marker_still_held(folder, m)) return;
  const std::string stem = m.name.substr(0, m.name.size() - strlen(save_marker_letters));
  std::string moved;
  if (!move_to_own_name(folder, m.name.c_str(), stem, moved)) return;
  struct stat ours, there;
  if (fstat(m.fd, &ours) == 0 && fstatat(folder, moved.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
      same_file(ours, there))
    unlinkat(folder, moved.c_str(), 0);
  else rename_noreplace(folder, moved.c_str(), m.name.c_str());
}

// Whether anything stands at the name (or may: it could not be looked at).
bool stands_at(int folder, const char *name) {
  struct stat st;
  return fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

void drop(int folder, save_marker &m) {
  if (m.fd < 0) return;
  if (m.own != m.name) unlinkat(folder, m.own.c_str(), 0);
  close(m.fd);
  m.fd = -1;
}

}   // namespace

bool is_save_marker(const char *entry) {
  const size_t len = strlen(entry), tail = strlen(temporary_mark) + strlen(save_marker_letters);
  return len > tail && strcmp(entry + len - strlen(save_marker_letters), save_marker_letters) == 0 &&
         strncmp(entry + len - tail, temporary_mark, strlen(temporary_mark)) == 0;
}

marker_look clear_dead_marker(int folder, const char *name) {
  struct stat seen, judged;
  if (fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? marker_look::gone : marker_look::stuck;
  if (S_ISDIR(seen.st_mode)) return remove_folder(folder, name);
  // A save makes its marker only as a regular file of the user's: anything
  // else (a link, which is never followed, a FIFO) is no save. The entry
  // is held open (a link as itself) while it is judged and claimed.
  if (S_ISREG(seen.st_mode) && seen.st_uid != geteuid()) return marker_look::stuck;   // not ours to judge
  const fd_holder held{S_ISREG(seen.st_mode) ? open_for_lock(folder, name)
                                             : openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC)};
  if (held.fd < 0) return errno == ENOENT || errno == ELOOP ? marker_look::gone : marker_look::stuck;
  if (fstat(held.fd, &judged) != 0 || !same_file(seen, judged)) return marker_look::gone;   // changed: look again
  if (S_ISREG(judged.st_mode)) {
    switch (holder_of(held.fd, judged)) {
      case held_by::live_save: return marker_look::live;
      case held_by::no_telling: return marker_look::recent;
      case held_by::nobody: break;
    }
  }
  return claim_and_remove(folder, name, judged);
}

marker_taken take_save_marker(int folder, const std::string &stem, uint64_t until, save_marker &m,
                              std::string &obstacle) {
  m.name = stem + save_marker_letters;
  m.fd = make_temporary(folder, stem, m.own);
  if (m.fd < 0) return marker_taken::failed;
  for (int quick = 0;;) {
    switch (make_marker(folder, m)) {
      case made::ours: return marker_taken::yes;
      case made::failed: drop(folder, m); return marker_taken::failed;
      case made::taken: break;
    }
    const marker_look look = clear_dead_marker(folder, m.name.c_str());
    // Nothing this run may clear: waiting would change nothing. An obstacle
    // is named only while something stands there (NFS may have removed a
    // claimed marker though the reply to its unlink was lost).
    if (look == marker_look::stuck && stands_at(folder, m.name.c_str())) {
      obstacle = m.name;
      drop(folder, m);
      return marker_taken::stuck;
    }
    const bool held = look == marker_look::live || look == marker_look::recent;
    if (!held && ++quick < quick_looks) continue;
    quick = 0;
    if (bgi_ticks() >= until) {
      drop(folder, m);
      return look == marker_look::recent ? marker_taken::recent : marker_taken::held;
    }
    bgi_delay(marker_look_ms);
  }
}

bool marker_still_held(int folder, const save_marker &m) {
  struct stat ours, there;
  return fstat(m.fd, &ours) == 0 && fstatat(folder, m.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
         same_file(ours, there);
}

void give_up_save_marker(int folder, save_marker &m, bool renamed) {
  if (m.fd < 0) return;
  if (!renamed || m.own != m.name) remove_own_marker(folder, m);
  if (!renamed && m.own != m.name) unlinkat(folder, m.own.c_str(), 0);
  close(m.fd);
  m.fd = -1;
}

}   // namespace user_files
