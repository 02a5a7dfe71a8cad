// The rows of a modal list window, apart from what the window shows in them:
// a page of rows over a list of items in a display order, walked forward or
// backward, moved by lines, pages and the wheel, with a scroll bar right of
// the window and the drag of its thumb. The font chooser and the list
// windows' engine (lists/) both run their rows through this one copy.
#pragma once

#include <cstdint>
#include <functional>
#include "model/memory.h"

struct list_pager {
  /*=== set by the window ===*/
  int count = 0;   // items
  const uint16_t *order = nullptr;   // order[p]: the item at display position p
  bool backward = false;   // pages walk from the last display position down
  int page_rows = 10;   // rows a page
  int row_h = 40;   // pixels a row
  int left = 0, right = 0;   // the list box's frame columns; rows fill left + 1 .. right - 1
  int top_y = 0, bottom_y = 0;   // its frame rows; row r starts at top_y + r * row_h
  int bar_x = 0;   // the scroll bar's frame: columns bar_x + 1 .. bar_x + 10
  std::function<void(int row)> draw_row;   // one row as at rest, no refresh
  // The page's background before its rows, and what goes under and between
  // them after (rules, the line under the last row); no refresh. Left empty,
  // the list box is filled in bkxr and a short page gets a black line.
  std::function<void()> clear_page;
  std::function<void(int rows)> finish_page;
  bool snap_near_start = false;   // a dragged top of 1 or 2 counts as the start
  block_ptr under_bar;   // the screen under the bar's place, taken by the window

  /*=== the page ===*/
  int top = 0;   // display position of the first row
  int last = 0;   // display position of the last row drawn
  int rows = 0;   // rows drawn

  /*=== the scroll bar ===*/
  bool bar_shown = false;
  int bar_a = -1, bar_b = -1;   // items before the page and after it, in walking order
  int thumb_t = 0, thumb_e = 0;   // the thumb's rows thumb_t .. thumb_e - 1

  int step() const { return backward ? -1 : 1; }
  int row_top(int r) const { return top_y + row_h * r; }
  int item_at_row(int r) const;   // the item shown in row r of the page
  int first_position() const { return backward ? count - 1 : 0; }   // where a walk starts

  // Puts top inside the list, draws the page (the rows, a line under a short
  // page) and, with_bar, shows, hides or follows the bar (force: redrawn
  // even when its amounts are the same).
  void draw_page(bool with_bar = true, bool force_bar = false);

  enum class move { line_down, line_up, page_down, page_up, wheel_down, wheel_up };
  // One move of the page; nothing at the end it moves towards.
  void scroll(move m);

  // The bar's frame and track with the thumb for the present amounts.
  void draw_bar();
  // The bar shown for the page, taken away when the whole list fits.
  void update_bar(bool force);
  // Follows the pointer with the thumb from a left press on it at press_y
  // until a button is released (or a quit is requested); the page follows
  // the thumb, and at the release the bar is drawn anew for the page.
  void drag_thumb(int press_y);
};
