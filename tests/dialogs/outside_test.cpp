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
  // The expected yad sizes come from DM: two thirds of 1920 x 1080 is 1280 x 720. The zenity and
  // kdialog rows carry no size, so DM plays no part in them.
  DM.w = 1920;
  DM.h = 1080;
  // Saving adds --save, --confirm-overwrite and, for yad, the file filter built from the
  // extension; zenity does the same. The kdialog rows show neither title nor filter, only a
  // different verb. Code 0 stands for no dialog program and gives an empty command.
  struct {
    int32_t code;
    const char *path;
    bool save;
    args want;
  } cases[] = {
      {1,
       "/usr/bin/yad",
       true,
       {"/usr/bin/yad", "--file-selection", "--save", "--confirm-overwrite", "--title=Save or Save as..",
        "--filename=/home/u/My Pictures/", "--file-filter=*.bmp", "--center", "--width=1280", "--height=720"}},
      {1,
       "/usr/bin/yad",
       false,
       {"/usr/bin/yad", "--file-selection", "--title=Save or Save as..", "--filename=/home/u/My Pictures/", "--center",
        "--width=1280", "--height=720"}},
      {3,
       "/usr/bin/zenity",
       true,
       {"/usr/bin/zenity", "--file-selection", "--save", "--confirm-overwrite", "--title=Save or Save as..",
        "--filename=/home/u/My Pictures/", "--file-filter=*.bmp"}},
      {3,
       "/bin/zenity",
       false,
       {"/bin/zenity", "--file-selection", "--title=Save or Save as..", "--filename=/home/u/My Pictures/"}},
      {2, "/usr/bin/kdialog", true, {"/usr/bin/kdialog", "--getsavefilename", "/home/u/My Pictures/"}},
      {2, "/bin/kdialog", false, {"/bin/kdialog", "--getopenfilename", "/home/u/My Pictures/"}},
      {0, "", true, {}},
  };
  for (auto &c : cases) {
    // The command is built from these two globals as well as the arguments, so both are set before
    // each call; efarm_path becomes the first argument as it stands.
    fsel_code = c.code;
    snprintf(efarm_path, sizeof efarm_path, "%s", c.path);
    EXPECT_EQ(file_dialog_command(c.save, "Save or Save as..", "/home/u/My Pictures/", "bmp"), c.want)
        << c.path << (c.save ? " save" : " open");
  }
  DM.w = 1281;   // two thirds in integers
  // The height fixes the order of the arithmetic: 761 * 2 / 3 is 507, while 761 / 3 * 2 would give
  // 506. The width gives 854 either way.
  DM.h = 761;
  fsel_code = 1;
  args yad = file_dialog_command(false, "t", "/", "");
  // The size pair closes yad's command line, width before height, so the two are read from the
  // end.
  EXPECT_EQ(yad[yad.size() - 2], "--width=854");
  EXPECT_EQ(yad.back(), "--height=507");
}

/*=== the dialog runner ===*/

namespace {

struct box_seen {
  int number;
  std::string text1;
};
std::vector<box_seen> boxes;
// A null text is stored as an empty string, because std::string must not be built from a null
// pointer. The third argument is dropped.
void record_box(int number, const char *text1, const char *) { boxes.push_back({number, text1 ? text1 : ""}); }

// Reports of the layers below go to the recorder while it lives.
struct recorded_boxes {
  recorded_boxes() {
    boxes.clear();
    message_box_hook = record_box;
  }
  // The hook goes back to print_message, not to whatever was set before, so recorders must not be
  // nested.
  ~recorded_boxes() { message_box_hook = print_message; }
};

}   // namespace

// The cases pin down the order of the verdict. Death by a signal is a failure even when a path was
// written. Otherwise the first output line that starts with a slash is the choice, whatever the
// exit status. Without a path, status 1 is a cancel for all three programs and 252 for yad alone,
// unless the error output tells of a real fault such as a display that cannot be opened.
TEST(Outside, FileSelectorTellsAChoiceACancelAndAFailure) {
  // The path has 600 characters; a buffer of 512 keeps the first 511 and the terminating zero.
  const std::string long_path = "/" + std::string(599, 'p');
  const std::string gtk_notice =
      "echo '(yad:7): Gtk-Message: 10:00:00.000: GtkDialog mapped without a transient parent' >&2";
  // What yad's save dialog writes on every cancel.
  const std::string critical_line =
      "(yad:7): GLib-CRITICAL **: 10:00:00.000: g_file_test: assertion 'filename != NULL' failed";
  // The line itself holds single quotes, so the shell command has to wrap it in double quotes.
  const std::string critical = "echo \"" + critical_line + "\" >&2";
  struct {
    const char *what;
    int32_t program;   // fsel_code: 1 yad, 2 kdialog, 3 zenity
    std::string body;
    // This is the size told to fileselector; the real array is larger, so the cut at 511
    // characters comes from this number.
    int len;
    dialog_end end;
    std::string out;   // the answer when chosen
    // An empty text means that no box may appear. For a failure the text is the telling line of
    // the error output, without the harmless Gtk-Message notice; if nothing was written, it is the
    // exit status or the signal's name.
    std::string box;   // the failure box's text (message 22), after "dialog: "
  } cases[] = {
      {"a path", 1, "echo /home/u/a.inp", 512, dialog_end::chosen, "/home/u/a.inp", ""},
      {"a line before the path", 1, "echo 'Gtk-WARNING: no display' ; echo /home/u/b.txt; echo /ignored", 512,
       dialog_end::chosen, "/home/u/b.txt", ""},
      {"a path, then a failure code", 1, "echo /home/u/c.inp; exit 252", 512, dialog_end::chosen, "/home/u/c.inp", ""},
      {"more output after the path", 1, "echo /home/u/e.inp; echo done", 512, dialog_end::chosen, "/home/u/e.inp", ""},
      {"answer longer than the buffer", 1, "echo " + long_path, 512, dialog_end::chosen, long_path.substr(0, 511), ""},
      {"no path line", 1, "echo 'nothing chosen'; echo again", 512, dialog_end::cancelled, "", ""},
      {"Cancel", 3, "exit 1", 512, dialog_end::cancelled, "", ""},
      {"Cancel with a toolkit notice", 1, gtk_notice + "; exit 1", 512, dialog_end::cancelled, "", ""},
      {"yad's Escape", 1, "exit 252", 512, dialog_end::cancelled, "", ""},
      {"yad's Cancel after a GLib-CRITICAL", 1, critical + "; exit 1", 512, dialog_end::cancelled, "", ""},
      {"yad's Escape after a GLib-CRITICAL", 1, critical + "; exit 252", 512, dialog_end::cancelled, "", ""},
      {"zenity's Cancel after a GLib-CRITICAL", 3, critical + "; exit 1", 512, dialog_end::cancelled, "", ""},
      {"kdialog's Cancel after a warning", 2, "echo 'kf.kio.core: no bus' >&2; exit 1", 512, dialog_end::cancelled, "",
       ""},
      {"zenity has no such answer", 3, "exit 252", 512, dialog_end::failed, "", "exit status 252"},
      {"zenity's 252 after a GLib-CRITICAL", 3, critical + "; exit 252", 512, dialog_end::failed, "", critical_line},
      {"another status after a GLib-CRITICAL", 1, critical + "; exit 2", 512, dialog_end::failed, "", critical_line},
      {"a clean end with an error and no path", 1, critical + "; exit 0", 512, dialog_end::failed, "", critical_line},
      {"a program its wrapper cannot find", 1, "echo 'yad: not found' >&2; exit 127", 512, dialog_end::failed, "",
       "yad: not found"},
      {"ended by a signal after a GLib-CRITICAL", 1, critical + "; kill -TERM $$", 512, dialog_end::failed, "",
       critical_line},
      {"ended by a signal, nothing written", 1, "kill -TERM $$", 512, dialog_end::failed, "", "Terminated"},
      {"a command line it cannot read", 1,
       "echo 'Unable to parse command line: Invalid byte sequence in conversion input' >&2; exit 255", 512,
       dialog_end::failed, "", "Unable to parse command line: Invalid byte sequence in conversion input"},
      {"no display, ended as a Cancel ends", 1,
       gtk_notice + "; echo '(yad:7): Gtk-WARNING **: cannot open display: :9' >&2; exit 1", 512, dialog_end::failed,
       "", "(yad:7): Gtk-WARNING **: cannot open display: :9"},
      {"killed by a signal, a path written", 1, "echo /home/u/d.inp; kill -9 $$", 512, dialog_end::failed, "",
       "Killed"},
  };
  fake_programs fake;
  recorded_boxes recorded;
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder clears the list only when it is built, so each case must empty it again.
    boxes.clear();
    fsel_code = c.program;
    // Each case puts its own script at the same path; the file's name, dialog, is what the box
    // text starts with.
    std::string dialog = fake.program("/usr/bin/dialog", c.body);
    char out[1024] = "unchanged";
    // Captured only to keep the scripts' error output out of the test log; the text is thrown
    // away.
    testing::internal::CaptureStderr();
    EXPECT_EQ(fileselector({dialog, "--file-selection"}, out, c.len), c.end);
    testing::internal::GetCapturedStderr();
    // The buffer's content is checked only after a choice; the other endings make no promise about
    // it here.
    if (c.end == dialog_end::chosen) {
      EXPECT_EQ(std::string(out), c.out);
    }
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.empty());
    } else {
      // ASSERT stops the test here, since boxes[0] must not be read from an empty list.
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].number, in_user_language(msg::file_dialog_failed));
      EXPECT_EQ(boxes[0].text1, "dialog: " + c.box);
    }
  }
  // A dialog that cannot be run at all is reported with the system's reason.
  boxes.clear();
  // Mode 0644 has no execute bit, so the file exists but starting it fails.
  std::string locked = fake.program("/usr/bin/locked", "echo /x", 0644);
  testing::internal::CaptureStderr();
  char out[64];
  EXPECT_EQ(fileselector({locked}, out, sizeof out), dialog_end::failed);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text1, "locked: " + locked + ": Permission denied");
  fsel_code = 0;
  EXPECT_TRUE(no_children_left());
}

// A quit that waits already (it came as the dialog was asked for) starts no
// dialog: nothing is chosen, no box is shown, and the quit stays queued for
// the caller's next wait.
TEST(Outside, FileSelectorStartsNoDialogOnceAQuitWaits) {
  // The quit is pushed to and looked up in SDL's queue, which needs the events subsystem running.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
  fake_programs fake;
  const std::string dialog = fake.logger("/usr/bin/yad", "echo /home/u/a.inp");
  fsel_code = 1;
  recorded_boxes recorded;
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  char out[64] = "unchanged";
  EXPECT_EQ(fileselector({dialog, "--file-selection"}, out, sizeof out), dialog_end::cancelled);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(fake.log(0), args()) << "the dialog never ran";
  // SDL_HasEvent only looks and removes nothing, so the quit has to be flushed afterwards or it
  // would reach later tests.
  EXPECT_TRUE(SDL_HasEvent(SDL_QUIT));
  SDL_FlushEvent(SDL_QUIT);
  fsel_code = 0;
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  EXPECT_TRUE(no_children_left());
}

TEST(Outside, DefaultPathWithBlanksReachesTheDialogAsOneArgument) {
  fake_programs fake;
  std::string dialog = fake.logger("/usr/bin/zenity", "echo /x");
  std::string root = fake.root.string();
  // probe_root only borrows the characters of root, so it is set back to "" before root goes out
  // of scope.
  probe_root = root.c_str();
  fsel_code = 3;
  snprintf(efarm_path, sizeof efarm_path, "/usr/bin/zenity");
  char out[512];
  // The blanks, the semicolon and $(x) would be split or expanded if a shell read the command
  // line. Arriving in the log as one unchanged argument, they show that the list goes to the
  // program directly.
  EXPECT_EQ(fileselector(file_dialog_command(false, "Choose and LOAD", "/home/u/Two Words; $(x)/", ""), out, 512),
            dialog_end::chosen);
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

    // The log holds arguments but no program name, so with both editors present it proves that
    // exactly one was started, not which one.
    fake.logger("/usr/bin/kate");
    fake.logger("/usr/bin/gedit");
    EXPECT_EQ(Open_Report_Link("/home/u/Έγγραφα/report 2024.txt"), 1);
    EXPECT_EQ(fake.log(), args({"/home/u/Έγγραφα/report 2024.txt"}));
    // Without the old log the next check sees only its own run; with gedit gone as well, kate is
    // the only editor left to start.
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
    // The editor is found because its file exists, and only the start fails. The result 0
    // therefore shows that the call learns of the failed start before it returns.
    fake.program("/usr/bin/xed", "exit 0", 0644);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Open_Report_Link("/r.txt"), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Permission denied"), std::string::npos);
    EXPECT_TRUE(no_children_left());
  }
  // The last value pointed into a string that ended with its block, and later tests expect no root
  // prefix.
  probe_root = "";
}
