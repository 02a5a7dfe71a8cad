// The places of the main window's controls, computed from the drawing area
// and the notes-area flag. Every drawing piece and hit test reads them here.
#include "calendar/main_window.h"

#include "model/expect.h"

namespace {

// The notes rectangles end at T + 222, so this drop leaves eight pixels before the controls below.
constexpr int notes_area_drop = 230;   // Y0 below T with the notes area
constexpr int plain_drop = 7;   // ... and without it

}   // namespace

// The result is a snapshot of the area and flag passed in, so it has to be computed again whenever
// the window is remade, as switch_notes_area does.
main_layout compute_layout(const viewporttype &area, bool notes_area) {
  main_layout l;
  l.L = area.left, l.T = area.top, l.R = area.right, l.B = area.bottom;
  l.notes_area = notes_area;
  // Everything but the two notes rectangles hangs from Y0, so switching the notes area shifts it
  // all by 223 pixels (230 - 7). This lets switch_notes_area put the lower part back as saved
  // pixels.
  l.Y0 = l.T + (notes_area ? notes_area_drop : plain_drop);
  const int L = l.L, T = l.T, R = l.R, Y0 = l.Y0;

  // Filled in even without the notes area, when these two overlap the controls below; check
  // notes_area before using them.
  l.notes_text = {L + 6, T + 28, R - 20, T + 222};
  l.notes_strip = {R - 16, T + 28, R - 5, T + 222};
  l.feasts_body = {L + 550, Y0 + 29, R - 20, Y0 + 247};
  // One pixel inside feasts_body on each side, so clearing the body also covers the text box's
  // edges.
  l.feasts_text = {L + 551, Y0 + 30, R - 21, Y0 + 246};
  l.names_body = {L + 550, Y0 + 281, R - 20, Y0 + 496};
  l.names_text = {L + 551, Y0 + 282, R - 21, Y0 + 495};
  l.panel_strip = {R - 16, Y0 + 29, R - 2, Y0 + 496};
  l.eye_place = {L + 554, Y0 + 6, L + 590, Y0 + 24};
  l.memo_place = {L + 604, Y0 + 6, L + 637, Y0 + 24};
  l.calendar_body = {L + 6, Y0 + 30, L + 539, Y0 + 496};
  l.date_line = {L + 33, Y0 + 33, L + 392, Y0 + 61};
  l.year_frame = {L + 63, Y0 + 69, L + 369, Y0 + 94};
  l.year_fill = {L + 64, Y0 + 70, L + 368, Y0 + 93};
  l.today_button = {L + 83, Y0 + 98, L + 349, Y0 + 123};
  l.grid = {L + 9, Y0 + 132};
  l.year_left = {L + 33, Y0 + 69};
  l.year_right = {L + 373, Y0 + 69};
  l.day_left = {L + 53, Y0 + 98};
  l.day_right = {L + 353, Y0 + 98};
  l.year_field = {L + 96, Y0 + 348, L + 176, Y0 + 373};
  l.month_field = {L + 207, Y0 + 348, L + 247, Y0 + 373};
  l.day_field = {L + 276, Y0 + 348, L + 316, Y0 + 373};
  l.add_days_field = {L + 158, Y0 + 413, L + 278, Y0 + 438};
  l.go_to_icon = {L + 323, Y0 + 344};
  l.add_days_icon = {L + 285, Y0 + 409};
  l.info_icon = {L + 247, Y0 + 463};
  l.menu_icon = {L + 597, Y0 + 504};
  l.sunrise_icon = {L + 9, Y0 + 448};
  l.sunset_icon = {L + 119, Y0 + 448};
  return l;
}

// Buttons are 26 high at a pitch of 30: month 1 starts at Y0 + 69, month 12 at Y0 + 399.
rect main_layout::month_button(int m) const {
  expect(m >= 1 && m <= 12);
  const int top = Y0 + 69 + 30 * (m - 1);
  return {L + 439, top, L + 539, top + 26};
}

rect main_layout::grid_box() const {
  return {grid.x, grid.y, grid.x + 7 * grid_column_width, grid.y + 6 * grid_row_height};
}

// Cells count from 1 to 35, five weeks of seven, while grid_box is six rows high.
rect main_layout::grid_cell(int cell) const {
  expect(cell >= 1 && cell <= 35);
  const int x = grid.x + grid_column_width * (grid_column_of_cell(cell) - 1);
  const int y = grid.y + grid_row_height * grid_row_of_cell(cell);
  // The right edge stops one pixel short of the next column, but the bottom edge is the next row's
  // top.
  return {x, y, x + grid_column_width - 1, y + grid_row_height};
}
