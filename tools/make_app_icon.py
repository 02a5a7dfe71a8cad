#!/usr/bin/python3
"""Draws the program's own icon with cairo: a calendar page with a red head
and its two rings, and a golden Byzantine cross (arms that widen to their
ends) on the page. One drawing, scaled, gives every size:

  make_app_icon.py APP_ID ICON_ROOT ICO_FILE SIZE...

writes ICON_ROOT/<SIZE>x<SIZE>/apps/APP_ID.png for each SIZE and
ICON_ROOT/scalable/apps/APP_ID.svg (the hicolor theme's layout, for the menu
entry, the dock and the software centre), and ICO_FILE, a 64 x 64 icon in the
program's .ico format (make_icons.py) that the program gives its windows.

The shapes are placed on a grid of 48 units, the size the menus show most:
the edges fall on whole pixels there, so the 48-pixel icon is sharp.
"""
import math
import os
import sys

import cairo

from make_icons import rounded, straight_pixels, write_ico

GRID = 48.0

PAGE = (0.99, 0.97, 0.92)       # the paper
EDGE = (0.30, 0.09, 0.10)       # the page's outline and the rings
HEAD = (0.68, 0.11, 0.14)       # the red head of a wall calendar
HEAD_LIGHT = (0.80, 0.20, 0.20)
GOLD = (0.89, 0.66, 0.13)
GOLD_DARK = (0.55, 0.34, 0.03)
RULE = (0.82, 0.78, 0.70)       # the faint lines of the page

ICO_SIZE = 64


def cross_pattee(ctx, cx, cy, reach, waist, flare):
    """A cross whose four arms are `waist` wide at the centre and `flare`
    wide at their ends, `reach` from the centre: the Byzantine cross of
    coins and seals."""
    h, f = waist / 2, flare / 2
    ctx.move_to(cx - h, cy - h)
    ctx.line_to(cx - f, cy - reach)
    ctx.line_to(cx + f, cy - reach)
    ctx.line_to(cx + h, cy - h)
    ctx.line_to(cx + reach, cy - f)
    ctx.line_to(cx + reach, cy + f)
    ctx.line_to(cx + h, cy + h)
    ctx.line_to(cx + f, cy + reach)
    ctx.line_to(cx - f, cy + reach)
    ctx.line_to(cx - h, cy + h)
    ctx.line_to(cx - reach, cy + f)
    ctx.line_to(cx - reach, cy - f)
    ctx.close_path()


def draw(ctx):
    """The icon on the 48-unit grid."""
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    # A soft shadow under the page.
    rounded(ctx, 5, 8, 40, 38, 5)
    ctx.set_source_rgba(0, 0, 0, 0.18)
    ctx.fill()
    # The page.
    rounded(ctx, 4, 6, 40, 38, 5)
    ctx.set_source_rgb(*PAGE)
    ctx.fill_preserve()
    # The red head, within the page's rounded top.
    ctx.save()
    ctx.clip()
    head = cairo.LinearGradient(0, 6, 0, 17)
    head.add_color_stop_rgb(0, *HEAD_LIGHT)
    head.add_color_stop_rgb(1, *HEAD)
    ctx.rectangle(4, 6, 40, 11)
    ctx.set_source(head)
    ctx.fill()
    # Two faint rules at the foot of the page.
    ctx.set_source_rgb(*RULE)
    for y in (38, 41):
        ctx.rectangle(9, y, 30, 1)
    ctx.fill()
    ctx.restore()
    rounded(ctx, 4.5, 6.5, 39, 37, 4.5)
    ctx.set_source_rgb(*EDGE)
    ctx.set_line_width(1)
    ctx.stroke()
    # The rings that hang the page, through the head.
    for x in (14, 34):
        ctx.set_source_rgb(*PAGE)
        ctx.arc(x, 11, 2.2, 0, 2 * math.pi)
        ctx.fill()
        rounded(ctx, x - 1.5, 2, 3, 11, 1.5)
        ctx.set_source_rgb(*EDGE)
        ctx.fill()
    # The cross, gold with a darker rim.
    cross_pattee(ctx, 24, 27.5, 9.5, 4.4, 8.4)
    gold = cairo.LinearGradient(16, 19, 32, 36)
    gold.add_color_stop_rgb(0, 0.98, 0.82, 0.33)
    gold.add_color_stop_rgb(1, *GOLD)
    ctx.set_source(gold)
    ctx.fill_preserve()
    ctx.set_source_rgb(*GOLD_DARK)
    ctx.set_line_width(1)
    ctx.stroke()


def png(size, path):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    ctx = cairo.Context(surface)
    ctx.scale(size / GRID, size / GRID)
    draw(ctx)
    surface.flush()
    write_replacing(path, surface.write_to_png)
    return surface


def svg(path):
    def write(tmp):
        surface = cairo.SVGSurface(tmp, GRID, GRID)
        draw(cairo.Context(surface))
        surface.finish()
    write_replacing(path, write)


def write_replacing(path, write):
    """Writes through a temporary file renamed over the old one, so that a
    build stopped midway leaves no half-written icon."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    write(tmp)
    os.replace(tmp, path)


def main():
    if len(sys.argv) < 5:
        sys.stderr.write("usage: make_app_icon.py APP_ID ICON_ROOT ICO_FILE SIZE...\n")
        return 2
    app_id, root, ico = sys.argv[1:4]
    for size in (int(s) for s in sys.argv[4:]):
        png(size, os.path.join(root, "%dx%d" % (size, size), "apps", app_id + ".png"))
    svg(os.path.join(root, "scalable", "apps", app_id + ".svg"))
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, ICO_SIZE, ICO_SIZE)
    ctx = cairo.Context(surface)
    ctx.scale(ICO_SIZE / GRID, ICO_SIZE / GRID)
    draw(ctx)
    w, h, pixels = straight_pixels(surface)
    write_replacing(ico, lambda tmp: write_ico(tmp, w, h, pixels))
    return 0


if __name__ == "__main__":
    sys.exit(main())
