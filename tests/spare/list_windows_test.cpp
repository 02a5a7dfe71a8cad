// The generic list window and the multi-select list window over a
// mytext_list: the items a list holds, the width rule, choosing (index, out,
// clipboard), the ways out, sorting and direction with their icon, the
// right-button help and the delete icon, the font memory, marking single
// items and runs of items, and failures; the screen put back every time.
#include "spare_fixture.h"

#include <functional>
#include "lists/list_engine.h"
#include "spare/spare_list.h"

namespace {

using namespace sparefix;

// The tests write this corner into the window's memory, from which the window takes its place, so
// positions can be worked out beforehand.
constexpr int PLACE_X = 100, PLACE_Y = 50;
constexpr int GLYPHS = 10;   // max_glyphs: 10 wide glyphs stay within 320 pixels
const uint32_t MARKED = 0x00A200, ROWS = 0x003DAA, HOVER = 0xBEE400, YELLOW = 0xFFFF00, RED = 0xFF0000;

// Where things are in a window at (100, 50) over n items in font slot 4.
struct geom {
  // Rows are counted from the top of the window, not from the start of the list. The sort,
  // direction and search icons hang on S, so they move together when the delete icon takes the
  // first place.
  int x1, y1, x2, y2, ly1, rowh, lines, S;
  int row_y(int r) const { return ly1 + r * rowh + rowh / 2; }
  int row_x() const { return x1 + 40; }
  SDL_Point ok() const { return {x2 - 118 + 17, y2 - 46 + 18}; }
  SDL_Point sort() const { return {S + 35 + 20, y2 - 30}; }
  SDL_Point direction() const { return {S + 91 + 17, y2 - 27}; }
  SDL_Point del() const { return {x1 + 11 + 17, y2 - 27}; }
  SDL_Point search() const { return {S + 15, y2 - 23}; }
  SDL_Point font() const { return {x2 - 9, y1 + 10}; }
};

// Repeats the window's own layout rules so that clicks and pixel checks land where they should. A
// change to the window's layout has to be made here too.
geom geometry(int n, bool with_delete = false) {
  geom g{};
  g.rowh = myfont_hei[4] + 2;
  // At most 31 rows: 10 items give 10 lines, 40 items give 31. The loop then takes lines away
  // while the window would come too near the bottom of the screen, but does not go below 5.
  g.lines = n < 15 ? n : std::min(n, 31);
  while (g.lines * g.rowh + 100 + PLACE_Y >= SCREEN_H - 1 - 35 && g.lines > 5) g.lines--;
  g.x1 = PLACE_X, g.y1 = PLACE_Y;
  g.x2 = g.x1 + 320 - 1;
  // The window is 100 pixels taller than its rows: 28 above them and 72 below.
  g.y2 = g.y1 + g.lines * g.rowh + 99;
  g.ly1 = g.y1 + 28;
  // The search icon starts 11 pixels in, or 51 when the delete icon stands before it.
  g.S = g.x1 + (with_delete ? 51 : 11);
  return g;
}

// The bytes of a list of items, each ended by 255, then a tail.
std::vector<mytext> list_of(const std::vector<std::string> &items, const std::string &tail = "") {
  std::vector<mytext> bytes;
  for (const std::string &item : items) {
    std::vector<mytext> t = my(item);
    // mylen stops before the 255, so the + 1 takes it along; whatever my may hold after it is left
    // out.
    bytes.insert(bytes.end(), t.begin(), t.begin() + mylen(t.data()) + 1);
  }
  std::vector<mytext> t = my(tail);
  // The tail goes in without its 255, which is what makes it no item.
  bytes.insert(bytes.end(), t.begin(), t.begin() + mylen(t.data()));
  return bytes;
}

// Ten items "Item 0" .. "Item 9", whose name order is the reverse of the list's.
std::vector<std::string> ten() {
  std::vector<std::string> v;
  for (int i = 0; i < 10; i++) v.push_back(std::string(1, static_cast<char>('J' - i)) + " item " + std::to_string(i));
  return v;
}

class SpareLists : public SpareTest {
 protected:
  void SetUp() override {
    SpareTest::SetUp();
    // The windows remember their place and font between openings. Clearing both memories keeps one
    // test's choices out of the next, and the fixed place makes geometry valid.
    button_show_memory = {};
    button_show_memory.place = {PLACE_X, PLACE_Y, 0};
    mulbutton_show_memory = {};
    mulbutton_show_memory.place = {PLACE_X, PLACE_Y, 0};
    sort_mode = 0;
    // Emptied so that text found on the clipboard later must come from the window.
    SDL_SetClipboardText("");
    title = my("Δοκιμή");
  }

  // The sort mode is passed by address and written back by the window, so it lasts from one call
  // to the next within a test. When an item is chosen, out needs room for GLYPHS + 1 bytes.
  int choose(th::Events &s, const std::vector<mytext> &list, mytext *out, int16_t with_delete = 0) {
    return th::run_modal(s, [&] {
      return button_show(list.data(), out, static_cast<uint16_t>(list.size()), GLYPHS, title.data(), &sort_mode,
                         with_delete);
    });
  }
  // The marks handed back, or an empty vector for NULL.
  std::vector<int> marks(th::Events &s, const std::vector<mytext> &list, int n, int16_t with_delete = 0) {
    // The window hands over a block of one byte for each item, in list order, which the caller has
    // to free. It is copied into ints first. NULL stands for no choice as well as for failure.
    unsigned char *mask = th::run_modal(s, [&] {
      return mulbutton_show(list.data(), static_cast<uint16_t>(list.size()), GLYPHS, title.data(), &sort_mode,
                            with_delete);
    });
    if (!mask) return {};
    std::vector<int> v(mask, mask + n);
    free(mask);
    return v;
  }
  void expect_put_back() {
    expect_screen_back();
    // The three working colours must equal their second copies again, so that whatever the window
    // set for its own drawing does not leak into the rest of the program.
    EXPECT_EQ(rgb(bkxr), rgb(bkxr1));
    EXPECT_EQ(rgb(chxr), rgb(chxr1));
    EXPECT_EQ(rgb(slxr), rgb(slxr1));
  }

  int16_t sort_mode = 0;
  std::vector<mytext> title;
};

using script = std::function<void(th::Events &)>;
// The motion goes first because the windows act on what lies under the pointer, and the motion is
// what puts it there.
th::Events &tap(th::Events &s, SDL_Point p, int button = SDL_BUTTON_LEFT) {
  return s.move(p.x, p.y).click(p.x, p.y, button);
}
// r is a row on the screen. After sorting, reversing or scrolling, it stands for a different item
// of the list.
th::Events &tap_row(th::Events &s, const geom &g, int r, int button = SDL_BUTTON_LEFT) {
  return tap(s, {g.row_x(), g.row_y(r)}, button);
}

/*=== the items and the width ===*/

TEST_F(SpareLists, ItemsOfAList) {
  struct Case {
    const char *what;
    std::vector<mytext> bytes;
    // The starts are byte offsets. For "", "ab", "" the bytes are 255, a, b, 255, 255, so the
    // items begin at 0, 1 and 4.
    std::vector<uint32_t> starts;
  } cases[] = {
      {"a tail without 255 is no item", list_of({"ab", "c"}, "tail"), {0, 3}},
      {"empty items count", list_of({"", "ab", ""}), {0, 1, 4}},
      {"nothing ended: no item", list_of({}, "abc"), {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(spare_list_items(c.bytes.data(), static_cast<uint16_t>(c.bytes.size())), c.starts);
  }
  // Each 255 ends an empty item, so 65,535 bytes hold more items than the limit allows.
  const std::vector<mytext> ends(65535, MY_END);
  EXPECT_EQ(spare_list_items(ends.data(), 65535).size(), 65533u) << "at most 65,533 items";
  const std::vector<mytext> two = list_of({"a", "b"});
  // Three bytes take in "a", its 255 and "b". The "b" is not ended within them and so does not
  // count.
  EXPECT_EQ(spare_list_items(two.data(), 3).size(), 1u) << "only the first list_bytes bytes";
}

TEST_F(SpareLists, WidthRule) {
  const std::vector<mytext> list = list_of({"a"});
  struct Case {
    // Up to 319 the window stays at 320 pixels; from 320 it is the product plus 8; past 600 it
    // falls back to 592 and grows no further with the 601 tried here.
    int glyph_product, width;
  } cases[] = {{300, 320}, {319, 320}, {320, 328}, {600, 608}, {601, 592}};
  for (const Case &c : cases) {
    // The glyph width given to list_width is 1, so the number passed as max_glyphs is itself the
    // product under test.
    spare_list s(button_show_memory, list.data(), 2, static_cast<uint16_t>(c.glyph_product), title.data(), &sort_mode,
                 false, -2, true);
    EXPECT_EQ(list_width(s.desc, 1), c.width) << c.glyph_product;
  }
  // And on the screen: 30 glyphs of slot 4 make the window 30 * wid + 8 wide.
  const int W = 30 * myfont_wid[4] + 8;
  // Guards the test itself: with another font height or width in slot 4, 30 glyphs might fall
  // under a different part of the rule, and the pixel check would then look in the wrong place.
  ASSERT_TRUE(W > 328 && W <= 608);
  th::Events s;
  s.check([&] {
     EXPECT_EQ(at(PLACE_X + W - 1, PLACE_Y + 40), 0xAA00AAu) << "the right edge in magenta";
   }).key(SDLK_ESCAPE);
  mytext out[40];
  EXPECT_EQ(th::run_modal(s, [&] { return button_show(list.data(), out, 2, 30, title.data(), &sort_mode, 0); }),
            list_escaped);
}

/*=== button_show ===*/

TEST_F(SpareLists, ChoosingAnItem) {
  // The last item has exactly the 10 glyphs that GLYPHS allows, so it must come back whole. The
  // unended tail adds no row, hence geometry(3).
  const std::vector<mytext> list = list_of({"Άλφα", "", "Γάμμα ζήτα"}, "tail");
  const geom g = geometry(3);
  struct Case {
    const char *what;
    script steps;
    int result;
    const char *out;   // UTF-8, also on the clipboard
  } cases[] = {
      {"a row gives its index and its text", [&](th::Events &s) { tap_row(s, g, 2); }, 2, "Γάμμα ζήτα"},
      {"an empty item can be chosen", [&](th::Events &s) { tap_row(s, g, 1); }, 1, ""},
      {"reversed, the top row is the last item",
       [&](th::Events &s) {
         // The order becomes items 2, 1, 0. The result is still the index in the list, not the row
         // that was clicked.
         tap(s, g.direction());
         tap_row(s, g, 0);
       },
       2, "Γάμμα ζήτα"},
      {"the first item", [&](th::Events &s) { tap_row(s, g, 0); }, 0, "Άλφα"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    button_show_memory.place = {PLACE_X, PLACE_Y, 0};
    mytext out[16];
    // The 7s make bytes that were not written recognisable.
    memset(out, 7, sizeof out);
    th::Events s;
    c.steps(s);
    EXPECT_EQ(choose(s, list, out), c.result);
    const std::vector<mytext> want = my(c.out);
    // The + 1 takes the closing 255 into the comparison.
    EXPECT_TRUE(std::equal(want.begin(), want.begin() + mylen(want.data()) + 1, out));
    char *clip = SDL_GetClipboardText();
    // The case before the empty item leaves its text on the clipboard, so "" here shows that an
    // empty choice is copied too.
    EXPECT_STREQ(clip, c.out);
    // The text SDL returns is a copy that belongs to the caller and has to go back through
    // SDL_free.
    SDL_free(clip);
    expect_put_back();
    reset_events();
  }
}

TEST_F(SpareLists, OutHoldsAtMostMaxGlyphs) {
  const std::vector<mytext> list = list_of({"abcdefghijklmnop"});
  const geom g = geometry(1);
  // Two bytes more than max_glyphs: one for the 255 and one that has to stay untouched.
  mytext out[12];
  memset(out, 7, sizeof out);
  th::Events s;
  tap_row(s, g, 0);
  EXPECT_EQ(choose(s, list, out), 0);
  // Of the 16 letters the first 10 are kept, and the 255 goes to index 10.
  EXPECT_EQ(out[GLYPHS], MY_END);
  EXPECT_EQ(out[GLYPHS + 1], 7) << "nothing written past max_glyphs + 1 bytes";
}

TEST_F(SpareLists, WaysOutWithoutAChoice) {
  const std::vector<mytext> list = list_of(ten());
  const geom g = geometry(10);
  struct Case {
    const char *what;
    script steps;
    int result;
  } cases[] = {
      {"Escape", [](th::Events &s) { s.key(SDLK_ESCAPE); }, list_escaped},
      {"Return with a row under the pointer", [&](th::Events &s) { s.move(g.row_x(), g.row_y(3)).key(SDLK_RETURN); },
       list_closed},
      {"the OK icon", [&](th::Events &s) { tap(s, g.ok()); }, list_closed},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Four bytes are enough because nothing is chosen; a choice would need GLYPHS + 1.
    mytext out[4] = {7, 7, 7, 7};
    th::Events s;
    c.steps(s);
    // Escape has a result of its own, while Return and the OK icon share list_closed. Return does
    // not take the row under the pointer.
    EXPECT_EQ(choose(s, list, out), c.result);
    EXPECT_EQ(out[0], 7) << "out untouched";
    expect_put_back();
    EXPECT_FALSE(bgi_quit_requested());
    reset_events();
  }
}

TEST_F(SpareLists, AQuitClosesWithoutAChoiceAndStays) {
  const std::vector<mytext> list = list_of(ten());
  mytext out[4] = {7, 7, 7, 7};
  th::Events s;
  s.quit();
  EXPECT_EQ(choose(s, list, out), list_closed);
  EXPECT_EQ(out[0], 7) << "out untouched";
  expect_put_back();
  EXPECT_TRUE(bgi_quit_requested()) << "the request stays";
}

// The three blocks depend on their order: the first leaves sort_mode at 1, the second opens with
// it, and the third switches it back to 0.
TEST_F(SpareLists, SortingByNameAndBack) {
  const std::vector<mytext> list = list_of(ten());
  const geom g = geometry(10);
  mytext out[16];
  {
    SCOPED_TRACE("sorted by name, the top row is the item that sorts first");
    th::Events s;
    tap(s, g.sort()).check([&] { EXPECT_EQ(sort_mode, 1) << "written at the toggle"; });
    tap_row(s, g, 0);
    // "A item 9" sorts first, so the top row gives index 9 although it is the last item of the
    // list.
    EXPECT_EQ(choose(s, list, out), 9);
  }
  {
    SCOPED_TRACE("the caller's mode opens the window; reversed, the sort icon is sortdescend, also after a hover");
    th::Events s;
    // Hovering over the icon and leaving it makes the window draw it again, and the redrawn
    // picture must still be the one for the reversed order.
    tap(s, g.direction()).move(g.sort().x, g.sort().y).move(g.row_x(), g.row_y(4));
    s.check([&] { EXPECT_TRUE(icon_shown("sortdescend.ico", g.S + 35, g.y2 - 52)); });
    tap_row(s, g, 0);
    // By name and reversed, "J item 0" comes out on top.
    EXPECT_EQ(choose(s, list, out), 0);
  }
  {
    SCOPED_TRACE("back to the list's order, with its picture");
    th::Events s;
    tap(s, g.sort()).move(g.row_x(), g.row_y(4));
    s.check([&] { EXPECT_TRUE(icon_shown("unsorted.ico", g.S + 35, g.y2 - 52)); });
    tap_row(s, g, 0);
    // The top row is item 0 again. This also shows that the reversal made in the second window was
    // not carried into this one.
    EXPECT_EQ(choose(s, list, out), 0);
    EXPECT_EQ(sort_mode, 0);
  }
}

TEST_F(SpareLists, RightButtonHelpAndTheDeleteIcon) {
  const std::vector<mytext> list = list_of(ten());
  const geom g = geometry(10, true);
  // Too small for a chosen item, which is fine here because the window is left with Escape.
  mytext out[4] = {7};
  th::Events s;
  s.move(g.del().x, g.del().y).check([&] { EXPECT_NE(mem_small, nullptr) << "the delete icon's tooltip"; });
  s.click(g.del().x, g.del().y);   // nothing is selected
  s.click(g.del().x, g.del().y, SDL_BUTTON_RIGHT);   // what the icon is for
  tap(s, g.sort(), SDL_BUTTON_RIGHT);
  tap(s, g.direction(), SDL_BUTTON_RIGHT);
  s.check([&] { EXPECT_TRUE(icon_shown("Search_30.ico", g.S, g.y2 - 38)) << "the search icon 40 px further right"; });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(choose(s, list, out, 1), list_escaped);
  // The messages come in the order of the clicks: left on delete, right on delete, right on sort,
  // right on direction. The second has number 0 and brings its own text.
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].number, in_user_language(msg::nothing_selected));
  EXPECT_EQ(messages[1].number, 0);
  EXPECT_EQ(messages[1].text1, "Διαγραφή Λίστας από τη Μνήμη !");
  EXPECT_EQ(messages[2].number, in_user_language(msg::sort_button_help));
  EXPECT_EQ(messages[3].number, in_user_language(msg::direction_button_help));
  expect_put_back();
}

TEST_F(SpareLists, SearchingMarksTheItemsThatHoldTheText) {
  // Items 0 and 3 hold the text, one in small letters and one in capitals. The empty item between
  // them must neither match nor upset the row count.
  const std::vector<mytext> list = list_of({"Μαρία", "Ελένη", "", "ΜΑΡΚΟΣ", "Γιώργος"});
  const geom g = geometry(5);
  constexpr int DIALOG_X = (1279 - 499) / 2, DIALOG_Y = (759 - 299) / 2;
  mytext out[16];
  th::Events s;
  s.move(g.search().x, g.search().y).click(g.search().x, g.search().y, SDL_BUTTON_RIGHT);
  s.key(SDLK_m, KMOD_LSHIFT).key(SDLK_a).key(SDLK_r);   // "Μαρ" on the Greek layout
  s.key(SDLK_RETURN).move(DIALOG_X + 30, DIALOG_Y + 120).key(SDLK_RETURN).advance(500);
  s.check([&] {
    // The underline is the last pixel line of a row, ly1 + (r + 1) * rowh - 1: rowh - 1 for row 0
    // and 4 * rowh - 1 for row 3.
    EXPECT_EQ(at(g.x1 + 25, g.ly1 + g.rowh - 1), YELLOW) << "row 0 underlined";
    EXPECT_NE(at(g.x1 + 25, g.ly1 + 2 * g.rowh - 1), YELLOW);
    EXPECT_EQ(at(g.x1 + 25, g.ly1 + 4 * g.rowh - 1), YELLOW) << "row 3, blind to case";
  });
  s.key(SDLK_ESCAPE);
  // Set after the keys are queued but still in time, because they are not handled until choose
  // runs.
  langex = 2;   // the Greek layout in the dialog's field
  EXPECT_EQ(choose(s, list, out), list_escaped);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text1, "Προέκυψε ταύτιση σε 2 σημεία!");
}

TEST_F(SpareLists, FontSlotFourUntilOneIsChosen) {
  const std::vector<mytext> list = list_of(ten());
  mytext out[16];
  struct Case {
    const char *what;
    // Slot 0 is also the value of an untouched memory, so the flag is what tells a chosen slot 0
    // from no choice at all.
    spare_list_memory memory;
    int32_t font;
  } cases[] = {
      {"never chosen: slot 4", {}, 4},
      {"slot 0 once chosen stays 0", {{PLACE_X, PLACE_Y, 0}, 0, true}, 0},
      {"another slot chosen", {{PLACE_X, PLACE_Y, 0}, 12, true}, 12},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    button_show_memory = c.memory;
    button_show_memory.place = {PLACE_X, PLACE_Y, 0};
    const int rowh = myfont_hei[c.font] + 2;
    th::Events s;
    // The second row's band under the pointer shows where the rows are.
    s.move(PLACE_X + 40, PLACE_Y + 28 + rowh + rowh / 2).check([&] {
      // The two pixels lie on either side of the border between rows 0 and 1. They match only if
      // the rows have the height of the expected font.
      EXPECT_EQ(at(PLACE_X + 12, PLACE_Y + 28 + rowh + 1), HOVER);
      EXPECT_EQ(at(PLACE_X + 12, PLACE_Y + 28 + rowh - 1), ROWS);
    });
    s.key(SDLK_ESCAPE);
    EXPECT_EQ(choose(s, list, out), list_escaped);
    // The slot in use is written back, so a memory that began empty holds 4 afterwards.
    EXPECT_EQ(button_show_memory.font, c.font);
  }
}

TEST_F(SpareLists, AFontChosenInTheWindowIsKept) {
  const std::vector<mytext> list = list_of(ten());
  const geom g = geometry(10);
  const int W = fonts_show_width(dbfnt.max_glyphs);
  // The chooser is centred on the screen, so its width has to be worked out from the font list
  // before a row can be clicked.
  const SDL_Point chooser_row = {(SCREEN_W - 1 - W) / 2 + 69, (SCREEN_H - 1 - 481) / 2 + 28 + 60};
  mytext out[16];
  th::Events s;
  tap(s, g.font());
  tap(s, chooser_row).key(SDLK_RETURN);   // slot 1, the chooser's second row in slot order
  // Checked while the list window is still open: the new font must be in use at once, not just
  // stored for later.
  s.check([] { EXPECT_EQ(gouv, myfont[1]); });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(choose(s, list, out), list_escaped);
  EXPECT_TRUE(button_show_memory.font_chosen);
  EXPECT_EQ(button_show_memory.font, 1) << "for the next opening";
  expect_put_back();
}

TEST_F(SpareLists, Failures) {
  const std::vector<mytext> list = list_of(ten());
  struct Case {
    const char *what;
    std::set<std::string> left_out;
    // Counts the blocks from the opening: the display order takes the first and the screen save
    // the second. 0 lets them all through.
    int fail_at;
  } cases[] = {
      {"no memory for the display order", {}, 1},
      {"no memory for the screen save", {}, 2},
      {"the move icon missing", {"hand_17.ico"}, 0},
      {"the search icon missing", {"Search_30.ico"}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    program_folder folder(c.left_out);
    block_alloc_fail_at = c.fail_at;
    mytext out[4] = {7};
    th::Events s;
    EXPECT_EQ(choose(s, list, out), list_closed);
    block_alloc_fail_at = 0;
    ASSERT_FALSE(messages.empty());
    // Only the last message is compared, because a missing file may put one of its own before it.
    EXPECT_EQ(messages.back().number, in_user_language(msg::no_memory));
    EXPECT_EQ(out[0], 7);
    expect_put_back();
  }
  mytext out[4] = {7};
  // A tail alone holds no item. No event is queued, so the call has to return without waiting for
  // input.
  const std::vector<mytext> none = list_of({}, "no item");
  th::Events s;
  EXPECT_EQ(choose(s, none, out), list_closed) << "a list without items does not open";
  expect_screen_back();
}

/*=== mulbutton_show ===*/

TEST_F(SpareLists, MarkingAndAccepting) {
  const std::vector<mytext> list = list_of(ten());
  const geom g = geometry(10);
  struct Case {
    const char *what;
    script steps;
    // marks turns NULL into an empty vector, so unmarking the last marked item and pressing OK
    // looks the same as Escape.
    std::vector<int> marks;   // empty: NULL
  } cases[] = {
      {"nothing marked: OK gives NULL", [&](th::Events &s) { tap(s, g.ok()); }, {}},
      {"Escape gives NULL", [&](th::Events &s) { tap_row(s, g, 2).key(SDLK_ESCAPE); }, {}},
      {"a quit gives NULL", [&](th::Events &s) { tap_row(s, g, 2).quit(); }, {}},
      {"two clicks, Return",
       [&](th::Events &s) {
         tap_row(s, g, 2);
         tap_row(s, g, 5).key(SDLK_RETURN);
       },
       {0, 0, 1, 0, 0, 1, 0, 0, 0, 0}},
      {"a second click unmarks",
       [&](th::Events &s) {
         // The second click needs no new motion, since the pointer is still on the row.
         tap_row(s, g, 2).click(g.row_x(), g.row_y(2));
         tap(s, g.ok());
       },
       {}},
      {"a right click marks from the top down to the row",
       [&](th::Events &s) { tap_row(s, g, 3, SDL_BUTTON_RIGHT).key(SDLK_RETURN); },
       {1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
      {"and stops above at a marked item",
       [&](th::Events &s) {
         // The run goes upwards through 7, 6, 5 and 4 and ends at 3, which keeps its mark; rows 0
         // to 2 stay unmarked.
         tap_row(s, g, 3);
         tap_row(s, g, 7, SDL_BUTTON_RIGHT).key(SDLK_RETURN);
       },
       {0, 0, 0, 1, 1, 1, 1, 1, 0, 0}},
      {"a right click on a marked row unmarks it and the marked rows above",
       [&](th::Events &s) {
         // The marks go from {1, 3} to {1, 3, 4, 5} and then to {1, 5}. The state of the clicked
         // row decides whether the whole run is marked or unmarked.
         tap_row(s, g, 1);
         tap_row(s, g, 3);
         tap_row(s, g, 5, SDL_BUTTON_RIGHT);   // 5 and 4 marked, up to 3
         tap_row(s, g, 4, SDL_BUTTON_RIGHT).key(SDLK_RETURN);   // 4 and 3 unmarked, up to 2
       },
       {0, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    mulbutton_show_memory.place = {PLACE_X, PLACE_Y, 0};
    th::Events s;
    c.steps(s);
    EXPECT_EQ(marks(s, list, 10), c.marks);
    EXPECT_TRUE(messages.empty());
    expect_put_back();
    bgi_clear_quit_request();
    reset_events();
  }
}

TEST_F(SpareLists, TheDeleteIconChangesNoMark) {
  const std::vector<mytext> list = list_of(ten());
  const geom g = geometry(10);
  th::Events s;
  tap_row(s, g, 0);
  // The same point as g.del(). In this window neither button on the icon brings a message, unlike
  // in button_show.
  tap(s, {g.x1 + 28, g.y2 - 27});
  tap(s, {g.x1 + 28, g.y2 - 27}, SDL_BUTTON_RIGHT).key(SDLK_RETURN);
  EXPECT_EQ(marks(s, list, 10, 1), std::vector<int>({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(messages.empty());
  expect_put_back();
}

TEST_F(SpareLists, MarksBelongToItems) {
  const std::vector<mytext> list = list_of(ten());
  const geom g = geometry(10);
  th::Events s;
  tap_row(s, g, 5);
  // The pixel lies near the row's left edge, 2 below its top, where the row's background colour
  // shows.
  s.check([&] { EXPECT_EQ(at(g.x1 + 12, g.ly1 + 5 * g.rowh + 2), MARKED) << "marked look"; });
  s.move(g.row_x(), g.row_y(6)).check([&] {
    EXPECT_EQ(at(g.x1 + 12, g.ly1 + 5 * g.rowh + 2), MARKED) << "no hover look for a marked row, nor after it";
  });
  // The mark has to follow item 5 to row 9 - 5 = 4, and back to row 5 at the next toggle. A mark
  // kept by row would stay where it was.
  tap(s, g.sort()).check([&] {
    EXPECT_EQ(at(g.x1 + 12, g.ly1 + 4 * g.rowh + 2), MARKED) << "item 5 is row 4 by name";
  });
  tap(s, g.sort()).check([&] { EXPECT_EQ(at(g.x1 + 12, g.ly1 + 5 * g.rowh + 2), MARKED); });
  s.check([&] { EXPECT_EQ(SDL_EventState(SDL_DROPFILE, SDL_QUERY), SDL_DISABLE) << "no dropped files while open"; });
  s.key(SDLK_RETURN);
  EXPECT_EQ(marks(s, list, 10), (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(SDL_EventState(SDL_DROPFILE, SDL_QUERY), SDL_DISABLE) << "drops stay off: no drop target";
}

TEST_F(SpareLists, RightClicksInReverseAndWhileScrolled) {
  {
    SCOPED_TRACE("three items reversed: the bottom row marks all three, then unmarks them");
    const std::vector<mytext> three = list_of({"a", "b", "c"});
    const geom g = geometry(3);
    th::Events s;
    tap(s, g.direction());
    // The run follows the rows on the screen, not the list: reversed, the bottom row is item 0,
    // and the rows above it are items 1 and 2.
    tap_row(s, g, 2, SDL_BUTTON_RIGHT).check([&] {
      for (int r = 0; r < 3; r++) EXPECT_EQ(at(g.x1 + 12, g.ly1 + r * g.rowh + 2), MARKED) << r;
    });
    tap_row(s, g, 2, SDL_BUTTON_RIGHT).key(SDLK_RETURN);
    EXPECT_EQ(marks(s, three, 3), std::vector<int>{});
  }
  {
    SCOPED_TRACE("scrolled: the items above the window's top are marked too");
    std::vector<std::string> items;
    for (int i = 0; i < 40; i++) items.push_back("item " + std::to_string(i));
    const std::vector<mytext> forty = list_of(items);
    // Set again because the window opened in the block above used the same memory.
    mulbutton_show_memory.place = {PLACE_X, PLACE_Y, 0};
    const geom g = geometry(40);
    th::Events s;
    s.key(SDLK_PAGEDOWN);   // a page down, as far as a full page allows
    // The last page stays full, so the scroll ends at 40 - lines if that is less than a page. With
    // 31 lines the top row is item 9, and a right click on row 2 marks items 0 to 11.
    const int top = std::min(g.lines, 40 - g.lines);
    // The page up brings item 0 back into view, so that its mark can be seen as well as read from
    // the result.
    tap_row(s, g, 2, SDL_BUTTON_RIGHT).key(SDLK_PAGEUP).check([&] {
      EXPECT_EQ(at(g.x1 + 12, g.ly1 + 2), MARKED) << "item 0 shows marked";
    });
    s.key(SDLK_RETURN);
    std::vector<int> want(40, 0);
    for (int i = 0; i <= top + 2; i++) want[static_cast<size_t>(i)] = 1;
    EXPECT_EQ(marks(s, forty, 40), want);
  }
}

TEST_F(SpareLists, AMarkedHitKeepsAYellowUnderline) {
  std::vector<std::string> items;
  // The zero in front makes "m 05" match item 5 alone.
  for (int i = 0; i < 40; i++) items.push_back("item " + std::string(i < 10 ? "0" : "") + std::to_string(i));
  const std::vector<mytext> list = list_of(items);
  const geom g = geometry(40);
  constexpr int DIALOG_X = (1279 - 499) / 2, DIALOG_Y = (759 - 299) / 2;
  auto underline = [&](int r) { return at(g.x1 + 25, g.ly1 + r * g.rowh + g.rowh - 1); };
  th::Events s;
  // Marked before the search, so that the row is both marked and a hit once the search has run.
  tap_row(s, g, 5).check([&] { EXPECT_EQ(at(g.x1 + 12, g.ly1 + 5 * g.rowh + 2), MARKED); });
  s.move(g.search().x, g.search().y).click(g.search().x, g.search().y, SDL_BUTTON_RIGHT);
  s.keys("m 05").key(SDLK_RETURN).move(DIALOG_X + 30, DIALOG_Y + 120).key(SDLK_RETURN).advance(500);
  // The search brings the hit to the top row.
  s.check([&] {
    EXPECT_EQ(underline(0), YELLOW) << "marked and a hit";
    EXPECT_EQ(at(g.x1 + 12, g.ly1 + 2), MARKED);
  });
  s.move(g.row_x(), g.row_y(0)).click(g.row_x(), g.row_y(0)).check([&] {
    EXPECT_EQ(underline(0), YELLOW) << "unmarked by a click: normal look, yellow underline";
    EXPECT_EQ(at(g.x1 + 12, g.ly1 + 2), ROWS);
  });
  // Unmarking took the hover away: the next motion brings it back.
  s.click(g.row_x(), g.row_y(0)).move(g.row_x(), g.row_y(0) + 1).click(g.row_x(), g.row_y(0) + 1);
  // Of the two clicks before, the first finds no hovered row and does nothing. If both had
  // counted, the row would be unmarked again.
  s.check([&] { EXPECT_EQ(underline(0), RED) << "marked by a click: red underline"; });
  // One step up moves item 5 from row 0 to row 1. The row is drawn afresh there, and the red
  // underline from the click gives way to yellow.
  s.key(SDLK_UP).check([&] {
    EXPECT_EQ(underline(1), YELLOW) << "after a scroll, yellow again";
    EXPECT_EQ(at(g.x1 + 12, g.ly1 + g.rowh + 2), MARKED);
  });
  s.key(SDLK_RETURN);
  std::vector<int> want(40, 0);
  // The clicks unmarked the item and marked it again, so it counts in the result.
  want[5] = 1;
  EXPECT_EQ(marks(s, list, 40), want);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text1, "Προέκυψε ταύτιση σε 1 σημείο!");
}

TEST_F(SpareLists, NoMemoryForTheMarks) {
  const std::vector<mytext> list = list_of(ten());
  // The marks are the first block this window asks for, so it fails before the display order or
  // the screen save is reached.
  block_alloc_fail_at = 1;
  th::Events s;
  EXPECT_EQ(marks(s, list, 10), std::vector<int>{});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].number, in_user_language(msg::no_memory));
  EXPECT_EQ(SDL_EventState(SDL_DROPFILE, SDL_QUERY), SDL_DISABLE);
  expect_put_back();
}

}   // namespace
