// Numbers typed on standard input, terminal sequences and time texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include "model/model.h"
#include "toolkit/toolkit.h"

namespace {

// Points standard input at a file holding text for the scope's lifetime.
class TypedInput {
 public:
  explicit TypedInput(const std::string &text) {
    path_ = ::testing::TempDir() + "kalv_typed_" + std::to_string(getpid());
    FILE *f = fopen(path_.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    EXPECT_NE(freopen(path_.c_str(), "r", stdin), nullptr);
  }
  ~TypedInput() { remove(path_.c_str()); }

 private:
  std::string path_;
};

TEST(Console, TypedNumbers) {
  TypedInput in("123 -45 - 007\n5x +3 1-2 -0 0042\t99999999999 9");
  my_esc = 0;
  const int64_t expected[] = {123, -45, 7, 0, 0, 0, 0, 42, 99999999999, 9};   // the lone '-' is skipped
  for (int64_t e : expected) EXPECT_EQ(inp_numb(), e);
  EXPECT_EQ(my_esc, 0);

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(inp_numb(), 0);   // end of input
  fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\r");
}

TEST(Console, EscapeCharacterMarksTheNumber) {
  struct Case {
    const char *token;
    int esc;
  };
  const Case cases[] = {
      {"12\x1b", 1},   // met first from the right
      {"\x1b"
       "5",
       1},
      {"-\x1b"
       "1",
       1},
      {"\x1b"
       "x",
       0},   // the letter is met first
  };
  for (const Case &c : cases) {
    TypedInput in(c.token);
    my_esc = 0;
    EXPECT_EQ(inp_numb(), 0) << c.token;
    EXPECT_EQ(my_esc, c.esc) << c.token;
  }
}

TEST(Console, TerminalSequences) {
  ::testing::internal::CaptureStdout();
  gotoxy(10, 3);
  clrscr();
  fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\033[3;10f\033[2J\033[0;0f");
}

class TimeTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    const char *tz = getenv("TZ");
    saved_tz_ = tz ? tz : "";
    had_tz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
    saved_keyb_ = keyb_gr;
  }
  void TearDown() override {
    if (had_tz_) setenv("TZ", saved_tz_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    keyb_gr = saved_keyb_;
  }
  static time_t at(int y, int mon, int d, int h, int min) {
    struct tm t = {};
    t.tm_year = y - 1900;
    t.tm_mon = mon - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = min;
    return timegm(&t);
  }

 private:
  std::string saved_tz_;
  bool had_tz_ = false;
  int saved_keyb_ = 1;
};

TEST_F(TimeTexts, GreekAndEnglish) {
  struct Case {
    time_t t;
    int greek;
    const char *text;
  };
  const Case cases[] = {
      {at(2026, 3, 1, 9, 5), 1, "Κυρ. - 1 Μαρ. 2026 - 09:05"},
      {at(2026, 6, 7, 23, 59), 1, "Κυρ. - 7 Ιούν. 2026 - 23:59"},
      {at(2026, 7, 15, 0, 0), 1, "Τετ. - 15 Ιούλ. 2026 - 00:00"},
      {at(2026, 5, 22, 12, 30), 1, "Παρ. - 22 Μάι. 2026 - 12:30"},
      {at(2026, 3, 1, 9, 5), 0, "Sun Mar  1 09:05:00 2026"},
  };
  for (const Case &c : cases) {
    keyb_gr = c.greek;
    char buf[64];
    memset(buf, 'x', sizeof buf);
    time_t before = loctime = 12345;
    what_mytime(c.t, buf);
    EXPECT_STREQ(buf, c.text);
    EXPECT_LE(strlen(buf), 35u);
    EXPECT_EQ(loctime, before) << "what_mytime leaves loctime";
    EXPECT_EQ(diary->tm_year, 126);
  }
}

// A time localtime cannot break down (its year does not fit in an int), and
// one whose year has five digits, give the empty text in either language:
// nothing is read through a null broken-down time, nothing overruns the
// caller's buffer.
TEST_F(TimeTexts, TimesBeyondAnyCalendarGiveTheEmptyText) {
  const time_t beyond[] = {std::numeric_limits<time_t>::max(), std::numeric_limits<time_t>::min(),
                           at(2026, 1, 1, 0, 0) + 8000LL * 366 * 86400};   // the year 10026
  for (time_t t : beyond) {
    for (int greek : {1, 0}) {
      keyb_gr = greek;
      char buf[64];
      memset(buf, 'x', sizeof buf);
      what_mytime(t, buf);
      EXPECT_STREQ(buf, "") << t;
    }
  }
}

TEST_F(TimeTexts, CurrentTime) {
  keyb_gr = 0;
  char buf[64];
  time_t before = time(NULL);
  what_time(buf);
  EXPECT_GE(loctime, before);
  EXPECT_LE(loctime, time(NULL));
  EXPECT_EQ(strlen(buf), 24u);
}

}   // namespace
