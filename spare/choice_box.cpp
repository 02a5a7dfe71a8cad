// The choice box `choise_alert`: two texts one above the other, each in a
// word-wrapped field with a selector beside it; a check mark shows the
// chosen one, the OK icon or Return confirms it, and a third answer may be
// offered by an icon and Escape.
#include <cstring>
#include <vector>
#include "dialogs/modal_loop.h"
#include "model/colours.h"
#include "model/program.h"
#include "model/text.h"
#include "spare/spare.h"
#include "spare/window_parts.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/icons.h"
#include "toolkit/textbox.h"
#include "toolkit/ui_state.h"

namespace {

/*=== looks and places ===*/

constexpr int BOX_W = 600, BOX_H = 500;
constexpr int FONT = 7;
constexpr int TEXT_ROOM = 1024;   // a converted text and its 255
constexpr int SHOWN_GLYPHS = 1000;   // what a field shows of it
constexpr int FIELD_2_DY = 180;   // field 2 and selector 2 lie this much lower
constexpr int CLICK_REACH = 40;
constexpr rgb_triple BOX_BACK = {55, 84, 112};
constexpr rgb_triple CHOSEN_INK = {0, 0, 0};
constexpr rgb_triple OTHER_INK = {255, 255, 255};
constexpr rgb_triple SELECTOR_INSIDE = {253, 106, 2};

struct choice_box {
  int x = 0, y = 0;
  bool third = false;
  std::vector<mytext> texts[2];   // fields 1 and 2, converted once
  icon_ptr ok, go, check, title;

  int chosen = 1;   // 1 or 2
  bool framed[2] = {false, false};   // the field's frame is drawn (magenta chosen, white pointed at)
  bool ok_lit = false, go_lit = false;
  bool arrow_shown = true;
  press_reach reach{CLICK_REACH};

  int dy(int k) const { return k == 2 ? FIELD_2_DY : 0; }
  // Zone k: field k or selector k.
  bool in_zone(int k, int px, int py) const {
    return inside(px, py, x + 12, y + 110 + dy(k), x + 512, y + 270 + dy(k)) ||
           inside(px, py, x + 537, y + 110 + dy(k), x + 577, y + 150 + dy(k));
  }
  bool in_ok(int px, int py) const { return inside(px, py, x + 534, y + 454, x + 588, y + 490); }
  bool in_go(int px, int py) const { return third && inside(px, py, x + 62, y + 454, x + 156, y + 490); }

  // the loop's handlers (events)
  modal_step on_motion(const SDL_MouseMotionEvent &e);
  modal_step on_press(const SDL_MouseButtonEvent &e);
  modal_step on_key(const SDL_KeyboardEvent &k);
};

std::vector<mytext> converted(const char *utf8) {
  const char *s = utf8 ? utf8 : "";
  std::vector<mytext> all(strlen(s) + 1);
  normtext_tomy(s, all.data());
  std::vector<mytext> text(TEXT_ROOM);
  mystrcpy_lim(text.data(), all.data(), TEXT_ROOM - 1);   // at most 1,023 glyphs
  return text;
}

void field_frame(const choice_box &b, int k, int palette_entry) {
  setrgbcolor(palette_entry);
  rectangle(b.x + 12, b.y + 110 + b.dy(k), b.x + 512, b.y + 270 + b.dy(k));
}

void field_frame_off(choice_box &b, int k) {
  setcolor(COLOR(BOX_BACK.r, BOX_BACK.g, BOX_BACK.b));
  rectangle(b.x + 12, b.y + 110 + b.dy(k), b.x + 512, b.y + 270 + b.dy(k));
  b.framed[k - 1] = false;
}

void draw_text(choice_box &b, int k) {
  const rgb_triple *ink = k == b.chosen ? &CHOSEN_INK : &OTHER_INK;
  _field_txt_show(b.texts[k - 1].data(), 0, static_cast<short>(b.x + 13), static_cast<short>(b.y + 110 + b.dy(k)),
                  static_cast<short>(b.x + 512), static_cast<short>(b.y + 270 + b.dy(k)), SHOWN_GLYPHS, ink, &BOX_BACK);
}

void draw_selector(const choice_box &b, int k) {
  const int top = b.y + 110 + b.dy(k);
  setrgbcolor(dbblack);
  rectangle(b.x + 537, top, b.x + 577, top + 40);
  rectangle(b.x + 538, top + 1, b.x + 576, top + 39);
  _bareacls(b.x + 539, top + 2, b.x + 575, top + 38, &SELECTOR_INSIDE);
}

void draw_box(choice_box &b) {
  const int R = b.x + BOX_W - 1, B = b.y + BOX_H - 1;
  _bareacls(b.x, b.y, R, B, &BOX_BACK);
  const uint16_t insets[7] = {dbred, dbred, dbaspro, dbaspro, dbblack, dbblack, dbyel};
  for (int i = 0; i < 7; i++) {
    setrgbcolor(insets[i]);
    rectangle(b.x + i, b.y + i, R - i, B - i);
  }
  refresh();
  draw_text(b, 1);
  refresh();
  draw_text(b, 2);
  refresh();
  draw_selector(b, 1);
  draw_selector(b, 2);
  field_frame(b, 1, dbmag);
  b.framed[0] = true;
  _puticon(b.x + 255, b.y + 10, b.title.get());
  _puticon(b.x + 534, b.y + 454, b.ok.get());
  if (b.third) _puticon(b.x + 62, b.y + 454, b.go.get());
  _puticon(b.x + 540, b.y + 113, b.check.get());
  refresh();
}

// Field k becomes the chosen one: its selector gets the check mark, its
// frame turns magenta and its text black; the other's go.
void choose(choice_box &b, int k) {
  const int j = 3 - k;
  _bareacls(b.x + 539, b.y + 112 + b.dy(j), b.x + 575, b.y + 148 + b.dy(j), &SELECTOR_INSIDE);
  _puticon(b.x + 540, b.y + 113 + b.dy(k), b.check.get());
  field_frame_off(b, j);
  field_frame(b, k, dbmag);
  b.framed[k - 1] = true;
  b.chosen = k;
  draw_text(b, k);
  draw_text(b, j);
  refresh();
}

/*=== events ===*/

// The frame of a field that is not chosen but pointed at, taken away.
void drop_pointed_frames(choice_box &b) {
  for (int k : {1, 2})
    if (k != b.chosen && b.framed[k - 1]) {
      field_frame_off(b, k);
      refresh();
    }
}

void unlight_ok(choice_box &b) {
  if (!b.ok_lit) return;
  puticon(b.x + 534, b.y + 454, b.ok.get());
  b.ok_lit = false;
}

void unlight_go(choice_box &b) {
  if (!b.go_lit) return;
  puticon(b.x + 62, b.y + 454, b.go.get());
  b.go_lit = false;
}

modal_step choice_box::on_motion(const SDL_MouseMotionEvent &e) {
  choice_box &b = *this;
  const int px = e.x, py = e.y;
  b.reach.moved(px, py);
  if (px < b.x || px > b.x + BOX_W - 1 || py < b.y || py > b.y + BOX_H - 1) {
    if (b.arrow_shown) return modal_step::go_on();
    bgi_set_cursor(CURSOR_ARROW);
    b.arrow_shown = true;
    drop_pointed_frames(b);
    return modal_step::go_on();
  }
  if (b.arrow_shown) {
    bgi_set_cursor(CURSOR_HAND);
    b.arrow_shown = false;
  }
  for (int k : {1, 2}) {
    if (!b.in_zone(k, px, py)) continue;
    if (b.ok_lit) unlight_ok(b);
    else unlight_go(b);
    if (k == b.chosen) {
      drop_pointed_frames(b);
    } else if (!b.framed[k - 1]) {
      field_frame(b, k, dbaspro);
      b.framed[k - 1] = true;
      refresh();
    }
    return modal_step::go_on();
  }
  drop_pointed_frames(b);
  if (b.in_ok(px, py)) {
    unlight_go(b);
    if (!b.ok_lit) {
      putNOTicon(b.x + 534, b.y + 454, b.ok.get());
      b.ok_lit = true;
    }
    return modal_step::go_on();
  }
  unlight_ok(b);
  if (b.in_go(px, py)) {
    if (!b.go_lit) {
      putNOTicon(b.x + 62, b.y + 454, b.go.get());
      b.go_lit = true;
    }
  } else {
    unlight_go(b);
  }
  return modal_step::go_on();
}

modal_step choice_box::on_press(const SDL_MouseButtonEvent &e) {
  choice_box &b = *this;
  if (e.button != SDL_BUTTON_LEFT || !b.reach.counts(e.x, e.y))
    return modal_step::go_on();   // a far press does nothing
  for (int k : {1, 2}) {
    if (!b.in_zone(k, e.x, e.y)) continue;
    if (k == b.chosen) drop_pointed_frames(b);
    else choose(b, k);
    return modal_step::go_on();
  }
  if (b.ok_lit) return modal_step::answer(b.chosen);
  if (b.third && b.go_lit) return modal_step::answer(0);
  return modal_step::go_on();
}

modal_step choice_box::on_key(const SDL_KeyboardEvent &k) {
  if (k.keysym.scancode == SDL_SCANCODE_RETURN) return modal_step::answer(chosen);
  if (k.keysym.scancode == SDL_SCANCODE_ESCAPE && third) return modal_step::answer(0);
  return modal_step::go_on();
}

// The box shown and run: its answer, or -1 when it could not open.
int run_box(choice_box &b, const char *text1, const char *text2, int cancelled) {
  modal_window window({.arrow_at_close = false});
  if (!window.screen.reserve(BOX_W, BOX_H)) {
    report_message(msg::no_memory, nullptr, nullptr);
    return -1;
  }
  window.screen.grab(b.x, b.y);
  window.close_wipe = BOX_BACK;
  const char *files[4] = {"ICD/Yel_ok_39.ico", "ICD/go_40.ico", "ICD/Sym_OK_35.ico", "ICD/notif_1.ico"};
  icon_ptr *icons[4] = {&b.ok, &b.go, &b.check, &b.title};
  for (int i = 0; i < 4; i++) {
    *icons[i] = load_program_icon(files[i]);
    if (*icons[i]) continue;
    report_message(msg::no_memory, program_path(files[i]).c_str(), nullptr);
    return -1;
  }
  gouv = myfont[FONT];
  b.texts[0] = converted(text1);
  b.texts[1] = converted(text2);
  draw_box(b);
  bgi_set_cursor(CURSOR_ARROW);
  return modal_loop(b, {.cancel = cancelled, .newest_motion = true, .drain_closing_press = false});
}

}   // namespace

int choise_alert(const char *text1, const char *text2, int16_t third) {
  const int cancelled = third ? 0 : -1;   // a quit's answer
  if (bgi_quit_requested()) return cancelled;
  drain_press();
  choice_box b;
  b.third = third != 0;
  b.x = (info.right - info.left - (BOX_W - 1)) / 2;
  b.y = (info.bottom - info.top - (BOX_H - 1)) / 2;
  const int result = run_box(b, text1, text2, cancelled);
  bgi_set_cursor(CURSOR_ARROW);
  drain_press();
  return result;
}
