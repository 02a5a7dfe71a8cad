// The settings folder .KALV_SETTINGS in the home folder, and its TMP, where
// the notes editor keeps its undo files.
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include "model/text.h"
#include "model/user_files_internal.h"

namespace {

bool held_by_another_run = false;

// Whether the folder can be listed, as every step after this one needs.
bool can_list(const std::string &folder) {
  DIR *d = opendir(folder.c_str());
  if (d) closedir(d);
  return d != nullptr;
}

// A new settings folder and its TMP are private: the user's notes and
// reminders are nobody else's business, whatever the umask. A folder that
// another start of the user's made after this one looked (EEXIST) is found,
// not a failure: two first starts at one moment both go on, and meet at
// the lock. Only the start that made the folder makes its TMP.
bool find_or_make_settings_folder(const std::string &folder) {
  if (can_list(folder)) return true;
  if (mkdir(folder.c_str(), 0700) == 0) {
    if (mkdir((folder + "/TMP").c_str(), 0700) != 0)
      console_error("Δεν είναι δυνατή η δημιουργία του φακέλλου TMP μέσα στο %s%s !\n", console_path(user_path).c_str(),
                    ".KALV_SETTINGS/");
    return true;
  }
  if (can_list(folder)) return true;   // made meanwhile by another start
  struct stat st;
  if (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {   // there, but we may not list it
    console_error("Δεν είναι δυνατή η ανάγνωση του φακέλλου .KALV_SETTINGS μέσα στο %s ! Αναγκαίος τερματισμός..\n",
                  console_path(user_path).c_str());
    return false;
  }
  console_error("Δεν είναι δυνατή η δημιουργία του φακέλλου .KALV_SETTINGS μέσα στο %s ! Αναγκαίος τερματισμός..\n",
                console_path(user_path).c_str());
  return false;
}

}   // namespace

bool make_settings_folder() {
  const std::string folder = std::string(user_path) + ".KALV_SETTINGS";
  if (!find_or_make_settings_folder(folder)) return false;
  // The lock comes before anything is written here: while another run holds
  // the folder, its files and the temporary files of its saves are its own.
  held_by_another_run = !user_files::lock_settings_folder(folder);
  if (!held_by_another_run) user_files::remove_stale_temporary_files(folder);
  return true;
}

bool another_run_holds_settings() { return held_by_another_run; }

std::string settings_path(const char *name) { return std::string(user_path) + ".KALV_SETTINGS/" + name; }

own_folder open_settings_tmp_folder(bool make_when_missing) {
  const std::string folder = settings_path("TMP");
  if (make_when_missing) mkdir(folder.c_str(), 0700);   // whatever stands there already is checked next
  return user_files::open_own_folder(folder);
}

bool user_files::is_settings_folder(int folder) {
  struct stat st, settings;
  if (fstat(folder, &st) != 0) return false;
  for (const char *name : {"", "TMP"})
    if (stat(settings_path(name).c_str(), &settings) == 0 && same_file(st, settings)) return true;
  return false;
}
