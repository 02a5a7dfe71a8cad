// Pipe runner: starts an outside program with an argument list (never
// through a shell) and hands back a stream on its standard output, or runs
// it to its end, which a quit signal brings about at once.
#include "dialogs/dialogs.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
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

// How a child starts: where its standard output and error go (-1: ours),
// and whether it leads a process group of its own, which a quit ends
// whole (run_program's programs).
struct child_setup {
  int out = -1;
  int err = -1;
  bool own_group = false;
};

// Makes fd the child's descriptor target (dup2 clears close-on-exec on it).
void put_on(int fd, int target) {
  if (fd < 0 || fd == target) return;
  dup2(fd, target);
  close(fd);
}

// Forks and runs path with argv in the child environment, set up as given.
// This is the one place where outside programs start. A child in a group of
// its own reads /dev/null: reading our terminal from a group that is not
// the terminal's would stop it (SIGTTIN), and we would wait for it for ever.
// Detached, the child only starts the program as a grandchild and ends at
// once; it is reaped here, and the program, adopted by init, never stays a
// zombie of ours. A failed exec writes its errno into a close-on-exec pipe,
// which a successful exec closes, so the parent knows at once whether the
// program runs. Result: the child's id (already reaped when detached), or -1
// with errno set: *not_run tells a program that could not be started (its
// child reaped) from no pipe or process at all.
pid_t fork_exec(const char *path, const char *const argv[], child_setup setup, bool detached, bool *not_run) {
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
      // The program ignores SIGPIPE (a write to the X server after its end
      // fails rather than ending it), and an ignored signal stays ignored
      // across exec: the child gets the default back, as programs expect.
      signal(SIGPIPE, SIG_DFL);
      put_on(setup.out, STDOUT_FILENO);
      put_on(setup.err, STDERR_FILENO);
      if (setup.own_group) {
        setpgid(0, 0);
        put_on(open("/dev/null", O_RDONLY), STDIN_FILENO);
      }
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
  pid_t pid = fork_exec(argv[0], argv, {.out = fds[1]}, false, &not_run);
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

// How long a program that a quit ends has between SIGTERM and SIGKILL.
constexpr Uint64 quit_grace_ms = 1000;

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

// A running program, watched in one poll: its two streams, its end (a
// pidfd, readable once it has ended; -1 on a kernel without it, where the
// streams' ends alone end the reading) and the quit signals' pipe (-1 while
// they are not caught; never closed here, it is the graphics library's).
enum watched_kind { watched_out, watched_err, watched_end, watched_quit, watched_count };

struct running_program {
  pid_t pid;
  pollfd watched[watched_count];
  bool errors_cut = false;
  Uint64 kill_at = 0;   // on the program's clock, once a quit has ended it; 0: none due (or sent)

  bool reading() const { return watched[watched_out].fd >= 0 || watched[watched_err].fd >= 0; }
  // Takes what waits on stream i into the run; false at its end.
  bool take(int i, program_run &run) {
    return i == watched_out ? take_from(watched[i].fd, run.output, run_output_limit, &run.output_cut, false)
                            : take_from(watched[i].fd, run.errors, run_output_limit, &errors_cut, true);
  }
  void stop_reading(int i) {
    close(watched[i].fd);
    watched[i].fd = -1;
  }
  // The program's group: the program and what it started that stayed in its
  // group. Signalling it is safe until the program is reaped: the group's id
  // is the program's own process id, which no other process or group can
  // take before then, so nothing else of the user's is reached.
  void signal_group(int sig) const { kill(-pid, sig); }
  // The poll's limit: none until a quit has started the grace.
  int poll_limit() const {
    if (kill_at == 0) return -1;
    const Uint64 now = bgi_ticks();
    return now >= kill_at ? 0 : static_cast<int>(kill_at - now);
  }
};

// A quit came while the program ran: the quit is queued for the event waits,
// and the program is ended as its cancel would end it, with what it started
// in its group: SIGTERM now, SIGKILL if it has not ended by kill_at.
void end_for_quit(running_program &p, program_run &run) {
  bgi_quit_waiting();
  run.quit = true;
  p.watched[watched_quit].fd = -1;   // what comes later stays for the event waits
  p.signal_group(SIGTERM);
  p.kill_at = bgi_ticks() + quit_grace_ms;
}

// Reads both streams as they come until the program ends, so that a program
// that fills one while we wait on the other never blocks. Once it has ended,
// what is left in them is read and the rest is not waited for: a helper it
// started in the background (a desktop bus, say) may hold them open. The
// quit signals are watched through their pipe alone: a signal that comes
// just before the poll still wakes it.
void read_until_end(running_program &p, program_run &run) {
  while (p.reading() || p.watched[watched_end].fd >= 0) {
    const int n = poll(p.watched, watched_count, p.poll_limit());
    if (n < 0 && errno != EINTR) break;
    if (p.kill_at != 0 && (n == 0 || bgi_ticks() >= p.kill_at)) {
      p.signal_group(SIGKILL);
      p.kill_at = 0;
    }
    if (n <= 0) continue;
    if (p.watched[watched_quit].revents & POLLIN) end_for_quit(p, run);
    if (p.watched[watched_end].revents & POLLIN) {
      for (int i : {watched_out, watched_err}) {
        if (p.watched[i].fd < 0) continue;
        fcntl(p.watched[i].fd, F_SETFL, O_NONBLOCK);
        while (p.take(i, run)) {
        }
        p.stop_reading(i);
      }
      break;
    }
    for (int i : {watched_out, watched_err})
      if (p.watched[i].fd >= 0 && (p.watched[i].revents & (POLLIN | POLLHUP | POLLERR)) && !p.take(i, run))
        p.stop_reading(i);
  }
  for (int i : {watched_out, watched_err, watched_end})
    if (p.watched[i].fd >= 0) close(p.watched[i].fd);
}

}   // namespace

program_run run_program(const char *const argv[]) {
  program_run run;
  // A quit that waits already (it came as the program was asked for) starts
  // nothing: the program would only be ended again.
  if (bgi_quit_waiting()) {
    run.quit = true;
    return run;
  }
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
  const pid_t pid = fork_exec(argv[0], argv, {.out = out[1], .err = err[1], .own_group = true}, false, &not_run);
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
  const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  running_program p = {
      pid, {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {ended, POLLIN, 0}, {bgi_quit_signal_fd(), POLLIN, 0}}};
  read_until_end(p, run);
  // What it started that outlived it in its group goes too.
  if (run.quit) p.signal_group(SIGKILL);
  run.started = true;
  while (waitpid(pid, &run.status, 0) < 0) {
    if (errno != EINTR) {
      run.status = -1;
      break;
    }
  }
  return run;
}
