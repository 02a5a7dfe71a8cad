// The engine of the scrolling text panes: a long text laid out once, word-
// wrapped into a box; scrolling only shifts every glyph's place by whole
// lines and redraws from the new top line; a scroll bar beside the box shows
// while the text overflows, and its thumb can be dragged. The main window's
// panes (panes.cpp) and the spare windows' help pane and text field (spare/)
// are front ends on it: each keeps its own event loop, end and result.
#pragma once

#include <cstdint>
#include "model/memory.h"
#include "model/types.h"
#include "toolkit/fonts.h"
#include "toolkit/textbox.h"

enum class pane_bar { none, shown, no_room };

// Where the end of the text counts as reached, and the top index it leaves.
enum class pane_end {
  last_glyph,   // the last glyph's line is in view; the top index becomes the last glyph
  end_place,   // the place behind the last glyph is in view; the top index becomes the length
};

struct text_pane {
  /*=== set by the front end (pane_setup fills the measures) ===*/
  const mytext *s = nullptr;
  int n = 0;   // glyphs laid out
  int left = 0, top = 0, right = 0, bottom = 0;   // the text box, inclusive
  int line_h = 1, lines = 0, limit = 0;   // line height, whole lines shown, first row below them
  int track = 1;   // the thumb's travel: bottom - top - 1, at least 1
  int capacity = 0;   // glyphs a word may have and still move whole to the next line
  int bar_left = 0;   // the bar's frame: columns bar_left .. bar_left + 11
  pane_end end = pane_end::last_glyph;
  const rgb_triple *ink = nullptr, *background = nullptr;

  /*=== state ===*/
  position_table pos;
  int first = 0;   // the top index kept for the result
  pane_bar bar = pane_bar::none;
  block_ptr under_bar;   // the screen under the bar's frame
  int above = 0, below = 0;   // hidden text above the box and below its last line, in pixels
  int thumb_top = 0, thumb_bottom = 0;
  int area_right = 0;   // the pane's pointer area: left .. area_right by top .. bottom
};

/*=== set-up ===*/
// The text box inside the frame (x1, y1)-(x2, y2) and the measures for a font
// of line height line_h and widest glyph widest (a box lower than a line or a
// font without glyphs still gives defined arithmetic); the bar's frame starts
// bar_gap pixels right of the box.
void pane_setup(text_pane &p, int x1, int y1, int x2, int y2, int line_h, int widest, int bar_gap);
// Saves the screen under the bar's place; false without memory.
bool pane_save_bar_place(text_pane &p);
// Lays out glyphs 0..n-1 of s in gouv, then shifts the view so that the line
// of glyph `from` is the top line.
void pane_layout(text_pane &p, int from);
// The first draw: the text and, when it overflows, the bar; the area's right
// edge follows (17 pixels more with the bar). No refresh.
void pane_first_draw(text_pane &p);

/*=== geometry ===*/
bool pane_in_area(const text_pane &p, int x, int y);
bool pane_in_bar_zone(const text_pane &p, int x, int y);   // a press there scrolls or drags
int pane_top_line_start(const text_pane &p);   // the first glyph of the top line
bool pane_end_in_view(const text_pane &p);

/*=== scrolling ===*/
// Each returns true when the text moved (the caller then calls pane_step).
bool pane_scroll_up(text_pane &p, int lines);
bool pane_scroll_down(text_pane &p, int lines);
bool pane_page_down(text_pane &p);
// After a move: the text drawn anew and the bar shown, hidden or followed.
void pane_step(text_pane &p, bool moved);
// The wheel event in sdlev and those queued right behind it: by up to three lines.
void pane_wheel(text_pane &p);
// A left press in the bar zone at y: a page above or below the thumb, or
// the thumb dragged until a button is released (or a quit is requested).
void pane_bar_press(text_pane &p, int y);
// The bar's place as it was before the pane (when the bar is shown).
void pane_put_back_bar(text_pane &p);
