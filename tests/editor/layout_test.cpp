// The notes editor's text layout: the word-wrap rules, and the incremental
// re-layout of an edit against a fresh layout of the whole text, by
// positions and by the pixels of the text area.
#include <random>
#include <utility>
#include "editor_fixture.h"

namespace {

using namespace notesfix;

constexpr int ROWS_SHOWN = 4;

struct place {
  int index, col, line;
};

TEST_F(NotesEditor, WrapRules) {
  struct row {
    const char *name;
    int per_line, extra;
    const char *text;
    std::vector<place> expect;
  };
  const row rows[] = {
      {"a line that fits", 12, 0, "aaaa bbbb", {{0, 0, 0}, {5, 5, 0}, {9, 9, 0}}},
      {"a word that does not fit moves to the next line",
       12,
       0,
       "aaaaa bbbbbbbb",
       {{5, 5, 0}, {6, 0, 1}, {13, 7, 1}, {14, 8, 1}}},
      {"a word longer than a line is moved once, then broken where it no longer fits",
       12,
       0,
       "a bbbbbbbbbbbbbbb",
       {{1, 1, 0}, {2, 0, 1}, {13, 11, 1}, {14, 0, 2}, {17, 3, 2}}},
      {"the word that begins the text is broken, never moved",
       11,
       16,
       "aaaaaaaaaaaa",
       {{0, 0, 0}, {10, 10, 0}, {11, 0, 1}, {12, 1, 1}}},
      {"a blank that does not fit begins the next line",
       12,
       0,
       "aaaaaaaaaaaa bb",
       {{11, 11, 0}, {12, 0, 1}, {13, 1, 1}, {15, 3, 1}}},
      {"a word after a line break moves without the line before it",
       12,
       0,
       "x\nccccccccc dddd",
       {{1, 1, 0}, {2, 0, 1}, {11, 9, 1}, {12, 0, 2}, {16, 4, 2}}},
      {"a trailing line break leaves the end on an empty line",
       12,
       0,
       "ab\ncd\n",
       {{2, 2, 0}, {3, 0, 1}, {5, 2, 1}, {6, 0, 2}}},
  };
  use_mono_font();
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    const mono_box b = mono_box_for(r.per_line, 6, r.extra);
    live_editor e(r.text, b.L, b.T, b.R, b.B);
    ASSERT_TRUE(e.opened);
    ASSERT_EQ(e.s.pos.size(), static_cast<size_t>(e.ar()) + 1) << "one entry a glyph, and the end";
    for (const place &p : r.expect) {
      SCOPED_TRACE(p.index);
      EXPECT_EQ(e.place(p.index).x, e.s.text_area.left + p.col * GW);
      EXPECT_EQ(e.place(p.index).y, e.s.text_area.top + p.line * GH);
    }
  }
}

/*=== incremental re-layout ===*/

std::vector<std::pair<int, int>> places(const position_table &t) {
  std::vector<std::pair<int, int>> v;
  for (const glyph_place &p : t) v.emplace_back(p.x, p.y);
  return v;
}

// What the edit left -- positions and the text area's pixels -- equals a
// fresh layout of the whole text at the same scroll, repainted.
void expect_as_fresh(live_editor &e, const std::string &what) {
  SCOPED_TRACE(what);
  notes_session &s = e.s;
  const auto got = places(s.pos);
  const auto pixels = text_pixels(s);
  const int scroll = s.pos[0].y - s.text_area.top;
  layout_text(s);
  shift_lines(s, scroll);
  ASSERT_EQ(places(s.pos), got);
  repaint_text(s, top_line_start(s, notes_kept.cur));
  EXPECT_TRUE(text_pixels(s) == pixels) << "the text area differs from a full repaint";
}

// A text of words of 1 to 16 letters, Latin and Greek, between blanks,
// double blanks and line breaks.
std::string random_text(std::mt19937 &rng, int words) {
  static const char *const letters[] = {"a", "m", "w", "i", "W", "M", "α", "ω", "ϊ", "ΐ", "Ψ", "ς", ".", "7"};
  std::string t;
  for (int w = 0; w < words; w++) {
    const int n = 1 + static_cast<int>(rng() % 16);
    for (int k = 0; k < n; k++) t += letters[rng() % (sizeof letters / sizeof *letters)];
    const unsigned sep = rng() % 20;
    t += sep < 15 ? " " : sep < 17 ? "  " : sep < 19 ? "\n" : "\n\n";
  }
  return t;
}

// Puts the cursor on index i with its line at the given row of the view.
void cursor_on(live_editor &e, int i, int row) {
  notes_session &s = e.s;
  line_to_top(s, i);
  shift_lines(s, std::min(row * s.line_hei, s.text_area.top - s.pos[0].y));
  notes_kept.cur = static_cast<uint16_t>(i);
  repaint_text(s, top_line_start(s, i));
}

TEST_F(NotesEditor, RelayoutOfAnEditEqualsAFreshLayout) {
  std::mt19937 rng(20240521);
  live_editor e(random_text(rng, 700), NL, NT, NR, NB, 8000);
  ASSERT_TRUE(e.opened);
  const int rows = e.s.vis_lines;
  for (int step = 0; step < 120; step++) {
    const int i = static_cast<int>(rng() % (e.ar() + 1));
    // Near the top, in the middle and on the bottom line of the view, so
    // that edits scroll both ways.
    const int row = step % 3 == 0 ? 0 : step % 3 == 1 ? rows / 2 : rows - 1;
    cursor_on(e, i, row);
    const unsigned what = rng() % 6;
    notes_kept.ins = what == 1 ? 1 : 0;
    if (what <= 1) {
      static const SDL_Keycode keys[] = {'a', 'w', ' ', 'm', '.', 'q'};
      e.key(keys[rng() % 6]);
      expect_as_fresh(e, text_printf("step %d: a glyph typed at %d (%s)", step, i, what ? "overwrite" : "insert"));
    } else if (what <= 3) {
      e.key(SDLK_RETURN);
      expect_as_fresh(e, text_printf("step %d: Enter at %d (%s)", step, i, what == 3 ? "overwrite" : "insert"));
    } else if (i < e.ar()) {
      // One glyph out, as the deletion keys take it: the layout runs again
      // from the removed glyph's place.
      const glyph_place p = e.s.pos[i];
      memmove(e.buf.data() + i, e.buf.data() + i + 1, static_cast<size_t>(e.ar() - i));
      notes_kept.ar--;
      relayout_from(e.s, i, p);
      expect_as_fresh(e, text_printf("step %d: glyph %d deleted", step, i));
    }
  }
}

// The word that begins a line moves back up when a blank typed into it
// lets its first part fit the line above; the re-layout starts on that line.
TEST_F(NotesEditor, ABlankTypedIntoAMovedWordLetsItsStartMoveUp) {
  use_mono_font();
  const mono_box b = mono_box_for(12, 4);
  live_editor e("aaaaaa bbbbbbbb", b.L, b.T, b.R, b.B);   // the b's do not fit after the a's
  ASSERT_EQ(e.line_of(7), 1);
  notes_kept.cur = 10;   // bbb|bbbbb
  e.s.cur_x = e.place(10).x, e.s.cur_y = e.place(10).y;
  e.key(' ');
  EXPECT_EQ(e.text(), "aaaaaa bbb bbbbb");
  EXPECT_EQ(e.line_of(7), 0) << "bbb now fits after the a's";
  EXPECT_EQ(e.line_of(11), 1);
  EXPECT_EQ(e.cur(), 11);
  expect_as_fresh(e, "the blank typed");

  // Enter in a moved word: its first part fits above and goes there.
  notes_reset_for_tests();
  live_editor f("aaaaaa bbbbbbbb", b.L, b.T, b.R, b.B);
  notes_kept.cur = 10;
  f.s.cur_x = f.place(10).x, f.s.cur_y = f.place(10).y;
  f.key(SDLK_RETURN);
  EXPECT_EQ(f.line_of(7), 0);
  EXPECT_EQ(f.line_of(11), 1);
  expect_as_fresh(f, "Enter in the word");
}

// The full re-layout after a change of the whole text (a block removed or
// text pasted, by other keys and the menu): the anchor line on top, then
// scrolled to the cursor, repainted; the anchors are used up.
TEST_F(NotesEditor, AFullRelayoutKeepsItsAnchorLineOnTop) {
  struct row {
    const char *name;
    int pre_cur_line, keep_top_line, cursor_line;
    int top_line;
  };
  const row rows[] = {
      {"the block's anchor", 6, 0, 7, 6},
      {"the anchor before keep_top", 6, 9, 7, 6},
      {"keep_top without a block anchor", 0, 9, 10, 9},
      {"no anchor: the text's start", 0, 0, 2, 0},
      {"the cursor below the view is scrolled to", 6, 0, 14, 11},
      {"the cursor above the view is scrolled to", 6, 0, 3, 3},
  };
  use_mono_font();
  mono_box b = mono_box_for(12, ROWS_SHOWN);
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    live_editor e(numbered_lines(20), b.L, b.T, b.R, b.B);
    // The whole text changes: its first line goes.
    const int gone = numbered_line_start(1);
    memmove(e.buf.data(), e.buf.data() + gone, static_cast<size_t>(e.ar() - gone) + 1);
    notes_kept.ar = static_cast<uint16_t>(e.ar() - gone);
    auto line = [&](int k) { return numbered_line_start(k + 1) - gone; };   // line k of the new text
    notes_kept.pre_cur = static_cast<uint16_t>(r.pre_cur_line ? line(r.pre_cur_line) + 1 : 0);
    e.s.keep_top = static_cast<uint16_t>(r.keep_top_line ? line(r.keep_top_line) + 2 : 0);
    notes_kept.cur = static_cast<uint16_t>(line(r.cursor_line));
    full_relayout(e.s);
    EXPECT_EQ(e.top_line(), line(r.top_line));
    EXPECT_TRUE(line_visible(e.s, e.s.cur_y));
    EXPECT_EQ(e.s.cur_y, e.place(e.cur()).y);
    EXPECT_EQ(notes_kept.pre_cur, 0);
    EXPECT_EQ(e.s.keep_top, 0);
    expect_as_fresh(e, "after the full re-layout");
  }
}

}   // namespace
