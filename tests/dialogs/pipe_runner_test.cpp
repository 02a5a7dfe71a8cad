// Pipe runner: argument lists reach the program literally, streams carry its
// output, closing waits for it, and a program that cannot start or a pipe
// that cannot be opened is reported.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <string>
#include "dialogs/dialogs.h"
#include "support/processes.h"

using th::fd_exhaustion;
using th::no_children_left;

namespace {

std::string read_all(FILE *in) {
  std::string out;
  char buf[256];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, in)) > 0) out.append(buf, n);
  return out;
}

}  // namespace

TEST(PipeRunner, CommandOutputAndExitStatus) {
  FILE *in = read_pipe("/bin/echo hello   world");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(read_all(in), "hello world\n");
  int status = close_pipe(in);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const char *argv[] = {"/bin/sh", "-c", "echo partial; exit 3", nullptr};
  in = read_pipe_argv(argv);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(read_all(in), "partial\n");
  status = close_pipe(in);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_TRUE(no_children_left());
}

TEST(PipeRunner, ValuesStayOneLiteralArgumentEach) {
  const char *argv[] = {"/usr/bin/printf", "<%s>\n", "two words", "$(touch /tmp/kalv_pwned); `id`", "*", nullptr};
  FILE *in = read_pipe_argv(argv);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(read_all(in), "<two words>\n<$(touch /tmp/kalv_pwned); `id`>\n<*>\n");
  close_pipe(in);
}

TEST(PipeRunner, ProgramThatCannotStartIsReported) {
  // An argument list (the dialogs): no stream, the pipe runner's report.
  const char *argv[] = {"/no/such/dialog", "--file-selection", nullptr};
  testing::internal::CaptureStderr();
  FILE *in = read_pipe_argv(argv);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "popen error: No such file or directory\n");
  EXPECT_EQ(in, nullptr);
  EXPECT_TRUE(no_children_left());   // the failed child was reaped

  // A probe command whose tool is not installed: as from a shell, the
  // reason on standard error, no output and exit status 127.
  testing::internal::CaptureStderr();
  in = read_pipe("/no/such/program -query");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "/no/such/program: No such file or directory\n");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(read_all(in), "");
  int status = close_pipe(in);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 127);
  EXPECT_TRUE(no_children_left());
}

TEST(PipeRunner, PipeThatCannotBeOpenedIsReported) {
  testing::internal::CaptureStderr();
  FILE *in;
  {
    fd_exhaustion no_descriptors;
    in = read_pipe("/bin/echo x");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "popen error: Too many open files\n");
  EXPECT_EQ(in, nullptr);
  EXPECT_TRUE(no_children_left());
}

TEST(PipeRunner, ClosingBeforeTheEndStillEndsTheChild) {
  const char *argv[] = {"/usr/bin/yes", nullptr};
  FILE *in = read_pipe_argv(argv);
  ASSERT_NE(in, nullptr);
  char line[8];
  ASSERT_NE(fgets(line, sizeof line, in), nullptr);
  int status = close_pipe(in);
  EXPECT_TRUE(WIFSIGNALED(status));   // SIGPIPE once nobody reads
  EXPECT_TRUE(no_children_left());
}
