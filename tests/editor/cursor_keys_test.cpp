// The notes editor's cursor keys over the position table: the column rule
// of Up and Down, Home and End, the pages, the one-line scrolls at the
// view's edges against a full repaint, and what the keys do to a block and
// to search hits.
#include "editor_fixture.h"

namespace {

using namespace notesfix;

constexpr int ROWS = 4;   // visible lines of the scrolling cases

TEST_F(NotesEditor, CursorKeysOverThePositionTable) {
  // Lines of 10, 3 and 8 glyphs; a wrapped line; a line of narrow stops
  // whose places lie between the columns of the line above.
  const char *columns = "abcdefghij\nxyz\nklmnopqr";
  const char *wrapped = "aaaaa bbbbbbbb\nccc";
  const char *between = "aaaa\n.a.a";
  struct row {
    const char *name;
    const char *text;
    int from;
    SDL_Keycode key;
    int to;
  };
  const row rows[] = {
      {"Down onto a shorter line: its line break", columns, 5, SDLK_DOWN, 14},
      {"Down keeps the column", columns, 14, SDLK_DOWN, 18},
      {"Up keeps the column", columns, 18, SDLK_UP, 14},
      {"Up from beyond a short line's end: its line break", columns, 20, SDLK_UP, 14},
      {"Up onto a longer line", columns, 13, SDLK_UP, 2},
      {"Up on the first line does nothing", columns, 2, SDLK_UP, 2},
      {"Down on the last line does nothing", columns, 20, SDLK_DOWN, 20},
      {"Down from the line start", columns, 11, SDLK_DOWN, 15},
      {"Up between two places takes the right one", between, 6, SDLK_UP, 1},
      {"Down between two places takes the left one", between, 1, SDLK_DOWN, 6},
      {"Down onto the last line reaches the end position", between, 3, SDLK_DOWN, 9},
      {"End of a wrapped line: before its last glyph", wrapped, 2, SDLK_END, 5},
      {"End of a line with a line break: before it", wrapped, 7, SDLK_END, 14},
      {"End of the last line: the end position", wrapped, 15, SDLK_END, 18},
      {"End at the end does nothing", wrapped, 18, SDLK_END, 18},
      {"Home of a moved word's line", wrapped, 9, SDLK_HOME, 6},
      {"Home from a line break", wrapped, 14, SDLK_HOME, 6},
      {"Home on the first line: index 0", wrapped, 3, SDLK_HOME, 0},
      {"Home of the last line", wrapped, 17, SDLK_HOME, 15},
      {"Left", wrapped, 6, SDLK_LEFT, 5},
      {"Left at index 0 does nothing", wrapped, 0, SDLK_LEFT, 0},
      {"Right onto the next line", wrapped, 5, SDLK_RIGHT, 6},
      {"Right at the end does nothing", wrapped, 18, SDLK_RIGHT, 18},
  };
  use_mono_font();
  const mono_box b = mono_box_for(12, 6);
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    live_editor e(r.text, b.L, b.T, b.R, b.B);
    e.cursor_at(r.from);
    e.key(r.key);
    EXPECT_EQ(e.cur(), r.to);
    EXPECT_EQ(e.s.cur_x, e.place(r.to).x);
    EXPECT_EQ(e.s.cur_y, e.place(r.to).y);
    EXPECT_EQ(e.top_line(), 0) << "nothing scrolls";
  }
}

TEST_F(NotesEditor, KeysAtTheViewsEdgesScrollOneLine) {
  struct row {
    const char *name;
    int top_line;   // the line on top before the key
    int from;   // the cursor
    SDL_Keycode key;
    int to;
    int new_top_line;
  };
  const int l1 = numbered_line_start(1), l2 = numbered_line_start(2), l4 = numbered_line_start(4),
            l5 = numbered_line_start(5);
  const row rows[] = {
      {"Right from the bottom line's last index", 0, l4 - 1, SDLK_RIGHT, l4, 1},
      {"Left from the top line's first glyph", 1, l1, SDLK_LEFT, l1 - 1, 0},
      {"Up from the top line", 2, l2 + 1, SDLK_UP, l1 + 1, 1},
      {"Down from the bottom line", 2, l5 + 2, SDLK_DOWN, numbered_line_start(6) + 2, 3},
      {"Down from the bottom line onto a shorter line's break", 6, numbered_line_start(9) + 8, SDLK_DOWN,
       numbered_line_start(11) - 1, 7},
  };
  use_mono_font();
  mono_box b = mono_box_for(12, ROWS);
  b.B += GH / 2;   // part of a line shows below the last whole one, and stays blank
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    live_editor e(numbered_lines(12), b.L, b.T, b.R, b.B, 1000, static_cast<uint16_t>(numbered_line_start(r.top_line)));
    ASSERT_EQ(e.s.vis_lines, ROWS);
    ASSERT_EQ(e.top_line(), numbered_line_start(r.top_line));
    e.cursor_at(r.from);
    e.key(r.key);
    EXPECT_EQ(e.cur(), r.to);
    EXPECT_EQ(e.top_line(), numbered_line_start(r.new_top_line));
    EXPECT_EQ(e.s.cur_y, e.place(r.to).y);
    EXPECT_TRUE(line_visible(e.s, e.s.cur_y));
    EXPECT_TRUE(same_as_repaint(e.s)) << "the scrolled view differs from a full repaint";
  }
}

TEST_F(NotesEditor, PagesMoveWholeViews) {
  use_mono_font();
  const mono_box b = mono_box_for(12, ROWS);
  live_editor e(numbered_lines(30), b.L, b.T, b.R, b.B);
  const int ar = e.ar();
  e.cursor_at(2);
  struct step {
    SDL_Keycode key;
    int cur, top_line;
  };
  const step steps[] = {
      {SDLK_PAGEDOWN, numbered_line_start(4), 4},   // the line below the view on top
      {SDLK_PAGEDOWN, numbered_line_start(8), 8},
      {SDLK_PAGEUP, numbered_line_start(4), 4},
      {SDLK_UP, numbered_line_start(3), 3},
      {SDLK_PAGEUP, 0, 0},   // fewer lines above than a page: to the start
      {SDLK_PAGEUP, 0, 0},
  };
  for (const step &st : steps) {
    e.key(st.key);
    EXPECT_EQ(e.cur(), st.cur);
    EXPECT_EQ(e.top_line(), numbered_line_start(st.top_line));
    EXPECT_EQ(e.s.cur_y, e.s.text_area.top);
  }
  // The start in view: PageUp goes to index 0 without scrolling.
  e.cursor_at(numbered_line_start(2) + 1);
  e.key(SDLK_PAGEUP);
  EXPECT_EQ(e.cur(), 0);
  // The end in view: PageDown goes to the end without scrolling.
  line_to_top(e.s, numbered_line_start(28));
  repaint_text(e.s, numbered_line_start(28));
  e.cursor_at(numbered_line_start(28));
  e.key(SDLK_PAGEDOWN);
  EXPECT_EQ(e.cur(), ar);
  EXPECT_EQ(e.top_line(), numbered_line_start(28));
  e.key(SDLK_PAGEDOWN);
  EXPECT_EQ(e.cur(), ar);
}

TEST_F(NotesEditor, PagesKeepABlockAndHitsAndArrowsDropThem) {
  use_mono_font();
  const mono_box b = mono_box_for(12, ROWS);
  live_editor e(numbered_lines(30), b.L, b.T, b.R, b.B);
  const int block = numbered_line_start(5) + 1, hit = numbered_line_start(6) + 2;
  notes_kept.vam = {1, static_cast<uint16_t>(block), static_cast<uint16_t>(block + 1)};
  notes_kept.pre_cur = 5;
  inp_mem_ghost = static_cast<unsigned char *>(calloc(static_cast<size_t>(e.ar()) + 1, 1));
  inp_mem_ghost[hit] = 1;
  e.cursor_at(1);
  e.key(SDLK_PAGEDOWN);
  ASSERT_EQ(e.top_line(), numbered_line_start(4));
  EXPECT_EQ(notes_kept.vam.flag, 1);
  EXPECT_NE(inp_mem_ghost, nullptr);
  EXPECT_EQ(e.behind(block), rgb(SL)) << "the block drawn at its new place";
  EXPECT_EQ(e.behind(hit), rgb(SL.r + 20, SL.g + 20, SL.b + 20)) << "the hit drawn at its new place";
  EXPECT_EQ(e.behind(hit + 1), rgb(BK));

  e.key(SDLK_DOWN);
  EXPECT_EQ(notes_kept.vam.flag, 0);
  EXPECT_EQ(notes_kept.pre_cur, 0);
  EXPECT_EQ(notes_kept.vam.first, block) << "the block's ends stay";
  EXPECT_EQ(inp_mem_ghost, nullptr);
  EXPECT_EQ(e.behind(block), rgb(BK));
  EXPECT_EQ(e.behind(hit), rgb(BK));
}

TEST_F(NotesEditor, AOneLineScrollWithoutMemoryLeavesTheView) {
  use_mono_font();
  const mono_box b = mono_box_for(12, ROWS);
  const int l2 = numbered_line_start(2);
  live_editor e(numbered_lines(12), b.L, b.T, b.R, b.B, 1000, static_cast<uint16_t>(l2));
  const auto before = text_pixels(e.s);
  struct row {
    int from;
    SDL_Keycode key;
    int to;   // Up and Down stay; Left and Right have moved
  };
  const row rows[] = {
      {l2 + 1, SDLK_UP, l2 + 1},
      {numbered_line_start(5) + 1, SDLK_DOWN, numbered_line_start(5) + 1},
      {l2, SDLK_LEFT, l2 - 1},
      {numbered_line_start(6) - 1, SDLK_RIGHT, numbered_line_start(6)},
  };
  for (const row &r : rows) {
    e.cursor_at(r.from);
    block_alloc_fail_at = 1;
    testing::internal::CaptureStderr();
    e.key(r.key);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Memory not Enough ");
    EXPECT_EQ(e.cur(), r.to);
    EXPECT_EQ(top_line_start(e.s, l2), l2) << "the view stays";
    EXPECT_TRUE(text_pixels(e.s) == before);
  }
}

}   // namespace
