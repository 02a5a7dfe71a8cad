// The number fields: what each mode accepts, the leading comma, the width
// warning, pasting digits.
#include "field_fixture.h"

namespace {

using namespace fieldfix;

constexpr int NX2 = 300;   // the number box: X1..NX2 by Y1..Y2

class NumberTest : public FieldTest {
 public:
  // Runs num_input (or qnum_input) on start; the result and the text after it.
  std::pair<int, std::string> num(th::Events &s, const char *start, int mode, int maxlen = 10, bool q = false,
                                  int x2 = NX2) {
    memset(&sdlev, 0, sizeof sdlev);
    buf_ = my(start, maxlen + 1);
    buf_.resize(static_cast<size_t>(maxlen) + 2);
    buf_[static_cast<size_t>(maxlen) + 1] = 0xEE;   // a guard byte past the buffer
    const int r = run(s, [&] {
      return q ? qnum_input(buf_.data(), X1, Y1, x2, Y2, maxlen, mode)
               : num_input(buf_.data(), X1, Y1, x2, Y2, maxlen, mode);
    });
    EXPECT_EQ(buf_[static_cast<size_t>(maxlen) + 1], 0xEE) << "written past the buffer";
    th::flush_events();
    return {r, utf8(buf_.data())};
  }
  std::vector<mytext> buf_;
};

using result = std::pair<int, std::string>;

TEST_F(NumberTest, ModeZeroTakesDigitsOnly) {
  th::Events s;
  s.keys("a-,");
  with_mod(s, '1', KMOD_LSHIFT);   // '!' is refused
  s.key(SDLK_KP_5).key(SDLK_END).key(SDLK_7).key(SDLK_RETURN);
  EXPECT_EQ(num(s, "12a3", 0), result(3, "127")) << "the preset text is kept up to the letter";
  th::Events s2;
  s2.key(SDLK_RETURN);
  EXPECT_EQ(num(s2, "12", 7), result(0, "")) << "an unknown mode accepts nothing";
  th::Events s3;
  s3.key(SDLK_RETURN);
  EXPECT_EQ(num(s3, "", 0), result(0, ""));
  EXPECT_EQ(buf_[0], MY_END);
  th::Events s4;
  s4.keys("42").key(SDLK_TAB);
  EXPECT_EQ(num(s4, "", 1), result(-9, "42"));
}

TEST_F(NumberTest, ModeTwoTakesALeadingMinus) {
  th::Events s;
  s.keys("-5");
  s.key(SDLK_HOME)
      .key(SDLK_MINUS)   // a second minus in front: refused
      .key(SDLK_RIGHT)
      .key(SDLK_MINUS)   // a minus at 1: refused
      .key(SDLK_HOME)
      .key(SDLK_7)   // insert mode: nothing in front of the minus
      .key(SDLK_INSERT)
      .key(SDLK_HOME)
      .key(SDLK_7)   // overwrite: replaces it
      .key(SDLK_RETURN);
  EXPECT_EQ(num(s, "", 2), result(2, "75"));
}

TEST_F(NumberTest, ModeThreeTakesOneCommaInItsPlace) {
  th::Events s;
  s.keys(",-,5,3,");   // only -, 5, the first comma after 5, 3
  s.key(SDLK_LEFT).key(SDLK_BACKSPACE);   // the comma removed: -53
  s.key(SDLK_COMMA).key(SDLK_RETURN);   // and a new one accepted
  EXPECT_EQ(num(s, "", 3), result(4, "-5,3"));
}

TEST_F(NumberTest, LeadingCommaGetsAZeroWhenTheFieldEnds) {
  th::Events s;
  s.key(SDLK_RIGHT).key(SDLK_BACKSPACE).key(SDLK_RETURN);   // 5,3 -> ,3
  EXPECT_EQ(num(s, "5,3", 3), result(3, "0,3"));

  // At full length the 0 takes the place of the last glyph: never more than maxlen.
  th::Events s2;
  s2.key(SDLK_DELETE).key(SDLK_END).key(SDLK_7).key(SDLK_RETURN);   // ,34 then ,347
  EXPECT_EQ(num(s2, "5,34", 3, 4), result(4, "0,34"));
  EXPECT_EQ(buf_[4], MY_END);

  // A deleted selection gets its 0 at once.
  th::Events s3;
  s3.press(X1 + 1, Y1 + 5).release(X1 + 2, Y1 + 5);   // press on 5: cursor 0
  s3.key(SDLK_DELETE).key(SDLK_END).key(SDLK_9).key(SDLK_RETURN);
  EXPECT_EQ(num(s3, "5,3", 3, 4), result(4, "0,39"));
}

TEST_F(NumberTest, BackspaceOnASelectionWritesItsTraceLine) {
  th::Events s;
  s.click(X1 + 3, Y1 + 5, SDL_BUTTON_LEFT, 2);
  s.key(SDLK_BACKSPACE).key(SDLK_RETURN);
  testing::internal::CaptureStdout();
  const result r = num(s, "123", 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "vam1: 0 , vam2 : 2, ar = 0 \n");
  EXPECT_EQ(r, result(0, ""));
}

TEST_F(NumberTest, PasteKeepsWhatTheModeAccepts) {
  struct row {
    const char *clip;
    const char *start;
    int mode;
    std::vector<SDL_Keycode> moves;
    const char *want;
  };
  const row rows[] = {
      {"-1a2,3,4\n5\xE2\x82\xAC", "", 3, {}, "-12,345"},
      {"-1a2,3", "", 0, {}, "123"},
      {"-7", "5", 2, {SDLK_END}, "57"},   // the minus only at place 0
      {"12", "-5", 2, {}, "-5"},   // nothing in front of a leading minus
      {",5", "3", 3, {}, "53"},   // a comma at place 0 is refused, the 5 then lands at 0
  };
  for (const row &r : rows) {
    SDL_SetClipboardText(r.clip);
    th::Events s;
    for (SDL_Keycode k : r.moves) s.key(k);
    with_mod(s, 'v', KMOD_LCTRL);
    s.key(SDLK_RETURN);
    EXPECT_EQ(num(s, r.start, r.mode).second, r.want) << r.clip;
  }
}

TEST_F(NumberTest, EntryChecks) {
  auto buf = my("12");
  EXPECT_EQ(num_input(buf.data(), X1, Y1, NX2, Y1 + 3, 4, 0), -1);
  EXPECT_EQ(num_input(buf.data(), X1, Y1, NX2, Y2, 0, 0), 0);
  EXPECT_EQ(utf8(buf.data()), "12");
}

TEST_F(NumberTest, NarrowBoxWarnsOncePerBox) {
  // With the warning box up, the box takes the 1 (it closes only on Return),
  // the Return closes it and the field then ends on the next Return, empty:
  // result 0. Without a warning the field types 1: result 1.
  auto warned = [&](int x2, bool q = false) {
    th::Events s;
    s.key(SDLK_1).key(SDLK_RETURN).keep_answering(SDLK_RETURN);
    return num(s, "", 0, 7, q, x2).first == 0;
  };
  const int narrow = X1 + 20, other = X1 + 21;
  EXPECT_TRUE(warned(narrow));
  EXPECT_FALSE(warned(narrow)) << "the same box again: no warning";
  EXPECT_FALSE(warned(NX2)) << "a wide box never warns";
  EXPECT_TRUE(warned(narrow)) << "another box came in between";
  EXPECT_TRUE(warned(other));
  EXPECT_TRUE(warned(other, true)) << "qnum_input keeps its own memory";
}

TEST_F(NumberTest, MotionVariantEndsWhenThePointerLeaves) {
  th::Events s;
  s.key(SDLK_4).move(X1 + 5, Y1 + 5).move(NX2 + 5, Y1 + 5);
  EXPECT_EQ(num(s, "", 0, 4, true), result(1, "4"));
}

}   // namespace
