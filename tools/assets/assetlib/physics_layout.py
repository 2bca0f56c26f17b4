"""Physics nodes for layouts: bodies on sprites, plain nodes, coloured
textured shapes and bezier curves; joints, ropes, gravity areas and water.

Coordinates follow the layout kit (design points, y upward); the compiler
writes the level kit's forms (shape outlines and triangles with y downward
around the shape's centre, bezier points with y downward from the curve's
position). Nodes that joints connect get a fixed uuid from their `ident`.

    level = PhysicsLevel("Published/showcase/x.lhplist", gravity=9.8)
    box = TexturedShape.box(level.world, "box", (100, 300), (30, 30), colour=(200, 80, 60), body=body(0, 2))
"""

import math

from .layout import Level, Node, Sprite, number, point
from .util import digest

BEZIER_SAMPLES = 25  # per piece, as the level kit samples them


def body(shape, kind, **extra):
    """A "nodePhysics" dictionary: shape code, type (0 static, 2 dynamic)."""
    entry = {"shape": shape, "type": kind}
    fixture = {}
    for key in ("category", "mask", "density", "friction", "restitution", "sensor"):
        if key in extra:
            fixture[key] = extra.pop(key)
    if fixture or extra:
        entry["genericFixture"] = fixture
    entry.update(extra)
    return entry


def colour_text(rgb, alpha=1.0):
    r, g, b = (c / 255.0 for c in rgb)
    return "{{" + number(r) + ", " + number(g) + "}, {" + number(b) + ", " + number(alpha) + "}}"


class Identified:
    """A node with a uuid of its own choosing, for joints to name."""

    ident = None
    uuid_space = "physics-node"  # joints draw theirs from another, so the two never meet

    def uuid(self):
        return digest(self.uuid_space, self.ident)[:32].upper()

    def dictionary(self, path):
        entry = super().dictionary(path)
        if self.ident is not None:
            entry["uuid"] = self.uuid()
        return entry


class BodyNode(Identified, Node):
    """A plain node with a body (and whatever children draw it)."""

    kind = "LHNode"

    def __init__(self, parent, name, at, size, physics, ident=None, **options):
        self.physics = physics
        self.ident = ident or name
        super().__init__(parent, name=name, at=at, size=size, **options)

    def extra(self, entry):
        entry["nodePhysics"] = self.physics


class BodySprite(Identified, Sprite):
    def __init__(self, parent, frame, name, at, physics, ident=None, **options):
        self.physics = physics
        self.ident = ident or name
        super().__init__(parent, frame, name=name, at=at, **options)

    def extra(self, entry):
        super().extra(entry)
        entry["nodePhysics"] = self.physics


class TexturedShape(Identified, Node):
    """A coloured shape: triangles (x, y) around its centre, y upward."""

    kind = "LHTexturedShape"

    def __init__(self, parent, name, at, size, triangles, outline, colour, physics=None, ident=None, alpha=255.0,
                 **options):
        self.triangles = triangles
        self.outline = outline
        self.colour = colour
        self.physics = physics
        self.ident = ident or name
        super().__init__(parent, name=name, at=at, size=size, alpha=alpha, **options)

    @classmethod
    def box(cls, parent, name, at, size, colour, physics=None, **options):
        w, h = size[0] / 2.0, size[1] / 2.0
        corners = [(-w, -h), (w, -h), (w, h), (-w, h)]
        return cls(parent, name, at, size, [corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]],
                   corners, colour, physics, **options)

    @classmethod
    def polygon(cls, parent, name, at, radius, sides, colour, physics=None, turn=0.0, **options):
        corners = [(radius * math.cos(turn + 2 * math.pi * i / sides), radius * math.sin(turn + 2 * math.pi * i / sides))
                   for i in range(sides)]
        triangles = []
        for i in range(1, sides - 1):
            triangles += [corners[0], corners[i], corners[i + 1]]
        return cls(parent, name, at, (2 * radius, 2 * radius), triangles, corners, colour, physics, **options)

    def extra(self, entry):
        entry["colorOverlay"] = colour_text(self.colour)
        entry["tileTexture"] = False
        entry["tileScale"] = "{1, 1}"
        entry["points"] = [{"point": point(x, -y)} for x, y in self.outline]
        colour = colour_text(self.colour)
        entry["triangles"] = [{"point": point(x, -y), "uv": "{0, 0}", "color": colour, "alpha": float(self.alpha)}
                              for x, y in self.triangles]
        if self.physics is not None:
            entry["nodePhysics"] = self.physics


def bezier_point(p0, c1, c2, p1, t):
    u = 1.0 - t
    return tuple(p0[k] * u * u * u + c1[k] * 3 * t * u * u + c2[k] * 3 * t * t * u + p1[k] * t * t * t for k in (0, 1))


class Bezier(Identified, Node):
    """A curve through points (x, y) from its position, y upward; each point
    may carry its two control points: (main, ctrl1, ctrl2), None for none."""

    kind = "LHBezier"

    def __init__(self, parent, name, at, points, colour, physics=None, closed=False, ident=None, **options):
        self.points = points
        self.colour = colour
        self.physics = physics
        self.closed = closed
        self.ident = ident or name
        super().__init__(parent, name=name, at=at, **options)

    def samples(self):
        """The line points the level kit will sample (y upward, from the curve's position)."""
        out = []
        pairs = list(zip(self.points, self.points[1:]))
        if self.closed and len(self.points) >= 2:
            pairs.append((self.points[-1], self.points[0]))
        for (m0, _, c2), (m1, c1, _) in pairs:
            for i in range(BEZIER_SAMPLES):
                out.append(bezier_point(m0, c2 or m0, c1 or m1, m1, i / 24.0))
        return out

    def extra(self, entry):
        entry["colorOverlay"] = colour_text(self.colour)
        entry["closed"] = self.closed
        entry["points"] = [{"mainPt": point(m[0], -m[1]), "hasCtrl1": c1 is not None,
                            "ctrl1": point(*(c1[0], -c1[1])) if c1 else "{0, 0}", "hasCtrl2": c2 is not None,
                            "ctrl2": point(*(c2[0], -c2[1])) if c2 else "{0, 0}"} for m, c1, c2 in self.points]
        if self.physics is not None:
            entry["nodePhysics"] = self.physics


class Joint(Identified, Node):
    """A joint between two identified nodes; `keys` are the kind's own."""

    uuid_space = "physics-joint"

    def __init__(self, parent, kind, name, a, b, anchor_a=(0, 0), anchor_b=(0, 0), collide=False, ident=None,
                 **keys):
        self.kind = kind
        self.a, self.b = a, b
        self.anchor_a, self.anchor_b = anchor_a, anchor_b
        self.collide = collide
        self.keys = keys
        self.ident = ident
        super().__init__(parent, name=name)

    def extra(self, entry):
        entry["spriteAUUID"] = self.a.uuid()
        entry["spriteBUUID"] = self.b.uuid()
        # Anchors from each node's anchor point, y downward, unscaled.
        entry["relativePosA"] = point(self.anchor_a[0], -self.anchor_a[1])
        entry["relativePosB"] = point(self.anchor_b[0], -self.anchor_b[1])
        entry["collideConnected"] = self.collide
        for key, value in self.keys.items():
            entry[key] = value


class Rope(Joint):
    def __init__(self, parent, name, a, b, length, colour, thickness=3.0, segments=24, can_be_cut=True,
                 remove_after_cut=False, fade=1.0, **options):
        super().__init__(parent, "LHRopeJoint", name, a, b, **options)
        r, g, bl = (c / 255.0 for c in colour)
        self.keys.update({"length": float(length), "thickness": float(thickness), "segments": int(segments),
                          "canBeCut": can_be_cut, "removeAfterCut": remove_after_cut, "fadeOutDelay": float(fade),
                          "shouldDraw": True, "useTexture": False,
                          # the rope reads its colour as the four numbers of a rectangle
                          "colorOverlay": "{{" + number(r) + ", " + number(g) + "}, {" + number(bl) + ", 1}}",
                          "alpha": 255.0, "uvRepetitions": "{1, 1}"})


class GravityArea(Node):
    kind = "LHAreaGravity"

    def __init__(self, parent, name, at, size, force, direction=(0, 0), radial=False):
        self.area = size
        self.force = force
        self.direction = direction
        self.radial = radial
        super().__init__(parent, name=name, at=at)

    def extra(self, entry):
        entry["size"] = point(*self.area)
        entry["scale"] = "{1, 1}"
        entry["direction"] = point(*self.direction)
        entry["force"] = float(self.force)
        entry["type"] = 1 if self.radial else 0


class Water(Node):
    kind = "LHWaves"

    def __init__(self, parent, name, at, size, colour, alpha=170.0, lines=60, turbulence=(4.0, 0.06, 18.0)):
        self.area = size
        self.colour = colour
        self.lines = lines
        self.turbulence = turbulence
        super().__init__(parent, name=name, at=at, alpha=alpha)

    def extra(self, entry):
        height, step, wavelength = self.turbulence
        entry.update({"width": float(self.area[0]), "height": float(self.area[1]), "numLines": float(self.lines),
                      "waterDensity": 1.0, "turbulence": True, "turbulenceH": float(height),
                      "turbulenceV": float(step), "turbulenceL": float(wavelength), "turbulenceVelocity": 0.0,
                      "splash": False, "splashH": 0.0, "splashW": 0.0, "splashT": 0.0,
                      "colorOverlay": colour_text(self.colour)})


class PhysicsLevel(Level):
    """A level with gravity (in the editor's units of 100 points/s²) and,
    optionally, walls round the design area."""

    def __init__(self, path, gravity=9.8, walls=True):
        super().__init__(path)
        self.gravity = gravity
        self.walls = walls

    def dictionary(self):
        entry = super().dictionary()
        entry["useGlobalGravity"] = True
        entry["globalGravityDirection"] = "{0, -1}"
        entry["globalGravityForce"] = float(self.gravity)
        if self.walls:
            entry["physicsBoundaries"] = {"general": "{{0, 0}, {1, 1}}", "750x1334": "{{0, 0}, {1, 1}}"}
        return entry
