// The one-line field engine shared inside dialogs/ by the text fields
// (text_field.cpp), their mouse selection and clipboard (field_clipboard.cpp)
// and the number fields (number_field.cpp): the state of one field call, its
// layout and drawing, and the event loop that all four field functions run.
#pragma once

#include <vector>
#include "dialogs/dialogs.h"
#include "dialogs/message_box.h"
#include "model/types.h"
#include "toolkit/fonts.h"

struct field_pos {
  int32_t x, y;
};   // top-left corner of a glyph, or the end position

// Everything one field call keeps; it all starts fresh at entry.
struct field_engine {
  mytext *text = nullptr;   // the caller's buffer, room for maxlen + 1 bytes
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;   // the box, inclusive
  int maxlen = 0;
  bool number = false;   // a number field: US table, digit filter, no CapsLock or layout
  int mode = 0;   // the number field's mode
  bool leaves = false;   // the q variant: drains motion, ends when the pointer leaves
  const glyph_record *font = nullptr;   // gouv at entry
  int maxh = 0;   // line height: the tallest glyph of the field's glyph set
  std::vector<field_pos> pos;   // maxlen + 1 entries; entries after the end are (-1, -1)
  int length = 0, cursor = 0;   // 0 <= cursor <= length <= maxlen
  bool insert_mode = true;
  bool sel = false;   // a selection first..last (inclusive) exists
  int sel_first = 0, sel_last = 0;
  bool tab = false;   // ended by Tab: result field_tab
  int insert_entry = 0, overwrite_entry = 0;   // palette entries of the two cursor colours
  int cursor_entry = 0;   // the one in use
  bool cursor_shown = false;
  int shown_x = 0, shown_y = 0;   // where the shown cursor stands
  Uint64 blink_at = 0;   // bgi_ticks of the last blink step
  block_ptr strip;   // what the shown cursor covers
  typing_state keys;   // layout, CapsLock, pending accents (text fields)
  pointer_shape pointer;   // the system pointer last set
};

constexpr Uint32 FIELD_BLINK_MS = 500;   // the cursor shows and hides every half second

/*=== field start (text_field.cpp) ===*/
// Takes gouv as the field's font and measures glyphs first..last of it: the
// tallest height into maxh; returns the average width (integer division).
int field_measure(field_engine &e, int first, int last);
// What both kinds of field do once their box has passed its size checks: the
// cursor colours from bkxr, chxr and slxr into palette entries insert_entry
// (insert) and insert_entry + 1 (overwrite); then, unless maxlen < 1, the
// strip under the cursor, the box, the buffer and maxlen + 1 free positions
// with the first at (x1, y1). false when the field ends at once with result 0
// (maxlen < 1, or no memory for the strip after its console line).
bool field_start(field_engine &e, mytext *text, int x1, int y1, int x2, int y2, int maxlen, bool leaves,
                 int insert_entry);

/*=== drawing and layout (text_field.cpp) ===*/
void field_draw_from(const field_engine &e, int from);   // glyphs from..length-1 at their positions
// Keeps glyph k only while x_k + width_k <= x2 - 2, from index `from` on.
void field_layout_tail(field_engine &e, int from);
// Cuts the glyph that passes x2 - 2 and all after it, fills the box with
// bkxr, draws every glyph and refreshes.
void field_layout_full(field_engine &e);
void field_hide_cursor(field_engine &e);
// Runs the field's event loop to its end; returns the field's result.
int field_run(field_engine &e);

/*=== selection and clipboard (field_clipboard.cpp) ===*/
void field_drop_selection(field_engine &e);   // removes the highlight; the text stays
void field_press(field_engine &e, const SDL_MouseButtonEvent &press);   // left press inside the box
void field_copy(field_engine &e);   // Ctrl+C
void field_paste(field_engine &e);   // Ctrl+V
void field_delete_selection(field_engine &e);   // Backspace or Delete with a selection

/*=== number filter (number_field.cpp) ===*/
// Whether glyph g may stand at `place` in a number field of this mode;
// before: the glyph before that place (255 at place 0); comma_elsewhere:
// the text already holds a comma at another place.
bool number_accepts(int mode, int g, int place, mytext before, bool comma_elsewhere);
// A text that begins with the comma gets a 0 in front of it, then is laid
// out and drawn again.
void number_leading_comma(field_engine &e);
