// Outside programs: file-dialog command lines, the dialog runner on fake
// dialogs, and the report editor on a fake /usr/bin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include "dialogs/dialogs.h"
#include "model/model.h"
#include "support/processes.h"

namespace fs = std::filesystem;
using args = std::vector<std::string>;
using th::no_children_left;

using fake_programs = th::fake_root;

/*=== file-dialog commands ===*/

TEST(Outside, FileDialogCommands) {
  DM.w = 1920;
  DM.h = 1080;
  struct { int32_t code; const char *path; bool save; args want; } cases[] = {
    {1, "/usr/bin/yad", true,
     {"/usr/bin/yad", "--file-selection", "--save", "--confirm-overwrite", "--title=Save or Save as..",
      "--filename=/home/u/My Pictures/", "--file-filter=*.bmp", "--center", "--width=1280", "--height=720"}},
    {1, "/usr/bin/yad", false,
     {"/usr/bin/yad", "--file-selection", "--title=Save or Save as..", "--filename=/home/u/My Pictures/",
      "--center", "--width=1280", "--height=720"}},
    {3, "/usr/bin/zenity", true,
     {"/usr/bin/zenity", "--file-selection", "--save", "--confirm-overwrite", "--title=Save or Save as..",
      "--filename=/home/u/My Pictures/", "--file-filter=*.bmp"}},
    {3, "/bin/zenity", false,
     {"/bin/zenity", "--file-selection", "--title=Save or Save as..", "--filename=/home/u/My Pictures/"}},
    {2, "/usr/bin/kdialog", true, {"/usr/bin/kdialog", "--getsavefilename", "/home/u/My Pictures/"}},
    {2, "/bin/kdialog", false, {"/bin/kdialog", "--getopenfilename", "/home/u/My Pictures/"}},
    {0, "", true, {}},
  };
  for (auto &c : cases) {
    fsel_code = c.code;
    snprintf(efarm_path, sizeof efarm_path, "%s", c.path);
    EXPECT_EQ(file_dialog_command(c.save, "Save or Save as..", "/home/u/My Pictures/", "bmp"), c.want)
        << c.path << (c.save ? " save" : " open");
  }
  DM.w = 1281;   // two thirds in integers
  DM.h = 761;
  fsel_code = 1;
  args yad = file_dialog_command(false, "t", "/", "");
  EXPECT_EQ(yad[yad.size() - 2], "--width=854");
  EXPECT_EQ(yad.back(), "--height=507");
}

/*=== the dialog runner ===*/

TEST(Outside, FileSelectorAnswers) {
  std::string long_path = "/" + std::string(599, 'p');
  struct { const char *what; std::string body; int len; int result; std::string out; } cases[] = {
    {"a path", "echo /home/u/a.inp", 512, 1, "/home/u/a.inp"},
    {"a warning first", "echo 'Gtk-WARNING: no display' ; echo /home/u/b.txt; echo /ignored", 512, 1, "/home/u/b.txt"},
    {"no path line", "echo 'nothing chosen'; echo again", 512, 0, ""},
    {"cancel", "exit 1", 512, 0, ""},
    {"a path, then a failure code", "echo /home/u/c.inp; exit 252", 512, 1, "/home/u/c.inp"},
    {"more output after the path", "echo /home/u/e.inp; sleep 0.2; echo done", 512, 1, "/home/u/e.inp"},
    {"killed by a signal", "echo /home/u/d.inp; kill -9 $$", 512, 0, ""},
    {"answer longer than the buffer", "echo " + long_path, 512, 1, long_path.substr(0, 511)},
  };
  fake_programs fake;
  for (auto &c : cases) {
    std::string dialog = fake.program("/usr/bin/dialog", c.body);
    char out[1024] = "unchanged";
    EXPECT_EQ(fileselector({dialog, "--file-selection"}, out, c.len), c.result) << c.what;
    if (c.result) {
      EXPECT_EQ(std::string(out), c.out) << c.what;
    }
  }
  EXPECT_TRUE(no_children_left());
}

TEST(Outside, DefaultPathWithBlanksReachesTheDialogAsOneArgument) {
  fake_programs fake;
  std::string dialog = fake.logger("/usr/bin/zenity", "echo /x");
  std::string root = fake.root.string();
  probe_root = root.c_str();
  fsel_code = 3;
  snprintf(efarm_path, sizeof efarm_path, "/usr/bin/zenity");
  char out[512];
  EXPECT_EQ(fileselector(file_dialog_command(false, "Choose and LOAD", "/home/u/Two Words; $(x)/", ""), out, 512), 1);
  EXPECT_EQ(fake.log(), args({"--file-selection", "--title=Choose and LOAD", "--filename=/home/u/Two Words; $(x)/"}));
  probe_root = "";
}

/*=== report editor ===*/

TEST(Outside, ReportEditorChoiceAndStart) {
  {
    fake_programs fake;
    std::string root = fake.root.string();
    probe_root = root.c_str();
    EXPECT_EQ(Open_Report_Link("/home/u/report.txt"), 0);   // no editor at all

    fake.logger("/usr/bin/kate");
    fake.logger("/usr/bin/gedit");
    EXPECT_EQ(Open_Report_Link("/home/u/Έγγραφα/report 2024.txt"), 1);
    EXPECT_EQ(fake.log(), args({"/home/u/Έγγραφα/report 2024.txt"}));
    fs::remove(fake.root / "log");
    fs::remove(fake.root / "usr/bin/gedit");
    EXPECT_EQ(Open_Report_Link("/r.txt"), 1);
    EXPECT_EQ(fake.log(), args({"/r.txt"}));
    // The editor runs beside us and is never left as a zombie.
    EXPECT_TRUE(no_children_left());
  }
  {
    // An editor that cannot be run is a failed start, not a success.
    fake_programs fake;
    std::string root = fake.root.string();
    probe_root = root.c_str();
    fake.program("/usr/bin/xed", "exit 0", 0644);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Open_Report_Link("/r.txt"), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Permission denied"), std::string::npos);
    EXPECT_TRUE(no_children_left());
  }
  probe_root = "";
}
