// The feast search results `pieseortes_show`: the feasts a search listed in
// vrika, each with its date in the shown year; the hit clicked is the result.
#include <algorithm>
#include "engine/engine.h"
#include "lists/dated_rows.h"
#include "model/user_files.h"

list_place pieseortes_show_place;

int pieseortes_show(int count, const mytext *title, int16_t *sort_mode, int16_t with_delete) {
  count = std::clamp(count, 0, vrika_size);
  dated_rows rows;
  rows.rows.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; k++) {
    const search_hit h = vrika[k];
    rows.add(h.side == fixed_side ? seort[h.row] : keort[h.row], feast_hit_date(h));
  }

  list_descriptor d = rows.describe(title, sort_mode, with_delete);
  d.search_subject = subject_feast;
  d.width_factor = 77;
  d.font = &eortologio_font;
  d.store_font = false;   // a font chosen here lasts for this opening only
  d.place = &pieseortes_show_place;
  return list_show(d);
}
