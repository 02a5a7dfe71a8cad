// Outside programs: the file-dialog runner and the report editor. Every
// program gets an argument list, each value exactly one argument.
#include "dialogs/dialogs.h"

#include <sys/wait.h>
#include <algorithm>
#include <cstring>
#include <string>
#include "model/program.h"

namespace {

void refresh_if_open() {
  if (bgi_window()) refresh();
}

// Boxes need the main window; before it exists the console line is all.
void box_if_open(const char *text1, const char *text2) {
  if (bgi_window()) information(0, text1, text2);
}

}  // namespace

/*=== file dialog ===*/

std::vector<std::string> file_dialog_command(bool save, const char *title,
                                             const char *default_path, const char *extension) {
  std::vector<std::string> cmd;
  if (fsel_code == file_dialog_none) return cmd;
  cmd.push_back(std::string(probe_root) + efarm_path);
  if (fsel_code == file_dialog_kdialog) {
    cmd.push_back(save ? "--getsavefilename" : "--getopenfilename");
    cmd.push_back(default_path);
    return cmd;
  }
  cmd.push_back("--file-selection");
  if (save) {
    cmd.push_back("--save");
    cmd.push_back("--confirm-overwrite");
  }
  cmd.push_back(std::string("--title=") + title);
  cmd.push_back(std::string("--filename=") + default_path);
  if (save) cmd.push_back(std::string("--file-filter=*.") + extension);
  if (fsel_code == file_dialog_yad) {
    cmd.push_back("--center");
    cmd.push_back("--width=" + std::to_string((2 * DM.w) / 3));
    cmd.push_back("--height=" + std::to_string((2 * DM.h) / 3));
  }
  return cmd;
}

int fileselector(const std::vector<std::string> &command, char *out, int len) {
  if (command.empty() || len < 1) return 0;
  std::vector<const char *> argv;
  for (const std::string &arg : command) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  FILE *in = read_pipe_argv(argv.data());
  if (!in) return 0;
  // Lines are read whole, however long: a path cut at a buffer's end would
  // name another file.
  std::string line;
  bool found = false;
  for (int c = 0; !found && c != EOF;) {
    line.clear();
    while ((c = getc(in)) != EOF && c != '\n') line += static_cast<char>(c);
    found = !line.empty() && line[0] == '/';
  }
  if (!found) clearerr(in);
  // Whatever the dialog still writes is read and dropped: closing our end
  // first could kill it with SIGPIPE and turn a chosen path into a failure.
  char rest[512];
  while (found && fread(rest, 1, sizeof rest, in) > 0) {}
  int status = close_pipe(in);
  refresh_if_open();   // the dialog may have covered the window
  if (!found || status < 0 || WIFSIGNALED(status)) return 0;
  const size_t n = std::min(line.size(), static_cast<size_t>(len - 1));
  memcpy(out, line.data(), n);
  out[n] = 0;
  return 1;
}

/*=== report editor ===*/

const char *report_editor() {
  // Tested in this order; the program name is the last part of the path.
  static const char *const editors[] = {
    "/usr/bin/xed", "/usr/bin/kwrite", "/usr/bin/gedit",
    "/usr/bin/geany", "/usr/bin/featherpad", "/usr/bin/kate",
  };
  for (const char *editor : editors)
    if (outside_program_exists(editor)) return editor;
  return nullptr;
}

int Open_Report_Link(const char *file) {
  const char *editor = report_editor();
  if (!editor) return 0;
  std::string path = std::string(probe_root) + editor;
  const char *argv[] = {strrchr(editor, '/') + 1, file, nullptr};
  int started = start_detached(path.c_str(), argv);
  if (started < 0) {
    perror("Fork...");
    if (keyb_gr) box_if_open("Ανεπάρκεια διαθέσιμων πόρων!", "Προσπαθήστε πάλι..");
    else box_if_open("Lack of available resources!", "Try Again..");
    return 0;
  }
  if (started == 0) {
    perror(path.c_str());
    box_if_open(keyb_gr ? "Αποτυχία κλήσης εφαρμογής!" : "Application call failure !", nullptr);
    return 0;
  }
  refresh_if_open();
  return 1;
}
