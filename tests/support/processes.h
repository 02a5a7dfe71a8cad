// Test support for code that runs outside programs: a temporary folder that
// stands for the file-system root with fake programs in it (some logging
// their arguments), a check that no child process is left, and a scope in
// which no file descriptor can be opened.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace th {

// A temporary folder, removed with everything in it when the scope ends.
struct fake_root {
  std::filesystem::path root;
  fake_root() {
    char tmpl[] = "/tmp/kalv_root_XXXXXX";
    root = mkdtemp(tmpl);
  }
  ~fake_root() { std::filesystem::remove_all(root); }
  fake_root(const fake_root &) = delete;
  fake_root &operator=(const fake_root &) = delete;
  // A shell script at root + rel (rel begins with '/'); returns its full path.
  std::string program(const std::string &rel, const std::string &body = "exit 0", mode_t mode = 0755) const {
    std::filesystem::path p = root / rel.substr(1);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    chmod(p.c_str(), mode);
    return p.string();
  }
  // A script at root + rel that writes each argument on a line of root/log
  // (moved into place whole), then runs body; returns its full path.
  std::string logger(const std::string &rel, const std::string &body = "") const {
    const std::string log = (root / "log").string();
    return program(rel, "for a in \"$@\"; do printf '%s\\n' \"$a\" >> " + log + ".tmp; done; mv " + log + ".tmp " +
                            log + "\n" + body);
  }
  // The lines of root/log. A logger started beside us may still be running,
  // so this waits (up to wait_ms, woken by the file system) for the log.
  std::vector<std::string> log(int wait_ms = 3000) const {
    const int watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, root.c_str(), IN_MOVED_TO | IN_CREATE);
    while (!std::filesystem::exists(root / "log")) {
      pollfd p = {watch, POLLIN, 0};
      if (poll(&p, 1, wait_ms) <= 0) break;
      char changes[4096];
      if (read(watch, changes, sizeof changes) < 0) break;
    }
    close(watch);
    std::ifstream in(root / "log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// Every child of this process has been reaped.
inline bool no_children_left() { return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

// While it lives, the process can open no further file descriptor, so no
// pipe can be opened.
struct fd_exhaustion {
  rlimit saved{};
  fd_exhaustion() {
    getrlimit(RLIMIT_NOFILE, &saved);
    int lowest_free = open("/dev/null", O_RDONLY);
    close(lowest_free);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowest_free);
    setrlimit(RLIMIT_NOFILE, &tight);
  }
  ~fd_exhaustion() { setrlimit(RLIMIT_NOFILE, &saved); }
  fd_exhaustion(const fd_exhaustion &) = delete;
  fd_exhaustion &operator=(const fd_exhaustion &) = delete;
};

}   // namespace th
