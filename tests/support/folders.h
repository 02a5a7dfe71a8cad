// Test support for code that reads and writes the user's files: a home
// folder of the test's own, what a file holds, and a small disk that can be
// filled or made read-only.
#pragma once

#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "model/model.h"

namespace th {

// Whether a home folder starts with an empty settings folder (.KALV_SETTINGS)
// in it, or without one, as on a first start.
enum class settings_folder { made, none };
// Where a home folder is made: under /tmp, or in memory (/dev/shm where the
// machine has it) for tests that save, and sync, so many times that a busy
// disk would make them slow.
enum class home_place { tmp, memory };

// The home folder of a test: a new folder <name>.XXXXXX, or a folder named
// `login` in it (a login with a dot or a blank), which is user_path while
// the object lives; then the new folder is removed with everything in it,
// and user_path put back. Every test that needs a home makes it here. The
// user files' saves start afresh in it: no file that an earlier test's
// session kept (and saved beside) is taken for one of this home's.
class home_folder {
 public:
  explicit home_folder(const std::string &name = "kalv_home", const std::string &login = "",
                       settings_folder settings = settings_folder::made, home_place place = home_place::tmp)
      : saved_user_path_(user_path) {
    std::string tmpl = "/dev/shm/" + name + ".XXXXXX";
    if (place != home_place::memory || !mkdtemp(tmpl.data())) {
      tmpl = "/tmp/" + name + ".XXXXXX";
      if (!mkdtemp(tmpl.data())) throw std::runtime_error("no folder made from " + tmpl);
    }
    made_ = tmpl;
    root = login.empty() ? made_ : made_ / login;
    std::filesystem::create_directories(root);
    if (settings == settings_folder::made) std::filesystem::create_directory(root / ".KALV_SETTINGS");
    snprintf(user_path, sizeof user_path, "%s/", root.c_str());
    user_files_reset_for_tests();
  }
  ~home_folder() {
    snprintf(user_path, sizeof user_path, "%s", saved_user_path_.c_str());
    std::filesystem::remove_all(made_);
  }
  home_folder(const home_folder &) = delete;
  home_folder &operator=(const home_folder &) = delete;

  std::filesystem::path root;   // the home folder: user_path without its closing '/'

 private:
  std::filesystem::path made_;
  std::string saved_user_path_;
};

// Every byte of the file; none when it cannot be read.
inline std::vector<unsigned char> file_bytes(const std::filesystem::path &p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// The file's bytes as a string; empty when it cannot be read.
inline std::string file_text(const std::filesystem::path &p) {
  const std::vector<unsigned char> b = file_bytes(p);
  return {b.begin(), b.end()};
}

// Dates the entry (a link itself, not what it names) `seconds` back, as if
// last written then: a killed save's leftover that the clean-up takes for
// old after five minutes. A negative count puts it ahead of the clock.
inline void backdate(const std::filesystem::path &p, int seconds = 3600) {
  const timespec then[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
  if (utimensat(AT_FDCWD, p.c_str(), then, AT_SYMLINK_NOFOLLOW) != 0)
    throw std::runtime_error("cannot date back " + p.string());
}

// A folder on a small file system of the test's own: a tmpfs of `size`
// (64 KB unless said) when the test may mount one (root); otherwise a plain
// folder, where a file-size limit stands for a full disk and the folder's
// permissions for a read-only one.
struct small_disk {
  std::filesystem::path dir;
  bool mounted = false;
  rlimit old_limit{};
  void (*old_handler)(int) = nullptr;
  bool limited = false;
  explicit small_disk(const std::string &size = "64k") {
    char tmpl[] = "/tmp/kalv_disk_XXXXXX";
    dir = mkdtemp(tmpl);
    mounted = geteuid() == 0 && mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~small_disk() {
    if (limited) {
      setrlimit(RLIMIT_FSIZE, &old_limit);
      signal(SIGXFSZ, old_handler);
    }
    if (mounted) umount2(dir.c_str(), MNT_DETACH);
    chmod(dir.c_str(), 0700);
    std::filesystem::remove_all(dir);
  }
  // No byte more fits (files of up to 100 bytes are still written without a mount).
  void fill() {
    if (!mounted) {
      getrlimit(RLIMIT_FSIZE, &old_limit);
      old_handler = signal(SIGXFSZ, SIG_IGN);   // the write fails with EFBIG instead
      rlimit r = old_limit;
      r.rlim_cur = 100;
      setrlimit(RLIMIT_FSIZE, &r);
      limited = true;
      return;
    }
    FILE *f = fopen((dir / "filler").c_str(), "wb");
    const std::vector<char> block(4096, 'f');
    while (fwrite(block.data(), 1, block.size(), f) == block.size() && fflush(f) == 0) {
    }
    for (char c = 'f'; fwrite(&c, 1, 1, f) == 1 && fflush(f) == 0;) {
    }
    fclose(f);
  }
  // false when no folder can be made read-only here (root without a mount
  // may write anywhere).
  bool read_only() {
    if (mounted) return mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    return geteuid() != 0 && chmod(dir.c_str(), 0555) == 0;
  }
};

}   // namespace th
