"""Drawing kit for the game's art: frames are drawn with cairo in points and
rasterised at the device folder's 1.2 pixels per point.

An art source registers frames with the `frame` decorator:

    @frame("gp1-right.png", sheet=4, size=(120, 84))
    def right_button(ctx, w, h):
        pill(ctx, 0, 0, w, h, GREEN)

The drawing function gets a cairo context whose units are points, origin at
the frame's top-left corner, y growing downward. `pressed(...)` registers a
darker copy of another frame, the look of a button held down.
"""

import math

import cairo
import numpy as np

PX = 1.2  # pixels per point in the "iphone6" device folder

# Colours the screens use for text; art around them keeps them readable.
TEAL = (62, 188, 162)
RED = (217, 37, 77)
GREY = (167, 169, 172)
BLUE = (72, 176, 255)
GOLD = (254, 225, 112)
WHITE = (255, 255, 255)
INK = (52, 61, 79)        # outlines and dark details
NIGHT = (27, 35, 72)
GREEN = (88, 196, 92)
ORANGE = (255, 150, 40)
PURPLE = (140, 96, 220)
YELLOW = (255, 214, 58)
PINK = (246, 110, 150)
SKY = (120, 200, 255)
CREAM = (255, 246, 226)

FONT_FILES = {}  # "latin" / "arabic" -> TTF path, set by the build before drawing


class FrameDef:
    def __init__(self, name, sheet, size, draw=None, pressed_of=None, factor=1.0):
        self.name = name
        self.sheet = sheet
        self.size = size
        self.draw = draw
        self.pressed_of = pressed_of
        self.factor = factor

    @property
    def pixel_size(self):
        return (max(1, round(self.size[0] * PX)), max(1, round(self.size[1] * PX)))


REGISTRY = {}


def _register(definition):
    if definition.name in REGISTRY:
        raise ValueError(f"frame {definition.name!r} is defined twice")
    REGISTRY[definition.name] = definition
    return definition


def frame(name, sheet, size):
    def wrap(draw):
        _register(FrameDef(name, sheet, size, draw=draw))
        return draw
    return wrap


def add_frame(name, sheet, size, draw):
    _register(FrameDef(name, sheet, size, draw=draw))


def pressed(name, sheet, of, factor=0.78):
    """A frame that is `of` with its colours darkened: the pressed state."""
    _register(FrameDef(name, sheet, None, pressed_of=of, factor=factor))


# ---------------------------------------------------------------------------
# Rendering


def render(definition, cache):
    """RGBA pixels (height, width, 4), straight alpha, of a registered frame."""
    if definition.name in cache:
        return cache[definition.name]
    if definition.pressed_of is not None:
        base = render(REGISTRY[definition.pressed_of], cache)
        definition.size = REGISTRY[definition.pressed_of].size
        out = base.copy()
        out[..., :3] = np.clip(out[..., :3].astype(np.float32) * definition.factor, 0, 255).astype(np.uint8)
        cache[definition.name] = out
        return out
    pw, ph = definition.pixel_size
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, pw, ph)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_GOOD)
    ctx.scale(pw / definition.size[0], ph / definition.size[1])
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    definition.draw(ctx, definition.size[0], definition.size[1])
    surface.flush()
    out = surface_to_rgba(surface)
    cache[definition.name] = out
    return out


def surface_to_rgba(surface):
    """Cairo's premultiplied native-endian ARGB into straight RGBA bytes."""
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    raw = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)[:, : w * 4]
    bgra = raw.reshape(h, w, 4).astype(np.float32)
    alpha = bgra[..., 3:4]
    safe = np.where(alpha > 0, alpha, 1.0)
    rgb = np.clip(np.rint(bgra[..., [2, 1, 0]] * 255.0 / safe), 0, 255)
    rgba = np.concatenate([rgb, alpha], axis=2).astype(np.uint8)
    return bleed(rgba)


def bleed(rgba, passes=3):
    """Give fully transparent pixels the colour of their visible neighbours,
    so filtering a scaled sprite does not pull dark fringes into its edges."""
    out = rgba.copy()
    known = out[..., 3] > 0
    if known.all() or not known.any():
        return out
    colour = out[..., :3].astype(np.float32)
    for _ in range(passes):
        total = np.zeros_like(colour)
        count = np.zeros(known.shape, dtype=np.float32)
        for dy, dx in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            shifted_known = np.roll(np.roll(known, dy, axis=0), dx, axis=1)
            shifted_colour = np.roll(np.roll(colour, dy, axis=0), dx, axis=1)
            total += shifted_colour * shifted_known[..., None]
            count += shifted_known
        grow = (~known) & (count > 0)
        colour[grow] = total[grow] / count[grow][:, None]
        known = known | grow
    out[..., :3] = np.rint(colour).astype(np.uint8)
    return out


# ---------------------------------------------------------------------------
# Colours


def rgb(colour):
    if isinstance(colour, str):
        colour = colour.lstrip("#")
        return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
    return tuple(colour[:3])


def shade(colour, factor):
    """factor < 1 darkens toward black, > 1 lightens toward white."""
    r, g, b = rgb(colour)
    if factor <= 1:
        return (r * factor, g * factor, b * factor)
    t = min(factor - 1, 1)
    return (r + (255 - r) * t, g + (255 - g) * t, b + (255 - b) * t)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def source(ctx, colour, alpha=1.0):
    r, g, b = rgb(colour)
    ctx.set_source_rgba(r / 255, g / 255, b / 255, alpha)


def fill(ctx, colour, alpha=1.0, keep=False):
    source(ctx, colour, alpha)
    ctx.fill_preserve() if keep else ctx.fill()


def stroke(ctx, colour, width, alpha=1.0, keep=False):
    source(ctx, colour, alpha)
    ctx.set_line_width(width)
    ctx.stroke_preserve() if keep else ctx.stroke()


def fill_stroke(ctx, face, line, width):
    fill(ctx, face, keep=True)
    stroke(ctx, line, width)


def linear(ctx, x0, y0, x1, y1, stops):
    """Set a linear gradient source; stops are (offset, colour[, alpha])."""
    gradient = cairo.LinearGradient(x0, y0, x1, y1)
    for stop in stops:
        r, g, b = rgb(stop[1])
        gradient.add_color_stop_rgba(stop[0], r / 255, g / 255, b / 255, stop[2] if len(stop) > 2 else 1)
    ctx.set_source(gradient)


def radial(ctx, cx, cy, r0, r1, stops):
    gradient = cairo.RadialGradient(cx, cy, r0, cx, cy, r1)
    for stop in stops:
        r, g, b = rgb(stop[1])
        gradient.add_color_stop_rgba(stop[0], r / 255, g / 255, b / 255, stop[2] if len(stop) > 2 else 1)
    ctx.set_source(gradient)


# ---------------------------------------------------------------------------
# Paths


def rrect(ctx, x, y, w, h, r):
    r = max(0, min(r, w / 2, h / 2))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.close_path()
    ctx.restore()


def polygon(ctx, points):
    ctx.new_sub_path()
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def regular(ctx, cx, cy, r, n, rotation=-90):
    points = []
    for i in range(n):
        a = math.radians(rotation + 360 * i / n)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    polygon(ctx, points)


def star(ctx, cx, cy, r_out, r_in=None, n=5, rotation=-90):
    r_in = r_out * 0.45 if r_in is None else r_in
    points = []
    for i in range(2 * n):
        a = math.radians(rotation + 180 * i / n)
        r = r_out if i % 2 == 0 else r_in
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    polygon(ctx, points)


def sparkle(ctx, r_out, r_in):
    """The four-pointed twinkle of the night skies, filling a frame 2 * r_out wide."""
    star(ctx, r_out, r_out, r_out, r_in, n=4, rotation=0)
    fill(ctx, (255, 250, 200))


def rounded_star(ctx, cx, cy, r_out, r_in=None, n=5, rotation=-90, roundness=0.18):
    """A star with softened points, the friendly look of the game's stars."""
    r_in = r_out * 0.5 if r_in is None else r_in
    points = []
    for i in range(2 * n):
        a = math.radians(rotation + 180 * i / n)
        r = r_out if i % 2 == 0 else r_in
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    ctx.new_sub_path()
    count = len(points)
    for i in range(count):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % count]
        a = (p1[0] + (p0[0] - p1[0]) * roundness, p1[1] + (p0[1] - p1[1]) * roundness)
        b = (p1[0] + (p2[0] - p1[0]) * roundness, p1[1] + (p2[1] - p1[1]) * roundness)
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        ctx.curve_to(p1[0], p1[1], p1[0], p1[1], *b)
    ctx.close_path()


def heart(ctx, cx, cy, size):
    s = size / 2
    ctx.new_sub_path()
    ctx.move_to(cx, cy + s * 0.95)
    ctx.curve_to(cx - s * 1.25, cy + s * 0.1, cx - s * 0.95, cy - s * 0.95, cx, cy - s * 0.45)
    ctx.curve_to(cx + s * 0.95, cy - s * 0.95, cx + s * 1.25, cy + s * 0.1, cx, cy + s * 0.95)
    ctx.close_path()


# ---------------------------------------------------------------------------
# Text (through PIL, which reads the bundled TTF files)


def text(ctx, string, cx, cy, size, colour, font="latin", alpha=1.0, rtl=False):
    """Draw text centred at (cx, cy) in points."""
    from PIL import Image, ImageDraw, ImageFont

    path = FONT_FILES.get(font)
    if not path:
        raise RuntimeError(f"no font file for {font!r}: run scripts/setup-npm.sh")
    dx, dy = ctx.user_to_device_distance(size, 0)
    pixel_size = max(4, int(round(math.hypot(dx, dy))))
    kwargs = {}
    if rtl:
        kwargs = {"direction": "rtl", "language": "ar"}
        face = ImageFont.truetype(path, pixel_size, layout_engine=ImageFont.Layout.RAQM)
    else:
        face = ImageFont.truetype(path, pixel_size)
    left, top, right, bottom = face.getbbox(string, anchor="mm", **kwargs)
    width, height = right - left + 4, bottom - top + 4
    mask = Image.new("L", (width, height), 0)
    ImageDraw.Draw(mask).text((2 - left, 2 - top), string, font=face, fill=255, anchor="mm", **kwargs)
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_A8, width)
    data = bytearray(stride * height)
    rows = mask.tobytes()
    for y in range(height):
        data[y * stride:y * stride + width] = rows[y * width:(y + 1) * width]
    surface = cairo.ImageSurface.create_for_data(data, cairo.FORMAT_A8, width, height, stride)
    x_dev, y_dev = ctx.user_to_device(cx, cy)
    ctx.save()
    ctx.identity_matrix()
    source(ctx, colour, alpha)
    ctx.mask_surface(surface, round(x_dev + left - 2), round(y_dev + top - 2))
    ctx.restore()


# ---------------------------------------------------------------------------
# Building blocks of the flat style

LIP = 0.1  # share of a button's height given to its darker lower edge


def pill(ctx, x, y, w, h, face, radius=None, lip=LIP, outline=None):
    """A pressable flat button: a darker lip under a bright face."""
    r = h / 2 if radius is None else radius
    depth = h * lip
    rrect(ctx, x, y + depth, w, h - depth, r)
    fill(ctx, shade(face, 0.72))
    rrect(ctx, x, y, w, h - depth, r)
    fill(ctx, face)
    # a soft light band on the upper half keeps the flat face from looking dull
    ctx.save()
    rrect(ctx, x, y, w, h - depth, r)
    ctx.clip()
    rrect(ctx, x + w * 0.06, y + (h - depth) * 0.08, w * 0.88, (h - depth) * 0.34, r * 0.6)
    fill(ctx, WHITE, 0.18)
    ctx.restore()
    if outline:
        rrect(ctx, x + 1, y + 1, w - 2, h - depth - 2, max(r - 1, 0))
        stroke(ctx, outline, 2)


def disc_button(ctx, cx, cy, r, face, lip=LIP):
    depth = 2 * r * lip
    circle(ctx, cx, cy + depth / 2, r - depth / 2)
    fill(ctx, shade(face, 0.72))
    circle(ctx, cx, cy - depth / 2, r - depth / 2)
    fill(ctx, face)
    ctx.save()
    circle(ctx, cx, cy - depth / 2, r - depth / 2)
    ctx.clip()
    ellipse(ctx, cx, cy - r * 0.42, r * 0.62, r * 0.3)
    fill(ctx, WHITE, 0.2)
    ctx.restore()


def card(ctx, x, y, w, h, face=WHITE, radius=18, shadow=True, border=None):
    if shadow:
        rrect(ctx, x + 2, y + 5, w - 4, h - 5, radius)
        fill(ctx, INK, 0.18)
    rrect(ctx, x, y, w, h - 5 if shadow else h, radius)
    fill(ctx, face)
    if border:
        rrect(ctx, x + 2, y + 2, w - 4, (h - 5 if shadow else h) - 4, max(radius - 2, 0))
        stroke(ctx, border, 4)


# ---------------------------------------------------------------------------
# Icons, each centred at (cx, cy) and about `s` points wide


def icon_check(ctx, cx, cy, s, colour=WHITE, width=None):
    ctx.new_path()
    ctx.move_to(cx - s * 0.42, cy + s * 0.02)
    ctx.line_to(cx - s * 0.12, cy + s * 0.32)
    ctx.line_to(cx + s * 0.45, cy - s * 0.3)
    stroke(ctx, colour, width or s * 0.2)


def icon_cross(ctx, cx, cy, s, colour=WHITE, width=None):
    d = s * 0.34
    ctx.new_path()
    ctx.move_to(cx - d, cy - d)
    ctx.line_to(cx + d, cy + d)
    ctx.move_to(cx + d, cy - d)
    ctx.line_to(cx - d, cy + d)
    stroke(ctx, colour, width or s * 0.2)


def icon_arrow_left(ctx, cx, cy, s, colour=WHITE):
    ctx.new_path()
    ctx.move_to(cx + s * 0.38, cy)
    ctx.line_to(cx - s * 0.3, cy)
    ctx.move_to(cx - s * 0.02, cy - s * 0.3)
    ctx.line_to(cx - s * 0.34, cy)
    ctx.line_to(cx - s * 0.02, cy + s * 0.3)
    stroke(ctx, colour, s * 0.17)


def icon_play(ctx, cx, cy, s, colour=WHITE):
    polygon(ctx, [(cx - s * 0.28, cy - s * 0.38), (cx + s * 0.4, cy), (cx - s * 0.28, cy + s * 0.38)])
    ctx.set_line_width(s * 0.1)
    source(ctx, colour)
    ctx.fill_preserve()
    ctx.stroke()


def icon_replay(ctx, cx, cy, s, colour=WHITE):
    r = s * 0.32
    ctx.new_path()
    ctx.arc(cx, cy, r, math.radians(-60), math.radians(220))
    stroke(ctx, colour, s * 0.15)
    a = math.radians(-60)
    tip = (cx + r * math.cos(a), cy + r * math.sin(a))
    polygon(ctx, [(tip[0] + s * 0.2, tip[1] - s * 0.02), (tip[0] - s * 0.08, tip[1] - s * 0.2), (tip[0] - s * 0.04, tip[1] + s * 0.16)])
    fill(ctx, colour)


def icon_home(ctx, cx, cy, s, colour=WHITE):
    polygon(ctx, [(cx, cy - s * 0.42), (cx + s * 0.44, cy - s * 0.02), (cx + s * 0.3, cy - s * 0.02),
                  (cx + s * 0.3, cy + s * 0.38), (cx + s * 0.08, cy + s * 0.38), (cx + s * 0.08, cy + s * 0.12),
                  (cx - s * 0.08, cy + s * 0.12), (cx - s * 0.08, cy + s * 0.38), (cx - s * 0.3, cy + s * 0.38),
                  (cx - s * 0.3, cy - s * 0.02), (cx - s * 0.44, cy - s * 0.02)])
    fill(ctx, colour)


def icon_gear(ctx, cx, cy, s, colour=WHITE, hole=None):
    teeth = 8
    r_out, r_in = s * 0.46, s * 0.34
    points = []
    for i in range(teeth * 4):
        a = math.radians(360 * i / (teeth * 4) + 360 / (teeth * 8))
        r = r_out if (i % 4) in (0, 1) else r_in
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    polygon(ctx, points)
    fill(ctx, colour)
    circle(ctx, cx, cy, s * 0.14)
    if hole is None:
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        ctx.fill()
        ctx.restore()
    else:
        fill(ctx, hole)


def icon_gem(ctx, cx, cy, s, face=(64, 200, 255)):
    """A cut gem seen from the side: crown on top, pavilion below."""
    w, h = s, s * 0.86
    top, girdle, bottom = cy - h * 0.42, cy - h * 0.1, cy + h * 0.5
    left, right = cx - w / 2, cx + w / 2
    crown_l, crown_r = cx - w * 0.28, cx + w * 0.28
    polygon(ctx, [(crown_l, top), (crown_r, top), (right, girdle), (cx, bottom), (left, girdle)])
    fill(ctx, face)
    polygon(ctx, [(crown_l, top), (crown_r, top), (cx + w * 0.14, girdle), (cx - w * 0.14, girdle)])
    fill(ctx, shade(face, 1.45))
    polygon(ctx, [(left, girdle), (cx - w * 0.14, girdle), (cx, bottom)])
    fill(ctx, shade(face, 1.2))
    polygon(ctx, [(right, girdle), (cx + w * 0.14, girdle), (cx, bottom)])
    fill(ctx, shade(face, 0.78))
    polygon(ctx, [(crown_r, top), (right, girdle), (cx + w * 0.14, girdle)])
    fill(ctx, shade(face, 0.9))
    polygon(ctx, [(crown_l, top), (left, girdle), (cx - w * 0.14, girdle)])
    fill(ctx, shade(face, 1.3))
    polygon(ctx, [(crown_l, top), (crown_r, top), (right, girdle), (cx, bottom), (left, girdle)])
    stroke(ctx, shade(face, 0.55), max(1.0, s * 0.05))
    ellipse(ctx, cx - w * 0.12, top + h * 0.12, w * 0.08, h * 0.04)
    fill(ctx, WHITE, 0.9)


def icon_star(ctx, cx, cy, s, face=GOLD, line=(240, 160, 30)):
    rounded_star(ctx, cx, cy, s * 0.5, s * 0.25)
    fill(ctx, face, keep=True)
    stroke(ctx, line, max(1.0, s * 0.07))
    rounded_star(ctx, cx - s * 0.06, cy - s * 0.07, s * 0.22, s * 0.1)
    fill(ctx, WHITE, 0.45)


def icon_heart(ctx, cx, cy, s, face=(255, 82, 110)):
    heart(ctx, cx, cy, s)
    fill(ctx, face, keep=True)
    stroke(ctx, shade(face, 0.7), max(1.0, s * 0.06))
    ellipse(ctx, cx - s * 0.2, cy - s * 0.18, s * 0.1, s * 0.07)
    fill(ctx, WHITE, 0.7)


def icon_lock(ctx, cx, cy, s, body=(250, 196, 60), line=INK):
    ctx.new_path()
    ctx.arc(cx, cy - s * 0.1, s * 0.22, math.pi, 0)
    ctx.line_to(cx + s * 0.22, cy + s * 0.05)
    ctx.move_to(cx - s * 0.22, cy + s * 0.05)
    ctx.line_to(cx - s * 0.22, cy - s * 0.1)
    stroke(ctx, shade(GREY, 0.85), s * 0.11)
    rrect(ctx, cx - s * 0.36, cy - s * 0.02, s * 0.72, s * 0.5, s * 0.1)
    fill(ctx, body, keep=True)
    stroke(ctx, shade(body, 0.7), s * 0.05)
    circle(ctx, cx, cy + s * 0.18, s * 0.07)
    fill(ctx, line)
    rrect(ctx, cx - s * 0.03, cy + s * 0.2, s * 0.06, s * 0.14, s * 0.02)
    fill(ctx, line)


def icon_trophy(ctx, cx, cy, s, face=GOLD):
    ctx.new_path()
    ctx.arc(cx - s * 0.3, cy - s * 0.18, s * 0.14, math.pi * 0.5, math.pi * 1.5)
    stroke(ctx, shade(face, 0.8), s * 0.08)
    ctx.new_path()
    ctx.arc_negative(cx + s * 0.3, cy - s * 0.18, s * 0.14, math.pi * 0.5, -math.pi * 0.5)
    stroke(ctx, shade(face, 0.8), s * 0.08)
    ctx.new_path()
    ctx.move_to(cx - s * 0.3, cy - s * 0.38)
    ctx.line_to(cx + s * 0.3, cy - s * 0.38)
    ctx.curve_to(cx + s * 0.3, cy + s * 0.02, cx + s * 0.12, cy + s * 0.1, cx, cy + s * 0.1)
    ctx.curve_to(cx - s * 0.12, cy + s * 0.1, cx - s * 0.3, cy + s * 0.02, cx - s * 0.3, cy - s * 0.38)
    fill(ctx, face)
    rrect(ctx, cx - s * 0.06, cy + s * 0.08, s * 0.12, s * 0.18, 1)
    fill(ctx, shade(face, 0.8))
    rrect(ctx, cx - s * 0.24, cy + s * 0.24, s * 0.48, s * 0.16, s * 0.04)
    fill(ctx, shade(face, 0.7))
    rounded_star(ctx, cx, cy - s * 0.17, s * 0.12, s * 0.06)
    fill(ctx, WHITE, 0.9)


def icon_podium(ctx, cx, cy, s, colour=WHITE):
    rrect(ctx, cx - s * 0.16, cy - s * 0.26, s * 0.32, s * 0.62, s * 0.04)
    fill(ctx, colour)
    rrect(ctx, cx - s * 0.46, cy - s * 0.02, s * 0.28, s * 0.38, s * 0.04)
    fill(ctx, colour, 0.85)
    rrect(ctx, cx + s * 0.18, cy + s * 0.08, s * 0.28, s * 0.28, s * 0.04)
    fill(ctx, colour, 0.7)
    rounded_star(ctx, cx, cy - s * 0.4, s * 0.12, s * 0.06)
    fill(ctx, colour)


def icon_gamepad(ctx, cx, cy, s, colour=WHITE, hole=INK):
    rrect(ctx, cx - s * 0.46, cy - s * 0.2, s * 0.92, s * 0.44, s * 0.2)
    fill(ctx, colour)
    for dx, dy in ((-0.26, 0), (0.22, -0.05), (0.32, 0.06)):
        if dx < 0:
            rrect(ctx, cx + dx * s - s * 0.1, cy - s * 0.03, s * 0.2, s * 0.06, 1)
            fill(ctx, hole)
            rrect(ctx, cx + dx * s - s * 0.03, cy - s * 0.1, s * 0.06, s * 0.2, 1)
            fill(ctx, hole)
        else:
            circle(ctx, cx + dx * s, cy + dy * s, s * 0.05)
            fill(ctx, hole)


def icon_people(ctx, cx, cy, s, colour=WHITE):
    for dx, scale, alpha in ((-0.2, 0.8, 0.8), (0.2, 0.8, 0.8), (0, 1.0, 1.0)):
        x = cx + dx * s
        circle(ctx, x, cy - s * 0.14 * scale, s * 0.14 * scale)
        fill(ctx, colour, alpha)
        ctx.new_path()
        ctx.arc(x, cy + s * 0.3, s * 0.26 * scale, math.pi, 0)
        ctx.close_path()
        fill(ctx, colour, alpha)


def icon_bubble(ctx, cx, cy, s, colour=WHITE, dots=BLUE):
    rrect(ctx, cx - s * 0.45, cy - s * 0.34, s * 0.9, s * 0.56, s * 0.2)
    fill(ctx, colour)
    polygon(ctx, [(cx - s * 0.22, cy + s * 0.18), (cx - s * 0.3, cy + s * 0.42), (cx - s * 0.02, cy + s * 0.2)])
    fill(ctx, colour)
    for dx in (-0.2, 0, 0.2):
        circle(ctx, cx + dx * s, cy - s * 0.06, s * 0.06)
        fill(ctx, dots)


def icon_globe(ctx, cx, cy, s, colour=WHITE):
    r = s * 0.42
    circle(ctx, cx, cy, r)
    stroke(ctx, colour, s * 0.08)
    ellipse(ctx, cx, cy, r * 0.45, r)
    stroke(ctx, colour, s * 0.06)
    ctx.new_path()
    ctx.move_to(cx - r, cy)
    ctx.line_to(cx + r, cy)
    ctx.move_to(cx - r * 0.86, cy - r * 0.5)
    ctx.line_to(cx + r * 0.86, cy - r * 0.5)
    ctx.move_to(cx - r * 0.86, cy + r * 0.5)
    ctx.line_to(cx + r * 0.86, cy + r * 0.5)
    stroke(ctx, colour, s * 0.06)


def icon_speaker(ctx, cx, cy, s, colour=WHITE):
    polygon(ctx, [(cx - s * 0.42, cy - s * 0.14), (cx - s * 0.22, cy - s * 0.14), (cx + s * 0.04, cy - s * 0.38),
                  (cx + s * 0.04, cy + s * 0.38), (cx - s * 0.22, cy + s * 0.14), (cx - s * 0.42, cy + s * 0.14)])
    fill(ctx, colour)
    for r in (0.2, 0.36):
        ctx.new_path()
        ctx.arc(cx + s * 0.06, cy, s * r, -math.pi / 3.2, math.pi / 3.2)
        stroke(ctx, colour, s * 0.08)


def icon_note(ctx, cx, cy, s, colour=WHITE):
    ellipse(ctx, cx - s * 0.22, cy + s * 0.28, s * 0.14, s * 0.1)
    fill(ctx, colour)
    ellipse(ctx, cx + s * 0.24, cy + s * 0.2, s * 0.14, s * 0.1)
    fill(ctx, colour)
    ctx.new_path()
    ctx.move_to(cx - s * 0.1, cy + s * 0.28)
    ctx.line_to(cx - s * 0.1, cy - s * 0.34)
    ctx.line_to(cx + s * 0.36, cy - s * 0.42)
    ctx.line_to(cx + s * 0.36, cy + s * 0.2)
    stroke(ctx, colour, s * 0.08)
    polygon(ctx, [(cx - s * 0.1, cy - s * 0.34), (cx + s * 0.36, cy - s * 0.42), (cx + s * 0.36, cy - s * 0.28), (cx - s * 0.1, cy - s * 0.2)])
    fill(ctx, colour)


def icon_film(ctx, cx, cy, s, colour=WHITE, hole=INK):
    rrect(ctx, cx - s * 0.44, cy - s * 0.3, s * 0.88, s * 0.6, s * 0.08)
    fill(ctx, colour)
    for i in range(5):
        x = cx - s * 0.34 + i * s * 0.17
        rrect(ctx, x - s * 0.04, cy - s * 0.26, s * 0.08, s * 0.08, 1)
        fill(ctx, hole)
        rrect(ctx, x - s * 0.04, cy + s * 0.18, s * 0.08, s * 0.08, 1)
        fill(ctx, hole)
    polygon(ctx, [(cx - s * 0.08, cy - s * 0.12), (cx + s * 0.14, cy), (cx - s * 0.08, cy + s * 0.12)])
    fill(ctx, hole)


def icon_envelope(ctx, cx, cy, s, colour=WHITE, line=RED):
    rrect(ctx, cx - s * 0.44, cy - s * 0.3, s * 0.88, s * 0.6, s * 0.08)
    fill(ctx, colour)
    ctx.new_path()
    ctx.move_to(cx - s * 0.4, cy - s * 0.24)
    ctx.line_to(cx, cy + s * 0.06)
    ctx.line_to(cx + s * 0.4, cy - s * 0.24)
    stroke(ctx, line, s * 0.07)


def icon_magnifier(ctx, cx, cy, s, colour=WHITE):
    circle(ctx, cx - s * 0.08, cy - s * 0.08, s * 0.26)
    stroke(ctx, colour, s * 0.1)
    ctx.new_path()
    ctx.move_to(cx + s * 0.12, cy + s * 0.12)
    ctx.line_to(cx + s * 0.38, cy + s * 0.38)
    stroke(ctx, colour, s * 0.14)


def icon_snowflake(ctx, cx, cy, s, colour=WHITE, width=None):
    width = width or s * 0.09
    ctx.new_path()
    for i in range(6):
        a = math.radians(90 + 60 * i)
        ex, ey = cx + s * 0.46 * math.cos(a), cy + s * 0.46 * math.sin(a)
        ctx.move_to(cx, cy)
        ctx.line_to(ex, ey)
        for side in (-1, 1):
            bx, by = cx + s * 0.28 * math.cos(a), cy + s * 0.28 * math.sin(a)
            b = a + side * math.radians(40)
            ctx.move_to(bx, by)
            ctx.line_to(bx + s * 0.14 * math.cos(b), by + s * 0.14 * math.sin(b))
    stroke(ctx, colour, width)


def icon_skip(ctx, cx, cy, s, colour=WHITE):
    """Two chevrons pointing up: jump ahead to a new round."""
    for dy in (-0.16, 0.14):
        ctx.new_path()
        ctx.move_to(cx - s * 0.32, cy + dy * s + s * 0.16)
        ctx.line_to(cx, cy + dy * s - s * 0.14)
        ctx.line_to(cx + s * 0.32, cy + dy * s + s * 0.16)
        stroke(ctx, colour, s * 0.14)


def icon_hand(ctx, cx, cy, s, skin=(255, 214, 170), line=INK, sleeve=BLUE):
    """A pointing hand, index finger up, about s wide and 1.2 s tall."""
    u = s / 10
    ctx.save()
    ctx.translate(cx - 5 * u, cy - 6 * u)
    # sleeve
    rrect(ctx, 1.6 * u, 10.2 * u, 6.6 * u, 2.0 * u, 0.6 * u)
    fill(ctx, sleeve, keep=True)
    stroke(ctx, line, 0.45 * u)
    # palm and folded fingers
    ctx.new_path()
    ctx.move_to(3.2 * u, 4.6 * u)
    ctx.line_to(3.2 * u, 1.2 * u)
    ctx.curve_to(3.2 * u, 0.0, 5.0 * u, 0.0, 5.0 * u, 1.2 * u)
    ctx.line_to(5.0 * u, 4.4 * u)
    ctx.curve_to(5.4 * u, 3.8 * u, 6.6 * u, 3.9 * u, 6.7 * u, 4.8 * u)
    ctx.curve_to(7.1 * u, 4.3 * u, 8.3 * u, 4.5 * u, 8.3 * u, 5.4 * u)
    ctx.curve_to(8.7 * u, 5.0 * u, 9.6 * u, 5.3 * u, 9.5 * u, 6.3 * u)
    ctx.line_to(9.3 * u, 8.4 * u)
    ctx.curve_to(9.1 * u, 9.6 * u, 8.2 * u, 10.3 * u, 7.4 * u, 10.3 * u)
    ctx.line_to(3.0 * u, 10.3 * u)
    ctx.curve_to(2.0 * u, 9.4 * u, 0.6 * u, 7.6 * u, 0.5 * u, 6.6 * u)
    ctx.curve_to(0.4 * u, 5.8 * u, 1.4 * u, 5.4 * u, 2.0 * u, 6.0 * u)
    ctx.line_to(3.2 * u, 7.0 * u)
    ctx.close_path()
    fill(ctx, skin, keep=True)
    stroke(ctx, line, 0.45 * u)
    ctx.new_path()
    for x0, y0, y1 in ((5.0, 4.4, 5.6), (6.7, 4.8, 5.9), (8.3, 5.4, 6.3)):
        ctx.move_to(x0 * u, y0 * u)
        ctx.line_to(x0 * u, y1 * u)
    stroke(ctx, line, 0.35 * u)
    ellipse(ctx, 4.1 * u, 1.3 * u, 0.5 * u, 0.35 * u)
    fill(ctx, WHITE, 0.6)
    ctx.restore()


# ---------------------------------------------------------------------------
# Frames that level files stretch: flat fills and vertical gradients


def add_solid(name, sheet, colour, alpha=1.0):
    """A 5 x 5 point flat colour; level files scale it into any rectangle."""
    def draw(ctx, w, h):
        ctx.rectangle(0, 0, w, h)
        fill(ctx, colour, alpha)
    add_frame(name, sheet, (5, 5), draw)


def add_vgradient(name, sheet, stops, height=150):
    """A narrow vertical gradient (top to bottom) to be stretched sideways."""
    def draw(ctx, w, h):
        ctx.rectangle(0, 0, w, h)
        linear(ctx, 0, 0, 0, h, stops)
        ctx.fill()
    add_frame(name, sheet, (5, height), draw)
