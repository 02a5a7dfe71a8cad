// The box of a display too small for the window, and the main window as
// start-up creates it (its loop is tested with the window, tests/calendar/).
// A start with no display, or on one too small, is run whole in
// tests/program/failures_test.sh and screen_size_test.sh.
#include <gtest/gtest.h>

#include "calendar/calendar.h"
#include "model/model.h"
#include "startup/startup.h"
#include "support/harness.h"
#include "toolkit/toolkit.h"

namespace {

class MainWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS), 0);
    DM.w = 1920;
    DM.h = 1080;
  }
  void TearDown() override {
    closewindow(win_id);
    th::flush_events();
  }
};

}   // namespace

// The box on a display too small for the window says, in each language, the
// size the window needs and the size found, width first.
TEST(StartVideo, TheTooSmallBoxNamesTheSizesInGreekAndInEnglish) {
  struct {
    int width, height;
    const char *found;
  } cases[] = {{1024, 768, "1024 × 768"}, {1280, 720, "1280 × 720"}, {1279, 1024, "1279 × 1024"}, {0, 0, "0 × 0"}};
  for (auto &c : cases) {
    const std::string text = screen_too_small_text(c.width, c.height);
    const size_t split = text.find("\n\n");
    ASSERT_NE(split, std::string::npos) << text;
    const std::string greek = text.substr(0, split), english = text.substr(split + 2);
    EXPECT_NE(greek.find("οθόνη"), std::string::npos) << greek;
    EXPECT_NE(english.find("screen"), std::string::npos) << english;
    for (const std::string &part : {greek, english}) {
      EXPECT_NE(part.find("1280 × 760"), std::string::npos) << part;
      EXPECT_NE(part.find(std::string(" ") + c.found + "."), std::string::npos) << part;
    }
  }
}

TEST_F(MainWindow, SizePlaceAndFirstClearFollowTheNotesFlag) {
  struct {
    int32_t flag;
    int height, x, y;
  } cases[] = {
      {1, 760, 320, 160}, {0, 537, 320, 271}, {7, 760, 320, 160},   // any non-zero value means the notes area
  };
  for (auto &c : cases) {
    inpbox = c.flag;
    create_main_window();
    EXPECT_EQ(Xx, c.x);
    EXPECT_EQ(Yy, c.y);
    int w = 0, h = 0;
    bgi_pixels(&w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(info.left, 0);
    EXPECT_EQ(info.right, 1279);
    EXPECT_EQ(info.bottom, c.height - 1);
    EXPECT_EQ(win_id, getcurrentwindow());
    EXPECT_EQ(sdlwin1, SDL_GetWindowID(bgi_window()));
    EXPECT_EQ(pran, sdlwin1);
    EXPECT_STREQ(SDL_GetWindowTitle(bgi_window()), "Ημερολόγιο & Εορτολόγιο - Kalvento v.2.5");
    EXPECT_EQ(getpixel(0, 0) & 0xFFFFFF, 0x9F9B74u);   // (159, 155, 116)
    EXPECT_EQ(getpixel(1279, c.height - 1) & 0xFFFFFF, 0x9F9B74u);
    closewindow(win_id);
  }
  inpbox = 1;
  create_main_window();
}
