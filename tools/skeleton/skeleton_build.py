#!/usr/bin/env python3
"""Builds the game's skeletons: draws each part with cairo, packs the parts
into atlas pages, and writes the skeleton JSON and atlas text.

Usage: skeleton_build.py --src assets-src/skeleton --out ASSETS_DIR

Every output is byte-identical from run to run: parts are drawn by code,
pages are packed in a fixed order and PNG files are encoded here (zlib at a
fixed level, no timestamps) rather than by cairo.
"""

import argparse
import importlib.util
import json
import os
import struct
import sys
import zlib

import cairo

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
from assetlib.util import write_if_changed  # noqa: E402

PIXELS_PER_UNIT = 1.5  # the result screen shows the character at 0.8 on a 2x device
PADDING = 2            # pixels between packed regions, so filtering never bleeds
PAGE_SIZE = 1024       # page width; pages grow downwards up to MAX_PAGE_HEIGHT
MAX_PAGE_HEIGHT = 2048


def write_png(path, width, height, rgba):
    """Writes straight-alpha RGBA rows as a PNG file."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    stride = width * 4
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter: simple and deterministic
        raw += rgba[y * stride:(y + 1) * stride]
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += chunk(b"IEND", b"")
    write_if_changed(path, data)


def unpremultiply(surface):
    """Cairo's ARGB32 (premultiplied, native byte order) to straight RGBA bytes."""
    surface.flush()
    width, height, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    src = surface.get_data()
    out = bytearray(width * height * 4)
    little = sys.byteorder == "little"
    for y in range(height):
        row = y * stride
        for x in range(width):
            i = row + x * 4
            if little:
                b, g, r, a = src[i], src[i + 1], src[i + 2], src[i + 3]
            else:
                a, r, g, b = src[i], src[i + 1], src[i + 2], src[i + 3]
            o = (y * width + x) * 4
            if a:
                out[o] = min(255, (r * 255 + a // 2) // a)
                out[o + 1] = min(255, (g * 255 + a // 2) // a)
                out[o + 2] = min(255, (b * 255 + a // 2) // a)
                out[o + 3] = a
    return out


class Part:
    """One picture: width x height units, drawn with the origin at its centre
    and y up."""

    def __init__(self, name, width, height, draw):
        self.name, self.width, self.height, self.draw = name, width, height, draw
        self.pixel_width = int(round(width * PIXELS_PER_UNIT))
        self.pixel_height = int(round(height * PIXELS_PER_UNIT))

    def render(self):
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.pixel_width, self.pixel_height)
        ctx = cairo.Context(surface)
        ctx.set_antialias(cairo.ANTIALIAS_GRAY)
        ctx.translate(self.pixel_width / 2.0, self.pixel_height / 2.0)
        ctx.scale(PIXELS_PER_UNIT, -PIXELS_PER_UNIT)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        self.draw(ctx)
        return surface


def pack(parts):
    """Shelf packing, tallest first, into as many pages as needed. Answers
    [(page, x, y, part)] and the page count."""
    order = sorted(parts, key=lambda p: (-p.pixel_height, -p.pixel_width, p.name))
    placed, page, x, y, shelf = [], 0, PADDING, PADDING, 0
    for part in order:
        w, h = part.pixel_width, part.pixel_height
        if w + 2 * PADDING > PAGE_SIZE or h + 2 * PADDING > MAX_PAGE_HEIGHT:
            raise SystemExit("part %s is larger than a page" % part.name)
        if x + w + PADDING > PAGE_SIZE:
            x, y, shelf = PADDING, y + shelf + PADDING, 0
        if y + h + PADDING > MAX_PAGE_HEIGHT:
            page, x, y, shelf = page + 1, PADDING, PADDING, 0
        placed.append((page, x, y, part))
        x += w + PADDING
        shelf = max(shelf, h)
    return placed, page + 1


def build_atlas(parts, out_dir, atlas_name, page_stem):
    placed, pages = pack(parts)
    page_heights = []
    for page in range(pages):
        bottom = max(y + p.pixel_height for (pg, x, y, p) in placed if pg == page) + PADDING
        page_heights.append((bottom + 15) // 16 * 16)
    lines = []
    for page in range(pages):
        page_file = "%s.png" % page_stem if page == 0 else "%s%d.png" % (page_stem, page + 1)
        height = page_heights[page]
        canvas = cairo.ImageSurface(cairo.FORMAT_ARGB32, PAGE_SIZE, height)
        ctx = cairo.Context(canvas)
        lines += ["", page_file, "size: %d,%d" % (PAGE_SIZE, height), "format: RGBA8888",
                  "filter: Linear,Linear", "repeat: none"]
        for (pg, x, y, part) in sorted(placed, key=lambda e: e[3].name):
            if pg != page:
                continue
            ctx.set_source_surface(part.render(), x, y)
            ctx.paint()
            lines += [part.name, "  rotate: false", "  xy: %d, %d" % (x, y),
                      "  size: %d, %d" % (part.pixel_width, part.pixel_height),
                      "  orig: %d, %d" % (part.pixel_width, part.pixel_height),
                      "  offset: 0, 0", "  index: -1"]
        write_png(os.path.join(out_dir, page_file), PAGE_SIZE, height, unpremultiply(canvas))
    write_if_changed(os.path.join(out_dir, atlas_name), "\n".join(lines) + "\n")


def rounded(value):
    """Numbers as the JSON shows them: short and stable."""
    if isinstance(value, float):
        value = round(value, 4)
        if value == int(value):
            return int(value)
    return value


def clean(tree):
    if isinstance(tree, dict):
        return {k: clean(v) for k, v in tree.items()}
    if isinstance(tree, list):
        return [clean(v) for v in tree]
    return rounded(tree)


def load_source(path):
    spec = importlib.util.spec_from_file_location(os.path.splitext(os.path.basename(path))[0], path)
    module = importlib.util.module_from_spec(spec)
    sys.modules[spec.name] = module
    spec.loader.exec_module(module)
    return module


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    sys.path.insert(0, args.src)
    for source, stem in (("character.py", "main character"), ("logo.py", "logo")):
        module = load_source(os.path.join(args.src, source))
        parts = [Part(name, w, h, draw) for (name, w, h, draw) in module.parts()]
        skeleton = clean(module.skeleton())
        build_atlas(parts, os.path.join(args.out, "Spine", "iphone6"), stem + ".atlas", stem)
        text = json.dumps(skeleton, indent=1, sort_keys=False, ensure_ascii=True)
        write_if_changed(os.path.join(args.out, "Spine", stem + ".json"), text + "\n")


if __name__ == "__main__":
    main()
