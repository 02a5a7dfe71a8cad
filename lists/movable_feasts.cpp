// The movable-feast list `mobeortes_show`, the reminder editor's picker: the
// 42 movable feasts whose dates move each year, then Mother's Day and
// Father's Day, with their dates in the editor's year.
#include "engine/engine.h"
#include "lists/dated_rows.h"
#include "model/user_files.h"
#include "model/world_days.h"

list_place mobeortes_show_place;

int mobeortes_show(int16_t *sort_mode, int16_t with_delete) {
  // The dates as compute_k1see left them for the editor's year.
  dated_rows rows;
  rows.rows.reserve(movable_choice_rows);
  for (int i = 0; i < computed_feasts; i++) rows.add(keort[i], k1see[i]);
  rows.add(mother, mo1_dm);
  rows.add(father, fa1_dm);
  mytext title[32];
  normtext_tomy("ΚΙΝΗΤΕΣ ΕΟΡΤΕΣ", title);

  list_descriptor d = rows.describe(title, sort_mode, with_delete);
  d.search_subject = subject_feast;
  d.width_factor = 77;
  d.font = &mobeort_font;
  d.place = &mobeortes_show_place;
  return list_show(d);
}
