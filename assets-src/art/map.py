"""SpriteSheet2 (worlds 1 and 2) and SpriteSheet6 (worlds 3 and 4): the world
map's level buttons, the path between them and the scenery of each world."""

import math

from artkit import (GOLD, GREY, INK, ORANGE, PURPLE, TEAL, WHITE, YELLOW, add_frame, add_solid, add_vgradient,
                    circle, ellipse, fill, frame, icon_lock, icon_star, linear, polygon, rounded_star, rrect, shade,
                    sparkle, stroke)

# Level button pictures: (file's own picture or frame name, state, world).
BUTTONS = {
    1: {"done": "map-level-w1.png", "current": "map-50.png", "locked": "map-51.png"},
    2: {"done": "map-52.png", "current": "map-53.png", "locked": "map-54.png"},
    3: {"done": "World-3-Map13", "current": "World-3-Map17", "locked": "World-3-Map8"},
    4: {"done": "World4-2", "current": "World4-3", "locked": "World4-4"},
}
DONE_COLOUR = {1: TEAL, 2: (76, 170, 64), 3: (224, 110, 70), 4: PURPLE}
CURRENT_COLOUR = {1: (255, 128, 40), 2: (255, 120, 60), 3: (236, 80, 110), 4: (255, 96, 160)}
SHEET = {1: 2, 2: 2, 3: 6, 4: 6}
BUTTON_SIZE = (64, 62)


def level_button(name, sheet, state, world):
    @frame(name, sheet, BUTTON_SIZE)
    def draw(ctx, w, h):
        cx, r = w / 2, 27
        face_y = 27
        if state == "current":
            circle(ctx, cx, face_y + 2, r + 3.5)
            fill(ctx, GOLD)
        colour = {"done": DONE_COLOUR[world], "current": CURRENT_COLOUR[world], "locked": (178, 186, 198)}[state]
        ellipse(ctx, cx, h - 6, r * 0.9, 5)
        fill(ctx, INK, 0.22)
        circle(ctx, cx, face_y + 6, r)
        fill(ctx, shade(colour, 0.7))
        circle(ctx, cx, face_y, r)
        fill(ctx, colour)
        circle(ctx, cx, face_y, r - 4)
        stroke(ctx, WHITE, 2.5, 0.55)
        ellipse(ctx, cx - 8, face_y - 14, 9, 4.5)
        fill(ctx, WHITE, 0.35)
        if state == "locked":
            icon_lock(ctx, cx, face_y + 1, 30, body=(236, 240, 246), line=(120, 128, 142))
    return draw


for world, names in BUTTONS.items():
    for state, name in names.items():
        level_button(name, SHEET[world], state, world)


def dot(name, sheet, colour):
    @frame(name, sheet, (12, 12))
    def draw(ctx, w, h):
        ellipse(ctx, 6, 7.5, 5, 3.8)
        fill(ctx, shade(colour, 0.7))
        ellipse(ctx, 6, 6, 5, 3.8)
        fill(ctx, colour)


# grounds of the four worlds and the bands where one turns into the next
GROUND = {1: (170, 224, 132), 2: (118, 196, 98), 3: (246, 212, 148), 4: (52, 58, 120)}
# the pale road under the level buttons, where the grey "unlock" title must read
PAD = {1: (226, 246, 210), 2: (214, 240, 196), 3: (255, 240, 210), 4: (196, 206, 240)}

dot("map-dot-w1.png", 2, (120, 186, 96))
dot("map-dot-w2.png", 2, (84, 160, 72))
dot("map-dot-w3.png", 6, (214, 166, 100))
dot("map-dot-w4.png", 6, (130, 140, 200))


def pad(name, sheet, colour):
    @frame(name, sheet, (104, 104))
    def draw(ctx, w, h):
        ellipse(ctx, w / 2, h / 2, w / 2 - 1, h / 2 - 1)
        fill(ctx, colour)


for _world, _colour in PAD.items():
    pad(f"map-pad-w{_world}.png", SHEET[_world], _colour)
for world, colour in GROUND.items():
    add_solid(f"map-ground-w{world}.png", SHEET[world], colour)
add_vgradient("map-blend-12.png", 2, [(0, GROUND[2]), (1, GROUND[1])], height=60)
add_vgradient("map-blend-23.png", 6, [(0, GROUND[3]), (1, GROUND[2])], height=60)
add_vgradient("map-blend-34.png", 6, [(0, GROUND[4]), (1, GROUND[3])], height=60)
add_vgradient("map-sky-top.png", 6, [(0, (12, 16, 44)), (1, GROUND[4])], height=100)


def shadow(ctx, w, h, rx, ry):
    """The soft shadow a piece of scenery casts on the ground below it."""
    ellipse(ctx, w / 2, h - 4, rx, ry)
    fill(ctx, INK, 0.18)


def tree(ctx, x, y, r, leaf=(70, 180, 90), trunk=(140, 96, 60)):
    rrect(ctx, x - r * 0.18, y - r * 0.2, r * 0.36, r * 1.1, 2)
    fill(ctx, trunk)
    circle(ctx, x, y - r * 0.6, r)
    fill(ctx, leaf)
    circle(ctx, x - r * 0.35, y - r * 0.9, r * 0.4)
    fill(ctx, shade(leaf, 1.3))


@frame("map-tree.png", 2, (36, 46))
def map_tree(ctx, w, h):
    shadow(ctx, w, h, 12, 3.5)
    tree(ctx, w / 2, h - 12, 15)


@frame("map-w1-house.png", 2, (56, 56))
def map_house(ctx, w, h):
    shadow(ctx, w, h, 24, 4)
    rrect(ctx, 8, 24, 40, 28, 3)
    fill(ctx, (255, 236, 210))
    polygon(ctx, [(3, 26), (28, 6), (53, 26)])
    fill(ctx, (240, 96, 80))
    rrect(ctx, 23, 34, 11, 18, 2)
    fill(ctx, (150, 100, 70))
    for x in (12, 38):
        rrect(ctx, x, 31, 7, 7, 1.5)
        fill(ctx, (120, 200, 255))


@frame("map-w1-tower.png", 2, (44, 84))
def map_tower(ctx, w, h):
    shadow(ctx, w, h, 19, 4)
    rrect(ctx, 6, 10, 32, h - 14, 3)
    fill(ctx, (120, 150, 230))
    ctx.rectangle(6, 10, 32, 5)
    fill(ctx, (90, 116, 200))
    for row in range(7):
        for col in range(3):
            ctx.rectangle(10 + col * 9, 20 + row * 8.5, 5, 5)
    fill(ctx, (255, 246, 200))


@frame("map-w1-pond.png", 2, (88, 44))
def map_pond(ctx, w, h):
    ellipse(ctx, w / 2, h / 2, w / 2 - 2, h / 2 - 3)
    fill(ctx, (110, 200, 255))
    ellipse(ctx, w / 2, h / 2, w / 2 - 2, h / 2 - 3)
    stroke(ctx, (230, 246, 255), 3)
    ellipse(ctx, w / 2 - 14, h / 2 - 4, 12, 3)
    fill(ctx, WHITE, 0.6)


@frame("map-w1-car.png", 2, (46, 26))
def map_car(ctx, w, h):
    rrect(ctx, 2, 9, 42, 11, 5)
    fill(ctx, (235, 72, 80))
    polygon(ctx, [(10, 10), (15, 3), (31, 3), (37, 10)])
    fill(ctx, (235, 72, 80))
    polygon(ctx, [(13, 10), (17, 5), (22, 5), (22, 10)])
    polygon(ctx, [(25, 10), (25, 5), (30, 5), (34, 10)])
    fill(ctx, (200, 236, 255))
    for x in (12, 34):
        circle(ctx, x, 21, 4.5)
        fill(ctx, INK)


@frame("map-w2-pine.png", 2, (32, 56))
def map_pine(ctx, w, h):
    shadow(ctx, w, h, 11, 3)
    rrect(ctx, w / 2 - 3, h - 16, 6, 12, 2)
    fill(ctx, (130, 86, 56))
    for i, (top, half) in enumerate(((4, 9), (14, 12), (24, 15))):
        polygon(ctx, [(w / 2, top), (w / 2 + half, top + 20), (w / 2 - half, top + 20)])
        fill(ctx, (40 + i * 10, 140 + i * 10, 80))


@frame("map-w2-barn.png", 2, (60, 56))
def map_barn(ctx, w, h):
    shadow(ctx, w, h, 26, 4)
    rrect(ctx, 8, 22, 44, 30, 2)
    fill(ctx, (220, 70, 60))
    polygon(ctx, [(4, 24), (30, 4), (56, 24)])
    fill(ctx, (160, 50, 50))
    rrect(ctx, 22, 32, 16, 20, 1)
    fill(ctx, WHITE)
    ctx.new_path()
    ctx.move_to(22, 32)
    ctx.line_to(38, 52)
    ctx.move_to(38, 32)
    ctx.line_to(22, 52)
    stroke(ctx, (220, 70, 60), 2.4)


@frame("map-w2-field.png", 2, (96, 50))
def map_field(ctx, w, h):
    rrect(ctx, 2, 2, w - 4, h - 4, 8)
    fill(ctx, (200, 170, 96))
    for i in range(5):
        y = 8 + i * 8.5
        ctx.new_path()
        ctx.move_to(8, y)
        ctx.line_to(w - 8, y)
        stroke(ctx, (250, 220, 110), 4)


@frame("map-w2-windmill.png", 2, (56, 84))
def map_windmill(ctx, w, h):
    cx, cy = w / 2, 26
    shadow(ctx, w, h, 16, 3.5)
    polygon(ctx, [(cx - 12, h - 6), (cx - 6, cy), (cx + 6, cy), (cx + 12, h - 6)])
    fill(ctx, (250, 240, 225))
    for i in range(4):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(math.radians(30 + 90 * i))
        rrect(ctx, 2, -4.5, 24, 9, 2)
        fill(ctx, (200, 150, 100))
        ctx.restore()
    circle(ctx, cx, cy, 4)
    fill(ctx, (140, 90, 60))


@frame("map-w2-van.png", 2, (46, 28))
def map_van(ctx, w, h):
    rrect(ctx, 2, 3, 38, 18, 5)
    fill(ctx, (255, 206, 70))
    polygon(ctx, [(38, 3), (44, 12), (44, 21), (38, 21)])
    fill(ctx, (255, 206, 70))
    for x in (6, 17, 28):
        rrect(ctx, x, 6, 8, 6, 1.5)
    fill(ctx, (200, 236, 255))
    for x in (11, 35):
        circle(ctx, x, 22, 4.5)
        fill(ctx, INK)


@frame("map-w3-house.png", 6, (56, 62))
def map_dome_house(ctx, w, h):
    shadow(ctx, w, h, 24, 4)
    rrect(ctx, 8, 26, 40, 32, 2)
    fill(ctx, (255, 230, 190))
    ctx.new_path()
    ctx.arc(28, 26, 17, math.pi, 0)
    fill(ctx, (209, 100, 80))
    rrect(ctx, 26.5, 2, 3, 10, 1)
    fill(ctx, (209, 100, 80))
    rrect(ctx, 22, 38, 12, 20, 6)
    fill(ctx, (150, 90, 80))
    for x in (12, 38):
        rrect(ctx, x, 32, 6, 10, 3)
        fill(ctx, (150, 90, 80))


@frame("map-w3-palm.png", 6, (44, 66))
def map_palm(ctx, w, h):
    shadow(ctx, w, h, 12, 3)
    ctx.new_path()
    ctx.move_to(22, h - 5)
    ctx.curve_to(24, h - 24, 18, h - 40, 23, 18)
    stroke(ctx, (160, 110, 64), 5)
    for a in (-160, -125, -85, -45, -10):
        r = math.radians(a)
        ctx.new_path()
        ctx.move_to(23, 18)
        ctx.curve_to(23 + 8 * math.cos(r), 10 + 8 * math.sin(r), 23 + 16 * math.cos(r), 14 + 12 * math.sin(r),
                     23 + 19 * math.cos(r), 22 + 15 * math.sin(r))
        stroke(ctx, (80, 170, 80), 5)


@frame("map-w3-cactus.png", 6, (34, 48))
def map_cactus(ctx, w, h):
    shadow(ctx, w, h, 11, 3)
    green = (90, 170, 90)
    rrect(ctx, 12, 6, 10, h - 10, 5)
    fill(ctx, green)
    rrect(ctx, 3, 16, 7, 16, 3.5)
    rrect(ctx, 3, 26, 12, 6, 3)
    rrect(ctx, 25, 12, 7, 14, 3.5)
    rrect(ctx, 20, 22, 12, 6, 3)
    fill(ctx, green)
    circle(ctx, 17, 6, 3)
    fill(ctx, (255, 120, 160))


@frame("map-w3-dune.png", 6, (150, 40))
def map_dune(ctx, w, h):
    ellipse(ctx, w / 2, h, w / 2 - 2, h - 4)
    fill(ctx, (236, 192, 120))
    ellipse(ctx, w / 2 - 20, h, w / 3, h - 14)
    fill(ctx, (250, 214, 150))


@frame("map-w3-tram.png", 6, (54, 30))
def map_tram(ctx, w, h):
    ctx.new_path()
    ctx.move_to(24, 6)
    ctx.line_to(30, 0.5)
    stroke(ctx, INK, 1.5)
    rrect(ctx, 2, 6, 50, 18, 5)
    fill(ctx, (222, 66, 60))
    ctx.rectangle(2, 15, 50, 4)
    fill(ctx, (255, 240, 214))
    for x in (6, 16, 26, 36):
        rrect(ctx, x, 8.5, 7, 5, 1.5)
    fill(ctx, (200, 236, 255))
    for x in (10, 44):
        circle(ctx, x, 25, 3.5)
        fill(ctx, INK)


@frame("map-w4-mountain.png", 6, (170, 96))
def map_mountain(ctx, w, h):
    polygon(ctx, [(0, h), (58, 18), (96, 60), (120, 34), (w, h)])
    fill(ctx, (80, 88, 160))
    polygon(ctx, [(58, 18), (72, 34), (64, 32), (56, 38), (48, 30)])
    fill(ctx, (236, 240, 255))
    polygon(ctx, [(120, 34), (130, 46), (122, 44), (114, 46)])
    fill(ctx, (236, 240, 255))


@frame("map-w4-house.png", 6, (52, 54))
def map_house_lit(ctx, w, h):
    ellipse(ctx, w / 2, h - 4, 22, 3.5)
    fill(ctx, (0, 0, 0), 0.2)
    rrect(ctx, 8, 22, 36, 28, 2)
    fill(ctx, (90, 84, 150))
    polygon(ctx, [(3, 24), (26, 5), (49, 24)])
    fill(ctx, (60, 56, 110))
    for x in (13, 32):
        rrect(ctx, x, 30, 7, 8, 1.5)
        fill(ctx, YELLOW)
    rrect(ctx, 22, 36, 8, 14, 1.5)
    fill(ctx, (255, 200, 90))


@frame("map-w4-star.png", 6, (14, 14))
def map_star(ctx, w, h):
    sparkle(ctx, 7, 2.4)


@frame("map-w4-moon.png", 6, (70, 70))
def map_moon(ctx, w, h):
    circle(ctx, 35, 35, 34)
    fill(ctx, (255, 246, 200), 0.18)
    circle(ctx, 35, 35, 26)
    fill(ctx, (255, 246, 200))
    for x, y, r in ((28, 28, 5), (44, 40, 4), (32, 46, 3)):
        circle(ctx, x, y, r)
        fill(ctx, (240, 226, 170))


@frame("map-w4-bike.png", 6, (44, 28))
def map_bike(ctx, w, h):
    for x in (10, 34):
        circle(ctx, x, 19, 7.5)
        stroke(ctx, INK, 2.4)
    ctx.new_path()
    ctx.move_to(10, 19)
    ctx.line_to(20, 19)
    ctx.line_to(15, 8)
    ctx.line_to(10, 19)
    ctx.move_to(20, 19)
    ctx.line_to(30, 8)
    ctx.line_to(15, 8)
    ctx.move_to(30, 8)
    ctx.line_to(34, 19)
    stroke(ctx, (60, 214, 200), 2.4)


@frame("map-w4-castle.png", 6, (150, 150))
def map_castle(ctx, w, h):
    ellipse(ctx, w / 2, h - 6, 70, 8)
    fill(ctx, (0, 0, 0), 0.22)
    wall = (236, 228, 255)
    ctx.rectangle(25, 70, 100, 74)
    fill(ctx, wall)
    for x in (25, 45, 65, 85, 105):
        ctx.rectangle(x, 62, 12, 10)
    fill(ctx, wall)
    for x in (12, 112):
        ctx.rectangle(x, 48, 26, 96)
        fill(ctx, shade(wall, 0.92))
        polygon(ctx, [(x - 4, 50), (x + 13, 20), (x + 30, 50)])
        fill(ctx, (255, 96, 160))
    ctx.rectangle(58, 34, 34, 40)
    fill(ctx, shade(wall, 0.95))
    polygon(ctx, [(54, 36), (75, 4), (96, 36)])
    fill(ctx, PURPLE)
    rrect(ctx, 62, 104, 26, 40, 13)
    fill(ctx, (120, 80, 160))
    for x, y in ((20, 70), (120, 70), (70, 48)):
        rrect(ctx, x, y, 10, 14, 5)
        fill(ctx, YELLOW)
    rounded_star(ctx, 75, 4, 9, 4.5)
    fill(ctx, GOLD)


@frame("map-w4-trophy-flag.png", 6, (40, 60))
def map_flag(ctx, w, h):
    rrect(ctx, 6, 4, 4, h - 8, 2)
    fill(ctx, (230, 230, 240))
    polygon(ctx, [(10, 6), (w - 2, 14), (10, 24)])
    fill(ctx, GOLD)
    icon_star(ctx, 20, 15, 9, WHITE, GOLD)


def sign(name, sheet, world):
    """A signpost at the start of each world, showing the world's vehicle."""
    @frame(name, sheet, (70, 70))
    def draw(ctx, w, h):
        ellipse(ctx, w / 2, h - 4, 14, 3)
        fill(ctx, INK, 0.2)
        rrect(ctx, w / 2 - 3, 30, 6, h - 34, 2)
        fill(ctx, (150, 100, 64))
        rrect(ctx, 3, 4, w - 6, 34, 8)
        fill(ctx, (255, 236, 196), keep=True)
        stroke(ctx, (170, 110, 60), 3)
        for i in range(world):
            icon_star(ctx, w / 2 - (world - 1) * 7 + i * 14, 21, 13)
    return draw


sign("map-w1-sign.png", 2, 1)
sign("map-w2-sign.png", 2, 2)
sign("map-w3-sign.png", 6, 3)
sign("map-w4-sign.png", 6, 4)
