// Temporary files beside the file a save writes: their names, making one
// that stays locked while it is written, the renames that replace nothing,
// and the one a quit signal removes.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include "model/user_files_internal.h"

namespace user_files {

/*=== names ===*/

size_t whole_letters_within(const std::string &name, size_t room) {
  size_t keep = std::min(name.size(), room);
  if (keep < name.size())
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) keep--;
  return keep;
}

std::string temporary_stem(const std::string &name) {
  const size_t room = NAME_MAX - 1 - strlen(temporary_mark) - temporary_letters_count;
  return "." + name.substr(0, whole_letters_within(name, room)) + temporary_mark;
}

// Without the kernel's random bytes (early at boot) the clock and the
// process stand in: a name that is taken only costs another try.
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

/*=== making one ===*/

// The file is locked the moment it is made. A cleaner of another run that
// took it away between its making and its lock (it looked unlocked) leaves
// a file without a name: -1 then, with errno EAGAIN, so it is made anew.
int make_locked(int folder, const char *name) {
  const int fd = openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  flock(fd, LOCK_EX);   // where no lock can be had, the file's age tells the cleaners instead
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
  close(fd);
  errno = EAGAIN;
  return -1;
}

int make_temporary(int folder, const std::string &stem, std::string &temp) {
  for (int tries = 0; tries < 100; tries++) {
    temp = stem + temporary_letters_drawn();
    const int fd = make_locked(folder, temp.c_str());
    if (fd >= 0) return fd;
    if (errno != EEXIST && errno != EAGAIN) return -1;
  }
  return -1;
}

/*=== renames that replace nothing ===*/

namespace {

// Removes `from` once `to` names its file too. NFS may have removed it
// though the reply was lost: the retry then answers ENOENT.
int drop_old_name(int folder, const char *from) { return unlinkat(folder, from, 0) == 0 || errno == ENOENT ? 0 : -1; }

}   // namespace

int rename_noreplace(int folder, const char *from, const char *to) {
  if (renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return -1;
  struct stat ours, there;
  if (linkat(folder, from, folder, to, 0) != 0) {
    const int error = errno;
    if (error == EEXIST && fstatat(folder, from, &ours, AT_SYMLINK_NOFOLLOW) == 0 &&
        fstatat(folder, to, &there, AT_SYMLINK_NOFOLLOW) == 0 && same_file(ours, there))
      return drop_old_name(folder, from);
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
  return drop_old_name(folder, from);
}

// The rename must be one step: a link and an unlink by name (NFS) could
// remove what another run put at `name` between the two. Where the file
// system refuses RENAME_NOREPLACE, a plain rename to a freshly drawn name,
// which nobody else's file has as good as surely.
bool move_to_own_name(int folder, const char *name, const std::string &stem, std::string &own) {
  for (int tries = 0; tries < 100; tries++) {
    own = stem + temporary_letters_drawn();
    if (renameat2(folder, name, folder, own.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    return renameat(folder, name, folder, own.c_str()) == 0;
  }
  return false;
}

bool same_file(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

long changed_ms_ago(const struct stat &st) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return (now.tv_sec - st.st_mtim.tv_sec) * 1000 + (now.tv_nsec - st.st_mtim.tv_nsec) / 1000000;
}

/*=== the temporary file in hand, and the quit signals ===*/

namespace {

constexpr int quit_signals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary file in hand: its folder's descriptor (-1: none) and its
// name. The handler may run on any thread, where the holding thread's
// block does not reach: the name is written whole before the descriptor
// says it is there, and the descriptor is taken back before the name is
// written again.
std::atomic<int> in_hand_folder{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read inside a signal handler");
char in_hand_name[NAME_MAX + 1];

// Only calls that are safe in a handler: the file goes, then the signal's
// default action ends the process, as the signal would have without us.
// The raised signal is held while the handler runs (as are the other quit
// signals): it comes as the handler returns.
void remove_and_end(int sig) {
  const int folder = in_hand_folder.load();
  if (folder >= 0) unlinkat(folder, in_hand_name, 0);
  signal(sig, SIG_DFL);
  raise(sig);
}

sigset_t quit_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : quit_signals) sigaddset(&set, sig);
  return set;
}

}   // namespace

quit_signals_held::quit_signals_held() {
  const sigset_t set = quit_signal_set();
  pthread_sigmask(SIG_BLOCK, &set, &before);
}

quit_signals_held::~quit_signals_held() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }

void hand_over_temporary(int folder, const std::string &name) {
  if (name.size() > NAME_MAX) return;   // never: a temporary name fits in a folder
  in_hand_folder.store(-1);
  memcpy(in_hand_name, name.c_str(), name.size() + 1);
  in_hand_folder.store(folder);
}

void let_go_of_temporary() { in_hand_folder.store(-1); }

}   // namespace user_files

void remove_temporary_at_quit_signals() {
  struct sigaction action = {};
  action.sa_handler = user_files::remove_and_end;
  action.sa_mask = user_files::quit_signal_set();
  for (const int sig : user_files::quit_signals) {
    struct sigaction now = {};
    if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;   // nohup's stays
    sigaction(sig, &action, nullptr);
  }
}
