// The notes editor's insides, shared by its files: the state that lives from
// one call of `input` to the next, the state of one call, and the operations
// the window, the layout and the keys share. Internal to editor/ (tests and
// benchmarks reach it too); other folders call only editor/editor.h.
//
//   notes_editor.cpp  `input`: set-up, the event loop, closing and re-opening,
//                     the title bar and toolbar
//   text_model.cpp    the text, the cursor and the block: the edits, each
//                     returning the range it changed (no drawing)
//   layout.cpp        word wrap, positions, the line walks of the cursor
//                     keys, scrolling the cursor into view
//   paint.cpp         glyphs, the redraw after an edit, block and hit marks,
//                     the cursor bar, the scroll bar, the one-line scrolls
//   keys.cpp          the key dispatch, cursor keys, typing and editing keys
//   edit_keys.cpp     Backspace and Delete, Ctrl+C and Ctrl+V, and the block
//                     removal, copy and paste the context menu shares
//   mouse.cpp         hover looks and tooltips, pointer shapes, the wheel, the
//                     left button: toolbar, move, outside, scroll bar, text
//   context_menu.cpp  the picture menu of the right button and its cells
//   documents.cpp     the menu's document cells: Save as, Save, Save as
//                     .txt, Insert
//   title_tools.cpp   the title-bar tools: statistics, search, a temporary
//                     font, web links
//   undo.cpp          the undo files and snapshot.dat: writing, rotation, the
//                     reloads at entry
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "bgi/graphics.h"
#include "dialogs/dialogs.h"
#include "editor/text_model.h"
#include "model/memory.h"
#include "model/types.h"
#include "toolkit/fonts.h"
#include "toolkit/icons.h"
#include "toolkit/textbox.h"

/*=== state kept between calls (notes_editor.cpp) ===*/

// What survives from one call of `input` to the next: an editor_reopen resumes
// from it, every close resets most of it. The text's own part (cur, ar,
// vam, ins) is the text model's state.
struct notes_kept_state : text_state {
  bool gr_flag = false;   // Greek keyboard layout (the US layout otherwise)
  uint16_t wherp = 0;   // first index of the top line at the last re-open; 0 none
  uint16_t pre_cur = 0;   // top-line anchor of the next full_relayout; 0 none
  char savefile[512] = "";   // path of the current document; empty: none
  uint16_t undo = 0;   // undo chain: 0 none, 1 files written, 2 / 3 reload at the next call
  int16_t undo_firfile = 1, undo_lasfile = 0;   // oldest and newest undo file number
  uint16_t inf_crit = 0;   // 1 once a search of the run has found nothing
  uint16_t how_many = 0;   // hits of the last search
  uint16_t cur_ghost = 0;   // first index of the first hit of the last search
  // What the text was just after the edit of each undo file of the chain
  // (by number), as a fingerprint: Load Snapshot asks before it loses what
  // was typed after that edit. An edit just recorded is noted at the next
  // key or right press, when it is complete.
  std::map<int, uint64_t> text_after_edit;
  bool edit_to_note = false;
  // The undo places found unusable this run (a FIFO, a link or a folder at
  // an undo file's name or at snapshot.dat, a TMP that is no folder of the
  // user's: a link, a file, another user's folder): each is reported once.
  std::vector<std::string> told_places;
};
extern notes_kept_state notes_kept;

// cur, ar, the block, wherp, pre_cur and ins back to 0 and the undo chain
// emptied; the document name, the layout and the search results stay.
void reset_editor_state();
// Every kept value back to its program-start value: for tests only, which
// open the editor many times in one process.
void notes_reset_for_tests();

/*=== one call ===*/

struct text_rect {
  int left, top, right, bottom;   // inclusive
};

// Extended-palette entries of the editor, set at every set-up.
constexpr int CURSOR_INSERT_ENTRY = 99;   // the cursor bar in insert mode
constexpr int CURSOR_OVERWRITE_ENTRY = 100;   // and in overwrite mode
constexpr int BLOCK_ENTRY = 3456;   // block highlight: slxr
constexpr int HIT_ENTRY = 4567;   // search-hit background: slxr lightened

constexpr Uint32 NOTES_BLINK_MS = 500;   // the cursor bar shows and hides every half second
constexpr int TOOLBAR_W = 225, TOOLBAR_H = 34, TOOLBAR_SLOT = 45;

// The controls that show a hovered look and a tooltip while the pointer is
// over them; at most one at a time.
enum class editor_control { none, move, stats, search, font, link, close, resize };

// Everything one call of `input` holds; it ends with the call.
struct notes_session {
  mytext *text = nullptr;   // the caller's buffer: maxchars + 1 bytes, 255 at index ar
  int maxchars = 0;   // capacity in glyphs, at most 65,535
  int *x1 = nullptr, *y1 = nullptr, *x2 = nullptr, *y2 = nullptr;   // the caller's rectangle
  int L = 0, T = 0, R = 0, B = 0;   // the window rectangle after clamping
  const glyph_record *font = nullptr;   // gouv at entry

  // The position_table: the top-left corner of every glyph on the screen,
  // entry ar the end position (just after the last glyph). Always ar + 1
  // entries; room for maxchars + 1 is reserved once, so edits never allocate.
  position_table pos;
  position_table old_pos;   // the table before the last re-layout (scratch)

  text_rect text_area = {0, 0, 0, 0};   // inside the frame
  int line_hei = 0;   // the tallest glyph of the font
  int widest = 0;   // the widest glyph of the font
  int word_limit = 0;   // a word of more glyphs is broken, never moved
  int vis_lines = 0;   // whole lines in text_area
  int lines_bottom = 0;   // text_area top + vis_lines * line_hei: the first y not shown
  int cur_x = 0, cur_y = 0;   // where the cursor bar stands: the position of cur

  bool cursor_shown = false;
  int shown_x = 0, shown_y = 0;   // where the shown bar stands (what cursor_save holds)
  Uint64 blink_at = 0;   // clock of the last blink step
  int cursor_colour = CURSOR_INSERT_ENTRY;

  int toolbar_x = 0, toolbar_y = 0;
  bool scroll_shown = false;
  int hidden_above = 0, hidden_below = 0, scroll_total = 0;   // as last drawn, in pixels
  int thumb_top = 0, thumb_bottom = 0;   // the thumb spans thumb_top .. thumb_bottom - 1

  typing_state keys;   // layout (mirrors notes_kept.gr_flag), caps_on, pending accents
  uint16_t tip_x = 0, tip_y = 0;   // where the shown tooltip stands
  editor_control hovered = editor_control::none;   // the control in its hovered look
  int block_marks[2] = {-1, -1};   // Block Start and Block End marks; -1 unset
  uint16_t block_start_top = 0;   // the top line when Block Start was chosen: the block's anchor
  uint16_t keep_top = 0;   // line the next full_relayout puts on top when pre_cur is 0
  rgb_triple copied_colour = {0, 0, 0};   // a copied block: slxr lightened

  // Saved screen areas, put back when the call ends.
  block_ptr screen_save, toolbar_save, close_save, resize_save, scroll_save, cursor_save;
  // Icons and images of the call.
  icon_ptr move_icon, link_icon, font_icon, search_icon, stats_icon;
  icon_ptr toolbar_image, gr_flag_image, usa_flag_image, menu_image;
};

// The call that is running (nullptr between calls): tests read it in their
// checks while the editor waits for the next event.
extern notes_session *notes_running;

// The call's text with the kept state, for the text model's edits.
inline text_model text_of(notes_session &s) { return {s.text, s.maxchars, notes_kept}; }

inline bool line_visible(const notes_session &s, int y) { return y >= s.text_area.top && y < s.lines_bottom; }
// The keyboard layout, in the call and in the kept state at once.
void set_layout(notes_session &s, bool greek);

/*=== layout (layout.cpp) ===*/

// What a re-layout leaves to redraw: the glyphs from index start on, on a
// text area cleared from the place origin on.
struct redraw_span {
  int start;
  glyph_place origin;
};

// Word-wraps the whole text from the top-left corner of text_area.
void layout_text(notes_session &s);
// Lays the text out again after an edit at or after index `from`, whose
// glyphs were drawn from p on, keeping the scroll position. The redraw
// starts at p, or earlier where a word before `from` moved.
redraw_span relayout_places(notes_session &s, int from, glyph_place p);
// relayout_places, then redraw_from: the text area cleared from that
// place, every visible glyph from there on drawn, and a refresh.
void relayout_from(notes_session &s, int from, glyph_place p);

// The line walks of the cursor keys, on the places alone (a display line is
// the run of indices that share one y). Up and Down keep the column: from
// index i standing at `at`, the index of the line above (below) whose left
// edge lies nearest to at.x, the walk stopping at the first distance that
// does not fall, so a tie goes to the right one going up and to the left
// one going down. A line's closing line break, and the end position ar on
// the last line, count as places too.
int index_above(const position_table &pos, int i, glyph_place at, int line_hei);
int index_below(const position_table &pos, int ar, int i, glyph_place at, int line_hei);
// Home and End: the first and the last index of the display line at y that
// holds i; the last is the line break of a line that has one, the last
// glyph of a wrapped line, or the end position on the last line.
int first_on_line(const position_table &pos, int i, int y);
int last_on_line(const position_table &pos, int ar, int i, int y);
int line_start(const notes_session &s, int i);   // first index of i's display line
int top_line_start(const notes_session &s, int i);   // first index of the top visible line (0 for i = 0)
void shift_lines(notes_session &s, int dy);   // every y of the table moves by dy
void line_to_top(notes_session &s, int i);   // i's display line becomes the top line
// Scrolls whole lines until the line of cur is visible; anchor becomes the
// first index of the top line when the view moved.
void scroll_to_cursor(notes_session &s, uint16_t &anchor);
// The text laid out anew from index 0, the anchor line (pre_cur, else
// keep_top) on top, scrolled to the cursor and repainted.
void full_relayout(notes_session &s);

/*=== painting (paint.cpp) ===*/

void draw_glyph(const notes_session &s, int i);   // on the hit background when it is a search hit
// In the current colour, what lies behind glyph i in its cell: its
// transparent pixels and the rows under it down to the line height; for a
// line break the rest of its line to the text area's right edge - 2. This
// is what a block, a hit, a copied block and the menu's glyph light up.
void paint_cell_background(const notes_session &s, int i);
// The cells of glyphs first..last that lie on visible lines, in colour c;
// then a refresh.
void paint_cells(const notes_session &s, int first, int last, const rgb_triple &c);
// The text area cleared from span.origin on and the glyphs from span.start
// on drawn where they are visible; then a refresh.
void redraw_from(const notes_session &s, const redraw_span &span);
void draw_line_from(const notes_session &s, int i);   // glyphs of i's line from i to its line break
void repaint_text(notes_session &s, int t);   // text_area anew from top-line index t
void mark_block(const notes_session &s);
void drop_block(notes_session &s);
void drop_hits(notes_session &s);
void show_cursor(notes_session &s);
void hide_cursor(notes_session &s);
void blink(notes_session &s);   // shows or hides the bar when its time has come
void update_scroll_bar(notes_session &s);
// The one-line scrolls: the screen lines and the table move by one line and
// the caller draws the line that came in. false (after a console line) when
// the buffer could not be had; nothing has changed then.
bool blit_next_line(notes_session &s);
bool blit_prev_line(notes_session &s);
// Toolbar slots: the layout flag, the CapsLock and overwrite lamps.
void draw_layout_flag(const notes_session &s);
void draw_caps_lamp(const notes_session &s);
void draw_overwrite_lamp(const notes_session &s);

/*=== keys (keys.cpp) ===*/

// How an event leaves the editor.
enum class notes_end {
  stay,   // the loop goes on
  close,   // closed: the result is the top line
  close_wiped,   // closed after a spiral wipe of the text area
  reopen_move,   // editor_reopen after the window was moved
  reopen_resize,   // editor_reopen after the window was resized
  reopen_reload,   // editor_reopen for Load Snapshot: the next call reloads a saved state
  reopen_font,   // editor_reopen after a font was chosen: gouv is that font
};
// One key press: scancode and the modifier state it came with.
notes_end notes_key(notes_session &s, int scancode, int mod);
// The cursor and page keys by scancode (the scroll bar's presses page too).
void cursor_key(notes_session &s, int scancode);
// After an edit the cursor's line may lie just outside the view: it is
// scrolled in (one line by a blit, else whole lines and a repaint). false
// when a one-line scroll could not get its memory.
bool cursor_into_view(notes_session &s);

/*=== deletion and clipboard keys, block edits (edit_keys.cpp) ===*/

void backspace_key(notes_session &s);
void delete_key(notes_session &s);
void copy_key(notes_session &s);   // Ctrl+C
void paste_key(notes_session &s);   // Ctrl+V
// Unpaints the marked block and takes its codes out of the text (a block
// that reaches the end position counts one glyph less), frees the hit mask;
// flag 0, the cursor on the block's first index, pre_cur kept as the anchor
// of the full_relayout that must follow.
void remove_block(notes_session &s);
// The block as UTF-8 on the clipboard (codes without a glyph left out); on
// success it is repainted in the copied colour. After "Out of Memory " on
// standard error when the text cannot be had.
void copy_block(notes_session &s);
// After text was stored at the cursor (change c, the places not yet laid
// out again): keep_top is set for the full_relayout that must follow, so
// that the top line stays, unless a block's anchor (pre_cur) holds it.
void anchor_stored_text(notes_session &s, const text_change &c);
// A paste of the clipboard text clip: a marked block is removed (or the
// hits dropped), the text stored at the cursor within the room insert or
// overwrite mode leaves (the text after the cursor kept behind it in insert
// mode), and the text laid out anew; the cursor stays before the pasted
// glyphs. The caller has written the undo state.
void paste_clipboard_text(notes_session &s, const char *clip);

/*=== the mouse (mouse.cpp) ===*/

void notes_motion(notes_session &s, int mx, int my);
void notes_wheel(notes_session &s, int dy);
notes_end notes_left_press(notes_session &s, const SDL_MouseButtonEvent &press);
void hide_tooltip(const notes_session &s);

/*=== the context menu (context_menu.cpp) ===*/

// A right press anywhere: the menu at the pointer (or, over the search
// icon, the new search sample).
notes_end notes_right_press(notes_session &s, int x, int y);
// The state of each of the twelve cells as the menu opens now: 0 enabled,
// 1 disabled, 2 refused because a block is marked.
void menu_cell_states(const notes_session &s, int state[12]);

/*=== document files (documents.cpp) ===*/

enum class document_kind { none, inp, txt };
// By the file name's own suffix: ".inp" the program's document, ".txt"
// plain UTF-8 text, anything else neither.
document_kind document_kind_of(const char *path);
// The name Save as writes for a dialog answer: the file name cut at its
// first dot after its first character, then ".inp" or ".txt".
std::string document_name(const std::string &answer, document_kind kind);
// Save as (kind inp) and Save as .txt: a name from the file dialog becomes
// the current document and the text is written to it. true when it is on
// disk; otherwise the current document is forgotten (and, when the disk
// failed, "Disk Error " on standard error and message 6 with the path;
// the old file is whole).
bool save_document_as(notes_session &s, document_kind kind);
// Save: the text written again to the current document, after a question.
bool save_document(notes_session &s);
// Insert: an undo state (or the user's yes to going on without one), a
// marked block taken out (vam flag 2), then a file
// from the dialog stored at the cursor: a document of ours (which becomes
// the current document), or, after a question, any file read as UTF-8.
// true when a file was read in: the caller lays the text out anew.
bool insert_document(notes_session &s);
// The part of Insert after the dialog: the file at path stored at the
// cursor (a text file after the question); false when it could not be
// opened or the question was answered no.
bool insert_file(notes_session &s, const std::string &path);
// The text written safely to the current document as this kind: true when
// it is on disk; otherwise the document is forgotten (after "Disk Error "
// and message 6 with the path when the disk failed) and the old file is
// whole.
bool write_document(const notes_session &s, document_kind kind);

/*=== title-bar tools (title_tools.cpp) ===*/

// What the statistics box counts, in one pass over the text.
struct text_statistics {
  uint16_t words = 0;   // runs of two or more letters
  uint16_t longest = 0;   // the longest run of letters, single letters too
  uint16_t paragraphs = 0;   // paragraphs ended by a line break
  uint16_t biggest = 0;   // number of the paragraph with the most words (the first of equals)
  uint16_t biggest_words = 0;   // and its words
  uint16_t empty_paragraphs = 0;   // line breaks right after a line break
};
text_statistics count_statistics(const mytext *text, int ar);
// The start of the next search hit after the one at or around cur, from the
// text's start again past the last one; first when none is found that way.
int next_hit(const unsigned char *mask, int ar, int cur, int first);
// A left press on the title-bar tool that shows its hovered look:
// statistics, search (or the next hit), a temporary font (re-opens the
// editor), or the marked web address in a browser.
notes_end title_tool_press(notes_session &s);
// A right press over the search icon: a new search sample, then the search.
void sample_search(notes_session &s);

/*=== undo files and snapshot (undo.cpp) ===*/

// The editor's whole state as the next undo file; the oldest of more than
// five becomes snapshot.dat, or goes when snapshot.dat cannot take it, so
// that five are kept. A file that cannot be written is not counted: false.
// Only a regular file (or none) at an undo file's name or at snapshot.dat
// is replaced, and only in a TMP that is a folder of the user's; anything
// else there is left alone and reported once.
bool write_undo_state(notes_session &s);
// Before an edit that removes or replaces text: its undo state, or, when
// that could not be written, the user's answer to whether the edit goes on
// all the same (message 18 with the undo file's path). false: no edit.
bool keep_undo_state(notes_session &s);
// Called as a key or a right press comes in: the text that the last
// recorded edit left is noted for its undo file.
void note_recorded_edit(const notes_session &s);
// true when the text differs from what the newest undo file's own edit
// left (typing since then, say), so that loading it loses more than that
// edit.
bool changed_since_recorded_edit(const notes_session &s);
// At entry, before anything is measured: the reload a Load Snapshot asked
// for (undo 2: the newest undo file, 3: snapshot.dat) into the text, the
// kept state and the caller's rectangle; with 0 the chain starts empty.
// *start becomes 0 after a reload (the loaded top line counts).
void reload_saved_state(mytext *text, int maxchars, int *x1, int *y1, int *x2, int *y2, uint16_t *start);
bool snapshot_on_disk();   // snapshot.dat is a regular file that can be opened

/*=== the call (notes_editor.cpp) ===*/

// The set-up of a call, up to the event loop. false with *result set when
// the call ends at once (maxchars < 1, no memory, a quit already asked).
bool notes_open(notes_session &s, mytext *text, int *x1, int *y1, int *x2, int *y2, int maxchars, uint16_t start,
                int *result);
// The end of a call as the event asked: the top line, or editor_reopen.
int notes_finish(notes_session &s, notes_end how);
