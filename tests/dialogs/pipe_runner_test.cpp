// Pipe runner: argument lists reach the program literally, streams carry its
// output, closing waits for it, a program that cannot start or a pipe that
// cannot be opened is reported, and outside programs get a locale they can
// read.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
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

int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}   // namespace

TEST(PipeRunner, CommandOutputAndExitStatus) {
  FILE *in = read_pipe("/bin/echo hello   world");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(read_all(in), "hello world\n");
  EXPECT_EQ(exit_code(close_pipe(in)), 0);

  const char *argv[] = {"/bin/sh", "-c", "echo partial; echo trouble >&2; exit 3", nullptr};
  testing::internal::CaptureStderr();
  const program_run run = run_program(argv);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "trouble\n") << "the error output passed on";
  EXPECT_TRUE(run.started);
  EXPECT_EQ(run.output, "partial\n");
  EXPECT_EQ(run.errors, "trouble\n");
  EXPECT_EQ(exit_code(run.status), 3);
  EXPECT_TRUE(no_children_left());
}

TEST(PipeRunner, ValuesStayOneLiteralArgumentEach) {
  const char *argv[] = {"/usr/bin/printf", "<%s>\n", "two words", "$(touch /tmp/kalv_pwned); `id`", "*", nullptr};
  EXPECT_EQ(run_program(argv).output, "<two words>\n<$(touch /tmp/kalv_pwned); `id`>\n<*>\n");
}

TEST(PipeRunner, BothStreamsAreReadWhileTheProgramWrites) {
  // Far more than a pipe holds on each stream, the error output first: a
  // runner that read one stream to its end before the other would wait for
  // ever. What passes the limit is dropped and said to be.
  const char *argv[] = {"/bin/sh", "-c",
                        "head -c 300000 /dev/zero | tr '\\0' e >&2; head -c 300000 /dev/zero | tr '\\0' o; echo",
                        nullptr};
  testing::internal::CaptureStderr();
  const program_run run = run_program(argv);
  EXPECT_EQ(testing::internal::GetCapturedStderr().size(), 300000u);
  EXPECT_EQ(run.output.size(), run_output_limit);
  EXPECT_TRUE(run.output_cut);
  EXPECT_EQ(run.errors, std::string(run_output_limit, 'e'));
  EXPECT_EQ(exit_code(run.status), 0);
}

TEST(PipeRunner, AHelperLeftHoldingTheStreamsIsNotWaitedFor) {
  // The program ends at once, but a helper it started in the background
  // (as a dialog may start a desktop bus) keeps both streams open until it
  // is killed: the run ends with the program, with all it wrote, and does
  // not wait for ever.
  const char *argv[] = {"/bin/sh", "-c", "tail -f /dev/null & echo $!; echo /home/u/a.bmp; echo notice >&2", nullptr};
  testing::internal::CaptureStderr();
  const program_run run = run_program(argv);
  testing::internal::GetCapturedStderr();
  const pid_t helper = atoi(run.output.c_str());
  ASSERT_GT(helper, 0);
  kill(helper, SIGKILL);
  EXPECT_EQ(run.output.substr(run.output.find('\n') + 1), "/home/u/a.bmp\n");
  EXPECT_EQ(run.errors, "notice\n");
  EXPECT_EQ(exit_code(run.status), 0);
}

TEST(PipeRunner, AProgramRunToItsEndLeadsAGroupOfItsOwnAndReadsNothingOfOurs) {
  // Our standard input for the scope: a pipe with a line in it, as a
  // terminal would have one. A program in a group of its own that read our
  // terminal would be stopped; it reads /dev/null instead.
  int line[2];
  ASSERT_EQ(pipe(line), 0);
  ASSERT_EQ(write(line[1], "ours\n", 5), 5);
  close(line[1]);
  const int ours = dup(STDIN_FILENO);
  dup2(line[0], STDIN_FILENO);
  close(line[0]);
  const char *argv[] = {"/bin/sh", "-c", "cat; echo $$; cut -d' ' -f5 /proc/$$/stat", nullptr};
  const program_run run = run_program(argv);
  dup2(ours, STDIN_FILENO);
  close(ours);
  // Its process id, then its group's: the same.
  const std::string id = run.output.substr(0, run.output.find('\n') + 1);
  EXPECT_EQ(run.output, id + id);
  EXPECT_EQ(exit_code(run.status), 0);
  EXPECT_TRUE(no_children_left());
}

TEST(PipeRunner, ProgramThatCannotStartIsReported) {
  // As from a shell: the reason on standard error and exit status 127.
  const char *argv[] = {"/no/such/dialog", "--file-selection", nullptr};
  testing::internal::CaptureStderr();
  const program_run run = run_program(argv);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "/no/such/dialog: No such file or directory\n");
  EXPECT_TRUE(run.started);
  EXPECT_EQ(run.errors, "/no/such/dialog: No such file or directory\n");
  EXPECT_EQ(exit_code(run.status), 127);
  EXPECT_TRUE(no_children_left());   // the failed child was reaped

  // A probe command whose tool is not installed: the same, on a stream.
  testing::internal::CaptureStderr();
  FILE *in = read_pipe("/no/such/program -query");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "/no/such/program: No such file or directory\n");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(read_all(in), "");
  EXPECT_EQ(exit_code(close_pipe(in)), 127);
  EXPECT_TRUE(no_children_left());
}

TEST(PipeRunner, PipeThatCannotBeOpenedIsReported) {
  testing::internal::CaptureStderr();
  FILE *in;
  program_run run;
  {
    fd_exhaustion no_descriptors;
    in = read_pipe("/bin/echo x");
    const char *argv[] = {"/bin/echo", "x", nullptr};
    run = run_program(argv);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "popen error: Too many open files\npopen error: Too many open files\n");
  EXPECT_EQ(in, nullptr);
  EXPECT_FALSE(run.started);
  EXPECT_TRUE(no_children_left());
}

TEST(PipeRunner, ClosingBeforeTheEndStillEndsTheChild) {
  FILE *in = read_pipe("/usr/bin/yes");
  ASSERT_NE(in, nullptr);
  char line[8];
  ASSERT_NE(fgets(line, sizeof line, in), nullptr);
  int status = close_pipe(in);
  EXPECT_TRUE(WIFSIGNALED(status));   // SIGPIPE once nobody reads
  EXPECT_TRUE(no_children_left());
}

// The program ignores SIGPIPE, and an ignored signal stays ignored across
// exec; every program it starts gets the default back, so that one that
// writes into a pipe nobody reads ends as it expects.
TEST(PipeRunner, ProgramsStartWithSigpipeAtItsDefault) {
  struct sigaction ignore = {}, was = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &was);
  const struct {
    const char *what;
    void (*start)(const char *path);
  } starters[] = {
      {"run to its end",
       [](const char *path) {
         const char *argv[] = {path, nullptr};
         run_program(argv);
       }},
      {"on a stream",
       [](const char *path) {
         if (FILE *in = read_pipe(path)) close_pipe(in);
       }},
      {"beside us",
       [](const char *path) {
         const char *argv[] = {path, nullptr};
         start_detached(path, argv);
       }},
  };
  for (const auto &starter : starters) {
    SCOPED_TRACE(starter.what);
    th::fake_root fake;
    const std::string log = (fake.root / "log").string();
    // The signals the program's shell ignores, as a mask in hexadecimal.
    const std::string probe = fake.program(
        "/usr/bin/probe", "sed -n 's/^SigIgn:\\s*//p' /proc/$$/status >" + log + ".tmp; mv " + log + ".tmp " + log);
    starter.start(probe.c_str());
    const std::vector<std::string> lines = fake.log();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::stoull(lines[0], nullptr, 16) >> (SIGPIPE - 1) & 1, 0u) << "ignored: " << lines[0];
  }
  sigaction(SIGPIPE, &was, nullptr);
}

/*=== the outside programs' locale ===*/

namespace {

// Sets (or, with nullopt, removes) an environment variable for the scope.
struct scoped_env {
  std::string name;
  std::optional<std::string> old;
  scoped_env(const char *n, std::optional<std::string> value) : name(n) {
    if (const char *v = getenv(n)) old = v;
    if (value) setenv(n, value->c_str(), 1);
    else unsetenv(n);
  }
  ~scoped_env() {
    if (old) setenv(name.c_str(), old->c_str(), 1);
    else unsetenv(name.c_str());
  }
};

// The child's LC_ALL and LANG, as "LC_ALL=... LANG=..." ("-" for unset).
std::string child_locale() {
  const char *argv[] = {"/bin/sh", "-c", "echo \"LC_ALL=${LC_ALL--} LANG=${LANG--}\"; env | grep -c '^LC_ALL='",
                        nullptr};
  return run_program(argv).output;
}

}   // namespace

TEST(PipeRunner, OutsideProgramsGetAUtf8LocaleWhereOursIsNone) {
  struct {
    const char *what;
    std::optional<std::string> lc_all, lang;
    const char *child;
  } cases[] = {
      // The C library has no such locale and falls back to "C".
      {"a locale that is not installed", std::nullopt, "xx_XX.UTF-8", "LC_ALL=C.UTF-8 LANG=xx_XX.UTF-8\n1\n"},
      {"no locale at all", std::nullopt, std::nullopt, "LC_ALL=C.UTF-8 LANG=-\n1\n"},
      {"a locale that is not UTF-8", "C", "C.UTF-8", "LC_ALL=C.UTF-8 LANG=C.UTF-8\n1\n"},
      {"a working UTF-8 locale is kept", std::nullopt, "C.UTF-8", "LC_ALL=- LANG=C.UTF-8\n0\n"},
      {"so is a working LC_ALL", "C.UTF-8", "xx_XX.UTF-8", "LC_ALL=C.UTF-8 LANG=xx_XX.UTF-8\n1\n"},
  };
  // Only LC_ALL and LANG decide here.
  scoped_env no_ctype("LC_CTYPE", std::nullopt), no_messages("LC_MESSAGES", std::nullopt);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    scoped_env lc_all("LC_ALL", c.lc_all), lang("LANG", c.lang);
    EXPECT_EQ(child_locale(), c.child);
  }
  // The probes' pipes and the programs started beside us go the same way.
  scoped_env lc_all("LC_ALL", std::nullopt), lang("LANG", "xx_XX.UTF-8");
  FILE *in = read_pipe("/usr/bin/printenv LC_ALL");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(read_all(in), "C.UTF-8\n");
  close_pipe(in);
  th::fake_root fake;
  const std::string log = (fake.root / "log").string();
  const std::string editor =
      fake.program("/usr/bin/editor", "printenv LC_ALL > " + log + ".tmp; mv " + log + ".tmp " + log);
  const char *argv[] = {"editor", "/r.txt", nullptr};
  ASSERT_EQ(start_detached(editor.c_str(), argv), 1);
  EXPECT_EQ(fake.log(), std::vector<std::string>({"C.UTF-8"}));
}
