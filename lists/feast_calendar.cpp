// The feast calendar `eortes_show`: every feast of the church year, the
// fixed ones and then the movable ones, each with its date in the shown
// year (the feasts of 29 February on the 28th in a common year); the feast
// clicked is the result.
#include "engine/engine.h"
#include "lists/dated_rows.h"
#include "model/user_files.h"

list_place eortes_show_place;

int eortes_show(const mytext *title, int16_t *sort_mode, int16_t with_delete) {
  dated_rows rows;
  rows.rows.reserve(feast_calendar_rows);
  for (int i = 0; i < fixed_feast_rows; i++) rows.add(seort[i], kept_day(ssee[i], shown_february));
  // ksee holds the shown year's dates (the main window's year work).
  for (int i = 0; i < movable_feast_rows; i++) rows.add(keort[i], static_cast<day_month>(ksee[i]));

  list_descriptor d = rows.describe(title, sort_mode, with_delete);
  d.search_subject = subject_feast;
  d.width_factor = 77;
  d.font = &eortologio_font;   // a font chosen here serves the search results too
  d.place = &eortes_show_place;
  return list_show(d);
}
