// The main window's panes: the names and feasts panels scrolled and given
// another font, and the notes area with its hovered look and the notes
// editor it opens (with the editor's re-call loop), all driven through the
// running window by pushed events.
#include "calendar/window_fixture.h"

#include "lists/lists.h"

#include <string>
#include <vector>

namespace {

using namespace winfix;

/*=== a notes editor that records how it was called ===*/
struct editor_call {
  // Glyph index in the notes where the editor is told to begin; 9 is the start of the second line
  // of long_notes.
  int start;
  int x1, y1, x2, y2;
  int max_glyphs;
  rgb_triple background, ink;
  std::string caption0, caption1;
  glyph_record *font;
  int strip_khaki;   // pixels of the strip right of the notes text box in khaki
};
std::vector<editor_call> calls;
// A test fills this before its script runs. It needs one entry for each expected call, the last
// being one that ends the re-call loop.
std::vector<int> answers;   // one a call, in order

int recording_editor(mytext *, int *x1, int *y1, int *x2, int *y2, int max_glyphs, int16_t, uint16_t start) {
  // The colours, captions and font are globals that the window puts back after the editor closes,
  // so they are copied here, during the call. The khaki count likewise reads the screen as the
  // editor finds it.
  calls.push_back({start, *x1, *y1, *x2, *y2, max_glyphs, bkxr, chxr, submenu[0], submenu[1], gouv,
                   count(1263, 28, 1274, 222, rgb(colour::khaki))});
  // The call was already pushed, so the first call reads answers[0]. A call beyond the answers
  // given makes at() throw instead of returning a made-up value.
  return answers.at(calls.size() - 1);
}

// Thirty short lines of notes, so that the notes pane scrolls.
void long_notes() {
  std::string text;
  for (int i = 0; i < 30; i++) text += "Γραμμή " + std::to_string(i) + "\n";
  set_text(notes_str, text.c_str());
}

class Panes : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    calls.clear();
    answers.clear();
    // This must follow WindowTest::SetUp, which sets notes_editor to input. The base TearDown puts
    // input back.
    notes_editor = recording_editor;
  }
};

constexpr int T = 0, Y0 = 230;
constexpr int NOTES_X = 300, NOTES_Y = T + 60;   // inside the notes text box
constexpr int NAMES_X = 700, NAMES_Y = Y0 + 400;   // inside the names panel's body
constexpr int FEASTS_X = 700, FEASTS_Y = Y0 + 100;   // inside the feasts panel's body
constexpr int AWAY_X = 450, AWAY_Y = Y0 + 40;   // on no control

/*=== the notes editor ===*/

TEST_F(Panes, AClickOnTheNotesOpensTheEditorAtThePanesPlaceAndReopensItWhileItAsks) {
  long_notes();
  // Two answers of -10 ask for the editor again, each time from glyph 0; the 7 ends the loop and
  // becomes the pane's first glyph.
  answers = {-10, -10, 7};
  glyph_record *const font_before = gouv;
  th::Events s;
  // The move has to come first, since a click acts only on a hovered pane. The two Down keys then
  // scroll two lines of 9 glyphs, giving the start of 18.
  s.move(NOTES_X, NOTES_Y)
      .check([] { EXPECT_EQ(at(4, T + 100), bgi(BLUE)) << "the notes frame hovered"; })
      .key(SDLK_DOWN)
      .key(SDLK_DOWN)
      .click(NOTES_X, NOTES_Y)
      .check([&] {
        // ASSERT leaves only this lambda, which protects the indexing below; the script still goes
        // on to its quit.
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].start, 18) << "the pane's top line: the third, each line 8 glyphs and its break";
        EXPECT_EQ(calls[1].start, 0);
        EXPECT_EQ(calls[2].start, 0);
        for (const editor_call &c : calls) {
          EXPECT_EQ(c.x1, 5);
          EXPECT_EQ(c.y1, T + 2);
          EXPECT_EQ(c.x2, 1279 - 20);
          EXPECT_EQ(c.y2, T + 222);
          EXPECT_EQ(c.max_glyphs, 60000);
          EXPECT_EQ(rgb(c.background), rgb(colour::dark_grey));
          EXPECT_EQ(rgb(c.ink), rgb(colour::aqua));
          EXPECT_EQ(c.caption0, "Κλήση ΔΙΑΔΙΚΤΥΑΚΟΥ συνδέσμου με Firefox");
          EXPECT_EQ(c.caption1, "Κλήση ΔΙΑΔΙΚΤΥΑΚΟΥ συνδέσμου με Google-Chrome");
          EXPECT_EQ(c.font, myfont[notes_font]);
          // The strip spans columns 1263 to 1274 and rows 28 to 222, both ends included: 12 by
          // 195, or 2340 pixels.
          EXPECT_EQ(c.strip_khaki, 12 * 195) << "the pane's scroll bar wiped";
        }
        EXPECT_EQ(now().notes_first, 7);
        EXPECT_EQ(std::string(submenu[0]), "ΑΝΤΙΓΡΑΦΗ στοιχείων ημέρας στον Clipboard");
        EXPECT_EQ(std::string(submenu[1]), "Αναζήτηση ονόματος (ελεύθερη)");
        EXPECT_EQ(rgb(bkxr), rgb(bkxr1));
        EXPECT_EQ(rgb(chxr), rgb(chxr1));
        EXPECT_EQ(gouv, myfont[notes_font]) << "the notes font stays current";
        EXPECT_EQ(at(4, T + 100), bgi(GREEN)) << "the frame back to normal";
        EXPECT_EQ(at(5, T + 100), bgi(MAGENTA));
        EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
      })
      .quit();
  run(s);
  // Checked after the window has ended: inside it the notes font stayed current, and leaving it
  // brings back the caller's font.
  EXPECT_EQ(gouv, font_before);
}

TEST_F(Panes, TheEditorIsReopenedOnlyForMinusTen) {
  long_notes();
  // The -3 shows that another negative answer both ends the loop and leaves notes_first alone,
  // unlike the 7 of the test above.
  answers = {-10, -3};
  th::Events s;
  s.move(NOTES_X, NOTES_Y)
      .key(SDLK_DOWN)
      .click(NOTES_X, NOTES_Y)
      .check([] {
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].start, 9);
        EXPECT_EQ(now().notes_first, 9) << "no place came back: the pane's stays";
      })
      .quit();
  run(s);
}

TEST_F(Panes, EmptyNotesTurnBlueUnscrolledAndAClickStillOpensTheEditor) {
  notes_str[0] = MY_END;
  answers = {0};
  th::Events s;
  s.move(NOTES_X, NOTES_Y)
      .check([] {
        EXPECT_EQ(now().notes_hover, 1);
        EXPECT_EQ(at(4, T + 100), bgi(BLUE));
        EXPECT_EQ(at(5, T + 100), bgi(BLUE));
        EXPECT_EQ(at(3, T + 100), bgi(MAGENTA)) << "the outer pass keeps its colour";
        EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND);
      })
      .move(AWAY_X, AWAY_Y)
      .check([] {
        EXPECT_EQ(now().notes_hover, 0);
        EXPECT_EQ(at(4, T + 100), bgi(GREEN));
        EXPECT_EQ(at(5, T + 100), bgi(MAGENTA));
        EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
      })
      .move(NOTES_X, NOTES_Y)
      .click(NOTES_X, NOTES_Y)
      .check([] {
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].start, 0);
        // The pointer has not moved off the notes, yet the hover is dropped once the editor
        // returns.
        EXPECT_EQ(now().notes_hover, 0);
      })
      .quit();
  run(s);
}

TEST_F(Panes, AClickWithNothingHoveredOpensNothing) {
  th::Events s;
  // No move precedes the click, so no pane is hovered. The answers are empty too, so a call to the
  // editor would throw.
  s.click(NOTES_X, NOTES_Y).check([] { EXPECT_TRUE(calls.empty()); }).quit();
  run(s);
}

/*=== the panels ===*/

TEST_F(Panes, ThePanelFrameTurnsBlueWhileItsPaneRunsAndTheScrollIsKept) {
  th::Events s;
  s.move(NAMES_X, NAMES_Y)
      .check([] {
        EXPECT_EQ(at(549, Y0 + 300), bgi(BLUE));
        EXPECT_EQ(at(548, Y0 + 300), bgi(BLUE));
        EXPECT_EQ(at(549, Y0 + 100), bgi(MAGENTA)) << "the feasts panel untouched";
      })
      .key(SDLK_DOWN)
      .move(AWAY_X, AWAY_Y)
      .check([] {
        EXPECT_EQ(at(549, Y0 + 300), bgi(GREEN));
        EXPECT_EQ(at(548, Y0 + 300), bgi(GREEN));
        EXPECT_GT(now().names_first, 0) << "the second line's first glyph";
        // The Down key reached only the pane under the pointer; the two panels keep separate
        // scroll places.
        EXPECT_EQ(now().feasts_first, 0);
        EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
      })
      .quit();
  run(s);
}

// The font chooser's row r, centred in the 1280 x 760 window (its first opening).
spot chooser_row(int r) {
  const int W = fonts_show_width(dbfnt.max_glyphs);
  // Row 3, for example, lies at y = 139 + 28 + 120 + 20 = 307, as yt1 is (759 - 481) / 2 = 139.
  const int xt = (1279 - W) / 2, yt1 = (759 - 481) / 2;
  return {xt + 9 + 60, yt1 + 28 + 40 * r + 20};
}

TEST_F(Panes, ARightClickInAPanelChangesItsFont) {
  struct Case {
    const char *what;
    int x, y;
    int32_t *font;
    bool choose;   // pick row 3 (slot 3), else Escape
    int32_t result;
    const char *caption;   // the chooser's, while it is open
  } cases[] = {
      {"names, a font chosen", NAMES_X, NAMES_Y, &names_font, true, 3, "Γραμματοσειρά για Ονόματα που Εορτάζουν"},
      {"names, Escape keeps the font", NAMES_X, NAMES_Y, &names_font, false, 34,
       "Γραμματοσειρά για Ονόματα που Εορτάζουν"},
      {"feasts, a font chosen", FEASTS_X, FEASTS_Y, &eortes_font, true, 3, "Γραμματοσειρά Εορτών και Επετείων"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Set again each round because the first case leaves names_font at 3, while the Escape case
    // expects to find 34.
    names_font = 34, eortes_font = 43;
    // chooser_row holds only for a centred chooser, so no place from an earlier round may remain.
    fonts_show_place = {0, 0};
    std::vector<uint32_t> before;
    const spot row = chooser_row(3);
    th::Events s;
    s.check([&] { before = th::snapshot(); }).move(c.x, c.y).click(c.x, c.y, SDL_BUTTON_RIGHT).check([&] {
      EXPECT_STREQ(Header, c.caption);
    });
    if (c.choose) s.move(row.x, row.y).click(row.x, row.y).key(SDLK_RETURN);
    else s.key(SDLK_ESCAPE);
    s.check([&] {
       EXPECT_EQ(*c.font, c.result);
       EXPECT_EQ(now().font_request, 0);
       EXPECT_EQ(Header, nullptr);
       // The pointer itself tells which panel the case is about. The layout belongs to the running
       // window, so it is read inside the check.
       const rect box = c.font == &names_font ? now().lay.names_text : now().lay.feasts_text;
       int differ = 0;
       for (int y = box.y1; y <= box.y2; y++)
         for (int x = box.x1; x <= box.x2; x++) differ += (before[y * 1280 + x] & th::RGB_MASK) != at(x, y);
       // A new font must change at least one pixel of the panel's text box; after Escape the box
       // must match the earlier snapshot exactly.
       if (c.choose) EXPECT_GT(differ, 0) << "the text drawn again in the new font";
       else EXPECT_EQ(differ, 0);
     }).quit();
    // Run within the round, as the queued checks hold references to its before and c.
    run(s);
    // The script ended by asking to quit; the request is cleared so that it does not carry over
    // into the next round.
    bgi_clear_quit_request();
  }
}

}   // namespace
