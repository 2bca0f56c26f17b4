"""The validator must pass the built assets and catch each kind of fault in a
damaged copy of them. Needs the built assets folder in QUIZWAY_ASSETS_DIR."""

import os
import plistlib
import shutil
import tempfile
import unittest

import validate_assets

ASSETS = os.environ.get("QUIZWAY_ASSETS_DIR", "")


def edit_plist(path, change):
    with open(path, "rb") as handle:
        data = plistlib.load(handle)
    change(data)
    with open(path, "wb") as handle:
        plistlib.dump(data, handle)


def layer(root, kind):
    return next(c for c in root["children"] if c["nodeType"] == kind)


def named(children, name):
    for entry in children:
        if entry.get("name") == name:
            return entry
        found = named(entry.get("children", []), name)
        if found:
            return found
    return None


def rename_snake(folder):
    edit_plist(f"{folder}/Published/GamePlay2.lhplist",
               lambda root: named(root["children"], "Snake").update(name="snake"))


def move_back_to_world(folder):
    def change(root):
        ui, world = layer(root, "LHUINode"), layer(root, "LHGameWorldNode")
        back = named(ui["children"], "Back")
        ui["children"].remove(back)
        world["children"].append(back)
    edit_plist(f"{folder}/Published/GamePlay1.lhplist", change)


def duplicate_frame(folder):
    with open(f"{folder}/Published/iphone6/SpriteSheet4.plist", "rb") as handle:
        frame = plistlib.load(handle)["frames"]["game play-54.png"]
    edit_plist(f"{folder}/Published/iphone6/SpriteSheet5.plist",
               lambda root: root["frames"].__setitem__("game play-54.png", frame))


def drop_voice(folder):
    os.remove(f"{folder}/sounds/C/17.mp3")


def wrong_frame(folder):
    edit_plist(f"{folder}/Published/Settings.lhplist",
               lambda root: named(root["children"], "Lang").update(spriteName="setting-99.png"))


def panel_name_in_screen(folder):
    edit_plist(f"{folder}/Published/Map.lhplist",
               lambda root: named(root["children"], "GC").update(name="mOk"))


def unknown_type(folder):
    edit_plist(f"{folder}/Published/ShopA.lhasset.plist",
               lambda root: named(root["children"], "iteamS6").update(nodeType="LHSprit"))


def button_not_direct_child(folder):
    def change(root):
        banner = named(root["children"], "bannerMessage")
        ok = named(banner["children"], "mOk")
        banner["children"].remove(ok)
        named(banner["children"], "mExit").setdefault("children", []).append(ok)
    edit_plist(f"{folder}/Published/Message.lhasset.plist", change)


def level_far_from_its_snap(folder):
    # level 30 moved 900 points up the map: the map's snap for it no longer shows it
    def change(root):
        level = named(root["children"], "level-30")
        x, y = (float(v) for v in level["generalPosition"].strip("{}").split(","))
        level["generalPosition"] = f"{{{x}, {y - 900 / 667}}}"
        level["devicePositions"]["750x1334"] = level["generalPosition"]
    edit_plist(f"{folder}/Published/Map.lhplist", change)


CASES = [
    (rename_snake, "'Snake' is not a direct child of Street"),
    (move_back_to_world, "no node 'Back' in the ui layer (it is in the world layer)"),
    (duplicate_frame, "frame 'game play-54.png' is defined in SpriteSheet4 and in SpriteSheet5"),
    (drop_voice, "sounds/C/17.mp3: missing"),
    (wrong_frame, "frame 'setting-99.png' is not in SpriteSheet7.png"),
    (panel_name_in_screen, "holds a node 'mOk'"),
    (unknown_type, "unknown node type 'LHSprit'"),
    (button_not_direct_child, "'mOk' is not a direct child of bannerMessage"),
    (level_far_from_its_snap, "Map: level-30 at"),
]


@unittest.skipUnless(os.path.isdir(ASSETS), "QUIZWAY_ASSETS_DIR does not name a built assets folder")
class ValidatorTest(unittest.TestCase):
    def test_built_assets_pass(self):
        self.assertEqual(validate_assets.Checker(ASSETS).run(), [])

    def test_each_fault_is_reported(self):
        for damage, expected in CASES:
            with self.subTest(damage.__name__), tempfile.TemporaryDirectory() as folder:
                copy = os.path.join(folder, "assets")
                shutil.copytree(ASSETS, copy)
                damage(copy)
                faults = validate_assets.Checker(copy).run()
                self.assertTrue(any(expected in fault for fault in faults), f"{expected!r} not in {faults}")


if __name__ == "__main__":
    unittest.main()
