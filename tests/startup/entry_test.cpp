// Whether start-up has a display to show on, and the main window as it
// creates it (its loop is tested with the window, tests/calendar/). A start
// with no display at all is run whole in tests/program/failures_test.sh.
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

TEST(StartVideo, DisplayInMemoryCountsAsNoneUnlessAskedFor) {
  struct {
    const char *driver, *asked;
    bool none;
  } cases[] = {
      {"offscreen", nullptr, true},   // SDL's fallback with DISPLAY unset
      {"dummy", nullptr, true},   // the fallback of an SDL built without offscreen
      {"offscreen", "", true},   // an empty SDL_VIDEODRIVER names no driver
      {"dummy", "dummy", false},   // the headless tests
      {"offscreen", "x11,offscreen", false},
      {"x11", nullptr, false},
      {"wayland", nullptr, false},
      {"x11", "x11", false},
      {nullptr, nullptr, false},   // SDL has no video driver started
  };
  for (auto &c : cases)
    EXPECT_EQ(no_real_display(c.driver, c.asked), c.none)
        << (c.driver ? c.driver : "(none)") << " asked " << (c.asked ? c.asked : "(unset)");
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
