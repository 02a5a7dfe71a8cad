// The settings folder and the user files: first start, migration, reading
// rules, saving through a temporary file, and damaged files that are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <fstream>
#include <iterator>
#include <cstring>
#include "model/model.h"
#include "toolkit/toolkit.h"
#include "support/harness.h"
#include "support/program_data.h"

namespace fs = std::filesystem;
using bytes = std::vector<unsigned char>;

namespace {

struct box_call { int msg; std::string text1, text2; };
std::vector<box_call> boxes;
void record_box(int msg, const char *t1, const char *t2) {
  boxes.push_back({msg, t1 ? t1 : "", t2 ? t2 : ""});
}

bytes read_file(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return bytes(std::istreambuf_iterator<char>(in), {});
}
void write_file(const fs::path &p, const bytes &b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char *>(b.data()), b.size());
}
mode_t umask_now() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}
bytes le16(int v) { return {static_cast<unsigned char>(v & 255), static_cast<unsigned char>((v >> 8) & 255)}; }
bytes le32(int v) {
  bytes b(4);
  memcpy(b.data(), &v, 4);
  return b;
}
bytes cat(std::initializer_list<bytes> parts) {
  bytes out;
  for (const bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A reminder record of `size` bytes (150, or 148 for the older file).
bytes reminder(int kind, int row, int day, int month, int year, mytext glyph, int notice, size_t size = 150) {
  bytes b = cat({le16(kind), le16(row), {static_cast<unsigned char>(day), static_cast<unsigned char>(month)}, le16(year)});
  bytes text(70, 255), name(70, 255);
  text[0] = glyph;
  b = cat({b, text, name});
  if (size == 150) b = cat({b, le16(notice)});
  return b;
}

// Names of the files that saved a session's version beside a kept file.
std::vector<std::string> session_copies(const fs::path &folder) {
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".session-") != std::string::npos) names.push_back(e.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

const bytes default_fonts = cat({le32(18), le32(43), le32(34), le32(16), le32(16), le32(43), le32(16), le32(34)});

class UserFiles : public testing::Test {
 protected:
  // The default notes text is converted through the Greek letter table.
  static void SetUpTestSuite() {
    ASSERT_TRUE(th::load_letters()) << "GrUni.txt of the build folder";
  }
  fs::path home, settings;
  void SetUp() override {
    char tmpl[] = "/tmp/kalv_home_XXXXXX";
    home = mkdtemp(tmpl);
    settings = home / ".KALV_SETTINGS";
    snprintf(user_path, sizeof user_path, "%s/", home.c_str());
    keyb_gr = 1;
    boxes.clear();
    message_box_hook = record_box;
  }
  void TearDown() override {
    message_box_hook = print_message;
    fs::remove_all(home);
  }
  // Start-up's steps, then the exit step.
  bool start() {
    testing::internal::CaptureStdout();
    bool folder = make_settings_folder();
    if (folder) load_notes_box();
    bool ok = folder && load_user_files();
    console = testing::internal::GetCapturedStdout();
    return ok;
  }
  void finish() {
    testing::internal::CaptureStdout();
    save_user_files();
    console = testing::internal::GetCapturedStdout();
  }
  std::string console;
};

bytes default_notes_glyphs() {
  mytext buf[64];
  normtext_tomy("Σημειώσεις...", buf);
  return bytes(buf, buf + 14);
}

}  // namespace

/*=== first start and a plain exit ===*/

TEST_F(UserFiles, FirstStartCreatesTheFolderAndDefaultFiles) {
  ASSERT_TRUE(start());
  EXPECT_TRUE(fs::is_directory(settings / "TMP"));
  EXPECT_EQ(read_file(settings / "NotesBox.dat"), bytes({1, 0, 0, 0}));
  EXPECT_EQ(read_file(settings / "draftnotes.dat"), bytes({255, 255}));
  EXPECT_EQ(read_file(settings / "UserToDo.dat"), bytes({0, 0}));
  EXPECT_EQ(read_file(settings / "UserFonts.dat"), default_fonts);
  EXPECT_EQ(bytes(notes_str, notes_str + 14), default_notes_glyphs());
  EXPECT_EQ(inpbox, 1);
  EXPECT_EQ(ar_per, 0);
  EXPECT_TRUE(boxes.empty());

  finish();
  EXPECT_EQ(read_file(settings / "draftnotes.dat"), default_notes_glyphs());
  EXPECT_EQ(read_file(settings / "UserToDo.dat"), bytes({0, 0}));
  EXPECT_EQ(read_file(settings / "UserFonts.dat"), default_fonts);
  // Only the four files and TMP: no temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(settings), {}), 5);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(UserFiles, ExistingFolderGetsNoTmpAndNotesBoxIsUsedAsRead) {
  fs::create_directory(settings);
  write_file(settings / "NotesBox.dat", le32(0));
  ASSERT_TRUE(start());
  EXPECT_FALSE(fs::exists(settings / "TMP"));
  EXPECT_EQ(inpbox, 0);
  write_file(settings / "NotesBox.dat", le32(5));
  load_notes_box();
  EXPECT_EQ(inpbox, 5);
}

TEST_F(UserFiles, SettingsFolderThatCannotBeMade) {
  snprintf(user_path, sizeof user_path, "%s/missing/", home.c_str());
  EXPECT_FALSE(start());
  EXPECT_NE(console.find("Δεν είναι δυνατή η δημιουργία του φακέλλου .KALV_SETTINGS μέσα στο"), std::string::npos);
}

/*=== notes text ===*/

TEST_F(UserFiles, NotesReadingRule) {
  bytes long_text(60010, 5);
  struct { bytes file; bytes text; } cases[] = {
    {{255, 41, 42, 255, 43}, {41, 42}},          // a leading 255 is dropped
    {{255, 255}, {}},
    {{1, 164, 199, 200, 201, 254, 2, 255}, {1, 200, 2}},
    {{7, 8, 9}, {7, 8, 9}},                      // no 255: up to the end of the file
    {long_text, bytes(60000, 5)},
  };
  fs::create_directory(settings);
  for (auto &c : cases) {
    write_file(settings / "draftnotes.dat", c.file);
    ASSERT_TRUE(start());
    bytes want = c.text;
    want.push_back(255);
    EXPECT_EQ(bytes(notes_str, notes_str + want.size()), want);
  }
}

TEST_F(UserFiles, NotesWrittenExactlyWithoutOldBytesBehind) {
  fs::create_directory(settings);
  write_file(settings / "draftnotes.dat", cat({bytes(500, 3), {255}}));
  ASSERT_TRUE(start());
  notes_str[0] = 255;   // the user deleted everything
  finish();
  EXPECT_EQ(read_file(settings / "draftnotes.dat"), bytes({255, 255}));

  memset(notes_str, 4, notes_max_glyphs);   // a full text without its 255
  notes_str[notes_max_glyphs] = 17;
  finish();
  bytes saved = read_file(settings / "draftnotes.dat");
  ASSERT_EQ(saved.size(), 60001u);
  EXPECT_EQ(saved.back(), 255);
}

/*=== migration from the home folder ===*/

TEST_F(UserFiles, OldFilesAreCopiedAndLeftAlone) {
  bytes old_notes = {43, 44, 255};
  bytes old_reminders = cat({le16(2), reminder(0, 0, 25, 3, 2020, 50, 0, 148),
                             reminder(1, 12, 4, 5, 2021, 51, 0, 148)});
  write_file(home / "draftnotes.dat", old_notes);
  write_file(home / "UserToDo.dat", old_reminders);
  ASSERT_TRUE(start());
  EXPECT_EQ(read_file(settings / "draftnotes.dat"), old_notes);
  EXPECT_EQ(read_file(settings / "UserToDo.dat"),
            cat({le16(2), reminder(0, 0, 25, 3, 2020, 50, 0), reminder(1, 12, 4, 5, 2021, 51, 0)}));
  ASSERT_EQ(ar_per, 2);
  EXPECT_EQ(pers[1].movable_row, 12);
  EXPECT_EQ(pers[1].notice_days, 0);
  EXPECT_EQ(read_file(home / "draftnotes.dat"), old_notes);
  EXPECT_EQ(read_file(home / "UserToDo.dat"), old_reminders);

  // A second start reads the new files only.
  write_file(home / "UserToDo.dat", cat({le16(0)}));
  ASSERT_TRUE(start());
  EXPECT_EQ(ar_per, 2);
}

TEST_F(UserFiles, OldRemindersThatCannotBeConvertedEndStartUp) {
  write_file(home / "UserToDo.dat", cat({le16(1), reminder(0, 0, 1, 1, 2020, 50, 0, 148)}));
  testing::internal::CaptureStdout();
  load_notes_box();   // no settings folder: nothing can be created in it
  EXPECT_FALSE(load_user_files());
  testing::internal::GetCapturedStdout();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text1, (home / ".KALV_SETTINGS/UserToDo.dat").string());
  EXPECT_EQ(boxes.back().text2, "Προτείνεται ο έλεγχος του δίσκου!");
}

/*=== damaged files are reported and kept ===*/

TEST_F(UserFiles, DamagedRemindersAreReportedAndNeverOverwritten) {
  struct { const char *what; bytes file; int16_t loaded; } cases[] = {
    {"short count", {7}, 0},
    {"fewer records than the count", cat({le16(3), reminder(0, 0, 1, 2, 2020, 50, 1), reminder(0, 0, 3, 4, 2021, 51, 2)}), 2},
    {"count below 0", cat({le16(-1), reminder(0, 0, 1, 2, 2020, 50, 1)}), 0},
    {"count above 730", cat({le16(731), reminder(0, 0, 1, 2, 2020, 50, 1)}), 0},
    {"unsound record", cat({le16(2), reminder(9, 0, 1, 2, 2020, 50, 1), reminder(0, 0, 3, 4, 2021, 51, 2)}), 1},
    {"days of notice out of range", cat({le16(1), reminder(0, 0, 1, 2, 2020, 50, 8)}), 0},
  };
  for (auto &c : cases) {
    fs::create_directories(settings);
    write_file(settings / "UserToDo.dat", c.file);
    boxes.clear();
    ASSERT_TRUE(start()) << c.what;
    EXPECT_EQ(ar_per, c.loaded) << c.what;
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0].msg, 5);
    EXPECT_EQ(boxes[0].text1, (settings / "UserToDo.dat").string());
    finish();
    EXPECT_EQ(read_file(settings / "UserToDo.dat"), c.file) << c.what;
    EXPECT_TRUE(session_copies(settings).empty()) << c.what;   // the session changed nothing
  }
}

TEST_F(UserFiles, FontChoicesOutOfRangeFallBackOneByOne) {
  fs::create_directories(settings);
  bytes file = cat({le32(5), le32(6), le32(99), le32(7), le32(-1), le32(8), le32(9), le32(10)});
  write_file(settings / "UserFonts.dat", file);
  ASSERT_TRUE(start());
  EXPECT_EQ(notes_font, 5);
  EXPECT_EQ(eortes_font, 6);
  EXPECT_EQ(names_font, 34);
  EXPECT_EQ(ponom_font, 7);
  EXPECT_EQ(eortologio_font, 16);
  EXPECT_EQ(mobeort_font, 10);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text1, (settings / "UserFonts.dat").string());
  finish();
  EXPECT_EQ(read_file(settings / "UserFonts.dat"), file);

  bytes short_file = cat({le32(1), le32(2), le32(3)});
  write_file(settings / "UserFonts.dat", short_file);
  ASSERT_TRUE(start());
  EXPECT_EQ(names_font, 3);
  EXPECT_EQ(ponom_font, 16);
  finish();
  EXPECT_EQ(read_file(settings / "UserFonts.dat"), short_file);
}

TEST_F(UserFiles, UnreadableFilesAreKept) {
  // A folder in a file's place opens but cannot be read, even for root.
  fs::create_directories(settings / "draftnotes.dat");
  fs::create_directories(settings / "UserToDo.dat");
  fs::create_directories(settings / "UserFonts.dat");
  ASSERT_TRUE(start());
  EXPECT_EQ(bytes(notes_str, notes_str + 14), default_notes_glyphs());
  EXPECT_EQ(ar_per, 0);
  EXPECT_EQ(names_font, 34);
  EXPECT_EQ(boxes.size(), 3u);
  boxes.clear();
  finish();
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(fs::is_directory(settings / "draftnotes.dat"));
  EXPECT_NE(console.find("draftnotes.dat"), std::string::npos);
}

/*=== saving at exit ===*/

TEST_F(UserFiles, SavingRecreatesDeletedFilesAndReportsFailures) {
  ASSERT_TRUE(start());
  ar_per = 1;
  memcpy(&pers[0], reminder(2, 0, 9, 5, 2024, 60, 3).data(), 150);
  fs::remove(settings / "UserToDo.dat");
  // A folder where UserFonts.dat was: the file cannot be replaced.
  fs::remove(settings / "UserFonts.dat");
  fs::create_directory(settings / "UserFonts.dat");
  finish();
  EXPECT_EQ(read_file(settings / "UserToDo.dat"), cat({le16(1), reminder(2, 0, 9, 5, 2024, 60, 3)}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text1, (settings / "UserFonts.dat").string());
  EXPECT_EQ(boxes[0].text2, "Προτείνεται o έλεγχος του δίσκου!");   // Latin o
  EXPECT_EQ(std::distance(fs::directory_iterator(settings), {}), 5);  // no temporary file left
}

TEST_F(UserFiles, SessionChangesToAKeptFileAreSavedBesideIt) {
  struct {
    const char *name;
    std::function<void()> damage, change;
    bytes saved;
  } cases[] = {
    {"draftnotes.dat", [&] { fs::create_directories(settings / "draftnotes.dat"); },
     [] { notes_str[0] = 41; notes_str[1] = 255; }, {41, 255}},
    {"UserToDo.dat", [&] { write_file(settings / "UserToDo.dat", {7}); },
     [] { ar_per = 1; memcpy(&pers[0], reminder(0, 0, 9, 5, 2024, 60, 3).data(), 150); },
     cat({le16(1), reminder(0, 0, 9, 5, 2024, 60, 3)})},
    {"UserFonts.dat", [&] { write_file(settings / "UserFonts.dat", cat({le32(1), le32(2), le32(3)})); },
     [] { pagkosm_font = 20; },
     cat({le32(1), le32(2), le32(3), le32(16), le32(16), le32(20), le32(16), le32(34)})},
  };
  for (auto &c : cases) {
    fs::remove_all(settings);
    fs::create_directories(settings);
    c.damage();
    fs::path kept = settings / c.name;
    bytes kept_bytes = fs::is_directory(kept) ? bytes{} : read_file(kept);
    ASSERT_TRUE(start()) << c.name;
    c.change();
    boxes.clear();
    finish();
    // The kept file is as it was; the session's version lies beside it and
    // the box names both.
    EXPECT_EQ(fs::is_directory(kept) ? bytes{} : read_file(kept), kept_bytes) << c.name;
    std::vector<std::string> copies = session_copies(settings);
    ASSERT_EQ(copies.size(), 1u) << c.name;
    EXPECT_EQ(copies[0].rfind(kept.string() + ".session-", 0), 0u) << copies[0];
    EXPECT_EQ(read_file(copies[0]), c.saved) << c.name;
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].msg, 5);
    EXPECT_EQ(boxes[0].text1, kept.string());
    EXPECT_EQ(boxes[0].text2, "Οι αλλαγές σας σώθηκαν στο " + copies[0]);

    // A later exit never writes over an earlier session's copy.
    finish();
    copies = session_copies(settings);
    ASSERT_EQ(copies.size(), 2u) << c.name;
    EXPECT_EQ(read_file(copies[0]), c.saved);
    EXPECT_EQ(read_file(copies[1]), c.saved);
  }
}

TEST_F(UserFiles, SavingKeepsEachFilesPermissions) {
  ASSERT_TRUE(start());
  fs::permissions(settings / "draftnotes.dat", fs::perms::owner_read | fs::perms::owner_write);
  notes_str[0] = 42;
  notes_str[1] = 255;
  finish();
  EXPECT_EQ(read_file(settings / "draftnotes.dat"), bytes({42, 255}));
  EXPECT_EQ(fs::status(settings / "draftnotes.dat").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // A file made new gets what any new file gets.
  EXPECT_EQ(static_cast<mode_t>(fs::status(settings / "UserFonts.dat").permissions() & fs::perms::all),
            0666 & ~umask_now());
}
