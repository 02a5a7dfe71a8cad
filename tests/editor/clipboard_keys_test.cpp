// Ctrl+C and Ctrl+V of the notes editor: a block copied as UTF-8 and pasted
// back (Greek with accents, line breaks, a block reaching the end position),
// what a paste makes of carriage returns and of letters the glyphs lack, the
// room a paste has, a paste over a block and in overwrite mode, the view a
// paste keeps, and when an undo state is written.
#include "editor_fixture.h"

namespace {

using namespace notesfix;

// The cases send Ctrl+C and Ctrl+V as key events to a live_editor and then check its text, cursor,
// block, colours and undo files. SDL's clipboard carries the text between a copy and a paste;
// clipboard() reads it into a string, taking null as empty, and frees SDL's buffer. The marked
// block and the overwrite flag live in the global notes_kept, which outlasts an editor, so the
// table loops reset it before they build the next one. A block has to be marked before the copy or
// paste that is to use it.
std::string clipboard() {
  char *t = SDL_GetClipboardText();
  std::string s = t ? t : "";
  SDL_free(t);
  return s;
}

class ClipboardKeys : public NotesEditor {
 protected:
  // "unchanged" is a sentinel: a copy that does nothing leaves it on the clipboard. The US layout
  // makes the key c type a Latin c when it is not taken as a copy.
  void SetUp() override {
    NotesEditor::SetUp();
    langex = langex_us;
    SDL_SetClipboardText("unchanged");
  }
  // Both ends are inclusive glyph indexes: 1 and 2 in "abcdef" mark "bc". last may also be the end
  // position, one past the last glyph.
  static void mark(live_editor &e, int first, int last) {
    notes_kept.vam = {1, static_cast<uint16_t>(first), static_cast<uint16_t>(last)};
    mark_block(e.s);
  }
  // Copy uses the right Ctrl with NumLock on and paste the left Ctrl, so the cases cover both keys
  // and a lock bit that must not matter.
  static void copy(live_editor &e) { e.key('c', KMOD_RCTRL | KMOD_NUM); }
  static void paste(live_editor &e) { e.key('v', KMOD_LCTRL); }
  settings_home home;
};

TEST_F(ClipboardKeys, ABlockCopiedAndPastedBackIsTheSameText) {
  struct row {
    const char *name;
    const char *text;
    int first, last;
    const char *copied;
  };
  // Indexes count glyphs, not UTF-8 bytes: the Greek row has 16 glyphs, hence 0 to 15. A line
  // break takes one index too, so 1 to 4 in "ab\ncd\nef" is b, the break, c and d.
  const row rows[] = {
      {"Greek with accents and both marks", "Καλημέρα ΐΰ ώρα!", 0, 15, "Καλημέρα ΐΰ ώρα!"},
      {"a line break is a byte 10", "ab\ncd\nef", 1, 4, "b\ncd"},
      {"a block up to the end position copies its glyphs only", "abc", 1, 3, "bc"},
      {"digits and signs", "x = (1+2)*3; ok?", 0, 15, "x = (1+2)*3; ok?"},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    live_editor e(r.text, NL, NT, NR, NB);
    mark(e, r.first, r.last);
    const auto text_before = e.text();
    // The cap at ar() matters for the block that reaches the end position: last + 1 is 4 there but
    // the text has 3 glyphs, and the end mark is not part of the copy.
    const std::vector<int> block(e.buf.begin() + r.first, e.buf.begin() + std::min(r.last + 1, e.ar()));
    copy(e);
    EXPECT_EQ(clipboard(), r.copied);
    EXPECT_EQ(e.text(), text_before) << "a copy changes nothing";
    EXPECT_EQ(notes_kept.vam.flag, 1) << "the block stays marked";
    EXPECT_EQ(e.behind(r.first), rgb(e.s.copied_colour)) << "in the copied block's colour";

    // The first editor's block is still marked in notes_kept. Without this reset the paste below
    // would count as a paste over a block.
    notes_reset_for_tests();
    live_editor into("", NL, NT, NR, NB);
    paste(into);
    EXPECT_EQ(into.text(), r.copied);
    EXPECT_EQ(into.cur(), 0) << "the cursor stays before the pasted text";
    // Compares the glyph codes as well, since equal UTF-8 text alone does not show that the same
    // codes came back.
    EXPECT_EQ(codes_of(into.buf.data()), block);
  }
}

TEST_F(ClipboardKeys, CopyNeedsABlockAndCtrlAlone) {
  live_editor e("abcdef", NL, NT, NR, NB);
  copy(e);
  EXPECT_EQ(clipboard(), "unchanged") << "no block, no copy";
  mark(e, 1, 2);
  e.key(SDLK_LCTRL, KMOD_LCTRL);   // Ctrl pressed first keeps the block
  copy(e);
  EXPECT_EQ(clipboard(), "bc");
  // No memory for the UTF-8 text: a console line, nothing copied.
  mark(e, 3, 4);
  // The block was moved to 3 and 4 first, so a copy that went through would read "de" and not the
  // earlier "bc".
  block_alloc_fail_at = 1;
  testing::internal::CaptureStderr();
  copy(e);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Out of Memory ");
  EXPECT_EQ(clipboard(), "bc");
  EXPECT_EQ(e.behind(3), rgb(SL)) << "still in the block's own colour";
  e.key('c', KMOD_LCTRL | KMOD_LSHIFT);   // not the copy key: types c and drops the block
  // The letter goes in at the cursor, still at index 0; the marked "de" is not replaced.
  EXPECT_EQ(e.text(), "cabcdef");
  EXPECT_EQ(notes_kept.vam.flag, 0);
}

TEST_F(ClipboardKeys, WhatAPasteMakesOfTheClipboardsBytes) {
  struct row {
    const char *name;
    const char *clip;
    const char *typed;   // what the glyphs read back as
  };
  // Each byte that fits no glyph becomes one space, so the six bytes of "caf\xC3\xA9!" give six
  // glyphs. The three-byte literal is split before its b because a hex escape would take that b as
  // another digit.
  const row rows[] = {
      {"Windows line ends: a space before each line break", "ab\r\ncd", "ab \ncd"},
      {"a letter the glyphs lack: a space per byte", "caf\xC3\xA9!", "caf  !"},
      {"a three-byte character: three spaces",
       "a\xE2\x82\xAC"
       "b",
       "a   b"},
      {"a tab", "a\tb", "a b"},
      {"Greek capitals and final sigma", "ΣΟΦΟΣ σοφός", "ΣΟΦΟΣ σοφός"},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    live_editor e("", NL, NT, NR, NB);
    SDL_SetClipboardText(r.clip);
    paste(e);
    EXPECT_EQ(e.text(), r.typed);
  }
}

TEST_F(ClipboardKeys, APasteFitsTheRoomLeft) {
  struct row {
    const char *name;
    const char *text;
    int cursor;
    bool overwrite;
    // -1 stands for no block. The rows are filled by position, so they spell it out to reach the
    // fields behind it.
    int first = -1, last = -1;   // a marked block
    const char *clip;
    const char *after;
    int cursor_after;
  };
  // The capacity is 10 glyphs. Inserting has 10 less the text length: 8 glyphs leave room for XY
  // of XYZ. Overwriting has 10 less the cursor: from 6 it takes VWXY of VWXYZ. Over a block the
  // paste starts at the block's first glyph, wherever the cursor was, and gains the block's
  // length: 2 to 4 in a full text makes room for XYZ of XYZW.
  const row rows[] = {
      {"insert: the text after the cursor follows", "abcdef", 2, false, -1, -1, "XY", "abXYcdef", 2},
      {"insert with room for two of three", "abcdefgh", 2, false, -1, -1, "XYZ", "abXYcdefgh", 2},
      {"insert at the end up to the capacity", "abcdefgh", 8, false, -1, -1, "XYZ", "abcdefghXY", 8},
      {"overwrite inside", "abcdef", 2, true, -1, -1, "XY", "abXYef", 2},
      {"overwrite past the end extends the text", "abcdef", 5, true, -1, -1, "XYZ", "abcdeXYZ", 5},
      {"overwrite up to the capacity", "abcdef", 7 - 1, true, -1, -1, "VWXYZ", "abcdefVWXY", 6},
      {"over a block", "abcdef", 0, false, 1, 3, "XY", "aXYef", 1},
      {"over a block in a full text: the block's room", "abcdefghij", 0, false, 2, 4, "XYZW", "abXYZfghij", 2},
  };
  constexpr int ROOM = 10;
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    live_editor e(r.text, NL, NT, NR, NB, ROOM);
    e.cursor_at(r.cursor);
    // ins is 1 for overwrite mode and 0 for insert mode, the reverse of what the name suggests.
    notes_kept.ins = r.overwrite ? 1 : 0;
    if (r.first >= 0) mark(e, r.first, r.last);
    SDL_SetClipboardText(r.clip);
    paste(e);
    EXPECT_EQ(e.text(), r.after);
    EXPECT_EQ(e.cur(), r.cursor_after);
    EXPECT_EQ(notes_kept.vam.flag, 0);
    EXPECT_TRUE(same_as_repaint(e.s));
  }
}

TEST_F(ClipboardKeys, AFullTextTakesAPasteOnlyOverABlock) {
  SDL_SetClipboardText("XY");
  live_editor e("abcdefghij", NL, NT, NR, NB, 10);
  e.cursor_at(3);
  paste(e);
  EXPECT_EQ(e.text(), "abcdefghij");
  EXPECT_TRUE(home.undo_numbers().empty()) << "nothing happened, nothing recorded";
  // A block of one glyph in a full text frees one place, so only the X of "XY" goes in.
  mark(e, 3, 3);
  paste(e);
  EXPECT_EQ(e.text(), "abcXefghij") << "the block's room and no more";
  // Number 1 also shows that the refused paste before it used up no undo number.
  EXPECT_EQ(home.undo_numbers(), std::vector<int>{1});
}

TEST_F(ClipboardKeys, APasteRecordsTheTextBeforeItUnlessItWasEmpty) {
  SDL_SetClipboardText("xyz");
  live_editor e("", NL, NT, NR, NB);
  paste(e);
  EXPECT_TRUE(home.undo_numbers().empty()) << "an empty text is never recorded";
  paste(e);
  EXPECT_EQ(e.text(), "xyzxyz");
  ASSERT_EQ(home.undo_numbers(), std::vector<int>{1});
  // The 3 is the length of "xyz", the text before the second paste; the six glyphs after it would
  // make the file longer.
  EXPECT_EQ(file_bytes(home.undo(1)).size(), 3u + 550);
  SDL_SetClipboardText("");
  paste(e);
  EXPECT_EQ(e.text(), "xyzxyz") << "an empty clipboard pastes nothing";
}

TEST_F(ClipboardKeys, APasteKeepsTheTopLine) {
  use_mono_font();
  const mono_box b = mono_box_for(12, 4);
  const int l10 = numbered_line_start(10), l11 = numbered_line_start(11);
  live_editor e(numbered_lines(30), b.L, b.T, b.R, b.B, 1000, static_cast<uint16_t>(l10));
  e.cursor_at(l11 + 2);
  // Gives the paste search hits to drop: one zeroed byte per glyph and one for the end position.
  inp_mem_ghost = static_cast<unsigned char *>(calloc(static_cast<size_t>(e.ar()) + 1, 1));
  SDL_SetClipboardText("new\nlines\n");
  paste(e);
  EXPECT_EQ(e.top_line(), l10);
  EXPECT_EQ(e.cur(), l11 + 2);
  EXPECT_EQ(inp_mem_ghost, nullptr) << "the search hits are dropped";
  EXPECT_TRUE(same_as_repaint(e.s));
  // Pasted on the view's last line, the cursor stays in view.
  const int l13 = numbered_line_start(13);
  e.cursor_at(l13 + 1);
  SDL_SetClipboardText("many\nmore\nlines\n");
  paste(e);
  EXPECT_EQ(e.cur(), l13 + 1);
  // The three pasted line breaks land behind the cursor, so they push down the text after it but
  // not the cursor's own line.
  EXPECT_TRUE(line_visible(e.s, e.s.cur_y));
}

}   // namespace
