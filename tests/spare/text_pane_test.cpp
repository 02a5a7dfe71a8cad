// The help pane and the scrollable text field driven by pushed events: the
// index each hands back (unchanged, after a scroll, 0 at the start, the
// length at the end), the scroll bar right of the frame and its thumb, the
// ways each ends, the frame each leaves, the field's cut of the caller's
// text and its layout at line breaks, and the failure paths.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include "model/model.h"
#include "spare/spare.h"
#include "support/modal.h"
#include "toolkit/wrap_fixture.h"

using namespace wrapfix;

namespace {

// Frame (100, 100)-(202, 141): text box (101, 101)-(201, 140), four lines of
// ten pixels, nine glyphs a line. The bar's frame (203, 100)-(214, 140), its
// track columns 204..213.
constexpr int X1 = 100, Y1 = 100, X2 = 202, Y2 = 141;
// The first row of text, and a column inside the bar's track for presses on it.
constexpr int TOP = 101, BAR_X = 208;
constexpr int SLOT = 47;   // the help pane's font slot, the block font copied in
const uint32_t GREEN_FRAME = 0x00FF00, TRACK = 0x000000, THUMB = 0xFFA500;

// Twelve lines "aaa" .. "lll": line k starts at glyph 4k; 47 glyphs.
const char *const TWELVE = "aaa\nbbb\nccc\nddd\neee\nfff\nggg\nhhh\niii\njjj\nkkk\nlll";

// Runs both front ends in a window of 640 x 400 with a block font whose letters can be read back
// from the screen. The width 640 is also the row length used to index the snapshots.
class TextPane : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { th::open_window(640, 400); }
  static void TearDownTestSuite() { th::close_window(); }
  void SetUp() override {
    set_colour_scheme();
    // The slot belongs to the whole program, so its glyphs and sizes are kept here and put back in
    // TearDown.
    memcpy(saved_slot_, myfont[SLOT], sizeof saved_slot_);
    memcpy(myfont[SLOT], font_.font(), sizeof saved_slot_);
    saved_hei_ = myfont_hei[SLOT], saved_wid_ = myfont_wid[SLOT];
    // The sizes must go with the glyphs just copied: the line and column counts in these tests
    // rest on them.
    myfont_hei[SLOT] = GH, myfont_wid[SLOT] = GW;
    th::flush_events();
    // A pattern rather than a plain colour, so that a spot put back wrongly or not at all shows
    // up. The snapshot comes after it, as the picture to compare with.
    th::fill_pattern();
    refresh();
    before_ = th::snapshot();
  }
  void TearDown() override {
    memcpy(myfont[SLOT], saved_slot_, sizeof saved_slot_);
    myfont_hei[SLOT] = saved_hei_, myfont_wid[SLOT] = saved_wid_;
    th::flush_events();
    // The quit request and the forced failure are global and would otherwise reach the next test.
    bgi_clear_quit_request();
    block_alloc_fail_at = 0;
  }

  // The text goes into a member, so a test can still look at it after the pane has returned.
  int help(th::Events &s, const char *text, uint16_t first = 0, int x1 = X1, int x2 = X2) {
    text_ = text_of(text);
    // The closing code is not counted: the twelve lines give 47.
    const auto len = static_cast<uint16_t>(text_.size() - 1);
    return th::run_modal(s, [&] {
      return hlp_txt_scroll(SLOT, first, text_.data(), len, static_cast<int16_t>(x1), Y1, static_cast<int16_t>(x2), Y2,
                            &WHITE_INK, &BLACK_BG);
    });
  }
  int field(th::Events &s, const char *text, uint16_t first = 0, uint16_t maxlen = 200, int x1 = X1, int x2 = X2) {
    // The field gets no length, only a limit, and writes its own end code into the text. The
    // buffer of 256 leaves room for one at index 200, the usual limit.
    text_ = text_of(text, 256);
    return th::run_modal(s, [&] {
      return field_txt_scroll(text_.data(), first, static_cast<int16_t>(x1), Y1, static_cast<int16_t>(x2), Y2, maxlen,
                              &WHITE_INK, &BLACK_BG);
    });
  }
  // Either front end on the same text, with the same script.
  int either(bool help_pane, th::Events &s, const char *text, uint16_t first = 0) {
    // The field runs with its usual limit of 200 here, well above the 47 glyphs of the longest
    // text, so nothing is cut and both must give the same index.
    return help_pane ? help(s, text, first) : field(s, text, first);
  }
  // Compares a rectangle, edges included, with the snapshot from SetUp; the top byte of a stored
  // pixel is masked off because it is no part of the colour.
  bool unchanged(int l, int t, int r, int b) const {
    for (int y = t; y <= b; y++)
      for (int x = l; x <= r; x++)
        if (at(x, y) != (before_[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF)) return false;
    return true;
  }

  BlockFont font_;
  glyph_record saved_slot_[FONT_GLYPHS + 1];
  int16_t saved_hei_ = 0, saved_wid_ = 0;
  std::vector<mytext> text_;
  // The screen before the pane opened, row after row: pixel (x, y) is at y * 640 + x.
  std::vector<uint32_t> before_;
};

using script = std::function<void(th::Events &)>;
// Moves the pointer outside both the frame and the bar, which ends the pane without scrolling it.
void leave(th::Events &s) { s.move(20, 20); }

/*=== the index handed back ===*/

TEST_F(TextPane, ResultRules) {
  using E = th::Events;
  struct Case {
    const char *what;
    const char *text;
    uint16_t first;
    script events;   // then the pointer leaves
    int result;
    char top_line;   // drawn at the top when the pane ends
  } cases[] = {
      {"nothing scrolled", TWELVE, 0, [](E &) {}, 0, 'a'},
      {"a first inside a line comes back as it was", TWELVE, 9, [](E &) {}, 9, 'c'},
      {"a first past the end shows the last glyph's line", TWELVE, 999, [](E &) {}, 46, 'l'},
      {"Down twice", TWELVE, 0, [](E &s) { s.key(SDLK_DOWN).key(SDLK_DOWN); }, 8, 'c'},
      {"the wheel: three lines", TWELVE, 0, [](E &s) { s.wheel(-1); }, 12, 'd'},
      {"PageDown: the line below the view at the top", TWELVE, 0, [](E &s) { s.key(SDLK_PAGEDOWN); }, 16, 'e'},
      {"down at the end: the length", TWELVE, 0,
       [](E &s) { s.key(SDLK_PAGEDOWN).key(SDLK_PAGEDOWN).key(SDLK_PAGEDOWN); }, 47, 'i'},
      {"and nothing further from there", TWELVE, 0,
       [](E &s) { s.key(SDLK_PAGEDOWN).key(SDLK_PAGEDOWN).key(SDLK_PAGEDOWN).key(SDLK_DOWN).wheel(-1); }, 47, 'i'},
      {"up at the start: 0, even from inside the top line", TWELVE, 2, [](E &s) { s.key(SDLK_PAGEUP); }, 0, 'a'},
      {"Up once the first line is at the top", TWELVE, 4, [](E &s) { s.key(SDLK_UP).key(SDLK_UP); }, 0, 'a'},
      {"PageUp from the middle goes back a page", TWELVE, 24, [](E &s) { s.key(SDLK_PAGEUP); }, 8, 'c'},
      {"a text that fits: Down gives its length", "aaa\nbbb", 0, [](E &s) { s.key(SDLK_DOWN); }, 7, 'a'},
      {"that length shows the last glyph's line at the top", "aaa\nbbb", 7, [](E &) {}, 6, 'b'},
      {"a text that fits: Up, PageUp and the wheel up keep 0", "aaa\nbbb", 0,
       [](E &s) { s.key(SDLK_UP).key(SDLK_PAGEUP).wheel(1); }, 0, 'a'},
      {"Return and other keys do nothing", TWELVE, 0, [](E &s) { s.key(SDLK_RETURN).key(SDLK_a); }, 0, 'a'},
      {"a press below the thumb pages down", TWELVE, 0, [](E &s) { s.click(BAR_X, 130); }, 16, 'e'},
      {"and above it back up", TWELVE, 0, [](E &s) { s.click(BAR_X, 130).click(BAR_X, 104); }, 0, 'a'},
      {"a middle press and a right press inside do nothing", TWELVE, 0,
       [](E &s) { s.click(150, 120, SDL_BUTTON_MIDDLE).click(150, 120, SDL_BUTTON_RIGHT); }, 0, 'a'},
      {"a key behind a burst of motions is not lost", TWELVE, 0,
       [](E &s) { s.burst([](E &b) { b.move(120, 115).move(130, 120).key(SDLK_DOWN); }); }, 4, 'b'},
  };
  // One table for both, so a change to the scrolling of either that the other doesn't share fails
  // here.
  for (bool help_pane : {true, false})
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(help_pane ? "help pane: " : "field: ") + c.what);
      th::Events s;
      c.events(s);
      // Needed because the scrolling steps don't end the pane by themselves.
      leave(s);
      EXPECT_EQ(either(help_pane, s, c.text, c.first), c.result);
      // Read after the return: the text stays on the screen when the pane ends.
      EXPECT_EQ(glyph_at(101, TOP), c.top_line);
      // Events a case left unread would otherwise be taken by the next one.
      th::flush_events();
    }
}

TEST_F(TextPane, ThumbDragFollowsThePointerInWholeLines) {
  using E = th::Events;
  struct Case {
    const char *what;
    script drag;
    int result;
  } cases[] = {
      // The thumb covers rows 101..112 (its middle 107); twelve lines over 38 pixels.
      {"dragged 12 rows down: three lines",
       [](E &s) { s.press(BAR_X, 107).move(BAR_X, 119, SDL_BUTTON_LMASK).release(BAR_X, 119); }, 12},
      {"dragged far below: ten lines, the most the bar's total gives",
       [](E &s) { s.press(BAR_X, 107).move(BAR_X, 390, SDL_BUTTON_LMASK).release(BAR_X, 390); }, 40},
      {"down and back up",
       [](E &s) {
         // Row 90 is above the track: the drag has to stop at the first line and not go below 0.
         s.press(BAR_X, 107).move(BAR_X, 119, SDL_BUTTON_LMASK).move(BAR_X, 90, SDL_BUTTON_LMASK).release(BAR_X, 90);
       },
       0},
  };
  for (bool help_pane : {true, false})
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(help_pane ? "help pane: " : "field: ") + c.what);
      th::Events s;
      c.drag(s);
      leave(s);
      EXPECT_EQ(either(help_pane, s, TWELVE), c.result);
      th::flush_events();
    }
}

TEST_F(TextPane, AQuitEndsAThumbDrag) {
  for (bool help_pane : {true, false}) {
    SCOPED_TRACE(help_pane ? "help pane" : "field");
    th::Events s;
    // The button is never released, so the quit arrives during the drag and has to end the drag as
    // well as the pane.
    s.press(BAR_X, 107).quit();
    EXPECT_EQ(either(help_pane, s, TWELVE), 0);
    EXPECT_TRUE(bgi_quit_requested()) << "the request stays";
    // Still set, the request would end the second pass before its own quit came.
    bgi_clear_quit_request();
    th::flush_events();
  }
}

TEST_F(TextPane, ScrollBarRightOfTheFrame) {
  // The bar is gone when the pane returns, so the screen is copied while it runs and looked at
  // afterwards.
  std::vector<uint32_t> start, paged;
  th::Events s;
  s.check([&] {
     start = th::snapshot();
     EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND) << "the bar brings the hand";
   })
      .key(SDLK_PAGEDOWN)
      .check([&] { paged = th::snapshot(); });
  leave(s);
  help(s, TWELVE);
  // If the second check never ran, the copy is empty and reading pixels from it would go out of
  // bounds.
  ASSERT_FALSE(paged.empty());
  auto px = [](const std::vector<uint32_t> &shot, int x, int y) {
    return shot[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF;
  };
  // Two opposite corners of the bar's frame. The thumb rows tested next agree with 40 of 120
  // pixels in view over a track of 38: 12 whole rows, moved down by 12 after one page.
  EXPECT_EQ(px(start, 203, 100), GREEN_FRAME);
  EXPECT_EQ(px(start, 214, 140), GREEN_FRAME);
  // At the top: nothing above, 80 px below: the thumb is rows 101..112.
  for (int y = 101; y <= 139; y++)
    for (int x : {204, 213}) EXPECT_EQ(px(start, x, y), y <= 112 ? THUMB : TRACK) << x << "," << y;
  // After PageDown 40 px above and 40 below: rows 113..124.
  for (int y = 101; y <= 139; y++) EXPECT_EQ(px(paged, 208, y), y >= 113 && y <= 124 ? THUMB : TRACK) << y;
  // Gone again, with the screen under it; the arrow pointer back.
  EXPECT_TRUE(unchanged(203, 100, 214, 140));
  // The pointer last went to (20, 20), off the bar, so the hand must not stay.
  EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
}

/*=== ways to end and what stays ===*/

TEST_F(TextPane, WaysToEnd) {
  // For each way out: whether it ends the help pane, whether it ends the field, and the type of
  // the event left in sdlev for the caller.
  struct Case {
    const char *what;
    script end;
    bool ends_help, ends_field;
    Uint32 last_event;
  } cases[] = {
      {"the pointer leaves", [](th::Events &s) { s.move(300, 120); }, true, true, SDL_MOUSEMOTION},
      {"the pointer onto the bar's column stays", [](th::Events &s) { s.move(210, 120).move(300, 120); }, true, true,
       SDL_MOUSEMOTION},
      {"Escape, left for the caller", [](th::Events &s) { s.key(SDLK_ESCAPE); }, true, true, SDL_KEYDOWN},
      {"a left press outside", [](th::Events &s) { s.click(300, 120); }, true, true, SDL_MOUSEBUTTONDOWN},
      {"a right press outside ends only the help pane", [](th::Events &s) { s.click(300, 120, SDL_BUTTON_RIGHT); },
       true, false, SDL_MOUSEBUTTONDOWN},
      {"a quit request", [](th::Events &s) { s.quit(); }, true, true, SDL_QUIT},
  };
  for (bool help_pane : {true, false})
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(help_pane ? "help pane: " : "field: ") + c.what);
      th::Events s;
      // Scrolls one line first, so each way out must hand back 4; a result of 0 would show that
      // the position was lost.
      s.key(SDLK_DOWN);
      c.end(s);
      const bool ends = help_pane ? c.ends_help : c.ends_field;
      // The field ignores a right press outside, so Escape has to end it, and the last event is
      // then a key.
      if (!ends) s.key(SDLK_ESCAPE);
      EXPECT_EQ(either(help_pane, s, TWELVE), 4);
      EXPECT_EQ(sdlev.type, ends ? c.last_event : static_cast<Uint32>(SDL_KEYDOWN));
      if (c.last_event == SDL_QUIT) {
        EXPECT_TRUE(bgi_quit_requested()) << "the request stays";
      }
      // Done in every pass, since the last case of the help pane would otherwise end the field's
      // first one.
      bgi_clear_quit_request();
      th::flush_events();
    }
}

TEST_F(TextPane, TheHelpPaneErasesItsFrameTheFieldLeavesIt) {
  // The frame is drawn by inverting what is there, so on black it shows white.
  const uint32_t inverted = rgb(255, 255, 255);   // of the black background
  for (bool help_pane : {true, false}) {
    SCOPED_TRACE(help_pane ? "help pane" : "field");
    th::Events s;
    s.check([&] { EXPECT_EQ(at(X1, Y1), inverted) << "the frame while it runs"; });
    leave(s);
    either(help_pane, s, "aaa");
    // The help pane paints its frame over with the background colour; the field's stays as it was
    // while running.
    EXPECT_EQ(at(X1, Y1), help_pane ? rgb(BLACK_BG) : inverted);
    EXPECT_EQ(at(X2, Y2), help_pane ? rgb(BLACK_BG) : inverted);
  }
}

TEST_F(TextPane, EmptyTextsFillTheBoxAndReturnAtOnce) {
  // In these texts '#' stands for a code that is no glyph. Standing first, it leaves nothing to
  // show, the same as an empty text.
  struct Case {
    const char *what;
    bool help_pane;
    const char *text;
  } cases[] = {
      {"help pane, length 0", true, ""},
      {"help pane, a stray code first", true, "#abc"},
      {"field, first byte 255", false, ""},
      {"field, a stray code first", false, "#abc"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The script stays empty: the call must return without waiting for input.
    th::Events s;
    EXPECT_EQ(either(c.help_pane, s, c.text), 0);
    // The middle of the text box, which held the pattern before, so the fill did take place.
    EXPECT_EQ(at(150, 120), rgb(BLACK_BG));
    EXPECT_TRUE(unchanged(203, 100, 214, 140));
  }
}

/*=== the field's own rules ===*/

TEST_F(TextPane, TheFieldCutsTheCallersText) {
  th::Events s;
  leave(s);
  // The limit of 5 is smaller than the eight letters given: a to e stay, and the end code goes
  // over the f at index 5.
  EXPECT_EQ(field(s, "abcdefgh", 0, 5), 0);
  EXPECT_EQ(text_[5], MY_END) << "cut at maxlen";
  // The '?' is how an empty cell reads, so nothing was drawn after the e.
  EXPECT_EQ(line_at(101, TOP, 6), "abcde?");

  th::Events t;
  leave(t);
  field(t, "abc#def");
  // The code stood at index 3, so the end code replaces it and "def" is never shown.
  EXPECT_EQ(text_[3], MY_END) << "cut at a code that is no glyph";
  EXPECT_EQ(line_at(101, TOP, 4), "abc?");
}

TEST_F(TextPane, AWordMovesToTheNextLineWithoutWhatCameBeforeALineBreak) {
  // "cdefghijkl" is ten glyphs after a line break; nine fit on its line, so
  // the whole word moves down, leaving its line empty.
  th::Events s;
  leave(s);
  field(s, "ab\ncdefghijkl");
  EXPECT_EQ(line_at(101, TOP, 2), "ab");
  // The line after the break stays empty: the word was not split to fill it.
  EXPECT_EQ(line_at(101, TOP + 10, 1), "?");
  // All ten letters stand together on the third line.
  EXPECT_EQ(line_at(101, TOP + 20, 10), "cdefghijkl");
}

TEST_F(TextPane, AFieldWithoutRoomForTheBarScrollsByKeys) {
  // Frame (500, 100)-(630, 141): the bar would end at 642, past info.right.
  th::Events s;
  // The check covers columns 631 to 639, where a bar would begin. Moving to x 632 then ends the
  // field: without a bar that column counts as outside.
  s.key(SDLK_PAGEDOWN).check([&] { EXPECT_TRUE(unchanged(631, 100, 639, 141)); }).move(632, 120);
  EXPECT_EQ(field(s, TWELVE, 0, 200, 500, 630), 16);
  EXPECT_EQ(glyph_at(501, TOP), 'e');
}

TEST_F(TextPane, NoMemoryForTheBarsPlace) {
  for (bool help_pane : {true, false}) {
    SCOPED_TRACE(help_pane ? "help pane" : "field");
    // The pane switches to a font of its own, so the caller's has to be current again even on this
    // early way out.
    glyph_record *const caller_font = gouv;
    // The first block asked for is the one that keeps the screen under the bar.
    block_alloc_fail_at = 1;
    // Each capture must be fetched before the next begins, as the check below does in each pass.
    testing::internal::CaptureStderr();
    th::Events s;
    // Started at glyph 8, yet the failure gives 0, not the index passed in.
    EXPECT_EQ(either(help_pane, s, TWELVE, 8), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Memory Problem");
    // The frame is already inverted when the memory runs out, and it isn't taken back.
    EXPECT_EQ(at(X1, Y1), rgb(255, 255, 255)) << "the frame stays";
    EXPECT_EQ(at(150, 120), before_[120 * 640 + 150] & 0xFFFFFF) << "nothing else is drawn";
    EXPECT_EQ(gouv, caller_font);
  }
}

}   // namespace
