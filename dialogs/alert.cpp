// The yes/no box `alert`: the message box's layout with a warning emblem and
// the three-cell answer strip in place of the OK sign.
#include <cstdio>
#include "dialogs/dialogs.h"
#include "dialogs/message_box.h"

/*=== answer strip ===*/

void answer_strip_paint(const uint32_t *strip, int sx, int sy, int cell, int r, int g, int b) {
  const int w = static_cast<int>(strip[0]), h = static_cast<int>(strip[1]);
  setcolor(COLOR(r, g, b));
  for (int row = 0; row < 59 && row < h; row++)
    for (int col = 0; col < 59; col++) {
      int ix = 60 * cell + col;
      if (ix >= w) break;
      if (strip[2 + static_cast<size_t>(row) * w + ix] == ANSWER_KEY_PIXEL) _putpixel(sx + ix, sy + row);
    }
}

/*=== alert ===*/

namespace {
constexpr rgb_triple ALERT_BODY = {159, 155, 116};
constexpr rgb_triple TINT = {180, 180, 0};      // the cell under the pointer
constexpr rgb_triple UNTINT = {204, 204, 204};  // the key colour itself
constexpr rgb_triple FLASH = {0, 255, 255};     // yes, just before closing
}  // namespace

int alert(int msg_no, const char *text1, const char *text2) {
  if (!bgi_window()) {  // no window yet: answer no
    print_without_window(text1, text2);
    return 0;
  }
  wait_opening_release();
  box_buffer save(static_cast<unsigned char *>(box_alloc(imagesize(0, 0, 399, 299))));
  box_text t1, t2;
  if (save) t1 = convert_box_text(text1);
  if (save && t1.ok) t2 = convert_box_text(text2);
  if (!save || !t1.ok || !t2.ok) {
    puts("Alert Function - Out of memory !! ");
    fflush(stdout);
    return 0;  // nothing drawn yet
  }
  const uint16_t X = static_cast<uint16_t>((info.right - info.left - 399) / 2);
  const uint16_t Y = static_cast<uint16_t>((info.bottom - info.top - 299) / 2);
  const int SX = X + 92, SY = Y + 219;
  getimage(X, Y, X + 399, Y + 299, save.get());

  icon_ptr emblem(icontomem(program_file("ICD/notif_1.ico"), 255));
  icon_ptr strip(icontomem(program_file("ICD/Alert_sub_1.ico"), 255));
  if (!emblem || !strip) {  // the loader has shown the path; put the screen back
    putimage(X, Y, save.get(), COPY_PUT);
    refresh();
    bgi_set_cursor(0);
    return 0;
  }

  box_frame(X, Y, 400, 300, &ALERT_BODY);
  _puticon(X + 7, Y + 7, emblem.get(), 255);
  _realputicon(SX, SY, strip.get());

  const rgb_triple black = {0, 0, 0};
  mytext title[32];
  normtext_tomy(keyb_gr == 1 ? "Π Ρ Ο Σ Ο Χ Η" : "A L E R T", title);
  _outmystr_col(43, title, X + 156, Y + 10, X + 380, &black, &ALERT_BODY);
  setcolor(GREEN);
  if (keyb_gr == 1) {
    line(X + 135, Y + 33, X + 320, Y + 33);
    line(X + 140, Y + 35, X + 315, Y + 35);
  } else {
    line(X + 145, Y + 33, X + 265, Y + 33);
    line(X + 150, Y + 35, X + 260, Y + 35);
  }
  refresh();

  draw_box_texts(X, Y, msg_no, t1, t2, &black, &black, &ALERT_BODY);
  refresh();

  int result = -2;
  int tinted = -1;  // the tinted cell, -1 none
  int cursor = -1;  // the system cursor shown, -1 not set yet
  for (;;) {
    if (!bgi_pollevent(&sdlev)) continue;
    const Uint32 type = sdlev.type;
    if (type == SDL_WINDOWEVENT) {
      refresh();
      continue;
    }
    bool has_pos = false, by_key = false;
    int x = 0, y = 0;
    if (type == SDL_MOUSEMOTION) {
      x = sdlev.motion.x, y = sdlev.motion.y, has_pos = true;
    } else if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
      x = sdlev.button.x, y = sdlev.button.y, has_pos = true;
    } else if (type == SDL_KEYDOWN) {
      SDL_Scancode sc = sdlev.key.keysym.scancode;
      if (sc == SDL_SCANCODE_RETURN) {
        x = SX + 80, y = SY + 30, has_pos = by_key = true;
      } else if (sc == SDL_SCANCODE_ESCAPE) {
        x = SX + 170, y = SY + 30, has_pos = by_key = true;
      } else {
        continue;  // other keys do nothing
      }
    }
    if (has_pos && SX < x && x < SX + 180 && SY < y && y < SY + 60) {
      int cell = (x - SX) / 60;
      result = cell;
      if (cursor != 11) bgi_set_cursor(cursor = 11);
      if (tinted != cell) {
        if (tinted >= 0) answer_strip_paint(strip.get(), SX, SY, tinted, UNTINT.r, UNTINT.g, UNTINT.b);
        answer_strip_paint(strip.get(), SX, SY, cell, TINT.r, TINT.g, TINT.b);
        tinted = cell;
        refresh();
      }
    } else {
      if (tinted >= 0) {
        answer_strip_paint(strip.get(), SX, SY, tinted, UNTINT.r, UNTINT.g, UNTINT.b);
        tinted = -1;
        refresh();
      }
      if (cursor != 0) bgi_set_cursor(cursor = 0);
    }
    if (by_key || (type == SDL_MOUSEBUTTONDOWN && cursor == 11)) break;
  }

  if (result == 1) {
    answer_strip_paint(strip.get(), SX, SY, 1, FLASH.r, FLASH.g, FLASH.b);
    refresh();
    SDL_Delay(500);
  }
  fidicls(X, Y, X + 399, Y + 299, 65, 80, 225);
  putimage(X, Y, save.get(), COPY_PUT);
  refresh();
  bgi_set_cursor(0);
  return result;
}
