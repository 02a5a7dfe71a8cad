// UTF-8 <-> mytext conversions, the Greek letter table and typed numbers.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include "support/text_fixture.h"
#include "toolkit/fonts.h"

using textfix::codes;
using textfix::my;

namespace {

const char *const kAllGreek =
    "ΑΆΒΓΔΕΈΖΗΉΘΙΊΪΐΚΛΜΝΞΟΌΠΡΣΤΥΎΫΰΦΧΨΩΏ"
    "ς"
    "αάβγδεέζηήθιίϊκλμνξοόπρστυύϋφχψωώ";

class Encoding : public ::testing::Test {
 protected:
  textfix::TextFixture fix;
};

/*=== the Greek letter table ===*/

TEST_F(Encoding, GreekTableHoldsEveryLetterInCodeOrder) {
  ASSERT_TRUE(fix.loaded());
  struct {
    unsigned char b0, b1;
    uint16_t key;
    int code;
  } cases[] = {
      {0xCE, 0x91, 0xCD91, 95},   // Α: high byte one less than the lead byte
      {0xCF, 0x82, 0xCE82, 130},   // ς
      {0xCF, 0x8E, 0xCE8E, 163},   // ώ
      {0xCE, 0x90, 0xCD90, 109},   // ΐ sits in the capital block
      {0xCE, 0xB0, 0xCDB0, 124},   // ΰ
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(static_cast<uint16_t>(unico_key(c.b0, c.b1)), c.key);
    EXPECT_EQ(unico_lookup(unico_key(c.b0, c.b1)), c.code);
    EXPECT_EQ(unico[c.code - 95].code, c.code);
  }
  std::vector<int> expected;
  for (int c = 95; c <= 163; c++) expected.push_back(c);
  EXPECT_EQ(my(kAllGreek), expected);
  EXPECT_EQ(real_strlen(kAllGreek), 69);
}

// The letter table is taken only whole: a short, empty, longer or garbled
// file would turn text into the wrong letters, and start-up reports it.
TEST_F(Encoding, GreekTableFileIsTakenOnlyWhole) {
  namespace fs = std::filesystem;
  std::string full;
  {
    std::ifstream in(th::build_path("GrUni.txt"), std::ios::binary);
    full.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_EQ(full.size(), 138u);
  fs::path dir = fs::temp_directory_path() / ("kalv_gruni_" + std::to_string(getpid()));
  fs::create_directories(dir);
  snprintf(path_name, sizeof path_name, "%s/", dir.string().c_str());
  auto write = [&](const std::string &bytes) { std::ofstream(dir / "GrUni.txt", std::ios::binary) << bytes; };

  std::string swapped = full;   // Β where Α was, Α where Β was: a table still
  std::swap(swapped[0], swapped[4]);
  std::swap(swapped[1], swapped[5]);
  write(swapped);
  ASSERT_EQ(load_unico(), 1);
  EXPECT_EQ(my("Α"), std::vector<int>{97});

  // A final newline, as a text editor leaves it, is no harm.
  write(full + "\n");
  ASSERT_EQ(load_unico(), 1);
  EXPECT_EQ(my("Α"), std::vector<int>{95});
  EXPECT_EQ(my("ώ"), std::vector<int>{163});

  std::string ascii = full, lone_lead = full, twice = full;
  ascii[10] = 'A';
  lone_lead[11] = 'x';   // a lead byte without its second byte
  twice.replace(2, 2, full.substr(0, 2));   // Α twice
  const std::string refused[] = {
      "", full.substr(0, 10), full.substr(0, 137), full + "\xCE\x91", full + "\n\n", ascii, lone_lead, twice};
  for (const std::string &bytes : refused) {
    write(bytes);
    EXPECT_EQ(load_unico(), 0) << bytes.size() << " bytes";
    EXPECT_EQ(my("Α"), std::vector<int>{95}) << "the table is left as it was";
  }

  fs::remove(dir / "GrUni.txt");
  EXPECT_EQ(load_unico(), 0);
  fs::remove_all(dir);
}

/*=== UTF-8 to mytext ===*/

TEST_F(Encoding, NormtextToMytext) {
  struct Case {
    const char *utf8;
    std::vector<int> glyphs;
  };
  const Case cases[] = {
      {"", {}},
      {"Αά\n!", {95, 132, 200, 1}},
      {"\xE2\x82\xAC", {0, 0, 0}},   // euro sign: one space per byte
      {"a\tb\rc", {69, 0, 70, 0, 71}},   // tab and carriage return become spaces
      {"\r\n", {0, 200}},
      {"a\xCE", {69, 0}},   // lead byte before the NUL
      {"\xCE"
       "A",
       {0, 43}},   // lead byte before ASCII: both survive
      {"\x91Z", {0, 68}},   // stray continuation byte
      {"ΐΰ", {109, 124}},
      {"Καλή μέρα\n", {110, 131, 146, 140, 0, 147, 137, 153, 131, 200}},
      {" 09@[`{~Az", {0, 16, 25, 32, 33, 38, 39, 42, 43, 94}},
      {"\"/:\\]_|", {2, 15, 26, 34, 35, 37, 40}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.utf8);
    std::vector<mytext> out(strlen(c.utf8) + 1, 0x77);
    int n = normtext_tomy(c.utf8, out.data());
    ASSERT_EQ(n, static_cast<int>(c.glyphs.size()));
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + n), c.glyphs);
    EXPECT_EQ(out[n], MY_END);
    EXPECT_EQ(real_strlen(c.utf8), n);
  }
}

TEST_F(Encoding, EveryAsciiCharacterFindsItsGlyph) {
  for (int c = 0; c <= 94; c++) {
    char s[2] = {static_cast<char>(textfix::key_of(c)), 0};
    EXPECT_EQ(my(s), std::vector<int>{c}) << "character " << s;
  }
  EXPECT_EQ(my("\x7F\x01"), (std::vector<int>{0, 0}));   // no glyph carries these
}

TEST_F(Encoding, InPlaceKeepsTheBytesBehindTheEnd) {
  char buf[16] = "ΑΒx";   // CE 91 CE 92 78 00: three glyphs, then the 255 at 3
  ASSERT_EQ(normtext_tomy(buf, NULL), 3);
  const unsigned char expected[] = {95, 97, 92, 255, 0x78, 0};   // the old "x" and NUL stay
  EXPECT_EQ(0, memcmp(buf, expected, sizeof expected));
}

TEST_F(Encoding, PoliciesDecideWhatTheGlyphsCannotShow) {
  // Each conversion of UTF-8 differs only by its policy: the program's texts,
  // the message box (Greek and English) and the two kinds of field paste.
  const utf8_policy box_greek = {beyond_ascii::greek_pair, MY_NEWLINE, MY_SPACE};
  const utf8_policy box_english = {beyond_ascii::space_per_byte, MY_NEWLINE, MY_SPACE};
  const utf8_policy paste_text = {beyond_ascii::greek, -1, MY_SPACE};
  const utf8_policy paste_number = {beyond_ascii::dropped, -1, -1};
  struct Case {
    const char *what;
    const utf8_policy &policy;
    const char *utf8;
    std::vector<int> glyphs;
  };
  const Case cases[] = {
      {"text: euro sign, a space a byte", TEXT_POLICY, "\xE2\x82\xAC\n\x7F", {0, 0, 0, 200, 0}},
      {"box: an unknown pair is one space, even before a line break", box_greek, "\xE2\x82\xAC\n", {0, 0}},
      {"box: a lead byte before ASCII takes it",
       box_greek,
       "\xCE"
       "A"
       "Ω",
       {0, 128}},
      {"box: a lead byte at the end", box_greek, "a\xCE", {69, 0}},
      {"box in English: a space a byte", box_english, "Ωa\n", {0, 0, 69, 200}},
      {"paste: no line breaks", paste_text, "a\nΩ\x7F", {69, 128, 0}},
      {"paste into a number: ASCII glyphs only", paste_number, "1\n,Ω\x7F-", {17, 12, 13}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<mytext> out(strlen(c.utf8) + 1, 0x77);
    const int n = utf8_to_mytext(reinterpret_cast<const unsigned char *>(c.utf8), out.data(), c.policy);
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + n), c.glyphs);
    EXPECT_EQ(out[n], MY_END);
  }
}

TEST_F(Encoding, ConversionsNeedNoLoadedFont) {
  glyph_record *const saved_souv = souv, *const saved_gouv = gouv;
  souv = gouv = nullptr;
  std::vector<mytext> glyphs(32);
  ASSERT_EQ(normtext_tomy("Az~ Ωώ\n", glyphs.data()), 7);
  char back[32];
  mytext_tonorm(glyphs.data(), back, 31);
  EXPECT_STREQ(back, "Az~ Ωώ\n");
  souv = saved_souv, gouv = saved_gouv;
}

/*=== mytext to UTF-8 ===*/

TEST_F(Encoding, MytextToNormWithinBudget) {
  struct Case {
    std::vector<mytext> src;
    int n;
    const char *utf8;
    int stop;
  };
  const Case cases[] = {
      {codes({95}), 1, "", 0},   // Greek letter does not fit
      {codes({95}), 2, "\xCE\x91", 1},
      {codes({43, 44, 45}), 2, "AB", 2},
      {codes({43, 95}), 2, "A", 1},
      {codes({43}), 0, "", 0},
      {codes({43}), -1, "", 0},   // a negative budget writes only the NUL
      {codes({43, 200, 95, 130}), 20, "A\nΑς", 4},
      {codes({43, 164, 199, 201, 253, 254, 44}), 3, "AB", 7},   // no-glyph codes use no budget
      {codes({0, 16, 13, 94}), 10, " 0-z", 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.utf8);
    std::vector<unsigned char> dst(40, 0x77);
    EXPECT_EQ(mytext_tonorm(c.src.data(), dst.data(), c.n), c.stop);
    EXPECT_STREQ(reinterpret_cast<char *>(dst.data()), c.utf8);
    for (size_t i = std::max(c.n, 0) + 1; i < dst.size(); i++) ASSERT_EQ(dst[i], 0x77) << "wrote past n at " << i;
  }
}

TEST_F(Encoding, EveryGreekLetterRoundTrips) {
  std::vector<mytext> src = th::my(kAllGreek);
  std::vector<char> dst(200);
  EXPECT_EQ(mytext_tonorm(src.data(), dst.data(), 199), 69);
  EXPECT_STREQ(dst.data(), kAllGreek);
}

TEST_F(Encoding, ClipboardGetsUtf8) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  struct Case {
    std::vector<mytext> src;
    const char *utf8;
    int bytes;
  };
  const Case cases[] = {
      {codes({200}), "\n", 1},
      {codes({}), "", 0},
      {codes({43, 200, 95, 170, 130}), "A\nΑς", 6},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(mytext_toclipboard(c.src.data()), c.bytes);
    char *got = SDL_GetClipboardText();
    EXPECT_STREQ(got, c.utf8);
    SDL_free(got);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

/*=== typed numbers ===*/

TEST_F(Encoding, ConvertStr) {
  struct Case {
    int n;
    const char *text;
    double value;
  };
  const Case cases[] = {
      {4, "2020", 2020},  {2, "123", 12},   {7, "-12,50", -12.5}, {7, ",5", 5},     {7, "1-2", 12},
      {7, "5,5,5", 5.55}, {7, "", 0},       {0, "123", 0},        {7, "12a3", 123}, {7, "1 2", 12},
      {3, "1,25", 1.2},   {7, "-,5", -0.5}, {7, "-", 0},          {7, "1\n2", 12},  {-1, "123", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<mytext> s = th::my(c.text);
    EXPECT_DOUBLE_EQ(convert_str(static_cast<int16_t>(c.n), s.data()), c.value);
  }
}

}   // namespace

/*=== with the program's own fonts ===*/

#include "support/program_data.h"

namespace {

// The generated fonts carry the ASCII characters as key characters of glyphs
// 0..94 in slot 0 (the way in) and in every slot (the way out).
TEST(EncodingWithFonts, AsciiRoundTripsThroughTheLoadedFonts) {
  glyph_record *saved_gouv = gouv;
  ASSERT_TRUE(th::load_fonts());
  ASSERT_EQ(load_unico(), 1);
  std::string ascii;
  for (int c = 32; c < 127; c++) ascii += static_cast<char>(c);
  std::string text = ascii + "\nΑά ΐΰ ς ώ";
  std::vector<mytext> glyphs(text.size() + 1);
  int n = normtext_tomy(text.c_str(), glyphs.data());
  EXPECT_EQ(n, 95 + 1 + 9);
  for (int slot : {0, 1, 9, 47}) {
    gouv = myfont[slot];
    std::vector<char> back(text.size() + 1);
    mytext_tonorm(glyphs.data(), back.data(), static_cast<int>(text.size()));
    EXPECT_EQ(std::string(back.data()), text) << "slot " << slot;
  }
  gouv = saved_gouv;
}

}   // namespace
