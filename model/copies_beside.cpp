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

// A copy is as private as the file it lies beside (0600 when that is not a
// regular file), but the user may always write it: a session's version goes
// there again at each later save, also beside a file made read-only.
write_target copy_target(const std::string &copy, const std::string &path) {
  write_target t{copy};
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) t.mode = (st.st_mode & 0777) | S_IRUSR | S_IWUSR;
  return t;
}

}   // namespace

// The stamp has one-second resolution, so two runs may want one name: the
// writer's rename claims it only where it is free (write_plan::new_name).
write_result write_new_copy(const std::string &path, const char *kind, const bytes &data, std::string &copy) {
  write_plan plan;
  plan.new_name = &copy;
  const std::string wanted = path + kind + time_stamp();
  const write_result result = write_to(copy_target(wanted, path), data.data(), data.size(), plan).result;
  if (result != write_done) copy = wanted;
  return result;
}

write_result write_beside(const std::string &copy, const std::string &path, const bytes &data) {
  return write_to(copy_target(copy, path), data.data(), data.size()).result;
}

// The console has the whole path.
std::string beside_text(const char *what, const std::string &file) { return what + file.substr(file.rfind('/') + 1); }

}   // namespace user_files
