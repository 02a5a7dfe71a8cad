// The entry wait of the message box and the yes/no box: a box opened while
// sdlev holds a press waits only while that button or key is still down, so
// a press whose release was already taken does not swallow the first click.
#include <functional>
#include "box_fixture.h"

using namespace boxfix;

namespace {

// One box: how to open it, where a click answers it, and a key that would
// close it.
struct box_kind {
  const char *name;
  std::function<int()> open;
  int click_x, click_y;
  int click_result;
  Uint32 answer_pause_ms;   // the yes/no box holds its yes for half a second
  SDL_Keycode other_key;
};

const box_kind boxes[] = {
    {"information",
     [] {
       information(0, "x", nullptr);
       return 0;
     },
     X + 162 + 30, Y + 219 + 30, 0, 0, SDLK_RETURN},
    {"alert", [] { return alert(0, "Question?", nullptr); }, X + 92 + 60 + 30, Y + 219 + 30, 1, 500, SDLK_ESCAPE},
};

class EntryWait : public BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    bgi_set_test_mouse(0, 0, 0);   // no button down unless a case says so
  }
  void TearDown() override {
    BoxTest::TearDown();
    bgi_clear_test_input();
  }
};

// The box is open when the click comes, and the click answers it: a click
// lost in the entry wait would leave the script short and fail the run.
TEST_F(EntryWait, FirstClickActsUnlessTheOpeningPressIsStillDown) {
  struct entry_case {
    const char *what;
    std::function<void(const box_kind &)> before;   // sdlev and the input state at entry
    std::function<void(const box_kind &, th::Events &)> early;   // what comes before the click
  } cases[] = {
      {"a click whose release was taken",
       [](const box_kind &) {
         sdlev.type = SDL_MOUSEBUTTONDOWN;
         sdlev.button.button = SDL_BUTTON_LEFT;
       },
       [](const box_kind &, th::Events &) {}},
      {"a key whose release was taken",
       [](const box_kind &) {
         sdlev.type = SDL_KEYDOWN;
         sdlev.key.keysym.scancode = SDL_SCANCODE_RETURN;
       },
       [](const box_kind &, th::Events &) {}},
      // Opened by the box's own closing key, still held: its repeats are
      // taken off the queue and do not close the box.
      {"the closing key still held",
       [](const box_kind &b) {
         sdlev.type = SDL_KEYDOWN;
         sdlev.key.keysym.scancode = SDL_GetScancodeFromKey(b.other_key);
         bgi_set_test_key(sdlev.key.keysym.scancode, true);
       },
       [](const box_kind &b, th::Events &s) {
         s.key_down(b.other_key).key_down(b.other_key);
         s.hold(SDL_GetScancodeFromKey(b.other_key), false).key_up(b.other_key);
       }},
      // Opened by a click whose release never comes: the box waits for it no
      // longer than the time limit.
      {"a held button whose release is lost",
       [](const box_kind &) {
         sdlev.type = SDL_MOUSEBUTTONDOWN;
         sdlev.button.button = SDL_BUTTON_LEFT;
         bgi_set_test_mouse(0, 0, SDL_BUTTON_LMASK);
       },
       [](const box_kind &, th::Events &s) { s.advance(BGI_RELEASE_WAIT_MS); }},
  };
  for (const box_kind &b : boxes)
    for (const entry_case &c : cases) {
      SCOPED_TRACE(std::string(b.name) + ", opened with " + c.what);
      reset_events();   // nothing queued: the box sees only what the script gives
      c.before(b);
      std::vector<uint32_t> shown;
      th::Events s;
      c.early(b, s);
      s.check([&] { shown = th::snapshot(); }).click(b.click_x, b.click_y);
      if (b.answer_pause_ms) s.advance(b.answer_pause_ms);
      EXPECT_EQ(run(s, b.open), b.click_result);
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(at(shown, X, Y), bgi_argb(YELLOW) & 0xFFFFFF) << "the box is open when the click comes";
      EXPECT_EQ(th::snapshot(), before_);
      bgi_clear_test_input();
      bgi_set_test_mouse(0, 0, 0);
    }
}

}   // namespace
