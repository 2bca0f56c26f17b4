"""SpriteSheet3: the pictures of picture questions, drawn from the "pictures"
descriptions of the quiz content (assets-src/content/categories/*.json).
Each picture sits on a white card so that it reads on any street colour."""

import glob
import json
import math
import os

from artkit import (INK, WHITE, add_frame, circle, ellipse, fill, heart, linear, polygon, regular, rgb, rounded_star,
                    rrect, shade, star, stroke)

SHEET = 3
CARD = (100, 100)
FLAG_CARD = (112, 82)
CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "categories")


def card(ctx, w, h):
    rrect(ctx, 1.5, 3.5, w - 3, h - 4, 14)
    fill(ctx, INK, 0.25)
    rrect(ctx, 1.5, 1.5, w - 3, h - 5, 14)
    fill(ctx, WHITE)
    rrect(ctx, 3, 3, w - 6, h - 8, 12)
    stroke(ctx, (222, 228, 236), 2)


# --- flags ----------------------------------------------------------------


def draw_flag(ctx, x, y, w, h, spec):
    layout, colours = spec["layout"], spec["colors"]
    weights = spec.get("weights") or [1] * len(colours)
    total = sum(weights)
    ctx.save()
    rrect(ctx, x, y, w, h, 3)
    ctx.clip()
    if layout == "h-stripes":
        top = y
        for colour, weight in zip(colours, weights):
            band = h * weight / total
            ctx.rectangle(x, top, w, band + 0.5)
            fill(ctx, colour)
            top += band
    elif layout == "v-stripes":
        left = x
        for colour, weight in zip(colours, weights):
            band = w * weight / total
            ctx.rectangle(left, y, band + 0.5, h)
            fill(ctx, colour)
            left += band
    elif layout == "disc":
        ctx.rectangle(x, y, w, h)
        fill(ctx, colours[0])
        cx = x + w / 2 + spec.get("offset", 0) * w
        circle(ctx, cx, y + h / 2, h * 0.3)
        fill(ctx, colours[1])
    elif layout == "cross":
        ctx.rectangle(x, y, w, h)
        fill(ctx, colours[0])
        side = min(w, h)  # the cross of a square flag: arms 6/32 wide, 20/32 across
        arm, length = side * 0.1875, side * 0.625
        cx, cy = x + w / 2, y + h / 2
        ctx.rectangle(cx - arm / 2, cy - length / 2, arm, length)
        ctx.rectangle(cx - length / 2, cy - arm / 2, length, arm)
        fill(ctx, colours[1])
    elif layout == "nordic-cross":
        ctx.rectangle(x, y, w, h)
        fill(ctx, colours[0])
        cross_x = x + w * 0.36  # toward the hoist
        cy = y + h / 2
        if len(colours) == 3:
            outer, inner = h * 0.25, h * 0.125
            ctx.rectangle(cross_x - outer / 2, y, outer, h)
            ctx.rectangle(x, cy - outer / 2, w, outer)
            fill(ctx, colours[1])
            ctx.rectangle(cross_x - inner / 2, y, inner, h)
            ctx.rectangle(x, cy - inner / 2, w, inner)
            fill(ctx, colours[2])
        else:
            arm = h * 0.2
            ctx.rectangle(cross_x - arm / 2, y, arm, h)
            ctx.rectangle(x, cy - arm / 2, w, arm)
            fill(ctx, colours[1])
    elif layout == "crescent-star":
        ctx.rectangle(x, y, w, h)
        fill(ctx, colours[0])
        cx, cy = x + w * 0.36, y + h / 2
        circle(ctx, cx, cy, h * 0.25)
        fill(ctx, colours[1])
        circle(ctx, cx + h * 0.0625, cy, h * 0.2)
        fill(ctx, colours[0])
        star(ctx, cx + h * 0.3, cy, h * 0.125, h * 0.05, rotation=180)
        fill(ctx, colours[1])
    elif layout == "star":
        ctx.rectangle(x, y, w, h)
        fill(ctx, colours[0])
        star(ctx, x + w / 2, y + h / 2 + h * 0.03, h * 0.3, h * 0.12)
        fill(ctx, colours[1])
    else:
        raise ValueError(f"unknown flag layout {layout!r}")
    ctx.restore()
    rrect(ctx, x, y, w, h, 3)
    stroke(ctx, (0, 0, 0), 1, 0.18)


# --- shapes ---------------------------------------------------------------


def shape_path(ctx, shape, cx, cy, s):
    if shape == "triangle":
        regular(ctx, cx, cy + s * 0.08, s * 0.5, 3)
    elif shape == "square":
        rrect(ctx, cx - s * 0.38, cy - s * 0.38, s * 0.76, s * 0.76, 2)
    elif shape == "rectangle":
        rrect(ctx, cx - s * 0.46, cy - s * 0.27, s * 0.92, s * 0.54, 2)
    elif shape == "circle":
        circle(ctx, cx, cy, s * 0.42)
    elif shape == "oval":
        ellipse(ctx, cx, cy, s * 0.46, s * 0.29)
    elif shape in ("pentagon", "hexagon", "heptagon", "octagon"):
        sides = {"pentagon": 5, "hexagon": 6, "heptagon": 7, "octagon": 8}[shape]
        regular(ctx, cx, cy + (s * 0.03 if sides == 5 else 0), s * 0.45, sides, rotation=-90 if sides % 2 else -90 + 180 / sides)
    elif shape == "star":
        star(ctx, cx, cy + s * 0.04, s * 0.48, s * 0.2)
    elif shape == "heart":
        heart(ctx, cx, cy, s * 0.82)
    elif shape == "diamond":
        polygon(ctx, [(cx, cy - s * 0.46), (cx + s * 0.32, cy), (cx, cy + s * 0.46), (cx - s * 0.32, cy)])
    elif shape == "trapezoid":
        polygon(ctx, [(cx - s * 0.26, cy - s * 0.26), (cx + s * 0.26, cy - s * 0.26), (cx + s * 0.46, cy + s * 0.26), (cx - s * 0.46, cy + s * 0.26)])
    elif shape == "crescent":
        # the outer disc less an offset inner disc, cut at their two crossings
        r1, r2 = s * 0.42, s * 0.36
        ox, oy = cx + s * 0.17, cy - s * 0.08
        d = math.hypot(ox - cx, oy - cy)
        along = (d * d + r1 * r1 - r2 * r2) / (2 * d)
        half = math.sqrt(r1 * r1 - along * along)
        ux, uy = (ox - cx) / d, (oy - cy) / d
        bx, by = cx + along * ux, cy + along * uy
        p1 = (bx - half * uy, by + half * ux)
        p2 = (bx + half * uy, by - half * ux)
        a1 = math.atan2(p1[1] - cy, p1[0] - cx)
        a2 = math.atan2(p2[1] - cy, p2[0] - cx)
        b1 = math.atan2(p1[1] - oy, p1[0] - ox)
        b2 = math.atan2(p2[1] - oy, p2[0] - ox)
        ctx.new_sub_path()
        ctx.arc(cx, cy, r1, a1, a2 if a2 > a1 else a2 + 2 * math.pi)
        ctx.arc_negative(ox, oy, r2, b2, b1 if b1 < b2 else b1 - 2 * math.pi)
        ctx.close_path()
    elif shape == "cross":
        a = s * 0.15
        polygon(ctx, [(cx - a, cy - s * 0.42), (cx + a, cy - s * 0.42), (cx + a, cy - a), (cx + s * 0.42, cy - a),
                      (cx + s * 0.42, cy + a), (cx + a, cy + a), (cx + a, cy + s * 0.42), (cx - a, cy + s * 0.42),
                      (cx - a, cy + a), (cx - s * 0.42, cy + a), (cx - s * 0.42, cy - a), (cx - a, cy - a)])
    elif shape == "arrow":
        polygon(ctx, [(cx - s * 0.44, cy - s * 0.12), (cx + s * 0.06, cy - s * 0.12), (cx + s * 0.06, cy - s * 0.3),
                      (cx + s * 0.46, cy), (cx + s * 0.06, cy + s * 0.3), (cx + s * 0.06, cy + s * 0.12),
                      (cx - s * 0.44, cy + s * 0.12)])
    elif shape == "semicircle":
        ctx.new_sub_path()
        ctx.arc(cx, cy + s * 0.18, s * 0.46, math.pi, 2 * math.pi)
        ctx.close_path()
    elif shape == "parallelogram":
        polygon(ctx, [(cx - s * 0.3, cy - s * 0.24), (cx + s * 0.48, cy - s * 0.24), (cx + s * 0.3, cy + s * 0.24), (cx - s * 0.48, cy + s * 0.24)])
    else:
        raise ValueError(f"unknown shape {shape!r}")


def draw_shape(ctx, w, h, spec):
    shape_path(ctx, spec["shape"], w / 2, h / 2 - 1, 74)
    colour = rgb(spec["color"])
    fill(ctx, colour, keep=True)
    stroke(ctx, shade(colour, 0.72), 3)


# --- counting -------------------------------------------------------------


def count_object(ctx, kind, cx, cy, s):
    if kind == "apple":
        circle(ctx, cx - s * 0.16, cy + s * 0.04, s * 0.3)
        circle(ctx, cx + s * 0.16, cy + s * 0.04, s * 0.3)
        fill(ctx, (230, 50, 50))
        ctx.new_path()
        ctx.move_to(cx, cy - s * 0.2)
        ctx.line_to(cx + s * 0.05, cy - s * 0.42)
        stroke(ctx, (120, 80, 40), s * 0.08)
        ellipse(ctx, cx + s * 0.18, cy - s * 0.36, s * 0.14, s * 0.07)
        fill(ctx, (80, 170, 70))
        ellipse(ctx, cx - s * 0.18, cy - s * 0.08, s * 0.08, s * 0.05)
        fill(ctx, WHITE, 0.6)
    elif kind == "star":
        rounded_star(ctx, cx, cy + s * 0.03, s * 0.48, s * 0.24)
        fill(ctx, (255, 196, 30), keep=True)
        stroke(ctx, (230, 140, 20), s * 0.06)
    elif kind == "ball":
        beach_ball(ctx, cx, cy, s * 0.42)
    elif kind == "heart":
        heart(ctx, cx, cy, s * 0.86)
        fill(ctx, (240, 60, 110), keep=True)
        stroke(ctx, (190, 30, 80), s * 0.05)
    elif kind == "fish":
        ellipse(ctx, cx - s * 0.05, cy, s * 0.34, s * 0.22)
        fill(ctx, (255, 150, 40))
        polygon(ctx, [(cx + s * 0.22, cy), (cx + s * 0.46, cy - s * 0.2), (cx + s * 0.46, cy + s * 0.2)])
        fill(ctx, (255, 120, 30))
        circle(ctx, cx - s * 0.22, cy - s * 0.05, s * 0.05)
        fill(ctx, INK)
    elif kind == "flower":
        for i in range(5):
            a = math.radians(i * 72 - 90)
            circle(ctx, cx + s * 0.22 * math.cos(a), cy + s * 0.22 * math.sin(a), s * 0.17)
        fill(ctx, (255, 120, 180))
        circle(ctx, cx, cy, s * 0.14)
        fill(ctx, (255, 210, 40))
    elif kind == "balloon":
        ctx.new_path()
        ctx.move_to(cx, cy + s * 0.26)
        ctx.curve_to(cx - s * 0.08, cy + s * 0.36, cx + s * 0.08, cy + s * 0.42, cx, cy + s * 0.5)
        stroke(ctx, (140, 140, 150), s * 0.04)
        ellipse(ctx, cx, cy - s * 0.06, s * 0.27, s * 0.33)
        fill(ctx, (150, 90, 230))
        polygon(ctx, [(cx, cy + s * 0.24), (cx - s * 0.06, cy + s * 0.32), (cx + s * 0.06, cy + s * 0.32)])
        fill(ctx, (150, 90, 230))
        ellipse(ctx, cx - s * 0.1, cy - s * 0.18, s * 0.06, s * 0.09)
        fill(ctx, WHITE, 0.6)
    elif kind == "duck":
        ellipse(ctx, cx - s * 0.04, cy + s * 0.12, s * 0.36, s * 0.22)
        fill(ctx, (255, 214, 40))
        circle(ctx, cx + s * 0.18, cy - s * 0.16, s * 0.18)
        fill(ctx, (255, 214, 40))
        polygon(ctx, [(cx + s * 0.32, cy - s * 0.18), (cx + s * 0.5, cy - s * 0.12), (cx + s * 0.32, cy - s * 0.08)])
        fill(ctx, (255, 130, 30))
        circle(ctx, cx + s * 0.22, cy - s * 0.2, s * 0.04)
        fill(ctx, INK)
        ellipse(ctx, cx - s * 0.08, cy + s * 0.08, s * 0.16, s * 0.08)
        fill(ctx, (240, 190, 20))
    else:
        raise ValueError(f"unknown object {kind!r}")


BALL_PANELS = ((235, 64, 52), WHITE, (40, 140, 255), (255, 200, 40), WHITE, (60, 180, 90))


def beach_ball(ctx, cx, cy, r):
    """A beach ball seen from the side, tilted: coloured panels between the
    meridians, a cap at the pole and a shine, so that it reads as round."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(-28))
    circle(ctx, 0, 0, r)
    ctx.clip()
    # Each panel is painted as "everything left of its right meridian", from
    # the right edge to the left; a meridian at longitude phi is the half
    # ellipse x = r sin(phi) cos(t), y = r sin(t).
    edges = [math.radians(a) for a in (-90, -54, -18, 18, 54, 90)]
    for index in range(len(edges) - 1, 0, -1):
        x_edge = r * math.sin(edges[index])
        ctx.new_path()
        ctx.arc(0, 0, r, math.pi / 2, 3 * math.pi / 2)  # bottom, through the left, to the top
        for step in range(25):
            t = -math.pi / 2 + math.pi * step / 24
            ctx.line_to(x_edge * math.cos(t), r * math.sin(t))
        ctx.close_path()
        fill(ctx, BALL_PANELS[index - 1])
    # the cap where the panels meet, seen a little from above
    ellipse(ctx, 0, -r * 0.9, r * 0.32, r * 0.14)
    fill(ctx, (255, 200, 40), keep=True)
    stroke(ctx, (60, 70, 90), r * 0.04)
    # shading toward the lower right and a shine at the upper left
    ellipse(ctx, r * 0.5, r * 0.55, r * 0.9, r * 0.75)
    fill(ctx, INK, 0.12)
    ellipse(ctx, r * 0.02, -r * 0.52, r * 0.2, r * 0.12)
    fill(ctx, WHITE, 0.85)
    ctx.restore()
    circle(ctx, cx, cy, r)
    stroke(ctx, (60, 70, 90), r * 0.09)


GRIDS = {1: (1, 1), 2: (2, 1), 3: (2, 2), 4: (2, 2), 5: (3, 2), 6: (3, 2), 7: (3, 3), 8: (3, 3), 9: (3, 3),
         10: (4, 3), 11: (4, 3), 12: (4, 3)}


def draw_count(ctx, w, h, spec):
    n = spec["n"]
    cols, rows = GRIDS[n]
    cell = min((w - 18) / cols, (h - 22) / rows, 40)
    top = (h - 4 - rows * cell) / 2
    index = 0
    for r in range(rows):
        in_row = min(cols, n - index)
        left = (w - in_row * cell) / 2
        for c in range(in_row):
            count_object(ctx, spec["object"], left + (c + 0.5) * cell, top + (r + 0.5) * cell, cell * 0.9)
            index += 1


# --- clocks ---------------------------------------------------------------


def draw_clock(ctx, w, h, spec):
    cx, cy, r = w / 2, h / 2 - 1.5, 40
    circle(ctx, cx, cy, r)
    fill(ctx, (255, 120, 80))
    circle(ctx, cx, cy, r - 5)
    fill(ctx, WHITE)
    for i in range(60):
        a = math.radians(i * 6)
        inner = r - (13 if i % 5 == 0 else 9)
        ctx.new_path()
        ctx.move_to(cx + inner * math.sin(a), cy - inner * math.cos(a))
        ctx.line_to(cx + (r - 7) * math.sin(a), cy - (r - 7) * math.cos(a))
        stroke(ctx, INK, 2.6 if i % 5 == 0 else 0.9)
    minute = spec["minute"]
    hour = spec["hour"] % 12 + minute / 60
    for angle, length, width, colour in ((hour * 30, r * 0.48, 5, INK), (minute * 6, r * 0.72, 3.4, (40, 120, 230))):
        a = math.radians(angle)
        ctx.new_path()
        ctx.move_to(cx, cy)
        ctx.line_to(cx + length * math.sin(a), cy - length * math.cos(a))
        stroke(ctx, colour, width)
    circle(ctx, cx, cy, 3.6)
    fill(ctx, (255, 120, 80))


# --- colours --------------------------------------------------------------


def draw_colour(ctx, w, h, spec):
    colour = rgb(spec["color"])
    cx, cy = w / 2, h / 2 - 2
    # a pale backdrop, so that white paint reads as white and not as the card
    rrect(ctx, 7, 7, w - 14, h - 16, 9)
    fill(ctx, (226, 232, 240))
    points = []
    for i in range(16):
        a = 2 * math.pi * i / 16
        r = 30 + (7 if i % 2 == 0 else -1) + (i % 3) * 1.5
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    ctx.new_sub_path()
    ctx.move_to(*points[0])
    for i in range(len(points)):
        p1 = points[(i + 1) % len(points)]
        p0 = points[i]
        mid = ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2)
        ctx.curve_to(p0[0], p0[1], p0[0], p0[1], mid[0], mid[1])
    ctx.close_path()
    for dx, dy, r in ((36, -28, 5), (-38, 24, 4), (30, 32, 3.5), (-30, -32, 3)):
        circle(ctx, cx + dx, cy + dy, r)
    outline = shade(colour, 0.7) if sum(colour) > 120 else (90, 90, 100)
    if sum(colour) > 700:
        outline = (170, 176, 186)
    fill(ctx, colour, keep=True)
    stroke(ctx, outline, 2)
    ellipse(ctx, cx - 10, cy - 12, 9, 5)
    fill(ctx, WHITE, 0.35 if sum(colour) < 700 else 0)


DRAWERS = {"shape": draw_shape, "count": draw_count, "clock": draw_clock, "colour": draw_colour}


FLAG_RATIO = 1.5  # width / height of most flags; a description may give its own ("ratio")


def picture_frame(name, spec):
    if spec["kind"] == "flag":
        def draw(ctx, w, h):
            card(ctx, w, h)
            # the flag fills the card's 3:2 area; a squarer flag keeps its height, centred
            box_w = w - 20
            box_h = box_w / FLAG_RATIO
            ratio = spec.get("ratio", FLAG_RATIO)
            flag_w = min(box_w, box_h * ratio)
            flag_h = flag_w / ratio
            draw_flag(ctx, 10 + (box_w - flag_w) / 2, 9 + (box_h - flag_h) / 2, flag_w, flag_h, spec)
        add_frame(f"{name}.png", SHEET, FLAG_CARD, draw)
        return

    def draw(ctx, w, h):
        card(ctx, w, h)
        DRAWERS[spec["kind"]](ctx, w, h, spec)
    add_frame(f"{name}.png", SHEET, CARD, draw)


def _register_all():
    seen = {}
    for path in sorted(glob.glob(os.path.join(CONTENT, "*.json"))):
        with open(path, encoding="utf-8") as handle:
            data = json.load(handle)
        for name, spec in sorted(data.get("pictures", {}).items()):
            if name in seen:
                if seen[name] != spec:
                    raise ValueError(f"picture {name!r} is described twice, differently")
                continue
            seen[name] = spec
            picture_frame(name, spec)


_register_all()
