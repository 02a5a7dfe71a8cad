// Copies written beside a user file: a session's version of a file it may
// not write, the original of a notes file that lost bytes in reading.
#include <ctime>
#include <sys/stat.h>
#include "model/user_files_internal.h"

namespace user_files {

namespace {

std::string time_stamp() {
  time_t now = time(nullptr);
  char stamp[32] = "";
  if (const tm *t = localtime(&now)) strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", t);
  return stamp;
}

}   // namespace

std::string free_name_beside(const std::string &path, const char *kind) {
  std::string base = path + kind + time_stamp();
  std::string name = base;
  for (int n = 2; has_entry(name); n++) name = base + "-" + std::to_string(n);
  return name;
}

// Copies beside a file are as private as the file (0600 when it is not a
// regular file).
write_result write_beside(const std::string &copy, const std::string &path, const bytes &data) {
  write_target t{copy};
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) t.mode = st.st_mode & 0777;
  return write_to(t, data.data(), data.size());
}

// The console has the whole path.
std::string beside_text(const char *what, const std::string &file) { return what + file.substr(file.rfind('/') + 1); }

}   // namespace user_files
