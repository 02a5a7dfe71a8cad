// The notes editor's deletion and clipboard keys, and the block edits the
// context menu shares with them. Backspace and Delete take one glyph out and
// lay the text out again from the edited line; on a marked block they take
// the whole block out after an undo state, and the text is laid out anew.
// Ctrl+C puts the block on the clipboard as UTF-8; Ctrl+V stores the
// clipboard's text at the cursor (over a marked block), through the one
// conversion of UTF-8 into glyphs. The text model makes each edit; this
// file unpaints, lays out and redraws around it.
#include <cstdio>
#include <cstdlib>
#include "editor/notes_state.h"
#include "model/colours.h"
#include "model/text.h"
#include "toolkit/fills.h"

namespace {

void free_hits() {
  free(inp_mem_ghost);
  inp_mem_ghost = nullptr;
}

bool block_marked() { return notes_kept.vam.flag == 1; }

// Removes a marked block after an undo state; the text is laid out anew
// with the block's top line (pre_cur) on top.
void delete_marked_block(notes_session &s) {
  clear_accents(s.keys);
  if (!keep_undo_state(s)) return;
  remove_block(s);
  full_relayout(s);
}

/*=== one glyph ===*/

// Backspace after the last glyph: no glyph moves, only the last one's cell
// is cleared (a word that moved to the next line stays there).
void backspace_at_end(notes_session &s) {
  notes_kept_state &k = notes_kept;
  const int g = k.ar - 1;
  const glyph_place p = s.pos[g];
  if (s.text[g] != MY_NEWLINE && p.y >= s.text_area.top)
    _bareacls(p.x, p.y, p.x + s.font[s.text[g]].width, p.y + s.line_hei - 1, &bkxr);
  backspace_code(text_of(s));
  s.pos.pop_back();   // g's place is the new end position
  s.cur_x = p.x;
  s.cur_y = p.y;
  if (s.cur_y < s.text_area.top) {
    // The view showed only the empty last line: the line above comes in.
    shift_lines(s, s.line_hei);
    draw_line_from(s, line_start(s, k.cur));
    s.cur_x = s.pos[k.cur].x;
    s.cur_y = s.pos[k.cur].y;
  }
  refresh();
  update_scroll_bar(s);
}

void backspace_inside(notes_session &s) {
  notes_kept_state &k = notes_kept;
  const glyph_place removed = s.pos[k.cur - 1];
  const text_change c = backspace_code(text_of(s));
  // From the glyph before the removed one, so that a word can move back up;
  // a line of it above the view comes in as the top line first.
  int from = c.at > 0 ? c.at - 1 : 0;
  if (c.at > 0 && s.pos[from].y < s.text_area.top) {
    from = line_start(s, from);
    shift_lines(s, s.text_area.top - s.pos[from].y);
  }
  relayout_from(s, from, removed);
  while (s.pos[k.cur].y < s.text_area.top && k.cur < k.ar) k.cur++;
  s.cur_x = s.pos[k.cur].x;
  s.cur_y = s.pos[k.cur].y;
  update_scroll_bar(s);
}

/*=== blocks ===*/

// The marked block's highlight unpainted and the hit mask freed, before
// its codes go: the full re-layout that follows repaints the rest.
void unpaint_block(notes_session &s) {
  hide_cursor(s);
  paint_cells(s, notes_kept.vam.first, notes_kept.vam.last, bkxr);
  free_hits();
}

}   // namespace

void remove_block(notes_session &s) {
  unpaint_block(s);
  cut_block(text_of(s));
}

void copy_block(notes_session &s) {
  const block_range &b = notes_kept.vam;
  hide_cursor(s);
  // One byte for an ASCII glyph, a line break or the end mark of a block
  // that reaches the end position; two for a Greek letter.
  int bytes = 0;
  for (int i = b.first; i <= b.last; i++) bytes += s.text[i] >= MY_GREEK_FIRST && s.text[i] <= MY_GREEK_LAST ? 2 : 1;
  block_ptr utf8(static_cast<unsigned char *>(block_alloc(static_cast<size_t>(bytes) + 1)));
  if (!utf8) {
    console_error("Out of Memory ");
    return;
  }
  // The byte count is exactly the budget that ends the conversion after the
  // block's last glyph; the end mark ends it too and adds nothing.
  mytext_tonorm(s.text + b.first, utf8.get(), bytes);
  if (bgi_set_clipboard_text(reinterpret_cast<const char *>(utf8.get())) != 0) return;
  paint_cells(s, b.first, b.last, s.copied_colour);
}

/*=== storing at the cursor ===*/

void anchor_stored_text(notes_session &s, const text_change &c) {
  // The places are still those of the text before the edit, where c.at
  // stood too.
  s.keep_top = notes_kept.pre_cur == 0 ? static_cast<uint16_t>(top_line_start(s, c.at)) : 0;
}

/*=== the clipboard ===*/

void paste_clipboard_text(notes_session &s, const char *clip) {
  if (block_marked()) unpaint_block(s);
  else drop_hits(s);
  hide_cursor(s);
  anchor_stored_text(s, paste_text(text_of(s), clip));
  full_relayout(s);
}

/*=== keys ===*/

void backspace_key(notes_session &s) {
  if (block_marked()) {
    delete_marked_block(s);
    return;
  }
  clear_accents(s.keys);
  drop_hits(s);
  if (notes_kept.cur == 0) return;
  hide_cursor(s);
  if (notes_kept.cur == notes_kept.ar) backspace_at_end(s);
  else backspace_inside(s);
}

void delete_key(notes_session &s) {
  notes_kept_state &k = notes_kept;
  if (block_marked()) {
    delete_marked_block(s);
    return;
  }
  clear_accents(s.keys);
  drop_hits(s);
  if (k.cur == k.ar) return;
  hide_cursor(s);
  const glyph_place p = s.pos[k.cur];
  const text_change c = delete_code(text_of(s));
  relayout_from(s, c.at, p);
  // A word before the cursor may have moved up onto the line above.
  s.cur_x = s.pos[k.cur].x;
  s.cur_y = s.pos[k.cur].y;
  cursor_into_view(s);
  update_scroll_bar(s);
}

void copy_key(notes_session &s) {
  if (block_marked()) copy_block(s);
}

void paste_key(notes_session &s) {
  notes_kept_state &k = notes_kept;
  if (!bgi_has_clipboard_text()) return;
  if (k.ar == s.maxchars && !block_marked()) return;
  char *clip = bgi_get_clipboard_text();
  if (!clip) return;
  if (k.ar == 0 || keep_undo_state(s)) paste_clipboard_text(s, clip);
  SDL_free(clip);
}
