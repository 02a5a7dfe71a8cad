// The notes editor's window as its caller sees it: the look over the notes
// box, the rectangle kept inside the drawing area, set-up failures, the
// state a call starts from, the -10 re-open that resumes, every way of
// closing and what each gives back, a quit, the notes saved on closing, the
// blinking cursor on the clock, the modifier wait at set-up and the scroll bar.
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include "editor_fixture.h"
#include "toolkit/icons.h"

namespace {

// Lives outside the tests because the message hook that fills it is a lambda without captures. The
// two texts are joined with "|", a null one counting as empty.
std::string last_report;   // the two texts of the last report

using namespace notesfix;
namespace fs = std::filesystem;

// The caller's side of the protocol: the rectangle variables and the call.
struct caller {
  // The call takes the address of all four and writes the rectangle it really used back into them,
  // so a second open() on the same object starts from wherever the first one left the window.
  int x1 = NL, y1 = NT, x2 = NR, y2 = NB;
  // Feeds the queued events to the editor while input() runs and hands back its result: -10 asks
  // to be called again after a move or resize, while a close gives the index of the top line. The
  // checks inside the event list run while the window is still up, the only time notes_running can
  // be looked at.
  int open(th::Events &s, mytext *text, int maxchars = 1000, uint16_t start = 0) {
    return th::run_modal(s, [&] { return input(text, &x1, &y1, &x2, &y2, maxchars, -1, start); });
  }
};

// TX + 224 is NR, so the toolbar's last column lies under the frame's right edge. Both hold only
// for a window at the default rectangle; once it has been moved or resized the place must be
// worked out from the caller's variables.
constexpr int TX = NR - 224, TY = NB + 2;   // the toolbar's corner over the notes box
// The middle of toolbar slot k. Five slots of 45 pixels fill the 225 of the toolbar: 0 is the
// layout flag, 1 and 2 the lamps, 3 close (TX + 157) and 4 resize (TX + 202).
int slot_x(int k) { return TX + 45 * k + 22; }

// An icon is one array: width, height, then the pixels row by row. Column 3 of row 2 in an icon 17
// wide is therefore word 2 + 34 + 3 = 39. The mask drops the alpha byte, which the screen colours
// it is compared with do not carry.
uint32_t image_pixel(const uint32_t *img, int col, int row) { return img[2 + row * img[0] + col] & 0xFFFFFF; }
icon_ptr icon(const char *rel) { return icon_ptr(icontomem(program_path(rel).c_str())); }

// Takes a snapshot before the call, probes single pixels while the window is up, and compares the
// whole screen again after Escape, so anything drawn outside the areas the editor saves would show
// up as a difference.
TEST_F(NotesEditor, TheWindowOverTheNotesBox) {
  auto buf = my("Σημειώσεις", 1000);
  const auto before = th::snapshot();
  const auto toolbar = icon("ICD/und_inp.ico"), flag = icon("ICD/gr_flag.ico"), hand = icon("ICD/hand_17.ico");
  // The checks below read through these pointers, so the test has to stop here if an icon could
  // not be loaded.
  ASSERT_TRUE(toolbar && flag && hand);
  caller c;
  th::Events s;
  s.check([&] {
    // This column is free of icons: it lies left of the font icon, the leftmost of the three at
    // the right end of the title bar.
    EXPECT_EQ(at(NR - 70, NT + 10), rgb(44, 31, 22)) << "title bar";
    // Two points on each side and on both horizontal lines of the title bar, none at a corner, so
    // that a missing side cannot be hidden by the line that crosses it. NT + 20 is the line
    // between title bar and text; the text begins one row below.
    for (auto [x, y] : {std::pair{NL, NT + 10},
                        {NR, NT + 10},
                        {NL + 100, NT},
                        {NL + 100, NT + 20},
                        {NL, NB - 5},
                        {NR, NB - 5},
                        {NL + 100, NB}})
      EXPECT_EQ(at(x, y), rgb(180, 0, 0)) << "frame at " << x << "," << y;
    EXPECT_EQ(at(NR - 10, NB - 5), rgb(BK)) << "text background";
    EXPECT_EQ(at(TX + 1, TY + 1), image_pixel(toolbar.get(), 1, 1)) << "toolbar image";
    // The image's far corner: a toolbar drawn at the right place but cut short would still pass
    // the check of pixel 1, 1.
    EXPECT_EQ(at(TX + 224, TY + 33), image_pixel(toolbar.get(), 224, 33));
    EXPECT_EQ(at(TX + 5 + 3, TY + 4 + 3), image_pixel(flag.get(), 3, 3)) << "the Greek layout's flag";
    // Transparent pixels are skipped, so the count proves that the loop compared something; with
    // an icon of no opaque pixel every comparison would be passed over silently.
    int opaque = 0;
    for (int r = 0; r < 17; r++)
      for (int col = 0; col < 17; col++)
        if (hand.get()[2 + r * 17 + col] >> 24 >= 128) {
          EXPECT_EQ(at(NL + 1 + col, NT + 1 + r), image_pixel(hand.get(), col, r));
          opaque++;
        }
    EXPECT_GT(opaque, 0) << "the move icon";
    // The snapshot is one row after another, 1280 pixels each, hence the index. The column lies
    // right of the frame, where the bar would be drawn.
    EXPECT_EQ(at(NR + 5, NT + 50), before[(NT + 50) * 1280 + NR + 5] & 0xFFFFFF) << "no scroll bar for a short text";
    // Searches the first twenty rows of the text area for a single exact CH pixel, so the check
    // does not depend on the shape of the first glyph.
    bool ink = false;
    for (int x = NL + 1; x < NL + 60; x++)
      for (int y = NT + 21; y < NT + 41; y++) ink = ink || at(x, y) == rgb(CH);
    EXPECT_TRUE(ink) << "the text in chxr";
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(c.open(s, buf.data()), 0);
  EXPECT_TRUE(th::snapshot() == before) << "the screen is put back";
  EXPECT_EQ(utf8(buf.data()), "Σημειώσεις");
  EXPECT_EQ(langex, langex_greek) << "the layout the editor was left in";
}

// Each row gives a rectangle and the one expected back in the caller's variables, which the editor
// corrects during set-up; Escape then ends the call at once.
TEST_F(NotesEditor, TheRectangleIsKeptInsideTheDrawingArea) {
  // The least height depends on the font in use, so the expected values are computed from its line
  // height instead of being written as numbers.
  const int lh = wrap_metrics_of(gouv).height;
  struct row {
    const char *name;
    int x1, y1, x2, y2;
    int ex1, ey1, ex2, ey2;
  };
  // Too small a window grows up and to the left first: 600 - 225 = 375 for the left edge. Where
  // that would leave the screen, the edge stops at 1 and the opposite one moves instead: 100 - 225
  // is negative, so x1 is 1 and x2 is 226. In height the same rule keeps y2 - y1 at lh + 22.
  const row rows[] = {
      {"room for the toolbar below", 5, 300, 1000, 740, 5, 300, 1000, 759 - 34},
      {"room for the scroll bar on the right", 5, 2, 1270, 222, 5, 2, 1264, 222},
      {"at least one line high", 5, 200, 1000, 210, 5, 210 - lh - 22, 1000, 210},
      {"one line high, pushed down from the top", 5, 0, 1000, 10, 5, 1, 1000, lh + 23},
      {"at least the toolbar wide", 500, 2, 600, 222, 600 - 225, 2, 600, 222},
      {"the toolbar wide, pushed right from the left", 0, 2, 100, 222, 1, 2, 226, 222},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    auto buf = my("abc", 100);
    caller c{r.x1, r.y1, r.x2, r.y2};
    th::Events s;
    s.key(SDLK_ESCAPE);
    EXPECT_EQ(c.open(s, buf.data(), 100), 0);
    EXPECT_EQ(c.x1, r.ex1);
    EXPECT_EQ(c.y1, r.ey1);
    EXPECT_EQ(c.x2, r.ex2);
    EXPECT_EQ(c.y2, r.ey2);
  }
  // No capacity: 0 at once, nothing drawn and nothing written back.
  auto buf = my("abc", 100);
  // Called without an event list, since the call has to return before it waits for any input.
  const auto before = th::snapshot();
  caller c{5, 300, 1000, 740};
  EXPECT_EQ(input(buf.data(), &c.x1, &c.y1, &c.x2, &c.y2, 0, -1, 0), 0);
  // With a capacity this 740 would have come back as 725, as in the first row of the table, so the
  // untouched value shows that the return comes before the rectangle is corrected.
  EXPECT_EQ(c.y2, 740);
  EXPECT_TRUE(th::snapshot() == before);
}

// Lets one screen buffer after another fail, so each row leaves set-up at a later point with more
// already allocated and drawn. Whatever was reached, the screen must end as it was and the call
// must return 0.
TEST_F(NotesEditor, ASetUpWithoutMemoryEndsWithNothingLeft) {
  struct row {
    int failing;   // which screen buffer: screen, cursor, toolbar, close, resize, scroll bar
    const char *line;
  };
  const row rows[] = {{1, "Out of memory"}, {2, "Out of memory"}, {3, "Out of memory"},
                      {4, "Out of memory"}, {5, "Out of memory"}, {6, "Memory Problem"}};
  for (const row &r : rows) {
    SCOPED_TRACE(r.failing);
    auto buf = my("abc", 100);
    const auto before = th::snapshot();
    caller c;
    block_alloc_fail_at = r.failing;
    testing::internal::CaptureStderr();
    EXPECT_EQ(input(buf.data(), &c.x1, &c.y1, &c.x2, &c.y2, 100, -1, 0), 0);
    // Compared exactly, so the message must have no line break and nothing else may be written to
    // stderr. The scroll bar's buffer has a wording of its own.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), r.line);
    EXPECT_TRUE(th::snapshot() == before) << "the screen is put back";
    // Switched off again after each row, or the setting would outlive this test and could fail an
    // allocation in a later one.
    block_alloc_fail_at = 0;
  }
}

// Each block is a call of its own with a different start index or text. What a call starts with is
// read from notes_kept and notes_running inside the checks, because closing clears the kept state.
TEST_F(NotesEditor, WhereACallStarts) {
  const std::string lines = numbered_lines(40);
  // A fresh start puts the start index's line on top, the cursor at its start.
  {
    auto buf = my(lines, 1000);
    caller c;
    th::Events s;
    const int l20 = numbered_line_start(20);
    s.check([&] {
      EXPECT_EQ(notes_kept.cur, l20);
      EXPECT_EQ(notes_running->pos[l20].y, notes_running->text_area.top);
    });
    s.key(SDLK_ESCAPE);
    // The start may point into the middle of a line: l20 + 2 is rounded down to l20, and that is
    // also the index the close returns.
    EXPECT_EQ(c.open(s, buf.data(), 1000, static_cast<uint16_t>(l20 + 2)), l20);
  }
  // A start beyond the text puts its last line on top.
  {
    auto buf = my(lines, 1000);
    const int end = mylen(buf.data());
    caller c;
    th::Events s;
    s.key(SDLK_ESCAPE);
    EXPECT_EQ(c.open(s, buf.data(), 1000, static_cast<uint16_t>(end + 5)), end);
  }
  // An empty text: nothing drawn, the start ignored.
  {
    auto buf = my("", 1000);
    caller c;
    th::Events s;
    s.check([&] {
      // The rectangle includes its right and bottom edges, hence the + 1 in both factors of the
      // expected pixel count.
      const text_rect &a = notes_running->text_area;
      EXPECT_TRUE(area(a.left, a.top, a.right, a.bottom) ==
                  std::vector<uint32_t>(static_cast<size_t>((a.right - a.left + 1) * (a.bottom - a.top + 1)), rgb(BK)));
      EXPECT_FALSE(notes_running->scroll_shown);
    });
    s.key(SDLK_ESCAPE);
    EXPECT_EQ(c.open(s, buf.data(), 1000, 7), 0);
  }
  // A byte that is no glyph cuts the text there, and the kept state goes.
  {
    auto buf = my("abcdef", 1000);
    // The kept state planted below matches the six glyphs before the cut and would look like a
    // re-open to resume. Only three glyphs remain after the cut, so the length no longer fits and
    // cursor, block and overwrite mode must all be back at their defaults.
    buf[3] = 180;
    notes_kept.ar = 6;
    notes_kept.cur = 5;
    notes_kept.vam = {1, 1, 2};
    notes_kept.ins = 1;
    caller c;
    th::Events s;
    s.check([&] {
      EXPECT_EQ(notes_kept.ar, 3);
      EXPECT_EQ(notes_kept.cur, 0);
      EXPECT_EQ(notes_kept.vam.flag, 0);
      EXPECT_EQ(notes_kept.ins, 0);
    });
    s.key(SDLK_ESCAPE);
    c.open(s, buf.data());
    EXPECT_EQ(codes_of(buf.data()), codes_of(my("abc", 10).data()));
  }
  // A text longer than the capacity is cut to it.
  {
    auto buf = my("abcdef", 1000);
    caller c;
    th::Events s;
    s.key(SDLK_ESCAPE);
    // The buffer has room for more, but the limit passed to the call counts, and the cut is
    // written back: four of the six glyphs remain.
    c.open(s, buf.data(), 4);
    EXPECT_EQ(utf8(buf.data()), "abcd");
  }
}

// The re-open protocol as the main window runs it: call again with the same
// rectangle variables and start 0 while the result is negative.
TEST_F(NotesEditor, AReopenResumesAndAClosingGivesTheTopLine) {
  const std::string lines = numbered_lines(60);
  auto buf = my(lines, 2000);
  const int l10 = numbered_line_start(10), l11 = numbered_line_start(11);
  caller c;
  // Moved: the move icon, then the band dragged and dropped.
  th::Events first;
  first.key(SDLK_DOWN)
      .key(SDLK_RIGHT)
      .key(SDLK_INSERT)
      .check([&] {
        notes_kept.vam = {1, static_cast<uint16_t>(l11), static_cast<uint16_t>(l11 + 2)};
        notes_kept.pre_cur = static_cast<uint16_t>(l10);
        mark_block(*notes_running);
        // One byte for each glyph and one more for the end. The editor takes the map over: the
        // test never frees it and expects a null pointer after the final close.
        inp_mem_ghost = static_cast<unsigned char *>(calloc(static_cast<size_t>(notes_kept.ar) + 1, 1));
        inp_mem_ghost[l10] = 1;   // a search hit
      })
      .click(NL + 8, NT + 8)
      .move(NL, 200)
      .click(NL, 200);
  EXPECT_EQ(c.open(first, buf.data(), 2000, static_cast<uint16_t>(l10)), -10);
  EXPECT_EQ(c.x1, NL);
  EXPECT_EQ(c.y1, 200);
  EXPECT_EQ(c.x2 - c.x1, NR - NL) << "the size stays";
  // Drops whatever the finished call left in the queue, so that the next call sees only its own
  // events.
  th::flush_events();

  th::Events second;
  second.check([&] {
    notes_session &n = *notes_running;
    EXPECT_EQ(notes_kept.cur, l11 + 1) << "the cursor";
    EXPECT_EQ(notes_kept.ins, 1) << "overwrite mode";
    EXPECT_EQ(n.cursor_colour, CURSOR_OVERWRITE_ENTRY);
    EXPECT_EQ(notes_kept.vam.flag, 1) << "the block";
    EXPECT_EQ(notes_kept.vam.first, l11);
    EXPECT_EQ(top_line_start(n, notes_kept.cur), l10) << "the top line";
    EXPECT_NE(inp_mem_ghost, nullptr) << "the search hits";
    EXPECT_EQ(n.text_area.top, 221);
  });
  // The window now ends at c.y2, so the toolbar's top is c.y2 + 2 and TY no longer applies.
  // slot_x() still does, because the move kept the right edge at NR. The second click sets the
  // lower right corner.
  second.click(slot_x(4), c.y2 + 2 + 15).move(1100, 600).click(1100, 600);   // resized
  // The start of 0 is ignored during a re-open; the kept top line decides, as the third call's
  // checks confirm.
  EXPECT_EQ(c.open(second, buf.data(), 2000, 0), -10);
  EXPECT_EQ(c.x1, NL);
  EXPECT_EQ(c.x2, 1100);
  EXPECT_EQ(c.y2, 600);
  th::flush_events();

  th::Events third;
  third.check([&] {
    EXPECT_EQ(notes_kept.cur, l11 + 1);
    EXPECT_EQ(notes_kept.vam.flag, 1);
    EXPECT_EQ(top_line_start(*notes_running, notes_kept.cur), l10);
  });
  third.key(SDLK_ESCAPE);
  EXPECT_EQ(c.open(third, buf.data(), 2000, 0), l10) << "closing gives the top line, not the cursor";
  EXPECT_EQ(inp_mem_ghost, nullptr) << "the hits end with the close";
  EXPECT_EQ(notes_kept.ar, 0);
  EXPECT_EQ(notes_kept.ins, 0);
  EXPECT_EQ(notes_kept.vam.flag, 0);

  // After a close even the same text starts afresh, from the start index.
  th::Events fourth;
  fourth.check([&] { EXPECT_EQ(notes_kept.cur, 0); }).key(SDLK_ESCAPE);
  EXPECT_EQ(c.open(fourth, buf.data(), 2000, 0), 0);

  // A -10 followed by a call with a text of another length starts afresh.
  th::Events moved;
  // Picks the window up and drops it with its corner where it already was. Even a move by nothing
  // ends the call with -10, which leaves kept state behind for the next call.
  moved.key(SDLK_DOWN).click(c.x1 + 8, c.y1 + 8).click(c.x1, c.y1);
  EXPECT_EQ(c.open(moved, buf.data(), 2000, static_cast<uint16_t>(l10)), -10);
  th::flush_events();
  // Cuts the text to five glyphs behind the editor's back. The kept length no longer matches, so
  // the call must not put its old cursor into a text that has become shorter.
  buf[5] = MY_END;
  th::Events other;
  other.check([&] {
    EXPECT_EQ(notes_kept.cur, 0);
    EXPECT_EQ(notes_kept.ar, 5);
  });
  other.key(SDLK_ESCAPE);
  EXPECT_EQ(c.open(other, buf.data(), 2000, 0), 0);
}

TEST_F(NotesEditor, EveryWayOfClosing) {
  struct row {
    const char *name;
    std::function<void(th::Events &)> close;
  };
  // The window manager's close has to stay the last row: each row clears the quit request first,
  // and the check after the loop reads what the last one left.
  const row rows[] = {
      {"Escape", [](th::Events &s) { s.key(SDLK_ESCAPE); }},
      {"Tab", [](th::Events &s) { s.key(SDLK_TAB); }},
      {"Ctrl+Enter", [](th::Events &s) { s.key(SDLK_RETURN, KMOD_RCTRL | KMOD_NUM); }},
      {"Ctrl+keypad Enter", [](th::Events &s) { s.key(SDLK_KP_ENTER, KMOD_LCTRL); }},
      {"the close button", [](th::Events &s) { s.click(slot_x(3), TY + 15); }},
      {"a press left of the window", [](th::Events &s) { s.click(NL - 1, 100); }},
      {"a press below the frame, left of the toolbar", [](th::Events &s) { s.click(TX, NB + 10); }},
      {"a press right of the scroll bar", [](th::Events &s) { s.click(NR + 14, 100); }},
      {"the window manager's close", [](th::Events &s) { s.quit(); }},
  };
  const int l5 = numbered_line_start(5);
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    bgi_clear_quit_request();
    langex = langex_us;
    auto buf = my(numbered_lines(40), 1000);
    const auto before = th::snapshot();
    caller c;
    th::Events s;
    s.key(SDLK_DOWN).key('x');
    // Presses that do not close: on the frame, the lamps, a right press
    // outside (its menu closed by Escape).
    s.click(NL, 100).click(slot_x(1), TY + 15).click(slot_x(2), TY + 15);
    s.click(NL - 20, 300, SDL_BUTTON_RIGHT).key(SDLK_ESCAPE);
    r.close(s);
    EXPECT_EQ(c.open(s, buf.data(), 1000, static_cast<uint16_t>(l5)), l5);
    EXPECT_TRUE(th::snapshot() == before) << "the screen is put back";
    // The buffer holds the editor's own glyph codes, not ASCII: 'x' is 23 letters after 'a', so 69
    // + 23 = 92 is expected.
    EXPECT_EQ(buf[numbered_line_start(6)], 'x' - 'a' + 69) << "the edit stays";
    EXPECT_EQ(langex, langex_us);
    EXPECT_EQ(notes_kept.ar, 0);
    EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
    th::flush_events();
  }
  EXPECT_TRUE(bgi_quit_requested()) << "the quit stays asked for the main window";
}

TEST_F(NotesEditor, TheToolbarsLayoutFlag) {
  // Both runs start in the Greek layout and press the same flag. With keyb_gr 1 the press changes
  // to the US layout and the key types a Latin letter; with 0 it does nothing and the same key
  // types alpha.
  for (int language : {1, 0}) {
    SCOPED_TRACE(language);
    notes_reset_for_tests();
    keyb_gr = language;
    langex = langex_greek;
    auto buf = my("", 100);
    caller c;
    th::Events s;
    s.click(slot_x(0), TY + 15).key('a').key(SDLK_ESCAPE);
    c.open(s, buf.data(), 100);
    EXPECT_EQ(utf8(buf.data()), language ? "a" : "α") << "the flag switches only under the Greek language";
    EXPECT_EQ(langex, language ? langex_us : langex_greek);
  }
}

TEST_F(NotesEditor, AQuit) {
  // Taken by the editor: it closes and the request stays.
  auto buf = my(numbered_lines(10), 1000);
  caller c;
  th::Events s;
  s.quit();
  EXPECT_EQ(c.open(s, buf.data()), 0);
  EXPECT_TRUE(bgi_quit_requested());

  // Asked before the call: nothing is drawn, the caller's top line comes back.
  const auto before = th::snapshot();
  // The request from the first part is still pending, so the call returns before using any events
  // and hands the start index 9 back unchanged; a caller that stores the result keeps its place.
  EXPECT_EQ(input(buf.data(), &c.x1, &c.y1, &c.x2, &c.y2, 1000, -1, 9), 9);
  EXPECT_TRUE(th::snapshot() == before);
  notes_kept.wherp = 14;   // during a re-open the editor's own top line counts
  EXPECT_EQ(input(buf.data(), &c.x1, &c.y1, &c.x2, &c.y2, 1000, -1, 0), 14);
  // The kept top line is used up by being returned; left at 14, it would be taken for the state of
  // a re-open by a later call.
  EXPECT_EQ(notes_kept.wherp, 0);
}

// Runs the editor on the real notes buffer with the settings folder in a temporary home. The
// buffer is a global shared with other tests, so it is copied whole before each test and put back
// after it.
class NotesOnDisk : public NotesEditor {
 protected:
  void SetUp() override {
    NotesEditor::SetUp();
    saved_notes_.assign(notes_str, notes_str + sizeof notes_str);
  }
  void TearDown() override {
    memcpy(notes_str, saved_notes_.data(), sizeof notes_str);
    NotesEditor::TearDown();
  }
  std::vector<unsigned char> file() const { return file_bytes(home_ / ".KALV_SETTINGS/draftnotes.dat"); }
  th::home_folder home_folder_{"kalv_notes"};   // user_path while the test runs
  // Must stay below home_folder_: members are initialised in the order they are declared, and this
  // reference is bound to a part of that one.
  const fs::path &home_ = home_folder_.root;
  std::vector<mytext> saved_notes_;
};

TEST_F(NotesOnDisk, ClosingSavesTheNotesAtOnce) {
  langex = langex_us;
  normtext_tomy("ab", notes_str);
  caller c;
  th::Events s;
  // End first, so the letter is added after "ab" and the file shows the edited text and not the
  // one the call began with.
  s.key(SDLK_END).key('c').key(SDLK_ESCAPE);
  c.open(s, notes_str, notes_max_glyphs);
  const auto abc = my("abc", 3);
  EXPECT_EQ(file(), std::vector<unsigned char>(abc.begin(), abc.begin() + 4)) << "the glyphs and their 255";

  // Empty notes are two 255s, as the exit step writes them.
  notes_str[0] = MY_END;
  th::Events e;
  e.key(SDLK_ESCAPE);
  c.open(e, notes_str, notes_max_glyphs);
  EXPECT_EQ(file(), (std::vector<unsigned char>{MY_END, MY_END}));

  // A re-open writes nothing; another buffer than the notes is not theirs.
  fs::remove(home_ / ".KALV_SETTINGS/draftnotes.dat");
  th::Events moved;
  // The file was removed just before, so its absence after this move proves that a -10 return does
  // not save.
  moved.click(NL + 8, NT + 8).click(NL, NT);
  EXPECT_EQ(c.open(moved, notes_str, notes_max_glyphs), -10);
  th::flush_events();
  EXPECT_FALSE(fs::exists(home_ / ".KALV_SETTINGS/draftnotes.dat"));
  // Ends the re-open that the -10 left pending, so the next call with another text is a plain
  // start.
  notes_reset_for_tests();
  auto other = my("xyz", 100);
  th::Events o;
  o.key(SDLK_ESCAPE);
  c.open(o, other.data(), 100);
  EXPECT_FALSE(fs::exists(home_ / ".KALV_SETTINGS/draftnotes.dat"));
}

TEST_F(NotesOnDisk, ANotesFileThatCannotBeWrittenInPlaceIsKeptAndTheNotesSavedBesideIt) {
  // A folder in the file's place: the notes go beside it, the folder stays.
  fs::create_directories(home_ / ".KALV_SETTINGS/draftnotes.dat");
  normtext_tomy("ab", notes_str);
  const message_box_fn saved_hook = message_box_hook;
  // Takes the report as text instead of showing a box, which would wait for a key that the event
  // list does not hold.
  message_box_hook = [](int, const char *t1, const char *t2) {
    last_report = std::string(t1 ? t1 : "") + "|" + (t2 ? t2 : "");
  };
  last_report.clear();
  caller c;
  th::Events s;
  s.key(SDLK_ESCAPE);
  c.open(s, notes_str, notes_max_glyphs);
  // Put back before the assertion below, which leaves the test at once when it fails and would
  // otherwise leave the hook in place for later tests.
  message_box_hook = saved_hook;
  EXPECT_TRUE(fs::is_directory(home_ / ".KALV_SETTINGS/draftnotes.dat"));
  std::vector<fs::path> beside;
  // The rest of the name varies, so files are matched by their beginning: rfind with position 0
  // can find the prefix only at the start.
  for (const auto &e : fs::directory_iterator(home_ / ".KALV_SETTINGS"))
    if (e.path().filename().string().rfind("draftnotes.dat.session-", 0) == 0) beside.push_back(e.path());
  ASSERT_EQ(beside.size(), 1u);
  const std::vector<unsigned char> bytes = file_bytes(beside[0]);
  const auto ab = my("ab", 2);
  EXPECT_EQ(bytes, std::vector<unsigned char>(ab.begin(), ab.begin() + 3));
  EXPECT_NE(last_report.find("draftnotes.dat.session-"), std::string::npos) << "the user is told where";
}

TEST_F(NotesEditor, TheCursorBarBlinksOnTheClock) {
  auto buf = my("ab", 100);
  caller c;
  const int lh = wrap_metrics_of(gouv).height;
  const int x = NL + 1, y = NT + 21;   // the cursor at index 0
  // The bar takes the complement of the mean of two colours, channel by channel: text background
  // and block colour in insert mode, text colour and block colour in overwrite mode. Channels of
  // 200 and 250 have the mean 225 and give 30.
  const int insert_bar = COLOR(255 - (BK.r + SL.r) / 2, 255 - (BK.g + SL.g) / 2, 255 - (BK.b + SL.b) / 2) & 0xFFFFFF;
  const int overwrite_bar = COLOR(255 - (CH.r + SL.r) / 2, 255 - (CH.g + SL.g) / 2, 255 - (CH.b + SL.b) / 2) & 0xFFFFFF;
  std::vector<uint32_t> cell;
  auto bar = [&] { return area(x, y, x + 1, y + lh - 1); };
  auto bar_of = [&](int colour) {
    return std::vector<uint32_t>(static_cast<size_t>(2 * lh), static_cast<uint32_t>(colour));
  };
  th::Events s;
  // The bar starts hidden, so this records the plain glyph pixels that must return each time it
  // goes. Stopping one millisecond short of the interval and then adding it pins the change to the
  // exact tick. A key hides the bar and starts the interval anew, so after Insert a full one
  // passes before it shows.
  s.check([&] { cell = bar(); })
      .advance(NOTES_BLINK_MS - 1)
      .check([&] { EXPECT_TRUE(bar() == cell) << "not yet"; })
      .advance(1)
      .check([&] { EXPECT_TRUE(bar() == bar_of(insert_bar)) << "shown in the insert colour"; })
      .advance(NOTES_BLINK_MS)
      .check([&] { EXPECT_TRUE(bar() == cell) << "hidden, the glyph back"; })
      .key(SDLK_INSERT)
      .advance(NOTES_BLINK_MS)
      .check([&] { EXPECT_TRUE(bar() == bar_of(overwrite_bar)) << "the overwrite colour"; })
      .key(SDLK_RIGHT)
      .check([&] { EXPECT_TRUE(bar() == cell) << "a key hides the bar"; })
      .key(SDLK_ESCAPE);
  c.open(s, buf.data(), 100);
}

// The frame is drawn at once, but the text only when the modifier keys are up or the time limit
// has run out. The two runs cover these two ways out of the wait.
TEST_F(NotesEditor, TheTextWaitsForTheModifiersToBeReleased) {
  auto buf = my("abc", 100);
  caller c;
  const int x = NL + 1, y = NT + 21;
  auto drawn = [&] {
    bool ink = false;
    for (int dx = 0; dx < 30; dx++)
      for (int dy = 0; dy < 15; dy++) ink = ink || at(x + dx, y + dy) == rgb(CH);
    return ink;
  };
  for (bool released : {true, false}) {
    SCOPED_TRACE(released ? "released" : "held beyond the time limit");
    notes_reset_for_tests();
    // The key and the modifier state are set separately, and both say that Ctrl is down before the
    // call begins.
    bgi_set_test_key(SDL_SCANCODE_RCTRL, true);
    bgi_set_test_modstate(KMOD_RCTRL | KMOD_CAPS);
    th::Events s;
    s.check([&] {
      EXPECT_EQ(at(NR - 70, NT + 10), rgb(44, 31, 22)) << "the title bar is there";
      EXPECT_FALSE(drawn()) << "the text is not";
    });
    if (released) s.mods(KMOD_CAPS).hold(SDL_SCANCODE_RCTRL, false);
    else s.advance(BGI_RELEASE_WAIT_MS);
    s.check([&] {
      EXPECT_TRUE(drawn());
      // In the second run Ctrl is still held together with CapsLock, so the lamp stays dark
      // although CapsLock is on.
      EXPECT_EQ(notes_running->keys.caps, released) << "CapsLock alone lights the lamp";
    });
    // Clears the modifiers so that Escape arrives as a plain key; the second run never released
    // Ctrl, so the key itself is reset after the call.
    s.mods(0).key(SDLK_ESCAPE);
    c.open(s, buf.data(), 100);
    bgi_set_test_key(SDL_SCANCODE_RCTRL, false);
  }
}

TEST_F(NotesEditor, TheScrollBarShowsWhileTextIsHidden) {
  use_mono_font();
  langex = langex_us;
  const mono_box b = mono_box_for(12, 4);
  const int R = b.R, T = b.T;
  const auto before = th::snapshot();
  caller c{b.L, b.T, b.R, b.B};
  auto thumb = [&](int y) { return at(R + 7, y); };
  const uint32_t orange = rgb(255, 165, 0), black = rgb(0, 0, 0), green = rgb(0, 255, 0);
  // Compares one pixel in the bar's column with the screen before the call: equal means that no
  // bar is there, or that its background has been put back.
  auto unchanged = [&] { return at(R + 7, T + 30) == (before[(T + 30) * 1280 + R + 7] & 0xFFFFFF); };

  // Three lines in a view of four, then the end on the fourth: all in view.
  // One more line break scrolls the first line out and the bar appears.
  auto three = my("a\nb\nc", 100);
  th::Events s;
  s.check([&] { EXPECT_TRUE(unchanged()) << "no bar"; })
      .key(SDLK_PAGEDOWN)   // the end is in view: the cursor goes there
      .key(SDLK_RETURN)
      .check([&] { EXPECT_FALSE(notes_running->scroll_shown); })
      .key(SDLK_RETURN)
      .check([&] {
        EXPECT_TRUE(notes_running->scroll_shown);
        EXPECT_EQ(notes_running->hidden_above, GH);
        EXPECT_EQ(at(R + 2, T + 30), green) << "its frame";
      })
      .key(SDLK_PAGEUP)
      .check([&] { EXPECT_EQ(notes_running->hidden_below, GH) << "the end's line below the view"; })
      .key(SDLK_RIGHT)
      .key(SDLK_INSERT)
      .key('x')   // over the first line break: two lines join, all in view again
      .check([&] {
        EXPECT_FALSE(notes_running->scroll_shown);
        EXPECT_TRUE(unchanged()) << "its place put back";
      })
      .key(SDLK_ESCAPE);
  EXPECT_EQ(c.open(s, three.data(), 100), 0);

  // Five lines: the thumb's length and place follow the hidden lines.
  auto five = my("a\nb\nc\nd\ne", 100);
  th::Events t;
  t.check([&] {
     // Four of five lines show, so the thumb covers the first four fifths of the track. The
     // product is taken before the division, as integers would otherwise round 4 / 5 to 0.
     // thumb_bottom is the first row past the thumb, hence black.
     notes_session &n = *notes_running;
     const int track = n.text_area.bottom - n.text_area.top - 1;
     EXPECT_EQ(n.hidden_below, GH);
     EXPECT_EQ(n.thumb_top, n.text_area.top);
     EXPECT_EQ(n.thumb_bottom, n.text_area.top + track * 4 * GH / (5 * GH));
     EXPECT_EQ(thumb(n.thumb_top), orange);
     EXPECT_EQ(thumb(n.thumb_bottom - 1), orange);
     EXPECT_EQ(thumb(n.thumb_bottom), black);
   })
      .key(SDLK_DOWN)
      .key(SDLK_DOWN)
      .key(SDLK_DOWN)
      .key(SDLK_DOWN)
      .check([&] {
        notes_session &n = *notes_running;
        const int track = n.text_area.bottom - n.text_area.top - 1;
        // The fourth Down reaches the fifth line and scrolls by one, so one fifth of the track now
        // lies above the thumb.
        EXPECT_EQ(n.hidden_above, GH);
        EXPECT_EQ(n.hidden_below, 0);
        EXPECT_EQ(n.thumb_top, n.text_area.top + track * GH / (5 * GH));
        EXPECT_EQ(thumb(n.thumb_top - 1), black);
        EXPECT_EQ(thumb(n.thumb_top), orange);
      })
      .key(SDLK_ESCAPE);
  c.open(t, five.data(), 100);
  EXPECT_TRUE(th::snapshot() == before) << "the scroll bar's place is put back";
}

TEST_F(NotesEditor, PaletteEntriesFollowTheCallersColours) {
  // Set before the editor is made, since it derives its palette entries from these while starting.
  slxr = {250, 240, 10};
  bkxr = {200, 0, 100};
  chxr = {255, 255, 255};
  live_editor e("a", NL, NT, NR, NB);
  auto entry = [](int n) {
    // Makes entry n the drawing colour and reads the colour back from the drawing state, so each
    // call changes the current drawing colour.
    setrgbcolor(n);
    return bgi_draw.argb & 0xFFFFFF;
  };
  EXPECT_EQ(entry(BLOCK_ENTRY), rgb(250, 240, 10));
  // Each channel gains 20 and stops at 255: 250 and 240 both reach the limit, 10 becomes 30. The
  // copied colour below gains 40 in the same way, so 10 becomes 50.
  EXPECT_EQ(entry(HIT_ENTRY), rgb(255, 255, 30)) << "lightened, at most 255";
  EXPECT_EQ(entry(CURSOR_INSERT_ENTRY), rgb(255 - 225, 255 - 120, 255 - 55));
  // The means are rounded down before the complement is taken: (255 + 250) / 2 is 252, (255 + 240)
  // / 2 is 247 and (255 + 10) / 2 is 132.
  EXPECT_EQ(entry(CURSOR_OVERWRITE_ENTRY), rgb(255 - 252, 255 - 247, 255 - 132));
  EXPECT_EQ(rgb(e.s.copied_colour), rgb(255, 255, 50));
}

}   // namespace
