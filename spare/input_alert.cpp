// The text-asking alert box `input_alert`: a catalogue message and a text,
// a one-line field on the caller's buffer, and the answer strip. The field
// runs at once; afterwards a click in its place opens it again.
#include <cstdio>
#include "dialogs/dialogs.h"
#include "dialogs/modal_loop.h"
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
constexpr rgb_triple CLOSING_WIPE = {65, 80, 225};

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

// The box at (X, Y): its frame and body (bkxr), the strip, the keyboard
// emblem, the title, the texts and the field's frame.
void draw_box(int X, int Y, answer_strip_icw &strip, const uint32_t *keyboard, int msg_no, const box_text &words) {
  bkxr = BOX_BODY;
  box_frame(X, Y, BOX_W, BOX_H, &bkxr);
  strip.draw(X + 142, Y + 219);
  _puticon(X + 7, Y + 7, keyboard);
  draw_title(X, Y);
  draw_box_texts(X, Y, msg_no, words, box_text{}, &MESSAGE_INK, &TEXT_INK, &BOX_BODY, TEXT_AREA);
  refresh();
  setcolor(MAGENTA);
  rectangle(X + 9, Y + 185, X + 490, Y + 206);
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

}   // namespace

int input_alert(int msg_no, const char *text, mytext *buf, int16_t maxlen) {
  if (bgi_quit_requested()) return 2;
  modal_window window;
  drain_press();
  chxr = FIELD_INK, slxr = FIELD_SELECTION;
  if (!window.screen.reserve(BOX_W, BOX_H)) {
    report_message(msg::no_memory, nullptr, nullptr);
    return 0;
  }
  icon_ptr keyboard = load_program_icon("ICD/keyboard2.ico");
  icon16_ptr strip_image(keyboard ? icWtomem(program_path("ICD/Alert_sub_1.icw").c_str()) : nullptr);
  const box_text words = keyboard && strip_image ? convert_box_text(text) : box_text{};
  if (!keyboard || !strip_image || !words.ok) {
    if (!words.ok) {
      console_error("Input Alert Function - Out of memory !! \n");
    } else {
      report_message(msg::no_memory, nullptr, nullptr);
    }
    return 0;
  }

  const int X = (info.right - info.left - (BOX_W - 1)) / 2, Y = (info.bottom - info.top - (BOX_H - 1)) / 2;
  window.screen.grab(X, Y);
  window.close_wipe = CLOSING_WIPE;
  answer_strip_icw strip{strip_image.get()};
  draw_box(X, Y, strip, keyboard.get(), msg_no, words);
  gouv = myfont[FIELD_FONT];
  const field_box field{buf, maxlen, X, Y};
  field.run(false);

  // The answer loop starts from the event that ended the wait for the
  // pointer; a press in the field's place opens the field again.
  const int result = strip_answer(
      strip,
      [&](int x, int y) {
        if (!field.in_zone(x, y)) return false;
        field.run(true);
        strip.cursor = -1;   // the field set pointers of its own
        return true;
      },
      true);
  if ((result == 1 || result == 2) && !bgi_quit_requested()) strip.confirm();
  drain_press();
  return result;   // the box wiped and the screen put back as the window closes
}
