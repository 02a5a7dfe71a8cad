// The yes/no box `alert`: the message box's layout with a warning emblem and
// the three-cell answer strip in place of the OK sign.
#include <cstdio>
#include <string>
#include "dialogs/dialogs.h"
#include "dialogs/message_box.h"
#include "dialogs/modal_loop.h"
#include "model/program.h"
#include "model/text.h"
#include "toolkit/icons.h"
#include "toolkit/render.h"
#include "toolkit/ui_state.h"

/*=== answer strip ===*/

namespace {

// Paints the key pixels of rows and columns 0..58 of `cell` in c, the strip
// drawn at (sx, sy). No refresh.
void answer_strip_paint(const uint32_t *strip, int sx, int sy, int cell, const rgb_triple &c) {
  const int w = static_cast<int>(strip[0]), h = static_cast<int>(strip[1]);
  setcolor(COLOR(c.r, c.g, c.b));
  for (int row = 0; row < 59 && row < h; row++)
    for (int col = 0; col < 59; col++) {
      int ix = 60 * cell + col;
      if (ix >= w) break;
      if (strip[2 + static_cast<size_t>(row) * w + ix] == ANSWER_KEY_PIXEL) _putpixel(sx + ix, sy + row);
    }
}

constexpr rgb_triple TINT = {180, 180, 0};   // the cell under the pointer
constexpr rgb_triple UNTINT = {204, 204, 204};   // the key colour itself
constexpr rgb_triple FLASH = {0, 255, 255};   // yes, just before closing
}   // namespace

bool answer_strip_hover::key_point(SDL_Scancode key, int *x, int *y) const {
  if (key != SDL_SCANCODE_RETURN && key != SDL_SCANCODE_ESCAPE) return false;
  *x = sx + (key == SDL_SCANCODE_RETURN ? 80 : 170);
  *y = sy + 30;
  return true;
}

int answer_strip_hover::cell_at(int x, int y) const {
  return sx < x && x < sx + 180 && sy < y && y < sy + 60 ? (x - sx) / 60 : -1;
}

void answer_strip_hover::show(int cell, pointer_shape &pointer) {
  if (cell >= 0) pointer.set(CURSOR_HAND);
  if (tinted == cell) return;
  if (tinted >= 0) answer_strip_paint(strip, sx, sy, tinted, UNTINT);
  if (cell >= 0) answer_strip_paint(strip, sx, sy, cell, TINT);
  tinted = cell;
  refresh();
}

void answer_strip_hover::flash_yes() {
  answer_strip_paint(strip, sx, sy, 1, FLASH);
  refresh();
  bgi_delay(500);
}

/*=== alert ===*/

namespace {

// The box's loop: the tint follows the pointer over the strip; a press on a
// cell answers with it, and Return and Escape answer 1 and 2 at once.
struct answer_loop {
  answer_strip_hover hover;
  const char *text1, *text2;
  pointer_shape pointer{};

  void on_quit() const { box_quit(text1, text2); }

  // An event without a position (the wheel, say) counts as the pointer off
  // the strip; keys other than Return and Escape do nothing.
  modal_step on_other(const SDL_Event &e) {
    int x = 0, y = 0;
    const bool by_key = e.type == SDL_KEYDOWN;
    bool has_pos = true;
    if (by_key) {
      if (!hover.key_point(e.key.keysym.scancode, &x, &y)) return modal_step::go_on();
    } else {
      has_pos = event_pointer(e, &x, &y);
    }
    const int cell = has_pos ? hover.cell_at(x, y) : -1;
    hover.show(cell, pointer);
    if (cell < 0) pointer.set(CURSOR_ARROW);
    if (by_key || (e.type == SDL_MOUSEBUTTONDOWN && pointer.shown == CURSOR_HAND)) return modal_step::answer(cell);
    return modal_step::go_on();
  }
};

}   // namespace

int alert(int msg_no, const char *text1, const char *text2) {
  box_start box;
  if (!box_open(box, msg_no, text1, text2, "Alert Function - Out of memory !! "))
    return box.quit ? 2 : 0;   // answer no
  const int X = box.X, Y = box.Y;
  const int SX = X + 92, SY = Y + 219;

  icon_ptr emblem(icontomem(program_path("ICD/notif_1.ico").c_str(), 255));
  icon_ptr strip(icontomem(program_path("ICD/Alert_sub_1.ico").c_str(), 255));
  if (!emblem || !strip) {   // the loader has shown the path; put the screen back
    putimage(X, Y, box.save.get(), COPY_PUT);
    refresh();
    bgi_set_cursor(CURSOR_ARROW);
    return 0;
  }

  const rgb_triple body = {159, 155, 116};
  box_frame(X, Y, 400, 300, &body);
  _puticon(X + 7, Y + 7, emblem.get(), 255);
  _realputicon(SX, SY, strip.get());

  const rgb_triple black = {0, 0, 0};
  mytext title[32];
  normtext_tomy(keyb_gr == 1 ? "Π Ρ Ο Σ Ο Χ Η" : "A L E R T", title);
  _outmystr_col(43, title, X + 156, Y + 10, X + 380, &black, &body);
  box_title_lines(X, Y, GREEN);
  refresh();

  draw_box_texts(X, Y, msg_no, box.t1, box.t2, &black, &black, &body);
  refresh();

  answer_loop loop{{strip.get(), SX, SY}, text1, text2};
  const int result = modal_loop(loop, {.cancel = 2, .drain_closing_press = false});   // a quit closes as Escape
  if (result == 1) loop.hover.flash_yes();
  box_close(box);
  return result;
}
