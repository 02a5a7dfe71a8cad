// The list-window engine's display order: sorting by the date key or the
// name key (sort_key24), walking it forwards or backwards, and the sort and
// direction icons that switch them.
#include <algorithm>
#include "lists/list_engine.h"
#include "model/expect.h"
#include "model/program.h"
#include "toolkit/fills.h"
#include "toolkit/sorting.h"

namespace {

constexpr int SORT_CLEAR_W = 46, SORT_CLEAR_H = 41;   // the sort icon's place, cleared before a redraw
constexpr int MARK_CLEAR_W = 24, MARK_CLEAR_H = 18;   // the direction mark's

// Keys for every row, sorted together with the order; false when the key
// buffer could not be had (the order is then left as it was).
template <typename K, typename Make, typename Sort>
bool sort_by(list_window &w, Make make, Sort sort) {
  const size_t n = static_cast<size_t>(std::max(w.rows, 1));
  block_ptr block(static_cast<unsigned char *>(block_alloc(sizeof(K) * n)));
  if (!block) return false;
  K *keys = reinterpret_cast<K *>(block.get());
  for (int d = 0; d < w.rows; d++) {
    keys[d] = make(d);
    w.order[d] = static_cast<uint16_t>(d);
  }
  sort(keys, w.order, w.rows);
  return true;
}

void clear_sort_icon(const list_window &w) {
  _areacls(w.g.sortx, w.g.y2 - 52, w.g.sortx + SORT_CLEAR_W - 1, w.g.y2 - 52 + SORT_CLEAR_H - 1, 0, 0, 0);
}

}   // namespace

bool list_sort(list_window &w, int16_t m) {
  const list_descriptor &d = w.desc;
  if (!d.sortable) m = 0;   // a list without sorting keeps its own order
  if (m != 0)
    return sort_by<sort_key24>(
        w, [&w](int r) { return make_sort_key24(list_name(w, r)); }, pro_sort_24b);
  switch (d.sortable ? d.first_order : list_first_order::list_order) {
    case list_first_order::by_date:
      expect(static_cast<bool>(d.date16));
      return sort_by<int16_t>(w, d.date16, pro_sort_shoint);
    case list_first_order::by_date32:
      expect(static_cast<bool>(d.date32));
      return sort_by<uint32_t>(w, d.date32, pro_sort_uint);
    case list_first_order::list_order: break;
  }
  for (int r = 0; r < w.rows; r++) w.order[r] = static_cast<uint16_t>(r);
  return true;
}

const uint32_t *list_sort_image(const list_window &w) {
  if (w.desc.sortable && w.mode == 0) return w.icons[list_window::FIRST_ORDER].get();
  return w.icons[w.pager.backward ? list_window::SORT_DESC : list_window::SORT_ASC].get();
}

void list_draw_direction_mark(list_window &w) {
  _puticon(w.g.arrx + 38, w.g.y2 - 38, w.icons[w.pager.backward ? list_window::VICE : list_window::VERSA].get());
}

int list_start(const list_window &w) { return w.pager.backward ? w.rows - 1 : 0; }

// The other sort mode, written to the caller's holder; the list from its start.
void list_toggle_sort(list_window &w) {
  w.unhover_row();
  const int16_t next = static_cast<int16_t>(1 - w.mode);
  if (!list_sort(w, next)) {
    list_message(in_user_language(msg::no_memory), nullptr, nullptr);
    if (next == 0 && w.desc.first_order != list_first_order::list_order) w.finish(list_closed);
    return;   // the order and the mode stay as they were
  }
  w.mode = next;
  if (w.desc.sort_mode) *w.desc.sort_mode = next;
  clear_sort_icon(w);
  _puticon(w.g.sortx, w.g.y2 - 52, list_sort_image(w));   // at rest, though the pointer is on it
  refresh();
  w.page_from(list_start(w));
}

// The walk reversed: the mark (and the name order's picture) follow, the
// list from its start in the new direction.
void list_toggle_direction(list_window &w) {
  w.unhover_row();
  const list_geometry &g = w.g;
  _areacls(g.arrx + 38, g.y2 - 38, g.arrx + 38 + MARK_CLEAR_W - 1, g.y2 - 38 + MARK_CLEAR_H - 1, 0, 0, 0);
  w.pager.backward = !w.pager.backward;
  list_draw_direction_mark(w);
  if (!w.desc.sortable || w.mode != 0) {
    clear_sort_icon(w);
    _puticon(g.sortx, g.y2 - 52, list_sort_image(w));
  }
  refresh();
  w.page_from(list_start(w));
}
