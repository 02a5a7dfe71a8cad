// The notes editor's document files, through the context menu's cells as
// the user runs them: Save as (.inp), Save as .txt and Save byte for byte,
// the name and extension rules, the safe save on a full disk and in a
// folder that cannot be written, Insert of a document (its invalid byte,
// the room, overwrite mode, a replaced block) and of a text file after the
// question, and the file-dialog argument lists of fake yad, zenity and
// kdialog programs.
#include "editor_fixture.h"
#include "model/inp_file.h"
#include "support/processes.h"
#include "support/system_calls.h"

namespace {

using namespace notesfix;
namespace fs = std::filesystem;
using bytes = std::vector<unsigned char>;
using args = std::vector<std::string>;
using th::small_disk;

constexpr rgb_triple FLASH = {128, 255, 0};
enum cell { SAVE_AS = 0, INSERT = 1, SAVE = 2, SAVE_TXT = 8 };

struct menu_at {
  int X, Y;
  int cell_x(int k) const { return X + 60 * (k % 3) + 30; }
  int cell_y(int k) const { return Y + 60 * (k / 3) + 30; }
};
constexpr menu_at M = {300, 60};

// A pixel of cell k that lights up and flashes.
uint32_t cell_look(const notes_session &s, int k) {
  const uint32_t *p = s.menu_image.get();
  const int cx = k % 3 * 60, cy = k / 3 * 60;
  for (int y = 0; y < 59; y++)
    for (int x = 0; x < 59; x++)
      if (p[2 + (cy + y) * 180 + cx + x] == 0) return at(M.X + cx + x, M.Y + cy + y);
  return 0;
}

void write_file(const fs::path &p, const bytes &b) { settings_home::write(p, b); }
bytes as_bytes(const std::string &s) { return bytes(s.begin(), s.end()); }

// An inp_file written here field by field: the signature, L, the body.
bytes inp(const bytes &body, int length = -1) {
  const int32_t sig[4] = {22111963, 404976, 99, 167330};
  bytes out(reinterpret_cast<const unsigned char *>(sig), reinterpret_cast<const unsigned char *>(sig) + 16);
  const int L = length < 0 ? static_cast<int>(body.size()) : length;
  out.push_back(static_cast<unsigned char>(L & 255));
  out.push_back(static_cast<unsigned char>(L >> 8));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}
// The glyph codes of a UTF-8 text.
bytes codes(const std::string &utf8) {
  std::vector<mytext> b(utf8.size() + 1);
  normtext_tomy(utf8.c_str(), b.data());
  return bytes(b.begin(), b.begin() + mylen(b.data()));
}

// File-dialog programs under a fake root: each logs its arguments, one a
// line, and answers with the contents of root/answer (nothing chosen when
// there is none).
struct fake_dialogs : th::fake_root {
  std::string root_text = root.string();
  fake_dialogs() { probe_root = root_text.c_str(); }
  ~fake_dialogs() {
    probe_root = "";
    fsel_code = 0;
  }
  void use(int code) {
    static const char *const names[] = {"", "/usr/bin/yad", "/usr/bin/kdialog", "/usr/bin/zenity"};
    fs::remove(root / "log");
    const std::string log = (root / "log").string(), answer = (root / "answer").string();
    program(names[code], "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log + "'\n[ -f '" + answer +
                             "' ] || exit 1\ncat '" + answer + "'");
    fsel_code = code;
    snprintf(efarm_path, sizeof efarm_path, "%s", names[code]);
  }
  void answer(const std::string &path) const {
    std::ofstream(root / "answer") << "Gtk-Message: a line before the path\n" << path << "\n";
  }
  void cancel() const { fs::remove(root / "answer"); }
  // The dialog stops at once with this error line (until the next use).
  void fail(const std::string &error) const { program(efarm_path, "echo '" + error + "' >&2; exit 255"); }
  args log() const {
    std::ifstream in(root / "log");
    args lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// The reports shown through the message-box hook: number and first text.
struct report {
  int msg_no;
  std::string text1;
  bool operator==(const report &) const = default;
};
std::vector<report> reports;
void note_report(int msg_no, const char *t1, const char *) { reports.push_back({msg_no, t1 ? t1 : ""}); }

class NotesDocuments : public NotesEditor {
 protected:
  void SetUp() override {
    NotesEditor::SetUp();
    saved_hook_ = message_box_hook;
    message_box_hook = note_report;
    reports.clear();
    langex = langex_us;
    keyb_gr = 1;
    snprintf(eggr_str, sizeof eggr_str, "Documents/");
    docs = home.root / "Documents";
    fs::create_directories(docs);
    dialogs.use(3);
    DM.w = 1920;
    DM.h = 1080;
  }
  void TearDown() override {
    eggr_str[0] = 0;
    message_box_hook = saved_hook_;
    NotesEditor::TearDown();
  }
  // A right press at the menu's corner, then what `fill` adds.
  static notes_end menu(live_editor &e, const std::function<void(th::Events &)> &fill) {
    th::Events s;
    fill(s);
    return th::run_modal(s, [&] {
      th::push(th::button_event(M.X, M.Y, false, SDL_BUTTON_RIGHT));
      return notes_right_press(e.s, M.X, M.Y);
    });
  }
  // Cell k chosen; a box it opens is answered with the key `answer`
  // (Return yes, Escape no). Returns whether the cell flashed, as seen just
  // before the menu closes: the menu waits for the release of the press or
  // key that ended it.
  static bool choose(live_editor &e, int k, SDL_Keycode answer = 0) {
    bool flashed = false;
    menu(e, [&](th::Events &s) {
      s.press(M.cell_x(k), M.cell_y(k));
      if (answer) s.key_down(answer);
      if (answer == yes) s.advance(500);   // the yes box flashes for half a second
      s.check([&] { flashed = cell_look(e.s, k) == rgb(FLASH); });
      if (answer) s.key_up(answer);
      else s.release(M.cell_x(k), M.cell_y(k));
    });
    return flashed;
  }
  static constexpr SDL_Keycode yes = SDLK_RETURN, no = SDLK_ESCAPE;

  // Insert: a click on its cell, and the answer to the question it may ask.
  static void insert(live_editor &e, SDL_Keycode answer = 0) {
    menu(e, [&](th::Events &s) {
      s.click(M.cell_x(INSERT), M.cell_y(INSERT));
      if (answer) s.key(answer);
      if (answer == yes) s.advance(500);   // the yes box flashes for half a second
    });
  }

  // Save as, Save as .txt and Save onto notes.inp and notes.txt in dir,
  // which must stay as they are: each shows the failure on the console and
  // in the disk-error box with the path, does not flash and forgets the
  // document.
  void saves_fail(const fs::path &dir) {
    const fs::path doc = dir / "notes.inp", txt = dir / "notes.txt";
    // What stands there (a FIFO is never opened: that would wait for a writer).
    auto held = [](const fs::path &p) { return fs::is_regular_file(p) ? file_bytes(p) : bytes{}; };
    const bytes doc_before = held(doc), txt_before = held(txt);
    live_editor e(numbered_lines(40), NL, NT, NR, NB);   // well over 100 bytes
    for (int k : {SAVE_AS, SAVE_TXT, SAVE}) {
      SCOPED_TRACE(k);
      const fs::path target = k == SAVE_TXT ? txt : doc;
      dialogs.answer(target.string());
      if (k == SAVE) snprintf(notes_kept.savefile, sizeof notes_kept.savefile, "%s", doc.c_str());
      testing::internal::CaptureStderr();
      reports.clear();
      const bool flashed = choose(e, k, k == SAVE ? SDLK_RETURN : 0);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "Disk Error ");
      EXPECT_EQ(reports, (std::vector<report>{{5, target.string()}})) << "message 6 in Greek, and the path";
      EXPECT_FALSE(flashed);
      EXPECT_STREQ(notes_kept.savefile, "");
    }
    EXPECT_EQ(held(doc), doc_before);
    EXPECT_EQ(held(txt), txt_before);
    size_t entries = 0;
    for (const auto &f : fs::directory_iterator(dir)) entries += f.path().filename() != "filler";
    EXPECT_EQ(entries, 2u) << "no temporary file left";
  }

  settings_home home;
  fs::path docs;
  fake_dialogs dialogs;
  message_box_fn saved_hook_ = nullptr;
};

/*=== the two formats ===*/

TEST_F(NotesDocuments, BothFormatsByteForByte) {
  struct row {
    const char *name;
    std::string text;
    bytes inp_body, txt;
  };
  const row rows[] = {
      {"two lines", "ab\ncd", {69, 70, 200, 71, 72}, as_bytes("ab\ncd")},
      {"Greek letters and a final line break", "Καλή\n", codes("Καλή\n"), as_bytes("Καλή\n")},
      {"digits and punctuation", "1. x=2;", codes("1. x=2;"), as_bytes("1. x=2;")},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    live_editor e(r.text, NL, NT, NR, NB);
    dialogs.answer((docs / "doc.inp").string());
    EXPECT_TRUE(choose(e, SAVE_AS)) << "the cell flashes";
    EXPECT_EQ(file_bytes(docs / "doc.inp"), inp(r.inp_body));
    EXPECT_EQ(fs::file_size(docs / "doc.inp"), 16 + 2 + r.inp_body.size()) << "\"ab⏎cd\": 23 bytes";
    EXPECT_STREQ(notes_kept.savefile, (docs / "doc.inp").c_str());
    dialogs.answer((docs / "doc.txt").string());
    EXPECT_TRUE(choose(e, SAVE_TXT));
    EXPECT_EQ(file_bytes(docs / "doc.txt"), r.txt);
    EXPECT_STREQ(notes_kept.savefile, (docs / "doc.txt").c_str());
    EXPECT_EQ(e.text(), r.text) << "the notes as they were";
  }
  // Codes without a glyph are left out of the text file.
  live_editor e("ab", NL, NT, NR, NB);
  e.buf[1] = 180;   // as a document written by another program may hold
  dialogs.answer((docs / "odd.txt").string());
  EXPECT_TRUE(choose(e, SAVE_TXT));
  EXPECT_EQ(file_bytes(docs / "odd.txt"), as_bytes("a"));
}

TEST_F(NotesDocuments, SaveWritesTheCurrentDocumentAgainAfterAQuestion) {
  live_editor e("notes", NL, NT, NR, NB);
  // No document yet: message 8, nothing asked.
  EXPECT_FALSE(choose(e, SAVE, yes));
  EXPECT_TRUE(fs::is_empty(docs));

  dialogs.answer((docs / "n.inp").string());
  ASSERT_TRUE(choose(e, SAVE_AS));
  e.cursor_at(5);
  e.type("x");
  EXPECT_FALSE(choose(e, SAVE, no)) << "the question answered no";
  EXPECT_EQ(file_bytes(docs / "n.inp"), inp(codes("notes")));
  EXPECT_TRUE(choose(e, SAVE, yes));
  EXPECT_EQ(file_bytes(docs / "n.inp"), inp(codes("notesx")));

  // The empty text: Save as does nothing, Save writes 18 bytes or an empty file.
  live_editor empty("", NL, NT, NR, NB);
  snprintf(notes_kept.savefile, sizeof notes_kept.savefile, "%s", (docs / "e.inp").c_str());
  dialogs.answer((docs / "other.inp").string());
  EXPECT_FALSE(choose(empty, SAVE_AS));
  EXPECT_FALSE(fs::exists(docs / "other.inp"));
  EXPECT_TRUE(choose(empty, SAVE, yes));
  EXPECT_EQ(file_bytes(docs / "e.inp"), inp({}));
  EXPECT_EQ(fs::file_size(docs / "e.inp"), 18u);
  snprintf(notes_kept.savefile, sizeof notes_kept.savefile, "%s", (docs / "e.txt").c_str());
  EXPECT_TRUE(choose(empty, SAVE, yes));
  EXPECT_TRUE(fs::exists(docs / "e.txt"));
  EXPECT_EQ(fs::file_size(docs / "e.txt"), 0u);
}

/*=== names ===*/

TEST(NotesDocumentNames, TheExtensionRuleAndTheFormatBySuffix) {
  struct name_row {
    const char *answer;
    document_kind kind;
    const char *path;
  };
  const name_row names[] = {
      {"/home/u/notes.old.txt", document_kind::inp, "/home/u/notes.inp"},
      {"/home/u/my.docs/plan", document_kind::inp, "/home/u/my.docs/plan.inp"},
      {"/home/u/notes.inp", document_kind::txt, "/home/u/notes.txt"},
      {"/home/u/.hidden", document_kind::inp, "/home/u/.hidden.inp"},
      {"/home/u/.hidden.txt", document_kind::txt, "/home/u/.hidden.txt"},
      {"/home/u/a..b", document_kind::inp, "/home/u/a.inp"},
  };
  for (const name_row &r : names) EXPECT_EQ(document_name(r.answer, r.kind), r.path) << r.answer;

  struct kind_row {
    const char *path;
    document_kind kind;
  };
  const kind_row kinds[] = {
      {"/home/u/a.inp", document_kind::inp},       {"/home/u/a.txt", document_kind::txt},
      {"/home/u/a.inp/b.txt", document_kind::txt}, {"/home/u/a.inp/b", document_kind::none},
      {"/home/u/x.inp.bak", document_kind::none},  {"/home/u/a.txt.d/notes", document_kind::none},
  };
  for (const kind_row &r : kinds) EXPECT_EQ(document_kind_of(r.path), r.kind) << r.path;
}

TEST_F(NotesDocuments, SaveAsAppliesTheRuleAndAsksBeforeReplacingAnotherFile) {
  live_editor e("new", NL, NT, NR, NB);
  fs::create_directories(docs / "my.docs");
  dialogs.answer((docs / "my.docs/plan").string());
  EXPECT_TRUE(choose(e, SAVE_AS));
  EXPECT_EQ(file_bytes(docs / "my.docs/plan.inp"), inp(codes("new")));
  EXPECT_FALSE(fs::exists(docs / "my.docs/plan"));

  // notes.old.txt becomes notes.inp, which exists: the user is asked.
  write_file(docs / "notes.inp", as_bytes("old document"));
  dialogs.answer((docs / "notes.old.txt").string());
  EXPECT_FALSE(choose(e, SAVE_AS, no));
  EXPECT_EQ(file_bytes(docs / "notes.inp"), as_bytes("old document"));
  EXPECT_STREQ(notes_kept.savefile, "") << "as a cancelled dialog";
  EXPECT_TRUE(choose(e, SAVE_AS, yes));
  EXPECT_EQ(file_bytes(docs / "notes.inp"), inp(codes("new")));
  EXPECT_STREQ(notes_kept.savefile, (docs / "notes.inp").c_str());
  // The dialog's own answer it confirmed itself: no question.
  dialogs.answer((docs / "notes.inp").string());
  EXPECT_TRUE(choose(e, SAVE_AS));

  // Save of a name that is neither .inp nor .txt (".inp" only in a folder
  // name) forgets it and writes nothing.
  fs::create_directories(docs / "d.inp");
  snprintf(notes_kept.savefile, sizeof notes_kept.savefile, "%s", (docs / "d.inp/notes").c_str());
  EXPECT_FALSE(choose(e, SAVE, yes));
  EXPECT_STREQ(notes_kept.savefile, "");
  EXPECT_TRUE(fs::is_empty(docs / "d.inp"));
}

TEST_F(NotesDocuments, AnswersOfUpTo507CharactersAreTaken) {
  live_editor e("x", NL, NT, NR, NB);
  // A folder deep enough for a path of 507 characters with a short name.
  fs::path deep = docs;
  while (deep.string().size() < 400) deep /= std::string(60, 'd');
  fs::create_directories(deep);
  const std::string base = deep.string() + "/";
  const std::string at_limit = base + std::string(507 - base.size(), 'n');
  const std::string beyond = base + std::string(508 - base.size(), 'n');
  ASSERT_EQ(at_limit.size(), 507u);

  dialogs.answer(beyond);
  EXPECT_FALSE(choose(e, SAVE_AS));
  EXPECT_STREQ(notes_kept.savefile, "");
  EXPECT_FALSE(fs::exists(beyond + ".inp"));
  dialogs.answer(at_limit);
  EXPECT_TRUE(choose(e, SAVE_AS));
  EXPECT_TRUE(fs::exists(at_limit + ".inp"));
  EXPECT_EQ(std::string(notes_kept.savefile), at_limit + ".inp");

  // A cancelled dialog, one that cannot run, or none at all forgets the
  // document; the last two are told.
  th::messages.clear();
  message_box_hook = th::record_message;
  dialogs.cancel();
  EXPECT_FALSE(choose(e, SAVE_TXT));
  EXPECT_STREQ(notes_kept.savefile, "");
  EXPECT_TRUE(th::messages.empty()) << "a cancel is no failure";
  snprintf(notes_kept.savefile, sizeof notes_kept.savefile, "/x/a.inp");
  dialogs.fail("Unable to parse command line: Invalid byte sequence in conversion input");
  EXPECT_FALSE(choose(e, SAVE_AS));
  EXPECT_STREQ(notes_kept.savefile, "");
  ASSERT_EQ(th::messages.size(), 1u);
  EXPECT_EQ(th::messages[0].number, in_user_language(msg::file_dialog_failed));
  EXPECT_EQ(th::messages[0].text1, "zenity: Unable to parse command line: Invalid byte sequence in conversion input");
  snprintf(notes_kept.savefile, sizeof notes_kept.savefile, "/x/a.inp");
  fsel_code = 0;
  dialogs.answer((docs / "never.inp").string());
  for (int k : {SAVE_AS, SAVE_TXT, INSERT}) {
    th::messages.clear();
    if (k == INSERT) insert(e);
    else EXPECT_FALSE(choose(e, k));
    ASSERT_EQ(th::messages.size(), 1u) << k;
    EXPECT_EQ(th::messages[0].number, in_user_language(msg::no_file_dialog)) << "no file dialog is installed";
  }
  EXPECT_STREQ(notes_kept.savefile, "");
  EXPECT_FALSE(fs::exists(docs / "never.inp"));
  message_box_hook = print_message;
}

/*=== the safe save ===*/

TEST_F(NotesDocuments, ASaveOntoAFullDiskKeepsTheOldFile) {
  small_disk disk;
  write_file(disk.dir / "notes.inp", as_bytes("old"));
  write_file(disk.dir / "notes.txt", as_bytes("old text"));
  disk.fill();
  saves_fail(disk.dir);
}

TEST_F(NotesDocuments, ASaveIntoAFolderThatCannotBeWrittenKeepsTheOldFile) {
  small_disk disk;
  write_file(disk.dir / "notes.inp", as_bytes("old"));
  write_file(disk.dir / "notes.txt", as_bytes("old text"));
  if (!disk.read_only()) GTEST_SKIP() << "no read-only folder can be made here";
  saves_fail(disk.dir);
}

// A document whose rename NFS made though its reply was lost, with another
// program's file put at its name right after it: that file stays, the
// document goes beside it under the name the box gives, and Save writes
// that one from then on, never the other. The rename beside it may lose its
// reply too: the document is there all the same, and told so. When the
// document cannot be written beside it either, the box says what happened
// (no disk error) and the document is forgotten.
TEST_F(NotesDocuments, ADocumentThatAnotherFileFollowedIsSavedBesideIt) {
  const fs::path file = docs / "n.inp", beside = docs / "n-2.inp";
  enum class beside_rename { made, reply_lost, fails };
  for (beside_rename rename : {beside_rename::made, beside_rename::reply_lost, beside_rename::fails}) {
    const bool written_beside = rename != beside_rename::fails;
    SCOPED_TRACE(rename == beside_rename::made         ? "written beside"
                 : rename == beside_rename::reply_lost ? "written beside, the reply lost"
                                                       : "not written beside either");
    notes_reset_for_tests();
    live_editor e("notes", NL, NT, NR, NB);
    fs::remove_all(docs);
    fs::create_directories(docs);
    reports.clear();
    dialogs.answer(file.string());
    {
      const th::system_call_scope calls;
      int replaced = 0;
      th::another_file_right_after_rename(file.filename(), "theirs", 1, replaced);
      if (rename == beside_rename::fails) th::stand_in.renameat2 = th::failing_noreplace;
      if (rename == beside_rename::reply_lost)
        th::stand_in.renameat2 = [&](int from_folder, const char *from, int to_folder, const char *to, unsigned flags) {
          if (th::real_renameat2(from_folder, from, to_folder, to, flags) != 0) return -1;
          if (beside.filename() != to) return 0;
          errno = ENOENT;
          return -1;
        };
      testing::internal::CaptureStderr();
      EXPECT_EQ(choose(e, SAVE_AS), written_beside);
      const std::string console = testing::internal::GetCapturedStderr();
      EXPECT_EQ(replaced, 1);
      EXPECT_EQ(console.find("Disk Error"), std::string::npos) << console;
    }
    EXPECT_EQ(file_bytes(file), as_bytes("theirs"));
    if (!written_beside) {
      EXPECT_FALSE(fs::exists(beside));
      EXPECT_EQ(reports, (std::vector<report>{{in_user_language(msg::document_replaced), file.string()}}));
      EXPECT_EQ(notes_kept.savefile[0], 0) << "the document forgotten";
      continue;
    }
    EXPECT_EQ(file_bytes(beside), inp(codes("notes")));
    EXPECT_EQ(reports, (std::vector<report>{{in_user_language(msg::document_saved_aside), beside.string()}}));
    EXPECT_STREQ(notes_kept.savefile, beside.c_str());
    e.cursor_at(5);
    e.type("x");
    EXPECT_TRUE(choose(e, SAVE, yes));
    EXPECT_EQ(file_bytes(beside), inp(codes("notesx")));
    EXPECT_EQ(file_bytes(file), as_bytes("theirs"));
  }
}

TEST_F(NotesDocuments, AFifoOrAFolderOfTheDocumentsNameIsNotWrittenOver) {
  ASSERT_EQ(mkfifo((docs / "notes.inp").c_str(), 0600), 0);
  fs::create_directory(docs / "notes.txt");
  th::TimeLimit limit(20, "saving onto a FIFO");
  saves_fail(docs);
  EXPECT_EQ(fs::status(docs / "notes.inp").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_directory(docs / "notes.txt"));
}

// The temporary file of a save fits beside a name of 254 bytes; and a save
// into a folder clears it of what killed saves left there an hour ago.
TEST_F(NotesDocuments, A254ByteNameIsSavedAndAKilledSavesLeftoverGoes) {
  live_editor e("long", NL, NT, NR, NB);
  const std::string name(250, 'n');
  const fs::path leftover = docs / ".Δεκ.2026.txt.kalv-tmp-Q1w2E3";
  write_file(leftover, as_bytes("half a report"));
  th::backdate(leftover);
  dialogs.answer((docs / name).string());
  EXPECT_TRUE(choose(e, SAVE_AS));
  EXPECT_EQ(file_bytes(docs / (name + ".inp")), inp(codes("long")));
  dialogs.answer((docs / name).string());
  EXPECT_TRUE(choose(e, SAVE_TXT));
  EXPECT_EQ(file_bytes(docs / (name + ".txt")), as_bytes("long"));
  std::vector<std::string> names;
  for (const auto &f : fs::directory_iterator(docs)) names.push_back(f.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{name + ".inp", name + ".txt"}));
  EXPECT_TRUE(reports.empty());
}

TEST_F(NotesDocuments, ADocumentThroughALinkAndANewFileMode) {
  // A saved document replaces the file a link names and keeps the link; a
  // new one follows the umask.
  live_editor e("linked", NL, NT, NR, NB);
  write_file(docs / "real.inp", as_bytes("old"));
  fs::create_symlink(docs / "real.inp", docs / "link.inp");
  dialogs.answer((docs / "link.inp").string());
  EXPECT_TRUE(choose(e, SAVE_AS));
  EXPECT_TRUE(fs::is_symlink(docs / "link.inp"));
  EXPECT_EQ(file_bytes(docs / "real.inp"), inp(codes("linked")));
  const mode_t old_mask = umask(022);
  dialogs.answer((docs / "fresh.inp").string());
  EXPECT_TRUE(choose(e, SAVE_AS));
  umask(old_mask);
  EXPECT_EQ(fs::status(docs / "fresh.inp").permissions(), fs::perms(0644));
}

/*=== insert ===*/

TEST_F(NotesDocuments, InsertOfADocument) {
  struct row {
    const char *name;
    std::string text;
    int maxchars, cursor, ins;
    bytes file;
    std::string result;
  };
  const row rows[] = {
      {"at the cursor", "abcde", 100, 2, 0, inp(codes("XY\nZ")), "abXY\nZcde"},
      {"up to a byte 255", "abcde", 100, 0, 0, inp({43, 44, 255, 45, 46}), "ABabcde"},
      {"up to a byte that is no glyph", "abcde", 100, 5, 0, inp({43, 200, 170, 45}), "abcdeA\n"},
      {"L bytes, not what follows", "abcde", 100, 0, 0, inp({43, 44, 45, 46}, 2), "ABabcde"},
      {"a file shorter than its L", "abcde", 100, 0, 0, inp({43, 44}, 9), "ABabcde"},
      {"ten free glyphs take ten", "abcde", 15, 5, 0, inp(codes("0123456789XYZ")), "abcde0123456789"},
      {"overwrite mode at 3 of 5 with 4", "abcde", 100, 3, 1, inp(codes("WXYZ")), "abcWXYZ"},
      {"overwrite mode inside the text", "abcdefgh", 100, 1, 1, inp(codes("XY")), "aXYdefgh"},
      {"overwrite mode up to the capacity", "abcde", 6, 3, 1, inp(codes("WXYZ")), "abcWXY"},
      {"a text longer than half the capacity keeps its tail", std::string(70, 'a') + std::string(20, 'b'), 100, 70, 0,
       inp(codes("0123456789")), std::string(70, 'a') + "0123456789" + std::string(20, 'b')},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    live_editor e(r.text, NL, NT, NR, NB, r.maxchars);
    e.cursor_at(r.cursor);
    notes_kept.ins = static_cast<uint16_t>(r.ins);
    write_file(docs / "in.inp", r.file);
    dialogs.answer((docs / "in.inp").string());
    insert(e);
    EXPECT_EQ(e.text(), r.result);
    EXPECT_EQ(e.ar(), static_cast<int>(codes(r.result).size()));
    EXPECT_EQ(e.cur(), r.cursor) << "the cursor stays before what came in";
    EXPECT_STREQ(notes_kept.savefile, (docs / "in.inp").c_str()) << "a document becomes the current one";
    EXPECT_TRUE(same_as_repaint(e.s));
  }
  EXPECT_FALSE(home.undo_numbers().empty()) << "an undo state before each";
}

TEST_F(NotesDocuments, InsertReplacesAMarkedBlockAndStopsWithoutRoom) {
  live_editor e("abcdefghij", NL, NT, NR, NB, 12);
  notes_kept.vam = {1, 2, 7};
  mark_block(e.s);
  write_file(docs / "in.inp", inp(codes("XYZ")));
  dialogs.answer((docs / "in.inp").string());
  insert(e);
  EXPECT_EQ(e.text(), "abXYZij");
  EXPECT_EQ(notes_kept.vam.flag, 0);
  EXPECT_EQ(e.cur(), 2);

  // A full text: nothing is asked, nothing changes.
  e.type("12345");
  ASSERT_EQ(e.ar(), 12);
  dialogs.use(1);
  insert(e);
  EXPECT_EQ(e.text(), "ab12345XYZij");
  EXPECT_TRUE(dialogs.log().empty()) << "no dialog";

  // With a block the text has room; a cancelled dialog leaves the block
  // removed and the text laid out anew.
  notes_kept.vam = {1, 0, 4};
  mark_block(e.s);
  dialogs.cancel();
  insert(e);
  EXPECT_EQ(e.text(), "45XYZij");
  EXPECT_EQ(notes_kept.vam.flag, 0);
  EXPECT_TRUE(same_as_repaint(e.s));
}

TEST_F(NotesDocuments, InsertOfATextFileAfterTheQuestion) {
  struct row {
    const char *name;
    int language;
    std::string file;
    std::string result;
  };
  const row rows[] = {
      {"UTF-8 with Greek and a line break", 1, "Γειά σου\nworld", "Γειά σου\nworldnotes"},
      {"a letter not in the table is a blank, its second byte counted alone", 1, "a\xD0\x41z", "a Aznotes"},
      {"a lead byte at the very end stops", 1, "ab\xCE", "abnotes"},
      {"a NUL byte ends the text", 1, std::string("ab\0cd", 5), "abnotes"},
      {"a tab and a carriage return are blanks", 1, "a\tb\r\n", "a b \nnotes"},
      {"under the English language every high byte is a blank", 0, "\xCE\xB1x", "  xnotes"},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    notes_reset_for_tests();
    keyb_gr = r.language;
    live_editor e("notes", NL, NT, NR, NB);
    snprintf(notes_kept.savefile, sizeof notes_kept.savefile, "/home/u/kept.inp");
    write_file(docs / "in.txt", as_bytes(r.file));
    dialogs.answer((docs / "in.txt").string());
    insert(e, yes);
    EXPECT_EQ(e.text(), r.result);
    EXPECT_STREQ(notes_kept.savefile, "/home/u/kept.inp") << "a text file does not become the document";
    EXPECT_EQ(e.cur(), 0);
  }
  keyb_gr = 1;
  // The question answered no: nothing changes.
  live_editor e("notes", NL, NT, NR, NB);
  write_file(docs / "in.txt", as_bytes("text"));
  dialogs.answer((docs / "in.txt").string());
  insert(e, no);
  EXPECT_EQ(e.text(), "notes");
  EXPECT_TRUE(same_as_repaint(e.s));
  // A file that cannot be opened: nothing is asked.
  dialogs.answer((docs / "missing.inp").string());
  insert(e);
  EXPECT_EQ(e.text(), "notes");
}

/*=== the file dialogs ===*/

TEST_F(NotesDocuments, EachDialogProgramGetsItsArgumentsOneValueEach) {
  // The current document's folder, with blanks, quotes and what a shell
  // would run, is the start folder: one literal argument.
  const fs::path odd = docs / "it's a \"dir\" $(touch pwned) `x`;";
  fs::create_directories(odd);
  const std::string folder = odd.string() + "/";
  const std::string documents = home.root.string() + "/Documents/";
  struct row {
    int program;
    int k;
    bool document;   // a current document: its folder is the start folder
    args want;
  };
  const row rows[] = {
      {1,
       SAVE_AS,
       true,
       {"--file-selection", "--save", "--confirm-overwrite", "--title=Eπιλέξτε και ΣΩΣΤΕ", "--filename=" + folder,
        "--file-filter=*.inp", "--center", "--width=1280", "--height=720"}},
      {1,
       SAVE_TXT,
       false,
       {"--file-selection", "--save", "--confirm-overwrite", "--title=Eπιλέξτε και ΣΩΣΤΕ", "--filename=" + documents,
        "--file-filter=*.txt", "--center", "--width=1280", "--height=720"}},
      {1,
       INSERT,
       true,
       {"--file-selection", "--title=Eπιλέξτε και ΦΟΡΤΩΣΤΕ", "--filename=" + folder, "--center", "--width=1280",
        "--height=720"}},
      {3,
       SAVE_AS,
       true,
       {"--file-selection", "--save", "--confirm-overwrite", "--title=Eπιλέξτε και ΣΩΣΤΕ", "--filename=" + folder,
        "--file-filter=*.inp"}},
      {3, INSERT, false, {"--file-selection", "--title=Eπιλέξτε και ΦΟΡΤΩΣΤΕ", "--filename=" + documents}},
      {2, SAVE_TXT, true, {"--getsavefilename", folder}},
      {2, INSERT, true, {"--getopenfilename", folder}},
  };
  live_editor e("notes", NL, NT, NR, NB);
  for (const row &r : rows) {
    SCOPED_TRACE(testing::Message() << "program " << r.program << ", cell " << r.k);
    dialogs.use(r.program);
    dialogs.cancel();
    if (r.document) snprintf(notes_kept.savefile, sizeof notes_kept.savefile, "%snotes.inp", folder.c_str());
    else notes_kept.savefile[0] = 0;
    choose(e, r.k);
    EXPECT_EQ(dialogs.log(), r.want);
  }
  EXPECT_FALSE(fs::exists(dialogs.root / "pwned"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
  EXPECT_TRUE(th::no_children_left());

  // English titles.
  keyb_gr = 0;
  dialogs.use(3);
  choose(e, SAVE_AS);
  EXPECT_EQ(dialogs.log()[3], "--title=Choose and SAVE");
  insert(e);
  EXPECT_EQ(dialogs.log()[1], "--title=Choose and LOAD");
  keyb_gr = 1;
}

TEST_F(NotesDocuments, AStartFolderReadBackFromAnUndoFileStaysOneArgument) {
  // The document name of an undo record is what the next dialog opens in.
  const std::string folder = docs.string() + "/two words 'q' \"qq\"/";
  live_editor e("notes", NL, NT, NR, NB);
  snprintf(notes_kept.savefile, sizeof notes_kept.savefile, "%snotes.inp", folder.c_str());
  write_undo_state(e.s);
  notes_kept.savefile[0] = 0;
  notes_kept.undo = 2;
  std::vector<mytext> text = my("other", 1000);
  int x1 = NL, y1 = NT, x2 = NR, y2 = NB;
  uint16_t start = 0;
  reload_saved_state(text.data(), 1000, &x1, &y1, &x2, &y2, &start);
  ASSERT_EQ(std::string(notes_kept.savefile), folder + "notes.inp");
  dialogs.use(2);
  dialogs.cancel();
  choose(e, SAVE_AS);
  EXPECT_EQ(dialogs.log(), (args{"--getsavefilename", folder}));
}

}   // namespace
