"""SpriteSheet7: the result screen, the character shop, the settings screen
and the question report."""

import math

from artkit import (BLUE, GOLD, GREEN, GREY, INK, ORANGE, PINK, PURPLE, RED, TEAL, WHITE, YELLOW, add_solid,
                    add_vgradient, card, circle, disc_button, ellipse, fill, frame, icon_bubble, icon_envelope,
                    icon_gem, icon_globe, icon_home, icon_magnifier, icon_note, icon_people, icon_play, icon_replay,
                    icon_gear, icon_speaker, icon_star, linear, pill, polygon, rounded_star, rrect, shade, star, stroke, text)

SHEET = 7

add_vgradient("bg-result.png", SHEET, [(0, (110, 196, 255)), (1, (222, 242, 255))])
add_vgradient("bg-settings.png", SHEET, [(0, (90, 206, 186)), (1, (214, 246, 238))])
add_vgradient("bg-chashop.png", SHEET, [(0, (176, 130, 240)), (1, (250, 226, 246))])
add_vgradient("bg-report.png", SHEET, [(0, (120, 130, 170)), (1, (214, 220, 236))])
add_solid("px-card.png", SHEET, WHITE)


@frame("deco-confetti.png", SHEET, (150, 70))
def confetti(ctx, w, h):
    pieces = ((10, 12, 20, RED), (28, 40, -30, GOLD), (46, 18, 50, BLUE), (64, 52, 10, GREEN), (82, 10, -60, PINK),
              (100, 36, 35, PURPLE), (118, 58, -15, ORANGE), (136, 20, 70, TEAL), (20, 58, 80, YELLOW),
              (90, 62, -40, RED))
    for x, y, angle, colour in pieces:
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(math.radians(angle))
        rrect(ctx, -5, -2.5, 10, 5, 1.5)
        fill(ctx, colour)
        ctx.restore()
    for x, y, colour in ((56, 34, GOLD), (128, 42, PINK), (8, 36, TEAL)):
        circle(ctx, x, y, 3)
        fill(ctx, colour)


# --- result ------------------------------------------------------------------
@frame("res-info-card.png", SHEET, (196, 186))
def result_info_card(ctx, w, h):
    card(ctx, 0, 0, w, h, WHITE, radius=24)
    # the rule runs between the level number and the caption under it, with
    # room to each in every language
    ctx.new_path()
    ctx.move_to(20, 104)
    ctx.line_to(w - 20, 104)
    stroke(ctx, (232, 236, 242), 2)


@frame("res-expl-card.png", SHEET, (346, 170))
def result_explanation_card(ctx, w, h):
    card(ctx, 0, 0, w, h, WHITE, radius=24)


@frame("res-star.png", SHEET, (76, 76))
def result_star(ctx, w, h):
    rounded_star(ctx, w / 2, h / 2 + 3, 36, 18)
    fill(ctx, (236, 150, 20))
    rounded_star(ctx, w / 2, h / 2, 36, 18)
    fill(ctx, GOLD, keep=True)
    stroke(ctx, (244, 170, 30), 3)
    rounded_star(ctx, w / 2 - 5, h / 2 - 6, 15, 7)
    fill(ctx, WHITE, 0.5)


@frame("res-star-slot.png", SHEET, (76, 76))
def result_star_slot(ctx, w, h):
    rounded_star(ctx, w / 2, h / 2 + 2, 34, 17)
    fill(ctx, WHITE, 0.55, keep=True)
    stroke(ctx, WHITE, 3, 0.9)


@frame("res-next.png", SHEET, (104, 92))
def result_next(ctx, w, h):
    pill(ctx, 0, 0, w, h, GREEN, radius=30)
    icon_play(ctx, w / 2 + 3, h / 2 - 4, 46)


@frame("res-restart.png", SHEET, (76, 76))
def result_restart(ctx, w, h):
    disc_button(ctx, w / 2, h / 2, 37, BLUE)
    icon_replay(ctx, w / 2, h / 2 - 3, 42)


@frame("res-map.png", SHEET, (76, 76))
def result_map(ctx, w, h):
    disc_button(ctx, w / 2, h / 2, 37, ORANGE)
    icon_home(ctx, w / 2, h / 2 - 3, 38)


@frame("res-report.png", SHEET, (254, 56))
def result_report(ctx, w, h):
    pill(ctx, 0, 0, w, h, RED)
    circle(ctx, w - 28, h / 2 - 3, 16)
    fill(ctx, WHITE)
    icon_magnifier(ctx, w - 28, h / 2 - 3, 22, RED)


@frame("res-ground.png", SHEET, (150, 36))
def result_ground(ctx, w, h):
    ellipse(ctx, w / 2, h / 2 + 4, w / 2 - 2, h / 2 - 6)
    fill(ctx, INK, 0.16)
    ellipse(ctx, w / 2, h / 2, w / 2 - 6, h / 2 - 8)
    fill(ctx, WHITE, 0.85)


# --- character shop ------------------------------------------------------------
@frame("setting-36.png", SHEET, (220, 74))
def select_button(ctx, w, h):
    pill(ctx, 0, 0, w, h, GREEN)


@frame("skin menu -16.png", SHEET, (220, 74))
def buy_button(ctx, w, h):
    pill(ctx, 0, 0, w, h, ORANGE)
    circle(ctx, w - 40, h / 2 - 3.5, 20)
    fill(ctx, WHITE)
    icon_gem(ctx, w - 40, h / 2 - 3.5, 26)


@frame("skin menu -13.png", SHEET, (16, 16))
def dot_current(ctx, w, h):
    circle(ctx, 8, 8, 7.2)
    fill(ctx, TEAL, keep=True)
    stroke(ctx, WHITE, 2)


@frame("skin menu -14.png", SHEET, (16, 16))
def dot_other(ctx, w, h):
    circle(ctx, 8, 8, 4.4)
    fill(ctx, WHITE, 0.9, keep=True)
    stroke(ctx, (150, 120, 200), 1.2)


@frame("cs-stage.png", SHEET, (210, 60))
def stage(ctx, w, h):
    ellipse(ctx, w / 2, h / 2 + 8, w / 2 - 2, h / 2 - 10)
    fill(ctx, shade(PURPLE, 0.7))
    ellipse(ctx, w / 2, h / 2, w / 2 - 2, h / 2 - 10)
    fill(ctx, (236, 226, 255))
    ellipse(ctx, w / 2, h / 2, w / 2 - 18, h / 2 - 16)
    stroke(ctx, WHITE, 3)


@frame("cs-rays.png", SHEET, (260, 260))
def rays(ctx, w, h):
    cx, cy = w / 2, h / 2
    for i in range(12):
        a0 = math.radians(i * 30)
        a1 = math.radians(i * 30 + 14)
        polygon(ctx, [(cx, cy), (cx + 130 * math.cos(a0), cy + 130 * math.sin(a0)), (cx + 130 * math.cos(a1), cy + 130 * math.sin(a1))])
    fill(ctx, WHITE, 0.22)
    circle(ctx, cx, cy, 60)
    fill(ctx, WHITE, 0.18)


@frame("cs-card.png", SHEET, (330, 96))
def status_card(ctx, w, h):
    card(ctx, 0, 0, w, h, WHITE, radius=20)


@frame("cs-counter.png", SHEET, (150, 60))
def owned_counter(ctx, w, h):
    pill(ctx, 0, 0, w, h, WHITE, radius=26)
    rrect(ctx, 2, 2, w - 4, h - 8, 24)
    stroke(ctx, (230, 220, 246), 2)


# --- settings -------------------------------------------------------------------
@frame("setting-15.dpng.png", SHEET, (200, 18))
def slider_track(ctx, w, h):
    rrect(ctx, 0, 0, w, h, h / 2)
    fill(ctx, (222, 228, 236))
    rrect(ctx, 1.5, 1.5, w - 3, h - 3, h / 2 - 1.5)
    stroke(ctx, (200, 206, 216), 1.5)


@frame("setting-11.png", SHEET, (200, 18))
def slider_progress(ctx, w, h):
    rrect(ctx, 0, 0, w, h, h / 2)
    linear(ctx, 0, 0, w, 0, [(0, shade(TEAL, 1.2)), (1, TEAL)])
    ctx.fill()


@frame("setting-12.png", SHEET, (30, 30))
def slider_thumb(ctx, w, h):
    circle(ctx, 15, 16.5, 13)
    fill(ctx, INK, 0.2)
    circle(ctx, 15, 15, 13)
    fill(ctx, WHITE, keep=True)
    stroke(ctx, TEAL, 3.5)


def holder(name, icon, colour):
    @frame(name, SHEET, (330, 76))
    def draw(ctx, w, h):
        card(ctx, 0, 0, w, h, WHITE, radius=22)
        circle(ctx, 36, h / 2 - 2.5, 22)
        fill(ctx, colour)
        icon(ctx, 36, h / 2 - 2.5, 28)


@frame("set-title-gear.png", SHEET, (92, 92))
def title_gear(ctx, w, h):
    # the screen's title, drawn at the size it is shown (a scaled 54-point
    # button looked blocky)
    disc_button(ctx, w / 2, h / 2, 45, PURPLE)
    icon_gear(ctx, w / 2, h / 2 - 4, 50, WHITE, PURPLE)


holder("set-audio.png", icon_speaker, ORANGE)
holder("set-music.png", icon_note, PURPLE)


def _flag_tr(ctx, cx, cy, r):
    circle(ctx, cx, cy, r)
    fill(ctx, (227, 10, 23))
    circle(ctx, cx - r * 0.18, cy, r * 0.5)
    fill(ctx, WHITE)
    circle(ctx, cx - r * 0.05, cy, r * 0.4)
    fill(ctx, (227, 10, 23))
    star(ctx, cx + r * 0.42, cy, r * 0.22, r * 0.09, rotation=180)
    fill(ctx, WHITE)


def _flag_en(ctx, cx, cy, r):
    ctx.save()
    circle(ctx, cx, cy, r)
    ctx.clip()
    ctx.rectangle(cx - r, cy - r, 2 * r, 2 * r)
    fill(ctx, (1, 33, 105))
    for width, colour in ((r * 0.42, WHITE), (r * 0.16, (200, 16, 46))):
        ctx.new_path()
        ctx.move_to(cx - r, cy - r)
        ctx.line_to(cx + r, cy + r)
        ctx.move_to(cx + r, cy - r)
        ctx.line_to(cx - r, cy + r)
        source_width = width
        stroke(ctx, colour, source_width)
    ctx.rectangle(cx - r * 0.3, cy - r, r * 0.6, 2 * r)
    ctx.rectangle(cx - r, cy - r * 0.3, 2 * r, r * 0.6)
    fill(ctx, WHITE)
    ctx.rectangle(cx - r * 0.17, cy - r, r * 0.34, 2 * r)
    ctx.rectangle(cx - r, cy - r * 0.17, 2 * r, r * 0.34)
    fill(ctx, (200, 16, 46))
    ctx.restore()
    circle(ctx, cx, cy, r)
    stroke(ctx, WHITE, 2)


def language_button(name, label, flag):
    @frame(name, SHEET, (132, 54))
    def draw(ctx, w, h):
        pill(ctx, 0, 0, w, h, WHITE)
        rrect(ctx, 2, 2, w - 4, h - 4 - h * 0.1, (h - 4) / 2)
        stroke(ctx, (214, 224, 236), 2)
        if flag:
            flag(ctx, 26, h / 2 - 2.5, 17)
        else:
            circle(ctx, 26, h / 2 - 2.5, 17)
            fill(ctx, BLUE)
            icon_globe(ctx, 26, h / 2 - 2.5, 26)
        text(ctx, label, w / 2 + 18, h / 2 - 3, 24, INK)


language_button("setting-27.png", "TR", _flag_tr)
language_button("setting-28.png", "EN", _flag_en)
language_button("set-lang.png", "AR", None)


def link_button(name, colour, icon):
    @frame(name, SHEET, (66, 66))
    def draw(ctx, w, h):
        disc_button(ctx, w / 2, h / 2, 32, colour)
        icon(ctx, w / 2, h / 2 - 3, 34)


link_button("set-social-a.png", (66, 103, 178), icon_people)
link_button("set-social-b.png", BLUE, lambda ctx, x, y, s: icon_bubble(ctx, x, y, s, WHITE, BLUE))
link_button("set-web.png", TEAL, icon_globe)


# --- question report -------------------------------------------------------------
@frame("rep-send.png", SHEET, (270, 62))
def report_send(ctx, w, h):
    # the title is centred and about 190 points wide: no icon beside it
    pill(ctx, 0, 0, w, h, RED)
