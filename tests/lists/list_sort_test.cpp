// The list window's display order: the name key with its fold in either
// language, ties, the date key, both directions, the sort and direction
// icons with the caller's sort holder, a row click returned through the
// order, and a sort without memory.
#include "list_fixture.h"

#include <algorithm>
#include <set>

namespace {

using namespace listfix;

// Opens a window without running its event loop, so the order can be read straight after opening;
// tests that need clicks go through run() instead.
class Sorting : public ListTest {
 protected:
  // The display order at opening in sort mode m.
  std::vector<int> order_of(int16_t m) {
    // The mode travels through the caller's holder, which the window reads as it opens, so it has
    // to be set before open().
    sort_mode = m;
    list_descriptor d = describe();
    list_window w(d);
    std::vector<int> order;
    // After a failed open the result stays empty, and expect_groups then fails on its first group.
    if (w.open())
      for (int p = 0; p < w.count(); p++) order.push_back(w.order[p]);
    w.close();
    reset_events();
    return order;
  }
};

// The order must show these groups in turn; the rows of a group have equal
// keys and may stand in any order among themselves.
void expect_groups(const std::vector<int> &order, const std::vector<std::set<int>> &groups) {
  // Counts the display positions already matched. With groups {2, 3}, {5}, positions 0 and 1 are
  // compared with {2, 3} as a set and position 2 with {5}.
  size_t at = 0;
  for (const std::set<int> &g : groups) {
    // Keeps the iterators below inside the vector when the order is too short. A failed ASSERT
    // leaves only this helper, so the calling test runs on.
    ASSERT_LE(at + g.size(), order.size());
    // A row listed twice cannot hide in the set: 2, 2 gives {2}, which differs from {2, 3}.
    EXPECT_EQ(std::set<int>(order.begin() + static_cast<long>(at), order.begin() + static_cast<long>(at + g.size())), g)
        << "from display position " << at;
    at += g.size();
  }
  // Catches rows left over after the last group.
  EXPECT_EQ(at, order.size());
}

TEST_F(Sorting, NameKeyFoldsAccentsAndTheFinalSigmaWithTheGreekInterface) {
  // The groups hold data indices. In the first case Λουκάς (row 5) precedes Λουκάσα (row 4),
  // because its ς counts as a capital Σ and capitals sort before small letters. In the 24-glyph
  // case A to X fill the keys of rows 0 and 1, so their last digit is ignored, while row 2 has its
  // 0 as glyph 24 and sorts before X.
  struct Case {
    const char *what;
    int language;
    std::vector<const char *> names;
    std::vector<std::set<int>> groups;
  } cases[] = {
      {"accented and plain capitals tie; small letters after every capital; ς as capital Σ",
       1,
       {"Ωμέγα", "αβγ", "Άννα", "Αννα", "Λουκάσα", "Λουκάς"},
       {{2, 3}, {5}, {4}, {0}, {1}}},
      {"accented small letters and dialytika fold too", 1, {"Ζωή", "Ζωη", "Ζωϊ", "Ζωι"}, {{0, 1}, {2, 3}}},
      {"no fold with the English interface: Ά after Α, before Β", 0, {"Βήτα", "Άλφα", "Αλφα"}, {{2}, {1}, {0}}},
      {"digits, then Latin, then Greek letters", 1, {"Ζήτα", "Zeta", "9 Ιαν"}, {{2}, {1}, {0}}},
      {"a trailing space and the end of the text sort alike; a beginning first",
       1,
       {"Abc", "Abc ", "Ab"},
       {{2}, {0, 1}}},
      {"only the first 24 glyphs count",
       1,
       {"ABCDEFGHIJKLMNOPQRSTUVWX1", "ABCDEFGHIJKLMNOPQRSTUVWX0", "ABCDEFGHIJKLMNOPQRSTUVW0"},
       {{2}, {0, 1}}},
      {"one row", 1, {"Μόνη"}, {{0}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    keyb_gr = c.language;
    // A fresh table for each case, so the data indices start at 0 again.
    data = rows{};
    for (const char *n : c.names) data.add(n);
    expect_groups(order_of(1), c.groups);
    expect_put_back();
  }
}

TEST_F(Sorting, DateKeyByMonthThenDayWithNoDateFirst) {
  data = rows{};
  // The arguments are day, then month. Row e (31 January) comes before f (4 March) because the
  // month outweighs the day; f precedes a because 4 is less than 5 within March.
  data.add("a", 5, 3).add("b", 0, 0).add("c", 1, 12).add("d", 1, 1).add("e", 31, 1).add("f", 4, 3);
  expect_groups(order_of(0), {{1}, {3}, {4}, {5}, {0}, {2}});
}

TEST_F(Sorting, RowClickReturnsTheDataIndexThroughTheOrder) {
  data = rows{};
  // By date the data indices run 2, 3, 1, 0 and by name 1, 3, 0, 2. Backwards each is read from
  // its end, so the second row of the name order is then 0.
  data.add("Γάμμα", 1, 12).add("Άλφα", 9, 5).add("Δέλτα", 3, 1).add("Βήτα", 2, 2);
  const list_geometry g = [&] {
    list_descriptor d = describe();
    return peek(d);
  }();
  struct Case {
    const char *what;
    int16_t mode;
    bool backward;
    int row, result;
  } cases[] = {
      {"date order", 0, false, 0, 2},
      {"date order, third row", 0, false, 2, 1},
      {"date order backwards: December first", 0, true, 0, 0},
      {"name order", 1, false, 0, 1},
      {"name order, last row", 1, false, 3, 2},
      {"name order backwards", 1, true, 0, 2},
      {"name order backwards, second row", 1, true, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    sort_mode = c.mode;
    list_descriptor d = describe();
    th::Events s;
    // The direction is not part of the holder, so a backward case has to turn the window round
    // after it opens.
    if (c.backward) tap(s, direction_icon(g));
    tap_row(s, g, c.row);
    EXPECT_EQ(run(s, d), c.result);
    EXPECT_EQ(sort_mode, c.mode);
    expect_put_back();
    reset_events();
  }
}

TEST_F(Sorting, SortAndDirectionIconsWithTheHolder) {
  list_descriptor d = describe();
  // Measured before the rows are replaced; the taps below rely on the 44-row list getting this
  // same frame.
  const list_geometry g = peek(d);
  const int sx = g.sortx, sy = g.y2 - 52, mx = g.arrx + 38, my_ = g.y2 - 38;
  // Names in reverse of their dates: name order is the rows backwards.
  data = rows{};
  // Row i is named 43 - i and dated 28 days to a month: i = 0 is "Row 43" on 1 January, i = 43 is
  // "Row 00" on 16 February. Both keys are unique, so either order is exact.
  for (int i = 0; i < 44; i++) {
    char name[16];
    snprintf(name, sizeof name, "Row %02d", 43 - i);
    data.add(name, 1 + i % 28, 1 + i / 28);
  }
  d = describe();
  th::Events s;
  s.check([&] {
    EXPECT_TRUE(icon_shown("dates_sort.ico", sx, sy));
    EXPECT_TRUE(icon_shown("Sort_versa.ico", mx, my_));
  });
  s.move(sort_icon(g).x, sort_icon(g).y);
  s.check([&] { EXPECT_FALSE(icon_shown("dates_sort.ico", sx, sy)) << "hovered: inverted"; });
  // Paging down first gives the return to position 0 something to undo.
  s.key(SDLK_PAGEDOWN).click(sort_icon(g).x, sort_icon(g).y);
  s.check([&] {
    EXPECT_EQ(sort_mode, 1) << "written back at once";
    EXPECT_TRUE(icon_shown("sortascend.ico", sx, sy)) << "drawn at rest though the pointer is on it";
    EXPECT_EQ(live->first_position(), 0) << "back to the start";
  });
  // Backwards the list starts from the last of its 44 positions, 43.
  tap(s, direction_icon(g));
  s.check([&] {
    EXPECT_TRUE(icon_shown("sortdescend.ico", sx, sy));
    EXPECT_TRUE(icon_shown("Sort_vice.ico", mx, my_));
    EXPECT_EQ(live->first_position(), 43);
  });
  tap(s, sort_icon(g));
  s.check([&] {
    EXPECT_EQ(sort_mode, 0);
    EXPECT_TRUE(icon_shown("dates_sort.ico", sx, sy));
    EXPECT_EQ(live->first_position(), 43) << "the direction stays";
  });
  tap(s, direction_icon(g));
  s.check([&] {
    EXPECT_TRUE(icon_shown("dates_sort.ico", sx, sy)) << "in date order only the mark changes";
    EXPECT_TRUE(icon_shown("Sort_versa.ico", mx, my_));
  });
  // Direction before sort this time, so the descending name icon is reached from date order as
  // well.
  tap(s, direction_icon(g));
  tap(s, sort_icon(g));
  s.check([&] {
    EXPECT_TRUE(icon_shown("sortdescend.ico", sx, sy)) << "name order while backwards";
    EXPECT_EQ(live->first_position(), 43);
  });
  tap_row(s, g, 0);   // name order backwards: the largest name, "Row 43", is row 0 of the data
  EXPECT_EQ(run(s, d), 0);
  EXPECT_EQ(sort_mode, 1);
  expect_put_back();

  // The next opening reads the holder and walks forwards again.
  th::Events t;
  // Forward name order puts "Row 00" on top, which is data index 43.
  tap_row(t, g, 0);
  EXPECT_EQ(run(t, d), 43);
}

TEST_F(Sorting, KeysWithoutMemory) {
  // The opening takes four blocks (order, keys, screen, strip); a toggle's keys are the fifth.
  struct Case {
    const char *what;
    int16_t mode;
    int result;
    int16_t holder;
  } cases[] = {
      {"to name order: the window stays in date order", 0, 1, 0},
      {"to date order: the window closes", 1, list_closed, 1},
  };
  list_descriptor probe = describe();
  const list_geometry g = peek(probe);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    sort_mode = c.mode;
    data = rows::numbered(44);
    list_descriptor d = describe();
    th::Events s;
    s.move(sort_icon(g).x, sort_icon(g).y);
    // Runs once the window is open and has its four blocks, so 1 means the very next block, the
    // one for the new keys.
    s.check([] { block_alloc_fail_at = 1; });
    s.click(sort_icon(g).x, sort_icon(g).y);
    // A result of 0 or more means the window survived, and it then needs a row click to end. In
    // date order row 1 is data index 1.
    if (c.result >= 0) tap_row(s, g, 1);
    EXPECT_EQ(run(s, d), c.result);
    // In both cases a failed toggle leaves the holder at the mode it had before.
    EXPECT_EQ(sort_mode, c.holder);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].number, in_user_language(msg::no_memory));
    expect_put_back();
    block_alloc_fail_at = 0;
    reset_events();
  }
}

}   // namespace
