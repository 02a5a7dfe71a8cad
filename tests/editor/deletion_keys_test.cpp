// Backspace and Delete of the notes editor: one glyph taken out and the
// text laid out again from the edit (the places and the pixels equal a fresh
// layout and a full repaint), Backspace at the end that never re-wraps, the
// view's edges, search hits, and a marked block -- up to the end position
// too -- removed after one undo state with its top line kept on top.
#include "editor_fixture.h"

namespace {

using namespace notesfix;

// The places a fresh layout of the whole text gives, at the same scroll.
position_table fresh_layout(notes_session &s) {
  const position_table kept = s.pos;
  const int scroll = kept[0].y - s.text_area.top;
  layout_text(s);
  shift_lines(s, scroll);
  position_table fresh = s.pos;
  s.pos = kept;
  return fresh;
}

bool same_places(const position_table &a, const position_table &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

class DeletionKeys : public NotesEditor {
 protected:
  void SetUp() override {
    NotesEditor::SetUp();
    use_mono_font();
    langex = langex_us;
  }
  settings_home home;
};

TEST_F(DeletionKeys, OneGlyph) {
  struct row {
    const char *name;
    const char *text;
    int cursor;
    SDL_Keycode key;
    const char *after;
    int cursor_after;
  };
  const row rows[] = {
      {"Backspace at the start does nothing", "abc", 0, SDLK_BACKSPACE, "abc", 0},
      {"Backspace at the end", "abc", 3, SDLK_BACKSPACE, "ab", 2},
      {"Backspace inside", "abc", 2, SDLK_BACKSPACE, "ac", 1},
      {"Backspace after the first glyph", "abc", 1, SDLK_BACKSPACE, "bc", 0},
      {"Backspace joins two lines", "ab\ncd", 3, SDLK_BACKSPACE, "abcd", 2},
      {"Backspace of a line break that ends the text", "ab\n", 3, SDLK_BACKSPACE, "ab", 2},
      {"Delete at the end does nothing", "abc", 3, SDLK_DELETE, "abc", 3},
      {"Delete inside", "abc", 1, SDLK_DELETE, "ac", 1},
      {"Delete at the start", "abc", 0, SDLK_DELETE, "bc", 0},
      {"Delete of a line break", "ab\ncd", 2, SDLK_DELETE, "abcd", 2},
      // "xxxxxxxx abc" fills the first line of twelve; without the blank
      // the word abcde no longer fits and moves down whole.
      {"Delete joins two words that then move down", "xxxxxxxx abc de", 12, SDLK_DELETE, "xxxxxxxx abcde", 12},
      {"Backspace joins a word to the one that begins the text: split at the line's end", "abcdefghijk lmn\nh", 12,
       SDLK_BACKSPACE, "abcdefghijklmn\nh", 11},
  };
  const mono_box b = mono_box_for(12, 4);
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    live_editor e(r.text, b.L, b.T, b.R, b.B);
    e.cursor_at(r.cursor);
    e.key(r.key);
    EXPECT_EQ(e.text(), r.after);
    EXPECT_EQ(e.cur(), r.cursor_after);
    EXPECT_EQ(e.s.cur_x, e.place(r.cursor_after).x);
    EXPECT_EQ(e.s.cur_y, e.place(r.cursor_after).y);
    EXPECT_TRUE(same_places(e.s.pos, fresh_layout(e.s))) << "the places of a fresh layout";
    EXPECT_TRUE(same_as_repaint(e.s)) << "the pixels of a full repaint";
  }
  EXPECT_TRUE(home.undo_numbers().empty()) << "one glyph writes no undo state";
}

TEST_F(DeletionKeys, BackspaceAtTheEndNeverWrapsAgain) {
  // "aaaaaaaaaa bbbb" in lines of twelve: bbbb moved to the second line.
  // Taken back to "aaaaaaaaaa b", it would fit on the first, but stays.
  const mono_box b = mono_box_for(12, 4);
  live_editor e("aaaaaaaaaa bbbb", b.L, b.T, b.R, b.B);
  ASSERT_EQ(e.line_of(11), 1);
  e.cursor_at(15);
  for (int n = 0; n < 3; n++) e.key(SDLK_BACKSPACE);
  EXPECT_EQ(e.text(), "aaaaaaaaaa b");
  EXPECT_EQ(e.line_of(11), 1);
  EXPECT_EQ(e.place(12).x, e.s.text_area.left + GW) << "the end position where the removed glyph stood";
  EXPECT_EQ(e.s.cur_x, e.place(12).x);
  EXPECT_TRUE(same_as_repaint(e.s)) << "the removed glyphs' cells are cleared";
}

TEST_F(DeletionKeys, BackspaceAtTheViewsTopBringsTheLineAboveIn) {
  const mono_box b = mono_box_for(12, 3);
  // The view shows only the empty last line of a text that ends with a line break.
  {
    live_editor e("a\nb\nc\nd\n", b.L, b.T, b.R, b.B);
    line_to_top(e.s, 8);
    repaint_text(e.s, 8);
    e.cursor_at(8);
    e.key(SDLK_BACKSPACE);
    EXPECT_EQ(e.text(), "a\nb\nc\nd");
    EXPECT_EQ(e.cur(), 7);
    EXPECT_EQ(e.top_line(), 6) << "the line of d comes in on top";
    EXPECT_EQ(e.s.cur_y, e.s.text_area.top);
    EXPECT_TRUE(same_as_repaint(e.s));
  }
  // At the start of the top line: the line above comes in as the top line.
  {
    notes_reset_for_tests();
    const int l2 = numbered_line_start(2), l3 = numbered_line_start(3);
    live_editor e(numbered_lines(8), b.L, b.T, b.R, b.B, 1000, static_cast<uint16_t>(l3));
    ASSERT_EQ(e.top_line(), l3);
    e.cursor_at(l3);
    e.key(SDLK_BACKSPACE);
    EXPECT_EQ(e.cur(), l3 - 1);
    EXPECT_EQ(e.top_line(), l2);
    EXPECT_EQ(e.text().substr(static_cast<size_t>(l2), 12), "cccccdddddd\n") << "two lines joined";
    EXPECT_TRUE(line_visible(e.s, e.s.cur_y));
    EXPECT_TRUE(same_places(e.s.pos, fresh_layout(e.s)));
    EXPECT_TRUE(same_as_repaint(e.s));
  }
}

TEST_F(DeletionKeys, SearchHitsAreDropped) {
  const mono_box b = mono_box_for(12, 3);
  for (SDL_Keycode key : {SDLK_BACKSPACE, SDLK_DELETE}) {
    notes_reset_for_tests();
    live_editor e("abc abc abc", b.L, b.T, b.R, b.B);
    inp_mem_ghost = static_cast<unsigned char *>(calloc(12, 1));
    inp_mem_ghost[4] = inp_mem_ghost[5] = inp_mem_ghost[6] = 1;
    repaint_text(e.s, 0);
    ASSERT_EQ(e.behind(5), rgb(SL.r + 20, SL.g + 20, SL.b + 20));
    e.cursor_at(2);
    e.key(key);
    EXPECT_EQ(inp_mem_ghost, nullptr);
    EXPECT_EQ(e.behind(4), rgb(BK)) << "no hit marks left";
    EXPECT_TRUE(same_as_repaint(e.s));
  }
}

TEST_F(DeletionKeys, AMarkedBlockGoesWholeAfterOneUndoState) {
  struct row {
    const char *name;
    const char *text;
    int first, last;
    const char *after;
  };
  const row rows[] = {
      {"inside", "abcdef", 1, 3, "aef"},
      {"over a line break", "ab\ncd", 1, 3, "ad"},
      {"from the start", "abcdef", 0, 1, "cdef"},
      {"up to the last glyph", "abcdef", 2, 5, "ab"},
      {"up to and with the end position", "abcdef", 2, 6, "ab"},
      {"the whole text with the end position", "abc", 0, 3, ""},
  };
  const mono_box b = mono_box_for(12, 3);
  for (const row &r : rows) {
    for (SDL_Keycode key : {SDLK_BACKSPACE, SDLK_DELETE}) {
      SCOPED_TRACE(std::string(r.name) + (key == SDLK_DELETE ? ", Delete" : ", Backspace"));
      notes_reset_for_tests();
      std::filesystem::remove_all(home.tmp());
      live_editor e(r.text, b.L, b.T, b.R, b.B);
      e.cursor_at(r.first);
      notes_kept.vam = {1, static_cast<uint16_t>(r.first), static_cast<uint16_t>(r.last)};
      mark_block(e.s);
      e.key(key);
      EXPECT_EQ(e.text(), r.after);
      EXPECT_EQ(e.cur(), r.first);
      EXPECT_EQ(notes_kept.vam.flag, 0);
      EXPECT_EQ(notes_kept.pre_cur, 0);
      EXPECT_EQ(home.undo_numbers(), std::vector<int>{1}) << "one undo state";
      EXPECT_EQ(file_bytes(home.undo(1)).size(), strlen(r.text) + 550) << "of the text before";
      EXPECT_TRUE(same_as_repaint(e.s)) << "no highlight left";
    }
  }
}

TEST_F(DeletionKeys, ARemovedBlocksTopLineStaysOnTop) {
  const mono_box b = mono_box_for(12, 4);
  const int l10 = numbered_line_start(10), l11 = numbered_line_start(11);
  live_editor e(numbered_lines(30), b.L, b.T, b.R, b.B, 1000, static_cast<uint16_t>(l10));
  e.cursor_at(l11);
  notes_kept.vam = {1, static_cast<uint16_t>(l11), static_cast<uint16_t>(l11 + 20)};
  notes_kept.pre_cur = static_cast<uint16_t>(l10);   // the top line when it was marked
  inp_mem_ghost = static_cast<unsigned char *>(calloc(static_cast<size_t>(e.ar()) + 1, 1));
  e.key(SDLK_DELETE);
  EXPECT_EQ(e.top_line(), l10);
  EXPECT_EQ(e.cur(), l11);
  EXPECT_EQ(inp_mem_ghost, nullptr);
  EXPECT_TRUE(same_places(e.s.pos, fresh_layout(e.s)));
  EXPECT_TRUE(same_as_repaint(e.s));
}

}   // namespace
