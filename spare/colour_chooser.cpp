// The colour chooser `rgb_choose`: a background and a text colour edited
// channel by channel on a grid of twelve button cells; the title bar shows
// the pair as it is. Holding the left button on a cell steps its channel
// once at once and then on the held-button schedule (toolkit/hold_repeat.h)
// until the button is released or the pointer leaves the cell.
#include <cstdio>
#include "dialogs/modal_loop.h"
#include "model/program.h"
#include "spare/spare.h"
#include "spare/window_parts.h"
#include "toolkit/fills.h"
#include "toolkit/hold_repeat.h"
#include "toolkit/icons.h"
#include "toolkit/render.h"
#include "toolkit/ui_state.h"

namespace {

/*=== looks and places ===*/

constexpr int WIN_W = 360, WIN_H = 190;
constexpr int GRID_TOP = 70;   // the cells start this far below the window's top
constexpr int COLUMNS = 6;   // in two rows
constexpr rgb_triple GREY = {128, 128, 128};   // the grid area, and a cell at rest
constexpr rgb_triple LIT = {255, 255, 0};
constexpr rgb_triple PANEL = {30, 20, 60};

// Where each column's number is drawn and cleared (from the window's left).
struct number_place {
  int left, right;
};
constexpr number_place NUMBERS[COLUMNS] = {{15, 50}, {75, 115}, {135, 170}, {195, 230}, {255, 290}, {315, 350}};

enum class cursor_state { none, hand, arrow };

struct chooser {
  chooser(rgb_triple *bg, rgb_triple *fg) : background(bg), text(fg) {}
  rgb_triple *background, *text;
  int x = 0, y = 0;
  icon16_ptr grid;
  int lit = -1;   // the lit cell
  cursor_state cursor = cursor_state::none;

  // Column c's channel: background red, green, blue, then text red, green, blue.
  int &channel(int column) const {
    rgb_triple &c = column < 3 ? *background : *text;
    const int k = column % 3;
    return k == 0 ? c.r : k == 1 ? c.g : c.b;
  }
  // The cell under (px, py), or -1 off the grid.
  int cell_at(int px, int py) const {
    if (!(px > x && px < x + WIN_W && py > y + GRID_TOP && py < y + WIN_H)) return -1;
    return (py - y - GRID_TOP) / CELL_SIZE * COLUMNS + (px - x) / CELL_SIZE;
  }
};

/*=== drawing ===*/

void paint(const chooser &w, int cell, const rgb_triple &colour) {
  const int col = cell % COLUMNS, row = cell / COLUMNS;
  paint_cell(w.grid.get(), CELL_SIZE * col, CELL_SIZE * row, w.x + CELL_SIZE * col, w.y + GRID_TOP + CELL_SIZE * row,
             colour);
}

void draw_title(const chooser &w) {
  _bareacls(w.x + 1, w.y + 1, w.x + WIN_W - 2, w.y + 29, w.background);
  if (keyb_gr == 1) outnoto_col(w.x + 95, w.y + 1, "Ftia'je xrv'mata", 1, w.text, w.background);
  else outnoto_col(w.x + 125, w.y + 1, "Make colors", 0, w.text, w.background);
}

void draw_number(const chooser &w, int column) {
  char digits[8];
  snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(w.channel(column)));
  outsouv(w.x + NUMBERS[column].left, w.y + 52, digits, 0);
}

void draw_window(const chooser &w) {
  const int R = w.x + WIN_W - 1, B = w.y + WIN_H - 1;
  _bareacls(w.x + 1, w.y + 1, R - 1, w.y + 29, w.background);
  _bareacls(w.x, w.y + GRID_TOP, R, B, &GREY);
  setcolor(BLACK);
  rectangle(w.x, w.y, R, w.y + 69);
  line(w.x, w.y + 30, R, w.y + 30);
  _bareacls(w.x + 1, w.y + 31, R - 1, w.y + 69, &PANEL);
  setcolor(WHITE);
  line(w.x + 1, w.y + 51, R - 1, w.y + 51);
  line(w.x + 179, w.y + 31, w.x + 179, w.y + 69);
  line(w.x + 180, w.y + 31, w.x + 180, w.y + 69);
  puticW(w.x, w.y + GRID_TOP, w.grid.get());
  draw_title(w);
  for (int c = 0; c < COLUMNS; c++) draw_number(w, c);
  if (keyb_gr == 1) {
    outsouv(w.x + 72, w.y + 31, "Fo'nto", 1);
    outsouv(w.x + 240, w.y + 31, "Proskh'nio", 1);
  } else {
    outsouv(w.x + 40, w.y + 31, "Background", 0);
    outsouv(w.x + 255, w.y + 31, "Text", 0);
  }
}

/*=== the pointer ===*/

// The pointer at (px, py): over the grid the hand and its cell lit, else
// the lit cell unlit and the arrow.
int point(chooser &w, int px, int py) {
  const int cell = w.cell_at(px, py);
  if (cell >= 0) {
    w.cursor = cursor_state::hand;
    bgi_set_cursor(CURSOR_HAND);
  } else if (w.cursor != cursor_state::arrow) {
    w.cursor = cursor_state::arrow;
    bgi_set_cursor(CURSOR_ARROW);
  }
  if (cell != w.lit) {
    if (w.lit >= 0) paint(w, w.lit, GREY);
    if (cell >= 0) paint(w, cell, LIT);
    w.lit = cell;
    refresh();
  }
  return cell;
}

/*=== stepping ===*/

// One step of the cell's channel: up in the top row, down in the bottom
// one; its number and the title drawn anew. False at the limit, where
// nothing changes.
bool step(chooser &w, int cell) {
  const int column = cell % COLUMNS;
  int &v = w.channel(column);
  const bool up = cell < COLUMNS;
  if (up ? v == 255 : v == 0) return false;
  v += up ? 1 : -1;
  _bareacls(w.x + NUMBERS[column].left, w.y + 52, w.x + NUMBERS[column].right, w.y + 69, &PANEL);
  draw_number(w, column);
  draw_title(w);
  refresh();
  return true;
}

// The left button held on the cell: a step at once, then one after each
// pause of the held-button schedule while the button is down (its state,
// and no release among the events) and the pointer stays on the cell. Any
// other event ends the stepping and stays queued for the loop.
void hold(chooser &w, int cell) {
  if (!step(w, cell)) return;
  Uint64 due = bgi_ticks() + hold_repeat_pause(0);
  for (int n = 1;;) {
    SDL_Event next;
    if (bgi_peekevent(&next)) {
      if (next.type == SDL_MOUSEBUTTONUP) {
        bgi_pollevent(&sdlev);
        point(w, sdlev.button.x, sdlev.button.y);
        return;
      }
      if (next.type != SDL_MOUSEMOTION) return;
      bgi_pollevent(&sdlev);
      if (point(w, sdlev.motion.x, sdlev.motion.y) != cell || !(sdlev.motion.state & SDL_BUTTON_LMASK)) return;
      continue;   // a motion inside the cell keeps the schedule
    }
    if (bgi_ticks() < due) {
      bgi_waitinput(due);
      continue;
    }
    if (!(bgi_mouse_state(nullptr, nullptr) & SDL_BUTTON_LMASK)) return;   // released, though no event said so
    if (!step(w, cell)) return;
    due = bgi_ticks() + hold_repeat_pause(n++);
  }
}

/*=== the loop ===*/

struct chooser_loop {
  chooser &w;

  modal_step on_key(const SDL_KeyboardEvent &k) {
    return k.keysym.scancode == SDL_SCANCODE_ESCAPE ? modal_step::close() : modal_step::go_on();
  }
  modal_step on_motion(const SDL_MouseMotionEvent &e) {
    point(w, e.x, e.y);
    return modal_step::go_on();
  }
  modal_step on_release(const SDL_MouseButtonEvent &b) {
    point(w, b.x, b.y);
    return modal_step::go_on();
  }
  modal_step on_press(const SDL_MouseButtonEvent &b) {
    const int cell = point(w, b.x, b.y);
    if (cell < 0) return modal_step::go_on();   // a press off the grid does nothing
    if (b.button == SDL_BUTTON_RIGHT) return modal_step::close();
    if (b.button == SDL_BUTTON_LEFT) hold(w, cell);
    else step(w, cell);   // another button: one step
    if (w.lit >= 0) {
      paint(w, w.lit, GREY);
      w.lit = -1;
      refresh();
    }
    return modal_step::go_on();
  }
};

}   // namespace

int rgb_choose(rgb_triple *background, rgb_triple *text) {
  if (bgi_quit_requested()) return 1;
  drain_press();
  chooser w(background, text);
  w.x = (info.right - info.left - (WIN_W - 1)) / 2;
  w.y = (info.bottom - info.top - (WIN_H - 1)) / 2;
  modal_window window;
  if (window.screen.reserve(WIN_W, WIN_H)) w.grid.reset(icWtomem(program_path("ICD/RGB_choose.icw").c_str()));
  if (!w.grid) {
    report_message(msg::no_memory, nullptr, nullptr);
    return 0;
  }
  window.screen.grab(w.x, w.y);
  draw_window(w);
  refresh();
  // Escape, a right press on a cell or a quit close it; the wheel and the
  // rest do nothing.
  chooser_loop loop{w};
  modal_loop(loop);
  return 1;
}
