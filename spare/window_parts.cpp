// Pieces the spare windows share: program-folder icons and the OK icon's
// looks, the cells of the 16-bit button images and the answer strip of the
// alert boxes.
#include "spare/window_parts.h"

#include "model/colours.h"
#include "model/program.h"
#include "toolkit/fills.h"
#include "toolkit/rubber.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

/*=== icons and looks ===*/

icon_ptr load_program_icon(const char *rel) { return icon_ptr(icontomem(program_path(rel).c_str(), 255)); }

namespace {

// The icon is 32-bit words: width, height, then the pixels row by row from word 2. colour_of gets
// the whole pixel word and is asked only for those that are painted.
template <typename Colour>
void tint_with(int x, int y, const uint32_t *icon, Colour colour_of) {
  const int w = static_cast<int>(icon[0]), h = static_cast<int>(icon[1]);
  for (int row = 0; row < h; row++)
    for (int col = 0; col < w; col++) {
      const uint32_t p = icon[2 + static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)];
      if (!(p >> 24)) continue;
      setcolor(colour_of(p));
      _putpixel(x + col, y + row);
    }
}

}   // namespace

void tint_icon_hovered(int x, int y, const uint32_t *icon) {
  // Pixel 0xFF204060 becomes COLOR(32, 0, 96).
  tint_with(x, y, icon, [](uint32_t p) { return COLOR((p >> 16) & 255, 0, p & 255); });
}

void tint_icon(int x, int y, const uint32_t *icon, const rgb_triple &colour) {
  const int c = COLOR(colour.r, colour.g, colour.b);
  tint_with(x, y, icon, [c](uint32_t) { return c; });
}

void untint_icon(int x, int y, const uint32_t *icon, const rgb_triple &background) {
  // The far corner belongs to the fill, hence the - 1: a 20 px wide icon at x = 100 covers 100 to
  // 119. The fill comes first, since the icon is drawn over it.
  _bareacls(x, y, x + static_cast<int>(icon[0]) - 1, y + static_cast<int>(icon[1]) - 1, &background);
  _puticon(x, y, icon);
}

/*=== the movable windows with a title bar ===*/

void draw_window_frame(int x, int y, int R, int B, const rgb_triple &title_bar) {
  // The parts stack without touching the border: bar in rows y + 1 to y + 17, the lines at y + 18
  // and y + 19, the body from y + 20.
  _bareacls(x + 1, y + 1, R - 1, y + 17, &title_bar);
  setcolor(MAGENTA);
  rectangle(x, y, R, B);
  _bareacls(x + 1, y + 20, R - 1, B - 1, &WINDOW_BODY);
  setcolor(MAGENTA);
  line(x + 1, y + 18, R - 1, y + 18);
  line(x + 1, y + 19, R - 1, y + 19);
  rectangle(x + 8, y + 27, R - 8, B - 8);
}

// x and y change only once the move is certain. R and B come by value, so the caller works out the
// new far corner from x and y.
void move_window_image(int &x, int &y, int R, int B, screen_save &under) {
  int x1 = x, y1 = y, x2 = R, y2 = B;
  if (change_pos(&x1, &y1, &x2, &y2) != 1) return;
  block_ptr image(static_cast<unsigned char *>(block_alloc(imagesize(x, y, R, B))));
  if (!image) {
    report_message(msg::no_memory, nullptr, nullptr);
    return;
  }
  // Taken before x and y are overwritten, while R and B still match them.
  const int w = R - x, h = B - y;
  getimage(x, y, R, B, image.get());
  // What was covered goes back before the new place is read: where the two places overlap, `under`
  // would otherwise save the window's own pixels. The size stays the same, so its buffer fits
  // again.
  putimage(x, y, under.pixels(), COPY_PUT);
  x = x1, y = y1;
  getimage(x, y, x + w, y + h, under.pixels());
  under.moved_to(x, y);
  putimage(x, y, image.get(), COPY_PUT);
  refresh();
}

void hide_tooltip() {
  // The place is the one show_help filled in for hover_icon::light.
  if (mem_small) hide_help(hdhlpxt, hdhlpyt);
}

void hover_icon::light(int x, int y, const char *tip, int tip_x, int tip_y) {
  lit = true;
  putNOTicon(x, y, image.get());
  show_help(tip, static_cast<uint16_t>(tip_x), static_cast<uint16_t>(tip_y), &hdhlpxt, &hdhlpyt);
}

// The position is not kept, so x and y must be those given to light.
void hover_icon::clear(int x, int y) {
  if (!lit) return;
  puticon(x, y, image.get());
  lit = false;
  hide_tooltip();
}

void ok_icon::hover(int x, int y) {
  lit = true;
  tint_icon_hovered(x, y, image.get());
  refresh();
}

void ok_icon::clear(int x, int y) {
  if (!lit) return;
  untint_icon(x, y, image.get(), WINDOW_STRIP);
  refresh();
  lit = false;
}

// `lit` stays as it was: after a hover, clear still brings the icon to rest.
void ok_icon::press(int x, int y) {
  tint_icon(x, y, image.get(), {0, 0, 255});
  refresh();
}

/*=== cells of a 16-bit button image ===*/

void paint_cell(const uint16_t *image, int image_x, int image_y, int x, int y, const rgb_triple &colour) {
  const int w = image[0], h = image[1];
  setcolor(COLOR(colour.r, colour.g, colour.b));
  // Clipped at the image's right and bottom edges only, so image_x and image_y must not be
  // negative.
  for (int r = 0; r < CELL_PAINTED && image_y + r < h; r++)
    for (int c = 0; c < CELL_PAINTED && image_x + c < w; c++)
      if (!(image[2 + static_cast<size_t>(image_y + r) * static_cast<size_t>(w) + static_cast<size_t>(image_x + c)] &
            0x8000))
        _putpixel(x + c, y + r);
}

/*=== the answer strip ===*/

namespace {

constexpr rgb_triple GREY = {128, 128, 128};   // under the image, and a cell at rest
constexpr rgb_triple LIT = {255, 255, 0};
constexpr rgb_triple CONFIRMED = {0, 0, 255};
constexpr int STRIP_DX = 18, STRIP_DY = 7;   // the cells' origin inside the image

// The same cell offset serves image and screen: cell 2 reads from image column 138 and paints from
// sx + 120.
void paint_strip_cell(const answer_strip_icw &s, int cell, const rgb_triple &colour) {
  paint_cell(s.image, STRIP_DX + CELL_SIZE * cell, STRIP_DY, s.sx + CELL_SIZE * cell, s.sy, colour);
}

}   // namespace

// Must run before the other methods, which all measure from the sx and sy set here.
void answer_strip_icw::draw(int ix, int iy) {
  sx = ix + STRIP_DX, sy = iy + STRIP_DY;
  _bareacls(sx, sy, sx + 3 * CELL_SIZE, sy + CELL_SIZE, &GREY);
  puticW(ix, iy, image);
}

int answer_strip_icw::cell_at(int x, int y) const {
  // With sx = 118, x = 118 gives -1, 119 to 177 cell 0, 178 cell 1, 297 cell 2 and 298 again -1.
  return sx < x && x < sx + 3 * CELL_SIZE && sy < y && y < sy + CELL_SIZE ? (x - sx) / CELL_SIZE : -1;
}

int answer_strip_icw::point(int x, int y) {
  const int cell = cell_at(x, y);
  const int shape = cell >= 0 ? CURSOR_HAND : CURSOR_ARROW;
  // The shape is remembered, so motion within a cell sets no cursor and repaints nothing.
  if (cursor != shape) bgi_set_cursor(cursor = shape);
  if (cell != lit) {
    if (lit >= 0) paint_strip_cell(*this, lit, GREY);
    if (cell >= 0) paint_strip_cell(*this, cell, LIT);
    lit = cell;
    refresh();
  }
  return cell;
}

void answer_strip_icw::confirm() {
  if (lit < 0) return;
  paint_strip_cell(*this, lit, CONFIRMED);
  refresh();
}

std::optional<strip_aim> aim_at_strip(const answer_strip_icw &strip, const SDL_Event &e) {
  const int middle_y = strip.sy + CELL_SIZE / 2;
  switch (e.type) {
    case SDL_KEYDOWN:
      // 80 / 60 gives cell 1 and, for Escape, 170 / 60 gives cell 2. As points, the keys light
      // their cell through the same path as the pointer.
      if (e.key.keysym.scancode == SDL_SCANCODE_RETURN) return strip_aim{strip.sx + 80, middle_y, true};
      if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) return strip_aim{strip.sx + 170, middle_y, true};
      return std::nullopt;
    case SDL_MOUSEMOTION: return strip_aim{e.motion.x, e.motion.y, false};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return strip_aim{e.button.x, e.button.y, false};
    default: return std::nullopt;
  }
}

namespace {

struct strip_answer_loop {
  answer_strip_icw &strip;
  const std::function<bool(int x, int y)> &other_press;

  // Every event but window events and a quit: what it points at on the strip.
  modal_step on_other(const SDL_Event &e) {
    const std::optional<strip_aim> aim = aim_at_strip(strip, e);
    if (!aim) return modal_step::go_on();
    const int cell = strip.point(aim->x, aim->y);
    const bool press = e.type == SDL_MOUSEBUTTONDOWN;
    // point has already unlit the strip by the time other_press runs.
    if (cell < 0 && press && other_press && other_press(aim->x, aim->y)) return modal_step::again();
    // A button's release only moves the light; the press is what answers.
    if (aim->ends || (cell >= 0 && press)) return modal_step::answer(cell);
    return modal_step::go_on();
  }
};

}   // namespace

// The answered cell is still lit on return, so confirm() can then paint it.
int strip_answer(answer_strip_icw &strip, const std::function<bool(int x, int y)> &other_press,
                 bool first_event_pending) {
  strip_answer_loop loop{strip, other_press};
  return modal_loop(loop, {.cancel = 2, .drain_closing_press = false, .first_event_pending = first_event_pending});
}
