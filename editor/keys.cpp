// The notes editor's keyboard: the key dispatch, the cursor keys over the
// position table, and the keys that enter text -- the layout switch, the
// Greek accent key, typed glyphs in insert and overwrite mode, Enter,
// Insert and CapsLock. Which glyph a key types is the text fields' rule
// (dialogs/typing.cpp); the editor only places it.
#include "editor/notes_state.h"
#include "model/expect.h"
#include "toolkit/tooltips.h"

namespace {

constexpr int LAST_TYPING_KEY = 56;   // the key tables cover scancodes 0..56

/*=== cursor keys ===*/

void cursor_to(notes_session &s, int i) {
  notes_kept.cur = static_cast<uint16_t>(i);
  s.cur_x = s.pos[i].x;
  s.cur_y = s.pos[i].y;
}

void left_key(notes_session &s) {
  notes_kept_state &k = notes_kept;
  if (k.cur == 0) return;
  cursor_to(s, k.cur - 1);
  if (s.cur_y >= s.text_area.top) {
    update_scroll_bar(s);
    return;
  }
  // Back from the first glyph of the top line: the line above comes in.
  if (!blit_prev_line(s)) return;
  cursor_to(s, k.cur);
  draw_line_from(s, line_start(s, k.cur));
  refresh();
  update_scroll_bar(s);
}

void right_key(notes_session &s) {
  notes_kept_state &k = notes_kept;
  if (k.cur == k.ar) return;
  cursor_to(s, k.cur + 1);
  if (s.cur_y != s.lines_bottom) {
    update_scroll_bar(s);
    return;
  }
  // On to the line just below the view: it comes in as the bottom line.
  if (!blit_next_line(s)) return;
  cursor_to(s, k.cur);
  draw_line_from(s, line_start(s, k.cur));
  refresh();
  update_scroll_bar(s);
}

// Up and Down keep the column (index_above, index_below), scrolling one
// line when the cursor stands on the view's edge.
void up_key(notes_session &s) {
  notes_kept_state &k = notes_kept;
  const int lh = s.line_hei;
  int cx = s.cur_x, cy = s.cur_y;
  if (s.cur_y == s.text_area.top) {
    const int first = line_start(s, k.cur);
    if (first == 0) return;   // the text's first line
    if (!blit_prev_line(s)) return;
    draw_line_from(s, line_start(s, first - 1));
    refresh();
    cy = s.text_area.top + lh;
    cx = s.pos[k.cur].x;
  }
  cursor_to(s, index_above(s.pos, k.cur, {cx, cy}, lh));
  update_scroll_bar(s);
}

void down_key(notes_session &s) {
  notes_kept_state &k = notes_kept;
  const int lh = s.line_hei, ar = k.ar;
  const int cx = s.cur_x;
  int cy = s.cur_y;
  if (cy == s.pos[ar].y) return;   // the text's last line
  if (s.cur_y == s.lines_bottom - lh) {
    if (!blit_next_line(s)) return;
    int first = k.cur;
    while (first <= ar && s.pos[first].y != s.lines_bottom - lh) first++;
    if (first <= ar) draw_line_from(s, first);
    refresh();
    cy = s.cur_y - lh;
    s.cur_y = cy;
  }
  cursor_to(s, index_below(s.pos, ar, k.cur, {cx, cy}, lh));
  update_scroll_bar(s);
}

void home_key(notes_session &s) {
  const int cur = notes_kept.cur;
  if (cur == 0) return;
  cursor_to(s, first_on_line(s.pos, cur, s.cur_y));
}

void end_key(notes_session &s) {
  const int cur = notes_kept.cur, ar = notes_kept.ar;
  if (cur == ar) return;
  cursor_to(s, last_on_line(s.pos, ar, cur, s.cur_y));
}

// A whole page on: the line just below the view becomes the top line.
void page_down(notes_session &s) {
  notes_kept_state &k = notes_kept;
  if (k.cur == k.ar) return;
  if (s.pos[k.ar].y < s.lines_bottom) {   // the end is in view
    cursor_to(s, k.ar);
    return;
  }
  int i = k.cur;
  while (s.pos[i].y < s.lines_bottom) i++;
  shift_lines(s, -s.vis_lines * s.line_hei);
  cursor_to(s, i);
  repaint_text(s, i);
}

// A whole page back: the line vis_lines above the top line (or the text's
// first line) becomes the top line.
void page_up(notes_session &s) {
  notes_kept_state &k = notes_kept;
  if (k.cur == 0) return;
  const int top = s.text_area.top;
  if (s.pos[0].y == top) {   // the start is in view
    cursor_to(s, 0);
    return;
  }
  const int target = top - s.vis_lines * s.line_hei;
  int i = top_line_start(s, k.cur) - 1;   // the last glyph above the view
  while (i > 0 && s.pos[i - 1].y >= target) i--;
  shift_lines(s, (top - s.pos[i].y) / s.line_hei * s.line_hei);
  cursor_to(s, i);
  repaint_text(s, i);
}

/*=== placing a typed code ===*/

// Where the re-layout of an edit at index i starts: i's display line, or
// the line before it when that one was wrapped, so that a word can move
// back up onto it.
int relayout_start(const notes_session &s, int i) {
  const int first = line_start(s, i);
  if (first > 0 && s.text[first - 1] != MY_NEWLINE) return line_start(s, first - 1);
  return first;
}

// Puts code c at the cursor through the text model, lays the text out again
// from the edited line and moves the cursor past c. When the line the
// cursor moves onto cannot be scrolled into view, the edit is taken back
// and the text is as before the key.
void put_code(notes_session &s, mytext c, code_kind kind) {
  const typed_code typed = type_code(text_of(s), c, kind);
  if (typed.change.empty()) return;   // a full text takes nothing but overwriting
  const int at = typed.change.at;
  const int from = kind == code_kind::line_break ? at : relayout_start(s, at);
  relayout_from(s, from, s.pos[from]);
  cursor_to(s, notes_kept.cur);
  if (!cursor_into_view(s)) {
    untype_code(text_of(s), typed);
    relayout_from(s, from, s.pos[from]);
    cursor_to(s, notes_kept.cur);
  }
  update_scroll_bar(s);
}

void typed_glyph(notes_session &s, int scancode, int mod) {
  drop_block(s);
  drop_hits(s);
  if (scancode > LAST_TYPING_KEY) return;   // Shift, Alt, function keys: the accents stay pending
  const int g = translate_key(s.keys, scancode, mod, s.font);
  if (g < 0) return;
  hide_cursor(s);
  put_code(s, static_cast<mytext>(g), code_kind::glyph);
}

void enter_key(notes_session &s) {
  clear_accents(s.keys);
  hide_cursor(s);
  drop_block(s);
  drop_hits(s);
  put_code(s, MY_NEWLINE, code_kind::line_break);
}

/*=== mode keys ===*/

void insert_key(notes_session &s) {
  clear_accents(s.keys);
  drop_block(s);
  drop_hits(s);
  hide_cursor(s);   // the bar comes back in the other mode's colour
  s.cursor_colour = s.cursor_colour == CURSOR_INSERT_ENTRY ? CURSOR_OVERWRITE_ENTRY : CURSOR_INSERT_ENTRY;
  notes_kept.ins = notes_kept.ins ? 0 : 1;
  draw_overwrite_lamp(s);
  refresh();
}

void caps_lock_key(notes_session &s) {
  s.keys.caps = !s.keys.caps;
  draw_caps_lamp(s);
  refresh();
}

}   // namespace

/*=== shared with the mouse and the edits ===*/

void cursor_key(notes_session &s, int scancode) {
  clear_accents(s.keys);
  const bool page = scancode == SDL_SCANCODE_PAGEUP || scancode == SDL_SCANCODE_PAGEDOWN;
  if (!page) {   // the page keys keep the block and the hits and redraw them
    drop_block(s);
    drop_hits(s);
  }
  hide_cursor(s);
  switch (scancode) {
    case SDL_SCANCODE_LEFT: left_key(s); break;
    case SDL_SCANCODE_RIGHT: right_key(s); break;
    case SDL_SCANCODE_UP: up_key(s); break;
    case SDL_SCANCODE_DOWN: down_key(s); break;
    case SDL_SCANCODE_HOME: home_key(s); break;
    case SDL_SCANCODE_END: end_key(s); break;
    case SDL_SCANCODE_PAGEUP: page_up(s); break;
    case SDL_SCANCODE_PAGEDOWN: page_down(s); break;
    default: break;
  }
}

bool cursor_into_view(notes_session &s) {
  const int lh = s.line_hei;
  if (s.cur_y == s.lines_bottom) {
    if (!blit_next_line(s)) return false;
    s.cur_y -= lh;
    draw_line_from(s, line_start(s, notes_kept.cur));
    refresh();
  } else if (s.cur_y == s.text_area.top - lh) {
    if (!blit_prev_line(s)) return false;
    s.cur_y += lh;
    draw_line_from(s, top_line_start(s, notes_kept.cur));
    refresh();
  } else if (!line_visible(s, s.cur_y)) {
    uint16_t top_line = 0;
    scroll_to_cursor(s, top_line);
    repaint_text(s, top_line_start(s, notes_kept.cur));
  }
  return true;
}

/*=== key dispatch ===*/

notes_end notes_key(notes_session &s, int scancode, int mod) {
  note_recorded_edit(s);   // before this key changes the text
  if (mem_small) hide_help(s.tip_x, s.tip_y);
  // Alt+Shift held: whatever key completed it only switches the layout.
  if (layout_switch(s.keys, mod)) {
    notes_kept.gr_flag = s.keys.greek;
    draw_layout_flag(s);   // shows with the next refresh
    return notes_end::stay;
  }
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_TAB: return notes_end::close;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      if (ctrl_state(mod)) return notes_end::close_wiped;
      enter_key(s);
      return notes_end::stay;
    case SDL_SCANCODE_SEMICOLON:   // the accent key on the Greek layout, ';' on the US one
      if (accent_dead_key(s.keys, scancode, mod)) return notes_end::stay;
      break;
    case SDL_SCANCODE_BACKSPACE: backspace_key(s); return notes_end::stay;
    case SDL_SCANCODE_DELETE: delete_key(s); return notes_end::stay;
    case SDL_SCANCODE_CAPSLOCK: caps_lock_key(s); return notes_end::stay;
    case SDL_SCANCODE_INSERT: insert_key(s); return notes_end::stay;
    case SDL_SCANCODE_HELP: clear_accents(s.keys); return notes_end::stay;
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_PAGEDOWN: cursor_key(s, scancode); return notes_end::stay;
    case SDL_SCANCODE_C:
    case SDL_SCANCODE_V:
      // With Ctrl alone these are the clipboard keys; with anything else
      // they type their letter.
      if (!ctrl_state(mod)) break;
      if (scancode == SDL_SCANCODE_C) copy_key(s);
      else paste_key(s);
      return notes_end::stay;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return notes_end::stay;   // Ctrl pressed before C keeps the block for the copy
    default: break;
  }
  // Every other key, also one that types nothing (Shift, Alt, F1, the
  // keypad), drops the block and the hits.
  typed_glyph(s, scancode, mod);
  return notes_end::stay;
}
