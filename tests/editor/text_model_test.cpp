// The notes editor's text model without a window: typing in insert and
// overwrite mode with the separating blank, Backspace and Delete at the
// edges, a block cut, a paste over a block and at the room's edge, the
// 60,000-glyph limit, and the line walks of the cursor keys. Texts are
// written with '|' where the cursor stands.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "editor/notes_state.h"
#include "editor/text_model.h"
#include "support/mytext.h"
#include "support/program_data.h"

namespace {

constexpr mytext FILLER = 0xEE;   // no glyph: the buffer past the text, so a stray read shows

// A text of capacity maxchars in a buffer of exactly maxchars + 1 bytes.
struct model_text {
  // One code longer than the capacity, so that the end mark still has a place when ar equals
  // maxchars. The vector is not resized after construction, so the pointer that model() hands out
  // stays good.
  std::vector<mytext> buf;
  // The edits made through model() show up here: the tests read cur, ar and vam from it
  // afterwards, and set cur and ins in it between two calls.
  text_state st;
  int maxchars;

  // Takes the bar out, turns the rest into codes and sets ar and cur from it: "a|bc" gives the
  // codes of abc, ar 3 and cur 1. The text must fit in maxchars, since its codes and the end mark
  // are copied into a buffer of just maxchars + 1. Without a bar cur keeps its initial value.
  model_text(const std::string &marked, int maxchars, int ins = 0) : buf(maxchars + 1, FILLER), maxchars(maxchars) {
    const size_t bar = marked.find('|');
    std::string plain = marked;
    if (bar != std::string::npos) plain.erase(bar, 1);
    const std::vector<mytext> codes = th::my(plain);
    const int n = mylen(codes.data());
    EXPECT_LE(n, maxchars) << marked;
    std::copy(codes.begin(), codes.begin() + n + 1, buf.begin());
    st.ar = static_cast<uint16_t>(n);
    // The part before the bar is converted and measured by itself, because the cursor counts
    // codes, and a Greek letter is one code but two bytes of UTF-8.
    if (bar != std::string::npos) st.cur = static_cast<uint16_t>(mylen(th::my(marked.substr(0, bar)).data()));
    st.ins = static_cast<uint16_t>(ins);
  }
  text_model model() { return {buf.data(), maxchars, st}; }
  // Both indices belong to the block. The last one may be ar, the end position, where there is no
  // code to take.
  void mark(int first, int last) { st.vam = {1, static_cast<uint16_t>(first), static_cast<uint16_t>(last)}; }
  std::vector<mytext> codes() const { return {buf.begin(), buf.begin() + st.ar}; }
  // The text with '|' at the cursor; the 255 must stand at ar.
  std::string marked() const {
    EXPECT_EQ(buf[st.ar], MY_END) << "the end mark at ar";
    // th::utf8 gets a pointer and no length, so each half is copied and given an end mark of its
    // own.
    std::vector<mytext> head(buf.begin(), buf.begin() + st.cur), tail(buf.begin() + st.cur, buf.begin() + st.ar);
    head.push_back(MY_END);
    tail.push_back(MY_END);
    return th::utf8(head.data()) + "|" + th::utf8(tail.data());
  }
};

// The change tells what happened: the text after it is the text before with
// `removed` codes at `at` replaced by the `added` codes now there.
void expect_change_explains(const std::vector<mytext> &before, const std::vector<mytext> &after, const text_change &c) {
  // These checks also guard the iterators below: a failed one leaves the function before a range
  // could run past either vector. With at + removed inside the old text and the sizes in
  // agreement, at + added lies inside the new one.
  ASSERT_GE(c.at, 0);
  ASSERT_LE(c.at + c.removed, static_cast<int>(before.size()));
  ASSERT_EQ(after.size(), before.size() - c.removed + c.added);
  // Example: x typed over b in "abc" is the change {1, 1, 1}. The old a, the new x and the old c
  // give "axc", so a wrong index or count shows as a different text.
  std::vector<mytext> rebuilt(before.begin(), before.begin() + c.at);
  rebuilt.insert(rebuilt.end(), after.begin() + c.at, after.begin() + c.at + c.added);
  rebuilt.insert(rebuilt.end(), before.begin() + c.at + c.removed, before.end());
  EXPECT_EQ(rebuilt, after);
}

class TextModel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(th::load_letters()); }   // the Greek letter table, for UTF-8
};

/*=== typing ===*/

TEST_F(TextModel, TypingInInsertAndOverwriteModeWithTheSeparatingBlank) {
  struct row {
    const char *name;
    const char *before;
    int ins, maxchars;
    char typed;   // '\n' a line break
    const char *after;
    text_change change;
  };
  // The separating blank comes only when a glyph is inserted between a blank and a glyph: y in "x
  // |word" adds two codes, yet the cursor moves by one, to stand before the new blank. A following
  // z finds that blank behind the cursor and adds one code. In "x |w" with capacity 4 a single
  // place is free, so the y goes in and its blank is left out. At the end of the text overwrite
  // mode has nothing to replace and needs room like an insertion.
  const row rows[] = {
      {"at the end", "ab|", 0, 10, 'c', "abc|", {2, 0, 1}},
      {"at the end in overwrite mode too", "ab|", 1, 10, 'c', "abc|", {2, 0, 1}},
      {"inserted", "a|c", 0, 10, 'b', "ab|c", {1, 0, 1}},
      {"at the start", "|word", 0, 10, 'y', "y|word", {0, 0, 1}},
      {"in front of a word after a blank: a blank of its own", "x |word", 0, 10, 'y', "x y| word", {2, 0, 2}},
      {"the next glyph joins it", "x y| word", 0, 10, 'z', "x yz| word", {3, 0, 1}},
      {"a blank typed there brings none", "x |word", 0, 10, ' ', "x  |word", {2, 0, 1}},
      {"nor does a glyph in front of a blank", "x | y", 0, 10, 'a', "x a| y", {2, 0, 1}},
      {"nor a line break", "x |word", 0, 10, '\n', "x \n|word", {2, 0, 1}},
      {"room for the glyph but not its blank", "x |w", 0, 4, 'y', "x y|w", {2, 0, 1}},
      {"overwritten", "a|bc", 1, 10, 'x', "ax|c", {1, 1, 1}},
      {"a line break overwritten joins two lines", "ab|\ncd", 1, 10, 'x', "abx|cd", {2, 1, 1}},
      {"Enter over a glyph", "a|bc", 1, 10, '\n', "a\n|c", {1, 1, 1}},
      {"a full text takes no insertion", "a|bc", 0, 3, 'x', "a|bc", {1, 0, 0}},
      {"nor a glyph at its end", "abc|", 0, 3, 'x', "abc|", {3, 0, 0}},
      {"not even in overwrite mode", "abc|", 1, 3, 'x', "abc|", {3, 0, 0}},
      {"but overwriting inside it", "a|bc", 1, 3, 'x', "ax|c", {1, 1, 1}},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    model_text t(r.before, r.maxchars, r.ins);
    const std::vector<mytext> before = t.codes();
    const mytext code = r.typed == '\n' ? mytext{MY_NEWLINE} : th::my(std::string(1, r.typed))[0];
    // The whole result is kept, not just its change: the change holds an index and two counts,
    // while taking back an overwritten glyph needs the glyph itself, which is no longer in the
    // buffer.
    const typed_code typed = type_code(t.model(), code, r.typed == '\n' ? code_kind::line_break : code_kind::glyph);
    EXPECT_EQ(t.marked(), r.after);
    EXPECT_EQ(typed.change.at, r.change.at);
    EXPECT_EQ(typed.change.removed, r.change.removed);
    EXPECT_EQ(typed.change.added, r.change.added);
    expect_change_explains(before, t.codes(), typed.change);
    // A scroll that cannot follow takes the key back.
    untype_code(t.model(), typed);
    EXPECT_EQ(t.marked(), r.before) << "taken back";
  }
}

/*=== deleting ===*/

TEST_F(TextModel, BackspaceAndDeleteAtTheEdgesAndInside) {
  struct row {
    const char *name;
    const char *before;
    bool backspace;
    const char *after;
  };
  // The edges are the cursor at 0 for Backspace and at ar for Delete. A line break is one code
  // like a glyph, so deleting it joins the lines with no special step.
  const row rows[] = {
      {"Backspace at the start does nothing", "|abc", true, "|abc"},
      {"Backspace at the end", "abc|", true, "ab|"},
      {"Backspace inside", "ab|c", true, "a|c"},
      {"Backspace after the first glyph", "a|bc", true, "|bc"},
      {"Backspace of a line break joins two lines", "ab\n|cd", true, "ab|cd"},
      {"Backspace of the only glyph", "a|", true, "|"},
      {"Delete at the end does nothing", "abc|", false, "abc|"},
      {"Delete at the start", "|abc", false, "|bc"},
      {"Delete inside", "a|bc", false, "a|c"},
      {"Delete of a line break joins two lines", "ab|\ncd", false, "ab|cd"},
      {"Delete of the last glyph", "ab|c", false, "ab|"},
      {"Delete in an empty text", "|", false, "|"},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    model_text t(r.before, 10);
    const std::vector<mytext> before = t.codes();
    const text_change c = r.backspace ? backspace_code(t.model()) : delete_code(t.model());
    EXPECT_EQ(t.marked(), r.after);
    // The marked texts include the cursor, so an empty change must mean that neither the text nor
    // the cursor moved, and any real deletion must report itself.
    EXPECT_EQ(c.empty(), std::string(r.before) == r.after);
    if (!c.empty()) {
      // Holds for both keys: Backspace in "ab|c" takes index 1 and moves the cursor from 2 to 1,
      // Delete in "a|bc" takes index 1 and leaves the cursor there.
      EXPECT_EQ(c.at, t.st.cur) << "the edit is where the cursor stands after it";
    }
    expect_change_explains(before, t.codes(), c);
  }
}

TEST_F(TextModel, ABlockCutTakesItsCodesAndLeavesTheCursorOnItsFirstIndex) {
  struct row {
    const char *name;
    const char *before;
    int first, last;
    const char *after;
    int removed;
  };
  // With both ends included, 1 to 3 of "abcde" takes three codes. In "abc" the same block ends at
  // ar, which is 3, so only b and c go and removed is 2; the end mark is never counted as a code.
  const row rows[] = {
      {"inside the text", "abcde|", 1, 3, "a|e", 3},
      {"one glyph", "|abc", 1, 1, "a|c", 1},
      {"with a line break", "ab\ncd|", 1, 3, "a|d", 3},
      {"up to the last glyph", "abc|", 1, 2, "a|", 2},
      {"up to the end position: one code less", "abc|", 1, 3, "a|", 2},
      {"the whole text with its end position", "|abc", 0, 3, "|", 3},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    model_text t(r.before, 10);
    t.mark(r.first, r.last);
    const std::vector<mytext> before = t.codes();
    const text_change c = cut_block(t.model());
    EXPECT_EQ(t.marked(), r.after);
    EXPECT_EQ(c.at, r.first);
    EXPECT_EQ(c.removed, r.removed);
    expect_change_explains(before, t.codes(), c);
    EXPECT_EQ(t.st.vam.flag, 0) << "unmarked";
    // After the cut these may point past the shortened text: "a|e" has ar 2 while last is still 3.
    // They describe a block only as long as the flag is set.
    EXPECT_EQ(t.st.vam.first, r.first) << "its indices stay";
    EXPECT_EQ(t.st.vam.last, r.last);
  }
}

/*=== pasting ===*/

TEST_F(TextModel, APasteFitsTheRoomAndReplacesAMarkedBlock) {
  struct row {
    const char *name;
    const char *before;
    int ins, maxchars;
    int first, last;   // the marked block; -1 none
    const char *clip;
    const char *after;
    text_change change;
  };
  // The cursor stays in front of the pasted codes. Inserting has maxchars - ar places: 7 - 4 = 3,
  // so "wxyz" loses its z. Overwriting has maxchars - cur: 5 - 2 = 3, two codes replaced and one
  // added. A marked block goes first and frees its room; in overwrite mode the paste then also
  // covers what follows, so in "abcdef" the two codes of the block and then def go, 5 removed for
  // 3 added. A carriage return and a tab each become a blank.
  const row rows[] = {
      {"inserted, the cursor before it", "ab|cd", 0, 10, -1, -1, "xy", "ab|xycd", {2, 0, 2}},
      {"cut at the room, the text after the cursor behind it", "ab|cd", 0, 7, -1, -1, "wxyz", "ab|wxycd", {2, 0, 3}},
      {"filling the text to its capacity", "ab|cd", 0, 6, -1, -1, "wx", "ab|wxcd", {2, 0, 2}},
      {"into an empty text", "|", 0, 10, -1, -1, "ab", "|ab", {0, 0, 2}},
      {"a full text takes nothing", "ab|cd", 0, 4, -1, -1, "x", "ab|cd", {2, 0, 0}},
      {"overwriting", "ab|cd", 1, 10, -1, -1, "x", "ab|xd", {2, 1, 1}},
      {"overwriting past the end lengthens the text", "ab|c", 1, 10, -1, -1, "xyz", "ab|xyz", {2, 1, 3}},
      {"overwriting up to the capacity", "ab|cd", 1, 5, -1, -1, "wxyz", "ab|wxy", {2, 2, 3}},
      {"a full text is overwritten", "ab|cd", 1, 4, -1, -1, "xyz", "ab|xy", {2, 2, 2}},
      {"over a block, wherever the cursor is", "abcd|", 0, 10, 1, 2, "XY", "a|XYd", {1, 2, 2}},
      {"over a block of a full text", "ab|cd", 0, 4, 1, 2, "XYZ", "a|XYd", {1, 2, 2}},
      {"over a block up to the end position", "|abc", 0, 10, 1, 3, "X", "a|X", {1, 2, 1}},
      {"over a block in overwrite mode", "|abcdef", 1, 10, 1, 2, "XYZ", "a|XYZ", {1, 5, 3}},
      {"line ends, tabs and Greek", "|", 0, 10, -1, -1, "α\r\nβ\tγ", "|α \nβ γ", {0, 0, 6}},
      {"a character without a glyph is a blank a byte", "|", 0, 10, -1, -1, "é", "|  ", {0, 0, 2}},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    model_text t(r.before, r.maxchars, r.ins);
    // Rows with -1 leave the block unmarked, so the paste works at the cursor; otherwise the block
    // decides the place and the cursor's index does not matter.
    if (r.first >= 0) t.mark(r.first, r.last);
    const std::vector<mytext> before = t.codes();
    const text_change c = paste_text(t.model(), r.clip);
    EXPECT_EQ(t.marked(), r.after);
    EXPECT_EQ(c.at, r.change.at);
    EXPECT_EQ(c.removed, r.change.removed);
    EXPECT_EQ(c.added, r.change.added);
    expect_change_explains(before, t.codes(), c);
    EXPECT_EQ(t.st.vam.flag, 0);
  }
}

/*=== the capacity of the notes ===*/

TEST_F(TextModel, SixtyThousandGlyphsAndNotOneMore) {
  // Still fits the 16-bit casts used for ar and cur, whose limit is 65,535.
  constexpr int NOTES = 60000;
  std::string body;
  for (int i = 0; i < NOTES - 2; i++) body += static_cast<char>('a' + i % 26);
  // Starts two codes below the capacity with the cursor at 100. The body is plain ASCII, so byte
  // positions in the string are also code indices.
  model_text t(body.substr(0, 100) + "|" + body.substr(100), NOTES);
  ASSERT_EQ(t.st.ar, NOTES - 2);
  const mytext X = th::my("X")[0], Y = th::my("Y")[0];

  // The line break lands at 100 and the X at 101, which leaves the cursor at 102 and fills the
  // last two places. The end mark is then in the very last element of the buffer.
  EXPECT_FALSE(type_code(t.model(), MY_NEWLINE, code_kind::line_break).change.empty());
  EXPECT_FALSE(type_code(t.model(), X, code_kind::glyph).change.empty());
  ASSERT_EQ(t.st.ar, NOTES);
  EXPECT_EQ(t.st.cur, 102);
  EXPECT_EQ(t.buf[NOTES], MY_END);
  EXPECT_EQ(t.buf[101], X);
  EXPECT_EQ(t.buf[102], th::my(body.substr(100, 1))[0]) << "the text after the cursor moved up";

  EXPECT_TRUE(type_code(t.model(), Y, code_kind::glyph).change.empty()) << "full: no insertion";
  t.st.cur = NOTES;
  EXPECT_TRUE(type_code(t.model(), Y, code_kind::glyph).change.empty()) << "nor at the end";
  EXPECT_EQ(room_at_cursor(t.model()), 0);
  EXPECT_EQ(paste_text(t.model(), "Y").added, 0) << "nor a paste";
  t.st.ins = 1;
  // Overwriting counts room from the cursor, not from ar: 60,000 - 59,997 = 3. Of five Ys three go
  // in, replacing as many codes, so ar does not change.
  t.st.cur = NOTES - 3;
  EXPECT_EQ(room_at_cursor(t.model()), 3) << "overwriting: up to the capacity";
  EXPECT_EQ(paste_text(t.model(), "YYYYY").added, 3);
  EXPECT_EQ(t.buf[NOTES - 1], Y);
  EXPECT_EQ(t.buf[NOTES], MY_END);
  EXPECT_EQ(t.st.ar, NOTES);

  // Backspace at the very end and a block of all but two glyphs.
  t.st.ins = 0;
  t.st.cur = NOTES;
  // This brings ar down to 59,999, which makes NOTES - 1 the end position for the block marked
  // next. That block covers the codes 1 to 59,998, hence NOTES - 2 removed and just the first a
  // left.
  EXPECT_EQ(backspace_code(t.model()).at, NOTES - 1);
  t.mark(1, NOTES - 1);   // up to the end position
  EXPECT_EQ(cut_block(t.model()).removed, NOTES - 2);
  EXPECT_EQ(t.marked(), "a|");
}

/*=== the line walks of the cursor keys ===*/

// Places of a laid-out text, 16-pixel lines from y = 0: each line's glyphs
// 10 pixels wide ('.' 5), a line break just behind its line's last glyph,
// the end position behind the last line. A line without "\n" that is not
// the last was wrapped.
struct laid_out {
  // One place for each code and one more for the end position, so ar is the last valid index.
  position_table pos;
  int ar = 0;
};
// Example: {"ab\n", "cdefg"} puts a and b at x 0 and 10, the line break at index 2 and x 20, c at
// index 3 with x 0 and y 16, and the end position at index 8 with x 50. At least one line is
// needed, or there would be no end position and ar would be -1.
laid_out lay_out(const std::vector<std::string> &lines) {
  laid_out l;
  for (size_t k = 0; k < lines.size(); k++) {
    int x = 0;
    for (char c : lines[k]) {
      l.pos.push_back({x, static_cast<int32_t>(16 * k)});
      x += c == '.' ? 5 : 10;
    }
    // Only the last line gets a place behind its last glyph. A wrapped line has none, so the index
    // after its last glyph already belongs to the next line.
    if (k + 1 == lines.size()) l.pos.push_back({x, static_cast<int32_t>(16 * k)});
  }
  l.ar = static_cast<int>(l.pos.size()) - 1;
  return l;
}

TEST_F(TextModel, UpAndDownKeepTheColumn) {
  struct row {
    const char *name;
    std::vector<std::string> lines;
    int from;
    bool up;
    int to;
  };
  // The target is the place on the next line nearest in x. Going up from x 20 in "a.b\n", the b at
  // 15 and the line break at 25 are equally near and the line break, index 3, wins. Going down
  // from x 20 onto "d.ef", the e at 15 and the f at 25 tie and the e, index 6, wins.
  const row rows[] = {
      {"up: the same column", {"abcd\n", "efgh"}, 7, true, 2},
      {"down: the same column", {"abcd\n", "efgh"}, 1, false, 6},
      {"up onto a shorter line: its line break", {"ab\n", "cdefg"}, 6, true, 2},
      {"down onto a shorter last line: the end position", {"abcdef\n", "gh"}, 5, false, 9},
      {"up from the end position", {"abcdef\n", "gh"}, 9, true, 2},
      {"up onto a wrapped line: its last glyph", {"abc", "def"}, 5, true, 2},
      {"a tie going up: the right one", {"a.b\n", "cd"}, 6, true, 3},
      {"a tie going down: the left one", {"abc\n", "d.ef"}, 2, false, 6},
      {"up from the first glyph of a line", {"abc\n", "def"}, 4, true, 0},
      {"down from a line break", {"ab\n", "cdefg"}, 2, false, 5},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    const laid_out l = lay_out(r.lines);
    // Only the walk down takes ar, since it can end on the end position. The 16 must match the
    // line height in lay_out.
    const int to =
        r.up ? index_above(l.pos, r.from, l.pos[r.from], 16) : index_below(l.pos, l.ar, r.from, l.pos[r.from], 16);
    EXPECT_EQ(to, r.to);
  }
}

TEST_F(TextModel, HomeAndEndGoToTheEdgesOfTheDisplayLine) {
  struct row {
    const char *name;
    std::vector<std::string> lines;
    int from, home, end;
  };
  // End gives the index of the line break, 6 for "de\n" in the second row, so typing there goes on
  // before the break. On the wrapped "def" it gives 5, the f itself, because index 6 is drawn at
  // the start of the next line.
  const row rows[] = {
      {"the first line", {"abc\n", "de"}, 2, 0, 3},
      {"a line ended by a line break: End before it", {"abc\n", "de\n", "f"}, 5, 4, 6},
      {"a wrapped line: End before its last glyph", {"abc", "def", "g"}, 4, 3, 5},
      {"the last line: End at the end position", {"abc\n", "de"}, 4, 4, 6},
      {"on the line break itself", {"abc\n", "de"}, 3, 0, 3},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    const laid_out l = lay_out(r.lines);
    // Every place of a display line has the same y, which is how the two walks tell where the line
    // stops, whether it was wrapped or ended by a line break.
    const int y = l.pos[r.from].y;
    EXPECT_EQ(first_on_line(l.pos, r.from, y), r.home);
    EXPECT_EQ(last_on_line(l.pos, l.ar, r.from, y), r.end);
  }
}

}   // namespace
