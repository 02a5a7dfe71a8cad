// The font chooser with the generated fonts and icons: the order shown
// (slot order, sorted, either direction), paging, the wheel, the thumb,
// the selection model, what Return, Escape and OK give back (the slot, the
// name in `chosen` and on the clipboard), the window's place, the list
// colours put back from their saved copies, and the failure paths.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include "dialogs/dialogs.h"
#include "model/model.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/processes.h"
#include "support/program_data.h"
#include "toolkit/toolkit.h"

namespace {

// Each test writes a script of input events, plays it to the chooser through open(), and then
// checks the returned slot, the name in chosen_, the screen and the globals the chooser leaves
// behind. Steps are functions that append events to the script, so nothing reaches the chooser
// until open() runs, and check callbacks see the window while it is still up. The fixture works
// out the expected corner of the window, and the steps aim their clicks from it. Fonts and window
// are shared by the whole suite, while SetUp renews the screen pattern, the event state and the
// remembered place for each test. Tests that loop over cases must clear the queue and sdlev
// themselves between cases.
constexpr int SCREEN_W = 1280, SCREEN_H = 760;

// The window's geometry for a top-left corner (the rules of the window).
struct geometry {
  // xt and yt1 are the top left pixel of the window and W its width in pixels; everything below is
  // derived from these three, so a moved window needs only a new corner.
  int xt, yt1, W;
  int xr() const { return xt + W - 1; }
  // The last row of the window, inclusive: the window is 481 rows high, which is why SetUp centres
  // it with 481.
  int yb() const { return yt1 + 480; }
  int lx1() const { return xt + 9; }
  // The list runs from ly1 to ly2, which has space for ten rows of 40 pixels.
  int ly1() const { return yt1 + 28; }
  int ly2() const { return ly1() + 401; }
  int sx() const { return xt + 13; }
  int row_x() const { return lx1() + 60; }
  // The middle of row r, counted from 0 at the top of the list. With yt1 = 139, ly1 is 167 and row
  // 3 is clicked at 167 + 120 + 20 = 307.
  int row_y(int r) const { return ly1() + 40 * r + 20; }
};

// Holds the shared window and fonts, the script steps and the expected geometry. The steps use g_,
// so they fit a window at its centred opening place only; a test that moves the window has to
// build its own geometry.
class FontChooser : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    th::open_window(SCREEN_W, SCREEN_H);
    // The result is only stored here and asserted in SetUp, so that missing fonts fail each test
    // before its body runs.
    fonts_ok_ = th::load_fonts();
    load_unico();
    set_colour_scheme();
    keyb_gr = 1;
    build_font_list();
  }
  static void TearDownTestSuite() { th::close_window(); }

  void SetUp() override {
    ASSERT_TRUE(fonts_ok_);
    snprintf(path_name, sizeof path_name, "%s", th::build_path("").c_str());
    keyb_gr = 1;
    // A place of zero makes the chooser centre itself, which is what g_ assumes. Without this, a
    // test that moved the window would shift the next one.
    fonts_show_place = {0, 0};
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);
    // A filler that differs from the end mark, so a result emptied by the chooser can be told from
    // one it never touched.
    memset(chosen_, 0xAA, sizeof chosen_);
    th::fill_pattern();
    refresh();
    // The picture expected back after every closing; it is taken once the pattern is on the screen
    // and before any window opens.
    before_ = th::snapshot();
    const int W = fonts_show_width(dbfnt.max_glyphs);
    // The same centring as the chooser's: the last column and row are 1279 and 759, so yt1 = (759
    // - 481) / 2 = 139. The width depends on the loaded fonts and is asked for at run time.
    g_ = {(SCREEN_W - 1 - W) / 2, (SCREEN_H - 1 - 481) / 2, W};
  }
  void TearDown() override {
    // Zero means that no allocation is made to fail; a count left over would break the next test's
    // opening.
    block_alloc_fail_at = 0;
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);
  }

  // Plays the script to the chooser and returns the slot, -1 when it closes without a choice or
  // fails, or -2 after Escape. The sort flag goes in through a member because the chooser writes
  // it back, and tests read it after the call.
  int open(th::Events &s, int16_t sort_flag = 0, int16_t allow_unload = 0, const char *caption = nullptr) {
    sort_flag_ = sort_flag;
    const rgb_triple fg = {255, 255, 0}, bg = {90, 0, 0}, sel = {0, 0, 160};
    return th::run_modal(s, [&] {
      return fonts_show(caption, dbfnt.list, chosen_, dbfnt.byte_count, dbfnt.max_glyphs, dbfnt.title, &sort_flag_,
                        allow_unload, &fg, &bg, &sel);
    });
  }

  using step = std::function<void(th::Events &)>;
  // Pointer onto row r (highlight), then a single click there.
  step pick(int r) const { return click_at(g_.row_x(), g_.row_y(r)); }
  // The motion has to come first: it highlights the row, and a press more than 35 pixels from the
  // last motion is ignored. Here both fall on the same point.
  static step click_at(int x, int y) {
    return [x, y](th::Events &s) { s.move(x, y).click(x, y); };
  }
  // The direction and sort buttons are placed for a window without the delete button; with
  // allow_unload set they lie 53 pixels further right.
  step direction() const { return click_at(g_.sx() + 70, g_.yb() - 25); }
  step sort_button() const { return click_at(g_.sx() + 20, g_.yb() - 30); }
  static step key(SDL_Keycode k) {
    return [k](th::Events &s) { s.key(k); };
  }
  // Negative dy is a turn towards the user and moves the list forward, three rows for each notch.
  static step wheel(int dy) {
    return [dy](th::Events &s) { s.wheel(dy); };
  }

  // Drops the alpha byte, so colours compare as 0xRRGGBB. The coordinates are not checked, so the
  // snapshot must be filled before this is called.
  static uint32_t at(const std::vector<uint32_t> &shot, int x, int y) { return shot[y * SCREEN_W + x] & 0xFFFFFF; }

  // The slots in name order: the names are ASCII, whose order the glyph codes keep.
  static std::vector<int> sorted_slots() {
    std::vector<int> slots(FONT_SLOTS);
    for (int i = 0; i < FONT_SLOTS; i++) slots[i] = i;
    // std::sort leaves the order of equal names open, so the expected slots are definite only
    // while the font names differ.
    std::sort(slots.begin(), slots.end(),
              [](int a, int b) { return std::string(myfont_name[a]) < std::string(myfont_name[b]); });
    return slots;
  }

  static bool fonts_ok_;
  // The expected place of the window on a centred opening, set anew by SetUp.
  geometry g_{};
  std::vector<uint32_t> before_;
  mytext chosen_[24];
  // A member rather than a local of open(), since it must still hold the chooser's answer after
  // the call.
  int16_t sort_flag_ = 0;
};
bool FontChooser::fonts_ok_ = false;

// Appends the steps to the script in order; each one builds on the state the earlier ones leave in
// the window.
void run_steps(th::Events &s, const std::vector<std::function<void(th::Events &)>> &steps) {
  for (const auto &f : steps) f(s);
}

/*=== order, direction, paging ===*/

TEST_F(FontChooser, OrderDirectionAndPaging) {
  const std::vector<int> by_name = sorted_slots();
  // With 48 slots and ten rows shown, backward row r is slot 47 - r, so the third row is 45.
  // PageDown moves ten and the wheel three, giving 37 and 44 when backward. Five PageDowns would
  // reach 50 but stop at 48 - 10 = 38, the last start that still fills the page.
  struct Case {
    const char *what;
    int16_t sorted;
    std::vector<step> steps;   // then Return
    int slot;
  } cases[] = {
      {"slot order, first row", 0, {pick(0)}, 0},
      {"slot order, fourth row", 0, {pick(3)}, 3},
      {"backward: the last slot first", 0, {direction(), pick(0)}, 47},
      {"backward, third row", 0, {direction(), pick(2)}, 45},
      {"sorted", 1, {pick(0)}, by_name[0]},
      {"sorted, fifth row", 1, {pick(4)}, by_name[4]},
      {"sorted backward", 1, {direction(), pick(1)}, by_name[46]},
      {"the sort button sorts", 0, {sort_button(), pick(0)}, by_name[0]},
      {"and unsorts", 1, {sort_button(), pick(1)}, 1},
      {"Down", 0, {key(SDLK_DOWN), pick(0)}, 1},
      {"Down then Up", 0, {key(SDLK_DOWN), key(SDLK_UP), pick(0)}, 0},
      {"PageDown", 0, {key(SDLK_PAGEDOWN), pick(0)}, 10},
      {"PageDown then PageUp", 0, {key(SDLK_PAGEDOWN), key(SDLK_PAGEUP), pick(0)}, 0},
      {"PageDown to the end: the last page is full",
       0,
       {key(SDLK_PAGEDOWN), key(SDLK_PAGEDOWN), key(SDLK_PAGEDOWN), key(SDLK_PAGEDOWN), key(SDLK_PAGEDOWN), pick(0)},
       38},
      {"wheel towards the user: three", 0, {wheel(-1), pick(0)}, 3},
      {"wheel away at the start: nothing", 0, {wheel(2), key(SDLK_UP), pick(0)}, 0},
      {"backward, PageDown", 0, {direction(), key(SDLK_PAGEDOWN), pick(0)}, 37},
      {"backward, wheel", 0, {direction(), wheel(-1), pick(0)}, 44},
      {"a click below the thumb pages down", 0, {click_at(g_.xr() + 5, g_.ly2() - 20), pick(0)}, 10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    run_steps(s, c.steps);
    s.key(SDLK_RETURN);
    EXPECT_EQ(open(s, c.sorted), c.slot);
    // chosen_ holds glyph codes, not ASCII, so the slot's name is converted before the two are
    // compared.
    mytext name[32];
    normtext_tomy(myfont_name[c.slot], name);
    EXPECT_EQ(mystrcmp(chosen_, name), 0) << myfont_name[c.slot];
    EXPECT_EQ(th::snapshot(), before_);
    // SetUp runs once for the whole test, not for each case, so events left in the queue or in
    // sdlev would leak into the next opening.
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);
  }
}

// The flag is written back even when the chooser is cancelled, so a change of order outlives an
// Escape.
TEST_F(FontChooser, SortFlagIsWrittenBack) {
  th::Events s;
  run_steps(s, {sort_button()});
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(open(s, 0), result_cancelled);
  EXPECT_EQ(sort_flag_, 1);
}

TEST_F(FontChooser, NoMemoryWhileOpenKeepsTheListAndThePlace) {
  // While open, the next screen saves come from block_alloc calls 4 on
  // (the order, the screen and the bar's place took 1..3).
  const geometry g = g_;
  // Not a drag with the button held: a press and release on the move icon picks the window up, and
  // the next click sets its top left corner down at (100, 60).
  auto drag_window = [g](th::Events &s) {
    s.move(g.xt + 8, g.yt1 + 8).press(g.xt + 8, g.yt1 + 8).release(g.xt + 8, g.yt1 + 8);
    s.move(100, 60).click(100, 60);
  };
  struct Case {
    const char *what;
    step act;
    int fail_at;
    int16_t flag;   // the sort flag after
  } cases[] = {
      {"sorting: the list stays in slot order", sort_button(), 4, 0},
      {"moving: the window stays", drag_window, 5, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Set before open(), so the three allocations of the opening count towards it and the failure
    // falls on one made while the window is up.
    block_alloc_fail_at = c.fail_at;
    th::Events s;
    run_steps(s, {c.act});
    s.key(SDLK_RETURN);   // closes the message box
    // The pick aims at the old corner, so it finds slot 1 only if the window did not move and the
    // order did not change.
    run_steps(s, {pick(1), key(SDLK_RETURN)});
    EXPECT_EQ(open(s, 0), 1);   // row 1 is still slot 1, where it was
    EXPECT_EQ(sort_flag_, c.flag);
    EXPECT_EQ(fonts_show_place.xt, g.xt);
    EXPECT_EQ(fonts_show_place.yt1, g.yt1);
    EXPECT_EQ(th::snapshot(), before_);
    block_alloc_fail_at = 0;
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);
  }
}

/*=== selection ===*/

TEST_F(FontChooser, SelectionModel) {
  // A local copy, because a lambda cannot capture a member such as g_ by name. The distance cases
  // click at lx1 + 46 and lx1 + 45 after a motion to lx1 + 10: 36 pixels away is ignored, 35 still
  // counts.
  const geometry g = g_;
  struct Case {
    const char *what;
    std::vector<step> steps;
    int result;
  } cases[] = {
      {"Return with nothing selected", {key(SDLK_RETURN)}, result_failed},
      {"a single click selects without closing; Return", {pick(2), key(SDLK_RETURN)}, 2},
      {"OK accepts the selection", {pick(5), click_at(g.xr() - 30, g.yb() - 25)}, 5},
      {"OK with nothing selected", {click_at(g.xr() - 30, g.yb() - 25)}, result_failed},
      {"Escape even with a selection", {pick(2), key(SDLK_ESCAPE)}, result_cancelled},
      {"a second click on the selected row clears it", {pick(2), pick(2), key(SDLK_RETURN)}, result_failed},
      {"while selected, another row does nothing", {pick(2), pick(4), key(SDLK_RETURN)}, 2},
      {"a double click accepts at once",
       {[g](th::Events &s) {
         s.move(g.row_x(), g.row_y(6)).click(g.row_x(), g.row_y(6));
         // The click count of 2 is what accepts; a second single click on the selected row would
         // clear the selection instead. No Return follows, so the double click alone must close
         // the window.
         s.click(g.row_x(), g.row_y(6), SDL_BUTTON_LEFT, 2);
       }},
       6},
      {"a press more than 35 pixels from the last motion is ignored",
       {[g](th::Events &s) { s.move(g.lx1() + 10, g.row_y(1)).click(g.lx1() + 46, g.row_y(1)); }, key(SDLK_RETURN)},
       -1},
      {"35 pixels away still counts",
       {[g](th::Events &s) { s.move(g.lx1() + 10, g.row_y(1)).click(g.lx1() + 45, g.row_y(1)); }, key(SDLK_RETURN)},
       1},
      {"a scroll ends the selection", {pick(2), key(SDLK_DOWN), key(SDLK_RETURN)}, -1},
      {"another key ends it", {pick(2), key(SDLK_a), key(SDLK_RETURN)}, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    run_steps(s, c.steps);
    EXPECT_EQ(open(s), c.result);
    EXPECT_EQ(th::snapshot(), before_);
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);
  }
}

TEST_F(FontChooser, ChosenNameGoesToTheClipboard) {
  // Emptied first, so that the name found afterwards can only come from this choice.
  SDL_SetClipboardText("");
  th::Events s;
  run_steps(s, {pick(7), key(SDLK_RETURN)});
  EXPECT_EQ(open(s), 7);
  char *clip = SDL_GetClipboardText();
  EXPECT_STREQ(clip, myfont_name[7]);
  // SDL hands over an allocated copy of the text, which the caller must free.
  SDL_free(clip);
}

TEST_F(FontChooser, UnloadingAskedFor) {
  // With the delete button the sort and direction buttons move right by 53.
  const geometry g = g_;
  const int del_x = g.xt + 25, del_y = g.yb() - 25;
  // Confirming returns the slot just as choosing does, and only the emptied chosen_ tells the two
  // apart. The 500 ms let the yes/no box finish the pause it makes after a yes. When declined, the
  // first Escape closes the question and the second the chooser, hence -2.
  struct Case {
    const char *what;
    std::vector<step> steps;
    int result;
    bool emptied;
  } cases[] = {
      {"confirmed: the slot, with chosen emptied",
       {pick(2), click_at(del_x, del_y), key(SDLK_RETURN), [](th::Events &s) { s.advance(500); }},
       2,
       true},
      {"declined: the window stays", {pick(2), click_at(del_x, del_y), key(SDLK_ESCAPE), key(SDLK_ESCAPE)}, -2, false},
      {"nothing selected: a message, the window stays",
       {click_at(del_x, del_y), key(SDLK_RETURN), key(SDLK_ESCAPE)},
       -2,
       false},
      {"the direction button sits further right",
       {click_at(g.xt + 66 + 70, g.yb() - 25), pick(0), key(SDLK_RETURN)},
       47,
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Filled again for each case, or the end mark written by the confirmed case would make the
    // later ones look emptied.
    memset(chosen_, 0xAA, sizeof chosen_);
    th::Events s;
    run_steps(s, c.steps);
    EXPECT_EQ(open(s, 0, 1), c.result);
    EXPECT_EQ(chosen_[0] == MY_END, c.emptied);
    EXPECT_EQ(th::snapshot(), before_);
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);
  }
}

TEST_F(FontChooser, PointerShapes) {
  const geometry g = g_;
  constexpr int ARROW = 0, HAND = 11;
  struct Step {
    const char *what;
    step act;
    int cursor;
  };
  // The steps run in one opening and depend on their order. Once row 2 is selected, the other rows
  // no longer react, so row 4 shows the arrow, and the hand returns only over row 2.
  const Step steps[] = {
      {"on a row", [g](th::Events &s) { s.move(g.row_x(), g.row_y(2)); }, HAND},
      {"on the body", [g](th::Events &s) { s.move(g.xt + 3, g.yt1 + 22); }, ARROW},
      {"on the sort button", [g](th::Events &s) { s.move(g.sx() + 20, g.yb() - 30); }, HAND},
      {"on the move icon", [g](th::Events &s) { s.move(g.xt + 8, g.yt1 + 8); }, HAND},
      {"on the scroll bar", [g](th::Events &s) { s.move(g.xr() + 5, g.ly1() + 200); }, HAND},
      {"beside the window", [g](th::Events &s) { s.move(g.xt - 20, g.yt1 + 200); }, ARROW},
      {"a row selected, the pointer still on it",
       [g, select = pick(2)](th::Events &s) {
         select(s);
         s.move(g.row_x() + 5, g.row_y(2));
       },
       HAND},
      {"then another row", [g](th::Events &s) { s.move(g.row_x(), g.row_y(4)); }, ARROW},
      {"back on the selected one", [g](th::Events &s) { s.move(g.row_x() + 10, g.row_y(2)); }, HAND},
      {"an event of another kind", [](th::Events &s) { s.text("x"); }, ARROW},
  };
  // -1 marks a step whose check never ran.
  std::vector<int> seen(std::size(steps), -1);
  th::Events s;
  for (size_t i = 0; i < std::size(steps); i++) {
    steps[i].act(s);
    // The check runs later, inside open(), so i is captured by value; seen is captured by
    // reference and must outlive the call.
    s.check([&seen, i] { seen[i] = bgi_current_cursor(); });
  }
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(open(s), result_cancelled);
  for (size_t i = 0; i < std::size(steps); i++) EXPECT_EQ(seen[i], steps[i].cursor) << steps[i].what;
}

/*=== colours, fonts and the screen ===*/

TEST_F(FontChooser, ListColoursComeBackFromTheSavedCopies) {
  // The saved copies and the live colours get different values, so the checks show which of them
  // is put back: chxr.r must become 1, not the 11 that was live at the opening.
  chxr1 = {1, 2, 3}, bkxr1 = {4, 5, 6}, slxr1 = {7, 8, 9};
  chxr = {11, 12, 13}, bkxr = {14, 15, 16}, slxr = {17, 18, 19};
  glyph_record *const gouv_before = myfont[5];
  gouv = gouv_before;
  rgb_triple during{};
  th::Events s;
  s.check([&] { during = chxr; }).key(SDLK_ESCAPE);
  EXPECT_EQ(open(s), result_cancelled);
  // This is the red of the foreground colour that open() passes in.
  EXPECT_EQ(during.r, 255);   // its own colours while open
  EXPECT_EQ(chxr.r, 1);
  EXPECT_EQ(chxr.b, 3);
  EXPECT_EQ(bkxr.g, 5);
  EXPECT_EQ(slxr.b, 9);
  EXPECT_EQ(gouv, gouv_before);
  // SetUp does not reset the list colours, so the test puts the scheme back for those that follow.
  set_colour_scheme();
}

TEST_F(FontChooser, CaptionFromUtf8OrTheListTitle) {
  // A caption past the 167 glyphs the window keeps is cut, not written past its buffer.
  for (const std::string &caption : {std::string("Γραμματοσειρά Εορτολογίου"), std::string(400, 'W'), std::string()}) {
    SCOPED_TRACE(caption.size());
    std::vector<uint32_t> shot;
    th::Events s;
    s.check([&] { shot = th::snapshot(); }).key(SDLK_ESCAPE);
    EXPECT_EQ(open(s, 0, 0, caption.empty() ? nullptr : caption.c_str()), result_cancelled);
    ASSERT_FALSE(shot.empty());
    int ink = 0;   // black caption pixels on the title bar
    // Begins to the right of the move icon and stays inside the frame, whose black pixels would
    // otherwise count as caption ink.
    for (int x = g_.xt + 20; x < g_.xr() - 1; x++)
      for (int y = g_.yt1 + 2; y <= g_.yt1 + 17; y++) ink += at(shot, x, y) == 0;
    EXPECT_GT(ink, 20);
    EXPECT_EQ(th::snapshot(), before_);
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);
  }
}

TEST_F(FontChooser, LayoutAndScrollBar) {
  std::vector<uint32_t> shot;
  th::Events s;
  s.check([&] { shot = th::snapshot(); }).key(SDLK_ESCAPE);
  open(s);
  ASSERT_FALSE(shot.empty());
  const geometry g = g_;
  EXPECT_EQ(at(shot, g.xt, g.yt1), 0x000000u);   // the frame
  EXPECT_EQ(at(shot, g.xt + 100, g.yt1 + 1), 0x848200u);   // the title bar (132, 130, 0)
  EXPECT_EQ(at(shot, g.xt + 3, g.yt1 + 22), 0x1F83AAu);   // the body (31, 131, 170)
  EXPECT_EQ(at(shot, g.lx1() + 2, g.ly1() + 2), 0x1E1E1Eu);   // the list (30, 30, 30)
  // The pixel just left of the frame still shows the pattern, so the window paints nothing beyond
  // its left edge there.
  EXPECT_EQ(at(shot, g.xt - 1, g.yt1), at(before_, g.xt - 1, g.yt1));
  // 48 items, ten shown: the thumb covers rows ly1 .. ly1 + 82.
  const int bx = g.xr() + 5;
  // The bar stands outside the window's width, from column xr + 1 to xr + 10, with a green border.
  EXPECT_EQ(at(shot, g.xr() + 1, g.ly1() + 200), 0x00FF00u);
  EXPECT_EQ(at(shot, g.xr() + 10, g.ly2()), 0x00FF00u);
  EXPECT_EQ(at(shot, bx, g.ly1()), 0xFFA500u);
  // The thumb takes ten 48ths of the 400 rows: 400 * 10 / 48 = 83 whole rows, the last of them ly1
  // + 82.
  EXPECT_EQ(at(shot, bx, g.ly1() + 82), 0xFFA500u);
  EXPECT_EQ(at(shot, bx, g.ly1() + 83), 0x000000u);
  EXPECT_EQ(at(shot, bx, g.ly2() - 1), 0x000000u);
}

TEST_F(FontChooser, ThumbDragPagesThrough) {
  const geometry g = g_;
  const int bx = g.xr() + 5;
  // Row 2000 lies far below the screen and must stop at the last page, which starts at 38, or at
  // 47 - 38 = 9 when backward. For the middle, ly1 cancels out: 48 * (200 - 42) / 400 = 18 in
  // whole numbers.
  struct Case {
    const char *what;
    bool backward;
    int to_y, slot;
  } cases[] = {
      {"to the bottom", false, 2000, 38},
      {"to the middle", false, g.ly1() + 200, 48 * (g.ly1() + 200 - 42 - g.ly1()) / 400},
      {"backward to the bottom", true, 2000, 9},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<step> steps;
    if (c.backward) steps.push_back(direction());
    steps.push_back([=](th::Events &s) {
      // Row ly1 + 40 is inside the thumb, which ends at ly1 + 82; a press below it would page down
      // instead of starting a drag.
      s.move(bx, g.ly1() + 40).press(bx, g.ly1() + 40);
      // The motion carries the left button in its state, which marks it as part of a drag.
      s.move(bx, c.to_y, SDL_BUTTON_LMASK).release(bx, c.to_y);
    });
    steps.push_back(pick(0));
    steps.push_back(key(SDLK_RETURN));
    th::Events s;
    run_steps(s, steps);
    EXPECT_EQ(open(s), c.slot);
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);
  }
}

/*=== place ===*/

TEST_F(FontChooser, MovedWindowKeepsItsPlace) {
  const geometry g = g_;
  th::Events s;
  s.move(g.xt + 8, g.yt1 + 8).press(g.xt + 8, g.yt1 + 8).release(g.xt + 8, g.yt1 + 8);   // the move icon
  s.move(100, 60).click(100, 60);
  // pick() would still aim at the centred window, so the row is clicked through a geometry with
  // the new corner.
  const geometry moved = {100, 60, g.W};
  run_steps(s, {click_at(moved.row_x(), moved.row_y(3)), key(SDLK_RETURN)});
  EXPECT_EQ(open(s), 3);
  EXPECT_EQ(fonts_show_place.xt, 100);
  EXPECT_EQ(fonts_show_place.yt1, 60);
  EXPECT_EQ(th::snapshot(), before_);

  // The next opening comes up there.
  std::vector<uint32_t> shot;
  // A second opening within the same test, because SetUp would reset the remembered place.
  th::Events t;
  t.check([&] { shot = th::snapshot(); }).key(SDLK_ESCAPE);
  EXPECT_EQ(open(t), result_cancelled);
  EXPECT_EQ(at(shot, 100 + 100, 60 + 1), 0x848200u);
}

TEST_F(FontChooser, PlaceNearTheBottomIsPulledUp) {
  fonts_show_place = {100, 700};
  std::vector<uint32_t> shot;
  th::Events s;
  s.check([&] { shot = th::snapshot(); }).key(SDLK_ESCAPE);
  EXPECT_EQ(open(s), result_cancelled);
  // At 700 the window would end at row 1180, far below the last row, 759. Pulled up to 274, it
  // ends at row 754.
  EXPECT_EQ(fonts_show_place.yt1, 759 - 485);
  EXPECT_EQ(at(shot, 150, 759 - 485 + 1), 0x848200u);
}

TEST_F(FontChooser, FirstOpeningLeavesRoomForTheScrollBar) {
  // Centred in a drawing area 20 pixels wider than the window, xt would be
  // 10; the bar's column needs W + 11, so the window moves one to the left.
  const viewporttype saved = info;
  // The area's right edge becomes W + 20. With xt = 9 the needed W + 11 ends exactly there, while
  // xt = 10 would pass it by one.
  info.right = g_.W + 20;
  th::Events s;
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(open(s), result_cancelled);
  // Restored before the checks, since the drawing area is global and SetUp does not set it.
  info = saved;
  EXPECT_EQ(fonts_show_place.xt, 9);
  EXPECT_EQ(fonts_show_place.yt1, g_.yt1);
  EXPECT_EQ(th::snapshot(), before_);
}

TEST(FontChooserWidth, FromTheWidestGlyph) {
  // The width table is shared with the chooser's other tests, so it is put back at the end.
  int16_t saved[FONT_SLOTS];
  memcpy(saved, myfont_wid, sizeof saved);
  // For 14, 20 and 29 the expected width is widest * 17 + 8, as in 20 * 17 + 8 = 348. Narrower
  // fonts get 250, and 30 gives 492 instead of the 518 of that sum.
  struct Case {
    int widest, maxlen, width;
  } cases[] = {{13, 17, 250}, {14, 17, 246}, {20, 17, 348}, {29, 17, 501}, {30, 17, 492}, {0, 17, 250}};
  for (const Case &c : cases) {
    // The other slots stay narrow, so slot 40 decides the result; in the case with 0, the largest
    // width in the table is their 3.
    for (int16_t &w : myfont_wid) w = 3;
    myfont_wid[40] = static_cast<int16_t>(c.widest);
    EXPECT_EQ(fonts_show_width(c.maxlen), c.width) << c.widest;
  }
  memcpy(myfont_wid, saved, sizeof saved);
}

/*=== failures ===*/

TEST_F(FontChooser, FailuresCloseWithMinusOne) {
  const th::fake_root folder;   // a program folder with no icons
  const std::string empty_dir = folder.root.string() + "/";
  // Calls 1 to 3 follow the order in which the opening allocates, so a change of that order shifts
  // these cases. The missing icon brings up two message boxes, and the script needs one Return for
  // each.
  struct Case {
    const char *what;
    int fail_at;   // block_alloc call to fail, 0 none
    bool icons_missing;
    int boxes;   // message boxes to close
  } cases[] = {
      {"no memory for the order", 1, false, 1},
      {"no memory for the screen", 2, false, 1},
      {"no memory for the scroll bar's place", 3, false, 1},
      {"a missing icon", 0, true, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A value to be overwritten: the check against chxr1 below shows that the saved colours come
    // back on a failed opening too.
    chxr = {11, 12, 13};
    block_alloc_fail_at = c.fail_at;
    if (c.icons_missing) snprintf(path_name, sizeof path_name, "%s", empty_dir.c_str());
    th::Events s;
    for (int i = 0; i < c.boxes; i++) s.key(SDLK_RETURN);
    EXPECT_EQ(open(s), -1);
    EXPECT_EQ(th::snapshot(), before_);
    EXPECT_EQ(chxr.r, chxr1.r);
    // The icons are found through path_name, so the real folder must be back before the next
    // opening.
    snprintf(path_name, sizeof path_name, "%s", th::build_path("").c_str());
    block_alloc_fail_at = 0;
    th::flush_events();
    memset(&sdlev, 0, sizeof sdlev);
  }
}

// A quit request closes the chooser without a choice and stays requested;
// the screen is put back.
TEST_F(FontChooser, AQuitClosesWithoutAChoice) {
  th::Events s;
  // The row is only highlighted, not selected, when the quit arrives. The result is the -1 of no
  // choice, not the -2 of Escape.
  s.move(g_.row_x(), g_.row_y(1)).quit();
  EXPECT_EQ(open(s), -1);
  EXPECT_TRUE(bgi_quit_requested());
  EXPECT_EQ(th::snapshot(), before_);
  // The request outlives the chooser and TearDown does not clear it, so it has to be cleared here
  // before another test opens a window.
  bgi_clear_quit_request();
}

}   // namespace
