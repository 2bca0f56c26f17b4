"""Screen and panel layouts written as Python, compiled into level files
(".lhplist") and asset files (".lhasset.plist") in the level kit's format.

A layout source builds a tree and writes it:

    level = Level("Published/Loading.lhplist")
    level.back.fill("bg-loading.png", centre=(187.5, 333.5), size=(375, 667))
    button = level.ui.sprite("ui-back.png", (34, 632), name="Back")
    level.write(out_dir)

Coordinates are design points (375 x 667), y upward. A node placed in a layer
(or at the top of an asset file) takes (x, y) from the design area's
bottom-left corner (in an asset: from the asset's own position); a node placed
in another node takes (dx, dy) from its parent's centre. The compiler turns
them into the file's unit positions (fractions of the design size, y downward).
"""

import plistlib

from .util import digest, write_if_changed

DESIGN_W, DESIGN_H = 375.0, 667.0
DEVICE = {"size": "{750, 1334}", "suffix": "iphone6", "ratio": 2.0}  # the reference layout, 2 pixels per point
DEVICE_KEY = "750x1334"
IMAGE_FOLDER = "Published/"

FRAMES = {}  # frame name -> {"sheet": n, "size": (w, h)}, filled by the build from the sheets


def number(value):
    """Short, stable text for a float."""
    text = f"{value:.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def point(x, y):
    return "{" + number(x) + ", " + number(y) + "}"


class Node:
    kind = "LHNode"

    def __init__(self, parent, name=None, at=(0.0, 0.0), size=None, scale=(1.0, 1.0), z=0, alpha=255.0,
                 rotation=0.0, anchor=(0.5, 0.5), tint=None, tags=()):
        self.parent = parent
        self.name = name
        self.at = at
        self.size = size
        self.scale = scale if isinstance(scale, tuple) else (scale, scale)
        self.z = z
        self.alpha = alpha
        self.rotation = rotation
        self.anchor = anchor
        self.tint = tint
        self.tags = list(tags)
        self.children = []
        if parent is not None:
            parent.children.append(self)

    # --- building ---------------------------------------------------------
    def node(self, name, at, size, **options):
        return Node(self, name=name, at=at, size=size, **options)

    def sprite(self, frame, at, name=None, **options):
        return Sprite(self, frame, name=name, at=at, **options)

    def fill(self, frame, centre, size, **options):
        """A sprite stretched to cover size (w, h) points around centre."""
        fw, fh = frame_size(frame)
        return Sprite(self, frame, at=centre, scale=(size[0] / fw, size[1] / fh), **options)

    def asset(self, name, asset_file, at, **options):
        return AssetRef(self, asset_file, name=name, at=at, **options)

    # --- compiling --------------------------------------------------------
    def in_layer(self):
        """True when the node's unit position counts from the design area."""
        return isinstance(self.parent, Layer)

    def unit_position(self):
        x, y = self.at
        if self.in_layer():
            return x / DESIGN_W, 1.0 - y / DESIGN_H
        return x / DESIGN_W, -y / DESIGN_H

    def content_size(self):
        return self.size

    def dictionary(self, path):
        entry = {"nodeType": self.kind}
        if self.name is not None:
            entry["name"] = self.name
        entry["uuid"] = digest(*path)[:32].upper()
        if self.tags:
            entry["tags"] = list(self.tags)
        size = self.content_size()
        if size is not None:
            entry["size"] = point(*size)
        if self.tint is not None:
            r, g, b = (c / 255.0 for c in self.tint)
            entry["colorOverlay"] = "{{" + number(r) + ", " + number(g) + "}, {" + number(b) + ", 1}}"
        entry["alpha"] = float(self.alpha)
        entry["rotation"] = float(self.rotation)
        entry["zOrder"] = int(self.z)
        entry["scale"] = point(*self.scale)
        ax, ay = self.anchor
        entry["anchor"] = point(ax, 1.0 - ay)  # the file measures the anchor's y downward
        ux, uy = self.unit_position()
        entry["generalPosition"] = point(ux, uy)
        entry["devicePositions"] = {DEVICE_KEY: point(ux, uy)}
        self.extra(entry)
        if self.children:
            entry["children"] = [c.dictionary(path + (str(i),)) for i, c in enumerate(self.children)]
        return entry

    def extra(self, entry):
        pass

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()


class Sprite(Node):
    kind = "LHSprite"

    def __init__(self, parent, frame, **options):
        if frame not in FRAMES:
            raise KeyError(f"sprite frame {frame!r} is not drawn in any sheet")
        self.frame = frame
        super().__init__(parent, **options)

    def content_size(self):
        return frame_size(self.frame)

    def extra(self, entry):
        entry["imageFileName"] = f"SpriteSheet{FRAMES[self.frame]['sheet']}.png"
        entry["relativeImagePath"] = IMAGE_FOLDER
        entry["spriteName"] = self.frame


class AssetRef(Node):
    kind = "LHAsset"

    def __init__(self, parent, asset_file, **options):
        self.asset_file = asset_file
        super().__init__(parent, **options)

    def extra(self, entry):
        entry["assetFile"] = self.asset_file


class Layer(Node):
    def __init__(self, kind, name):
        super().__init__(None, name=name)
        self.kind = kind

    def dictionary(self, path):
        entry = {"nodeType": self.kind, "name": self.name, "uuid": digest(*path)[:32].upper()}
        entry["children"] = [c.dictionary(path + (str(i),)) for i, c in enumerate(self.children)]
        return entry


def frame_size(frame):
    if frame not in FRAMES:
        raise KeyError(f"sprite frame {frame!r} is not drawn in any sheet")
    return FRAMES[frame]["size"]


class Level:
    """A screen: the three layers of a level file."""

    def __init__(self, path):
        self.path = path
        self.back = Layer("LHBackUINode", "BackUI")
        self.world = Layer("LHGameWorldNode", "GameWorld")
        self.ui = Layer("LHUINode", "UI")

    def layers(self):
        return {"back": self.back, "world": self.world, "ui": self.ui}

    def dictionary(self):
        return {
            "aspect": 0,
            "designResolution": point(DESIGN_W, DESIGN_H),
            "devices": [dict(DEVICE)],
            "backgroundColor": "{{0, 0}, {0, 1}}",
            "gameWorld": {"general": "{{0, 0}, {1, 1}}", DEVICE_KEY: "{{0, 0}, {1, 1}}"},
            "useGlobalGravity": False,
            "globalGravityDirection": "{0, -1}",
            "globalGravityForce": 0.0,
            "name": self.path.rsplit("/", 1)[-1].rsplit(".", 1)[0],
            "uuid": digest(self.path)[:32].upper(),
            "children": [layer.dictionary((self.path, key)) for key, layer in self.layers().items()],
        }

    def write(self, out_dir):
        data = plistlib.dumps(self.dictionary(), fmt=plistlib.FMT_XML, sort_keys=True)
        write_if_changed(f"{out_dir}/{self.path}", data)


class AssetFile:
    """A reusable group of nodes (an overlay panel), stored beside the level
    files as NAME.lhasset.plist. Its top nodes count from the asset's origin."""

    def __init__(self, path):
        self.path = path
        self.root = Node(None)

    def top(self):
        return self.root

    def dictionary(self):
        return {"children": [c.dictionary((self.path, str(i))) for i, c in enumerate(self.root.children)]}

    def write(self, out_dir):
        data = plistlib.dumps(self.dictionary(), fmt=plistlib.FMT_XML, sort_keys=True)
        write_if_changed(f"{out_dir}/{self.path}", data)
