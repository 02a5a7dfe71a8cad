// The notes editor's title-bar tools: the statistics box (its counts, what
// it shows, what ends it), the search with its hit marks and the walk from
// hit to hit, the messages of a fruitless search, the new sample of the
// right press, the temporary font, and web links opened in a fake browser.
#include "editor_fixture.h"
#include "support/processes.h"
#include "toolkit/tooltips.h"

namespace {

using namespace notesfix;
namespace fs = std::filesystem;
using args = std::vector<std::string>;

/*=== counting ===*/

TEST(NotesStatistics, TheCounts) {
  ASSERT_TRUE(th::load_letters());
  struct row {
    const char *name;
    std::string text;
    int words, longest, paragraphs, biggest, biggest_words, empty;
  };
  const row rows[] = {
      {"one line without a line break", "ab cd e", 2, 2, 0, 0, 0, 0},
      {"an empty paragraph; a tie keeps the first", "ab\n\ncd e\n", 2, 2, 2, 1, 1, 1},
      {"letters parted by a digit are single letters", "x1y", 0, 1, 0, 0, 0, 0},
      {"punctuation parts words too", "ab,cd.ef", 3, 2, 0, 0, 0, 0},
      {"a line break at the start ends an empty first paragraph", "\nab cd\n", 2, 2, 2, 2, 2, 0},
      {"the last paragraph without a line break does not count", "ab\nab cd ef gh", 5, 2, 1, 1, 1, 0},
      {"the paragraph with most words", "a\nbb cc\nddd ee ff\ngg\n", 6, 3, 4, 3, 3, 0},
      {"Greek words and a long one", "Καλημέρα σας\n\n\n", 2, 8, 1, 1, 2, 2},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    const auto text = my(r.text, 100);
    const text_statistics st = count_statistics(text.data(), mylen(text.data()));
    EXPECT_EQ(st.words, r.words);
    EXPECT_EQ(st.longest, r.longest);
    EXPECT_EQ(st.paragraphs, r.paragraphs);
    EXPECT_EQ(st.biggest, r.biggest);
    EXPECT_EQ(st.biggest_words, r.biggest_words);
    EXPECT_EQ(st.empty_paragraphs, r.empty);
  }
}

TEST(NotesSearch, TheNextHit) {
  // Hits at 0..1, 3..4 and 7..8 of "ab ab xab".
  const unsigned char mask[] = {1, 1, 0, 1, 1, 0, 0, 1, 1};
  struct row {
    int cur, next;
  };
  const row rows[] = {{0, 3}, {1, 3}, {2, 3}, {3, 7}, {5, 7}, {7, 0}, {9, 0}};
  for (const row &r : rows) EXPECT_EQ(next_hit(mask, 9, r.cur, 0), r.next) << "from " << r.cur;
  const unsigned char none[] = {0, 0, 0};
  EXPECT_EQ(next_hit(none, 3, 1, 2), 2) << "no hit at all: the first hit of the search";
}

/*=== the tools in the editor ===*/

// The message box of `information`, 400 x 300 in the middle of the window.
constexpr int BOX_X = (1279 - 399) / 2, BOX_Y = (759 - 299) / 2;
std::vector<uint32_t> box_area() { return area(BOX_X, BOX_Y, BOX_X + 399, BOX_Y + 299); }
// What the box shows for these arguments.
std::vector<uint32_t> box_of(int msg, const char *text) {
  std::vector<uint32_t> shown;
  th::Events s;
  s.check([&] { shown = box_area(); }).key(SDLK_RETURN);
  th::run_modal(s, [&] { information(msg, text, nullptr); });
  return shown;
}

class TitleTools : public NotesEditor {
 protected:
  static void SetUpTestSuite() {
    NotesEditor::SetUpTestSuite();
    if (!dbfnt.list) build_font_list();
  }
  void SetUp() override {
    NotesEditor::SetUp();
    langex = langex_us;
    normtext_tomy("ab", normdeigma);
    for (int i = 0; i < 2; i++) snprintf(submenu[i], sizeof submenu[i], "%s", BROWSERS[i]);
  }
  void TearDown() override {
    hide_help(hdhlpxt, hdhlpyt);
    normdeigma[0] = MY_END;
    NotesEditor::TearDown();
  }
  // The pointer over a title-bar icon, as the user brings it there; the
  // press that follows hides the tooltip first.
  static void hover(live_editor &e, editor_control c) {
    const notes_session &s = e.s;
    const int x = c == editor_control::stats    ? s.R - 9
                  : c == editor_control::search ? s.R - 28
                  : c == editor_control::font   ? s.R - 46
                                                : s.L + 28;
    notes_motion(e.s, x, s.T + 10);
    ASSERT_EQ(e.s.hovered, c);
    hide_tooltip(e.s);
  }
  static notes_end press(live_editor &e, th::Events &script) {
    return th::run_modal(script, [&] { return title_tool_press(e.s); });
  }
  static constexpr const char *BROWSERS[2] = {"Κλήση ΔΙΑΔΙΚΤΥΑΚΟΥ συνδέσμου με Firefox",
                                              "Κλήση ΔΙΑΔΙΚΤΥΑΚΟΥ συνδέσμου με Google-Chrome"};
};

/*=== statistics box ===*/

// The box for a 1280 x 760 window: its corner and its inside.
constexpr int SX = (1279 - 400) / 2, SY = (759 - 320) / 2, IX = SX + 2, IY = SY + 2;
constexpr rgb_triple BOX_FRAME = {255, 0, 0}, BOX_GROUND = {0, 0, 117}, BOX_INK = {51, 228, 114},
                     BOX_SELECTION = {62, 40, 47};

// Where an opaque pixel of an icon drawn at (x, y) lies, with its colour.
struct icon_pixel {
  int x, y;
  uint32_t normal;
};
icon_pixel opaque(const uint32_t *icon, int x, int y) {
  for (int r = 0; r < static_cast<int>(icon[1]); r++)
    for (int c = 0; c < static_cast<int>(icon[0]); c++)
      if (icon[2 + r * icon[0] + c] >> 24 > 128) return {x + c, y + r, icon[2 + r * icon[0] + c] & 0xFFFFFF};
  return {x, y, 0};
}

TEST_F(TitleTools, TheStatisticsBoxShowsTheCountsUntilAPress) {
  live_editor e("ab\n\ncd e\n", NL, NT, NR, NB);
  hover(e, editor_control::stats);
  const auto before = th::snapshot();
  const icon_pixel icon = opaque(e.s.stats_icon.get(), IX + 378, IY + 4);
  const icon_pixel bar_icon = opaque(e.s.stats_icon.get(), e.s.R - 18, e.s.T + 1);
  const int line_ys[] = {46, 70, 94, 118, 142, 166, 190, 214};
  std::vector<std::vector<uint32_t>> lines;
  th::Events s;
  s.check([&] {
     EXPECT_EQ(at(SX, SY), rgb(BOX_FRAME));
     EXPECT_EQ(at(SX + 399, SY + 299), rgb(BOX_FRAME));
     EXPECT_EQ(at(SX + 200, SY + 280), rgb(BOX_GROUND));
     EXPECT_EQ(at(IX + 200, IY + 250), rgb(BOX_INK)) << "a rule";
     EXPECT_EQ(at(icon.x, icon.y), ~icon.normal & 0xFFFFFF) << "the icon inverted";
     for (int y : line_ys) lines.push_back(area(IX + 5, IY + y, IX + 390, IY + y + 17));
   })
      .advance(333)
      .check([&] { EXPECT_EQ(at(icon.x, icon.y), icon.normal) << "its plain look on the clock"; })
      .advance(333)
      .check([&] { EXPECT_EQ(at(icon.x, icon.y), ~icon.normal & 0xFFFFFF); })
      .move(600, 400)
      .burst([](th::Events &b) { b.key_up(SDLK_a).release(600, 400); })
      .check([&] { EXPECT_EQ(at(SX, SY), rgb(BOX_FRAME)) << "motion and releases leave it open"; })
      .click(600, 400);
  EXPECT_EQ(press(e, s), notes_end::stay);
  EXPECT_EQ(th::queued(), 0) << "the closing press and its release go no further";
  EXPECT_EQ(e.s.hovered, editor_control::none);
  EXPECT_EQ(at(bar_icon.x, bar_icon.y), bar_icon.normal) << "the title-bar icon plain";
  EXPECT_TRUE(area(SX, SY, SX + 399, SY + 299) == [&] {
    std::vector<uint32_t> v;
    for (int y = SY; y <= SY + 299; y++)
      for (int x = SX; x <= SX + 399; x++) v.push_back(before[static_cast<size_t>(y) * 1280 + x] & th::RGB_MASK);
    return v;
  }()) << "the screen under the box back";

  // Each line says what it should: drawn again here with the expected
  // numbers (1,000 glyphs of capacity, 9 used, 2 words of at most 2
  // letters, 2 paragraphs, the first with 1 word, 1 empty).
  const char *const want[] = {
      " Me'gisto O'rio Xarakth'rvn : 1000 ",     " Ariumo'w Xarakth'rvn : 9 ",
      " Diaue'simow xv'row : 991 xarak. ",       " Le'jeiw  : 2 ",
      " Mh'kow megaly'terhw le'jhw : 2 xarak.",  " Para'grafoi : 2 ",
      " Megaly'terh para'gr. No 1 me 1 le'jeiw", " Kene'w Para'grafoi : 1 ",
  };
  ASSERT_EQ(lines.size(), 8u);
  for (int i = 0; i < 8; i++) {
    SCOPED_TRACE(want[i]);
    _bareacls(IX + 5, IY + line_ys[i], IX + 390, IY + line_ys[i] + 17, &BOX_GROUND);
    if (i == 2) _outsouv_colsel(IX + 5, IY + line_ys[i], want[i], 1, &BOX_INK, &BOX_GROUND, &BOX_SELECTION);
    else _outsouv_col(IX + 5, IY + line_ys[i], want[i], 1, &BOX_INK, &BOX_GROUND);
    EXPECT_TRUE(area(IX + 5, IY + line_ys[i], IX + 390, IY + line_ys[i] + 17) == lines[i]);
  }
}

TEST_F(TitleTools, TheStatisticsBoxEndsOnAKeyOrAQuitAndNeedsATextAndMemory) {
  live_editor e("notes", NL, NT, NR, NB);
  // A key ends it, with its repeats and release.
  hover(e, editor_control::stats);
  th::Events key;
  key.burst([](th::Events &b) { b.key_down(SDLK_x).key_down(SDLK_x).key_up(SDLK_x); });
  press(e, key);
  EXPECT_EQ(th::queued(), 0);
  EXPECT_EQ(e.text(), "notes");
  // A quit ends it and stays asked.
  hover(e, editor_control::stats);
  th::Events quit;
  quit.quit();
  press(e, quit);
  EXPECT_TRUE(bgi_quit_requested());
  bgi_clear_quit_request();
  // No memory for the screen under it: message 2.
  hover(e, editor_control::stats);
  const auto no_memory = box_of(in_user_language(msg::no_memory), nullptr);
  std::vector<uint32_t> shown;
  block_alloc_fail_at = 1;
  th::Events s;
  s.check([&] { shown = box_area(); }).key(SDLK_RETURN);
  press(e, s);
  EXPECT_TRUE(shown == no_memory);
  // An empty text: nothing.
  live_editor empty("", NL, NT, NR, NB);
  hover(empty, editor_control::stats);
  const auto screen = th::snapshot();
  th::Events nothing;
  press(empty, nothing);
  EXPECT_TRUE(th::snapshot() == screen);
}

/*=== search ===*/

TEST_F(TitleTools, TheSearchMarksEveryHitAndWalksThroughThem) {
  live_editor e("ab ab xab", NL, NT, NR, NB);
  const auto found = box_of(0, "Προέκυψε ταύτιση σε 3 σημεία!");
  hover(e, editor_control::search);
  std::vector<uint32_t> shown;
  th::Events s;
  s.check([&] { shown = box_area(); }).key(SDLK_RETURN);
  press(e, s);
  EXPECT_TRUE(shown == found) << "the count of hits";
  ASSERT_NE(inp_mem_ghost, nullptr);
  EXPECT_EQ(std::vector<int>(inp_mem_ghost, inp_mem_ghost + 9), (std::vector<int>{1, 1, 0, 1, 1, 0, 0, 1, 1}));
  EXPECT_EQ(notes_kept.how_many, 3);
  EXPECT_EQ(notes_kept.cur_ghost, 0);
  EXPECT_EQ(e.cur(), 0);
  const uint32_t hit = rgb(SL.r + 20, SL.g + 20, SL.b + 20);
  for (int i : {0, 1, 3, 4, 7, 8}) EXPECT_EQ(e.behind(i), hit) << i;
  for (int i : {2, 5, 6}) EXPECT_EQ(e.behind(i), rgb(BK)) << i;
  // Further presses walk from hit to hit and back to the first, without a box.
  for (int next : {3, 7, 0}) {
    th::Events step;
    press(e, step);
    EXPECT_EQ(e.cur(), next);
    EXPECT_EQ(e.s.cur_x, e.place(next).x);
  }
  EXPECT_EQ(e.s.hovered, editor_control::search);
  // A marked block is dropped by the walk.
  notes_kept.vam = {1, 5, 6};
  mark_block(e.s);
  th::Events step;
  press(e, step);
  EXPECT_EQ(notes_kept.vam.flag, 0);
  EXPECT_EQ(e.behind(6), rgb(BK));
}

TEST_F(TitleTools, AFirstHitOutOfViewComesToTheTopAndTheWalkFollows) {
  use_mono_font();
  const mono_box b = mono_box_for(12, 3);
  live_editor e("key\n" + numbered_lines(10) + "key\n", b.L, b.T, b.R, b.B);
  normtext_tomy("KEY", normdeigma);   // blind to case
  cursor_key(e.s, SDL_SCANCODE_PAGEDOWN);
  cursor_key(e.s, SDL_SCANCODE_PAGEDOWN);
  ASSERT_LT(e.place(0).y, e.s.text_area.top) << "the first line is out of view";
  hover(e, editor_control::search);
  th::Events s;
  s.key(SDLK_RETURN);
  press(e, s);
  EXPECT_EQ(e.cur(), 0);
  EXPECT_EQ(e.place(0).y, e.s.text_area.top) << "the first line on top again";
  EXPECT_TRUE(same_as_repaint(e.s));
  // The next hit lies on the last line, out of view: its line comes on top.
  const int last = 4 + numbered_line_start(10);
  th::Events next;
  press(e, next);
  EXPECT_EQ(e.cur(), last);
  EXPECT_EQ(e.place(last).y, e.s.text_area.top);
  EXPECT_TRUE(e.s.scroll_shown);
  EXPECT_TRUE(same_as_repaint(e.s));
}

TEST_F(TitleTools, AFruitlessSearchExplainsOnceThenSaysNothingFound) {
  live_editor e("notes", NL, NT, NR, NB);
  const auto explain = box_of(in_user_language(msg::no_match), nullptr);
  const auto nothing = box_of(0, "Δεν βρέθηκε τίποτε !");
  for (const auto *want : {&explain, &nothing, &nothing}) {
    hover(e, editor_control::search);
    std::vector<uint32_t> shown;
    th::Events s;
    s.check([&] { shown = box_area(); }).key(SDLK_RETURN);
    press(e, s);
    EXPECT_TRUE(shown == *want);
    EXPECT_EQ(inp_mem_ghost, nullptr);
    EXPECT_EQ(e.s.hovered, editor_control::none) << "the icon back to its plain look";
  }
  EXPECT_EQ(notes_kept.inf_crit, 1);
  // In English.
  keyb_gr = 0;
  const auto english = box_of(0, "Nothing found !");
  hover(e, editor_control::search);
  std::vector<uint32_t> shown;
  th::Events s;
  s.check([&] { shown = box_area(); }).key(SDLK_RETURN);
  press(e, s);
  EXPECT_TRUE(shown == english);
}

TEST_F(TitleTools, ARightPressOnTheSearchIconAsksForANewSample) {
  live_editor e("ab cd abcd", NL, NT, NR, NB);
  constexpr int DX = (1279 - 499) / 2, DY = (759 - 299) / 2;   // the search-text dialog
  // Cancelled: "Nothing found", and the icon stays hovered.
  const auto nothing = box_of(0, "Δεν βρέθηκε τίποτε !");
  hover(e, editor_control::search);
  std::vector<uint32_t> shown;
  th::Events cancel;
  cancel.key(SDLK_ESCAPE).move(DX + 30, DY + 120).key(SDLK_ESCAPE);
  cancel.check([&] { shown = box_area(); }).key(SDLK_RETURN);
  EXPECT_EQ(th::run_modal(cancel, [&] { return notes_right_press(e.s, e.s.R - 28, e.s.T + 10); }), notes_end::stay);
  EXPECT_TRUE(shown == nothing);
  EXPECT_EQ(e.s.hovered, editor_control::search);
  EXPECT_EQ(inp_mem_ghost, nullptr);

  // A new sample: the old one's hits go, the new ones are marked.
  th::Events first;
  first.key(SDLK_RETURN);
  press(e, first);   // "ab": 2 hits
  ASSERT_NE(inp_mem_ghost, nullptr);
  e.cursor_at(8);
  th::Events ask;
  ask.key(SDLK_END).key(SDLK_BACKSPACE).key(SDLK_BACKSPACE).keys("cd").key(SDLK_RETURN);
  ask.move(DX + 30, DY + 120).key(SDLK_RETURN).advance(500);
  ask.key(SDLK_RETURN);   // the count of hits
  th::run_modal(ask, [&] { return notes_right_press(e.s, e.s.R - 28, e.s.T + 10); });
  EXPECT_EQ(utf8(normdeigma), "cd");
  EXPECT_EQ(notes_kept.how_many, 2);
  EXPECT_EQ(notes_kept.cur_ghost, 3);
  EXPECT_EQ(e.cur(), 3);
  const uint32_t hit = rgb(SL.r + 20, SL.g + 20, SL.b + 20);
  EXPECT_EQ(e.behind(0), rgb(BK)) << "the old hits are gone";
  EXPECT_EQ(e.behind(8), hit);
}

/*=== temporary font ===*/

TEST_F(TitleTools, AChosenFontReopensTheEditorInItUntilItCloses) {
  auto buf = my(numbered_lines(12), 1000);
  int x1 = NL, y1 = NT, x2 = NR, y2 = NB;
  fonts_show_place = {0, 0};
  dbfnt.sort_flag = 0;
  const int W = fonts_show_width(dbfnt.max_glyphs);
  const int row_x = (1279 - W) / 2 + 69, row_y = (759 - 481) / 2 + 28 + 40 * 6 + 20;   // row 6: slot 6
  glyph_record *const notes = gouv;

  th::Events s;
  s.key(SDLK_DOWN).key(SDLK_RIGHT);   // the cursor away from the start
  s.move(NR - 46, NT + 10).click(NR - 46, NT + 10);   // the font icon
  s.move(row_x, row_y).click(row_x, row_y).click(row_x, row_y, SDL_BUTTON_LEFT, 2);
  EXPECT_EQ(th::run_modal(s, [&] { return input(buf.data(), &x1, &y1, &x2, &y2, 1000, -1, 0); }), -10);
  EXPECT_EQ(gouv, myfont[6]);
  const uint16_t kept_cur = notes_kept.cur;
  EXPECT_NE(kept_cur, 0);

  th::Events again;
  again
      .check([&] {
        EXPECT_EQ(notes_running->font, myfont[6]) << "the editor in the chosen font";
        EXPECT_EQ(notes_kept.cur, kept_cur) << "the cursor where it was";
      })
      .key(SDLK_ESCAPE);
  EXPECT_GE(th::run_modal(again, [&] { return input(buf.data(), &x1, &y1, &x2, &y2, 1000, -1, 0); }), 0);
  EXPECT_NE(notes, myfont[6]);

  // Escape in the chooser: the editor goes on in its font.
  live_editor e("notes", NL, NT, NR, NB);
  hover(e, editor_control::font);
  th::Events esc;
  esc.key(SDLK_ESCAPE);
  gouv = notes;
  EXPECT_EQ(press(e, esc), notes_end::stay);
  EXPECT_EQ(gouv, notes);
}

/*=== web links ===*/

class WebLinks : public TitleTools {
 protected:
  void SetUp() override {
    TitleTools::SetUp();
    probe_root = root_text.c_str();
    fake.logger("/usr/bin/firefox");
    fake.logger("/usr/bin/google-chrome");
    nofire = nochrom = 0;
  }
  void TearDown() override {
    probe_root = "";
    nofire = nochrom = 1;
    TitleTools::TearDown();
  }
  // The block first..last of the editor's text, then the link icon pressed
  // and the keys that follow.
  notes_end open_link(live_editor &e, int first, int last, const std::function<void(th::Events &)> &keys) {
    notes_kept.vam = {1, static_cast<uint16_t>(first), static_cast<uint16_t>(last)};
    mark_block(e.s);
    hover(e, editor_control::link);
    th::Events s;
    if (keys) keys(s);
    return press(e, s);
  }
  th::fake_root fake;
  std::string root_text = fake.root.string();
};

TEST_F(WebLinks, TheFirstLineOfTheBlockGoesToTheChosenBrowser) {
  const std::string text = "see https://example.org/a b?q='x'&y=\"z\" $(id)\nnext line";
  live_editor e(text, NL, NT, NR, NB);
  const std::string address = "https://example.org/a b?q='x'&y=\"z\" $(id)";
  const int first = 4, last = static_cast<int>(codes_of(e.buf.data()).size()) - 1;
  open_link(e, first, last, [](th::Events &s) { s.key(SDLK_DOWN).key(SDLK_RETURN); });
  EXPECT_EQ(fake.log(), (args{"--new-tab", address}));
  fs::remove(fake.root / "log");
  open_link(e, first, last, [](th::Events &s) { s.key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_RETURN); });
  EXPECT_EQ(fake.log(), (args{address}));
  EXPECT_TRUE(th::no_children_left()) << "no zombie is left";
  EXPECT_EQ(e.text(), text);
}

TEST_F(WebLinks, OnlyAnHttpsAddressIsOfferedAndOnlyToAnInstalledBrowser) {
  live_editor e("http://plain.org https://x.org", NL, NT, NR, NB);
  // Not beginning with https://: no menu, nothing started.
  open_link(e, 0, 15, {});
  EXPECT_FALSE(fs::exists(fake.root / "log"));
  // No block: nothing.
  notes_kept.vam.flag = 0;
  hover(e, editor_control::link);
  th::Events none;
  press(e, none);
  // A browser that is not installed: a message, nothing started.
  nofire = 1;
  const auto missing = box_of(0, "Mh εγκατεστημένος browser!");
  std::vector<uint32_t> shown;
  open_link(e, 17, 29, [&](th::Events &s) {
    s.key(SDLK_DOWN).key(SDLK_RETURN).check([&] { shown = box_area(); }).key(SDLK_RETURN);
  });
  EXPECT_TRUE(shown == missing);
  EXPECT_FALSE(fs::exists(fake.root / "log"));
  // Escape in the menu: nothing.
  open_link(e, 17, 29, [](th::Events &s) { s.key(SDLK_ESCAPE); });
  EXPECT_FALSE(fs::exists(fake.root / "log"));
}

}   // namespace
