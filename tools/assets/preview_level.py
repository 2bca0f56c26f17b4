#!/usr/bin/env python3
"""Draw a level or asset file roughly as the level kit places it, for checking
layouts while editing them (the game's viewer, `quizway --level FILE`, is the
reference).

    preview_level.py --assets BUILD/assets Published/Map.lhplist out.png [--boxes] [--scroll Y]

Named plain nodes are outlined with --boxes; an asset file is drawn at the
centre of the design area. --scroll moves the game world up by Y points
(to look at a part of a tall map).
"""

import argparse
import math
import os
import plistlib
import re
import sys

import cairo

W, H = 375.0, 667.0
PX = 1.2

NUMBERS = re.compile(r"-?\d+(?:\.\d+)?(?:[eE]-?\d+)?")


def numbers(text):
    return [float(v) for v in NUMBERS.findall(text or "")]


class Sheets:
    def __init__(self, assets):
        self.assets = assets
        self.surfaces = {}
        self.frames = {}

    def frame(self, sheet_path, name):
        if sheet_path not in self.surfaces:
            png = os.path.join(self.assets, sheet_path)
            self.surfaces[sheet_path] = cairo.ImageSurface.create_from_png(png)
            with open(png[:-4] + ".plist", "rb") as handle:
                self.frames[sheet_path] = plistlib.load(handle)["frames"]
        rect = numbers(self.frames[sheet_path][name]["frame"])
        return self.surfaces[sheet_path], rect


def node_matrix(entry, parent_size, in_layer, anchor_default=(0.5, 0.5)):
    size = numbers(entry.get("size", "{0, 0}")) or [0, 0]
    anchor = numbers(entry["anchor"]) if "anchor" in entry else None
    ax, ay = (anchor[0], 1 - anchor[1]) if anchor else anchor_default
    sx, sy = numbers(entry.get("scale", "{1, 1}"))
    rotation = float(entry.get("rotation", 0))
    ux, uy = numbers(entry.get("generalPosition", "{0, 0}")) or [0, 0]
    device = entry.get("devicePositions", {}).get("750x1334")
    if device:
        ux, uy = numbers(device)
    if in_layer:
        x, y = W * ux, H - H * uy
    else:
        pw, ph = parent_size
        x, y = W * ux + pw * 0.5, ph - H * uy - ph * 0.5
    m = cairo.Matrix()
    m.translate(x, y)
    m.rotate(-math.radians(rotation))
    m.scale(sx, sy)
    m.translate(-ax * size[0], -ay * size[1])
    return m, size


def draw_children(ctx, sheets, children, parent_size, in_layer, boxes):
    for entry in sorted(children, key=lambda e: int(e.get("zOrder", 0))):
        kind = entry.get("nodeType")
        if kind in ("LHBackUINode", "LHGameWorldNode", "LHUINode"):
            draw_children(ctx, sheets, entry.get("children", []), (W, H), True, boxes)
            continue
        ctx.save()
        m, size = node_matrix(entry, parent_size, in_layer)
        ctx.transform(m)
        alpha = (int(float(entry.get("alpha", 255))) & 255) / 255
        if kind == "LHSprite":
            surface, (fx, fy, fw, fh) = sheets.frame(entry["relativeImagePath"] + "iphone6/" + entry["imageFileName"],
                                                     entry["spriteName"])
            ctx.save()
            ctx.rectangle(0, 0, size[0], size[1])
            ctx.clip()
            ctx.translate(0, size[1])
            ctx.scale(size[0] / fw, -size[1] / fh)
            ctx.set_source_surface(surface, -fx, -fy)
            ctx.get_source().set_filter(cairo.FILTER_BILINEAR)
            ctx.paint_with_alpha(alpha)
            ctx.restore()
        elif boxes and entry.get("name"):
            ctx.rectangle(0, 0, size[0], size[1])
            ctx.set_source_rgba(1, 0, 0.4, 0.9)
            ctx.set_line_width(1.2)
            ctx.set_dash([4, 3])
            ctx.stroke()
        draw_children(ctx, sheets, entry.get("children", []), size, False, boxes)
        ctx.restore()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", required=True)
    parser.add_argument("--boxes", action="store_true")
    parser.add_argument("--scroll", type=float, default=0)
    parser.add_argument("file")
    parser.add_argument("out")
    args = parser.parse_args()
    with open(os.path.join(args.assets, args.file), "rb") as handle:
        root = plistlib.load(handle)
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, int(W * PX), int(H * PX))
    ctx = cairo.Context(surface)
    ctx.set_source_rgb(0.1, 0.1, 0.12)
    ctx.paint()
    ctx.scale(PX, -PX)
    ctx.translate(0, -H)
    sheets = Sheets(args.assets)
    if args.file.endswith(".lhasset.plist"):
        ctx.translate(W / 2, H / 2)
        draw_children(ctx, sheets, root["children"], (0, 0), False, args.boxes)
    else:
        for layer in root["children"]:
            ctx.save()
            if layer["nodeType"] == "LHGameWorldNode":
                ctx.translate(0, -args.scroll)
            draw_children(ctx, sheets, layer.get("children", []), (W, H), True, args.boxes)
            ctx.restore()
    surface.write_to_png(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
