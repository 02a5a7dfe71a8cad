// Pieces the spare windows share (internal to spare/): icons of the program
// folder, the OK icon's looks, the frame, move icon
// and OK icon of the movable windows with a title bar, the help-file reader,
// and the 16-bit answer strip of the alert boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include "bgi/graphics.h"
#include "dialogs/modal_loop.h"
#include "model/memory.h"
#include "model/types.h"
#include "toolkit/icons.h"

/*=== icons and looks (window_parts.cpp) ===*/
// ICD/... of the program folder; NULL after the loader's own message.
icon_ptr load_program_icon(const char *rel);
// Every pixel of the icon at (x, y) whose alpha byte is not 0: in its own
// red and blue without green (the OK icon under the pointer) or, with a
// colour, in that colour (the OK icon pressed). No refresh.
void tint_icon_hovered(int x, int y, const uint32_t *icon);
void tint_icon(int x, int y, const uint32_t *icon, const rgb_triple &colour);
// The icon at rest again over a square of background colour: the tint also
// reaches half-transparent pixels, which puticon leaves alone. No refresh.
void untint_icon(int x, int y, const uint32_t *icon, const rgb_triple &background);

// Whether (px, py) lies strictly inside (l, t)-(r, b).
inline bool inside(int px, int py, int l, int t, int r, int b) { return px > l && px < r && py > t && py < b; }

/*=== the movable windows with a title bar (window_parts.cpp) ===*/
// The help window and the small menu: a title bar with the move icon at
// (x + 1, y + 1), a body, and an OK icon on a dark strip at the bottom.
constexpr rgb_triple WINDOW_BODY = {30, 130, 170};
constexpr rgb_triple WINDOW_STRIP = {30, 30, 30};   // behind the OK icon
constexpr int WINDOW_CLICK_REACH = 35;

// The frame of the window (x, y)-(R, B): its title bar in `title_bar`, the
// magenta border and the two magenta lines under the bar, the body, and the
// magenta rectangle around what the window shows. No refresh.
void draw_window_frame(int x, int y, int R, int B, const rgb_triple &title_bar);
// Drags the window's outline with a rubber band and copies its pixels to
// where it is dropped: `under` gives back what the window covered and then
// holds what lies under its new corner (x, y). Message 2 when the copy could
// not be had: the window stays where it was.
void move_window_image(int &x, int &y, int R, int B, screen_save &under);
// The tooltip shown (there is one at a time), hidden.
void hide_tooltip();

// An icon drawn inverted, with its tooltip, while the pointer is on it.
struct hover_icon {
  icon_ptr image;
  bool lit = false;
  void light(int x, int y, const char *tip, int tip_x, int tip_y);   // the icon at (x, y)
  void clear(int x, int y);   // at rest, the tooltip hidden; nothing when not lit
};

// The OK icon on the window's strip: tinted while the pointer is on it,
// blue once pressed. Each change refreshed.
struct ok_icon {
  icon_ptr image;
  bool lit = false;
  void hover(int x, int y);
  void clear(int x, int y);   // at rest; nothing when not lit
  void press(int x, int y);
};

/*=== the help-file reader (help_window.cpp) ===*/
constexpr int HELP_TEXT_MAX = 59999;   // glyphs read from a help file
// Reads program folder + "Help/" + name into text: the glyph codes and line
// breaks up to the first 255 after the first byte, the end of the file or
// HELP_TEXT_MAX stored bytes, every other byte skipped; then 255. A name
// that is empty, holds '/' or "..", or makes too long a path is refused.
// false after message 6 with the path (refused, missing or unreadable).
bool read_help_file(const char *name, std::vector<mytext> &text);

/*=== cells of the 16-bit button images (window_parts.cpp) ===*/
constexpr int CELL_SIZE = 60;   // a button cell of the answer strip and of the colour grid
constexpr int CELL_PAINTED = 59;   // the pixels of a cell that a look paints, each way
// Paints, at (x, y) onward, the pixels of the 59 x 59 part of a 16-bit image
// from (image_x, image_y) that the image leaves out (bit 15 clear): the
// lit, unlit or pressed look of a button cell. No refresh.
void paint_cell(const uint16_t *image, int image_x, int image_y, int x, int y, const rgb_triple &colour);

/*=== the 16-bit answer strip of the alert boxes (window_parts.cpp) ===*/
// ICD/Alert_sub_1.icw (216 px wide) drawn at its origin (ix, iy) over a grey
// rectangle; its three 60 x 60 cells start at (ix + 18, iy + 7): cell c
// (0, 1, 2) covers sx + 60c .. sx + 60c + 59. A cell is lit, unlit or
// confirmed by painting the pixels the image leaves out.
struct answer_strip_icw {
  const uint16_t *image = nullptr;
  int sx = 0, sy = 0;   // the cells' origin
  int lit = -1;   // the lit cell, -1 none
  int cursor = -1;   // the pointer shape last set: CURSOR_HAND, CURSOR_ARROW or -1

  void draw(int ix, int iy);   // the grey rectangle and the image; no refresh
  int cell_at(int x, int y) const;   // -1 off the strip (strict bounds)
  // The pointer at (x, y): over a cell the hand and that cell lit, else the
  // lit cell unlit and the arrow; each change refreshed. The cell, or -1.
  int point(int x, int y);
  void confirm();   // the lit cell in blue, refreshed
};

// Where an event of an alert box's answer loop points on its strip: a
// motion or a button at its own position; Return at a point of cell 1 and
// Escape at a point of cell 2, which answer at once (`ends`).
struct strip_aim {
  int x, y;
  bool ends;
};
// Nothing for any other event (positions come from mouse events only).
std::optional<strip_aim> aim_at_strip(const answer_strip_icw &strip, const SDL_Event &e);

// The answer loop of the alert boxes: the strip follows the pointer; a
// press on a cell (any button) answers with the cell, Return and Escape
// answer 1 and 2 at once, and a quit answers 2, as Escape. A press off the
// cells is offered to other_press, when given: true when it
// took the press (it ran the box's field), and the event that ended that is
// handled next. With first_event_pending the event in sdlev is the first.
int strip_answer(answer_strip_icw &strip, const std::function<bool(int x, int y)> &other_press = {},
                 bool first_event_pending = false);
