"""The physics showcase levels, opened with `quizway --level`:

- Published/showcase/physics-bodies.lhplist: boxes, balls, polygons, sprites
  and a plain node with a body fall onto a bezier ground, through a radial
  gravity area and past an upward one.
- Published/showcase/physics-joints.lhplist: one joint of each kind; by
  default they are reported and the bodies fall, with --real-joints they act.
- Published/showcase/physics-rope-water.lhplist: a weight on a cuttable rope
  (swipe across it) and a ball held by two ropes, over a water body."""

import math

from assetlib.physics_layout import (Bezier, BodyNode, BodySprite, GravityArea, Joint, PhysicsLevel, Rope,
                                     TexturedShape, Water, body)

W, H = 375, 667
SKY = (34, 48, 82)
GROUND = (96, 140, 64)
ANCHOR = (150, 150, 160)
COLOURS = [(230, 90, 70), (240, 180, 60), (90, 180, 230), (170, 110, 220), (90, 210, 140), (240, 130, 180)]


def sky(level):
    TexturedShape.box(level.back, "sky", (W / 2, H / 2), (W, H), SKY)


def ground(level):
    """A bezier valley with a body, and the earth under it drawn as strips."""
    curve = Bezier(level.world, "ground", (0, 0),
                   [((0, 170), None, (90, 170)), ((187.5, 95), (110, 95), (265, 95)), ((W, 170), (285, 170), None)],
                   (200, 230, 160), physics=body(3, 0))
    samples = curve.samples()
    triangles = []
    for (x0, y0), (x1, y1) in zip(samples, samples[1:]):
        if x1 <= x0:
            continue
        a, b, c, d = (x0 - W / 2, y0 - 85), (x1 - W / 2, y1 - 85), (x1 - W / 2, -85), (x0 - W / 2, -85)
        triangles += [a, b, c, a, c, d]
    outline = [(-W / 2, -85), (W / 2, -85), (W / 2, 85), (-W / 2, 85)]
    TexturedShape(level.world, "earth", (W / 2, 85), (W, 170), triangles, outline, GROUND, z=-1)


def bodies(out_dir):
    level = PhysicsLevel("Published/showcase/physics-bodies.lhplist")
    sky(level)
    ground(level)
    world = level.world
    # A pull towards a point, and a lift on the right; their shapes are only drawn.
    GravityArea(world, "vortex", (85, 420), (150, 150), force=500, radial=True)
    TexturedShape.polygon(world, "vortexLook", (85, 420), 75, 40, (255, 255, 255), alpha=40, z=-1)
    GravityArea(world, "lift", (300, 300), (110, 170), force=1500, direction=(-0.3, 1))
    TexturedShape.box(world, "liftLook", (300, 300), (110, 170), (255, 240, 150), alpha=45, z=-1)
    for i in range(6):
        TexturedShape.box(world, f"box{i}", (40 + 58 * i, 560 + 17 * (i % 3)), (28, 28), COLOURS[i],
                          physics=body(0, 2), rotation=12 * i)
        TexturedShape.polygon(world, f"ball{i}", (65 + 55 * i, 470 + 25 * (i % 2)), 13, 18, COLOURS[5 - i],
                              physics=body(1, 2, restitution=0.6, friction=0.4))
    for i in range(4):
        sides = 3 if i % 2 == 0 else 6
        TexturedShape.polygon(world, f"poly{i}", (70 + 80 * i, 630), 18, sides, COLOURS[(i + 2) % 6],
                              physics=body(2, 2), turn=0.3 * i)
    BodySprite(world, "gemSprit.png", "gem", (140, 380), body(1, 2), scale=0.5)
    BodySprite(world, "res-star.png", "star", (230, 400), body(0, 2), scale=0.35)
    crate = BodyNode(world, "crate", (190, 520), (40, 26), body(0, 2))
    TexturedShape.box(crate, "crateLook", (0, 0), (40, 26), (160, 110, 60))
    level.write(out_dir)


def joints(out_dir):
    level = PhysicsLevel("Published/showcase/physics-joints.lhplist")
    sky(level)
    world = level.world
    TexturedShape.box(world, "floor", (W / 2, 20), (W, 40), GROUND, physics=body(0, 0))

    def anchor(name, at):
        return TexturedShape.box(world, name, at, (16, 16), ANCHOR, physics=body(0, 0))

    def box(name, at, size, colour):
        return TexturedShape.box(world, name, at, size, colour, physics=body(0, 2))

    def wheel(name, at, radius, colour, sides=18):
        return TexturedShape.polygon(world, name, at, radius, sides, colour, physics=body(1, 2))

    # distance: a box on a rigid bar, swinging
    a, b = anchor("distanceAnchor", (60, 610)), box("distanceBox", (130, 610), (26, 26), COLOURS[0])
    Joint(world, "LHDistanceJoint", "distance", a, b, frequency=0.0, dampingRatio=0.0)
    # revolute: a ball driven round its pin by the motor
    a, b = anchor("revoluteAnchor", (260, 600)), wheel("revoluteBall", (320, 600), 13, COLOURS[1])
    Joint(world, "LHRevoluteJoint", "revolute", a, b, anchor_b=(-60, 0), enableLimit=False, enableMotor=True,
          motorSpeed=-90.0, maxMotorTorque=5.0e7, lowerAngle=0.0, upperAngle=0.0)
    # weld: a box held out sideways
    a, b = anchor("weldAnchor", (60, 470)), box("weldBox", (100, 470), (40, 20), COLOURS[2])
    Joint(world, "LHWeldJoint", "weld", a, b, anchor_a=(40, 0), frequency=0.0, dampingRatio=0.0)
    # prismatic: a box sliding down a diagonal until its limit
    a, b = anchor("prismaticAnchor", (240, 480)), box("prismaticBox", (270, 450), (24, 24), COLOURS[3])
    Joint(world, "LHPrismaticJoint", "prismatic", a, b, axis="{1, 1}", enablePrismaticLimit=True,
          lowerTranslation=0.0, upperTranslation=110.0, enablePrismaticMotor=False, maxMotorForce=0.0,
          prismaticMotorSpeed=0.0)
    # wheel: a spinning wheel on a soft vertical spring
    a, b = anchor("wheelAnchor", (70, 330)), wheel("wheelWheel", (70, 280), 20, COLOURS[4], sides=10)
    Joint(world, "LHWheelJoint", "wheel", a, b, anchor_a=(0, -50), axis="{0, 1}", wheelFrequencyHz=1.5,
          wheelDampingRatio=0.2, enableWheelMotor=True, wheelMotorSpeed=-360.0, wheelMaxMotorForce=2.0e7)
    # pulley: the heavier box goes down, the lighter up
    a, b = box("pulleyLight", (220, 290), (24, 24), COLOURS[5]), box("pulleyHeavy", (320, 290), (32, 32), COLOURS[0])
    Joint(world, "LHPulleyJoint", "pulley", a, b, groundAnchorA="{0, -90}", groundAnchorB="{0, -90}", ratio=1.0)
    anchor("pulleyWheelA", (220, 380))
    anchor("pulleyWheelB", (320, 380))
    # gear: a driven wheel turns its neighbour the other way
    pin1, pin2 = anchor("gearPin1", (110, 170)), anchor("gearPin2", (176, 170))
    wheel1 = wheel("gearWheel1", (110, 170), 30, COLOURS[1], sides=12)
    wheel2 = wheel("gearWheel2", (176, 170), 22, COLOURS[2], sides=9)
    first = Joint(world, "LHRevoluteJoint", "gearAxle1", pin1, wheel1, ident="gearAxle1", enableLimit=False,
                  enableMotor=True, motorSpeed=60.0, maxMotorTorque=5.0e7, lowerAngle=0.0, upperAngle=0.0)
    second = Joint(world, "LHRevoluteJoint", "gearAxle2", pin2, wheel2, ident="gearAxle2", enableLimit=False,
                   enableMotor=False, motorSpeed=0.0, maxMotorTorque=0.0, lowerAngle=0.0, upperAngle=0.0)
    Joint(world, "LHGearJoint", "gear", wheel1, wheel2, jointAUUID=first.uuid(), jointBUUID=second.uuid(),
          gearRatio=-30.0 / 22.0)
    level.write(out_dir)


def rope_and_water(out_dir):
    level = PhysicsLevel("Published/showcase/physics-rope-water.lhplist")
    sky(level)
    world = level.world
    Water(world, "water", (W / 2, 90), (W, 180), (40, 120, 210), alpha=175, lines=60)
    hook = TexturedShape.box(world, "hook", (187.5, 625), (46, 14), ANCHOR, physics=body(0, 0))
    weight = TexturedShape.box(world, "weight", (240, 440), (44, 44), (230, 120, 50), physics=body(0, 2))
    Rope(world, "weightRope", hook, weight, 200, (200, 170, 120), thickness=4, anchor_a=(0, -7), anchor_b=(0, 22),
         remove_after_cut=True, fade=1.5)
    left = TexturedShape.box(world, "pegLeft", (50, 560), (14, 14), ANCHOR, physics=body(0, 0))
    right = TexturedShape.box(world, "pegRight", (325, 560), (14, 14), ANCHOR, physics=body(0, 0))
    ball = TexturedShape.polygon(world, "ball", (187.5, 470), 18, 20, (240, 220, 90), physics=body(1, 2))
    for name, peg in (("leftRope", left), ("rightRope", right)):
        Rope(world, name, peg, ball, 170 if peg is left else 175, (150, 200, 150), thickness=3)
    level.write(out_dir)


def build(out_dir):
    bodies(out_dir)
    joints(out_dir)
    rope_and_water(out_dir)
