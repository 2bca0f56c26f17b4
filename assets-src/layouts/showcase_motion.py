"""The motion showcase levels, opened with `quizway --level`:

- Published/showcase/motion-keyframes.lhplist: keyframe animations of every
  property kind (position, rotation, scale, opacity, sprite frame, and the
  children forms with one subproperty), all looping.
- Published/showcase/motion-camera.lhplist: a car driving across a game world
  twice the screen's width, followed by a camera kept inside that world,
  over three parallax layers that follow the camera (pinch or wheel zooms).
- Published/showcase/motion-bones.lhplist: a skeleton of eleven bones walking
  across, its pictures carried by the bones.

Keyframe points are in points with y downward: from the design area's
top-left corner for nodes in a layer, from the parent's centre for nested
nodes (top() and nested() below)."""

import math

from layoutkit import Level, Node, Sprite

W, H = 375, 667


# --- node kinds ---------------------------------------------------------------------------

class Motion:
    """Mixed into a layout node kind: a uuid of its own choosing (for
    keyframes, cameras and parallax nodes to name), keyframe animations and
    the further keys of its kind."""

    def __init__(self, *args, ident=None, animations=(), keys=None, **options):
        self.ident = ident
        self.animations = list(animations)
        self.keys = dict(keys or {})
        super().__init__(*args, **options)

    def dictionary(self, path):
        entry = super().dictionary(path)
        if self.ident is not None:
            entry["uuid"] = self.ident
        if self.animations:
            entry["animations"] = self.animations
        entry.update(self.keys)
        return entry


class MNode(Motion, Node):
    kind = "LHNode"


class MSprite(Motion, Sprite):
    pass


class Camera(Motion, Node):
    kind = "LHCamera"


class Parallax(Motion, Node):
    kind = "LHParallax"


class ParallaxLayer(Motion, Node):
    kind = "LHParallaxLayer"


class Bone(Motion, Node):
    kind = "LHBone"


class BoneNodes(Motion, Node):
    kind = "LHBoneNodes"


class WideLevel(Level):
    """A level whose game world is `widths` design widths wide."""

    def __init__(self, path, widths):
        super().__init__(path)
        self.widths = widths

    def dictionary(self):
        entry = super().dictionary()
        rect = "{{0, 0}, {" + str(self.widths) + ", 1}}"
        entry["gameWorld"] = {"general": rect, "750x1334": rect}
        return entry


# --- keyframes ------------------------------------------------------------------------------

def text_point(x, y):
    return "{" + f"{x:.3f}".rstrip("0").rstrip(".") + ", " + f"{y:.3f}".rstrip("0").rstrip(".") + "}"


def top(x, y):
    """A layer point (y up) as the keyframe point of a node in that layer."""
    return text_point(x, H - y)


def nested(dx, dy):
    """An offset from the parent's centre (y up) as a keyframe point."""
    return text_point(dx, -dy)


def animation(name, total_frames, fps, properties, repetitions=0, active=True):
    return {"name": name, "repetitions": repetitions, "totalFrames": float(total_frames), "fps": float(fps),
            "active": active, "properties": {f"p{i}": p for i, p in enumerate(properties)}}


def prop(kind, value_key, frames, **extra):
    """A property from (frame index, value) pairs; a value is a uuid map, or
    text for sprite frames."""
    entry = {"type": kind, "Frames": [{"frameIndex": i, value_key: v} for i, v in frames]}
    entry.update(extra)
    return entry


def each(ident, frames):
    """(frame, value) pairs of one node as (frame, {uuid: value})."""
    return [(i, {ident: v}) for i, v in frames]


def scale_text(s):
    return text_point(s, s)


# --- the levels ----------------------------------------------------------------------------------

def keyframes(out_dir):
    level = Level("Published/showcase/motion-keyframes.lhplist")
    level.back.fill("bg-loading.png", (W / 2, H / 2), (W + 4, H + 4))
    world = level.world
    small = 0.55

    MSprite(world, "shape-circle.png", name="position", at=(70, 590), scale=small, ident="position",
            animations=[animation("ride", 120, 60, [prop("LHPositionProperty", "positions", each(
                "position", [(0, top(70, 590)), (60, top(305, 590)), (120, top(70, 590))]))])])
    MSprite(world, "shape-star.png", name="rotation", at=(95, 460), scale=small, ident="rotation",
            animations=[animation("spin", 90, 60, [prop("LHRotationProperty", "rotations", each(
                "rotation", [(0, 0.0), (30, 120.0), (60, 240.0), (90, 360.0)]))])])
    MSprite(world, "shape-square.png", name="scale", at=(280, 460), scale=small, ident="scale",
            animations=[animation("pulse", 60, 60, [prop("LHScaleProperty", "scales", each(
                "scale", [(0, scale_text(0.35)), (30, scale_text(0.75)), (60, scale_text(0.35))]))])])
    MSprite(world, "shape-heart.png", name="opacity", at=(95, 330), scale=small, ident="opacity",
            animations=[animation("fade", 80, 60, [prop("LHOpacityProperty", "opacities", each(
                "opacity", [(0, 255.0), (40, 30.0), (80, 255.0)]))])])
    MSprite(world, "shape-circle.png", name="frames", at=(280, 330), scale=small, ident="frames",
            animations=[animation("shapes", 80, 40, [prop("LHSpriteFrameProperty", "spriteSheetName", [
                (0, "shape-circle.png"), (20, "shape-square.png"), (40, "shape-triangle.png"),
                (60, "shape-star.png")])])])

    # One group animates its children: each bobs, turns, breathes and fades on
    # its own beat; the middle one keeps full opacity through a subproperty.
    group = MNode(world, name="children", at=(W / 2, 170), size=(320, 140), ident="children")
    kids = []
    for k, (frame, dx) in enumerate((("shape-diamond.png", -110), ("shape-hexagon.png", 0),
                                     ("shape-pentagon.png", 110))):
        ident = f"child{k}"
        MSprite(group, frame, name=ident, at=(dx, 0), scale=0.45, ident=ident)
        kids.append((ident, dx, k))

    def per_child(value):
        return lambda i: {ident: value(dx, k, i) for ident, dx, k in kids}

    steps = range(0, 61, 10)
    positions = per_child(lambda dx, k, i: nested(dx, 22 * math.sin(2 * math.pi * (i / 60 + k / 3))))
    rotations = per_child(lambda dx, k, i: 360.0 * i / 60 * (1 if k != 1 else -1))
    scales = per_child(lambda dx, k, i: scale_text(0.45 + 0.12 * math.sin(2 * math.pi * (i / 60 + k / 3))))
    opacities = per_child(lambda dx, k, i: 150.0 + 100.0 * math.cos(2 * math.pi * (i / 60 + k / 3)))
    keep_opaque = prop("LHOpacityProperty", "opacities", each("child1", [(0, 255.0), (60, 255.0)]))
    group.animations.append(animation("dance", 60, 40, [
        prop("LHChildrenPositionsProperty", "positions", [(i, positions(i)) for i in steps]),
        prop("LHChildrenRotationsProperty", "rotations", [(i, rotations(i)) for i in steps]),
        prop("LHChildrenScalesProperty", "scales", [(i, scales(i)) for i in steps]),
        prop("LHChildrenOpacitiesProperty", "opacities", [(i, opacities(i)) for i in steps],
             subproperties={"child1": keep_opaque}),
    ]))
    level.write(out_dir)


def camera(out_dir):
    level = WideLevel("Published/showcase/motion-camera.lhplist", 2)
    level.back.fill("map-sky-top.png", (W / 2, H / 2), (W + 4, H + 4))
    world = level.world

    # The layers follow the camera: a ratio of 1 would stay on the screen, 0
    # would scroll with the world; each layer covers what its ratio shows.
    parallax = Parallax(world, name="parallax", at=(0, 0), z=-1, ident="parallax",
                        keys={"followedNodeUUID": "camera"})
    far = ParallaxLayer(parallax, name="far", at=(0, 0), keys={"xRatio": 0.8, "yRatio": 0.0})
    far.sprite("map-w4-moon.png", (300, 560), scale=0.8)
    for x, y, frame in ((40, 600, "deco-cloud-a.png"), (200, 630, "deco-cloud-b.png"), (390, 585, "deco-cloud-a.png")):
        far.sprite(frame, (x, y), alpha=220)
    middle = ParallaxLayer(parallax, name="middle", at=(0, 0), keys={"xRatio": 0.5, "yRatio": 0.0})
    for k in range(5):
        middle.sprite("map-w4-mountain.png", (60 + k * 140, 200), scale=1.1 if k % 2 else 0.9, z=k % 2)
    near = ParallaxLayer(parallax, name="near", at=(0, 0), keys={"xRatio": 0.2, "yRatio": 0.0})
    for k in range(10):
        near.sprite("map-tree.png", (30 + k * 72, 150), scale=1.3 if k % 3 else 1.0)

    world.fill("map-ground-w1.png", (W, 60), (2 * W + 4, 124))
    for x in (120, 330, 520, 700):
        world.sprite("map-w1-sign.png", (x, 150))
    MSprite(world, "map-w1-car.png", name="car", at=(80, 138), z=2, ident="car",
            animations=[animation("drive", 480, 60, [prop("LHPositionProperty", "positions", each(
                "car", [(0, top(80, 138)), (240, top(670, 138)), (480, top(80, 138))]))])])
    Camera(world, name="camera", at=(W / 2, H / 2), ident="camera",
           keys={"activeCamera": True, "restrictToGameWorld": True, "followedNodeUUID": "car",
                 "offset": "{0, 0}", "zoomOnPinchOrScroll": True, "zoomValue": 1.0, "importantArea": "{0, 0}",
                 "lockX": False, "lockY": False, "smoothMovement": False})
    level.write(out_dir)


# The skeleton: (bone, parent, offset from the parent bone, picture, picture
# centre from the hip, picture scale, z).
BONES = (
    ("spine", None, (0, 10), "shape-rectangle.png", (0, 45), (0.28, 0.75), 0),
    ("neck", "spine", (0, 70), "shape-circle.png", (0, 102), (0.36, 0.36), 1),
    ("upperArmL", "spine", (-14, 60), "shape-rectangle.png", (-14, 47.5), (0.11, 0.45), -1),
    ("forearmL", "upperArmL", (0, -45), "shape-rectangle.png", (-14, 2.5), (0.1, 0.45), -1),
    ("upperArmR", "spine", (14, 60), "shape-rectangle.png", (14, 47.5), (0.11, 0.45), 3),
    ("forearmR", "upperArmR", (0, -45), "shape-rectangle.png", (14, 2.5), (0.1, 0.45), 3),
    ("thighL", None, (-8, -4), "shape-rectangle.png", (-8, -31.5), (0.13, 0.55), -1),
    ("shinL", "thighL", (0, -55), "shape-rectangle.png", (-8, -86.5), (0.12, 0.55), -1),
    ("thighR", None, (8, -4), "shape-rectangle.png", (8, -31.5), (0.13, 0.55), 2),
    ("shinR", "thighR", (0, -55), "shape-rectangle.png", (8, -86.5), (0.12, 0.55), 2),
)
STRIDE = 40  # frames a step takes at 40 frames a second
WALK_FRAMES = 4 * STRIDE
HIP_Y = 125  # where the hip walks, above the ground


def swing(name, i):
    """The walk's angle of a bone at frame i (degrees, clockwise)."""
    phase = 2 * math.pi * i / STRIDE
    s = math.sin(phase)
    angles = {
        "thighL": 28 * s, "thighR": -28 * s,
        "shinL": -18 - 18 * math.cos(phase), "shinR": -18 + 18 * math.cos(phase),
        "upperArmL": -22 * s, "upperArmR": 22 * s,
        "forearmL": 15 - 10 * s, "forearmR": 15 + 10 * s,
        "spine": 3 * math.cos(2 * phase), "neck": -4 * math.cos(2 * phase),
    }
    return angles[name]


def bones(out_dir):
    level = Level("Published/showcase/motion-bones.lhplist")
    level.back.fill("bg-loading.png", (W / 2, H / 2), (W + 4, H + 4))
    world = level.world
    world.fill("map-ground-w1.png", (W / 2, 10), (W + 4, 24))

    hip = Bone(world, name="hip", at=(60, HIP_Y), ident="hip")
    made = {None: hip}
    for name, parent, offset, _, _, _, _ in BONES:
        made[name] = Bone(made[parent], name=name, at=offset, ident=name,
                          keys={"rigid": True, "maxAngle": 180.0, "minAngle": -180.0,
                                "connections": [{"nodeName": name + "Picture"}]})
    pictures = BoneNodes(hip, name="pictures", at=(0, 0))
    for name, _, _, frame, centre, scale, z in BONES:
        tint = (170, 170, 190) if name.endswith("L") else None
        pictures.sprite(frame, centre, name=name + "Picture", scale=scale, z=z, tint=tint)

    frames = []
    for i in range(0, WALK_FRAMES + 1, 5):
        x = 60 + (W - 120) * i / WALK_FRAMES
        bob = 3 * math.cos(4 * math.pi * i / STRIDE)
        info = {"__rootBone__": {"pos": top(x, HIP_Y + bob), "rot": 0.0}}
        for name, _, offset, _, _, _, _ in BONES:
            info[name] = {"pos": nested(*offset), "rot": round(swing(name, i), 3)}
        frames.append((i, info))
    hip.animations.append(animation("walk", WALK_FRAMES, 40, [prop("LHRootBoneProperty", "bonesInfo", frames)]))
    level.write(out_dir)


def build(out_dir):
    keyframes(out_dir)
    camera(out_dir)
    bones(out_dir)
