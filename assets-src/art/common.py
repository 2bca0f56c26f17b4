"""SpriteSheet1: what every screen and panel shares (loaded with the loading
screen): navigation buttons, the map's top bar, the overlay panels and the
pictures the game puts into them."""

import math

from artkit import (BLUE, CREAM, GOLD, GREEN, GREY, INK, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE, YELLOW,
                    add_solid, add_vgradient, card, circle, disc_button, ellipse, fill, fill_stroke, frame,
                    icon_check, icon_cross, icon_film, icon_gamepad, icon_gear, icon_gem, icon_hand, icon_heart,
                    icon_home, icon_lock, icon_arrow_left, icon_people, icon_podium, icon_skip, icon_snowflake,
                    icon_star, icon_trophy, linear, pill, polygon, radial, rrect, rounded_star, shade, source,
                    star, stroke)

SHEET = 1

# --- flat fills and backgrounds --------------------------------------------
add_solid("px-white.png", SHEET, WHITE)
add_solid("px-ink.png", SHEET, INK)
add_vgradient("bg-loading.png", SHEET, [(0, (96, 190, 255)), (0.55, (170, 225, 255)), (1, (255, 244, 214))])


@frame("deco-cloud-a.png", SHEET, (90, 42))
def cloud_a(ctx, w, h):
    for cx, cy, r in ((22, 28, 14), (42, 20, 18), (64, 26, 15), (76, 31, 10)):
        circle(ctx, cx, cy, r)
        fill(ctx, WHITE)
    rrect(ctx, 10, 26, 74, 15, 7)
    fill(ctx, WHITE)


@frame("deco-cloud-b.png", SHEET, (60, 28))
def cloud_b(ctx, w, h):
    for cx, cy, r in ((16, 18, 9), (30, 13, 12), (45, 17, 10)):
        circle(ctx, cx, cy, r)
        fill(ctx, WHITE, 0.92)
    rrect(ctx, 7, 16, 46, 11, 5)
    fill(ctx, WHITE, 0.92)


# --- the splash picture under the logo --------------------------------------
@frame("splash secrean-12.png", SHEET, (310, 110))
def splash(ctx, w, h):
    rrect(ctx, 0, 0, w, h, 26)
    ctx.save()
    ctx.clip()
    linear(ctx, 0, 0, 0, h, [(0, (255, 208, 120)), (1, (255, 240, 200))])
    ctx.paint()
    circle(ctx, 250, 34, 18)
    fill(ctx, (255, 246, 170))
    # four little worlds side by side: city, hills, old town, night
    for i, colour in enumerate(((120, 200, 255), (130, 214, 120), (246, 160, 110), (60, 70, 130))):
        x = i * w / 4
        ctx.rectangle(x, 0, w / 4 + 1, h)
        linear(ctx, 0, 0, 0, h, [(0, shade(colour, 1.35)), (1, colour)])
        ctx.fill()
    # city
    for bx, bw, bh, col in ((6, 18, 46, (90, 120, 200)), (26, 22, 62, (255, 140, 90)), (50, 20, 40, (120, 90, 200))):
        rrect(ctx, bx, 78 - bh, bw, bh + 4, 3)
        fill(ctx, col)
        for wy in range(int(78 - bh + 6), 72, 10):
            for wx in (bx + 4, bx + bw - 9):
                ctx.rectangle(wx, wy, 5, 5)
                fill(ctx, (255, 240, 170))
    # hills and a tree
    ellipse(ctx, 95, 84, 44, 26)
    fill(ctx, (90, 190, 90))
    ellipse(ctx, 135, 88, 40, 20)
    fill(ctx, (70, 170, 80))
    rrect(ctx, 117, 46, 4, 24, 2)
    fill(ctx, (140, 90, 50))
    circle(ctx, 119, 44, 11)
    fill(ctx, (60, 160, 70))
    # old town: domes and arches
    for dx, dh in ((165, 34), (190, 46), (214, 30)):
        rrect(ctx, dx, 78 - dh, 22, dh + 4, 2)
        fill(ctx, (255, 226, 180))
        ctx.new_path()
        ctx.arc(dx + 11, 78 - dh, 11, math.pi, 0)
        fill(ctx, (230, 110, 80))
        rrect(ctx, dx + 7, 66, 8, 12, 4)
        fill(ctx, (170, 90, 70))
    # night: moon and stars
    circle(ctx, 285, 24, 10)
    fill(ctx, (255, 244, 190))
    circle(ctx, 290, 20, 9)
    fill(ctx, (60, 70, 130))
    for sx, sy in ((248, 18), (262, 40), (300, 48), (240, 52)):
        star(ctx, sx, sy, 3, 1.3)
        fill(ctx, GOLD)
    for bx, bh in ((238, 30), (258, 44), (282, 36)):
        ctx.rectangle(bx, 78 - bh, 18, bh + 4)
        fill(ctx, (40, 46, 90))
        ctx.rectangle(bx + 5, 78 - bh + 7, 5, 5)
        fill(ctx, YELLOW)
    # one road through all of them, with a car
    ctx.rectangle(0, 78, w, 32)
    fill(ctx, (70, 78, 96))
    for x in range(8, int(w), 28):
        rrect(ctx, x, 92, 14, 3, 1.5)
        fill(ctx, WHITE, 0.85)
    ctx.restore()
    # car
    rrect(ctx, 112, 70, 60, 16, 6)
    fill(ctx, RED)
    polygon(ctx, [(124, 70), (132, 58), (152, 58), (162, 70)])
    fill(ctx, RED)
    polygon(ctx, [(128, 69), (134, 61), (142, 61), (142, 69)])
    fill(ctx, (200, 236, 255))
    polygon(ctx, [(145, 69), (145, 61), (151, 61), (158, 69)])
    fill(ctx, (200, 236, 255))
    for wx in (126, 158):
        circle(ctx, wx, 87, 7)
        fill(ctx, INK)
        circle(ctx, wx, 87, 3)
        fill(ctx, GREY)
    rrect(ctx, 0, 0, w, h, 26)
    stroke(ctx, WHITE, 5)


# --- pictures the code asks for by name ------------------------------------
@frame("HandT", SHEET, (58, 70))
def hand(ctx, w, h):
    icon_hand(ctx, w / 2, h / 2, 56)


@frame("gemSprit.png", SHEET, (56, 50))
def gem(ctx, w, h):
    icon_gem(ctx, w / 2, h / 2 + 1, 52)


@frame("map-75.png", SHEET, (20, 20))
def small_star(ctx, w, h):
    icon_star(ctx, w / 2, h / 2, 19)


@frame("newCh.png", SHEET, (34, 34))
def new_badge(ctx, w, h):
    rounded_star(ctx, w / 2, h / 2, 16.5, 13, n=12, roundness=0.3)
    fill(ctx, RED, keep=True)
    stroke(ctx, WHITE, 2)
    rrect(ctx, w / 2 - 2.6, 7.5, 5.2, 12.5, 2.6)
    fill(ctx, WHITE)
    circle(ctx, w / 2, 24.5, 2.9)
    fill(ctx, WHITE)


@frame("setting-24.png", SHEET, (100, 100))
def countdown(ctx, w, h):
    circle(ctx, 50, 50, 48)
    radial(ctx, 50, 40, 4, 50, [(0, (255, 236, 150)), (1, (255, 176, 40))])
    ctx.fill()
    for i in range(12):
        a = math.radians(i * 30)
        ctx.new_path()
        ctx.move_to(50 + 36 * math.cos(a), 50 + 36 * math.sin(a))
        ctx.line_to(50 + 43 * math.cos(a), 50 + 43 * math.sin(a))
        stroke(ctx, WHITE, 4)
    circle(ctx, 50, 50, 48)
    stroke(ctx, (230, 140, 20), 3)


@frame("setting-69.png", SHEET, (84, 92))
def padlock(ctx, w, h):
    circle(ctx, w / 2, h / 2 + 4, 40)
    fill(ctx, (255, 236, 200))
    icon_lock(ctx, w / 2, h / 2 + 6, 74)


@frame("setting-85.png", SHEET, (58, 86))
def tutorial_skip(ctx, w, h):
    rrect(ctx, 3, 3, w - 6, h - 6, 12)
    fill(ctx, shade(BLUE, 1.75))
    polygon(ctx, [(w / 2, 8), (w / 2 + 16, 26), (w / 2 + 6, 26), (w / 2 + 6, 44), (w / 2 - 6, 44), (w / 2 - 6, 26), (w / 2 - 16, 26)])
    fill(ctx, BLUE)
    icon_skip(ctx, w / 2, 26, 16, WHITE)
    icon_hand(ctx, w / 2 + 2, 64, 30)


@frame("setting-86.png", SHEET, (58, 86))
def tutorial_freeze(ctx, w, h):
    rrect(ctx, 3, 3, w - 6, h - 6, 12)
    fill(ctx, (214, 240, 255))
    icon_hand(ctx, w / 2 + 2, 24, 30)
    polygon(ctx, [(w / 2, h - 8), (w / 2 + 16, h - 26), (w / 2 + 6, h - 26), (w / 2 + 6, h - 44), (w / 2 - 6, h - 44), (w / 2 - 6, h - 26), (w / 2 - 16, h - 26)])
    fill(ctx, (60, 170, 230))
    icon_snowflake(ctx, w / 2, h - 30, 14, WHITE, 2)


@frame("map-07.png", SHEET, (86, 86))
def bought(ctx, w, h):
    circle(ctx, 43, 45, 40)
    fill(ctx, (225, 247, 240))
    rrect(ctx, 18, 30, 50, 44, 8)
    fill(ctx, ORANGE)
    ctx.rectangle(18, 30, 50, 10)
    fill(ctx, shade(ORANGE, 0.85))
    ctx.new_path()
    ctx.arc(43, 34, 11, math.pi, 0)
    stroke(ctx, shade(ORANGE, 0.7), 4)
    icon_gem(ctx, 43, 56, 22)
    circle(ctx, 66, 66, 14)
    fill(ctx, GREEN, keep=True)
    stroke(ctx, WHITE, 3)
    icon_check(ctx, 66, 66, 15, WHITE, 3.4)


# --- round navigation buttons -----------------------------------------------
def _round(name, colour, icon):
    @frame(name, SHEET, (54, 54))
    def draw(ctx, w, h):
        disc_button(ctx, w / 2, h / 2, 26.5, colour)
        icon(ctx, w / 2, h / 2 - 2.5, 28)


_round("ui-back.png", ORANGE, icon_arrow_left)
_round("ui-home.png", BLUE, icon_home)
_round("ui-settings.png", PURPLE, lambda ctx, x, y, s: icon_gear(ctx, x, y, s, WHITE, PURPLE))
_round("ui-leaderboard.png", TEAL, icon_podium)
_round("ui-achievements.png", ORANGE, lambda ctx, x, y, s: icon_trophy(ctx, x, y, s, (255, 240, 170)))
_round("ui-gamecenter.png", GREEN, lambda ctx, x, y, s: icon_gamepad(ctx, x, y, s, WHITE, GREEN))
_round("ui-login.png", BLUE, icon_people)
_round("ui-video.png", RED, lambda ctx, x, y, s: icon_film(ctx, x, y, s, WHITE, RED))


@frame("ui-chashop.png", SHEET, (54, 54))
def character_shop_button(ctx, w, h):
    disc_button(ctx, w / 2, h / 2, 26.5, PINK)
    cx, cy = w / 2, h / 2 - 2.5
    # a shirt on a hanger: the wardrobe of characters
    polygon(ctx, [(cx - 13, cy - 6), (cx - 6, cy - 11), (cx - 3, cy - 8), (cx + 3, cy - 8), (cx + 6, cy - 11),
                  (cx + 13, cy - 6), (cx + 10, cy), (cx + 7, cy - 2), (cx + 7, cy + 12), (cx - 7, cy + 12),
                  (cx - 7, cy - 2), (cx - 10, cy)])
    fill(ctx, WHITE)
    star(ctx, cx, cy + 3, 4.5, 2)
    fill(ctx, PINK)


# --- the map's top bar -------------------------------------------------------
@frame("ui-gems.png", SHEET, (124, 46))
def gems_pill(ctx, w, h):
    pill(ctx, 0, 0, w, h, WHITE)
    rrect(ctx, 2, 2, w - 4, h - 4 - h * 0.1, (h - 4) / 2)
    stroke(ctx, (214, 230, 245), 2)
    icon_gem(ctx, 22, h / 2 - 3, 26)
    circle(ctx, w - 20, h / 2 - 2.5, 12)
    fill(ctx, GREEN)
    ctx.new_path()
    ctx.move_to(w - 26, h / 2 - 2.5)
    ctx.line_to(w - 14, h / 2 - 2.5)
    ctx.move_to(w - 20, h / 2 - 8.5)
    ctx.line_to(w - 20, h / 2 + 3.5)
    stroke(ctx, WHITE, 3.4)


@frame("ui-hearts.png", SHEET, (110, 46))
def hearts_pill(ctx, w, h):
    # the heart keeps to the left fifth: the map writes "8/8" at width / 1.6
    pill(ctx, 0, 0, w, h, (255, 92, 120))
    circle(ctx, 19, h / 2 - 2.5, 14.5)
    fill(ctx, WHITE)
    icon_heart(ctx, 19, h / 2 - 2, 19)


@frame("ui-stars.png", SHEET, (110, 46))
def stars_pill(ctx, w, h):
    pill(ctx, 0, 0, w, h, PURPLE)
    circle(ctx, w - 22, h / 2 - 2.5, 17)
    fill(ctx, shade(PURPLE, 0.75))
    icon_star(ctx, w - 22, h / 2 - 3, 26)


# --- the message panel --------------------------------------------------------
def _panel(ctx, w, h, band):
    card(ctx, 0, 0, w, h, WHITE, radius=26)
    ctx.save()
    rrect(ctx, 0, 0, w, h - 5, 26)
    ctx.clip()
    ctx.rectangle(0, 0, w, 16)
    fill(ctx, band)
    ctx.restore()
    rrect(ctx, 8, 22, w - 16, h - 36, 18)
    stroke(ctx, shade(band, 1.7), 2)


@frame("panel-message.png", SHEET, (320, 290))
def message_panel(ctx, w, h):
    _panel(ctx, w, h, TEAL)


@frame("panel-tutorial.png", SHEET, (340, 210))
def tutorial_panel(ctx, w, h):
    _panel(ctx, w, h, BLUE)


@frame("btn-ok.png", SHEET, (176, 56))
def ok_button(ctx, w, h):
    pill(ctx, 0, 0, w, h, GREEN)


@frame("btn-close.png", SHEET, (46, 46))
def close_button(ctx, w, h):
    disc_button(ctx, w / 2, h / 2, 22.5, RED)
    icon_cross(ctx, w / 2, h / 2 - 2, 22, WHITE, 4.6)


# --- the continue offer ---------------------------------------------------------
@frame("panel-continue.png", SHEET, (300, 330))
def continue_panel(ctx, w, h):
    _panel(ctx, w, h, RED)


@frame("btn-video.png", SHEET, (236, 62))
def video_button(ctx, w, h):
    pill(ctx, 0, 0, w, h, BLUE)
    circle(ctx, 32, h / 2 - 3, 19)
    fill(ctx, WHITE)
    polygon(ctx, [(26, h / 2 - 13), (41, h / 2 - 3), (26, h / 2 + 7)])
    fill(ctx, BLUE)


@frame("btn-paygems.png", SHEET, (236, 62))
def pay_button(ctx, w, h):
    pill(ctx, 0, 0, w, h, ORANGE)
    circle(ctx, w / 3.1, h / 2 - 3, 15)
    fill(ctx, WHITE)
    icon_gem(ctx, w / 3.1, h / 2 - 3, 20)


@frame("ring-countdown.png", SHEET, (88, 88))
def countdown_ring(ctx, w, h):
    circle(ctx, w / 2, h / 2, 42)
    fill(ctx, WHITE)
    circle(ctx, w / 2, h / 2, 38)
    stroke(ctx, (235, 238, 242), 6)


# --- the gem shop ------------------------------------------------------------
@frame("panel-shop.png", SHEET, (340, 320))
def shop_panel(ctx, w, h):
    _panel(ctx, w, h, GOLD)
    for y in (140, 228):
        rrect(ctx, 14, y - 36, w - 28, 72, 16)
        fill(ctx, (246, 248, 252))


def _offer(name, colour, icon):
    # small, so the row's description (font size = width / 6) fits beside it;
    # wide enough that the price, written at width / 1.4, clears the icon
    @frame(name, SHEET, (70, 52))
    def draw(ctx, w, h):
        pill(ctx, 0, 0, w, h, WHITE, radius=14)
        rrect(ctx, 1.5, 1.5, w - 3, h - 3 - h * 0.1, 13)
        stroke(ctx, colour, 3)
        circle(ctx, 17, h / 2 - 2.5, 11.5)
        fill(ctx, colour)
        icon(ctx, 17, h / 2 - 2.5, 15)


_offer("shop-skip.png", ORANGE, lambda ctx, x, y, s: icon_skip(ctx, x, y, s, WHITE))
_offer("shop-freeze.png", (21, 117, 170), lambda ctx, x, y, s: icon_snowflake(ctx, x, y, s, WHITE, 2.4))


@frame("loading-hills.png", SHEET, (375, 120))
def loading_hills(ctx, w, h):
    ellipse(ctx, 70, h + 10, 160, 90)
    fill(ctx, (130, 210, 110))
    ellipse(ctx, 320, h + 20, 170, 100)
    fill(ctx, (100, 190, 96))
    ellipse(ctx, 190, h + 40, 220, 90)
    fill(ctx, (150, 222, 120))
    for x, y, r in ((40, 52, 13), (290, 40, 15), (345, 58, 11)):
        rrect(ctx, x - 2.5, y, 5, 18, 2)
        fill(ctx, (140, 96, 60))
        circle(ctx, x, y - 4, r)
        fill(ctx, (60, 160, 80))
