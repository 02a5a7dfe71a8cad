// The command line's arguments: what each asks for, its defaults, and the
// usage errors with their status and line. Running the commands is tested
// on the built program (tests/program/command_line_test.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>
#include "startup/startup.h"

namespace {

constexpr civil_date today{2026, 12, 17};

command_line parsed(std::vector<const char *> args, civil_date on = today) {
  args.insert(args.begin(), "kalvento");
  return parse_command_line(static_cast<int>(args.size()), args.data(), on);
}

// POSIXLY_CORRECT set while it lives (or unset, for `false`), as a user's
// environment may have it: getopt_long then stops at the first argument
// that is not an option, unless it is asked to hand each back in its place.
struct posixly_correct {
  explicit posixly_correct(bool on) {
    if (on) setenv("POSIXLY_CORRECT", "1", 1);
    else unsetenv("POSIXLY_CORRECT");
  }
  ~posixly_correct() { unsetenv("POSIXLY_CORRECT"); }
  posixly_correct(const posixly_correct &) = delete;
  posixly_correct &operator=(const posixly_correct &) = delete;
};

TEST(CommandLine, WhatTheArgumentsAskFor) {
  struct {
    std::vector<const char *> args;
    command_line::kind_t kind;
    int first, last;
    const char *output;
    civil_date date;
  } cases[] = {
      {{}, command_line::window, 2026, 2027, "", today},
      {{"--help"}, command_line::help, 2026, 2027, "", today},
      {{"--version"}, command_line::version, 2026, 2027, "", today},
      {{"--ics"}, command_line::ics, 2026, 2027, "", today},
      {{"--ics", "2030"}, command_line::ics, 2030, 2030, "", today},
      {{"--ics=2000-2500"}, command_line::ics, 2000, 2500, "", today},
      {{"--ics", "2027-2029", "-o", "x.ics"}, command_line::ics, 2027, 2029, "x.ics", today},
      {{"-o", "x.ics", "--ics"}, command_line::ics, 2026, 2027, "x.ics", today},
      {{"--ics", "--output=/tmp/y z.ics"}, command_line::ics, 2026, 2027, "/tmp/y z.ics", today},
      {{"--ics", "--output", "-"}, command_line::ics, 2026, 2027, "-", today},
      {{"--day"}, command_line::day, 2026, 2027, "", today},
      {{"--day", "2028-02-29"}, command_line::day, 2026, 2027, "", {2028, 2, 29}},
      {{"--day=2500-12-31"}, command_line::day, 2026, 2027, "", {2500, 12, 31}},
      {{"--help", "--bogus"}, command_line::help, 2026, 2027, "", today},
      // As getopt_long reads them: a short option's value in its argument,
      // a long option by a prefix, "--" at the end of the options, and the
      // value of --ics or --day as the one argument that is not an option.
      {{"--ics", "-ox.ics"}, command_line::ics, 2026, 2027, "x.ics", today},
      {{"--vers"}, command_line::version, 2026, 2027, "", today},
      {{"--he"}, command_line::help, 2026, 2027, "", today},
      {{"--da", "2027-05-02"}, command_line::day, 2026, 2027, "", {2027, 5, 2}},
      {{"--i=2030", "--out", "y.ics"}, command_line::ics, 2030, 2030, "y.ics", today},
      {{"--ics", "-o", "x.ics", "2028"}, command_line::ics, 2028, 2028, "x.ics", today},
      {{"--ics", "--", "2028-2029"}, command_line::ics, 2028, 2029, "", today},
      {{"--day", "2027-05-02", "--"}, command_line::day, 2026, 2027, "", {2027, 5, 2}},
      {{"--"}, command_line::window, 2026, 2027, "", today},
      // One file named twice is that file, as sort -o takes it.
      {{"--ics", "-o", "x.ics", "--output=x.ics"}, command_line::ics, 2026, 2027, "x.ics", today},
      // The value before its option: read in any order, as the options are.
      {{"2030", "--ics"}, command_line::ics, 2030, 2030, "", today},
      {{"2027-05-02", "--day"}, command_line::day, 2026, 2027, "", {2027, 5, 2}},
      {{"2028", "-o", "x.ics", "--ics"}, command_line::ics, 2028, 2028, "x.ics", today},
  };
  // A user's POSIXLY_CORRECT changes nothing.
  for (const bool posix : {false, true}) {
    const posixly_correct environment(posix);
    for (auto &c : cases) {
      const command_line got = parsed(c.args);
      const std::string what = std::string(c.args.empty() ? "(none)" : c.args[0]) + (posix ? ", POSIXLY_CORRECT" : "");
      EXPECT_EQ(got.kind, c.kind) << what << " " << got.error;
      EXPECT_EQ(got.first_year, c.first) << what;
      EXPECT_EQ(got.last_year, c.last) << what;
      EXPECT_EQ(got.output, c.output) << what;
      EXPECT_EQ(got.date, c.date) << what;
    }
  }
  // The last year has no next one.
  const char *args[] = {"kalvento", "--ics"};
  const command_line last = parse_command_line(2, args, {2500, 6, 1});
  EXPECT_EQ(last.first_year, 2500);
  EXPECT_EQ(last.last_year, 2500);
}

// Each usage error: status 2, and a first line that names the fault; a
// fault of the options' form also points to --help, a value's does not.
TEST(CommandLine, UsageErrorsAndTheirLines) {
  struct {
    std::vector<const char *> args;
    const char *line;
    bool try_help;
  } cases[] = {
      // getopt's faults, in its own words.
      {{"--bogus"}, "kalvento: unrecognized option '--bogus'", true},
      {{"--ics", "--bogus=1"}, "kalvento: unrecognized option '--bogus=1'", true},
      {{"-x"}, "kalvento: invalid option -- 'x'", true},
      {{"--ics", "-o"}, "kalvento: option requires an argument -- 'o'", true},
      {{"--ics", "--output"}, "kalvento: option '--output' requires an argument", true},
      {{"--version=2"}, "kalvento: option '--version' doesn't allow an argument", true},
      {{"--he=1"}, "kalvento: option '--help' doesn't allow an argument", true},
      // Arguments that are not options: one value of --ics or --day at most.
      {{"2027"}, "kalvento: extra operand '2027'", true},
      {{"--ics", "2027", "extra"}, "kalvento: extra operand 'extra'", true},
      {{"--ics=2027", "2028"}, "kalvento: extra operand '2028'", true},
      {{"--day", "--", "2027-05-02", "x"}, "kalvento: extra operand 'x'", true},
      {{"--", "--help"}, "kalvento: extra operand '--help'", true},
      {{"--ics", "-o", "a.ics", "--output=b.ics"}, "kalvento: multiple output files specified", true},
      {{"--ics", "--output="}, "kalvento: option '--output' needs a file name", true},
      {{"--day", "-o", "f"}, "kalvento: '-o FILE' goes with --ics", true},
      {{"--ics", "--day"}, "kalvento: give one of --ics and --day, once", true},
      {{"--ics", "--ics"}, "kalvento: give one of --ics and --day, once", true},
      // A value's faults: one line, no hint.
      {{"--ics", "1999"}, "kalvento: the year 1999 is outside 2000-2500", false},
      {{"--ics", "2027-2501"}, "kalvento: the year 2501 is outside 2000-2500", false},
      {{"--ics", "2029-2027"}, "kalvento: the span '2029-2027' is written backwards", false},
      {{"--ics", "20x7"}, "kalvento: '20x7' is not a year or a span of years (YEAR-YEAR)", false},
      {{"--ics", "2027-"}, "kalvento: '2027-' is not a year or a span of years (YEAR-YEAR)", false},
      {{"--ics", "-"}, "kalvento: '-' is not a year or a span of years (YEAR-YEAR)", false},
      {{"--day", "2027-02-30"}, "kalvento: the date 2027-02-30 does not exist", false},
      {{"--day", "2027-13-01"}, "kalvento: the date 2027-13-01 does not exist", false},
      {{"--day", "2100-02-29"}, "kalvento: the date 2100-02-29 does not exist", false},
      {{"--day", "1999-12-31"}, "kalvento: the date 1999-12-31 is outside the years 2000-2500", false},
      {{"--day", "2027-2-3"}, "kalvento: '2027-2-3' is not a date (YYYY-MM-DD)", false},
      {{"--day", "2027-02-03x"}, "kalvento: '2027-02-03x' is not a date (YYYY-MM-DD)", false},
      // Found in the same order wherever the arguments that are not options
      // stand: an option's fault first, then an argument too many.
      {{"extra", "--bogus"}, "kalvento: unrecognized option '--bogus'", true},
      {{"x.ics", "--ics", "2027"}, "kalvento: extra operand '2027'", true},
      // What the user typed is quoted, as ls and date quote it: no byte of
      // it reaches the terminal as a command, and the line stays one line.
      {{"--x\x1b]0;PWNED\a"}, R"(kalvento: unrecognized option '--x\033]0;PWNED\a')", true},
      {{"-\x1b"}, R"(kalvento: invalid option -- '\033')", true},
      {{"-α"}, R"(kalvento: invalid option -- '\316')", true},   // getopt reads a byte at a time
      {{"--ics", "2027", "\302\23331m"}, R"(kalvento: extra operand '\302\23331m')", true},   // C1's CSI
      {{"Καλή\nχρονιά"}, R"(kalvento: extra operand 'Καλή\nχρονιά')", true},
      {{"--ics", "2027\r"}, R"(kalvento: '2027\r' is not a year or a span of years (YEAR-YEAR))", false},
      {{"--day=\x1b[2J\xff"}, R"(kalvento: '\033[2J\377' is not a date (YYYY-MM-DD))", false},
  };
  // A user's POSIXLY_CORRECT changes nothing.
  for (const bool posix : {false, true}) {
    const posixly_correct environment(posix);
    for (auto &c : cases) {
      SCOPED_TRACE(posix ? "POSIXLY_CORRECT" : "");
      const command_line got = parsed(c.args);
      ASSERT_EQ(got.kind, command_line::usage_error) << c.line;
      const size_t end = got.error.find('\n');
      EXPECT_EQ(got.error.substr(0, end), c.line);
      EXPECT_EQ(end != std::string::npos, c.try_help) << c.line;
      if (c.try_help) {
        EXPECT_EQ(got.error.substr(end + 1), "Try 'kalvento --help' for more information.");
      }
      testing::internal::CaptureStderr();
      EXPECT_EQ(run_command(got), 2) << c.line;
      EXPECT_EQ(testing::internal::GetCapturedStderr(), got.error + "\n");
    }
  }
}

// With no year or date given, today's must lie within 2000-2500: a
// usage error, told in one line, before anything is read. A year given
// serves whatever today is.
TEST(CommandLine, TodayOutsideTheYears) {
  for (const civil_date on : {civil_date{1999, 12, 31}, civil_date{2501, 1, 1}})
    for (const char *command : {"--ics", "--day"}) {
      const std::string what = std::string(command) + " in " + std::to_string(on.year);
      testing::internal::CaptureStderr();
      EXPECT_EQ(run_command(parsed({command}, on)), 2) << what;
      EXPECT_EQ(testing::internal::GetCapturedStderr(),
                "kalvento: today is outside the years 2000-2500: give a date or years\n")
          << what;
    }
  const command_line given = parsed({"--ics", "2027"}, {1999, 12, 31});
  EXPECT_EQ(given.kind, command_line::ics);
  EXPECT_EQ(given.first_year, 2027);
}

}   // namespace
