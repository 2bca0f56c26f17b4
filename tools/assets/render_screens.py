#!/usr/bin/env python3
"""Render every screen and panel of a built assets folder into docs/screens.

    render_screens.py --viewer BUILD/quizway --render BUILD/tools/assets/asset_render --assets BUILD/assets [--out docs/screens]

Each picture is the level file as the level kit builds it, drawn by the
engine's headless software renderer at 450 x 800 pixels: a screen through the
game's level viewer (quizway --level), a panel over its host screen or a
higher part of the map through asset_render (the same pixels for a plain
screen, checked by the first shot). Texts, titles and characters that the
game adds at run time are not part of them. Writes docs/screens/README.md
listing the pictures.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# (picture, level file, panel (name, asset file, k) or None, scroll in points, caption)
SHOTS = [
    ("loading", "Loading", None, 0, "Loading screen (the logo and the splash picture are added by the game)"),
    ("map-world1", "Map", None, 0, "World map, world 1: the city park"),
    ("map-world2", "Map", None, 1000, "World map, world 2: the countryside"),
    ("map-world3", "Map", None, 1950, "World map, world 3: the desert old town"),
    ("map-world4", "Map", None, 2850, "World map, world 4: the starry night and the castle above level 85"),
    ("game-world1", "GamePlay1", None, 0, "Game, world 1: a city street with a car"),
    ("game-world2", "GamePlay2", None, 0, "Game, world 2: the countryside with a camper van"),
    ("game-world3", "GamePlay3", None, 0, "Game, world 3: the old town with a tram"),
    ("game-world4", "GamePlay4", None, 0, "Game, world 4: the city at night with a cargo bike"),
    ("result", "Result", None, 0, "Result screen"),
    ("character-shop", "ChaShop", None, 0, "Character shop"),
    ("settings", "Settings", None, 0, "Settings (the language button shows the current language in the game)"),
    ("report", "Report", None, 0, "Question report (the game puts the last screenshot in the frame)"),
    ("panel-message", "Map", ("Message", "Message.lhasset", "2.5"), 0, "Message panel over the map"),
    ("panel-tutorial1", "GamePlay1", ("MessageT1", "MessageT1.lhasset", "2"), 0, "Tutorial panel (variant 1)"),
    ("panel-tutorial2", "GamePlay2", ("MessageT2", "MessageT2.lhasset", "2"), 0, "Tutorial panel (variant 2)"),
    ("panel-continue", "GamePlay3", ("DeathTimer", "DeathTimer.lhasset", "2"), 0, "Continue offer"),
    ("panel-shop", "Map", ("Shop", "ShopA.lhasset", "1.75"), 0, "Gem shop"),
]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--viewer", required=True, help="the game, whose --level option opens the level viewer")
    parser.add_argument("--render", required=True, help="the asset_render program")
    parser.add_argument("--assets", required=True)
    parser.add_argument("--out", default=os.path.join(HERE, "..", "..", "docs", "screens"))
    args = parser.parse_args(argv)
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    lines = ["# Reference pictures of the screens and panels", "",
             "Rendered from the built assets by `tools/assets/render_screens.py`: each level file as the level kit",
             "builds it, drawn by the engine's headless software renderer (450 x 800 pixels) through the level",
             "viewer (`quizway --level FILE`); panels over their host screens and the upper parts of the map through",
             "`asset_render`, which draws a plain screen to the same pixels. Texts, button titles,",
             "the characters and the question pictures are added by the game at run time and are not shown here.", ""]
    data = tempfile.mkdtemp(prefix="quizway-render-")
    for picture, level, panel, scroll, caption in SHOTS:
        target = os.path.join(out, f"{picture}.png")
        if panel or scroll:
            command = [args.render, args.assets, f"Published/{level}.lhplist", target]
            command += ["--panel", *panel] if panel else []
            command += ["--scroll", str(scroll)] if scroll else []
        else:
            command = [args.viewer, "--headless", "--frames", "3", "--data-dir", data, "--seed", "1",
                       "--level", os.path.join(args.assets, "Published", f"{level}.lhplist"), "--screenshot", target]
        done = subprocess.run(command, env=env, capture_output=True, text=True)
        if done.returncode != 0:
            sys.stderr.write(f"{picture}: {done.stderr}")
            return 1
        lines += [f"## {caption}", "", f"![{caption}]({picture}.png)", ""]
    shutil.rmtree(data, ignore_errors=True)
    # the two ways draw a plain screen alike, so the panel pictures match the screens
    check = os.path.join(out, ".check.png")
    subprocess.run([args.render, args.assets, "Published/GamePlay1.lhplist", check], env=env, check=True,
                   capture_output=True)
    with open(check, "rb") as a, open(os.path.join(out, "game-world1.png"), "rb") as b:
        same = a.read() == b.read()
    os.remove(check)
    if not same:
        sys.stderr.write("asset_render and the level viewer draw GamePlay1 differently\n")
        return 1
    with open(os.path.join(out, "README.md"), "w", encoding="utf-8") as handle:
        handle.write("\n".join(lines))
    print(f"{len(SHOTS)} pictures in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
