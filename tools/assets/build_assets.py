#!/usr/bin/env python3
"""Build the game's assets from assets-src/ into the assets folder.

    build_assets.py --src assets-src --out BUILD/assets [--only STEP ...]

Steps, in order: fonts (copied from the npm packages), sheets (art drawn and
packed into Published/iphone6/SpriteSheet1..7), pictures (Published/Line.png,
the promo pictures under Data/), layouts (level and asset files under
Published/), sounds (effects, music, voices under sounds/).

Every output is the same bytes on every run (fixed seeds, no time stamps), and
a file is rewritten only when its bytes change.
"""

import argparse
import importlib.util
import os
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from assetlib import artkit, fonts, layout, sheets, sounds  # noqa: E402

# Sources import the kits by their short names.
sys.modules["artkit"] = artkit
sys.modules["layoutkit"] = layout

STEPS = ("fonts", "sheets", "pictures", "layouts", "sounds")


def load_modules(folder, package):
    """Import every .py source of a folder, in name order."""
    modules = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".py") or name.startswith("_"):
            continue
        spec = importlib.util.spec_from_file_location(f"{package}.{name[:-3]}", os.path.join(folder, name))
        module = importlib.util.module_from_spec(spec)
        sys.modules[spec.name] = module
        spec.loader.exec_module(module)
        modules.append(module)
    return modules


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", required=True, help="the assets-src folder")
    parser.add_argument("--out", required=True, help="the assets folder to fill")
    parser.add_argument("--fonts-from", default=os.path.join(HERE, "node_modules"),
                        help="node_modules folder holding the font packages")
    parser.add_argument("--only", action="append", choices=STEPS, help="run only these steps")
    args = parser.parse_args(argv)
    src, out = os.path.abspath(args.src), os.path.abspath(args.out)
    steps = args.only or list(STEPS)

    def log(message):
        print(message, flush=True)

    started = time.monotonic()
    font_files = fonts.locate(args.fonts_from)
    artkit.FONT_FILES.update({"latin": font_files["TitilliumWeb-Black.ttf"],
                              "arabic": font_files["FrutigerLTArabic-75Black.ttf"]})
    if "fonts" in steps:
        log("fonts")
        fonts.install(args.fonts_from, out)

    sys.path.insert(0, os.path.join(src, "art"))
    load_modules(os.path.join(src, "art"), "quizway_art")
    frame_table = None
    if "sheets" in steps or "layouts" in steps:
        log("sheets")
        frame_table = sheets.build(out, log=lambda m: log(m))
    if "pictures" in steps:
        log("pictures")
        for module in load_modules(os.path.join(src, "pictures"), "quizway_pictures"):
            module.build(out)
    if "layouts" in steps:
        log("layouts")
        layout.FRAMES.update(frame_table)
        sys.path.insert(0, os.path.join(src, "layouts"))
        for module in load_modules(os.path.join(src, "layouts"), "quizway_layouts"):
            module.build(out)
    if "sounds" in steps:
        log("sounds")
        sounds.build(src, out, log=log)
    log(f"assets built in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
