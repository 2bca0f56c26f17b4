#!/usr/bin/env python3
"""Check a built assets folder against what the game's code asks of it.

    validate_assets.py --assets BUILD/assets

- every level file (Published/*.lhplist) and asset file (*.lhasset.plist)
  parses, has the reference device, the three layers, known node types, and
  sprites whose sheet and frame exist;
- every node the screens and panels look up by name is found where they look
  (the right layer, the right parent) and is the first of that name there;
- every sprite frame the code names, and every picture of the quiz content,
  exists, and no frame is defined in two sheets;
- every sound, the music, the voices, the fonts with their map and licences,
  the trail texture and the promo pictures exist;
- the seven sheets together stay under the decoded-texture budget.

Prints one line per fault and exits 1 when there is any.
"""

import argparse
import glob
import json
import os
import plistlib
import re
import struct
import sys

NODE_TYPES = {"LHGameWorldNode", "LHBackUINode", "LHUINode", "LHSprite", "LHBone", "LHNode", "LHBoneNodes",
              "LHCamera", "LHBezier", "LHTexturedShape", "LHAsset", "LHParallax", "LHParallaxLayer", "LHRopeJoint",
              "LHWaves", "LHAreaGravity", "LHRevoluteJoint", "LHDistanceJoint", "LHWeldJoint", "LHPrismaticJoint",
              "LHWheelJoint", "LHPulleyJoint", "LHGearJoint"}
LAYER_OF = {"back": "LHBackUINode", "world": "LHGameWorldNode", "ui": "LHUINode"}
SPRITE, ANY = True, False

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "expectations.json"), encoding="utf-8") as _handle:
    EXPECT = json.load(_handle)


def expand(names, numbers=None):
    out = []
    for name in names:
        if "%i" in name:
            low, high = numbers
            out += [name.replace("%i", str(n)) for n in range(low, high + 1)]
        else:
            out.append(name)
    return out


def level_path(name):
    return f"Published/{name}.lhplist"


TEXTURE_BUDGET = EXPECT["textureBudgetMB"] * 2**20  # bytes of decoded RGBA for all seven sheets
SHEETS = EXPECT["sheets"]
LEVEL_FILES = EXPECT["levels"]
ASSET_FILES = [panel["file"][: -len(".lhasset")] for panel in EXPECT["panels"]]
# (file, layer, name, must be a sprite): found by a name search of the layer
LOOKUPS = [(level_path(f), e["layer"], name, kind) for e in EXPECT["lookups"] for f in e["files"]
           for key, kind in (("sprites", SPRITE), ("nodes", ANY)) for name in e.get(key, [])]
# (file, (layer, parent or None for the top), names, must be sprites): direct children
CHILDREN = [(level_path(f), (e["layer"], e["parent"]), expand(e.get(key, []), e.get("range")), kind)
            for e in EXPECT["children"] for f in e["files"] for key, kind in (("sprites", SPRITE), ("nodes", ANY))
            if e.get(key)]
for _panel in EXPECT["panels"]:
    _file = f"Published/{_panel['file']}.plist"
    if _panel["bannerIsDirectChild"]:
        CHILDREN.append((_file, (None, None), [_panel["banner"]], ANY))
    CHILDREN.append((_file, (None, _panel["banner"]), _panel["buttons"], ANY))
PANEL_SCENE_NAMES = EXPECT["panelSceneNames"]
CODE_FRAMES = EXPECT["codeFrames"]
LOADING_SHEETS = set(EXPECT["loadingSheets"])
SOUNDS = EXPECT["sounds"]
FONT_NAMES = EXPECT["fonts"]
FILES = [f for name in EXPECT["files"] for f in expand([name], EXPECT["fileRanges"].get(name))]

NUMBER = re.compile(r"-?\d+(?:\.\d+)?")


class Checker:
    def __init__(self, assets):
        self.assets = assets
        self.faults = []
        self.sheet_frames = {}
        self.sheet_bytes = 0

    def fault(self, message):
        self.faults.append(message)

    def exists(self, relative, what):
        if not os.path.isfile(os.path.join(self.assets, relative)):
            self.fault(f"{relative}: missing ({what})")
            return False
        return True

    def load(self, relative):
        try:
            with open(os.path.join(self.assets, relative), "rb") as handle:
                return plistlib.load(handle)
        except FileNotFoundError:
            self.fault(f"{relative}: missing")
        except Exception as error:  # noqa: BLE001 - any parse failure is a fault of the file
            self.fault(f"{relative}: does not parse as a property list ({error})")
        return None

    # --- sheets --------------------------------------------------------------
    def sheets(self):
        owner = {}
        for sheet in SHEETS:
            png = f"Published/iphone6/{sheet}.png"
            plist = self.load(f"Published/iphone6/{sheet}.plist")
            if not self.exists(png, "sprite sheet texture") or plist is None:
                continue
            with open(os.path.join(self.assets, png), "rb") as handle:
                header = handle.read(24)
            width, height = struct.unpack(">II", header[16:24])
            self.sheet_bytes += width * height * 4
            frames = plist.get("frames")
            if not isinstance(frames, dict):
                self.fault(f"{sheet}.plist: no \"frames\" dictionary")
                continue
            self.sheet_frames[sheet] = set(frames)
            for name, info in frames.items():
                if name in owner:
                    self.fault(f"frame {name!r} is defined in {owner[name]} and in {sheet}")
                owner[name] = sheet
                x, y, w, h = (float(v) for v in NUMBER.findall(info.get("frame", "")))
                if x < 0 or y < 0 or x + w > width or y + h > height:
                    self.fault(f"{sheet}.plist: frame {name!r} lies outside the {width}x{height} texture")
                if not isinstance(info.get("body"), dict):
                    self.fault(f"{sheet}.plist: frame {name!r} has no \"body\" dictionary")
        self.frame_owner = owner
        if self.sheet_bytes >= TEXTURE_BUDGET:
            self.fault(f"the sheets take {self.sheet_bytes / 2**20:.1f} MB of decoded texture, over "
                       f"{TEXTURE_BUDGET / 2**20:.0f} MB")

    def frame_exists(self, name, where):
        if name not in self.frame_owner:
            self.fault(f"{where}: sprite frame {name!r} is in no sheet")
            return False
        return True

    # --- level and asset files ------------------------------------------------
    def nodes(self, relative, children, path):
        for index, entry in enumerate(children or []):
            where = f"{relative}: {'/'.join(path + [entry.get('name', f'#{index}')])}"
            kind = entry.get("nodeType", "")
            if kind not in NODE_TYPES:
                self.fault(f"{where}: unknown node type {kind!r}")
                continue
            if kind == "LHSprite":
                sheet = entry.get("imageFileName", "")
                if entry.get("relativeImagePath") != "Published/":
                    self.fault(f"{where}: relativeImagePath is not \"Published/\"")
                frame = entry.get("spriteName")
                if frame is None:
                    self.exists("Published/iphone6/" + sheet, "sprite image")
                elif sheet[:-4] not in self.sheet_frames or frame not in self.sheet_frames[sheet[:-4]]:
                    self.fault(f"{where}: frame {frame!r} is not in {sheet}")
            if kind == "LHAsset":
                self.exists("Published/" + entry.get("assetFile", "") + ".plist", "asset file of an asset node")
            self.nodes(relative, entry.get("children"), path + [entry.get("name", f"#{index}")])

    def level(self, name):
        relative = f"Published/{name}.lhplist"
        root = self.load(relative)
        if root is None:
            return None
        if NUMBER.findall(root.get("designResolution", "")) != ["375", "667"]:
            self.fault(f"{relative}: design resolution is not 375 x 667")
        devices = root.get("devices") or []
        if not any(NUMBER.findall(d.get("size", "")) == ["750", "1334"] and float(d.get("ratio", 0)) == 2.0
                   for d in devices):
            self.fault(f"{relative}: no device 750 x 1334 with ratio 2")
        kinds = [c.get("nodeType") for c in root.get("children", [])]
        for layer in LAYER_OF.values():
            if kinds.count(layer) != 1:
                self.fault(f"{relative}: needs exactly one {layer}, has {kinds.count(layer)}")
        self.nodes(relative, root.get("children"), [])
        return root

    def asset(self, name):
        relative = f"Published/{name}.lhasset.plist"
        root = self.load(relative)
        if root is not None:
            if not isinstance(root.get("children"), list):
                self.fault(f"{relative}: no \"children\" array")
            self.nodes(relative, root.get("children"), [])
        return root

    # --- lookups ---------------------------------------------------------------
    @staticmethod
    def find(children, name):
        """Pre-order search over kit nodes, as the level kit's name lookup."""
        for entry in children or []:
            if entry.get("name") == name:
                return entry
            found = Checker.find(entry.get("children"), name)
            if found is not None:
                return found
        return None

    @staticmethod
    def count(children, name):
        return sum((1 if e.get("name") == name else 0) + Checker.count(e.get("children"), name) for e in children or [])

    @staticmethod
    def layer(root, key):
        for child in root.get("children", []):
            if child.get("nodeType") == LAYER_OF[key]:
                return child
        return {"children": []}

    def lookups(self, files):
        for relative, key, name, sprite in LOOKUPS:
            root = files.get(relative)
            if root is None:
                continue
            layer = self.layer(root, key)
            found = self.find(layer.get("children"), name)
            if found is None:
                where = [k for k in LAYER_OF if self.find(self.layer(root, k).get("children"), name)]
                hint = f" (it is in the {where[0]} layer)" if where else ""
                self.fault(f"{relative}: no node {name!r} in the {key} layer{hint}")
                continue
            if self.count(layer.get("children"), name) > 1:
                self.fault(f"{relative}: {self.count(layer.get('children'), name)} nodes named {name!r} in the {key} layer")
            if sprite and found.get("nodeType") != "LHSprite":
                self.fault(f"{relative}: {name!r} must be a sprite (it becomes a button), is {found.get('nodeType')}")
        for relative, (key, parent), names, sprite in CHILDREN:
            root = files.get(relative)
            if root is None:
                continue
            top = self.layer(root, key) if key else root
            holder = top if parent is None else self.find(top.get("children"), parent)
            if holder is None:
                self.fault(f"{relative}: no node {parent!r}")
                continue
            direct = {c.get("name"): c for c in holder.get("children", [])}
            for name in names:
                if name not in direct:
                    self.fault(f"{relative}: {name!r} is not a direct child of {parent or 'the top'}")
                elif sprite and direct[name].get("nodeType") != "LHSprite":
                    self.fault(f"{relative}: {name!r} must be a sprite")
        for relative, root in files.items():
            if relative.endswith(".lhplist"):
                for name in PANEL_SCENE_NAMES:
                    if self.count(root.get("children"), name):
                        self.fault(f"{relative}: holds a node {name!r}, which the panels look up in the whole scene")

    def map_snap(self, files):
        """Each level is on screen, clear of the bars, after the map snaps to it."""
        root = files.get("Published/Map.lhplist")
        if root is None:
            return
        world = self.layer(root, "world")
        map_node = next((c for c in world.get("children", []) if c.get("name") == "Map"), None)
        if map_node is None:
            return
        design_h = float(NUMBER.findall(root["designResolution"])[1])
        map_h = float(NUMBER.findall(map_node["size"])[1])
        snap = EXPECT["mapSnap"]
        scroll_range = map_h - snap["viewHeight"] * design_h
        for child in map_node.get("children", []):
            name = child.get("name", "")
            if not name.startswith("level-"):
                continue
            n = int(name[len("level-"):])
            percent = next(p for least, p in snap["table"] if n >= least)
            unit_y = float(NUMBER.findall(child["generalPosition"])[1])
            y = map_h - design_h * unit_y - map_h / 2  # in the map, from its bottom (nested position rule)
            bottom = scroll_range * (1 - percent / 100)
            if not bottom + snap["margin"] <= y <= bottom + design_h - snap["margin"]:
                self.fault(f"Map: {name} at {y:.0f} is off screen (or under a bar) when the map snaps to {percent}%")

    # --- the rest ----------------------------------------------------------------
    def code_frames(self):
        for name in CODE_FRAMES:
            self.frame_exists(name, "frame named by the game")
        for name in EXPECT["loadingFrames"]:
            sheet = self.frame_owner.get(name)
            if sheet and sheet not in LOADING_SHEETS:
                self.fault(f"{name!r} is in {sheet}; the loading screen has only {sorted(LOADING_SHEETS)}")

    def content_pictures(self):
        pictures = set()
        for path in sorted(glob.glob(os.path.join(self.assets, "Data", "?-D*.plist"))):
            with open(path, "rb") as handle:
                for record in plistlib.load(handle):
                    if record.get("Image"):
                        pictures.add(record["Image"])
        if not pictures:
            self.fault("Data/: no compiled quiz content with pictures to check")
        for picture in sorted(pictures):
            self.frame_exists(picture + ".png", "picture of a quiz question")

    def files(self):
        for sound in SOUNDS:
            self.exists(f"sounds/{sound}.wav", "sound effect")
        for relative in FILES:
            self.exists(relative, "named by the game")
        try:
            with open(os.path.join(self.assets, "fonts.json"), encoding="utf-8") as handle:
                fonts = json.load(handle)
        except (OSError, ValueError) as error:
            self.fault(f"fonts.json: {error}")
            return
        for name in FONT_NAMES:
            if name not in fonts:
                self.fault(f"fonts.json: no entry for {name!r}")
            else:
                self.exists(fonts[name], f"font file for {name}")
        if len(glob.glob(os.path.join(self.assets, "licenses", "*", "*"))) < len(FONT_NAMES):
            self.fault("licenses/: the fonts' licence files are missing")

    def run(self):
        self.sheets()
        files = {}
        for name in LEVEL_FILES:
            root = self.level(name)
            if root is not None:
                files[f"Published/{name}.lhplist"] = root
        for name in ASSET_FILES:
            root = self.asset(name)
            if root is not None:
                files[f"Published/{name}.lhasset.plist"] = root
        self.lookups(files)
        self.map_snap(files)
        self.code_frames()
        self.content_pictures()
        self.files()
        return self.faults


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True)
    args = parser.parse_args(argv)
    checker = Checker(args.assets)
    faults = checker.run()
    for fault in faults:
        print(fault)
    frames = sum(len(f) for f in checker.sheet_frames.values())
    print(f"{frames} frames in {len(checker.sheet_frames)} sheets, "
          f"{checker.sheet_bytes / 2**20:.1f} MB of decoded texture; {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
