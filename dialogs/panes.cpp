// Scrolling text panes: the main window's feasts, names and notes boxes. The
// text is laid out once per call; scrolling only shifts every glyph's place by
// whole lines and redraws from the new top line. A scroll bar right of the box
// shows while the text overflows; arrows mark hidden text when the pane ends.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "dialogs/dialogs.h"
#include "dialogs/message_box.h"
#include "model/colours.h"
#include "model/expect.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/rubber.h"
#include "toolkit/textbox.h"
#include "toolkit/ui_state.h"

namespace {

/*=== pane state ===*/

enum class bar_state { none, shown, no_room };

constexpr rgb_triple BAR_FRAME = {0, 255, 0};
constexpr rgb_triple BAR_TRACK = {0, 0, 0};
constexpr rgb_triple BAR_THUMB = {255, 165, 0};

struct pane {
  mytext *s = nullptr;
  int n = 0;                                   // text length after the cut
  int left = 0, top = 0, right = 0, bottom = 0;   // the inner box, inclusive
  int line_h = 1, lines = 0, limit = 0, track = 1;  // line height, whole lines, first row below them, L
  const rgb_triple *ink = nullptr, *background = nullptr, *panel = nullptr;
  bool search = false;                         // txt_scrollsearch: a left click on the text ends it
  position_table pos;
  int first = 0;
  bar_state bar = bar_state::none;
  block_ptr under_bar;                // the screen under the bar frame
  int above = 0, below = 0;            // overflow amounts A and B, in pixels
  int thumb_top = 0, thumb_bottom = 0;
  int area_right = 0;                  // the pane's area: left .. area_right by top .. bottom
};

/*=== geometry ===*/

bool in_area(const pane &p, int x, int y) { return x >= p.left && x <= p.area_right && y >= p.top && y <= p.bottom; }

bool in_bar_zone(const pane &p, int x, int y) {
  return x > p.right + 2 && x < p.right + 14 && y > p.top && y < p.bottom;
}

// Left of or above the drawing area: positions the pane ignores.
bool off_info(int x, int y) { return x < info.left || y < info.top; }

void shift(pane &p, int dy) {
  for (glyph_place &g : p.pos) g.y += dy;
}

// The first glyph of the line shown at the top.
int top_line_start(const pane &p) {
  int i = 0;
  while (i < p.n && p.pos[i].y < p.top) i++;
  return i;
}

bool last_line_visible(const pane &p) { return p.pos[p.n - 1].y < p.limit; }

/*=== drawing ===*/

void draw_text(const pane &p) {
  _bareacls(p.left, p.top, p.right, p.bottom, p.background);
  draw_wrapped(p.s, top_line_start(p), p.n, p.pos, p.limit, gouv, p.ink, p.background);
  refresh();
}

void measure(pane &p, int *above, int *below) {
  *above = std::abs(p.pos[0].y - p.top);
  *below = p.pos[p.n - 1].y - p.top - (p.lines - 1) * p.line_h;
}

bool overflows(int above, int below) { return above != 0 || below > 0; }

// T: the height the bar stands for, hidden text above and below included.
int bar_total(const pane &p) { return p.above + p.lines * p.line_h + std::max(p.below, 0); }

// Track and thumb for the stored amounts; with_frame also the green frame.
void draw_bar(pane &p, bool with_frame) {
  const int total = bar_total(p);
  p.thumb_top = p.top + p.track * p.above / total;
  p.thumb_bottom = p.thumb_top + p.track * p.lines * p.line_h / total;
  if (with_frame) {
    setcolor(COLOR(BAR_FRAME.r, BAR_FRAME.g, BAR_FRAME.b));
    rectangle(p.right + 6, p.top - 1, p.right + 17, p.bottom);
  }
  _bareacls(p.right + 7, p.top, p.right + 16, p.bottom - 1, &BAR_TRACK);
  _bareacls(p.right + 7, p.thumb_top, p.right + 16, p.thumb_bottom - 1, &BAR_THUMB);
  refresh();
}

// After the text moved: the bar goes, comes or follows the new amounts.
void update_bar(pane &p) {
  int above, below;
  measure(p, &above, &below);
  if (p.bar == bar_state::shown) {
    if (!overflows(above, below)) {
      putimage(p.right + 6, p.top - 1, p.under_bar.get(), COPY_PUT);
      p.bar = bar_state::none;
      refresh();
    } else if (above != p.above || below != p.below) {
      p.above = above, p.below = below;
      draw_bar(p, false);
    }
  } else if (p.bar == bar_state::none && overflows(above, below)) {
    p.above = above, p.below = below;
    p.bar = bar_state::shown;
    draw_bar(p, true);
  }
}

/*=== scroll steps ===*/
// Each returns true when the text moved; the caller redraws.

bool scroll_up(pane &p, int lines) {
  if (p.first == 0) return false;
  if (p.pos[0].y == p.top) {
    p.first = 0;
    return false;
  }
  const int target = p.top - lines * p.line_h;
  int next = 0;   // just after the last entry above the target line
  for (int i = 0; i <= p.n && p.pos[i].y < target; i++) next = i + 1;
  expect(next <= p.n);
  shift(p, p.top - p.pos[next].y);
  p.first = next;
  return true;
}

bool scroll_down(pane &p, int lines) {
  if (last_line_visible(p)) {
    p.first = p.n - 1;
    return false;
  }
  const int target = p.top + lines * p.line_h;
  int i = top_line_start(p);
  while (p.pos[i].y < target) {
    i++;
    expect(i <= p.n);   // the end entry lies below the last line shown
  }
  shift(p, -lines * p.line_h);
  p.first = i;
  return true;
}

bool page_down(pane &p) {
  if (last_line_visible(p)) {
    p.first = p.n - 1;
    return false;
  }
  int i = p.first;
  while (p.pos[i].y < p.limit) {
    i++;
    expect(i <= p.n);
  }
  shift(p, -p.lines * p.line_h);
  p.first = i;
  return true;
}

void step(pane &p, bool moved) {
  if (!moved) return;
  draw_text(p);
  update_bar(p);
}

/*=== thumb drag ===*/

int thumb_middle(const pane &p) { return p.thumb_top + (p.thumb_bottom - p.thumb_top + 1) / 2; }

// Follows the pointer from a left press on the thumb until a button is
// released: the text moves by the lines that the thumb's distance from the
// pointer stands for. The first pass goes by the press and what is already
// queued; then it waits while the pointer rests.
void drag_thumb(pane &p, int press_y) {
  int middle = thumb_middle(p);
  int pointer_y = press_y;
  for (bool first = true;; first = false) {
    const bool released = read_drag_pointer(&pointer_y, !first);
    const int y = std::clamp(pointer_y, p.top, p.bottom);
    if (y != middle) {
      const int d = y - middle;
      int k = (bar_total(p) / p.line_h) * std::abs(d) / p.track;
      bool moved = false;
      if (d < 0 && p.first != 0) {
        if (p.pos[0].y == p.top) {
          p.first = 0;
        } else {
          while (k > 0 && p.pos[0].y > p.top - k * p.line_h) k--;
          if (k > 0) {
            shift(p, k * p.line_h);
            p.first = top_line_start(p);
            moved = true;
          }
        }
      } else if (d > 0 && !last_line_visible(p)) {
        while (k > 0 && p.pos[p.n].y < p.top + k * p.line_h) k--;
        if (k > 0) {
          shift(p, -k * p.line_h);
          p.first = top_line_start(p);
          moved = true;
        }
      }
      step(p, moved);
      if (moved) middle = thumb_middle(p);
    }
    if (released || p.bar != bar_state::shown) return;
  }
}

/*=== events ===*/

enum class outcome { go_on, end, end_negated };

// Motion: the newest of a burst of queued motions counts.
outcome on_motion(const pane &p) {
  bgi_newest_of_burst(&sdlev);
  const int x = sdlev.motion.x, y = sdlev.motion.y;
  if (off_info(x, y)) return outcome::go_on;
  return in_area(p, x, y) ? outcome::go_on : outcome::end;
}

// Wheel: the newest of a burst of queued wheel turns counts, by up to three lines.
void on_wheel(pane &p) {
  bgi_newest_of_burst(&sdlev);
  const int amount = sdlev.wheel.y;
  const int lines = std::min(3, p.lines);
  if (amount > 0) step(p, scroll_up(p, lines));
  else if (amount < 0) step(p, scroll_down(p, lines));
}

outcome on_left_press(pane &p) {
  const int x = sdlev.button.x, y = sdlev.button.y;
  if (off_info(x, y)) return outcome::go_on;
  if (!in_area(p, x, y)) return outcome::end;
  if (p.bar == bar_state::shown && in_bar_zone(p, x, y)) {
    if (y < p.thumb_top) step(p, scroll_up(p, p.lines));
    else if (y > p.thumb_bottom) step(p, page_down(p));
    else drag_thumb(p, y);
    return outcome::go_on;
  }
  return p.search ? outcome::end_negated : outcome::go_on;
}

outcome on_key(pane &p) {
  switch (sdlev.key.keysym.scancode) {
    case SDL_SCANCODE_UP:
      if (p.first == 0) return outcome::end;
      step(p, scroll_up(p, 1));
      return outcome::go_on;
    case SDL_SCANCODE_DOWN: step(p, scroll_down(p, 1)); return outcome::go_on;
    case SDL_SCANCODE_PAGEUP: step(p, scroll_up(p, p.lines)); return outcome::go_on;
    case SDL_SCANCODE_PAGEDOWN: step(p, page_down(p)); return outcome::go_on;
    default: return outcome::end;
  }
}

outcome on_event(pane &p, int32_t *font_request) {
  switch (sdlev.type) {
    case SDL_QUIT: return outcome::end;
    case SDL_WINDOWEVENT: refresh(); return outcome::go_on;
    case SDL_MOUSEMOTION: return on_motion(p);
    case SDL_MOUSEWHEEL: on_wheel(p); return outcome::go_on;
    case SDL_MOUSEBUTTONDOWN:
      if (sdlev.button.button == SDL_BUTTON_LEFT) return on_left_press(p);
      if (sdlev.button.button == SDL_BUTTON_RIGHT) *font_request = 1;
      return outcome::end;
    case SDL_KEYDOWN: return on_key(p);
    default: return outcome::go_on;
  }
}

/*=== the pane ===*/

// An empty text draws nothing and waits for the pointer to leave the frame,
// or for a quit request, which it leaves to its caller.
int wait_empty(int x1, int y1, int x2, int y2) {
  while (!bgi_quit_requested()) {
    if (!bgi_waitevent(&sdlev) || sdlev.type != SDL_MOUSEMOTION) continue;
    const int x = sdlev.motion.x, y = sdlev.motion.y;
    if (off_info(x, y)) continue;
    if (x < x1 || x > x2 || y < y1 || y > y2) return 1;
  }
  return 1;
}

// The top line's first glyph + 1; the bar's place put back and the arrows drawn.
int finish(pane &p) {
  int i = p.first;
  if (i != 0) {
    while (i > 0 && p.pos[i].y > p.top) i--;
    while (i > 0 && p.pos[i].x > p.left) i--;
  }
  if (p.bar == bar_state::shown) putimage(p.right + 6, p.top - 1, p.under_bar.get(), COPY_PUT);
  p.under_bar.reset();

  const int m = p.right + 7;   // the arrow column: xa + 2 .. xa + 11, xa = right + 5
  setrgbcolor(dbblack);
  if (p.pos[0].y < p.top) hidden_text_arrow_up(m, p.top - 1);
  else _bareacls(m, p.top - 1, m + 9, p.top + 10, p.panel);
  setrgbcolor(dbblack);
  if (p.pos[p.n - 1].y >= p.limit) hidden_text_arrow_down(m, p.bottom);
  else _bareacls(m, p.bottom - 10, m + 9, p.bottom, p.panel);
  refresh();
  return i + 1;
}

int run_pane(mytext *text, uint16_t first, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t maxlen,
             int32_t *font_request, const rgb_triple *ink, const rgb_triple *background, const rgb_triple *panel,
             bool search) {
  if (text[0] == MY_END) return wait_empty(x1, y1, x2, y2);

  pane p;
  p.s = text;
  p.left = x1 + 1, p.top = y1 + 1, p.right = x2 - 1, p.bottom = y2 - 1;
  p.ink = ink, p.background = background, p.panel = panel;
  p.search = search;
  const wrap_metrics m = wrap_metrics_of(gouv);
  // Boxes lower than a line or a track of no length are outside the pane's
  // range; the floor of 1 only keeps the arithmetic defined.
  p.line_h = std::max(m.height, 1);
  p.lines = (p.bottom - p.top + 1) / p.line_h;
  p.limit = p.top + p.lines * p.line_h;
  p.track = std::max(p.bottom - p.top - 1, 1);
  if (p.right + 17 > info.right) {
    p.bar = bar_state::no_room;
  } else {
    p.under_bar.reset(static_cast<unsigned char *>(block_alloc(imagesize(p.right + 6, p.top - 1, p.right + 17, p.bottom))));
    if (!p.under_bar) {
      printf("Memory Problem");
      fflush(stdout);
      return 1;
    }
    getimage(p.right + 6, p.top - 1, p.right + 17, p.bottom, p.under_bar.get());
  }

  _bareacls(p.left, p.top, p.right, p.bottom, background);
  p.n = cut_wrapped_text(text, maxlen);
  if (p.n == 0) {   // an end code other than 255 came first: as an empty text
    p.under_bar.reset();
    refresh();
    return wait_empty(x1, y1, x2, y2);
  }
  p.first = std::min<int>(first, p.n - 1);
  wrap_layout(text, p.n, p.left, p.top, p.right, p.line_h, (p.right - p.left) / std::max(m.widest, 1),
              word_start::after_blank_or_break, gouv, p.pos);
  if (p.first != 0)
    while (p.pos[p.first].y > p.top) shift(p, -p.line_h);
  draw_text(p);

  measure(p, &p.above, &p.below);
  if (p.bar == bar_state::none && overflows(p.above, p.below)) {
    p.bar = bar_state::shown;
    draw_bar(p, true);
  }
  p.area_right = p.right + (p.bar == bar_state::shown ? 17 : 0);
  refresh();

  for (;;) {
    if (!bgi_waitevent(&sdlev)) continue;
    const outcome o = on_event(p, font_request);
    if (o == outcome::go_on) continue;
    const int result = finish(p);
    return o == outcome::end_negated ? -result : result;
  }
}

}  // namespace

int txt_scroll_min(mytext *text, uint16_t first, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t maxlen,
                   int32_t *font_request, const rgb_triple *ink, const rgb_triple *background,
                   const rgb_triple *panel) {
  return run_pane(text, first, x1, y1, x2, y2, maxlen, font_request, ink, background, panel, false);
}

int txt_scrollsearch(mytext *text, uint16_t first, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t maxlen,
                     int32_t *font_request, const rgb_triple *ink, const rgb_triple *background,
                     const rgb_triple *panel) {
  return run_pane(text, first, x1, y1, x2, y2, maxlen, font_request, ink, background, panel, true);
}
