// The notes editor's mouse: hovered looks and tooltips (one at a time), the
// pointer shape by place, the wheel, the scroll bar's presses and thumb
// drag, a press in the text, the drag selection through every row of its
// state table, and the double click on a paragraph.
#include "editor_fixture.h"
#include "toolkit/tooltips.h"

namespace {

using namespace notesfix;

SDL_MouseButtonEvent button(int x, int y, int clicks = 1) {
  return th::button_event(x, y, true, SDL_BUTTON_LEFT, clicks).button;
}

// The middle of glyph i's cell.
struct point {
  int x, y;
};
point on(const live_editor &e, int i) { return {e.place(i).x + GW / 2 - 3, e.place(i).y + GH / 2}; }

class NotesMouse : public NotesEditor {
 protected:
  void SetUp() override {
    NotesEditor::SetUp();
    langex = langex_us;
  }
  void TearDown() override {
    hide_help(hdhlpxt, hdhlpyt);
    NotesEditor::TearDown();
  }
};

/*=== hover ===*/

uint32_t inverted(uint32_t p) { return ~p & 0xFFFFFF; }

// A pixel of an icon drawn in its hovered (inverted) or normal look.
struct icon_pixel {
  int x, y;
  uint32_t normal;
};
icon_pixel opaque_pixel(const uint32_t *icon, int at_x, int at_y) {
  for (int r = 0; r < static_cast<int>(icon[1]); r++)
    for (int c = 0; c < static_cast<int>(icon[0]); c++) {
      const uint32_t p = icon[2 + r * icon[0] + c];
      if (p >> 24 > 128) return {at_x + c, at_y + r, p & 0xFFFFFF};
    }
  return {at_x, at_y, 0};
}

TEST_F(NotesMouse, OneControlAtATimeShowsItsHoveredLookAndTooltip) {
  live_editor e("notes", NL, NT, NR, NB);
  notes_session &s = e.s;
  const int L = s.L, T = s.T, R = s.R, B = s.B, tx = s.toolbar_x, ty = s.toolbar_y;
  struct row {
    const char *name;
    editor_control id;
    int x, y;
    int tip_y;
  };
  const row rows[] = {
      {"move icon", editor_control::move, L + 9, T + 10, T + 31},
      {"statistics icon", editor_control::stats, R - 9, T + 10, T + 31},
      {"search icon", editor_control::search, R - 28, T + 10, T + 31},
      {"font icon", editor_control::font, R - 46, T + 10, T + 31},
      {"web-link icon", editor_control::link, L + 28, T + 10, T + 31},
      {"close slot", editor_control::close, tx + 157, B + 18, B + 36},
      {"resize slot", editor_control::resize, tx + 200, B + 18, B + 36},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_motion(s, r.x, r.y);
    EXPECT_EQ(s.hovered, r.id);
    EXPECT_NE(mem_small, nullptr) << "its tooltip";
    EXPECT_EQ(s.tip_y, r.tip_y);
    EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND);
    const auto screen = th::snapshot();
    notes_motion(s, r.x + 1, r.y);
    EXPECT_TRUE(th::snapshot() == screen) << "further motion over it draws nothing";
  }

  // The move icon inverted; straight onto the web-link icon: the move icon
  // back, the link inverted, the tooltip moved.
  const icon_pixel hand = opaque_pixel(s.move_icon.get(), L + 1, T + 1);
  const icon_pixel link = opaque_pixel(s.link_icon.get(), L + 19, T + 1);
  notes_motion(s, L + 9, T + 10);
  EXPECT_EQ(at(hand.x, hand.y), inverted(hand.normal));
  EXPECT_EQ(s.tip_x, L + 1);
  notes_motion(s, L + 28, T + 10);
  EXPECT_EQ(at(hand.x, hand.y), hand.normal);
  EXPECT_EQ(at(link.x, link.y), inverted(link.normal));
  EXPECT_EQ(s.tip_x, L + 20);

  // The close slot tinted greener and bluer, and back.
  const uint32_t *img = s.toolbar_image.get();
  const uint32_t p = img[2 + 10 * img[0] + 150];
  const uint32_t plain = at(tx + 150, ty + 10);
  notes_motion(s, tx + 157, B + 18);
  EXPECT_EQ(at(link.x, link.y), link.normal);
  EXPECT_EQ(at(tx + 150, ty + 10),
            rgb((p >> 16) & 255, std::min<int>(((p >> 8) & 255) + 20, 255), std::min<int>((p & 255) + 60, 255)));
  notes_motion(s, L + 200, T + 100);   // the text
  EXPECT_EQ(s.hovered, editor_control::none);
  EXPECT_EQ(mem_small, nullptr);
  EXPECT_EQ(at(tx + 150, ty + 10), plain);
}

TEST_F(NotesMouse, ThePointerShowsWhatAPressWouldDo) {
  use_mono_font();
  const mono_box b = mono_box_for(12, 3);
  live_editor e(numbered_lines(10), b.L, b.T, b.R, b.B);
  notes_session &s = e.s;
  ASSERT_TRUE(s.scroll_shown);
  struct row {
    const char *name;
    int language;
    int x, y;
    int cursor;
  };
  const row rows[] = {
      {"the text", 1, s.L + 50, s.T + 30, CURSOR_IBEAM},
      {"the scroll bar", 1, s.R + 7, s.T + 30, CURSOR_HAND},
      {"the layout flag", 1, s.toolbar_x + 20, s.B + 18, CURSOR_HAND},
      {"the layout flag under English, which does not switch", 0, s.toolbar_x + 20, s.B + 18, CURSOR_ARROW},
      {"the frame", 1, s.L, s.T + 30, CURSOR_ARROW},
      {"the title bar", 1, s.L + 100, s.T + 10, CURSOR_ARROW},
      {"the CapsLock lamp", 1, s.toolbar_x + 65, s.B + 18, CURSOR_ARROW},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    keyb_gr = r.language;
    bgi_set_cursor(CURSOR_CROSSHAIR);
    notes_motion(s, r.x, r.y);
    EXPECT_EQ(bgi_current_cursor(), r.cursor);
  }
}

/*=== wheel ===*/

TEST_F(NotesMouse, TheWheelScrollsThreeLinesAtMost) {
  use_mono_font();
  struct row {
    const char *name;
    int lines;   // visible lines
    int top_line;   // on top before
    int cursor;
    int dy;
    int cursor_after;
    int top_after;
  };
  const int ar = numbered_line_start(12);   // the text ends with line 11's line break
  const row rows[] = {
      {"down three lines", 4, 0, 5, -1, numbered_line_start(3), 3},
      {"up three lines", 4, 6, numbered_line_start(6) + 1, 1, numbered_line_start(3), 3},
      {"up with two lines above: two", 4, 2, numbered_line_start(2), 1, 0, 0},
      {"up with the first line on top: to index 0", 4, 0, 9, 1, 0, 0},
      {"down with the end in view: to the end", 4, 9, numbered_line_start(9), -3, ar, 9},
      {"a view of two lines scrolls two", 2, 0, 0, -1, numbered_line_start(2), 2},
      {"no amount, no change", 4, 2, numbered_line_start(2) + 1, 0, numbered_line_start(2) + 1, 2},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    const mono_box b = mono_box_for(12, r.lines);
    live_editor e(numbered_lines(12), b.L, b.T, b.R, b.B, 1000, static_cast<uint16_t>(numbered_line_start(r.top_line)));
    ASSERT_EQ(e.ar(), ar);
    e.cursor_at(r.cursor);
    notes_wheel(e.s, r.dy);
    EXPECT_EQ(e.cur(), r.cursor_after);
    EXPECT_EQ(top_line_start(e.s, e.cur()), numbered_line_start(r.top_after));
    EXPECT_EQ(e.s.cur_x, e.place(e.cur()).x);
    EXPECT_EQ(e.s.cur_y, e.place(e.cur()).y);
    EXPECT_TRUE(same_as_repaint(e.s));
  }
}

/*=== scroll bar ===*/

TEST_F(NotesMouse, TheScrollBarPagesAndItsThumbDrags) {
  use_mono_font();
  const mono_box b = mono_box_for(12, 4);
  const int l8 = numbered_line_start(8);
  live_editor e(numbered_lines(40), b.L, b.T, b.R, b.B, 1000, static_cast<uint16_t>(l8));
  notes_session &s = e.s;
  e.cursor_at(l8 + 1);
  const int bar_x = s.R + 7;
  // Above the thumb: a page back; below it: a page on.
  notes_left_press(s, button(bar_x, s.thumb_top - 1));
  EXPECT_EQ(e.top_line(), numbered_line_start(4));
  notes_left_press(s, button(bar_x, s.thumb_bottom + 1));
  EXPECT_EQ(e.top_line(), l8);
  EXPECT_EQ(e.cur(), l8);

  // The thumb dragged down by d pixels moves the view by
  // (total height / line height) * d / track lines.
  const int grip = s.thumb_top + (s.thumb_bottom - s.thumb_top + 1) / 2;
  const int track = s.text_area.bottom - s.text_area.top - 1;
  const int d = 12;
  const int lines = s.scroll_total / GH * d / track;
  ASSERT_GT(lines, 0);
  th::Events drag;
  drag.burst([&](th::Events &q) { q.move(bar_x, grip + 3, SDL_BUTTON_LMASK).move(bar_x, grip + d, SDL_BUTTON_LMASK); })
      .check([&] {
        EXPECT_EQ(e.top_line(), numbered_line_start(8 + lines)) << "only the newest of the motions counts";
        EXPECT_EQ(e.cur(), e.top_line());
      })
      .release(bar_x, grip + d);
  th::run_modal(drag, [&] { return notes_left_press(s, button(bar_x, grip)); });
  EXPECT_EQ(s.cur_x, e.place(e.cur()).x);
  EXPECT_TRUE(same_as_repaint(s));

  // Dragged upward with the first line on top: the cursor goes to index 0.
  line_to_top(s, 0);
  repaint_text(s, 0);
  e.cursor_at(numbered_line_start(2));
  th::Events up;
  up.move(bar_x, s.text_area.top, SDL_BUTTON_LMASK).release(bar_x, s.text_area.top);
  th::run_modal(up, [&] { return notes_left_press(s, button(bar_x, s.thumb_top + 1)); });
  EXPECT_EQ(e.cur(), 0);
  EXPECT_EQ(e.top_line(), 0);
}

/*=== text ===*/

TEST_F(NotesMouse, APressInTheTextPlacesTheCursor) {
  use_mono_font();
  // Lines: "abc" with its break, a wrapped "defghijklm nop", the last "qr".
  const char *text = "abc\ndefghijklm nopqrstuv\nqr";
  struct row {
    const char *name;
    int x_glyph;   // pressed at this glyph's column (-1: far right)
    int line;
    int cursor;
  };
  const row rows[] = {
      {"on a glyph", 1, 0, 1},
      {"right of a line's last glyph: before its line break", -1, 0, 3},
      {"right of a wrapped line: before its last glyph", -1, 1, 14},
      {"right of the text's last glyph: the end position", -1, 3, 27},
      {"below the text: its last line", 0, 5, 25},
  };
  mono_box b = mono_box_for(12, 6);
  b.B += GH / 2;   // part of a seventh line shows
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    live_editor e(text, b.L, b.T, b.R, b.B);
    ASSERT_EQ(e.line_of(15), 2) << "the layout the rows assume";
    const int x = r.x_glyph < 0 ? e.s.text_area.right - 3 : e.s.text_area.left + r.x_glyph * GW + 4;
    th::Events s;
    s.release(x, e.s.text_area.top + r.line * GH + 4);
    th::run_modal(s, [&] { return notes_left_press(e.s, button(x, e.s.text_area.top + r.line * GH + 4)); });
    EXPECT_EQ(e.cur(), r.cursor);
    EXPECT_EQ(notes_kept.vam.flag, 0);
    EXPECT_EQ(e.s.cur_y, e.place(r.cursor).y);
  }
  // The partly shown line below the last whole one: nothing happens. The
  // press drops a block and the hits first all the same.
  notes_reset_for_tests();
  live_editor e(numbered_lines(20), b.L, b.T, b.R, b.B);
  e.cursor_at(2);
  notes_kept.vam = {1, 4, 6};
  mark_block(e.s);
  inp_mem_ghost = static_cast<unsigned char *>(calloc(static_cast<size_t>(e.ar()) + 1, 1));
  notes_left_press(e.s, button(e.s.text_area.left + 5, e.s.lines_bottom + 2));
  EXPECT_EQ(e.cur(), 2);
  EXPECT_EQ(notes_kept.vam.flag, 0);
  EXPECT_EQ(inp_mem_ghost, nullptr);
  EXPECT_TRUE(same_as_repaint(e.s));
}

// Every row of the drag's state table in one drag, anchor A = 5 of a line of
// twelve: the block after each move, and its pixels against a repaint.
TEST_F(NotesMouse, TheDragSelectionFollowsItsStateTable) {
  use_mono_font();
  const mono_box b = mono_box_for(12, 3);
  live_editor e("abcdefghijkl\nmnopqrstuvwx", b.L, b.T, b.R, b.B);
  const int A = 5;
  struct step {
    const char *row;
    int P;
    int flag, first, last;
  };
  const step steps[] = {
      {"no block, P = A: none", A, 0, 0, 0},
      {"no block, P > A: forward", 8, 1, A, 8},
      {"forward, P > E: grows", 10, 1, A, 10},
      {"forward, A < P < E: shrinks", 7, 1, A, 7},
      {"forward, P = E: none", 7, 1, A, 7},
      {"forward, P = A: no block", A, 0, 0, 0},
      {"no block, P < A: backward", 3, 1, 3, A},
      {"backward, P < E: grows", 1, 1, 1, A},
      {"backward, E < P < A: shrinks", 2, 1, 2, A},
      {"backward, P > A: across the anchor", 9, 1, A, 9},
      {"forward, P < A: across the anchor", 0, 1, 0, A},
      {"backward, P = A: no block", A, 0, 0, 0},
      {"no block, onto the next line", 16, 1, A, 16},
  };
  // What the screen must show for a block: the text repainted and marked.
  auto shows = [&](int flag, int first, int last) {
    const auto pixels = text_pixels(e.s);
    const block_range kept = notes_kept.vam;
    notes_kept.vam = {static_cast<uint16_t>(flag), static_cast<uint16_t>(first), static_cast<uint16_t>(last)};
    repaint_text(e.s, 0);
    notes_kept.vam = kept;
    return text_pixels(e.s) == pixels;
  };
  th::Events drag;
  for (const step &st : steps) {
    const point p = on(e, st.P);
    drag.move(p.x, p.y, SDL_BUTTON_LMASK).check([&, st] {
      SCOPED_TRACE(st.row);
      EXPECT_TRUE(shows(st.flag, st.first, st.last));
    });
  }
  const point end = on(e, 16);
  drag.release(end.x, end.y);
  const point a = on(e, A);
  th::run_modal(drag, [&] { return notes_left_press(e.s, button(a.x, a.y)); });
  EXPECT_EQ(notes_kept.vam.flag, 1);
  EXPECT_EQ(notes_kept.vam.first, A);
  EXPECT_EQ(notes_kept.vam.last, 16);
  EXPECT_EQ(e.cur(), A) << "the cursor at the block's first glyph";

  // Released off the text: the block stays as the text last showed it.
  notes_reset_for_tests();
  live_editor f("abcdefghijkl\nmnopqrstuvwx", b.L, b.T, b.R, b.B);
  th::Events off;
  const point p3 = on(f, 3), p7 = on(f, 7);
  off.move(p7.x, p7.y, SDL_BUTTON_LMASK).move(f.s.R + 40, p7.y, SDL_BUTTON_LMASK).release(f.s.R + 40, 2);
  th::run_modal(off, [&] { return notes_left_press(f.s, button(p3.x, p3.y)); });
  EXPECT_EQ(notes_kept.vam.first, 3);
  EXPECT_EQ(notes_kept.vam.last, 7);
}

TEST_F(NotesMouse, ADragMarksTheBlockWithItsTopLine) {
  use_mono_font();
  const mono_box b = mono_box_for(12, 4);
  const int l6 = numbered_line_start(6), l7 = numbered_line_start(7);
  live_editor e(numbered_lines(20), b.L, b.T, b.R, b.B, 1000, static_cast<uint16_t>(l6));
  e.s.block_marks[0] = 2;   // a pending Block Start is forgotten
  const point from = on(e, l7 + 1), to = on(e, l7 + 4);
  th::Events drag;
  drag.move(to.x, to.y, SDL_BUTTON_LMASK).release(to.x, to.y);
  th::run_modal(drag, [&] { return notes_left_press(e.s, button(from.x, from.y)); });
  EXPECT_EQ(notes_kept.pre_cur, l6);
  EXPECT_EQ(e.s.block_marks[0], -1);
  EXPECT_EQ(e.cur(), l7 + 1);
}

TEST_F(NotesMouse, ADoubleClickMarksAParagraph) {
  use_mono_font();
  // Line 0 "first", 1 empty, 2-3 a wrapped paragraph, 4 empty, 5 a last
  // paragraph of one glyph.
  const char *text = "first\n\naaaa bbbb cccc dddd\n\nz";
  struct row {
    const char *name;
    int glyph;   // the glyph double-clicked
    int flag, first, last;
    int cursor;   // -1: where it was
  };
  const row rows[] = {
      {"the first paragraph", 2, 1, 0, 5, 0},
      {"an empty line: nothing", 6, 0, 0, 0, -1},
      {"a wrapped paragraph's second display line", 20, 1, 7, 26, 17},
      {"its first display line", 8, 1, 7, 26, 7},
      {"a last paragraph of one glyph: nothing", 28, 0, 0, 0, -1},
  };
  const mono_box b = mono_box_for(12, 8);
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    live_editor e(text, b.L, b.T, b.R, b.B);
    ASSERT_EQ(e.line_of(17), 3) << "the wrap the rows assume";
    e.cursor_at(3);
    const point p = on(e, r.glyph);
    notes_left_press(e.s, button(p.x, p.y, 2));
    EXPECT_EQ(notes_kept.vam.flag, r.flag);
    if (r.flag) {
      EXPECT_EQ(notes_kept.vam.first, r.first);
      EXPECT_EQ(notes_kept.vam.last, r.last);
      EXPECT_EQ(e.behind(r.last), rgb(SL)) << "the closing line break is marked";
    }
    EXPECT_EQ(e.cur(), r.cursor < 0 ? 3 : r.cursor);
  }
  // A last paragraph of several glyphs ends at the text's last glyph.
  notes_reset_for_tests();
  live_editor e("ab\ncdef", b.L, b.T, b.R, b.B);
  const point p = on(e, 4);
  notes_left_press(e.s, button(p.x, p.y, 2));
  EXPECT_EQ(notes_kept.vam.first, 3);
  EXPECT_EQ(notes_kept.vam.last, 6);
}

}   // namespace
