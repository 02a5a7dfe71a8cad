/* flock as the Linux NFS client gives it, preloaded into the program by the
 * lock tests (program/lib.sh, lock_as_on_nfs). The client emulates flock
 * with a whole-file fcntl lock, and an exclusive one is a write lock, which
 * needs a descriptor open for writing: on one open for reading alone (as a
 * folder's always is) the call fails with EBADF. Every other call is the
 * real flock's.
 *
 * With NFS_FLOCK_REPLACE_FIRST set, the first file this process locks
 * exclusively is replaced at its name just before the lock is taken, as a
 * backup restored at that moment would: the lock then holds a file that no
 * name reaches any more.
 *
 * With NFS_FLOCK_REFUSE_ALL set, every flock fails with ENOLCK, as on a home
 * whose server keeps no locks (mounted "nolock" with no local locks): no
 * lock keeps two runs of one user apart.
 *
 * renameat2 takes no flags, as the client's rename: RENAME_NOREPLACE fails
 * with EINVAL.
 *
 * With NFS_RENAME_REPLY_LOST naming a file, the first renameat is made, and
 * then that file is renamed to the same name, as another program's save
 * right after it, and the call answers ENOENT: the client retried a rename
 * whose reply was lost, and the server found no file at the old name. The
 * file must be on the same disk, and the process may rename it.
 *
 * With NFS_CLOSE_FAILS set, fclose of standard output closes it and then
 * fails with EIO, as the client reports at the close a write that the
 * server refused after the data was taken (the C library's own close of
 * its streams at exit calls no fclose that a preload could stand in for). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

/* Returns 0 when fd is no regular file, which is then left alone. */
static int replace_at_its_name(int fd) {
  char link[64], path[PATH_MAX], fresh[PATH_MAX + 8];
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 1;
  path[n] = '\0';
  snprintf(fresh, sizeof fresh, "%s.fresh", path);
  const int made = open(fresh, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (made < 0) return 1;
  close(made);
  if (rename(fresh, path) != 0) unlink(fresh);
  return 1;
}

int flock(int fd, int operation) {
  static int (*real_flock)(int, int);
  static int replaced;
  if (getenv("NFS_FLOCK_REFUSE_ALL")) {
    errno = ENOLCK;
    return -1;
  }
  if (operation & LOCK_EX) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1 && (flags & O_ACCMODE) == O_RDONLY) {
      errno = EBADF;
      return -1;
    }
    if (!replaced && getenv("NFS_FLOCK_REPLACE_FIRST")) replaced = replace_at_its_name(fd);
  }
  if (!real_flock) real_flock = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
  if (!real_flock) {
    errno = ENOSYS;
    return -1;
  }
  return real_flock(fd, operation);
}

int renameat2(int old_folder, const char *old_name, int new_folder, const char *new_name, unsigned int flags) {
  static int (*real_renameat2)(int, const char *, int, const char *, unsigned int);
  if (flags) {
    errno = EINVAL;
    return -1;
  }
  if (!real_renameat2)
    real_renameat2 = (int (*)(int, const char *, int, const char *, unsigned int))dlsym(RTLD_NEXT, "renameat2");
  if (!real_renameat2) {
    errno = ENOSYS;
    return -1;
  }
  return real_renameat2(old_folder, old_name, new_folder, new_name, flags);
}

int renameat(int old_folder, const char *old_name, int new_folder, const char *new_name) {
  static int (*real_renameat)(int, const char *, int, const char *);
  static int lost;
  if (!real_renameat) real_renameat = (int (*)(int, const char *, int, const char *))dlsym(RTLD_NEXT, "renameat");
  if (!real_renameat) {
    errno = ENOSYS;
    return -1;
  }
  const int done = real_renameat(old_folder, old_name, new_folder, new_name);
  const char *other = getenv("NFS_RENAME_REPLY_LOST");
  if (done != 0 || lost || !other) return done;
  lost = 1;
  if (real_renameat(AT_FDCWD, other, new_folder, new_name) != 0) abort();
  errno = ENOENT;
  return -1;
}

int fclose(FILE *stream) {
  static int (*real_fclose)(FILE *);
  if (!real_fclose) real_fclose = (int (*)(FILE *))dlsym(RTLD_NEXT, "fclose");
  if (!real_fclose) {
    errno = ENOSYS;
    return EOF;
  }
  const int fails = stream == stdout && getenv("NFS_CLOSE_FAILS");
  const int done = real_fclose(stream);
  if (done != 0 || !fails) return done;
  errno = EIO;
  return EOF;
}
