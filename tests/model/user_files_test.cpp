// The settings folder and the user files: first start, migration, reading
// rules, saving through a temporary file (and through links), damaged, odd
// and hostile files that are reported and kept, and a fuzz of the readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "bgi/graphics.h"
#include "model/model.h"
#include "support/folders.h"
#include "support/harness.h"
#include "support/mytext.h"
#include "support/program_data.h"
#include "support/stopped_writes.h"
#include "support/system_calls.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;
using bytes = std::vector<unsigned char>;

namespace {

struct box_call {
  int msg;
  std::string text1, text2;
};
std::vector<box_call> boxes;
void record_box(int msg, const char *t1, const char *t2) { boxes.push_back({msg, t1 ? t1 : "", t2 ? t2 : ""}); }

bytes read_file(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return bytes(std::istreambuf_iterator<char>(in), {});
}
void write_file(const fs::path &p, const bytes &b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char *>(b.data()), b.size());
}
bytes le16(int v) { return {static_cast<unsigned char>(v & 255), static_cast<unsigned char>((v >> 8) & 255)}; }
bytes le32(int v) {
  bytes b(4);
  memcpy(b.data(), &v, 4);
  return b;
}
bytes as_bytes(const std::string &s) { return bytes(s.begin(), s.end()); }
bytes cat(std::initializer_list<bytes> parts) {
  bytes out;
  for (const bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A reminder record of `size` bytes (150, or 148 for the older file).
bytes reminder(int kind, int row, int day, int month, int year, mytext glyph, int notice, size_t size = 150) {
  bytes b =
      cat({le16(kind), le16(row), {static_cast<unsigned char>(day), static_cast<unsigned char>(month)}, le16(year)});
  bytes text(70, 255), name(70, 255);
  text[0] = glyph;
  b = cat({b, text, name});
  if (size == 150) b = cat({b, le16(notice)});
  return b;
}

// Names of the files in `folder` whose name holds `part`: the copies beside
// a file (".session-" for a session's version, ".orig-" for an original).
std::vector<std::string> files_named(const fs::path &folder, const char *part) {
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(part) != std::string::npos) names.push_back(e.path().string());
  std::sort(names.begin(), names.end());
  return names;
}
std::vector<std::string> session_copies(const fs::path &folder) { return files_named(folder, ".session-"); }

// The names in a folder, sorted.
std::vector<std::string> listing(const fs::path &folder) {
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

constexpr int an_hour = 3600;

mode_t mode_of(const fs::path &p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

const bytes default_fonts = cat({le32(18), le32(43), le32(34), le32(16), le32(16), le32(43), le32(16), le32(34)});

class UserFiles : public testing::Test {
 protected:
  // The default notes text is converted through the Greek letter table.
  static void SetUpTestSuite() { ASSERT_TRUE(th::load_letters()) << "GrUni.txt of the build folder"; }
  // In memory where the machine has it: every save syncs its file, which on
  // a busy disk would make the fuzz below slow for nothing. Start-up makes
  // the settings folder.
  th::home_folder home_folder{"kalv_home", "", th::settings_folder::none, th::home_place::memory};
  const fs::path &home = home_folder.root;
  const fs::path settings = home / ".KALV_SETTINGS";
  void SetUp() override {
    keyb_gr = 1;
    boxes.clear();
    message_box_hook = record_box;
  }
  void TearDown() override { message_box_hook = print_message; }
  // Start-up's steps, then the exit step.
  bool start() {
    testing::internal::CaptureStderr();
    bool folder = make_settings_folder();
    if (folder) load_notes_box();
    bool ok = folder && load_user_files();
    console = testing::internal::GetCapturedStderr();
    return ok;
  }
  void finish() {
    testing::internal::CaptureStderr();
    save_user_files();
    console = testing::internal::GetCapturedStderr();
  }
  // A settings folder made anew, with the files a first session leaves.
  void first_session() {
    fs::remove_all(settings);
    ASSERT_TRUE(start());
    finish();
  }
  std::string console;
};

bytes default_notes_glyphs() {
  mytext buf[64];
  normtext_tomy("Σημειώσεις...", buf);
  return bytes(buf, buf + 14);
}

}   // namespace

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
  // Only the four files, TMP and the run's lock file: no temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(settings), {}), 6);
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

// Under any umask a new settings folder and its TMP (made at start-up, or
// by the undo writer) are the user's alone, and so is the run's lock file;
// folders that exist keep the modes the user gave them.
TEST_F(UserFiles, NewSettingsFoldersArePrivateAndExistingOnesKeepTheirModes) {
  struct no_umask {
    const mode_t old = umask(0);
    ~no_umask() { umask(old); }
  } open_umask;
  ASSERT_TRUE(start());
  EXPECT_EQ(mode_of(settings), 0700u);
  EXPECT_EQ(mode_of(settings / "TMP"), 0700u);
  EXPECT_EQ(mode_of(settings / "kalvento.lock"), 0600u);
  fs::remove(settings / "TMP");
  ASSERT_GE(open_settings_tmp_folder(true).fd, 0);
  EXPECT_EQ(mode_of(settings / "TMP"), 0700u);

  chmod(settings.c_str(), 0755);
  chmod((settings / "TMP").c_str(), 0775);
  ASSERT_TRUE(start());
  ASSERT_GE(open_settings_tmp_folder(true).fd, 0);
  EXPECT_EQ(mode_of(settings), 0755u);
  EXPECT_EQ(mode_of(settings / "TMP"), 0775u);
}

// One run per user: a start finds the lock of a run that still lives,
// whatever that run could lock (the lock file and the folder, or the folder
// alone when something else stood at the file's name), also when the lock
// file was deleted or replaced since that run locked it, and then touches
// nothing in the folder, not even the other run's temporary files. A lock
// file that a dead run left blocks nothing, and no link at its name is
// followed. A run that starts holds both the file and the folder.
TEST_F(UserFiles, ARunHoldingTheLockKeepsTheNextStartFromTheFolder) {
  enum class planted { nothing, left_file, link, fifo };
  enum class live_run { none, on_file, on_folder };
  const struct {
    const char *what;
    planted at_name;
    live_run other;
  } cases[] = {
      {"first start", planted::nothing, live_run::none},
      {"the lock file of a dead run", planted::left_file, live_run::none},
      {"a live run holding the lock file", planted::left_file, live_run::on_file},
      {"a link at the lock's name", planted::link, live_run::none},
      {"a link at the name, a live run holding the folder", planted::link, live_run::on_folder},
      {"a FIFO at the lock's name", planted::fifo, live_run::none},
      {"a live run holding the folder, its lock file deleted since", planted::nothing, live_run::on_folder},
      {"a live run holding the folder, a new lock file at the name", planted::left_file, live_run::on_folder},
  };
  const fs::path lock = settings / "kalvento.lock", outside = home / "outside";
  const char *stale = ".draftnotes.dat.kalv-tmp-Ab12Cd";
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(settings);
    fs::create_directory(settings);
    if (c.at_name == planted::left_file) write_file(lock, as_bytes("4242\n"));
    if (c.at_name == planted::link) fs::create_symlink(outside, lock);
    if (c.at_name == planted::fifo) {
      ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
    }
    write_file(settings / stale, {1});   // unlocked: a killed save's, or the live run's own
    th::backdate(settings / stale);
    // What the other run locked.
    const int other =
        c.other == live_run::none ? -1 : open((c.other == live_run::on_file ? lock : settings).c_str(), O_RDONLY);
    if (c.other != live_run::none) {
      ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    }

    testing::internal::CaptureStderr();
    ASSERT_TRUE(make_settings_folder());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const bool held = c.other != live_run::none;
    EXPECT_EQ(another_run_holds_settings(), held);
    EXPECT_EQ(fs::exists(settings / stale), held);
    EXPECT_FALSE(fs::exists(outside));
    if (c.at_name == planted::left_file) {
      EXPECT_EQ(read_file(lock), as_bytes("4242\n"));
    }
    if (other >= 0) {
      close(other);
      continue;
    }
    // This run holds the lock now: a second open of the folder, and of the
    // lock file where one could be made, is refused, in this process too.
    std::vector<fs::path> locked = {settings};
    if (c.at_name == planted::nothing || c.at_name == planted::left_file) locked.push_back(lock);
    for (const fs::path &p : locked) {
      const int again = open(p.c_str(), O_RDONLY);
      ASSERT_GE(again, 0);
      EXPECT_NE(flock(again, LOCK_EX | LOCK_NB), 0) << p;
      close(again);
    }
  }
}

// Two first starts at one moment, with no settings folder yet: the one that
// finds the folder made by the other after it looked goes on all the same,
// and meets the other's lock like any second start. Two processes are let go
// at once, many times over: each finds the folder, one of them holds it.
TEST_F(UserFiles, TwoFirstStartsAtOneMomentBothFindTheFolder) {
  for (int round = 0; round < 200; round++) {
    SCOPED_TRACE(round);
    fs::remove_all(settings);
    int go[2], told[2], done[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(told), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t starts[2];
    for (pid_t &pid : starts) {
      pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        close(go[1]);
        close(done[1]);
        char c;
        (void)!read(go[0], &c, 1);   // returns once the test closes its end: both at once
        const bool found = make_settings_folder();
        const char result = !found ? 'f' : another_run_holds_settings() ? 'h' : 'o';
        (void)!write(told[1], &result, 1);
        (void)!read(done[0], &c, 1);   // the lock lives until both have tried it
        _exit(0);
      }
    }
    close(go[0]);
    close(go[1]);
    std::string results(2, ' ');
    ASSERT_EQ(read(told[0], results.data(), 1), 1);
    ASSERT_EQ(read(told[0], results.data() + 1, 1), 1);
    close(done[1]);
    for (pid_t pid : starts) waitpid(pid, nullptr, 0);
    for (int fd : {told[0], told[1], done[0]}) close(fd);
    std::sort(results.begin(), results.end());
    ASSERT_EQ(results, "ho") << "f: a start that did not find the folder; o: one that holds it; h: one held out";
    EXPECT_TRUE(fs::is_directory(settings / "TMP"));
  }
}

// A program the run starts (a report editor, a browser) may outlive it: it
// does not inherit the lock, so the next start is not kept out by it.
TEST_F(UserFiles, TheLockStaysWithTheRunAndNotWithTheProgramsItStarts) {
  ASSERT_TRUE(start());
  // posix_spawn returns once the child has given up our memory, which the
  // kernel does before it closes the child's close-on-exec descriptors: the
  // child is looked at once its program runs and says so on its output.
  int said[2];
  ASSERT_EQ(pipe(said), 0);
  posix_spawn_file_actions_t to_pipe;
  posix_spawn_file_actions_init(&to_pipe);
  posix_spawn_file_actions_adddup2(&to_pipe, said[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&to_pipe, said[0]);
  pid_t child = 0;
  char shell[] = "sh", dash_c[] = "-c", script[] = "echo running; exec sleep 60";
  char *argv[] = {shell, dash_c, script, nullptr};
  ASSERT_EQ(posix_spawn(&child, "/bin/sh", &to_pipe, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&to_pipe);
  close(said[1]);
  char c = 0;
  EXPECT_EQ(read(said[0], &c, 1), 1);
  close(said[0]);
  {
    // This run's lock moves to another home; the child still lives.
    th::home_folder elsewhere("kalv_other", "", th::settings_folder::none);
    ASSERT_TRUE(make_settings_folder());
  }
  const int next = open((settings / "kalvento.lock").c_str(), O_RDONLY);
  EXPECT_EQ(flock(next, LOCK_EX | LOCK_NB), 0) << "the started program kept the lock";
  close(next);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

/*=== notes text ===*/

TEST_F(UserFiles, NotesReadingRule) {
  bytes long_text(60010, 5);
  struct {
    bytes file;
    bytes text;
  } cases[] = {
      {{255, 41, 42, 255, 43}, {41, 42}},   // a leading 255 is dropped
      {{255, 255}, {}},
      {{1, 164, 199, 200, 201, 254, 2, 255}, {1, 200, 2}},
      {{7, 8, 9}, {7, 8, 9}},   // no 255: up to the end of the file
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

// Notes in another form of the text their reader takes (without their
// ending 255, the empty text as one 255 or as nothing, a leading 255) hold
// what the session holds: an untouched session leaves the file as it is.
// The first save with something to write writes it in the program's form.
TEST_F(UserFiles, NotesInAnotherFormOfTheirTextAreLeftAsTheyAre) {
  const fs::path notes = settings / "draftnotes.dat";
  const struct {
    const char *what;
    bytes file;
  } cases[] = {
      {"without the ending 255", {41, 42}},
      {"the empty text as nothing", {}},
      {"the empty text as one 255", {255}},
      {"a leading 255", {255, 41, 42, 255}},
      {"a leading 255 and no ending one", {255, 41, 42}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    first_session();
    write_file(notes, c.file);
    boxes.clear();
    ASSERT_TRUE(start());
    finish();
    EXPECT_EQ(read_file(notes), c.file);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(console, "");

    ASSERT_TRUE(start());
    notes_str[0] = 44;
    notes_str[1] = 255;
    EXPECT_TRUE(save_notes_file());
    EXPECT_EQ(read_file(notes), bytes({44, 255}));
  }
}

/*=== migration from the home folder ===*/

TEST_F(UserFiles, OldFilesAreCopiedAndLeftAlone) {
  bytes old_notes = {43, 44, 255};
  bytes old_reminders =
      cat({le16(2), reminder(0, 0, 25, 3, 2020, 50, 0, 148), reminder(1, 12, 4, 5, 2021, 51, 0, 148)});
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
  testing::internal::CaptureStderr();
  load_notes_box();   // no settings folder: nothing can be created in it
  EXPECT_FALSE(load_user_files());
  testing::internal::GetCapturedStderr();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text1, (home / ".KALV_SETTINGS/UserToDo.dat").string());
  EXPECT_EQ(boxes.back().text2, "Προτείνεται ο έλεγχος του δίσκου!");
}

/*=== damaged files are reported and kept ===*/

TEST_F(UserFiles, DamagedRemindersAreReportedAndNeverOverwritten) {
  const bytes r1 = reminder(0, 0, 1, 2, 2020, 50, 1), r2 = reminder(0, 0, 3, 4, 2021, 51, 2);
  struct {
    const char *what;
    bytes file;
    int16_t loaded;
  } cases[] = {
      {"short count", {7}, 0},
      {"fewer records than the count", cat({le16(3), r1, r2}), 2},
      {"older 148-byte records in the new file", cat({le16(1), reminder(0, 0, 1, 2, 2020, 50, 0, 148)}), 0},
      {"count below 0", cat({le16(-1), r1}), 0},
      {"count above 730", cat({le16(731), r1}), 0},
      {"unsound record", cat({le16(2), reminder(9, 0, 1, 2, 2020, 50, 1), r2}), 1},
      {"days of notice out of range", cat({le16(1), reminder(0, 0, 1, 2, 2020, 50, 8)}), 0},
      {"a day its month lacks", cat({le16(2), reminder(0, 0, 31, 9, 2020, 50, 1), r2}), 1},
      {"30 February", cat({le16(1), reminder(2, 0, 30, 2, 2020, 50, 1)}), 0},
  };
  for (auto &c : cases) {
    fs::create_directories(settings);
    write_file(settings / "UserToDo.dat", c.file);
    boxes.clear();
    ASSERT_TRUE(start()) << c.what;
    EXPECT_EQ(ar_per, c.loaded) << c.what;
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0].msg, in_user_language(msg::file_failed));
    EXPECT_EQ(boxes[0].text1, (settings / "UserToDo.dat").string());
    finish();
    EXPECT_EQ(read_file(settings / "UserToDo.dat"), c.file) << c.what;
    EXPECT_TRUE(session_copies(settings).empty()) << c.what;   // the session changed nothing
  }
}

TEST_F(UserFiles, ARemindersTextWithoutItsEndIsCutToItsFieldAndTheFileKept) {
  for (size_t field : {8u, 78u}) {   // the text, then the feast name
    SCOPED_TRACE(field);
    bytes r1 = reminder(1, 7, 1, 2, 2020, 50, 1);
    for (size_t i = 0; i < 70; i++) r1[field + i] = static_cast<unsigned char>(43 + i % 26);   // A..Z, no 255
    const bytes file = cat({le16(2), r1, reminder(0, 0, 3, 4, 2021, 51, 2)});
    fs::create_directories(settings);
    write_file(settings / "UserToDo.dat", file);
    boxes.clear();
    ASSERT_TRUE(start());
    ASSERT_EQ(ar_per, 2) << "the record is used";
    const mytext *text = field == 8 ? pers[0].text : pers[0].feast_name;
    EXPECT_EQ(text[68], 43 + 68 % 26);
    EXPECT_EQ(text[69], 255);
    EXPECT_TRUE(reminder_record_sound(pers[0]));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].msg, in_user_language(msg::file_failed));
    EXPECT_EQ(boxes[0].text1, (settings / "UserToDo.dat").string());
    finish();
    EXPECT_EQ(read_file(settings / "UserToDo.dat"), file) << "never written over with the cut text";
    fs::remove_all(settings);
  }
}

/*=== reminders of the earlier movable-feast numberings ===*/

// A reminder on a movable feast, with the feast's title as the editor
// stores it.
bytes movable_reminder(int row, const char *title, mytext glyph, size_t size = 150) {
  bytes b = reminder(1, row, 5, 5, 2021, glyph, 1, size);
  mytext name[256];
  const int n = normtext_tomy(title, name);
  std::copy(name, name + n, b.begin() + 78);
  return b;
}

// What UserToDo.dat holds for the reminders in pers.
bytes pers_bytes() {
  const auto *first = reinterpret_cast<const unsigned char *>(pers);
  return cat({le16(ar_per), bytes(first, first + ar_per * sizeof(reminder_record))});
}

constexpr int reminder_feast_rows = 42;   // movable rows 0..41 take reminders

// The feast and name tables of the build folder, as start-up loads them.
bool load_real_tables() {
  th::load_letters();
  return load_calendar_tables();
}

const char *const cheesefare_first = "Σάββατο της Τυρινής, των Οσίων Πατέρων των εν ασκήσει";
const char *const cheesefare = "Σάββατο της Τυρινής, Μνήμη των εν ασκήσει Οσίων Πατέρων";
const char *const zoodochos = "Παρασκευή της Διακαινησίμου - Ζωοδόχου Πηγής";
const char *const bright_tuesday = "Λαμπροτρίτη - Αγίων Ραφαήλ, Νικολάου και Ειρήνης των εν Λέσβω";

// Files written by each numbering of the movable rows: the first table
// (rows 25..29 Ζωοδόχου Πηγής .. Mid-Pentecost), the Bright-Tuesday table
// (Bright Tuesday on 25, those four on 26..29, Cheesefare Saturday on 5)
// and the present one (Mid-Pentecost on 5). Every reminder lands on its
// feast's day; one on Cheesefare Saturday, which has no row now, goes whole
// to the side file and is told once; UserToDo.dat is saved without it, and
// a reminder added afterwards is there at the next start.
TEST_F(UserFiles, RemindersOfEveryNumberingLandOnTheirFeastsDay) {
  ASSERT_TRUE(load_real_tables());
  struct stored {
    int row;
    const char *title;
    int easter_distance;   // of the feast it must land on; none: not placed
  };
  constexpr int none = 999;
  struct numbering_case {
    const char *what;
    size_t record_bytes;   // 148: the home folder's older file
    std::vector<stored> records;
  } cases[] = {
      {"first table",
       150,
       {{25, zoodochos, 5},
        {26, "Κυριακή του Θωμά", 7},
        {27, "Κυριακή των Μυροφόρων", 14},
        {28, "Κυριακή του Παραλύτου", 21},
        {29, "Μεσοπεντηκοστή", 24},
        {12, "Γ' Κυριακή των Νηστειών (Kυρ. Σταυροπροσκηνύσεως)", -28},
        {23, "Η Ανάσταση του Κυρίου - Το Άγιο Πάσχα", 0},
        {35, "Η Πεντηκοστή", 49},
        {5, cheesefare_first, none}}},
      {"Bright-Tuesday table",
       150,
       {{25, bright_tuesday, 2},
        {26, zoodochos, 5},
        {27, "Κυριακή του Θωμά", 7},
        {28, "Κυριακή των Μυροφόρων", 14},
        {29, "Κυριακή του Παραλύτου", 21},
        {5, cheesefare, none},
        {12, "Γ' Κυριακή των Νηστειών (Κυρ. Σταυροπροσκυνήσεως)", -28}}},
      {"present table",
       150,
       {{5, "Μεσοπεντηκοστή", 24},
        {25, bright_tuesday, 2},
        {29, "Κυριακή του Παραλύτου", 21},
        {37, "Κυριακή των Αγίων Πάντων", 56},
        {7, "Καθαρά Δευτέρα (a title never shipped keeps its row)", -48}}},
      {"first table, home folder's older file",
       148,
       {{29, "Μεσοπεντηκοστή", 24}, {5, cheesefare_first, none}, {25, zoodochos, 5}}},
  };
  for (const numbering_case &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(settings);
    fs::remove(home / "UserToDo.dat");
    bytes file = le16(static_cast<int>(c.records.size())), unplaced = le16(0);
    std::vector<int> placed;   // the records expected in pers, in file order
    for (size_t i = 0; i < c.records.size(); i++) {
      const stored &s = c.records[i];
      const bytes record = movable_reminder(s.row, s.title, static_cast<mytext>(50 + i), c.record_bytes);
      file = cat({file, record});
      if (s.easter_distance != none) {
        placed.push_back(static_cast<int>(i));
      } else {
        unplaced = cat({unplaced, record, c.record_bytes == 148 ? le16(0) : bytes{}});
        unplaced[0]++;
      }
    }
    if (c.record_bytes == 148) {
      write_file(home / "UserToDo.dat", file);
    } else {
      fs::create_directories(settings);
      write_file(settings / "UserToDo.dat", file);
    }
    boxes.clear();
    ASSERT_TRUE(start());
    ASSERT_EQ(ar_per, static_cast<int>(placed.size()));
    for (size_t k = 0; k < placed.size(); k++) {
      const stored &s = c.records[static_cast<size_t>(placed[k])];
      SCOPED_TRACE(s.title);
      EXPECT_EQ(pers[k].text[0], 50 + placed[k]);
      ASSERT_GE(pers[k].movable_row, 0);
      ASSERT_LT(pers[k].movable_row, 38);
      EXPECT_EQ(an_pasx[pers[k].movable_row], s.easter_distance) << "on row " << pers[k].movable_row;
    }
    const size_t moved = c.records.size() - placed.size();
    if (moved == 0) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_FALSE(fs::exists(settings / "UserToDo.dat.unplaced"));
    } else {
      ASSERT_EQ(boxes.size(), 1u) << "told once, with its text and feast";
      EXPECT_EQ(boxes[0].msg, in_user_language(msg::reminder_unplaced));
      // The feast first, whole, then the reminder's text, which the box may cut.
      const stored &gone =
          *std::find_if(c.records.begin(), c.records.end(), [&](const stored &r) { return r.easter_distance == none; });
      const mytext text[2] = {static_cast<mytext>(50 + (&gone - c.records.data())), MY_END};
      EXPECT_EQ(boxes[0].text1, std::string(gone.title) + " - \"" + th::utf8(text) + "\"");
      EXPECT_EQ(boxes[0].text2, "");
      EXPECT_EQ(read_file(settings / "UserToDo.dat.unplaced"), unplaced) << "the record whole";
      EXPECT_EQ(mode_of(settings / "UserToDo.dat.unplaced"), 0600u);
      EXPECT_NE(console.find((settings / "UserToDo.dat.unplaced").string()), std::string::npos);
    }
    if (moved != 0 || c.record_bytes == 148) {   // saved at once, without it, on the feasts' rows now
      EXPECT_EQ(read_file(settings / "UserToDo.dat"), pers_bytes());
    }

    // A reminder added afterwards is saved in UserToDo.dat and there at the
    // next start, with every other one; nothing is told again.
    pers[ar_per] = pers[0];
    pers[ar_per].text[0] = 90;
    ar_per++;
    EXPECT_TRUE(save_reminders_file());
    finish();
    const bytes saved = read_file(settings / "UserToDo.dat");
    boxes.clear();
    ASSERT_TRUE(start());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(session_copies(settings).empty());
    ASSERT_EQ(ar_per, static_cast<int>(placed.size() + 1));
    EXPECT_EQ(pers[ar_per - 1].text[0], 90);
    EXPECT_EQ(pers_bytes(), saved) << "read again, nothing moves";
    if (moved != 0) {
      EXPECT_EQ(read_file(settings / "UserToDo.dat.unplaced"), unplaced);
    }
  }
}

// The titles the loader knows are the table's own: a reminder that holds the
// title of any row finds that row, whatever row it was stored with.
TEST_F(UserFiles, EveryMovableFeastIsFoundByItsTitleInTheTable) {
  ASSERT_TRUE(load_real_tables());
  fs::create_directories(settings);
  bytes file = le16(reminder_feast_rows);
  for (int r = 0; r < reminder_feast_rows; r++) {
    bytes record = reminder(1, (r + 7) % reminder_feast_rows, 5, 5, 2021, 50, 0);
    std::copy(keort[r], keort[r] + mylen(keort[r]), record.begin() + 78);
    file = cat({file, record});
  }
  write_file(settings / "UserToDo.dat", file);
  ASSERT_TRUE(start());
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(ar_per, reminder_feast_rows);
  for (int r = 0; r < reminder_feast_rows; r++) EXPECT_EQ(pers[r].movable_row, r) << th::utf8(keort[r]);
}

// Where the side file cannot take a record, nothing is lost: UserToDo.dat is
// kept as it is, as a damaged file is, and the side file too; a record the
// side file holds already is not added again, nor told. Another run's side
// file that its save put in place right after this one's (a rename NFS
// answered ENOENT, its reply lost) is read again, and the record added to
// it; when that happens at every try, the side file stays as that run left
// it, and the box names it with no advice to check the disk.
TEST_F(UserFiles, ASideFileThatCannotTakeTheRecordKeepsTheRemindersFile) {
  ASSERT_TRUE(th::load_letters());
  const bytes gone = movable_reminder(5, cheesefare, 60), other = movable_reminder(26, "Κυριακή του Θωμά", 61);
  const bytes file = cat({le16(2), gone, other});
  const bytes earlier = cat({le16(1), movable_reminder(5, cheesefare, 62)});
  const fs::path side = settings / "UserToDo.dat.unplaced";
  // In the side file's way: a folder at its name, a disk where writes of
  // over 100 bytes fail, another run's side file (`earlier`) put in place
  // right after this run's rename, once or at every try.
  enum class hurdle { none, folder, full_disk, another_run_once, another_run_always };
  struct side_case {
    const char *what;
    bytes there;   // the side file before, when not empty
    hurdle in_the_way;
    bool kept;   // UserToDo.dat kept as it is
    bytes side_after;   // empty: left as it was
    size_t told;   // boxes about the reminder
  } cases[] = {
      {"records of its own before", earlier, hurdle::none, false,
       cat({le16(2), bytes(earlier.begin() + 2, earlier.end()), gone}), 1},
      {"the record there already", cat({le16(1), gone}), hurdle::none, false, cat({le16(1), gone}), 0},
      {"not of its form", {1, 0, 7}, hurdle::none, true, {}, 0},
      {"a folder", {}, hurdle::folder, true, {}, 0},
      {"a full disk", {}, hurdle::full_disk, true, {}, 0},
      {"another run's side file right after the first try",
       {},
       hurdle::another_run_once,
       false,
       cat({le16(2), bytes(earlier.begin() + 2, earlier.end()), gone}),
       1},
      {"another run's side file right after every try", {}, hurdle::another_run_always, true, earlier, 0},
  };
  for (const side_case &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(settings);
    fs::create_directories(settings);
    write_file(settings / "UserToDo.dat", file);
    if (!c.there.empty()) write_file(side, c.there);
    if (c.in_the_way == hurdle::folder) fs::create_directory(side);
    const bytes side_before = fs::is_regular_file(side) ? read_file(side) : bytes{};
    boxes.clear();
    {
      std::unique_ptr<th::file_size_limit> disk_full;
      if (c.in_the_way == hurdle::full_disk) disk_full = std::make_unique<th::file_size_limit>(100);
      const th::system_call_scope calls;
      int replaced = 0;
      if (c.in_the_way == hurdle::another_run_once || c.in_the_way == hurdle::another_run_always) {
        th::another_file_right_after_rename(side.filename(), std::string(earlier.begin(), earlier.end()),
                                            c.in_the_way == hurdle::another_run_once ? 1 : 100, replaced);
      }
      ASSERT_TRUE(start());
    }
    ASSERT_EQ(ar_per, 1);
    EXPECT_EQ(pers[0].movable_row, 27) << "Thomas Sunday of the first table";
    size_t told = 0;
    for (const box_call &b : boxes) told += b.msg == in_user_language(msg::reminder_unplaced);
    EXPECT_EQ(told, c.told);
    if (c.kept) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text1, side.string()) << "the side file is named";
      EXPECT_EQ(boxes[0].text2, c.in_the_way == hurdle::full_disk ? "Προτείνεται ο έλεγχος του δίσκου!" : "");
      if (fs::is_regular_file(side)) {
        EXPECT_EQ(read_file(side), c.side_after.empty() ? side_before : c.side_after);
      }
      pers[ar_per++] = pers[0];   // a change: it goes beside UserToDo.dat, which keeps the record
      finish();
      EXPECT_EQ(read_file(settings / "UserToDo.dat"), file);
      EXPECT_EQ(session_copies(settings).size(), 1u);
    } else {
      EXPECT_EQ(read_file(side), c.side_after);
      EXPECT_EQ(boxes.size(), c.told);
      EXPECT_EQ(read_file(settings / "UserToDo.dat"), pers_bytes()) << "saved without it at once";
    }
  }
}

// The home folder's older file is read only until the settings folder has
// a UserToDo.dat. While the side file cannot take a record of it (here a
// folder stands at its name), no UserToDo.dat is made, so that the record,
// which only the old file holds, is not lost: the next start tries again.
// What the session adds meanwhile goes beside the new file's name.
TEST_F(UserFiles, AnOldRemindersFileStaysToMigrateWhileTheSideFileCannotTakeItsRecord) {
  ASSERT_TRUE(th::load_letters());
  const bytes gone = movable_reminder(5, cheesefare_first, 60, 148);
  const bytes thomas = movable_reminder(26, "Κυριακή του Θωμά", 61, 148);
  const bytes old = cat({le16(2), gone, thomas});
  write_file(home / "UserToDo.dat", old);
  fs::create_directories(settings / "UserToDo.dat.unplaced");
  for (int session = 0; session < 2; session++) {
    SCOPED_TRACE(session);
    boxes.clear();
    ASSERT_TRUE(start());
    ASSERT_EQ(ar_per, 1);
    EXPECT_EQ(pers[0].movable_row, 27);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text1, (settings / "UserToDo.dat.unplaced").string());
    EXPECT_FALSE(fs::exists(settings / "UserToDo.dat"));
    if (session == 1) pers[ar_per++] = pers[0];   // a change: it goes beside the name
    finish();
    EXPECT_FALSE(fs::exists(settings / "UserToDo.dat"));
    EXPECT_EQ(session_copies(settings).size(), static_cast<size_t>(session));
  }
  EXPECT_EQ(read_file(home / "UserToDo.dat"), old);

  // The side file's place free again: the record goes there, whole, and the
  // others to UserToDo.dat.
  fs::remove(settings / "UserToDo.dat.unplaced");
  boxes.clear();
  ASSERT_TRUE(start());
  ASSERT_EQ(ar_per, 1);
  EXPECT_EQ(read_file(settings / "UserToDo.dat"), pers_bytes());
  EXPECT_EQ(read_file(settings / "UserToDo.dat.unplaced"), cat({le16(1), gone, le16(0)}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].msg, in_user_language(msg::reminder_unplaced));
  EXPECT_EQ(read_file(home / "UserToDo.dat"), old);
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

  // A short file is kept too.
  const bytes short_file = cat({le32(1), le32(2), le32(3)});
  write_file(settings / "UserFonts.dat", short_file);
  boxes.clear();
  ASSERT_TRUE(start());
  EXPECT_EQ(boxes.size(), 1u);
  finish();
  EXPECT_EQ(read_file(settings / "UserFonts.dat"), short_file);
  EXPECT_EQ(names_font, 3);
  EXPECT_EQ(ponom_font, 16);
}

TEST_F(UserFiles, NotesThatLoseBytesInReadingAreKeptBesideBeforeTheFirstSave) {
  bytes long_text(notes_max_glyphs + 1, 5);
  struct {
    const char *what;
    bytes file;
    size_t glyphs;
  } damaged[] = {
      {"bytes the notes cannot hold", {1, 164, 199, 2, 201, 254, 3, 255}, 3},
      {"more than 60,000 glyphs", long_text, notes_max_glyphs},
      {"60,001 glyphs, 255, and old bytes", cat({bytes(notes_max_glyphs + 1, 5), {255, 6}}), notes_max_glyphs},
  };
  fs::path notes = settings / "draftnotes.dat";
  for (auto &c : damaged) {
    fs::remove_all(settings);
    fs::create_directories(settings);
    write_file(notes, c.file);
    fs::permissions(notes, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    boxes.clear();
    ASSERT_TRUE(start()) << c.what;
    std::vector<std::string> originals = files_named(settings, ".orig-");
    ASSERT_EQ(originals.size(), 1u) << c.what;
    EXPECT_EQ(originals[0].rfind(notes.string() + ".orig-", 0), 0u);
    EXPECT_EQ(read_file(originals[0]), c.file) << c.what;
    EXPECT_EQ(mode_of(originals[0]), 0640u) << "as private as the notes";
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0].msg, in_user_language(msg::file_failed));
    EXPECT_EQ(boxes[0].text1, notes.string());
    EXPECT_EQ(boxes[0].text2, "Αρχικό: " + fs::path(originals[0]).filename().string());
    EXPECT_NE(console.find(originals[0]), std::string::npos);

    // The notes file then holds what the session loaded, the original beside it.
    finish();
    bytes loaded = read_file(notes);
    ASSERT_EQ(loaded.size(), std::max<size_t>(c.glyphs, 1) + 1) << c.what;
    EXPECT_EQ(read_file(originals[0]), c.file);
  }

  // What loses nothing is no damage: a leading 255, no ending 255, the
  // empty text, exactly 60,000 glyphs (old bytes behind a text's end: see
  // BytesBehindAFilesEndAreNoDamage).
  bytes full = cat({bytes(notes_max_glyphs, 5), {255}});
  for (const bytes &sound : {bytes{255, 41, 42, 255}, bytes{7, 8, 9}, bytes{255, 255}, bytes{}, full}) {
    fs::remove_all(settings);
    fs::create_directories(settings);
    write_file(notes, sound);
    boxes.clear();
    ASSERT_TRUE(start());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(files_named(settings, ".orig-").empty());
  }
}

/*=== what the older program left behind a file's end ===*/

// The older program wrote its files over the old ones without cutting them,
// so a file whose new content was shorter keeps old bytes behind its end:
// behind the notes' 255, the counted reminders, the eighth font choice.
// Such a file is whole: no box and no copy, the session holds what lies
// before the end, an untouched session leaves the file as it is, and the
// first save with something to write writes it whole, without the old
// bytes.
TEST_F(UserFiles, BytesBehindAFilesEndAreNoDamage) {
  const bytes r1 = reminder(0, 0, 1, 2, 2020, 50, 1), r2 = reminder(0, 0, 3, 4, 2021, 51, 2);
  const bytes r2_noticed = reminder(0, 0, 3, 4, 2021, 51, 5);
  auto notes_hold = [](const bytes &text) { EXPECT_EQ(bytes(notes_str, notes_str + text.size()), text); };
  auto reminders_hold = [](const std::vector<bytes> &records) {
    ASSERT_EQ(ar_per, static_cast<int16_t>(records.size()));
    for (size_t i = 0; i < records.size(); i++)
      EXPECT_EQ(bytes(reinterpret_cast<const unsigned char *>(&pers[i]),
                      reinterpret_cast<const unsigned char *>(&pers[i]) + 150),
                records[i]);
  };
  const bytes fonts_6 = cat({le32(18), le32(43), le32(6), le32(16), le32(16), le32(43), le32(16), le32(34)});
  struct {
    const char *what, *name;
    bytes file;
    std::function<void()> held;   // checks what the session holds
    std::function<void()> change;
    bytes saved;   // the file once the change is saved
    bool (*save)();
  } cases[] = {
      {"notes, a glyph deleted",
       "draftnotes.dat",
       {41, 42, 255, 43},
       [&] {
         notes_hold({41, 42, 255});
       },
       [] { notes_str[0] = 44; },
       {44, 42, 255},
       save_notes_file},
      {"notes, all deleted",
       "draftnotes.dat",
       cat({{255, 255}, bytes(500, 3), {255}}),
       [&] { notes_hold({255}); },
       [] {
         notes_str[0] = 45;
         notes_str[1] = 255;
       },
       {45, 255},
       save_notes_file},
      {"notes of 60,000 glyphs", "draftnotes.dat", cat({bytes(notes_max_glyphs, 5), {255}, bytes(90, 6)}),
       [&] {
         notes_hold(cat({bytes(notes_max_glyphs, 5), {255}}));
       },
       [] { notes_str[0] = 7; }, cat({{7}, bytes(notes_max_glyphs - 1, 5), {255}}), save_notes_file},
      {"reminders, one deleted", "UserToDo.dat", cat({le16(1), r1, r2}), [&] { reminders_hold({r1}); },
       [] { ar_per = 0; }, le16(0), save_reminders_file},
      {"reminders, all deleted", "UserToDo.dat", cat({le16(0), r1, r2}), [&] { reminders_hold({}); },
       [&] {
         ar_per = 1;
         memcpy(&pers[0], r2.data(), 150);
       },
       cat({le16(1), r2}), save_reminders_file},
      {"reminders, a stray byte behind", "UserToDo.dat", cat({le16(2), r1, r2, {9}}),
       [&] {
         reminders_hold({r1, r2});
       },
       [] { pers[1].notice_days = 5; }, cat({le16(2), r1, r2_noticed}), save_reminders_file},
      {"fonts", "UserFonts.dat", cat({fonts_6, le32(99), {1}}), [] { EXPECT_EQ(names_font, 6); },
       [] { names_font = 7; }, cat({le32(18), le32(43), le32(7), le32(16), le32(16), le32(43), le32(16), le32(34)}),
       save_fonts_file},
  };
  auto no_copies = [&] {
    EXPECT_TRUE(files_named(settings, ".orig-").empty());
    EXPECT_TRUE(session_copies(settings).empty());
  };
  const fs::path notes_file = settings / "draftnotes.dat", reminders_file = settings / "UserToDo.dat";
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = settings / c.name;
    first_session();
    write_file(file, c.file);
    boxes.clear();
    ASSERT_TRUE(start());
    c.held();
    finish();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(console, "");
    no_copies();
    EXPECT_EQ(read_file(file), c.file) << "an untouched session leaves it as it was";

    ASSERT_TRUE(start());
    c.change();
    EXPECT_TRUE(c.save());
    EXPECT_EQ(read_file(file), c.saved);
    EXPECT_TRUE(boxes.empty());
    no_copies();
  }

  // The home folder's older files migrate the same way.
  const bytes old_notes = {41, 42, 255, 43, 44, 255},
              old_reminders =
                  cat({le16(1), reminder(0, 0, 1, 2, 2020, 50, 0, 148), reminder(0, 0, 3, 4, 2021, 51, 0, 148), {7}});
  fs::remove_all(settings);
  write_file(home / "draftnotes.dat", old_notes);
  write_file(home / "UserToDo.dat", old_reminders);
  boxes.clear();
  ASSERT_TRUE(start());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(read_file(notes_file), bytes({41, 42, 255}));
  EXPECT_EQ(read_file(reminders_file), cat({le16(1), reminder(0, 0, 1, 2, 2020, 50, 0)}));
  EXPECT_EQ(read_file(home / "draftnotes.dat"), old_notes);
  EXPECT_EQ(read_file(home / "UserToDo.dat"), old_reminders);
  fs::remove(home / "draftnotes.dat");
  fs::remove(home / "UserToDo.dat");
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

// A FIFO in a file's place would block an ordinary open for ever; a link to
// one, a dangling link and a link to a device are no files either. Each is
// reported, left as it is, and the session's changes go beside it.
TEST_F(UserFiles, FifosDevicesAndDanglingLinksNeitherHangNorGetReplaced) {
  struct {
    const char *what;
    std::function<void(const fs::path &)> make;
  } kinds[] = {
      {"a FIFO", [](const fs::path &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a link to a FIFO",
       [&](const fs::path &p) {
         ASSERT_EQ(mkfifo((home / "pipe").c_str(), 0600), 0);
         fs::create_symlink(home / "pipe", p);
       }},
      {"a dangling link", [&](const fs::path &p) { fs::create_symlink(home / "nowhere", p); }},
      {"a link to a device", [](const fs::path &p) { fs::create_symlink("/dev/null", p); }},
  };
  const char *names[] = {"NotesBox.dat", "draftnotes.dat", "UserToDo.dat", "UserFonts.dat"};
  for (auto &k : kinds) {
    SCOPED_TRACE(k.what);
    fs::remove_all(settings);
    fs::remove(home / "pipe");
    fs::create_directories(settings);
    for (const char *n : names) {
      fs::remove(home / "pipe");
      k.make(settings / n);
    }
    auto before = fs::symlink_status(settings / "UserToDo.dat").type();
    boxes.clear();
    {
      th::TimeLimit limit(20, "reading user files that are no regular files");
      ASSERT_TRUE(start());
    }
    EXPECT_EQ(inpbox, 1);
    EXPECT_EQ(ar_per, 0);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text1, (settings / "draftnotes.dat").string());
    EXPECT_EQ(boxes[1].text1, (settings / "UserToDo.dat").string());
    EXPECT_EQ(boxes[2].text1, (settings / "UserFonts.dat").string());

    ar_per = 1;
    memcpy(&pers[0], reminder(0, 0, 9, 5, 2024, 60, 3).data(), 150);
    {
      th::TimeLimit limit(20, "saving beside user files that are no regular files");
      finish();
    }
    for (const char *n : names) EXPECT_EQ(fs::symlink_status(settings / n).type(), before) << n;
    std::vector<std::string> copies = session_copies(settings);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(read_file(copies[0]), cat({le16(1), reminder(0, 0, 9, 5, 2024, 60, 3)}));
    EXPECT_EQ(mode_of(copies[0]), 0600u);
  }
}

/*=== links, permissions and leftovers ===*/

// Settings kept in a synced folder: each file a link to its target there.
// Saves go through the link, so the target is updated and the link stays.
TEST_F(UserFiles, LinkedFilesAreSavedThroughTheLink) {
  fs::path synced = home / "synced";
  fs::create_directories(synced);
  fs::create_directories(settings);
  write_file(synced / "notes.dat", {41, 42, 255});
  write_file(synced / "todo.dat", le16(0));
  write_file(synced / "fonts.dat", default_fonts);
  fs::permissions(synced / "notes.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(synced / "notes.dat", settings / "draftnotes.dat");
  fs::create_symlink("../synced/todo.dat", settings / "UserToDo.dat");   // a relative link
  fs::create_symlink(synced / "fonts.dat", settings / "UserFonts.dat");
  ASSERT_TRUE(start());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(bytes(notes_str, notes_str + 3), bytes({41, 42, 255}));

  notes_str[0] = 43;
  ar_per = 1;
  memcpy(&pers[0], reminder(1, 12, 4, 5, 2021, 51, 2).data(), 150);
  pagkosm_font = 20;
  finish();
  EXPECT_TRUE(boxes.empty());
  for (const char *n : {"draftnotes.dat", "UserToDo.dat", "UserFonts.dat"})
    EXPECT_TRUE(fs::is_symlink(settings / n)) << n;
  EXPECT_EQ(read_file(synced / "notes.dat"), bytes({43, 42, 255}));
  EXPECT_EQ(read_file(synced / "todo.dat"), cat({le16(1), reminder(1, 12, 4, 5, 2021, 51, 2)}));
  EXPECT_EQ(read_file(synced / "fonts.dat")[20], 20);
  EXPECT_EQ(mode_of(synced / "notes.dat"), 0640u);
  EXPECT_EQ(listing(synced), (std::vector<std::string>{"fonts.dat", "notes.dat", "todo.dat"}));
}

TEST_F(UserFiles, NewFilesArePrivateAndOldOnesKeepTheirPermissions) {
  ASSERT_TRUE(start());
  for (const char *n : {"NotesBox.dat", "draftnotes.dat", "UserToDo.dat", "UserFonts.dat"})
    EXPECT_EQ(mode_of(settings / n), 0600u) << n;
  fs::permissions(settings / "draftnotes.dat",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  notes_str[0] = 42;
  notes_str[1] = 255;
  finish();
  EXPECT_EQ(read_file(settings / "draftnotes.dat"), bytes({42, 255}));
  EXPECT_EQ(mode_of(settings / "draftnotes.dat"), 0644u);
}

// A killed save leaves its temporary file; start-up removes the program's
// own leftovers of the settings files, and nothing else: not a file a save
// still holds (locked), not a file of the user's that merely looks alike.
// A save marker goes by the marker's rule: unlocked, it is dead at once.
// (Every other rule of the clean-up is checked on a folder of documents.)
TEST_F(UserFiles, StaleTemporaryFilesAreRemovedAtStartUp) {
  fs::path synced = home / "synced";
  fs::create_directories(synced);
  fs::create_directories(settings);
  write_file(synced / "fonts.dat", default_fonts);
  fs::create_symlink(synced / "fonts.dat", settings / "UserFonts.dat");
  const char *stale[] = {".draftnotes.dat.kalv-tmp-Ab12Cd", ".UserToDo.dat.kalv-tmp-000000",
                         ".UserToDo.dat.session-20260101-101010.kalv-tmp-XyZ123", ".NotesBox.dat.kalv-tmp-q1w2e3"};
  const char *others[] = {
      ".draftnotes.dat.backup",         "draftnotes.dat.kalv-tmp-Ab12Cd",
      ".notes.kalv-tmp-Ab12Cd",         ".UserToDo.datx.kalv-tmp-Ab12Cd",
      ".draftnotes.dat.kalv-tmp-Ab12C", ".draftnotes.dat.kalv-Ab12Cd"};   // the form of older builds
  for (const char *n : stale) write_file(settings / n, {1});
  for (const char *n : others) write_file(settings / n, {1});
  write_file(synced / ".fonts.dat.kalv-tmp-AAAAAA", {1});   // beside a linked file's target
  write_file(synced / ".other.kalv-tmp-AAAAAA", {1});
  // A save in progress (another running copy of the program) holds its lock.
  write_file(settings / ".UserFonts.dat.kalv-tmp-HELD00", {1});
  int held = open((settings / ".UserFonts.dat.kalv-tmp-HELD00").c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  for (const auto &e : fs::directory_iterator(settings)) th::backdate(e.path());
  for (const auto &e : fs::directory_iterator(synced)) th::backdate(e.path());
  // A save marker that no save holds is dead whatever its time says. Its
  // file is missing, and start-up's own save of it would clear the marker
  // too: the clean-up, which comes first, is looked at alone.
  write_file(settings / ".UserToDo.dat.kalv-tmp-SAVING", {1});
  th::backdate(settings / ".UserToDo.dat.kalv-tmp-SAVING", -an_hour);

  ASSERT_TRUE(make_settings_folder());
  close(held);
  EXPECT_FALSE(fs::exists(settings / ".UserToDo.dat.kalv-tmp-SAVING"));
  for (const char *n : stale) EXPECT_FALSE(fs::exists(settings / n)) << n;
  for (const char *n : others) EXPECT_TRUE(fs::exists(settings / n)) << n;
  EXPECT_TRUE(fs::exists(settings / ".UserFonts.dat.kalv-tmp-HELD00"));
  EXPECT_FALSE(fs::exists(synced / ".fonts.dat.kalv-tmp-AAAAAA"));
  EXPECT_TRUE(fs::exists(synced / ".other.kalv-tmp-AAAAAA"));
}

/*=== saving ===*/

TEST_F(UserFiles, SavingRecreatesDeletedFilesAndSavesBesideWhatCannotBeWritten) {
  ASSERT_TRUE(start());
  ar_per = 1;
  memcpy(&pers[0], reminder(2, 0, 9, 5, 2024, 60, 3).data(), 150);
  pagkosm_font = 20;
  fs::remove(settings / "UserToDo.dat");
  // A folder where UserFonts.dat was: it is left alone, the choices go beside it.
  fs::remove(settings / "UserFonts.dat");
  fs::create_directory(settings / "UserFonts.dat");
  finish();
  EXPECT_EQ(read_file(settings / "UserToDo.dat"), cat({le16(1), reminder(2, 0, 9, 5, 2024, 60, 3)}));
  EXPECT_TRUE(fs::is_directory(settings / "UserFonts.dat"));
  std::vector<std::string> copies = session_copies(settings);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(read_file(copies[0])[20], 20);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text1, (settings / "UserFonts.dat").string());
  EXPECT_EQ(boxes[0].text2, "Αλλαγές: " + fs::path(copies[0]).filename().string());
  EXPECT_EQ(listing(settings).size(), 7u);   // with TMP and the lock file: no temporary file left
}

// A full disk: the write fails, the old file stays whole, and the box has
// the path and the disk advice of each file; every file is written before
// the first box shows, so a box left open holds back no file.
TEST_F(UserFiles, WriteFailuresAtExitAreReportedAfterEveryFileIsWritten) {
  ASSERT_TRUE(start());
  memset(notes_str, 5, 300);
  notes_str[300] = 255;
  pagkosm_font = 20;
  // What UserFonts.dat holds when the first box shows.
  static fs::path fonts_file;
  static bytes fonts_at_first_box;
  fonts_file = settings / "UserFonts.dat";
  message_box_hook = [](int msg, const char *t1, const char *t2) {
    if (boxes.empty()) fonts_at_first_box = read_file(fonts_file);
    record_box(msg, t1, t2);
  };
  {
    th::file_size_limit disk_full(100);
    finish();
  }
  EXPECT_EQ(read_file(settings / "draftnotes.dat"), bytes({255, 255}));   // the old file, whole
  ASSERT_EQ(fonts_at_first_box.size(), 32u);
  EXPECT_EQ(fonts_at_first_box[20], 20) << "the font choices were written before the notes' box";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text1, (settings / "draftnotes.dat").string());
  EXPECT_EQ(boxes[0].text2, "Προτείνεται ο έλεγχος του δίσκου !!");

  // The reminders fail too: their box says so with the Latin o.
  ar_per = 1;
  memcpy(&pers[0], reminder(2, 0, 9, 5, 2024, 60, 3).data(), 150);
  boxes.clear();
  {
    th::file_size_limit disk_full(100);
    finish();
  }
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text1, (settings / "UserToDo.dat").string());
  EXPECT_EQ(boxes[1].text2, "Προτείνεται o έλεγχος του δίσκου!");
  EXPECT_EQ(listing(settings).size(), 6u);   // with TMP and the lock file: no temporary file left
}

// The settings folder gone while the program runs: no temporary file can be
// made, which the box reports as a file that could not be opened.
TEST_F(UserFiles, AFolderGoneDuringTheSessionIsReported) {
  ASSERT_TRUE(start());
  ar_per = 1;   // the notes hold the default text in place of the empty one already
  memcpy(&pers[0], reminder(0, 0, 9, 5, 2024, 60, 3).data(), 150);
  pagkosm_font = 20;
  fs::remove_all(settings);
  finish();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text2, "Προτείνεται ο έλεγχος του δίσκου !!");
  EXPECT_EQ(boxes[2].text1, (settings / "UserFonts.dat").string());
  EXPECT_EQ(boxes[2].text2, "Προτείνεται ο έλεγχος του δίσκου!");
}

// The windows save as they go: the reminder windows after every commit, the
// notes editor when it closes.
TEST_F(UserFiles, EachFileHasASaveOfItsOwn) {
  ASSERT_TRUE(start());
  ar_per = 1;
  memcpy(&pers[0], reminder(0, 0, 9, 5, 2024, 60, 3).data(), 150);
  EXPECT_TRUE(save_reminders_file());
  EXPECT_EQ(read_file(settings / "UserToDo.dat"), cat({le16(1), reminder(0, 0, 9, 5, 2024, 60, 3)}));
  EXPECT_EQ(read_file(settings / "draftnotes.dat"), bytes({255, 255}));   // the others untouched
  notes_str[0] = 44;
  notes_str[1] = 255;
  EXPECT_TRUE(save_notes_file());
  EXPECT_EQ(read_file(settings / "draftnotes.dat"), bytes({44, 255}));
  mobeort_font = 1;
  EXPECT_TRUE(save_fonts_file());
  EXPECT_EQ(read_file(settings / "UserFonts.dat")[28], 1);
  inpbox = 0;
  EXPECT_TRUE(save_notes_box_file());
  EXPECT_EQ(read_file(settings / "NotesBox.dat"), le32(0));
  EXPECT_TRUE(boxes.empty());

  // A FIFO in its place is left alone and reported.
  fs::remove(settings / "NotesBox.dat");
  ASSERT_EQ(mkfifo((settings / "NotesBox.dat").c_str(), 0600), 0);
  EXPECT_FALSE(save_notes_box_file());
  EXPECT_TRUE(fs::is_fifo(settings / "NotesBox.dat"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text1, (settings / "NotesBox.dat").string());
}

// A session writes only what it changed: an untouched one leaves every file
// as it found it (the same file, not a copy renamed over it), and so gives no
// box on a disk it may not write.
TEST_F(UserFiles, AnUntouchedSessionWritesNothing) {
  th::small_disk disk;
  snprintf(user_path, sizeof user_path, "%s/", disk.dir.c_str());
  const fs::path folder = disk.dir / ".KALV_SETTINGS";
  ASSERT_TRUE(start());
  ar_per = 1;
  memcpy(&pers[0], reminder(0, 0, 9, 5, 2024, 60, 3).data(), 150);
  finish();   // a first session with a reminder: the notes' default text is written too
  auto state = [&] {
    std::string out;
    for (const char *name : {"draftnotes.dat", "UserToDo.dat", "UserFonts.dat"}) {
      struct stat st;
      stat((folder / name).c_str(), &st);
      const bytes b = read_file(folder / name);
      out += std::string(name) + " " + std::to_string(st.st_ino) + " " + std::to_string(st.st_mtim.tv_nsec) + " " +
             std::string(b.begin(), b.end()) + "\n";
    }
    return out;
  };
  const std::string before = state();
  for (bool read_only : {false, true}) {
    SCOPED_TRACE(read_only ? "a read-only disk" : "a disk it may write");
    if (read_only) {
      {
        // This run's lock file is open for writing, which keeps the disk
        // from being made read-only: the lock moves elsewhere meanwhile.
        th::home_folder elsewhere("kalv_other", "", th::settings_folder::none);
        ASSERT_TRUE(make_settings_folder());
      }
      if (!disk.read_only()) GTEST_SKIP() << "no read-only folder can be made here";
    }
    boxes.clear();
    ASSERT_TRUE(start());
    EXPECT_TRUE(boxes.empty());
    finish();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(console, "");
    EXPECT_EQ(state(), before);
    // The windows' saves of an unchanged file write nothing either.
    EXPECT_TRUE(save_reminders_file());
    EXPECT_TRUE(save_notes_file());
    EXPECT_EQ(state(), before);
  }
}

// Two runs of one user that meet (no lock could keep them apart) keep each
// other's saves. Here the other run's save is a file written over one of
// this session's after start-up read it. A session that changed nothing of
// that file leaves the other run's version alone; one that changed it saves
// its own version beside it and says so once; later saves go to that copy.
// An other run's file that holds just what this session would save is no
// conflict.
TEST_F(UserFiles, WhatAnotherRunWroteIsNeverWrittenOver) {
  struct {
    const char *name;
    bytes other;   // what the other run wrote
    std::function<void(int)> change;   // this session's edit number n
    std::function<bytes(int)> saved;   // the file for this session after edit n
    bool (*save)();
  } cases[] = {
      {"draftnotes.dat",
       {50, 51, 255},
       [](int n) {
         notes_str[0] = static_cast<mytext>(40 + n);
         notes_str[1] = 255;
       },
       [](int n) {
         return bytes{static_cast<unsigned char>(40 + n), 255};
       },
       save_notes_file},
      {"UserToDo.dat", cat({le16(1), reminder(0, 0, 1, 1, 2030, 70, 0)}),
       [](int n) {
         ar_per = 1;
         memcpy(&pers[0], reminder(0, 0, 9, 5, 2024, static_cast<mytext>(60 + n), 3).data(), 150);
       },
       [](int n) {
         return cat({le16(1), reminder(0, 0, 9, 5, 2024, static_cast<mytext>(60 + n), 3)});
       },
       save_reminders_file},
      {"UserFonts.dat", cat({le32(1), le32(2), le32(3), le32(4), le32(5), le32(6), le32(7), le32(8)}),
       [](int n) { pagkosm_font = 20 + n; },
       [](int n) {
         return cat({le32(18), le32(43), le32(34), le32(16), le32(16), le32(20 + n), le32(16), le32(34)});
       },
       save_fonts_file},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = settings / c.name;
    first_session();
    const bytes base = read_file(file);

    // Untouched: the other run's file stays, at the window's save and at exit.
    ASSERT_TRUE(start());
    write_file(file, c.other);
    boxes.clear();
    EXPECT_TRUE(c.save());
    finish();
    EXPECT_EQ(read_file(file), c.other);
    EXPECT_TRUE(session_copies(settings).empty());
    EXPECT_TRUE(boxes.empty());

    // Changed: this session's version goes beside it, told once.
    write_file(file, base);
    ASSERT_TRUE(start());
    write_file(file, c.other);
    c.change(1);
    EXPECT_TRUE(c.save());
    EXPECT_EQ(read_file(file), c.other);
    std::vector<std::string> copies = session_copies(settings);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].rfind(file.string() + ".session-", 0), 0u) << copies[0];
    EXPECT_EQ(read_file(copies[0]), c.saved(1));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].msg, in_user_language(msg::changed_elsewhere));
    EXPECT_EQ(boxes[0].text1, c.name);
    EXPECT_EQ(boxes[0].text2, fs::path(copies[0]).filename().string());
    c.change(2);
    finish();
    EXPECT_EQ(read_file(file), c.other);
    EXPECT_EQ(session_copies(settings), copies);
    EXPECT_EQ(read_file(copies[0]), c.saved(2));
    EXPECT_EQ(boxes.size(), 1u);
    fs::remove(copies[0]);

    // Changed the same way in both: nothing to keep apart, and the file is
    // this session's to save again.
    write_file(file, base);
    ASSERT_TRUE(start());
    write_file(file, c.saved(3));
    c.change(3);
    EXPECT_TRUE(c.save());
    c.change(4);
    EXPECT_TRUE(c.save());
    EXPECT_EQ(read_file(file), c.saved(4));
    EXPECT_TRUE(session_copies(settings).empty());
    EXPECT_EQ(boxes.size(), 1u);
  }
}

TEST_F(UserFiles, SessionChangesToAKeptFileAreSavedBesideIt) {
  struct {
    const char *name;
    std::function<void()> damage, change;
    bytes saved;
    bool (*save)();
  } cases[] = {
      {"draftnotes.dat",
       [&] { fs::create_directories(settings / "draftnotes.dat"); },
       [] {
         notes_str[0] = 41;
         notes_str[1] = 255;
       },
       {41, 255},
       save_notes_file},
      {"UserToDo.dat", [&] { write_file(settings / "UserToDo.dat", {7}); },
       [] {
         ar_per = 1;
         memcpy(&pers[0], reminder(0, 0, 9, 5, 2024, 60, 3).data(), 150);
       },
       cat({le16(1), reminder(0, 0, 9, 5, 2024, 60, 3)}), save_reminders_file},
      {"UserFonts.dat",
       [&] {
         write_file(settings / "UserFonts.dat", cat({le32(1), le32(2), le32(3)}));
       },
       [] { pagkosm_font = 20; }, cat({le32(1), le32(2), le32(3), le32(16), le32(16), le32(20), le32(16), le32(34)}),
       save_fonts_file},
  };
  for (auto &c : cases) {
    fs::remove_all(settings);
    fs::create_directories(settings);
    c.damage();
    fs::path kept = settings / c.name;
    bytes kept_bytes = fs::is_directory(kept) ? bytes{} : read_file(kept);
    ASSERT_TRUE(start()) << c.name;
    boxes.clear();
    EXPECT_TRUE(c.save()) << "unchanged: nothing to write";
    EXPECT_TRUE(session_copies(settings).empty());
    c.change();
    EXPECT_TRUE(c.save());
    // The kept file is as it was; the session's version lies beside it and
    // the box names both.
    EXPECT_EQ(fs::is_directory(kept) ? bytes{} : read_file(kept), kept_bytes) << c.name;
    std::vector<std::string> copies = session_copies(settings);
    ASSERT_EQ(copies.size(), 1u) << c.name;
    EXPECT_EQ(copies[0].rfind(kept.string() + ".session-", 0), 0u) << copies[0];
    EXPECT_EQ(read_file(copies[0]), c.saved) << c.name;
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].msg, in_user_language(msg::file_failed));
    EXPECT_EQ(boxes[0].text1, kept.string());
    EXPECT_EQ(boxes[0].text2, "Αλλαγές: " + fs::path(copies[0]).filename().string());

    // Later saves of the same session write the same copy, without a box.
    finish();
    EXPECT_EQ(session_copies(settings), copies) << c.name;
    EXPECT_EQ(boxes.size(), 1u) << c.name;

    // A later session never writes over an earlier session's copy.
    ASSERT_TRUE(start()) << c.name;
    c.change();
    finish();
    copies = session_copies(settings);
    ASSERT_EQ(copies.size(), 2u) << c.name;
    EXPECT_EQ(read_file(copies[0]), c.saved);
    EXPECT_EQ(read_file(copies[1]), c.saved);
  }
}

/*=== two runs saving at one moment ===*/

namespace {

// The program's clock stands still at 0 while this lives, and moves only as
// the test moves it.
struct test_clock {
  test_clock() { bgi_set_test_clock(0); }
  ~test_clock() {
    bgi_set_test_source({});
    bgi_clear_test_clock();
  }
  test_clock(const test_clock &) = delete;
  test_clock &operator=(const test_clock &) = delete;
};
// Each pause of a wait moves the test clock on by what it asked for, as the
// pause would take it; `waited` adds them up.
void pauses_pass(Uint64 &waited) {
  bgi_set_test_source([&waited](bgi_wait_kind) {
    bgi_advance_test_clock(5);
    waited += 5;
  });
}

// The time stamp that a copy made `ahead` seconds from now has in its name.
std::string stamp_in(int ahead) {
  const time_t then = time(nullptr) + ahead;
  char stamp[32] = "";
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", localtime(&then));
  return stamp;
}

// Runs body(k) for k = 0 .. count-1, each in a process forked from this
// session, all let go at one moment; their exit statuses.
std::vector<int> at_one_moment(int count, const std::function<int(int)> &body) {
  int go[2];
  if (pipe(go) != 0) return {};
  std::vector<pid_t> runs;
  for (int k = 0; k < count; k++) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(go[1]);
      char c;
      (void)!read(go[0], &c, 1);   // returns once the test closes its end: all at once
      _exit(body(k));
    }
    runs.push_back(pid);
  }
  close(go[0]);
  close(go[1]);
  std::vector<int> statuses;
  for (pid_t pid : runs) {
    int status = 0;
    waitpid(pid, &status, 0);
    statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return statuses;
}

// The world-day list's font choice (the sixth, pagkosm_font) that a font file holds.
int world_days_font(const fs::path &file) {
  const bytes b = read_file(file);
  return b.size() >= 24 ? b[20] : -1;
}

// Saves the font choices with the world-day list's font 20, the save's
// waits on the test clock: `meanwhile` runs at its first pause (another
// run's save held the marker). How many pauses it took.
int save_fonts_waiting(const std::function<void()> &meanwhile) {
  int pauses = 0;
  bgi_set_test_source([&](bgi_wait_kind kind) {
    EXPECT_EQ(kind, bgi_wait_kind::pause);
    if (pauses++ == 0) meanwhile();
    bgi_advance_test_clock(5);
  });
  pagkosm_font = 20;
  boxes.clear();
  EXPECT_TRUE(save_fonts_file());
  bgi_set_test_source({});
  return pauses;
}

}   // namespace

// A copy's name has the second it was made in: runs that keep copies of
// one file in one second want the same names. Each claims its own with a
// rename that replaces nothing (where the file system has no such rename,
// as NFS, a hard link, and then the unlink of the temporary name), so no
// copy is lost. Where NFS lost the reply to the link (its retry answers
// EEXIST) or to the unlink (ENOENT), the change was made all the same: the
// copy is found to be the save's own, made once, and the save no failure.
TEST_F(UserFiles, CopiesBesideAFileNeverReplaceEachOther) {
  const fs::path fonts = settings / "UserFonts.dat";
  const bytes damaged = cat({le32(1), le32(2), le32(3)});   // kept: every session's version goes beside it
  enum class disk { local, nfs, nfs_replies_lost };
  for (disk on : {disk::local, disk::nfs, disk::nfs_replies_lost}) {
    SCOPED_TRACE(on == disk::local ? "renamed as on a local disk"
                 : on == disk::nfs ? "renamed as on NFS"
                                   : "renamed as on NFS, the replies to each link and unlink lost");
    const th::system_call_scope calls;
    if (on != disk::local) th::stand_in.renameat2 = th::no_noreplace;
    if (on == disk::nfs_replies_lost) {
      th::stand_in.linkat = [](int from_folder, const char *from, int to_folder, const char *to, int flags) {
        if (th::real_linkat(from_folder, from, to_folder, to, flags) == 0) errno = EEXIST;
        return -1;
      };
      th::stand_in.unlinkat = [](int folder, const char *name, int flags) {
        const int done = th::real_unlinkat(folder, name, flags);
        if (done != 0 || !th::names_temporary(name)) return done;
        errno = ENOENT;
        return -1;
      };
    }
    fs::remove_all(settings);
    fs::create_directories(settings);
    write_file(fonts, damaged);
    ASSERT_TRUE(start());

    // Names taken already, in this second and the next: the copy takes the next free one.
    std::vector<std::string> planted;
    for (int ahead : {0, 1})
      for (const char *n : {"", "-2"}) planted.push_back(fonts.string() + ".session-" + stamp_in(ahead) + n);
    for (const std::string &p : planted) write_file(p, {9});
    pagkosm_font = 20;
    EXPECT_TRUE(save_fonts_file());
    for (const std::string &p : planted) EXPECT_EQ(read_file(p), bytes{9}) << p;
    std::vector<std::string> copies = session_copies(settings);
    ASSERT_EQ(copies.size(), 5u);
    EXPECT_EQ(
        std::count_if(copies.begin(), copies.end(), [](const std::string &c) { return world_days_font(c) == 20; }), 1);
    for (const std::string &c : copies) fs::remove(c);

    // Eight sessions keep their versions beside the file at one moment.
    ASSERT_TRUE(start());
    const std::vector<int> saved = at_one_moment(8, [](int k) {
      pagkosm_font = 20 + k;
      return save_fonts_file() ? 0 : 1;
    });
    EXPECT_EQ(saved, std::vector<int>(8, 0));
    std::vector<int> kept;
    for (const std::string &c : session_copies(settings)) kept.push_back(world_days_font(c));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27}));
    EXPECT_EQ(read_file(fonts), damaged);
  }
}

// Two runs that no lock keeps apart save one file at one moment, as at a
// logout. Their saves never overlap: the second finds the first's version
// at its last look, right before its rename, and keeps its own beside it,
// with one box.
TEST_F(UserFiles, TwoRunsSavingOneFileAtOneMomentKeepBothVersions) {
  const fs::path fonts = settings / "UserFonts.dat";
  for (int round = 0; round < 20; round++) {
    SCOPED_TRACE(round);
    first_session();
    ASSERT_TRUE(start());   // both runs hold what this session loaded
    // 0: saved in the file, with no box; 1: beside it, with the one box.
    const std::vector<int> outcome = at_one_moment(2, [](int k) {
      pagkosm_font = 20 + k;
      boxes.clear();
      if (!save_fonts_file()) return 9;
      if (boxes.empty()) return 0;
      return boxes.size() == 1 && boxes[0].msg == in_user_language(msg::changed_elsewhere) ? 1 : 8;
    });
    ASSERT_EQ(outcome.size(), 2u);
    EXPECT_EQ(outcome[0] + outcome[1], 1) << outcome[0] << " " << outcome[1];
    const int in_file = outcome[0] == 0 ? 0 : 1;
    EXPECT_EQ(world_days_font(fonts), 20 + in_file);
    const std::vector<std::string> copies = session_copies(settings);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(world_days_font(copies[0]), 21 - in_file);
  }
}

// Another run's save of the file under way (its marker made and locked): a
// save waits for it to end, then finds that run's version at its last look
// and keeps its own beside it. A marker that a killed save left (unlocked)
// is cleared and taken; one held past the wait leaves the file to that run
// this time. The wait runs on the test clock; the other run's save is the
// test's own step.
TEST_F(UserFiles, ASaveWaitsForAnotherRunsSaveOfTheSameFile) {
  const fs::path fonts = settings / "UserFonts.dat", marker = settings / ".UserFonts.dat.kalv-tmp-SAVING";
  const bytes other = cat({le32(1), le32(2), le32(3), le32(4), le32(5), le32(6), le32(7), le32(8)});
  const test_clock clock;
  first_session();
  ASSERT_TRUE(start());
  // The other run's save: its marker made, locked and written; it ends
  // (renamed over the file) while this run's save waits.
  int other_save = open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(other_save, 0);
  ASSERT_EQ(flock(other_save, LOCK_EX), 0);
  ASSERT_EQ(write(other_save, other.data(), other.size()), 32);
  const int pauses = save_fonts_waiting([&] {
    EXPECT_EQ(rename(marker.c_str(), fonts.c_str()), 0);
    close(other_save);
    other_save = -1;
  });
  EXPECT_GE(pauses, 1) << "the save waited";
  EXPECT_EQ(other_save, -1);
  EXPECT_EQ(read_file(fonts), other);
  std::vector<std::string> copies = session_copies(settings);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(world_days_font(copies[0]), 20);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].msg, in_user_language(msg::changed_elsewhere));
  EXPECT_FALSE(fs::exists(marker));
  fs::remove(copies[0]);

  // Killed: unlocked, and not written for a few seconds.
  ASSERT_TRUE(start());
  write_file(marker, {1, 2});
  th::backdate(marker, 5);
  pagkosm_font = 21;
  boxes.clear();
  EXPECT_TRUE(save_fonts_file());
  EXPECT_EQ(world_days_font(fonts), 21);
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_TRUE(session_copies(settings).empty());
  EXPECT_TRUE(boxes.empty());

  // Held for longer than a save waits: each of its pauses moves the test
  // clock on.
  ASSERT_TRUE(start());
  write_file(marker, {1});
  const int holder = open(marker.c_str(), O_RDONLY);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  pagkosm_font = 22;
  EXPECT_TRUE(save_fonts_file());
  close(holder);
  EXPECT_EQ(world_days_font(fonts), 21);
  EXPECT_EQ(read_file(marker), bytes{1});
  copies = session_copies(settings);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(world_days_font(copies[0]), 22);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].msg, in_user_language(msg::save_held_elsewhere)) << "nobody changed the file";
}

/*=== the save marker ===*/

namespace {

// Runs of one user that no lock keeps apart (every flock is refused), their
// waits on the test clock; `waited` adds up their pauses.
struct lockless_runs {
  const test_clock clock;
  const th::system_call_scope calls;
  Uint64 waited = 0;
  lockless_runs() {
    th::stand_in.flock = th::no_lock_at_all;
    pauses_pass(waited);
  }
  lockless_runs(const lockless_runs &) = delete;
  lockless_runs &operator=(const lockless_runs &) = delete;
};

// A one-way word between the test and a process forked from it. Once
// forked, each side keeps only the end it uses, so a wait whose other side
// has ended or let its end go returns false at once: a failing test fails
// instead of hanging. A word to a side that has gone is lost, and ends
// nobody (no SIGPIPE).
struct signal_pipe {
  int fd[2] = {-1, -1};   // read, write
  signal_pipe() {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fd) != 0) fd[0] = fd[1] = -1;
  }
  ~signal_pipe() { let_go(); }
  signal_pipe(const signal_pipe &) = delete;
  signal_pipe &operator=(const signal_pipe &) = delete;
  void close_end(int end) {
    if (fd[end] >= 0) close(fd[end]);
    fd[end] = -1;
  }
  void keep_reading() { close_end(1); }
  void keep_writing() { close_end(0); }
  void let_go() {
    close_end(0);
    close_end(1);
  }
  void tell() const { (void)!send(fd[1], "x", 1, MSG_NOSIGNAL); }
  bool wait() const {
    char c;
    return read(fd[0], &c, 1) == 1;
  }
};

int exit_status_of(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every sync goes on as usual, but the first, which first runs `meanwhile`:
// a save that stalls there (a suspend, an NFS server that hangs).
void stall_in_first_sync(std::function<void()> meanwhile) {
  th::stand_in.fsync = [meanwhile = std::move(meanwhile), stalled = false](int fd) mutable {
    if (!stalled) {
      stalled = true;
      meanwhile();
    }
    return th::real_fsync(fd);
  };
}

// What one run's save of the fonts came to: 0 in the file with no box, 1
// beside it with one box of `told`, else something else.
int fonts_saved(msg told) {
  if (!save_fonts_file()) return 9;
  if (boxes.empty()) return 0;
  return boxes.size() == 1 && boxes[0].msg == in_user_language(told) ? 1 : 8;
}

// The other run, B: a process forked from this session that, once told to
// `go`, saves the fonts with its own choice `font` for the world-day list,
// stalling in its first sync (it says it is `stalled` there) until told to
// `resume`. It ends with fonts_saved's answer, as a save that went beside
// the file tells of another run's save; 7 when it was never told to go.
struct other_run {
  signal_pipe go, stalled, resume;
  pid_t pid = -1;
  explicit other_run(int font) : pid(fork()) {
    if (pid != 0) {
      go.keep_writing();
      stalled.keep_reading();
      resume.keep_writing();
      return;
    }
    go.keep_reading();
    stalled.keep_writing();
    resume.keep_reading();
    if (!go.wait()) _exit(7);
    th::stand_in = {};
    th::stand_in.flock = th::no_lock_at_all;
    stall_in_first_sync([this] {
      stalled.tell();
      resume.wait();
    });
    pagkosm_font = font;
    boxes.clear();
    _exit(fonts_saved(msg::save_held_elsewhere));
  }
  other_run(const other_run &) = delete;
  other_run &operator=(const other_run &) = delete;
  ~other_run() {
    if (pid > 0) status();
  }
  // Its exit status. The test says nothing more first: a B still waiting
  // for a word goes on without it, or ends.
  int status() {
    for (signal_pipe *p : {&go, &stalled, &resume}) p->let_go();
    const int ended = exit_status_of(pid);
    pid = -1;
    return ended;
  }
};

// The names in the folder that are temporary files or markers of saves.
std::vector<std::string> temporaries(const fs::path &folder) {
  std::vector<std::string> names;
  for (const std::string &n : listing(folder))
    if (n.find(".kalv-tmp-") != std::string::npos) names.push_back(n);
  return names;
}

}   // namespace

// Two runs that no lock keeps apart. A's save stalls in its sync (a
// suspend, an NFS server that hangs) until its marker is older than a
// marker is trusted where no lock tells; B takes it for a killed save's,
// clears it and saves, and stalls in its own sync in turn. When A goes on,
// its marker is not its own any more: it puts nothing in place and keeps its
// version beside the file, with one box. B's version is in the file.
// Then two runs that clear one dead marker together: the later one's claim
// takes the live marker that the earlier one made meanwhile, finds it is
// not the file it judged, and puts it back.
TEST_F(UserFiles, ASaveNeverPutsAnotherRunsFileInPlace) {
  const fs::path fonts = settings / "UserFonts.dat", marker = settings / ".UserFonts.dat.kalv-tmp-SAVING";
  lockless_runs runs;

  // A stalls in its sync past the age rule.
  {
    first_session();
    ASSERT_TRUE(start());   // both runs hold what this session loaded
    other_run b(21);
    stall_in_first_sync([&] {
      th::backdate(marker, 10 * 60);
      b.go.tell();
      b.stalled.wait();
    });
    pagkosm_font = 20;
    boxes.clear();
    const int a = fonts_saved(msg::save_held_elsewhere);
    b.resume.tell();
    EXPECT_EQ(a, 1) << "A: beside the file, with its box: B took its marker";
    EXPECT_EQ(b.status(), 0) << "B: in the file, with no box";
    EXPECT_EQ(world_days_font(fonts), 21);
    const std::vector<std::string> copies = session_copies(settings);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(world_days_font(copies[0]), 20);
    EXPECT_EQ(temporaries(settings), std::vector<std::string>{});
    th::stand_in.fsync = nullptr;
  }

  // A and B both judge a killed save's marker dead; B clears it first and
  // takes the name with its own marker before A claims what stands there.
  {
    first_session();
    ASSERT_TRUE(start());
    write_file(marker, {1});
    th::backdate(marker, an_hour);
    other_run b(21);
    bool claimed = false;
    th::stand_in.renameat2 = [&](int from_folder, const char *from, int to_folder, const char *to, unsigned flags) {
      if (!claimed && std::string(from).ends_with("SAVING")) {
        claimed = true;
        b.go.tell();
        b.stalled.wait();
      }
      return th::real_renameat2(from_folder, from, to_folder, to, flags);
    };
    pagkosm_font = 20;
    boxes.clear();
    runs.waited = 0;
    // B's marker is a live save's, but no lock can tell it from a killed one's.
    const int a = fonts_saved(msg::save_marker_recent);
    b.resume.tell();
    EXPECT_TRUE(claimed);
    EXPECT_EQ(a, 1) << "A: it waited for B's marker, then went beside the file";
    EXPECT_GE(runs.waited, 3000u);
    EXPECT_EQ(b.status(), 0) << "B: its marker was put back, its version in the file";
    EXPECT_EQ(world_days_font(fonts), 21);
    const std::vector<std::string> copies = session_copies(settings);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(world_days_font(copies[0]), 20);
    EXPECT_EQ(temporaries(settings), std::vector<std::string>{});
  }
}

// What may stand at a save marker's name. What is no live save is cleared
// at once and the save goes on in the file, with no box and no wait;
// nothing is made or followed through a link. A live save's marker is
// waited for, then the version goes beside the file with the box that says
// another run was saving it; where no lock can be had, a marker not yet five
// minutes old the same way, but the box and the console say it may be a
// killed save's too. What is not this run's to clear (another owner's file,
// a folder with files in it) is left, and the version goes beside the file
// at once with a box that names it.
TEST_F(UserFiles, WhatStandsAtTheMarkersNameStopsOnlyALiveSave) {
  const fs::path marker = settings / ".UserFonts.dat.kalv-tmp-SAVING", outside = home / "outside";
  enum class outcome { in_file, beside_after_wait, beside_after_wait_unsure, beside_named };
  const struct {
    const char *what;
    std::function<bool()> plant;   // false: not to be made here (not root)
    outcome expected;
    bool no_lock = false;
  } cases[] = {
      {"an unlocked marker, its time an hour ahead",
       [&] {
         write_file(marker, {1});
         th::backdate(marker, -an_hour);
         return true;
       },
       outcome::in_file},
      {"a link to a file of the user's",
       [&] {
         fs::create_symlink(outside, marker);
         return true;
       },
       outcome::in_file},
      {"a link to nothing",
       [&] {
         fs::create_symlink(home / "nothing", marker);
         return true;
       },
       outcome::in_file},
      {"an empty folder",
       [&] {
         fs::create_directory(marker);
         return true;
       },
       outcome::in_file},
      {"a FIFO", [&] { return mkfifo(marker.c_str(), 0600) == 0; }, outcome::in_file},
      {"where no lock can be had, a marker ten minutes old",
       [&] {
         write_file(marker, {1});
         th::backdate(marker, 10 * 60);
         return true;
       },
       outcome::in_file, true},
      {"a live save's marker",
       [&] {
         write_file(marker, {1});
         return true;
       },
       outcome::beside_after_wait},
      {"where no lock can be had, a marker a minute old",
       [&] {
         write_file(marker, {1});
         th::backdate(marker, 60);
         return true;
       },
       outcome::beside_after_wait_unsure, true},
      {"where no lock can be had, a marker whose time is an hour ahead",
       [&] {
         write_file(marker, {1});
         th::backdate(marker, -an_hour);
         return true;
       },
       outcome::beside_after_wait_unsure, true},
      {"a folder with a file in it",
       [&] {
         fs::create_directory(marker);
         write_file(marker / "x", {1});
         return true;
       },
       outcome::beside_named},
      {"another owner's file",
       [&] {
         write_file(marker, {1});
         return chown(marker.c_str(), 65534, 65534) == 0;
       },
       outcome::beside_named},
  };
  const test_clock clock;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const th::system_call_scope calls;
    if (c.no_lock) th::stand_in.flock = th::no_lock_at_all;
    first_session();
    ASSERT_TRUE(start());
    write_file(outside, as_bytes("x"));
    fs::remove_all(marker);
    if (!c.plant()) continue;
    // A live save holds its marker locked.
    const fd_holder live{c.expected == outcome::beside_after_wait && !c.no_lock ? open(marker.c_str(), O_RDONLY) : -1};
    if (live.fd >= 0) {
      ASSERT_EQ(flock(live.fd, LOCK_EX), 0);
    }
    Uint64 waited = 0;
    pauses_pass(waited);
    pagkosm_font = 20;
    boxes.clear();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(save_fonts_file());
    console = testing::internal::GetCapturedStderr();
    bgi_set_test_source({});
    EXPECT_EQ(read_file(outside), as_bytes("x"));
    EXPECT_FALSE(fs::exists(home / "nothing"));
    const std::vector<std::string> copies = session_copies(settings);
    switch (c.expected) {
      case outcome::in_file:
        EXPECT_EQ(world_days_font(settings / "UserFonts.dat"), 20);
        EXPECT_EQ(waited, 0u);
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(copies.empty());
        EXPECT_EQ(temporaries(settings), std::vector<std::string>{});
        break;
      case outcome::beside_after_wait:
      case outcome::beside_after_wait_unsure:
      case outcome::beside_named:
        EXPECT_EQ(world_days_font(settings / "UserFonts.dat"), 43);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(world_days_font(copies[0]), 20);
        EXPECT_TRUE(fs::exists(fs::symlink_status(marker))) << "left as it was";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text2, fs::path(copies[0]).filename().string());
        if (c.expected != outcome::beside_named) {
          const bool unsure = c.expected == outcome::beside_after_wait_unsure;
          EXPECT_GE(waited, 3000u);
          EXPECT_EQ(boxes[0].msg, in_user_language(unsure ? msg::save_marker_recent : msg::save_held_elsewhere));
          EXPECT_EQ(boxes[0].text1, "UserFonts.dat");
          EXPECT_EQ(console.find("killed save") != std::string::npos, unsure) << console;
        } else {
          EXPECT_EQ(waited, 0u) << "nothing to wait for";
          EXPECT_EQ(boxes[0].msg, in_user_language(msg::save_blocked));
          EXPECT_EQ(boxes[0].text1, marker.filename().string());
        }
        EXPECT_EQ(temporaries(settings), std::vector<std::string>{marker.filename().string()});
        break;
    }
    fs::remove_all(marker);
    for (const std::string &copy : copies) fs::remove(copy);
  }
}

// A save's marker is locked from the moment it has its name, on every disk:
// while the save writes, another run that opens the marker cannot take its
// lock. Where the disk has no hard links (FAT) the marker is the save's file
// itself, made at its name and locked a moment later; where NFS made the
// marker's link though its reply was lost (the retry answers EEXIST), the
// save finds the link is its own. Each time the save goes on in the file at
// once, with no box and no wait, and leaves nothing behind.
TEST_F(UserFiles, ASavesMarkerIsLockedFromTheMomentItHasItsName) {
  const fs::path marker = settings / ".UserFonts.dat.kalv-tmp-SAVING";
  using link_call = std::function<int(int, const char *, int, const char *, int)>;
  const struct {
    const char *what;
    link_call linkat;
    size_t names_while_written;   // the marker, and the save's file under a name of its own
  } cases[] = {
      {"a local disk", nullptr, 2},
      {"no hard links (FAT)",
       [](int, const char *, int, const char *, int) {
         errno = EPERM;
         return -1;
       },
       1},
      {"the link's reply lost (NFS)",
       [](int from_folder, const char *from, int to_folder, const char *to, int flags) {
         if (th::real_linkat(from_folder, from, to_folder, to, flags) == 0) errno = EEXIST;
         return -1;
       },
       2},
  };
  const test_clock clock;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    first_session();
    ASSERT_TRUE(start());
    const th::system_call_scope calls;
    th::stand_in.linkat = c.linkat;
    std::vector<std::string> while_written;
    bool locked = false;
    th::stand_in.fsync = [&](int fd) {
      if (th::on_temporary(fd) && while_written.empty()) {
        while_written = temporaries(settings);
        const fd_holder other{open(marker.c_str(), O_RDONLY)};
        locked = other.fd >= 0 && flock(other.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
      }
      return th::real_fsync(fd);
    };
    Uint64 waited = 0;
    pauses_pass(waited);
    pagkosm_font = 20;
    boxes.clear();
    EXPECT_TRUE(save_fonts_file());
    bgi_set_test_source({});
    EXPECT_TRUE(locked) << "another open of the marker took its lock while the save wrote";
    EXPECT_EQ(while_written.size(), c.names_while_written);
    EXPECT_EQ(std::count(while_written.begin(), while_written.end(), marker.filename().string()), 1);
    EXPECT_EQ(world_days_font(settings / "UserFonts.dat"), 20);
    EXPECT_EQ(waited, 0u);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(session_copies(settings).empty());
    EXPECT_EQ(temporaries(settings), std::vector<std::string>{});
  }
}

// NFS may lose the reply to a change the server made; the client retries,
// and the retry fails as the change has been made. A rename of the written
// file over the user file then answers ENOENT: the save finds that the user
// file is its own, and tells of no failure. The unlink of a dead marker
// that the save claimed answers ENOENT: nothing stands at the marker's name
// any more, and the save goes on in the file rather than naming what is
// gone as in its way.
TEST_F(UserFiles, AChangeWhoseReplyNfsLostIsFoundMade) {
  const fs::path marker = settings / ".UserFonts.dat.kalv-tmp-SAVING";
  for (bool lost_unlink : {false, true}) {
    SCOPED_TRACE(lost_unlink ? "the unlink of a claimed marker" : "the rename over the user file");
    first_session();
    ASSERT_TRUE(start());
    const th::system_call_scope calls;
    std::string claim;   // the name a dead marker was claimed under
    bool lost = false;
    if (lost_unlink) {
      write_file(marker, {1});   // a killed save's: no save holds it locked
      th::stand_in.renameat2 = [&](int from_folder, const char *from, int to_folder, const char *to, unsigned flags) {
        if (claim.empty() && std::string(from).ends_with("SAVING")) claim = to;
        return th::real_renameat2(from_folder, from, to_folder, to, flags);
      };
      th::stand_in.unlinkat = [&](int folder, const char *name, int flags) {
        if (th::real_unlinkat(folder, name, flags) != 0) return -1;
        if (lost || name != claim) return 0;
        lost = true;
        errno = ENOENT;
        return -1;
      };
    } else {
      th::stand_in.renameat = [&](int from_folder, const char *from, int to_folder, const char *to) {
        if (th::real_renameat(from_folder, from, to_folder, to) != 0) return -1;
        if (lost || std::string(to) != "UserFonts.dat") return 0;
        lost = true;
        errno = ENOENT;
        return -1;
      };
    }
    pagkosm_font = 20;
    boxes.clear();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(save_fonts_file());
    console = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(lost) << "the reply was lost";
    EXPECT_EQ(world_days_font(settings / "UserFonts.dat"), 20);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(console, "");
    EXPECT_TRUE(session_copies(settings).empty());
    EXPECT_EQ(temporaries(settings), std::vector<std::string>{});
  }
}

// A rename answered ENOENT is found made only where the file at the name is
// the save's own. Here it is another run's: its save put its file there
// after this save's rename was made and the reply to it lost. That run's
// file stays, and the session's version goes beside it, as beside any file
// another run wrote, with the box that says so: at exit too, which has no
// next save.
TEST_F(UserFiles, ARenameAnsweredEnoentWithAnotherRunsFileInPlaceKeepsBoth) {
  bytes fonts = default_fonts;
  fonts[20] = 20;
  const struct {
    const char *name;
    bytes other;   // what the other run's save put in place
    std::function<void()> change;
    bytes saved;
  } cases[] = {
      {"draftnotes.dat",
       {50, 51, 255},
       [] {
         notes_str[0] = 41;
         notes_str[1] = 255;
       },
       {41, 255}},
      {"UserToDo.dat", cat({le16(1), reminder(0, 0, 1, 2, 2020, 50, 1)}),
       [] {
         ar_per = 1;
         memcpy(&pers[0], reminder(0, 0, 9, 5, 2024, 60, 3).data(), 150);
       },
       cat({le16(1), reminder(0, 0, 9, 5, 2024, 60, 3)})},
      {"UserFonts.dat", cat({le32(1), le32(2), le32(3), le32(4), le32(5), le32(6), le32(7), le32(8)}),
       [] { pagkosm_font = 20; }, fonts},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = settings / c.name;
    first_session();
    ASSERT_TRUE(start());
    c.change();
    boxes.clear();
    {
      const th::system_call_scope calls;
      int lost = 0;
      th::another_file_right_after_rename(c.name, std::string(c.other.begin(), c.other.end()), 1, lost);
      finish();
      EXPECT_EQ(lost, 1) << "the reply was lost";
    }
    EXPECT_EQ(read_file(file), c.other);
    const std::vector<std::string> copies = session_copies(settings);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(read_file(copies[0]), c.saved);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].msg, in_user_language(msg::changed_elsewhere));
    EXPECT_EQ(boxes[0].text1, c.name);
    EXPECT_EQ(boxes[0].text2, fs::path(copies[0]).filename().string());
    EXPECT_EQ(temporaries(settings), std::vector<std::string>{});
  }
}

// A file that start-up writes (a first start's, one migrated from the home
// folder) whose rename NFS made though its reply was lost, with another
// run's file put at the name right after it: that file stays, the console
// says so, and nothing is told as a failure of the disk. The session takes
// the file for one another run changed: an exit that changed nothing writes
// nothing, and its changes go beside the file, with the box that says so.
// The notes area's choice has nothing beside: the exit does not write it.
TEST_F(UserFiles, AStartUpWriteThatAnotherRunsFileFollowedLeavesThatFile) {
  const bytes record = reminder(0, 0, 9, 5, 2024, 60, 3), their_record = reminder(0, 0, 1, 2, 2020, 50, 1);
  const auto add_reminder = [&] { memcpy(&pers[ar_per++], record.data(), 150); };
  const auto new_notes = [] {
    notes_str[0] = 41;
    notes_str[1] = 255;
  };
  const auto font_choices = [] {
    return cat({le32(notes_font), le32(eortes_font), le32(names_font), le32(ponom_font), le32(eortologio_font),
                le32(pagkosm_font), le32(personal_font), le32(mobeort_font)});
  };
  const struct {
    const char *what, *name;
    bytes old_file;   // in the home folder, to migrate
    bytes other;   // what the other run's save put in place
    std::function<void()> change;
    std::function<bytes()> saved;   // what then goes beside the file
  } cases[] = {
      {"the first start's notes",
       "draftnotes.dat",
       {},
       {50, 51, 255},
       new_notes,
       [] {
         return bytes{41, 255};
       }},
      {"notes migrated",
       "draftnotes.dat",
       {44, 45, 255},
       {50, 51, 255},
       new_notes,
       [] {
         return bytes{41, 255};
       }},
      {"the first start's reminders", "UserToDo.dat", {}, cat({le16(1), their_record}), add_reminder, pers_bytes},
      {"reminders migrated", "UserToDo.dat", cat({le16(1), reminder(0, 0, 3, 4, 2022, 55, 0, 148)}),
       cat({le16(1), their_record}), add_reminder, pers_bytes},
      {"the first start's font choices",
       "UserFonts.dat",
       {},
       cat({le32(1), le32(2), le32(3), le32(4), le32(5), le32(6), le32(7), le32(8)}),
       [] { pagkosm_font = 20; },
       font_choices},
      {"the first start's notes area", "NotesBox.dat", {}, le32(0), [] {}, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = settings / c.name, old = home / c.name;
    fs::remove_all(settings);
    fs::remove(home / "draftnotes.dat");
    fs::remove(home / "UserToDo.dat");
    if (!c.old_file.empty()) write_file(old, c.old_file);
    boxes.clear();
    {
      const th::system_call_scope calls;
      int replaced = 0;
      th::another_file_right_after_rename(c.name, std::string(c.other.begin(), c.other.end()), 1, replaced);
      ASSERT_TRUE(start());
      EXPECT_EQ(replaced, 1);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(console.find(file.string() + ": written by another run right after this one wrote it, left as it is"),
              std::string::npos)
        << console;
    EXPECT_EQ(console.find("δίσκου"), std::string::npos) << "no disk to check: " << console;
    EXPECT_EQ(read_file(file), c.other);
    if (!c.old_file.empty()) {
      EXPECT_EQ(read_file(old), c.old_file) << "only ever read";
    }

    finish();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(session_copies(settings).empty()) << "nothing changed, nothing beside";
    c.change();
    finish();
    EXPECT_EQ(read_file(file), c.other);
    const std::vector<std::string> copies = session_copies(settings);
    if (!c.saved) {
      EXPECT_TRUE(copies.empty());
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(read_file(copies[0]), c.saved());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].msg, in_user_language(msg::changed_elsewhere));
    EXPECT_EQ(boxes[0].text1, c.name);
    EXPECT_EQ(boxes[0].text2, fs::path(copies[0]).filename().string());
  }
}

// A save that went beside the file because another run's save held the
// marker does not give the file up: the next save of it, once the marker
// is gone, writes the file. Where no lock can be had, a killed save's
// marker is cleared once this run has seen it unchanged for five minutes,
// though its time is ahead of the clock; until then the box says it may be
// either. The user is told once while the version keeps going beside the
// file, and again once a save has reached the file since. The notes area's
// switch does not wait for the marker (the window would freeze): the
// choice is kept and written at exit.
TEST_F(UserFiles, ASaveThatFoundTheMarkerHeldLeavesTheFileToTheNextSave) {
  const fs::path todo = settings / "UserToDo.dat", marker = settings / ".UserToDo.dat.kalv-tmp-SAVING";
  lockless_runs runs;
  first_session();
  ASSERT_TRUE(start());
  write_file(marker, {1});   // a save killed a moment ago, on a clock ahead of this one
  th::backdate(marker, -60);

  ar_per = 1;
  memcpy(&pers[0], reminder(0, 0, 9, 5, 2024, 60, 3).data(), 150);
  EXPECT_TRUE(save_reminders_file());
  EXPECT_EQ(read_file(todo), cat({le16(0)}));
  ASSERT_EQ(session_copies(settings).size(), 1u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].msg, in_user_language(msg::save_marker_recent)) << "no lock tells a live save from a killed one";

  // Four minutes on, the marker is still trusted; a minute more and it is not.
  bgi_advance_test_clock(4 * 60 * 1000);
  ar_per = 2;
  memcpy(&pers[1], reminder(0, 0, 10, 5, 2024, 61, 3).data(), 150);
  EXPECT_TRUE(save_reminders_file());
  EXPECT_EQ(read_file(todo), cat({le16(0)}));
  EXPECT_EQ(boxes.size(), 1u) << "no save reached the file since the box: not told again";
  bgi_advance_test_clock(60 * 1000);
  ar_per = 3;
  memcpy(&pers[2], reminder(0, 0, 11, 5, 2024, 62, 3).data(), 150);
  EXPECT_TRUE(save_reminders_file());
  const bytes three = cat({le16(3), reminder(0, 0, 9, 5, 2024, 60, 3), reminder(0, 0, 10, 5, 2024, 61, 3),
                           reminder(0, 0, 11, 5, 2024, 62, 3)});
  EXPECT_EQ(read_file(todo), three);
  EXPECT_FALSE(fs::exists(marker));

  // Held again, after a save reached the file: told again. Then gone: the
  // next save writes the file.
  write_file(marker, {1});
  ar_per = 2;
  EXPECT_TRUE(save_reminders_file());
  EXPECT_EQ(read_file(todo), three);
  ASSERT_EQ(boxes.size(), 2u) << "the file lacks this change: the user is told again";
  EXPECT_EQ(boxes[1].msg, in_user_language(msg::save_marker_recent));
  EXPECT_EQ(boxes[1].text2, fs::path(session_copies(settings).at(0)).filename().string());
  fs::remove(marker);
  ar_per = 1;
  EXPECT_TRUE(save_reminders_file());
  EXPECT_EQ(read_file(todo), cat({le16(1), reminder(0, 0, 9, 5, 2024, 60, 3)}));
  EXPECT_EQ(boxes.size(), 2u);

  // The notes area switched while NotesBox.dat's marker is held.
  const fs::path notes_box = settings / "NotesBox.dat", box_marker = settings / ".NotesBox.dat.kalv-tmp-SAVING";
  write_file(box_marker, {1});
  runs.waited = 0;
  inpbox = 0;
  EXPECT_TRUE(save_notes_box_file());
  EXPECT_EQ(runs.waited, 0u) << "the window does not wait";
  EXPECT_EQ(read_file(notes_box), le32(1));
  fs::remove(box_marker);
  finish();
  EXPECT_EQ(read_file(notes_box), le32(0));
  EXPECT_EQ(boxes.size(), 2u);
  inpbox = 1;
}

namespace {

// Another run's save of a user file under way: its marker made and locked
// (the descriptor, to close when that save ends).
int another_runs_save(const fs::path &settings, const char *name) {
  const fs::path marker = settings / ("." + std::string(name) + ".kalv-tmp-SAVING");
  write_file(marker, {1});
  const int fd = open(marker.c_str(), O_RDONLY);
  if (fd >= 0 && flock(fd, LOCK_EX) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A quit asked of the program (the window closed, a SIGTERM), taken as the
// main window's loop takes it; cleared with the holder, as start-up clears
// it once the quit has done its work, before the exit step.
struct quit_asked {
  quit_asked() {
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    while (bgi_pollevent(nullptr)) {   // the quit, and whatever was queued before it
    }
  }
  ~quit_asked() {
    bgi_clear_quit_request();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  quit_asked(const quit_asked &) = delete;
  quit_asked &operator=(const quit_asked &) = delete;
};

size_t times_in(const std::string &text, const std::string &part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
  return n;
}

}   // namespace

// Markers that live saves hold on all three files and on NotesBox.dat,
// whose switch the user made meanwhile: the exit step waits for them once,
// not once for each file; each file's version goes beside it, and the
// notes area's choice, which has no version beside, is told among the
// exit's boxes.
TEST_F(UserFiles, TheSavesOfOneExitShareOneWait) {
  const test_clock clock;
  first_session();
  ASSERT_TRUE(start());
  std::vector<int> held;
  for (const char *name : {"draftnotes.dat", "UserToDo.dat", "UserFonts.dat", "NotesBox.dat"}) {
    held.push_back(another_runs_save(settings, name));
    ASSERT_GE(held.back(), 0);
  }
  inpbox = 0;
  EXPECT_TRUE(save_notes_box_file());
  notes_str[0] = 40;
  notes_str[1] = 255;
  ar_per = 1;
  memcpy(&pers[0], reminder(0, 0, 9, 5, 2024, 60, 3).data(), 150);
  pagkosm_font = 20;
  Uint64 waited = 0;
  pauses_pass(waited);
  finish();
  inpbox = 1;
  EXPECT_GE(waited, 3000u);
  EXPECT_LT(waited, 3100u);
  for (int fd : held) close(fd);
  EXPECT_EQ(session_copies(settings).size(), 3u);
  EXPECT_EQ(read_file(settings / "NotesBox.dat"), le32(1));
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[3].msg, in_user_language(msg::notes_area_unsaved));
  EXPECT_EQ(boxes[3].text1, "NotesBox.dat");
}

// The notes editor, open as the program quits, saves the notes as the quit
// closes it while another run's saves hold the markers of the notes and of
// the fonts; the exit step follows. The saves of the quit share one wait,
// which the editor's save starts: the exit step's save of the fonts waits
// no more, and the notes are not waited for, nor tried, again. The console
// says once that another run held the notes; both boxes come at exit.
TEST_F(UserFiles, TheSavesOfOneQuitShareOneWait) {
  const test_clock clock;
  first_session();
  ASSERT_TRUE(start());
  const int notes_held = another_runs_save(settings, "draftnotes.dat"),
            fonts_held = another_runs_save(settings, "UserFonts.dat");
  notes_str[0] = 40;
  notes_str[1] = 255;
  pagkosm_font = 20;
  Uint64 waited = 0;
  pauses_pass(waited);
  std::string said;
  {
    const quit_asked quit;
    ASSERT_TRUE(bgi_quit_requested());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(save_notes_file());
    said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(boxes.empty()) << "no box while the quit is under way";
  }
  EXPECT_GE(waited, 3000u) << "the editor's save waited";
  finish();
  said += console;
  close(notes_held);
  close(fonts_held);
  EXPECT_GE(waited, 3000u);
  EXPECT_LT(waited, 3100u) << "one wait for the whole quit";
  EXPECT_EQ(times_in(said, "draftnotes.dat: another run was saving it"), 1u) << said;
  EXPECT_EQ(session_copies(settings).size(), 2u);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text1, "draftnotes.dat");
  EXPECT_EQ(boxes[1].text1, "UserFonts.dat");
  for (const box_call &b : boxes) EXPECT_EQ(b.msg, in_user_language(msg::save_held_elsewhere));
}

// A save made while the program quits (the notes editor closing as the
// window closes or a SIGTERM ends the run) finds that another run saved the
// notes meanwhile. Its box would close as it opened: it is shown by the
// exit step instead, once, which says nothing more of the same copy.
TEST_F(UserFiles, AVersionKeptBesideAsTheProgramQuitsIsToldAtExit) {
  const fs::path notes = settings / "draftnotes.dat";
  first_session();
  ASSERT_TRUE(start());
  write_file(notes, {50, 51, 255});   // the other run's notes
  {
    const quit_asked quit;
    ASSERT_TRUE(bgi_quit_requested());
    notes_str[0] = 40;
    notes_str[1] = 255;
    EXPECT_TRUE(save_notes_file());
    EXPECT_TRUE(boxes.empty()) << "no box while the quit is under way";
  }
  finish();
  const std::vector<std::string> copies = session_copies(settings);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(read_file(copies[0]), (bytes{40, 255}));
  EXPECT_EQ(read_file(notes), (bytes{50, 51, 255}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].msg, in_user_language(msg::changed_elsewhere));
  EXPECT_EQ(boxes[0].text1, "draftnotes.dat");
  EXPECT_EQ(boxes[0].text2, fs::path(copies[0]).filename().string());
}

// The notes editor, open as the program quits, saves the notes as the quit
// closes it, and the disk fails that save; the exit step tries the file
// again. When that fails too, the failure is told once, by one box at exit;
// when the disk lets it through, the file holds the notes and no box tells
// of the failure before. The notes file is a link to a small disk of the
// test's own, which can be filled.
TEST_F(UserFiles, ANotesSaveThatFailsAsTheProgramQuitsIsToldOnce) {
  th::small_disk disk;
  bytes typed(300, 5);
  typed.push_back(255);
  // The small disk full until it goes (without a mount of its own, a full
  // disk is the file-size limit of the write's stop).
  struct full_disk {
    th::small_disk &disk;
    explicit full_disk(th::small_disk &d) : disk(d) { disk.fill(); }
    ~full_disk() { fs::remove(disk.dir / "filler"); }
  };
  struct failure_case {
    std::string what;
    std::function<std::shared_ptr<void>()> fail;   // the failure, until what it returns goes
  };
  std::vector<failure_case> cases;
  for (const th::write_stop &stop : th::every_stop(typed.size()))
    if (!stop.killed) cases.push_back({stop.what, [&, stop] { return th::stop_at(stop.step, false, typed.size()); }});
  if (disk.mounted) cases.push_back({"a full disk", [&] { return std::make_shared<full_disk>(disk); }});
  cases.push_back({"too many open files", [] {
                     auto calls = std::make_shared<th::system_call_scope>();
                     th::stand_in.openat = [](int folder, const char *name, int flags, mode_t mode) {
                       if ((flags & O_ACCMODE) != O_RDONLY && !(flags & O_CREAT) &&
                           std::string(name).ends_with("notes.dat")) {
                         errno = EMFILE;
                         return -1;
                       }
                       return th::real_openat(folder, name, flags, mode);
                     };
                     return calls;
                   }});
  const fs::path notes = settings / "draftnotes.dat", target = disk.dir / "notes.dat";
  for (const failure_case &c : cases)
    for (bool fails_at_exit : {true, false}) {
      SCOPED_TRACE(c.what + (fails_at_exit ? ", at exit too" : ", and not at exit"));
      first_session();
      const bytes before = read_file(notes);
      write_file(target, before);
      fs::remove(notes);
      fs::create_symlink(target, notes);
      ASSERT_TRUE(start());
      std::copy(typed.begin(), typed.end(), notes_str);
      boxes.clear();
      {
        std::shared_ptr<void> failing = c.fail();
        {
          const quit_asked quit;
          EXPECT_FALSE(save_notes_file());
        }
        EXPECT_TRUE(boxes.empty()) << "no box while the quit is under way";
        if (!fails_at_exit) failing.reset();
        finish();
      }
      if (fails_at_exit) {
        EXPECT_EQ(read_file(target), before);
        ASSERT_EQ(boxes.size(), 1u) << "told once";
        EXPECT_EQ(boxes[0].msg, in_user_language(msg::file_failed));
        EXPECT_EQ(boxes[0].text1, notes.string());
        EXPECT_EQ(boxes[0].text2, "Προτείνεται ο έλεγχος του δίσκου !!");
      } else {
        EXPECT_EQ(read_file(target), typed);
        EXPECT_TRUE(boxes.empty()) << "the notes are on disk: no failure to tell";
      }
      EXPECT_EQ(temporaries(disk.dir), std::vector<std::string>{});
    }
}

// Each try of a quit that fails tells its own failure: the box shown at exit
// is the last try's, with that try's advice, not the first's. Here the
// fonts' save as the quit closes a window finds no temporary file can be
// made, and the exit step's fails in its sync, or the other way round.
TEST_F(UserFiles, AFileThatFailsTwiceInAQuitIsToldByItsLastTry) {
  const struct {
    th::write_step in_quit, at_exit;
    const char *advice;   // the box's: the exit step's failure
  } cases[] = {
      {th::write_step::open, th::write_step::sync, "Προτείνεται o έλεγχος του δίσκου!"},   // a Latin o
      {th::write_step::sync, th::write_step::open, "Προτείνεται ο έλεγχος του δίσκου!"},
  };
  const fs::path fonts = settings / "UserFonts.dat";
  for (const auto &c : cases) {
    SCOPED_TRACE(c.advice);
    first_session();
    ASSERT_TRUE(start());
    pagkosm_font = 20;
    boxes.clear();
    {
      const std::shared_ptr<void> failing = th::stop_at(c.in_quit, false, 0);
      const quit_asked quit;
      EXPECT_FALSE(save_fonts_file());
    }
    EXPECT_TRUE(boxes.empty()) << "no box while the quit is under way";
    {
      const std::shared_ptr<void> failing = th::stop_at(c.at_exit, false, 0);
      finish();
    }
    EXPECT_EQ(read_file(fonts), default_fonts);
    ASSERT_EQ(boxes.size(), 1u) << "told once";
    EXPECT_EQ(boxes[0].msg, in_user_language(msg::file_failed));
    EXPECT_EQ(boxes[0].text1, fonts.string());
    EXPECT_EQ(boxes[0].text2, c.advice);
    EXPECT_EQ(temporaries(settings), std::vector<std::string>{});
  }
}

// A read-only disk is no read-only file: no marker, temporary file or copy
// can be made on it, so nothing can be kept beside a changed file, and each
// save fails with the box of a file that could not be written and the
// disk's advice, the notes area's switch too; nothing is called read-only.
// The box names the file, not a copy that could not be made, and a killed
// save's marker on the disk changes nothing. (The files are links to the
// disk.)
TEST_F(UserFiles, AFileThatCannotBeSavedOnAReadOnlyDiskIsNamed) {
  th::small_disk disk;
  const struct {
    const char *name, *target;
    bytes content;
  } files[] = {
      {"draftnotes.dat", "notes.dat", {255, 255}},
      {"UserToDo.dat", "todo.dat", le16(0)},
      {"UserFonts.dat", "fonts.dat", default_fonts},
      {"NotesBox.dat", "box.dat", le32(1)},
  };
  fs::create_directories(settings);
  for (const auto &f : files) {
    write_file(disk.dir / f.target, f.content);
    fs::create_symlink(disk.dir / f.target, settings / f.name);
  }
  ASSERT_TRUE(start());
  write_file(disk.dir / ".fonts.dat.kalv-tmp-SAVING", {1});
  if (!disk.read_only()) GTEST_SKIP() << "no read-only disk can be made here";
  notes_str[0] = 41;
  notes_str[1] = 255;
  ar_per = 1;
  memcpy(&pers[0], reminder(0, 0, 9, 5, 2024, 60, 3).data(), 150);
  pagkosm_font = 20;
  inpbox = 0;
  boxes.clear();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(save_notes_box_file());
  EXPECT_FALSE(save_fonts_file());
  std::string said = testing::internal::GetCapturedStderr();
  inpbox = 1;
  finish();
  said += console;
  const std::vector<std::pair<std::string, std::string>> told = {
      {"NotesBox.dat", "Προτείνεται ο έλεγχος του δίσκου!"},
      {"UserFonts.dat", "Προτείνεται ο έλεγχος του δίσκου!"},
      {"draftnotes.dat", "Προτείνεται ο έλεγχος του δίσκου !!"},
      {"UserToDo.dat", "Προτείνεται ο έλεγχος του δίσκου !!"},
      {"UserFonts.dat", "Προτείνεται ο έλεγχος του δίσκου!"},
  };
  ASSERT_EQ(boxes.size(), told.size());
  for (size_t i = 0; i < told.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(boxes[i].msg, in_user_language(msg::file_failed));
    EXPECT_EQ(boxes[i].text1, (settings / told[i].first).string());
    EXPECT_EQ(boxes[i].text2, told[i].second);
  }
  EXPECT_EQ(said.find("read-only"), std::string::npos) << said;
  for (const auto &f : files) EXPECT_EQ(read_file(disk.dir / f.target), f.content) << f.name;
  EXPECT_TRUE(session_copies(disk.dir).empty());
}

namespace {

// openat as the kernel answers a user who is not root (the tests may run as
// root, whom a file's mode does not stop): a file without its owner's write
// permission does not open for writing.
int as_an_ordinary_user(int folder, const char *name, int flags, mode_t mode) {
  struct stat st;
  if ((flags & O_ACCMODE) != O_RDONLY && fstatat(folder, name, &st, 0) == 0 && !(st.st_mode & S_IWUSR)) {
    errno = EACCES;
    return -1;
  }
  return th::real_openat(folder, name, flags, mode);
}

constexpr fs::perms read_only_perms = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

}   // namespace

// A file the user made read-only is not replaced: it keeps its bytes and
// its mode. The session's version goes beside it, as beside a file another
// run wrote, and the box says that the file is read-only: at exit too, which
// has no next save. The next save tries the file again, and writes it once
// it may. The notes area's choice has no copy: its box says that its file
// is read-only. A document (a report, a picture, the notes saved as a
// document) is left the same way, and its caller says that it could not be
// written.
TEST_F(UserFiles, AReadOnlyFileIsNotReplaced) {
  bytes fonts = default_fonts;
  fonts[20] = 20;
  const struct {
    const char *name;
    std::function<void()> change;
    bytes saved;
    bool (*save)();
  } cases[] = {
      {"draftnotes.dat",
       [] {
         notes_str[0] = 41;
         notes_str[1] = 255;
       },
       {41, 255},
       save_notes_file},
      {"UserToDo.dat",
       [] {
         ar_per = 1;
         memcpy(&pers[0], reminder(0, 0, 9, 5, 2024, 60, 3).data(), 150);
       },
       cat({le16(1), reminder(0, 0, 9, 5, 2024, 60, 3)}), save_reminders_file},
      {"UserFonts.dat", [] { pagkosm_font = 20; }, fonts, save_fonts_file},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = settings / c.name;
    first_session();
    const bytes before = read_file(file);
    ASSERT_TRUE(start());
    fs::permissions(file, read_only_perms);
    c.change();
    boxes.clear();
    {
      const th::system_call_scope calls;
      th::stand_in.openat = as_an_ordinary_user;
      finish();
      EXPECT_NE(console.find(file.string() + ": read-only, left as it is"), std::string::npos) << console;
      EXPECT_TRUE(c.save()) << "on disk, beside the file";
    }
    EXPECT_EQ(read_file(file), before);
    EXPECT_EQ(mode_of(file), 0444u);
    const std::vector<std::string> copies = session_copies(settings);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(read_file(copies[0]), c.saved);
    EXPECT_EQ(mode_of(copies[0]), 0644u) << "as private as the file, and the user's to write";
    ASSERT_EQ(boxes.size(), 1u) << "told once";
    EXPECT_EQ(boxes[0].msg, in_user_language(msg::file_read_only));
    EXPECT_EQ(boxes[0].text1, c.name);
    EXPECT_EQ(boxes[0].text2, fs::path(copies[0]).filename().string());
    EXPECT_EQ(temporaries(settings), std::vector<std::string>{});

    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(c.save());
    EXPECT_EQ(read_file(file), c.saved);
    EXPECT_EQ(boxes.size(), 1u);
  }

  const fs::path notes_box = settings / "NotesBox.dat";
  first_session();
  ASSERT_TRUE(start());
  fs::permissions(notes_box, read_only_perms);
  inpbox = 0;
  boxes.clear();
  {
    const th::system_call_scope calls;
    th::stand_in.openat = as_an_ordinary_user;
    EXPECT_FALSE(save_notes_box_file());
    finish();
  }
  inpbox = 1;
  EXPECT_EQ(read_file(notes_box), le32(1));
  EXPECT_EQ(mode_of(notes_box), 0444u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].msg, in_user_language(msg::notes_area_read_only));
  EXPECT_EQ(boxes[0].text1, "NotesBox.dat");

  const fs::path report = home / "Φεβ.2024.txt";
  write_file(report, as_bytes("the older report"));
  fs::permissions(report, read_only_perms);
  const th::system_call_scope calls;
  th::stand_in.openat = as_an_ordinary_user;
  EXPECT_EQ(write_file_whole(report.string(), "a new one", 9, write_place::document), write_read_only);
  EXPECT_EQ(read_file(report), as_bytes("the older report"));
  EXPECT_EQ(mode_of(report), 0444u);
  EXPECT_EQ(temporaries(home), std::vector<std::string>{});
}

// A file's mode, and whether it opens for writing, are taken when its save
// goes ahead, not before the save waits for another run's save of it: what
// the user made of it meanwhile holds, where the rename would undo it.
TEST_F(UserFiles, AModeChangedWhileTheSaveWaitsIsKept) {
  const fs::path fonts = settings / "UserFonts.dat", marker = settings / ".UserFonts.dat.kalv-tmp-SAVING";
  const test_clock clock;
  const struct {
    const char *what;
    fs::perms perms;
    mode_t mode;
    bool written;
  } cases[] = {
      {"made read-only", read_only_perms, 0444, false},
      {"made readable by the group", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, 0640,
       true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    first_session();
    ASSERT_TRUE(start());
    int other_save = another_runs_save(settings, "UserFonts.dat");
    ASSERT_GE(other_save, 0);
    {
      const th::system_call_scope calls;
      th::stand_in.openat = as_an_ordinary_user;
      // While the save waits, the user changes the file's mode, and the
      // other run's save ends, leaving the file as it was.
      const int pauses = save_fonts_waiting([&] {
        fs::permissions(fonts, c.perms);
        close(other_save);
        fs::remove(marker);
      });
      EXPECT_GE(pauses, 1) << "the save waited";
    }
    EXPECT_EQ(mode_of(fonts), c.mode);
    const std::vector<std::string> copies = session_copies(settings);
    if (c.written) {
      EXPECT_EQ(world_days_font(fonts), 20);
      EXPECT_TRUE(copies.empty());
      EXPECT_TRUE(boxes.empty());
    } else {
      EXPECT_EQ(read_file(fonts), default_fonts);
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(world_days_font(copies[0]), 20);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].msg, in_user_language(msg::file_read_only));
    }
    fs::permissions(fonts, fs::perms::owner_read | fs::perms::owner_write);
  }
}

// An open for writing refused for another reason than the file's
// permissions (too many open files) says nothing of the file: the save
// fails as on a full disk, with the box of a file that does not open, and
// the session keeps its version for the next save. Nothing is called
// read-only, and nothing goes beside the file.
TEST_F(UserFiles, AnOpenRefusedForAnotherReasonIsNoReadOnlyFile) {
  const fs::path fonts = settings / "UserFonts.dat";
  first_session();
  ASSERT_TRUE(start());
  pagkosm_font = 20;
  boxes.clear();
  {
    const th::system_call_scope calls;
    th::stand_in.openat = [](int folder, const char *name, int flags, mode_t mode) {
      if ((flags & O_ACCMODE) != O_RDONLY && !(flags & O_CREAT) && std::string(name).ends_with("UserFonts.dat")) {
        errno = EMFILE;
        return -1;
      }
      return th::real_openat(folder, name, flags, mode);
    };
    EXPECT_EQ(write_file_whole(fonts.string(), "x", 1), write_not_opened);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(save_fonts_file());
    console = testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(read_file(fonts), default_fonts);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].msg, in_user_language(msg::file_failed));
  EXPECT_EQ(boxes[0].text1, fonts.string());
  EXPECT_EQ(boxes[0].text2, "Προτείνεται ο έλεγχος του δίσκου!");
  EXPECT_EQ(console.find("read-only"), std::string::npos) << console;
  EXPECT_TRUE(session_copies(settings).empty());
  EXPECT_EQ(temporaries(settings), std::vector<std::string>{});

  EXPECT_TRUE(save_fonts_file());
  EXPECT_EQ(world_days_font(fonts), 20);
}

// The notes area's choice that its switch could not write (its marker was
// held) and that the exit step cannot write either is told once, and for
// what it is: a marker held to the end of the wait (a live save's; where no
// lock can be had, one not five minutes old) by the box that says another
// run was saving the file or a killed save left its marker; what stands at
// the marker's name and is not this run's to clear by a box that names it
// to be removed; a file made read-only by the box that says so; a failure
// of the disk by the disk's box alone. Another run's file that its save put
// in place right after this save's rename, whose reply NFS lost, holds the
// later choice: it stays, at the switch (told at once, and not written over
// at exit) as at exit, with the box that says another run saved its choice.
TEST_F(UserFiles, AnUnwrittenNotesAreaChoiceIsToldForWhatKeptIt) {
  const test_clock clock;
  const fs::path notes_box = settings / "NotesBox.dat", marker = settings / ".NotesBox.dat.kalv-tmp-SAVING";
  int live = -1;   // a live save's marker, held through the switch
  const auto live_save = [&] { live = another_runs_save(settings, "NotesBox.dat"); };
  const auto save_ends = [&] {
    close(live);
    live = -1;
    fs::remove(marker);
  };
  // The next rename over NotesBox.dat is made, but NFS lost its reply, and
  // another run's save puts its choice, the notes area shown, in place
  // before the retry, which answers ENOENT.
  int lost = 0;
  const auto another_run_right_after = [&] {
    const bytes shown = le32(1);
    th::another_file_right_after_rename("NotesBox.dat", std::string(shown.begin(), shown.end()), 1, lost);
  };
  const struct {
    const char *what;
    std::function<void()> at_switch, at_exit;   // what the switch meets, then the exit step
    msg told;
    std::string text1, text2;
    bool no_lock = false;
    bool told_at_switch = false;   // else the choice is kept for the exit step, which tells
  } cases[] = {
      {"a live save's marker", live_save, [] {}, msg::notes_area_unsaved, "NotesBox.dat", ""},
      {"where no lock can be had, a marker a minute old",
       [&] {
         write_file(marker, {1});
         th::backdate(marker, 60);
       },
       [] {}, msg::notes_area_unsaved, "NotesBox.dat", "", true},
      {"a folder with a file in it at the marker's name",
       [&] {
         fs::create_directory(marker);
         write_file(marker / "x", {1});
       },
       [] {}, msg::notes_area_blocked, marker.filename().string(), ""},
      {"the file made read-only", live_save,
       [&] {
         save_ends();
         fs::permissions(notes_box, read_only_perms);
         th::stand_in.openat = as_an_ordinary_user;
       },
       msg::notes_area_read_only, "NotesBox.dat", ""},
      {"its rename failing", live_save,
       [&] {
         save_ends();
         th::stand_in.renameat = [](int from_folder, const char *from, int to_folder, const char *to) {
           return th::names_temporary(from) ? th::stopped_call(false)
                                            : th::real_renameat(from_folder, from, to_folder, to);
         };
       },
       msg::file_failed, notes_box.string(), "Προτείνεται ο έλεγχος του δίσκου!"},
      {"another run's file in place right after the switch's rename", another_run_right_after, [] {},
       msg::notes_area_changed_elsewhere, "NotesBox.dat", "", false, true},
      {"another run's file in place right after the exit's rename", live_save,
       [&] {
         save_ends();
         another_run_right_after();
       },
       msg::notes_area_changed_elsewhere, "NotesBox.dat", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    first_session();
    ASSERT_TRUE(start());
    {
      const th::system_call_scope calls;
      if (c.no_lock) th::stand_in.flock = th::no_lock_at_all;
      Uint64 waited = 0;
      pauses_pass(waited);
      c.at_switch();
      inpbox = 0;
      boxes.clear();
      EXPECT_EQ(save_notes_box_file(), !c.told_at_switch) << "kept for the exit step, or told at once";
      EXPECT_EQ(boxes.size(), c.told_at_switch ? 1u : 0u);
      c.at_exit();
      finish();
      bgi_set_test_source({});
    }
    inpbox = 1;
    if (live >= 0) save_ends();
    EXPECT_EQ(read_file(notes_box), le32(1));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].msg, in_user_language(c.told));
    EXPECT_EQ(boxes[0].text1, c.text1);
    EXPECT_EQ(boxes[0].text2, c.text2);
    if (c.told == msg::notes_area_blocked) {
      EXPECT_EQ(times_in(console, marker.string() + " stands where its save marker goes"), 1u) << console;
    }
    fs::permissions(notes_box, fs::perms::owner_read | fs::perms::owner_write);
    fs::remove_all(marker);
  }
}

/*=== fuzz ===*/

// Mutations of valid files, with a fixed seed. After each start and an
// untouched exit every file either was taken whole (checked against a
// reading of the file of our own) and is left as it was, or was reported and
// is kept: unchanged in place, or (the notes) whole in a copy beside it.
TEST_F(UserFiles, FuzzedFilesAreTakenWholeOrReportedAndKept) {
  std::mt19937 rng(20240611);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  const bytes valid_notes = [] {
    bytes b;
    for (int i = 0; i < 400; i++) b.push_back(static_cast<unsigned char>(i % 7 == 6 ? 200 : i % 164));
    b.push_back(255);
    return b;
  }();
  const bytes valid_reminders = cat({le16(3), reminder(0, 0, 1, 2, 2020, 50, 1), reminder(1, 12, 4, 5, 2021, 51, 2),
                                     reminder(3, 0, 20, 6, 2022, 52, 7)});
  auto mutate = [&](bytes b) {
    int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits; e++) {
      switch (pick(7)) {
        case 0:
          if (!b.empty()) b[pick(b.size())] = static_cast<unsigned char>(rng());
          break;
        case 1:
          if (!b.empty()) b[pick(b.size())] = 255;
          break;
        case 2: b.resize(pick(b.size() + 1)); break;   // cut short
        case 3: b.insert(b.begin() + static_cast<long>(pick(b.size() + 1)), static_cast<unsigned char>(rng())); break;
        case 4: b.resize(b.size() + 1 + pick(300), static_cast<unsigned char>(rng())); break;   // grown
        case 5:
          if (b.size() >= 2) {
            b[0] = static_cast<unsigned char>(pick(5));
            b[1] = 0;
          }
          break;   // a small count
        case 6:
          if (!b.empty()) b[pick(b.size())] ^= static_cast<unsigned char>(1u << pick(8));
          break;
      }
    }
    return b;
  };
  // What a sound notes file holds, read by our own rule: a leading 255 is
  // skipped, then glyphs and line breaks up to a 255 or the end; what lies
  // behind that 255 is not read.
  auto notes_taken_whole = [](const bytes &f, bytes &text) {
    size_t i = !f.empty() && f[0] == 255 ? 1 : 0;
    text.clear();
    for (; i < f.size() && f[i] != 255; i++) {
      if (f[i] > 163 && f[i] != 200) return false;
      text.push_back(f[i]);
    }
    return text.size() <= static_cast<size_t>(notes_max_glyphs);
  };
  auto reminders_whole = [](const bytes &f) {
    if (f.size() < 2) return false;
    int16_t count;
    memcpy(&count, f.data(), 2);
    if (count < 0 || count > max_reminders || f.size() < 2 + 150u * count) return false;
    for (int i = 0; i < count; i++) {
      reminder_record r;
      memcpy(&r, f.data() + 2 + 150 * i, 150);
      static constexpr int longest[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      int day = r.date & 255, month = r.date >> 8;
      if (r.reminder_kind < 0 || r.reminder_kind > 3 || r.movable_row < 0 || r.movable_row > 41 || month < 1 ||
          month > 12 || day < 1 || day > longest[month] || r.first_year < 2000 || r.first_year > 2500 ||
          r.notice_days < 0 || r.notice_days > 7 || !memchr(r.text, 255, 70) || !memchr(r.feast_name, 255, 70))
        return false;
    }
    return true;
  };
  auto fonts_whole = [](const bytes &f) {
    if (f.size() < 32) return false;
    for (int i = 0; i < 8; i++) {
      int32_t v;
      memcpy(&v, f.data() + 4 * i, 4);
      if (v < 0 || v > 47) return false;
    }
    return true;
  };
  auto reported = [&](const char *name) {
    std::string path = (settings / name).string();
    return std::any_of(boxes.begin(), boxes.end(), [&](const box_call &b) { return b.text1 == path; });
  };

  for (int run = 0; run < 300; run++) {
    SCOPED_TRACE("mutation run " + std::to_string(run));
    fs::remove_all(settings);
    fs::create_directories(settings);
    const int which = static_cast<int>(pick(3));   // one file mutated a run, the others valid
    const bytes notes = which == 0 ? mutate(valid_notes) : valid_notes;
    const bytes todo = which == 1 ? mutate(valid_reminders) : valid_reminders;
    const bytes fonts = which == 2 ? mutate(default_fonts) : default_fonts;
    write_file(settings / "draftnotes.dat", notes);
    write_file(settings / "UserToDo.dat", todo);
    write_file(settings / "UserFonts.dat", fonts);
    boxes.clear();
    ASSERT_TRUE(start());
    finish();

    bytes text;
    if (notes_taken_whole(notes, text)) {
      EXPECT_FALSE(reported("draftnotes.dat"));
      EXPECT_EQ(read_file(settings / "draftnotes.dat"), notes);   // untouched: as it was
    } else {
      EXPECT_TRUE(reported("draftnotes.dat"));
      std::vector<std::string> originals = files_named(settings, ".orig-");
      ASSERT_EQ(originals.size(), 1u);
      EXPECT_EQ(read_file(originals[0]), notes);
    }
    if (reminders_whole(todo)) EXPECT_FALSE(reported("UserToDo.dat"));
    else EXPECT_TRUE(reported("UserToDo.dat"));
    EXPECT_EQ(read_file(settings / "UserToDo.dat"), todo);   // taken whole and saved, or kept
    if (fonts_whole(fonts)) EXPECT_FALSE(reported("UserFonts.dat"));
    else EXPECT_TRUE(reported("UserFonts.dat"));
    EXPECT_EQ(read_file(settings / "UserFonts.dat"), fonts);
    if (HasFailure()) break;
  }
}

/*=== the safe writer: stopped saves, long names, leftovers ===*/

// A save stopped at each step, by a failing disk or by a kill: the old file
// stays whole and no torn one appears. A failed save takes its temporary
// file with it; a killed one leaves it, and once it is a few minutes old the
// next document save into the folder (here of another file) removes it.
TEST_F(UserFiles, ASaveStoppedAtAnyStepLeavesTheOldFileWhole) {
  const fs::path docs = home / "Documents", report = docs / "Δεκ.2026.txt", other = docs / "Ιαν.2027.txt";
  fs::create_directories(docs);
  const bytes old_text(5000, 'o'), new_text(9000, 'n');
  for (const th::write_stop &s : th::every_stop(new_text.size())) {
    SCOPED_TRACE(s.what);
    fs::remove_all(docs);
    fs::create_directories(docs);
    write_file(report, old_text);
    const auto save = [&] {
      return write_file_whole(report.string(), new_text.data(), new_text.size(), write_place::document);
    };
    const auto stopped = [&] {
      const std::shared_ptr<void> stop = th::stop_at(s.step, s.killed, new_text.size());
      return save();
    };
    if (s.killed) EXPECT_TRUE(th::killed_in_child([&] { stopped(); }));
    else EXPECT_EQ(stopped(), s.step == th::write_step::open ? write_no_temporary : write_failed);
    EXPECT_EQ(read_file(report), old_text);
    const std::vector<std::string> leftovers = files_named(docs, ".kalv-");
    ASSERT_EQ(leftovers.size(), s.killed ? 1u : 0u);
    if (s.killed) {
      EXPECT_EQ(fs::path(leftovers[0]).filename().string().rfind(".Δεκ.2026.txt.kalv-tmp-", 0), 0u);
      EXPECT_EQ(fs::file_size(leftovers[0]), s.left);
      th::backdate(leftovers[0]);
    }
    ASSERT_EQ(write_file_whole(other.string(), "x", 1, write_place::document), write_done);
    EXPECT_EQ(listing(docs), (std::vector<std::string>{"Δεκ.2026.txt", "Ιαν.2027.txt"}));
    ASSERT_EQ(save(), write_done);
    EXPECT_EQ(read_file(report), new_text);
  }
}

// The temporary file's name fits beside a name of up to 255 bytes: cut
// short, never inside a Greek letter, and still found as a leftover.
TEST_F(UserFiles, NamesOfAnyLengthAreSaved) {
  const fs::path docs = home / "Documents";
  fs::create_directories(docs);
  const std::string greek_127 = [] {
    std::string s;
    for (int i = 0; i < 127; i++) s += "λ";   // 254 bytes
    return s;
  }();
  const std::string names[] = {std::string(254, 'n'), std::string(255, 'n'), greek_127, "a" + greek_127};
  for (const std::string &name : names) {
    SCOPED_TRACE(name.size());
    fs::remove_all(docs);
    fs::create_directories(docs);
    const fs::path file = docs / name;
    ASSERT_EQ(write_file_whole(file.string(), "new", 3, write_place::document), write_done);
    EXPECT_EQ(read_file(file), as_bytes("new"));
    EXPECT_TRUE(th::killed_in_child([&] {
      const std::shared_ptr<void> stop = th::stop_at(th::write_step::rename, true, 5);
      write_file_whole(file.string(), "newer", 5, write_place::document);
    }));
    const std::vector<std::string> leftovers = files_named(docs, ".kalv-");
    ASSERT_EQ(leftovers.size(), 1u);
    const std::string temp = fs::path(leftovers[0]).filename().string();
    EXPECT_LE(temp.size(), 255u);
    const size_t kept = temp.size() - 17;   // "." + the name's first bytes + ".kalv-tmp-" + six letters
    EXPECT_EQ(name.compare(0, kept, temp, 1, kept), 0);
    EXPECT_TRUE(kept == name.size() || (static_cast<unsigned char>(name[kept]) & 0xC0) != 0x80)
        << "no letter cut in two";
    th::backdate(leftovers[0]);
    ASSERT_EQ(write_file_whole(file.string(), "newest", 6, write_place::document), write_done);
    EXPECT_EQ(listing(docs), std::vector<std::string>{name});
    EXPECT_EQ(read_file(file), as_bytes("newest"));
  }
}

// A document whose rename NFS made though its reply was lost, with another
// program's file put at its name right after it: that file stays, and the
// document is written again beside it under a name that replaces nothing,
// numbered before its extension up to -99, which the window's save names
// in a line on standard error (the writer itself says nothing). A name
// with no room left for the number is cut short before it, between two
// letters (Greek letters are two bytes). The rename beside may lose its
// reply too: the document is there all the same. When no name beside is
// free, or the write there fails, the document is on the disk nowhere, and
// the result says so.
TEST_F(UserFiles, ADocumentThatAnotherFileFollowedGoesBesideIt) {
  const fs::path docs = home / "Documents";
  const auto greek = [](size_t letters) {
    std::string s;
    for (size_t i = 0; i < letters; i++) s += "λ";
    return s;
  };
  const auto numbered = [](const std::string &stem, int from, int to, const std::string &ext) {
    std::vector<std::string> names;
    for (int n = from; n <= to; n++) names.push_back(stem + "-" + std::to_string(n) + ext);
    return names;
  };
  enum class beside_rename { made, reply_lost, fails };
  const struct {
    std::string name;
    std::vector<std::string> taken;   // files of the user's beside it
    std::string beside;   // "": the document is nowhere
    beside_rename rename = beside_rename::made;
  } cases[] = {
      {"Φεβ.2024.txt", {}, "Φεβ.2024-2.txt"},
      {"Φεβ.2024.txt", {"Φεβ.2024-2.txt"}, "Φεβ.2024-3.txt"},
      {"notes", {}, "notes-2"},
      {".hidden", {}, ".hidden-2"},
      {"odd\033[2J.txt", {}, "odd\033[2J-2.txt"},   // the console's lines quote both names
      {"Φεβ.2024.txt", {}, "Φεβ.2024-2.txt", beside_rename::reply_lost},
      {"Φεβ.2024.txt", numbered("Φεβ.2024", 2, 98, ".txt"), "Φεβ.2024-99.txt"},
      {"Φεβ.2024.txt", numbered("Φεβ.2024", 2, 99, ".txt"), ""},
      // 253 bytes: the number fits; 254 and 255: a cut inside the last
      // letter goes back to its start.
      {greek(124) + "x.txt", {}, greek(124) + "x-2.txt"},
      {greek(125) + ".txt", {}, greek(124) + "-2.txt"},
      {greek(125) + "x.txt", {}, greek(124) + "-2.txt"},
      {greek(125) + "x.txt", numbered(greek(124), 2, 9, ".txt"), greek(124) + "-10.txt"},
      {greek(125) + "x.txt", {}, greek(124) + "-2.txt", beside_rename::reply_lost},
      {"_Year_2024.bmp", {}, "", beside_rename::fails},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.name.size()) + " bytes: " + c.name + ", " + std::to_string(c.taken.size()) +
                 " taken, beside " + c.beside);
    fs::remove_all(docs);
    fs::create_directories(docs);
    for (const std::string &t : c.taken) write_file(docs / t, as_bytes("mine"));
    const fs::path file = docs / c.name;
    document_written w;
    {
      const th::system_call_scope calls;
      int replaced = 0, lost = 0;
      th::another_file_right_after_rename(c.name, "theirs", 1, replaced);
      if (c.rename == beside_rename::fails) th::stand_in.renameat2 = th::failing_noreplace;
      if (c.rename == beside_rename::reply_lost)
        th::stand_in.renameat2 = [&](int from_folder, const char *from, int to_folder, const char *to, unsigned flags) {
          if (th::real_renameat2(from_folder, from, to_folder, to, flags) != 0) return -1;
          if (to != c.beside) return 0;
          lost++;
          errno = ENOENT;
          return -1;
        };
      testing::internal::CaptureStdout();
      testing::internal::CaptureStderr();
      w = save_document(file.string(), "ours", 4);
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
      console = testing::internal::GetCapturedStderr();
      EXPECT_EQ(replaced, 1);
      EXPECT_EQ(lost, c.rename == beside_rename::reply_lost ? 1 : 0);
    }
    EXPECT_TRUE(w.beside);
    EXPECT_EQ(read_file(file), as_bytes("theirs"));
    for (const std::string &t : c.taken) EXPECT_EQ(read_file(docs / t), as_bytes("mine"));
    EXPECT_EQ(temporaries(docs), std::vector<std::string>{});
    if (c.beside.empty()) {
      EXPECT_EQ(w.result, write_replaced);
      EXPECT_EQ(w.path, file.string());
      EXPECT_EQ(listing(docs).size(), c.taken.size() + 1);
      EXPECT_NE(console.find(console_path(file.string()) +
                             ": another file was put at its name right after it was saved, and stays; "
                             "this one could not be saved under another name beside it"),
                std::string::npos)
          << console;
      continue;
    }
    EXPECT_EQ(w.result, write_done);
    EXPECT_EQ(w.path, (docs / c.beside).string());
    EXPECT_EQ(read_file(docs / c.beside), as_bytes("ours"));
    EXPECT_EQ(listing(docs).size(), c.taken.size() + 2);
    EXPECT_NE(console.find(console_path(file.string()) +
                           ": another file was put at its name right after it was saved, and stays; "
                           "this one is in " +
                           console_path(w.path)),
              std::string::npos)
        << console;
  }
}

/*=== the safe writer: a text in pieces, why a write failed, links ===*/

namespace {

// A text of `count` pieces of many sizes (none among them), and a source
// that gives them one at a time, as the export gives its years. `calls`
// counts the times the writer asked for the text; with `give_up_at` the
// source stops at that piece as one that cannot make its text; `refused`
// says that a piece was refused (the source then stops, but a `careless`
// one goes on and answers that it made its text); `meanwhile` runs before
// piece `meanwhile_at` is given.
struct text_in_pieces {
  bytes whole;
  std::vector<size_t> sizes;
  int calls = 0;
  int give_up_at = -1;
  bool refused = false;
  bool careless = false;
  int meanwhile_at = -1;
  std::function<void()> meanwhile;
  explicit text_in_pieces(int count) {
    for (int i = 0; i < count; i++) {
      sizes.push_back(i % 7 == 0 ? 0 : static_cast<size_t>(i * 37 % 1000 + 1));
      for (size_t b = 0; b < sizes.back(); b++) whole.push_back(static_cast<unsigned char>('a' + (i + b) % 26));
    }
  }
  text_source source() {
    return [this](const text_sink &put) {
      calls++;
      const unsigned char *p = whole.data();
      for (size_t i = 0; i < sizes.size(); p += sizes[i++]) {
        if (static_cast<int>(i) == meanwhile_at) meanwhile();
        if (static_cast<int>(i) == give_up_at) return false;
        if (!put(p, sizes[i])) {
          refused = true;
          if (!careless) return false;
        }
      }
      return true;
    };
  }
};

}   // namespace

// A text in pieces makes the same file as the whole call: the same bytes,
// over an older file whose mode it keeps, with nothing left beside it.
TEST_F(UserFiles, ATextInPiecesMakesTheFileTheWholeCallMakes) {
  const fs::path docs = home / "Documents";
  fs::create_directories(docs);
  text_in_pieces text(600);
  ASSERT_GT(text.whole.size(), 200000u);
  for (const char *name : {"pieces.ics", "whole.ics"}) {
    write_file(docs / name, as_bytes("an older export"));
    fs::permissions(docs / name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  }
  const document_written pieces = write_document_file((docs / "pieces.ics").string(), text.source());
  const document_written whole =
      write_document_file((docs / "whole.ics").string(), text.whole.data(), text.whole.size());
  for (const document_written &w : {pieces, whole}) {
    EXPECT_EQ(w.result, write_done) << w.path;
    EXPECT_EQ(w.error, 0) << w.path;
    EXPECT_FALSE(w.beside) << w.path;
    EXPECT_EQ(read_file(w.path), text.whole) << w.path;
    EXPECT_EQ(mode_of(w.path), 0640u) << w.path;
  }
  EXPECT_EQ(text.calls, 1);
  EXPECT_EQ(listing(docs), (std::vector<std::string>{"pieces.ics", "whole.ics"}));
}

// A write of a text in pieces that fails at any step, or whose source
// gives up midway, leaves the older file whole and no temporary file, and
// hands out the errno of the step that failed: a refused rename is told
// as refused (EPERM: another user's file in a sticky folder), not as a
// full disk. A piece that could not be written ends the text, also for a
// source that goes on and answers that it made its text.
TEST_F(UserFiles, ATextInPiecesStoppedMidwayLeavesTheOlderFileAndTellsWhy) {
  const fs::path docs = home / "Documents", file = docs / "export.ics";
  const bytes older = as_bytes("the older export, with the reminders");
  const struct {
    const char *what;
    std::optional<th::write_step> stop;
    bool gives_up, rename_refused;
    write_result result;
    int error;
    bool refused;
    bool careless = false;
  } cases[] = {
      {"no temporary file", th::write_step::open, false, false, write_no_temporary, EROFS, false},
      {"the disk full halfway", th::write_step::write, false, false, write_failed, EFBIG, true},
      {"the disk full, the source goes on", th::write_step::write, false, false, write_failed, EFBIG, true, true},
      {"the sync fails", th::write_step::sync, false, false, write_failed, EIO, false},
      {"the rename fails", th::write_step::rename, false, false, write_failed, EIO, false},
      {"the rename refused", std::nullopt, false, true, write_failed, EPERM, false},
      {"the source gives up", std::nullopt, true, false, write_failed, 0, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(docs);
    fs::create_directories(docs);
    write_file(file, older);
    text_in_pieces text(600);
    if (c.gives_up) text.give_up_at = 300;
    text.careless = c.careless;
    document_written w;
    {
      const std::shared_ptr<void> stop = c.stop ? th::stop_at(*c.stop, false, text.whole.size()) : nullptr;
      const th::system_call_scope calls;
      if (c.rename_refused)
        th::stand_in.renameat = [](int from_folder, const char *from, int to_folder, const char *to) {
          if (!th::names_temporary(from)) return th::real_renameat(from_folder, from, to_folder, to);
          errno = EPERM;
          return -1;
        };
      w = write_document_file(file.string(), text.source());
    }
    EXPECT_EQ(w.result, c.result);
    EXPECT_EQ(w.error, c.error) << strerror(w.error);
    EXPECT_FALSE(w.beside);
    EXPECT_EQ(text.refused, c.refused);
    EXPECT_EQ(read_file(file), older);
    EXPECT_EQ(listing(docs), std::vector<std::string>{"export.ics"});
  }
}

// Where another file took the name right after the rename, the text goes
// beside it whole: the writer asks the source for it a second time.
TEST_F(UserFiles, ATextInPiecesThatGoesBesideItsNameIsWrittenThereWhole) {
  const fs::path docs = home / "Documents";
  fs::create_directories(docs);
  text_in_pieces text(600);
  document_written w;
  {
    const th::system_call_scope calls;
    int replaced = 0;
    th::another_file_right_after_rename("export.ics", "theirs", 1, replaced);
    w = write_document_file((docs / "export.ics").string(), text.source());
    EXPECT_EQ(replaced, 1);
  }
  EXPECT_EQ(w.result, write_done);
  EXPECT_TRUE(w.beside);
  EXPECT_EQ(w.path, (docs / "export-2.ics").string());
  EXPECT_EQ(text.calls, 2);
  EXPECT_EQ(read_file(docs / "export-2.ics"), text.whole);
  EXPECT_EQ(read_file(docs / "export.ics"), as_bytes("theirs"));
  EXPECT_EQ(listing(docs), (std::vector<std::string>{"export-2.ics", "export.ics"}));
}

// A link at a document's name is followed whether or not its target is
// there, as `sort -o` and the shell's `>` follow it: the target is
// replaced, or made where it is missing (in a document's mode), and the
// link stays as it was. A loop, a target whose folder is missing and a
// link to a folder are refused with their reason, and nothing is made.
TEST_F(UserFiles, ALinkAtADocumentsNameIsFollowedWhetherOrNotItsTargetIsThere) {
  const fs::path docs = home / "Documents", elsewhere = home / "elsewhere";
  struct umask_scope {
    const mode_t old = umask(027);   // a new document: 0640
    ~umask_scope() { umask(old); }
  } mask;
  const auto at_home = [&](const char *path) { return (home / path).string(); };
  const struct {
    const char *what;
    write_result result;
    int error;
    const char *target;   // where the text goes, from the home folder ("": nowhere)
    bool target_there;
    std::vector<std::pair<std::string, std::string>> links;   // name in Documents, what it names
  } cases[] = {
      {"a live link", write_done, 0, "elsewhere/report.txt", true, {{"report.txt", at_home("elsewhere/report.txt")}}},
      {"a dangling link", write_done, 0, "elsewhere/new.txt", false, {{"report.txt", at_home("elsewhere/new.txt")}}},
      {"a dangling relative link", write_done, 0, "elsewhere/new.txt", false, {{"report.txt", "../elsewhere/new.txt"}}},
      {"a chain", write_done, 0, "elsewhere/new.txt", false, {{"report.txt", "b"}, {"b", "../elsewhere/new.txt"}}},
      {"a loop", write_refused, ELOOP, "", false, {{"report.txt", "b"}, {"b", "report.txt"}}},
      {"a missing folder", write_no_temporary, ENOENT, "", false, {{"report.txt", at_home("none/new.txt")}}},
      {"a link to a folder", write_refused, 0, "", false, {{"report.txt", at_home("elsewhere")}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(docs);
    fs::remove_all(elsewhere);
    fs::create_directories(docs);
    fs::create_directories(elsewhere);
    write_file(elsewhere / "report.txt", as_bytes("older"));
    for (const auto &[name, to] : c.links) fs::create_symlink(to, docs / name);
    const std::vector<std::string> in_docs = listing(docs), in_elsewhere = listing(elsewhere);
    const document_written w = write_document_file((docs / "report.txt").string(), "newer", 5);
    EXPECT_EQ(w.result, c.result);
    EXPECT_EQ(w.error, c.error) << strerror(w.error);
    for (const auto &[name, to] : c.links) EXPECT_EQ(fs::read_symlink(docs / name).string(), to) << name;
    EXPECT_EQ(listing(docs), in_docs);
    EXPECT_FALSE(fs::exists(home / "none"));
    if (!*c.target) {
      EXPECT_EQ(listing(elsewhere), in_elsewhere);
      continue;
    }
    EXPECT_EQ(read_file(home / c.target), as_bytes("newer"));
    if (!c.target_there) {
      EXPECT_EQ(mode_of(home / c.target), 0640u);
    }
    EXPECT_EQ(listing(elsewhere).size(), in_elsewhere.size() + (c.target_there ? 0 : 1));
  }
}

// Where the name is a link, another file took its target's name: the
// document goes beside the target, in its folder and after its name, and
// the window's line names the target. The link stays as it was.
TEST_F(UserFiles, ADocumentThatAnotherFileFollowedGoesBesideItsLinksTarget) {
  const fs::path docs = home / "Documents", elsewhere = home / "elsewhere", target = elsewhere / "Φεβ.2024.txt";
  fs::create_directories(docs);
  fs::create_directories(elsewhere);
  fs::create_symlink(target, docs / "report.txt");
  document_written w;
  {
    const th::system_call_scope calls;
    int replaced = 0;
    th::another_file_right_after_rename(target.filename().string(), "theirs", 1, replaced);
    testing::internal::CaptureStderr();
    w = save_document((docs / "report.txt").string(), "ours", 4);
    console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(replaced, 1);
  }
  EXPECT_EQ(w.result, write_done);
  EXPECT_TRUE(w.beside);
  EXPECT_EQ(w.target, target.string());
  EXPECT_EQ(w.path, (elsewhere / "Φεβ.2024-2.txt").string());
  EXPECT_EQ(read_file(elsewhere / "Φεβ.2024-2.txt"), as_bytes("ours"));
  EXPECT_EQ(read_file(target), as_bytes("theirs"));
  EXPECT_EQ(listing(docs), std::vector<std::string>{"report.txt"});
  EXPECT_EQ(fs::read_symlink(docs / "report.txt"), target);
  EXPECT_EQ(console, target.string() +
                         ": another file was put at its name right after it was saved, and stays; "
                         "this one is in " +
                         w.path + "\n");
}

// No document goes into the settings folder or its TMP, which hold the
// program's own files: a name there, a link that leads there, a path
// through "..", or through another mount of the home folder (a bind mount,
// where the test may make one), is left alone, by the window's writer and
// the command line's alike, with write_in_settings and nothing made or
// changed there; a FIFO there is refused to the command line as well. A
// folder beside it is written as any other.
TEST_F(UserFiles, NoDocumentGoesIntoTheSettingsFolder) {
  const fs::path docs = home / "Documents", tmp = settings / "TMP", other_mount = home_folder.root.string() + "-mount";
  fs::create_directories(tmp);
  fs::create_directories(docs);
  write_file(settings / "UserToDo.dat", as_bytes("the reminders"));
  write_file(settings / "draftnotes.dat", as_bytes("the notes"));
  fs::create_symlink(settings / "UserToDo.dat", docs / "reminders.ics");
  fs::create_symlink("../.KALV_SETTINGS/draftnotes.dat", docs / "notes.ics");
  fs::create_symlink(settings, docs / "settings");
  fs::create_directories(other_mount);
  const bool mounted = mount(home.c_str(), other_mount.c_str(), nullptr, MS_BIND, nullptr) == 0;
  const struct mount_scope {
    const fs::path &at;
    bool made;
    ~mount_scope() {
      if (made) umount2(at.c_str(), MNT_DETACH);
      fs::remove(at);
    }
  } unmount{other_mount, mounted};
  std::vector<fs::path> paths = {settings / "UserToDo.dat",
                                 settings / "new.ics",
                                 tmp / "undo.ics",
                                 docs / "reminders.ics",
                                 docs / "notes.ics",
                                 docs / "settings" / "UserToDo.dat",
                                 tmp / ".." / "draftnotes.dat",
                                 docs / ".." / ".KALV_SETTINGS" / "UserToDo.dat"};
  if (mounted) paths.push_back(other_mount / ".KALV_SETTINGS" / "UserToDo.dat");
  else std::cout << "no bind mount could be made: another mount path is not tried\n";
  const std::vector<std::string> in_settings = listing(settings), in_tmp = listing(tmp), in_docs = listing(docs);
  text_in_pieces text(6);
  for (const fs::path &path : paths) {
    SCOPED_TRACE(path);
    const document_written window = write_document_file(path.string(), "the export", 10);
    const document_written command_line = write_named_output(path.string(), text.source());
    for (const document_written &w : {window, command_line}) {
      EXPECT_EQ(w.result, write_in_settings);
      EXPECT_EQ(w.error, 0);
    }
    EXPECT_EQ(listing(settings), in_settings);
    EXPECT_EQ(listing(tmp), in_tmp);
    EXPECT_EQ(listing(docs), in_docs);
    EXPECT_EQ(read_file(settings / "UserToDo.dat"), as_bytes("the reminders"));
    EXPECT_EQ(read_file(settings / "draftnotes.dat"), as_bytes("the notes"));
  }
  // A FIFO there, its reader waiting, and a link to it: the command line's
  // export, which writes into a FIFO elsewhere, is refused here too.
  const fs::path fifo = tmp / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(fifo, docs / "pipe");
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  for (const fs::path &path : {fifo, docs / "pipe"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(write_named_output(path.string(), text.source()).result, write_in_settings);
  }
  char got[16];
  EXPECT_EQ(read(reader, got, sizeof got), 0);   // nothing was written, and no writer holds it open
  close(reader);
  EXPECT_EQ(text.calls, 0);
  fs::create_directories(home / ".KALV_SETTINGS-old");
  EXPECT_EQ(write_document_file((home / ".KALV_SETTINGS-old" / "UserToDo.dat").string(), "x", 1).result, write_done);
}

// A file named on the command line that is, or leads to, a character
// device or a pipe gets the text directly, as `sort -o` writes one:
// /dev/null, a FIFO with its reader, a pipe reached through /dev/fd/N,
// whose link names no path ("pipe:[N]"), and a FIFO through a link. Nothing
// is made beside it. A window's document there is refused, as anything
// that is not a regular file.
TEST_F(UserFiles, ANamedOutputThatIsADeviceOrAPipeIsWrittenDirectly) {
  const fs::path docs = home / "Documents", fifo = docs / "fifo";
  fs::create_directories(docs);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(fifo, docs / "link");
  text_in_pieces text(40);   // fits in a pipe's buffer
  ASSERT_LT(text.whole.size(), 65536u);
  const auto read_all = [&text](int fd) {
    bytes got(text.whole.size() + 1);
    const ssize_t n = read(fd, got.data(), got.size());
    got.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return got;
  };
  EXPECT_EQ(write_named_output("/dev/null", text.source()).result, write_done);
  for (const fs::path &name : {fifo, docs / "link"}) {
    SCOPED_TRACE(name);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const document_written w = write_named_output(name.string(), text.source());
    EXPECT_EQ(w.result, write_done);
    EXPECT_EQ(w.error, 0);
    EXPECT_EQ(read_all(reader), text.whole);
    close(reader);
  }
  int pipe_ends[2];
  ASSERT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
  const document_written w = write_named_output("/dev/fd/" + std::to_string(pipe_ends[1]), text.source());
  close(pipe_ends[1]);
  EXPECT_EQ(w.result, write_done);
  EXPECT_EQ(read_all(pipe_ends[0]), text.whole);
  close(pipe_ends[0]);
  EXPECT_EQ(listing(docs), (std::vector<std::string>{"fifo", "link"}));
  for (const char *name : {"/dev/null", fifo.c_str()}) {
    const document_written window = write_document_file(name, "x", 1);
    EXPECT_EQ(window.result, write_refused) << name;
    EXPECT_EQ(window.error, 0) << name;
  }
}

// A quit signal while the command line's export is written (its handler
// set: remove_temporary_at_quit_signals) removes the temporary file and
// ends the process by that signal, whenever it comes: as the temporary
// file is made (held until it is named), while the text is written, or
// as it is renamed (held until that is done: the new file stays). The
// older file stays whole otherwise, and nothing is left beside it. A
// signal ignored when the handler was set (nohup) stays ignored: the write
// goes on to its end.
TEST_F(UserFiles, AQuitSignalDuringAnExportRemovesItsTemporaryFileAndEndsByTheSignal) {
  const fs::path docs = home / "Documents", file = docs / "export.ics";
  const bytes older = as_bytes("the older export");
  enum class moment { made, written, renamed };
  struct run {
    int sig;
    moment at;
    bool ignored;
  };
  std::vector<run> runs;
  for (const moment at : {moment::made, moment::written, moment::renamed})
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) runs.push_back({sig, at, false});
  runs.push_back({SIGHUP, moment::written, true});
  for (const run &c : runs) {
    SCOPED_TRACE(std::string(strsignal(c.sig)) + " at moment " + std::to_string(static_cast<int>(c.at)) +
                 (c.ignored ? ", ignored" : ""));
    fs::remove_all(docs);
    fs::create_directories(docs);
    write_file(file, older);
    text_in_pieces text(600);
    const pid_t child = fork();
    if (child == 0) {
      if (c.ignored) signal(c.sig, SIG_IGN);
      remove_temporary_at_quit_signals();
      const auto quit = [&] { kill(getpid(), c.sig); };
      const th::system_call_scope calls;
      if (c.at == moment::made)
        th::stand_in.openat = [&](int folder, const char *name, int flags, mode_t mode) {
          const int fd = th::real_openat(folder, name, flags, mode);
          if ((flags & O_CREAT) && th::names_temporary(name)) quit();
          return fd;
        };
      if (c.at == moment::written) {
        text.meanwhile_at = 300;
        text.meanwhile = quit;
      }
      if (c.at == moment::renamed)
        th::stand_in.renameat = [&](int from_folder, const char *from, int to_folder, const char *to) {
          if (th::names_temporary(from)) quit();
          return th::real_renameat(from_folder, from, to_folder, to);
        };
      _exit(write_named_output(file.string(), text.source()).result == write_done ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (c.ignored) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << status;
    }
    EXPECT_EQ(read_file(file), c.ignored || c.at == moment::renamed ? text.whole : older);
    EXPECT_EQ(listing(docs), std::vector<std::string>{"export.ics"});
  }
}

// The program's own scratch files go only into a TMP that is a folder of
// the user's, and replace only a regular file (or nothing): a link at TMP's
// name or at the file's is not followed, a FIFO or a folder there is left
// alone, and nothing is written or deleted outside.
TEST_F(UserFiles, AScratchFileIsWrittenOnlyOverARegularFileInAFolderOfTheUsers) {
  const fs::path tmp = settings / "TMP", outside = home / "outside.txt", elsewhere = home / "elsewhere";
  fs::create_directories(settings);
  write_file(outside, as_bytes("the user's"));
  struct planted {
    const char *what;
    std::function<void(const fs::path &)> make;
    fs::file_type type;
  };
  const planted at_the_file[] = {
      {"a link out of the folder", [&](const fs::path &p) { fs::create_symlink(outside, p); }, fs::file_type::symlink},
      {"a FIFO", [](const fs::path &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
      {"a folder", [](const fs::path &p) { fs::create_directory(p); }, fs::file_type::directory},
  };
  fs::create_directories(tmp);
  for (const planted &k : at_the_file) {
    SCOPED_TRACE(k.what);
    const fs::path undo = tmp / "undo1.dat";
    fs::remove_all(undo);
    k.make(undo);
    th::TimeLimit limit(20, "a scratch file over something planted");
    EXPECT_EQ(write_scratch_file(open_settings_tmp_folder(true), "undo1.dat", "record", 6), write_refused);
    EXPECT_EQ(fs::symlink_status(undo).type(), k.type);
    EXPECT_EQ(read_file(outside), as_bytes("the user's"));
  }

  // TMP itself: a link to a folder outside with files there that look like
  // the program's (an old leftover's name among them), a dangling link, a
  // file, or a folder of another user's.
  const bool chown_works = [&] {
    fs::create_directory(home / "probe");
    return chown((home / "probe").c_str(), 65534, 65534) == 0;
  }();
  const planted at_tmp[] = {
      {"a link to a folder outside", [&](const fs::path &p) { fs::create_symlink(elsewhere, p); },
       fs::file_type::symlink},
      {"a link to nothing", [&](const fs::path &p) { fs::create_symlink(home / "nowhere", p); },
       fs::file_type::symlink},
      {"a file", [](const fs::path &p) { write_file(p, {1}); }, fs::file_type::regular},
      {"another user's folder",
       [](const fs::path &p) {
         fs::create_directory(p);
         ASSERT_EQ(chown(p.c_str(), 65534, 65534), 0);
       },
       fs::file_type::directory},
  };
  for (const planted &k : at_tmp) {
    if (std::string(k.what) == "another user's folder" && !chown_works) continue;   // not run as root
    SCOPED_TRACE(k.what);
    fs::remove_all(tmp);
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    const char *theirs[] = {"undo1.dat", ".photos.tar.kalv-tmp-ABC123", ".photos.tar.kalv-ABC123"};
    for (const char *n : theirs) {
      write_file(elsewhere / n, as_bytes(n));
      th::backdate(elsewhere / n);
    }
    k.make(tmp);
    const own_folder folder = open_settings_tmp_folder(true);
    EXPECT_EQ(folder.fd, -1);
    EXPECT_TRUE(folder.refused);
    EXPECT_EQ(write_scratch_file(folder, "undo1.dat", "record", 6), write_refused);
    EXPECT_EQ(fs::symlink_status(tmp).type(), k.type) << "left as it was";
    EXPECT_EQ(listing(elsewhere),
              (std::vector<std::string>{".photos.tar.kalv-ABC123", ".photos.tar.kalv-tmp-ABC123", "undo1.dat"}));
    for (const char *n : theirs) EXPECT_EQ(read_file(elsewhere / n), as_bytes(n)) << n;
    EXPECT_FALSE(fs::exists(home / "nowhere"));
  }

  // A TMP of the user's: made private when missing, a record written over
  // an older one, and a killed write's old leftover cleared first.
  fs::remove_all(tmp);
  EXPECT_TRUE(open_settings_tmp_folder(false).fd == -1 && !fs::exists(tmp)) << "made only when asked";
  ASSERT_EQ(write_scratch_file(open_settings_tmp_folder(true), "undo1.dat", "older", 5), write_done);
  EXPECT_EQ(mode_of(tmp), 0700u);
  EXPECT_EQ(mode_of(tmp / "undo1.dat"), 0600u);
  write_file(tmp / ".undo2.dat.kalv-tmp-Ab12Cd", {1});
  th::backdate(tmp / ".undo2.dat.kalv-tmp-Ab12Cd");
  EXPECT_EQ(write_scratch_file(open_settings_tmp_folder(true), "undo1.dat", "record", 6), write_done);
  EXPECT_EQ(listing(tmp), std::vector<std::string>{"undo1.dat"});
  EXPECT_EQ(read_file(tmp / "undo1.dat"), as_bytes("record"));

  // A scratch file is the program's own: one made read-only is still
  // replaced, and keeps its mode.
  fs::permissions(tmp / "undo1.dat", read_only_perms);
  th::stand_in.openat = as_an_ordinary_user;
  EXPECT_EQ(write_scratch_file(open_settings_tmp_folder(true), "undo1.dat", "newer", 5), write_done);
  th::stand_in.openat = nullptr;
  EXPECT_EQ(read_file(tmp / "undo1.dat"), as_bytes("newer"));
  EXPECT_EQ(mode_of(tmp / "undo1.dat"), 0444u);
}

// The leftovers of killed saves in a folder of documents are the program's
// by their exact form: any name, a dot before it and ".kalv-tmp-" with six
// letters or digits after it; and only a regular file of the user's that no
// save holds and that has not changed for five minutes goes. Everything
// else stays, a file of the user's that merely looks alike above all.
TEST_F(UserFiles, OnlyTheProgramsOwnStaleTemporaryFilesAreRemovedFromAFolder) {
  const fs::path docs = home / "Documents";
  fs::create_directories(docs);
  write_file(home / "outside", as_bytes("x"));
  enum class kind { file, link, folder, fifo, held, someone_elses };
  const struct {
    const char *name;
    kind made;
    int age;   // seconds since it last changed
    bool removed;
  } cases[] = {
      {".Δεκ.2026.txt.kalv-tmp-Q1w2E3", kind::file, an_hour, true},
      {"._Year_2026.bmp.kalv-tmp-000000", kind::file, an_hour, true},
      {".x.kalv-tmp-abcDEF", kind::file, 6 * 60, true},
      {".fresh.kalv-tmp-abcDEF", kind::file, 4 * 60, false},   // a slow save may still be at it
      {".ahead.kalv-tmp-abcDEF", kind::file, -an_hour, false},   // ahead of the clock
      {".notes.kalv-backup", kind::file, an_hour, false},   // the user's own copy
      {".notes.kalv-Ab12Cd", kind::file, an_hour, false},   // the form of older builds
      {"Δεκ.2026.txt", kind::file, an_hour, false},
      {"Δεκ.2026.txt.kalv-tmp-Q1w2E3", kind::file, an_hour, false},
      {".kalv-tmp-Q1w2E3", kind::file, an_hour, false},
      {".x.kalv-tmp-Q1w2E", kind::file, an_hour, false},
      {".x.kalv-tmp-Q1w2E3a", kind::file, an_hour, false},
      {".x.kalv-tmp-Q1w2-3", kind::file, an_hour, false},
      {".x.kalv-tmp-Q1w2E3.bak", kind::file, an_hour, false},
      {".x.kalv-tmp-Q1w2λ", kind::file, an_hour, false},   // a Greek letter among the six bytes
      {".x.kalv_tmp-Q1w2E3", kind::file, an_hour, false},
      {".link.kalv-tmp-AAAAAA", kind::link, an_hour, false},
      {".folder.kalv-tmp-AAAAAA", kind::folder, an_hour, false},
      {".pipe.kalv-tmp-AAAAAA", kind::fifo, an_hour, false},
      {".held.kalv-tmp-HELD00", kind::held, an_hour, false},   // a save in progress holds its lock
      {".theirs.kalv-tmp-AAAAAA", kind::someone_elses, an_hour, false},
  };
  int held = -1;
  bool chown_works = true;
  for (const auto &c : cases) {
    const fs::path p = docs / c.name;
    switch (c.made) {
      case kind::link: fs::create_symlink(home / "outside", p); break;
      case kind::folder: fs::create_directory(p); break;
      case kind::fifo: ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); break;
      default: write_file(p, {1});
    }
    if (c.made == kind::held) {
      held = open(p.c_str(), O_RDONLY);
      ASSERT_EQ(flock(held, LOCK_EX), 0);
    }
    if (c.made == kind::someone_elses) chown_works = chown(p.c_str(), 65534, 65534) == 0;
    th::backdate(p, c.age);
  }
  {
    th::TimeLimit limit(20, "clearing a folder with a FIFO in it");
    remove_stale_temporaries(docs.string());
  }
  close(held);
  for (const auto &c : cases) {
    if (c.made == kind::someone_elses && !chown_works) continue;   // not run as root
    EXPECT_EQ(fs::exists(fs::symlink_status(docs / c.name)), !c.removed) << c.name;
  }
  EXPECT_EQ(read_file(home / "outside"), as_bytes("x"));
}
