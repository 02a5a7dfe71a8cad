// Outside programs: the file-dialog runner and the report editor. Every
// program gets an argument list, each value exactly one argument.
#include "dialogs/dialogs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include "model/program.h"

namespace {

void refresh_if_open() {
  if (bgi_window()) refresh();
}

// Boxes need the main window; before it exists the console line is all.
void box_if_open(const char *text1, const char *text2) {
  if (bgi_window()) information(0, text1, text2);
}

}   // namespace

/*=== file dialog ===*/

std::vector<std::string> file_dialog_command(bool save, const char *title, const char *default_path,
                                             const char *extension) {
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

namespace {

// A dialog's exit statuses for Cancel: 1 for every program, and yad's 252
// for Escape or the window's close.
bool is_cancel_answer(int exit_code) { return exit_code == 1 || (fsel_code == file_dialog_yad && exit_code == 252); }

// A GTK dialog (yad, zenity) that cannot reach the display ends with
// status 1 as its Cancel does: only this line tells that the user was
// shown nothing to cancel.
bool could_not_show(const std::string &errors) { return errors.find("cannot open display") != std::string::npos; }

// Desktop toolkits write notices on standard error on every run (a GLib
// message or debug line, the missing accessibility bus); the failure box
// names the first line that is none of them. Lines that start with blanks
// go on the notice before them.
bool is_toolkit_notice(const std::string &line) {
  static const char *const notices[] = {"-Message", "-INFO", "-DEBUG", "dbind-WARNING"};
  for (const char *notice : notices)
    if (line.find(notice) != std::string::npos) return true;
  return false;
}

// The first line of error output that is no toolkit notice; empty when
// there is none.
std::string first_error_line(const std::string &errors) {
  bool notice = false;
  size_t at = 0;
  while (at < errors.size()) {
    size_t end = errors.find('\n', at);
    if (end == std::string::npos) end = errors.size();
    const std::string line = errors.substr(at, end - at);
    at = end + 1;
    const bool goes_on = !line.empty() && (line[0] == ' ' || line[0] == '\t');
    if (!goes_on) notice = is_toolkit_notice(line);
    if (!notice && line.find_first_not_of(" \t\r") != std::string::npos) return line;
  }
  return "";
}

// The first whole output line that starts with '/': a line cut at the
// output's limit would name another file.
bool first_path_line(const program_run &run, std::string &path) {
  size_t at = 0;
  while (at < run.output.size()) {
    size_t end = run.output.find('\n', at);
    if (end == std::string::npos) {
      if (run.output_cut) return false;
      end = run.output.size();
    }
    if (run.output[at] == '/') {
      path = run.output.substr(at, end - at);
      return true;
    }
    at = end + 1;
  }
  return false;
}

void report_dialog_failure(const std::string &program, const program_run &run) {
  std::string why = first_error_line(run.errors);
  if (why.empty()) {
    if (WIFSIGNALED(run.status)) why = strsignal(WTERMSIG(run.status));
    else if (WIFEXITED(run.status)) why = "exit status " + std::to_string(WEXITSTATUS(run.status));
  }
  const std::string name = program.substr(program.rfind('/') + 1);
  report_message(msg::file_dialog_failed, (name + ": " + why).c_str(), nullptr);
}

}   // namespace

dialog_end fileselector(const std::vector<std::string> &command, char *out, int len) {
  if (command.empty() || len < 1) return dialog_end::cancelled;
  std::vector<const char *> argv;
  for (const std::string &arg : command) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  const program_run run = run_program(argv.data());
  refresh_if_open();   // the dialog may have covered the window
  if (run.quit) return dialog_end::cancelled;   // the caller's next wait hands the quit out
  if (!run.started) return dialog_end::failed;   // reported with the pipe's words
  std::string path;
  const bool answered = first_path_line(run, path);
  const bool signalled = run.status < 0 || WIFSIGNALED(run.status);
  const bool cancel_status = WIFEXITED(run.status) && is_cancel_answer(WEXITSTATUS(run.status));
  const bool clean_status = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
  if (answered && !signalled) {
    const size_t n = std::min(path.size(), static_cast<size_t>(len - 1));
    memcpy(out, path.data(), n);
    out[n] = 0;
    return dialog_end::chosen;
  }
  // A Cancel is a cancel whatever the dialog wrote besides: yad's save
  // dialog writes a GLib-CRITICAL line on every cancel.
  if (!signalled && cancel_status && !could_not_show(run.errors)) return dialog_end::cancelled;
  if (!signalled && clean_status && first_error_line(run.errors).empty()) return dialog_end::cancelled;
  report_dialog_failure(command[0], run);
  return dialog_end::failed;
}

/*=== report editor ===*/

const char *report_editor() {
  // Tested in this order; the program name is the last part of the path.
  static const char *const editors[] = {
      "/usr/bin/xed", "/usr/bin/kwrite", "/usr/bin/gedit", "/usr/bin/geany", "/usr/bin/featherpad", "/usr/bin/kate",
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
