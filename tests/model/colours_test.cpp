// The colour scheme, the palette entries and the menu captions and month names.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include "model/model.h"
#include "support/harness.h"

namespace {

bool same(const rgb_triple &a, int r, int g, int b) { return a.r == r && a.g == g && a.b == b; }

TEST(ColourScheme, ListColoursAndTheirSavedCopiesStartEqual) {
  // None of the expected colours below is {1, 1, 1}, so a triple that set_colour_scheme() left
  // alone fails its own check instead of passing on an old value.
  bkxr = chxr = slxr = bkxr1 = chxr1 = slxr1 = dbbkxr = {1, 1, 1};
  set_colour_scheme();
  EXPECT_TRUE(same(bkxr, 48, 57, 0));
  EXPECT_TRUE(same(chxr, 40, 255, 229));
  EXPECT_TRUE(same(slxr, 47, 0, 76));
  EXPECT_TRUE(same(bkxr1, 48, 57, 0));
  EXPECT_TRUE(same(chxr1, 40, 255, 229));
  EXPECT_TRUE(same(slxr1, 47, 0, 76));
  EXPECT_TRUE(same(dbbkxr, 30, 30, 30));
}

TEST(ColourScheme, PaletteEntriesAreDefinedBeforeAnyWindowAndDrawTheirColours) {
  set_colour_scheme();   // start-up runs it before the main window exists
  th::open_window(64, 16);
  struct entry_case {
    const char *name;
    uint16_t entry;
    uint16_t number;
    uint32_t rgb;
  };
  const entry_case cases[] = {
      {"dbmag", dbmag, 779, 0xFF00FF}, {"dbred", dbred, 781, 0xFF0000},         {"dbblack", dbblack, 784, 0x000000},
      {"dbyel", dbyel, 785, 0xFFFF00}, {"dbhelpcol", dbhelpcol, 790, 0xFFFF00}, {"dbaspro", dbaspro, 791, 0xFFFFFF},
  };
  int x = 0;
  for (const entry_case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.entry, c.number);
    putpixel(x, 0, c.rgb == 0 ? WHITE : BLACK);   // so that the entry's colour shows a change
    setrgbcolor(c.entry);
    _putpixel(x, 0);
    // The mask drops the top byte of what getpixel() returns, so only the three colour bytes are
    // compared with the table.
    EXPECT_EQ(getpixel(x, 0) & 0xFFFFFF, c.rgb);
    x++;
  }
  th::close_window();
}

TEST(MenuCaptions, FixedCaptionsPrefixesAndEmptyEntries) {
  memset(submenu, 'x', sizeof submenu);   // what start-up leaves empty must be emptied
  set_menu_captions();
  EXPECT_STREQ(submenu[0], "ΑΝΤΙΓΡΑΦΗ στοιχείων ημέρας στον Clipboard");
  EXPECT_STREQ(submenu[13], "Άνοιξε / Κλείσε Σημειωματάριο");
  EXPECT_STREQ(submenu[16], "Έξοδος από την Εφαρμογή");
  // This list and the next share out entries 0 to 16 with no overlap: an entry empty in submenu
  // has its text in submenu_1, and the other way round.
  for (int e : {4, 6, 7, 8, 9, 14, 15}) EXPECT_STREQ(submenu[e], "") << "entry " << e;
  for (int e : {0, 1, 2, 3, 5, 10, 11, 12, 13, 16}) EXPECT_STREQ(submenu_1[e], "") << "entry " << e;

  // Entry 4 begins with the Latin capital E; each prefix ends in the blank before the year.
  EXPECT_EQ(submenu_1[4][0], 'E');
  EXPECT_STREQ(submenu_1[4], "Eορτολόγιο ");
  EXPECT_STREQ(submenu_1[15], "Πίνακας Έτους ");
  for (int e : {4, 6, 7, 8, 9, 14, 15}) {
    const size_t n = strlen(submenu_1[e]);
    // Must stop the test here: on an empty caption n - 1 would wrap round to a huge index.
    ASSERT_GT(n, 1u);
    EXPECT_EQ(submenu_1[e][n - 1], ' ') << "entry " << e;
  }
}

TEST(MonthNames, AbbreviationsAreUtf8WithEntryZeroEmpty) {
  set_menu_captions();
  EXPECT_STREQ(omonth[0], "");
  EXPECT_STREQ(omonth[1], "Ιαν.");
  EXPECT_STREQ(omonth[5], "Μάι.");
  EXPECT_STREQ(omonth[6], "Ιούν.");
  // Four Greek letters of two bytes each and the one-byte full stop: 4 * 2 + 1 = 9. strlen()
  // counts bytes, not letters.
  EXPECT_EQ(strlen(omonth[6]), 9u);
  EXPECT_STREQ(omonth[12], "Δεκ.");
  for (int m = 1; m <= 12; m++) {
    const std::string s = omonth[m];
    EXPECT_EQ(s.back(), '.') << m;
    // At most 11 bytes, so that an abbreviation and its closing NUL fit in 12.
    EXPECT_LT(s.size(), 12u) << m;
  }
}

}   // namespace
