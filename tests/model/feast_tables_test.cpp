// The loader of the fourteen PINS tables and of the name catalogues, on
// small files written into a temporary program folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "dialogs/dialogs.h"
#include "engine/engine.h"
#include "model/model.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/program_data.h"
#include "toolkit/toolkit.h"

namespace {

using bytes = std::vector<unsigned char>;

/*=== program folder ===*/
// The conversions need the Greek letter table of the real program folder;
// the tables come from a temporary one.
struct program_folder {
  // File names are appended to this and to temp without a separator, so both have to end in a
  // slash.
  std::string real = th::build_path("");
  std::string temp;

  program_folder() {
    // mkdtemp() writes the unique name over the six X's, so this has to be a writable array and
    // not a pointer to a literal.
    char dir[] = "/tmp/kalv_tablesXXXXXX";
    temp = std::string(mkdtemp(dir)) + "/";
    mkdir((temp + "PINS").c_str(), 0755);
    // The message box takes its icons from the program folder.
    if (symlink((real + "ICD").c_str(), (temp + "ICD").c_str()) != 0) perror("ICD");
  }
  // remove_all() does not follow symbolic links: the ICD link goes, while the icons in the real
  // folder stay.
  ~program_folder() { std::filesystem::remove_all(temp); }

  // Points the program's global path_name at a folder. The loaders find their PINS files through
  // it, so a test calls this before it loads, and after anything that still needs the real folder.
  void use(const std::string &dir) { snprintf(path_name, sizeof path_name, "%s", dir.c_str()); }
  void write(const std::string &rel, const bytes &b) const {
    FILE *f = fopen((temp + rel).c_str(), "wb");
    // ASSERT_NE returns from write() only. The calling test runs on, already marked as failed.
    ASSERT_NE(f, nullptr);
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
  }
};

// Loads the letter table once for the whole test process. If loading fails, the ASSERT returns
// before `done` is set, so the next test tries again.
void load_fonts_and_letters() {
  static bool done = false;
  if (done) return;
  ASSERT_TRUE(th::load_letters()) << "GrUni.txt of the build folder";
  done = true;
}

/*=== sound table files ===*/
bytes text_rows(int rows, int row_bytes, const std::vector<bytes> &special = {}) {
  bytes b(static_cast<size_t>(rows) * row_bytes, 0);
  for (int r = 0; r < rows; r++) {
    unsigned char *row = &b[static_cast<size_t>(r) * row_bytes];
    if (r < static_cast<int>(special.size()) && !special[r].empty()) {
      memcpy(row, special[r].data(), special[r].size());
    } else {
      row[0] = static_cast<unsigned char>(43 + r % 26);   // A..Z
      row[1] = 255;
    }
  }
  return b;
}

// Writes each value as two bytes, low byte first. Negative values come out in two's complement:
// -70 becomes 0xBA 0xFF.
bytes numbers(const std::vector<int> &v) {
  bytes b;
  for (int x : v) {
    b.push_back(static_cast<unsigned char>(x & 255));
    b.push_back(static_cast<unsigned char>((x >> 8) & 255));
  }
  return b;
}

// Gives each name row a feast row to point to. The remainder keeps every link below `limit`: with
// 688 feasts, name row 3289 points to feast 537.
std::vector<int> links(int rows, int limit) {
  std::vector<int> v(rows);
  for (int i = 0; i < rows; i++) v[i] = i % limit;
  return v;
}

// The Sunday of the Cross before its extension: "ΑB" (a Greek capital alpha,
// a Latin B).
const bytes cross_title = {95, 44, 255};
// " (Κυρ. Σταυροπροσκυνήσεως)" in glyphs: Greek letters only, so that a
// search for "Κυρ" or "σταυροπροσκυν" finds the feast.
const bytes cross_suffix = {0,   8,   110, 156, 153, 14,  0,   119, 155, 131, 156, 153, 150,
                            152, 153, 150, 154, 145, 156, 148, 140, 154, 136, 162, 130, 9};

// A sound set of all fourteen files, held in memory. Tests change the bytes of one file and then
// write the whole set, so whatever the loader refuses comes from that one change.
struct table_set {
  std::vector<std::pair<std::string, bytes>> files;

  table_set() {
    std::vector<int> ssee_v, ksee_v;
    // The day is in the low byte and the month in the high byte. Days stop at 28, so each date
    // exists in whichever month it meets: row 30 is day 3 of month 7.
    for (int i = 0; i < fixed_feast_rows; i++) ssee_v.push_back((1 + i % 28) | ((1 + i % 12) << 8));
    // Distances in days from Easter, from -70 in row 0 upwards. All of them are within the limits
    // that the date test below checks.
    for (int i = 0; i < movable_feast_rows; i++) ksee_v.push_back(i - 70);
    ksee_v[42] = 15 | (8 << 8);   // a fixed date, kept as it is
    std::vector<bytes> keort_special(movable_feast_rows);
    keort_special[12] = cross_title;
    files = {
        {"PINS/PIN_SEORTES.dat", text_rows(fixed_feast_rows, 70)},
        {"PINS/PIN_SSEE.dat", numbers(ssee_v)},
        {"PINS/PIN_KEORTES.dat", text_rows(movable_feast_rows, 70, keort_special)},
        {"PINS/PIN_KSEE.dat", numbers(ksee_v)},
        {"PINS/PIN_SONOMA.dat", text_rows(fixed_name_rows, 20)},
        {"PINS/PIN_SANTIST.dat", numbers(links(fixed_name_rows, fixed_feast_rows))},
        {"PINS/PIN_SONOMA_AT.dat", text_rows(fixed_name_rows, 20)},
        {"PINS/PIN_KONOMA.dat", text_rows(movable_name_rows, 20)},
        {"PINS/PIN_KANTIST.dat", numbers(links(movable_name_rows, movable_feast_rows))},
        {"PINS/PIN_KONOMA_AT.dat", text_rows(movable_name_rows, 20)},
        {"PINS/PIN_SEORT_SONOMA.dat", text_rows(fixed_name_rows, 20)},
        {"PINS/PIN_SEORT_AA.dat", numbers(links(fixed_name_rows, fixed_feast_rows))},
        {"PINS/PIN_KEORT_KONOMA.dat", text_rows(movable_name_rows, 20)},
        {"PINS/PIN_KEORT_AA.dat", numbers(links(movable_name_rows, movable_feast_rows))},
    };
  }
  // Returns a reference, so a test can change the file's bytes in place. An unknown name throws,
  // where a map would quietly add an empty table and the test would spoil nothing.
  bytes &operator[](const std::string &name) {
    for (auto &f : files)
      if (f.first == name) return f.second;
    throw std::runtime_error(name);
  }
  void write_to(const program_folder &pf) const {
    for (const auto &f : files) pf.write(f.first, f.second);
  }
};

// Gives every table one known byte, so that a test can tell what the loader wrote from what it
// left alone.
void fill_tables_with(unsigned char v) {
  memset(seort, v, sizeof seort);
  memset(ssee, v, sizeof ssee);
  memset(keort, v, sizeof keort);
  memset(ksee, v, sizeof ksee);
  memset(an_pasx, v, sizeof an_pasx);
  memset(sonoma, v, sizeof sonoma);
  memset(santist, v, sizeof santist);
  memset(sonoma_a, v, sizeof sonoma_a);
  memset(konoma, v, sizeof konoma);
  memset(kantist, v, sizeof kantist);
  memset(konoma_a, v, sizeof konoma_a);
  memset(ase_sonoma, v, sizeof ase_sonoma);
  memset(ase_aa, v, sizeof ase_aa);
  memset(ake_konoma, v, sizeof ake_konoma);
  memset(ake_aa, v, sizeof ake_aa);
}

// Collects the glyphs before the 255. The row must have its 255, as nothing else stops the loop.
bytes row_text(const mytext *row) {
  bytes b;
  while (*row != 255) b.push_back(*row++);
  return b;
}

class TablesTest : public ::testing::Test {
 protected:
  // The letters come first, while path_name has not yet been pointed at this test's temporary
  // folder, which holds no GrUni.txt.
  void SetUp() override {
    load_fonts_and_letters();
    memset(&sdlev, 0, sizeof sdlev);
    fill_tables_with(0x5A);
  }
  program_folder folder;
  table_set tables;
};

/*=== loading ===*/
TEST_F(TablesTest, LoadsEveryTableExtendsTheCrossSundayAndKeepsTheEasterDistances) {
  // Replaces only the first glyph of row 13, which was 43 + 13 = 56. The 255 behind it stays, so
  // the row reads as the single glyph 60.
  tables["PINS/PIN_KEORTES.dat"][13 * 70] = 60;   // row 13 must come through untouched
  tables.write_to(folder);
  folder.use(folder.temp);
  ASSERT_TRUE(load_calendar_tables());

  EXPECT_EQ(row_text(seort[0]), bytes{43});
  EXPECT_EQ(row_text(seort[687]), bytes{static_cast<unsigned char>(43 + 687 % 26)});
  EXPECT_EQ(ssee[30], (1 + 30 % 28) | ((1 + 30 % 12) << 8));
  EXPECT_EQ(santist[3289], 3289 % 688);
  EXPECT_EQ(kantist[307], 307 % 43);
  EXPECT_EQ(ake_aa[100], 100 % 43);
  EXPECT_EQ(row_text(ake_konoma[307]), bytes{static_cast<unsigned char>(43 + 307 % 26)});

  bytes extended = {95, 44};
  // The suffix takes the place of the title's 255 and is ended anew: 2 + 26 = 28 glyphs, well
  // within the 69 that a 70-byte row can hold.
  extended.insert(extended.end(), cross_suffix.begin(), cross_suffix.end());
  EXPECT_EQ(row_text(keort[12]), extended);
  EXPECT_EQ(row_text(keort[13]), bytes{60});

  // Only rows 0 to 37 are copied to an_pasx. The remaining rows must be written as 0, since
  // SetUp() filled them with 0x5A, while ksee keeps all values as they stand in the file.
  for (int i = 0; i < 38; i++) EXPECT_EQ(an_pasx[i], i - 70) << "row " << i;
  for (int i = 38; i < 43; i++) EXPECT_EQ(an_pasx[i], 0) << "row " << i;
  EXPECT_EQ(ksee[41], 41 - 70);
  EXPECT_EQ(ksee[42], 15 | (8 << 8));
}

// A row has 70 bytes, one of them for the 255, which leaves 69 glyphs. The cases meet that limit
// in three ways: 43 + 26, 60 + 9 and 69 + 0.
TEST_F(TablesTest, CrossSundayExtensionIsCutAtTheRowAndNeverReachesRow13) {
  struct title_case {
    const char *what;
    bytes title;   // without its 255
    size_t kept_glyphs;   // of the title, before the suffix
    size_t suffix_glyphs;
  };
  // The room has to be counted in glyphs. Counted as UTF-8, these 86 bytes would already seem too
  // long for the row, although the title and the whole suffix fit exactly.
  bytes greek43(43, 131);   // 43 small alphas: 86 bytes of UTF-8
  bytes latin60(60, 69);   // 60 small a
  bytes greek69(69, 95);
  const title_case cases[] = {
      {"43 Greek letters take the whole row with the suffix", greek43, 43, 26},
      {"a 60-glyph title leaves room for 9 suffix glyphs", latin60, 60, 9},
      {"a full row keeps its title and loses the suffix", greek69, 69, 0},
  };
  for (const title_case &c : cases) {
    SCOPED_TRACE(c.what);
    bytes row = c.title;
    row.push_back(255);
    bytes &keort_file = tables["PINS/PIN_KEORTES.dat"];
    memcpy(&keort_file[12 * 70], row.data(), row.size());
    // Row 13 lies directly behind row 12 in memory, so a suffix written too far would change these
    // glyphs.
    const bytes row13 = {77, 78, 79, 255};
    memcpy(&keort_file[13 * 70], row13.data(), row13.size());
    tables.write_to(folder);
    folder.use(folder.temp);
    ASSERT_TRUE(load_calendar_tables());

    bytes expected(c.title.begin(), c.title.begin() + c.kept_glyphs);
    expected.insert(expected.end(), cross_suffix.begin(), cross_suffix.begin() + c.suffix_glyphs);
    EXPECT_EQ(row_text(keort[12]), expected);
    EXPECT_EQ(row_text(keort[13]), bytes({77, 78, 79}));
  }
}

/*=== refusals ===*/
// Each fault shows message 6 with the file's path (answered here with
// Return), leaves that table and every later one unread, and fails.
TEST_F(TablesTest, RefusesAFileThatIsMissingMisSizedUnendedOrLinksOutOfRange) {
  struct fault_case {
    const char *what;
    const char *file;
    void (*spoil)(bytes &);
    void *table;   // keeps its earlier content
    void *later;   // the next table, never read
  };
  // Each case names the table that its file fills and the one loaded next. The grouped movable
  // links are the last table, so that case has no later one.
  const fault_case cases[] = {
      {"missing", "PINS/PIN_SONOMA.dat", nullptr, sonoma, santist},
      {"one byte short", "PINS/PIN_SSEE.dat", [](bytes &b) { b.pop_back(); }, ssee, keort},
      {"one byte too long", "PINS/PIN_KONOMA_AT.dat", [](bytes &b) { b.push_back(0); }, konoma_a, ase_sonoma},
      {"feast row without 255", "PINS/PIN_SEORTES.dat", [](bytes &b) { memset(&b[5 * 70], 95, 70); }, seort, ssee},
      {"last name row without 255", "PINS/PIN_KEORT_KONOMA.dat", [](bytes &b) { memset(&b[307 * 20], 95, 20); },
       ake_konoma, ake_aa},
      {"fixed link past the last feast", "PINS/PIN_SANTIST.dat",
       [](bytes &b) {
         // 688 is the first number past the last feast row, 687. It is stored as 176 in the low
         // byte and 2 in the high byte.
         b[2 * 10] = 688 & 255;
         b[2 * 10 + 1] = 688 >> 8;
       },
       santist, sonoma_a},
      {"negative movable link", "PINS/PIN_KANTIST.dat",
       [](bytes &b) {
         // The two bytes 0xFF 0xFF are -1 as a signed 16-bit number, so a check against the upper
         // limit alone would let this link through.
         b[0] = 0xFF;
         b[1] = 0xFF;
       },
       kantist, konoma_a},
      {"grouped movable link past row 42", "PINS/PIN_KEORT_AA.dat", [](bytes &b) { b[2 * 307] = 43; }, ake_aa, nullptr},
      {"grouped fixed link past the last feast", "PINS/PIN_SEORT_AA.dat",
       [](bytes &b) {
         // Spoils the very last row, 3289, so a check that stops one row early would miss it.
         b[2 * 3289] = 688 & 255;
         b[2 * 3289 + 1] = 688 >> 8;
       },
       ase_aa, ake_konoma},
  };
  th::open_window();
  for (const fault_case &c : cases) {
    SCOPED_TRACE(c.what);
    // The tables are global and the case before has loaded some of them, so the marker bytes have
    // to be put back each time.
    fill_tables_with(0x5A);
    memset(&sdlev, 0, sizeof sdlev);   // the box drains presses first: none left from the last one
    // A new set for each case, and write_to() rewrites all fourteen files. This also restores the
    // file that the case before had spoilt or deleted.
    table_set set;
    set.write_to(folder);
    std::string path = folder.temp + c.file;
    if (c.spoil) {
      bytes b = set[c.file];
      c.spoil(b);
      folder.write(c.file, b);
    } else {
      // No spoil function means that the file itself is to be missing.
      unlink(path.c_str());
    }
    folder.use(folder.temp);

    th::Events box;
    // The key is lined up before the call, because load_calendar_tables() does not return until
    // the box has been answered.
    box.key(SDLK_RETURN);
    EXPECT_FALSE(th::run_modal(box, [] { return load_calendar_tables(); }));
    th::flush_events();

    // One byte is enough: the files begin with 43 in the text tables and with other values than
    // 0x5A in the number tables, so the marker cannot have come from a file.
    EXPECT_EQ(*static_cast<unsigned char *>(c.table), 0x5A) << "the refused table stays as it was";
    if (c.later) {
      EXPECT_EQ(*static_cast<unsigned char *>(c.later), 0x5A) << "no later table is read";
    }
  }
  th::close_window();
}

// Dates must exist, and every Easter distance must keep its feast in the
// year of any Easter from 2000 to 2500 (4 April to 10 May); rows 38..41 of
// PIN_KSEE.dat are never read, row 42 is a date.
TEST_F(TablesTest, DatesMustExistAndEasterDistancesMustKeepTheYear) {
  const int april_4 = 4 | (4 << 8), may_10 = 10 | (5 << 8);
  // Each search starts from the opposite end of the range. The checks below therefore pass only if
  // some year really has its Easter on 4 April and another on 10 May.
  int earliest = may_10, latest = april_4;
  for (int year = 2000; year <= 2500; year++) {
    const day_month e = orthodox_easter(static_cast<uint16_t>(year));
    // With the month in the high byte, plain comparison follows the calendar: 4 April is 4 * 256 +
    // 4 = 1028 and 10 May is 5 * 256 + 10 = 1290. With the day on top, as the parts are named in
    // the tables, the order would be wrong.
    const int key = dm_month(e) << 8 | dm_day(e);   // months first: comparable
    earliest = std::min(earliest, key);
    latest = std::max(latest, key);
  }
  EXPECT_EQ(earliest, 4 << 8 | 4) << "the distance limits assume Easter from 4 April";
  EXPECT_EQ(latest, 5 << 8 | 10) << "... to 10 May";

  struct date_case {
    const char *what;
    const char *file;
    int row, value;
    bool sound;
  };
  // The distance limits follow from the Easter range in a common year. 4 April is day 94, so 93
  // days earlier is 1 January and 94 leaves the year. 10 May is day 130, so 235 days later is day
  // 365, 31 December, and 236 is too many. Rows 0 and 37 are the first and last that hold
  // distances, so the check is tried at both ends.
  const date_case cases[] = {
      {"29 February", "PINS/PIN_SSEE.dat", 5, 29 | (2 << 8), true},
      {"31 December", "PINS/PIN_SSEE.dat", 687, 31 | (12 << 8), true},
      {"30 February", "PINS/PIN_SSEE.dat", 5, 30 | (2 << 8), false},
      {"31 April", "PINS/PIN_SSEE.dat", 5, 31 | (4 << 8), false},
      {"day 0", "PINS/PIN_SSEE.dat", 5, 0 | (3 << 8), false},
      {"month 13", "PINS/PIN_SSEE.dat", 5, 1 | (13 << 8), false},
      {"93 days before Easter", "PINS/PIN_KSEE.dat", 0, -93, true},
      {"235 days after Easter", "PINS/PIN_KSEE.dat", 37, 235, true},
      {"94 days before Easter leaves the year", "PINS/PIN_KSEE.dat", 0, -94, false},
      {"236 days after Easter leaves the year", "PINS/PIN_KSEE.dat", 37, 236, false},
      {"an unread row holds anything", "PINS/PIN_KSEE.dat", 40, 5000, true},
      {"row 42 is a date", "PINS/PIN_KSEE.dat", 42, 32 | (1 << 8), false},
  };
  th::open_window();
  for (const date_case &c : cases) {
    SCOPED_TRACE(c.what);
    memset(&sdlev, 0, sizeof sdlev);
    table_set set;
    bytes &b = set[c.file];
    // Two bytes a row, low byte first, as in numbers(): -94 is stored as 0xA2 0xFF.
    b[2 * c.row] = static_cast<unsigned char>(c.value & 255);
    b[2 * c.row + 1] = static_cast<unsigned char>((c.value >> 8) & 255);
    set.write_to(folder);
    folder.use(folder.temp);
    th::Events box;
    // A sound set shows no box, so no key is lined up for it; only a refusal has something to
    // answer.
    if (!c.sound) box.key(SDLK_RETURN);   // message 6 with the path
    EXPECT_EQ(th::run_modal(box, [] { return load_calendar_tables(); }), c.sound);
    th::flush_events();
  }
  th::close_window();
}

/*=== name catalogues ===*/
bytes inp_head() {
  // Builds the 18 bytes that come before a catalogue's text: four 32-bit numbers in the machine's
  // own byte order and a two-byte length.
  bytes b;
  const int32_t sig[4] = {22111963, 404976, 99, 167330};
  b.resize(sizeof sig);
  memcpy(b.data(), sig, sizeof sig);
  b.push_back(0x34);   // the length, which the reader ignores
  b.push_back(0x12);
  return b;
}

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { memset(&sdlev, 0, sizeof sdlev); }
  program_folder folder;

  // Loads a catalogue of `text` after a sound head with cut length `cut`.
  mytext *load(const bytes &text, int cut, uint16_t &count, named_button &slot) {
    bytes file = inp_head();
    file.insert(file.end(), text.begin(), text.end());
    folder.write("cat.inp", file);
    slot.max_glyphs = static_cast<uint16_t>(cut);
    return named_button_load(&slot, &count, (folder.temp + "cat.inp").c_str());
  }
};

TEST_F(CatalogueTest, ItemsAreCutEmptyItemsVanishAndTheListEndsWithOne255) {
  // In the file, 200 ends an item and 255 ends the text. In the loaded list each item ends in 255
  // instead, which is why the expected lists have 255 where the text has 200.
  bytes sixty(60, 70);
  bytes long_item = sixty;
  long_item.insert(long_item.end(), {200, 43, 44, 255});
  bytes fifty(50, 70);
  bytes cut_list = fifty;
  cut_list.insert(cut_list.end(), {255, 43, 44, 255});

  struct catalogue_case {
    const char *what;
    bytes text;
    int cut;
    bytes list;
    int longest;
  };
  // In the first case 95, 200, 200, 96, 255 becomes 95, 255, 96, 255: the second 200 closes an
  // item with no glyphs, and no lone 255 is stored for it. The longest item then has one glyph.
  const catalogue_case cases[] = {
      {"empty item between two line ends vanishes", {95, 200, 200, 96, 255}, 50, {95, 255, 96, 255}, 1},
      {"a 60-glyph item keeps 50, the next item follows", long_item, 50, cut_list, 50},
      {"a cut item running into the end of the text", sixty, 50,
       [&] {
         bytes b = fifty;
         b.push_back(255);
         return b;
       }(),
       50},
      {"text ending at the end of the file gets its 255", {43, 44, 45}, 50, {43, 44, 45, 255}, 3},
      {"a last line end before the end of the file adds no 255", {43, 44, 200}, 50, {43, 44, 255}, 2},
      {"a byte without a glyph ends the list, the item read so far kept",
       {43, 200, 44, 45, 170, 46, 255},
       50,
       {43, 255, 44, 45, 255},
       2},
      {"254 ends it as well", {43, 44, 254, 45}, 50, {43, 44, 255}, 2},
  };
  for (const catalogue_case &c : cases) {
    SCOPED_TRACE(c.what);
    named_button slot{};
    uint16_t count = 0;
    mytext *list = load(c.text, c.cut, count, slot);
    ASSERT_NE(list, nullptr);
    // Comparing exactly `count` bytes also checks the count itself and shows a 255 too many or too
    // few at the end.
    EXPECT_EQ(bytes(list, list + count), c.list);
    EXPECT_EQ(slot.max_glyphs, c.longest);
    free(list);
  }
}

TEST_F(CatalogueTest, ALongCatalogueGrowsItsListWithoutLosingItems) {
  bytes text;
  bytes expected;
  // The three glyphs run through 69, 26 and 10 values, a pattern that repeats only after 8970
  // items. All 700 items therefore differ, and one that is lost, doubled or moved while the list
  // grows shows up.
  for (int i = 0; i < 700; i++) {
    bytes item = {static_cast<unsigned char>(95 + i % 69), static_cast<unsigned char>(43 + i % 26),
                  static_cast<unsigned char>(16 + i % 10)};
    text.insert(text.end(), item.begin(), item.end());
    text.push_back(200);
    expected.insert(expected.end(), item.begin(), item.end());
    expected.push_back(255);
  }
  text.push_back(255);
  named_button slot{};
  uint16_t count = 0;
  mytext *list = load(text, 50, count, slot);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(bytes(list, list + count), expected);   // 2800 bytes, past the first block
  EXPECT_EQ(slot.max_glyphs, 3);
  free(list);
}

TEST_F(CatalogueTest, NoCatalogueFromAWrongHeadAnEmptyTextOrAHeadAlone) {
  struct none_case {
    const char *what;
    bytes file;
  };
  bytes wrong_sig = inp_head();
  // Byte 12 is the first byte of the fourth number. The other three still match, so the reader has
  // to compare all four.
  wrong_sig[12] ^= 1;   // the fourth number
  wrong_sig.insert(wrong_sig.end(), {43, 255});
  bytes starts_with_end = inp_head();
  starts_with_end.insert(starts_with_end.end(), {255, 43, 44, 255});
  const none_case cases[] = {
      {"wrong signature", wrong_sig},
      {"text starts with 255", starts_with_end},
      {"file ends right after its 18-byte head", inp_head()},
  };
  for (const none_case &c : cases) {
    SCOPED_TRACE(c.what);
    folder.write("cat.inp", c.file);
    named_button slot{};
    slot.max_glyphs = 50;
    // 777 is a marker: when there is no catalogue, the caller's count and the slot's cut length
    // must both come back unchanged.
    uint16_t count = 777;
    // No box is shown: a box would wait for an answer that never comes, and
    // there is no window to show it in.
    EXPECT_EQ(named_button_load(&slot, &count, (folder.temp + "cat.inp").c_str()), nullptr);
    EXPECT_EQ(count, 777);
    EXPECT_EQ(slot.max_glyphs, 50);
  }
}

// A catalogue that cannot be read (missing, a FIFO in its place), one cut
// inside its head, and one whose list would pass the 65,535 bytes a slot
// counts: each is reported with its path, and gives none.
TEST_F(CatalogueTest, UnusableCataloguesAreReportedWithTheirPath) {
  // Static because the hook below captures nothing and can reach only variables of static
  // duration. For the same reason it is cleared first, or a repeated run would find the reports of
  // the last one.
  static std::vector<std::string> reports;
  reports.clear();
  message_box_hook = [](int msg, const char *text1, const char *) {
    reports.push_back(std::to_string(msg) + " " + (text1 ? text1 : "(none)"));
  };
  keyb_gr = 1;
  bytes items;   // 13,107 items of 4 glyphs: a list of exactly 65,535 bytes
  for (int i = 0; i < 13107; i++) items.insert(items.end(), {43, 44, 45, 46, 200});
  bytes too_many = items;
  too_many.insert(too_many.end(), {47, 255});
  bytes cut_head = inp_head();
  // Ten of the sixteen signature bytes: the file ends inside the third number.
  cut_head.resize(10);
  bytes head_without_length = inp_head();
  // The signature is whole and correct, but the two length bytes are missing. Although the reader
  // ignores their value, a head without them is reported as cut.
  head_without_length.resize(16);
  struct unusable_case {
    const char *what;
    std::function<void(const std::string &)> make;
  } cases[] = {
      {"missing", [](const std::string &) {}},
      {"a FIFO", [](const std::string &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"cut inside the signature", [&](const std::string &) { folder.write("cat.inp", cut_head); }},
      {"cut before the length", [&](const std::string &) { folder.write("cat.inp", head_without_length); }},
      {"a file of 17 MB",
       [&](const std::string &p) {
         folder.write("cat.inp", inp_head());
         // Extends the file with zero bytes to 17 * 1,048,576 = 17,825,792 bytes without having to
         // write them.
         ASSERT_EQ(truncate(p.c_str(), 17 << 20), 0);
       }},
      {"a list past 65,535 bytes",
       [&](const std::string &) {
         bytes file = inp_head();
         file.insert(file.end(), too_many.begin(), too_many.end());
         folder.write("cat.inp", file);
       }},
  };
  const std::string path = folder.temp + "cat.inp";
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The last case's file has to go before the next is made. Opening a FIFO left in its place for
    // writing would wait for a reader that never comes.
    unlink(path.c_str());
    c.make(path);
    reports.clear();
    named_button slot{};
    slot.max_glyphs = 50;
    uint16_t count = 5;
    // Opening a FIFO that has no writer can block for good. The limit turns such a hang into a
    // failure.
    th::TimeLimit limit(20, "reading a catalogue");
    EXPECT_EQ(named_button_load(&slot, &count, path.c_str()), nullptr);
    // Exactly one report, with message 5 and the full path as its first text. A second report for
    // the same file would fail too.
    EXPECT_EQ(reports, std::vector<std::string>{"5 " + path});
    EXPECT_EQ(count, 5);
    EXPECT_EQ(slot.max_glyphs, 50);
  }
  // Later tests need the real box again. The ASSERTs in the cases above return only from their own
  // lambdas, so control gets here even when one of them fails.
  message_box_hook = print_message;

  // The largest list a slot can count is taken whole.
  named_button slot{};
  uint16_t count = 0;
  // The items end in 200 with no 255 behind them, so the end of the file closes the list: 13,107 *
  // 5 = 65,535 bytes, the largest value the 16-bit count can hold.
  mytext *list = load(items, 50, count, slot);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(count, 65535);
  EXPECT_EQ(slot.max_glyphs, 4);
  free(list);
}

TEST_F(CatalogueTest, AMissingCatalogueShowsItsPathAndGivesNone) {
  th::open_window();
  th::Events box;
  box.key(SDLK_RETURN);
  named_button slot{};
  slot.max_glyphs = 50;
  uint16_t count = 5;
  // With the real message box in place, unlike the hook of the test before, this shows that one
  // Return closes the box and the loader then returns without a list.
  EXPECT_EQ(th::run_modal(box, [&] { return named_button_load(&slot, &count, (folder.temp + "none.inp").c_str()); }),
            nullptr);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(slot.max_glyphs, 50);
  th::flush_events();
  th::close_window();
}

TEST_F(CatalogueTest, StartUpLoadsBothCataloguesWithTheirTitlesOrStops) {
  // Has to come before folder.use(): the titles are turned into glyphs with the Greek letter
  // table, which only the real folder holds.
  load_fonts_and_letters();
  bytes am = inp_head(), nv = inp_head();
  am.insert(am.end(), {95, 200, 97, 98, 255});
  nv.insert(nv.end(), {113, 115, 200, 128, 255});
  folder.write("PINS/ONOM_A_M.inp", am);
  folder.write("PINS/ONOM_N_V.inp", nv);
  folder.use(folder.temp);
  // The slots are set up before the lists are loaded into them and released with dbbut_free()
  // afterwards; the second half of the test goes through the same order again.
  dbbut_init();
  ASSERT_TRUE(load_name_lists());
  // The first list takes 1 + 1 + 2 + 1 = 5 bytes, and its longest item, 97 98, gives max_glyphs 2.
  EXPECT_EQ(bytes(dbbut[0].list, dbbut[0].list + dbbut[0].list_bytes), bytes({95, 255, 97, 98, 255}));
  EXPECT_EQ(dbbut[0].max_glyphs, 2);
  EXPECT_EQ(bytes(dbbut[1].list, dbbut[1].list + dbbut[1].list_bytes), bytes({113, 115, 255, 128, 255}));
  // "ΚΑΤΑΛΟΓΟΣ ΟΝΟΜΑΤΩΝ (Α-Μ)" and "(Ν-Ω)"
  const bytes katalogos = {110, 95, 120, 95, 111, 115, 98, 115, 119, 0, 115, 113, 115, 112, 95, 120, 128, 113, 0, 8};
  bytes t0 = katalogos, t1 = katalogos;
  t0.insert(t0.end(), {95, 13, 112, 9});
  t1.insert(t1.end(), {113, 13, 128, 9});
  EXPECT_EQ(row_text(dbbut[0].title), t0);
  EXPECT_EQ(row_text(dbbut[1].title), t1);
  for (int i = 2; i < named_button_slots; i++) EXPECT_EQ(dbbut[i].list, nullptr);
  dbbut_free();
  EXPECT_EQ(dbbut[0].list, nullptr);

  // A second catalogue that holds nothing stops start-up without a box.
  nv.resize(18);
  nv.push_back(255);
  folder.write("PINS/ONOM_N_V.inp", nv);
  dbbut_init();
  EXPECT_FALSE(load_name_lists());
  // The failure of the second catalogue does not undo the first, so its list still belongs to slot
  // 0 and the dbbut_free() below has to release it.
  EXPECT_NE(dbbut[0].list, nullptr);   // freed by the common exit
  EXPECT_EQ(dbbut[1].list, nullptr);
  dbbut_free();
}

}   // namespace
