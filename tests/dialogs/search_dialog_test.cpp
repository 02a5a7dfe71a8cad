// The search-text dialog: its answers with the flash, the field inside it,
// the label for each search subject, the screen put back, the failures.
#include "box_fixture.h"
#include "field_fixture.h"

namespace {

using boxfix::KEY_LO;
using boxfix::rgb;

// The box corner in a 1280 x 760 window and the answer strip's origin.
constexpr int X = (1279 - 499) / 2, Y = (759 - 299) / 2;
constexpr int SX = X + 142, SY = Y + 219;
constexpr rgb_triple TINT = {180, 180, 0}, UNTINT = {204, 204, 204}, FLASH = {0, 255, 255};

int cell_x(int cell) { return SX + 60 * cell + 30; }
constexpr int CELL_Y = SY + 30;
uint32_t key_pixel(int cell) { return boxfix::at(SX + 60 * cell + KEY_LO + 5, SY + KEY_LO + 5); }

class SearchTest : public boxfix::BoxTest {
 protected:
  static void SetUpTestSuite() {
    BoxTest::SetUpTestSuite();
    write_icon("File_cab_90.ico", 20, 20, [](int, int) { return 0xFF00C800u; });
  }

  void SetUp() override {
    BoxTest::SetUp();
    langex = 1;
    bkxr = {1, 2, 3}, chxr = {4, 5, 6}, slxr = {7, 8, 9};
    gouv = myfont[3];
    bgi_set_test_key(SDL_SCANCODE_LSHIFT, false);
  }

  // Runs the dialog on sample; checks what every return must leave as it
  // was. paused_ is how long the dialog held the clock before it returned.
  int search(th::Events &s, mytext *sample, int16_t subject = -2) {
    const int r = run(s, [&] {
      const Uint64 start = bgi_ticks();
      const int answer = input_dbsearch_text(sample, subject);
      paused_ = bgi_ticks() - start;
      return answer;
    });
    EXPECT_EQ(th::snapshot(), before_) << "the screen is put back";
    EXPECT_EQ(rgb(bkxr), rgb(1, 2, 3));
    EXPECT_EQ(rgb(chxr), rgb(4, 5, 6));
    EXPECT_EQ(rgb(slxr), rgb(7, 8, 9));
    EXPECT_EQ(gouv, myfont[3]);
    EXPECT_EQ(SDL_EventState(SDL_DROPFILE, SDL_QUERY), SDL_DISABLE) << "drops stay off: no drop target";
    reset_events();
    return r;
  }
  Uint64 paused_ = 0;
};

TEST_F(SearchTest, ReturnAcceptsOnlyAfterPointerActivityAndFlashes) {
  auto sample = fieldfix::my("", 21);
  uint32_t flash = 0;
  th::Events s;
  s.keys("ab").key(SDLK_RETURN);   // ends the field only
  s.key(SDLK_RETURN);   // no pointer activity yet: dropped
  s.move(X + 30, Y + 120).key(SDLK_RETURN);
  s.check([&] { flash = key_pixel(1); }).advance(500);
  EXPECT_EQ(search(s, sample.data()), 1);
  EXPECT_EQ(fieldfix::utf8(sample.data()), "ab");
  EXPECT_EQ(flash, rgb(FLASH)) << "cell 1 flashes before the box closes";
  EXPECT_EQ(paused_, 500u);
}

TEST_F(SearchTest, EscapeCancelsWithoutAFlashAndKeepsTheEdits) {
  auto sample = fieldfix::my("xy", 21);
  th::Events s;
  s.key(SDLK_END).key(SDLK_z).key(SDLK_ESCAPE);
  s.move(X + 30, Y + 120).key(SDLK_ESCAPE);
  EXPECT_EQ(search(s, sample.data()), 2);
  EXPECT_EQ(paused_, 0u) << "no flash is held";
  EXPECT_EQ(fieldfix::utf8(sample.data()), "xyz") << "cancelling does not undo the edits";
}

TEST_F(SearchTest, PressOnACellWhileEditingAnswersAtOnce) {
  for (int cell : {0, 1, 2}) {
    SCOPED_TRACE(cell);
    auto sample = fieldfix::my("", 21);
    th::Events s;
    s.key(SDLK_q).click(cell_x(cell), CELL_Y);
    if (cell == 1) s.advance(500);   // the flash of yes
    EXPECT_EQ(search(s, sample.data()), cell);
    EXPECT_EQ(fieldfix::utf8(sample.data()), "q");
  }
}

TEST_F(SearchTest, FirstClickOnACellActsWithoutAMotionFirst) {
  // sdlev still holds the press that answered an earlier dialog, its release
  // long taken: a click on cell 1 under a resting pointer accepts at once.
  auto sample = fieldfix::my("", 21);
  sdlev.type = SDL_MOUSEBUTTONDOWN;
  sdlev.button.button = SDL_BUTTON_LEFT;
  th::Events s;
  s.click(cell_x(1), CELL_Y).advance(500);
  EXPECT_EQ(search(s, sample.data()), 1);
}

TEST_F(SearchTest, WaitsForTheReleaseOfTheKeyThatOpenedIt) {
  // Opened by Return, still held: its repeats are taken off the queue and
  // do not end the field.
  auto sample = fieldfix::my("", 21);
  sdlev.type = SDL_KEYDOWN;
  sdlev.key.keysym.scancode = SDL_SCANCODE_RETURN;
  bgi_set_test_key(SDL_SCANCODE_RETURN, true);
  th::Events s;
  s.key_down(SDLK_RETURN).key_down(SDLK_RETURN);
  s.hold(SDL_SCANCODE_RETURN, false).key_up(SDLK_RETURN);
  s.key(SDLK_a).key(SDLK_RETURN).move(X + 30, Y + 120).key(SDLK_RETURN).advance(500);
  EXPECT_EQ(search(s, sample.data()), 1);
  EXPECT_EQ(fieldfix::utf8(sample.data()), "a");
}

TEST_F(SearchTest, PressOnTheFieldZoneEditsAgain) {
  auto sample = fieldfix::my("", 21);
  th::Events s;
  s.key(SDLK_a);
  s.click(X + 300, Y + 60);   // elsewhere: ends the field only
  s.click(X + 300, Y + 60);   // and again: nothing
  s.click(X + 400, Y + 190);   // on the field: edit again, text as left
  s.key(SDLK_END).key(SDLK_b).move(X + 400, Y + 100);   // leaving ends the field
  s.click(cell_x(1), CELL_Y).advance(500);
  EXPECT_EQ(search(s, sample.data()), 1);
  EXPECT_EQ(fieldfix::utf8(sample.data()), "ab");
}

TEST_F(SearchTest, HoverTintsOneCellAtATime) {
  auto sample = fieldfix::my("", 21);
  uint32_t on0[3], on2[3], off[3];
  auto grab = [](uint32_t *into) {
    for (int c = 0; c < 3; c++) into[c] = key_pixel(c);
  };
  th::Events s;
  s.key(SDLK_RETURN);
  s.move(cell_x(0), CELL_Y).check([&] { grab(on0); });
  s.move(cell_x(2), CELL_Y).check([&] { grab(on2); });
  s.move(X + 30, Y + 120).check([&] { grab(off); });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(search(s, sample.data()), 2);
  EXPECT_EQ(on0[0], rgb(TINT));
  EXPECT_EQ(on0[1], rgb(UNTINT));
  EXPECT_EQ(on2[0], rgb(UNTINT));
  EXPECT_EQ(on2[2], rgb(TINT));
  for (int c = 0; c < 3; c++) EXPECT_EQ(off[c], rgb(UNTINT)) << c;
}

TEST_F(SearchTest, LabelNamesTheSearchSubject) {
  const char *greek[5] = {"[Αλφαριθμητικού]", "[Ονόματος]", "[Εορτής]", "[Παγκόσμιας Ημέρας]",
                          "[Προσωπικής Υπόμνησης]"};
  const rgb_triple ink = {0, 236, 211}, body = {68, 70, 71};
  for (int lang : {1, 0}) {
    for (int subject = -1; subject >= -5; subject--) {
      SCOPED_TRACE(std::to_string(subject) + (lang ? " Greek" : " English"));
      keyb_gr = lang;
      const int x1 = lang ? X + 135 : X + 125, x2 = lang ? X + 390 : X + 380;
      std::vector<uint32_t> shown;
      auto sample = fieldfix::my("", 21);
      th::Events s;
      s.check([&] { shown = th::snapshot(); }).key(SDLK_ESCAPE).move(X + 30, Y + 120).key(SDLK_ESCAPE);
      EXPECT_EQ(search(s, sample.data(), static_cast<int16_t>(subject)), 2);

      // The same label drawn on its own must give the same pixels.
      mytext label[64];
      normtext_tomy(lang ? greek[-subject - 1] : "Alphanumeric", label);
      _bareacls(x1, Y + 45, x2, Y + 70, &body);
      _outmystr_center_col(14, label, x1, Y + 45, x2, Y + 70, &ink, &body);
      const std::vector<uint32_t> want = th::snapshot();
      int differ = 0;
      for (int y = Y + 45; y <= Y + 70; y++)
        for (int x = x1; x <= x2; x++) differ += (shown[y * 1280 + x] & 0xFFFFFF) != (want[y * 1280 + x] & 0xFFFFFF);
      EXPECT_EQ(differ, 0);
      th::fill_pattern();
    }
  }
}

TEST_F(SearchTest, FailuresAnswerZeroAndPutEverythingBack) {
  // No memory for the screen save: the message box, then 0.
  block_alloc_fail_at = 1;
  auto sample = fieldfix::my("ab", 21);
  th::Events s;
  s.key(SDLK_RETURN);
  EXPECT_EQ(search(s, sample.data()), 0);

  // A missing emblem: the loader's box and the dialog's box, then 0.
  const std::string emblem = dir_ + "ICD/File_cab_90.ico";
  ASSERT_EQ(rename(emblem.c_str(), (emblem + ".away").c_str()), 0);
  th::Events s2;
  s2.key(SDLK_RETURN).key(SDLK_RETURN);
  EXPECT_EQ(search(s2, sample.data()), 0);
  rename((emblem + ".away").c_str(), emblem.c_str());
  EXPECT_EQ(fieldfix::utf8(sample.data()), "ab");
}

// A quit request, inside the field or at the answer cells, cancels the
// dialog with the sample as it was typed so far; the request stays.
TEST_F(SearchTest, AQuitCancels) {
  for (bool in_field : {true, false}) {
    SCOPED_TRACE(in_field ? "in the field" : "at the cells");
    mytext sample[22];
    normtext_tomy("ab", sample);
    th::Events s;
    if (!in_field) s.key(SDLK_RETURN);   // leaves the field for the cells
    s.quit();
    EXPECT_EQ(search(s, sample), 2);
    EXPECT_TRUE(bgi_quit_requested());
    bgi_clear_quit_request();
  }
}

}   // namespace
