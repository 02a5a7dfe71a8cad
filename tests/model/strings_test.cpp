// mytext copying, comparing, substring search, the search fold, list
// look-up, the C-string helpers, and text from outside on the console.
#include <gtest/gtest.h>
#include "support/text_fixture.h"

using textfix::codes;
using textfix::my;

namespace {

class Strings : public ::testing::Test {
 protected:
  textfix::TextFixture fix;
};

/*=== copying and comparing ===*/

TEST_F(Strings, CopyWithAndWithoutLimit) {
  std::vector<mytext> ten = codes({43, 44, 45, 46, 47, 48, 49, 50, 51, 52});
  std::vector<mytext> empty = codes({});
  struct Case {
    const std::vector<mytext> *src;
    int lim;
    int copied;
  };   // lim -1: mystrcpy
  const Case cases[] = {
      {&empty, -1, 0}, {&ten, -1, 10}, {&ten, 0, 0}, {&ten, 3, 3}, {&ten, 25, 10}, {&empty, 5, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "lim " << c.lim << " of " << c.src->size() - 1);
    std::vector<mytext> dst(30, 0x77);
    int n = c.lim < 0 ? mystrcpy(dst.data(), c.src->data()) : mystrcpy_lim(dst.data(), c.src->data(), c.lim);
    EXPECT_EQ(n, c.copied);
    EXPECT_TRUE(std::equal(dst.begin(), dst.begin() + n, c.src->begin()));
    EXPECT_EQ(dst[n], MY_END);
    EXPECT_EQ(dst[n + 1], 0x77);
  }
}

TEST_F(Strings, CompareTellsOnlyEqualOrNot) {
  struct Case {
    std::vector<mytext> a, b;
    int result;
  };
  const Case cases[] = {
      {codes({}), codes({}), 0},
      {codes({43, 44}), codes({43, 44}), 0},
      {codes({43, 44}), codes({43, 44, 45}), 1},
      {codes({43, 44, 45}), codes({43, 44}), 1},
      {codes({43}), codes({44}), 1},
      {codes({44}), codes({43}), 1},
      {codes({95, 200, 0}), codes({95, 200, 0}), 0},
  };
  for (const Case &c : cases) EXPECT_EQ(mystrcmp(c.a.data(), c.b.data()), c.result);
}

/*=== searching ===*/

TEST_F(Strings, SubstringSearch) {
  struct Case {
    const char *hay, *needle;
    int found;
  };
  const Case cases[] = {
      {"abc", "", 1},   {"", "", 1},       {"", "a", 0},     {"ab", "abc", 0}, {"abc", "bc", 1}, {"abc", "abc", 1},
      {"aab", "ab", 1}, {"abab", "ba", 1}, {"abc", "ac", 0}, {"αβγ", "βγ", 1}, {"Αβγ", "α", 0},  {"ab\ncd", "b\nc", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hay << " / " << c.needle);
    EXPECT_EQ(mystrstr(th::my(c.hay).data(), th::my(c.needle).data()), c.found);
  }
}

TEST_F(Strings, SearchFoldWithGreekInterface) {
  keyb_gr = 1;
  std::vector<mytext> s = th::my("ΆΈΉΊΪΐΌΎΫΰΏ άέήίϊόύϋώ αβγδεζηθικλμνξοπρσςτυφχψω ΑΒΩ abz ABZ 09,.!?\n");
  atona(s.data());
  EXPECT_EQ(th::codes_of(s.data()), my("ΑΕΗΙΙΙΟΥΥΥΩ ΑΕΗΙΙΟΥΥΩ ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΣΤΥΦΧΨΩ ΑΒΩ ABZ ABZ 09,.!?\n"));

  // Single codes named by number: ΐ, ς, ά, ψ; codes without glyph untouched.
  std::vector<mytext> c = codes({109, 130, 132, 161, 164, 199, 201, 254});
  atona(c.data());
  EXPECT_EQ(th::codes_of(c.data()), (std::vector<int>{106, 119, 95, 127, 164, 199, 201, 254}));
}

TEST_F(Strings, SearchFoldWithEnglishInterfaceTouchesOnlyLatin) {
  keyb_gr = 0;
  const char *greek = "ΆΈΉΊΪΐΌΎΫΰΏάέήίϊόύϋώαβγδεζηθικλμνξοπρσςτυφχψω";
  std::vector<mytext> s = th::my(greek);
  atona(s.data());
  EXPECT_EQ(th::codes_of(s.data()), my(greek));
  std::vector<mytext> latin = th::my("azAZ 19");
  atona(latin.data());
  EXPECT_EQ(th::codes_of(latin.data()), my("AZAZ 19"));
}

/*=== lists and C strings ===*/

TEST_F(Strings, ListLookup) {
  // Items "AB", "A", "BAB", "AB" closed by 254.
  const std::vector<mytext> list = {43, 44, 255, 43, 255, 44, 43, 44, 255, 43, 44, 255, 254};
  const std::vector<mytext> empty_first = {255, 43, 255, 254};
  struct Case {
    const std::vector<mytext> *list;
    std::vector<mytext> key;
    int result;
  };
  const Case cases[] = {
      {&list, codes({43, 44}), 0},      {&list, codes({43}), 1},
      {&list, codes({44, 43, 44}), 2},  {&list, codes({44}), -3},   // "B" only ends an item
      {&list, codes({43, 44, 45}), -3}, {&list, codes({}), -2},
      {&empty_first, codes({43}), -1},  {&empty_first, codes({}), -1},
  };
  for (const Case &c : cases) EXPECT_EQ(mypolystr(c.list->data(), c.key.data()), c.result);
}

TEST_F(Strings, CStringHelpers) {
  struct Case {
    const char *str, *prefix;
    int result;
  };
  const Case cases[] = {
      {"https://x", "https://", 1}, {"http", "", 1}, {"", "", 1},       {"http", "https", 0},
      {"ftp://", "http", 0},        {"", "a", 0},    {"abc", "abc", 1},
  };
  for (const Case &c : cases) EXPECT_EQ(Start_strstr(c.str, c.prefix), c.result) << c.str << " / " << c.prefix;

  char buf[8];
  memset(buf, 'x', sizeof buf);
  fill_char(buf, 3, "-*");
  EXPECT_EQ(std::string(buf, 5), std::string("---\0x", 5));
  fill_char(buf, 0, "*");
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[1], '-');
  fill_char(buf, -2, "*");
  EXPECT_EQ(buf[0], 0);
}

/*=== text from outside, on the console ===*/

// As GNU's quotearg in a UTF-8 locale (date -d $'\e' says 'invalid date
// ‘\033’'): each control byte and each byte of no valid UTF-8 character
// escaped as C writes it, the rest as it is; quotes always, or only where
// something was escaped.
TEST(ConsoleQuoted, EscapesWhatWouldNotStayOneReadableLine) {
  struct {
    std::string text;
    const char *always, *when_escaped;   // nullptr: the same as always
  } cases[] = {
      {"--x\x1b]0;PWNED\a", R"('--x\033]0;PWNED\a')", nullptr},   // a terminal's title, set
      {"\a\b\t\n\v\f\r", R"('\a\b\t\n\v\f\r')", nullptr},
      {std::string("a\0b\x01\x1f", 5), R"('a\000b\001\037')", nullptr},
      {"\x7f", R"('\177')", nullptr},   // DEL
      {"\xc2\x80|\xc2\x9b|\xc2\x9f", R"('\302\200|\302\233|\302\237')", nullptr},   // C1, CSI among them
      {"\xc2\xa0\xc2\xa9", "'\xc2\xa0\xc2\xa9'", "\xc2\xa0\xc2\xa9"},   // the first two printable past C1
      {"a\u2028b\u2029c\u2027", "'a\\342\\200\\250b\\342\\200\\251c\u2027'", nullptr},   // the separators
      {"\x80x\xbf", R"('\200x\277')", nullptr},   // lone continuation bytes
      {"\xc0\xaf|\xc1\xbf|\xe0\x80\xaf|\xf0\x8f\xbf\xbf", R"('\300\257|\301\277|\340\200\257|\360\217\277\277')",
       nullptr},   // overlong forms
      {"\xed\xa0\x80", R"('\355\240\200')", nullptr},   // a surrogate
      {"\xf4\x90\x80\x80|\xf5\x80|\xff", R"('\364\220\200\200|\365\200|\377')", nullptr},   // past U+10FFFF
      {"\xce|\xe2\x82|x\xf0\x9f\x98", R"('\316|\342\202|x\360\237\230')", nullptr},   // cut short
      {"Καλή χρονιά \xe2\x82\xac \xf0\x9f\x8e\x84", "'Καλή χρονιά € 🎄'", "Καλή χρονιά € 🎄"},
      {"it's", R"('it\'s')", "it's"},
      {"it's\n", R"('it\'s\n')", nullptr},
      {"C:\\dir", R"('C:\\dir')", nullptr},
      {"/home/u/kalvento.ics", "'/home/u/kalvento.ics'", "/home/u/kalvento.ics"},
      {"", "''", ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(console_quoted(c.text), c.always) << c.always;
    EXPECT_EQ(console_quoted(c.text, quoting::when_escaped), c.when_escaped ? c.when_escaped : c.always) << c.always;
  }
}

}   // namespace
