// Scrolling text panes driven by pushed events: wheel, keys, clicks on the
// bar, thumb drags; their results (the top line's first glyph + 1, negated
// after a left click on the notes pane's text), the scroll bar and thumb, the
// arrows left beside the box, and the empty-text and no-memory paths.
#include <functional>
#include <gtest/gtest.h>
#include "dialogs/dialogs.h"
#include "dialogs/message_box.h"
#include "model/model.h"
#include "support/modal.h"
#include "toolkit/wrap_fixture.h"

using namespace wrapfix;

namespace {

// Frame (100, 100)-(202, 141): inner box (101, 101)-(201, 140), four lines of
// ten pixels, track length 38. Bar frame (207, 100)-(218, 140), track columns
// 208..217; the arrows end in columns 208..217.
constexpr int X1 = 100, Y1 = 100, X2 = 202, Y2 = 141;
constexpr int TOP = 101, BOTTOM = 140, BAR_X = 210;
constexpr rgb_triple PANEL = {0, 0, 200};
const uint32_t GREEN_FRAME = 0x00FF00, TRACK = 0x000000, THUMB = 0xFFA500, ARROW = 0x000000;

// Twelve lines "aaa" .. "lll": line k starts at glyph 4k.
const char *const TWELVE = "aaa\nbbb\nccc\nddd\neee\nfff\nggg\nhhh\niii\njjj\nkkk\nlll";

class Pane : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { th::open_window(640, 400); }
  static void TearDownTestSuite() { th::close_window(); }
  void SetUp() override {
    set_colour_scheme();
    th::flush_events();
    th::fill_pattern();
    refresh();
    before_ = th::snapshot();
    request_ = 0;
  }
  void TearDown() override {
    th::flush_events();
    bgi_clear_quit_request();   // a quit a case delivered ends there
    block_alloc_fail_at = 0;
    catalogue_read_fails = false;
  }

  // Runs a pane on the text with the script as its user.
  int run(th::Events &script, const char *text, uint16_t first = 0, bool search = false, uint16_t maxlen = 200) {
    text_ = text_of(text, 256);
    auto *fn = search ? txt_scrollsearch : txt_scroll_min;
    return th::run_modal(script, [&] {
      return fn(text_.data(), first, X1, Y1, X2, Y2, maxlen, &request_, &WHITE_INK, &BLACK_BG, &PANEL);
    });
  }
  static uint32_t at(const std::vector<uint32_t> &shot, int x, int y) { return shot[y * 640 + x] & 0xFFFFFF; }
  bool unchanged(int l, int t, int r, int b) const {
    for (int y = t; y <= b; y++)
      for (int x = l; x <= r; x++)
        if (wrapfix::at(x, y) != (before_[y * 640 + x] & 0xFFFFFF)) return false;
    return true;
  }

  BlockFont font_;
  std::vector<mytext> text_;
  std::vector<uint32_t> before_;
  int32_t request_ = 0;
};

using script = std::function<void(th::Events &)>;
void leave(th::Events &s) { s.move(20, 20); }

/*=== results of the moving events ===*/

TEST_F(Pane, ResultsAfterScrolling) {
  using E = th::Events;
  struct Case {
    const char *what;
    script events;   // then the pointer leaves
    int result;
    char top_line;   // drawn at the top when the pane ends
  } cases[] = {
      {"nothing", [](E &) {}, 1, 'a'},
      {"wheel towards the user: three lines", [](E &s) { s.wheel(-1); }, 13, 'd'},
      {"wheel down then up", [](E &s) { s.wheel(-1).wheel(2); }, 1, 'a'},
      {"Down twice", [](E &s) { s.key(SDLK_DOWN).key(SDLK_DOWN); }, 9, 'c'},
      {"Down then Up", [](E &s) { s.key(SDLK_DOWN).key(SDLK_UP); }, 1, 'a'},
      {"PageDown", [](E &s) { s.key(SDLK_PAGEDOWN); }, 17, 'e'},
      {"PageDown to the end and once more", [](E &s) { s.key(SDLK_PAGEDOWN).key(SDLK_PAGEDOWN).key(SDLK_PAGEDOWN); },
       33, 'i'},
      {"Down, then the wheel away with one line above: one line", [](E &s) { s.key(SDLK_DOWN).wheel(1); }, 1, 'a'},
      {"the wheel near the end is not shortened",
       [](E &s) { s.key(SDLK_PAGEDOWN).key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_DOWN).wheel(-1); }, 41, 'k'},
      {"PageUp and the wheel at the top do nothing", [](E &s) { s.key(SDLK_PAGEUP).wheel(1); }, 1, 'a'},
      {"a left click on the text is ignored", [](E &s) { s.click(120, 115); }, 1, 'a'},
      {"a window event changes nothing", [](E &s) { s.window(SDL_WINDOWEVENT_EXPOSED); }, 1, 'a'},
      {"a click below the thumb pages down", [](E &s) { s.click(BAR_X, 130); }, 17, 'e'},
      {"twice below the thumb", [](E &s) { s.click(BAR_X, 130).click(BAR_X, 130); }, 33, 'i'},
      {"below, then above the thumb", [](E &s) { s.click(BAR_X, 130).click(BAR_X, 105); }, 1, 'a'},
      {"a key queued behind a burst of motions is not lost",
       [](E &s) { s.burst([](E &b) { b.move(120, 115).move(130, 120).key(SDLK_DOWN); }); }, 5, 'b'},
      {"a click queued behind a burst of wheel turns is not lost",
       [](E &s) { s.burst([](E &b) { b.wheel(-1).wheel(-1).click(BAR_X, 130); }); }, 29, 'h'},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    c.events(s);
    leave(s);
    EXPECT_EQ(run(s, TWELVE), c.result);
    EXPECT_EQ(glyph_at(101, TOP), c.top_line);
    EXPECT_EQ(request_, 0);
    th::flush_events();
  }
}

TEST_F(Pane, ABurstOfWheelTurnsIsOneStep) {
  for (int i = 0; i < 3; i++) th::push_wheel(-1);   // queued before the pane takes any
  th::Events s;
  leave(s);
  EXPECT_EQ(run(s, TWELVE), 13);
}

TEST_F(Pane, WaysToEnd) {
  struct Case {
    const char *what;
    script end;
    int result;
    Uint32 last_event;   // left in sdlev
  } cases[] = {
      {"pointer leaves", [](th::Events &s) { s.move(300, 120); }, 5, SDL_MOUSEMOTION},
      {"pointer on the frame", [](th::Events &s) { s.move(X1, 120); }, 5, SDL_MOUSEMOTION},
      {"Up at the first line", [](th::Events &s) { s.key(SDLK_UP).key(SDLK_UP); }, 1, SDL_KEYDOWN},
      {"a letter key", [](th::Events &s) { s.key(SDLK_a); }, 5, SDL_KEYDOWN},
      {"a middle click", [](th::Events &s) { s.click(120, 115, SDL_BUTTON_MIDDLE); }, 5, SDL_MOUSEBUTTONDOWN},
      {"a left click outside", [](th::Events &s) { s.click(300, 115); }, 5, SDL_MOUSEBUTTONDOWN},
      {"a quit request", [](th::Events &s) { s.quit(); }, 5, SDL_QUIT},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    s.key(SDLK_DOWN);
    c.end(s);
    EXPECT_EQ(run(s, TWELVE), c.result);
    EXPECT_EQ(sdlev.type, c.last_event);
    th::flush_events();
    bgi_clear_quit_request();   // a request still standing ends the next pane at once
  }
  // The key that ended the pane is there for the caller.
  th::Events s;
  s.key(SDLK_x);
  run(s, TWELVE);
  EXPECT_EQ(sdlev.key.keysym.scancode, SDL_SCANCODE_X);
}

TEST_F(Pane, RightClickAsksForAFont) {
  for (bool search : {false, true}) {
    SCOPED_TRACE(search);
    request_ = 0;
    th::Events s;
    s.key(SDLK_DOWN).click(120, 115, SDL_BUTTON_RIGHT);
    EXPECT_EQ(run(s, TWELVE, 0, search), 5);
    EXPECT_EQ(request_, 1);
    th::flush_events();
  }
}

TEST_F(Pane, SearchPaneEndsOnALeftClickOnTheText) {
  using E = th::Events;
  struct Case {
    const char *what;
    script events;
    int result;
  } cases[] = {
      {"on the text at the start", [](E &s) { s.click(120, 115); }, -1},
      {"after Down", [](E &s) { s.key(SDLK_DOWN).click(120, 115); }, -5},
      {"in the gap before the bar", [](E &s) { s.click(203, 115); }, -1},
      {"the bar zone scrolls, then the text ends", [](E &s) { s.click(BAR_X, 130).click(120, 115); }, -17},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    c.events(s);
    EXPECT_EQ(run(s, TWELVE, 0, true), c.result);
    th::flush_events();
  }
}

TEST_F(Pane, FirstIndexInsideALineShowsThatLine) {
  th::Events s;
  leave(s);
  EXPECT_EQ(run(s, TWELVE, 9), 9);   // a glyph of "ccc": the result names its first glyph
  EXPECT_EQ(line_at(101, TOP, 3), "ccc");
  EXPECT_EQ(line_at(101, TOP + 30, 3), "fff");
  th::Events t;
  leave(t);
  EXPECT_EQ(run(t, TWELVE, 999), 45);   // past the end: the last glyph's line
  EXPECT_EQ(line_at(101, TOP, 3), "lll");
}

/*=== the thumb ===*/

// A press on the thumb's middle (row 107), a motion to row y with the button
// held, and the release there.
script drag_middle_to(int y) {
  return [y](th::Events &s) { s.press(BAR_X, 107).move(BAR_X, y, SDL_BUTTON_LMASK).release(BAR_X, y); };
}

TEST_F(Pane, ThumbDrag) {
  using E = th::Events;
  struct Case {
    const char *what;
    script drag;
    int result;
  } cases[] = {
      // The thumb covers rows 101..112, its middle 107; 12 lines in 38 pixels.
      {"press on the middle, drag 12 rows down: three lines", drag_middle_to(119), 13},
      {"dragged far below the box counts as its bottom row", drag_middle_to(390), 41},
      {"a click off the thumb's middle moves at once", [](E &s) { s.click(BAR_X, 112); }, 5},
      {"a press off the middle moves before the pointer does",
       [](E &s) { s.press(BAR_X, 112).check([] { EXPECT_EQ(glyph_at(101, TOP), 'b'); }).release(BAR_X, 112); }, 5},
      {"a key during the drag is taken and ignored", [](E &s) { s.press(BAR_X, 107).key(SDLK_a).release(BAR_X, 107); },
       1},
      {"a burst of motions moves once, to the newest",
       [](E &s) {
         s.press(BAR_X, 107).burst([](E &b) {
           b.move(BAR_X, 150, SDL_BUTTON_LMASK).move(BAR_X, 119, SDL_BUTTON_LMASK);
         });
         s.release(BAR_X, 119);
       },
       13},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    c.drag(s);
    leave(s);
    EXPECT_EQ(run(s, TWELVE), c.result);
    th::flush_events();
  }
}

TEST_F(Pane, ScrollBarAndThumbPixels) {
  std::vector<uint32_t> start, paged;
  th::Events s;
  s.check([&] { start = th::snapshot(); }).key(SDLK_PAGEDOWN).check([&] { paged = th::snapshot(); });
  leave(s);
  run(s, TWELVE);
  ASSERT_FALSE(paged.empty());
  EXPECT_EQ(at(start, 207, 100), GREEN_FRAME);
  EXPECT_EQ(at(start, 218, 140), GREEN_FRAME);
  // At the top: A = 0, B = 80, so the thumb is rows 101..112 of 38 * 40 / 120.
  for (int y = 101; y <= 139; y++)
    for (int x : {208, 217}) EXPECT_EQ(at(start, x, y), y <= 112 ? THUMB : TRACK) << x << "," << y;
  // After PageDown: A = 40, B = 40: rows 113..124.
  for (int y = 101; y <= 139; y++) EXPECT_EQ(at(paged, 212, y), y >= 113 && y <= 124 ? THUMB : TRACK) << y;
}

/*=== the end: bar place and arrows ===*/

TEST_F(Pane, ArrowsMarkHiddenTextAndTheBarPlaceIsRestored) {
  th::Events s;
  s.key(SDLK_DOWN);
  leave(s);
  run(s, TWELVE);
  // Both arrows: shafts in columns 212 and 213, heads from 208 and 217.
  for (int y = TOP - 1; y <= TOP + 10; y++) EXPECT_EQ(wrapfix::at(212, y), ARROW) << y;
  for (int y = BOTTOM - 10; y <= BOTTOM; y++) EXPECT_EQ(wrapfix::at(213, y), ARROW) << y;
  EXPECT_EQ(wrapfix::at(208, TOP + 3), ARROW);
  EXPECT_EQ(wrapfix::at(217, BOTTOM - 6), ARROW);
  // The bar's place is the screen as it was, apart from the arrows.
  EXPECT_TRUE(unchanged(207, 100, 207, 140));
  EXPECT_TRUE(unchanged(218, 100, 218, 140));
  EXPECT_TRUE(unchanged(209, TOP + 12, 216, BOTTOM - 12));
  EXPECT_TRUE(unchanged(0, 0, 639, Y1 - 2));
}

TEST_F(Pane, TextThatFitsHasNoBarAndWipedArrowPlaces) {
  std::vector<uint32_t> during;
  th::Events s;
  s.check([&] { during = th::snapshot(); }).key(SDLK_DOWN).key(SDLK_PAGEDOWN);
  s.wheel(-1).move(205, 110);   // the bar's place is outside this pane
  EXPECT_EQ(run(s, "aaa\nbbb"), 1);
  ASSERT_FALSE(during.empty());
  for (int y = 100; y <= 140; y++)
    for (int x = 203; x <= 218; x++) ASSERT_EQ(at(during, x, y), before_[y * 640 + x] & 0xFFFFFF) << x << "," << y;
  EXPECT_EQ(line_at(101, TOP, 3), "aaa");
  for (int y = TOP - 1; y <= TOP + 10; y++)
    for (int x = 208; x <= 217; x++) ASSERT_EQ(wrapfix::at(x, y), rgb(PANEL)) << x << "," << y;
  for (int y = BOTTOM - 10; y <= BOTTOM; y++)
    for (int x = 208; x <= 217; x++) ASSERT_EQ(wrapfix::at(x, y), rgb(PANEL)) << x << "," << y;
}

TEST_F(Pane, NoRoomForTheBarRightOfTheBox) {
  // Frame (500, 100)-(630, 141): x2 + 16 passes info.right (639). The pane
  // scrolls without a bar and saves nothing there; its area ends at the box.
  text_ = text_of(TWELVE, 256);
  std::vector<uint32_t> during;
  th::Events s;
  s.key(SDLK_PAGEDOWN).check([&] { during = th::snapshot(); }).move(632, 120);
  EXPECT_EQ(th::run_modal(s,
                          [&] {
                            return txt_scroll_min(text_.data(), 0, 500, Y1, 630, Y2, 200, &request_, &WHITE_INK,
                                                  &BLACK_BG, &PANEL);
                          }),
            17);
  ASSERT_FALSE(during.empty());
  EXPECT_EQ(glyph_at(501, TOP), 'e');
  for (int y = 100; y <= 140; y++)
    for (int x = 631; x <= 639; x++) ASSERT_EQ(at(during, x, y), before_[y * 640 + x] & 0xFFFFFF) << x << "," << y;
}

TEST_F(Pane, LeavesThePointerShapeAlone) {
  bgi_set_cursor(1);
  th::Events s;
  s.key(SDLK_PAGEDOWN).click(BAR_X, 105).move(150, 120);
  leave(s);
  run(s, TWELVE);
  EXPECT_EQ(bgi_current_cursor(), 1);
  bgi_set_cursor(0);
}

/*=== empty text, cut text, no memory ===*/

TEST_F(Pane, EmptyTextSwallowsEverythingUntilThePointerLeaves) {
  for (const char *text : {"", "#abc"}) {
    SCOPED_TRACE(text);
    th::Events s;
    s.key(SDLK_a).key(SDLK_UP).click(120, 115);
    s.click(120, 115, SDL_BUTTON_RIGHT).move(X1, Y1).move(X2 + 1, Y1);
    EXPECT_EQ(run(s, text), 1);
    EXPECT_EQ(sdlev.type, static_cast<Uint32>(SDL_MOUSEMOTION));
    EXPECT_EQ(request_, 0);
    if (!*text) {
      EXPECT_EQ(th::snapshot(), before_);
    }
    th::flush_events();
  }
}

TEST_F(Pane, EmptyTextEndsOnAQuit) {
  th::Events s;
  s.key(SDLK_a).quit();
  EXPECT_EQ(run(s, ""), 1);
  EXPECT_EQ(sdlev.type, static_cast<Uint32>(SDL_QUIT));
}

TEST_F(Pane, TextLongerThanMaxlenIsCut) {
  th::Events s;
  leave(s);
  EXPECT_EQ(run(s, "abcdefgh", 0, false, 5), 1);
  EXPECT_EQ(text_[5], MY_END);
  EXPECT_EQ(line_at(101, TOP, 6), "abcde?");
}

TEST_F(Pane, NoMemoryForTheBarDrawsNothing) {
  block_alloc_fail_at = 1;
  th::Events s;
  testing::internal::CaptureStderr();
  EXPECT_EQ(run(s, TWELVE, 8), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Memory Problem");
  EXPECT_EQ(th::snapshot(), before_);
}

}   // namespace
