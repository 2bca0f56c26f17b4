"""Published/GamePlay1..4.lhplist: the game screen of each world.

Game world layer: the header box "LabelNode1" (the category heading is
centred on its bottom edge), the "Street" box (statement lines, progress and
the clock marker "Snake", which runs from the left kerb to the flag in the
middle of the street; the round-change vehicle "car" with its sign
"LabelCar" waits off screen to the left), the power-ups "Skip" (left) and
"Freez" (right), the answers "Right" and "Wrong" with room between them for
the character, and "highScore". UI layer: "Back"."""

from layoutkit import Level

W, H = 375, 667
WIDE = (W + 4) / W  # the kit's view is one point wider than the design: full-width art overlaps it
STREET = (375, 210)
STREET_CENTRE = (W / 2, 390)
LABEL_BOX = (168, 34)  # statement font = width / 7 = 24 pt: 30 characters fit the screen
VEHICLE_SIGN = {1: (0, 52), 2: (0, 58), 3: (0, 20), 4: (-40, 56)}  # the sign over each vehicle
SIGN_FRAME = {1: "gp-sign-a.png", 2: "gp-sign-a.png", 3: "gp-sign-b.png", 4: "gp-sign-b.png"}
SKIP_FRAME = {1: "gp-skip.png", 2: "gp2-skip.png", 3: "gp-skip.png", 4: "gp4-skip.png"}
FREEZE_FRAME = {1: "gp-freeze.png", 2: "gp2-freeze.png", 3: "gp-freeze.png", 4: "gp4-freeze.png"}
CLOUDS = {1: True, 2: True, 3: True, 4: False}


def decorate(level, world):
    back = level.back
    back.fill(f"gp{world}-sky.png", (W / 2, H / 2), (W + 4, H + 4), z=-10)
    if CLOUDS[world]:
        for frame, x, y, scale in (("deco-cloud-a.png", 60, 640, 0.8), ("deco-cloud-b.png", 300, 652, 0.9),
                                   ("deco-cloud-b.png", 200, 630, 0.6)):
            back.sprite(frame, (x, y), scale=scale, alpha=235, z=-9)
    back.sprite(f"gp{world}-scenery.png", (W / 2, 495 + 88), scale=(WIDE, 1), z=-8)
    back.fill(f"gp{world}-ground.png", (W / 2, 135), (W + 4, 270), z=-7)
    # the header board: its face is centred on the heading's line (y 575)
    back.sprite(f"gp{world}-board.png", (W / 2, 572), z=-1)
    if world in (1, 2):
        back.sprite("gp-bush.png", (26, 14), z=-6)
        back.sprite("gp-bush.png", (350, 14), scale=(-1, 1), z=-6)
    if world == 2:
        back.sprite("gp-flowers.png", (187, 10), z=-6)
    if world == 3:
        back.sprite("gp-palm-pot.png", (16, 38), z=-6)
        back.sprite("gp-palm-pot.png", (360, 38), z=-6)
    if world == 4:
        back.sprite("gp-lamp-night.png", (14, 60), z=-6)
        back.sprite("gp-lamp-night.png", (361, 60), z=-6)
        for x, y in ((30, 520), (140, 650), (250, 540), (345, 600), (100, 470)):
            back.sprite("gp-star-twinkle.png", (x, y), z=-9)


def street(level, world):
    box = level.world.node("Street", STREET_CENTRE, STREET)
    half_w, half_h = STREET[0] / 2, STREET[1] / 2
    box.fill(f"gp{world}-road.png", (0, 0), (STREET[0] + 4, STREET[1]), z=-5)
    box.sprite(f"gp{world}-kerb.png", (0, half_h + 5), scale=(WIDE, 1), z=-4)
    box.sprite(f"gp{world}-kerb.png", (0, -half_h - 5), scale=(WIDE, 1), z=-4)
    box.sprite(f"gp{world}-lane.png", (0, -half_h + 16), z=-4)
    box.sprite(f"gp{world}-lane.png", (0, half_h - 16), z=-4)
    if world == 3:
        # the tram's rails, under its wheels
        box.sprite("gp3-rails.png", (0, -8 - 50 + 6), scale=(WIDE, 1), z=-4)
    # the clock's path on the pavement, from the left edge to the middle
    box.sprite(f"gp{world}-track.png", (-half_w + 92, -half_h - 24), z=-3)
    box.sprite(f"gp{world}-flag.png", (21, -half_h - 10), z=-2)  # pole where the marker's head stops
    box.sprite(f"gp{world}-snake.png", (-half_w + 26, -half_h - 18), name="Snake", z=3)
    vehicle = f"gp{world}-vehicle.png"
    from layoutkit import frame_size
    vw, vh = frame_size(vehicle)
    # waits off screen: x = -(street width / 2) - vehicle width in the street's space
    car = box.sprite(vehicle, (-half_w - half_w - vw, -8), name="car", z=2)
    car.sprite(SIGN_FRAME[world], VEHICLE_SIGN[world], name="LabelCar", z=1)


def buttons(level, world):
    world_layer = level.world
    # the power-ups turn about their foot: anchor (0.5, 0.1), as the game sets it
    world_layer.sprite(SKIP_FRAME[world], (58, 176), name="Skip", anchor=(0.5, 0.1), z=4)
    world_layer.sprite(FREEZE_FRAME[world], (317, 176), name="Freez", anchor=(0.5, 0.1), z=4)
    world_layer.sprite(f"gp{world}-right.png", (82, 100), name="Right", z=4)
    world_layer.sprite(f"gp{world}-wrong.png", (293, 100), name="Wrong", z=4)
    world_layer.node("LabelNode1", (W / 2, 575 + LABEL_BOX[1] / 2), LABEL_BOX, z=5)
    world_layer.node("highScore", (330, 560), (60, 40))
    level.ui.sprite("ui-back.png", (34, 632), name="Back", z=10)


def build(out_dir):
    for world in (1, 2, 3, 4):
        level = Level(f"Published/GamePlay{world}.lhplist")
        decorate(level, world)
        street(level, world)
        buttons(level, world)
        level.write(out_dir)
