// Environment probes: the program folder, the user's folders, the outside
// programs at their fixed paths, and what the keyboard-layout and locale
// tools report. Nothing here reads the environment or searches PATH.
#include "startup/startup.h"

#include <cstring>
#include <dirent.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "dialogs/dialogs.h"
#include "model/program.h"
#include "model/text.h"

namespace {

/*=== fixed paths ===*/

struct dialog_program {
  const char *path;
  int32_t code;
};
// Tested in this order; the first that exists is used.
const dialog_program dialog_programs[] = {
    {"/usr/bin/yad", file_dialog_yad},       {"/bin/yad", file_dialog_yad},
    {"/usr/bin/zenity", file_dialog_zenity}, {"/bin/zenity", file_dialog_zenity},
    {"/bin/kdialog", file_dialog_kdialog},   {"/usr/bin/kdialog", file_dialog_kdialog},
};

char layout_tool[64];   // setxkbmap
char locale_tool[64];   // locale

const char *first_of(const char *a, const char *b) { return outside_program_exists(a) ? a : b; }

// Runs a tool at its fixed path (under probe_root) through the pipe runner.
// A tool that is not installed reads as empty output, not as a pipe that
// could not be opened: only the latter sets the limited mode by itself.
FILE *open_probe(const char *tool, const char *option) {
  std::string command = std::string(probe_root) + tool;
  if (option) command += std::string(" ") + option;
  return read_pipe(command.c_str());
}

bool is_folder(const std::string &path) {
  DIR *d = opendir(path.c_str());
  if (!d) return false;
  closedir(d);
  return true;
}

void copy_limited(char *dst, size_t size, const char *src) { snprintf(dst, size, "%s", src); }

}   // namespace

/*=== outside-tool paths ===*/

void probe_outside_tools() {
  copy_limited(layout_tool, sizeof layout_tool, first_of("/bin/setxkbmap", "/usr/bin/setxkbmap"));
  copy_limited(locale_tool, sizeof locale_tool, first_of("/bin/locale", "/usr/bin/locale"));
  fsel_code = file_dialog_none;
  efarm_path[0] = 0;
  for (const dialog_program &d : dialog_programs) {
    if (!outside_program_exists(d.path)) continue;
    fsel_code = d.code;
    copy_limited(efarm_path, sizeof efarm_path, d.path);
    break;
  }
  nofire = outside_program_exists("/usr/bin/firefox") ? 0 : 1;
  nochrom = outside_program_exists("/usr/bin/google-chrome") ? 0 : 1;
}

/*=== program folder and run kind ===*/

bool split_program_path(const char *path, size_t len, char *folder, char *file) {
  if (len + 1 > 800) return false;   // the folder buffer keeps at most 799 bytes
  const char *end = path + len;
  const char *slash = path;
  for (const char *p = path; p < end; p++)
    if (*p == '/') slash = p + 1;
  memcpy(folder, path, slash - path);
  folder[slash - path] = 0;
  memcpy(file, slash, end - slash);
  file[end - slash] = 0;
  return true;
}

int16_t run_kind_of(const char *folder) {
  if (strstr(folder, "AppDir")) return run_from_appdir;
  if (strstr(folder, "tmp")) return run_from_tmp;
  return run_other_folder;
}

bool find_program_folder(char *file, FILE *console) {
  char link[4096];
  ssize_t n = readlink("/proc/self/exe", link, 4095);
  const char *failure = nullptr;
  if (n < 0) {
    failure = "Can't Get Application Directory pathname - Abort !\n";
  } else if (!split_program_path(link, static_cast<size_t>(n), path_name, file)) {
    failure = "Application Directory Pathname too long - Abort !\n";
  }
  if (failure && console) fputs(failure, console);
  return !failure;
}

bool probe_program_folder() {
  char file[4096];
  if (!find_program_folder(file, stderr)) return false;
  printf("path = %s\n", path_name);
  printf("application = %s\n", file);
  run_kind = run_kind_of(path_name);
  return true;
}

/*=== login name, home folder, Documents and Pictures ===*/

bool folder_with_slash(const char *path, char *out, size_t size) {
  const size_t len = strlen(path);
  const bool slash = len > 0 && path[len - 1] == '/';
  if (len + (slash ? 0 : 1) + 1 > size) return false;
  snprintf(out, size, "%s%s", path, slash ? "" : "/");
  return true;
}

bool home_folder_for(const char *login, char *out, size_t size) {
  snprintf(out, size, "/home/%s/", login);   // a login name has at most 39 characters: it fits
  if (is_folder(out)) return true;
  // The home folder lies elsewhere (root's /root, or a site layout): the
  // password entry knows where.
  const passwd *pw = getpwnam(login);
  if (!pw || !pw->pw_dir || !pw->pw_dir[0]) pw = getpwuid(geteuid());
  if (!pw || !pw->pw_dir || !pw->pw_dir[0]) return true;
  return folder_with_slash(pw->pw_dir, out, size);
}

home_owner home_of_effective_user(char *home, size_t size, uid_t euid) {
  struct stat st;
  if (stat(home, &st) != 0 || st.st_uid == euid) return home_owner::kept;
  const passwd *pw = getpwuid(euid);
  if (!pw || !pw->pw_dir || !pw->pw_dir[0]) return home_owner::none;
  char own[sizeof user_path];
  if (!folder_with_slash(pw->pw_dir, own, sizeof own)) return home_owner::too_long;
  console_error("The folder %s belongs to another user: the settings are kept in %s\n", console_path(home).c_str(),
                console_path(own).c_str());
  snprintf(home, size, "%s", own);
  return home_owner::switched;
}

void probe_user_subfolders() {
  std::string home = user_path;
  if (is_folder(home + "Έγγραφα")) copy_limited(eggr_str, sizeof eggr_str, "Έγγραφα/");
  else if (is_folder(home + "Documents")) copy_limited(eggr_str, sizeof eggr_str, "Documents/");
  else eggr_str[0] = 0;
  if (is_folder(home + "Εικόνες")) copy_limited(picts_str, sizeof picts_str, "Εικόνες/");
  else if (is_folder(home + "Pictures")) copy_limited(picts_str, sizeof picts_str, "Pictures/");
  else picts_str[0] = 0;
}

namespace {

// Run with sudo from a user's session, the login name leads to that user's
// home: files made there would belong to root, and the user's own next run
// could not save them. The settings go to the effective user's own home.
bool settle_home_owner() {
  switch (home_of_effective_user(user_path, sizeof user_path, geteuid())) {
    case home_owner::kept:
    case home_owner::switched: return true;
    case home_owner::none: console_error("Can't find the Home Directory of the running user - Abort !\n"); return false;
    case home_owner::too_long: console_error("Home Directory Pathname too long - Abort !\n"); return false;
  }
  return false;
}

}   // namespace

bool probe_user_folders() {
  char login[40] = "";
  if (getlogin_r(login, sizeof login) != 0) {
    login[0] = 0;
    const char *name = getlogin();
    if (!name) {
      const passwd *pw = getpwuid(geteuid());
      name = pw ? pw->pw_name : nullptr;
    }
    if (name) snprintf(login, sizeof login, "%s", name);   // its first 39 characters
  }
  if (!login[0]) {
    console_error("Can't Get User's Name to define the /Home/Users_pathname !\n");
    copy_limited(user_path, sizeof user_path, "/home/");
    eggr_str[0] = picts_str[0] = 0;
    return settle_home_owner();
  }
  if (!home_folder_for(login, user_path, sizeof user_path)) {
    // Cut short, the path would name another folder, and the settings
    // would be made there.
    console_error("Home Directory Pathname too long - Abort !\n");
    return false;
  }
  if (!settle_home_owner()) return false;
  probe_user_subfolders();
  return true;
}

/*=== keyboard-layout and locale probes ===*/

namespace {

// No file dialogs or web links, with the console line of the run kind.
void set_limited_mode() {
  fsel_code = file_dialog_none;
  nofire = nochrom = 1;
  if (run_kind == run_other_folder)
    console_error("Η εφαρμογή δεν φαίνεται πλήρως λειτουργική στο συγκεκριμένο περιβάλλον !\n");
  else if (run_kind == run_from_tmp)
    console_error("To application image δεν φαίνεται πλήρως λειτουργικό στο συγκεκριμένο περιβάλλον !\n");
}

}   // namespace

// Both tools are read in pieces of at most 29 bytes: one line, or the next
// 29 bytes of a longer one.
layout_finding parse_layout_output(FILE *in) {
  char piece[30];
  while (fgets(piece, sizeof piece, in)) {
    if (!strstr(piece, "layout")) continue;
    if (strstr(piece, "us") || strstr(piece, "uk") || strstr(piece, "gr")) return layout_known;
    return layout_other;
  }
  clearerr(in);
  return layout_none;
}

locale_finding parse_locale_output(FILE *in) {
  char piece[30];
  while (fgets(piece, sizeof piece, in)) {
    puts(piece);
    if (!strstr(piece, "LANG")) continue;
    return (strstr(piece, "el") || strstr(piece, "GR")) ? locale_greek : locale_other;
  }
  clearerr(in);
  return locale_none;
}

void probe_keyboard_and_locale() {
  FILE *in = open_probe(layout_tool, "-query");
  if (!in) {
    set_limited_mode();
    console_error("Forced US and GR support for the keyboard \n");
  } else {
    layout_finding found = parse_layout_output(in);
    close_pipe(in);
    if (found == layout_other) console_error("Forced US and GR support for the keyboard \n");
  }
  keyb_gr = 1;

  in = open_probe(locale_tool, nullptr);
  locale_finding lang = locale_none;
  if (!in) {
    console_error("Problem with Locale identification !\n");
  } else {
    lang = parse_locale_output(in);
    close_pipe(in);
  }
  if (lang == locale_greek) {
    puts("Normal Greek Lang. Support!");
  } else {
    if (lang == locale_none) set_limited_mode();
    console_error("Forced Greek Lang. Support!\n");
  }
}

/*=== library check and report editor ===*/

bool check_library() {
  if (run_kind != run_other_folder) return true;
  std::string lib = program_path("lib/libSDL_bgi.so");
  if (access(lib.c_str(), F_OK) == 0) return true;
  console_error(
      "Please run the executable file from inside the applications folder!\n"
      "Παρακαλώ τρέξτε το εκτελέσιμο αρχείο μέσα από το φάκελο της εφαρμογής!\n");
  return false;
}

void probe_report_editor() { ORL = report_editor() ? 1 : 0; }
