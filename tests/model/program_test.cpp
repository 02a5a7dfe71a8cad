// Program-wide services of the data layer: reports through the message-box
// hook, errors on standard error, the one allocation point with its fault
// seam, and loud invariants.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "model/expect.h"
#include "model/memory.h"
#include "model/program.h"
#include "model/text.h"

namespace {

struct shown {
  int msg_no;
  std::string text1, text2;
};
std::vector<shown> boxes;

void record_box(int msg_no, const char *text1, const char *text2) {
  boxes.push_back({msg_no, text1 ? text1 : "-", text2 ? text2 : "-"});
}

class Reports : public testing::Test {
 protected:
  void SetUp() override { boxes.clear(); }
  void TearDown() override { message_box_hook = print_message; }
};

TEST_F(Reports, GoToStandardErrorUntilABoxIsInstalled) {
  message_box_hook = print_message;
  testing::internal::CaptureStderr();
  report_message(6, "/no/such/file", nullptr);
  report_message(2, nullptr, "second\nline");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "/no/such/file\nsecond\nline\n");
}

// A text's line that names a path with a control byte in it is quoted, so
// that nothing of the name reaches the terminal: the other lines, and
// Greek, stay as they are.
TEST_F(Reports, OnStandardErrorAPathWithAControlByteIsQuoted) {
  message_box_hook = print_message;
  testing::internal::CaptureStderr();
  report_message(6, "/home/u/odd\033]0;x\a/GrUni.txt", "Αρχείο\n/odd\033[2J/Errors.inp\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "'/home/u/odd\\033]0;x\\a/GrUni.txt'\nΑρχείο\n'/odd\\033[2J/Errors.inp'\n\n");
}

TEST_F(Reports, ABoxOpeningSendsNestedReportsToStandardError) {
  message_box_hook = record_box;
  report_message(5, "before", nullptr);
  testing::internal::CaptureStderr();
  {
    const message_box_opening opening;
    report_message(6, "ICD/info.ico", nullptr);   // the box's own icon, missing
    {
      const message_box_opening nested;
      report_message(6, "deeper", nullptr);
    }
    report_message(6, "still opening", nullptr);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ICD/info.ico\ndeeper\nstill opening\n");
  report_message(7, "after", "two");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].msg_no, 5);
  EXPECT_EQ(boxes[1].msg_no, 7);
  EXPECT_EQ(boxes[1].text2, "two");
}

// Where both go to one file (a log of 2>&1), an error comes after the lines
// that standard output, fully buffered there, held before it.
TEST(ConsoleError, ComesAfterWhatStandardOutputHeld) {
  char name[] = "/tmp/kalv_console_XXXXXX";
  const int log = mkstemp(name);
  ASSERT_GE(log, 0);
  unlink(name);
  fflush(stdout);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
    printf("path = /opt/kalvento/\n");
    console_error("Forced Greek Lang. Support!\n");
    printf("after\n");
    fflush(stdout);
    _exit(0);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(status, 0);
  char said[128] = "";
  const ssize_t got = pread(log, said, sizeof said - 1, 0);
  close(log);
  ASSERT_GE(got, 0);
  EXPECT_EQ(std::string(said, static_cast<size_t>(got)), "path = /opt/kalvento/\nForced Greek Lang. Support!\nafter\n");
}

// A message by its name reaches the box as its entry in the user's language:
// the Greek text (m - 1) or the English one (m).
TEST_F(Reports, ANamedMessageIsTheEntryInTheUsersLanguage) {
  message_box_hook = record_box;
  const int saved = keyb_gr;
  keyb_gr = 1;
  report_message(msg::file_failed, "/no/such/file", nullptr);
  keyb_gr = 0;
  report_message(msg::file_failed, "/no/such/file", nullptr);
  keyb_gr = saved;
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].msg_no, 5);
  EXPECT_EQ(boxes[1].msg_no, 6);
  EXPECT_EQ(boxes[1].text1, "/no/such/file");
}

TEST(BlockAlloc, TheFaultSeamFailsExactlyTheKthCall) {
  block_alloc_fail_at = 3;
  block_ptr first(static_cast<unsigned char *>(block_alloc(0)));   // never NULL for an empty block
  block_ptr second(static_cast<unsigned char *>(block_alloc(16)));
  block_ptr third(static_cast<unsigned char *>(block_alloc(16)));
  block_ptr fourth(static_cast<unsigned char *>(block_alloc(16)));
  EXPECT_TRUE(first && second && fourth);
  EXPECT_FALSE(third);
  EXPECT_EQ(block_alloc_fail_at, 0);
}

TEST(ExpectDeathTest, NamesTheBrokenInvariantAndStops) {
  EXPECT_DEATH(key_character(MY_NEWLINE), "broken invariant: code >= 0 && code < MY_GLYPHS");
  const int row = 3;
  EXPECT_DEATH(expect(row < 2), "program_test.cpp:[0-9]+: broken invariant: row < 2");
}

}   // namespace
