"""SpriteSheet4 (worlds 1 and 2) and SpriteSheet5 (worlds 3 and 4): the game
screen of each world. World 1 is a city street with a car, world 2 the
countryside with a camper van, world 3 an old town at sunset with a tram,
world 4 the city at night with a cargo bike."""

import math

from artkit import (GOLD, GREEN, INK, ORANGE, RED, WHITE, YELLOW, add_frame, add_solid, add_vgradient, circle,
                    disc_button, ellipse, fill, frame, icon_check, icon_cross, icon_skip, icon_snowflake, linear,
                    pill, polygon, pressed, rrect, shade, sparkle, star, stroke)

W = 375  # design width in points

WORLDS = {
    1: dict(sheet=4, sky=[(0, (92, 182, 255)), (1, (200, 236, 255))], road=(66, 74, 92), ground=(205, 218, 232),
            kerb=(236, 240, 246), kerb_dark=(160, 172, 190), board=WHITE, board_line=(62, 188, 162),
            snake=(96, 200, 80), right=GREEN, wrong=RED, flag=RED),
    2: dict(sheet=4, sky=[(0, (120, 200, 255)), (1, (226, 246, 255))], road=(96, 88, 82), ground=(140, 204, 100),
            kerb=(226, 214, 190), kerb_dark=(176, 160, 130), board=WHITE, board_line=(88, 170, 70),
            snake=(250, 150, 40), right=(70, 190, 110), wrong=(236, 70, 80), flag=(255, 120, 30)),
    3: dict(sheet=5, sky=[(0, (255, 150, 110)), (0.6, (255, 196, 140)), (1, (255, 228, 178))], road=(110, 72, 66),
            ground=(244, 210, 158), kerb=(250, 232, 200), kerb_dark=(200, 150, 110), board=(255, 246, 228),
            board_line=(209, 131, 101), snake=(120, 160, 60), right=(96, 184, 96), wrong=(222, 66, 72),
            flag=(209, 80, 60)),
    4: dict(sheet=5, sky=[(0, (14, 20, 52)), (1, (58, 62, 128))], road=(30, 36, 64), ground=(48, 58, 100),
            kerb=(90, 100, 150), kerb_dark=(60, 68, 110), board=(30, 38, 84), board_line=(249, 237, 50),
            snake=(120, 230, 255), right=(60, 214, 120), wrong=(255, 72, 120), flag=(249, 237, 50)),
}

PRESSED = {  # world -> (Right, Wrong, Skip, Freez) pressed frame names
    1: ("game play-54.png", "game play-55.png", "game play-65.png", "game play-66.png"),
    2: ("game play-53.png", "game play-56.png", "game play-69.png", "game play-70.png"),
    3: ("World3-GP-9", "World3-GP-8", None, None),  # skip and freeze as in world 1
    4: ("World4-26", "World4-25", "World4-29", "World4-28"),
}


def windows(ctx, x, y, w, h, colour, cols=2, rows=None, size=5, gap=4):
    rows = rows or max(1, int((h - gap) // (size + gap)))
    total_w = cols * size + (cols - 1) * gap
    start = x + (w - total_w) / 2
    for r in range(rows):
        for c in range(cols):
            ctx.rectangle(start + c * (size + gap), y + gap + r * (size + gap), size, size)
    fill(ctx, colour)


def scenery_city(ctx, w, h):
    # far skyline, pale
    for x, bw, bh in ((0, 40, 80), (36, 30, 110), (62, 46, 70), (104, 34, 120), (136, 50, 90), (182, 30, 130),
                      (208, 44, 84), (248, 36, 116), (280, 50, 76), (326, 30, 104), (352, 30, 88)):
        ctx.rectangle(x, h - bh, bw + 1, bh)
    fill(ctx, (170, 210, 246))
    # near buildings, bright with windows
    palette = [(255, 140, 90), (250, 200, 70), (120, 150, 230), (240, 110, 140), (90, 196, 176), (170, 120, 220)]
    x = -6
    i = 0
    heights = (70, 96, 60, 84, 104, 66, 90, 74, 100, 62)
    while x < w:
        bw = 36 + (i * 13) % 22
        bh = heights[i % len(heights)]
        colour = palette[i % len(palette)]
        rrect(ctx, x, h - bh, bw, bh + 6, 3)
        fill(ctx, colour)
        ctx.rectangle(x, h - bh, bw, 5)
        fill(ctx, shade(colour, 0.8))
        windows(ctx, x, h - bh + 6, bw, bh - 14, (255, 246, 200), cols=2 if bw < 46 else 3)
        x += bw + 2
        i += 1
    # trees on the pavement
    for tx in (30, 172, 330):
        rrect(ctx, tx - 2.5, h - 26, 5, 26, 2)
        fill(ctx, (130, 90, 60))
        circle(ctx, tx, h - 32, 14)
        fill(ctx, (70, 180, 90))
        circle(ctx, tx - 5, h - 36, 6)
        fill(ctx, (120, 210, 120))


def scenery_country(ctx, w, h):
    ellipse(ctx, 80, h + 30, 150, 90)
    fill(ctx, (150, 214, 120))
    ellipse(ctx, 300, h + 40, 170, 100)
    fill(ctx, (120, 196, 100))
    # barn
    rrect(ctx, 40, h - 70, 60, 56, 2)
    fill(ctx, (220, 70, 60))
    polygon(ctx, [(34, h - 68), (70, h - 96), (106, h - 68)])
    fill(ctx, (160, 50, 50))
    rrect(ctx, 58, h - 44, 24, 30, 2)
    fill(ctx, WHITE)
    ctx.new_path()
    ctx.move_to(58, h - 44)
    ctx.line_to(82, h - 14)
    ctx.move_to(82, h - 44)
    ctx.line_to(58, h - 14)
    stroke(ctx, (220, 70, 60), 3)
    # windmill
    cx, cy = 290, h - 100
    polygon(ctx, [(cx - 12, h - 10), (cx - 6, cy), (cx + 6, cy), (cx + 12, h - 10)])
    fill(ctx, (250, 240, 225))
    for i in range(4):
        a = math.radians(20 + 90 * i)
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(a)
        rrect(ctx, 2, -5, 40, 10, 2)
        fill(ctx, (200, 150, 100))
        ctx.restore()
    circle(ctx, cx, cy, 5)
    fill(ctx, (140, 90, 60))
    # round trees and a fence
    for tx, r in ((150, 18), (185, 13), (225, 16), (350, 15)):
        rrect(ctx, tx - 3, h - 30, 6, 30, 2)
        fill(ctx, (130, 90, 60))
        circle(ctx, tx, h - 36 - r * 0.5, r)
        fill(ctx, (60, 160, 80))
    for fx in range(0, int(w), 14):
        rrect(ctx, fx, h - 22, 4, 22, 1)
    fill(ctx, WHITE)
    ctx.rectangle(0, h - 17, w, 3)
    ctx.rectangle(0, h - 9, w, 3)
    fill(ctx, WHITE)


def scenery_oldtown(ctx, w, h):
    circle(ctx, 300, h - 110, 30)
    fill(ctx, (255, 236, 170), 0.9)
    x = -4
    i = 0
    heights = (64, 90, 72, 104, 58, 84, 96, 70)
    walls = [(255, 226, 184), (250, 206, 160), (255, 236, 206), (240, 190, 150)]
    while x < w:
        bw = 44 + (i * 11) % 18
        bh = heights[i % len(heights)]
        wall = walls[i % len(walls)]
        ctx.rectangle(x, h - bh, bw, bh)
        fill(ctx, wall)
        if i % 3 == 1:
            ctx.new_path()
            ctx.arc(x + bw / 2, h - bh, bw / 2.4, math.pi, 0)
            fill(ctx, (209, 100, 80))
            rrect(ctx, x + bw / 2 - 1.5, h - bh - bw / 2.4 - 8, 3, 10, 1)
            fill(ctx, (209, 100, 80))
        else:
            polygon(ctx, [(x - 3, h - bh), (x + bw / 2, h - bh - 16), (x + bw + 3, h - bh)])
            fill(ctx, (200, 96, 70))
        for wx in (x + 9, x + bw - 19):
            rrect(ctx, wx, h - bh + 14, 10, 16, 5)
            fill(ctx, (150, 90, 80))
        rrect(ctx, x + bw / 2 - 7, h - 24, 14, 24, 7)
        fill(ctx, (130, 80, 70))
        x += bw
        i += 1
    # palms
    for px in (120, 260):
        ctx.new_path()
        ctx.move_to(px, h)
        ctx.curve_to(px + 2, h - 30, px - 4, h - 50, px + 2, h - 70)
        stroke(ctx, (150, 100, 60), 6)
        for a in (-150, -110, -70, -30, 10):
            r = math.radians(a)
            ctx.new_path()
            ctx.move_to(px + 2, h - 70)
            ctx.curve_to(px + 2 + 14 * math.cos(r), h - 80 + 10 * math.sin(r),
                         px + 2 + 26 * math.cos(r), h - 70 + 22 * math.sin(r) + 10,
                         px + 2 + 30 * math.cos(r), h - 70 + 26 * math.sin(r) + 18)
            stroke(ctx, (80, 160, 80), 5)
    # tram wire
    ctx.new_path()
    ctx.move_to(0, h - 8)
    ctx.line_to(w, h - 8)
    stroke(ctx, (90, 60, 60), 1.5)


def scenery_night(ctx, w, h):
    for sx, sy, r in ((20, 20, 2.4), (70, 50, 1.6), (120, 14, 2), (160, 60, 1.4), (210, 30, 2.2), (250, 8, 1.5),
                      (330, 40, 2.3), (360, 12, 1.6), (96, 90, 1.3), (300, 80, 1.5), (40, 84, 1.4)):
        star(ctx, sx, sy, r * 2, r * 0.8)
        fill(ctx, (255, 250, 200))
    circle(ctx, 300, 40, 22)
    fill(ctx, (255, 246, 200))
    circle(ctx, 312, 32, 20)
    fill(ctx, (24, 30, 66))
    x = -4
    i = 0
    heights = (80, 110, 66, 96, 120, 74, 100, 86)
    while x < w:
        bw = 34 + (i * 9) % 20
        bh = heights[i % len(heights)]
        colour = (40 + (i % 3) * 8, 46 + (i % 2) * 10, 96 + (i % 3) * 12)
        ctx.rectangle(x, h - bh, bw, bh)
        fill(ctx, colour)
        rows = int((bh - 14) // 10)
        for r in range(rows):
            for c in range(2):
                if (r * 3 + c + i) % 4 != 0:
                    ctx.rectangle(x + 6 + c * (bw - 18), h - bh + 8 + r * 10, 6, 5)
        fill(ctx, (255, 220, 90))
        x += bw + 3
        i += 1
    for lx in (60, 190, 320):
        rrect(ctx, lx - 1.5, h - 40, 3, 40, 1)
        fill(ctx, (120, 130, 170))
        circle(ctx, lx, h - 42, 12)
        fill(ctx, (255, 230, 120), 0.25)
        circle(ctx, lx, h - 42, 5)
        fill(ctx, (255, 240, 160))


SCENERY = {1: scenery_city, 2: scenery_country, 3: scenery_oldtown, 4: scenery_night}


def vehicle_car(ctx, w, h, body, roof_rack=True):
    wheel_y = h - 14
    rrect(ctx, 4, h - 48, w - 8, 34, 12)
    fill(ctx, body)
    polygon(ctx, [(34, h - 46), (56, h - 74), (w - 58, h - 74), (w - 30, h - 46)])
    fill(ctx, body)
    polygon(ctx, [(44, h - 48), (60, h - 68), (w / 2 - 4, h - 68), (w / 2 - 4, h - 48)])
    fill(ctx, (200, 236, 255))
    polygon(ctx, [(w / 2 + 4, h - 48), (w / 2 + 4, h - 68), (w - 62, h - 68), (w - 42, h - 48)])
    fill(ctx, (200, 236, 255))
    ctx.rectangle(4, h - 34, w - 8, 5)
    fill(ctx, shade(body, 0.8))
    rrect(ctx, w - 14, h - 44, 10, 7, 3)
    fill(ctx, (255, 240, 150))
    rrect(ctx, 4, h - 44, 8, 7, 3)
    fill(ctx, (255, 120, 90))
    if roof_rack:
        rrect(ctx, w / 2 - 40, h - 78, 80, 5, 2)
        fill(ctx, INK)
    for wx in (40, w - 42):
        circle(ctx, wx, wheel_y, 13)
        fill(ctx, INK)
        circle(ctx, wx, wheel_y, 6)
        fill(ctx, (200, 204, 212))


def vehicle_van(ctx, w, h):
    body = (255, 206, 70)
    rrect(ctx, 4, h - 76, w - 20, 62, 14)
    fill(ctx, body)
    polygon(ctx, [(w - 30, h - 76), (w - 6, h - 44), (w - 6, h - 14), (w - 30, h - 14)])
    fill(ctx, body)
    ctx.rectangle(4, h - 40, w - 10, 12)
    fill(ctx, (250, 250, 250))
    for wx in (20, 56, 92):
        rrect(ctx, wx, h - 68, 28, 20, 5)
        fill(ctx, (200, 236, 255))
    polygon(ctx, [(w - 34, h - 68), (w - 22, h - 68), (w - 10, h - 48), (w - 34, h - 48)])
    fill(ctx, (200, 236, 255))
    rrect(ctx, w - 12, h - 36, 8, 7, 3)
    fill(ctx, (255, 240, 150))
    for wx in (40, w - 44):
        circle(ctx, wx, h - 14, 13)
        fill(ctx, INK)
        circle(ctx, wx, h - 14, 6)
        fill(ctx, (200, 204, 212))


def vehicle_tram(ctx, w, h):
    body, trim = (222, 66, 60), (255, 240, 214)
    ctx.new_path()
    ctx.move_to(w / 2 - 10, h - 78)
    ctx.line_to(w / 2 + 14, h - 96)
    ctx.line_to(w / 2 + 34, h - 96)
    stroke(ctx, INK, 2.5)
    rrect(ctx, w / 2 - 26, h - 80, 52, 6, 2)
    fill(ctx, INK)
    rrect(ctx, 4, h - 76, w - 8, 62, 16)
    fill(ctx, body)
    ctx.rectangle(4, h - 46, w - 8, 14)
    fill(ctx, trim)
    for i in range(5):
        rrect(ctx, 16 + i * ((w - 32) / 5), h - 68, (w - 32) / 5 - 8, 18, 4)
        fill(ctx, (200, 236, 255))
    ctx.rectangle(4, h - 24, w - 8, 6)
    fill(ctx, shade(body, 0.75))
    rrect(ctx, w - 12, h - 42, 8, 6, 3)
    fill(ctx, (255, 240, 150))
    for wx in (30, 56, w - 56, w - 30):
        circle(ctx, wx, h - 12, 8)
        fill(ctx, INK)


def vehicle_bike(ctx, w, h):
    frame_colour = (60, 214, 200)
    r = 17
    front, back, trailer = (w - 28, h - r - 2), (w - 86, h - r - 2), (36, h - 14)
    # trailer with a pole that carries the sign
    rrect(ctx, 6, h - 46, 62, 30, 6)
    fill(ctx, (255, 120, 160))
    circle(ctx, trailer[0], trailer[1], 12)
    fill(ctx, INK)
    circle(ctx, trailer[0], trailer[1], 5)
    fill(ctx, (200, 204, 212))
    ctx.new_path()
    ctx.move_to(68, h - 32)
    ctx.line_to(back[0], back[1])
    stroke(ctx, INK, 3)
    for c in (front, back):
        circle(ctx, c[0], c[1], r)
        stroke(ctx, INK, 5)
        circle(ctx, c[0], c[1], 3)
        fill(ctx, INK)
    seat = (back[0] + 12, h - 62)
    bar = (front[0] - 10, h - 66)
    crank = (back[0] + 28, back[1])
    ctx.new_path()
    ctx.move_to(*back)
    ctx.line_to(*crank)
    ctx.line_to(seat[0], seat[1] + 6)
    ctx.line_to(*back)
    ctx.move_to(*crank)
    ctx.line_to(bar[0] - 4, bar[1] + 10)
    ctx.line_to(seat[0], seat[1] + 6)
    ctx.move_to(bar[0] - 4, bar[1] + 10)
    ctx.line_to(*front)
    stroke(ctx, frame_colour, 4.5)
    ctx.new_path()
    ctx.move_to(bar[0] - 6, bar[1])
    ctx.line_to(bar[0] + 6, bar[1] - 2)
    ctx.move_to(seat[0] - 7, seat[1] + 2)
    ctx.line_to(seat[0] + 7, seat[1] + 2)
    stroke(ctx, INK, 4)
    circle(ctx, front[0] + 10, h - 58, 4)
    fill(ctx, (255, 240, 150))


VEHICLES = {
    1: ((184, 80), lambda ctx, w, h: vehicle_car(ctx, w, h, (235, 72, 80))),
    2: ((186, 88), vehicle_van),
    3: ((226, 100), vehicle_tram),
    4: ((190, 84), vehicle_bike),
}


def answer_button(name, sheet, face, icon, style):
    @frame(name, sheet, (124, 94))
    def draw(ctx, w, h):
        if style == 2:
            pill(ctx, 0, 0, w, h, face, radius=22)
            rrect(ctx, 5, 5, w - 10, h - 10 - h * 0.1, 18)
            stroke(ctx, WHITE, 3, 0.85)
        elif style == 4:
            pill(ctx, 0, 0, w, h, face, radius=28)
            rrect(ctx, 3, 3, w - 6, h - 6 - h * 0.1, 26)
            stroke(ctx, shade(face, 1.5), 3)
        else:
            pill(ctx, 0, 0, w, h, face, radius=30 if style == 1 else 16)
            if style == 3:
                rrect(ctx, 4, 4, w - 8, h - 8 - h * 0.1, 13)
                stroke(ctx, (255, 240, 214), 3)
        icon(ctx, w / 2, h / 2 - 5, 44, WHITE, 9)


def power_button(name, sheet, face, icon, badge_x, ring=None):
    @frame(name, sheet, (78, 80))
    def draw(ctx, w, h):
        disc_button(ctx, w / 2, 46, 31, face)
        if ring:
            circle(ctx, w / 2, 43, 27)
            stroke(ctx, ring, 2.5)
        icon(ctx, w / 2, 43)
        # dark badge under the stock number the game writes in gold
        circle(ctx, badge_x, 13.5, 10.5)
        fill(ctx, (36, 44, 74), keep=True)
        stroke(ctx, WHITE, 2)


def skip_icon(ctx, x, y):
    icon_skip(ctx, x, y + 1, 30, WHITE)


def freeze_icon(ctx, x, y):
    icon_snowflake(ctx, x, y, 34, WHITE, 4)


SKIP_BADGE_X, FREEZE_BADGE_X = 78 / 1.2, 78 / 8  # where the titles sit: (w / 1.2, h / 1.2) and (w / 8, h / 1.2)

power_button("gp-skip.png", 4, ORANGE, skip_icon, SKIP_BADGE_X)
power_button("gp-freeze.png", 4, (60, 160, 240), freeze_icon, FREEZE_BADGE_X)
pressed("game play-65.png", 4, "gp-skip.png")
pressed("game play-66.png", 4, "gp-freeze.png")
power_button("gp2-skip.png", 4, (250, 120, 60), skip_icon, SKIP_BADGE_X, ring=WHITE)
power_button("gp2-freeze.png", 4, (40, 180, 220), freeze_icon, FREEZE_BADGE_X, ring=WHITE)
pressed("game play-69.png", 4, "gp2-skip.png")
pressed("game play-70.png", 4, "gp2-freeze.png")
power_button("gp4-skip.png", 5, (255, 110, 150), skip_icon, SKIP_BADGE_X, ring=(255, 200, 220))
power_button("gp4-freeze.png", 5, (70, 140, 255), freeze_icon, FREEZE_BADGE_X, ring=(190, 220, 255))
pressed("World4-29", 5, "gp4-skip.png")
pressed("World4-28", 5, "gp4-freeze.png")


def world_frames(n, theme):
    sheet = theme["sheet"]
    add_vgradient(f"gp{n}-sky.png", sheet, theme["sky"])
    add_solid(f"gp{n}-road.png", sheet, theme["road"])
    add_solid(f"gp{n}-ground.png", sheet, theme["ground"])
    add_frame(f"gp{n}-scenery.png", sheet, (W, 176), SCENERY[n])

    def kerb(ctx, w, h):
        ctx.rectangle(0, 0, w, h)
        fill(ctx, theme["kerb"])
        for x in range(0, int(w) + 30, 30):
            ctx.rectangle(x, 0, 15, h)
        fill(ctx, theme["kerb_dark"])
    add_frame(f"gp{n}-kerb.png", sheet, (W, 10), kerb)

    def lane(ctx, w, h):
        for x in range(4, int(w), 34):
            rrect(ctx, x, 0, 20, h, h / 2)
        fill(ctx, WHITE, 0.5)
    add_frame(f"gp{n}-lane.png", sheet, (W, 4), lane)

    def track(ctx, w, h):
        # the clock marker's path: from the left edge to the flag mid-street
        for x in range(2, int(w) - 2, 12):
            circle(ctx, x + 3, h / 2, 2.6)
        fill(ctx, shade(theme["ground"], 0.72) if n != 4 else (120, 130, 190))
    add_frame(f"gp{n}-track.png", sheet, (176, 8), track)

    def board(ctx, w, h):
        rrect(ctx, 10, h - 14, 8, 14, 2)
        rrect(ctx, w - 18, h - 14, 8, 14, 2)
        fill(ctx, shade(theme["board_line"], 0.7))
        rrect(ctx, 0, 0, w, h - 10, 20)
        fill(ctx, theme["board"])
        rrect(ctx, 4, 4, w - 8, h - 18, 16)
        stroke(ctx, theme["board_line"], 4)
    add_frame(f"gp{n}-board.png", sheet, (262, 80), board)

    def flag(ctx, w, h):
        rrect(ctx, 3, 2, 3.5, h - 4, 1.5)
        fill(ctx, (230, 230, 236) if n != 4 else (200, 204, 230))
        polygon(ctx, [(6.5, 3), (w - 2, 9), (6.5, 17)])
        fill(ctx, theme["flag"])
        ellipse(ctx, 5, h - 2.5, 5, 2.5)
        fill(ctx, INK, 0.3)
    add_frame(f"gp{n}-flag.png", sheet, (26, 40), flag)

    def snake(ctx, w, h):
        body = theme["snake"]
        ctx.new_path()
        ctx.move_to(4, h - 7)
        ctx.curve_to(12, h - 16, 18, h + 1, 26, h - 8)
        ctx.curve_to(30, h - 12, 33, h - 12, 36, h - 12)
        stroke(ctx, body, 7)
        ellipse(ctx, 39, h - 13, 8, 6.5)
        fill(ctx, body)
        circle(ctx, 41, h - 15, 2.2)
        fill(ctx, WHITE)
        circle(ctx, 41.6, h - 15, 1.1)
        fill(ctx, INK)
        ctx.new_path()
        ctx.move_to(46.5, h - 12)
        ctx.line_to(50, h - 11)
        stroke(ctx, RED, 1.3)
        for x in (8, 18, 27):
            circle(ctx, x, h - 9 + (2 if x == 18 else -1), 1.3)
        fill(ctx, shade(body, 1.5))
    add_frame(f"gp{n}-snake.png", sheet, (52, 26), snake)

    size, draw = VEHICLES[n]
    add_frame(f"gp{n}-vehicle.png", sheet, size, draw)

    style = n
    right_name = f"gp{n}-right.png"
    wrong_name = f"gp{n}-wrong.png"
    answer_button(right_name, sheet, theme["right"], icon_check, style)
    answer_button(wrong_name, sheet, theme["wrong"], icon_cross, style)
    right_pressed, wrong_pressed = PRESSED[n][0], PRESSED[n][1]
    pressed(right_pressed, sheet, right_name)
    pressed(wrong_pressed, sheet, wrong_name)


for number, settings in WORLDS.items():
    world_frames(number, settings)


def sign(name, sheet, line):
    @frame(name, sheet, (156, 44))
    def draw(ctx, w, h):
        rrect(ctx, 0, 0, w, h, 12)
        fill(ctx, WHITE)
        rrect(ctx, 3, 3, w - 6, h - 6, 10)
        stroke(ctx, line, 3)


sign("gp-sign-a.png", 4, (62, 188, 162))
sign("gp-sign-b.png", 5, (62, 188, 162))


@frame("gp-bush.png", 4, (70, 34))
def bush(ctx, w, h):
    for cx, cy, r in ((16, 22, 13), (34, 16, 16), (54, 22, 13)):
        circle(ctx, cx, cy, r)
    fill(ctx, (70, 170, 80))
    for cx, cy in ((22, 16), (40, 12), (52, 20)):
        circle(ctx, cx, cy, 2.4)
    fill(ctx, (255, 220, 230))


@frame("gp-palm-pot.png", 5, (44, 70))
def palm_pot(ctx, w, h):
    polygon(ctx, [(10, h - 22), (34, h - 22), (30, h - 2), (14, h - 2)])
    fill(ctx, (209, 110, 80))
    for a in (-160, -120, -60, -20):
        r = math.radians(a)
        ctx.new_path()
        ctx.move_to(22, h - 24)
        ctx.curve_to(22 + 10 * math.cos(r), h - 40 + 10 * math.sin(r), 22 + 20 * math.cos(r), h - 40 + 18 * math.sin(r),
                     22 + 21 * math.cos(r), h - 26 + 24 * math.sin(r))
        stroke(ctx, (80, 160, 80), 5)


@frame("gp-lamp-night.png", 5, (40, 110))
def lamp(ctx, w, h):
    circle(ctx, w / 2, 16, 18)
    fill(ctx, (255, 230, 120), 0.22)
    rrect(ctx, w / 2 - 2, 16, 4, h - 18, 2)
    fill(ctx, (120, 130, 170))
    circle(ctx, w / 2, 16, 7)
    fill(ctx, (255, 240, 160))
    rrect(ctx, w / 2 - 7, h - 6, 14, 6, 2)
    fill(ctx, (90, 100, 140))


@frame("gp-star-twinkle.png", 5, (12, 12))
def twinkle(ctx, w, h):
    sparkle(ctx, 6, 2.2)


@frame("gp-flowers.png", 4, (60, 22))
def flowers(ctx, w, h):
    for i, x in enumerate(range(6, 58, 10)):
        ctx.new_path()
        ctx.move_to(x, h)
        ctx.line_to(x, h - 10)
        stroke(ctx, (60, 150, 70), 2)
        circle(ctx, x, h - 12, 4)
        fill(ctx, (YELLOW, (255, 120, 160), WHITE)[i % 3])


@frame("gp3-rails.png", 5, (375, 14))
def rails(ctx, w, h):
    for x in range(0, int(w) + 14, 14):
        ctx.rectangle(x, 0, 7, h)
    fill(ctx, (146, 100, 88))
    for y in (3.5, h - 3.5):
        ctx.rectangle(0, y - 1.6, w, 3.2)
        fill(ctx, (214, 196, 186))
