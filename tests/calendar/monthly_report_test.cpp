// The monthly report file: a fixture month byte for byte at its path in the
// Documents folder (Greek or English name, or none), an older report
// replaced whole, the editor offer and the "ready" message, the year limit,
// folders and files that cannot take the report (message 6, no offer), and
// the real tables' report of a month read back from the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "calendar/calendar.h"
#include "calendar/main_window.h"
#include "dialogs/dialogs.h"
#include "engine/tables_fixture.h"
#include "support/folders.h"
#include "support/harness.h"
#include "support/system_calls.h"

namespace {

namespace fs = std::filesystem;

using th::file_text;

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/*=== the boxes the report shows, recorded ===*/
struct box_call {
  std::string kind;   // "information", "alert" or "editor"
  int msg_no;
  std::string text1, text2;
};
std::vector<box_call> calls;
int alert_answer = 2;

void record_information(int msg_no, const char *t1, const char *t2) {
  calls.push_back({"information", msg_no, t1 ? t1 : "", t2 ? t2 : ""});
}
int record_alert(int msg_no, const char *t1, const char *t2) {
  calls.push_back({"alert", msg_no, t1 ? t1 : "", t2 ? t2 : ""});
  return alert_answer;
}
int record_editor(const char *path) {
  calls.push_back({"editor", 0, path, ""});
  return 1;
}

// A home folder of its own, whose login has a dot in it, and the boxes
// recorded; everything put back when it goes.
struct report_home {
  th::home_folder folder{"kalv_report", "j.doe", th::settings_folder::none};
  const fs::path &home = folder.root;
  report_home() {
    snprintf(eggr_str, sizeof eggr_str, "Documents/");
    ORL = 0;
    calls.clear();
    alert_answer = 2;
    calendar_boxes = {record_information, record_alert, record_editor};
  }
  ~report_home() {
    calendar_boxes = {information, alert, Open_Report_Link};
    eggr_str[0] = 0;
  }
  std::string report_path(const char *file) const { return std::string(user_path) + eggr_str + file; }
};

class ReportFileTest : public fx::TablesTest {
 protected:
  std::unique_ptr<calendar_state> st = std::make_unique<calendar_state>();
  report_home h;
  const fs::path &home = h.home;
  std::string report_path(const char *file) const { return h.report_path(file); }
};

TEST_F(ReportFileTest, AFixtureMonthByteForByteInEachDocumentsFolder) {
  fx::report_month_fixture(*st);
  const std::string expected = file_text(th::source_path(fx::report_month_expected));
  ASSERT_FALSE(expected.empty());
  for (const char *folder : {"Έγγραφα/", "Documents/", ""}) {
    SCOPED_TRACE(folder);
    calls.clear();
    snprintf(eggr_str, sizeof eggr_str, "%s", folder);
    fs::create_directories(home / folder);
    const std::string path = report_path("Φεβ.2023.txt");
    // An older, longer report of the month is replaced whole.
    std::ofstream(path) << std::string(expected.size() + 500, 'x');

    EXPECT_TRUE(monthly_report(st->sel));
    EXPECT_EQ(file_text(path), expected);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, "information");
    EXPECT_EQ(calls[0].msg_no, 0);
    EXPECT_EQ(calls[0].text1, "Αναφορά Έτοιμη! Βλ. αρχείο :");
    EXPECT_EQ(calls[0].text2, path);
    // Nothing but the report is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(fs::directory_iterator(home / folder), fs::directory_iterator()), folder[0] ? 1 : 3)
        << "the report (and, in the home folder, the two Documents folders)";
  }
}

TEST_F(ReportFileTest, ANewReportFollowsTheUmaskAndAnOldOneKeepsItsMode) {
  // A file the user keeps, made as any editor makes it; the settings files
  // alone are private.
  fx::report_month_fixture(*st);
  fs::create_directories(home / "Documents");
  const std::string path = report_path("Φεβ.2023.txt");
  struct mode_case {
    mode_t umask_value;
    fs::perms made;
  } cases[] = {{022, fs::perms(0644)}, {027, fs::perms(0640)}};
  for (const mode_case &c : cases) {
    SCOPED_TRACE(c.umask_value);
    fs::remove(path);
    const mode_t old_mask = umask(c.umask_value);
    EXPECT_TRUE(monthly_report(st->sel));
    umask(old_mask);
    EXPECT_EQ(fs::status(path).permissions(), c.made);
  }
  fs::permissions(path, fs::perms(0600));
  const mode_t old_mask = umask(022);
  EXPECT_TRUE(monthly_report(st->sel));
  umask(old_mask);
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600)) << "a report made again keeps the mode it had";
}

TEST_F(ReportFileTest, WithAnEditorInstalledTheUserIsAskedWhetherToOpenIt) {
  fx::report_month_fixture(*st);
  fs::create_directories(home / "Documents");
  ORL = 1;
  const std::string path = report_path("Φεβ.2023.txt");
  struct answer_case {
    int answer;
    bool opened;
  } cases[] = {{1, true}, {2, false}, {0, false}};
  for (const answer_case &c : cases) {
    SCOPED_TRACE(c.answer);
    calls.clear();
    alert_answer = c.answer;
    EXPECT_TRUE(monthly_report(st->sel));
    ASSERT_EQ(calls.size(), c.opened ? 2u : 1u);
    EXPECT_EQ(calls[0].kind, "alert");
    EXPECT_EQ(calls[0].msg_no, 0);
    EXPECT_EQ(calls[0].text1, "Η μηνιαία αναφορά σώθηκε στο αρχείο :\n" + path);
    EXPECT_EQ(calls[0].text2, "Θέλετε να δείτε τώρα την αναφορά ;");
    if (c.opened) {
      EXPECT_EQ(calls[1].kind + " " + calls[1].text1, "editor " + path);
    }
  }
}

TEST_F(ReportFileTest, YearsBefore2000AreRefusedWithoutAFile) {
  fs::create_directories(home / "Documents");
  st->sel = select_date(1999, 12, 1);
  EXPECT_FALSE(monthly_report(st->sel));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].msg_no, 0);
  EXPECT_EQ(calls[0].text1, "Καθορίστε έτος από το 2000 και μετά !");
  EXPECT_TRUE(fs::is_empty(home / "Documents"));
}

TEST_F(ReportFileTest, AReportThatCannotBeWrittenIsReportedWithItsPathAndNeverOffered) {
  fx::report_month_fixture(*st);
  ORL = 1;   // an editor is installed, yet nothing is offered
  const std::string path = report_path("Φεβ.2023.txt");
  struct failure_case {
    const char *what;
    std::function<void()> make;
  } cases[] = {
      {"no Documents folder", [] {}},
      {"a file where the Documents folder should be", [&] { std::ofstream(home / "Documents") << "x"; }},
      {"a folder of the report's name", [&] { fs::create_directories(path); }},
  };
  for (int greek : {1, 0})
    for (const failure_case &c : cases) {
      SCOPED_TRACE(c.what);
      fs::remove_all(home / "Documents");
      c.make();
      calls.clear();
      keyb_gr = greek;
      EXPECT_FALSE(monthly_report(st->sel));
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].kind, "information");
      EXPECT_EQ(calls[0].msg_no, in_user_language(msg::file_failed));
      EXPECT_EQ(calls[0].text1, path);
      EXPECT_EQ(calls[0].text2, "");
    }
  keyb_gr = 1;
}

// A report whose rename NFS made though its reply was lost, with another
// program's file put at its name right after it: that file stays, and the
// report goes beside it, under the name that a box gives and the offer
// opens. When it cannot be written there either, the box says what
// happened, and nothing is offered.
TEST_F(ReportFileTest, AReportThatAnotherFileFollowedIsSavedBesideIt) {
  fx::report_month_fixture(*st);
  const std::string expected = file_text(th::source_path(fx::report_month_expected));
  ORL = 1;
  alert_answer = 1;
  const std::string path = report_path("Φεβ.2023.txt"), beside = report_path("Φεβ.2023-2.txt");
  for (bool written_beside : {true, false}) {
    SCOPED_TRACE(written_beside ? "written beside" : "not written beside either");
    fs::remove_all(home / "Documents");
    fs::create_directories(home / "Documents");
    calls.clear();
    {
      const th::system_call_scope calls_made;
      int replaced = 0;
      th::another_file_right_after_rename("Φεβ.2023.txt", "theirs", 1, replaced);
      if (!written_beside) th::stand_in.renameat2 = th::failing_noreplace;
      EXPECT_EQ(monthly_report(st->sel), written_beside);
      EXPECT_EQ(replaced, 1);
    }
    EXPECT_EQ(file_text(path), "theirs");
    if (!written_beside) {
      EXPECT_FALSE(fs::exists(beside));
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].kind, "information");
      EXPECT_EQ(calls[0].msg_no, in_user_language(msg::document_replaced));
      EXPECT_EQ(calls[0].text1, path);
      continue;
    }
    EXPECT_EQ(file_text(beside), expected);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, "information");
    EXPECT_EQ(calls[0].msg_no, in_user_language(msg::document_saved_aside));
    EXPECT_EQ(calls[0].text1, beside);
    EXPECT_EQ(calls[1].kind + " " + calls[1].text1, "alert Η μηνιαία αναφορά σώθηκε στο αρχείο :\n" + beside);
    EXPECT_EQ(calls[2].kind + " " + calls[2].text1, "editor " + beside);
  }
}

// While it lives, a process run as root acts as an ordinary user, for whom
// permissions hold.
struct ordinary_user {
  const bool was_root = geteuid() == 0;
  ordinary_user() {
    if (was_root && seteuid(65534) != 0) ADD_FAILURE() << "seteuid";
  }
  ~ordinary_user() {
    if (was_root && seteuid(0) != 0) ADD_FAILURE() << "seteuid back";
  }
};

TEST_F(ReportFileTest, AFolderThatRefusesWritingIsReported) {
  fx::report_month_fixture(*st);
  fs::create_directories(home / "Documents");
  fs::permissions(home.parent_path(), fs::perms::all);
  fs::permissions(home, fs::perms::all);
  fs::permissions(home / "Documents",
                  fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
  ORL = 1;
  {
    ordinary_user user;
    EXPECT_FALSE(monthly_report(st->sel));
  }
  fs::permissions(home / "Documents", fs::perms::owner_all);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].msg_no, in_user_language(msg::file_failed));
  EXPECT_EQ(calls[0].text1, report_path("Φεβ.2023.txt"));
  EXPECT_TRUE(fs::is_empty(home / "Documents"));
}

/*=== the real tables ===*/
class RealReportFileTest : public fx::RealTablesTest {
 protected:
  void SetUp() override { ar_per = 0; }

  std::unique_ptr<calendar_state> st = std::make_unique<calendar_state>();
  report_home h;
  const fs::path &home = h.home;
  std::string report_path(const char *file) const { return h.report_path(file); }
};

TEST_F(RealReportFileTest, FebruaryOfALeapYearReadBackLineByLine) {
  fs::create_directories(home / "Documents");
  st->sel = select_date(2024, 2, 10);
  calendar_refresh(*st, false);
  ASSERT_TRUE(monthly_report(st->sel));
  const std::string file = file_text(report_path("Φεβ.2024.txt"));
  EXPECT_EQ(file, monthly_report_text(2024, 2, st->sel.month_days)) << "the whole text, nothing cut";
  const std::vector<std::string> lines = lines_of(file);
  ASSERT_GT(lines.size(), 29u * 6);
  EXPECT_EQ(lines.front(), ">> Kalvento v.2.2 - Μ Η Ν Ι Α Ι Α    Α Ν Α Φ Ο Ρ Α   Φεβ. / 2024");
  EXPECT_EQ(lines.back(), "- Τέλος Αναφοράς για το Mήνα Φεβ. του έτους 2024 -");
  // One block for each of the 29 days, in order, each under its line of stars.
  int day = 0;
  for (size_t i = 0; i + 1 < lines.size(); i++) {
    if (lines[i].rfind("- Ημέρα ", 0) != 0) continue;
    day++;
    EXPECT_NE(lines[i].find(" , " + std::to_string(day) + "-Φεβ.2024"), std::string::npos) << lines[i];
    EXPECT_EQ(lines[i + 1], std::string(static_cast<size_t>(real_strlen(lines[i].c_str())), '*'));
  }
  EXPECT_EQ(day, 29);
  // Every fixed feast of the month stands whole on a line of its own.
  size_t feasts = 0;
  for (int r = 0; r < fixed_feast_rows; r++) {
    if (dm_month(ssee[r]) != 2) continue;
    feasts++;
    EXPECT_NE(file.find("\n" + fx::utf8(seort[r]) + "\n"), std::string::npos) << fx::utf8(seort[r]);
  }
  EXPECT_GT(feasts, 29u);
}

}   // namespace
