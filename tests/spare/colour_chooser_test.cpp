// The colour chooser: a click steps a channel once, a held button steps it
// on the held-button schedule until the release, the limit or the pointer
// leaving the cell; the numbers and the title's preview follow; Escape, a
// right click on the cells and a quit close it, keeping the values; the
// failure paths.
#include "spare_fixture.h"

#include <functional>

namespace {

using namespace sparefix;

// The corner works out at (460, 285). Cells are 60 pixels square and begin 60 right of it and 70
// below, so the middle of cell 0 is (550, 385).
constexpr int X = (1279 - 359) / 2, Y = (759 - 189) / 2;

// The middle of cell c: columns background red, green, blue, text red,
// green, blue; row 0 raises, row 1 lowers.
SDL_Point cell(int c) { return {X + 60 * (c % 6) + 30, Y + 70 + 60 * (c / 6) + 30}; }

// The start values sit next to the limits: background blue 254 reaches 255 in one step and text
// red 1 reaches 0 in one step, so a short hold is enough to test both ends.
class ColourChooser : public SpareTest {
 protected:
  // The chooser works on the fixture's own triples through the pointers, so the tests read the
  // outcome from back_ and ink_. The result is 1 once the window has opened and been closed, 0
  // when it could not open.
  int choose(th::Events &s) {
    return th::run_modal(s, [&] { return rgb_choose(&back_, &ink_); });
  }
  rgb_triple back_{10, 20, 254}, ink_{1, 2, 3};
};

using script = std::function<void(th::Events &)>;

// The left button held on cell c through the given clock steps, then let go.
script hold(int c, std::vector<Uint32> pauses) {
  // The captures are copies because the script runs after hold has returned. The button's state
  // and its press event are set separately, and the tests below rely on being able to change one
  // without the other.
  return [c, pauses](th::Events &s) {
    const SDL_Point p = cell(c);
    s.move(p.x, p.y).mouse(p.x, p.y, SDL_BUTTON_LMASK).press(p.x, p.y);
    for (Uint32 ms : pauses) s.advance(ms);
    s.mouse(p.x, p.y, 0).release(p.x, p.y);
  };
}

// A hold steps once at the press and once after each full pause. With hold(1, {500, 495, 490})
// green goes 20, 21, 22, 23, 24, while a pause of 499 falls one short and leaves 21.
TEST_F(ColourChooser, Steps) {
  struct Case {
    const char *what;
    script steps;
    rgb_triple back, ink;
  } cases[] = {
      {"a click: one step",
       [](th::Events &s) { s.move(cell(0).x, cell(0).y).click(cell(0).x, cell(0).y); },
       {11, 20, 254},
       {1, 2, 3}},
      {"held: a step at once and one after each pause", hold(1, {500, 495, 490}), {10, 24, 254}, {1, 2, 3}},
      {"not yet the second step", hold(1, {499}), {10, 21, 254}, {1, 2, 3}},
      {"up to 255 and no further", hold(2, {500, 495, 490}), {10, 20, 255}, {1, 2, 3}},
      {"down to 0 and no further", hold(9, {500, 495}), {10, 20, 254}, {0, 2, 3}},
      {"the bottom row lowers", hold(11, {500}), {10, 20, 254}, {1, 2, 1}},
      {"the pointer onto another cell stops the stepping",
       [](th::Events &s) {
         // The press raises text red from 1 to 2. Both pauses then pass over cell 4, and neither
         // text red nor text green may change.
         s.move(cell(3).x, cell(3).y).mouse(cell(3).x, cell(3).y, SDL_BUTTON_LMASK).press(cell(3).x, cell(3).y);
         s.move(cell(4).x, cell(4).y, SDL_BUTTON_LMASK).advance(500).advance(495);
         s.mouse(cell(4).x, cell(4).y, 0).release(cell(4).x, cell(4).y);
       },
       {10, 20, 254},
       {2, 2, 3}},
      {"a motion inside the cell keeps stepping",
       [](th::Events &s) {
         // Five pixels to the right is still inside the cell, so the press and the pause both
         // count: 1, 2, 3.
         s.move(cell(3).x, cell(3).y).mouse(cell(3).x, cell(3).y, SDL_BUTTON_LMASK).press(cell(3).x, cell(3).y);
         s.move(cell(3).x + 5, cell(3).y, SDL_BUTTON_LMASK).advance(500);
         s.mouse(cell(3).x, cell(3).y, 0).release(cell(3).x, cell(3).y);
       },
       {10, 20, 254},
       {3, 2, 3}},
      {"a button let go without its release event stops it",
       [](th::Events &s) {
         // The state says the button is up although no release event arrives. Only the step at the
         // press remains, so stepping must follow the state as well as the event.
         s.move(cell(3).x, cell(3).y).mouse(cell(3).x, cell(3).y, SDL_BUTTON_LMASK).press(cell(3).x, cell(3).y);
         s.mouse(cell(3).x, cell(3).y, 0).advance(500).advance(495);
       },
       {10, 20, 254},
       {2, 2, 3}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The chooser writes into these fields, so each case has to start from fresh values.
    back_ = {10, 20, 254}, ink_ = {1, 2, 3};
    th::Events s;
    c.steps(s);
    // The steps themselves leave the window open, so the closing key is added here for all the
    // cases.
    s.key(SDLK_ESCAPE);
    EXPECT_EQ(choose(s), 1);
    EXPECT_EQ(rgb(back_), rgb(c.back));
    EXPECT_EQ(rgb(ink_), rgb(c.ink));
    expect_screen_back();
    bgi_clear_test_input();
    reset_events();
  }
}

TEST_F(ColourChooser, NumbersAndThePreview) {
  back_ = {7, 20, 254};
  std::vector<uint32_t> number;
  // Reads the 36 x 18 pixels of the first channel's number from the screen as it is at the moment
  // of the call, so the same lambda serves before the click, after it and for the text drawn at
  // the end.
  auto number_area = [&] {
    std::vector<uint32_t> px;
    for (int y = Y + 52; y <= Y + 69; y++)
      for (int x = X + 15; x <= X + 50; x++) px.push_back(at(x, y));
    return px;
  };
  th::Events s;
  s.check([&] {
    number = number_area();
    EXPECT_EQ(at(X + 5, Y + 5), rgb(7, 20, 254)) << "the title bar in the background colour";
  });
  s.move(cell(0).x, cell(0).y).check([] { EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND); });
  s.click(cell(0).x, cell(0).y).check([&] {
    EXPECT_EQ(at(X + 5, Y + 5), rgb(8, 20, 254)) << "the preview follows";
    EXPECT_NE(number_area(), number);
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(choose(s), 1);
  // The number was "007": the same pixels as that text drawn on the panel.
  _areacls(X + 15, Y + 52, X + 50, Y + 69, 30, 20, 60);
  // The window is closed by now, so the number can be drawn afresh in the same place and compared
  // pixel by pixel with the one saved at the opening.
  outsouv(X + 15, Y + 52, "007", 0);
  EXPECT_EQ(number_area(), number);
}

TEST_F(ColourChooser, WaysToClose) {
  struct Case {
    const char *what;
    script steps;
  } cases[] = {
      {"Escape", [](th::Events &s) { s.key(SDLK_ESCAPE); }},
      {"a right click on the cells, after one elsewhere did nothing",
       [](th::Events &s) {
         // (20, 20) is outside the window. Cell 7 would lower background green from 20 to 19 if a
         // right click stepped, which the comparison below would show.
         s.move(20, 20)
             .click(20, 20, SDL_BUTTON_RIGHT)
             .move(cell(7).x, cell(7).y)
             .click(cell(7).x, cell(7).y, SDL_BUTTON_RIGHT);
       }},
      {"a quit", [](th::Events &s) { s.quit(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    back_ = {10, 20, 254};
    th::Events s;
    // No Escape is added here, unlike in Steps: the script itself has to bring the close.
    c.steps(s);
    EXPECT_EQ(choose(s), 1);
    EXPECT_EQ(rgb(back_), rgb(10, 20, 254)) << "a right click steps nothing";
    expect_screen_back();
    bgi_clear_quit_request();
    reset_events();
  }
}

TEST_F(ColourChooser, Failures) {
  {
    SCOPED_TRACE("no memory for the screen save");
    block_alloc_fail_at = 1;
    th::Events s;
    EXPECT_EQ(choose(s), 0);
    block_alloc_fail_at = 0;
  }
  {
    SCOPED_TRACE("the grid image missing");
    program_folder folder({"RGB_choose.icw"});
    th::Events s;
    EXPECT_EQ(choose(s), 0);
  }
  // The list is not emptied between the two blocks, so the count of two means one message from
  // each failure.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].number, in_user_language(msg::no_memory));
  EXPECT_EQ(messages[1].number, in_user_language(msg::no_memory));
  EXPECT_EQ(rgb(back_), rgb(10, 20, 254));
  expect_screen_back();
}

}   // namespace
