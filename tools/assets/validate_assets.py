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

TEXTURE_BUDGET = 32 * 2**20  # bytes of decoded RGBA for all seven sheets
SHEETS = [f"SpriteSheet{n}" for n in range(1, 8)]
NODE_TYPES = {"LHGameWorldNode", "LHBackUINode", "LHUINode", "LHSprite", "LHBone", "LHNode", "LHBoneNodes",
              "LHCamera", "LHBezier", "LHTexturedShape", "LHAsset", "LHParallax", "LHParallaxLayer", "LHRopeJoint",
              "LHWaves", "LHAreaGravity", "LHRevoluteJoint", "LHDistanceJoint", "LHWeldJoint", "LHPrismaticJoint",
              "LHWheelJoint", "LHPulleyJoint", "LHGearJoint"}
LAYER_OF = {"back": "LHBackUINode", "world": "LHGameWorldNode", "ui": "LHUINode"}

# (file, layer, name, must be a sprite): found by a name search of the layer.
SPRITE, ANY = True, False
LOOKUPS = []
for world in (1, 2, 3, 4):
    file = f"Published/GamePlay{world}.lhplist"
    LOOKUPS += [(file, "ui", "Back", SPRITE)]
    LOOKUPS += [(file, "world", name, SPRITE) for name in ("Skip", "Freez", "Right", "Wrong")]
    LOOKUPS += [(file, "world", name, ANY) for name in ("LabelNode1", "Street", "highScore")]
LOOKUPS += [("Published/Map.lhplist", "ui", name, SPRITE) for name in ("shop", "settings", "chaShop", "ALeader", "AAchiv", "HeartsB")]
LOOKUPS += [("Published/Map.lhplist", "ui", name, ANY) for name in ("GC", "LoginFacebook", "StarPlace")]
LOOKUPS += [("Published/Result.lhplist", "world", name, SPRITE) for name in ("ReportQ", "Next", "restart", "back2")]
LOOKUPS += [("Published/Result.lhplist", "world", name, ANY)
            for name in ("HeartsB", "highScore", "expl", "Score1", "Star1", "Star2", "Star3")]
LOOKUPS += [("Published/ChaShop.lhplist", "world", name, SPRITE) for name in ("settings", "Select")]
LOOKUPS += [("Published/ChaShop.lhplist", "world", name, ANY) for name in ("UntitledNode", "UntitledNode1")]
LOOKUPS += [("Published/Settings.lhplist", "world", name, SPRITE) for name in ("faceT", "twitter", "web", "settings", "Lang")]
LOOKUPS += [("Published/Settings.lhplist", "world", name, ANY) for name in ("Audio", "Music", "LoginFacebook", "GC", "VideoStory")]
LOOKUPS += [("Published/Report.lhplist", "world", name, SPRITE) for name in ("Next", "back2")]

# (file, parent name or None for the layer/root, child names, must be sprites): direct children.
CHILDREN = [
    ("Published/Map.lhplist", ("world", None), ["Map"], ANY),
    ("Published/Map.lhplist", ("world", "Map"), [f"level-{n}" for n in range(1, 86)], SPRITE),
    ("Published/Map.lhplist", ("world", "Map"), [f"pos{n}" for n in range(1, 86)], ANY),
    ("Published/ChaShop.lhplist", ("world", "UntitledNode"), [f"Dot-{n}" for n in range(1, 28)], SPRITE),
    ("Published/Message.lhasset.plist", (None, "bannerMessage"), ["mExit", "mOk"], ANY),
    ("Published/MessageT1.lhasset.plist", (None, "bannerMessageADs1"), ["mOkADs1"], ANY),
    ("Published/MessageT2.lhasset.plist", (None, "bannerMessageADs1"), ["mOkADs1"], ANY),
    ("Published/DeathTimer.lhasset.plist", (None, None), ["BannerMes"], ANY),
    ("Published/DeathTimer.lhasset.plist", (None, "BannerMes"), ["watchVideo", "PayGems", "loadingParent"], ANY),
    ("Published/ShopA.lhasset.plist", (None, "ShopBanner"), ["iteamS5", "iteamS6", "ShopExit"], ANY),
]
for world in (1, 2, 3, 4):
    file = f"Published/GamePlay{world}.lhplist"
    CHILDREN += [(file, ("world", "Street"), ["Snake", "car"], SPRITE), (file, ("world", "car"), ["LabelCar"], ANY)]

# Buttons the panels look up in the whole scene: no screen may hold these names.
PANEL_SCENE_NAMES = ["mExit", "mOk", "mOkADs1", "watchVideo", "PayGems", "bannerMessage", "bannerMessageADs1"]

CODE_FRAMES = [
    "game play-53.png", "game play-54.png", "game play-55.png", "game play-56.png", "game play-65.png",
    "game play-66.png", "game play-69.png", "game play-70.png", "World3-GP-8", "World3-GP-9", "World4-25",
    "World4-26", "World4-28", "World4-29", "HandT", "splash secrean-12.png", "setting-24.png", "setting-69.png",
    "setting-85.png", "setting-86.png", "map-07.png", "newCh.png", "gemSprit.png", "map-50.png", "map-51.png",
    "map-52.png", "map-53.png", "map-54.png", "map-75.png", "World-3-Map8", "World-3-Map13", "World-3-Map17",
    "World4-2", "World4-3", "World4-4", "setting-36.png", "skin menu -13.png", "skin menu -14.png",
    "skin menu -16.png", "setting-11.png", "setting-12.png", "setting-15.dpng.png", "setting-27.png",
    "setting-28.png",
]
LOADING_SHEETS = {"SpriteSheet1", "SpriteSheet3"}  # the only sheets loaded when the loading screen is built
SOUNDS = ["yesA", "win", "timer", "swp", "screen", "pressNo", "pressOff", "pressOn", "no", "lode", "car", "locked",
          "Evet1", "Evet2", "Evet3", "hayir1", "hayir2", "hayir3", "hayir4", "lose", "bike", "trolley"]
FONT_NAMES = ["TitilliumWeb-Black.ttf", "FrutigerLTArabic-75Black.ttf"]
PROMOS = [f"Data/{family}_{language}_{i}.png" for family, language in
          (("nimbro", "ar"), ("quolt", "ar"), ("nimbro", "en"), ("nimbro", "tr")) for i in (1, 2)]
LEVEL_FILES = ["Loading", "Map", "GamePlay1", "GamePlay2", "GamePlay3", "GamePlay4", "Result", "ChaShop",
               "Settings", "Report"]
ASSET_FILES = ["Message", "MessageT1", "MessageT2", "DeathTimer", "ShopA"]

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

    # --- the rest ----------------------------------------------------------------
    def code_frames(self):
        for name in CODE_FRAMES:
            self.frame_exists(name, "frame named by the game")
        splash = self.frame_owner.get("splash secrean-12.png")
        if splash and splash not in LOADING_SHEETS:
            self.fault(f"\"splash secrean-12.png\" is in {splash}; the loading screen has only {sorted(LOADING_SHEETS)}")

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
        self.exists("sounds/Music.mp3", "music")
        for number in range(1, 32):
            self.exists(f"sounds/C/{number}.mp3", "category voice")
        self.exists("Published/Line.png", "trail texture")
        for promo in PROMOS:
            self.exists(promo, "promo picture")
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
