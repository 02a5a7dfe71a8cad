// The notes editor's stand-in: it shows the notes in its box and closes on
// Escape, a press outside the box or a quit, giving back the start position
// and the screen as it was; with no room for a glyph it does nothing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include "editor/editor.h"
#include "model/model.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/pixels.h"
#include "support/program_data.h"
#include "toolkit/toolkit.h"

namespace {

class NotesStandIn : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ready_ = th::open_text_window(640, 400); }
  static void TearDownTestSuite() { th::close_window(); }
  void SetUp() override {
    ASSERT_TRUE(ready_);
    set_colour_scheme();
    gouv = myfont[18];
    bkxr = {68, 70, 71};
    chxr = {0, 236, 211};
    normtext_tomy("abc\ndef", text_);
    th::fill_pattern();
    refresh();
    before_ = th::snapshot();
  }
  void TearDown() override {
    bgi_clear_quit_request();
    th::flush_events();
  }
  int open(th::Events &s, int max_glyphs = 60000) {
    return th::run_modal(s, [&] { return input(text_, &x1_, &y1_, &x2_, &y2_, max_glyphs, -1, 4); });
  }

  static bool ready_;
  mytext text_[32];
  int x1_ = 50, y1_ = 40, x2_ = 400, y2_ = 200;
  std::vector<uint32_t> before_;
};
bool NotesStandIn::ready_ = false;

TEST_F(NotesStandIn, ShowsTheNotesAndClosesOnEscapeAPressOutsideOrAQuit) {
  using E = th::Events;
  struct Case {
    const char *what;
    std::function<void(E &)> close;
  } cases[] = {
      {"Escape", [](E &s) { s.key(SDLK_ESCAPE); }},
      {"a press outside, after one inside", [](E &s) { s.click(100, 100).click(500, 300); }},
      {"a quit", [](E &s) { s.quit(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    E s;
    s.check([&] {
      EXPECT_EQ(th::at(52, 42), th::rgb(bkxr)) << "the box in the list colours";
      EXPECT_NE(th::snapshot(), before_) << "the notes drawn";
    });
    c.close(s);
    EXPECT_EQ(open(s), 4);
    EXPECT_EQ(th::snapshot(), before_) << "the screen put back";
    bgi_clear_quit_request();
  }
}

TEST_F(NotesStandIn, NoRoomForAGlyphDoesNothing) {
  th::Events s;
  EXPECT_EQ(open(s, 0), 0);
  EXPECT_EQ(th::snapshot(), before_);
}

}  // namespace
