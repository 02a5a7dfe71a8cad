// The executable's definitions of the calls stand in for the C library's:
// each goes to the test's stand-in when one is set, else to the next
// definition (the C library's), found once.
#include "support/system_calls.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace th {

system_call_stand_ins stand_in;

namespace {

// RTLD_NEXT searches the libraries after this executable, which skips the definitions at the end
// of this file; an ordinary lookup could find those, and each wrapper would then call itself
// without end. The pointer is passed by reference so that the caller's static keeps it and dlsym
// runs once per function.
template <typename F>
F *next_definition(F *&found, const char *name) {
  if (!found) found = reinterpret_cast<F *>(dlsym(RTLD_NEXT, name));
  return found;
}

}   // namespace

int real_openat(int folder, const char *name, int flags, mode_t mode) {
  static int (*f)(int, const char *, int, ...);
  // The mode can be passed every time: the C library reads it only when the flags may create a
  // file.
  return next_definition(f, "openat")(folder, name, flags, mode);
}
int real_fsync(int fd) {
  static int (*f)(int);
  return next_definition(f, "fsync")(fd);
}
int real_flock(int fd, int operation) {
  static int (*f)(int, int);
  return next_definition(f, "flock")(fd, operation);
}
int real_renameat(int from_folder, const char *from, int to_folder, const char *to) {
  static int (*f)(int, const char *, int, const char *);
  return next_definition(f, "renameat")(from_folder, from, to_folder, to);
}
int real_renameat2(int from_folder, const char *from, int to_folder, const char *to, unsigned flags) {
  static int (*f)(int, const char *, int, const char *, unsigned);
  return next_definition(f, "renameat2")(from_folder, from, to_folder, to, flags);
}
int real_linkat(int from_folder, const char *from, int to_folder, const char *to, int flags) {
  static int (*f)(int, const char *, int, const char *, int);
  return next_definition(f, "linkat")(from_folder, from, to_folder, to, flags);
}

int real_unlinkat(int folder, const char *name, int flags) {
  static int (*f)(int, const char *, int);
  return next_definition(f, "unlinkat")(folder, name, flags);
}

// Every operation fails, unlocking included, and the descriptor is left alone.
int no_lock_at_all(int, int) {
  errno = ENOLCK;
  return -1;
}

int no_noreplace(int from_folder, const char *from, int to_folder, const char *to, unsigned flags) {
  // Without flags this is a plain rename, which still goes through.
  if (flags) {
    errno = EINVAL;
    return -1;
  }
  return real_renameat2(from_folder, from, to_folder, to, flags);
}

int failing_noreplace(int from_folder, const char *from, int to_folder, const char *to, unsigned flags) {
  if (flags) {
    errno = EIO;
    return -1;
  }
  return real_renameat2(from_folder, from, to_folder, to, flags);
}

void another_file_right_after_rename(const std::string &name, const std::string &other, int times, int &done) {
  done = 0;
  stand_in.renameat = [name, other, times, &done](int from_folder, const char *from, int to_folder, const char *to) {
    // A rename that really fails keeps its own errno and is not counted.
    if (real_renameat(from_folder, from, to_folder, to) != 0) return -1;
    // With times = 1, the first rename to `name` is counted and answers ENOENT; the second finds
    // done == 1 and reports plain success.
    if (done == times || name != to) return 0;
    done++;
    const char *others = "another run's save";
    const int fd = real_openat(to_folder, others, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || write(fd, other.data(), other.size()) != static_cast<ssize_t>(other.size()) || close(fd) != 0 ||
        real_renameat(to_folder, others, to_folder, to) != 0)
      abort();
    // Set last, because the calls above may change errno.
    errno = ENOENT;
    return -1;
  };
}

void killed_here() {
  raise(SIGKILL);
  // SIGKILL cannot be caught, so this line only backs the noreturn promise; 137 is 128 + 9, the
  // shell's status for that signal.
  _exit(137);
}

}   // namespace th

extern "C" {

// The mode is there only when a file may be made.
int openat(int folder, const char *name, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list more;
    va_start(more, flags);
    mode = va_arg(more, mode_t);
    va_end(more);
  }
  return th::stand_in.openat ? th::stand_in.openat(folder, name, flags, mode)
                             : th::real_openat(folder, name, flags, mode);
}
int fsync(int fd) { return th::stand_in.fsync ? th::stand_in.fsync(fd) : th::real_fsync(fd); }
int flock(int fd, int operation) {
  return th::stand_in.flock ? th::stand_in.flock(fd, operation) : th::real_flock(fd, operation);
}
int renameat(int from_folder, const char *from, int to_folder, const char *to) {
  return th::stand_in.renameat ? th::stand_in.renameat(from_folder, from, to_folder, to)
                               : th::real_renameat(from_folder, from, to_folder, to);
}
int renameat2(int from_folder, const char *from, int to_folder, const char *to, unsigned flags) {
  return th::stand_in.renameat2 ? th::stand_in.renameat2(from_folder, from, to_folder, to, flags)
                                : th::real_renameat2(from_folder, from, to_folder, to, flags);
}
int linkat(int from_folder, const char *from, int to_folder, const char *to, int flags) {
  return th::stand_in.linkat ? th::stand_in.linkat(from_folder, from, to_folder, to, flags)
                             : th::real_linkat(from_folder, from, to_folder, to, flags);
}
int unlinkat(int folder, const char *name, int flags) {
  return th::stand_in.unlinkat ? th::stand_in.unlinkat(folder, name, flags) : th::real_unlinkat(folder, name, flags);
}
}
