// One run per user. Two runs of one user that both saved their files would
// each write what they hold over the other's edits; the saving rule
// (saving_rule.cpp) keeps every run's committed edits whatever happens
// here, and this lock keeps a second run from starting at all wherever a
// lock can be had.
//
// A run holds two flocks for as long as it lives: one on the file
// kalvento.lock of the settings folder, one on the folder itself. The kernel
// lets them go however the run ends (kill -9 too), so only a live run blocks
// the next, never a file that a dead one left. The file is never removed: a
// run that unlinked it at exit could leave the next two runs locking two
// different files. Either lock alone finds a live run:
// - on an NFS home the folder cannot be locked (the client emulates flock
//   with a whole-file write lock, which needs a descriptor open for
//   writing), but the file, opened for reading and writing, can;
// - where the file was deleted or replaced while a run lives (a backup
//   restored, the folder synced), or something else stood at its name when
//   that run started, the folder's lock still finds it.
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include "model/text.h"
#include "model/user_files_internal.h"

namespace {

constexpr const char *run_lock_name = "kalvento.lock";

// This run's locks, held until the process ends.
int lock_file_fd = -1, folder_fd = -1;

enum class lock_try { ours, held, unusable };

// An flock belongs to the open file description: a second open of the file
// is refused while the first holds it, in this process too. The descriptors
// are closed on exec, so that no program this run starts (a report editor
// or a browser that outlives it) keeps the lock after the run has ended.
lock_try try_lock(int fd) {
  if (fd < 0) return lock_try::unusable;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return lock_try::ours;
  const int error = errno;
  close(fd);
  return error == EWOULDBLOCK ? lock_try::held : lock_try::unusable;
}

// Only a regular file of that name is used, made when missing: no link is
// followed (nothing is made where it points), and a FIFO does not block the
// open.
int open_lock_file(const std::string &path) {
  const int fd = user_files::open_for_lock(AT_FDCWD, path.c_str(), O_CREAT);
  struct stat st;
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    return -1;
  }
  return fd;
}

bool names_it(const std::string &path, int fd) {
  struct stat at_name, locked;
  return lstat(path.c_str(), &at_name) == 0 && fstat(fd, &locked) == 0 && at_name.st_dev == locked.st_dev &&
         at_name.st_ino == locked.st_ino;
}

// The file's lock. A file locked just as another start replaced it (a run
// that removed it and made it anew) is no lock at all: the path must still
// name the file that was locked, or it is taken again.
lock_try lock_the_file(const std::string &folder) {
  const std::string path = folder + "/" + run_lock_name;
  for (int tries = 0; tries < 5; tries++) {
    const int fd = open_lock_file(path);
    const lock_try got = try_lock(fd);
    if (got != lock_try::ours) return got;
    if (names_it(path, fd)) {
      lock_file_fd = fd;
      return got;
    }
    close(fd);
  }
  return lock_try::unusable;
}

lock_try lock_the_folder(const std::string &folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const lock_try got = try_lock(fd);
  if (got == lock_try::ours) folder_fd = fd;
  return got;
}

void let_go() {
  if (lock_file_fd >= 0) close(lock_file_fd);
  if (folder_fd >= 0) close(folder_fd);
  lock_file_fd = folder_fd = -1;
}

}   // namespace

namespace user_files {

int open_for_lock(int folder, const char *name, int flags) {
  flags |= O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = openat(folder, name, O_RDWR | flags, 0600);
  if (fd >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM)) return fd;
  return openat(folder, name, O_RDONLY | flags, 0600);
}

// When no lock can be had at all, the run goes on as if it held one, after a
// console line: a user is never kept from the calendar by a lock, and the
// saving rule keeps the data safe.
bool lock_settings_folder(const std::string &folder) {
  let_go();   // the locks of a test's earlier home
  const lock_try file = lock_the_file(folder);
  const lock_try dir = file == lock_try::held ? lock_try::held : lock_the_folder(folder);
  if (file == lock_try::held || dir == lock_try::held) {
    let_go();   // this run ends: what it took is not kept from the one that holds the folder
    return false;
  }
  if (file == lock_try::unusable && dir == lock_try::unusable)
    console_error("Δεν είναι δυνατό το κλείδωμα του φακέλλου .KALV_SETTINGS μέσα στο %s ! Συνέχεια χωρίς κλείδωμα..\n",
                  console_path(user_path).c_str());
  return true;
}

}   // namespace user_files
