// The text-asking alert box and the alert box with an icon file: their
// answers (cells, Return, Escape, failures), the field and how it opens
// again, where the message and the texts go, the answer strip's looks, what
// each box puts back, and a quit.
#include "spare_fixture.h"

#include <functional>
#include "spare/window_parts.h"

namespace {

using namespace sparefix;

// input_alert's box (500 x 300) and spec_alert's (400 x 300), centred; both
// strips' cells start at (550, 456).
constexpr int IX = (1279 - 499) / 2, IY = (759 - 299) / 2;
// The corners work out as (390, 230) for the text-asking box and (440, 230) for the icon box, so
// the shared strip lies 160 pixels into the first and 110 into the second.
constexpr int SX = (1279 - 399) / 2, SY = (759 - 299) / 2;
constexpr int CELL_X0 = 550, CELL_Y0 = 456;
constexpr int FIELD_X = IX + 200, FIELD_Y = IY + 195;
// Pixels are compared exactly, so the separate inks tell a catalogue message from the caller's
// text within the same box.
const uint32_t MESSAGE_INK = 0x78B575, TEXT_INK = 0xFF8E3F, SPEC_INK = 0x1414B4;

// The middle of a cell, cells being 60 pixels apart: cell 1 gives (640, 486).
SDL_Point cell(int c) { return {CELL_X0 + 60 * c + 30, CELL_Y0 + 30}; }

// Whether any pixel of the rectangle is exactly c.
bool ink_in(int x1, int y1, int x2, int y2, uint32_t c) {
  // Both far edges are included, so a caller passes the last pixel and not one past it.
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++)
      if (at(x, y) == c) return true;
  return false;
}

// The lines (16 pixels apart from top) of a box's text area that show ink c.
std::vector<int> inked_lines(int X, int right, int top, int count, uint32_t c) {
  // Each entry is the top of a band, not the height of the ink found in it: with top 268, ink at
  // 290 is reported as 284.
  std::vector<int> v;
  for (int k = 0; k < count; k++)
    if (ink_in(X + 8, top + 16 * k, right, top + 16 * k + 15, c)) v.push_back(top + 16 * k);
  return v;
}

std::string text_of(const mytext *buf) {
  char utf8[256];
  mytext_tonorm(buf, utf8, 200);
  return utf8;
}

// Each test writes its whole script of events first and then runs the box on it, because the box
// keeps control until it has an answer. buf_ is shared by the calls of one test, so loops empty it
// between rows.
class AlertBoxes : public SpareTest {
 protected:
  // buf_ is both the text the field opens with and the place where the typed text ends up; the
  // return value is the box's answer.
  int ask(th::Events &s, int msg_no = 0, const char *text = "Πείτε κάτι", int16_t maxlen = 20) {
    return th::run_modal(s, [&] { return input_alert(msg_no, text, buf_, maxlen); });
  }
  int alert_box(th::Events &s, int msg_no = 0, const char *t1 = "Πρώτο", const char *t2 = "Δεύτερο",
                const char *icon = "notif_1.ico") {
    return th::run_modal(s, [&] { return spec_alert(msg_no, t1, t2, icon, &BACK); });
  }
  // The caller's colours and font as the boxes must leave them.
  void expect_caller_state() {
    // Used after answers, quits and failures alike, since each way out has to undo the box's
    // changes. The three colours differ from one another, so a mixed-up restore is noticed as well
    // as a forgotten one.
    expect_screen_back();
    EXPECT_EQ(rgb(bkxr), rgb(1, 2, 3));
    EXPECT_EQ(rgb(chxr), rgb(4, 5, 6));
    EXPECT_EQ(rgb(slxr), rgb(7, 8, 9));
    EXPECT_EQ(SDL_EventState(SDL_DROPFILE, SDL_QUERY), SDL_DISABLE) << "drops stay off: no drop target";
  }
  void SetUp() override {
    SpareTest::SetUp();
    // An empty text, so the field opens with nothing in it unless a test leaves something there.
    buf_[0] = MY_END;
  }

  static constexpr rgb_triple BACK = {200, 210, 220};
  mytext buf_[64];
};

using script = std::function<void(th::Events &)>;

/*=== input_alert ===*/

TEST_F(AlertBoxes, AnswersOfTheTextAskingBox) {
  // Most scripts have two stages: a key closes the field, then, after a motion, a key or click
  // answers the box. typed is what buf_ must hold at the end, whatever the answer was.
  struct Case {
    const char *what;
    script steps;
    int result;
    const char *typed;
  } cases[] = {
      {"Return ends the field; after a motion Return answers 1",
       [](th::Events &s) { s.keys("abc").key(SDLK_RETURN).move(100, 100).key(SDLK_RETURN); }, 1, "abc"},
      {"Escape answers 2, the text kept",
       [](th::Events &s) { s.keys("ab").key(SDLK_RETURN).move(100, 100).key(SDLK_ESCAPE); }, 2, "ab"},
      {"a click on cell 1 while the field is open", [](th::Events &s) { s.keys("xy").click(cell(1).x, cell(1).y); }, 1,
       "xy"},
      {"a click on cell 0", [](th::Events &s) { s.key(SDLK_RETURN).move(100, 100).click(cell(0).x, cell(0).y); }, 0,
       ""},
      {"a right click on cell 2",
       [](th::Events &s) { s.key(SDLK_RETURN).move(100, 100).click(cell(2).x, cell(2).y, SDL_BUTTON_RIGHT); }, 2, ""},
      {"a click in the field's place opens it again",
       [](th::Events &s) {
         // The first Return closes the field with "a" kept, the second closes it after the
         // reopening, and the third, sent after the motion away, answers the box.
         s.keys("a").key(SDLK_RETURN).move(FIELD_X, FIELD_Y).click(FIELD_X, FIELD_Y).keys("b").key(SDLK_RETURN);
         s.move(100, 100).key(SDLK_RETURN);
       },
       1, "ba"},   // the field opens with its cursor at the start
      {"a click elsewhere does nothing; other keys neither",
       [](th::Events &s) {
         // The point is outside both field and strip. The final 2 shows that neither the click nor
         // the letter ended the box, and the empty text that the letter was not typed.
         s.key(SDLK_RETURN).move(IX + 50, IY + 50).click(IX + 50, IY + 50).key(SDLK_a).key(SDLK_ESCAPE);
       },
       2, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    buf_[0] = MY_END;
    th::Events s;
    c.steps(s);
    EXPECT_EQ(ask(s), c.result);
    EXPECT_EQ(text_of(buf_), c.typed);
    expect_caller_state();
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(bgi_quit_requested());
    // Keeps events left over from one row's script from reaching the next row's box.
    reset_events();
  }
}

TEST_F(AlertBoxes, AQuitCancelsTheTextAskingBoxAndStays) {
  struct Case {
    const char *what;
    script steps;
    const char *typed;
  } cases[] = {
      {"in the field", [](th::Events &s) { s.keys("q").quit(); }, "q"},
      {"after it", [](th::Events &s) { s.key(SDLK_RETURN).move(100, 100).quit(); }, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    buf_[0] = MY_END;
    th::Events s;
    c.steps(s);
    // A quit gives the same answer as Escape, so the pending request checked below is what tells a
    // caller the two apart.
    EXPECT_EQ(ask(s), 2);
    EXPECT_EQ(text_of(buf_), c.typed);
    expect_caller_state();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(bgi_quit_requested()) << "the request stays";
    // The box leaves the request standing, so it has to be cleared here or the next row would
    // start with a quit already pending.
    bgi_clear_quit_request();
    reset_events();
  }
}

TEST_F(AlertBoxes, TheStripFollowsThePointer) {
  th::Events s;
  // Return closes the field first, so that the motions go to the strip. A check runs inside the
  // script, while the box is still on the screen.
  s.key(SDLK_RETURN).move(cell(1).x, cell(1).y).check([] {
    EXPECT_EQ(at(CELL_X0 + 60 + 2, CELL_Y0 + 2), 0xFFFF00u) << "cell 1 lit";
    EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND);
  });
  // Goes straight from one cell to the next, so the old cell must be put out without the pointer
  // leaving the strip in between.
  s.move(cell(2).x, cell(2).y).check([] {
    EXPECT_EQ(at(CELL_X0 + 60 + 2, CELL_Y0 + 2), 0x808080u) << "cell 1 unlit";
    EXPECT_EQ(at(CELL_X0 + 120 + 2, CELL_Y0 + 2), 0xFFFF00u);
  });
  s.move(100, 100).check([] {
    EXPECT_EQ(at(CELL_X0 + 120 + 2, CELL_Y0 + 2), 0x808080u);
    EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(ask(s), 2);
}

TEST_F(AlertBoxes, AnswerStripLooks) {
  icon16_ptr image(icWtomem(th::build_path("ICD/Alert_sub_1.icw").c_str()));
  ASSERT_NE(image, nullptr);
  // The strip works on a plain pointer to the image that icon16_ptr owns, so the image has to
  // outlive it.
  answer_strip_icw strip{image.get()};
  strip.draw(100, 100);
  // A cell's painted pixels are those the image leaves out: find one inside cell 2.
  int px = -1, py = -1;
  // The pixels follow two leading values, the first being the row width. Cell 0 begins 18 across
  // and 7 down in the image and cell 2 another 120 across, so r = 1, c = 1 is screen pixel (239,
  // 108). A clear 0x8000 bit marks a pixel the image leaves out; the px test ends the outer loop
  // once one is found.
  for (int r = 1; r < 59 && px < 0; r++)
    for (int c = 1; c < 59; c++)
      if (!(image.get()[2 + (7 + r) * image.get()[0] + 18 + 120 + c] & 0x8000)) {
        px = 118 + 120 + c, py = 107 + r;
        break;
      }
  ASSERT_GE(px, 0);
  EXPECT_EQ(at(px, py), 0x808080u);
  // point does two things, returning the cell and repainting it lit; confirm then recolours the
  // lit cell without being told which one it is.
  EXPECT_EQ(strip.point(px, py), 2);
  EXPECT_EQ(at(px, py), 0xFFFF00u);
  strip.confirm();
  EXPECT_EQ(at(px, py), 0x0000FFu);
  // Leaving the strip returns the cell to grey even from its confirmed colour.
  EXPECT_EQ(strip.point(50, 50), -1);
  EXPECT_EQ(at(px, py), 0x808080u);
  EXPECT_EQ(strip.cell_at(118, 110), -1) << "strict bounds";
  EXPECT_EQ(strip.cell_at(119, 110), 0);
}

TEST_F(AlertBoxes, WhereTheMessageAndTheTextGo) {
  // Six lines, one more than fits without a message: the fifth is at 102 + 4 * 16 = 166 and the
  // sixth must not appear. With a message just the line at 166 is left, so five are dropped.
  const char *five_lines = "ένα\nδύο\nτρία\nτέσσερα\nπέντε\nέξι";
  struct Case {
    const char *what;
    int msg_no;
    const char *text;
    std::vector<int> text_lines, message_lines;
  } cases[] = {
      {"without a message the text starts at y + 102 and takes five lines",
       0,
       five_lines,
       {IY + 102, IY + 118, IY + 134, IY + 150, IY + 166},
       {}},
      {"with a message it has the line at y + 166", 2 - 1, five_lines, {IY + 166}, {IY + 38}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    s.check([&] {
      // The ten bands run from y + 38 to y + 182 and so cover message and text area together; y +
      // 102 is the fifth band exactly, which keeps text lines from straddling two bands.
      EXPECT_EQ(inked_lines(IX, IX + 492, IY + 38, 10, TEXT_INK), c.text_lines);
      const std::vector<int> m = inked_lines(IX, IX + 492, IY + 38, 10, MESSAGE_INK);
      // Just the first message line is compared, because how many lines follow depends on the
      // loaded catalogue.
      if (c.message_lines.empty()) EXPECT_TRUE(m.empty());
      else EXPECT_EQ(m.front(), c.message_lines.front());
    });
    // The first Escape leaves the field and the second, after the motion, answers 2.
    s.key(SDLK_ESCAPE).move(100, 100).key(SDLK_ESCAPE);
    EXPECT_EQ(ask(s, c.msg_no, c.text), 2);
  }
}

TEST_F(AlertBoxes, AMessageIsCutAfterItsEighthLine) {
  // A catalogue of one entry of twelve lines of "AAAAA".
  std::vector<char> catalogue = {10, 10, 16, 16};
  for (int k = 0; k < 12; k++) {
    // Newlines go between the lines and not after the twelfth, so the entry has exactly twelve.
    catalogue.insert(catalogue.end(), 5, 43);
    if (k < 11) catalogue.push_back(static_cast<char>(MY_NEWLINE));
  }
  catalogue.push_back(40);
  catalogue.push_back(static_cast<char>(MY_END));
  char *kept = sfalma;
  const uint16_t kept_len = sfalma_len;
  // Pointer and length are swapped together, as they describe one block. The vector owns that
  // block, so both are put back before it goes away.
  sfalma = catalogue.data(), sfalma_len = static_cast<uint16_t>(catalogue.size());
  th::Events s;
  s.check([] {
    const std::vector<int> lines = inked_lines(IX, IX + 492, IY + 38, 10, MESSAGE_INK);
    // back() needs a line to exist. A failed ASSERT leaves just this lambda, so the script still
    // goes on to close the box.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), IY + 150) << "the eighth line is the last";
    EXPECT_EQ(lines.size(), 8u);
  });
  s.key(SDLK_ESCAPE).move(100, 100).key(SDLK_ESCAPE);
  EXPECT_EQ(ask(s, 1, nullptr), 2);
  sfalma = kept, sfalma_len = kept_len;
}

TEST_F(AlertBoxes, EnglishShowsNonAsciiAsBlanks) {
  keyb_gr = 0;
  th::Events s;
  // All of the text's letters are non-ASCII, so its single line must show no ink at all.
  s.check([] { EXPECT_TRUE(inked_lines(IX, IX + 492, IY + 102, 1, TEXT_INK).empty()); });
  s.key(SDLK_ESCAPE).move(100, 100).key(SDLK_ESCAPE);
  EXPECT_EQ(ask(s, 0, "Ωραία"), 2);
  // A global setting, put back to Greek for the tests that follow.
  keyb_gr = 1;
}

TEST_F(AlertBoxes, TheTextAskingBoxFails) {
  // left_out names the files the program folder goes without, fail_at is the block allocation that
  // fails, with 0 for none, and numbers are the messages expected, in order.
  struct Case {
    const char *what;
    std::set<std::string> left_out;
    int fail_at;
    std::vector<int> numbers;
  } cases[] = {
      {"no memory for the screen save", {}, 1, {2 - 1}},
      {"the keyboard icon missing", {"keyboard2.ico"}, 0, {6 - 1, 2 - 1}},
      {"the strip image missing", {"Alert_sub_1.icw"}, 0, {2 - 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    program_folder folder(c.left_out);
    block_alloc_fail_at = c.fail_at;
    // The script is empty: a box that fails has to return without waiting for an event.
    th::Events s;
    // A failure answers 0, as a click on cell 0 does, whereas the icon box answers 2 when it
    // fails.
    EXPECT_EQ(ask(s), 0);
    block_alloc_fail_at = 0;
    std::vector<int> numbers;
    for (const shown_message &m : messages) numbers.push_back(m.number);
    EXPECT_EQ(numbers, c.numbers);
    expect_caller_state();
  }
}

/*=== spec_alert ===*/

TEST_F(AlertBoxes, AnswersOfTheIconBox) {
  // This box has no field to close first, so a single key or click is enough to answer it.
  struct Case {
    const char *what;
    script steps;
    int result;
  } cases[] = {
      {"Return at once", [](th::Events &s) { s.key(SDLK_RETURN); }, 1},
      {"Escape at once", [](th::Events &s) { s.key(SDLK_ESCAPE); }, 2},
      {"a click on cell 0", [](th::Events &s) { s.move(cell(0).x, cell(0).y).click(cell(0).x, cell(0).y); }, 0},
      {"a click on cell 1 without a motion first", [](th::Events &s) { s.click(cell(1).x, cell(1).y); }, 1},
      {"a right click on cell 2", [](th::Events &s) { s.click(cell(2).x, cell(2).y, SDL_BUTTON_RIGHT); }, 2},
      {"a click off the strip does nothing", [](th::Events &s) { s.click(SX + 50, SY + 50).key(SDLK_RETURN); }, 1},
      {"a quit", [](th::Events &s) { s.quit(); }, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    c.steps(s);
    EXPECT_EQ(alert_box(s), c.result);
    expect_caller_state();
    // Matters for the quit row, whose request outlives the box.
    bgi_clear_quit_request();
    reset_events();
  }
}

TEST_F(AlertBoxes, TheIconBoxsTexts) {
  // Long enough to wrap, so it takes both text lines itself; the inked lines are then the same as
  // for two short texts.
  const char *two_lines = "Ένα κείμενο αρκετά μακρύ ώστε να πιάνει δύο γραμμές στο πλαίσιο του διαλόγου";
  struct Case {
    const char *what;
    int msg_no;
    const char *t1;
    std::vector<int> lines;
  } cases[] = {
      {"no message: the texts on y + 102 and y + 118", 0, "Πρώτο", {SY + 102, SY + 118}},
      {"a message: on y + 166 and y + 182", 2 - 1, "Πρώτο", {SY + 38, SY + 54, SY + 70, SY + 86, SY + 166, SY + 182}},
      {"a first text of two lines leaves the second out",
       2 - 1,
       two_lines,
       {SY + 38, SY + 54, SY + 70, SY + 86, SY + 166, SY + 182}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    s.check([&] {
      std::vector<int> lines = inked_lines(SX, SX + 392, SY + 38, 10, SPEC_INK);
      lines.erase(std::remove_if(lines.begin(), lines.end(), [](int y) { return y > SY + 86 && y < SY + 102; }),
                  lines.end());
      if (c.msg_no) {
        // The catalogue message fills some lines from y + 38 on; only the texts' lines are checked.
        std::vector<int> texts;
        // Keeps the bands from y + 166 down, to be matched with the last two entries of the row's
        // list.
        for (int y : lines)
          if (y >= SY + 166) texts.push_back(y);
        EXPECT_EQ(texts, std::vector<int>(c.lines.end() - 2, c.lines.end()));
      } else {
        // Without a message the whole list is compared, so ink above the first text or below the
        // second fails too.
        EXPECT_EQ(lines, c.lines);
      }
    });
    s.key(SDLK_ESCAPE);
    EXPECT_EQ(alert_box(s, c.msg_no, c.t1, "Δεύτερο"), 2);
  }
}

TEST_F(AlertBoxes, TheIconBoxFails) {
  struct Case {
    const char *what;
    const char *icon;
    int fail_at;
    std::vector<int> numbers;
  } cases[] = {
      {"no memory for the screen save", "notif_1.ico", 1, {}},
      {"the caller's icon missing", "no_such.ico", 0, {6 - 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    block_alloc_fail_at = c.fail_at;
    // Capturing has to start before the box runs, since the failure is reported on stderr while it
    // is closing down. Both rows print the same line, and just the missing icon adds a numbered
    // message.
    testing::internal::CaptureStderr();
    th::Events s;
    EXPECT_EQ(alert_box(s, 0, "a", "b", c.icon), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Spec Alert Function - Out of memory !! \n");
    block_alloc_fail_at = 0;
    std::vector<int> numbers;
    for (const shown_message &m : messages) numbers.push_back(m.number);
    EXPECT_EQ(numbers, c.numbers);
    expect_caller_state();
  }
  // Kept out of the table because it needs a program folder of its own, which stays in place until
  // the test ends.
  program_folder folder({"Alert_sub_1.icw"});
  testing::internal::CaptureStderr();
  th::Events s;
  EXPECT_EQ(alert_box(s), 2) << "the strip image missing";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Spec Alert Function - Out of memory !! \n");
  expect_caller_state();
}

}   // namespace
