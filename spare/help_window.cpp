// The help-file viewer `filehelp_show` and the text window `mystr_show`: one
// movable, resizable window with a title bar, the help pane over the text,
// an OK icon and a resize icon. The pane runs while the pointer is in the
// text box (and at once at the opening); the window's own loop runs the
// icons, keys, moving and resizing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "dialogs/modal_loop.h"
#include "model/colours.h"
#include "model/program.h"
#include "model/text.h"
#include "spare/spare.h"
#include "spare/window_parts.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/render.h"
#include "toolkit/rubber.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

namespace {

/*=== looks and sizes ===*/

constexpr rgb_triple TITLE_BAR = {132, 130, 0};
constexpr rgb_triple TITLE_INK = {0, 0, 0};
constexpr int OK_SIZE = 35;
constexpr int MIN_SIDE = 200;   // a resized window is at least 200 x 200

const char *text_of(const char *greek, const char *english) { return keyb_gr == 1 ? greek : english; }

/*=== the window ===*/

struct help_window {
  help_window(int16_t f, const mytext *s, uint16_t n, const char *caption, const rgb_triple *ink,
              const rgb_triple *paper, int left, int top, int width, int height)
      : font(f), text(s), len(n), title(caption), fg(ink), bg(paper), x(left), y(top), W(width), H(height) {}

  // what it shows
  int16_t font;
  const mytext *text;
  uint16_t len;
  const char *title;
  const rgb_triple *fg, *bg;

  // place and size
  int x, y, W, H;
  int R() const { return x + W - 1; }
  int B() const { return y + H - 1; }
  int L() const { return x + 9; }   // the text box
  int T() const { return y + 28; }
  int Rb() const { return R() - 9; }
  int Bb() const { return B() - 59; }
  int ok_x() const { return x + (W - OK_SIZE) / 2; }
  int ok_y() const { return B() - 46; }

  screen_save *under = nullptr;   // the window's screen save, which follows a move
  hover_icon hand, resize;   // the move icon and the resize icon
  ok_icon ok;
  uint16_t first = 0;   // where the pane starts next time

  // pointer
  bool in_text = false;   // the pane was entered since the pointer came into the box
  bool arrow_shown = true;
  press_reach reach{WINDOW_CLICK_REACH};

  // the loop's handlers (events)
  modal_step on_motion(const SDL_MouseMotionEvent &e);
  modal_step on_press(const SDL_MouseButtonEvent &b);
  modal_step on_key(const SDL_KeyboardEvent &k);
  modal_step on_window(const SDL_WindowEvent &);
  modal_step on_other(const SDL_Event &);
};

bool save_under(help_window &w) { return w.under->reserve(w.W, w.H); }

// Up and then left until the window ends inside the drawing area.
void place(help_window &w) {
  while (w.y + w.H > info.bottom && w.y > info.top) w.y--;
  while (w.x + w.W > info.right && w.x > info.left) w.x--;
}

void draw_frame(const help_window &w) { draw_window_frame(w.x, w.y, w.R(), w.B(), TITLE_BAR); }

// The move icon, the title and the text box with the strip under it.
void draw_title_and_box(const help_window &w) {
  _puticon(w.x + 1, w.y + 1, w.hand.image.get());
  const char *caption = w.title ? w.title : "";
  std::vector<mytext> title(strlen(caption) + 1);
  normtext_tomy(caption, title.data());
  _outmystr_center_col(0, title.data(), static_cast<uint16_t>(w.L()), static_cast<uint16_t>(w.y + 2),
                       static_cast<uint16_t>(w.Rb()), static_cast<uint16_t>(w.y + 20), &TITLE_INK, &TITLE_BAR);
  _bareacls(w.L(), w.T(), w.Rb(), w.Bb(), w.bg);
  _bareacls(w.L(), w.Bb() + 1, w.Rb(), w.B() - 9, &WINDOW_STRIP);
}

void draw_icons(const help_window &w) {
  _puticon(w.ok_x(), w.ok_y(), w.ok.image.get());
  _puticon(w.R() - 40, w.B() - 38, w.resize.image.get());
  refresh();
}

/*=== the pane ===*/

// Runs the pane; true when the window closes after it (Escape, or a quit).
bool enter_pane(help_window &w) {
  w.first = hlp_txt_scroll(w.font, w.first, w.text, w.len, static_cast<int16_t>(w.L()), static_cast<int16_t>(w.T()),
                           static_cast<int16_t>(w.Rb() - 13), static_cast<int16_t>(w.Bb()), w.fg, w.bg);
  return (sdlev.type == SDL_KEYDOWN && sdlev.key.keysym.scancode == SDL_SCANCODE_ESCAPE) || bgi_quit_requested();
}

/*=== the icons under the pointer ===*/

void clear_hand(help_window &w) { w.hand.clear(w.x + 1, w.y + 1); }
void clear_resize(help_window &w) { w.resize.clear(w.R() - 40, w.B() - 38); }
void clear_ok(help_window &w) { w.ok.clear(w.ok_x(), w.ok_y()); }

modal_step press_ok(help_window &w) {
  w.ok.press(w.ok_x(), w.ok_y());
  return modal_step::close();
}

modal_step help_window::on_motion(const SDL_MouseMotionEvent &e) {
  help_window &w = *this;
  const int px = e.x, py = e.y;
  w.reach.moved(px, py);
  if (px < info.left || py < info.top) return modal_step::go_on();

  if (inside(px, py, w.L(), w.T(), w.Rb(), w.Bb())) {
    if (w.hand.lit) clear_hand(w);
    else if (w.ok.lit) clear_ok(w);
    else clear_resize(w);
    w.arrow_shown = true;
    if (!w.in_text) {
      w.in_text = true;
      if (enter_pane(w)) return modal_step::close();
    }
    return modal_step::go_on();
  }
  w.in_text = false;
  if (inside(px, py, w.ok_x(), w.B() - 46, w.ok_x() + OK_SIZE, w.B() - 9)) {
    w.arrow_shown = false;
    if (w.hand.lit) clear_hand(w);
    else clear_resize(w);
    if (!w.ok.lit) {
      w.ok.hover(w.ok_x(), w.ok_y());
      bgi_set_cursor(CURSOR_HAND);
    }
    return modal_step::go_on();
  }
  clear_ok(w);
  if (inside(px, py, w.x, w.y - 1, w.x + 18, w.y + 19)) {
    w.arrow_shown = false;
    clear_resize(w);
    if (!w.hand.lit) {
      bgi_set_cursor(CURSOR_HAND);
      w.hand.light(w.x + 1, w.y + 1, text_of("Μετακίνηση παραθύρου", "Move the window"), w.x, w.y + 19);
    }
    return modal_step::go_on();
  }
  clear_hand(w);
  if (inside(px, py, w.R() - 40, w.B() - 38, w.R(), w.B())) {
    w.arrow_shown = false;
    if (!w.resize.lit) {
      bgi_set_cursor(CURSOR_HAND);
      w.resize.light(w.R() - 40, w.B() - 38, text_of("Αλλαγή Διαστάσεων Παραθύρου", "Change Window Dimensions"),
                     w.R() - 30, w.B() + 2);
    }
    return modal_step::go_on();
  }
  clear_resize(w);
  if (!w.arrow_shown) {
    w.arrow_shown = true;
    bgi_set_cursor(CURSOR_ARROW);
  }
  return modal_step::go_on();
}

/*=== moving and resizing ===*/

// A new bottom-right corner, at least 200 x 200; the window drawn anew and
// the text from its start, in the pane. True when the window closes after
// it: the new size's screen save could not be had (the window is gone), or
// the pane ended on Escape or a quit.
bool resize_window(help_window &w) {
  int R = w.R(), B = w.B();
  if (change_dim(w.x, w.y, &R, &B) != 1) return false;
  R = std::max(R, w.x + MIN_SIDE - 1);
  B = std::max(B, w.y + MIN_SIDE - 1);
  w.under->put_back();
  w.W = R - w.x + 1, w.H = B - w.y + 1;
  if (!save_under(w)) {
    report_message(msg::no_memory, nullptr, nullptr);
    return true;
  }
  place(w);
  w.under->grab(w.x, w.y);
  draw_frame(w);
  draw_title_and_box(w);
  draw_icons(w);
  w.hand.lit = w.resize.lit = w.ok.lit = false;
  w.first = 0;
  return enter_pane(w);
}

/*=== events ===*/

modal_step help_window::on_press(const SDL_MouseButtonEvent &b) {
  help_window &w = *this;
  hide_tooltip();
  if (b.button != SDL_BUTTON_LEFT || !w.reach.counts(b.x, b.y)) return modal_step::go_on();
  if (w.ok.lit) return press_ok(w);
  if (w.hand.lit) {
    move_window_image(w.x, w.y, w.R(), w.B(), *w.under);   // the icons keep their looks
  } else if (w.resize.lit) {
    clear_resize(w);
    if (resize_window(w)) return modal_step::close();
  }
  return modal_step::go_on();
}

modal_step help_window::on_key(const SDL_KeyboardEvent &k) {
  hide_tooltip();
  if (k.keysym.scancode == SDL_SCANCODE_RETURN) return press_ok(*this);
  if (k.keysym.scancode == SDL_SCANCODE_ESCAPE) return modal_step::close();
  return modal_step::go_on();
}

modal_step help_window::on_window(const SDL_WindowEvent &) {
  hide_tooltip();
  refresh();
  return modal_step::go_on();
}

modal_step help_window::on_other(const SDL_Event &) {
  bgi_set_cursor(CURSOR_ARROW);
  arrow_shown = true;
  return modal_step::go_on();
}

// The wipe and the screen put back (when it was saved), everything freed.
int close_window(help_window &w, modal_window &window) {
  hide_tooltip();
  drain_press();
  window.close();
  w.hand.image.reset(), w.resize.image.reset(), w.ok.image.reset();
  refresh();
  return 1;
}

int show(help_window &w) {
  modal_window window({.arrow_at_close = false});
  w.under = &window.screen;
  if (!save_under(w)) {
    report_message(msg::no_memory, nullptr, nullptr);
    return 0;
  }
  place(w);
  w.under->grab(w.x, w.y);
  draw_frame(w);
  w.hand.image = load_program_icon("ICD/hand_17.ico");
  if (w.hand.image) w.resize.image = load_program_icon("ICD/All_directions.ico");
  if (!w.hand.image || !w.resize.image) {
    report_message(msg::no_memory, nullptr, nullptr);
    return 0;   // the screen put back, without the wipe
  }
  window.close_wipe = bkxr;
  draw_title_and_box(w);
  w.ok.image = load_program_icon("ICD/Sym_OK_35.ico");
  bool closing = true;
  if (!w.ok.image) {
    report_message(msg::no_memory, nullptr, nullptr);
  } else {
    draw_icons(w);
    closing = enter_pane(w);
  }
  // A quit taken inside the pane or a rubber band ends the loop as its own does.
  if (!closing) modal_loop(w, {.cancel = 1, .newest_motion = true, .drain_closing_press = false});
  return close_window(w, window);
}

// The glyphs of a caller's text before its 255, at most 65,535.
uint16_t text_length(const mytext *s) {
  int n = 0;
  while (n < UINT16_MAX && s[n] != MY_END) n++;
  return static_cast<uint16_t>(n);
}

}   // namespace

/*=== the help-file reader ===*/

bool read_help_file(const char *name, std::vector<mytext> &text) {
  const bool refused = !name || !*name || strchr(name, '/') || strstr(name, "..");
  const std::string path = program_path("Help/") + (name ? name : "");
  if (refused || path.size() >= sizeof file_1) {   // the program's paths are at most 1,023 bytes
    report_message(msg::file_failed, path.c_str(), nullptr);
    return false;
  }
  file_ptr f(fopen(path.c_str(), "rb"));
  if (!f) {
    report_message(msg::file_failed, path.c_str(), nullptr);
    return false;
  }
  // The glyphs and line breaks, one byte at a time, from the first byte on;
  // a 255 after the first byte ends the text, as do the file's end and a
  // full buffer.
  text.clear();
  for (int c = fgetc(f.get()); c != EOF;) {
    if (c <= MY_GREEK_LAST || c == MY_NEWLINE) text.push_back(static_cast<mytext>(c));
    if (static_cast<int>(text.size()) == HELP_TEXT_MAX) break;
    c = fgetc(f.get());
    if (c == MY_END) break;
  }
  if (ferror(f.get())) {
    report_message(msg::file_failed, path.c_str(), nullptr);
    return false;
  }
  text.push_back(MY_END);
  return true;
}

/*=== the two windows ===*/

int filehelp_show(int16_t font, const char *name, const char *title, uint16_t x, uint16_t y, const rgb_triple *fg,
                  const rgb_triple *bg) {
  if (bgi_quit_requested()) return 1;
  std::vector<mytext> text;
  if (!read_help_file(name, text)) return 0;
  help_window w(font, text.data(), static_cast<uint16_t>(text.size() - 1), title, fg, bg, x, y, 500, 300);
  return show(w);
}

int mystr_show(int16_t font, const mytext *text, const char *title, uint16_t x, uint16_t y, const rgb_triple *fg,
               const rgb_triple *bg) {
  if (bgi_quit_requested()) return 1;
  help_window w(font, text, text_length(text), title, fg, bg, x, y, 800, 600);
  return show(w);
}
