"""The character's pictures: body parts drawn white to be tinted per skin,
faces, hats and accessories in their own colours.

Each entry: name -> (width, height, draw function). Sizes are skeleton units.
"""

import math

from drawing import (INK, LINE, ellipse, fill, fill_stroke, polygon, rgb, rounded_rect, shine, star_path,
                     stroke, tinted)

BLACK = rgb("2b2733")
WHITE = (1, 1, 1)
PINK = rgb("ff8fb1")
RED = rgb("d9254d")
GOLD = rgb("fee170")
DEEP_GOLD = rgb("e0a526")
BLUE = rgb("48b0ff")
TEAL = rgb("3ebca2")
MOUTH = rgb("8c1d3a")
TONGUE = rgb("ff7a8a")

PARTS = {}


def part(name, width, height):
    def register(draw):
        PARTS[name] = (width, height, draw)
        return draw
    return register


# --- body (tinted) ---------------------------------------------------------

@part("head", 134, 126)
def head(ctx):
    tinted(ctx, lambda c: ellipse(c, 0, 0, 64, 60), lambda c: ellipse(c, 14, -16, 62, 50))


def torso_shape(ctx, top=34, bottom=46, height=84, flare=0):
    h = height / 2.0
    ctx.move_to(-top, h - 16)
    ctx.curve_to(-top, h + 2, top, h + 2, top, h - 16)
    ctx.curve_to(bottom - 2, 0, bottom + flare, -h + 20, bottom + flare, -h + 10)
    ctx.curve_to(bottom + flare, -h - 2, -bottom - flare, -h - 2, -bottom - flare, -h + 10)
    ctx.curve_to(-bottom - flare, -h + 20, -bottom + 2, 0, -top, h - 16)
    ctx.close_path()


def shade_right(ctx):
    ctx.rectangle(18, -60, 60, 120)


@part("torso", 100, 90)
def torso(ctx):
    tinted(ctx, torso_shape, shade_right)


@part("torso_stripes", 100, 90)
def torso_stripes(ctx):
    def stripes(c):
        for y in (-30, -8, 14):
            c.rectangle(-60, y, 120, 10)
    tinted(ctx, torso_shape, stripes)


@part("torso_buttons", 100, 90)
def torso_buttons(ctx):
    tinted(ctx, torso_shape, lambda c: c.rectangle(-3, -60, 6, 120))
    for y in (18, 0, -18):
        ellipse(ctx, 9, y, 4.5, 4.5)
        fill_stroke(ctx, (0.75, 0.75, 0.75), (0.3, 0.3, 0.3), 2)


@part("torso_star", 100, 90)
def torso_star(ctx):
    tinted(ctx, torso_shape, shade_right)
    star_path(ctx, 0, 2, 20, 9)
    fill_stroke(ctx, (0.78, 0.78, 0.78), (0.3, 0.3, 0.3), 2.5)


@part("torso_dress", 124, 96)
def torso_dress(ctx):
    tinted(ctx, lambda c: torso_shape(c, 30, 42, 90, 14), lambda c: c.rectangle(-70, -48, 140, 14))


@part("arm", 26, 62)
def arm(ctx):
    tinted(ctx, lambda c: rounded_rect(c, -11, -29, 22, 58, 11), lambda c: c.rectangle(3, -40, 20, 80))


@part("hand", 30, 30)
def hand(ctx):
    tinted(ctx, lambda c: ellipse(c, 0, 0, 13, 13), lambda c: ellipse(c, 5, -5, 12, 10))


@part("leg", 30, 48)
def leg(ctx):
    tinted(ctx, lambda c: rounded_rect(c, -13, -22, 26, 44, 12), lambda c: c.rectangle(4, -30, 20, 60))


@part("foot", 46, 26)
def foot(ctx):
    def shoe(c):
        c.move_to(-20, -9)
        c.curve_to(-22, 8, -8, 11, 2, 10)
        c.curve_to(16, 9, 22, 2, 21, -9)
        c.close_path()
    tinted(ctx, shoe, lambda c: c.rectangle(-30, -12, 60, 6))


# --- shared pieces ---------------------------------------------------------

@part("shadow", 140, 26)
def shadow(ctx):
    ellipse(ctx, 0, 0, 66, 11)
    fill(ctx, (0, 0, 0), 0.22)


@part("cheeks", 110, 20)
def cheeks(ctx):
    for x in (-40, 40):
        ellipse(ctx, x, 0, 12, 7)
        fill(ctx, PINK, 0.7)


# --- eyes: both eyes in one picture ----------------------------------------

EYE_X = 24


def dot_eye(ctx, x, y=0, rx=7.5, ry=10.5):
    ellipse(ctx, x, y, rx, ry)
    fill(ctx, BLACK)
    ellipse(ctx, x + 2.5, y + 4, 2.8, 3.2)
    fill(ctx, WHITE)


@part("eyes_dot", 90, 40)
def eyes_dot(ctx):
    for x in (-EYE_X, EYE_X):
        dot_eye(ctx, x)


@part("eyes_big", 90, 44)
def eyes_big(ctx):
    for x in (-EYE_X, EYE_X):
        ellipse(ctx, x, 0, 14, 17)
        fill_stroke(ctx, WHITE, INK, 2.5)
        ellipse(ctx, x + 2, -2, 9, 10)
        fill(ctx, rgb("5a3d2b"))
        ellipse(ctx, x + 2, -2, 5, 5.5)
        fill(ctx, BLACK)
        ellipse(ctx, x + 5, 3, 3, 3.4)
        fill(ctx, WHITE)


@part("eyes_lash", 96, 44)
def eyes_lash(ctx):
    for side in (-1, 1):
        x = side * EYE_X
        dot_eye(ctx, x)
        for i in range(3):
            a = math.radians(60 + i * 25) if side > 0 else math.radians(120 - i * 25)
            ctx.move_to(x + 6 * math.cos(a), 8 + 6 * math.sin(a))
            ctx.line_to(x + 15 * math.cos(a), 8 + 14 * math.sin(a))
            stroke(ctx, BLACK, 2.5)


def arc_eye(ctx, x, up=True, width=3.5):
    if up:
        ctx.arc(x, -5, 10, math.radians(20), math.radians(160))
    else:
        ctx.arc_negative(x, 6, 10, math.radians(-20), math.radians(-160))
    stroke(ctx, BLACK, width)


@part("eyes_happy", 90, 34)
def eyes_happy(ctx):
    for x in (-EYE_X, EYE_X):
        arc_eye(ctx, x, True, 4.5)


@part("eyes_closed", 90, 34)
def eyes_closed(ctx):
    for x in (-EYE_X, EYE_X):
        arc_eye(ctx, x, False, 4)


@part("eyes_sleepy", 90, 34)
def eyes_sleepy(ctx):
    for x in (-EYE_X, EYE_X):
        ctx.move_to(x - 9, 2)
        ctx.arc_negative(x, 2, 9, math.pi, 0)
        ctx.close_path()
        fill(ctx, BLACK)
        ctx.move_to(x - 12, 3)
        ctx.line_to(x + 12, 3)
        stroke(ctx, BLACK, 3.5)


@part("eyes_wink", 90, 40)
def eyes_wink(ctx):
    dot_eye(ctx, -EYE_X)
    ctx.move_to(EYE_X - 9, 7)
    ctx.line_to(EYE_X + 7, 0)
    ctx.line_to(EYE_X - 9, -7)
    stroke(ctx, BLACK, 4)


@part("eyes_star", 96, 44)
def eyes_star(ctx):
    for x in (-EYE_X, EYE_X):
        star_path(ctx, x, 0, 15, 7)
        fill_stroke(ctx, GOLD, DEEP_GOLD, 2.5)
        ellipse(ctx, x + 3, 4, 2.5, 2.5)
        fill(ctx, WHITE)


@part("eyes_robot", 96, 40)
def eyes_robot(ctx):
    for x in (-EYE_X, EYE_X):
        rounded_rect(ctx, x - 12, -10, 24, 20, 5)
        fill_stroke(ctx, rgb("203040"), INK, 2.5)
        rounded_rect(ctx, x - 8, -4, 16, 8, 3)
        fill(ctx, rgb("6ff0ff"))


@part("eyes_sad", 96, 44)
def eyes_sad(ctx):
    for side in (-1, 1):
        x = side * EYE_X
        dot_eye(ctx, x, -3, 7, 9)
        # Brows up towards the middle.
        ctx.move_to(x - side * 12, 10)
        ctx.line_to(x + side * 8, 17)
        stroke(ctx, BLACK, 3.5)


# --- mouths ----------------------------------------------------------------

@part("mouth_smile", 48, 26)
def mouth_smile(ctx):
    ctx.arc_negative(0, 8, 14, math.radians(-25), math.radians(-155))
    stroke(ctx, BLACK, 4)


def open_mouth(ctx, w, h):
    ctx.move_to(-w, h * 0.35)
    ctx.curve_to(-w, -h, w, -h, w, h * 0.35)
    ctx.close_path()


def open_mouth_showing(ctx, w, h, inside):
    """An open mouth, outlined, with `inside(ctx)` (a tongue, teeth) drawn clipped to it."""
    open_mouth(ctx, w, h)
    fill_stroke(ctx, MOUTH, BLACK, 3)
    ctx.save()
    open_mouth(ctx, w, h)
    ctx.clip()
    inside(ctx)
    ctx.restore()


def tongue(ctx):
    ellipse(ctx, 0, -10, 10, 6)
    fill(ctx, TONGUE)


def upper_teeth(ctx):
    ctx.rectangle(-20, 0, 40, 8)
    fill(ctx, WHITE)


@part("mouth_grin", 50, 34)
def mouth_grin(ctx):
    open_mouth_showing(ctx, 17, 20, tongue)


@part("mouth_teeth", 54, 34)
def mouth_teeth(ctx):
    open_mouth_showing(ctx, 19, 20, upper_teeth)


@part("mouth_cat", 44, 22)
def mouth_cat(ctx):
    ctx.arc_negative(-7, 3, 7, 0, math.pi)
    ctx.move_to(14, 3)
    ctx.arc_negative(7, 3, 7, 0, math.pi)
    stroke(ctx, BLACK, 3.5)


@part("mouth_o", 30, 30)
def mouth_o(ctx):
    ellipse(ctx, 0, 0, 7, 9)
    fill_stroke(ctx, MOUTH, BLACK, 3)


@part("mouth_tongue", 50, 36)
def mouth_tongue(ctx):
    ctx.arc_negative(0, 12, 15, math.radians(-20), math.radians(-160))
    stroke(ctx, BLACK, 4)
    ctx.move_to(-1, -2)
    ctx.curve_to(-2, -16, 12, -16, 11, -3)
    fill_stroke(ctx, TONGUE, BLACK, 2.5)


@part("mouth_sad", 46, 24)
def mouth_sad(ctx):
    ctx.arc(0, -10, 13, math.radians(35), math.radians(145))
    stroke(ctx, BLACK, 4)


@part("mouth_open", 52, 38)
def mouth_open(ctx):
    ellipse(ctx, 0, 0, 16, 14)
    fill_stroke(ctx, MOUTH, BLACK, 3)
    ellipse(ctx, 0, -7, 9, 5)
    fill(ctx, TONGUE)


@part("mouth_flat", 44, 20)
def mouth_flat(ctx):
    ctx.move_to(-12, 0)
    ctx.curve_to(-6, 4, 6, -4, 12, 0)
    stroke(ctx, BLACK, 4)


# --- hats: drawn with the head's top at y = 0 --------------------------------

@part("hat_cap", 128, 62)
def hat_cap(ctx):
    tinted(ctx, lambda c: (c.move_to(-54, -22), c.curve_to(-54, 40, 54, 40, 54, -22), c.close_path()),
           lambda c: c.rectangle(-60, -22, 120, 10))
    # Brim to the right.
    tinted(ctx, lambda c: ellipse(c, 36, -22, 26, 7))
    ellipse(ctx, 0, 21, 6, 4)
    fill(ctx, (0.3, 0.3, 0.3))


@part("hat_beanie", 126, 80)
def hat_beanie(ctx):
    tinted(ctx, lambda c: (c.move_to(-56, -22), c.curve_to(-56, 46, 56, 46, 56, -22), c.close_path()),
           lambda c: [c.rectangle(x, -30, 6, 80) for x in (-36, -12, 12, 36)])
    tinted(ctx, lambda c: rounded_rect(c, -60, -34, 120, 18, 8))
    ellipse(ctx, 0, 28, 11, 11)
    fill_stroke(ctx, WHITE, INK, 3)


@part("hat_top", 104, 96)
def hat_top(ctx):
    rounded_rect(ctx, -32, -26, 64, 72, 6)
    fill_stroke(ctx, BLACK, INK)
    ctx.rectangle(-32, -16, 64, 12)
    fill(ctx, RED)
    ellipse(ctx, 0, -30, 48, 9)
    fill_stroke(ctx, BLACK, INK)
    shine(ctx, -18, 18, 5, 18, 0.25)


@part("hat_crown", 100, 70)
def hat_crown(ctx):
    polygon(ctx, [(-40, -28), (-44, 26), (-22, 4), (0, 32), (22, 4), (44, 26), (40, -28)])
    fill_stroke(ctx, GOLD, DEEP_GOLD, 3.5)
    for x, c in ((-22, RED), (0, BLUE), (22, TEAL)):
        ellipse(ctx, x, -12, 6, 6)
        fill_stroke(ctx, c, INK, 2)
    for x, y in ((-44, 26), (0, 32), (44, 26)):
        ellipse(ctx, x, y, 5, 5)
        fill_stroke(ctx, WHITE, DEEP_GOLD, 2)


@part("hat_party", 80, 100)
def hat_party(ctx):
    def cone(c):
        polygon(c, [(-32, -40), (0, 38), (32, -40)])
    cone(ctx)
    fill(ctx, BLUE)
    ctx.save()
    cone(ctx)
    ctx.clip()
    for i, y in enumerate((-34, -14, 6)):
        ctx.rectangle(-40, y, 80, 9)
        fill(ctx, (GOLD, RED, GOLD)[i])
    ctx.restore()
    cone(ctx)
    stroke(ctx, INK, LINE)
    ellipse(ctx, 0, 40, 9, 9)
    fill_stroke(ctx, RED, INK, 3)


@part("hat_cowboy", 160, 70)
def hat_cowboy(ctx):
    brown, dark = rgb("b7773a"), rgb("6e4421")
    ctx.move_to(-74, -6)
    ctx.curve_to(-60, -30, 60, -30, 74, -6)
    ctx.curve_to(60, -18, -60, -18, -74, -6)
    fill_stroke(ctx, brown, dark)
    ctx.move_to(-36, -14)
    ctx.curve_to(-40, 40, -10, 24, 0, 30)
    ctx.curve_to(10, 24, 40, 40, 36, -14)
    ctx.close_path()
    fill_stroke(ctx, brown, dark)
    ctx.rectangle(-37, -14, 74, 9)
    fill(ctx, dark)


@part("hat_wizard", 130, 130)
def hat_wizard(ctx):
    purple, dark = rgb("7b4bd6"), rgb("3f2380")
    ctx.move_to(-36, -44)
    ctx.curve_to(-20, 10, 10, 40, 38, 58)
    ctx.curve_to(20, 20, 30, -20, 36, -44)
    ctx.close_path()
    fill_stroke(ctx, purple, dark)
    ellipse(ctx, 0, -46, 60, 12)
    fill_stroke(ctx, purple, dark)
    for x, y, r in ((-6, -18, 8), (12, 10, 6), (-2, 30, 4)):
        star_path(ctx, x, y, r, r * 0.45)
        fill(ctx, GOLD)


@part("hat_chef", 110, 100)
def hat_chef(ctx):
    light = rgb("e8e8f0")
    for x, y, r in ((-28, 16, 24), (28, 16, 24), (0, 26, 28)):
        ellipse(ctx, x, y, r, r)
        fill_stroke(ctx, WHITE, INK)
    rounded_rect(ctx, -36, -44, 72, 50, 6)
    fill_stroke(ctx, WHITE, INK)
    for x, y, r in ((-28, 16, 21.5), (28, 16, 21.5), (0, 26, 25.5)):
        ellipse(ctx, x, y, r, r)
        fill(ctx, WHITE)
    ctx.move_to(-36, -30)
    ctx.line_to(36, -30)
    stroke(ctx, light, 4)


@part("hat_bow", 100, 56)
def hat_bow(ctx):
    for side in (-1, 1):
        ctx.move_to(0, 0)
        ctx.curve_to(side * 20, 36, side * 50, 30, side * 44, 0)
        ctx.curve_to(side * 50, -30, side * 20, -36, 0, 0)
        fill_stroke(ctx, PINK, rgb("c0406a"))
    ellipse(ctx, 0, 0, 11, 12)
    fill_stroke(ctx, rgb("ff5c8d"), rgb("c0406a"))


@part("hat_flower", 70, 70)
def hat_flower(ctx):
    for i in range(6):
        a = i * math.pi / 3
        ellipse(ctx, 16 * math.cos(a), 16 * math.sin(a), 12, 12)
        fill_stroke(ctx, rgb("ffffff"), rgb("e07aa0"), 2.5)
    ellipse(ctx, 0, 0, 11, 11)
    fill_stroke(ctx, GOLD, DEEP_GOLD, 2.5)


@part("hat_headphones", 160, 120)
def hat_headphones(ctx):
    ctx.arc(0, -20, 66, math.radians(5), math.radians(175))
    stroke(ctx, INK, 16)
    ctx.arc(0, -20, 66, math.radians(5), math.radians(175))
    stroke(ctx, rgb("4a4a5a"), 10)
    for x in (-66, 66):
        rounded_rect(ctx, x - 14, -52, 28, 44, 12)
        fill_stroke(ctx, RED, INK)
        shine(ctx, x - 4, -24, 4, 8, 0.4)


@part("hat_propeller", 130, 86)
def hat_propeller(ctx):
    colours = (RED, GOLD, BLUE, TEAL)
    for i in range(4):
        ctx.move_to(0, -22)
        ctx.arc(0, -22, 54, math.radians(i * 45), math.radians((i + 1) * 45))
        ctx.close_path()
        fill_stroke(ctx, colours[i], INK, 2.5)
    ctx.move_to(0, 32)
    ctx.line_to(0, 42)
    stroke(ctx, INK, 4)
    for side in (-1, 1):
        ellipse(ctx, side * 20, 42, 20, 5)
        fill_stroke(ctx, RED if side < 0 else BLUE, INK, 2)


@part("hat_viking", 160, 90)
def hat_viking(ctx):
    for side in (-1, 1):
        ctx.move_to(side * 40, -6)
        ctx.curve_to(side * 70, 0, side * 76, 24, side * 66, 44)
        ctx.curve_to(side * 62, 24, side * 52, 16, side * 38, 14)
        ctx.close_path()
        fill_stroke(ctx, rgb("fff3d6"), rgb("a08a60"), 3)
    ctx.move_to(-54, -26)
    ctx.curve_to(-54, 40, 54, 40, 54, -26)
    ctx.close_path()
    fill_stroke(ctx, rgb("a9b4c2"), rgb("56606e"))
    ctx.rectangle(-55, -28, 110, 12)
    fill_stroke(ctx, rgb("c9a24a"), rgb("7a5a1e"), 2.5)
    shine(ctx, -20, 10, 8, 10, 0.45)


@part("hat_cat", 130, 50)
def hat_cat(ctx):
    for side in (-1, 1):
        polygon(ctx, [(side * 20, -18), (side * 46, 22), (side * 56, -18)])
        fill_stroke(ctx, rgb("ffa04d"), rgb("a85a1a"))
        polygon(ctx, [(side * 28, -14), (side * 45, 12), (side * 50, -14)])
        fill(ctx, PINK)


@part("hat_bunny", 100, 110)
def hat_bunny(ctx):
    for side in (-1, 1):
        ellipse(ctx, side * 20, 4, 14, 44)
        fill_stroke(ctx, WHITE, INK)
        ellipse(ctx, side * 20, 6, 7, 32)
        fill(ctx, PINK)


@part("hat_halo", 110, 40)
def hat_halo(ctx):
    ellipse(ctx, 0, 0, 42, 11)
    stroke(ctx, DEEP_GOLD, 11)
    ellipse(ctx, 0, 0, 42, 11)
    stroke(ctx, GOLD, 6)


@part("hat_antenna", 100, 70)
def hat_antenna(ctx):
    for side in (-1, 1):
        ctx.move_to(side * 12, -30)
        ctx.curve_to(side * 14, 0, side * 30, 10, side * 32, 18)
        stroke(ctx, INK, 4)
        ellipse(ctx, side * 32, 20, 10, 10)
        fill_stroke(ctx, rgb("ff5c8d") if side < 0 else rgb("6ff0ff"), INK, 3)


@part("hat_bandana", 140, 66)
def hat_bandana(ctx):
    ctx.move_to(-58, -20)
    ctx.curve_to(-58, 40, 58, 40, 58, -20)
    ctx.close_path()
    fill_stroke(ctx, RED, rgb("7a1028"))
    for x, y in ((-30, 6), (0, 18), (26, 2), (-8, -8), (38, -12)):
        ellipse(ctx, x, y, 5, 5)
        fill(ctx, WHITE)
    for a in (-30, 10):
        ctx.save()
        ctx.translate(56, -18)
        ctx.rotate(math.radians(a))
        ellipse(ctx, 8, 0, 12, 6)
        fill_stroke(ctx, RED, rgb("7a1028"), 2.5)
        ctx.restore()


@part("hat_santa", 130, 100)
def hat_santa(ctx):
    ctx.move_to(-50, -24)
    ctx.curve_to(-40, 40, 20, 46, 48, 20)
    ctx.curve_to(40, 0, 48, -10, 50, -24)
    ctx.close_path()
    fill_stroke(ctx, RED, rgb("7a1028"))
    rounded_rect(ctx, -58, -40, 116, 22, 11)
    fill_stroke(ctx, WHITE, INK)
    ellipse(ctx, 50, 18, 12, 12)
    fill_stroke(ctx, WHITE, INK)


@part("hat_grad", 140, 70)
def hat_grad(ctx):
    ctx.move_to(-40, -26)
    ctx.curve_to(-40, 4, 40, 4, 40, -26)
    ctx.close_path()
    fill_stroke(ctx, BLACK, INK)
    polygon(ctx, [(-64, 8), (0, 28), (64, 8), (0, -10)])
    fill_stroke(ctx, BLACK, INK)
    ctx.move_to(0, 9)
    ctx.line_to(44, 2)
    ctx.line_to(46, -22)
    stroke(ctx, GOLD, 3)
    ellipse(ctx, 46, -25, 4, 6)
    fill(ctx, GOLD)


@part("hat_tuft", 80, 44)
def hat_tuft(ctx):
    def tuft(c):
        c.move_to(-30, -14)
        c.curve_to(-26, 12, -8, 6, -4, 18)
        c.curve_to(0, 8, 10, 20, 14, 12)
        c.curve_to(22, 8, 28, 2, 30, -14)
        c.curve_to(10, -6, -10, -6, -30, -14)
    tinted(ctx, tuft)


# --- neck, face and back accessories ---------------------------------------

@part("neck_bowtie", 60, 32)
def neck_bowtie(ctx):
    for side in (-1, 1):
        polygon(ctx, [(0, 0), (side * 24, 13), (side * 24, -13)])
        fill_stroke(ctx, RED, rgb("7a1028"), 3)
    ellipse(ctx, 0, 0, 6, 7)
    fill_stroke(ctx, RED, rgb("7a1028"), 3)


@part("neck_tie", 30, 70)
def neck_tie(ctx):
    polygon(ctx, [(-6, 28), (6, 28), (9, 20), (11, -20), (0, -31), (-11, -20), (-9, 20)])
    fill_stroke(ctx, BLUE, rgb("1f5f99"), 3)
    ctx.move_to(-9, 18)
    ctx.line_to(9, 18)
    stroke(ctx, rgb("1f5f99"), 3)


@part("neck_scarf", 90, 56)
def neck_scarf(ctx):
    rounded_rect(ctx, -40, -2, 80, 22, 11)
    fill_stroke(ctx, RED, rgb("7a1028"))
    rounded_rect(ctx, 12, -26, 18, 36, 6)
    fill_stroke(ctx, RED, rgb("7a1028"))
    for y in (-18, -8):
        ctx.move_to(13, y)
        ctx.line_to(29, y)
        stroke(ctx, WHITE, 3)


@part("neck_necklace", 76, 46)
def neck_necklace(ctx):
    for i in range(9):
        a = math.radians(200 + i * 17.5)
        ellipse(ctx, 30 * math.cos(a), 14 + 30 * math.sin(a), 4.5, 4.5)
        fill_stroke(ctx, WHITE, rgb("a0a0b8"), 1.5)


@part("neck_medal", 56, 66)
def neck_medal(ctx):
    polygon(ctx, [(-20, 30), (-6, 30), (4, 0), (-8, 0)])
    fill_stroke(ctx, BLUE, INK, 2.5)
    polygon(ctx, [(20, 30), (6, 30), (-4, 0), (8, 0)])
    fill_stroke(ctx, RED, INK, 2.5)
    ellipse(ctx, 0, -10, 15, 15)
    fill_stroke(ctx, GOLD, DEEP_GOLD, 3)
    star_path(ctx, 0, -10, 8, 3.5)
    fill(ctx, DEEP_GOLD)


@part("face_glasses", 100, 40)
def face_glasses(ctx):
    for x in (-24, 24):
        ellipse(ctx, x, 0, 15, 15)
        ctx.set_source_rgba(0.8, 0.92, 1, 0.35)
        ctx.fill_preserve()
        stroke(ctx, BLACK, 4)
    ctx.move_to(-9, 2)
    ctx.curve_to(-4, 7, 4, 7, 9, 2)
    stroke(ctx, BLACK, 4)


@part("face_sunglasses", 104, 36)
def face_sunglasses(ctx):
    for side in (-1, 1):
        ctx.move_to(side * 6, 10)
        ctx.line_to(side * 42, 10)
        ctx.curve_to(side * 42, -14, side * 8, -14, side * 6, 10)
        fill_stroke(ctx, BLACK, BLACK, 3)
        shine(ctx, side * 20, 2, 6, 3, 0.5)
    ctx.move_to(-6, 10)
    ctx.line_to(6, 10)
    stroke(ctx, BLACK, 4)


@part("face_mustache", 70, 24)
def face_mustache(ctx):
    for side in (-1, 1):
        ctx.move_to(0, 4)
        ctx.curve_to(side * 10, 10, side * 24, 8, side * 30, -2)
        ctx.curve_to(side * 22, -4, side * 10, -4, 0, 0)
        fill_stroke(ctx, rgb("5a3a22"), rgb("3a2010"), 2.5)


@part("face_monocle", 100, 60)
def face_monocle(ctx):
    ellipse(ctx, 24, 10, 15, 15)
    ctx.set_source_rgba(0.8, 0.92, 1, 0.35)
    ctx.fill_preserve()
    stroke(ctx, GOLD, 3.5)
    ctx.move_to(36, 0)
    ctx.curve_to(44, -12, 38, -20, 30, -26)
    stroke(ctx, GOLD, 2)


@part("face_eyepatch", 100, 50)
def face_eyepatch(ctx):
    ctx.move_to(-46, 18)
    ctx.line_to(46, -4)
    stroke(ctx, BLACK, 3)
    ellipse(ctx, 24, 2, 15, 13)
    fill_stroke(ctx, BLACK, BLACK, 2)


@part("face_mask", 110, 38)
def face_mask(ctx):
    def mask(c):
        c.move_to(-48, 6)
        c.curve_to(-40, 18, -10, 14, 0, 8)
        c.curve_to(10, 14, 40, 18, 48, 6)
        c.curve_to(46, -14, 10, -16, 0, -6)
        c.curve_to(-10, -16, -46, -14, -48, 6)
        c.close_path()
    mask(ctx)
    fill_stroke(ctx, RED, rgb("7a1028"))
    for x in (-24, 24):
        ellipse(ctx, x, 1, 10, 8)
        fill(ctx, WHITE)
        dot_eye(ctx, x, 1, 5, 6.5)


@part("back_cape", 130, 120)
def back_cape(ctx):
    ctx.move_to(-34, 56)
    ctx.curve_to(-50, 10, -62, -30, -60, -56)
    ctx.curve_to(-20, -46, 20, -46, 60, -56)
    ctx.curve_to(62, -30, 50, 10, 34, 56)
    ctx.close_path()
    fill_stroke(ctx, RED, rgb("7a1028"))


@part("back_wings", 190, 100)
def back_wings(ctx):
    for side in (-1, 1):
        ctx.move_to(side * 20, 20)
        ctx.curve_to(side * 60, 56, side * 96, 40, side * 92, 10)
        ctx.curve_to(side * 84, 0, side * 88, -14, side * 76, -20)
        ctx.curve_to(side * 64, -28, side * 60, -40, side * 44, -34)
        ctx.curve_to(side * 30, -30, side * 24, -10, side * 20, 20)
        fill_stroke(ctx, WHITE, rgb("a0b0d0"))
        for i in range(3):
            ctx.move_to(side * (40 + i * 14), 20 - i * 8)
            ctx.line_to(side * (54 + i * 14), -4 - i * 8)
            stroke(ctx, rgb("c8d4ea"), 2.5)
