// Test support for the list windows other windows open: a script step that
// clicks a row of the open one, wherever the row stands.
#pragma once

#include <gtest/gtest.h>
#include "lists/lists.h"
#include "support/harness.h"
#include "support/modal.h"

namespace th {

// In the open list window: brings data index d into view and clicks its row
// (the pointer onto it first), as a user who scrolled there.
inline Events &click_list_row(Events &s, int d, int clicks = 1) {
  return s.check([d, clicks] {
    ASSERT_NE(list_window_now, nullptr) << "a list window is open";
    list_window &w = *list_window_now;
    int p = 0;
    while (p < w.count() && w.order[p] != d) p++;
    ASSERT_LT(p, w.count()) << "data index " << d;
    w.page_from(p);
    for (int r = 0; r < w.rows_shown(); r++)
      if (w.data_at_row(r) == d) {
        const list_geometry &g = w.geometry();
        const int x = g.lx1 + 30, y = g.ly1 + r * g.rowh + g.rowh / 2;
        push_motion(x, y);
        push_click(x, y, SDL_BUTTON_LEFT, clicks);
        return;
      }
    ADD_FAILURE() << "data index " << d << " not shown";
  });
}

}   // namespace th
