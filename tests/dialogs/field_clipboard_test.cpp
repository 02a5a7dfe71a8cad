// Selection by drag and double click, and the clipboard in the fields.
#include "field_fixture.h"

namespace {

using namespace fieldfix;

// Left edge of glyph k of the text as the field lays it out in slot 0.
int x_of(const std::vector<mytext> &t, int k) {
  int x = X1;
  for (int i = 0; i < k; i++) x += souv[t[i]].width;
  return x;
}
int mid_left(const std::vector<mytext> &t, int k) { return x_of(t, k) + 1; }   // nearest index: k

std::string clipboard() {
  char *text = SDL_GetClipboardText();
  std::string s = text;
  SDL_free(text);
  return s;
}

// A pixel of glyph k's cell that the glyph leaves transparent: the row under the glyph.
uint32_t cell_bottom(const std::vector<mytext> &t, int k) { return at(x_of(t, k) + 1, Y1 + 17); }

void drag(th::Events &s, int from_x, int to_x) {
  s.press(from_x, Y1 + 5).move(to_x, Y1 + 5, SDL_BUTTON_LMASK).release(to_x, Y1 + 5);
}

TEST_F(FieldTest, DragSelectsAndBackspaceDeletesTheSelection) {
  langex = 1;
  auto buf = my("abcde");
  const auto layout = buf;
  uint32_t sel_in = 0, sel_out = 0;
  th::Events s;
  // From the right of the last glyph leftwards onto b: b..e selected.
  drag(s, x_of(layout, 5) + 30, mid_left(layout, 1));
  s.check([&] {
    sel_in = cell_bottom(layout, 4);
    sel_out = cell_bottom(layout, 0);
  });
  s.key(SDLK_BACKSPACE).key(SDLK_RETURN);
  EXPECT_EQ(text(s, buf.data()), 1);
  EXPECT_EQ(utf8(buf.data()), "a");
  EXPECT_EQ(sel_in, rgb(SL)) << "the last glyph is in the selection";
  EXPECT_EQ(sel_out, rgb(BK));
}

TEST_F(FieldTest, DragShrinksAndDragBackRemovesTheSelection) {
  langex = 1;
  auto buf = my("abcde");
  const auto layout = buf;
  uint32_t d_lit = 0, d_after = 0, c_after = 0;
  th::Events s;
  s.press(mid_left(layout, 1), Y1 + 5).move(mid_left(layout, 3), Y1 + 5, SDL_BUTTON_LMASK);
  s.check([&] { d_lit = cell_bottom(layout, 3); });
  s.move(mid_left(layout, 2), Y1 + 5, SDL_BUTTON_LMASK);
  s.check([&] {
    d_after = cell_bottom(layout, 3);
    c_after = cell_bottom(layout, 2);
  });
  s.move(mid_left(layout, 1), Y1 + 5, SDL_BUTTON_LMASK).release(mid_left(layout, 1), Y1 + 5);
  s.key(SDLK_x).key(SDLK_RETURN);   // no selection: the cursor at the press position
  EXPECT_EQ(text(s, buf.data()), 6);
  EXPECT_EQ(utf8(buf.data()), "axbcde");
  EXPECT_EQ(d_lit, rgb(SL));
  EXPECT_EQ(d_after, rgb(BK)) << "the glyph that left the selection lost its highlight";
  EXPECT_EQ(c_after, rgb(SL));
}

TEST_F(FieldTest, DoubleClickSelectsAllAndTypingInsertsAtTheStart) {
  langex = 1;
  auto buf = my("abc");
  const auto layout = buf;
  uint32_t lit = 0;
  th::Events s;
  s.click(mid_left(layout, 1), Y1 + 5, SDL_BUTTON_LEFT, 1).click(mid_left(layout, 1), Y1 + 5, SDL_BUTTON_LEFT, 2);
  s.check([&] { lit = cell_bottom(layout, 2); });
  s.key(SDLK_x).key(SDLK_RETURN);
  EXPECT_EQ(text(s, buf.data()), 4);
  EXPECT_EQ(utf8(buf.data()), "xabc");
  EXPECT_EQ(lit, rgb(SL));
  EXPECT_EQ(cell_bottom(my("xabc"), 3), rgb(BK)) << "typing removed the highlight";
}

TEST_F(FieldTest, PressBelowTheTextRowOnlyDropsTheSelection) {
  langex = 1;
  auto buf = my("abc");
  const auto layout = buf;
  th::Events s;
  s.click(mid_left(layout, 1), Y1 + 5, SDL_BUTTON_LEFT, 2);
  s.click(mid_left(layout, 2), Y1 + 40);   // row 40 of a 60-pixel box
  s.key(SDLK_DELETE).key(SDLK_RETURN);
  const int n = run(s, [&] { return text_input(buf.data(), X1, Y1, X2, Y1 + 59, 20); });
  EXPECT_EQ(n, 2) << "Delete removed one glyph at the cursor, not the selection";
  EXPECT_EQ(utf8(buf.data()), "bc");
}

TEST_F(FieldTest, CopyAndPasteRoundTrip) {
  langex = 2;
  auto buf = my("αβγ ok");
  const auto layout = buf;
  uint32_t copied = 0;
  th::Events s;
  drag(s, mid_left(layout, 1), mid_left(layout, 4));   // β γ space: 1..4 (press at 1, drag to 4)
  with_mod(s, 'c', KMOD_LCTRL | KMOD_NUM);
  s.check([&] { copied = cell_bottom(layout, 2); });
  with_mod(s, 'v', KMOD_RCTRL);   // replaces the selection with the same text
  s.keys("x");   // typed at the start of the pasted text
  s.key(SDLK_RETURN);
  EXPECT_EQ(text(s, buf.data()), 7);
  EXPECT_EQ(clipboard(), "βγ o");
  EXPECT_EQ(utf8(buf.data()), "αχβγ ok") << "langex 2: x is the Greek χ";
  EXPECT_EQ(copied, rgb({std::min(255, SL.r + 70), std::min(255, SL.g + 50), std::min(255, SL.b + 40)}));
}

TEST_F(FieldTest, CtrlWithShiftTypesTheKeyAndDropsTheSelection) {
  langex = 1;
  auto buf = my("ab");
  const auto layout = buf;
  SDL_SetClipboardText("zz");
  th::Events s;
  s.click(mid_left(layout, 0), Y1 + 5, SDL_BUTTON_LEFT, 2);
  with_mod(s, 'c', KMOD_LCTRL | KMOD_LSHIFT);
  s.key(SDLK_RETURN);
  EXPECT_EQ(text(s, buf.data()), 3);
  EXPECT_EQ(utf8(buf.data()), "cab");
  EXPECT_EQ(clipboard(), "zz") << "nothing copied";
}

// Pastes clip into a field holding `start` with the cursor moved by `moves`.
std::string paste_into(fieldfix::FieldTest *t, const std::string &clip, const char *start, int maxlen,
                       std::vector<SDL_Keycode> moves = {}) {
  SDL_SetClipboardText(clip.c_str());
  auto buf = my(start, maxlen + 1);
  buf.resize(static_cast<size_t>(maxlen) + 2);
  buf[static_cast<size_t>(maxlen) + 1] = 0xEE;   // a guard byte past the buffer
  th::Events s;
  for (SDL_Keycode k : moves) s.key(k);
  with_mod(s, 'v', KMOD_LCTRL);
  s.key(SDLK_RETURN);
  const int n = t->text(s, buf.data(), maxlen);
  EXPECT_EQ(buf[static_cast<size_t>(maxlen) + 1], 0xEE) << "written past the buffer";
  EXPECT_EQ(n, static_cast<int>(codes_of(buf.data()).size()));
  return utf8(buf.data());
}

TEST_F(FieldTest, PasteConvertsAnyTextSafelyAndCutsItToTheRoom) {
  langex = 1;
  struct row {
    std::string clip;
    const char *start;
    int maxlen;
    std::vector<SDL_Keycode> moves;
    std::string want;
  };
  const row rows[] = {
      {"a\nb", "", 20, {}, "ab"},
      {"Ωμέγα ΐ", "", 20, {}, "Ωμέγα ΐ"},
      {"\xC3\xA4", "", 20, {}, "  "},   // a two-byte letter outside the table: two spaces
      {"\xE2\x82\xAC!", "", 20, {}, "   !"},   // three bytes: three spaces
      {"\x01\t\r\x7F"
       "x",
       "",
       20,
       {},
       "    x"},   // control bytes: spaces
      {"\xCE", "", 20, {}, " "},   // a cut-off letter at the end
      {std::string(5000, 'q') + "\xCE\x91", "ab", 8, {}, "qqqqqqab"},   // cut to the room, before the text
      {"xyz", "ad", 20, {SDLK_RIGHT}, "axyzd"},
      {"xyzwvu", "abcdef", 7, {SDLK_RIGHT, SDLK_RIGHT, SDLK_INSERT}, "abxyzwv"},   // overwrite: room to maxlen
      {"xyz", "abc", 3, {}, "abc"},   // full, no selection: nothing
  };
  for (const row &r : rows) EXPECT_EQ(paste_into(this, r.clip, r.start, r.maxlen, r.moves), r.want) << r.clip;
}

TEST_F(FieldTest, PasteWiderThanTheBoxKeepsWhatFits) {
  langex = 1;
  SDL_SetClipboardText(std::string(40, 'W').c_str());
  auto buf = my("");
  const int w = souv[my("W")[0]].width;
  const int x2 = X1 + 10 * w + 2 + w / 2;   // 10 W's fit before x2 - 2
  th::Events s;
  with_mod(s, 'v', KMOD_LCTRL);
  s.key(SDLK_RETURN);
  const int n = run(s, [&] { return text_input(buf.data(), X1, Y1, x2, Y2, 12); });
  EXPECT_EQ(n, 10);
}

TEST_F(FieldTest, DroppingTheSelectionUnderAShownCursorLeavesNoHighlight) {
  langex = 1;
  auto buf = my("abc");
  th::Events s;
  s.click(X1 + 3, Y1 + 5, SDL_BUTTON_LEFT, 2);   // all selected, cursor at 0
  s.advance(750).key(SDLK_RIGHT);   // the cursor shows at x1 from the half second on
  s.key(SDLK_RETURN);
  EXPECT_EQ(text(s, buf.data()), 3);
  for (int x : {X1, X1 + 1}) EXPECT_EQ(at(x, Y1 + 17), rgb(BK)) << x;
}

}   // namespace
