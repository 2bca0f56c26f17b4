"""Render every registered frame and pack them into the seven sprite sheets.

Each sheet is Published/iphone6/SpriteSheetN.png with SpriteSheetN.plist beside
it, in the sprite-frame property-list format (format 2): per frame its pixel
rectangle, no offset, no rotation, untrimmed, plus the "body" entry that the
level kit stores per frame (no physics shape is drawn for any frame).
"""

import io
import plistlib

import numpy as np
from PIL import Image

from . import artkit, packer
from .util import write_if_changed

SHEET_COUNT = 7
BORDER = 2  # pixels of repeated edge around every frame: no bleeding when scaled
SHEET_FOLDER = "Published/iphone6"


def png_bytes(rgba):
    buffer = io.BytesIO()
    Image.fromarray(rgba, "RGBA").save(buffer, "PNG", compress_level=9)
    return buffer.getvalue()


def extrude(rgba, border):
    return np.pad(rgba, ((border, border), (border, border), (0, 0)), mode="edge")


def sheet_name(number):
    return f"SpriteSheet{number}"


def build(out_dir, log=print):
    """Answer {frame name: {"sheet": n, "size": (w, h) in points}}."""
    cache = {}
    by_sheet = {n: [] for n in range(1, SHEET_COUNT + 1)}
    for name in sorted(artkit.REGISTRY):
        definition = artkit.REGISTRY[name]
        if definition.sheet not in by_sheet:
            raise ValueError(f"frame {name!r}: sheet {definition.sheet} does not exist")
        by_sheet[definition.sheet].append(definition)
    table = {}
    stats = []
    for number, definitions in by_sheet.items():
        images = {d.name: artkit.render(d, cache) for d in definitions}
        sizes = [(name, img.shape[1] + 2 * BORDER, img.shape[0] + 2 * BORDER) for name, img in images.items()]
        if not sizes:
            sizes = []
        width, height, places = packer.pack(sizes) if sizes else (8, 8, {})
        canvas = np.zeros((height, width, 4), dtype=np.uint8)
        frames = {}
        for name in sorted(images):
            img = images[name]
            x, y = places[name]
            padded = extrude(img, BORDER)
            canvas[y:y + padded.shape[0], x:x + padded.shape[1]] = padded
            w, h = img.shape[1], img.shape[0]
            fx, fy = x + BORDER, y + BORDER
            frames[name] = {
                "frame": f"{{{{{fx},{fy}}},{{{w},{h}}}}}",
                "offset": "{0,0}",
                "rotated": False,
                "sourceColorRect": f"{{{{0,0}},{{{w},{h}}}}}",
                "sourceSize": f"{{{w},{h}}}",
                "body": {"shape": "none"},
            }
            table[name] = {"sheet": number, "size": (w / artkit.PX, h / artkit.PX), "pixels": (w, h)}
        texture = f"{sheet_name(number)}.png"
        plist = {
            "frames": frames,
            "metadata": {
                "format": 2,
                "realTextureFileName": texture,
                "size": f"{{{width},{height}}}",
                "textureFileName": texture,
            },
        }
        write_if_changed(f"{out_dir}/{SHEET_FOLDER}/{texture}", png_bytes(canvas))
        write_if_changed(f"{out_dir}/{SHEET_FOLDER}/{sheet_name(number)}.plist",
                         plistlib.dumps(plist, fmt=plistlib.FMT_XML, sort_keys=True))
        stats.append((number, width, height, len(frames)))
    total = sum(w * h * 4 for _, w, h, _ in stats)
    for number, w, h, count in stats:
        log(f"  SpriteSheet{number}: {w}x{h}, {count} frames, {w * h * 4 / 2**20:.1f} MB decoded")
    log(f"  all sheets: {total / 2**20:.1f} MB of decoded texture")
    return table
