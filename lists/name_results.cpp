// The name search results `name_show`: the names a search listed in vrika,
// each with the feast it is celebrated on and that feast's date in the shown
// year; the hit clicked is the result.
#include <algorithm>
#include "engine/engine.h"
#include "lists/dated_rows.h"
#include "model/user_files.h"

list_place name_show_place;

int name_show(int count, const mytext *title, int16_t *sort_mode, int16_t with_delete) {
  count = std::clamp(count, 0, vrika_size);
  dated_rows rows;
  rows.with_middle = true;
  rows.rows.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; k++) {
    const search_hit h = vrika[k];
    const mytext *name = h.side == fixed_side ? sonoma[h.row] : konoma[h.row];
    const int feast = h.side == fixed_side ? santist[h.row] : kantist[h.row];
    rows.add(name, name_hit_date(h), h.side == fixed_side ? seort[feast] : keort[feast]);
  }

  list_descriptor d = rows.describe(title, sort_mode, with_delete);
  d.search_subject = subject_name;   // only the names are searched
  d.search_glyphs = name_row_bytes - 1;
  d.width_factor = 96;
  d.font = &eortologio_font;
  d.store_font = false;   // a font chosen here lasts for this opening only
  d.place = &name_show_place;
  return list_show(d);
}
