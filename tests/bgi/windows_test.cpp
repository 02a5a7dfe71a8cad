// Windows: several at once, choosing, closing and re-creating them, the
// viewport, presentation through the window surface and shutting down.
#include <cstring>
#include <gtest/gtest.h>
#include "support/harness.h"

namespace {

void close_all() {
  while (getcurrentwindow() >= 0) closewindow(getcurrentwindow());
}

class Windows : public ::testing::Test {
 protected:
  void TearDown() override { close_all(); }
};

TEST_F(Windows, NewWindowIsCurrentWithAViewportOfItsSize) {
  int id = th::open_window(300, 200);
  ASSERT_GE(id, 0);
  EXPECT_EQ(getcurrentwindow(), id);
  ASSERT_NE(bgi_window(), nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(bgi_window(), &w, &h);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  viewporttype vp{};
  getviewsettings(&vp);
  EXPECT_EQ(vp.left, 0);
  EXPECT_EQ(vp.top, 0);
  EXPECT_EQ(vp.right, 299);
  EXPECT_EQ(vp.bottom, 199);
  EXPECT_EQ(vp.clip, 1);
  // The software framebuffer, not a GL renderer, shows the window.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
}

// The program takes no drops: a window that is a drop target gets drag
// messages from every drag passing over it. Whatever was on before, a new
// window turns every drop event off.
TEST_F(Windows, ANewWindowIsNoDropTarget) {
  ASSERT_GE(th::open_window(60, 40), 0);
  for (const Uint32 type : {SDL_DROPFILE, SDL_DROPTEXT}) SDL_EventState(type, SDL_ENABLE);
  ASSERT_GE(initwindow(30, 20), 0);
  for (const Uint32 type : {SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE})
    EXPECT_EQ(SDL_EventState(type, SDL_QUERY), SDL_DISABLE) << type;
}

TEST_F(Windows, DrawingGoesToTheCurrentWindowOnly) {
  int main_id = th::open_window(120, 80);
  int second = initwindow(60, 40);
  ASSERT_GE(second, 0);
  ASSERT_NE(second, main_id);
  EXPECT_EQ(getcurrentwindow(), second);
  SDL_Window *second_sdl = bgi_window();

  putpixel(100, 70, RED);   // outside the small window: dropped
  putpixel(5, 5, GREEN);
  viewporttype vp{};
  getviewsettings(&vp);
  EXPECT_EQ(vp.right, 59);

  setcurrentwindow(main_id);
  EXPECT_NE(bgi_window(), second_sdl);
  EXPECT_EQ(getpixel(5, 5), bgi_argb(BLACK));
  EXPECT_EQ(getpixel(100, 70), bgi_argb(BLACK));
  putpixel(100, 70, YELLOW);
  getviewsettings(&vp);
  EXPECT_EQ(vp.right, 119);

  setcurrentwindow(second);
  EXPECT_EQ(getpixel(5, 5), bgi_argb(GREEN));
  EXPECT_EQ(getpixel(100, 70), 0u);
  setcurrentwindow(99);   // no such window: nothing changes
  EXPECT_EQ(getcurrentwindow(), second);
}

TEST_F(Windows, ClosingTheCurrentWindowFallsBackToAnOpenOne) {
  int main_id = th::open_window(120, 80);
  putpixel(1, 1, CYAN);
  int second = initwindow(60, 40);
  closewindow(second);
  EXPECT_EQ(getcurrentwindow(), main_id);
  EXPECT_EQ(getpixel(1, 1), bgi_argb(CYAN));
  closewindow(second);   // closing twice is harmless

  // A closed window can be opened again, fresh and black.
  int again = initwindow(60, 40);
  ASSERT_GE(again, 0);
  EXPECT_EQ(getpixel(1, 1), bgi_argb(BLACK));
  putpixel(2, 2, RED);
  EXPECT_EQ(getpixel(2, 2), bgi_argb(RED));
  closewindow(again);

  // With no window left every call is a harmless no-op.
  closewindow(main_id);
  EXPECT_EQ(getcurrentwindow(), -1);
  EXPECT_EQ(bgi_window(), nullptr);
  setcolor(WHITE);
  _putpixel(0, 0);
  putpixel(0, 0, RED);
  line(0, 0, 10, 10);
  refresh();
  EXPECT_EQ(getpixel(0, 0), 0u);
  int w = -1, h = -1;
  EXPECT_EQ(bgi_pixels(&w, &h), nullptr);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST_F(Windows, RefreshPresentsTheFramebufferThroughTheWindowSurface) {
  th::open_window(90, 70);
  th::fill_pattern();
  SDL_Surface *s = SDL_GetWindowSurface(bgi_window());
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->format->BytesPerPixel, 4);
  auto surface_rgb = [s](int x, int y) {
    Uint32 p = *reinterpret_cast<const Uint32 *>(static_cast<const char *>(s->pixels) + y * s->pitch + x * 4);
    Uint8 r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
  };
  EXPECT_EQ(surface_rgb(50, 30), 0u);   // nothing shows before refresh
  refresh();
  for (int y = 0; y < 70; y += 7)
    for (int x = 0; x < 90; x += 9) ASSERT_EQ(surface_rgb(x, y), getpixel(x, y) & 0xFFFFFFu) << x << "," << y;
}

TEST_F(Windows, EventReportsAPendingInputEventWithoutTakingIt) {
  th::open_window(40, 30);
  th::flush_events();
  EXPECT_EQ(event(), 0);
  th::push_key(SDLK_a);
  EXPECT_EQ(event(), 1);
  EXPECT_EQ(event(), 1);   // still there
  SDL_Event ev{};
  ASSERT_EQ(bgi_pollevent(&ev), 1);
  EXPECT_EQ(ev.type, static_cast<Uint32>(SDL_KEYDOWN));
  EXPECT_EQ(event(), 0);
  th::push_click(3, 3);
  EXPECT_EQ(event(), 1);
  th::flush_events();
}

// Last in the file: shuts SDL down and starts it again.
TEST_F(Windows, RestorecrtmodeIsSafeAfterSdlQuitAndWindowsOpenAgain) {
  th::open_window(80, 60);
  initwindow(40, 30);
  bgi_set_cursor(11);
  SDL_Quit();
  restorecrtmode();
  EXPECT_EQ(getcurrentwindow(), -1);
  EXPECT_EQ(bgi_window(), nullptr);
  restorecrtmode();   // twice is harmless too

  int id = th::open_window(50, 40);
  ASSERT_GE(id, 0);
  putpixel(49, 39, WHITE);
  EXPECT_EQ(getpixel(49, 39), bgi_argb(WHITE));
  refresh();
  bgi_set_cursor(11);
  restorecrtmode();   // with SDL still up it closes every window
  EXPECT_EQ(getcurrentwindow(), -1);
}

}   // namespace
