// The command line's arguments: what each asks for, its defaults, and the
// usage errors with their status and line. Running the commands is tested
// on the built program (tests/program/command_line_test.sh).
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "startup/startup.h"

namespace {

constexpr civil_date today{2026, 12, 17};

command_line parsed(std::vector<const char *> args) {
  args.insert(args.begin(), "kalvento");
  return parse_command_line(static_cast<int>(args.size()), args.data(), today);
}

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
  };
  for (auto &c : cases) {
    const command_line got = parsed(c.args);
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(got.kind, c.kind) << what << " " << got.error;
    EXPECT_EQ(got.first_year, c.first) << what;
    EXPECT_EQ(got.last_year, c.last) << what;
    EXPECT_EQ(got.output, c.output) << what;
    EXPECT_EQ(got.date, c.date) << what;
  }
  // The last year has no next one.
  const char *args[] = {"kalvento", "--ics"};
  const command_line last = parse_command_line(2, args, {2500, 6, 1});
  EXPECT_EQ(last.first_year, 2500);
  EXPECT_EQ(last.last_year, 2500);
}

// Each usage error: status 2, and a first line that names the fault; an
// option the program does not know also points to --help.
TEST(CommandLine, UsageErrorsAndTheirLines) {
  struct {
    std::vector<const char *> args;
    const char *line;
    bool try_help;
  } cases[] = {
      {{"--bogus"}, "kalvento: unknown option '--bogus'", true},
      {{"-x"}, "kalvento: unknown option '-x'", true},
      {{"--ics", "--bogus=1"}, "kalvento: unknown option '--bogus=1'", true},
      {{"2027"}, "kalvento: unexpected argument '2027'", true},
      {{"--ics", "1999"}, "kalvento: the year 1999 is outside 2000-2500", false},
      {{"--ics", "2027-2501"}, "kalvento: the year 2501 is outside 2000-2500", false},
      {{"--ics", "2029-2027"}, "kalvento: the span '2029-2027' is written backwards", false},
      {{"--ics", "20x7"}, "kalvento: '20x7' is not a year or a span of years (YEAR-YEAR)", false},
      {{"--ics", "2027-"}, "kalvento: '2027-' is not a year or a span of years (YEAR-YEAR)", false},
      {{"--ics", "-o"}, "kalvento: option '-o' needs a file name", true},
      {{"--ics", "--output="}, "kalvento: option '--output' needs a file name", true},
      {{"--day", "2027-02-30"}, "kalvento: the date 2027-02-30 does not exist", false},
      {{"--day", "2027-13-01"}, "kalvento: the date 2027-13-01 does not exist", false},
      {{"--day", "2100-02-29"}, "kalvento: the date 2100-02-29 does not exist", false},
      {{"--day", "1999-12-31"}, "kalvento: the date 1999-12-31 is outside the years 2000-2500", false},
      {{"--day", "2027-2-3"}, "kalvento: '2027-2-3' is not a date (YYYY-MM-DD)", false},
      {{"--day", "2027-02-03x"}, "kalvento: '2027-02-03x' is not a date (YYYY-MM-DD)", false},
      {{"--day", "-o", "f"}, "kalvento: '-o FILE' goes with --ics", true},
      {{"--ics", "--day"}, "kalvento: give one of --ics and --day, once", true},
      {{"--ics", "--ics"}, "kalvento: give one of --ics and --day, once", true},
      {{"--version=2"}, "kalvento: option '--version' takes no value", true},
  };
  for (auto &c : cases) {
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

}   // namespace
