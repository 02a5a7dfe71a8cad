/* flock as the Linux NFS client gives it, preloaded into the program by the
 * lock tests (program/lib.sh, lock_as_on_nfs). The client emulates flock
 * with a whole-file fcntl lock, and an exclusive one is a write lock, which
 * needs a descriptor open for writing: on one open for reading alone (as a
 * folder's always is) the call fails with EBADF. Every other call is the
 * real flock's. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>

int flock(int fd, int operation) {
  static int (*real_flock)(int, int);
  if (operation & LOCK_EX) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1 && (flags & O_ACCMODE) == O_RDONLY) {
      errno = EBADF;
      return -1;
    }
  }
  if (!real_flock) real_flock = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
  if (!real_flock) {
    errno = ENOSYS;
    return -1;
  }
  return real_flock(fd, operation);
}
