#!/usr/bin/env python3
"""Render every screen and panel of a built assets folder into docs/screens.

    render_screens.py --viewer BUILD/quizway --render BUILD/tools/assets/asset_render --assets BUILD/assets [--out docs/screens]

Each picture is the level file as the level kit builds it, drawn by the
engine's headless software renderer at 450 x 800 pixels: a screen through the
game's level viewer (quizway --level), a panel over its host screen or a
higher part of the map through asset_render (the same pixels for a plain
screen, checked by the first shot). Texts, titles and characters that the
game adds at run time are not part of them.

docs/screens/README.md also lists pictures that other scripts draw, so only
the part between BEGIN and END below is rewritten; the rest is kept as it is.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

BEGIN = "<!-- Written by tools/assets/render_screens.py down to its end mark: edit SHOTS there, not here. -->"
END = "<!-- End of the part written by tools/assets/render_screens.py. -->"
TITLE = "# Reference pictures of the screens and panels"

# (picture, level file, panel (name, asset file, k) or None, scroll in points, caption)
SHOTS = [
    ("loading", "Loading", None, 0,
     "Loading screen: the sky and the hills (the game adds the logo and the splash picture)"),
    ("map-world1", "Map", None, 0, "World map, world 1: the city park"),
    ("map-world2", "Map", None, 1000, "World map, world 2: the countryside"),
    ("map-world3", "Map", None, 1950, "World map, world 3: the desert old town"),
    ("map-world4", "Map", None, 2850, "World map, world 4: the starry night and the castle above level 85"),
    ("game-world1", "GamePlay1", None, 0, "Game, world 1: a city street (its car crosses at a round change)"),
    ("game-world2", "GamePlay2", None, 0,
     "Game, world 2: a country road by a farm (its camper van crosses at a round change)"),
    ("game-world3", "GamePlay3", None, 0,
     "Game, world 3: the old town's street with tram rails (its tram crosses at a round change)"),
    ("game-world4", "GamePlay4", None, 0,
     "Game, world 4: the city at night (its cargo bike crosses at a round change)"),
    ("result", "Result", None, 0,
     "Result screen: the stars, the level and score cards, the report button, home, replay and next"),
    ("character-shop", "ChaShop", None, 0,
     "Character shop: the pedestal and the page dots (the game puts the characters on it)"),
    ("settings", "Settings", None, 0,
     "Settings: the effect and music rows, the language button (the game writes the current language) and three links"),
    ("report", "Report", None, 0,
     "Question report: the frame and the send button (the game puts the last screenshot in the frame)"),
    ("panel-message", "Map", ("Message", "Message.lhasset", "2.5"), 0, "Message panel over the map"),
    ("panel-tutorial1", "GamePlay1", ("MessageT1", "MessageT1.lhasset", "2"), 0,
     "The freeze lesson over the game of world 1 (the game adds its text and its picture)"),
    ("panel-tutorial2", "GamePlay2", ("MessageT2", "MessageT2.lhasset", "2"), 0,
     "The skip lesson over the game of world 2 (the game adds its text and its picture)"),
    ("panel-continue", "GamePlay3", ("DeathTimer", "DeathTimer.lhasset", "2"), 0,
     "The continue offer over the game of world 3: the countdown ring, play on after a video or for gems"),
    ("panel-shop", "Map", ("Shop", "ShopA.lhasset", "1.75"), 0, "Gem shop over the map: ten skips and ten freezes"),
]

INTRO = [
    "## The level files, as the level kit builds them",
    "",
    "Each level file drawn by the engine's headless software renderer (450 x 800 pixels) through the level",
    "viewer (`quizway --level FILE`); panels over their host screens and the upper parts of the map through",
    "`asset_render`, which draws a plain screen to the same pixels. Texts, button titles, the characters,",
    "the question pictures and the level buttons' states are added by the game at run time and are not",
    "shown here. After changing art or layouts, redraw them from the top of the repository with",
    "",
    "```sh",
    "/usr/bin/python3 tools/assets/render_screens.py --viewer build/quizway \\",
    "    --render build/tools/assets/asset_render --assets build/assets",
    "```",
    "",
]


def readme_block():
    """The part of the README this script owns, markers included."""
    lines = [BEGIN, "", *INTRO]
    for picture, _level, _panel, _scroll, caption in SHOTS:
        lines += [f"### {caption}", "", f"![{caption}]({picture}.png)", ""]
    return "\n".join(lines + [END])


def splice(text, block):
    """`text` with its marked part replaced by `block`; everything else is kept byte for byte."""
    start = text.find(BEGIN)
    end = text.find(END, start + 1) if start >= 0 else -1
    if start < 0 or end < 0 or text.count(BEGIN) != 1 or text.count(END) != 1:
        raise ValueError("needs exactly one pair of the render_screens.py marks, in order")
    return text[:start] + block + text[end + len(END):]


def write_readme(path, block):
    """Rewrites only the marked part of an existing README; a new one gets the title and the part."""
    if not os.path.exists(path):
        text = f"{TITLE}\n\n{block}\n"
    else:
        with open(path, encoding="utf-8") as handle:
            text = splice(handle.read(), block)
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(text)


def draw(args, out):
    """Draws every shot into `out`; answers an error message or None."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    data = tempfile.mkdtemp(prefix="quizway-render-")
    try:
        for picture, level, panel, scroll, _caption in SHOTS:
            target = os.path.join(out, f"{picture}.png")
            if panel or scroll:
                command = [args.render, args.assets, f"Published/{level}.lhplist", target]
                command += ["--panel", *panel] if panel else []
                command += ["--scroll", str(scroll)] if scroll else []
            else:
                command = [args.viewer, "--headless", "--frames", "3", "--data-dir", data, "--seed", "1",
                           "--level", os.path.join(args.assets, "Published", f"{level}.lhplist"),
                           "--screenshot", target]
            done = subprocess.run(command, env=env, capture_output=True, text=True)
            if done.returncode != 0:
                return f"{picture}: {done.stderr}"
    finally:
        shutil.rmtree(data, ignore_errors=True)
    # the two ways draw a plain screen alike, so the panel pictures match the screens
    check = os.path.join(out, ".check.png")
    subprocess.run([args.render, args.assets, "Published/GamePlay1.lhplist", check], env=env, check=True,
                   capture_output=True)
    with open(check, "rb") as a, open(os.path.join(out, "game-world1.png"), "rb") as b:
        same = a.read() == b.read()
    os.remove(check)
    return None if same else "asset_render and the level viewer draw GamePlay1 differently\n"


def differing_pixels(path_a, path_b):
    """How many pixels differ, colour or alpha; -1 when the sizes differ."""
    from PIL import Image  # only the check needs it

    with Image.open(path_a) as a, Image.open(path_b) as b:
        a, b = a.convert("RGBA"), b.convert("RGBA")
        if a.size != b.size:
            return -1
        if a.tobytes() == b.tobytes():
            return 0
        return sum(1 for x, y in zip(a.getdata(), b.getdata()) if x != y)


def check_current(args, out):
    """Draws into a scratch folder and lists what differs from `out`; changes nothing."""
    scratch = tempfile.mkdtemp(prefix="quizway-screens-")
    try:
        error = draw(args, scratch)
        if error:
            sys.stderr.write(error)
            return 1
        stale = []
        for picture, *_ in SHOTS:
            committed = os.path.join(out, f"{picture}.png")
            if not os.path.exists(committed):
                stale.append(f"{picture}.png is missing")
                continue
            count = differing_pixels(committed, os.path.join(scratch, f"{picture}.png"))
            if count:
                stale.append(f"{picture}.png: " + ("another size" if count < 0 else f"{count} pixels differ"))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    readme = os.path.join(out, "README.md")
    try:
        with open(readme, encoding="utf-8") as handle:
            text = handle.read()
        if splice(text, readme_block()) != text:
            stale.append("README.md: its part from this script is not what the script writes")
    except (OSError, ValueError) as error:
        stale.append(f"README.md: {error}")
    for line in stale:
        print(line)
    if stale:
        print(f"{out} is stale: redraw it with render_screens.py as its README.md says")
        return 1
    print(f"{len(SHOTS)} pictures in {out} are what the tools draw today")
    return 0


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--viewer", required=True, help="the game, whose --level option opens the level viewer")
    parser.add_argument("--render", required=True, help="the asset_render program")
    parser.add_argument("--assets", required=True)
    parser.add_argument("--out", default=os.path.join(HERE, "..", "..", "docs", "screens"))
    parser.add_argument("--check", action="store_true",
                        help="only compare the pictures and the README's part with what would be drawn")
    args = parser.parse_args(argv)
    out = os.path.abspath(args.out)
    if args.check:
        return check_current(args, out)
    os.makedirs(out, exist_ok=True)
    error = draw(args, out)
    if error:
        sys.stderr.write(error)
        return 1
    readme = os.path.join(out, "README.md")
    try:
        write_readme(readme, readme_block())
    except ValueError as error:
        sys.stderr.write(f"{readme}: {error}; the pictures are drawn, the README is left as it was\n")
        return 1
    print(f"{len(SHOTS)} pictures in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
