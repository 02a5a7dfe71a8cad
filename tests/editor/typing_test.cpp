// The notes editor's typing keys: the exact modifier sets, CapsLock, the
// Greek accents, the layout switch, insert and overwrite with the
// separating blank, Enter, a full text, and a wrap at the bottom of the view.
#include "editor_fixture.h"

namespace {

using namespace notesfix;

// These tests drive an open notes editor with simulated key presses and then compare its text,
// cursor, view and pixels with expected values. Most build an editor object over the notes box and
// feed it keys directly; the test of queued keys runs the real modal loop with a scripted event
// list instead. The layout, the insert mode and the marked block live in globals that outlast an
// editor, so table rows call notes_reset_for_tests first. The layout has to be chosen before the
// editor is constructed, because it is taken up on opening.
struct press {
  SDL_Keycode key;
  int mod = 0;
};

// An empty editor over the notes box, in the layout langex gives.
struct typing_editor : live_editor {
  // Starts with no text, so a test can compare everything the editor holds with what its keys
  // should have typed.
  typing_editor() : live_editor("", NL, NT, NR, NB) {}
  void run(const std::vector<press> &keys) {
    for (const press &p : keys) key(p.key, p.mod);
  }
};

// Each row sends one key with one modifier set to an empty editor. The lock keys must not disturb
// a match, while a second Shift, a second Ctrl or a mix of the two must break it: Ctrl+V pastes
// "clip", but Ctrl+Shift+V falls through to a plain "v".
TEST_F(NotesEditor, OnlyOneShiftOrOneCtrlKeyCounts) {
  struct row {
    const char *name;
    int mod;
    SDL_Keycode key;
    const char *typed;
  };
  const row rows[] = {
      {"plain", 0, 'a', "a"},
      {"left Shift", KMOD_LSHIFT, 'a', "A"},
      {"right Shift", KMOD_RSHIFT, 'a', "A"},
      {"Shift with NumLock", KMOD_LSHIFT | KMOD_NUM, 'a', "A"},
      {"Shift with CapsLock lit", KMOD_RSHIFT | KMOD_CAPS, 'a', "A"},
      {"Shift with both locks", KMOD_LSHIFT | KMOD_NUM | KMOD_CAPS, 'a', "A"},
      {"both Shift keys are no Shift", KMOD_LSHIFT | KMOD_RSHIFT, 'a', "a"},
      {"Shift with Ctrl is no Shift", KMOD_LSHIFT | KMOD_LCTRL, 'a', "a"},
      {"Shift with AltGr is no Shift", KMOD_LSHIFT | KMOD_MODE, 'a', "a"},
      {"Ctrl does not stop a letter", KMOD_LCTRL, 'a', "a"},
      {"nor does Alt", KMOD_RALT, 'a', "a"},
      {"nor the Windows key", KMOD_LGUI, 'a', "a"},
      {"Ctrl+C is the copy key", KMOD_LCTRL, 'c', ""},
      {"Ctrl+V with both locks is the paste key", KMOD_RCTRL | KMOD_NUM | KMOD_CAPS, 'v', "clip"},
      {"Ctrl+Shift+V types v", KMOD_LCTRL | KMOD_LSHIFT, 'v', "v"},
      {"both Ctrl keys with C type c", KMOD_LCTRL | KMOD_RCTRL, 'c', "c"},
      {"Shift+C", KMOD_LSHIFT, 'c', "C"},
      {"; on the US layout", 0, ';', ";"},
      {"Shift+; on the US layout", KMOD_LSHIFT, ';', ":"},
      {"a digit", KMOD_LSHIFT, '1', "!"},
      {"Shift alone types nothing", KMOD_LSHIFT, SDLK_LSHIFT, ""},
      {"Ctrl alone types nothing", KMOD_LCTRL, SDLK_LCTRL, ""},
      {"F1 types nothing", 0, SDLK_F1, ""},
      {"a keypad key types nothing", 0, SDLK_KP_5, ""},
  };
  langex = langex_us;   // US
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    // Set again for each row, so the paste row does not depend on what the copy row before it did
    // to the clipboard.
    SDL_SetClipboardText("clip");   // what a paste key would type
    typing_editor e;
    e.key(r.key, r.mod);
    EXPECT_EQ(e.text(), r.typed);
  }
}

// CapsLock is read from the system once at opening and then followed by the editor's own flag,
// which both the typing and the toolbar lamp must obey.
TEST_F(NotesEditor, CapsLockInvertsShiftOnLettersOnly) {
  langex = langex_us;
  bgi_set_test_modstate(KMOD_CAPS | KMOD_NUM);   // lit when the editor opens
  typing_editor e;
  // With the system state cleared and no KMOD_CAPS on the presses below, only the flag kept in
  // e.s.keys.caps can still produce capitals.
  bgi_set_test_modstate(0);
  ASSERT_TRUE(e.s.keys.caps);
  const uint32_t *img = e.s.toolbar_image.get();
  ASSERT_NE(img, nullptr);
  auto lamp = [&] { return at(e.s.toolbar_x + 60, e.s.toolbar_y + 10); };
  // The image has two header words, the first being its width, and then its pixels row by row;
  // this picks column 60 of row 10, the same spot the lamp lambda reads from the screen.
  const uint32_t p = img[2 + 10 * img[0] + 60];
  const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
  // A lit lamp is the image's pixel with 100 added to blue and capped at 255, so a blue of 200
  // would show as 255.
  EXPECT_EQ(lamp(), rgb(r, g, std::min(b + 100, 255))) << "the lamp is lit";

  // Caps turns a into A and Shift+a back into a, while the digit key keeps its ordinary Shift
  // behaviour: 1, then !.
  e.run({{'a'}, {'a', KMOD_LSHIFT}, {'1'}, {'1', KMOD_RSHIFT}});
  EXPECT_EQ(e.text(), "Aa1!");
  e.key(SDLK_CAPSLOCK);
  EXPECT_FALSE(e.s.keys.caps);
  EXPECT_EQ(lamp(), rgb(r, g, b)) << "the lamp is out";
  e.run({{'a'}, {'a', KMOD_LSHIFT}});
  EXPECT_EQ(e.text(), "Aa1!aA");

  // On the Greek layout too.
  notes_reset_for_tests();
  langex = langex_greek;
  typing_editor greek;
  // CapsLock gives the capital alpha, and Shift then cancels it for w, which leaves the small
  // final sigma.
  greek.run({{SDLK_CAPSLOCK}, {'a'}, {'w', KMOD_LSHIFT}});
  EXPECT_EQ(greek.text(), "Ας");
}

// On the Greek layout ; and Shift+; type nothing themselves but leave a pending mark for the next
// letter. The rows check which letters accept a mark, how two marks combine, and which keys in
// between keep or clear what is pending.
TEST_F(NotesEditor, TheAccentKeyOnTheGreekLayout) {
  struct row {
    const char *name;
    std::vector<press> keys;
    const char *typed;
  };
  const int SH = KMOD_LSHIFT;
  const row rows[] = {
      {"Greek letters", {{'k'}, {'a'}, {'l'}, {'h'}, {'m'}, {';'}, {'e'}, {'r'}, {'a'}}, "καλημέρα"},
      {"the final sigma and the question mark", {{'w'}, {'q'}}, "ς;"},
      {"tonos on a vowel", {{';'}, {'a'}}, "ά"},
      {"tonos on a capital omega", {{';'}, {'v', SH}}, "Ώ"},
      {"dialytika on iota", {{';', SH}, {'i'}}, "ϊ"},
      {"dialytika on a capital upsilon", {{';', SH}, {'y', SH}}, "Ϋ"},
      {"both marks on iota", {{';'}, {';', SH}, {'i'}}, "ΐ"},
      {"both marks the other way round", {{';', SH}, {';'}, {'i'}}, "ΐ"},
      {"both marks on upsilon", {{';'}, {';', SH}, {'y'}}, "ΰ"},
      {"both marks on a capital iota: the tonos", {{';'}, {';', SH}, {'i', SH}}, "Ί"},
      {"both marks on another vowel: the tonos", {{';', SH}, {';'}, {'o'}}, "ό"},
      {"dialytika on a vowel that takes none: plain", {{';', SH}, {'a'}}, "α"},
      {"a mark on a consonant is used up", {{';'}, {'b'}, {'a'}}, "βα"},
      {"Shift pressed between the mark and the letter", {{';'}, {SDLK_LSHIFT, SH}, {'a', SH}}, "Ά"},
      {"CapsLock keeps the mark", {{';'}, {SDLK_CAPSLOCK}, {'e'}}, "Έ"},
      {"the Help key clears the marks", {{';'}, {SDLK_HELP}, {'e'}}, "ε"},
      {"a cursor key clears the marks", {{';'}, {SDLK_LEFT}, {'e'}}, "ε"},
      {"Insert clears the marks", {{';'}, {SDLK_INSERT}, {'e'}}, "ε"},
      {"Enter clears the marks", {{';'}, {SDLK_RETURN}, {'e'}}, "\nε"},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    langex = langex_follow;   // follows the Greek language flag
    typing_editor e;
    // The rows mean nothing on another layout, so stop here if the language flag did not select
    // Greek.
    ASSERT_TRUE(e.s.keys.greek);
    e.run(r.keys);
    EXPECT_EQ(e.text(), r.typed);
  }
}

TEST_F(NotesEditor, AltShiftSwitchesTheLayoutOnly) {
  typing_editor e;
  ASSERT_TRUE(e.s.keys.greek);
  e.key(';');   // a pending tonos, which the switch clears
  // The first key that arrives with both Alt and Shift held makes the switch, even when it is a
  // letter, and that letter is swallowed.
  e.key('a', KMOD_LALT | KMOD_RSHIFT);
  EXPECT_EQ(e.text(), "") << "the key that completed Alt+Shift types nothing";
  EXPECT_FALSE(e.s.keys.greek);
  EXPECT_FALSE(notes_kept.gr_flag);
  const uint32_t *flag = e.s.usa_flag_image.get();
  // The flag is drawn at offset (5, 4) of the toolbar and sampled 10 pixels in from its corner
  // both ways. The mask drops the image's top byte so that only the colour is compared.
  EXPECT_EQ(at(e.s.toolbar_x + 5 + 10, e.s.toolbar_y + 4 + 10), flag[2 + 10 * flag[0] + 10] & 0xFFFFFF)
      << "slot 0 shows the US flag";
  e.key('a');
  // Here the Shift key itself completes the combination, with the right Alt and left Shift where
  // the first switch used the opposite pair.
  e.key(SDLK_LSHIFT, KMOD_RALT | KMOD_LSHIFT);
  e.key('a');
  EXPECT_EQ(e.text(), "aα") << "back to Greek, without the tonos";

  // Under the English language flag Alt+Shift is an ordinary combination.
  notes_reset_for_tests();
  // Must be set before the editor below is opened, which then starts on the US layout.
  keyb_gr = 0;
  typing_editor english;
  english.key('a', KMOD_LALT | KMOD_LSHIFT);
  EXPECT_EQ(english.text(), "a");
  EXPECT_FALSE(english.s.keys.greek);
}

// On a loaded machine the program takes keys late: the keys pressed and
// released meanwhile wait in the queue, and the modifier and keyboard state
// read when one is handled is already that of the last of them. Each key
// must count with the modifiers it came with.
TEST_F(NotesEditor, KeysQueuedBehindModifiersTakeTheStateTheyCameWith) {
  settings_home home;   // where the paste's undo file goes
  SDL_SetClipboardText("x");
  auto buf = my("", 100);
  int x1 = NL, y1 = NT, x2 = NR, y2 = NB;
  th::Events s;
  // Alt and Shift pressed together, both held when the loop wakes: one switch.
  s.hold(SDL_SCANCODE_LALT).hold(SDL_SCANCODE_LSHIFT).mods(KMOD_LALT | KMOD_LSHIFT);
  // A burst queues its events together, so the loop sees both keys with the final held state.
  // Switching once per event would end up back in Greek, which the check after it would catch.
  s.burst([](th::Events &b) { b.key_down(SDLK_LALT, KMOD_LALT).key_down(SDLK_LSHIFT, KMOD_LALT | KMOD_LSHIFT); });
  s.check([] { EXPECT_FALSE(notes_running->keys.greek) << "switched to the US layout once"; });
  // Both released, then Shift+N and o, all queued before the loop wakes,
  // which finds nothing held any more.
  s.hold(SDL_SCANCODE_LALT, false).hold(SDL_SCANCODE_LSHIFT, false).mods(0);
  s.burst([](th::Events &b) {
    b.key_up(SDLK_LSHIFT, KMOD_LALT).key_up(SDLK_LALT, 0);
    // The n carries Shift in its own event while the state read at handling time is already 0;
    // using that late state would type "no" instead of "No".
    b.key_down(SDLK_LSHIFT, KMOD_LSHIFT).key('n', KMOD_LSHIFT).key_up(SDLK_LSHIFT, 0).key('o');
  });
  s.check([&] { EXPECT_EQ(utf8(buf.data()), "No"); });
  // Ctrl+V, Ctrl already up when the loop wakes: still the paste.
  s.burst([](th::Events &b) { b.key_down(SDLK_LCTRL, KMOD_LCTRL).key('v', KMOD_LCTRL).key_up(SDLK_LCTRL, 0); });
  s.key(SDLK_ESCAPE);
  // Everything above only builds the script. The events and checks run inside this call, and the
  // last Escape is what lets input return.
  th::run_modal(s, [&] { return input(buf.data(), &x1, &y1, &x2, &y2, 100, -1, 0); });
  EXPECT_EQ(utf8(buf.data()), "Nox");
  EXPECT_EQ(langex, langex_us) << "it closed in the US layout";
  SDL_SetClipboardText("");
}

// Covers how the text and cursor change for each mode. In the first row x goes in at 3 with a
// blank after it and the cursor stops at 4, between the two; that is why y in the second row joins
// x and adds no further blank.
TEST_F(NotesEditor, InsertOverwriteAndEnter) {
  struct row {
    const char *name;
    const char *text;
    int cursor;
    bool overwrite;
    const char *keys;   // '\n' is Enter
    const char *result;
    int cur;
  };
  const row rows[] = {
      {"a glyph typed before a word after a blank gets a blank of its own", "ab cd", 3, false, "x", "ab x cd", 4},
      {"the next glyph joins it", "ab cd", 3, false, "xy", "ab xy cd", 5},
      {"inside a word", "ab cd", 4, false, "x", "ab cxd", 5},
      {"at the start", "ab cd", 0, false, "x", "xab cd", 1},
      {"a blank typed there adds no second one", "ab cd", 3, false, " ", "ab  cd", 4},
      {"before a line break that follows a blank", "ab \ncd", 3, false, "x", "ab x \ncd", 4},
      {"at the end", "ab", 2, false, "xy", "abxy", 4},
      {"overwrite replaces", "ab cd", 3, true, "xy", "ab xy", 5},
      {"overwrite on a line break joins the lines", "ab\ncd", 2, true, "x", "abxcd", 3},
      {"overwrite at the end appends", "ab", 2, true, "xy", "abxy", 4},
      {"Enter splits the line", "abcd", 2, false, "\n", "ab\ncd", 3},
      {"Enter in overwrite replaces a glyph", "abcd", 2, true, "\n", "ab\nd", 3},
      {"Enter at the end", "ab", 2, false, "\n\n", "ab\n\n", 4},
      {"Enter at the end in overwrite", "ab", 2, true, "\n", "ab\n", 3},
  };
  langex = langex_us;
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    live_editor e(r.text, NL, NT, NR, NB);
    // Set after the reset, which would otherwise be free to undo it, and before the first key.
    notes_kept.ins = r.overwrite ? 1 : 0;
    e.cursor_at(r.cursor);
    // The row's ASCII characters equal their SDL key codes; only the line break needs translating,
    // since SDLK_RETURN is '\r' and not '\n'.
    for (const char *k = r.keys; *k; k++) e.key(*k == '\n' ? SDL_Keycode{SDLK_RETURN} : SDL_Keycode{*k});
    EXPECT_EQ(e.text(), r.result);
    // The length the editor keeps must agree with the one counted in the buffer, or later edits
    // would work on a wrong end.
    EXPECT_EQ(e.ar(), mylen(e.buf.data()));
    EXPECT_EQ(e.cur(), r.cur);
    // The drawn cursor must stand where the layout puts that index, not merely hold the right
    // number.
    EXPECT_EQ(e.s.cur_x, e.place(r.cur).x);
    EXPECT_EQ(e.s.cur_y, e.place(r.cur).y);
  }
}

TEST_F(NotesEditor, TheInsertKeySwitchesModeCursorAndLamp) {
  langex = langex_us;
  live_editor e("ab cd", NL, NT, NR, NB);
  notes_kept.vam = {1, 1, 2};
  // The test does not free this block itself: the Insert key is expected to drop it and leave the
  // pointer null.
  inp_mem_ghost = static_cast<unsigned char *>(calloc(6, 1));
  const uint32_t *img = e.s.toolbar_image.get();
  auto lamp = [&] { return at(e.s.toolbar_x + 110, e.s.toolbar_y + 10); };
  const uint32_t p = img[2 + 10 * img[0] + 109];   // the lamp shows the image one column to the right
  const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
  e.key(SDLK_INSERT);
  EXPECT_EQ(notes_kept.ins, 1);
  EXPECT_EQ(e.s.cursor_colour, CURSOR_OVERWRITE_ENTRY);
  EXPECT_EQ(lamp(), rgb(r, g, std::min(b + 70, 255)));
  EXPECT_EQ(notes_kept.vam.flag, 0) << "the block is dropped";
  EXPECT_EQ(inp_mem_ghost, nullptr) << "the hits are dropped";
  e.key(SDLK_INSERT);
  EXPECT_EQ(notes_kept.ins, 0);
  EXPECT_EQ(e.s.cursor_colour, CURSOR_INSERT_ENTRY);
  EXPECT_EQ(lamp(), rgb(r, g, b));
}

// Shift and F1 must remove the mark and its anchor and repaint the background, yet leave the text
// and a pending accent alone. The accent key itself must not drop the block.
TEST_F(NotesEditor, AKeyThatTypesNothingStillDropsTheBlock) {
  langex = langex_greek;
  for (press p : {press{SDLK_LSHIFT, KMOD_LSHIFT}, press{SDLK_F1}}) {
    notes_reset_for_tests();
    langex = langex_greek;
    use_mono_font();
    const mono_box b = mono_box_for(12, 4);
    live_editor e("abcdef", b.L, b.T, b.R, b.B);
    notes_kept.vam = {1, 1, 3};
    notes_kept.pre_cur = 1;
    // Paints the block, so that the colour check after the key proves a repaint and not just a
    // cleared flag.
    mark_block(e.s);
    ASSERT_EQ(e.behind(2), rgb(SL));
    e.key(';');   // a pending tonos survives Shift and F1
    EXPECT_EQ(notes_kept.vam.flag, 1) << "the accent key keeps the block";
    e.key(p.key, p.mod);
    EXPECT_EQ(notes_kept.vam.flag, 0);
    EXPECT_EQ(notes_kept.pre_cur, 0);
    EXPECT_EQ(e.behind(2), rgb(BK));
    EXPECT_EQ(e.text(), "abcdef");
    // The cursor is placed directly because a cursor key would clear the pending tonos that the
    // last check depends on.
    e.cursor_at(6);
    e.key('a');
    EXPECT_EQ(e.text(), "abcdefά");
  }
}

TEST_F(NotesEditor, AFullTextTakesOnlyOverwriting) {
  langex = langex_us;
  const int max = notes_max_glyphs;
  // Only ASCII goes in, one byte to a glyph, so the string's size counts glyphs. A line break
  // comes roughly every 700 glyphs, and the resize cuts off the overshoot to leave exactly two
  // free places.
  std::string words;
  while (static_cast<int>(words.size()) < max - 2) words += (words.size() % 700 < 690 ? "notes " : "line\n");
  words.resize(static_cast<size_t>(max - 2));
  live_editor e(words, NL, NT, NR, NB, max, static_cast<uint16_t>(max - 2));
  ASSERT_EQ(e.ar(), max - 2);
  e.key(SDLK_END);
  ASSERT_EQ(e.cur(), max - 2);
  // x and y take the two free places and z is refused, so the tail is the old blank followed by
  // "xy".
  e.type("xyz");
  EXPECT_EQ(e.ar(), max) << "the text fills up to the capacity";
  EXPECT_EQ(e.text().substr(static_cast<size_t>(max - 3)), " xy");
  const std::string full = e.text();
  e.type("q");
  e.key(SDLK_RETURN);
  EXPECT_EQ(e.text(), full) << "nothing more at the end";
  // Moves away from the end, so the refusal is also tested where an insertion would have to shift
  // the glyphs behind the cursor.
  e.cursor_at(top_line_start(e.s, e.cur()));
  const int inside = e.cur();
  e.type("q");
  e.key(SDLK_RETURN);
  EXPECT_EQ(e.text(), full) << "nothing inserted";
  e.key(SDLK_INSERT);
  e.key('q', KMOD_LSHIFT);
  e.key(SDLK_RETURN);
  EXPECT_EQ(e.ar(), max);
  // Capitals have consecutive codes from 43, so Q is 43 + 16 = 59.
  EXPECT_EQ(e.buf[inside], 43 + 'Q' - 'A') << "overwriting works in a full text";
  EXPECT_EQ(e.buf[inside + 1], MY_NEWLINE);
  // The end code sits at index max, past the last glyph, so the buffer needs one place more than
  // its capacity.
  EXPECT_EQ(e.buf[max], MY_END);
  EXPECT_EQ(e.cur(), inside + 2);
}

TEST_F(NotesEditor, AWrapOnTheBottomLineScrollsTheViewByOneLine) {
  use_mono_font();
  langex = langex_us;
  mono_box b = mono_box_for(12, 4);
  // Half a line of extra height still leaves room for only four whole lines, so a fifth has to
  // scroll.
  b.B += GH / 2;
  const char *text = "aaa\nbbb\nccc\ndddd eeeeee";   // the last line holds 11 of 12 glyphs
  {
    live_editor e(text, b.L, b.T, b.R, b.B);
    e.cursor_at(e.ar());
    e.type("e");
    EXPECT_EQ(e.line_of(e.ar()), 3) << "the 12th glyph still fits";
    // The 13th glyph does not fit, so the word starting at index 17 moves to a fifth line and the
    // view's top goes from index 0 to 4, the start of "bbb".
    e.type("e");
    EXPECT_EQ(e.text(), "aaa\nbbb\nccc\ndddd eeeeeeee");
    EXPECT_EQ(e.top_line(), 4) << "the view moved by one line";
    EXPECT_EQ(e.line_of(17), 3) << "the moved word on the new bottom line";
    EXPECT_EQ(e.line_of(12), 2);
    EXPECT_EQ(e.s.cur_y, e.s.text_area.top + 3 * GH);
    // The scroll moves existing pixels and draws only part of the view; comparing with a full
    // repaint finds anything left stale.
    EXPECT_TRUE(same_as_repaint(e.s));
  }
  // Without memory for the scroll the glyph is taken back out.
  notes_reset_for_tests();
  live_editor e(text, b.L, b.T, b.R, b.B);
  e.cursor_at(e.ar());
  e.type("e");
  const auto before = text_pixels(e.s);
  // Armed only after the 12th glyph and the picture of it, so that the failure hits the scroll
  // caused by the next one.
  block_alloc_fail_at = 1;
  testing::internal::CaptureStderr();
  e.type("e");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Memory not Enough ");
  EXPECT_EQ(e.text(), "aaa\nbbb\nccc\ndddd eeeeeee");
  EXPECT_EQ(e.cur(), e.ar());
  EXPECT_EQ(e.top_line(), 0);
  EXPECT_TRUE(text_pixels(e.s) == before) << "the moved word is back on its line";
  // Enter on the bottom line: the new line comes into view.
  e.cursor_at(13);
  // Splits "dddd" after its first letter. The rest, "ddd eeeeeee", is 11 glyphs and fits on one
  // line, so a scroll of one line is enough.
  e.key(SDLK_RETURN);
  EXPECT_EQ(e.text(), "aaa\nbbb\nccc\nd\nddd eeeeeee");
  EXPECT_EQ(e.top_line(), 4);
  EXPECT_EQ(e.cur(), 14);
  EXPECT_TRUE(same_as_repaint(e.s));
}

// An edit inside the text whose cursor would move below the view, when the
// one-line scroll cannot get its memory, is taken back whole.
TEST_F(NotesEditor, AnEditInsideTheTextIsTakenBackWithoutMemory) {
  struct row {
    const char *name;
    const char *text;   // the fourth line is the bottom line of the view
    int cursor;
    bool overwrite;
    SDL_Keycode key;
  };
  // Each edit pushes the cursor to a fifth line of a view 12 glyphs wide. In the first, x and its
  // blank stretch a full line to 14 glyphs; in the second, writing over the break at 18 joins "zz"
  // to twelve d's and an x, 15 in all; in the third, Enter splits "dddd" in two.
  const row rows[] = {
      {"a glyph and its separating blank", "a\nb\nc\ndddddddddd b\nzz", 17, false, 'x'},
      {"a line break written over", "a\nb\nc\ndddddddddddd\nzz", 18, true, 'x'},
      {"Enter inserted", "a\nb\nc\ndddd\nzz", 8, false, SDLK_RETURN},
  };
  use_mono_font();
  langex = langex_us;
  mono_box b = mono_box_for(12, 4);
  b.B += GH / 2;
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    live_editor e(r.text, b.L, b.T, b.R, b.B);
    notes_kept.ins = r.overwrite ? 1 : 0;
    e.cursor_at(r.cursor);
    // Without the cursor on the bottom line the edit would need no scroll, and the failing
    // allocation would not be reached.
    ASSERT_EQ(e.line_of(r.cursor), 3);
    const auto before = text_pixels(e.s);
    block_alloc_fail_at = 1;
    testing::internal::CaptureStderr();
    e.key(r.key);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Memory not Enough ");
    EXPECT_EQ(e.text(), r.text);
    EXPECT_EQ(e.cur(), r.cursor);
    EXPECT_EQ(e.top_line(), 0);
    EXPECT_TRUE(text_pixels(e.s) == before);
    // Disarmed so that the same key can be repeated from the restored state, which also shows that
    // the undone edit left nothing behind to hinder it.
    block_alloc_fail_at = 0;
    e.key(r.key);   // with memory the edit goes through and the view follows
    EXPECT_NE(e.text(), r.text);
    // Index 2 is the start of "b", the second line: the view moved down by just one.
    EXPECT_EQ(e.top_line(), 2);
    EXPECT_TRUE(same_as_repaint(e.s));
  }
}

}   // namespace
