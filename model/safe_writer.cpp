// The safe writer: a file is written whole to a synced temporary file beside
// it that is then renamed over it, so that an interrupted write leaves the
// old file whole. The text comes in pieces (a text_source), so that a long
// one is never held whole; a buffer is the source of one piece. A file
// named on the command line that is a device or a pipe is written straight
// into it, as `sort -o` writes one.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include "bgi/graphics.h"
#include "model/text.h"
#include "model/user_files_internal.h"

namespace user_files {

namespace {

/*=== the steps of a write ===*/

// A step that failed, with the errno its call left.
write_outcome failure(write_result result) { return {result, errno}; }

// The write's own file, which it fills and renames: its temporary file,
// or a user file's save marker's own file (see save_marker).
struct own_file {
  int fd = -1;
  std::string name;
  save_marker marker;
};

// A user file's save holds the file's save marker: another run's save of
// it is waited for (write_busy, with why in plan.busy, when it is not over
// in time).
write_outcome take_marker(int folder, const std::string &stem, const write_plan &plan, own_file &f) {
  std::string obstacle;
  const marker_taken taken = take_save_marker(folder, stem, plan.wait_until, f.marker, obstacle);
  switch (taken) {
    case marker_taken::yes: break;
    case marker_taken::failed: return failure(write_no_temporary);
    case marker_taken::held:
    case marker_taken::recent:
    case marker_taken::stuck:
      if (plan.busy) *plan.busy = taken;
      if (plan.obstacle) *plan.obstacle = obstacle;
      return {write_busy, 0};
  }
  f.fd = f.marker.fd;
  f.name = f.marker.own;
  return {};
}

// Any other write makes a temporary file of its own, which a quit signal
// removes from the moment it is made (remove_temporary_at_quit_signals).
write_outcome make_own(int folder, const std::string &stem, own_file &f) {
  const quit_signals_held held;
  f.fd = make_temporary(folder, stem, f.name);
  if (f.fd < 0) return failure(write_no_temporary);
  hand_over_temporary(folder, f.name);
  return {};
}

// Whether the file at `name` may be replaced, as the write goes ahead, and
// the mode it keeps (`mode`, a new file's, is left for a file that is not
// there). Only a regular file is replaced. One that does not open for
// writing, as writing it in place would open it, is left as it is. The
// open itself answers, for root as for anyone, where a look at the mode
// would refuse root what root may do; the mode then tells why: a file
// whose owner may not write it is read-only (the user made it so), one
// whose owner may is refused to this user alone (another user's file: its
// errno, EACCES), as is a file on a read-only mount of its own (EROFS).
// (On a read-only disk the save's own file, made before this look, could
// not be made already: write_no_temporary.) An open refused for another
// reason (too many open files, no memory) says nothing of the file. A
// scratch file of the program's own is replaced whatever its mode.
write_outcome take_place(int folder, const std::string &name, mode_t &mode, bool scratch) {
  struct stat st;
  if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? write_outcome{} : failure(write_refused);
  if (!S_ISREG(st.st_mode)) return {write_refused, 0};
  if (!scratch) {
    const int fd = openat(folder, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      switch (errno) {
        case ENOENT: return {};   // gone meanwhile: made anew
        case ELOOP: return {write_refused, 0};   // a link now
        case EACCES:
        case EPERM:
          return (st.st_mode & S_IWUSR) == 0 ? write_outcome{write_read_only, 0} : failure(write_not_permitted);
        case EROFS: return failure(write_not_permitted);
        default: return failure(write_not_opened);
      }
    }
    close(fd);
  }
  mode = st.st_mode & 0777;
  return {};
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

// The text, each piece as the source gives it, into fd. A piece that could
// not be written ends the text: the source is told so (false) and gives no
// more; one that goes on, or answers that it made its text, changes
// nothing. A source that could not make its text fails the write with no
// errno.
write_outcome put_text(int fd, const text_source &text) {
  write_outcome put_so_far;
  const text_sink put = [&](const void *piece, size_t size) {
    if (put_so_far.done() && !write_all(fd, static_cast<const char *>(piece), size)) put_so_far = failure(write_failed);
    return put_so_far.done();
  };
  const bool made = text(put);
  if (!put_so_far.done()) return put_so_far;
  return made ? write_outcome{} : write_outcome{write_failed, 0};
}

// The own file filled: its mode, the text, and the data synced.
write_outcome fill(int fd, mode_t mode, const text_source &text) {
  if (fchmod(fd, mode) != 0) return failure(write_failed);
  const write_outcome put = put_text(fd, text);
  if (!put.done()) return put;
  return fsync(fd) == 0 ? write_outcome{} : failure(write_failed);
}

// The saving rule's last look (write_declined), and for a user file,
// whether the marker's name still names the save's own file (write_busy:
// another run took it). They come after the sync, the slow step, so that
// nothing another save did meanwhile goes unseen.
write_outcome last_looks(int folder, const own_file &f, const write_plan &plan) {
  if (plan.last_look && !(*plan.last_look)()) return {write_declined, 0};
  if (plan.one_save_at_a_time && !marker_still_held(folder, f.marker)) {
    if (plan.busy) *plan.busy = marker_taken::held;
    return {write_busy, 0};
  }
  return {};
}

// NFS retries a rename whose reply was lost, and the retry, finding no file
// at the old name, answers ENOENT though the first was made: when the file
// at `name` is then the one open at fd, it is in place. When another file
// stands there, another run's save came right after this one's: that file
// stays, the conflict it is (write_replaced). Anything else is the
// rename's failure, with the errno it left.
write_outcome renamed_though_lost(int folder, int fd, const std::string &name) {
  const int error = errno;
  struct stat written, there;
  if (error != ENOENT || fstat(fd, &written) != 0 || fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0)
    return {write_failed, error};
  return {same_file(written, there) ? write_done : write_replaced, 0};
}

// before + "-n" + after, with before cut short where the whole would pass
// the longest name a folder takes: a name of 255 bytes has its copy beside
// it too.
std::string numbered(const std::string &before, int n, const std::string &after) {
  const std::string number = "-" + std::to_string(n) + after;
  const size_t room = NAME_MAX > number.size() ? NAME_MAX - number.size() : 0;
  return before.substr(0, whole_letters_within(before, room)) + number;
}

// Renames the own file to `name`, or with a new name wanted, to `name`
// only where nothing has that name, else to the first free one of name-2,
// name-3 ... name-<last_number_beside> (the number before the name's last
// `kept_end` bytes), which `name` then holds. A rename made though its
// reply was lost is found made (renamed_though_lost) for a new name too.
// No name beside free: write_failed with EEXIST.
write_outcome put_in_place(int folder, const own_file &f, std::string &name, const write_plan &plan) {
  if (!plan.new_name) {
    if (renameat(folder, f.name.c_str(), folder, name.c_str()) == 0) return {};
    return renamed_though_lost(folder, f.fd, name);
  }
  const size_t stem = name.size() - std::min(plan.kept_end, name.size());
  const std::string before = name.substr(0, stem), after = name.substr(stem);
  for (int n = 2;; n++) {
    if (rename_noreplace(folder, f.name.c_str(), name.c_str()) == 0) return {};
    if (errno != EEXIST || n > last_number_beside) return renamed_though_lost(folder, f.fd, name);
    name = numbered(before, n, after);
  }
}

// The own file let go: in place now (`renamed`), or removed. A user file's
// save gives up its marker.
void let_go(int folder, own_file &f, const write_plan &plan, bool renamed) {
  if (plan.one_save_at_a_time) {
    give_up_save_marker(folder, f.marker, renamed);
    return;
  }
  if (!renamed) unlinkat(folder, f.name.c_str(), 0);
  let_go_of_temporary();
  close(f.fd);   // the data is synced: what close could still report is no news
}

// Writes the text to `name` in the opened folder through the own file
// beside it (see write_plan), step by step; the first step that fails ends
// the write, and its outcome is the write's. The own file stays locked
// until it has been renamed, so that no cleaner takes it for the leftover
// of a killed program. A user file's is its save marker: its version is
// put in place only while the marker's name still names it.
write_outcome write_steps(int folder, std::string name, mode_t mode, const text_source &text, const write_plan &plan) {
  if (plan.clear_leftovers) remove_stale_temporaries_at(folder, {});
  own_file f;
  const std::string stem = temporary_stem(name);
  const write_outcome made = plan.one_save_at_a_time ? take_marker(folder, stem, plan, f) : make_own(folder, stem, f);
  if (!made.done()) return made;
  // What stands at the name is looked at now that the save goes ahead, not
  // before it waited for another run's: a file made read-only meanwhile is
  // not replaced, and a mode changed meanwhile is the one it keeps. (A new
  // name replaces nothing.)
  write_outcome step = plan.new_name ? write_outcome{} : take_place(folder, name, mode, plan.scratch);
  if (step.done()) step = fill(f.fd, mode, text);
  if (step.done()) step = last_looks(folder, f, plan);
  {
    // A quit signal from here on comes once the own file is in place or
    // removed, and its name let go.
    const quit_signals_held held;
    if (step.done()) step = put_in_place(folder, f, name, plan);
    let_go(folder, f, plan, step.done() || step.result == write_replaced);
  }
  if (!step.done()) return step;
  if (plan.new_name) *plan.new_name = name;
  fsync(folder);   // the rename itself must reach the disk too
  return {};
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
  t.kind = target_kind::refused;
  t.error = cause;
  return t;
}

// t at what stands there, by its type.
write_target standing(write_target t, const struct stat &st) {
  if (S_ISREG(st.st_mode)) return t;
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) t.kind = target_kind::stream;
  else t.kind = target_kind::refused;
  return t;
}

bool on_proc(const std::string &folder) {
  struct statfs fs;
  return statfs(folder.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

}   // namespace

// A link is followed as the kernel follows the last name of a path it
// opens, under the rule above, to the name it gives, whether or not a file
// stands there (the rule of `sort -o` and the shell's `>`, where `cp`
// refuses a dangling link): the write goes to that name, a new file where
// there is none, and the link stays. realpath would follow links that the
// kernel's rule refuses, and no link that dangles. The target's folder is
// not looked at here: one that is missing fails the write with its errno.
// A link of /proc (a process's fd/N, which /dev/stdout leads to) may name
// a file that has no path at all ("pipe:[N]"), which only the kernel's
// open reaches: where the kernel finds a character device or a pipe there,
// the link itself is the target, opened as the kernel follows it.
write_target target_of(const std::string &path, mode_t new_file_mode) {
  write_target t{path, new_file_mode};
  for (int links = 0;; links++) {
    struct stat st;
    if (lstat(t.path.c_str(), &st) != 0) return errno == ENOENT ? t : refused_for(t, errno);
    if (!S_ISLNK(st.st_mode)) return standing(t, st);
    if (links == most_links) return refused_for(t, ELOOP);
    const std::string folder = folder_of(t.path);   // the link's own, whose owner and mode the rule reads
    struct stat in;
    if (stat(folder.empty() ? "." : folder.c_str(), &in) != 0) return refused_for(t, errno);
    if (!may_follow(st, in)) return refused_for(t, EACCES);
    struct stat there;
    if (on_proc(folder) && stat(t.path.c_str(), &there) == 0 && (S_ISCHR(there.st_mode) || S_ISFIFO(there.st_mode)))
      return standing(t, there);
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

// Writes the text to t.path (see write_steps), a regular file or none: a
// stream is refused here. A new name taken, and an obstacle, are paths too.
write_outcome write_to(const write_target &t, const text_source &text, const write_plan &plan) {
  if (t.kind != target_kind::file) return {write_refused, t.error};
  const std::string folder = folder_of(t.path);
  const own_folder dir = open_folder(folder);
  if (dir.fd < 0) return failure(write_no_temporary);
  if (plan.outside_settings && is_settings_folder(dir.fd)) return {write_in_settings, 0};
  std::string taken;
  write_plan in_folder = plan;
  if (plan.new_name) in_folder.new_name = &taken;
  const write_outcome written = write_steps(dir.fd, t.path.substr(folder.size()), t.mode, text, in_folder);
  if (written.done() && plan.new_name) *plan.new_name = folder + taken;
  if (plan.obstacle && !plan.obstacle->empty()) *plan.obstacle = folder + *plan.obstacle;
  return written;
}

write_outcome write_to(const write_target &t, const void *data, size_t size, const write_plan &plan) {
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

// A document to t, a regular file or none (write_document_file); `path`,
// the name asked for.
document_written write_document_to(const std::string &path, const user_files::write_target &t,
                                   const text_source &text) {
  document_written w{write_failed, path, t.path};
  user_files::write_plan plan;
  plan.clear_leftovers = true;
  plan.outside_settings = true;
  const user_files::write_outcome first = user_files::write_to(t, text, plan);
  w.result = first.result;
  w.error = first.error;
  if (w.result != write_replaced) return w;
  // The document was put in place, and another file right after it: that
  // file stays, and the document goes beside it, in its folder and after
  // its name (not the link's that led there), where it replaces nothing.
  // The file first written is gone with that rename, so the text is made
  // again: the source is called a second time.
  w.beside = true;
  user_files::write_plan beside;
  beside.new_name = &w.path;
  beside.kept_end = extension_length(t.path);
  beside.outside_settings = true;
  const user_files::write_outcome second = user_files::write_to({t.path, t.mode}, text, beside);
  w.error = second.error;
  if (second.done()) {
    w.result = write_done;
  } else {
    w.result = write_replaced;
    w.path = path;
  }
  return w;
}

// The text straight into the character device, pipe or FIFO at t.path,
// opened as `sort -o` opens it (the open of a FIFO waits for its reader):
// nothing to make, sync or rename. What opened must be such a file still:
// a regular file put at the name meanwhile is neither cut nor written.
document_written write_stream(const std::string &path, const user_files::write_target &t, const text_source &text) {
  document_written w{write_failed, path, t.path};
  // A FIFO or a device in the settings folder is no place for a document
  // either; looked at before the open, which waits for a FIFO's reader.
  const own_folder dir = user_files::open_folder(user_files::folder_of(t.path));
  if (dir.fd >= 0 && user_files::is_settings_folder(dir.fd)) {
    w.result = write_in_settings;
    return w;
  }
  const int fd = open(t.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    w.error = errno;
    return w;
  }
  struct stat st;
  user_files::write_outcome written;
  if (fstat(fd, &st) != 0) written = user_files::failure(write_failed);
  else if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) written = {write_refused, 0};
  else written = user_files::put_text(fd, text);
  if (close(fd) != 0 && written.done()) written = user_files::failure(write_failed);
  w.result = written.result;
  w.error = written.error;
  return w;
}

// The window's console line for a document that went beside its target's
// name: where it is, or that it is nowhere.
void say_document_beside(const document_written &w) {
  if (!w.beside) return;
  if (w.result == write_done) {
    console_error("%s: another file was put at its name right after it was saved, and stays; this one is in %s\n",
                  console_path(w.target).c_str(), console_path(w.path).c_str());
  } else {
    console_error(
        "%s: another file was put at its name right after it was saved, and stays; this one could not be saved "
        "under another name beside it\n",
        console_path(w.target).c_str());
  }
}

}   // namespace

text_source whole_text(const void *data, size_t size) {
  return [data, size](const text_sink &put) { return put(data, size); };
}

write_result write_file_whole(const std::string &path, const void *data, size_t size, write_place place) {
  const user_files::write_target t = user_files::target_of(path, new_file_mode(place));
  user_files::write_plan plan;
  plan.clear_leftovers = place == write_place::document;
  plan.one_save_at_a_time = place == write_place::settings;
  plan.wait_until = bgi_ticks() + user_files::save_marker_wait_ms;
  return user_files::write_to(t, whole_text(data, size), plan).result;
}

document_written write_document_file(const std::string &path, const text_source &text) {
  return write_document_to(path, user_files::target_of(path, new_file_mode(write_place::document)), text);
}

document_written write_document_file(const std::string &path, const void *data, size_t size) {
  return write_document_file(path, whole_text(data, size));
}

document_written save_document(const std::string &path, const void *data, size_t size) {
  const document_written w = write_document_file(path, data, size);
  say_document_beside(w);
  return w;
}

document_written write_named_output(const std::string &path, const text_source &text) {
  const user_files::write_target t = user_files::target_of(path, new_file_mode(write_place::document));
  if (t.kind == user_files::target_kind::stream) return write_stream(path, t, text);
  return write_document_to(path, t, text);
}

write_result write_scratch_file(const own_folder &folder, const std::string &name, const void *data, size_t size) {
  if (folder.fd < 0) return folder.refused ? write_refused : write_no_temporary;
  user_files::write_plan plan;
  plan.clear_leftovers = true;
  plan.scratch = true;
  return user_files::write_steps(folder.fd, name, 0600, whole_text(data, size), plan).result;
}

/*=== descriptors and folders ===*/

fd_holder::~fd_holder() {
  if (fd >= 0) close(fd);
}

own_folder::own_folder(own_folder &&other) noexcept : fd(other.fd), refused(other.refused) { other.fd = -1; }

own_folder::~own_folder() {
  if (fd >= 0) close(fd);
}
