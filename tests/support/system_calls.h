// Stand-ins for the system calls with which the program puts its files in
// place: a test executable that uses them takes every call of these
// functions (the program's and its libraries') and passes it on to the C
// library, unless a test has put a stand-in of its own in its place: a disk
// that makes no new file, or fails to sync or rename, a program killed at
// that moment, a file system that refuses RENAME_NOREPLACE, hard links or
// every lock, an NFS reply lost after the server made the change, another
// run's save done at a chosen moment. The stand-ins live as long as the
// test's `system_call_scope`.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

namespace th {

struct system_call_stand_ins {
  std::function<int(int folder, const char *name, int flags, mode_t mode)> openat;
  std::function<int(int fd)> fsync;
  std::function<int(int fd, int operation)> flock;
  std::function<int(int from_folder, const char *from, int to_folder, const char *to)> renameat;
  std::function<int(int from_folder, const char *from, int to_folder, const char *to, unsigned flags)> renameat2;
  std::function<int(int from_folder, const char *from, int to_folder, const char *to, int flags)> linkat;
  std::function<int(int folder, const char *name, int flags)> unlinkat;
};
extern system_call_stand_ins stand_in;

// The C library's own calls.
int real_openat(int folder, const char *name, int flags, mode_t mode);
int real_fsync(int fd);
int real_flock(int fd, int operation);
int real_renameat(int from_folder, const char *from, int to_folder, const char *to);
int real_renameat2(int from_folder, const char *from, int to_folder, const char *to, unsigned flags);
int real_linkat(int from_folder, const char *from, int to_folder, const char *to, int flags);
int real_unlinkat(int folder, const char *name, int flags);

// Every stand-in set in its scope is gone when the scope ends.
struct system_call_scope {
  system_call_scope() = default;
  ~system_call_scope() { stand_in = {}; }
  system_call_scope(const system_call_scope &) = delete;
  system_call_scope &operator=(const system_call_scope &) = delete;
};

// Stand-ins for the common cases.
int no_lock_at_all(int fd, int operation);   // flock as where no lock can be had: ENOLCK
// renameat2 as the NFS client gives it: any flag fails with EINVAL.
int no_noreplace(int from_folder, const char *from, int to_folder, const char *to, unsigned flags);
// renameat2 on a failing disk: a rename with a flag (one that must replace
// nothing: a new name claimed) fails with EIO.
int failing_noreplace(int from_folder, const char *from, int to_folder, const char *to, unsigned flags);
[[noreturn]] void killed_here();   // the process ends at once, by SIGKILL, as a killed program
// renameat as NFS answers a rename that the server made though its reply
// was lost, while another run's save (another program) put its file at the
// name right after it: the next `times` renames to `name` (a name in its
// folder) are made, then a file that holds `other` is put there, and each
// answers ENOENT. `done` counts them.
void another_file_right_after_rename(const std::string &name, const std::string &other, int times, int &done);

}   // namespace th
