// The message catalogue and the message box: loading Errors.inp and its four
// failures, the bounded look-up, the caller-text conversion, the box layout,
// what closes the box, and the out-of-memory paths.
#include <cstdio>
#include <string>
#include <vector>
#include "box_fixture.h"
#include "support/processes.h"

using namespace boxfix;

namespace {

constexpr int OX = X + 162, OY = Y + 219;   // the OK sign
constexpr unsigned char M = 55;   // mytext 'M'
const rgb_triple BODY = {21, 30, 41};
const uint32_t CAT_INK = rgb(162, 255, 105), TEXT_INK = rgb(255, 153, 105);

std::vector<unsigned char> header(std::vector<uint32_t> sig, int n) {
  std::vector<unsigned char> out(sig.size() * 4);
  memcpy(out.data(), sig.data(), out.size());
  if (n >= 0) out.insert(out.end(), {static_cast<unsigned char>(n & 255), static_cast<unsigned char>(n >> 8)});
  return out;
}

/*=== loading ===*/

TEST(Sfalmata, EachFailurePrintsItsLineAndGivesNull) {
  const th::fake_root folder;
  const std::string dir = folder.root.string() + "/";
  const std::string file = dir + "Errors.inp";
  std::vector<unsigned char> good = header({358910, 762343, 4443, 2330}, 3);
  good.insert(good.end(), {10, 10, 255});
  struct Case {
    const char *what;
    std::vector<unsigned char> bytes;   // empty: no file at all
    int fail_alloc_at;   // the block_alloc call that fails, 0 none
    bool read_fails;
    std::string line;
  } cases[] = {
      {"missing", {}, 0, false, "Missing File ( " + file + " ) \n"},
      {"wrong signature", header({358910, 762343, 4444, 2330}, 3), 0, false, "Bad File ( " + file + " ) \n"},
      {"ends in the signature", header({358910, 762343}, -1), 0, false, "Bad File ( " + file + " ) \n"},
      {"out of memory", good, 1, false, "Error Alerts Reading - Out of memory !! \n"},
      {"read error", good, 0, true, "Probably Disk Error ( " + file + " ) \n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    remove(file.c_str());
    if (!c.bytes.empty()) {
      FILE *f = fopen(file.c_str(), "wb");
      fwrite(c.bytes.data(), 1, c.bytes.size(), f);
      fclose(f);
    }
    snprintf(path_name, sizeof path_name, "%s", dir.c_str());
    block_alloc_fail_at = c.fail_alloc_at;
    catalogue_read_fails = c.read_fails;
    testing::internal::CaptureStderr();
    char *text = sfalmata();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    EXPECT_EQ(text, nullptr);
    block_alloc_fail_at = 0;
    catalogue_read_fails = false;
  }
}

TEST(Sfalmata, ShortFileKeepsOnlyWhatWasRead) {
  std::vector<unsigned char> bytes = header({358910, 762343, 4443, 2330}, 500);
  bytes.insert(bytes.end(), {10, 10, 16, 17, 43});   // 5 of the announced 500 bytes, no 40, no 255
  const th::fake_root folder;
  const std::string dir = folder.root.string() + "/";
  FILE *f = fopen((dir + "Errors.inp").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  snprintf(path_name, sizeof path_name, "%s", dir.c_str());
  char *text = sfalmata();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(sfalma_len, 5);
  sfalma = text;
  EXPECT_EQ(catalogue_entry(1), 4);
  EXPECT_EQ(catalogue_entry(2), -1);
  free(text);
  sfalma = nullptr;
  sfalma_len = 0;
}

/*=== look-up ===*/

TEST(CatalogueEntry, FindsEntriesWithinTheLoadedLength) {
  // entry 1 at 0..6 ("**", 2 skipped, 'A', '|', line break); entry 2 text at 11
  const std::vector<unsigned char> two = entries({{43}, {44}});
  struct Case {
    const char *what;
    std::vector<unsigned char> bytes;
    int k, start;
  } cases[] = {
      {"first entry", two, 1, 4},
      {"second entry", two, 2, 11},
      {"beyond the last entry", two, 3, -1},
      {"number 0", two, 0, -1},
      {"negative number", two, -1, -1},
      {"no 255 and no closing bar", {10, 10, 16, 16, 43}, 1, 4},
      {"no 255, looking further", {10, 10, 16, 16, 43}, 2, -1},
      {"pair at the very end", {43, 10, 10}, 1, -1},
      {"single mark before the end code", {10, 255, 10, 10, 16, 16, 43, 40}, 1, -1},
      {"first skipped byte is not looked at", {10, 10, 10, 10, 16, 43, 40, 255}, 2, -1},
      {"lone marks are not pairs", {10, 43, 10, 44, 10, 10, 16, 16, 45, 40, 255}, 1, 8},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    catalogue cat(c.bytes);
    EXPECT_EQ(catalogue_entry(c.k), c.start);
  }
  sfalma = nullptr;
  sfalma_len = 0;
  EXPECT_EQ(catalogue_entry(1), -1);   // nothing loaded
}

TEST(GeneratedCatalogue, EveryMessageHasBothLanguagesAndFitsItsBox) {
  ASSERT_TRUE(th::load_fonts());
  sfalma = sfalmata();
  ASSERT_NE(sfalma, nullptr);
  const auto *t = reinterpret_cast<const unsigned char *>(sfalma);
  EXPECT_EQ(t[sfalma_len - 1], 255);
  int entries = 0;
  while (catalogue_entry(entries + 1) >= 0) entries++;
  EXPECT_EQ(entries, 74) << "messages 2 to 74, each in Greek and in English";
  for (int k = 1; k <= entries; k++) {
    SCOPED_TRACE("entry " + std::to_string(k));
    int start = catalogue_entry(k);
    ASSERT_GE(start, 0);
    // Drawn as the box draws it, no glyph may need the box's own wrap, and the
    // text must end within the eight lines.
    int line = 0, used = 0, greek = 0;
    for (int j = start; t[j] != 40; j++) {
      ASSERT_LT(j, sfalma_len);
      if (t[j] == 200) {
        line++, used = 0;
        continue;
      }
      ASSERT_LE(t[j], 163);
      greek += t[j] >= 95;
      used += souv[t[j]].width;
      EXPECT_LE(used, line < 4 ? 292 : 384);
    }
    EXPECT_LT(line, 8);
    const int m = (k + 1) / 2 * 2;
    const bool used_number = m <= 16 || m == 24 || m == 30 || m == 32 || m == 34 || m >= 48;
    if (used_number && k % 2) {
      EXPECT_GT(greek, 0) << "the Greek text of message " << m;
    }
    if (k % 2 == 0) {
      EXPECT_EQ(greek, 0) << "the English text of message " << m;
    }
  }
  free(sfalma);
  sfalma = nullptr;
  sfalma_len = 0;
}

/*=== caller texts ===*/

TEST(ConvertBoxText, GlyphsOfCallerTexts) {
  ASSERT_TRUE(th::load_fonts());
  ASSERT_EQ(load_unico(), 1);
  struct Case {
    const char *text;
    int greek;
    std::vector<int> glyphs;   // without the closing 255
  } cases[] = {
      {"AB z", 1, {43, 44, 0, 94}},
      {"a\nb", 1, {69, 200, 70}},
      {"Αά", 1, {95, 132}},
      {"Αά", 0, {0, 0, 0, 0}},   // English: a space for every byte
      {"\xE2\x82\xAC", 1, {0, 0}},   // the euro sign: an unknown pair, then a lead byte at the end
      {"A\xCE", 1, {43, 0}},   // a lead byte at the very end
      {"\xCE\x91\xCF\x82!", 1, {95, 130, 1}},
      {"\t", 1, {0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    keyb_gr = c.greek;
    box_text bt = convert_box_text(c.text);
    ASSERT_TRUE(bt.ok);
    std::vector<int> got;
    for (const unsigned char *g = bt.glyphs.get(); *g != 255; g++) got.push_back(*g);
    EXPECT_EQ(got, c.glyphs);
  }
  keyb_gr = 1;
  EXPECT_EQ(convert_box_text(nullptr).glyphs, nullptr);
  EXPECT_TRUE(convert_box_text(nullptr).ok);
}

/*=== the box ===*/

TEST(BoxesWithoutWindow, PrintTheCallerTextsInsteadOfWaiting) {
  if (bgi_window()) th::close_window();
  ASSERT_EQ(bgi_window(), nullptr);
  th::TimeLimit limit(10);
  testing::internal::CaptureStderr();
  information(6, "/no/such/file", "advice");
  EXPECT_EQ(alert(0, "Question?", nullptr), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "/no/such/file\nadvice\nQuestion?\n");
}

class Information : public BoxTest {};

TEST_F(Information, LayoutFrameTitleAndWrapLimits) {
  catalogue cat(entries({repeat(M, 200), {43}}));
  std::vector<uint32_t> shot;
  th::Events s;
  s.check([&] { shot = th::snapshot(); }).key(SDLK_RETURN);
  run(s, [&] { information(1, std::string(200, 'M').c_str(), "second"); });
  ASSERT_FALSE(shot.empty());

  const uint32_t yellow = bgi_argb(YELLOW) & 0xFFFFFF, orange = rgb(255, 165, 0);
  EXPECT_EQ(at(shot, X, Y), yellow);
  EXPECT_EQ(at(shot, X + 399, Y + 299), yellow);
  EXPECT_EQ(at(shot, X + 5, Y + 150), yellow);
  EXPECT_EQ(at(shot, X + 394, Y + 294), yellow);
  EXPECT_EQ(at(shot, X + 2, Y + 2), orange);
  EXPECT_EQ(at(shot, X + 397, Y + 150), orange);
  EXPECT_EQ(at(shot, X + 200, Y + 298), orange);
  EXPECT_EQ(at(shot, X + 393, Y + 293), rgb(BODY));
  EXPECT_NE(at(shot, X - 1, Y - 1), orange);   // nothing outside the box
  EXPECT_EQ(at(shot, X + 7, Y + 7), rgb(0, 0, 200));   // the emblem
  EXPECT_EQ(at(shot, OX + 40, OY + 40), rgb(10, 200, 30));   // the OK sign
  const uint32_t red = bgi_argb(RED) & 0xFFFFFF;
  EXPECT_EQ(at(shot, X + 135, Y + 33), red);   // the Greek title's underlines
  EXPECT_EQ(at(shot, X + 320, Y + 33), red);
  EXPECT_EQ(at(shot, X + 140, Y + 35), red);
  EXPECT_FALSE(find_ink(shot, X + 140, Y + 8, X + 330, Y + 32, rgb(255, 0, 0)).empty());   // the title

  // The catalogue text: four lines beside the emblem, four below it, cut there.
  for (int line = 0; line < 8; line++) {
    SCOPED_TRACE(line);
    int top = Y + 38 + 16 * line;
    ink_box b = find_ink(shot, X + 6, top, X + 393, top + 15, CAT_INK);
    ASSERT_FALSE(b.empty());
    EXPECT_GE(b.left, line < 4 ? X + 100 : X + 8);
    EXPECT_LT(b.left, line < 4 ? X + 110 : X + 18);
    EXPECT_LE(b.right, X + 391);
  }
  EXPECT_TRUE(find_ink(shot, X + 6, Y + 166, X + 393, Y + 293, CAT_INK).empty());
  // The caller's first text fills the two lines left; the second is not drawn.
  ink_box b = find_ink(shot, X + 6, Y + 166, X + 393, Y + 293, TEXT_INK);
  ASSERT_FALSE(b.empty());
  EXPECT_GE(b.left, X + 8);
  EXPECT_LE(b.right, X + 391);
  EXPECT_GE(b.top, Y + 166);
  EXPECT_LT(b.bottom, Y + 198);
  EXPECT_FALSE(find_ink(shot, X + 6, Y + 182, X + 393, Y + 197, TEXT_INK).empty());
  EXPECT_TRUE(find_ink(shot, X + 6, Y + 38, X + 393, Y + 165, TEXT_INK).empty());

  EXPECT_EQ(th::snapshot(), before_);
}

// A catalogue cut short (no closing bar, no 255): the box draws what was
// loaded and nothing of the bytes that happen to lie behind it in memory.
TEST_F(Information, CatalogueTextStopsAtTheLoadedLength) {
  std::vector<unsigned char> bytes = {10, 10, 16, 16, 43};   // entry 1: "A"
  bytes.insert(bytes.end(), 60, M);   // not part of the catalogue
  catalogue cat(bytes);
  sfalma_len = 5;
  std::vector<uint32_t> shot;
  th::Events s;
  s.check([&] { shot = th::snapshot(); }).key(SDLK_RETURN);
  run(s, [&] { information(1, nullptr, nullptr); });
  ASSERT_FALSE(shot.empty());
  ink_box b = find_ink(shot, X + 6, Y + 38, X + 393, Y + 293, CAT_INK);
  ASSERT_FALSE(b.empty());
  EXPECT_GE(b.left, X + 100);
  EXPECT_LT(b.right, X + 100 + souv[43].width);   // the one glyph "A"
  EXPECT_LT(b.bottom, Y + 54);   // and no further line
  EXPECT_EQ(th::snapshot(), before_);
}

TEST_F(Information, CallerTextsStartWhereTheCatalogueLeavesRoom) {
  catalogue cat(entries({{43}, {44}}));
  struct Case {
    const char *what;
    int msg_no, greek, first_top;
    int underline_x;
  } cases[] = {
      {"no catalogue number", 0, 1, Y + 102, X + 135},
      {"a number beyond the last entry", 9, 1, Y + 166, X + 135},
      {"English", 0, 0, Y + 102, X + 145},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    keyb_gr = c.greek;
    std::vector<uint32_t> shot;
    th::Events s;
    s.check([&] { shot = th::snapshot(); }).key(SDLK_RETURN);
    run(s, [&] { information(c.msg_no, "AAA", "BBB\nCCC"); });
    ASSERT_FALSE(shot.empty());
    EXPECT_TRUE(find_ink(shot, X + 6, Y + 6, X + 393, Y + 293, CAT_INK).empty());
    // text1, then text2 over two lines; below a catalogue number only two
    // lines are left, and the last line of text2 is cut.
    const int lines = c.msg_no ? 2 : 3;
    for (int line = 0; line < lines; line++) {
      ink_box b = find_ink(shot, X + 6, c.first_top + 16 * line, X + 393, c.first_top + 16 * line + 15, TEXT_INK);
      ASSERT_FALSE(b.empty()) << "line " << line;
      EXPECT_LT(b.left, X + 14);
      EXPECT_LT(b.right, X + 60);
    }
    EXPECT_TRUE(find_ink(shot, X + 6, c.first_top + 16 * lines, X + 393, Y + 293, TEXT_INK).empty());
    EXPECT_EQ(at(shot, c.underline_x, Y + 33), bgi_argb(RED) & 0xFFFFFF);
    EXPECT_EQ(th::snapshot(), before_);
    reset_events();
  }
}

TEST_F(Information, OnlyTheOkSignOrReturnCloses) {
  struct Case {
    const char *what;
    std::function<void(th::Events &)> close;
  } cases[] = {
      {"Return", [](th::Events &s) { s.key(SDLK_RETURN); }},
      {"left click on OK", [](th::Events &s) { s.click(OX + 30, OY + 30); }},
      {"right click on OK", [](th::Events &s) { s.click(OX + 30, OY + 30, SDL_BUTTON_RIGHT); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // None of these closes the box: the script would be left over.
    th::Events s;
    s.click(X + 20, Y + 280)   // inside the box, off the OK sign
        .click(OX + 75, OY + 30)   // just past its right edge (strict bounds)
        .key(SDLK_ESCAPE)
        .key(SDLK_SPACE)
        .wheel(1)
        .window(SDL_WINDOWEVENT_EXPOSED);
    c.close(s);
    run(s, [&] { information(0, "x", nullptr); });
    EXPECT_EQ(th::snapshot(), before_);
    reset_events();
  }
}

// A quit request (the window closed, SIGTERM at logout) closes the box as
// its cancel, and keeps later boxes from opening, so that the program can
// save and exit; what the boxes said goes to standard error.
TEST_F(Information, QuitClosesTheBoxAndKeepsTheNextFromOpening) {
  th::Events s;
  s.move(OX + 30, OY + 30).quit();
  testing::internal::CaptureStderr();
  run(s, [] { information(6, "/home/u/.KALV_SETTINGS/UserToDo.dat", nullptr); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "/home/u/.KALV_SETTINGS/UserToDo.dat\n");
  EXPECT_EQ(th::snapshot(), before_);
  EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
  EXPECT_TRUE(bgi_quit_requested()) << "the quit goes on to the main window";

  th::Events none;
  testing::internal::CaptureStderr();
  run(none, [] { information(6, "/next/file", "advice"); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "/next/file\nadvice\n");
  EXPECT_EQ(th::snapshot(), before_);
}

TEST_F(Information, OkSignLosesItsGreenUnderThePointer) {
  std::vector<uint32_t> over, away;
  th::Events s;
  s.move(OX + 30, OY + 30).check([&] { over = th::snapshot(); });
  s.move(X + 20, Y + 20).check([&] { away = th::snapshot(); }).key(SDLK_RETURN);
  run(s, [&] { information(0, nullptr, nullptr); });
  ASSERT_FALSE(over.empty());
  ASSERT_FALSE(away.empty());
  EXPECT_EQ(at(over, OX + 40, OY + 40), rgb(10, 0, 30));
  EXPECT_EQ(at(over, OX + 74, OY + 40), rgb(10, 200, 30));   // the last column is left as it was
  EXPECT_EQ(at(away, OX + 40, OY + 40), rgb(10, 200, 30));
}

TEST_F(Information, OutOfMemoryLeavesTheScreenAndSaysSo) {
  for (int fail_at : {1, 2, 3}) {   // the screen save, text1, text2
    SCOPED_TRACE(fail_at);
    block_alloc_fail_at = fail_at;
    th::TimeLimit limit(10);
    testing::internal::CaptureStderr();
    information(2, "first", "second");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Information Function - Out of memory !! \n");
    EXPECT_EQ(th::snapshot(), before_);
    block_alloc_fail_at = 0;
    catalogue_read_fails = false;
  }
}

TEST_F(Information, MissingOwnIconsOpenNoFurtherBox) {
  const th::fake_root folder;   // a program folder without ICD/
  snprintf(path_name, sizeof path_name, "%s/", folder.root.c_str());
  std::vector<uint32_t> shot;
  th::Events s;
  s.check([&] { shot = th::snapshot(); }).key(SDLK_RETURN);
  run(s, [&] { information(0, "no icons", nullptr); });
  ASSERT_FALSE(shot.empty());
  EXPECT_EQ(at(shot, X, Y), bgi_argb(YELLOW) & 0xFFFFFF);   // the box itself is drawn
  EXPECT_EQ(at(shot, X + 7, Y + 7), rgb(BODY));   // without its emblem
  EXPECT_EQ(th::snapshot(), before_);
}

}   // namespace
