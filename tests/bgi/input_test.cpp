// The event poll every loop uses, the keyboard/modifier/mouse seams and the
// cursors.
#include <gtest/gtest.h>
#include "support/harness.h"

namespace {

class Input : public ::testing::Test {
 protected:
  void SetUp() override { th::open_window(100, 80); }
  void TearDown() override {
    bgi_clear_test_input();
    th::flush_events();
    th::close_window();
  }
};

TEST_F(Input, PollTakesEventsInOrderAndKeepsTheLastOneWhenIdle) {
  th::push_key(SDLK_b);
  th::push_click(10, 20);
  SDL_Event ev{};
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_KEYDOWN));
  EXPECT_EQ(ev.key.keysym.sym, SDLK_b);
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_MOUSEBUTTONDOWN));
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_MOUSEBUTTONUP));
  EXPECT_EQ(ev.button.x, 10);
  EXPECT_EQ(ev.button.y, 20);

  // An empty queue: the last event stays as it was, and the poll waits a
  // little instead of returning at once (an idle loop must not spin).
  const SDL_Event last = ev;
  Uint32 start = SDL_GetTicks();
  for (int i = 0; i < 10; i++) ASSERT_EQ(bgi_pollevent(&ev), 0);
  Uint32 spent = SDL_GetTicks() - start;
  EXPECT_EQ(ev.type, last.type);
  EXPECT_EQ(ev.button.x, 10);
  EXPECT_EQ(ev.button.button, last.button.button);
  EXPECT_GE(spent, 10u);
  EXPECT_LT(spent, 500u);
}

TEST_F(Input, PollSeesAnEventPushedWhileItWaits) {
  th::TimeLimit limit(10, "poll");
  th::Script script;
  script.wait(30).key(SDLK_x);
  script.start();
  SDL_Event ev{};
  while (!bgi_pollevent(&ev)) {
  }
  EXPECT_EQ(ev.key.keysym.sym, SDLK_x);
  script.join();
}

TEST_F(Input, SeamsReturnTheTestStateUntilCleared) {
  int n = 0;
  const Uint8 *real = bgi_keyboard_state(&n);
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real[SDL_SCANCODE_LSHIFT], 0);

  bgi_set_test_key(SDL_SCANCODE_LSHIFT, true);
  bgi_set_test_key(SDL_SCANCODE_A, true);
  bgi_set_test_key(SDL_SCANCODE_A, false);
  const Uint8 *keys = bgi_keyboard_state(&n);
  EXPECT_EQ(n, SDL_NUM_SCANCODES);
  EXPECT_EQ(keys[SDL_SCANCODE_LSHIFT], 1);
  EXPECT_EQ(keys[SDL_SCANCODE_A], 0);
  EXPECT_EQ(bgi_keyboard_state(nullptr), keys);

  bgi_set_test_modstate(KMOD_LCTRL | KMOD_NUM);
  EXPECT_EQ(bgi_modstate(), KMOD_LCTRL | KMOD_NUM);

  bgi_set_test_mouse(33, 44, SDL_BUTTON_LMASK);
  int x = 0, y = 0;
  EXPECT_EQ(bgi_mouse_state(&x, &y), static_cast<Uint32>(SDL_BUTTON_LMASK));
  EXPECT_EQ(x, 33);
  EXPECT_EQ(y, 44);
  EXPECT_EQ(bgi_mouse_state(nullptr, nullptr), static_cast<Uint32>(SDL_BUTTON_LMASK));

  bgi_clear_test_input();
  EXPECT_EQ(bgi_keyboard_state(nullptr)[SDL_SCANCODE_LSHIFT], 0);
  EXPECT_EQ(bgi_modstate(), SDL_GetModState());
  EXPECT_EQ(bgi_mouse_state(nullptr, nullptr), SDL_GetMouseState(nullptr, nullptr));
}

// Each system cursor is made once: choosing it again shows the same cursor.
// (SDL's dummy driver has no system cursors; run under X to see this.)
TEST_F(Input, CursorsAreCreatedOnceAndReused) {
  bgi_set_cursor(11);
  SDL_Cursor *hand = SDL_GetCursor();
  bgi_set_cursor(0);
  SDL_Cursor *arrow = SDL_GetCursor();
  if (hand == arrow) GTEST_SKIP() << "no system cursors under this video driver";
  for (int round = 0; round < 3; round++) {
    bgi_set_cursor(11);
    EXPECT_EQ(SDL_GetCursor(), hand);
    bgi_set_cursor(1);
    bgi_set_cursor(3);
    bgi_set_cursor(9);
    bgi_set_cursor(0);
    EXPECT_EQ(SDL_GetCursor(), arrow);
  }
  bgi_set_cursor(-1);  // no such cursor: nothing changes
  bgi_set_cursor(SDL_NUM_SYSTEM_CURSORS);
  EXPECT_EQ(SDL_GetCursor(), arrow);
}

}  // namespace
