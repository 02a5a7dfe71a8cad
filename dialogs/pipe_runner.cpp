// Pipe runner: starts an outside program with an argument list (never
// through a shell) and hands back a stream on its standard output.
#include "dialogs/dialogs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "model/program.h"

namespace {

/*=== open streams and their children ===*/

// pid -1: the program could not be started; status then holds the exit
// status a shell gives such a command (127).
struct piped_child {
  FILE *stream;
  pid_t pid;
  int status;
};
std::vector<piped_child> open_children;
constexpr int not_started_status = 127 << 8;

// Waits for child pid to end, through interrupted waits; its status is not wanted.
void reap(pid_t pid) {
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void report_pipe_failure() {
  perror("popen error");
  if (bgi_window()) information(0, keyb_gr ? "Αποτυχία κλήσης εφαρμογής!" : "Application call failure !", nullptr);
}

}   // namespace

/*=== spawning ===*/

namespace {

// Whether a locale taken from the environment (LC_ALL, LC_*, LANG) exists
// and writes UTF-8; the program's own locale is left as it is.
bool environment_locale_is_utf8() {
  const locale_t taken = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
  if (taken == static_cast<locale_t>(nullptr)) return false;
  const bool utf8 = strcmp(nl_langinfo_l(CODESET, taken), "UTF-8") == 0;
  freelocale(taken);
  return utf8;
}

// The environment an outside program starts with: ours, unless our locale
// could not be set from it or is not UTF-8. A dialog's title and folder
// are UTF-8, and a toolkit that falls back to the C locale refuses them
// ("Invalid byte sequence in conversion input") and shows nothing; such a
// child gets LC_ALL=C.UTF-8 instead. A working locale is kept, so the
// dialog speaks Greek on a Greek desktop.
struct child_environment {
  std::vector<std::string> entries;
  std::vector<char *> envp;   // NULL-ended pointers into entries
};

child_environment make_child_environment() {
  child_environment env;
  const bool keep = environment_locale_is_utf8();
  for (char **e = environ; *e; e++)
    if (keep || strncmp(*e, "LC_ALL=", 7) != 0) env.entries.emplace_back(*e);
  if (!keep) env.entries.emplace_back("LC_ALL=C.UTF-8");
  for (std::string &entry : env.entries) env.envp.push_back(entry.data());
  env.envp.push_back(nullptr);
  return env;
}

// Where a child's standard output and error go; -1: ours.
struct child_streams {
  int out = -1;
  int err = -1;
};

// Makes fd the child's descriptor target (dup2 clears close-on-exec on it).
void put_on(int fd, int target) {
  if (fd < 0 || fd == target) return;
  dup2(fd, target);
  close(fd);
}

// Forks and runs path with argv in the child environment, with its
// streams where given. This is the one place where outside programs start.
// Detached, the child only starts the program as a grandchild and ends at
// once; it is reaped here, and the program, adopted by init, never stays a
// zombie of ours. A failed exec writes its errno into a close-on-exec pipe,
// which a successful exec closes, so the parent knows at once whether the
// program runs. Result: the child's id (already reaped when detached), or -1
// with errno set: *not_run tells a program that could not be started (its
// child reaped) from no pipe or process at all.
pid_t fork_exec(const char *path, const char *const argv[], child_streams streams, bool detached, bool *not_run) {
  *not_run = false;
  // Made before the fork: the child may only call what is safe there.
  child_environment env = make_child_environment();
  int err[2];
  if (pipe2(err, O_CLOEXEC) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) {
    int e = errno;
    close(err[0]);
    close(err[1]);
    errno = e;
    return -1;
  }
  if (pid == 0) {
    close(err[0]);
    // Detached: a grandchild that cannot be forked reports like a failed exec.
    const pid_t grandchild = detached ? fork() : 0;
    if (grandchild > 0) _exit(0);
    if (grandchild == 0) {
      put_on(streams.out, STDOUT_FILENO);
      put_on(streams.err, STDERR_FILENO);
      execve(path, const_cast<char *const *>(argv), env.envp.data());
    }
    int e = errno;
    ssize_t ignored = write(err[1], &e, sizeof e);
    (void)ignored;
    _exit(127);
  }
  close(err[1]);
  if (detached) reap(pid);
  int child_errno = 0;
  ssize_t n;
  do n = read(err[0], &child_errno, sizeof child_errno);
  while (n < 0 && errno == EINTR);
  close(err[0]);
  if (n == static_cast<ssize_t>(sizeof child_errno)) {
    if (!detached) reap(pid);
    *not_run = true;
    errno = child_errno;
    return -1;
  }
  return pid;
}

}   // namespace

int start_detached(const char *path, const char *const argv[]) {
  bool not_run = false;
  if (fork_exec(path, argv, {}, true, &not_run) >= 0) return 1;
  return not_run ? 0 : -1;
}

/*=== pipes ===*/

namespace {

// A program that cannot be started gives, as a command run by the shell
// would, its reason on standard error and an empty stream whose close
// reports exit status 127.
FILE *open_pipe(const char *const argv[]) {
  fflush(stdout);   // our console lines come before anything the program writes
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    report_pipe_failure();
    return nullptr;
  }
  // The write end stays open in the child only as its standard output.
  bool not_run = false;
  pid_t pid = fork_exec(argv[0], argv, {fds[1], -1}, false, &not_run);
  int e = errno;
  close(fds[1]);
  if (pid < 0 && not_run) {
    fprintf(stderr, "%s: %s\n", argv[0], strerror(e));
    if (FILE *stream = fdopen(fds[0], "r")) {
      open_children.push_back({stream, -1, not_started_status});
      return stream;
    }
    e = errno;
  }
  if (pid < 0) {
    close(fds[0]);
    errno = e;
    report_pipe_failure();
    return nullptr;
  }
  FILE *stream = fdopen(fds[0], "r");
  if (!stream) {
    e = errno;
    close(fds[0]);
    reap(pid);
    errno = e;
    report_pipe_failure();
    return nullptr;
  }
  open_children.push_back({stream, pid, 0});
  return stream;
}

}   // namespace

FILE *read_pipe(const char *command) {
  std::vector<std::string> words;
  std::string word;
  for (const char *p = command;; p++) {
    if (*p == ' ' || *p == 0) {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*p == 0) break;
    } else {
      word += *p;
    }
  }
  if (words.empty()) {
    errno = ENOENT;
    report_pipe_failure();
    return nullptr;
  }
  std::vector<const char *> argv;
  for (const std::string &w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  return open_pipe(argv.data());
}

int close_pipe(FILE *stream) {
  bool known = false;
  pid_t pid = -1;
  int status = -1;
  for (auto it = open_children.begin(); it != open_children.end(); ++it) {
    if (it->stream != stream) continue;
    known = true;
    pid = it->pid;
    status = it->status;
    open_children.erase(it);
    break;
  }
  fclose(stream);
  if (!known || pid < 0) return status;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

/*=== programs run to their end ===*/

namespace {

// Appends what is waiting on fd to kept (at most limit bytes in all; cut
// is set when more came); false at the end of the stream.
bool take_from(int fd, std::string &kept, size_t limit, bool *cut, bool pass_to_stderr) {
  char buf[4096];
  ssize_t n;
  do n = read(fd, buf, sizeof buf);
  while (n < 0 && errno == EINTR);
  if (n <= 0) return false;
  if (pass_to_stderr) {
    ssize_t ignored = write(STDERR_FILENO, buf, static_cast<size_t>(n));
    (void)ignored;
  }
  const size_t room = limit - std::min(limit, kept.size());
  kept.append(buf, std::min(room, static_cast<size_t>(n)));
  if (static_cast<size_t>(n) > room) *cut = true;
  return true;
}

}   // namespace

program_run run_program(const char *const argv[]) {
  program_run run;
  fflush(stdout);   // our console lines come before anything the program writes
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    report_pipe_failure();
    return run;
  }
  if (pipe2(err, O_CLOEXEC) != 0) {
    const int e = errno;
    close(out[0]);
    close(out[1]);
    errno = e;
    report_pipe_failure();
    return run;
  }
  bool not_run = false;
  const pid_t pid = fork_exec(argv[0], argv, {out[1], err[1]}, false, &not_run);
  const int e = errno;
  close(out[1]);
  close(err[1]);
  if (pid < 0) {
    close(out[0]);
    close(err[0]);
    errno = e;
    if (!not_run) {
      report_pipe_failure();
      return run;
    }
    // As a shell tells it: the reason, and exit status 127.
    run.started = true;
    run.status = not_started_status;
    run.errors = std::string(argv[0]) + ": " + strerror(e) + "\n";
    fputs(run.errors.c_str(), stderr);
    return run;
  }
  // Both streams are read as they come, so that a program that fills one
  // while we wait on the other never blocks. Once the program has ended,
  // what is left in them is read and the rest is not waited for: a helper
  // it started in the background (a desktop bus, say) may hold them open.
  bool errors_cut = false;
  // Readable once the program has ended; -1 on a kernel without it (then
  // the streams' ends alone end the reading).
  const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  pollfd watched[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {ended, POLLIN, 0}};
  auto take = [&](int i) {
    return i == 0 ? take_from(watched[0].fd, run.output, run_output_limit, &run.output_cut, false)
                  : take_from(watched[1].fd, run.errors, run_output_limit, &errors_cut, true);
  };
  auto stop_reading = [&](int i) {
    close(watched[i].fd);
    watched[i].fd = -1;
  };
  while (watched[0].fd >= 0 || watched[1].fd >= 0) {
    if (poll(watched, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (watched[2].fd >= 0 && (watched[2].revents & POLLIN)) {
      for (int i = 0; i < 2; i++) {
        if (watched[i].fd < 0) continue;
        fcntl(watched[i].fd, F_SETFL, O_NONBLOCK);
        while (take(i)) {
        }
        stop_reading(i);
      }
      break;
    }
    for (int i = 0; i < 2; i++)
      if (watched[i].fd >= 0 && (watched[i].revents & (POLLIN | POLLHUP | POLLERR)) && !take(i)) stop_reading(i);
  }
  for (pollfd &p : watched)
    if (p.fd >= 0) close(p.fd);
  run.started = true;
  while (waitpid(pid, &run.status, 0) < 0) {
    if (errno != EINTR) {
      run.status = -1;
      break;
    }
  }
  return run;
}
