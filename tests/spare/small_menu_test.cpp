// The small pop-up menu: marking and confirming by mouse and keys, what a
// mark holds, Escape and a quit, the width rule, the placement, moving, and
// the failure paths; the screen put back every time.
#include "spare_fixture.h"

#include <functional>

namespace {

using namespace sparefix;

// The menu's top-left corner in the tests that don't place it elsewhere. The helpers of the
// fixture all count from it.
constexpr int X = 100, Y = 100;
// Left edge and top of the first row: 9 right of the corner and 28 below it, so (109, 128).
constexpr int L = X + 9, T = Y + 28;
const uint32_t NORMAL_ROW = 0x646464, HIGHLIGHT_ROW = 0xA8E000, MARKED_ROW = 0x001EE8;

struct captions {
  // One fixed block of 120 bytes per caption. The vector keeps the blocks end to end, which is
  // what lets data() hand them over as rows.
  std::vector<std::array<char, 120>> slots;
  explicit captions(const std::vector<std::string> &texts) {
    for (const std::string &t : texts) {
      std::array<char, 120> slot{};
      // A longer text is cut to 119 bytes and still ends in a zero byte; the count is of bytes,
      // and a Greek letter takes two.
      snprintf(slot.data(), slot.size(), "%s", t.c_str());
      slots.push_back(slot);
    }
  }
  // The pointer is good only while this object lives and no slot is added.
  const char (*data() const)[120] { return reinterpret_cast<const char(*)[120]>(slots.data()); }
};

class SmallMenu : public SpareTest {
 protected:
  // Runs the menu under the script and returns its result. The captions and the title are locals,
  // which is enough because the menu has returned before they go. Setting n_ here makes B() and
  // ok() right for checks that run while the menu is open, but not for points worked out earlier.
  int show(th::Events &s, const std::vector<std::string> &texts, int16_t x = X, int16_t y = Y) {
    const captions c(texts);
    const std::vector<mytext> title = my("Μενού");
    n_ = static_cast<int>(texts.size());
    return th::run_modal(s, [&] { return smmenu_show(static_cast<int16_t>(n_), c.data(), title.data(), x, y); });
  }
  // Middle of row i: 138, 158, 178 for the first three.
  static int row_y(int i) { return T + 20 * i + 10; }
  // Sampled near the row's top-left corner, at (112, 130) for row 0, away from the middle where
  // the pointer goes.
  static uint32_t row_colour(int i) { return at(L + 3, T + 20 * i + 2); }
  // Holds only for a menu of width 250, as these short captions give: 349.
  int R() const { return X + 250 - 1; }
  // With three rows 100 + 60 + 69 = 229, so the menu is 130 pixels high.
  int B() const { return Y + 20 * n_ + 69; }
  // A point inside the OK icon, (321, 204) with three rows. It moves down 20 with each further
  // row.
  SDL_Point ok() const { return {R() - 28, B() - 25}; }
  int n_ = 3;
};

const std::vector<std::string> THREE = {"Πρώτο", "Δεύτερο", "Τρίτο"};

using script = std::function<void(th::Events &)>;

TEST_F(SmallMenu, MarkingAndConfirming) {
  // The point below is taken before show() sets the count, so the count must be right already. The
  // cases that use the point all have three entries.
  n_ = 3;
  const SDL_Point ok = this->ok();
  struct Case {
    const char *what;
    std::vector<std::string> entries;
    script steps;
    int result;
  } cases[] = {
      {"one entry: Down highlights it, Return marks, Return confirms",
       {"Μόνο"},
       [](th::Events &s) { s.key(SDLK_DOWN).key(SDLK_RETURN).key(SDLK_RETURN); },
       0},
      {"one entry: Up as well", {"Μόνο"}, [](th::Events &s) { s.key(SDLK_UP).key(SDLK_RETURN).key(SDLK_RETURN); }, 0},
      {"Return with nothing highlighted", THREE, [](th::Events &s) { s.key(SDLK_RETURN); }, result_failed},
      {"Up from none goes to the last entry", THREE,
       [](th::Events &s) { s.key(SDLK_UP).key(SDLK_RETURN).key(SDLK_RETURN); }, 2},
      {"a double click confirms at once", THREE,
       [](th::Events &s) { s.move(150, row_y(1)).click(150, row_y(1)).click(150, row_y(1), SDL_BUTTON_LEFT, 2); }, 1},
      {"a click marks, Return confirms", THREE,
       [](th::Events &s) { s.move(150, row_y(2)).click(150, row_y(2)).key(SDLK_RETURN); }, 2},
      {"a click marks, the OK icon confirms", THREE,
       [&](th::Events &s) { s.move(150, row_y(0)).click(150, row_y(0)).move(ok.x, ok.y).click(ok.x, ok.y); }, 0},
      {"a second single click unmarks; the OK icon then gives none", THREE,
       [&](th::Events &s) {
         // Both clicks are sent without a count of 2, so they are two single clicks: the first
         // marks row 0, the second takes the mark away.
         s.move(150, row_y(0)).click(150, row_y(0)).click(150, row_y(0));
         s.move(ok.x, ok.y).click(ok.x, ok.y);
       },
       result_failed},
      {"while marked, clicks on other rows do nothing", THREE,
       [](th::Events &s) {
         // If the click on row 2 had moved the mark, Return would give 2 and not 0.
         s.move(150, row_y(0)).click(150, row_y(0)).move(150, row_y(2)).click(150, row_y(2)).key(SDLK_RETURN);
       },
       0},
      {"Down takes the mark away", THREE,
       [](th::Events &s) {
         // Down also moves the highlight from row 0 to row 1. The first Return then marks row 1
         // and the second confirms it, giving 1.
         s.move(150, row_y(0)).click(150, row_y(0)).key(SDLK_DOWN).key(SDLK_RETURN).key(SDLK_RETURN);
       },
       1},
      {"another key takes the mark away, the row stays for Return", THREE,
       [](th::Events &s) { s.key(SDLK_DOWN).key(SDLK_RETURN).key(SDLK_a).key(SDLK_RETURN).key(SDLK_RETURN); }, 0},
      {"a press far from the last motion does nothing", THREE,
       [](th::Events &s) { s.move(150, row_y(0)).click(150 + 36, row_y(0)).key(SDLK_ESCAPE); }, result_cancelled},
      {"clicks outside and right clicks do not close", THREE,
       [](th::Events &s) {
         // Escape comes last because the menu must still be open by then; a press that had closed
         // it would give another result.
         s.move(600, 600).click(600, 600).move(150, row_y(1)).click(150, row_y(1), SDL_BUTTON_RIGHT).key(SDLK_ESCAPE);
       },
       result_cancelled},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    c.steps(s);
    EXPECT_EQ(show(s, c.entries), c.result);
    expect_screen_back();
    // Here result_failed means confirming without a mark, which is no error and must show no
    // message.
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(bgi_quit_requested());
    reset_events();
  }
}

TEST_F(SmallMenu, AQuitCancelsAndStays) {
  th::Events s;
  s.quit();
  // The script holds nothing but the quit, so that alone has to end the menu.
  EXPECT_EQ(show(s, THREE), result_cancelled);
  expect_screen_back();
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(bgi_quit_requested()) << "the request stays";
}

TEST_F(SmallMenu, LooksOfTheRows) {
  th::Events s;
  // The checks run while the menu is open, between the events around them, so each sees the screen
  // as the step before left it.
  s.check([&] {
    EXPECT_TRUE(icon_shown("hand_17.ico", X + 1, Y + 1));
    EXPECT_TRUE(icon_shown("Sym_OK_35.ico", R() - 46, B() - 42));
  });
  s.move(150, row_y(1)).check([] {
    EXPECT_EQ(row_colour(1), HIGHLIGHT_ROW);
    EXPECT_EQ(row_colour(0), NORMAL_ROW);
  });
  // The pointer hasn't moved since the highlight was checked, so the new colour comes from the
  // click alone.
  s.click(150, row_y(1)).check([] { EXPECT_EQ(row_colour(1), MARKED_ROW); });
  s.move(150, row_y(2)).check([] {
    EXPECT_EQ(row_colour(1), MARKED_ROW) << "the mark holds";
    EXPECT_EQ(row_colour(2), NORMAL_ROW);
    EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
  });
  // A tooltip is up while mem_small is not null; the next step sees it gone once the pointer is
  // off the icon.
  s.move(X + 9, Y + 9).check([] { EXPECT_NE(mem_small, nullptr) << "the move icon's tooltip"; });
  s.move(ok().x, ok().y).check([&] {
    EXPECT_EQ(mem_small, nullptr);
    EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND);
  });
  // Return confirms the marked row 1 although the pointer is over the OK icon and has crossed row
  // 2.
  s.key(SDLK_RETURN);
  EXPECT_EQ(show(s, THREE), 1);
  expect_screen_back();
}

TEST_F(SmallMenu, WidthRule) {
  // The width does not grow steadily with the text: 233 gives 250 but 240 gives 248, 8 more than
  // the text. 500 still gets its 8, while 501 drops to 492.
  EXPECT_EQ(menu_width(233), 250);
  EXPECT_EQ(menu_width(240), 248);
  EXPECT_EQ(menu_width(242), 250);
  EXPECT_EQ(menu_width(500), 508);
  EXPECT_EQ(menu_width(501), 492);
  // On the screen: entries of k glyphs of font slot 0 (its widest glyph).
  const int k = 300 / myfont_wid[0];
  // The division rounds down, so the text is at most 300 wide. With glyphs 7 wide, k is 42, the
  // text 294 and the menu 302.
  const int W = menu_width(k * myfont_wid[0]);
  // A menu of 250 would look the same as one that ignored its captions.
  ASSERT_GT(W, 250);
  th::Events s;
  s.check([&] {
    // The last column of the frame, and next the first pixel beyond it: together they fix the
    // width exactly.
    EXPECT_EQ(at(X + W - 1, Y + 40), 0xAA00AAu);
    EXPECT_NE(at(X + W, Y + 40), 0xAA00AAu);
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(show(s, {std::string(static_cast<size_t>(k), 'a'), "b"}), result_cancelled);
  // A caption of 119 glyphs shows 99: the same width as one of 99.
  const std::string long_caption(119, 'w');
  // 119 letters fill a caption slot up to its closing zero byte.
  th::Events t;
  t.check([] { EXPECT_EQ(at(X + menu_width(99 * myfont_wid[0]) - 1, Y + 40), 0xAA00AAu); }).key(SDLK_ESCAPE);
  EXPECT_EQ(show(t, {long_caption}), result_cancelled);
}

TEST_F(SmallMenu, MovedUpAboveTheBottomAndLeftInside) {
  th::Events s;
  // 3 entries: 130 pixels high; from y 700 its bottom must stay 30 above 759.
  s.check([] {
    // Width 250 and height 130 counted back from (1278, 729) give the corner (1029, 600), not the
    // (1200, 700) asked for.
    EXPECT_EQ(at(1278 - 249, 729 - 129), 0xAA00AAu) << "the top-left corner";
    EXPECT_EQ(at(1278, 729), 0xAA00AAu) << "the bottom-right corner, inside info.right";
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(show(s, THREE, 1200, 700), result_cancelled);
  expect_screen_back();
}

TEST_F(SmallMenu, MovesWithItsHandIcon) {
  th::Events s;
  // A press and release on the hand icon picks the menu up; the click at (400, 300) puts its
  // corner down there.
  s.move(X + 9, Y + 9).press(X + 9, Y + 9).release(X + 9, Y + 9).move(400, 300).click(400, 300);
  s.check([] {
    EXPECT_EQ(at(400, 300), 0xAA00AAu);
    EXPECT_EQ(at(400 + 30, 300 + 5), 0x235124u) << "the title bar came along";
  });
  // The middle of the first row at the new place. The result 0 shows that the rows answer where
  // they are now drawn; row_y() would still give the old place.
  s.move(400 + 50, 300 + 28 + 10).click(400 + 50, 300 + 28 + 10, SDL_BUTTON_LEFT, 2);
  EXPECT_EQ(show(s, THREE), 0);
  expect_screen_back();
}

TEST_F(SmallMenu, RefusedAndFailed) {
  th::Events none;
  const captions c(THREE);
  const std::vector<mytext> title = my("Μενού");
  for (int16_t n : {0, 16}) {
    SCOPED_TRACE(n);
    // Called without run_modal, since a refused count must return before any event is needed.
    EXPECT_EQ(smmenu_show(n, c.data(), title.data(), X, Y), result_failed);
  }
  struct Case {
    const char *what;
    // The icons missing from the program folder, the block allocation that is to fail (0 for
    // none), and the message numbers expected, in order: the second case must show 5 and then 1.
    std::set<std::string> left_out;
    int fail_at;
    std::vector<int> numbers;
  } cases[] = {
      {"no memory for the screen save", {}, 1, {2 - 1}},
      {"the OK icon missing", {"Sym_OK_35.ico"}, 0, {6 - 1, 2 - 1}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    messages.clear();
    // Points the program at this folder until the end of the pass, when its destructor sets the
    // usual path again.
    program_folder folder(k.left_out);
    block_alloc_fail_at = k.fail_at;
    th::Events s;
    EXPECT_EQ(show(s, THREE), result_failed);
    // Switched off at once, so that the checks below don't meet the forced failure.
    block_alloc_fail_at = 0;
    std::vector<int> numbers;
    for (const shown_message &m : messages) numbers.push_back(m.number);
    EXPECT_EQ(numbers, k.numbers);
    expect_screen_back();
  }
}

}   // namespace
