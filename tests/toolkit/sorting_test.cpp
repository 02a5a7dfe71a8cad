// Index sorting with row numbers, and the alphabetical name key.
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <set>
#include "support/text_fixture.h"

using textfix::codes;

namespace {

// Checks the sorters that order a key array in place and carry a parallel array of row numbers
// along. The rows start as 0, 1, 2 and so on from here, so after a sort rows[i] tells where the
// key now at i stood before; the tests compare that with a fixed permutation or look the keys up
// in an untouched copy. Names take one step more: make_sort_key24 packs their glyph codes into
// three words, which pro_sort_24b then orders. The packing depends on the global keyb_gr, so the
// name tests set it before they build keys.
std::vector<uint16_t> identity(size_t n) {
  std::vector<uint16_t> rows(n);
  std::iota(rows.begin(), rows.end(), 0);
  return rows;
}

/*=== permutations ===*/

TEST(Sorting, PermutationsIncludingEqualKeys) {
  struct Case {
    std::vector<int16_t> keys;
    // The original index of each sorted key: for 3, 1, 2 the smallest stood at 1, the next at 2
    // and the largest at 0, hence 1, 2, 0. The order among equal keys is fixed here too, and it is
    // not the order of input.
    std::vector<uint16_t> rows;
  };
  const Case cases[] = {
      {{}, {}},
      {{7}, {0}},
      {{1, 2}, {0, 1}},
      {{2, 1}, {1, 0}},
      {{3, 1, 2}, {1, 2, 0}},
      {{5, 5}, {1, 0}},   // equal keys stop both scans and are exchanged
      {{5, 5, 5}, {2, 1, 0}},
      {{5, 5, 5, 5}, {2, 3, 0, 1}},
      {{2, 1, 2, 1}, {3, 1, 0, 2}},
      {{1, 1, 2}, {1, 0, 2}},
      {{0, -1}, {1, 0}},   // signed: -1 first
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    std::vector<int16_t> keys = c.keys;
    std::vector<uint16_t> rows = identity(keys.size());
    pro_sort_shoint(keys.data(), rows.data(), static_cast<int>(keys.size()));
    EXPECT_EQ(rows, c.rows);
    // A key and its row must move together: the key now at i has to be the one the row number
    // points to.
    for (size_t i = 0; i < keys.size(); i++) EXPECT_EQ(keys[i], c.keys[rows[i]]);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  }
}

// Every key type orders its own way and gives the same permutation for the
// same order of keys.
TEST(Sorting, EveryKeyTypeGivesTheSamePermutation) {
  const std::vector<uint16_t> expected = {3, 1, 0, 2};   // keys low, mid, high, low in order 2,1,2,1
  // Takes the keys by value, since the sorter rewrites them, and accepts any key type with its
  // matching sorter.
  auto check = [&](auto keys, auto sorter, const char *what) {
    std::vector<uint16_t> rows = identity(4);
    sorter(keys.data(), rows.data(), 4);
    EXPECT_EQ(rows, expected) << what;
  };
  // Read as signed, 0xFFFFFFFF would be -1 and sort before 7, so this pair proves an unsigned
  // comparison.
  check(std::vector<uint32_t>{0xFFFFFFFF, 7, 0xFFFFFFFF, 7}, pro_sort_uint, "uint");
  check(std::vector<int32_t>{-5, -9, -5, -9}, pro_sort_int, "int");
  check(std::vector<uint64_t>{1ull << 63, 1, 1ull << 63, 1}, pro_sort_ulong, "ulong");
  check(std::vector<int64_t>{-1, INT64_MIN, -1, INT64_MIN}, pro_sort_signedlong, "signedlong");
  check(std::vector<double>{0.5, -2.25, 0.5, -2.25}, pro_sort_double, "double");

  std::vector<uint16_t> us = {0, 65535, 1};   // the bits of -1 sort last as unsigned
  // This sorter has no row array; it orders the values themselves.
  pro_sort_usint(us.data(), 3);
  EXPECT_EQ(us, (std::vector<uint16_t>{0, 1, 65535}));
}

TEST(Sorting, WorkerSortsOnlyItsRange) {
  std::vector<int32_t> keys = {9, 4, 3, 2, 0};
  std::vector<uint16_t> rows = identity(5);
  // Both bounds are inclusive indices. Keys 4, 3, 2 at 1 to 3 are reversed, while the 9 in front
  // and the 0 behind are out of order and must stay.
  qui_sort_int(keys.data(), rows.data(), 1, 3);
  EXPECT_EQ(keys, (std::vector<int32_t>{9, 2, 3, 4, 0}));
  EXPECT_EQ(rows, (std::vector<uint16_t>{0, 3, 2, 1, 4}));
}

TEST(Sorting, LargeInputsStaySortedAndRowsFollowKeys) {
  // A fixed seed, so a failure comes back with the same keys on the next run.
  std::mt19937 gen(20260314);
  for (int n : {2, 3, 17, 1000, 5000}) {
    std::vector<uint32_t> original(n);
    // With 5000 keys and 50 values, each value occurs about 100 times, which exercises long runs
    // of equal keys.
    for (auto &k : original) k = gen() % 50;   // many equal keys
    std::vector<uint32_t> keys = original;
    std::vector<uint16_t> rows = identity(n);
    pro_sort_uint(keys.data(), rows.data(), n);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << n;
    // Sorted, the row numbers must be 0 to n - 1 again; a lost or doubled row would show here.
    std::vector<uint16_t> seen = rows;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, identity(n)) << "rows must stay a permutation";
    for (int i = 0; i < n; i++) ASSERT_EQ(keys[i], original[rows[i]]) << n << " at " << i;
  }
}

// Comparisons with NaN are false, so no sorted order is expected. What must hold is that the sort
// ends and each row is still there once.
TEST(Sorting, NanDoesNotBreakTheSort) {
  std::vector<double> keys = {3, NAN, 1, 2};
  std::vector<uint16_t> rows = identity(4);
  pro_sort_double(keys.data(), rows.data(), 4);
  std::vector<uint16_t> seen = rows;
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, identity(4));
}

/*=== name keys ===*/

class NameKeys : public ::testing::Test {
 protected:
  textfix::TextFixture fix;
  sort_key24 key(const char *utf8) { return make_sort_key24(th::my(utf8).data()); }
  static bool same(const sort_key24 &a, const sort_key24 &b) {
    return a.w[0] == b.w[0] && a.w[1] == b.w[1] && a.w[2] == b.w[2];
  }
};

TEST_F(NameKeys, GlyphsPackBigEndianEightToAWord) {
  keyb_gr = 0;
  std::vector<mytext> name;
  // Glyph j gets code j + 1, so each byte of the key shows which glyph it came from.
  for (int j = 0; j < 30; j++) name.push_back(static_cast<mytext>(j + 1));
  name.push_back(MY_END);
  sort_key24 k = make_sort_key24(name.data());   // glyphs 25..30 are past the key
  EXPECT_EQ(k.w[0], 0x0102030405060708ull);
  EXPECT_EQ(k.w[1], 0x090A0B0C0D0E0F10ull);
  EXPECT_EQ(k.w[2], 0x1112131415161718ull);

  // 43 and 44 are 0x2B and 0x2C; the bytes after the end of the name stay zero.
  sort_key24 ab = make_sort_key24(codes({43, 44}).data());
  EXPECT_EQ(ab.w[0], 0x2B2C000000000000ull);
  EXPECT_EQ(ab.w[1], 0u);
  EXPECT_EQ(ab.w[2], 0u);

  // Packing stops at the first code above 163: a line break or a no-glyph code.
  for (int stop : {164, 200, 254}) {
    sort_key24 k2 = make_sort_key24(codes({43, stop, 44}).data());
    EXPECT_EQ(k2.w[0], 0x2B00000000000000ull) << stop;
  }
  // 163 is the highest code still packed, one below the first stop tested above.
  sort_key24 k3 = make_sort_key24(codes({163}).data());
  EXPECT_EQ(k3.w[0], 0xA300000000000000ull);   // ώ kept with keyb_gr 0
}

TEST_F(NameKeys, GreekFoldKeepsCaseAndDropsAccents) {
  keyb_gr = 1;
  struct Case {
    const char *a, *b;
  };
  const Case equal[] = {
      {"Άννα", "Αννα"}, {"Έλενα", "Ελενα"}, {"Ήρα", "Ηρα"}, {"Ίων", "Ιων"},     {"Όλγα", "Ολγα"}, {"Ύδρα", "Υδρα"},
      {"Ώρα", "Ωρα"},   {"Ϊ", "Ι"},         {"Ϋ", "Υ"},     {"ΐ", "Ι"},         {"ΰ", "Υ"},       {"ά", "α"},
      {"έ", "ε"},       {"ή", "η"},         {"ί", "ι"},     {"ό", "ο"},         {"ύ", "υ"},       {"ώ", "ω"},
      {"ϊ", "ι"},       {"ϋ", "υ"},         {"ς", "Σ"},     {"Νίκος", "ΝικοΣ"},
  };
  for (const Case &c : equal) EXPECT_TRUE(same(key(c.a), key(c.b))) << c.a << " / " << c.b;

  const Case differ[] = {{"α", "Α"}, {"σ", "Σ"}, {"ς", "σ"}, {"a", "A"}, {"ΐ", "ι"}};
  // ς folds to the capital Σ and therefore differs from σ; ΐ folds to the capital Ι and so differs
  // from ι.
  for (const Case &c : differ) EXPECT_FALSE(same(key(c.a), key(c.b))) << c.a << " / " << c.b;

  keyb_gr = 0;
  // The same pairs must differ without the fold, which shows that their equality above comes from
  // keyb_gr.
  for (const Case &c : equal) EXPECT_FALSE(same(key(c.a), key(c.b))) << "unfolded " << c.a;
}

TEST_F(NameKeys, KeysSortNamesAlphabetically) {
  keyb_gr = 1;
  const char *names[] = {"Ωραία", "Άλκης", "Αλέξης", "Βασίλης", "Άλκη", "Ζωή", "Αλκης"};
  std::vector<sort_key24> keys;
  for (const char *n : names) keys.push_back(key(n));
  std::vector<uint16_t> rows = identity(keys.size());
  pro_sort_24b(keys.data(), rows.data(), static_cast<int>(keys.size()));
  std::vector<std::string> order;
  for (uint16_t r : rows) order.push_back(names[r]);
  // Άλκη before Αλκης/Άλκης (a shorter name pads with spaces, the lowest glyph);
  // the two spellings of Αλκης have equal keys and come out in the sort's own order.
  EXPECT_EQ(order[0], "Αλέξης");
  EXPECT_EQ(order[1], "Άλκη");
  // Compared as a set, because the two names have equal keys and their order does not matter.
  EXPECT_EQ(std::set<std::string>(order.begin() + 2, order.begin() + 4), (std::set<std::string>{"Άλκης", "Αλκης"}));
  EXPECT_EQ(order[4], "Βασίλης");
  EXPECT_EQ(order[5], "Ζωή");
  EXPECT_EQ(order[6], "Ωραία");
}

TEST(Sorting, NameKeysCompareWordByWordUnsigned) {
  std::vector<sort_key24> keys = {
      {{1ull << 63, 0, 0}},   // top bit set: after every first word without it
      {{5, 0, 2}},
      {{5, 0, 1}},   // differs only in the third word
      {{0x7FFFFFFFFFFFFFFFull, 9, 9}},
  };
  std::vector<uint16_t> rows = identity(4);
  pro_sort_24b(keys.data(), rows.data(), 4);
  // The first word decides unless it is equal: 5, 0, 1 precedes 5, 0, 2 through the third word,
  // and the nines behind 0x7FFFFFFFFFFFFFFF do not push it past the top-bit key. A signed
  // comparison would put row 0 first.
  EXPECT_EQ(rows, (std::vector<uint16_t>{2, 1, 3, 0}));
}

}   // namespace
