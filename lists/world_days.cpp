// The world-day list `pagkosm_show`: every world and international day with
// its date in the shown year (the movable ones as the year work computed
// them); the row of pagk clicked is the result.
#include <algorithm>
#include "lists/dated_rows.h"
#include "model/user_files.h"
#include "model/world_days.h"

list_place pagkosm_show_place;

namespace {
constexpr int searched_glyphs = 119;   // of a text: the longest of the table has 111
}

int pagkosm_show(const mytext *title, int16_t *sort_mode, int16_t with_delete) {
  const int count = std::clamp(static_cast<int>(ar_pagk_1), 0, world_day_slots);
  dated_rows rows;
  rows.rows.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; i++) rows.add(pagk[i], pagk_dm[i]);

  list_descriptor d = rows.describe(title, sort_mode, with_delete);
  d.search_subject = subject_world_day;
  d.search_glyphs = searched_glyphs;
  d.width_factor = 110;
  d.font = &pagkosm_font;
  d.place = &pagkosm_show_place;
  return list_show(d);
}
