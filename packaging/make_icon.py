"""Draws the application icon: a rounded tile with the game's two judgements,
a tick and a cross, told apart by shape as on the game screen.

usage: make_icon.py OUT.png [SIZE]"""

import math
import os
import sys

import cairo

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "assets"))
from assetlib.artkit import rrect  # noqa: E402


def stroke(ctx, points, width, colour):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(width)
    ctx.set_source_rgb(*colour)
    ctx.move_to(*points[0])
    for point in points[1:]:
        ctx.line_to(*point)
    ctx.stroke()


def draw(size):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    ctx = cairo.Context(surface)
    ctx.scale(size / 256.0, size / 256.0)
    rrect(ctx, 8, 8, 240, 240, 48)
    gradient = cairo.LinearGradient(0, 8, 0, 248)
    gradient.add_color_stop_rgb(0, 0.24, 0.74, 0.64)
    gradient.add_color_stop_rgb(1, 0.13, 0.42, 0.62)
    ctx.set_source(gradient)
    ctx.fill()
    # The tick on the left half, the cross on the right, each on its disc.
    for cx, colour in ((84, (0.10, 0.45, 0.85)), (172, (0.90, 0.45, 0.05))):
        ctx.arc(cx, 128, 58, 0, 2 * math.pi)
        ctx.set_source_rgb(0.05, 0.05, 0.10)
        ctx.fill()
        ctx.arc(cx, 128, 52, 0, 2 * math.pi)
        ctx.set_source_rgb(*colour)
        ctx.fill()
    white = (1.0, 1.0, 1.0)
    stroke(ctx, [(60, 130), (78, 150), (110, 106)], 14, white)
    stroke(ctx, [(152, 108), (192, 148)], 14, white)
    stroke(ctx, [(192, 108), (152, 148)], 14, white)
    return surface


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    size = int(argv[2]) if len(argv) > 2 else 256
    draw(size).write_to_png(argv[1])


if __name__ == "__main__":
    main(sys.argv)
