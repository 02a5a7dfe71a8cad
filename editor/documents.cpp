// The notes' document files, four cells of the context menu: Save as (the
// program's own .inp document, which keeps the glyph codes exactly), Save
// as .txt (UTF-8, one line a paragraph), Save (the current document again)
// and Insert (an .inp document, or after a question any file read as UTF-8,
// at the cursor). Files are chosen in the outside file dialog; the current
// document's path lives in notes_kept.savefile for the whole run.
//
// A save never destroys the old file: the document is written to a
// temporary file beside it, synced and renamed over it, and only then is
// the save counted as done.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "editor/notes_state.h"
#include "model/inp_file.h"
#include "model/program.h"
#include "model/text.h"
#include "model/user_files.h"

namespace {

/*=== texts ===*/

// By keyb_gr. The Greek titles begin with a Latin E.
constexpr const char *SAVE_TITLE[2] = {"Choose and SAVE", "Eπιλέξτε και ΣΩΣΤΕ"};
constexpr const char *LOAD_TITLE[2] = {"Choose and LOAD", "Eπιλέξτε και ΦΟΡΤΩΣΤΕ"};
constexpr const char *REPLACE_QUESTION[2] = {"A file of this name exists already. Replace it ?",
                                             "Υπάρχει ήδη αρχείο με αυτό το όνομα. Να αντικατασταθεί ;"};
constexpr const char *SAVE_QUESTION = "Save data to :";   // in both languages
constexpr const char *DISK_ERROR = "Disk Error ";
constexpr const char *NO_MEMORY_SAVE = "Out of Memory ";
constexpr const char *NO_MEMORY_INSERT = "Out of Memory";

// The longest dialog answer Save as takes: savefile must still hold the
// extension it may add.
constexpr size_t SAVE_ANSWER_MAX = sizeof notes_kept_state::savefile - 5;   // 507
// The longest path Insert opens (longer ones cannot be opened anyway).
constexpr size_t OPEN_ANSWER_MAX = PATH_MAX;

void forget_document() { notes_kept.savefile[0] = 0; }

// A path savefile cannot hold whole is not kept: cut, it would name
// another file for the next Save.
void set_document(const std::string &path) {
  if (path.size() >= sizeof notes_kept.savefile) {
    forget_document();
    return;
  }
  memcpy(notes_kept.savefile, path.c_str(), path.size() + 1);
}

const char *extension_of(document_kind kind) { return kind == document_kind::txt ? "txt" : "inp"; }

bool ends_with(const std::string &s, const char *tail) {
  const size_t n = strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

/*=== the file dialog ===*/

// Where the dialog opens: the current document's folder, or the user's
// Documents folder when there is none.
std::string start_folder() {
  const char *doc = notes_kept.savefile;
  if (const char *slash = strrchr(doc, '/')) return std::string(doc, slash + 1);
  return std::string(user_path) + eggr_str;
}

// Runs the file dialog for saving a document of this kind or for Insert.
// false when there is no dialog program (the user is told so), nothing was
// chosen, the dialog could not run (it has said so), or the answer is
// longer than max_len; otherwise the chosen path is in answer.
bool ask_dialog(bool save, document_kind kind, size_t max_len, std::string &answer) {
  const int greek = keyb_gr == 1 ? 1 : 0;
  const std::vector<std::string> command = file_dialog_command(save, save ? SAVE_TITLE[greek] : LOAD_TITLE[greek],
                                                               start_folder().c_str(), extension_of(kind));
  if (command.empty()) {
    report_message(msg::no_file_dialog, nullptr, nullptr);
    return false;
  }
  // One byte more than the longest answer taken tells a longer one.
  std::vector<char> out(max_len + 2);
  if (fileselector(command, out.data(), static_cast<int>(out.size())) != dialog_end::chosen) return false;
  answer = out.data();
  return !answer.empty() && answer.size() <= max_len;
}

/*=== writing ===*/

// The plain text of the notes: each line break ends a line with "\n", the
// last paragraph has none; codes without a glyph are left out. false after
// "Out of Memory " when the buffer could not be had.
bool plain_text_bytes(const notes_session &s, block_ptr &out, size_t &size) {
  const int ar = notes_kept.ar;
  const int budget = 2 * ar;   // a Greek letter takes two bytes, everything else at most one
  out.reset(static_cast<unsigned char *>(block_alloc(static_cast<size_t>(budget) + 1)));
  if (!out) {
    console_error("%s", NO_MEMORY_SAVE);
    return false;
  }
  s.text[ar] = MY_END;
  mytext_tonorm(s.text, out.get(), budget);
  size = strlen(reinterpret_cast<const char *>(out.get()));
  return true;
}

// Before Save as writes a name the user did not choose (the extension
// rule changed it) over a file of that name, the user is asked.
bool may_replace(const std::string &answer, const std::string &path) {
  struct stat st;
  if (path == answer || lstat(path.c_str(), &st) != 0) return true;
  return alert(0, REPLACE_QUESTION[keyb_gr == 1 ? 1 : 0], path.c_str()) == 1;
}

/*=== reading ===*/

// The chosen file, opened for reading without blocking on a FIFO or a
// device; nullptr when it cannot be opened.
file_ptr open_for_insert(const std::string &path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  FILE *f = fdopen(fd, "rb");
  if (!f) close(fd);
  return file_ptr(f);
}

// The body of an inp_file after its signature: its u16 length, then glyph
// bytes up to the first byte that is neither a glyph nor a line break, the
// length or the room. Returns the glyphs stored at dst.
int read_inp_body(FILE *f, mytext *dst, int room) {
  unsigned char len[2];
  if (fread(len, 1, 2, f) != 2) return 0;
  const size_t wanted = std::min<size_t>(static_cast<size_t>(len[0] | len[1] << 8), static_cast<size_t>(room));
  const size_t got = fread(dst, 1, wanted, f);
  size_t n = 0;
  while (n < got && inp_body_byte(dst[n])) n++;
  return static_cast<int>(n);
}

// A file read as UTF-8 text, at most room glyphs, up to a NUL byte or its
// end. With the Greek interface a byte of 0x80 or more forms a Greek letter
// with the next one (or, unknown, a blank, and the next byte counts on its
// own); a lead byte at the very end of the file ends the text. With the
// English interface every such byte is a blank. "\n" is a line break, an
// ASCII byte no glyph carries a blank.
int read_utf8_text(const unsigned char *bytes, size_t size, mytext *dst, int room) {
  const utf8_policy policy =
      keyb_gr == 1 ? TEXT_POLICY : utf8_policy{beyond_ascii::space_per_byte, MY_NEWLINE, MY_SPACE};
  const unsigned char *p = bytes, *end = bytes + size;
  int n = 0;
  while (p < end && *p != 0 && n < room) {
    if (*p >= 0x80 && keyb_gr == 1 && p + 1 == end) break;
    const utf8_char c = utf8_glyph(p, policy);
    dst[n++] = static_cast<mytext>(c.glyph);
    p += c.bytes;
  }
  return n;
}

}   // namespace

/*=== names ===*/

document_kind document_kind_of(const char *path) {
  const std::string p = path;
  if (ends_with(p, ".inp")) return document_kind::inp;
  if (ends_with(p, ".txt")) return document_kind::txt;
  return document_kind::none;
}

std::string document_name(const std::string &answer, document_kind kind) {
  std::string path = answer;
  // A dot after the name's first character starts its extension; a name
  // beginning with a dot (a hidden file) keeps it.
  const size_t name = path.rfind('/') + 1;   // 0 when there is no '/'
  const size_t dot = path.find('.', name + 1);
  if (dot != std::string::npos) path.erase(dot);
  return path + "." + extension_of(kind);
}

/*=== writing ===*/

bool write_document(const notes_session &s, document_kind kind) {
  const std::string path = notes_kept.savefile;
  document_written written;
  if (kind == document_kind::inp) {
    const std::vector<unsigned char> bytes = inp_file_bytes(s.text, notes_kept.ar);
    written = save_document(path, bytes.data(), bytes.size());
  } else {
    block_ptr bytes;
    size_t size = 0;
    if (!plain_text_bytes(s, bytes, size)) {
      forget_document();
      return false;
    }
    written = save_document(path, bytes.get(), size);
  }
  if (written.result == write_done && written.beside) {
    // Another file took the document's name right after its save: the
    // document is beside it now, and the next Save goes there, never over
    // that file.
    set_document(written.path);
    report_message(msg::document_saved_aside, written.path.c_str(), nullptr);
  }
  if (written.result == write_done) return true;
  // The box with the path, and for a failure of the disk the console line:
  // the user must not take the document for saved.
  if (written.beside) {
    report_message(msg::document_replaced, path.c_str(), nullptr);
  } else {
    console_error("%s", DISK_ERROR);
    report_message(msg::file_failed, path.c_str(), nullptr);
  }
  forget_document();
  return false;
}

/*=== the cells ===*/

bool save_document_as(notes_session &s, document_kind kind) {
  if (notes_kept.ar == 0) return false;
  std::string answer;
  if (!ask_dialog(true, kind, SAVE_ANSWER_MAX, answer)) {
    forget_document();
    return false;
  }
  const std::string path = document_name(answer, kind);
  if (!may_replace(answer, path)) {
    forget_document();
    return false;
  }
  set_document(path);
  return write_document(s, kind);
}

bool save_document(notes_session &s) {
  if (notes_kept.savefile[0] == 0) {
    information(msg::no_file_name, nullptr, nullptr);
    return false;
  }
  if (alert(0, SAVE_QUESTION, notes_kept.savefile) != 1) return false;
  const document_kind kind = document_kind_of(notes_kept.savefile);
  if (kind == document_kind::none) {
    forget_document();
    return false;
  }
  return write_document(s, kind);
}

bool insert_document(notes_session &s) {
  notes_kept_state &k = notes_kept;
  if (k.ar > 0 && !keep_undo_state(s)) return false;
  if (k.vam.flag == 1) {
    // The block is replaced by the file; it stays removed even when the
    // insertion goes no further.
    remove_block(s);
    k.vam.flag = 2;
    hide_cursor(s);
  }
  if (room_at_cursor(text_of(s)) <= 0) return false;
  std::string path;
  if (!ask_dialog(false, document_kind::inp, OPEN_ANSWER_MAX, path)) return false;
  return insert_file(s, path);
}

bool insert_file(notes_session &s, const std::string &path) {
  const int room = room_at_cursor(text_of(s));
  file_ptr f = open_for_insert(path);
  if (!f) return false;

  unsigned char head[inp_signature_bytes];
  const size_t head_got = fread(head, 1, sizeof head, f.get());
  const bool document = head_got == sizeof head && inp_signature_matches(head, sizeof head);
  block_ptr bytes;
  size_t size = 0;
  if (document) {
    set_document(path);
  } else {
    clearerr(f.get());
    if (alert(in_user_language(msg::insert_as_text), nullptr, nullptr) != 1) return false;
    // A glyph takes at most two bytes: this much of the file fills the room.
    const size_t wanted = 2 * static_cast<size_t>(room) + 2;
    bytes.reset(static_cast<unsigned char *>(block_alloc(wanted)));
    if (!bytes) {
      console_error("%s", NO_MEMORY_INSERT);
      return false;
    }
    rewind(f.get());
    size = fread(bytes.get(), 1, wanted, f.get());
  }
  hide_cursor(s);
  const text_change stored = store_at_cursor(text_of(s), [&](mytext *dst, int space) {
    return document ? read_inp_body(f.get(), dst, space) : read_utf8_text(bytes.get(), size, dst, space);
  });
  anchor_stored_text(s, stored);
  if (ferror(f.get())) console_error("%s", DISK_ERROR);   // what was read so far stays in
  return true;
}
