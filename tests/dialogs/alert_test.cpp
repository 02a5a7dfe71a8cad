// The yes/no box: the answer for every key and button, the tint that follows
// the pointer over the answer strip, the flash of yes, the layout, and the
// failure paths (no memory, a missing icon).
#include <filesystem>
#include "box_fixture.h"
#include "support/processes.h"

using namespace boxfix;

namespace {

constexpr int SX = X + 92, SY = Y + 219;   // the answer strip
const rgb_triple BODY = {159, 155, 116};
const uint32_t KEY = rgb(204, 204, 204), TINT = rgb(180, 180, 0), FLASH = rgb(0, 255, 255);

// Colour of one key pixel and one plain pixel of each cell in a snapshot.
uint32_t key_of(const std::vector<uint32_t> &shot, int cell) { return at(shot, SX + 60 * cell + 30, SY + 30); }
uint32_t plain_of(const std::vector<uint32_t> &shot, int cell) { return at(shot, SX + 60 * cell + 5, SY + 5); }
int cell_x(int cell) { return SX + 60 * cell + 30; }

class Alert : public BoxTest {};

TEST_F(Alert, AnswerForEachKeyAndButton) {
  struct Case {
    const char *what;
    std::function<void(th::Events &)> answer;
    int result;
  } cases[] = {
      // A yes holds its flash for half a second before the box closes.
      {"Return", [](th::Events &s) { s.key(SDLK_RETURN).advance(500); }, 1},
      {"Escape", [](th::Events &s) { s.key(SDLK_ESCAPE); }, 2},
      {"left click on cell 0", [](th::Events &s) { s.click(cell_x(0), SY + 30); }, 0},
      {"left click on cell 1", [](th::Events &s) { s.click(cell_x(1), SY + 30).advance(500); }, 1},
      {"right click on cell 2", [](th::Events &s) { s.click(cell_x(2), SY + 30, SDL_BUTTON_RIGHT); }, 2},
      {"middle click on cell 1", [](th::Events &s) { s.click(cell_x(1), SY + 30, SDL_BUTTON_MIDDLE).advance(500); }, 1},
      {"Return with the pointer resting on cell 2",
       [](th::Events &s) { s.move(cell_x(2), SY + 30).key(SDLK_RETURN).advance(500); }, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    c.answer(s);
    EXPECT_EQ(run(s, [] { return alert(0, "Question?", nullptr); }), c.result);
    EXPECT_EQ(th::snapshot(), before_);
    reset_events();
  }
}

TEST_F(Alert, OtherEventsDoNotAnswer) {
  // None of these answers: the script would be left over.
  th::Events s;
  s.click(X + 20, Y + 280)   // in the box, off the strip
      .click(SX + 180, SY + 30)   // just past the strip (strict bounds)
      .click(cell_x(1), SY)   // on its top edge
      .key(SDLK_SPACE)
      .wheel(-1)
      .key(SDLK_ESCAPE);
  EXPECT_EQ(run(s, [] { return alert(0, "Question?", nullptr); }), 2);
  EXPECT_EQ(th::snapshot(), before_);
}

// A quit request (the window closed, SIGTERM at logout) answers as Escape:
// the box closes, or does not open once the program is on its way out, and
// the question goes to standard error.
TEST_F(Alert, QuitAnswersNoAndTheQuitStaysRequested) {
  th::Events s;
  s.move(cell_x(1), SY + 30).quit();
  testing::internal::CaptureStderr();
  EXPECT_EQ(run(s, [] { return alert(0, "Question?", "Second"); }), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Question?\nSecond\n");
  EXPECT_EQ(th::snapshot(), before_);
  EXPECT_TRUE(bgi_quit_requested());

  th::Events none;   // already requested: nothing is waited for
  testing::internal::CaptureStderr();
  EXPECT_EQ(run(none, [] { return alert(0, "Again?", nullptr); }), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Again?\n");
  EXPECT_EQ(th::snapshot(), before_);
}

TEST_F(Alert, TintFollowsThePointerAndYesFlashes) {
  std::vector<uint32_t> on1, on2, off, flash, late_flash;
  th::Events s;
  s.move(cell_x(1), SY + 30).check([&] { on1 = th::snapshot(); });
  s.move(cell_x(2), SY + 30).check([&] { on2 = th::snapshot(); });
  s.move(SX - 20, SY + 30).check([&] { off = th::snapshot(); });
  s.key(SDLK_RETURN).check([&] { flash = th::snapshot(); });
  s.advance(499).check([&] { late_flash = th::snapshot(); }).advance(1);   // then the box closes
  EXPECT_EQ(run(s, [] { return alert(0, "Question?", nullptr); }), 1);
  ASSERT_FALSE(late_flash.empty());
  EXPECT_EQ(key_of(late_flash, 1), FLASH) << "the flash is held half a second";
  EXPECT_EQ(key_of(on1, 0), KEY);
  EXPECT_EQ(key_of(on1, 1), TINT);
  EXPECT_EQ(key_of(on1, 2), KEY);
  EXPECT_EQ(plain_of(on1, 1), rgb(50, 50, 50));   // only key pixels are painted
  EXPECT_EQ(key_of(on2, 1), KEY);
  EXPECT_EQ(key_of(on2, 2), TINT);
  for (int cell = 0; cell < 3; cell++) EXPECT_EQ(key_of(off, cell), KEY) << cell;
  EXPECT_EQ(key_of(flash, 1), FLASH);
  EXPECT_EQ(at(flash, SX + 60 + 59, SY + 30), rgb(50, 50, 50));   // column 59 of a cell is never painted
  EXPECT_EQ(th::snapshot(), before_);
}

TEST_F(Alert, Layout) {
  for (int greek : {1, 0}) {
    SCOPED_TRACE(greek);
    keyb_gr = greek;
    std::vector<uint32_t> shot;
    th::Events s;
    s.check([&] { shot = th::snapshot(); }).key(SDLK_ESCAPE);
    run(s, [] { return alert(0, "First line", "Second"); });
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(at(shot, X, Y), bgi_argb(YELLOW) & 0xFFFFFF);
    EXPECT_EQ(at(shot, X + 2, Y + 2), rgb(255, 165, 0));
    EXPECT_EQ(at(shot, X + 393, Y + 293), rgb(BODY));
    EXPECT_EQ(at(shot, X + 7, Y + 7), rgb(200, 0, 0));   // the emblem
    EXPECT_EQ(plain_of(shot, 0), rgb(50, 50, 50));   // the strip
    EXPECT_EQ(key_of(shot, 2), KEY);
    const uint32_t green = bgi_argb(GREEN) & 0xFFFFFF;
    EXPECT_EQ(at(shot, greek ? X + 135 : X + 145, Y + 33), green);
    EXPECT_EQ(at(shot, greek ? X + 315 : X + 260, Y + 35), green);
    const uint32_t black = rgb(0, 0, 0);
    ink_box title = find_ink(shot, X + 100, Y + 6, X + 393, Y + 32, black);
    ASSERT_FALSE(title.empty());
    EXPECT_GE(title.left, X + 156);
    // Number 0: the first text at (X + 8, Y + 102), the second on the next line.
    for (int line = 0; line < 2; line++) {
      ink_box b = find_ink(shot, X + 6, Y + 102 + 16 * line, X + 393, Y + 117 + 16 * line, black);
      ASSERT_FALSE(b.empty()) << "line " << line;
      EXPECT_GE(b.left, X + 8);
      EXPECT_LT(b.left, X + 14);
    }
    EXPECT_TRUE(find_ink(shot, X + 6, Y + 134, X + 393, Y + 218, black).empty());
    reset_events();
  }
}

TEST_F(Alert, OutOfMemoryAnswersZeroAndLeavesTheScreen) {
  for (int fail_at : {1, 2, 3}) {   // the screen save, text1, text2
    SCOPED_TRACE(fail_at);
    block_alloc_fail_at = fail_at;
    th::TimeLimit limit(10);
    testing::internal::CaptureStderr();
    EXPECT_EQ(alert(0, "first", "second"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Alert Function - Out of memory !! \n");
    EXPECT_EQ(th::snapshot(), before_);
    block_alloc_fail_at = 0;
    catalogue_read_fails = false;
  }
}

TEST_F(Alert, MissingIconIsReportedOnceAndAnswersZero) {
  namespace fs = std::filesystem;
  for (const char *missing : {"notif_1.ico", "Alert_sub_1.ico"}) {
    SCOPED_TRACE(missing);
    const th::fake_root folder;
    const std::string dir = folder.root.string() + "/";
    fs::create_directory(dir + "ICD");
    for (const char *icon : {"info.ico", "Sym_OK.ico", "notif_1.ico", "Alert_sub_1.ico"})
      if (strcmp(icon, missing)) fs::copy_file(dir_ + "ICD/" + icon, dir + "ICD/" + icon);
    snprintf(path_name, sizeof path_name, "%s", dir.c_str());
    std::vector<uint32_t> shot;
    th::Events s;   // the loader's message box, closed with Return
    s.check([&] { shot = th::snapshot(); }).key(SDLK_RETURN);
    EXPECT_EQ(run(s, [] { return alert(0, "Question?", nullptr); }), 0);
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(at(shot, X + 393, Y + 293), rgb(21, 30, 41));   // it was the message box
    EXPECT_EQ(th::snapshot(), before_);
    reset_events();
  }
}

}   // namespace
