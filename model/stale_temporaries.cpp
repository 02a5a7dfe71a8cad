// The clean-up of what saves killed midway left: their temporary files,
// and nothing else. A file is removed only when its name is of exactly the
// writer's temporary form, it is a regular file of the user's (a link is not
// followed), no save holds it locked, it has not changed for five minutes,
// and it is still the same file when it is deleted. Where no lock can be had
// at all (an NFS home whose server keeps none), the five minutes alone tell:
// a live save never leaves its file unwritten that long. A save marker is
// judged by the marker's own rule (save_marker.cpp).
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include "model/user_files_internal.h"

namespace user_files {

namespace {

// "." + one of `names` (or a copy beside it: the name, a dot, more) +
// temporary_mark + exactly temporary_letters_count of temporary_letters;
// with no names, any name at all.
bool is_our_temporary(const char *entry, const std::vector<std::string> &names) {
  const size_t len = strlen(entry), tail = strlen(temporary_mark) + temporary_letters_count;
  if (entry[0] != '.' || len < tail + 2) return false;
  const char *end = entry + len - tail;
  if (strncmp(end, temporary_mark, strlen(temporary_mark)) != 0) return false;
  for (const char *c = end + strlen(temporary_mark); *c; c++)
    if (!memchr(temporary_letters, *c, sizeof temporary_letters - 1)) return false;
  if (names.empty()) return true;
  const std::string middle(entry + 1, end);
  for (const std::string &name : names) {
    if (middle.compare(0, name.size(), name) != 0) continue;
    if (middle.size() == name.size() || middle[name.size()] == '.') return true;
  }
  return false;
}

// A temporary file that a save still holds is locked; one that nobody holds
// and nobody has written for a while is what a killed program left. The
// entry is looked at without following a link, opened the same way, and
// removed only while it is still the file that was looked at and locked.
void clear_left_over(int folder, const char *name) {
  struct stat seen, opened, now_there;
  if (fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) || seen.st_uid != geteuid() ||
      changed_ms_ago(seen) < left_over_after_ms)
    return;
  fd_holder f{open_for_lock(folder, name)};
  if (f.fd < 0 || fstat(f.fd, &opened) != 0 || !same_file(seen, opened)) return;
  if (flock(f.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return;   // a live save holds it
  if (changed_ms_ago(opened) < left_over_after_ms) return;
  if (fstatat(folder, name, &now_there, AT_SYMLINK_NOFOLLOW) != 0 || !same_file(opened, now_there)) return;
  unlinkat(folder, name, 0);
}

void remove_in(const std::string &folder, const std::vector<std::string> &names) {
  const own_folder dir = open_folder(folder);
  if (dir.fd >= 0) remove_stale_temporaries_at(dir.fd, names);
}

}   // namespace

void remove_stale_temporaries_at(int folder, const std::vector<std::string> &names) {
  const int listed = fcntl(folder, F_DUPFD_CLOEXEC, 0);
  DIR *d = listed < 0 ? nullptr : fdopendir(listed);
  if (!d) {
    if (listed >= 0) close(listed);
    return;
  }
  rewinddir(d);   // the copy shares its place in the listing with `folder`
  while (const dirent *e = readdir(d)) {
    if (!is_our_temporary(e->d_name, names)) continue;
    if (is_save_marker(e->d_name)) clear_dead_marker(folder, e->d_name);
    else clear_left_over(folder, e->d_name);
  }
  closedir(d);
}

// In the settings folder, and beside the target of each user file that is
// a link (its temporary files are made there).
void remove_stale_temporary_files(const std::string &folder) {
  remove_in(folder, std::vector<std::string>(std::begin(user_file_names), std::end(user_file_names)));
  for (const char *name : user_file_names) {
    std::string path = folder + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) continue;
    write_target t = target_of(path);
    if (t.kind != target_kind::file) continue;
    const std::string target_folder = folder_of(t.path);
    remove_in(target_folder, {t.path.substr(target_folder.size())});
  }
}
}   // namespace user_files

void remove_stale_temporaries(const std::string &folder) { user_files::remove_in(folder, {}); }
