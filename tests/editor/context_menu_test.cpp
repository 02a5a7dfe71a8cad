// The notes editor's context menu: where it opens, the state of its twelve
// cells, the lit cell and its caption, what closes it (Escape on GO, a
// right press) and what does not (presses outside, a middle press), and
// the block cells: Block Start and End, Delete Block, Copy, Paste, and
// Delete All taken back by Load Snapshot.
#include "editor_fixture.h"

namespace {

using namespace notesfix;

constexpr rgb_triple GREY = {180, 180, 180};
constexpr rgb_triple CAPTION_BAR = {44, 31, 22};
constexpr rgb_triple LIT[3] = {{0, 255, 127}, {255, 99, 71}, {0, 255, 255}};
constexpr rgb_triple CAPTION_INK[3] = {{50, 205, 50}, {255, 0, 127}, {100, 149, 237}};

struct menu_at {
  int X, Y;
  int cell_x(int k) const { return X + 60 * (k % 3) + 30; }
  int cell_y(int k) const { return Y + 60 * (k / 3) + 30; }
};

// A see-through pixel of cell k of the picture: the one that lights up.
struct cell_pixel {
  int x, y;
};
cell_pixel see_through(const notes_session &s, const menu_at &m, int k) {
  const uint32_t *p = s.menu_image.get();
  const int cx = k % 3 * 60, cy = k / 3 * 60;
  for (int y = 0; y < 59; y++)
    for (int x = 0; x < 59; x++)
      if (p[2 + (cy + y) * 180 + cx + x] == 0) return {m.X + cx + x, m.Y + cy + y};
  return {-1, -1};
}

bool caption_has(const menu_at &m, const rgb_triple &ink) {
  for (int y = m.Y + 241; y <= m.Y + 258; y++)
    for (int x = m.X; x < m.X + 180; x++)
      if (at(x, y) == rgb(ink)) return true;
  return false;
}

std::string clipboard() {
  char *t = SDL_GetClipboardText();
  std::string s = t ? t : "";
  SDL_free(t);
  return s;
}

class ContextMenu : public NotesEditor {
 protected:
  void SetUp() override {
    NotesEditor::SetUp();
    langex = langex_us;
    SDL_SetClipboardText("clip");
  }
  // The menu opened by a right press at (x, y) and run by the script that
  // follows the press's release.
  static notes_end open_menu(live_editor &e, int x, int y, th::Events &s) {
    return th::run_modal(s, [&] {
      th::push(th::button_event(x, y, false, SDL_BUTTON_RIGHT));
      return notes_right_press(e.s, x, y);
    });
  }
  // One menu: a right press at the corner, then a left click on cell k.
  static notes_end choose(live_editor &e, int k, const std::function<void(th::Events &)> &after = {}) {
    th::Events s;
    s.click(M.cell_x(k), M.cell_y(k));
    if (after) after(s);
    return open_menu(e, M.X, M.Y, s);
  }
  static constexpr menu_at M = {300, 60};
  settings_home home;
};

TEST_F(ContextMenu, ItOpensAtThePointerKeptInsideTheDrawingArea) {
  struct row {
    const char *name;
    int x, y;
    menu_at m;
  };
  const row rows[] = {
      {"at the pointer", 300, 60, {300, 60}},
      {"near the right edge: moved left", 1200, 60, {1279 - 181, 60}},
      {"near the bottom: moved up", 300, 500, {300, 759 - 299}},
      {"at the top-left corner: one pixel in", 0, 0, {1, 1}},
      {"below the editor, outside it", 600, 400, {600, 400}},
  };
  live_editor e("some notes", NL, NT, NR, NB);
  const uint32_t *pic = e.s.menu_image.get();
  ASSERT_NE(pic, nullptr);
  int ox = 0, oy = 0;   // an opaque pixel of the picture
  while (pic[2 + oy * 180 + ox] >> 24 == 0) ox++;
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    const auto before = th::snapshot();
    th::Events s;
    s.check([&] {
       EXPECT_EQ(at(r.m.X - 1, r.m.Y - 1), rgb(GREY)) << "the grey field";
       EXPECT_EQ(at(r.m.X + 179, r.m.Y + 240), rgb(GREY));
       EXPECT_EQ(at(r.m.X + 100, r.m.Y + 250), rgb(CAPTION_BAR)) << "the caption bar";
       EXPECT_EQ(at(r.m.X + ox, r.m.Y + oy), pic[2 + oy * 180 + ox] & 0xFFFFFF) << "the picture";
       if (r.m.X > 100) {
         EXPECT_EQ(e.behind(0, 2), rgb(SL)) << "the glyph it acts on, lit";
       }
     }).key(SDLK_ESCAPE);
    EXPECT_EQ(open_menu(e, r.x, r.y, s), notes_end::stay);
    EXPECT_TRUE(th::snapshot() == before) << "everything put back";
    EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
  }
}

TEST_F(ContextMenu, TheStateOfEachCell) {
  struct row {
    const char *name;
    const char *text;
    std::function<void(live_editor &)> set;
    int state[12];
  };
  const row rows[] = {
      {"an empty text", "", [](live_editor &) {}, {1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0}},
      {"a text", "abcdef", [](live_editor &) {}, {0, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 0}},
      {"a marked block",
       "abcdef",
       [](live_editor &) {
         notes_kept.vam = {1, 1, 2};
       },
       {0, 0, 1, 2, 2, 0, 0, 0, 0, 1, 0, 0}},
      {"a full text", "abcdefghij", [](live_editor &) {}, {0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0}},
      {"a full text with a block",
       "abcdefghij",
       [](live_editor &) {
         notes_kept.vam = {1, 1, 2};
       },
       {0, 0, 1, 2, 2, 0, 0, 0, 0, 1, 0, 0}},
      {"a start mark before the cursor",
       "abcdef",
       [](live_editor &e) {
         e.s.block_marks[0] = 1;
         e.cursor_at(3);
       },
       {0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0}},
      {"a start mark at the cursor",
       "abcdef",
       [](live_editor &e) {
         e.s.block_marks[0] = 3;
         e.cursor_at(3);
       },
       {0, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 0}},
      {"a document and undo files",
       "abcdef",
       [](live_editor &) {
         snprintf(notes_kept.savefile, sizeof notes_kept.savefile, "/home/u/a.inp");
         notes_kept.undo = 1;
       },
       {0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0}},
      {"an empty clipboard",
       "abcdef",
       [](live_editor &) { SDL_SetClipboardText(""); },
       {0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0}},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    SDL_SetClipboardText("clip");
    live_editor e(r.text, NL, NT, NR, NB, 10);
    r.set(e);
    int state[12];
    menu_cell_states(e.s, state);
    EXPECT_EQ(std::vector<int>(state, state + 12), std::vector<int>(r.state, r.state + 12));
  }
}

TEST_F(ContextMenu, TheCellUnderThePointerLightsInTheColourOfItsState) {
  live_editor e("abcdef", NL, NT, NR, NB);
  notes_kept.vam = {1, 1, 2};   // Delete Block enabled, Block Start refused, Load Snapshot disabled
  mark_block(e.s);
  struct step {
    int cell, state;
  };
  const step steps[] = {{5, 0}, {3, 2}, {9, 1}};
  th::Events s;
  cell_pixel last = {-1, -1};
  for (const step &st : steps) {
    s.move(M.cell_x(st.cell), M.cell_y(st.cell)).check([&, st] {
      const cell_pixel p = see_through(e.s, M, st.cell);
      EXPECT_EQ(at(p.x, p.y), rgb(LIT[st.state])) << "cell " << st.cell;
      EXPECT_TRUE(caption_has(M, CAPTION_INK[st.state])) << "its caption";
      if (last.x >= 0) {
        EXPECT_EQ(at(last.x, last.y), rgb(GREY)) << "the cell lit before is not";
      }
      last = p;
      EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND);
    });
  }
  s.move(M.X - 20, M.Y + 20).check([&] {
    EXPECT_EQ(at(last.x, last.y), rgb(GREY));
    EXPECT_FALSE(caption_has(M, CAPTION_INK[1]));
    EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
  });
  s.key(SDLK_ESCAPE);
  open_menu(e, M.X, M.Y, s);
}

TEST_F(ContextMenu, WhatClosesItAndWhatDoesNot) {
  live_editor e("abcdef", NL, NT, NR, NB);
  const auto before = th::snapshot();
  auto still_open = [&] { EXPECT_EQ(at(M.X - 1, M.Y - 1), rgb(GREY)); };
  // Presses outside the picture, a middle press on it, other keys: open.
  th::Events s;
  s.click(M.X - 30, M.Y + 30)
      .click(M.X + 200, M.Y + 30, SDL_BUTTON_RIGHT)
      .click(M.cell_x(5), M.cell_y(5), SDL_BUTTON_MIDDLE)
      .key('a')
      .check(still_open)
      .key(SDLK_ESCAPE);   // stands for GO: closes, nothing done
  EXPECT_EQ(open_menu(e, M.X, M.Y, s), notes_end::stay);
  EXPECT_TRUE(th::snapshot() == before);
  EXPECT_EQ(e.text(), "abcdef");
  EXPECT_TRUE(home.undo_numbers().empty());
  // A right press on the picture closes it; so do GO and a quit.
  for (auto close : std::vector<std::function<void(th::Events &)>>{
           [](th::Events &t) { t.click(M.cell_x(4), M.cell_y(4), SDL_BUTTON_RIGHT); },
           [](th::Events &t) { t.click(M.cell_x(11), M.cell_y(11)); }, [](th::Events &t) { t.quit(); }}) {
    th::Events t;
    close(t);
    EXPECT_EQ(open_menu(e, M.X, M.Y, t), notes_end::stay);
    EXPECT_TRUE(th::snapshot() == before);
  }
  EXPECT_TRUE(bgi_quit_requested()) << "the quit stays asked for the editor";
}

TEST_F(ContextMenu, BlockStartAndBlockEnd) {
  live_editor e(numbered_lines(20), NL, NT, NR, NB);
  e.cursor_at(5);
  choose(e, 3);   // Block Start at 5
  EXPECT_EQ(e.s.block_marks[0], 5);
  EXPECT_EQ(notes_kept.vam.flag, 0);
  e.cursor_at(5);
  choose(e, 4);   // Block End at the start mark: nothing
  EXPECT_EQ(notes_kept.vam.flag, 0);
  e.cursor_at(9);
  choose(e, 4);
  EXPECT_EQ(notes_kept.vam.flag, 1);
  EXPECT_EQ(notes_kept.vam.first, 5);
  EXPECT_EQ(notes_kept.vam.last, 9);
  EXPECT_EQ(e.s.block_marks[0], -1);
  EXPECT_EQ(e.behind(5), rgb(SL));
  EXPECT_EQ(e.behind(9), rgb(SL));
  EXPECT_EQ(e.behind(10), rgb(BK));

  // With a block marked both are refused with a message box, and the menu
  // forgets a start mark.
  for (int cell : {3, 4}) {
    e.s.block_marks[0] = 2;
    choose(e, cell, [](th::Events &s) { s.key(SDLK_RETURN); });
    EXPECT_EQ(e.s.block_marks[0], -1);
    EXPECT_EQ(notes_kept.vam.first, 5);
  }
  // Block End without a start mark: a message box.
  notes_kept.vam.flag = 0;
  choose(e, 4, [](th::Events &s) { s.key(SDLK_RETURN); });
  EXPECT_EQ(notes_kept.vam.flag, 0);
}

TEST_F(ContextMenu, DeleteBlockCopyAndPaste) {
  // Delete Block of 5..9 in twenty glyphs: fifteen left, the cursor on 4.
  live_editor e("abcdefghijklmnopqrst", NL, NT, NR, NB);
  choose(e, 5, [](th::Events &s) { s.key(SDLK_RETURN); });   // no block: a message box
  EXPECT_EQ(e.ar(), 20);
  notes_kept.vam = {1, 5, 9};
  mark_block(e.s);
  choose(e, 6);   // Copy
  EXPECT_EQ(clipboard(), "fghij");
  EXPECT_EQ(notes_kept.vam.flag, 1);
  EXPECT_EQ(e.behind(7), rgb(e.s.copied_colour));
  choose(e, 5);
  EXPECT_EQ(e.text(), "abcdeklmnopqrst");
  EXPECT_EQ(e.cur(), 4);
  EXPECT_EQ(home.undo_numbers(), std::vector<int>{1});
  EXPECT_TRUE(same_as_repaint(e.s));

  // Paste of two lines at index 0: insert mode moves the text behind them,
  // overwrite mode writes over it.
  SDL_SetClipboardText("ab\ncd");
  e.cursor_at(0);
  choose(e, 7);
  EXPECT_EQ(e.text(), "ab\ncdabcdeklmnopqrst");
  EXPECT_EQ(e.cur(), 0);
  notes_kept.ins = 1;
  SDL_SetClipboardText("XY\nZW");
  choose(e, 7);
  EXPECT_EQ(e.text(), "XY\nZWabcdeklmnopqrst");
  // Over a block.
  notes_kept.ins = 0;
  notes_kept.vam = {1, 5, 9};
  mark_block(e.s);
  SDL_SetClipboardText("!");
  choose(e, 7);
  EXPECT_EQ(e.text(), "XY\nZW!klmnopqrst");
  EXPECT_EQ(e.cur(), 5);
  EXPECT_EQ(home.undo_numbers(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(same_as_repaint(e.s));
}

TEST_F(ContextMenu, DeleteAllIsTakenBackByLoadSnapshot) {
  auto buf = my(numbered_lines(30), 1000);
  const std::string text = utf8(buf.data());
  int x1 = NL, y1 = NT, x2 = NR, y2 = NB;
  auto open = [&](th::Events &s) {
    return th::run_modal(s, [&] { return input(buf.data(), &x1, &y1, &x2, &y2, 1000, -1, 0); });
  };
  th::Events s;
  s.key(SDLK_PAGEDOWN)
      .click(M.X, M.Y, SDL_BUTTON_RIGHT)
      .click(M.cell_x(10), M.cell_y(10))   // Delete All
      .check([&] {
        notes_session &n = *notes_running;
        EXPECT_EQ(notes_kept.ar, 0);
        EXPECT_EQ(buf[0], MY_END);
        EXPECT_FALSE(n.scroll_shown);
        EXPECT_TRUE(area(n.text_area.left, n.text_area.top, n.text_area.right, n.text_area.bottom) ==
                    std::vector<uint32_t>(static_cast<size_t>((n.text_area.right - n.text_area.left + 1) *
                                                              (n.text_area.bottom - n.text_area.top + 1)),
                                          rgb(BK)));
      })
      .click(M.X, M.Y, SDL_BUTTON_RIGHT)
      .click(M.cell_x(9), M.cell_y(9));   // Load Snapshot
  EXPECT_EQ(open(s), -10);
  th::Events back;
  back.check([&] {
        EXPECT_EQ(utf8(buf.data()), text);
        EXPECT_EQ(top_line_start(*notes_running, notes_kept.cur), notes_kept.wherp) << "the view it had";
        EXPECT_NE(notes_kept.wherp, 0);
      })
      .key(SDLK_ESCAPE);
  open(back);
}

}   // namespace
