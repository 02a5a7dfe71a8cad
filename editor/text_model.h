// The notes text as the editor edits it, apart from its layout and its
// drawing: the buffer with its length, the cursor, the marked block and the
// typing mode, and the edits on them. Each edit returns the range of the
// text it changed; the window lays the text out again and redraws from
// there (layout.cpp, paint.cpp). Nothing here draws or reads the screen, so
// the rules can be tried without a window.
#pragma once

#include <cstdint>
#include <functional>
#include "model/types.h"

// The marked block: flag 0 none, 1 marked (2: just removed, to be laid out
// again); first and last index, inclusive. The indices outlive the flag.
struct block_range {
  uint16_t flag = 0, first = 0, last = 0;
};

// The text's part of the state the editor keeps from one call to the next.
// Indices are 16-bit: texts reach 60,000 glyphs.
struct text_state {
  uint16_t cur = 0;   // cursor index 0..ar: the bar stands left of glyph cur
  uint16_t ar = 0;   // text length; 0 after every close
  block_range vam;   // the marked block
  uint16_t ins = 0;   // 0 insert mode, 1 overwrite mode
};

// A text and its state, as the edits see them: text holds maxchars + 1
// bytes, MY_END at index ar. A copy is the same text: the edits take it by
// value and change what it points to.
struct text_model {
  mytext *text;
  int maxchars;
  text_state &st;
};

// What an edit did: from index `at` on, `removed` codes of the text before
// it made way for `added` new ones, and the codes behind them moved along.
// Empty when the edit changed nothing.
struct text_change {
  int at = 0, removed = 0, added = 0;
  bool empty() const { return removed == 0 && added == 0; }
};

/*=== typing ===*/

// Only a glyph typed in front of a word gets a blank of its own.
enum class code_kind { glyph, line_break };

struct typed_code {
  text_change change;
  mytext replaced = MY_END;   // the code an overwrite wrote over
};
// Puts code c at the cursor and moves the cursor past it: appended at the
// end of the text, inserted in insert mode (a glyph typed in front of a
// word that follows a blank brings a blank behind it, room permitting), or
// written over the code at the cursor in overwrite mode, a line break too.
// A full text takes nothing but overwriting; the change is empty then.
typed_code type_code(text_model m, mytext c, code_kind kind);
// Takes a typed code back: the text as before it, the cursor before it.
void untype_code(text_model m, const typed_code &t);

/*=== deleting ===*/

// Backspace on one glyph: the code before the cursor goes, and the cursor
// steps back. Empty at index 0.
text_change backspace_code(text_model m);
// Delete on one glyph: the code at the cursor goes; the cursor stays.
// Empty at the end of the text.
text_change delete_code(text_model m);
// The marked block's codes out of the text (a block whose last index is the
// end position counts one code less); the block unmarked (its indices
// kept), the cursor on its first index.
text_change cut_block(text_model m);
// The whole text goes: empty, the cursor at 0, no block.
void clear_text(text_model m);

/*=== storing at the cursor ===*/

// The room a paste or an insertion has: up to the capacity from the cursor
// in overwrite mode, the free glyphs in insert mode.
int room_at_cursor(text_model m);
// Stores new codes at the cursor: fill writes at most `room` codes to dst
// (the text at the cursor) and returns how many. In insert mode the text
// after the cursor waits at the end of the buffer meanwhile and comes back
// behind them; in overwrite mode they replace what stood there, and the
// text grows only when they run past its end. The cursor stays before them.
text_change store_at_cursor(text_model m, const std::function<int(mytext *dst, int room)> &fill);
// A paste of UTF-8 text: a marked block is cut first, then the text is
// stored at the cursor as glyph codes (a carriage return or a tab a blank,
// "\n" a line break, a character without a glyph a blank a byte), cut at
// the room. The change covers both.
text_change paste_text(text_model m, const char *utf8);
