"""Published/Map.lhplist: the world map.

The node "Map" (game world layer) is as tall as the scroll view's content and
holds "level-1" ... "level-85" and their character anchors "pos1" ... "pos85"
as direct children, on a dotted path that zigzags upward through the four
worlds: a city park (1-25), the countryside (26-50), a desert old town
(51-75) and a starry night (76-85), with the night sky above.

Heights follow the map's snap table (percent of the scroll range for a level,
0 at the top): with a scroll view 1.1 screens tall and a map 6234 points tall,
the level that a snap aims at lies at least 50 points inside the screen, clear
of the top and bottom bars. UI layer: "HeartsB", "StarPlace" and "shop" on
top, "settings", "ALeader", "AAchiv" and "chaShop" at the bottom, with "GC"
and "LoginFacebook" (removed by the map) hidden behind two of them."""

import math
import random

from layoutkit import Level, Node

W, H = 375, 667
MAP_H = 6234
FIRST_Y, RISE = 290, 36  # the first level's height on the map, and the climb per level
COLUMNS = (52, 121, 188, 254, 323)
WORLD_OF = lambda n: 1 if n <= 25 else 2 if n <= 50 else 3 if n <= 75 else 4  # noqa: E731
FILE_PICTURE = {1: "map-level-w1.png", 2: "map-54.png", 3: "World-3-Map8", 4: "World4-4"}
DOT = {1: "map-dot-w1.png", 2: "map-dot-w2.png", 3: "map-dot-w3.png", 4: "map-dot-w4.png"}
BOUNDARY = {1: FIRST_Y + 24.5 * RISE, 2: FIRST_Y + 49.5 * RISE, 3: FIRST_Y + 74.5 * RISE}
NIGHT_TOP = 3560  # where world 4's ground gives way to the night sky


def level_position(n):
    k = (n - 1) % 8
    column = k if k <= 4 else 8 - k
    return COLUMNS[column] + 5 * math.sin(n * 1.7), FIRST_Y + (n - 1) * RISE


def catmull_rom(points, steps=40):
    out = []
    extended = [points[0]] + points + [points[-1]]
    for i in range(1, len(extended) - 2):
        p0, p1, p2, p3 = extended[i - 1], extended[i], extended[i + 1], extended[i + 2]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in (0, 1)))
    out.append(points[-1])
    return out


class MapCanvas:
    """Places children of "Map" in map coordinates (from its bottom-left)."""

    def __init__(self, map_node):
        self.node = map_node

    def at(self, x, y):
        return (x - W / 2, y - MAP_H / 2)

    def sprite(self, frame, x, y, **options):
        return self.node.sprite(frame, self.at(x, y), **options)

    def fill(self, frame, x, y, w, h, **options):
        return self.node.fill(frame, self.at(x, y), (w, h), **options)


def grounds(canvas):
    canvas.fill("map-ground-w1.png", W / 2, BOUNDARY[1] / 2, W + 4, BOUNDARY[1] + 2, z=-20)
    canvas.fill("map-ground-w2.png", W / 2, (BOUNDARY[1] + BOUNDARY[2]) / 2, W + 4, BOUNDARY[2] - BOUNDARY[1] + 2, z=-20)
    canvas.fill("map-ground-w3.png", W / 2, (BOUNDARY[2] + BOUNDARY[3]) / 2, W + 4, BOUNDARY[3] - BOUNDARY[2] + 2, z=-20)
    canvas.fill("map-ground-w4.png", W / 2, (BOUNDARY[3] + NIGHT_TOP) / 2, W + 4, NIGHT_TOP - BOUNDARY[3] + 2, z=-20)
    canvas.fill("map-sky-top.png", W / 2, (NIGHT_TOP + MAP_H) / 2, W + 4, MAP_H - NIGHT_TOP + 2, z=-20)
    for key, frame in ((1, "map-blend-12.png"), (2, "map-blend-23.png"), (3, "map-blend-34.png")):
        canvas.fill(frame, W / 2, BOUNDARY[key], W + 4, 120, z=-19)


def path_points():
    return [level_position(n) for n in range(1, 86)]


def path_dots(canvas, levels):
    curve = catmull_rom(levels)
    placed, carried = [], 0.0
    for a, b in zip(curve, curve[1:]):
        carried += math.dist(a, b)
        if carried < 13:
            continue
        carried = 0.0
        if min(math.dist(b, c) for c in levels) < 34:
            continue
        placed.append(b)
    world_by_y = lambda y: 1 if y < BOUNDARY[1] else 2 if y < BOUNDARY[2] else 3 if y < BOUNDARY[3] else 4  # noqa: E731
    for x, y in placed:
        canvas.sprite(DOT[world_by_y(y)], x, y, z=-5)
    return placed


SCENERY = {
    1: [("map-tree.png", 10), ("map-w1-house.png", 4), ("map-w1-tower.png", 3), ("map-w1-pond.png", 1), ("map-w1-car.png", 2)],
    2: [("map-w2-pine.png", 12), ("map-w2-barn.png", 3), ("map-w2-field.png", 3), ("map-w2-windmill.png", 2), ("map-w2-van.png", 1)],
    3: [("map-w3-palm.png", 8), ("map-w3-house.png", 5), ("map-w3-cactus.png", 6), ("map-w3-dune.png", 3), ("map-w3-tram.png", 1)],
    4: [("map-w4-house.png", 3), ("map-w4-star.png", 10), ("map-w4-bike.png", 1), ("map-w4-mountain.png", 1)],
}
BAND = {1: (40, BOUNDARY[1] - 40), 2: (BOUNDARY[1] + 40, BOUNDARY[2] - 40), 3: (BOUNDARY[2] + 40, BOUNDARY[3] - 40),
        4: (BOUNDARY[3] + 40, NIGHT_TOP - 200)}


def scenery(canvas, levels, dots):
    """Scatter each world's pieces where they cover neither path nor buttons."""
    from layoutkit import frame_size
    taken = [(x, y + 10, 52) for x, y in levels] + [(x, y, 10) for x, y in dots]
    for world, pieces in SCENERY.items():
        rng = random.Random(1000 + world)
        low, high = BAND[world]
        for frame, count in pieces:
            fw, fh = frame_size(frame)
            radius = max(fw, fh) / 2
            placed = 0
            for _ in range(400):
                if placed == count:
                    break
                x = rng.uniform(fw / 2 + 4, W - fw / 2 - 4)
                y = rng.uniform(low, high)
                if any(math.dist((x, y), (tx, ty)) < radius + tr + 4 for tx, ty, tr in taken):
                    continue
                taken.append((x, y, radius))
                canvas.sprite(frame, x, y, z=-10, scale=rng.choice((0.9, 1.0, 1.1)))
                placed += 1
    return taken


def finale(canvas):
    x85, y85 = level_position(85)
    canvas.sprite("map-w4-castle.png", W / 2, NIGHT_TOP - 70, z=-8)
    canvas.sprite("map-w4-trophy-flag.png", W / 2 + 60, NIGHT_TOP - 10, z=-7)
    canvas.sprite("map-w4-moon.png", 300, NIGHT_TOP + 420, z=-8)
    rng = random.Random(85)
    for _ in range(70):
        canvas.sprite("map-w4-star.png", rng.uniform(10, W - 10), rng.uniform(NIGHT_TOP - 60, MAP_H - 20),
                      scale=rng.choice((0.6, 0.8, 1.0, 1.3)), z=-9)
    for y in range(int(NIGHT_TOP) + 300, MAP_H - 200, 420):
        canvas.sprite("deco-cloud-a.png", rng.uniform(60, W - 60), y, alpha=70, scale=rng.choice((0.8, 1.2)), z=-9)


def signposts(canvas):
    for world, first in ((1, 1), (2, 26), (3, 51), (4, 76)):
        x, y = level_position(first)
        sx = x + 80 if x < W / 2 else x - 80
        canvas.sprite(f"map-w{world}-sign.png", sx, y - 18, z=-6)


def build(out_dir):
    level = Level("Published/Map.lhplist")
    map_node = Node(level.world, name="Map", at=(W / 2, MAP_H / 2), size=(W, MAP_H))
    canvas = MapCanvas(map_node)
    grounds(canvas)
    levels = path_points()
    dots = path_dots(canvas, levels)
    signposts(canvas)
    scenery(canvas, levels + [(p[0] + (80 if p[0] < W / 2 else -80), p[1] - 18) for p in
                              (level_position(n) for n in (1, 26, 51, 76))], dots)
    finale(canvas)
    for n in range(1, 86):
        x, y = levels[n - 1]
        # overlapping pads make a pale road along the path, under the buttons and their titles
        canvas.sprite(f"map-pad-w{WORLD_OF(n)}.png", x, y + 10, z=-15)
        canvas.sprite(FILE_PICTURE[WORLD_OF(n)], x, y, name=f"level-{n}", z=2)
        # the character stands on top of its level's button
        Node(map_node, name=f"pos{n}", at=canvas.at(x, y + 26), size=(30, 10), z=3)

    ui = level.ui
    ui.sprite("ui-hearts.png", (62, 634), name="HeartsB")
    ui.sprite("ui-stars.png", (183, 634), name="StarPlace")
    ui.sprite("ui-gems.png", (306, 634), name="shop")
    # the bottom bar as the game shows it: the map removes "GC" and
    # "LoginFacebook", so those wait behind two buttons that stay and the
    # four that remain share the width evenly. The character shop's button is
    # drawn 1.3 times larger and its new-character badge stands out at its
    # top right: at 322 the badge keeps a few points from the screen's edge,
    # and the button as much from it as the settings button from the other.
    ui.sprite("ui-settings.png", (45, 40), name="settings")
    ui.sprite("ui-leaderboard.png", (137, 40), name="ALeader")
    ui.sprite("ui-achievements.png", (230, 40), name="AAchiv")
    ui.sprite("ui-gamecenter.png", (137, 40), name="GC", z=-1)
    ui.sprite("ui-login.png", (230, 40), name="LoginFacebook", z=-1)
    ui.sprite("ui-chashop.png", (322, 46), name="chaShop")
    level.write(out_dir)
