"""Data/nimbro_*_%i.png and Data/quolt_ar_%i.png: the promotional pictures of
two other games of the maker that the message panel shows, two per family,
with a tagline in the family's language."""

import math

import cairo

from artkit import (INK, WHITE, circle, ellipse, fill, linear, polygon, rounded_star, rrect, shade, star, stroke,
                    surface_to_rgba, text)
from assetlib.sheets import png_bytes
from assetlib.util import write_if_changed

WIDTH, HEIGHT = 420, 200  # pixels; shown at scale 0.6 above the dialog

TAGLINES = {
    ("nimbro", "en"): ("Hop from cloud to cloud!", "Play Nimbro for free"),
    ("nimbro", "tr"): ("Buluttan buluta zıpla!", "Nimbro'yu ücretsiz oyna"),
    ("nimbro", "ar"): ("اقفز من سحابة إلى سحابة!", "العب نيمبرو مجاناً"),
    ("quolt", "ar"): ("ألغاز الألوان بانتظارك", "العب كوولت الآن"),
}


def nimbro(ctx, w, h, variant, tagline, rtl):
    top, bottom = ((70, 170, 255), (180, 230, 255)) if variant == 1 else ((255, 150, 120), (255, 220, 170))
    rrect(ctx, 0, 0, w, h, 28)
    linear(ctx, 0, 0, 0, h, [(0, top), (1, bottom)])
    ctx.fill()
    for cx, cy, s in ((60, 150, 1.0), (190, 118, 0.8), (320, 160, 1.1), (360, 70, 0.6)):
        for dx, dy, r in ((-26, 4, 18), (0, -6, 24), (26, 4, 18)):
            circle(ctx, cx + dx * s, cy + dy * s, r * s)
        rrect(ctx, cx - 40 * s, cy, 80 * s, 20 * s, 10 * s)
        fill(ctx, WHITE)
    # the hero: a round bird mid-jump
    bx, by = 190, 80
    circle(ctx, bx, by, 26)
    fill(ctx, (255, 200, 40), keep=True)
    stroke(ctx, shade((255, 200, 40), 0.7), 3)
    circle(ctx, bx + 9, by - 6, 6)
    fill(ctx, WHITE)
    circle(ctx, bx + 11, by - 6, 3)
    fill(ctx, INK)
    polygon(ctx, [(bx + 22, by + 2), (bx + 36, by + 6), (bx + 22, by + 11)])
    fill(ctx, (255, 120, 40))
    ellipse(ctx, bx - 14, by + 6, 12, 7)
    fill(ctx, shade((255, 200, 40), 0.85))
    text(ctx, "NIMBRO", 98, 44, 40, WHITE)
    rrect(ctx, 20, h - 54, w - 40, 38, 19)
    fill(ctx, INK, 0.55)
    text(ctx, tagline, w / 2, h - 35, 22, WHITE, font="arabic" if rtl else "latin", rtl=rtl)


def quolt(ctx, w, h, variant, tagline, rtl):
    rrect(ctx, 0, 0, w, h, 28)
    linear(ctx, 0, 0, w, h, [(0, (90, 60, 180)), (1, (40, 170, 200) if variant == 1 else (220, 80, 150))])
    ctx.fill()
    colours = [(255, 200, 40), (255, 100, 120), (80, 220, 160), (90, 170, 255)]
    for i in range(4):
        for j in range(3):
            x, y = 240 + i * 40, 30 + j * 40
            rrect(ctx, x, y, 34, 34, 8)
            fill(ctx, colours[(i + j * (variant + 1)) % 4])
            rrect(ctx, x + 5, y + 5, 12, 6, 3)
            fill(ctx, WHITE, 0.4)
    text(ctx, "QUOLT", 112, 60, 42, WHITE)
    rounded_star(ctx, 112, 116, 18, 9)
    fill(ctx, (255, 220, 90))
    rrect(ctx, 20, h - 54, w - 40, 38, 19)
    fill(ctx, INK, 0.5)
    text(ctx, tagline, w / 2, h - 35, 22, WHITE, font="arabic", rtl=rtl)


def picture(draw, variant, tagline, rtl):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, WIDTH, HEIGHT)
    ctx = cairo.Context(surface)
    draw(ctx, WIDTH, HEIGHT, variant, tagline, rtl)
    surface.flush()
    return png_bytes(surface_to_rgba(surface))


def build(out_dir):
    for (family, language), lines in sorted(TAGLINES.items()):
        draw = nimbro if family == "nimbro" else quolt
        for variant in (1, 2):
            data = picture(draw, variant, lines[variant - 1], language == "ar")
            write_if_changed(f"{out_dir}/Data/{family}_{language}_{variant}.png", data)
