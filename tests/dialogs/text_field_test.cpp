// The one-line text field driven by pushed events: typing in both layouts,
// editing keys, every ending and result code, the entry checks.
#include "dialogs/message_box.h"
#include "field_fixture.h"

namespace {

using namespace fieldfix;

TEST_F(FieldTest, EveryEndingGivesItsResultAndKeepsTheEndingEvent) {
  struct row {
    const char *name;
    std::function<void(th::Events &)> end;
    int result;
    Uint32 event;
  };
  const row rows[] = {
      {"Return", [](th::Events &s) { s.key(SDLK_RETURN); }, 2, SDL_KEYDOWN},
      {"keypad Enter", [](th::Events &s) { s.key(SDLK_KP_ENTER); }, 2, SDL_KEYDOWN},
      {"Escape", [](th::Events &s) { s.key(SDLK_ESCAPE); }, 2, SDL_KEYDOWN},
      {"Tab", [](th::Events &s) { s.key(SDLK_TAB); }, -9, SDL_KEYDOWN},
      {"left press outside", [](th::Events &s) { s.click(X2 + 1, Y1 + 5); }, 2, SDL_MOUSEBUTTONDOWN},
      {"quit request", [](th::Events &s) { s.quit(); }, 2, SDL_QUIT},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    langex = 1;
    auto buf = my("");
    th::Events s;
    s.keys("ab");
    r.end(s);
    EXPECT_EQ(text(s, buf.data()), r.result);
    EXPECT_EQ(utf8(buf.data()), "ab") << "every ending keeps the edits";
    EXPECT_EQ(sdlev.type, r.event);
    EXPECT_EQ(bgi_quit_requested(), r.event == SDL_QUIT) << "a quit stays requested for the caller";
    bgi_clear_quit_request();
    th::flush_events();
  }
  // Presses of other buttons, wheel and text events, and a left press on the
  // box's edge line, do not end the field.
  auto buf = my("x");
  th::Events s;
  s.click(X2 + 50, Y1, SDL_BUTTON_RIGHT).wheel(1).text("q").click(X2, Y2).key(SDLK_RETURN);
  EXPECT_EQ(text(s, buf.data()), 1);
  EXPECT_EQ(sdlev.type, SDL_KEYDOWN);
}

TEST_F(FieldTest, EntryChecksAndPresetTexts) {
  auto buf = my("abc");
  EXPECT_EQ(text_input(buf.data(), X1, Y1, X2, Y1 + 10, 20), -1) << "lower than the font";
  EXPECT_EQ(text_input(buf.data(), X1, Y1, X1 + 30, Y2, 20), -2) << "narrower than 20 average glyphs";
  EXPECT_EQ(text_input(buf.data(), X1, Y1, X2, Y2, 0), 0);
  EXPECT_EQ(utf8(buf.data()), "abc") << "a refused call leaves the text alone";

  // A box exactly as high as the font and as wide as maxlen average glyphs is taken.
  int maxh = 0, sum = 0;
  for (int g = 0; g < FONT_GLYPHS; g++) maxh = std::max<int>(maxh, souv[g].height), sum += souv[g].width;
  th::Events exact;
  exact.key(SDLK_RETURN);
  EXPECT_EQ(
      run(exact, [&] { return text_input(buf.data(), X1, Y1, X1 + sum / FONT_GLYPHS * 5 - 1, Y1 + maxh - 1, 5); }), 3);
  EXPECT_EQ(text_input(buf.data(), X1, Y1, X1 + sum / FONT_GLYPHS * 5 - 2, Y1 + maxh - 1, 5), -2);
  EXPECT_EQ(text_input(buf.data(), X1, Y1, X1 + sum / FONT_GLYPHS * 5 - 1, Y1 + maxh - 2, 5), -1);

  // No memory for the cursor strip: a console line and 0.
  for (bool leaves : {false, true}) {
    block_alloc_fail_at = 1;
    testing::internal::CaptureStderr();
    const int r = leaves ? qtext_input(buf.data(), X1, Y1, X2, Y2, 20) : text_input(buf.data(), X1, Y1, X2, Y2, 20);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), leaves ? "Out of Memory \n" : "Out of memory");
    EXPECT_EQ(r, 0);
    block_alloc_fail_at = 0;
  }

  // Line breaks and codes without a glyph become spaces; a longer text is cut.
  std::vector<mytext> odd = {43, 200, 44, 170, 45, 46, 47, 255, 0xEE};
  th::Events s;
  s.key(SDLK_RETURN);
  EXPECT_EQ(text(s, odd.data(), 4), 4);
  EXPECT_EQ(codes_of(odd.data()), (std::vector<int>{43, 0, 44, 0}));

  // An empty text: Return gives 0 and the buffer stays {255}.
  auto empty = my("");
  th::Events s2;
  s2.key(SDLK_RETURN);
  EXPECT_EQ(text(s2, empty.data()), 0);
  EXPECT_EQ(empty[0], MY_END);
}

TEST_F(FieldTest, WideTextIsCutAtTheBoxEdge) {
  // 30 W's in a box 200 pixels wide: the glyph that crosses x2 - 2 is the last kept.
  auto buf = my(std::string(30, 'W'));
  const int w = souv[my("W")[0]].width;
  const int x2 = X1 + 199;
  th::Events s;
  s.key(SDLK_RETURN);
  const int n = run(s, [&] { return text_input(buf.data(), X1, Y1, x2, Y2, 20); });
  ASSERT_GT(n, 0);
  EXPECT_GT(X1 + n * w, x2 - 2);
  EXPECT_LE(X1 + (n - 1) * w, x2 - 2);
}

TEST_F(FieldTest, TypesLatinAndDrawsIt) {
  langex = 1;   // US
  auto buf = my("");
  th::Events s;
  s.keys("ab 1;,");
  with_mod(s, 'q', KMOD_RSHIFT);
  with_mod(s, 'q', KMOD_LSHIFT | KMOD_LCTRL);   // not a Shift state: plain q
  with_mod(s, 'q', KMOD_RALT);
  s.key(SDLK_RETURN);
  EXPECT_EQ(text(s, buf.data()), 9);
  EXPECT_EQ(utf8(buf.data()), "ab 1;,Qqq");
  EXPECT_EQ(langex, 1);
  // The glyphs are drawn in chxr over bkxr, the rest of the box is bkxr.
  bool ink = false;
  for (int x = X1; x < X1 + 10; x++)
    for (int y = Y1; y < Y1 + 18; y++) ink = ink || at(x, y) == rgb(CH);
  EXPECT_TRUE(ink);
  EXPECT_EQ(at(X2 - 1, Y2), rgb(BK));
  EXPECT_EQ(at(X2, Y1), rgb(BK));
}

TEST_F(FieldTest, TypesGreekWithAccentsAndSwitchesLayout) {
  // The first field after start-up is Greek (langex 0, keyb_gr 1).
  auto buf = my("");
  th::Events s;
  s.keys("kalhm;era ");   // καλημέρα: the accent key, then the vowel
  with_mod(s, ';', KMOD_LSHIFT);   // dialytika ...
  s.keys(";i");   // ... and tonos on i: ΐ
  with_mod(s, ';', KMOD_LSHIFT);
  s.keys(";y");   // ΰ
  with_mod(s, ';', KMOD_LSHIFT);
  s.keys("y");   // ϋ
  s.keys(";u");   // on a consonant: plain θ, the accent gone
  s.keys("a");
  alt_shift(s);   // to US: types nothing
  s.keys("a;");
  s.key(SDLK_RETURN);
  EXPECT_EQ(text(s, buf.data()), 16);
  EXPECT_EQ(utf8(buf.data()), "καλημέρα ΐΰϋθαa;");
  EXPECT_EQ(langex, 1) << "the field ended in the US layout";

  // The next field opens in US; Alt+Shift back to Greek carries over too.
  auto next = my("");
  th::Events s2;
  s2.keys("b");
  alt_shift(s2);
  s2.keys("b").key(SDLK_RETURN);
  EXPECT_EQ(text(s2, next.data()), 2);
  EXPECT_EQ(utf8(next.data()), "bβ");
  EXPECT_EQ(langex, 2);
}

TEST_F(FieldTest, EditingKeysClearAPendingAccent) {
  for (SDL_Keycode k :
       {SDLK_LEFT, SDLK_RIGHT, SDLK_HOME, SDLK_END, SDLK_INSERT, SDLK_BACKSPACE, SDLK_DELETE, SDLK_HELP}) {
    SCOPED_TRACE(SDL_GetKeyName(k));
    langex = 2;
    auto buf = my("");
    th::Events s;
    s.key(SDLK_SEMICOLON).key(k).key(SDLK_a).key(SDLK_RETURN);
    EXPECT_EQ(text(s, buf.data()), 1);
    EXPECT_EQ(utf8(buf.data()), "α");
  }
  // CapsLock, the Ctrl keys and a mouse press keep it.
  langex = 2;
  auto buf = my("");
  th::Events s;
  s.key(SDLK_SEMICOLON).key(SDLK_CAPSLOCK).key(SDLK_LCTRL).key(SDLK_CAPSLOCK).click(X1 + 5, Y1 + 5);
  s.key(SDLK_a).key(SDLK_RETURN);
  EXPECT_EQ(text(s, buf.data()), 1);
  EXPECT_EQ(utf8(buf.data()), "ά");
}

TEST_F(FieldTest, CapsLockFromTheModifiersAndItsKey) {
  langex = 1;
  bgi_set_test_modstate(KMOD_CAPS | KMOD_NUM);   // Caps Lock on when the field opens
  auto buf = my("");
  th::Events s;
  s.key(SDLK_a).key(SDLK_1);
  with_mod(s, 'b', KMOD_LSHIFT | KMOD_CAPS);
  s.key(SDLK_CAPSLOCK).key(SDLK_c).key(SDLK_RETURN);
  EXPECT_EQ(text(s, buf.data()), 4);
  EXPECT_EQ(utf8(buf.data()), "A1bc");

  // The field waits for Shift, Ctrl and Alt to be released before it reads
  // it; a key typed meanwhile stays queued for the field.
  bgi_set_test_modstate(KMOD_CAPS | KMOD_LSHIFT);
  bgi_set_test_key(SDL_SCANCODE_LSHIFT, true);
  auto buf2 = my("");
  th::Events s2;
  s2.key(SDLK_b).mods(KMOD_CAPS).hold(SDL_SCANCODE_LSHIFT, false).key(SDLK_a).key(SDLK_RETURN);
  EXPECT_EQ(text(s2, buf2.data()), 2);
  EXPECT_EQ(utf8(buf2.data()), "BA");

  // A Shift that is never released: the field reads the state after the
  // time limit, and does not hang.
  bgi_set_test_modstate(0);
  bgi_set_test_key(SDL_SCANCODE_LSHIFT, true);
  auto buf3 = my("");
  th::Events s3;
  s3.advance(BGI_RELEASE_WAIT_MS - 1).mods(KMOD_CAPS).advance(1).key(SDLK_a).key(SDLK_RETURN);
  EXPECT_EQ(text(s3, buf3.data()), 1);
  EXPECT_EQ(utf8(buf3.data()), "A") << "the CapsLock state read at the limit, not before";
  bgi_set_test_key(SDL_SCANCODE_LSHIFT, false);
}

TEST_F(FieldTest, CursorKeysInsertOverwriteBackspaceDelete) {
  langex = 1;
  auto buf = my("abcd");
  th::Events s;
  s.key(SDLK_END)
      .key(SDLK_BACKSPACE)   // abc
      .key(SDLK_HOME)
      .key(SDLK_DELETE)   // bc, cursor 0
      .key(SDLK_RIGHT)
      .key(SDLK_x)   // bxc, cursor 2
      .key(SDLK_INSERT)
      .key(SDLK_y)   // overwrite: bxy, cursor 3 (the end)
      .key(SDLK_z)   // overwrite at the end appends: bxyz
      .key(SDLK_LEFT)
      .key(SDLK_LEFT)
      .key(SDLK_LEFT)
      .key(SDLK_BACKSPACE)   // cursor 1: xyz
      .key(SDLK_HOME)
      .key(SDLK_BACKSPACE)   // nothing at 0
      .key(SDLK_END)
      .key(SDLK_DELETE)   // nothing at the end
      .key(SDLK_RIGHT)
      .key(SDLK_LEFT)
      .key(SDLK_LEFT)
      .key(SDLK_LEFT)
      .key(SDLK_LEFT)   // clamped at 0
      .key(SDLK_w)   // overwrite x
      .key(SDLK_RETURN);
  EXPECT_EQ(text(s, buf.data()), 3);
  EXPECT_EQ(utf8(buf.data()), "wyz");
}

TEST_F(FieldTest, InsertRulesAtFullLengthAndBeforeAWord) {
  langex = 1;
  auto word = my("ab cd");
  th::Events s;
  s.key(SDLK_RIGHT)
      .key(SDLK_RIGHT)
      .key(SDLK_RIGHT)
      .key(SDLK_x)   // a glyph in front of a word
      .key(SDLK_y)   // cursor is before the new space
      .key(SDLK_RETURN);
  EXPECT_EQ(text(s, word.data()), 8);
  EXPECT_EQ(utf8(word.data()), "ab xy cd");

  // At maxlen nothing is typed, before the end or at it, in insert mode.
  auto full = my("abc");
  th::Events s2;
  s2.key(SDLK_x).key(SDLK_END).key(SDLK_y).key(SDLK_RETURN);
  EXPECT_EQ(text(s2, full.data(), 3), 3);
  EXPECT_EQ(utf8(full.data()), "abc");
  EXPECT_EQ(full[3], MY_END);
  EXPECT_EQ(full[4], 0xEE) << "nothing past the buffer";

  // A line that fills the box loses its last glyphs when one is typed in front.
  auto wide = my(std::string(12, 'W'));
  const int x2 = X1 + 12 * souv[my("W")[0]].width + 2;   // exactly 12 W's fit before x2 - 2
  th::Events s3;
  s3.key(SDLK_w).key(SDLK_RETURN);
  const int n = run(s3, [&] { return text_input(wide.data(), X1, Y1, x2, Y2, 14); });
  EXPECT_LT(n, 13);
  EXPECT_EQ(utf8(wide.data()), "w" + std::string(static_cast<size_t>(n - 1), 'W'));
}

TEST_F(FieldTest, PointerLeavingEndsOnlyTheMotionVariant) {
  langex = 1;
  auto buf = my("ab");
  th::Events s;
  s.move(X1 + 20, Y1 + 5).move(X1, Y1 + 5).move(X1 + 20, Y1 + 5).move(X2 + 30, Y1 + 5).key(SDLK_c).key(SDLK_RETURN);
  EXPECT_EQ(text(s, buf.data(), 20, false), 3) << "text_input keeps running when the pointer leaves";
  EXPECT_EQ(utf8(buf.data()), "cab");

  th::Events s2;
  s2.key(SDLK_x).move(X1 + 20, Y1 + 5).move(X2 + 30, Y1 + 5);
  EXPECT_EQ(text(s2, buf.data(), 20, true), 4);
  EXPECT_EQ(sdlev.type, SDL_MOUSEMOTION);
  EXPECT_EQ(sdlev.motion.x, X2 + 30);
  EXPECT_EQ(utf8(buf.data()), "xcab");

  // A burst of motions counts by its newest, and a key queued behind it is
  // still typed: the field ends only when the newest is outside.
  th::Events s3;
  s3.burst([](th::Events &b) { b.move(X2 + 30, Y1 + 5).move(X1 + 20, Y1 + 5).key(SDLK_y); });
  s3.move(X2 + 40, Y1 + 5);
  EXPECT_EQ(text(s3, buf.data(), 20, true), 5);
  EXPECT_EQ(utf8(buf.data()), "yxcab");
}

TEST_F(FieldTest, CursorBlinksEveryHalfSecond) {
  langex = 1;
  auto buf = my("");
  const uint32_t insert_cursor = rgb({255 - (BK.r + SL.r) / 2, 255 - (BK.g + SL.g) / 2, 255 - (BK.b + SL.b) / 2});
  std::vector<uint32_t> seen;
  auto look = [&] { seen.push_back(at(X1, Y1 + 3)); };
  th::Events s;
  s.check(look).advance(499).check(look).advance(1).check(look);   // hidden, hidden, shown
  s.advance(499).check(look).advance(1).check(look);   // shown, hidden
  s.move(X1 + 5, Y1 + 5).advance(500).check(look);   // events do not put the blink off
  s.key(SDLK_RETURN);
  EXPECT_EQ(text(s, buf.data()), 0);
  EXPECT_EQ(seen, (std::vector<uint32_t>{rgb(BK), rgb(BK), insert_cursor, insert_cursor, rgb(BK), insert_cursor}));
  EXPECT_EQ(at(X1, Y1 + 3), rgb(BK)) << "hidden at the end";
}

}   // namespace
