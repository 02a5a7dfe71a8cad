// The one-line text field `text_input` / `qtext_input` and the field engine
// they share with the number fields: layout in one line from x1, the glyphs
// drawn blended in chxr over bkxr, a blinking cursor, and the event loop.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "dialogs/field_engine.h"
#include "dialogs/modal_loop.h"
#include "model/colours.h"
#include "model/expect.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/render.h"
#include "toolkit/ui_state.h"

namespace {

/*=== constants ===*/
constexpr int INSERT_CURSOR = 5099;   // extended palette entry; the overwrite cursor's is the next

/*=== positions and glyphs ===*/

int field_width(const field_engine &e, int glyph) { return e.font[glyph].width; }

// Puts the end of the text after n glyphs: length n, 255 after them, end
// position end_x, the entries after it (-1, -1).
void field_set_end(field_engine &e, int n, int end_x) {
  expect(n >= 0 && n <= e.maxlen);
  e.length = n;
  e.text[n] = MY_END;
  e.pos[n] = {end_x, e.y1};
  for (int k = n + 1; k <= e.maxlen; k++) e.pos[k] = {-1, -1};
  if (e.cursor > e.length) e.cursor = e.length;
}

void draw_glyph(const field_engine &e, int k) {
  _draw_glyph_blended(e.font[e.text[k]], e.pos[k].x, e.pos[k].y, chxr, bkxr);
}

// The text row x..x2 (maxh rows from y1) in bkxr; no refresh.
void clear_row(const field_engine &e, int x) { _bareacls(x, e.y1, e.x2, e.y1 + e.maxh - 1, &bkxr); }

/*=== cursor ===*/

void show_cursor(field_engine &e) {
  e.shown_x = e.pos[e.cursor].x;
  e.shown_y = e.pos[e.cursor].y;
  getimage(e.shown_x, e.shown_y, e.shown_x + 1, e.shown_y + e.maxh - 1, e.strip.get());
  setrgbcolor(e.cursor_entry);
  for (int r = 0; r < e.maxh; r++) {
    _putpixel(e.shown_x, e.shown_y + r);
    _putpixel(e.shown_x + 1, e.shown_y + r);
  }
  e.cursor_shown = true;
  refresh();
}

// The blink is time-based: the loop waits when idle, so passes are no clock.
// The loop's wait wakes it at blink_at + FIELD_BLINK_MS.
void blink(field_engine &e) {
  const Uint64 now = bgi_ticks();
  if (now - e.blink_at < FIELD_BLINK_MS) return;
  e.blink_at = now;
  if (e.cursor_shown) field_hide_cursor(e);
  else show_cursor(e);
}

/*=== editing ===*/

void insert_glyph(field_engine &e, int g) {
  if (e.pos[e.cursor].x + field_width(e, g) > e.x2 - 2) return;   // does not fit
  mytext *t = e.text;
  if (e.cursor == e.length) {   // at the end: both modes append
    if (e.length >= e.maxlen) return;
    t[e.length] = static_cast<mytext>(g);
    draw_glyph(e, e.length);
    const int end_x = e.pos[e.length].x + field_width(e, g);
    field_set_end(e, e.length + 1, end_x);
    e.cursor++;
    refresh();
    return;
  }
  if (e.insert_mode) {
    if (e.length >= e.maxlen) return;
    memmove(t + e.cursor + 1, t + e.cursor, static_cast<size_t>(e.length - e.cursor));
    t[e.cursor] = static_cast<mytext>(g);
    e.length++;
    // A glyph typed in front of a word starts a word of its own.
    if (g != MY_SPACE && e.length < e.maxlen && e.cursor != 0 && t[e.cursor + 1] != MY_SPACE &&
        t[e.cursor - 1] == MY_SPACE) {
      memmove(t + e.cursor + 2, t + e.cursor + 1, static_cast<size_t>(e.length - e.cursor - 1));
      t[e.cursor + 1] = MY_SPACE;
      e.length++;
    }
    t[e.length] = MY_END;
  } else {
    t[e.cursor] = static_cast<mytext>(g);
  }
  clear_row(e, e.x1);
  field_layout_tail(e, 0);
  field_draw_from(e, 0);
  refresh();
  if (e.cursor < e.length) e.cursor++;
}

void backspace(field_engine &e) {
  if (e.cursor == 0) return;
  mytext *t = e.text;
  if (e.cursor == e.length) {   // clear only the last cell
    const int k = e.length - 1;
    const field_pos at = e.pos[k];
    _bareacls(at.x, at.y, at.x + field_width(e, t[k]), at.y + e.maxh - 1, &bkxr);
    refresh();
    field_set_end(e, k, at.x);   // the cursor follows the end
    return;
  }
  const int k = e.cursor - 1;
  const int removed_x = e.pos[k].x;
  memmove(t + k, t + k + 1, static_cast<size_t>(e.length - k));   // the 255 comes along
  e.cursor--;
  e.length--;
  clear_row(e, removed_x);
  if (e.y1 + e.maxh <= e.y2) _bareacls(e.x1, e.y1 + e.maxh, e.x2, e.y2, &bkxr);
  const int from = e.cursor > 0 ? e.cursor - 1 : 0;
  field_layout_tail(e, from);
  field_draw_from(e, from);
  refresh();
}

void delete_at_cursor(field_engine &e) {
  if (e.cursor >= e.length) return;
  mytext *t = e.text;
  memmove(t + e.cursor, t + e.cursor + 1, static_cast<size_t>(e.length - e.cursor));
  e.length--;
  clear_row(e, e.pos[e.cursor].x);
  field_layout_tail(e, e.cursor);
  field_draw_from(e, e.cursor);
  refresh();
}

bool text_has_comma(const field_engine &e) { return memchr(e.text, MY_COMMA, static_cast<size_t>(e.length)); }

// A typed key with scancode sc (the selection already dropped).
void typed_key(field_engine &e, int sc, int mod) {
  if (!e.number) {
    const int g = translate_key(e.keys, sc, mod, e.font);
    if (g >= 0) insert_glyph(e, g);
    return;
  }
  const int g = translate_number_key(sc, mod);
  if (g < 0) return;
  const mytext before = e.cursor > 0 ? e.text[e.cursor - 1] : mytext{MY_END};
  if (!number_accepts(e.mode, g, e.cursor, before, text_has_comma(e))) return;
  if (e.insert_mode && e.cursor == 0 && e.length > 0 && e.text[0] == MY_MINUS) return;
  insert_glyph(e, g);
}

/*=== event handling ===*/

modal_step field_key(field_engine &e) {
  const int sc = sdlev.key.keysym.scancode;
  const int mod = sdlev.key.keysym.mod;   // the state the key came with, not the state now
  if (!e.number && layout_switch(e.keys, mod)) return modal_step::go_on();
  switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_ESCAPE: return modal_step::close();
    case SDL_SCANCODE_TAB: e.tab = true; return modal_step::close();
    case SDL_SCANCODE_INSERT:
      clear_accents(e.keys);
      field_hide_cursor(e);   // first: its saved strip must not bring back a highlight
      field_drop_selection(e);
      e.insert_mode = !e.insert_mode;
      e.cursor_entry = e.insert_mode ? e.insert_entry : e.overwrite_entry;
      refresh();
      return modal_step::go_on();
    case SDL_SCANCODE_BACKSPACE:
    case SDL_SCANCODE_DELETE:
      clear_accents(e.keys);
      field_hide_cursor(e);
      if (e.sel) {
        if (e.number && sc == SDL_SCANCODE_BACKSPACE) {
          const int first = e.sel_first, last = e.sel_last;
          field_delete_selection(e);
          printf("vam1: %u , vam2 : %u, ar = %u \n", static_cast<unsigned>(first), static_cast<unsigned>(last),
                 static_cast<unsigned>(e.length));
          fflush(stdout);
        } else {
          field_delete_selection(e);
        }
        if (e.number) number_leading_comma(e);
      } else if (sc == SDL_SCANCODE_BACKSPACE) {
        backspace(e);
      } else {
        delete_at_cursor(e);
      }
      return modal_step::go_on();
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_END:
      clear_accents(e.keys);
      field_hide_cursor(e);
      field_drop_selection(e);
      if (sc == SDL_SCANCODE_LEFT && e.cursor > 0) e.cursor--;
      if (sc == SDL_SCANCODE_RIGHT && e.cursor < e.length) e.cursor++;
      if (sc == SDL_SCANCODE_HOME) e.cursor = 0;
      if (sc == SDL_SCANCODE_END) e.cursor = e.length;
      return modal_step::go_on();
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return modal_step::go_on();   // the selection stays for Ctrl+C
    default: break;
  }
  if ((sc == SDL_SCANCODE_C || sc == SDL_SCANCODE_V) && ctrl_state(mod)) {
    if (sc == SDL_SCANCODE_C) {
      field_copy(e);
    } else {
      field_paste(e);
      if (e.number) number_leading_comma(e);
    }
    return modal_step::go_on();
  }
  if (!e.number) {   // keys the number fields leave unhandled
    if (sc == SDL_SCANCODE_HELP) {
      clear_accents(e.keys);
      return modal_step::go_on();
    }
    if (sc == SDL_SCANCODE_CAPSLOCK) {
      e.keys.caps = !e.keys.caps;
      return modal_step::go_on();
    }
    if (accent_dead_key(e.keys, sc, mod)) return modal_step::go_on();
  }
  field_hide_cursor(e);
  field_drop_selection(e);
  if (sc > LAST_TABLE_KEY) return modal_step::go_on();
  typed_key(e, sc, mod);
  return modal_step::go_on();
}

bool strictly_inside(const field_engine &e, int x, int y) { return e.x1 < x && x < e.x2 && e.y1 < y && y < e.y2; }
bool inside(const field_engine &e, int x, int y) { return e.x1 <= x && x <= e.x2 && e.y1 <= y && y <= e.y2; }

// The q variant takes only the newest of a burst of motions (the loop's
// rule) and ends when the pointer leaves the box.
modal_step field_motion(field_engine &e) {
  if (!e.leaves) {
    e.pointer.set(strictly_inside(e, sdlev.motion.x, sdlev.motion.y) ? CURSOR_IBEAM : CURSOR_ARROW);
    return modal_step::go_on();
  }
  const int x = sdlev.motion.x, y = sdlev.motion.y;
  if (strictly_inside(e, x, y)) {
    e.pointer.set(CURSOR_IBEAM);
  } else if (!inside(e, x, y)) {
    return modal_step::close();
  } else {
    e.pointer.set(CURSOR_ARROW);
  }
  return modal_step::go_on();
}

// The field's loop: the cursor blinks on the clock; a left press outside
// the box ends the field, one inside selects; a quit ends it as Escape
// does, and the request stays for the caller.
struct field_loop {
  field_engine &e;
  Uint64 next_timer() const { return e.blink_at + FIELD_BLINK_MS; }
  modal_step on_timer() {
    blink(e);
    return modal_step::go_on();
  }
  modal_step on_key(const SDL_KeyboardEvent &) { return field_key(e); }
  modal_step on_motion(const SDL_MouseMotionEvent &) { return field_motion(e); }
  modal_step on_press(const SDL_MouseButtonEvent &b) {
    if (b.button != SDL_BUTTON_LEFT) return modal_step::go_on();
    if (!inside(e, b.x, b.y)) return modal_step::close();
    field_press(e, b);
    return modal_step::go_on();
  }
};

}   // namespace

/*=== drawing and layout ===*/

void field_draw_from(const field_engine &e, int from) {
  for (int k = from; k < e.length; k++) draw_glyph(e, k);
}

void field_layout_tail(field_engine &e, int from) {
  int x = from > 0 ? e.pos[from].x : e.x1;
  for (int k = from; k < e.length; k++) {
    const int w = field_width(e, e.text[k]);
    if (x + w > e.x2 - 2) {
      field_set_end(e, k, x);
      return;
    }
    e.pos[k] = {x, e.y1};
    x += w;
  }
  field_set_end(e, e.length, x);
}

void field_layout_full(field_engine &e) {
  int x = e.x1;
  int n = e.length, end_x = -1;
  for (int k = 0; k < e.length; k++) {
    const int w = field_width(e, e.text[k]);
    if (x + w > e.x2 - 2) {
      n = k;
      end_x = e.x2 - 2;
      break;
    }
    e.pos[k] = {x, e.y1};
    x += w;
  }
  field_set_end(e, n, end_x < 0 ? x : end_x);
  _bareacls(e.x1, e.y1, e.x2, e.y2, &bkxr);
  field_draw_from(e, 0);
  refresh();
}

void field_hide_cursor(field_engine &e) {
  if (!e.cursor_shown) return;
  putimage(e.shown_x, e.shown_y, e.strip.get(), COPY_PUT);
  e.cursor_shown = false;
  refresh();
}

/*=== event loop ===*/

int field_run(field_engine &e) {
  e.blink_at = bgi_ticks();
  field_loop loop{e};
  modal_loop(loop, {.newest_motion = e.leaves, .drain_closing_press = false});
  field_hide_cursor(e);
  field_drop_selection(e);
  e.strip.reset();
  e.text[e.length] = MY_END;
  if (e.number) number_leading_comma(e);
  else typing_end(e.keys);
  bgi_set_cursor(CURSOR_ARROW);
  refresh();
  return e.tab ? field_tab : e.length;
}

/*=== field start ===*/

int field_measure(field_engine &e, int first, int last) {
  e.font = gouv;
  int sum = 0;
  for (int g = first; g <= last; g++) {
    e.maxh = std::max<int>(e.maxh, gouv[g].height);
    sum += gouv[g].width;
  }
  return sum / (last - first + 1);
}

bool field_start(field_engine &e, mytext *text, int x1, int y1, int x2, int y2, int maxlen, bool leaves,
                 int insert_entry) {
  setrgbpalette(insert_entry, 255 - (bkxr.r + slxr.r) / 2, 255 - (bkxr.g + slxr.g) / 2, 255 - (bkxr.b + slxr.b) / 2);
  setrgbpalette(insert_entry + 1, 255 - (chxr.r + slxr.r) / 2, 255 - (chxr.g + slxr.g) / 2,
                255 - (chxr.b + slxr.b) / 2);
  if (maxlen < 1) return false;
  e.strip.reset(static_cast<unsigned char *>(block_alloc(imagesize(0, 0, 1, e.maxh - 1))));
  if (!e.strip) {
    console_error("%s", leaves ? "Out of Memory \n" : "Out of memory");
    return false;
  }
  e.text = text;
  e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2, e.maxlen = maxlen, e.leaves = leaves;
  e.insert_entry = e.cursor_entry = insert_entry;
  e.overwrite_entry = insert_entry + 1;
  e.pos.assign(static_cast<size_t>(maxlen) + 1, field_pos{-1, -1});
  e.pos[0] = {x1, y1};
  return true;
}

/*=== text_input ===*/

namespace {

int text_field(mytext *text, int x1, int y1, int x2, int y2, int maxlen, bool leaves) {
  field_engine e;
  e.keys = typing_start(0);   // the layout now; CapsLock once the modifiers are up
  const int avg = field_measure(e, 0, FONT_GLYPHS - 1);
  if (y2 - y1 + 1 < e.maxh) return -1;
  if (avg * maxlen > x2 - x1 + 1) return -2;
  if (!field_start(e, text, x1, y1, x2, y2, maxlen, leaves, INSERT_CURSOR)) return 0;
  areacls(x1, y1, x2, y2, bkxr.r, bkxr.g, bkxr.b);

  // CapsLock is read once Shift, Ctrl and Alt are all up, so that the key
  // that opened the field does not count.
  wait_for_modifier_release();
  e.keys.caps = caps_lock_state(bgi_modstate());

  int n = 0;
  if (text[0] != MY_END) {
    while (n < maxlen && text[n] != MY_END) {
      if (text[n] == MY_NEWLINE || text[n] > MY_GREEK_LAST) text[n] = MY_SPACE;
      n++;
    }
    text[n] = MY_END;
    // Entry layout: the glyph that crosses x2 - 2 is the last one kept.
    int x = x1;
    int end_x = -1;
    for (int k = 0; k < n; k++) {
      e.pos[k] = {x, y1};
      x += field_width(e, text[k]);
      if (x > x2 - 2) {
        n = k + 1;
        end_x = x2 - 2;
        break;
      }
    }
    e.length = n;
    field_set_end(e, n, end_x < 0 ? x : end_x);
    field_draw_from(e, 0);
    refresh();
  } else {
    field_set_end(e, 0, x1);
  }
  return field_run(e);
}

}   // namespace

int text_input(mytext *text, int x1, int y1, int x2, int y2, int maxlen) {
  return text_field(text, x1, y1, x2, y2, maxlen, false);
}

int qtext_input(mytext *text, int x1, int y1, int x2, int y2, int maxlen) {
  return text_field(text, x1, y1, x2, y2, maxlen, true);
}
