// The help-file viewer and the text window: the help-file reader's rules and
// the names it refuses, the generated help text, the window at its corner
// with the pane running, its ways to close, moving and resizing, and the
// failure paths, each leaving the screen as it was.
#include "spare_fixture.h"

#include <functional>
#include "spare/window_parts.h"

namespace {

using namespace sparefix;

constexpr int X = 100, Y = 100;   // the corner asked for
constexpr int W = 500, H = 300;   // the help viewer's size
// R and B are the last column and row inside the window, (599, 399), hence the - 1; the magenta
// edge is looked for there.
constexpr int R = X + W - 1, B = Y + H - 1;
// The text box runs from (109, 128) to (590, 340). The window's own title bar and icons lie
// outside it, and where the pointer is decides whether the pane or the window gets the keys.
constexpr int L = X + 9, T = Y + 28, RB = R - 9, BB = B - 59;   // the text box
// The icon is 35 pixels wide, so adding 17 to its left and top edge gives its middle, (349, 370).
constexpr int OK_X = X + (W - 35) / 2 + 17, OK_Y = B - 46 + 17;   // the OK icon's middle
constexpr int HAND_X = X + 9, HAND_Y = Y + 9;
constexpr int RESIZE_X = R - 20, RESIZE_Y = B - 19;
// The running pane is recognised by its frame, drawn in the inverse of the paper: (250, 250, 220)
// gives (5, 5, 35). A paper close to mid grey would make the two hard to tell apart.
constexpr rgb_triple INK = {0, 0, 0}, PAPER = {250, 250, 220};
const uint32_t TITLE_BAR = 0x848200, BODY = 0x1E82AA, MAGENTA_RGB = 0xAA00AA;

// n lines "line 01" .. as a help file's bytes.
std::vector<unsigned char> lines(int n) {
  // The zero in front keeps the lines equally long up to 99, so two pages of text differ in their
  // digits alone.
  std::string s;
  for (int i = 1; i <= n; i++)
    s += (i > 1 ? "\n" : "") + std::string("line ") + (i < 10 ? "0" : "") + std::to_string(i);
  std::vector<mytext> t = my(s);
  return {t.begin(), t.begin() + mylen(t.data()) + 1};   // with its 255
}

class HelpWindow : public SpareTest {
 protected:
  // The result is 1 when the window was opened, however it was closed, and 0 when it could not be
  // opened. The 3 is the font slot whose height first_line uses.
  int show(th::Events &s, const char *name = "test.hlp", uint16_t x = X, uint16_t y = Y) {
    return th::run_modal(s, [&] { return filehelp_show(3, name, "Βοήθεια", x, y, &INK, &PAPER); });
  }
  // The rows of the text box's first line, from the screen.
  std::vector<uint32_t> first_line() const {
    // Starts one pixel inside the box to leave out the frame, whose colour depends on whether the
    // pane is running. It takes 119 columns, which still fit after the window has shrunk to 200
    // pixels.
    std::vector<uint32_t> px;
    for (int y = T + 1; y < T + 1 + myfont_hei[3]; y++)
      for (int x = L + 1; x < L + 120; x++) px.push_back(at(x, y));
    return px;
  }
};

/*=== the help-file reader ===*/

TEST_F(HelpWindow, ReadsAHelpFileUpToItsEnd) {
  program_folder folder;
  // Eleven bytes more than the limit, so the last case shows a cut and not a file that happens to
  // fit.
  const std::vector<unsigned char> long_text(60010, 69);
  struct Case {
    const char *what;
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> text;   // without its 255
  } cases[] = {
      {"an empty file", {}, {}},
      {"bytes that are all skipped", {170, 201, 254}, {}},
      {"no 255: up to the last stored byte", {69, 70, 71}, {69, 70, 71}},
      {"a 255 ends the text", {69, 255, 70}, {69}},
      {"a 255 first is skipped; the next one ends", {255, 69, 70, 255, 71}, {69, 70}},
      {"line breaks and glyphs stored, other codes skipped", {69, 200, 180, 163, 0}, {69, 200, 163, 0}},
      {"at most 59,999 bytes", long_text, std::vector<unsigned char>(59999, 69)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    folder.write_help("case.hlp", c.bytes);
    std::vector<mytext> text;
    ASSERT_TRUE(read_help_file("case.hlp", text));
    // The reader adds the closing 255 itself, even for an empty file, so a caller can rely on
    // finding one.
    std::vector<unsigned char> want = c.text;
    want.push_back(MY_END);
    EXPECT_EQ(text, want);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(HelpWindow, RefusesNamesOutsideTheHelpFolderAndMissingFiles) {
  program_folder folder;
  // A name with a folder part is refused even when it stays below the help folder, as in
  // "sub/test.hlp". The refusal looks just like a missing file: the same message, with the name as
  // it was given.
  for (const char *name : {"../Errors.inp", "sub/test.hlp", "..", "", "missing.hlp"}) {
    SCOPED_TRACE(name);
    // Emptied for each name, so that the count of one below holds for this name alone.
    messages.clear();
    std::vector<mytext> text;
    EXPECT_FALSE(read_help_file(name, text));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].number, in_user_language(msg::file_failed));
    EXPECT_EQ(messages[0].text1, folder.dir() + "Help/" + name);
  }
  th::Events s;
  // No event is queued: the viewer has to return by itself, before a window is drawn.
  EXPECT_EQ(show(s, "../Errors.inp"), 0);
  expect_screen_back();
}

TEST_F(HelpWindow, TheGeneratedHelpTextIsReadable) {
  std::vector<mytext> text;
  ASSERT_TRUE(read_help_file("kalvento.hlp", text));
  const std::vector<mytext> start = my("Το Kalvento είναι ημερολόγιο και εορτολόγιο.");
  // The length is asserted before the comparison because std::equal reads as many bytes from text
  // as start has.
  ASSERT_GT(text.size(), 1000u);
  EXPECT_TRUE(std::equal(start.begin(), start.begin() + mylen(start.data()), text.begin()));
  EXPECT_EQ(text.back(), MY_END);
  // Together with the line before, this means the one 255 is the last byte; an earlier one would
  // cut the text short on screen.
  EXPECT_EQ(std::count(text.begin(), text.end(), MY_END), 1);
}

/*=== the window ===*/

TEST_F(HelpWindow, OpensAtItsCornerWithThePaneRunning) {
  program_folder folder;
  folder.write_help("test.hlp", lines(30));
  th::Events s;
  s.check([&] {
    EXPECT_EQ(at(R - 30, Y + 3), TITLE_BAR);
    EXPECT_EQ(at(X + 3, Y + 25), BODY);
    EXPECT_EQ(at(R, B), MAGENTA_RGB);
    EXPECT_EQ(at(L, T), rgb(255 - PAPER.r, 255 - PAPER.g, 255 - PAPER.b)) << "the pane's frame: it runs";
    // Thirty lines are more than the pane shows at once, so there is something to scroll.
    EXPECT_EQ(at(RB - 6, T + 5), 0xFFA500u) << "with its scroll bar's thumb";
    EXPECT_TRUE(icon_shown("Sym_OK_35.ico", X + (W - 35) / 2, B - 46));
    EXPECT_TRUE(icon_shown("All_directions.ico", R - 40, B - 38));
  });
  // (30, 30) is outside the window, which begins at (100, 100). The pane stops and paints its
  // frame over in the paper colour, and from then on the window itself gets the keys.
  s.move(30, 30).check([&] { EXPECT_EQ(at(L, T), rgb(PAPER)) << "the pointer left: the pane's frame is erased"; });
  // Return closes the window here because the pointer has left the pane; inside the pane it would
  // do nothing.
  s.key(SDLK_RETURN);
  EXPECT_EQ(show(s), 1);
  expect_screen_back();
  EXPECT_TRUE(messages.empty());
}

TEST_F(HelpWindow, WaysToClose) {
  program_folder folder;
  folder.write_help("test.hlp", lines(30));
  using script = std::function<void(th::Events &)>;
  struct Case {
    const char *what;
    script steps;
  } cases[] = {
      {"Escape in the pane", [](th::Events &s) { s.key(SDLK_ESCAPE); }},
      {"Return in the pane does nothing; outside it closes",
       [](th::Events &s) { s.key(SDLK_RETURN).move(30, 30).key(SDLK_RETURN); }},
      {"Escape outside the pane", [](th::Events &s) { s.move(30, 30).key(SDLK_ESCAPE); }},
      {"the OK icon",
       [](th::Events &s) {
         // The stop at (30, 30) ends the pane first, so the hand cursor and the click are the
         // window's own work.
         s.move(30, 30).move(OK_X, OK_Y).check([] { EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND); }).click(OK_X, OK_Y);
       }},
      {"a press more than 35 pixels from the last motion does nothing",
       [](th::Events &s) { s.move(30, 30).move(OK_X, OK_Y).click(OK_X, OK_Y - 36).key(SDLK_ESCAPE); }},
      {"the pointer back into the text box runs the pane again",
       [](th::Events &s) { s.move(30, 30).move(L + 50, T + 50).key(SDLK_ESCAPE); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    c.steps(s);
    EXPECT_EQ(show(s), 1);
    expect_screen_back();
    // An ordinary close must not look like a request to end the program.
    EXPECT_FALSE(bgi_quit_requested());
    reset_events();
  }
}

TEST_F(HelpWindow, AQuitClosesItAndStays) {
  program_folder folder;
  folder.write_help("test.hlp", lines(30));
  using script = std::function<void(th::Events &)>;
  struct Case {
    const char *what;
    script steps;
  } cases[] = {
      {"in the pane", [](th::Events &s) { s.quit(); }},
      {"outside it", [](th::Events &s) { s.move(30, 30).quit(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    c.steps(s);
    EXPECT_EQ(show(s), 1);
    expect_screen_back();
    // The viewer closes but leaves the request standing, so that its caller can see it too. The
    // test then clears it, or the next case would begin with a quit pending.
    EXPECT_TRUE(bgi_quit_requested()) << "the request stays";
    bgi_clear_quit_request();
    reset_events();
  }
}

TEST_F(HelpWindow, MovedUpAndLeftToFit) {
  program_folder folder;
  folder.write_help("test.hlp", lines(3));
  th::Events s;
  s.check([&] {
    // 1000 + 500 and 600 + 300 pass the area's right (1279) and bottom (759).
    EXPECT_EQ(at(779, 459), MAGENTA_RGB);
    // The corner is 1279 - 500 = 779 and 759 - 300 = 459, so the window's last pixel is (1278,
    // 758).
    EXPECT_EQ(at(779 + 499, 459 + 299), MAGENTA_RGB);
    EXPECT_EQ(at(779 + 470, 459 + 3), TITLE_BAR);
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(show(s, "test.hlp", 1000, 600), 1);
  expect_screen_back();
}

TEST_F(HelpWindow, MovesWithTheHandIcon) {
  program_folder folder;
  folder.write_help("test.hlp", lines(3));
  th::Events s;
  // Moving takes two clicks: a press and release on the hand picks the window up, and the next
  // click puts it down.
  s.move(30, 30).move(HAND_X, HAND_Y).press(HAND_X, HAND_Y).release(HAND_X, HAND_Y);
  s.move(300, 200).click(300, 200);
  s.check([&] {
    // The click point becomes the window's corner itself, without the 9 pixels by which the hand
    // icon is set in.
    EXPECT_EQ(at(300 + 499, 200 + 299), MAGENTA_RGB) << "the window at its new place";
    EXPECT_EQ(at(300 + 470, 203), TITLE_BAR);
    // before holds the screen as it was at the start, row by row, so a pixel's index is y *
    // SCREEN_W + x. (103, 103) lies in the old place but outside the new one.
    EXPECT_EQ(at(X + 3, Y + 3), before[(Y + 3) * SCREEN_W + X + 3] & th::RGB_MASK) << "gone from the old one";
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(show(s), 1);
  expect_screen_back();
}

TEST_F(HelpWindow, ResizesToAtLeast200AndStartsTheTextAgain) {
  program_folder folder;
  folder.write_help("test.hlp", lines(30));
  std::vector<uint32_t> opening, paged;
  th::Events s;
  // The first line is recorded before and after a page down, to have something to compare with
  // once the window has been resized.
  s.check([&] { opening = first_line(); }).key(SDLK_PAGEDOWN).check([&] { paged = first_line(); });
  s.move(30, 30).move(RESIZE_X, RESIZE_Y).press(RESIZE_X, RESIZE_Y).release(RESIZE_X, RESIZE_Y);
  // The click at (150, 150) asks for a window of about 50 pixels, far below the smallest size, so
  // both sides are held at 200.
  s.move(X + 50, Y + 50).click(X + 50, Y + 50);
  s.check([&] {
    EXPECT_EQ(at(X + 199, Y + 199), MAGENTA_RGB) << "200 x 200";
    // (350, 250) was inside the 500 x 300 window and is outside the 200 x 200 one, so the old
    // screen must show there again.
    EXPECT_EQ(at(X + 250, Y + 150), before[(Y + 150) * SCREEN_W + X + 250] & th::RGB_MASK);
    EXPECT_EQ(first_line(), opening) << "the text from its start";
    EXPECT_EQ(at(L, T), rgb(255 - PAPER.r, 255 - PAPER.g, 255 - PAPER.b)) << "with the pane running";
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(show(s), 1);
  // Makes sure the page down really moved the text. Otherwise the comparison with opening would
  // hold even if the resize kept the scroll position.
  EXPECT_NE(paged, opening);
  expect_screen_back();
}

/*=== failures ===*/

TEST_F(HelpWindow, Failures) {
  struct Case {
    const char *what;
    std::set<std::string> left_out;
    int fail_at;   // the block that fails, counted from the opening
    int result;
    std::vector<int> numbers;   // the messages shown
  } cases[] = {
      {"no memory for the screen save", {}, 1, 0, {2 - 1}},
      {"the move icon missing", {"hand_17.ico"}, 0, 0, {6 - 1, 2 - 1}},
      {"the resize icon missing", {"All_directions.ico"}, 0, 0, {6 - 1, 2 - 1}},
      {"the OK icon missing: shown and closed", {"Sym_OK_35.ico"}, 0, 1, {6 - 1, 2 - 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    program_folder folder(c.left_out);
    folder.write_help("test.hlp", lines(3));
    std::vector<mytext> text;   // read first, so that its blocks are not counted
    block_alloc_fail_at = c.fail_at;
    // The script stays empty, so even the window that is shown without its OK icon has to close by
    // itself. It still gives 1, because it had opened.
    th::Events s;
    EXPECT_EQ(show(s), c.result);
    block_alloc_fail_at = 0;
    std::vector<int> numbers;
    for (const shown_message &m : messages) numbers.push_back(m.number);
    EXPECT_EQ(numbers, c.numbers);
    expect_screen_back();
  }
}

TEST_F(HelpWindow, NoMemoryAfterAResizeClosesTheWindow) {
  program_folder folder;
  folder.write_help("test.hlp", lines(3));
  th::Events s;
  s.move(30, 30).move(RESIZE_X, RESIZE_Y);
  // Armed inside the script, so the blocks used for opening the window are not counted and the
  // failure falls in the resize.
  s.check([] { block_alloc_fail_at = 2; });   // the rubber band's save, then the new screen save
  s.press(RESIZE_X, RESIZE_Y).release(RESIZE_X, RESIZE_Y).move(R + 50, B + 50).click(R + 50, B + 50);
  // Still 1, since the window had opened before the failure. No closing key is queued: the failed
  // screen save alone ends it.
  EXPECT_EQ(show(s), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].number, in_user_language(msg::no_memory));
  expect_screen_back();
}

/*=== the text window ===*/

TEST_F(HelpWindow, TheTextWindowShowsACallersText) {
  // mystr_show is given no length, so the 255 that ends these bytes is its only bound. The vector
  // lives until the window has closed.
  const std::vector<mytext> text = my("Κείμενο του καλούντος\nσε δύο γραμμές");
  th::Events s;
  s.check([&] {
    EXPECT_EQ(at(X + 799, Y + 599), MAGENTA_RGB) << "800 x 600";
    EXPECT_NE(at(L + 2, T + 2), rgb(PAPER)) << "glyphs";   // the text starts at the box's corner
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(th::run_modal(s, [&] { return mystr_show(3, text.data(), "Κείμενο", X, Y, &INK, &PAPER); }), 1);
  expect_screen_back();
}

}   // namespace
