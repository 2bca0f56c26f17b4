"""The game's animated logo: the letters of "Quizway" drop in one after the
other, squash as they land, and a star spins in over the "i".

Letters are drawn as thick rounded strokes (no font needed, so the pictures
are the same on every machine), outlined in ink with a highlight.
"""

import math

from drawing import INK, ellipse, fill, fill_stroke, rgb, rotate, scale, star_path, translate, attachment

LETTER_W, LETTER_H = 74, 120  # picture size; glyphs fit x -26..26, y -40..44 (descenders lower)
STROKE = 17
PALETTE = [rgb("3ebca2"), rgb("d9254d"), rgb("fee170"), rgb("48b0ff"), rgb("3ebca2"), rgb("d9254d"), rgb("fee170")]


def glyph_q(ctx):
    ctx.new_sub_path()
    ctx.arc(0, 10, 24, 0, 2 * math.pi)
    ctx.move_to(10, -6)
    ctx.line_to(24, -24)


def glyph_u(ctx):
    ctx.move_to(-20, 22)
    ctx.line_to(-20, -2)
    ctx.arc(0, -2, 20, math.pi, 2 * math.pi)
    ctx.line_to(20, 22)
    ctx.move_to(20, 22)
    ctx.line_to(20, -22)


def glyph_i(ctx):
    ctx.move_to(0, -22)
    ctx.line_to(0, 14)


def glyph_z(ctx):
    ctx.move_to(-18, 20)
    ctx.line_to(18, 20)
    ctx.line_to(-18, -22)
    ctx.line_to(18, -22)


def glyph_w(ctx):
    ctx.move_to(-26, 20)
    ctx.line_to(-14, -22)
    ctx.line_to(0, 8)
    ctx.line_to(14, -22)
    ctx.line_to(26, 20)


def glyph_a(ctx):
    ctx.new_sub_path()
    ctx.arc(-3, -2, 18, 0, 2 * math.pi)
    ctx.move_to(17, 20)
    ctx.line_to(17, -22)


def glyph_y(ctx):
    ctx.move_to(-20, 20)
    ctx.line_to(0, -12)
    ctx.move_to(20, 20)
    ctx.line_to(-8, -44)


LETTERS = [("Q", glyph_q), ("u", glyph_u), ("i", glyph_i), ("z", glyph_z), ("w", glyph_w), ("a", glyph_a),
           ("y", glyph_y)]
ADVANCE = [64, 58, 36, 52, 70, 58, 58]  # units from one letter's centre to the next


def letter_drawer(path, colour, dot=False):
    def draw(ctx):
        for width, source in ((STROKE + 9, INK), (STROKE, colour)):
            path(ctx)
            ctx.set_source_rgb(*source)
            ctx.set_line_width(width)
            ctx.stroke()
            if dot:
                ellipse(ctx, 0, 34, width / 2.0 + 2, width / 2.0 + 2)
                ctx.set_source_rgb(*source)
                ctx.fill()
        # Highlight: a thin light stroke along the upper-left edge.
        ctx.save()
        ctx.translate(-2.5, 2.5)
        path(ctx)
        ctx.set_source_rgba(1, 1, 1, 0.45)
        ctx.set_line_width(4)
        ctx.stroke()
        ctx.restore()
    return draw


def draw_star(ctx):
    star_path(ctx, 0, 0, 24, 11)
    fill_stroke(ctx, rgb("fee170"), rgb("e0a526"), 4)
    ellipse(ctx, -6, 6, 4, 4)
    fill(ctx, (1, 1, 1), 0.8)


def draw_burst(ctx):
    for i in range(12):
        a = i * math.pi / 6
        ctx.move_to(30 * math.cos(a), 30 * math.sin(a))
        ctx.line_to(44 * math.cos(a), 44 * math.sin(a))
        ctx.set_source_rgba(1, 0.95, 0.6, 0.9)
        ctx.set_line_width(5)
        ctx.stroke()


def parts():
    out = []
    for index, (name, path) in enumerate(LETTERS):
        out.append(("letter_%d" % (index + 1), LETTER_W, LETTER_H, letter_drawer(path, PALETTE[index], name == "i")))
    out.append(("star", 60, 60, draw_star))
    out.append(("burst", 100, 100, draw_burst))
    return out


def positions():
    total = sum(ADVANCE[:-1])
    x = -total / 2.0
    result = []
    for advance in ADVANCE:
        result.append(x)
        x += advance
    return result


def skeleton():
    xs = positions()
    bones = [{"name": "root"}, {"name": "word", "parent": "root"}]
    slots, attachments = [], {}
    for i, x in enumerate(xs):
        bone = "letter_%d" % (i + 1)
        bones.append({"name": bone, "parent": "word", "x": x})
        slots.append({"name": bone, "bone": bone, "attachment": bone})
        attachments[bone] = {bone: {"width": LETTER_W, "height": LETTER_H}}
    i_x = xs[2]
    bones.append({"name": "star", "parent": "word", "x": i_x, "y": 36})
    bones.append({"name": "burst", "parent": "star"})
    slots.insert(0, {"name": "burst", "bone": "burst"})
    slots.append({"name": "star", "bone": "star", "attachment": "star"})
    attachments["star"] = {"star": {"width": 60, "height": 60}}
    attachments["burst"] = {"burst": {"width": 100, "height": 100}}

    animation_bones = {}
    stagger = 0.12
    for i in range(len(xs)):
        start = 0.1 + i * stagger
        land = start + 0.32
        animation_bones["letter_%d" % (i + 1)] = {
            "translate": translate([(0, 0, 420), (start, 0, 420), (land, 0, 0), (land + 0.1, 0, 10),
                                    (land + 0.2, 0, 0)]),
            # Hidden (scale 0, held) until the letter's turn, so nothing waits in view.
            "scale": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}] +
                     scale([(start, 0.4, 0.4), (land, 1.15, 0.8), (land + 0.12, 0.92, 1.1), (land + 0.24, 1, 1)]),
            "rotate": rotate([(0, 0), (start, -30 if i % 2 else 30), (land, 0)]),
        }
    star_in = 0.1 + len(xs) * stagger + 0.3
    animation_bones["star"] = {
        "scale": scale([(0, 0, 0), (star_in, 0, 0), (star_in + 0.25, 1.4, 1.4), (star_in + 0.45, 1, 1)]),
        "rotate": rotate([(0, 0), (star_in, -180), (star_in + 0.45, 0)]),
    }
    animation_bones["burst"] = {
        "scale": scale([(0, 0.5, 0.5), (star_in + 0.2, 0.5, 0.5), (star_in + 0.6, 1.6, 1.6)]),
    }
    animation_bones["word"] = {
        "scale": scale([(0, 1, 1), (star_in + 0.2, 1, 1), (star_in + 0.35, 1.08, 1.08), (star_in + 0.6, 1, 1)]),
    }
    end = star_in + 0.6
    burst_colour = [{"time": 0, "color": "ffffff00"}, {"time": star_in + 0.2, "color": "ffffffff",
                                                       "curve": 0.25, "c2": 0, "c3": 0.75, "c4": 1},
                    {"time": end, "color": "ffffff00"}]
    return {
        "skeleton": {"hash": "quizway-logo", "spine": "3.8.99", "x": -240, "y": -60, "width": 480, "height": 140,
                     "images": "./parts/", "audio": ""},
        "bones": bones,
        "slots": slots,
        "skins": [{"name": "default", "attachments": attachments}],
        "animations": {"animation": {
            "bones": animation_bones,
            "slots": {"burst": {"attachment": attachment([(star_in + 0.2, "burst"), (end, None)]),
                                "color": burst_colour}},
        }},
    }
