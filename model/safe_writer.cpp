// The safe writer: a file is written whole to a synced temporary file beside
// it that is then renamed over it, so that an interrupted write leaves the
// old file whole.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include "bgi/graphics.h"
#include "model/user_files_internal.h"

write_fault next_write_fault;
bool renames_without_noreplace;

namespace user_files {

namespace {

// The temporary name of a file called `name` but its random letters:
// "." + name + temporary_mark, the name cut short (never inside a UTF-8
// letter) when the whole would pass the longest name a folder takes.
std::string temporary_stem(const std::string &name) {
  const size_t room = NAME_MAX - 1 - strlen(temporary_mark) - temporary_letters_count;
  size_t keep = std::min(name.size(), room);
  if (keep < name.size())
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) keep--;
  return "." + name.substr(0, keep) + temporary_mark;
}

// The random letters of a temporary name. Without the kernel's random bytes
// (early at boot) the clock and the process stand in: a name that is taken
// only costs another try.
std::string temporary_letters_drawn() {
  unsigned char r[temporary_letters_count];
  if (getrandom(r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r)) {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    uint64_t v = static_cast<uint64_t>(t.tv_nsec) ^ static_cast<uint64_t>(t.tv_sec) << 30 ^
                 static_cast<uint64_t>(getpid()) << 40;
    for (unsigned char &b : r) {
      v = v * 6364136223846793005ull + 1442695040888963407ull;
      b = static_cast<unsigned char>(v >> 56);
    }
  }
  std::string letters;
  for (unsigned char b : r) letters += temporary_letters[b % (sizeof temporary_letters - 1)];
  return letters;
}

// Whether the seam stops this write at `step`; a stop is used once.
bool stops_at(write_step step) {
  if (next_write_fault.step != step) return false;
  next_write_fault.step = write_step::none;
  return true;
}

// A new locked temporary file in the folder, named stem + random letters:
// named anew when the name is taken, and made anew when a cleaner of
// another run took it away between its making and its lock; -1 when none
// can be made.
int make_temporary(int folder, const std::string &stem, std::string &temp) {
  for (int tries = 0; tries < 100; tries++) {
    temp = stem + temporary_letters_drawn();
    const int fd = openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    flock(fd, LOCK_EX);
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    close(fd);
  }
  return -1;
}

/*=== one save of a file at a time ===*/

// A save of a user file has one temporary name per file, its marker: stem +
// save_marker_letters. It is made only where no file has that name
// (O_EXCL, atomic on local disks and on NFS alike), so two runs never save
// one file at once, whatever locks the disk refuses. A run that finds it
// taken waits for that save to end, looking every marker_look_ms of the
// program's clock, for at most marker_wait_ms; a marker that a killed save
// left is cleared (clear_left_over) and taken.
constexpr const char *save_marker_letters = "SAVING";
constexpr Uint32 marker_wait_ms = 3000, marker_look_ms = 5;
// A live save locks its marker the moment it has made it: an unlocked one
// older than this (ms) was left by a killed save, where locks work.
constexpr long dead_marker_ms = 1000;

// The marker, locked, made anew when a cleaner took it away before it was
// locked (see make_temporary); -1 when none can be made, with `busy` when
// another save held it for the whole wait.
int take_marker(int folder, const std::string &marker, bool &busy) {
  const Uint64 start = bgi_ticks();
  for (;;) {
    const int fd = openat(folder, marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      flock(fd, LOCK_EX);
      struct stat st;
      if (fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
      close(fd);
    } else if (errno != EEXIST) {
      return -1;
    } else if (clear_left_over(folder, marker.c_str(), dead_marker_ms)) {
      continue;
    }
    if (bgi_ticks() - start >= marker_wait_ms) {
      busy = true;
      return -1;
    }
    bgi_delay(marker_look_ms);
  }
}

/*=== putting a written file in place ===*/

// A rename that fails with EEXIST where the new name is taken. Where the
// file system has no such rename (NFS), a hard link, which is made only
// where no name is, then the temporary name removed; a link that NFS made
// though its reply was lost reads EEXIST, and is found to be ours. Where
// the file system has no hard links either (FAT), a look and then a plain
// rename, with a window between.
int rename_noreplace(int folder, const char *from, const char *to) {
  if (!renames_without_noreplace && renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return 0;
  if (!renames_without_noreplace && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return -1;
  struct stat ours, there;
  if (linkat(folder, from, folder, to, 0) != 0) {
    const int error = errno;
    if (error == EEXIST && fstatat(folder, from, &ours, AT_SYMLINK_NOFOLLOW) == 0 &&
        fstatat(folder, to, &there, AT_SYMLINK_NOFOLLOW) == 0 && ours.st_dev == there.st_dev &&
        ours.st_ino == there.st_ino)
      return unlinkat(folder, from, 0);
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) {
      errno = error;
      return -1;
    }
    if (fstatat(folder, to, &there, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
      errno = EEXIST;
      return -1;
    }
    return renameat(folder, from, folder, to);
  }
  return unlinkat(folder, from, 0);
}

// Renames temp to `name`, or with a new name wanted, to `name` only where
// nothing has that name, else to the first free one of name-2, name-3 ...,
// which `name` then holds.
bool put_in_place(int folder, const std::string &temp, std::string &name, bool new_name) {
  if (!new_name) return renameat(folder, temp.c_str(), folder, name.c_str()) == 0;
  const std::string base = name;
  for (int n = 2; n < 10000; n++) {
    if (rename_noreplace(folder, temp.c_str(), name.c_str()) == 0) return true;
    if (errno != EEXIST) return false;
    name = base + "-" + std::to_string(n);
  }
  return false;
}

bool write_all(int fd, const char *p, size_t left) {
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Writes data to `name` in the opened folder through a temporary file beside
// it (see write_plan). The temporary file stays locked until it has been
// renamed, so that no cleaner takes it for the leftover of a killed program
// (clear_left_over).
write_result write_in(int folder, std::string name, mode_t mode, const void *data, size_t size,
                      const write_plan &plan) {
  if (plan.clear_leftovers) remove_stale_temporaries_at(folder, {});
  std::string temp;
  bool busy = false;
  int fd = -1;
  if (folder >= 0 && !stops_at(write_step::open)) {
    const std::string stem = temporary_stem(name);
    if (plan.one_save_at_a_time) fd = take_marker(folder, temp = stem + save_marker_letters, busy);
    else fd = make_temporary(folder, stem, temp);
  }
  if (fd < 0) {
    next_write_fault = {};
    return busy ? write_busy : write_no_temporary;
  }
  const bool cut = stops_at(write_step::write);
  bool ok = fchmod(fd, mode) == 0 && write_all(fd, static_cast<const char *>(data), cut ? size / 2 : size) && !cut;
  ok = ok && !stops_at(write_step::sync) && fsync(fd) == 0;
  // The last look comes after the sync, the slow step, so that nothing
  // another save did meanwhile goes unseen.
  const bool declined = ok && plan.last_look && !(*plan.last_look)();
  ok = ok && !declined && !stops_at(write_step::rename) && put_in_place(folder, temp, name, plan.new_name != nullptr);
  if (!ok && !next_write_fault.killed) unlinkat(folder, temp.c_str(), 0);
  next_write_fault = {};
  close(fd);   // the data is synced: what close could still report is no news
  if (declined) return write_declined;
  if (!ok) return write_failed;
  if (plan.new_name) *plan.new_name = name;
  fsync(folder);   // the rename itself must reach the disk too
  return write_done;
}

}   // namespace

write_target target_of(const std::string &path, mode_t new_file_mode) {
  write_target t{path, new_file_mode};
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    t.refused = errno != ENOENT;
    return t;
  }
  if (S_ISLNK(st.st_mode)) {
    char *real = realpath(path.c_str(), nullptr);   // nullptr: dangling, or a loop
    if (!real) {
      t.refused = true;
      return t;
    }
    t.path = real;
    free(real);
    if (stat(t.path.c_str(), &st) != 0) {
      t.refused = true;
      return t;
    }
  }
  t.refused = !S_ISREG(st.st_mode);
  t.mode = st.st_mode & 0777;
  return t;
}

std::string folder_of(const std::string &path) { return path.substr(0, path.rfind('/') + 1); }

// A folder opened to write into and clear: through links, as a document's
// folder may be one. A folder the user may write into but not list is
// opened only as a place (no clearing then, and no sync of the folder).
own_folder open_folder(const std::string &path) {
  own_folder f;
  const char *p = path.empty() ? "." : path.c_str();
  f.fd = open(p, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (f.fd < 0 && errno == EACCES) f.fd = open(p, O_PATH | O_DIRECTORY | O_CLOEXEC);
  return f;
}

// The folder at path as a folder of the user's: a link at its name is not
// followed, and a folder another user owns is not used (refused).
own_folder open_own_folder(const std::string &path) {
  own_folder f;
  f.fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  if (f.fd < 0) {
    f.refused = lstat(path.c_str(), &st) == 0;   // there, but no folder to open
    return f;
  }
  if (fstat(f.fd, &st) != 0 || st.st_uid != geteuid()) {
    close(f.fd);
    f.fd = -1;
    f.refused = true;
  }
  return f;
}

// Writes data to t.path (see write_in); a new name taken is a path too.
write_result write_to(const write_target &t, const void *data, size_t size, const write_plan &plan) {
  if (t.refused) return write_refused;
  const std::string folder = folder_of(t.path);
  const own_folder dir = open_folder(folder);
  std::string taken;
  write_plan in_folder = plan;
  if (plan.new_name) in_folder.new_name = &taken;
  const write_result result = write_in(dir.fd, t.path.substr(folder.size()), t.mode, data, size, in_folder);
  if (result == write_done && plan.new_name) *plan.new_name = folder + taken;
  return result;
}

}   // namespace user_files

/*=== the writer's calls ===*/

namespace {

// A new document follows the umask: the temporary file's mode is set
// outright (fchmod ignores the umask), so the umask is read here; the
// program runs no other thread.
mode_t new_file_mode(write_place place) {
  if (place != write_place::document) return 0600;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}   // namespace

write_result write_file_whole(const std::string &path, const void *data, size_t size, write_place place) {
  const user_files::write_target t = user_files::target_of(path, new_file_mode(place));
  user_files::write_plan plan;
  plan.clear_leftovers = place == write_place::document;
  plan.one_save_at_a_time = place == write_place::settings;
  return user_files::write_to(t, data, size, plan);
}

write_result write_scratch_file(const own_folder &folder, const std::string &name, const void *data, size_t size) {
  if (folder.fd < 0) return folder.refused ? write_refused : write_no_temporary;
  struct stat st;
  mode_t mode = 0600;
  if (fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISREG(st.st_mode)) return write_refused;
    mode = st.st_mode & 0777;
  } else if (errno != ENOENT) {
    return write_refused;
  }
  user_files::write_plan plan;
  plan.clear_leftovers = true;
  return user_files::write_in(folder.fd, name, mode, data, size, plan);
}

/*=== descriptors and folders ===*/

fd_holder::~fd_holder() {
  if (fd >= 0) close(fd);
}

own_folder::own_folder(own_folder &&other) noexcept : fd(other.fd), refused(other.refused) { other.fd = -1; }

own_folder::~own_folder() {
  if (fd >= 0) close(fd);
}
