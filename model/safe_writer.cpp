// The safe writer: a file is written whole to a synced temporary file beside
// it that is then renamed over it, so that an interrupted write leaves the
// old file whole. The text comes in pieces (a text_source), so that a long
// one is never held whole; a buffer is the source of one piece.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "bgi/graphics.h"
#include "model/user_files_internal.h"

namespace user_files {

namespace {

/*=== putting a written file in place ===*/

// NFS retries a rename whose reply was lost, and the retry, finding no file
// at the old name, answers ENOENT though the first was made: when the file
// at `name` is then the one open at fd, it is in place. When another file
// stands there, another run's save came right after this one's: that file
// stays, the conflict it is (write_replaced).
write_result renamed_though_lost(int folder, int fd, const std::string &name) {
  struct stat written, there;
  if (errno != ENOENT || fstat(fd, &written) != 0 || fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0)
    return write_failed;
  return same_file(written, there) ? write_done : write_replaced;
}

// before + "-n" + after, with before cut short where the whole would pass
// the longest name a folder takes: a name of 255 bytes has its copy beside
// it too.
std::string numbered(const std::string &before, int n, const std::string &after) {
  const std::string number = "-" + std::to_string(n) + after;
  const size_t room = NAME_MAX > number.size() ? NAME_MAX - number.size() : 0;
  return before.substr(0, whole_letters_within(before, room)) + number;
}

// Renames temp (open at fd) to `name`, or with a new name wanted, to `name`
// only where nothing has that name, else to the first free one of name-2,
// name-3 ... name-<last_number_beside> (the number before the name's last
// `kept_end` bytes), which `name` then holds. A rename made though its
// reply was lost is found made (renamed_though_lost) for a new name too.
// A failure leaves errno as the step that failed set it (EEXIST: no name
// beside was free).
write_result put_in_place(int folder, int fd, const std::string &temp, std::string &name, const write_plan &plan) {
  if (!plan.new_name) {
    if (renameat(folder, temp.c_str(), folder, name.c_str()) == 0) return write_done;
    return renamed_though_lost(folder, fd, name);
  }
  const size_t stem = name.size() - std::min(plan.kept_end, name.size());
  const std::string before = name.substr(0, stem), after = name.substr(stem);
  for (int n = 2;; n++) {
    if (rename_noreplace(folder, temp.c_str(), name.c_str()) == 0) return write_done;
    if (errno != EEXIST || n > last_number_beside) return renamed_though_lost(folder, fd, name);
    name = numbered(before, n, after);
  }
}

/*=== what stands at the name ===*/

// Whether the file at `name` may be replaced, as the write goes ahead, and
// the mode it keeps (`mode`, a new file's, is left for a file that is not
// there). Only a regular file is replaced. One that does not open for
// writing, as writing it in place would open it, is left as it is: the
// user made it read-only. (On a read-only disk the save's own file, made
// before this look, could not be made already: write_no_temporary.) The
// open itself answers, for root as for anyone, where a look at the mode
// would refuse root what root may do. An open refused for another reason (too many open
// files, no memory) says nothing of the file: write_not_opened. A scratch
// file of the program's own is replaced whatever its mode. `cause` gets the
// errno of a look that failed (0 for a file of another kind).
write_result take_place(int folder, const std::string &name, mode_t &mode, bool scratch, int &cause) {
  struct stat st;
  if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return write_done;
    cause = errno;
    return write_refused;
  }
  if (!S_ISREG(st.st_mode)) return write_refused;
  if (scratch) {
    mode = st.st_mode & 0777;
    return write_done;
  }
  const int fd = openat(folder, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    mode = st.st_mode & 0777;
    return write_done;
  }
  switch (errno) {
    case ENOENT: return write_done;   // gone meanwhile: made anew
    case ELOOP: return write_refused;   // a link now
    case EACCES:
    case EPERM:
    case EROFS: return write_read_only;   // said in plain words, as the user made it so
    default: cause = errno; return write_not_opened;
  }
}

// false with errno set (EIO where the disk took nothing and said nothing).
bool write_all(int fd, const char *p, size_t left) {
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Writes the text to `name` in the opened folder through a temporary file
// beside it (see write_plan), each piece as the source gives it. The
// temporary file stays locked until it has been renamed, so that no
// cleaner takes it for the leftover of a killed program. A user file's is
// its save marker: its version is put in place only while the marker's
// name still names it (see save_marker). A step that fails leaves its errno
// in `cause` (write_plan::error).
write_result write_steps(int folder, std::string name, mode_t mode, const text_source &text, const write_plan &plan,
                         int &cause) {
  if (plan.clear_leftovers) remove_stale_temporaries_at(folder, {});
  const std::string stem = temporary_stem(name);
  save_marker marker;
  std::string temp;
  int fd = -1;
  if (plan.one_save_at_a_time) {
    std::string obstacle;
    const marker_taken taken = take_save_marker(folder, stem, plan.wait_until, marker, obstacle);
    switch (taken) {
      case marker_taken::yes: break;
      case marker_taken::failed: cause = errno; return write_no_temporary;
      case marker_taken::held:
      case marker_taken::recent:
      case marker_taken::stuck:
        if (plan.busy) *plan.busy = taken;
        if (plan.obstacle) *plan.obstacle = obstacle;
        return write_busy;
    }
    fd = marker.fd;
    temp = marker.own;
  } else {
    fd = make_temporary(folder, stem, temp);
    if (fd < 0) {
      cause = errno;
      return write_no_temporary;
    }
  }
  // What stands at the name is looked at now that the save goes ahead, not
  // before it waited for another run's: a file made read-only meanwhile is
  // not replaced, and a mode changed meanwhile is the one it keeps. (A new
  // name replaces nothing.)
  const write_result there = plan.new_name ? write_done : take_place(folder, name, mode, plan.scratch, cause);
  // A piece that could not be written ends the text: the source is told so
  // (false), and gives no more.
  bool put_failed = false;
  const text_sink put = [&](const void *piece, size_t size) {
    if (!put_failed && !write_all(fd, static_cast<const char *>(piece), size)) {
      put_failed = true;
      cause = errno;
    }
    return !put_failed;
  };
  const auto step = [&](bool done) {
    if (!done) cause = errno;
    return done;
  };
  const bool ok =
      there == write_done && step(fchmod(fd, mode) == 0) && text(put) && !put_failed && step(fsync(fd) == 0);
  // The last look comes after the sync, the slow step, so that nothing
  // another save did meanwhile goes unseen.
  const bool declined = ok && plan.last_look && !(*plan.last_look)();
  const bool overtaken = ok && !declined && plan.one_save_at_a_time && !marker_still_held(folder, marker);
  const write_result placed = ok && !declined && !overtaken ? put_in_place(folder, fd, temp, name, plan) : write_failed;
  if (ok && !declined && !overtaken && placed == write_failed) cause = errno;
  const bool renamed = placed == write_done || placed == write_replaced;
  if (plan.one_save_at_a_time) {
    give_up_save_marker(folder, marker, renamed);
  } else {
    if (!renamed) unlinkat(folder, temp.c_str(), 0);
    close(fd);   // the data is synced: what close could still report is no news
  }
  if (there != write_done) return there;
  if (declined) return write_declined;
  if (overtaken) {
    if (plan.busy) *plan.busy = marker_taken::held;
    return write_busy;
  }
  if (placed != write_done) return placed;
  if (plan.new_name) *plan.new_name = name;
  fsync(folder);   // the rename itself must reach the disk too
  return write_done;
}

// write_steps with its cause handed out: 0 when the write was done, or
// when no errno tells why it was not.
write_result write_in(int folder, const std::string &name, mode_t mode, const text_source &text,
                      const write_plan &plan) {
  int cause = 0;
  const write_result result = write_steps(folder, name, mode, text, plan, cause);
  if (plan.error) *plan.error = result == write_done ? 0 : cause;
  return result;
}

}   // namespace

/*=== where a write goes ===*/

namespace {

// The kernel's rule for following a link (fs.protected_symlinks, on by
// default): in a sticky folder that everyone may write into, such as /tmp,
// a link is followed only by its owner, or when the folder's owner owns it
// too; else the open fails with EACCES. Kept whatever the setting, as a
// link planted there by another user would send the write where that user
// chose.
bool may_follow(const struct stat &link, const struct stat &folder) {
  const bool shared_sticky = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared_sticky || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// The most links one name is followed through, as the kernel's MAXSYMLINKS:
// past it, a loop (ELOOP).
constexpr int most_links = 40;

write_target refused_for(write_target t, int cause) {
  t.refused = true;
  t.error = cause;
  return t;
}

}   // namespace

// A link is followed as the kernel follows the last name of a path it
// opens, under the rule above, to the name it gives, whether or not a file
// stands there (the rule of `sort -o` and the shell's `>`, where `cp`
// refuses a dangling link): the write goes to that name, a new file where
// there is none, and the link stays. realpath would follow links that the
// kernel's rule refuses, and no link that dangles. The target's folder is
// not looked at here: one that is missing fails the write with its errno.
write_target target_of(const std::string &path, mode_t new_file_mode) {
  write_target t{path, new_file_mode};
  for (int links = 0;; links++) {
    struct stat st;
    if (lstat(t.path.c_str(), &st) != 0) return errno == ENOENT ? t : refused_for(t, errno);
    if (!S_ISLNK(st.st_mode)) {
      t.refused = !S_ISREG(st.st_mode);
      return t;
    }
    if (links == most_links) return refused_for(t, ELOOP);
    const std::string folder = folder_of(t.path);   // the link's own, whose owner and mode the rule reads
    struct stat in;
    if (stat(folder.empty() ? "." : folder.c_str(), &in) != 0) return refused_for(t, errno);
    if (!may_follow(st, in)) return refused_for(t, EACCES);
    char given[PATH_MAX];
    const ssize_t n = readlink(t.path.c_str(), given, sizeof given);
    if (n < 0) return refused_for(t, errno);
    if (n == static_cast<ssize_t>(sizeof given)) return refused_for(t, ENAMETOOLONG);
    const std::string to(given, static_cast<size_t>(n));
    t.path = to.starts_with('/') ? to : folder + to;   // a relative one from the link's folder
  }
}

std::string folder_of(const std::string &path) { return path.substr(0, path.rfind('/') + 1); }

// A folder opened to write into and clear: through links, as a document's
// folder may be one. A folder the user may write into but not list is
// opened only as a place (no clearing then, and no sync of the folder).
own_folder open_folder(const std::string &path) {
  own_folder f;
  const char *p = path.empty() ? "." : path.c_str();
  f.fd = open(p, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (f.fd < 0 && errno == EACCES) f.fd = open(p, O_PATH | O_DIRECTORY | O_CLOEXEC);
  return f;
}

// The folder at path as a folder of the user's: a link at its name is not
// followed, and a folder another user owns is not used (refused).
own_folder open_own_folder(const std::string &path) {
  own_folder f;
  f.fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  if (f.fd < 0) {
    f.refused = lstat(path.c_str(), &st) == 0;   // there, but no folder to open
    return f;
  }
  if (fstat(f.fd, &st) != 0 || st.st_uid != geteuid()) {
    close(f.fd);
    f.fd = -1;
    f.refused = true;
  }
  return f;
}

// Writes the text to t.path (see write_in); a new name taken, and an
// obstacle, are paths too.
write_result write_to(const write_target &t, const text_source &text, const write_plan &plan) {
  const auto failed = [&](write_result result, int cause) {
    if (plan.error) *plan.error = cause;
    return result;
  };
  if (t.refused) return failed(write_refused, t.error);
  const std::string folder = folder_of(t.path);
  const own_folder dir = open_folder(folder);
  if (dir.fd < 0) return failed(write_no_temporary, errno);
  std::string taken;
  write_plan in_folder = plan;
  if (plan.new_name) in_folder.new_name = &taken;
  const write_result result = write_in(dir.fd, t.path.substr(folder.size()), t.mode, text, in_folder);
  if (result == write_done && plan.new_name) *plan.new_name = folder + taken;
  if (plan.obstacle && !plan.obstacle->empty()) *plan.obstacle = folder + *plan.obstacle;
  return result;
}

write_result write_to(const write_target &t, const void *data, size_t size, const write_plan &plan) {
  return write_to(t, whole_text(data, size), plan);
}

}   // namespace user_files

/*=== the writer's calls ===*/

namespace {

// A new document follows the umask: the temporary file's mode is set
// outright (fchmod ignores the umask), so the umask is read here; the
// program runs no other thread.
mode_t new_file_mode(write_place place) {
  if (place != write_place::document) return 0600;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The length of the name's extension, its last "." on: none for a name
// without one, or whose only dot begins it (a hidden file).
size_t extension_length(const std::string &path) {
  const size_t name = path.rfind('/') + 1;   // 0 when there is no '/'
  const size_t dot = path.rfind('.');
  return dot == std::string::npos || dot <= name ? 0 : path.size() - dot;
}

}   // namespace

text_source whole_text(const void *data, size_t size) {
  return [data, size](const text_sink &put) { return put(data, size); };
}

namespace {

// The text written to path's target (see write_file_whole); `cause`: see
// write_plan::error.
write_result write_at(const std::string &path, const text_source &text, write_place place, int *cause) {
  const user_files::write_target t = user_files::target_of(path, new_file_mode(place));
  user_files::write_plan plan;
  plan.clear_leftovers = place == write_place::document;
  plan.one_save_at_a_time = place == write_place::settings;
  plan.wait_until = bgi_ticks() + user_files::save_marker_wait_ms;
  plan.error = cause;
  return user_files::write_to(t, text, plan);
}

}   // namespace

write_result write_file_whole(const std::string &path, const void *data, size_t size, write_place place) {
  return write_at(path, whole_text(data, size), place, nullptr);
}

document_written write_document_file(const std::string &path, const text_source &text) {
  document_written w{write_failed, path};
  w.result = write_at(path, text, write_place::document, &w.error);
  if (w.result != write_replaced) return w;
  // The document was put in place, and another file right after it: that
  // file stays, and the document goes beside it, where it replaces nothing.
  // The file first written is gone with that rename, so the text is made
  // again: the source is called a second time.
  w.beside = true;
  user_files::write_plan plan;
  plan.new_name = &w.path;
  plan.kept_end = extension_length(path);
  plan.error = &w.error;
  const user_files::write_target beside{path, new_file_mode(write_place::document)};
  w.result = user_files::write_to(beside, text, plan);
  if (w.result != write_done) {
    w.result = write_replaced;
    w.path = path;
  }
  return w;
}

document_written write_document_file(const std::string &path, const void *data, size_t size) {
  return write_document_file(path, whole_text(data, size));
}

void say_document_beside(const std::string &path, const document_written &w) {
  if (!w.beside) return;
  if (w.result == write_done) {
    printf("%s: another file was put at its name right after it was saved, and stays; this one is in %s\n",
           path.c_str(), w.path.c_str());
  } else {
    printf(
        "%s: another file was put at its name right after it was saved, and stays; this one could not be saved "
        "under another name beside it\n",
        path.c_str());
  }
  fflush(stdout);
}

write_result write_scratch_file(const own_folder &folder, const std::string &name, const void *data, size_t size) {
  if (folder.fd < 0) return folder.refused ? write_refused : write_no_temporary;
  user_files::write_plan plan;
  plan.clear_leftovers = true;
  plan.scratch = true;
  return user_files::write_in(folder.fd, name, 0600, whole_text(data, size), plan);
}

/*=== descriptors and folders ===*/

fd_holder::~fd_holder() {
  if (fd >= 0) close(fd);
}

own_folder::own_folder(own_folder &&other) noexcept : fd(other.fd), refused(other.refused) { other.fd = -1; }

own_folder::~own_folder() {
  if (fd >= 0) close(fd);
}
