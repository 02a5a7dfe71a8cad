// Test support for code that reads and writes the user's files: a home
// folder of the test's own, and what a file holds.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>
#include <unistd.h>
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

}  // namespace th
