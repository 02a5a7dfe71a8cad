// Environment probes: the pure parsers on recorded tool outputs, and the
// probes themselves on fake program folders.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <unistd.h>
#include "model/model.h"
#include "startup/startup.h"
#include "support/folders.h"
#include "support/harness.h"
#include "support/processes.h"

namespace fs = std::filesystem;

namespace {

FILE *text_stream(const char *text) { return fmemopen(const_cast<char *>(text), strlen(text), "r"); }

}   // namespace

/*=== recorded outputs ===*/

TEST(Probes, LayoutOutputs) {
  struct {
    const char *output;
    layout_finding want;
  } cases[] = {
      {"rules:      evdev\nmodel:      pc105\nlayout:     us,gr\nvariant:    ,\noptions:    grp:alt_shift_toggle\n",
       layout_known},
      {"rules:      evdev\nmodel:      pc105\nlayout:     gr\n", layout_known},
      {"layout:     uk\n", layout_known},
      {"rules:      evdev\nmodel:      pc105\nlayout:     de\n", layout_other},
      // Only the first 29 bytes of the layout line count: "gr" comes too late.
      {"layout:     de,fr,it,es,pt,nl,gr\n", layout_other},
      {"rules:      evdev\nmodel:      pc105\n", layout_none},
      {"", layout_none},
  };
  for (auto &c : cases) {
    FILE *in = text_stream(c.output);
    EXPECT_EQ(parse_layout_output(in), c.want) << c.output;
    fclose(in);
  }
}

TEST(Probes, LocaleOutputsAreEchoedPieceByPiece) {
  struct {
    const char *output;
    locale_finding want;
    const char *echo;
  } cases[] = {
      {"LANG=el_GR.UTF-8\nLANGUAGE=\nLC_CTYPE=\"el_GR.UTF-8\"\n", locale_greek, "LANG=el_GR.UTF-8\n\n"},
      {"LANG=en_US.UTF-8\nLC_ALL=\n", locale_other, "LANG=en_US.UTF-8\n\n"},
      {"LC_CTYPE=C\nLC_ALL=\n", locale_none, "LC_CTYPE=C\n\nLC_ALL=\n\n"},
      // A long line is read as a piece of 29 bytes and the rest.
      {"LC_MESSAGES=\"en_US.UTF-8-long-name\"\nLANG=C\n", locale_other,
       "LC_MESSAGES=\"en_US.UTF-8-long\n-name\"\n\nLANG=C\n\n"},
  };
  for (auto &c : cases) {
    FILE *in = text_stream(c.output);
    testing::internal::CaptureStdout();
    locale_finding got = parse_locale_output(in);
    fflush(stdout);
    std::string echo = testing::internal::GetCapturedStdout();
    fclose(in);
    EXPECT_EQ(got, c.want) << c.output;
    EXPECT_EQ(echo, c.echo);
  }
}

/*=== program folder ===*/

TEST(Probes, RunKindAndProgramPath) {
  EXPECT_EQ(run_kind_of("/opt/k/AppDir/usr/bin/"), 2);
  EXPECT_EQ(run_kind_of("/tmp/.mount_x/"), 1);
  EXPECT_EQ(run_kind_of("/home/u/apps/"), 0);
  EXPECT_EQ(run_kind_of("/home/Tmp/"), 0);   // case-sensitive

  char folder[1024], file[4096];
  ASSERT_TRUE(split_program_path("/home/u/apps/kalvento", 21, folder, file));
  EXPECT_STREQ(folder, "/home/u/apps/");
  EXPECT_STREQ(file, "kalvento");

  std::string path = "/" + std::string(793, 'd') + "/kalv";   // 799 bytes
  ASSERT_EQ(path.size(), 799u);
  EXPECT_TRUE(split_program_path(path.c_str(), path.size(), folder, file));
  path += "x";
  EXPECT_FALSE(split_program_path(path.c_str(), path.size(), folder, file));
}

TEST(Probes, LibraryCheckOnlyForPlainInstallations) {
  th::fake_root dir;
  snprintf(path_name, sizeof path_name, "%s/", dir.root.c_str());
  run_kind = 0;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(check_library());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Please run the executable file from inside the applications folder!\n"
            "Παρακαλώ τρέξτε το εκτελέσιμο αρχείο μέσα από το φάκελο της εφαρμογής!\n");
  run_kind = 2;
  EXPECT_TRUE(check_library());
  run_kind = 0;
  fs::create_directories(dir.root / "lib");
  std::ofstream(dir.root / "lib/libSDL_bgi.so") << "";
  EXPECT_TRUE(check_library());
}

/*=== home folder ===*/

TEST(Probes, HomeFolderFallsBackToThePasswordEntry) {
  char home[512];
  const passwd *root = getpwnam("root");
  ASSERT_NE(root, nullptr);
  if (fs::exists("/home/root")) GTEST_SKIP() << "/home/root exists here";
  home_folder_for("root", home, sizeof home);
  EXPECT_EQ(std::string(home), std::string(root->pw_dir) + "/");

  // An unknown login: the effective user's entry.
  const passwd *me = getpwuid(geteuid());
  home_folder_for("no_such_user_kalvento", home, sizeof home);
  std::string want = std::string(me->pw_dir);
  if (want.back() != '/') want += "/";
  EXPECT_EQ(std::string(home), want);
}

// A home path that does not fit in user_path is refused: cut short, it
// would name another folder, and the settings would be made there.
TEST(Probes, HomeFolderPathsThatDoNotFitAreRefused) {
  char out[512];
  const std::string fits(510, 'h'), too_long(511, 'h');
  EXPECT_TRUE(folder_with_slash(("/" + fits.substr(1)).c_str(), out, sizeof out));
  EXPECT_EQ(strlen(out), 511u);
  EXPECT_EQ(out[510], '/');
  EXPECT_TRUE(folder_with_slash(("/" + too_long.substr(1, 509) + "/").c_str(), out, sizeof out));   // has its slash
  EXPECT_FALSE(folder_with_slash(("/" + too_long.substr(1)).c_str(), out, sizeof out));
}

// Run with sudo from a user's session, the login name leads to that user's
// home; files made there would belong to root. The effective user's own
// home is taken instead, and the console says so.
TEST(Probes, AHomeOfAnotherOwnerGivesWayToTheEffectiveUsersOwn) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another owner";
  const th::home_folder other_home{"kalv_other_home", "", th::settings_folder::none};
  const std::string other = other_home.root.string() + "/";
  ASSERT_EQ(chown(other.c_str(), 4242, 4242), 0);
  const passwd *me = getpwuid(geteuid());
  ASSERT_NE(me, nullptr);
  std::string mine = me->pw_dir;
  if (mine.back() != '/') mine += "/";

  char home[512];
  snprintf(home, sizeof home, "%s", other.c_str());
  testing::internal::CaptureStderr();
  EXPECT_EQ(home_of_effective_user(home, sizeof home, geteuid()), home_owner::switched);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "The folder " + other + " belongs to another user: the settings are kept in " + mine + "\n");
  EXPECT_EQ(std::string(home), mine);

  // Its owner keeps it; so does a user without a folder to compare with.
  snprintf(home, sizeof home, "%s", other.c_str());
  EXPECT_EQ(home_of_effective_user(home, sizeof home, 4242), home_owner::kept);
  EXPECT_EQ(std::string(home), other);
  snprintf(home, sizeof home, "%s", "/no/such/folder/");
  EXPECT_EQ(home_of_effective_user(home, sizeof home, geteuid()), home_owner::kept);
  // An effective user without a password entry has no home of its own.
  if (!getpwuid(4243)) {
    snprintf(home, sizeof home, "%s", other.c_str());
    EXPECT_EQ(home_of_effective_user(home, sizeof home, 4243), home_owner::none);
  }
}

TEST(Probes, DocumentsAndPicturesPreferTheGreekNames) {
  const th::home_folder home{"kalv_probes", "", th::settings_folder::none};
  probe_user_subfolders();
  EXPECT_STREQ(eggr_str, "");
  EXPECT_STREQ(picts_str, "");
  fs::create_directory(home.root / "Documents");
  fs::create_directory(home.root / "Pictures");
  probe_user_subfolders();
  EXPECT_STREQ(eggr_str, "Documents/");
  EXPECT_STREQ(picts_str, "Pictures/");
  fs::create_directory(home.root / "Έγγραφα");
  fs::create_directory(home.root / "Εικόνες");
  probe_user_subfolders();
  EXPECT_STREQ(eggr_str, "Έγγραφα/");
  EXPECT_STREQ(picts_str, "Εικόνες/");
}

/*=== outside programs at fixed paths ===*/

TEST(Probes, FileDialogBrowsersAndReportEditor) {
  th::fake_root dir;
  std::string root = dir.root.string();
  probe_root = root.c_str();
  probe_outside_tools();
  probe_report_editor();
  EXPECT_EQ(fsel_code, 0);
  EXPECT_EQ(nofire, 1);
  EXPECT_EQ(nochrom, 1);
  EXPECT_EQ(ORL, 0);

  dir.program("/usr/bin/kdialog");
  dir.program("/usr/bin/firefox");
  dir.program("/usr/bin/kate");
  probe_outside_tools();
  probe_report_editor();
  EXPECT_EQ(fsel_code, 2);
  EXPECT_STREQ(efarm_path, "/usr/bin/kdialog");
  EXPECT_EQ(nofire, 0);
  EXPECT_EQ(nochrom, 1);
  EXPECT_EQ(ORL, 1);

  dir.program("/usr/bin/zenity");
  dir.program("/usr/bin/yad");
  probe_outside_tools();
  EXPECT_EQ(fsel_code, 1);
  EXPECT_STREQ(efarm_path, "/usr/bin/yad");
  probe_root = "";
}

// The locale tool's output and a Greek locale found are told on standard
// output; a keyboard or a locale forced, and the limited mode, are
// warnings, on standard error.
TEST(Probes, KeyboardAndLocaleConsoleLinesAndLimitedMode) {
  const std::string limited_line = "Η εφαρμογή δεν φαίνεται πλήρως λειτουργική στο συγκεκριμένο περιβάλλον !\n";
  struct {
    const char *layout_body, *locale_body;   // nullptr: the tool is not installed
    bool no_pipes;   // no pipe can be opened at all
    // The errors without the pipe runner's own: perror's "popen error", and
    // a tool not found, told as a shell tells it.
    std::string out, errors;
    bool limited;
  } cases[] = {
      {"echo 'layout:     us,gr'", "echo LANG=el_GR.UTF-8", false, "LANG=el_GR.UTF-8\n\nNormal Greek Lang. Support!\n",
       "", false},
      {"echo 'layout:     de'", "echo LANG=en_US.UTF-8", false, "LANG=en_US.UTF-8\n\n",
       "Forced US and GR support for the keyboard \nForced Greek Lang. Support!\n", false},
      {"echo 'rules: evdev'", "echo LC_ALL=", false, "LC_ALL=\n\n", limited_line + "Forced Greek Lang. Support!\n",
       true},
      // Tools that are not installed give no output, as from a shell: the
      // keyboard probe says nothing, the locale probe finds no LANG.
      {nullptr, nullptr, false, "", limited_line + "Forced Greek Lang. Support!\n", true},
      {"echo 'layout:     us'", "echo LANG=el_GR.UTF-8", true, "",
       limited_line + "Forced US and GR support for the keyboard \nProblem with Locale identification !\n" +
           limited_line + "Forced Greek Lang. Support!\n",
       true},
  };
  for (auto &c : cases) {
    th::fake_root dir;
    std::string root = dir.root.string();
    probe_root = root.c_str();
    if (c.layout_body) dir.program("/bin/setxkbmap", c.layout_body);
    if (c.locale_body) dir.program("/bin/locale", c.locale_body);
    dir.program("/usr/bin/yad");
    dir.program("/usr/bin/firefox");
    probe_outside_tools();
    run_kind = 0;
    keyb_gr = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    if (c.no_pipes) {
      th::fd_exhaustion no_descriptors;
      probe_keyboard_and_locale();
    } else {
      probe_keyboard_and_locale();
    }
    fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    std::istringstream errors(testing::internal::GetCapturedStderr());
    std::string ours;
    bool pipe_failed = false;
    for (std::string line; std::getline(errors, line);) {
      if (line.starts_with("popen error")) pipe_failed = true;
      else if (!line.starts_with(root)) ours += line + "\n";
    }
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(ours, c.errors);
    EXPECT_EQ(keyb_gr, 1);
    EXPECT_EQ(fsel_code == 0 && nofire == 1 && nochrom == 1, c.limited) << c.errors;
    EXPECT_EQ(pipe_failed, c.no_pipes);
    probe_root = "";
  }
}
