// The notes editor's undo files and snapshot.dat: the record byte for byte,
// the rotation of five files into the snapshot, Load Snapshot stepping back
// one edit at a time and then offering the snapshot, a full 60,000-glyph
// record, records that must not reach the notes (a table and a fuzz loop),
// writes that fail, places that cannot be used (something planted at an
// undo file's name, at snapshot.dat's, at TMP's), and the TMP folder made
// when missing.
#include <climits>
#include <memory>
#include <random>
#include <sys/stat.h>
#include "editor_fixture.h"
#include "support/stopped_writes.h"

namespace {

using namespace notesfix;
namespace fs = std::filesystem;

/*=== records written by hand ===*/

struct record_fields {
  uint16_t cur = 0;
  std::vector<mytext> text;
  uint16_t flag = 0, first = 0, last = 0, wherp = 0, pre_cur = 0, ins = 0, gr_flag = 0;
  std::string savefile;
  int32_t box[4] = {NL, NT, NR, NB};
  int32_t capacity = 100;
};

void u16(std::vector<unsigned char> &b, unsigned v) {
  b.push_back(v & 255);
  b.push_back((v >> 8) & 255);
}
void i32(std::vector<unsigned char> &b, int32_t v) {
  for (int k = 0; k < 4; k++) b.push_back((static_cast<uint32_t>(v) >> (8 * k)) & 255);
}

std::vector<unsigned char> record(const record_fields &r) {
  std::vector<unsigned char> b;
  b.reserve(550 + r.text.size());
  u16(b, r.cur);
  u16(b, static_cast<unsigned>(r.text.size()));
  b.insert(b.end(), r.text.begin(), r.text.end());
  for (unsigned v : {r.flag, r.first, r.last, r.wherp, r.pre_cur, r.ins, r.gr_flag}) u16(b, v);
  std::vector<unsigned char> name(512, 0);
  std::copy(r.savefile.begin(), r.savefile.end(), name.begin());
  b.insert(b.end(), name.begin(), name.end());
  for (int32_t v : r.box) i32(b, v);
  i32(b, r.capacity);
  return b;
}

std::vector<mytext> glyphs(const std::string &utf8) {
  auto b = my(utf8, 0);
  return {b.begin(), b.begin() + mylen(b.data())};
}

// The text a record on disk holds.
std::vector<int> record_text(const std::vector<unsigned char> &b) {
  const int length = b[2] | b[3] << 8;
  return {b.begin() + 4, b.begin() + 4 + length};
}

std::vector<std::string> reports;
void note_report(int, const char *t1, const char *) { reports.push_back(t1 ? t1 : ""); }

class NotesUndo : public NotesEditor {
 protected:
  void SetUp() override {
    NotesEditor::SetUp();
    saved_hook_ = message_box_hook;
    message_box_hook = note_report;
    reports.clear();
    SDL_SetClipboardText("x");
  }
  void TearDown() override {
    message_box_hook = saved_hook_;
    NotesEditor::TearDown();
  }
  settings_home home;
  message_box_fn saved_hook_ = nullptr;
};

/*=== writing ===*/

TEST_F(NotesUndo, AnUndoFileHoldsTheWholeStateOfTheEditorByteForByte) {
  ASSERT_FALSE(fs::exists(home.tmp())) << "a settings folder made before TMP existed";
  langex = langex_greek;
  const int l10 = numbered_line_start(10), l11 = numbered_line_start(11);
  live_editor e(numbered_lines(40), NL, NT, NR, NB, 1000, static_cast<uint16_t>(l10));
  ASSERT_TRUE(e.opened);
  notes_kept_state &k = notes_kept;
  e.cursor_at(l11 + 1);
  k.vam = {1, static_cast<uint16_t>(l11), static_cast<uint16_t>(l11 + 2)};
  k.pre_cur = static_cast<uint16_t>(l10);
  k.ins = 1;
  snprintf(k.savefile, sizeof k.savefile, "/home/u/σημειώσεις.inp");

  write_undo_state(e.s);

  record_fields want;
  want.cur = static_cast<uint16_t>(l11 + 1);
  want.text.assign(e.buf.begin(), e.buf.begin() + e.ar());
  want.flag = 1, want.first = static_cast<uint16_t>(l11), want.last = static_cast<uint16_t>(l11 + 2);
  want.wherp = static_cast<uint16_t>(l10), want.pre_cur = static_cast<uint16_t>(l10);
  want.ins = 1, want.gr_flag = 1;
  want.savefile = "/home/u/σημειώσεις.inp";
  want.box[0] = e.x1, want.box[1] = e.y1, want.box[2] = e.x2, want.box[3] = e.y2;
  want.capacity = 1000;
  const auto got = file_bytes(home.undo(1));
  EXPECT_EQ(got.size(), static_cast<size_t>(e.ar()) + 550);
  EXPECT_TRUE(got == record(want));
  struct stat st;
  ASSERT_EQ(stat(home.undo(1).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the notes stay private";
  EXPECT_EQ(k.undo, 1);
  EXPECT_EQ(k.undo_firfile, 1);
  EXPECT_EQ(k.undo_lasfile, 1);
}

TEST_F(NotesUndo, SixAndSevenEditsRotateTheOldestIntoTheSnapshot) {
  langex = langex_us;
  live_editor e("abc", NL, NT, NR, NB, 100);
  std::vector<std::vector<int>> before;   // the text before each edit
  auto edit = [&] {
    before.push_back(codes_of(e.buf.data()));
    e.key('v', KMOD_LCTRL);   // a paste writes an undo state first
  };
  for (int n = 0; n < 6; n++) edit();
  EXPECT_EQ(home.undo_numbers(), (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(record_text(file_bytes(home.snapshot())), before[0]) << "the state before the first edit";
  for (int n = 2; n <= 6; n++) EXPECT_EQ(record_text(file_bytes(home.undo(n))), before[n - 1]) << n;
  EXPECT_EQ(notes_kept.undo_firfile, 2);
  EXPECT_EQ(notes_kept.undo_lasfile, 6);

  edit();
  EXPECT_EQ(home.undo_numbers(), (std::vector<int>{3, 4, 5, 6, 7}));
  EXPECT_EQ(record_text(file_bytes(home.snapshot())), before[1]) << "the state before the second edit";
}

TEST_F(NotesUndo, AFailedWriteIsNotCounted) {
  live_editor e("abc", NL, NT, NR, NB, 100);
  // No TMP folder can be had: a file stands in its place.
  settings_home::write(home.root / ".KALV_SETTINGS/TMP", {1, 2, 3});
  write_undo_state(e.s);
  EXPECT_EQ(notes_kept.undo, 0);
  EXPECT_EQ(notes_kept.undo_firfile, 1);
  EXPECT_EQ(notes_kept.undo_lasfile, 0);
  fs::remove(home.root / ".KALV_SETTINGS/TMP");

  // Inside a chain: file 3 cannot be written, the chain stays at two.
  write_undo_state(e.s);
  write_undo_state(e.s);
  fs::create_directories(home.undo(3));
  write_undo_state(e.s);
  EXPECT_EQ(notes_kept.undo, 1);
  EXPECT_EQ(notes_kept.undo_lasfile, 2);
  fs::remove(home.undo(3));
  write_undo_state(e.s);
  EXPECT_EQ(notes_kept.undo_lasfile, 3);
  EXPECT_EQ(file_bytes(home.undo(3)).size(), 3u + 550);
}

// What may stand at one of the editor's names in TMP instead of a file of
// its own: a link to `outside`, a FIFO, a folder.
struct planted_kind {
  const char *what;
  std::function<void(const fs::path &)> plant;
  fs::file_type type;
};
std::vector<planted_kind> planted_kinds(const fs::path &outside) {
  return {
      {"a FIFO", [](const fs::path &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
      {"a link out of the folder", [outside](const fs::path &p) { fs::create_symlink(outside, p); },
       fs::file_type::symlink},
      {"a folder", [](const fs::path &p) { fs::create_directories(p / "inside"); }, fs::file_type::directory},
  };
}

// While snapshot.dat cannot take the oldest file (a link, a FIFO, a folder
// stands there), the oldest state goes instead: the chain keeps its five
// files however many edits are recorded, what stands there stays, and the
// user is told once. Once snapshot.dat can be used again the rotation takes
// it up: the snapshot is the state just before the five.
TEST_F(NotesUndo, AnUnusableSnapshotStillKeepsFiveUndoFiles) {
  langex = langex_us;
  const fs::path outside = home.root / "outside.dat";
  const std::vector<planted_kind> kinds = planted_kinds(outside);
  for (const auto &k : kinds) {
    SCOPED_TRACE(k.what);
    notes_reset_for_tests();
    reports.clear();
    fs::remove_all(home.tmp());
    fs::create_directories(home.tmp());
    settings_home::write(outside, {'u', 's', 'e', 'r'});
    k.plant(home.snapshot());
    live_editor e("abc", NL, NT, NR, NB, 100);
    std::vector<std::vector<int>> before;   // the text before each edit
    auto edit = [&] {
      before.push_back(codes_of(e.buf.data()));
      e.key('v', KMOD_LCTRL);   // a paste writes an undo state first
    };
    th::TimeLimit limit(20, "undo files beside an unusable snapshot.dat");
    for (int n = 0; n < 11; n++) edit();
    EXPECT_EQ(home.undo_numbers(), (std::vector<int>{7, 8, 9, 10, 11}));
    for (int n = 7; n <= 11; n++) EXPECT_EQ(record_text(file_bytes(home.undo(n))), before[n - 1]) << n;
    EXPECT_EQ(notes_kept.undo_firfile, 7);
    EXPECT_EQ(notes_kept.undo_lasfile, 11);
    EXPECT_EQ(fs::symlink_status(home.snapshot()).type(), k.type) << "what stood there stays";
    EXPECT_EQ(file_bytes(outside), (std::vector<unsigned char>{'u', 's', 'e', 'r'}));
    EXPECT_EQ(reports, std::vector<std::string>{home.snapshot().string()}) << "told once";

    fs::remove_all(home.snapshot());
    edit();
    EXPECT_EQ(home.undo_numbers(), (std::vector<int>{8, 9, 10, 11, 12}));
    EXPECT_EQ(record_text(file_bytes(home.snapshot())), before[6]);
  }
}

/*=== undo files that cannot be had ===*/

// The chain as a new opening of the editor starts it, the text kept.
void restart_chain() {
  notes_kept.undo = 0;
  notes_kept.undo_firfile = 1;
  notes_kept.undo_lasfile = 0;
  notes_kept.text_after_edit.clear();
}

// Names in TMP that hold ".kalv-": what a killed write left.
std::vector<std::string> leftovers(const settings_home &home) {
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(home.tmp()))
    if (e.path().filename().string().find(".kalv-") != std::string::npos) names.push_back(e.path().filename());
  return names;
}

bool stopped_write(th::write_step step, bool killed, size_t size, const std::function<bool()> &write) {
  const std::shared_ptr<void> stop = th::stop_at(step, killed, size);
  return write();
}

// An undo write stopped at any step, by a failing disk or by a kill: the
// chain does not count it, the older file of that number (left by an
// earlier chain) stays whole, a kill leaves its temporary file as far as it
// got, and that leftover, once a few minutes old, goes at the next write.
TEST_F(NotesUndo, AnUndoWriteStoppedAtAnyStepLeavesTheOlderFileWhole) {
  live_editor e("abc", NL, NT, NR, NB, 100);
  const size_t size = 3 + 550;   // a record of "abc"
  const std::vector<unsigned char> older = {'o', 'l', 'd'};

  const std::function<bool()> write = [&] { return write_undo_state(e.s); };
  for (const th::write_stop &stop : th::every_stop(size)) {
    SCOPED_TRACE(stop.what);
    restart_chain();
    fs::remove_all(home.tmp());
    settings_home::write(home.undo(2), older);
    ASSERT_TRUE(write_undo_state(e.s));
    if (stop.killed) EXPECT_TRUE(th::killed_in_child([&] { stopped_write(stop.step, true, size, write); }));
    else EXPECT_FALSE(stopped_write(stop.step, false, size, write));
    EXPECT_EQ(notes_kept.undo_lasfile, 1);
    EXPECT_EQ(file_bytes(home.undo(2)), older);
    const std::vector<std::string> left = leftovers(home);
    EXPECT_EQ(left.size(), stop.killed ? 1u : 0u);
    for (const std::string &n : left) {
      EXPECT_EQ(file_bytes(home.tmp(n)).size(), stop.left) << "as far as the kill let it get";
      th::backdate(home.tmp(n));   // a kill's leftover, later on
    }
    ASSERT_TRUE(write_undo_state(e.s));
    EXPECT_EQ(file_bytes(home.undo(2)).size(), size);
    EXPECT_TRUE(leftovers(home).empty());
  }
  EXPECT_TRUE(reports.empty()) << "a failing disk is no unusable place: the question tells";
}

// A FIFO, a link out of the folder or a folder at an undo file's name or at
// snapshot.dat: nothing waits on it, nothing is written through it or over
// it, and the user is told once; the editor goes on with the files it can
// have (the chain stops short of the name, or cannot rotate).
TEST_F(NotesUndo, SomethingPlantedAtAnUndoNameIsLeftAloneAndToldOnce) {
  live_editor e("abc", NL, NT, NR, NB, 100);
  const fs::path outside = home.root / "outside.dat";
  const std::vector<planted_kind> kinds = planted_kinds(outside);
  for (const auto &k : kinds) {
    for (int n = 1; n <= 7; n++) {   // 7: snapshot.dat
      const fs::path place = n == 7 ? home.snapshot() : home.undo(n);
      SCOPED_TRACE(testing::Message() << k.what << " at " << place.filename());
      restart_chain();
      notes_kept.told_places.clear();
      reports.clear();
      fs::remove_all(home.tmp());
      fs::create_directories(home.tmp());
      settings_home::write(outside, {'u', 's', 'e', 'r'});
      k.plant(place);
      th::TimeLimit limit(20, "undo files beside something planted");
      for (int edit = 1; edit <= 8; edit++) EXPECT_EQ(write_undo_state(e.s), n == 7 || edit < n) << edit;
      EXPECT_EQ(notes_kept.undo_lasfile, n == 7 ? 8 : n - 1);
      EXPECT_EQ(notes_kept.undo_firfile, n == 7 ? 4 : 1) << "five kept, nothing rotated into snapshot.dat";
      // Every state back, then the snapshot asked for.
      while (notes_kept.undo != 0) {
        notes_kept.undo = 2;
        auto buf = my("abc", 100);
        int x1 = NL, y1 = NT, x2 = NR, y2 = NB;
        uint16_t start = 0;
        reload_saved_state(buf.data(), 100, &x1, &y1, &x2, &y2, &start);
      }
      EXPECT_FALSE(snapshot_on_disk());
      EXPECT_EQ(fs::symlink_status(place).type(), k.type) << "left as it was";
      EXPECT_EQ(file_bytes(outside), (std::vector<unsigned char>{'u', 's', 'e', 'r'}));
      EXPECT_EQ(reports, std::vector<std::string>{place.string()}) << "told once";
    }
  }
}

// A TMP that is no folder of the user's (a link to a folder elsewhere, to
// nothing, a file) is a place like a planted undo file: told once, no undo
// records kept, and nothing there read, written or deleted, not even a file
// that looks like a leftover of the program's.
TEST_F(NotesUndo, ATmpThatIsNoFolderOfTheUsersIsLeftAloneAndToldOnce) {
  const fs::path elsewhere = home.root / "elsewhere", tmp = home.root / ".KALV_SETTINGS/TMP";
  const std::vector<unsigned char> theirs = record([] {
    record_fields r;
    r.text = glyphs("not mine");
    return r;
  }());
  const struct {
    const char *what;
    std::function<void()> plant;
  } kinds[] = {
      {"a link to a folder elsewhere", [&] { fs::create_symlink(elsewhere, tmp); }},
      {"a link to nothing", [&] { fs::create_symlink(home.root / "nowhere", tmp); }},
      {"a file", [&] { settings_home::write(tmp, {1}); }},
  };
  for (const auto &k : kinds) {
    SCOPED_TRACE(k.what);
    notes_reset_for_tests();
    reports.clear();
    fs::remove_all(tmp);
    fs::remove_all(elsewhere);
    for (const char *n : {"undo1.dat", "snapshot.dat", ".photos.tar.kalv-tmp-ABC123", ".photos.tar.kalv-ABC123"}) {
      settings_home::write(elsewhere / n, theirs);
      th::backdate(elsewhere / n);
    }
    const auto what_was_there = fs::last_write_time(elsewhere);
    k.plant();
    live_editor e("abc", NL, NT, NR, NB, 100);
    for (int edit = 1; edit <= 7; edit++) EXPECT_FALSE(write_undo_state(e.s)) << edit;
    EXPECT_EQ(notes_kept.undo, 0) << "no undo records";
    EXPECT_EQ(notes_kept.undo_lasfile, 0);
    EXPECT_FALSE(snapshot_on_disk());
    notes_kept.undo = 3;   // a Load Snapshot asked for anyway
    auto buf = my("now", 100);
    int x1 = NL, y1 = NT, x2 = NR, y2 = NB;
    uint16_t start = 0;
    reload_saved_state(buf.data(), 100, &x1, &y1, &x2, &y2, &start);
    EXPECT_EQ(utf8(buf.data()), "now") << "nothing read through the link";
    EXPECT_EQ(reports, std::vector<std::string>{tmp.string()}) << "told once";
    EXPECT_FALSE(fs::exists(home.root / "nowhere"));
    EXPECT_EQ(fs::last_write_time(elsewhere), what_was_there) << "nothing made or removed there";
    for (const char *n : {"undo1.dat", "snapshot.dat", ".photos.tar.kalv-tmp-ABC123", ".photos.tar.kalv-ABC123"})
      EXPECT_EQ(file_bytes(elsewhere / n), theirs) << n;
  }
}

// Planted where a chain's file was, between its writing and its reload:
// passed over for the next older one, and told once.
TEST_F(NotesUndo, ARecordReplacedByAPlantedThingIsPassedOver) {
  langex = langex_us;
  live_editor e("abc", NL, NT, NR, NB, 100);
  const fs::path outside = home.root / "outside.dat";
  const std::vector<unsigned char> outside_record = record([] {
    record_fields r;
    r.text = glyphs("not mine");
    return r;
  }());
  settings_home::write(outside, outside_record);
  write_undo_state(e.s);   // the state "abc"
  e.key('x');
  write_undo_state(e.s);   // "xabc", replaced below
  e.key('y');
  write_undo_state(e.s);   // "xyabc"
  fs::remove(home.undo(2));
  fs::create_symlink(outside, home.undo(2));
  auto buf = my("now", 100);
  int x1 = NL, y1 = NT, x2 = NR, y2 = NB;
  uint16_t start = 0;
  std::vector<std::string> texts;
  while (notes_kept.undo != 0) {
    notes_kept.undo = 2;
    reload_saved_state(buf.data(), 100, &x1, &y1, &x2, &y2, &start);
    texts.push_back(utf8(buf.data()));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"xyabc", "abc"}));
  EXPECT_TRUE(fs::is_symlink(home.undo(2)));
  EXPECT_EQ(file_bytes(outside), outside_record);
  EXPECT_EQ(reports, std::vector<std::string>{home.undo(2).string()});
}

// When the state before an edit that removes or replaces text cannot be
// written (TMP is a file here), the user is asked first: no leaves the text
// as it was, yes makes the edit without an undo file.
TEST_F(NotesUndo, AnEditWhoseUndoStateCannotBeWrittenAsksFirst) {
  langex = langex_us;
  settings_home::write(home.root / ".KALV_SETTINGS/TMP", {1});
  constexpr int MX = 300, MY = 60;
  auto cell = [](th::Events &s, int k) {
    s.click(MX, MY, SDL_BUTTON_RIGHT).click(MX + 60 * (k % 3) + 30, MY + 60 * (k / 3) + 30);
  };
  struct edit {
    const char *name;
    bool block;   // "bcd" marked first
    std::function<void(th::Events &)> steps;   // up to the question
    std::string after_yes;
  };
  const edit edits[] = {
      {"Delete All", false, [&](th::Events &s) { cell(s, 10); }, ""},
      {"Delete Block", true, [&](th::Events &s) { cell(s, 5); }, "aef"},
      {"Paste", false, [&](th::Events &s) { cell(s, 7); }, "xabcdef"},
      {"Insert (no dialog: only the block it replaces goes)", true, [&](th::Events &s) { cell(s, 1); }, "aef"},
      {"Backspace on a block", true, [](th::Events &s) { s.key(SDLK_BACKSPACE); }, "aef"},
      {"Delete on a block", true, [](th::Events &s) { s.key(SDLK_DELETE); }, "aef"},
      {"Ctrl+V", false, [](th::Events &s) { s.key('v', KMOD_LCTRL); }, "xabcdef"},
  };
  for (const edit &ed : edits) {
    for (bool yes : {false, true}) {
      SCOPED_TRACE(testing::Message() << ed.name << (yes ? ": yes" : ": no"));
      notes_reset_for_tests();
      auto buf = my("abcdef", 100);
      int x1 = NL, y1 = NT, x2 = NR, y2 = NB;
      th::Events s;
      if (ed.block) s.check([] { notes_kept.vam = {1, 1, 3}; });
      ed.steps(s);
      if (yes) s.key(SDLK_RETURN).advance(500);   // the yes box flashes for half a second
      else s.key(SDLK_ESCAPE);
      s.check([&] {
        EXPECT_EQ(utf8(buf.data()), yes ? ed.after_yes : "abcdef");
        EXPECT_EQ(notes_kept.undo, 0) << "no undo file";
      });
      s.key(SDLK_ESCAPE);
      th::run_modal(s, [&] { return input(buf.data(), &x1, &y1, &x2, &y2, 100, -1, 0); });
    }
  }
}

/*=== Load Snapshot through the menu ===*/

constexpr int MENU_X = 300, MENU_Y = 60;   // a right press here opens the menu with its corner here
void load_snapshot(th::Events &s) {
  s.click(MENU_X, MENU_Y, SDL_BUTTON_RIGHT).click(MENU_X + 30, MENU_Y + 210);   // cell 9
}

TEST_F(NotesUndo, LoadSnapshotStepsBackOneEditAtATimeAndThenOffersTheSnapshot) {
  langex = langex_us;
  auto buf = my("abc", 100);
  int x1 = NL, y1 = NT, x2 = NR, y2 = NB;
  auto open = [&](th::Events &s) {
    return th::run_modal(s, [&] { return input(buf.data(), &x1, &y1, &x2, &y2, 100, -1, 0); });
  };
  std::vector<std::vector<int>> before;
  th::Events first;
  for (int n = 0; n < 6; n++) {
    first.check([&] { before.push_back(codes_of(buf.data())); });
    first.key(SDLK_END).key('v', KMOD_LCTRL);   // pastes "x" after the end
  }
  load_snapshot(first);
  ASSERT_EQ(open(first), -10);
  EXPECT_EQ(codes_of(buf.data()).size(), 9u);

  for (int back = 6; back >= 3; back--) {
    SCOPED_TRACE(back);
    th::Events s;
    s.check([&] {
      EXPECT_EQ(codes_of(buf.data()), before[back - 1]) << "the state before edit " << back;
      EXPECT_EQ(home.undo_numbers().size(), static_cast<size_t>(back - 2)) << "the loaded file is removed";
    });
    load_snapshot(s);
    ASSERT_EQ(open(s), -10);
  }
  // The fifth load takes the last undo file: the chain is used up, and the
  // older snapshot is offered.
  th::Events ask;
  ask.check([&] {
    EXPECT_EQ(codes_of(buf.data()), before[1]) << "the state before edit 2";
    EXPECT_TRUE(home.undo_numbers().empty());
    EXPECT_EQ(notes_kept.undo, 0);
  });
  load_snapshot(ask);
  ask.key(SDLK_RETURN).advance(500);   // yes, and the answer's flash
  ASSERT_EQ(open(ask), -10);
  th::Events last;
  last.check([&] { EXPECT_EQ(codes_of(buf.data()), before[0]) << "the state before the first edit"; });
  last.key(SDLK_ESCAPE);
  EXPECT_EQ(open(last), 0);
  EXPECT_TRUE(fs::exists(home.snapshot())) << "the snapshot can be loaded again";

  // With neither an undo file nor a snapshot, message 24.
  fs::remove(home.snapshot());
  th::Events none;
  load_snapshot(none);
  none.check([&] { EXPECT_EQ(notes_kept.undo, 0); }).key(SDLK_RETURN).key(SDLK_ESCAPE);
  EXPECT_EQ(open(none), 0);
  EXPECT_EQ(codes_of(buf.data()), before[0]);
}

// Typing is no undo step. A Load Snapshot that would lose more than the
// newest state's own edit (what was typed after it) asks first; one that
// takes back just that edit does not. The day: text, Delete All,
// typing, two pastes, three Load Snapshots.
TEST_F(NotesUndo, LoadSnapshotAsksBeforeItLosesWhatWasTypedAfterAnEdit) {
  langex = langex_us;
  auto buf = my("first", 100);
  int x1 = NL, y1 = NT, x2 = NR, y2 = NB;
  auto open = [&](th::Events &s) {
    return th::run_modal(s, [&] { return input(buf.data(), &x1, &y1, &x2, &y2, 100, -1, 0); });
  };
  th::Events day;
  day.click(MENU_X, MENU_Y, SDL_BUTTON_RIGHT)
      .click(MENU_X + 90, MENU_Y + 210)   // Delete All
      .keys("new")
      .key('v', KMOD_LCTRL)
      .key('v', KMOD_LCTRL)   // two pastes of "x", the cursor before them
      .check([&] { EXPECT_EQ(utf8(buf.data()), "newxx"); });
  load_snapshot(day);   // back past the second paste: no question
  ASSERT_EQ(open(day), -10);
  th::Events second;
  second.check([&] { EXPECT_EQ(utf8(buf.data()), "newx"); });
  load_snapshot(second);   // back past the first paste: no question
  ASSERT_EQ(open(second), -10);
  th::Events third;
  third.check([&] { EXPECT_EQ(utf8(buf.data()), "new"); });
  load_snapshot(third);   // back past Delete All would lose "new" too
  third
      .key(SDLK_ESCAPE)   // no
      .check([&] {
        EXPECT_EQ(utf8(buf.data()), "new");
        EXPECT_EQ(notes_kept.undo, 1) << "the state is still there";
      });
  load_snapshot(third);
  third.key(SDLK_RETURN).advance(500);   // yes
  ASSERT_EQ(open(third), -10);
  th::Events last;
  last.check([&] { EXPECT_EQ(utf8(buf.data()), "first"); }).key(SDLK_ESCAPE);
  EXPECT_EQ(open(last), 0);
}

// The text an edit left is noted at the next key even when the window was
// moved, resized or given a font in between (a re-open without a reload).
TEST_F(NotesUndo, AReopenBetweenAnEditAndTheNextKeyKeepsWhatTheEditLeft) {
  langex = langex_us;
  live_editor e("abc", NL, NT, NR, NB, 100);
  ASSERT_TRUE(write_undo_state(e.s));
  uint16_t start = 0;
  reload_saved_state(e.buf.data(), 100, &e.x1, &e.y1, &e.x2, &e.y2, &start);   // the re-open's entry step
  e.key('z');
  EXPECT_TRUE(changed_since_recorded_edit(e.s)) << "typed after the edit";
}

TEST_F(NotesUndo, AnsweringNoToTheOldSnapshotChangesNothing) {
  langex = langex_us;
  record_fields old;
  old.text = glyphs("old");
  settings_home::write(home.snapshot(), record(old));
  auto buf = my("new text", 100);
  int x1 = NL, y1 = NT, x2 = NR, y2 = NB;
  th::Events s;
  load_snapshot(s);
  s.key(SDLK_ESCAPE)   // no
      .check([&] { EXPECT_EQ(notes_kept.undo, 0); })
      .key(SDLK_ESCAPE);
  EXPECT_EQ(th::run_modal(s, [&] { return input(buf.data(), &x1, &y1, &x2, &y2, 100, -1, 0); }), 0);
  EXPECT_EQ(utf8(buf.data()), "new text");
}

TEST_F(NotesUndo, AFullTextLoadsBackFromAnUndoFileAndFromTheSnapshot) {
  constexpr int FULL = notes_max_glyphs;
  std::string text;
  for (int n = 0; n < FULL / 16; n++) text += "γράμμα και line\n";   // 16 glyphs each
  auto full = my(text, FULL);
  ASSERT_EQ(mylen(full.data()), FULL);
  record_fields r;
  r.cur = 59990;
  r.text.assign(full.begin(), full.begin() + FULL);
  r.wherp = 59000;
  r.box[0] = 100, r.box[1] = 300, r.box[2] = 1000, r.box[3] = 600;
  r.capacity = FULL;
  for (int kind : {2, 3}) {
    SCOPED_TRACE(kind == 2 ? "undo file" : "snapshot");
    notes_reset_for_tests();
    settings_home::write(kind == 2 ? home.undo(1) : home.snapshot(), record(r));
    notes_kept.undo = static_cast<uint16_t>(kind);
    notes_kept.undo_firfile = notes_kept.undo_lasfile = 1;
    auto buf = my("short", FULL);
    int x1 = NL, y1 = NT, x2 = NR, y2 = NB;
    th::Events s;
    s.check([&] {
      EXPECT_EQ(notes_kept.ar, FULL);
      EXPECT_EQ(notes_kept.cur, 59990);
      EXPECT_TRUE(line_visible(*notes_running, notes_running->pos[59990].y));
    });
    s.key(SDLK_ESCAPE);
    th::run_modal(s, [&] { return input(buf.data(), &x1, &y1, &x2, &y2, FULL, -1, 0); });
    EXPECT_TRUE(std::equal(full.begin(), full.begin() + FULL + 1, buf.begin())) << "the text and its 255";
    EXPECT_EQ(x1, 100) << "the window where the record had it";
    EXPECT_EQ(y1, 300);
    EXPECT_EQ(x2, 1000);
    EXPECT_EQ(y2, 600);
    EXPECT_EQ(fs::exists(kind == 2 ? home.undo(1) : home.snapshot()), kind == 3) << "only the snapshot stays";
  }
}

/*=== records that must not reach the notes ===*/

// A record loaded as the reload at entry does it, into the text "original".
struct reload_result {
  std::string text;
  int x1 = NL, y1 = NT, x2 = NR, y2 = NB;
  uint16_t start = 7;
};
reload_result reload(int kind, int capacity = 100) {
  notes_kept.undo = static_cast<uint16_t>(kind);
  notes_kept.undo_firfile = notes_kept.undo_lasfile = 1;
  notes_kept.ar = notes_kept.cur = 0;   // as Load Snapshot leaves them
  snprintf(notes_kept.savefile, sizeof notes_kept.savefile, "/old/name.inp");
  auto buf = my("original", capacity);
  reload_result r;
  reload_saved_state(buf.data(), capacity, &r.x1, &r.y1, &r.x2, &r.y2, &r.start);
  r.text = utf8(buf.data());
  return r;
}

TEST_F(NotesUndo, RecordsThatCannotBeUsedLeaveTheTextAsItWas) {
  record_fields good;
  good.cur = 2;
  good.text = glyphs("ab\ncd");
  auto with = [&](auto change) {
    record_fields r = good;
    change(r);
    return record(r);
  };
  enum kind { cut_short, unusable };
  struct row {
    const char *name;
    std::vector<unsigned char> bytes;
    kind what;
  };
  std::vector<unsigned char> longer = record(good), shorter = record(good), no_nul = record(good);
  longer.push_back(0);
  shorter.pop_back();
  std::fill(no_nul.begin() + 4 + 5 + 14, no_nul.begin() + 4 + 5 + 14 + 512, 'a');
  const row rows[] = {
      {"an empty file", {}, cut_short},
      {"three bytes", {2, 0, 5}, cut_short},
      {"one byte short", shorter, cut_short},
      {"one byte more", longer, unusable},
      {"a length over the capacity", with([](record_fields &r) { r.text.assign(101, 69); }), unusable},
      {"a code that is no glyph", with([](record_fields &r) { r.text[1] = 180; }), unusable},
      {"an end code inside", with([](record_fields &r) { r.text[1] = MY_END; }), unusable},
      {"the cursor past the end", with([](record_fields &r) { r.cur = 6; }), unusable},
      {"a block past the end", with([](record_fields &r) { r.flag = 1, r.first = 1, r.last = 6; }), unusable},
      {"a block backwards", with([](record_fields &r) { r.flag = 1, r.first = 3, r.last = 2; }), unusable},
      {"a block flag of 2", with([](record_fields &r) { r.flag = 2; }), unusable},
      {"an overwrite flag of 2", with([](record_fields &r) { r.ins = 2; }), unusable},
      {"a layout flag of 7", with([](record_fields &r) { r.gr_flag = 7; }), unusable},
      {"a top line past the end", with([](record_fields &r) { r.wherp = 9; }), unusable},
      {"an anchor past the end", with([](record_fields &r) { r.pre_cur = 9; }), unusable},
      {"a document name without its NUL", no_nul, unusable},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    // The newest undo file: one cut short is removed and the next older
    // tried (there is none); any other is kept and reported.
    notes_reset_for_tests();
    reports.clear();
    settings_home::write(home.undo(1), r.bytes);
    const reload_result u = reload(2);
    EXPECT_EQ(u.text, "original");
    EXPECT_EQ(notes_kept.ar, 0);
    EXPECT_EQ(notes_kept.undo, 0) << "the chain is emptied";
    EXPECT_STREQ(notes_kept.savefile, "") << "nothing of the state is kept";
    EXPECT_EQ(fs::exists(home.undo(1)), r.what == unusable);
    EXPECT_EQ(reports,
              r.what == unusable ? std::vector<std::string>{"Απροσδιόριστο σφάλμα !!"} : std::vector<std::string>{});
    // The snapshot: kept, nothing said.
    notes_reset_for_tests();
    reports.clear();
    settings_home::write(home.snapshot(), r.bytes);
    EXPECT_EQ(reload(3).text, "original");
    EXPECT_EQ(notes_kept.undo, 0);
    EXPECT_TRUE(fs::exists(home.snapshot()));
    EXPECT_TRUE(reports.empty());
  }
}

TEST_F(NotesUndo, ReloadsPassOverMissingFilesAndKeepOnlyTheTextOfAnotherCapacity) {
  // The newest file missing, the next one cut short: the oldest is loaded.
  record_fields r;
  r.cur = 1;
  r.text = glyphs("older");
  r.flag = 1, r.first = 1, r.last = 2;
  r.savefile = "/home/u/a.inp";
  settings_home::write(home.undo(1), record(r));
  settings_home::write(home.undo(2), {1, 2, 3});
  notes_kept.undo = 2;
  notes_kept.undo_firfile = 1;
  notes_kept.undo_lasfile = 3;
  auto buf = my("original", 100);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint16_t start = 9;
  reload_saved_state(buf.data(), 100, &x1, &y1, &x2, &y2, &start);
  EXPECT_EQ(utf8(buf.data()), "older");
  EXPECT_EQ(start, 0) << "the record's top line counts";
  EXPECT_EQ(notes_kept.cur, 1);
  EXPECT_EQ(notes_kept.vam.flag, 1);
  EXPECT_STREQ(notes_kept.savefile, "/home/u/a.inp");
  EXPECT_EQ(notes_kept.undo, 0);
  EXPECT_TRUE(home.undo_numbers().empty());
  EXPECT_EQ(x1, NL);
  EXPECT_EQ(y2, NB);

  // Written by a call of another capacity: the text is taken, the rest not.
  r.capacity = 60000;
  settings_home::write(home.snapshot(), record(r));
  const reload_result other = reload(3);
  EXPECT_EQ(other.text, "older");
  EXPECT_EQ(notes_kept.ar, 0) << "the state starts afresh at the set-up";
  EXPECT_EQ(notes_kept.vam.flag, 0);
  EXPECT_STREQ(notes_kept.savefile, "");

  // A rectangle far outside the window is brought inside the drawing area.
  r.capacity = 100;
  r.box[0] = INT_MIN, r.box[1] = -5, r.box[2] = INT_MAX, r.box[3] = 1 << 30;
  settings_home::write(home.snapshot(), record(r));
  const reload_result far = reload(3);
  EXPECT_EQ(far.text, "older");
  EXPECT_EQ(far.x1, info.left);
  EXPECT_EQ(far.y1, info.top);
  EXPECT_EQ(far.x2, info.right);
  EXPECT_EQ(far.y2, info.bottom);
}

// Records garbled at random: the text is either left as it was or becomes
// exactly the text of a record that passed every check, and the state a
// reload leaves is always within that text. Out-of-bounds reads would stop
// the sanitizer build.
TEST_F(NotesUndo, GarbledRecordsNeverReachTheNotes) {
  record_fields good;
  good.cur = 3;
  good.text = glyphs("Σημειώσεις\nnotes");
  good.flag = 1, good.first = 2, good.last = 5;
  good.savefile = "/home/u/doc.inp";
  const auto valid = record(good);
  std::mt19937 rng(20240611);
  int loaded = 0;
  for (int round = 0; round < 400; round++) {
    std::vector<unsigned char> b = valid;
    switch (rng() % 4) {
      case 0: b.resize(rng() % (b.size() + 1)); break;   // cut anywhere
      case 1: b.resize(b.size() + 1 + rng() % 40, static_cast<unsigned char>(rng())); break;   // grown
      default: break;
    }
    const int flips = 1 + static_cast<int>(rng() % 6);
    for (int f = 0; f < flips && !b.empty(); f++) {
      const size_t at = rng() % 2 == 0 ? rng() % std::min<size_t>(b.size(), 40) : rng() % b.size();
      b[at] = static_cast<unsigned char>(rng());
    }
    notes_reset_for_tests();
    reports.clear();
    const int kind = 2 + static_cast<int>(rng() % 2);
    fs::remove(home.undo(1));
    fs::remove(home.snapshot());
    settings_home::write(kind == 2 ? home.undo(1) : home.snapshot(), b);
    const reload_result r = reload(kind);
    const notes_kept_state &k = notes_kept;
    if (r.text == "original") {
      EXPECT_EQ(k.ar, 0) << "round " << round;
      continue;
    }
    loaded++;
    // Taken: the text is the record's own, and every index lies within it.
    const int length = b[2] | b[3] << 8;
    ASSERT_EQ(b.size(), 550u + length) << "round " << round;
    auto buf = my(r.text, 100);
    EXPECT_TRUE(std::equal(b.begin() + 4, b.begin() + 4 + length, buf.begin())) << "round " << round;
    if (k.ar != 0) {
      EXPECT_LE(k.cur, k.ar);
      EXPECT_LE(k.wherp, k.ar);
      EXPECT_LE(k.pre_cur, k.ar);
      EXPECT_LE(k.ins, 1);
      if (k.vam.flag) {
        EXPECT_TRUE(k.vam.first <= k.vam.last && k.vam.last <= k.ar);
      }
    }
    EXPECT_TRUE(info.left <= r.x1 && r.x1 <= info.right && info.top <= r.y2 && r.y2 <= info.bottom);
  }
  EXPECT_GT(loaded, 0) << "some flips land where any value is right (the rectangle, the name's tail)";
}

}   // namespace
