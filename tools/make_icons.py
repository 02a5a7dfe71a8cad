#!/usr/bin/python3
"""Draws every icon of the program folder's ICD/ with cairo and writes it in
the program's own formats:

  .ico  u32 width, u32 height, width*height u32 pixels 0xAARRGGBB, rows from
        the top; fully transparent pixels are written as 0x00000000.
  .icw  u16 width, u16 height, u16 pixels; bit 15 set = opaque, and with
        q = p & 0x7FFF: red = q >> 7, green = (q >> 3) & 0x7F, blue = (q & 0x1F) << 2.

  make_icons.py OUTDIR     writes all icons into OUTDIR
  make_icons.py --list     prints the file names, separated by ';'

One flat set: rounded tiles in a few strong colours with white symbols for
buttons, free-standing shapes for emblems, a dark outline where an icon
stands on varied backgrounds.
"""
import math
import os
import struct
import sys

import cairo

# ---------------------------------------------------------------- palette
INK = (0.13, 0.15, 0.17)        # outlines and dark symbols
WHITE = (1, 1, 1)
BLUE = (0.13, 0.46, 0.82)
SKY = (0.56, 0.79, 0.98)
GREEN = (0.18, 0.63, 0.26)
LIME = (0.53, 0.84, 0.47)
RED = (0.84, 0.19, 0.19)
ORANGE = (0.96, 0.55, 0.08)
YELLOW = (0.98, 0.80, 0.08)
SLATE = (0.27, 0.33, 0.42)
PURPLE = (0.45, 0.29, 0.70)
TEAL = (0.0, 0.55, 0.58)
GREY = (0.47, 0.51, 0.55)
LIGHT = (0.86, 0.88, 0.89)
KEY_GREY = (204 / 255, 204 / 255, 204 / 255)   # the answer strip's tintable pixels

FONT = "DejaVu Sans"


# ---------------------------------------------------------------- drawing helpers
def canvas(w, h):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surface)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surface, ctx


def rounded(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def fill(ctx, colour):
    ctx.set_source_rgb(*colour)
    ctx.fill()


def fill_stroke(ctx, face, edge, width):
    ctx.set_source_rgb(*face)
    ctx.fill_preserve()
    ctx.set_source_rgb(*edge)
    ctx.set_line_width(width)
    ctx.stroke()


def stroke(ctx, colour, width):
    ctx.set_source_rgb(*colour)
    ctx.set_line_width(width)
    ctx.stroke()


def tile(ctx, w, h, colour, inset=0.5, radius=None):
    """A button tile: a rounded rectangle with a darker rim."""
    r = radius if radius is not None else min(w, h) * 0.22
    rounded(ctx, inset, inset, w - 2 * inset, h - 2 * inset, r)
    rim = tuple(c * 0.6 for c in colour)
    fill_stroke(ctx, colour, rim, 1.0)


def polygon(ctx, points):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def text(ctx, s, cx, cy, size, colour, bold=True, family=FONT):
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    xb, yb, tw, th, _, _ = ctx.text_extents(s)
    ctx.move_to(cx - tw / 2 - xb, cy - th / 2 - yb)
    ctx.set_source_rgb(*colour)
    ctx.show_text(s)


def arrow(ctx, x1, y1, x2, y2, width, head, colour):
    """A straight arrow from (x1, y1) to its point (x2, y2)."""
    ang = math.atan2(y2 - y1, x2 - x1)
    bx, by = x2 - head * math.cos(ang), y2 - head * math.sin(ang)
    ctx.move_to(x1, y1)
    ctx.line_to(bx, by)
    stroke(ctx, colour, width)
    px, py = -math.sin(ang), math.cos(ang)
    polygon(ctx, [(x2, y2), (bx + px * head * 0.75, by + py * head * 0.75),
                  (bx - px * head * 0.75, by - py * head * 0.75)])
    fill(ctx, colour)


def tick(ctx, x, y, s, colour, width):
    """A check mark in the square (x, y, s, s)."""
    ctx.move_to(x + 0.18 * s, y + 0.52 * s)
    ctx.line_to(x + 0.42 * s, y + 0.76 * s)
    ctx.line_to(x + 0.84 * s, y + 0.26 * s)
    stroke(ctx, colour, width)


def cross(ctx, x, y, s, colour, width):
    ctx.move_to(x + 0.25 * s, y + 0.25 * s)
    ctx.line_to(x + 0.75 * s, y + 0.75 * s)
    ctx.move_to(x + 0.75 * s, y + 0.25 * s)
    ctx.line_to(x + 0.25 * s, y + 0.75 * s)
    stroke(ctx, colour, width)


def magnifier(ctx, x, y, s, colour, width):
    """A magnifying glass in the square (x, y, s, s)."""
    r = s * 0.27
    cx, cy = x + s * 0.42, y + s * 0.42
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    stroke(ctx, colour, width)
    d = r / math.sqrt(2)
    ctx.move_to(cx + d, cy + d)
    ctx.line_to(x + s * 0.84, y + s * 0.84)
    stroke(ctx, colour, width * 1.5)


def cell_edges(ctx, x, y, thickness, colour):
    """The right and bottom edges of the 60 x 60 cell at (x, y), `thickness`
    pixels wide, outside the part of the cell that the program paints."""
    ctx.rectangle(x + 60 - thickness, y, thickness, 60)
    ctx.rectangle(x, y + 60 - thickness, 60, thickness)
    fill(ctx, colour)


def info_sign(ctx, cx, cy, r, face, mark):
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    fill_stroke(ctx, face, tuple(c * 0.55 for c in face), max(1.0, r * 0.08))
    ctx.arc(cx, cy - r * 0.45, r * 0.14, 0, 2 * math.pi)
    fill(ctx, mark)
    rounded(ctx, cx - r * 0.12, cy - r * 0.18, r * 0.24, r * 0.78, r * 0.05)
    fill(ctx, mark)


# ---------------------------------------------------------------- pixels
def straight_pixels(surface):
    """The surface's pixels as straight-alpha 0xAARRGGBB words, rows from the top;
    alpha 0 gives 0x00000000."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    data = surface.get_data()
    out = []
    for y in range(h):
        row = struct.unpack_from("<%dI" % w, data, y * stride)
        for p in row:
            a = p >> 24
            if a == 0:
                out.append(0)
                continue
            r = min(255, ((p >> 16) & 255) * 255 // a)
            g = min(255, ((p >> 8) & 255) * 255 // a)
            b = min(255, (p & 255) * 255 // a)
            out.append((a << 24) | (r << 16) | (g << 8) | b)
    return w, h, out


def binary_alpha(pixels, threshold=128):
    """Alpha at or above the threshold becomes opaque, the rest 0."""
    return [(p | 0xFF000000) if (p >> 24) >= threshold else 0 for p in pixels]


def over(pixels, bg):
    """Composites onto an opaque background colour (0..255 triple)."""
    out = []
    for p in pixels:
        a = (p >> 24) / 255
        ch = [(p >> 16) & 255, (p >> 8) & 255, p & 255]
        c = [int(round(ch[i] * a + bg[i] * (1 - a))) for i in range(3)]
        out.append(0xFF000000 | (c[0] << 16) | (c[1] << 8) | c[2])
    return out


_icw_table = {}


def icw_word(p):
    """The 16-bit pixel nearest to an ARGB pixel: alpha below 128 is transparent (0)."""
    if (p >> 24) < 128:
        return 0
    rgb = p & 0xFFFFFF
    if rgb not in _icw_table:
        r, g, b = (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255
        best, best_err = 0, None
        for q in range(0x8000):
            dr, dg, db = (q >> 7) - r, ((q >> 3) & 0x7F) - g, ((q & 0x1F) << 2) - b
            err = 2 * dr * dr + 4 * dg * dg + db * db
            if best_err is None or err < best_err:
                best, best_err = q, err
        _icw_table[rgb] = 0x8000 | best
    return _icw_table[rgb]


def write_ico(path, w, h, pixels):
    assert len(pixels) == w * h
    with open(path, "wb") as f:
        f.write(struct.pack("<II", w, h))
        f.write(struct.pack("<%dI" % len(pixels), *pixels))


def write_icw(path, w, h, pixels):
    words = [icw_word(p) for p in pixels]
    with open(path, "wb") as f:
        f.write(struct.pack("<HH", w, h))
        f.write(struct.pack("<%dH" % len(words), *words))


# ---------------------------------------------------------------- emblems
def draw_info(ctx, w, h):
    info_sign(ctx, w / 2, h / 2, 40, BLUE, WHITE)


def draw_notif(ctx, w, h):
    polygon(ctx, [(w / 2, 6), (w - 5, h - 10), (5, h - 10)])
    fill_stroke(ctx, YELLOW, INK, 4)
    rounded(ctx, w / 2 - 5, 30, 10, 34, 4)
    fill(ctx, INK)
    ctx.arc(w / 2, 73, 5.5, 0, 2 * math.pi)
    fill(ctx, INK)


def draw_keyboard(ctx, w, h):
    rounded(ctx, 3, 22, w - 6, 52, 7)
    fill_stroke(ctx, SLATE, INK, 2.5)
    labels = ["ΑΒΓΔΕΖΗ", "QWERTYU", "ΘΙΚΛΜΝ"]
    for row in range(3):
        n = 7 if row < 2 else 6
        x0 = 9 + (5 if row == 2 else 0) + (2 if row == 1 else 0)
        for k in range(n):
            rounded(ctx, x0 + k * 11, 28 + row * 13, 9.5, 11, 2)
            fill(ctx, LIGHT)
            text(ctx, labels[row][k], x0 + k * 11 + 4.75, 28 + row * 13 + 5.5, 7, INK)
    rounded(ctx, 22, 66, 48, 5, 2)
    fill(ctx, LIGHT)


def draw_file_cabinet(ctx, w, h):
    rounded(ctx, 10, 4, 56, 82, 5)
    fill_stroke(ctx, (0.72, 0.52, 0.30), INK, 2.5)
    for k in range(3):
        y = 10 + k * 25
        rounded(ctx, 16, y, 44, 21, 3)
        fill_stroke(ctx, (0.86, 0.68, 0.44), INK, 1.5)
        rounded(ctx, 30, y + 5, 16, 5, 2)
        fill_stroke(ctx, LIGHT, INK, 1)
    # a magnifier over the lower corner: the dialog searches
    ctx.arc(62, 58, 15, 0, 2 * math.pi)
    fill_stroke(ctx, (0.85, 0.93, 1.0), INK, 4)
    ctx.move_to(73, 69)
    ctx.line_to(85, 81)
    stroke(ctx, INK, 7)


def draw_ok_sign(ctx, w, h):
    rounded(ctx, 3, 3, w - 6, h - 6, 14)
    fill_stroke(ctx, LIME, (0.07, 0.35, 0.12), 3)
    text(ctx, "OK", w / 2, h / 2, 30, (0.05, 0.30, 0.10))


def draw_ok35(ctx, w, h):
    ctx.arc(w / 2, h / 2, w / 2 - 1.5, 0, 2 * math.pi)
    fill_stroke(ctx, GREEN, (0.07, 0.35, 0.12), 1.5)
    tick(ctx, 4, 4, w - 8, WHITE, 4)


# ---------------------------------------------------------------- answer strips
STRIP_SYMBOLS = ("?", "yes", "no")


def strip_symbol(ctx, kind, x, y, s):
    if kind == "yes":
        tick(ctx, x, y, s, (0.05, 0.50, 0.10), s * 0.14)
    elif kind == "no":
        cross(ctx, x, y, s, (0.75, 0.08, 0.08), s * 0.14)
    else:
        text(ctx, "?", x + s / 2, y + s / 2, s * 0.62, (0.20, 0.28, 0.55))


def draw_alert_strip(ctx, w, h):
    """Three 60 x 60 cells; the face is the exact key grey that the boxes tint."""
    crisp = cairo.FontOptions()
    crisp.set_antialias(cairo.ANTIALIAS_NONE)   # no blended pixels beside the key grey
    ctx.set_font_options(crisp)
    for c, kind in enumerate(STRIP_SYMBOLS):
        x = 60 * c
        ctx.set_antialias(cairo.ANTIALIAS_DEFAULT)
        rounded(ctx, x + 2, 2, 55, 55, 10)
        fill(ctx, INK)
        ctx.set_antialias(cairo.ANTIALIAS_NONE)   # key pixels must stay exact
        rounded(ctx, x + 5, 5, 49, 49, 8)
        fill(ctx, KEY_GREY)
        strip_symbol(ctx, kind, x + 7, 7, 45)
    ctx.set_antialias(cairo.ANTIALIAS_DEFAULT)


def draw_alert_strip_icw(ctx, w, h):
    """216 wide: cells at columns 18 + 60c, rows 7..66; the cell's lit part is
    transparent (the box paints it), symbols and cell edges are opaque."""
    ctx.set_antialias(cairo.ANTIALIAS_NONE)
    for c, kind in enumerate(STRIP_SYMBOLS):
        x, y = 18 + 60 * c, 7
        cell_edges(ctx, x, y, 2, INK)
        strip_symbol(ctx, kind, x + 7, y + 6, 45)
    ctx.set_antialias(cairo.ANTIALIAS_DEFAULT)


# ---------------------------------------------------------------- small buttons
def draw_hand(ctx, w, h):
    tile(ctx, w, h, ORANGE)
    s = w / 17
    ctx.scale(s, s)
    # four fingers, a thumb and the palm
    for k, (x, top) in enumerate([(4.6, 4.2), (7.0, 3.0), (9.4, 3.4), (11.8, 5.0)]):
        rounded(ctx, x - 1.0, top, 2.0, 8, 1.0)
        fill(ctx, WHITE)
    rounded(ctx, 3.6, 8.0, 9.2, 6.4, 2.0)
    fill(ctx, WHITE)
    ctx.move_to(12.0, 10.5)
    ctx.line_to(14.4, 8.2)
    stroke(ctx, WHITE, 2.0)


def draw_sort_letters(first, last):
    def draw(ctx, w, h):
        tile(ctx, w, h, SLATE)
        text(ctx, first, 14, 11, 13, WHITE)
        text(ctx, last, 14, h - 11, 13, YELLOW)
        arrow(ctx, 32, 7, 32, h - 6, 3, 6, WHITE)
    return draw


def draw_unsorted(ctx, w, h):
    tile(ctx, w, h, SLATE)
    for k, length in enumerate([20, 11, 23, 15]):
        rounded(ctx, 7, 7 + k * 7.2, length, 4, 2)
        fill(ctx, WHITE)
    text(ctx, "?", 36, h / 2, 16, YELLOW)


def calendar_page(ctx, x, y, w, h, number):
    rounded(ctx, x, y, w, h, 3)
    fill_stroke(ctx, WHITE, INK, 1.2)
    ctx.rectangle(x + 0.6, y + 0.6, w - 1.2, h * 0.28)
    fill(ctx, RED)
    text(ctx, number, x + w / 2, y + h * 0.64, h * 0.45, INK)


def draw_dates_sort(ctx, w, h):
    tile(ctx, w, h, SLATE)
    calendar_page(ctx, 6, 7, 22, 26, "31")
    arrow(ctx, 35, 7, 35, h - 6, 3, 6, WHITE)


def draw_delete(ctx, w, h):
    tile(ctx, w, h, RED)
    ctx.scale(w / 35, h / 35)
    rounded(ctx, 10, 12, 15, 17, 2)
    fill(ctx, WHITE)
    ctx.rectangle(8, 8.5, 19, 2.6)
    fill(ctx, WHITE)
    ctx.rectangle(14.5, 6, 6, 2.5)
    fill(ctx, WHITE)
    for x in (14, 17.5, 21):
        ctx.move_to(x, 15)
        ctx.line_to(x, 26)
        stroke(ctx, RED, 1.4)


def draw_sort_arrows(ctx, w, h):
    tile(ctx, w, h, SLATE)
    arrow(ctx, 12, 28, 12, 6, 3, 7, WHITE)
    arrow(ctx, 23, 7, 23, 29, 3, 7, YELLOW)


def draw_direction_mark(downward):
    def draw(ctx, w, h):
        if downward:
            polygon(ctx, [(3, 3), (w - 3, 3), (w / 2, h - 2)])
        else:
            polygon(ctx, [(w / 2, 2), (w - 3, h - 3), (3, h - 3)])
        fill_stroke(ctx, YELLOW, (0.55, 0.42, 0.0), 1.2)
    return draw


def draw_updown(ctx, w, h):
    tile(ctx, w, h, TEAL)
    ctx.move_to(9, 6)
    ctx.line_to(w - 9, 6)
    ctx.move_to(9, h - 6)
    ctx.line_to(w - 9, h - 6)
    stroke(ctx, WHITE, 2.5)
    arrow(ctx, w / 2, h / 2, w / 2, 10, 3, 7, WHITE)
    arrow(ctx, w / 2, h / 2, w / 2, h - 10, 3, 7, WHITE)


def draw_search(ctx, w, h):
    tile(ctx, w, h, BLUE)
    magnifier(ctx, w * 0.06, h * 0.06, w * 0.88, WHITE, max(1.6, w * 0.09))


def draw_fonter(ctx, w, h):
    tile(ctx, w, h, PURPLE)
    text(ctx, "A", w * 0.40, h * 0.52, h * 0.78, WHITE, family="DejaVu Serif")
    text(ctx, "α", w * 0.78, h * 0.64, h * 0.5, YELLOW)


def draw_go(direction):
    def draw(ctx, w, h):
        ctx.arc(w / 2, h / 2, w / 2 - 1, 0, 2 * math.pi)
        fill_stroke(ctx, GREEN, (0.07, 0.35, 0.12), 1)
        s = w / 26
        if direction > 0:
            polygon(ctx, [(9 * s, 6 * s), (19.5 * s, 13 * s), (9 * s, 20 * s)])
        else:
            polygon(ctx, [(17 * s, 6 * s), (6.5 * s, 13 * s), (17 * s, 20 * s)])
        fill(ctx, WHITE)
    return draw


def draw_menu(ctx, w, h):
    tile(ctx, w, h, SLATE, radius=5)
    for k in range(3):
        rounded(ctx, 5, 4 + k * 4, 12, 2, 1)
        fill(ctx, WHITE)
    text(ctx, "ΜΕΝΟΥ", 43, h / 2, 11, WHITE)


def draw_info_small(ctx, w, h):
    info_sign(ctx, w / 2, h / 2, w / 2 - 1, BLUE, WHITE)


def draw_memo(ctx, w, h):
    polygon(ctx, [(5, 1.5), (w - 7, 1.5), (w - 2, 6.5), (w - 2, h - 1.5), (5, h - 1.5)])
    fill_stroke(ctx, YELLOW, INK, 1.2)
    for k in range(3):
        ctx.move_to(9, 6 + k * 4)
        ctx.line_to(w - 7, 6 + k * 4)
        stroke(ctx, (0.55, 0.42, 0.0), 1)
    rounded(ctx, 0.5, 3, 3.5, h - 6, 1.5)
    fill(ctx, RED)


def draw_eye(ctx, w, h):
    ctx.move_to(2, h / 2)
    ctx.curve_to(10, 0, w - 10, 0, w - 2, h / 2)
    ctx.curve_to(w - 10, h, 10, h, 2, h / 2)
    ctx.close_path()
    fill_stroke(ctx, WHITE, INK, 1.6)
    ctx.arc(w / 2, h / 2, 6, 0, 2 * math.pi)
    fill(ctx, BLUE)
    ctx.arc(w / 2, h / 2, 2.8, 0, 2 * math.pi)
    fill(ctx, INK)
    ctx.arc(w / 2 + 2, h / 2 - 2, 1.2, 0, 2 * math.pi)
    fill(ctx, WHITE)


def draw_yel_ok(ctx, w, h):
    rounded(ctx, 1, 1, w - 2, h - 2, 8)
    fill_stroke(ctx, YELLOW, (0.55, 0.42, 0.0), 1.5)
    text(ctx, "OK", w / 2, h / 2, 17, INK)


def exit_symbol(ctx, x, y, s, colour):
    """A door frame with an arrow leaving it, in the square (x, y, s, s)."""
    ctx.move_to(x + 0.55 * s, y + 0.22 * s)
    ctx.line_to(x + 0.55 * s, y + 0.08 * s)
    ctx.line_to(x + 0.10 * s, y + 0.08 * s)
    ctx.line_to(x + 0.10 * s, y + 0.92 * s)
    ctx.line_to(x + 0.55 * s, y + 0.92 * s)
    ctx.line_to(x + 0.55 * s, y + 0.78 * s)
    stroke(ctx, colour, s * 0.09)
    arrow(ctx, x + 0.32 * s, y + 0.5 * s, x + 0.95 * s, y + 0.5 * s, s * 0.12, s * 0.24, colour)


def draw_exit_button(ctx, w, h):
    rounded(ctx, 1, 1, w - 2, h - 2, h * 0.3)
    fill_stroke(ctx, RED, (0.45, 0.05, 0.05), 1.5)
    s = h - 8
    exit_symbol(ctx, (w - s) / 2, 4, s, WHITE)


def draw_yes(ctx, w, h):
    rounded(ctx, 1, 1, w - 2, h - 2, 5)
    fill_stroke(ctx, GREEN, (0.07, 0.35, 0.12), 1.2)
    tick(ctx, (w - h) / 2 + 1, 1, h - 2, WHITE, 2.6)


def draw_sync(ctx, w, h):
    tile(ctx, w, h, TEAL)
    cx, cy, r = w / 2, h / 2, w * 0.28
    for start in (0.2, math.pi + 0.2):
        ctx.arc(cx, cy, r, start, start + math.pi * 0.78)
        stroke(ctx, WHITE, 1.8)
        end = start + math.pi * 0.78
        ex, ey = cx + r * math.cos(end), cy + r * math.sin(end)
        tx, ty = -math.sin(end), math.cos(end)
        nx, ny = math.cos(end), math.sin(end)
        polygon(ctx, [(ex + tx * 3.2, ey + ty * 3.2), (ex + nx * 2.6, ey + ny * 2.6),
                      (ex - nx * 2.6, ey - ny * 2.6)])
        fill(ctx, WHITE)


def draw_ext_link(ctx, w, h):
    tile(ctx, w, h, BLUE)
    s = w / 17
    ctx.scale(s, s)
    ctx.move_to(8, 4.5)
    ctx.line_to(4, 4.5)
    ctx.line_to(4, 13)
    ctx.line_to(12.5, 13)
    ctx.line_to(12.5, 9)
    stroke(ctx, WHITE, 1.6)
    arrow(ctx, 7.5, 9.5, 13.5, 3.5, 1.6, 4.0, WHITE)


def draw_all_directions(ctx, w, h):
    tile(ctx, w, h, TEAL)
    cx, cy = w / 2, h / 2
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        arrow(ctx, cx, cy, cx + dx * (w / 2 - 5), cy + dy * (h / 2 - 5), 2.6, 6, WHITE)


# ---------------------------------------------------------------- sun and moon
def draw_sun_horizon(rising):
    def draw(ctx, w, h):
        cx, cy = 25, 27
        ctx.save()
        ctx.rectangle(0, 0, w, cy)
        ctx.clip()
        for k in range(9):
            a = math.pi + k * math.pi / 8
            ctx.move_to(cx + 12 * math.cos(a), cy + 12 * math.sin(a))
            ctx.line_to(cx + 18 * math.cos(a), cy + 18 * math.sin(a))
        stroke(ctx, YELLOW, 2.2)
        ctx.arc(cx, cy, 10, math.pi, 2 * math.pi)
        ctx.close_path()
        fill_stroke(ctx, ORANGE, (0.6, 0.3, 0.0), 1)
        ctx.restore()
        ctx.move_to(2, cy + 0.5)
        ctx.line_to(48, cy + 0.5)
        stroke(ctx, (0.96, 0.87, 0.70), 2)
        for k in range(2):
            ctx.move_to(10 + k * 6, cy + 5)
            ctx.line_to(40 - k * 6, cy + 5)
        ctx.move_to(18, cy + 5)
        stroke(ctx, (0.80, 0.70, 0.55), 1.2)
        if rising:
            arrow(ctx, 57, 30, 57, 4, 3.2, 8, YELLOW)
        else:
            arrow(ctx, 57, 4, 57, 30, 3.2, 8, (0.98, 0.55, 0.30))
    return draw


def moon_pixels(k, size=36, radius=16.5, samples=4):
    """The moon for age index k of 28: the lit part bright, the dark part dim;
    waxing (k < 14) lit from the right, waning from the left."""
    theta = 2 * math.pi * k / 28
    lit = (0.98, 0.95, 0.80)
    dark = (0.22, 0.24, 0.30)
    rim = (0.55, 0.57, 0.62)
    c = size / 2
    out = []
    for py in range(size):
        for px in range(size):
            cover = lit_cover = rim_cover = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples - c) / radius
                    y = (py + (sy + 0.5) / samples - c) / radius
                    d2 = x * x + y * y
                    if d2 > 1:
                        continue
                    cover += 1
                    if d2 > 0.88:
                        rim_cover += 1
                    s = math.sqrt(max(0.0, 1 - y * y))
                    if theta <= math.pi:
                        is_lit = x >= math.cos(theta) * s
                    else:
                        is_lit = x <= -math.cos(theta) * s
                    if is_lit:
                        lit_cover += 1
            if cover == 0:
                out.append(0)
                continue
            n = samples * samples
            f = lit_cover / cover
            col = [lit[i] * f + dark[i] * (1 - f) for i in range(3)]
            if lit_cover == 0:
                rf = rim_cover / cover
                col = [rim[i] * rf + col[i] * (1 - rf) for i in range(3)]
            a = round(255 * cover / n)
            r, g, b = (int(round(v * 255)) for v in col)
            out.append((a << 24) | (r << 16) | (g << 8) | b)
    return out


# ---------------------------------------------------------------- notes editor pictures
def draw_flag_gr(ctx, w, h):
    ctx.set_antialias(cairo.ANTIALIAS_NONE)
    ctx.rectangle(0, 0, w, h)
    fill(ctx, INK)
    blue = (0.05, 0.37, 0.69)
    for k in range(9):
        ctx.rectangle(1, 1 + 3 * k, w - 2, 3)
        fill(ctx, blue if k % 2 == 0 else WHITE)
    ctx.rectangle(1, 1, 15, 15)
    fill(ctx, blue)
    ctx.rectangle(7, 1, 3, 15)
    ctx.rectangle(1, 7, 15, 3)
    fill(ctx, WHITE)
    ctx.set_antialias(cairo.ANTIALIAS_DEFAULT)


def draw_flag_us(ctx, w, h):
    ctx.set_antialias(cairo.ANTIALIAS_NONE)
    ctx.rectangle(0, 0, w, h)
    fill(ctx, INK)
    red = (0.70, 0.13, 0.20)
    y = 1
    for k in range(13):
        hk = 3 if k == 0 else 2
        ctx.rectangle(1, y, w - 2, hk)
        fill(ctx, red if k % 2 == 0 else WHITE)
        y += hk
    ctx.rectangle(1, 1, 17, 15)
    fill(ctx, (0.24, 0.23, 0.43))
    for row in range(4):
        for col in range(5 if row % 2 == 0 else 4):
            x = 3 + col * 3 + (1.5 if row % 2 else 0)
            ctx.rectangle(int(x), 3 + row * 3, 1, 1)
    fill(ctx, WHITE)
    ctx.set_antialias(cairo.ANTIALIAS_DEFAULT)


FLAG_W, FLAG_H = 40, 29
TOOLBAR_BG = (0.17, 0.12, 0.09)     # the editor's title-bar brown (44, 31, 22)


def toolbar_button(ctx, x, face, rim, symbol):
    """A 36 x 27 button of the toolbar with its corner at (x, 4); symbol()
    draws in the button's own coordinates."""
    ctx.save()
    ctx.translate(x, 4)
    rounded(ctx, 0.5, 0.5, 35, 26, 5)
    fill_stroke(ctx, face, rim, 1)
    symbol()
    ctx.restore()


def draw_toolbar(ctx, w, h):
    """The notes editor's toolbar: five 45-pixel slots, fully opaque."""
    ctx.rectangle(0, 0, w, h)
    fill(ctx, TOOLBAR_BG)
    for k in range(1, 5):
        ctx.move_to(45 * k + 0.5, 3)
        ctx.line_to(45 * k + 0.5, h - 3)
        stroke(ctx, (0.35, 0.27, 0.20), 1)
    # slot 0: the US flag, as the Greek flag is put over it when that layout is on
    ctx.save()
    ctx.translate(5, 4)
    draw_flag_us(ctx, FLAG_W, FLAG_H)
    ctx.restore()
    # slots 1 and 2: the lamps light by raising blue (Caps Lock +100, overwrite +70)
    for (x1, x2, label) in ((48, 83, "CAPS"), (95, 128, "OVR")):
        ctx.set_antialias(cairo.ANTIALIAS_NONE)
        ctx.rectangle(x1, 3, x2 - x1 + 1, 26)
        fill(ctx, (0.16, 0.16, 0.16))
        ctx.set_antialias(cairo.ANTIALIAS_DEFAULT)
        rounded(ctx, x1 + 2.5, 5.5, x2 - x1 - 4, 21, 3)
        stroke(ctx, (0.55, 0.55, 0.50), 1)
        ctx.arc((x1 + x2 + 1) / 2, 11, 2.5, 0, 2 * math.pi)
        fill(ctx, (0.45, 0.45, 0.40))
        text(ctx, label, (x1 + x2 + 1) / 2, 20.5, 8, (0.80, 0.80, 0.75))
    def close_cross():
        cross(ctx, 4.5, 0, 27, WHITE, 3)

    def resize_arrows():
        arrow(ctx, 18, 13.5, 29, 5, 2.4, 6, WHITE)
        arrow(ctx, 18, 13.5, 7, 22, 2.4, 6, WHITE)

    toolbar_button(ctx, 140, RED, (0.45, 0.05, 0.05), close_cross)       # slot 3: close
    toolbar_button(ctx, 185, TEAL, (0.0, 0.30, 0.32), resize_arrows)     # slot 4: resize


def menu_cell_symbol(ctx, k, x, y):
    """Cell k of the editor's context menu: a dark symbol in a 60 x 60 cell."""
    c = INK
    cx, cy = x + 29.5, y + 29.5

    def floppy(ox, oy, s):
        polygon(ctx, [(ox, oy), (ox + s * 0.8, oy), (ox + s, oy + s * 0.2), (ox + s, oy + s), (ox, oy + s)])
        stroke(ctx, c, 2.4)
        ctx.rectangle(ox + s * 0.22, oy + 1, s * 0.5, s * 0.3)
        fill(ctx, c)
        ctx.rectangle(ox + s * 0.18, oy + s * 0.55, s * 0.64, s * 0.38)
        stroke(ctx, c, 1.8)

    def page(ox, oy, w, h):
        polygon(ctx, [(ox, oy), (ox + w - 7, oy), (ox + w, oy + 7), (ox + w, oy + h), (ox, oy + h)])
        stroke(ctx, c, 2.2)

    if k in (0, 2, 8):                      # save as .inp, save, save as .txt
        floppy(x + 14, y + 12, 32)
        if k == 0:
            text(ctx, "+", x + 47, y + 14, 16, c)
        if k == 8:
            text(ctx, "txt", cx, y + 52, 10, c)
    elif k == 1:                            # insert a file
        page(x + 20, y + 10, 24, 32)
        arrow(ctx, x + 8, y + 26, x + 32, y + 26, 3, 7, c)
    elif k in (3, 4):                       # block start, block end
        for j in range(4):
            ctx.move_to(x + 22, y + 17 + j * 7)
            ctx.line_to(x + 46, y + 17 + j * 7)
        stroke(ctx, c, 2)
        bx = x + 14 if k == 3 else x + 51
        d = 5 if k == 3 else -5
        ctx.move_to(bx + d, y + 11)
        ctx.line_to(bx, y + 11)
        ctx.line_to(bx, y + 45)
        ctx.line_to(bx + d, y + 45)
        stroke(ctx, c, 3)
    elif k == 5:                            # delete block
        ctx.move_to(x + 19, y + 12)
        ctx.line_to(x + 14, y + 12)
        ctx.line_to(x + 14, y + 46)
        ctx.line_to(x + 19, y + 46)
        ctx.move_to(x + 41, y + 12)
        ctx.line_to(x + 46, y + 12)
        ctx.line_to(x + 46, y + 46)
        ctx.line_to(x + 41, y + 46)
        stroke(ctx, c, 3)
        cross(ctx, x + 12, y + 11, 36, (0.70, 0.05, 0.05), 4)
    elif k == 6:                            # copy
        page(x + 12, y + 10, 24, 30)
        ctx.rectangle(x + 22, y + 19, 26, 32)
        stroke(ctx, c, 2.2)
    elif k == 7:                            # paste
        rounded(ctx, x + 14, y + 13, 32, 38, 3)
        stroke(ctx, c, 2.4)
        rounded(ctx, x + 22, y + 9, 16, 8, 2)
        fill(ctx, c)
        for j in range(3):
            ctx.move_to(x + 20, y + 27 + j * 7)
            ctx.line_to(x + 40, y + 27 + j * 7)
        stroke(ctx, c, 1.8)
    elif k == 9:                            # load snapshot: a clock turning back
        ctx.arc(cx, cy, 16, math.pi * 0.9, math.pi * 2.6)
        stroke(ctx, c, 2.6)
        polygon(ctx, [(cx - 21, cy - 2), (cx - 11, cy - 2), (cx - 16, cy + 6)])
        fill(ctx, c)
        ctx.move_to(cx, cy - 9)
        ctx.line_to(cx, cy)
        ctx.line_to(cx + 7, cy + 5)
        stroke(ctx, c, 2.4)
    elif k == 10:                           # delete all: a bin
        rounded(ctx, x + 18, y + 19, 24, 29, 3)
        stroke(ctx, c, 2.4)
        ctx.move_to(x + 13, y + 15)
        ctx.line_to(x + 47, y + 15)
        ctx.move_to(x + 25, y + 11)
        ctx.line_to(x + 35, y + 11)
        stroke(ctx, c, 2.6)
        for j in range(3):
            ctx.move_to(x + 24 + j * 6, y + 24)
            ctx.line_to(x + 24 + j * 6, y + 43)
        stroke(ctx, c, 1.8)
    elif k == 11:                           # go: close the menu
        exit_symbol(ctx, x + 12, y + 12, 36, c)


def draw_inp_menu(ctx, w, h):
    """180 x 240, twelve 60 x 60 cells; the lit part of each cell is transparent
    (pixel 0) so that the editor can paint it, the symbols and the cell edges
    (row and column 59, outside the painted 59 x 59 part) are opaque."""
    for k in range(12):
        x, y = 60 * (k % 3), 60 * (k // 3)
        cell_edges(ctx, x, y, 1, (0.35, 0.35, 0.35))
        menu_cell_symbol(ctx, k, x, y)


def draw_rgb_choose(ctx, w, h):
    """360 x 120: six columns (background red, green, blue, text red, green,
    blue), row 0 raises and row 1 lowers; lit parts transparent."""
    channel = [(0.97, 0.0, 0.0), (0.03, 0.49, 0.0), (0.0, 0.01, 0.49)] * 2
    for row in range(2):
        for col in range(6):
            x, y = 60 * col, 60 * row
            cell_edges(ctx, x, y, 2, INK)
            # 16-bit pixels cannot be light: saturated arrows with a dark rim
            if row == 0:
                polygon(ctx, [(x + 29, y + 12), (x + 46, y + 40), (x + 12, y + 40)])
            else:
                polygon(ctx, [(x + 12, y + 18), (x + 46, y + 18), (x + 29, y + 46)])
            fill_stroke(ctx, channel[col], INK, 2)
            text(ctx, "RGB"[col % 3], x + 9, y + 9, 12, INK)


def draw_pointer_tag(second):
    """The picture that follows the pointer while a rectangle is picked, its
    top-left corner at the pointer: a corner mark for the first corner, an
    arrow to the dragged corner for the second, and a mouse with the button
    to use. 16-bit pixels cannot be light (green stays below 128), so the
    picture keeps to dark and saturated colours."""
    def draw(ctx, w, h):
        edge, mark, body = INK, (0.97, 0.0, 0.0), (1.0, 0.48, 0.0)
        if second:
            ctx.move_to(26, 24)
            ctx.line_to(4, 4)
            stroke(ctx, edge, 5)
            arrow(ctx, 26, 24, 2, 2, 2.6, 9, mark)
            ctx.rectangle(58.5, 12.5, 30, 24)
            ctx.set_dash([3, 2])
            stroke(ctx, edge, 2)
            ctx.set_dash([])
        else:
            for width, colour in ((6, edge), (3, mark)):
                ctx.move_to(1.5, 22)
                ctx.line_to(1.5, 1.5)
                ctx.line_to(22, 1.5)
                stroke(ctx, colour, width)
        # the mouse, its left button lit
        rounded(ctx, 30, 14, 24, 38, 11)
        fill_stroke(ctx, body, edge, 2)
        ctx.move_to(42, 15)
        ctx.line_to(42, 29)
        ctx.move_to(31, 29)
        ctx.line_to(53, 29)
        stroke(ctx, edge, 1.5)
        ctx.move_to(41.2, 15.8)
        ctx.line_to(41.2, 28.2)
        ctx.line_to(31.0, 28.2)
        ctx.arc_negative(41.2, 25, 10.2, math.pi, 3 * math.pi / 2)
        ctx.close_path()
        fill(ctx, mark)
        if not second:
            text(ctx, "1", 72, 30, 26, edge)
            text(ctx, "1", 71, 29, 26, mark)
    return draw


# ---------------------------------------------------------------- inventory
# name: (width, height, drawing, how the alpha channel is kept)
#   "alpha"   true alpha (drawn with a threshold or blended by the program)
#   "binary"  every pixel opaque or exactly 0 (drawn opaque where alpha != 0)
#   "opaque"  every pixel opaque (put whole on the screen)
def inventory():
    icons = {
        "info.ico": (92, 94, draw_info, "alpha"),
        "notif_1.ico": (92, 94, draw_notif, "alpha"),
        "keyboard2.ico": (92, 94, draw_keyboard, "alpha"),
        "File_cab_90.ico": (90, 90, draw_file_cabinet, "alpha"),
        "Sym_OK.ico": (75, 75, draw_ok_sign, "alpha"),
        "Sym_OK_35.ico": (35, 35, draw_ok35, "alpha"),
        "Alert_sub_1.ico": (180, 60, draw_alert_strip, "alpha"),
        "Alert_sub_1.icw": (216, 67, draw_alert_strip_icw, "binary"),
        "hand_17.ico": (17, 17, draw_hand, "alpha"),
        "sortascend.ico": (44, 40, draw_sort_letters("Α", "Ω"), "alpha"),
        "sortdescend.ico": (44, 40, draw_sort_letters("Ω", "Α"), "alpha"),
        "unsorted.ico": (44, 40, draw_unsorted, "alpha"),
        "dates_sort.ico": (44, 40, draw_dates_sort, "alpha"),
        "delete_35.ico": (35, 35, draw_delete, "alpha"),
        "sort_arrows.ico": (35, 35, draw_sort_arrows, "alpha"),
        "Sort_versa.ico": (22, 16, draw_direction_mark(True), "alpha"),
        "Sort_vice.ico": (22, 16, draw_direction_mark(False), "alpha"),
        "UpDown.ico": (36, 36, draw_updown, "alpha"),
        "Search_30.ico": (30, 30, draw_search, "alpha"),
        "Search_17.ico": (17, 17, draw_search, "alpha"),
        "Search_2020.ico": (20, 20, draw_search, "alpha"),
        "Fonter_17.ico": (17, 17, draw_fonter, "alpha"),
        "go_right.ico": (26, 26, draw_go(1), "alpha"),
        "go_left.ico": (26, 26, draw_go(-1), "alpha"),
        "go_right_2020.ico": (20, 20, draw_go(1), "alpha"),
        "go_left_2020.ico": (20, 20, draw_go(-1), "alpha"),
        "menu_18.ico": (69, 18, draw_menu, "alpha"),
        "Info_25.ico": (25, 25, draw_info_small, "alpha"),
        "info_17.ico": (17, 17, draw_info_small, "alpha"),
        "Memo3219.ico": (32, 19, draw_memo, "alpha"),
        "eye3619.ico": (36, 19, draw_eye, "alpha"),
        "sunrise_6735.ico": (67, 35, draw_sun_horizon(True), "alpha"),
        "sunset_6735.ico": (67, 35, draw_sun_horizon(False), "alpha"),
        "Yel_ok_39.ico": (53, 35, draw_yel_ok, "alpha"),
        "go_40.ico": (93, 35, draw_exit_button, "alpha"),
        "go_5421.ico": (54, 21, draw_exit_button, "alpha"),
        "Yes_3221.ico": (32, 21, draw_yes, "alpha"),
        "sync_2121.ico": (20, 20, draw_sync, "alpha"),
        "ext_link.ico": (17, 17, draw_ext_link, "alpha"),
        "und_inp.ico": (225, 34, draw_toolbar, "opaque"),
        "gr_flag.ico": (FLAG_W, FLAG_H, draw_flag_gr, "opaque"),
        "usa_flag.ico": (FLAG_W, FLAG_H, draw_flag_us, "opaque"),
        "Inp_menu.ico": (180, 240, draw_inp_menu, "binary"),
        "All_directions.ico": (39, 37, draw_all_directions, "alpha"),
        "New_pos.icw": (92, 56, draw_pointer_tag(False), "binary"),
        "Drag_Click.icw": (92, 56, draw_pointer_tag(True), "binary"),
        "RGB_choose.icw": (360, 120, draw_rgb_choose, "binary"),
    }
    for k in range(28):
        icons["moon%d.ico" % k] = (36, 36, k, "moon")
    return icons


def render(name, entry):
    w, h, draw, mode = entry
    if mode == "moon":
        return w, h, moon_pixels(draw, w)
    surface, ctx = canvas(w, h)
    draw(ctx, w, h)
    _, _, pixels = straight_pixels(surface)
    if mode == "binary":
        pixels = binary_alpha(pixels)
    elif mode == "opaque":
        pixels = over(pixels, (44, 31, 22))
    return w, h, pixels


def main():
    icons = inventory()
    if len(sys.argv) == 2 and sys.argv[1] == "--list":
        sys.stdout.write(";".join(sorted(icons)))
        return 0
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_icons.py OUTDIR | --list\n")
        return 2
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for name in sorted(icons):
        w, h, pixels = render(name, icons[name])
        path = os.path.join(outdir, name)
        tmp = path + ".tmp"
        (write_icw if name.endswith(".icw") else write_ico)(tmp, w, h, pixels)
        os.replace(tmp, path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
