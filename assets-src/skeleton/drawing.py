"""Small drawing vocabulary shared by the character and the logo.

Coordinates are skeleton units with y up and the origin at the picture's
centre. Parts meant to be tinted per skin are drawn in white and greys: the
tint multiplies them, so white takes the skin's colour and the outline a dark
shade of it.
"""

import math

INK = (0.22, 0.2, 0.26)        # outlines of coloured parts
TINT_LINE = (0.3, 0.3, 0.3)    # outlines of tinted parts (becomes a dark shade)
TINT_SHADE = (0.84, 0.84, 0.84)
LINE = 3.5


def rgb(hex_text):
    hex_text = hex_text.lstrip("#")
    return tuple(int(hex_text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2.0, h / 2.0)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.arc(x + w - r, y + r, r, 1.5 * math.pi, 2 * math.pi)
    ctx.close_path()


def polygon(ctx, points):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def star_path(ctx, cx, cy, outer, inner, points=5, turn=90.0):
    coords = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / points)
        coords.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    polygon(ctx, coords)


def fill_stroke(ctx, fill, line=INK, width=LINE):
    ctx.set_source_rgb(*fill)
    ctx.fill_preserve()
    ctx.set_source_rgb(*line)
    ctx.set_line_width(width)
    ctx.stroke()


def fill(ctx, colour, alpha=1.0):
    ctx.set_source_rgba(colour[0], colour[1], colour[2], alpha)
    ctx.fill()


def stroke(ctx, colour, width, alpha=1.0):
    ctx.set_source_rgba(colour[0], colour[1], colour[2], alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def tinted(ctx, path, shade=None):
    """Fills a path white with an optional shaded part inside it (clipped),
    outlined in the tint line grey."""
    path(ctx)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    if shade:
        ctx.save()
        path(ctx)
        ctx.clip()
        shade(ctx)
        ctx.set_source_rgb(*TINT_SHADE)
        ctx.fill()
        ctx.restore()
    path(ctx)
    ctx.set_source_rgb(*TINT_LINE)
    ctx.set_line_width(LINE)
    ctx.stroke()


def shine(ctx, cx, cy, rx, ry, alpha=0.55):
    ellipse(ctx, cx, cy, rx, ry)
    ctx.set_source_rgba(1, 1, 1, alpha)
    ctx.fill()


# --- animation keys in the 3.8 export form ---------------------------------

EASE = {"curve": 0.25, "c2": 0, "c3": 0.75, "c4": 1}


def _keys(frames, make, curve):
    out = []
    for i, frame in enumerate(frames):
        key = {"time": frame[0]}
        key.update(make(frame))
        if i + 1 < len(frames):
            if curve == "ease":
                key.update(EASE)
            elif curve == "stepped":
                key["curve"] = "stepped"
        out.append(key)
    return out


def rotate(frames, curve="ease"):
    """[(time, degrees)]"""
    return _keys(frames, lambda f: {"angle": f[1]}, curve)


def translate(frames, curve="ease"):
    """[(time, x, y)]"""
    return _keys(frames, lambda f: {"x": f[1], "y": f[2]}, curve)


def scale(frames, curve="ease"):
    """[(time, sx, sy)]"""
    return _keys(frames, lambda f: {"x": f[1], "y": f[2]}, curve)


def attachment(frames):
    """[(time, name or None)]"""
    return [{"time": t, "name": n} for (t, n) in frames]


def colour(frames, curve="ease"):
    """[(time, "rrggbbaa")]"""
    return _keys(frames, lambda f: {"color": f[1]}, curve)
