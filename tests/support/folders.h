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

// A new folder /tmp/<name>.XXXXXX with an empty settings folder
// (.KALV_SETTINGS) in it, which is user_path while the object lives; then
// removed with everything in it, and user_path put back.
class home_folder {
 public:
  explicit home_folder(const std::string &name = "kalv_home") : saved_user_path_(user_path) {
    std::string tmpl = "/tmp/" + name + ".XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("no folder made from " + tmpl);
    root = tmpl;
    std::filesystem::create_directory(root / ".KALV_SETTINGS");
    snprintf(user_path, sizeof user_path, "%s/", root.c_str());
  }
  ~home_folder() {
    snprintf(user_path, sizeof user_path, "%s", saved_user_path_.c_str());
    std::filesystem::remove_all(root);
  }
  home_folder(const home_folder &) = delete;
  home_folder &operator=(const home_folder &) = delete;

  std::filesystem::path root;

 private:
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
