// Writes of a file stopped part-way, as a failing disk stops them or as a
// program killed at that moment leaves the disk: for the tests of whatever
// writes through the safe writer (a temporary file beside the target,
// written, synced and renamed over it).
#pragma once

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "support/system_calls.h"

namespace th {

// The steps of a write at which a test stops it.
enum class write_step { open, write, sync, rename };

// The temporary file beside the file a write puts in place, by its name or
// by a descriptor open on it.
inline bool names_temporary(const char *name) { return strstr(name, ".kalv-tmp-") != nullptr; }
inline bool on_temporary(int fd) {
  char name[PATH_MAX] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  return readlink(link.c_str(), name, sizeof name - 1) > 0 && names_temporary(name);
}

// A stopped call: it fails as a failing disk's does, or the process dies in
// it as a killed program does.
inline int stopped_call(bool killed) {
  if (killed) killed_here();
  errno = EIO;
  return -1;
}

// A scope in which no file grows past `bytes`: the write that would pass it
// fails (EFBIG), a full disk; or, `killed`, with SIGXFSZ at its default the
// kernel kills the process in it.
struct file_size_limit {
  rlimit saved{};
  void (*saved_handler)(int);
  explicit file_size_limit(rlim_t bytes, bool killed = false)
      : saved_handler(signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit r = saved;
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~file_size_limit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, saved_handler);
  }
  file_size_limit(const file_size_limit &) = delete;
  file_size_limit &operator=(const file_size_limit &) = delete;
};

// What stops a write of `size` bytes at its step while it is held: no
// temporary file can be made (the disk makes no new file there), the disk is full after half the data, or the
// temporary file's sync or rename fails (or kills the process). Only the
// temporary file's calls are stopped: the folder's sync and other files'
// renames go on.
inline std::shared_ptr<void> stop_at(write_step step, bool killed, size_t size) {
  switch (step) {
    case write_step::open: {
      auto calls = std::make_shared<system_call_scope>();
      stand_in.openat = [](int folder, const char *name, int flags, mode_t mode) {
        if ((flags & O_CREAT) && names_temporary(name)) {
          errno = EROFS;
          return -1;
        }
        return real_openat(folder, name, flags, mode);
      };
      return calls;
    }
    case write_step::write: return std::make_shared<file_size_limit>(size / 2, killed);
    case write_step::sync: {
      auto calls = std::make_shared<system_call_scope>();
      stand_in.fsync = [killed](int fd) { return on_temporary(fd) ? stopped_call(killed) : real_fsync(fd); };
      return calls;
    }
    case write_step::rename: {
      auto calls = std::make_shared<system_call_scope>();
      stand_in.renameat = [killed](int from_folder, const char *from, int to_folder, const char *to) {
        return names_temporary(from) ? stopped_call(killed) : real_renameat(from_folder, from, to_folder, to);
      };
      return calls;
    }
  }
  return nullptr;
}

// Every way a write of `size` bytes is stopped: each step failing, and the
// program killed in the write, the sync and the rename, with the bytes of
// the temporary file that the kill leaves.
struct write_stop {
  const char *what;
  write_step step;
  bool killed;
  size_t left;
};
inline std::vector<write_stop> every_stop(size_t size) {
  return {
      {"no temporary file", write_step::open, false, 0},
      {"write fails", write_step::write, false, 0},
      {"sync fails", write_step::sync, false, 0},
      {"rename fails", write_step::rename, false, 0},
      {"killed in write", write_step::write, true, size / 2},
      {"killed in sync", write_step::sync, true, size},
      {"killed in rename", write_step::rename, true, size},
  };
}

// Runs `run` in a child of this process, which is to be killed in it (its
// stop set by `run`); true when it died by a signal. What it left is on the
// disk.
inline bool killed_in_child(const std::function<void()> &run) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit no_core = {0, 0};   // SIGXFSZ dumps core by default
    setrlimit(RLIMIT_CORE, &no_core);
    run();
    _exit(0);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}

}   // namespace th
