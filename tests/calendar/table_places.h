// Where the year-table window's parts lie (1362 x 860, its grid from
// (10, 75)), for the tests that drive it with the pointer.
#pragma once

#include "calendar/main_window.h"

namespace table_places {

constexpr int TW = 1362, TH = 860;
constexpr int X0 = 10, GY0 = 75, GRID_BOTTOM = 795;

// The top-left corner of day d's cell in month m, and a point well inside it.
inline spot cell(int m, int d) {
  const int r = (m - 1) / 3, c = (m - 1) % 3;
  return {X0 + 460 * c + 60 * ((d - 1) % 7), GY0 + 190 * r + 25 + 25 * ((d - 1) / 7)};
}
inline spot in_cell(int m, int d) { return {cell(m, d).x + 30, cell(m, d).y + 12}; }
inline rect name_box(int m) {
  const int r = (m - 1) / 3, c = (m - 1) % 3;
  const int x = X0 + 460 * c + 105, y = GY0 + 190 * r - 26;
  return {x, y, x + 210, y + 22};
}
inline rect marker(int m, int d) {
  return {cell(m, d).x + 51, cell(m, d).y + 16, cell(m, d).x + 58, cell(m, d).y + 23};
}
constexpr rect save_button = {10, 808, 430, 828}, markers_button = {10, 830, 430, 850};
constexpr rect go_to_button = {929, 808, 1097, 828}, cancel_button = {929, 830, 1097, 850};
constexpr rect hide_button = {1213, 7, 1349, 25}, date_box = {1099, 830, 1349, 850};
constexpr rect sunrise_time = {510, 808, 550, 825}, sunset_time = {615, 837, 655, 854};
constexpr rect moon_place = {730, 808, 926, 855};
inline spot centre(const rect &r) { return {(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2}; }

}   // namespace table_places
