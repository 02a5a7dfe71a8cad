// The text-asking alert box `input_alert`: a catalogue message and a text,
// a one-line field on the caller's buffer, and the answer strip. The field
// runs at once; afterwards a click in its place opens it again.
#include <cstdio>
#include "dialogs/dialogs.h"
#include "model/colours.h"
#include "model/program.h"
#include "spare/spare.h"
#include "spare/window_parts.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/icons.h"
#include "toolkit/render.h"
#include "toolkit/ui_state.h"

namespace {

constexpr int BOX_W = 500, BOX_H = 300;
constexpr rgb_triple FIELD_INK = {255, 10, 20};
constexpr rgb_triple FIELD_SELECTION = {0, 120, 0};
constexpr rgb_triple BOX_BODY = {20, 20, 60};
constexpr rgb_triple MESSAGE_INK = {120, 181, 117};
constexpr rgb_triple TEXT_INK = {255, 142, 63};
constexpr rgb_triple TITLE_SHADOW = {200, 200, 0}, TITLE_INK = {255, 0, 0};
constexpr box_text_area TEXT_AREA = {492, 182};
constexpr int FIELD_FONT = 0;

// What the box changes and puts back on every way out.
struct caller_state {
  glyph_record *font = gouv;
  rgb_triple bk = bkxr, ch = chxr, sl = slxr;
  void restore() const {
    bkxr = bk, chxr = ch, slxr = sl;
    gouv = font;
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  }
};

void draw_title(int X, int Y) {
  const bool greek = keyb_gr == 1;
  const char *title = greek ? "Plhktrologei'ste.." : "T y p e ..";
  const int tx = greek ? X + 165 : X + 200;
  outnoto_col(tx, Y + 10, title, greek, &TITLE_SHADOW, &BOX_BODY);
  outnoto_col(tx + 1, Y + 10, title, greek, &TITLE_INK, &BOX_BODY);
  const int lx = greek ? X + 155 : X + 145;
  setcolor(RED);
  line(lx, Y + 33, lx + 215, Y + 33);
  line(lx + 5, Y + 35, lx + 210, Y + 35);
  refresh();
}

// After the field: a motion or a button press that ended it counts at once;
// otherwise nothing counts until the pointer moves or a button is pressed
// (window events still refresh the screen).
void wait_for_pointer() {
  while (sdlev.type != SDL_MOUSEMOTION && sdlev.type != SDL_MOUSEBUTTONDOWN && !bgi_quit_requested())
    if (bgi_waitevent(&sdlev) && sdlev.type == SDL_WINDOWEVENT) refresh();
}

struct field_box {
  mytext *buf;
  int16_t maxlen;
  int X, Y;
  void run(bool again) const {
    if (again) qtext_input(buf, X + 10, Y + 186, X + 489, Y + 205, maxlen);
    else text_input(buf, X + 10, Y + 186, X + 489, Y + 205, maxlen);
    wait_for_pointer();
  }
  bool in_zone(int px, int py) const { return X + 8 <= px && px < X + 490 && Y + 182 <= py && py < Y + 204; }
};

// The answer loop, from the event that ended the wait for the pointer: the
// strip follows the pointer; a press on a cell, Return (cell 1) or Escape
// (cell 2) answers; a press in the field's place opens the field again.
int answer(answer_strip_icw &strip, const field_box &field) {
  bool pending = true;   // sdlev holds the event that ended the wait
  for (;;) {
    if (bgi_quit_requested()) return 2;
    if (!pending && !bgi_waitevent(&sdlev)) continue;
    pending = false;
    if (sdlev.type == SDL_WINDOWEVENT) {
      refresh();
      continue;
    }
    const std::optional<strip_aim> aim = aim_at_strip(strip, sdlev);
    if (!aim) continue;
    const int cell = strip.point(aim->x, aim->y);
    if (cell < 0 && sdlev.type == SDL_MOUSEBUTTONDOWN && field.in_zone(aim->x, aim->y)) {
      field.run(true);
      strip.cursor = -1;   // the field set pointers of its own
      pending = true;      // what ended the field is the next event
      continue;
    }
    if (aim->ends || (cell >= 0 && sdlev.type == SDL_MOUSEBUTTONDOWN)) return cell;
  }
}

}  // namespace

int input_alert(int msg_no, const char *text, mytext *buf, int16_t maxlen) {
  if (bgi_quit_requested()) return 2;
  const caller_state caller;
  SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
  drain_press();
  chxr = FIELD_INK, slxr = FIELD_SELECTION;

  block_ptr under(static_cast<unsigned char *>(block_alloc(imagesize(0, 0, BOX_W - 1, BOX_H - 1))));
  if (!under) {
    report_message(2 - keyb_gr, nullptr, nullptr);
    caller.restore();
    return 0;
  }
  const int X = (info.right - info.left - (BOX_W - 1)) / 2, Y = (info.bottom - info.top - (BOX_H - 1)) / 2;
  getimage(X, Y, X + BOX_W - 1, Y + BOX_H - 1, under.get());

  icon_ptr keyboard = load_program_icon("ICD/keyboard2.ico");
  icon16_ptr strip_image(keyboard ? icWtomem(program_path("ICD/Alert_sub_1.icw").c_str()) : nullptr);
  const box_text words = keyboard && strip_image ? convert_box_text(text) : box_text{};
  if (!keyboard || !strip_image || !words.ok) {
    if (!words.ok) {
      fputs("Input Alert Function - Out of memory !! \n", stdout);
      fflush(stdout);
    } else {
      report_message(2 - keyb_gr, nullptr, nullptr);
    }
    putimage(X, Y, under.get(), COPY_PUT);
    refresh();
    caller.restore();
    return 0;
  }

  bkxr = BOX_BODY;
  box_frame(X, Y, BOX_W, BOX_H, &bkxr);
  answer_strip_icw strip{strip_image.get()};
  strip.draw(X + 142, Y + 219);
  _puticon(X + 7, Y + 7, keyboard.get());
  draw_title(X, Y);
  draw_box_texts(X, Y, msg_no, words, box_text{}, &MESSAGE_INK, &TEXT_INK, &BOX_BODY, TEXT_AREA);
  refresh();

  setcolor(MAGENTA);
  rectangle(X + 9, Y + 185, X + 490, Y + 206);
  gouv = myfont[FIELD_FONT];
  const field_box field{buf, maxlen, X, Y};
  field.run(false);

  const int result = answer(strip, field);
  if ((result == 1 || result == 2) && !bgi_quit_requested()) strip.confirm();
  drain_press();
  fidicls(X, Y, X + BOX_W - 1, Y + BOX_H - 1, 65, 80, 225);
  putimage(X, Y, under.get(), COPY_PUT);
  refresh();
  bgi_set_cursor(CURSOR_ARROW);
  caller.restore();
  return result;
}
