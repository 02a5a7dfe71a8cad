// Pipe runner: starts an outside program with an argument list (never
// through a shell) and hands back a stream on its standard output.
#include "dialogs/dialogs.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>
#include "model/program.h"

namespace {

/*=== open streams and their children ===*/

// pid -1: the program could not be started; status then holds the exit
// status a shell gives such a command (127).
struct piped_child { FILE *stream; pid_t pid; int status; };
std::vector<piped_child> open_children;
constexpr int not_started_status = 127 << 8;

// Waits for child pid to end, through interrupted waits; its status is not wanted.
void reap(pid_t pid) {
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
}

void report_pipe_failure() {
  perror("popen error");
  if (bgi_window())
    information(0, keyb_gr ? "Αποτυχία κλήσης εφαρμογής!" : "Application call failure !", nullptr);
}

}  // namespace

/*=== spawning ===*/

namespace {

// Forks and runs path with argv, standard output on stdout_fd (-1: ours).
// Detached, the child only starts the program as a grandchild and ends at
// once; it is reaped here, and the program, adopted by init, never stays a
// zombie of ours. A failed exec writes its errno into a close-on-exec pipe,
// which a successful exec closes, so the parent knows at once whether the
// program runs. Result: the child's id (already reaped when detached), or -1
// with errno set: *not_run tells a program that could not be started (its
// child reaped) from no pipe or process at all.
pid_t fork_exec(const char *path, const char *const argv[], int stdout_fd, bool detached, bool *not_run) {
  *not_run = false;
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
      if (stdout_fd >= 0 && stdout_fd != STDOUT_FILENO) {
        dup2(stdout_fd, STDOUT_FILENO);
        close(stdout_fd);
      }
      execv(path, const_cast<char *const *>(argv));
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

}  // namespace

int start_detached(const char *path, const char *const argv[]) {
  bool not_run = false;
  if (fork_exec(path, argv, -1, true, &not_run) >= 0) return 1;
  return not_run ? 0 : -1;
}

/*=== pipes ===*/

namespace {

// A program that cannot be started is a failure of the pipe when
// start_failure_fails; otherwise it gives, as a command run by the shell
// would, its reason on standard error and an empty stream whose close
// reports exit status 127.
FILE *open_pipe(const char *const argv[], bool start_failure_fails) {
  fflush(stdout);   // our console lines come before anything the program writes
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    report_pipe_failure();
    return nullptr;
  }
  // The write end stays open in the child only as its standard output
  // (dup2 clears close-on-exec on the copy).
  bool not_run = false;
  pid_t pid = fork_exec(argv[0], argv, fds[1], false, &not_run);
  int e = errno;
  close(fds[1]);
  if (pid < 0 && not_run && !start_failure_fails) {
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

}  // namespace

FILE *read_pipe_argv(const char *const argv[]) { return open_pipe(argv, true); }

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
  return open_pipe(argv.data(), false);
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
