// The entry wait of the message box and the yes/no box: a box opened while
// sdlev holds a press waits only while that button or key is still down, so
// a press whose release was already taken does not swallow the first click.
#include <functional>
#include "box_fixture.h"

using namespace boxfix;

namespace {

// One box: how to open it, where a click answers it, and a key that would
// close it otherwise (pushed late, so it stays queued when the click acted).
struct box_kind {
  const char *name;
  std::function<int()> open;
  int click_x, click_y;
  int click_result;
  SDL_Keycode other_key;
};

const box_kind boxes[] = {
    {"information", [] { information(0, "x", nullptr); return 0; }, X + 162 + 30, Y + 219 + 30, 0, SDLK_RETURN},
    {"alert", [] { return alert(0, "Question?", nullptr); }, X + 92 + 60 + 30, Y + 219 + 30, 1, SDLK_ESCAPE},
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

TEST_F(EntryWait, FirstClickActsUnlessTheOpeningPressIsStillDown) {
  struct entry_case {
    const char *what;
    std::function<void(const box_kind &)> before;                // sdlev and the input state at entry
    std::function<void(const box_kind &, th::Script &)> early;   // what comes in the first 300 ms
  } cases[] = {
      {"a click whose release was taken",
       [](const box_kind &) {
         sdlev.type = SDL_MOUSEBUTTONDOWN;
         sdlev.button.button = SDL_BUTTON_LEFT;
       },
       [](const box_kind &, th::Script &s) { s.wait(300); }},
      {"a key whose release was taken",
       [](const box_kind &) {
         sdlev.type = SDL_KEYDOWN;
         sdlev.key.keysym.scancode = SDL_SCANCODE_RETURN;
       },
       [](const box_kind &, th::Script &s) { s.wait(300); }},
      // Opened by the box's own closing key, still held: its repeats are
      // taken off the queue and do not close the box.
      {"the closing key still held",
       [](const box_kind &b) {
         sdlev.type = SDL_KEYDOWN;
         sdlev.key.keysym.scancode = SDL_GetScancodeFromKey(b.other_key);
         bgi_set_test_key(sdlev.key.keysym.scancode, true);
       },
       [](const box_kind &b, th::Script &s) {
         const SDL_Keycode key = b.other_key;
         s.wait(100).then([key] {
           th::push_key(key);
           th::push_key(key);
         });
         s.wait(100).then([key] {
           bgi_set_test_key(SDL_GetScancodeFromKey(key), false);
           th::push_key(key, false);
         });
         s.wait(100);
       }},
  };
  for (const box_kind &b : boxes)
    for (const entry_case &c : cases) {
      SCOPED_TRACE(std::string(b.name) + ", opened with " + c.what);
      reset_events();   // nothing queued: the box sees only what the script pushes
      c.before(b);
      std::vector<uint32_t> shown;
      th::Script s;
      c.early(b, s);
      s.then([&] { shown = th::snapshot(); }).click(b.click_x, b.click_y);
      s.wait(400).then([&] { th::push_key(b.other_key); });   // closes the box only if the click was lost
      EXPECT_EQ(run(s, b.open), b.click_result);
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(at(shown, X, Y), bgi_argb(YELLOW) & 0xFFFFFF) << "the box is open when the click comes";
      SDL_Event left;
      EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1)
          << "the click closed the box, not the later key";
      EXPECT_EQ(th::snapshot(), before_);
      bgi_clear_test_input();
      bgi_set_test_mouse(0, 0, 0);
    }
}

}  // namespace
