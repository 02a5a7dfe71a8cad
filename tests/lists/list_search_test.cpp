// The in-list search: the text asked for in the search dialog, the rows
// marked blind to case and accents, the count message, the view brought to
// the hits and paged through them with wrapping, nothing found, no text,
// and what sorting does to the marks.
#include "list_fixture.h"

#include <cctype>

namespace {

using namespace listfix;

// The search dialog's box in a 1280 x 760 window.
constexpr int DIALOG_X = (1279 - 499) / 2, DIALOG_Y = (759 - 299) / 2;

// 44 rows with names to find, 15 rows a page; d and g are their descriptor
// and where their window stands.
class Search : public FifteenRowsTest {
 protected:
  void SetUp() override {
    FifteenRowsTest::SetUp();
    data = rows::numbered(44);
    rename(3, "Μαρία");
    rename(10, "ΜΑΡΚΟΣ");
    rename(20, "Μάρθα Μαρ");   // twice in one row: one hit
    rename(30, "Σμαράγδα");
    rename(35, "");   // an empty row is never a hit
    rename(40, "Μαργαρίτα");
    d = describe();
    g = peek(d);
  }
  void rename(int r, const char *name) { data.names[static_cast<size_t>(r)] = my(name); }

  // Types the keys into the dialog's field: capitals with Shift held; on the
  // Greek layout each key types its Greek letter.
  static void type(th::Events &s, const std::string &keys) {
    for (char c : keys) {
      if (isupper(static_cast<unsigned char>(c))) s.key(static_cast<SDL_Keycode>(tolower(c)), KMOD_LSHIFT);
      else s.key(static_cast<SDL_Keycode>(c));
    }
  }

  // A right click on the search icon and the dialog answered: the old text
  // erased (erase glyphs), keys typed, accepted or cancelled.
  void ask(th::Events &s, const std::string &keys, int erase = 0, bool accept = true) const {
    const point p = search_icon(g);
    s.move(p.x, p.y).click(p.x, p.y, SDL_BUTTON_RIGHT);
    if (erase) s.key(SDLK_END);
    for (int i = 0; i < erase; i++) s.key(SDLK_BACKSPACE);
    type(s, keys);
    s.key(accept ? SDLK_RETURN : SDLK_ESCAPE);   // ends the field
    s.move(DIALOG_X + 30, DIALOG_Y + 120).key(accept ? SDLK_RETURN : SDLK_ESCAPE);
    if (accept) s.advance(500);   // the accept cell's flash
  }
  void search_click(th::Events &s) const { tap(s, search_icon(g)); }
  // "mar" searched on the Greek layout, where m a r type μ α ρ: five hits,
  // rows 3, 10, 20, 30 and 40.
  void search_mar(th::Events &s) const {
    langex = 2;
    ask(s, "mar");
  }

  // The data indices marked as hits.
  std::vector<int> hits() const {
    std::vector<int> h;
    for (int i = 0; i < live->count(); i++)
      if (live->marks[static_cast<size_t>(i)]) h.push_back(i);
    return h;
  }
  // Whether visible row r has the yellow underline.
  bool underlined(int r) const { return at(g.lx1 + 12, g.ly1 + r * g.rowh + g.rowh - 1) == YELLOW_RGB; }
  // The visible rows underlined.
  std::vector<int> underlined_rows() const {
    std::vector<int> v;
    for (int r = 0; r < g.lines; r++)
      if (underlined(r)) v.push_back(r);
    return v;
  }

  list_descriptor d;
  list_geometry g{};
};

TEST_F(Search, MarksCountsAndPagesThroughTheHitsWithWrapping) {
  ASSERT_EQ(g.lines, 15);
  th::Events s;
  search_mar(s);
  s.check([&] {
    EXPECT_EQ(hits(), (std::vector<int>{3, 10, 20, 30, 40}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].number, 0);
    EXPECT_EQ(messages[0].text1, "Προέκυψε ταύτιση σε 5 σημεία!");
    EXPECT_EQ(live->first_position(), 3) << "the first hit at or after the top";
    EXPECT_EQ(underlined_rows(), (std::vector<int>{0, 7}));
  });
  const struct {
    int top;
    std::vector<int> rows;
  } pages[] = {
      {20, {0, 10}},   // the next page on is 18: its first hit is 20
      {29, {1, 11}},   // 35 would be a part page: the last full page, with 30 and 40
      {3, {0, 7}},   // past the end: round to the start, and its first hit
  };
  for (const auto &p : pages) {
    search_click(s);
    s.check([&, p] {
      EXPECT_EQ(live->first_position(), p.top);
      EXPECT_EQ(underlined_rows(), p.rows);
      EXPECT_EQ(live->hovered_control(), list_control::search) << "the pointer is still on the icon";
    });
  }
  s.check([&] { EXPECT_EQ(messages.size(), 1u) << "paging shows no message"; });
  s.key(SDLK_DOWN);   // 4 to 18 show the hit 10: a page with a hit, which the next click pages on from
  search_click(s);
  s.check([&] { EXPECT_EQ(live->first_position(), 20); });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(run(s, d), list_escaped);
  expect_put_back();
}

TEST_F(Search, WhereANewSearchTakesTheView) {
  struct Case {
    const char *what;
    int downs;   // Down keys before the search
    const char *keys;
    int top;
  } cases[] = {
      {"the top row is a hit: it stays the top row", 3, "mar", 3},
      {"the only hit lies above the top row: back to it, round the end", 29, "mari", 3},
      {"the only hit lies in the last 15 rows: the last full page", 0, "smar", 29},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    langex = 2;
    th::Events s;
    for (int i = 0; i < c.downs; i++) s.key(SDLK_DOWN);
    ask(s, c.keys);
    s.check([&] {
      EXPECT_EQ(hits().size(), std::string(c.keys) == "mar" ? 5u : 1u);
      EXPECT_EQ(live->first_position(), c.top);
    });
    s.key(SDLK_ESCAPE);
    EXPECT_EQ(run(s, d), list_escaped);
    reset_events();
  }
}

TEST_F(Search, FoldsCaseAccentsAndSigmas) {
  data = rows{};
  data.add("Σας").add("σάς").add("ΑΣΑ").add("xAby").add("ab").add("Ab").add("κενό").add("");
  struct Case {
    const char *what;
    int language, layout;
    const char *keys;
    std::vector<int> hits;
  } cases[] = {
      {"ασ and ας both match Σ, σ and ς", 1, 2, "as", {0, 1, 2}},
      {"ας", 1, 2, "aw", {0, 1, 2}},
      {"Latin letters in either case", 1, 1, "aB", {3, 4, 5}},
      {"with the English interface too", 0, 1, "AB", {3, 4, 5}},
      {"accents with the Greek interface", 1, 2, "keno", {6}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    keyb_gr = c.language;
    langex = static_cast<uint8_t>(c.layout);
    messages.clear();
    place = {100, 10, 0};
    d = describe();
    g = peek(d);
    th::Events s;
    ask(s, c.keys);
    s.check([&] { EXPECT_EQ(hits(), c.hits); });
    s.key(SDLK_ESCAPE);
    EXPECT_EQ(run(s, d), list_escaped);
    reset_events();
  }
}

TEST_F(Search, NothingFoundRemovesTheUnderlinesAndStays) {
  th::Events s;
  search_mar(s);
  s.key(SDLK_DOWN);
  ask(s, "xyz", 3);
  s.check([&] {
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text1, "Δεν βρέθηκε τίποτε !");
    EXPECT_TRUE(hits().empty());
    EXPECT_EQ(live->first_position(), 4) << "the list stays where it was";
    EXPECT_TRUE(underlined_rows().empty());
  });
  search_click(s);   // a text without hits is searched again
  s.check([&] {
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].text1, "Δεν βρέθηκε τίποτε !");
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(run(s, d), list_escaped);
}

TEST_F(Search, NoTextGivesItsMessageOnceAndNeverAfterTheDialog) {
  {
    th::Events s;
    search_click(s);
    s.check([&] {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].number, in_user_language(msg::no_match));
      EXPECT_EQ(live->hovered_control(), list_control::none);
    });
    search_click(s);
    s.check([&] { EXPECT_EQ(messages.size(), 1u) << "once in an opening"; });
    s.key(SDLK_ESCAPE);
    EXPECT_EQ(run(s, d), list_escaped);
  }
  reset_events();
  messages.clear();
  {
    th::Events s;
    ask(s, "ab", 0, false);   // the dialog cancelled
    search_click(s);
    s.check([&] { EXPECT_TRUE(messages.empty()) << "not after the dialog was opened"; });
    s.key(SDLK_ESCAPE);
    EXPECT_EQ(run(s, d), list_escaped);
  }
}

TEST_F(Search, OneGlyphCountsAsNoText) {
  th::Events s;
  search_mar(s);
  ask(s, "", 2);   // "μ" left
  s.check([&] {
    EXPECT_TRUE(hits().empty());
    EXPECT_TRUE(underlined_rows().empty()) << "the old underlines vanish";
    EXPECT_EQ(messages.size(), 1u) << "no message after the dialog";
    EXPECT_EQ(live->dialog_sample[0], MY_END) << "the dialog's text is emptied too";
    EXPECT_EQ(live->first_position(), 3) << "the list does not move";
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(run(s, d), list_escaped);
}

TEST_F(Search, TheSameTextAgain) {
  th::Events s;
  search_mar(s);
  s.key(SDLK_DOWN);
  ask(s, "mar", 3);   // typed small again: differs from the folded text, a new search
  s.check([&] {
    EXPECT_EQ(messages.size(), 2u) << "the count again";
    EXPECT_EQ(live->first_position(), 10) << "the first hit at or after the top (4)";
  });
  ask(s, "MAR", 3);   // the folded capitals: the same text, paging on without a message
  s.check([&] {
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(live->first_position(), 29) << "the page after 10 is 25: its first hit is 30, on the last page";
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(run(s, d), list_escaped);
}

TEST_F(Search, SortingKeepsTheMarksOnTheirRows) {
  th::Events s;
  search_mar(s);
  tap(s, sort_icon(g));   // name order: the Greek names come after "Row ..", from position 38 on
  s.key(SDLK_PAGEDOWN).key(SDLK_PAGEDOWN);
  s.check([&] {
    EXPECT_EQ(hits(), (std::vector<int>{3, 10, 20, 30, 40}));
    std::vector<int> expected;
    for (int r = 0; r < g.lines; r++) {
      const int dd = live->data_at_row(r);
      if (dd == 3 || dd == 10 || dd == 20 || dd == 30 || dd == 40) expected.push_back(r);
    }
    EXPECT_EQ(expected.size(), 5u);
    EXPECT_EQ(underlined_rows(), expected);
  });
  search_click(s);   // from the page that showed the hits: round to the start, whose first hit is on the last page
  s.check([&] { EXPECT_EQ(live->first_position(), 29); });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(run(s, d), list_escaped);
}

TEST_F(Search, AHitKeepsItsUnderlineUnderThePointerAndTurnsRedWhenClicked) {
  th::Events s;
  search_mar(s);
  s.move(row_x(g), row_y(g, 0));
  s.check([&] {
    EXPECT_EQ(at(g.lx1 + 3, row_y(g, 0)), rgb(HOVER));
    EXPECT_TRUE(underlined(0));
  });
  s.press(row_x(g), row_y(g, 0));
  s.check([&] { EXPECT_EQ(at(g.lx1 + 12, g.ly1 + g.rowh - 1), RED_RGB); });
  s.release(row_x(g), row_y(g, 0));
  EXPECT_EQ(run(s, d), 3);
  expect_put_back();
}

}   // namespace
