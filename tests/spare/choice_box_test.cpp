// The choice box: the answers (1, 2, the third answer 0, -1 on failure),
// choosing a field by its text or its selector, the frames that follow the
// pointer, the 40-pixel press rule, long texts, a quit, and the screen,
// font and dropped-file setting put back.
#include "spare_fixture.h"

#include <functional>

namespace {

using namespace sparefix;

// The corner works out at (340, 130), and the points below are offsets from it. If the box changes
// size or is no longer centred, these two values have to follow.
constexpr int X = (1279 - 599) / 2, Y = (759 - 499) / 2;
const SDL_Point FIELD1 = {X + 200, Y + 190}, FIELD2 = {X + 200, Y + 370};
const SDL_Point SELECTOR2 = {X + 557, Y + 310}, OK = {X + 560, Y + 472}, GO = {X + 100, Y + 472};
const uint32_t MAGENTA_RGB = 0xFF00FF, WHITE_RGB = 0xFFFFFF, BACK_RGB = 0x375470;

class ChoiceBox : public SpareTest {
 protected:
  // The script is filled before the box opens. run_modal plays it while choise_alert is running,
  // and the box's answer comes back. A nonzero third offers the third answer.
  int choose(th::Events &s, int16_t third, const char *t1 = "Πρώτη επιλογή", const char *t2 = "Δεύτερη επιλογή") {
    return th::run_modal(s, [&] { return choise_alert(t1, t2, third); });
  }
  // One pixel, (352, 420), stands for field 2's whole frame: magenta while the field is chosen,
  // white while it is pointed at, the background colour otherwise.
  static uint32_t frame2() { return at(X + 12, Y + 290); }
  void expect_put_back() {
    expect_screen_back();
    EXPECT_EQ(SDL_EventState(SDL_DROPFILE, SDL_QUERY), SDL_DISABLE) << "drops stay off: no drop target";
  }
};

using script = std::function<void(th::Events &)>;
// The motion has to come first, because a press counts only near the last motion and does nothing
// before there has been one. The script is returned so that a key can follow in the same
// statement.
th::Events &tap(th::Events &s, SDL_Point p, int button = SDL_BUTTON_LEFT) {
  return s.move(p.x, p.y).click(p.x, p.y, button);
}

TEST_F(ChoiceBox, Answers) {
  struct Case {
    const char *what;
    int16_t third;
    script steps;
    int result;
  } cases[] = {
      {"Return at once: field 1", 0, [](th::Events &s) { s.key(SDLK_RETURN); }, 1},
      {"field 2 clicked, then Return", 0, [](th::Events &s) { tap(s, FIELD2).key(SDLK_RETURN); }, 2},
      {"selector 2 clicked, then the OK icon", 0,
       [](th::Events &s) {
         tap(s, SELECTOR2);
         tap(s, OK);
       },
       2},
      {"back to field 1", 0,
       [](th::Events &s) {
         tap(s, FIELD2);
         tap(s, FIELD1).key(SDLK_RETURN);
       },
       1},
      {"without a third answer Escape does nothing", 0, [](th::Events &s) { s.key(SDLK_ESCAPE).key(SDLK_RETURN); }, 1},
      {"with one, Escape answers 0", 1, [](th::Events &s) { s.key(SDLK_ESCAPE); }, 0},
      {"and its icon", 1,
       [](th::Events &s) {
         // Field 2 is chosen first, so that the icon's 0 is seen to win over a selection already
         // made.
         tap(s, FIELD2);
         tap(s, GO);
       },
       0},
      {"a right click does nothing", 0, [](th::Events &s) { tap(s, FIELD2, SDL_BUTTON_RIGHT).key(SDLK_RETURN); }, 1},
      {"a press 41 pixels from the last motion does nothing", 0,
       [](th::Events &s) { s.move(FIELD2.x, FIELD2.y).click(FIELD2.x + 41, FIELD2.y).key(SDLK_RETURN); }, 1},
      {"40 pixels away counts", 0,
       [](th::Events &s) { s.move(FIELD2.x, FIELD2.y).click(FIELD2.x + 40, FIELD2.y + 40).key(SDLK_RETURN); }, 2},
      {"a click before any motion does nothing", 0, [](th::Events &s) { s.click(FIELD2.x, FIELD2.y).key(SDLK_RETURN); },
       1},
      {"a quit without a third answer", 0, [](th::Events &s) { s.quit(); }, -1},
      {"a quit with one", 1, [](th::Events &s) { s.quit(); }, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    c.steps(s);
    EXPECT_EQ(choose(s, c.third), c.result);
    expect_put_back();
    EXPECT_TRUE(messages.empty());
    // Neither a quit request nor leftover events may reach the next case, whose box would then
    // answer for the wrong reason.
    bgi_clear_quit_request();
    reset_events();
  }
}

// The checks are queued between the events and run while the box is open, so each sees the effect
// of the events queued before it. Nothing is tested until choose plays the script on the last
// line.
TEST_F(ChoiceBox, TheChosenFieldAndThePointedOne) {
  th::Events s;
  s.check([] {
    EXPECT_EQ(at(X + 12, Y + 110), MAGENTA_RGB) << "field 1 chosen";
    EXPECT_TRUE(icon_shown("Sym_OK_35.ico", X + 540, Y + 113));
    EXPECT_FALSE(icon_shown("go_40.ico", X + 62, Y + 454)) << "no third answer offered";
  });
  s.move(FIELD2.x, FIELD2.y).check([] { EXPECT_EQ(frame2(), WHITE_RGB) << "pointed at"; });
  s.move(X + 300, Y + 60).check([] { EXPECT_EQ(frame2(), BACK_RGB) << "and left"; });
  // (2, 2) lies outside the box, which begins at (340, 130), whereas the step before went to a
  // free spot inside it.
  s.move(FIELD2.x, FIELD2.y).move(2, 2).check([] {
    EXPECT_EQ(frame2(), BACK_RGB) << "leaving the box takes it away too";
    EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
  });
  tap(s, SELECTOR2).check([] {
    EXPECT_EQ(frame2(), MAGENTA_RGB);
    EXPECT_EQ(at(X + 12, Y + 110), BACK_RGB);
    EXPECT_TRUE(icon_shown("Sym_OK_35.ico", X + 540, Y + 293));
    // The pixel is 5 right and 7 down from the corner where selector 1's check mark was drawn.
    EXPECT_EQ(at(X + 545, Y + 120), 0xFD6A02u) << "selector 1's check mark is gone";
  });
  s.key(SDLK_RETURN);
  EXPECT_EQ(choose(s, 0), 2);
}

TEST_F(ChoiceBox, LongTextsAreBounded) {
  const std::string long_text(5000, 'w');
  th::Events s;
  s.key(SDLK_RETURN);
  EXPECT_EQ(choose(s, 0, long_text.c_str(), long_text.c_str()), 1);
  expect_put_back();
}

TEST_F(ChoiceBox, Failures) {
  {
    SCOPED_TRACE("no memory for the screen save");
    // A 1 makes the first block allocation fail; the 0 after the call switches this off again.
    block_alloc_fail_at = 1;
    th::Events s;
    // The third answer is offered here, so that -1 for a failure is told apart from the 0 that a
    // quit would give.
    EXPECT_EQ(choose(s, 1), -1);
    block_alloc_fail_at = 0;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].number, in_user_language(msg::no_memory));
    expect_put_back();
  }
  {
    SCOPED_TRACE("the check mark missing");
    messages.clear();
    program_folder folder({"Sym_OK_35.ico"});
    th::Events s;
    EXPECT_EQ(choose(s, 1), -1);
    // The missing file is reported first and the failed opening second; the path travels with the
    // second message.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].number, in_user_language(msg::file_failed));
    EXPECT_EQ(messages[1].number, in_user_language(msg::no_memory));
    EXPECT_EQ(messages[1].text1, folder.dir() + "ICD/Sym_OK_35.ico");
    expect_put_back();
  }
}

}   // namespace
