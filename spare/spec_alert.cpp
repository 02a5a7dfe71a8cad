// The alert box with an icon file `spec_alert`: the yes/no box's layout on
// the caller's background, with the caller's icon, a catalogue message, two
// texts and the 16-bit answer strip. It changes no colour, font or event
// setting of the caller.
#include <cstdio>
#include <string>
#include "dialogs/dialogs.h"
#include "dialogs/modal_loop.h"
#include "model/program.h"
#include "model/text.h"
#include "spare/spare.h"
#include "spare/window_parts.h"
#include "toolkit/fills.h"
#include "toolkit/icons.h"
#include "toolkit/render.h"
#include "toolkit/ui_state.h"

namespace {

constexpr int BOX_W = 400, BOX_H = 300;
constexpr rgb_triple TITLE_INK = {0, 0, 0};
constexpr rgb_triple TEXT_INK = {20, 20, 180};
constexpr rgb_triple CLOSING_WIPE = {65, 80, 225};
constexpr int TITLE_FONT = 7;
constexpr int FAILED = 2;   // the answer of every failure

// Every way the box cannot show itself ends the same: one console line under
// the box's own name (the special alert, "Spec Alert" for short), kept word
// for word since users and their scripts know the program by it.
int failed() {
  console_error("Spec Alert Function - Out of memory !! \n");
  return FAILED;
}

}   // namespace

int spec_alert(int msg_no, const char *text1, const char *text2, const char *icon_name, const rgb_triple *background) {
  if (bgi_quit_requested()) return FAILED;
  drain_press();
  modal_window window;
  if (!window.screen.reserve(BOX_W, BOX_H)) return failed();
  icon_ptr icon(icontomem((std::string(path_name) + "ICD/" + (icon_name ? icon_name : "")).c_str(), 255));
  if (!icon) return failed();
  icon16_ptr strip_image(icWtomem(program_path("ICD/Alert_sub_1.icw").c_str()));
  if (!strip_image) return failed();
  const box_text t1 = convert_box_text(text1), t2 = convert_box_text(text2);
  if (!t1.ok || !t2.ok) return failed();

  const int X = (info.right - info.left - (BOX_W - 1)) / 2, Y = (info.bottom - info.top - (BOX_H - 1)) / 2;
  window.screen.grab(X, Y);
  window.close_wipe = CLOSING_WIPE;
  box_frame(X, Y, BOX_W, BOX_H, background);
  answer_strip_icw strip{strip_image.get()};
  strip.draw(X + 92, Y + 219);
  _puticon(X + 7, Y + 7, icon.get());
  mytext title[32];
  normtext_tomy(keyb_gr == 1 ? "Π Ρ Ο Σ Ο Χ Η" : "A L E R T", title);
  _outmystr_center_col(TITLE_FONT, title, static_cast<uint16_t>(X + 6), static_cast<uint16_t>(Y + 10),
                       static_cast<uint16_t>(X + 398), static_cast<uint16_t>(Y + 35), &TITLE_INK, background);
  setcolor(RED);
  line(X + 115, Y + 33, X + 290, Y + 33);
  line(X + 120, Y + 35, X + 285, Y + 35);
  refresh();
  draw_box_texts(X, Y, msg_no, t1, t2, &TEXT_INK, &TEXT_INK, background);
  refresh();

  const int result = strip_answer(strip);
  if ((result == 1 || result == 2) && !bgi_quit_requested()) strip.confirm();
  drain_press();
  return result;   // the box wiped and the screen put back as the window closes
}
