// Text renderers: one line of mytext in a font slot, and C strings (ASCII,
// or Greek spelled in Latin letters) in slot 0 or 1, wrapped inside `info`.
// Every pixel is drawn on its own (colour selection, then _putpixel); none of
// them clips, so callers keep texts inside their boxes through the limits.
#include <algorithm>
#include <cstring>
#include "toolkit/render.h"

#include "bgi/graphics.h"
#include "model/colours.h"
#include "toolkit/blend.h"
#include "toolkit/fills.h"
#include "toolkit/ui_state.h"

namespace {

/*=== pixel colours ===*/
int own_colour(uint32_t p) { return COLOR((p >> 16) & 255, (p >> 8) & 255, p & 255); }

int colour_of(const rgb_triple &c) { return COLOR(c.r, c.g, c.b); }

void put(int x, int y, int colour) {
  setcolor(colour);
  _putpixel(x, y);
}

// Calls paint(x, y, pixel) for every pixel of the glyph with its top-left at
// (left, top), transparent ones included; the painter decides what 0 means.
template <class Paint>
void each_pixel(const glyph_record &g, int left, int top, Paint paint) {
  const uint32_t *p = g.pixels;
  for (int row = 0; row < g.height; row++)
    for (int col = 0; col < g.width; col++) paint(left + col, top + row, *p++);
}

/*=== mytext lines ===*/
enum line_end { CUT = 1, ENDED = 2 };   // a glyph passed the limit / an end code came

// Draws s from (x, y) until a code above 163 or a glyph that passes xmax
// (exclusive: x + width <= xmax; inclusive: x + width - 1 <= xmax). The
// running x is 16 bits wide, as the coordinates are. *end_x gets where it stopped.
template <class Draw>
line_end draw_line(const glyph_record *font, const mytext *s, uint16_t x, uint16_t xmax, bool inclusive, Draw draw,
                   uint16_t *end_x = nullptr) {
  line_end how = ENDED;
  for (; *s <= MY_GREEK_LAST; s++) {
    const glyph_record &g = font[*s];
    const int right = inclusive ? x + g.width - 1 : x + g.width;
    if (right > xmax) {
      how = CUT;
      break;
    }
    draw(g, x);
    x = static_cast<uint16_t>(x + g.width);
  }
  if (end_x) *end_x = x;
  return how;
}

float text_width(const glyph_record *font, const mytext *s) {
  float w = 0;
  for (; *s <= MY_GREEK_LAST; s++) w += font[*s].width;
  return w;
}

// Start of a text of the given width centred in w columns from x1; a wider
// text starts at x1.
uint16_t centred(uint16_t x1, uint16_t w, float width) {
  const float fit = std::min(width, static_cast<float>(w));
  return static_cast<uint16_t>(x1 + static_cast<int>((static_cast<float>(w) - fit) / 2));
}

}   // namespace

/*=== mytext renderers ===*/

void _outdarun_colxr(int, const mytext *s, uint16_t x, uint16_t y, uint16_t xmax, const rgb_triple *fg,
                     const rgb_triple *bg) {
  draw_line(gouv, s, x, xmax, false, [&](const glyph_record &g, int gx) { _draw_glyph_blended(g, gx, y, *fg, *bg); });
}

void _outdarun_col(int font, const mytext *s, uint16_t x, uint16_t y, uint16_t xmax) {
  _outdarun_colxr(font, s, x, y, xmax, &chxr, &bkxr);
}

void _outdarun_center_col(int font, const mytext *s, uint16_t x1, uint16_t y, uint16_t x2) {
  const font_scope scope(font);
  const auto w = static_cast<uint16_t>(x2 - x1 + 1);
  if (w < myfont_wid[font] || s[0] == MY_END) return;
  const uint16_t x = centred(x1, w, text_width(gouv, s));
  draw_line(gouv, s, x, x2, false, [&](const glyph_record &g, int gx) { _draw_glyph_blended(g, gx, y, chxr, bkxr); });
}

void _outdarun_colsel(int font, const mytext *s, uint16_t x, uint16_t y, uint16_t xmax) {
  const font_scope scope(font);
  const int line = myfont_hei[font];
  uint16_t end = x;
  draw_line(
      gouv, s, x, xmax, false,
      [&](const glyph_record &g, int gx) {
        each_pixel(g, gx, y, [&](int px, int py, uint32_t p) {
          put(px, py, p ? blend_colour(p & 255, chxr, bkxr) : colour_of(slxr));
        });
        _bareacls(gx, y + g.height, gx + g.width - 1, y + line - 1, &slxr);
      },
      &end);
  _bareacls(end, y, xmax - 1, y + line - 1, &slxr);
}

void _outmystr_col(int font, const mytext *s, uint16_t x, uint16_t y, uint16_t xmax, const rgb_triple *fg,
                   const rgb_triple *bg) {
  const font_scope scope(font);
  draw_line(gouv, s, x, xmax, true, [&](const glyph_record &g, int gx) { _draw_glyph_blended(g, gx, y, *fg, *bg); });
}

int _outmystr_center_col(int font, const mytext *s, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                         const rgb_triple *fg, const rgb_triple *bg) {
  const auto w = static_cast<uint16_t>(x2 - x1 + 1);
  const auto h = static_cast<uint16_t>(y2 - y1 + 1);
  if (w < myfont_wid[font] || h < myfont_hei[font] || s[0] == MY_END) return 0;
  const font_scope scope(font);
  const uint16_t x = centred(x1, w, text_width(gouv, s));
  const auto y = static_cast<uint16_t>(y1 + (h - myfont_hei[font]) / 2);
  return draw_line(gouv, s, x, x2, true,
                   [&](const glyph_record &g, int gx) { _draw_glyph_blended(g, gx, y, *fg, *bg); });
}

void _outmystr_col_transp(int font, const mytext *s, uint16_t x, uint16_t y, uint16_t xmax, const rgb_triple *rgb,
                          short threshold) {
  const font_scope scope(font);
  draw_line(gouv, s, x, xmax, true, [&](const glyph_record &g, int gx) {
    each_pixel(g, gx, y, [&](int px, int py, uint32_t p) {
      if (p) put(px, py, blend_colour(std::max(0, static_cast<int>(p & 255) - threshold), *rgb, screen_rgb(px, py)));
    });
  });
}

/*=== C strings ===*/
namespace {

// How one C-string renderer sizes and paints its glyphs.
struct pen {
  int slot;   // 0 or 1
  int line;   // line height
  int scale_x = 1, scale_y = 1;
  bool half = false;   // half size: every other row and column
  enum { OWN, BLEND, CELL } paint = OWN;
  const rgb_triple *fg = nullptr, *bg = nullptr, *sel = nullptr;

  int width(const glyph_record &g) const { return half ? g.width / 2 : g.width * scale_x; }

  void draw(const glyph_record &g, int x, int y) const {
    switch (paint) {
      case OWN:
        each_pixel(g, 0, 0, [&](int c, int r, uint32_t p) {
          if (!p) return;
          if (half) {
            if (c % 2 == 0 && r % 2 == 0) put(x + c / 2, y + r / 2, own_colour(p));
            return;
          }
          setcolor(own_colour(p));
          for (int dy = 0; dy < scale_y; dy++)
            for (int dx = 0; dx < scale_x; dx++) _putpixel(x + c * scale_x + dx, y + r * scale_y + dy);
        });
        break;
      case BLEND: _draw_glyph_blended(g, x, y, *fg, *bg); break;
      case CELL:
        each_pixel(g, x, y, [&](int px, int py, uint32_t p) {
          put(px, py, p ? blend_colour(p & 255, *fg, *bg) : colour_of(*sel));
        });
        _bareacls(x, y + g.height, x + g.width - 1, y + line - 1, sel);
        break;
    }
  }
};

bool is_accent_vowel(char c) { return c != 0 && strchr("AEHIOVYaehiovy", c) != nullptr; }

// Lays the text out from (x, y), wrapping at info's right edge. Returns
// false as soon as a line would pass info's bottom edge; *y_out gets the top
// of the line on which the text ended.
bool lay_out(int x, int y, const char *text, int greek, const pen &pen, int *y_out) {
  const glyph_record *font = myfont[pen.slot];
  const auto length = static_cast<uint16_t>(strlen(text));
  auto place = [&](int code) {
    const glyph_record &g = font[code];
    const int w = pen.width(g);
    if (x + w > info.right) {
      x = info.left;
      y += pen.line;
    }
    if (y + pen.line > info.bottom) return false;
    pen.draw(g, x, y);
    x += w;
    return true;
  };
  for (int j = 0; j < length; j++) {
    const auto c = static_cast<unsigned char>(text[j]);
    if (!greek) {
      for (int i = 0; i <= 94; i++)
        if (font[i].key_char == c && !place(i)) return false;
      continue;
    }
    // The non-letters are shared with ASCII; the letters are Greek.
    int from = 95;
    for (int k = 0; k <= 42; k++)
      if (font[k].key_char == c) {
        if (!place(k)) return false;
        from = k + 1;
        break;
      }
    for (int i = from; i <= MY_GREEK_LAST; i++) {
      if (font[i].key_char != c || c == '*') continue;
      if (j + 1 < length && text[j + 1] == '\'' && is_accent_vowel(static_cast<char>(c)) && i + 1 <= MY_GREEK_LAST) {
        if (!place(i + 1)) return false;
        j++;   // the apostrophe became the accent
        i++;
      } else if (!place(i)) {
        return false;
      }
    }
  }
  *y_out = y;
  return true;
}

int render_cstring(int x, int y, const char *text, int greek, const pen &pen, bool show, bool result_is_y = true) {
  if (!text || !*text) return 0;
  int last_y = y;
  if (!lay_out(x, y, text, greek, pen, &last_y)) return 0;
  if (show) refresh();
  return result_is_y ? last_y : 1;
}

pen plain(int slot) { return pen{slot, slot == 0 ? 18 : 26}; }

pen blended(int slot, const rgb_triple *fg, const rgb_triple *bg) {
  pen p = plain(slot);
  p.paint = pen::BLEND;
  p.fg = fg;
  p.bg = bg;
  return p;
}

pen cells(int slot, const rgb_triple *fg, const rgb_triple *bg, const rgb_triple *sel) {
  pen p = blended(slot, fg, bg);
  p.paint = pen::CELL;
  p.sel = sel;
  return p;
}

}   // namespace

int outsouv(int x, int y, const char *text, int greek) { return render_cstring(x, y, text, greek, plain(0), true); }
int outnoto(int x, int y, const char *text, int greek) { return render_cstring(x, y, text, greek, plain(1), true); }

int outnoto_big(int x, int y, const char *text, int greek, int sx, int sy) {
  pen p = plain(1);
  p.scale_x = sx;
  p.scale_y = sy;
  p.line = 26 * sy;
  return render_cstring(x, y, text, greek, p, true, false);
}

int outnoto_sma(int x, int y, const char *text, int greek) {
  pen p = plain(1);
  p.half = true;
  p.line = 13;
  return render_cstring(x, y, text, greek, p, true, false);
}

int outnoto_col(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg) {
  return render_cstring(x, y, text, greek, blended(1, fg, bg), true);
}
int outsouv_col(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg) {
  return render_cstring(x, y, text, greek, blended(0, fg, bg), true);
}
int _outnoto_col(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg) {
  return render_cstring(x, y, text, greek, blended(1, fg, bg), false);
}
int _outsouv_col(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg) {
  return render_cstring(x, y, text, greek, blended(0, fg, bg), false);
}

int outnoto_colsel(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg,
                   const rgb_triple *sel) {
  return render_cstring(x, y, text, greek, cells(1, fg, bg, sel), true);
}
int outsouv_colsel(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg,
                   const rgb_triple *sel) {
  return render_cstring(x, y, text, greek, cells(0, fg, bg, sel), true);
}
int _outnoto_colsel(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg,
                    const rgb_triple *sel) {
  return render_cstring(x, y, text, greek, cells(1, fg, bg, sel), false);
}
int _outsouv_colsel(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg,
                    const rgb_triple *sel) {
  return render_cstring(x, y, text, greek, cells(0, fg, bg, sel), false);
}

/*=== blended glyphs ===*/

void _draw_glyph_blended(const glyph_record &g, int left, int top, const rgb_triple &fg, const rgb_triple &bg) {
  each_pixel(g, left, top, [&](int x, int y, uint32_t p) {
    if (p) put(x, y, blend_colour(p & 255, fg, bg));
  });
}
