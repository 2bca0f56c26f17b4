#!/usr/bin/env python3
"""Plays level 1 with the real executable and the bot, headless, on a fresh
data folder, then reads what the play left behind: the settings store and
the analytics log.

"script" wins the level without the bot: a first run of the bot tells which
button each statement needs, and a second run on a fresh folder presses them
from an input script alone, at its own pace.

    autoplay_run.py QUIZWAY_EXECUTABLE win|lose|script
"""

import json
import re
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path

from gamerun import HEADLESS_ENV, verdict


def play(exe, folder, options):
    return subprocess.run(
        [exe, "--headless", "--play", "1", "--seed", "11", "--lang", "en", "--data-dir", folder] + options,
        capture_output=True, text=True, timeout=300,
        env=HEADLESS_ENV)


def main():
    exe, outcome = sys.argv[1], sys.argv[2]
    accuracy = "0" if outcome == "lose" else "1"
    with tempfile.TemporaryDirectory(prefix="quizway-autoplay-") as folder:
        run = play(exe, folder, ["--autoplay", "--bot-accuracy", accuracy])
        output = run.stdout + run.stderr
        problems = []
        if run.returncode != 0:
            problems.append(f"exit code {run.returncode}")
        if "autoplay: result screen" not in output:
            problems.append("the bot never reached the result screen")
        if outcome == "script" and not problems:
            presses = re.findall(r"will press (Right|Wrong)", output)
            folder = str(Path(folder) / "scripted")
            Path(folder).mkdir()
            script = Path(folder) / "presses.txt"
            # Design points (375 x 667, y up) of the two buttons; one press
            # every 40 frames from the first statement on, past each 0.3 s
            # pause and the line's growth.
            script.write_text("".join(f"{60 + 40 * i} tap {79 if button == 'Right' else 292} 100\n"
                                      for i, button in enumerate(presses)))
            run = play(exe, folder, ["--script", str(script), "--frames", str(60 + 40 * len(presses) + 120)])
            output = run.stdout + run.stderr
            if run.returncode != 0:
                problems.append(f"scripted run: exit code {run.returncode}")
            outcome = "win"

        store = {}
        database = Path(folder) / "settings.sqlite"
        if database.exists():
            with sqlite3.connect(database) as db:
                store = dict(db.execute("SELECT key, value FROM settings"))
        else:
            problems.append("no settings store was written")

        def expect(key, value):
            if store.get(key, 0) != value:
                problems.append(f"{key} is {store.get(key)}, expected {value}")

        expect("playCounter", 1)
        expect("FirstTimeLevel1", 1)
        if outcome == "win":
            expect("Your-Level", 1)
            expect("Gems_number", 11)
            if store.get("starsForLevel1", 0) not in (1, 2, 3):
                problems.append(f"starsForLevel1 is {store.get('starsForLevel1')}")
            if store.get("QSCounter", 0) < 6:
                problems.append(f"QSCounter is {store.get('QSCounter')}, level 1 needs six right answers")
        else:
            expect("Your-Level", 0)
            expect("Gems_number", 10)
            expect("starsForLevel1", 0)
            expect("QSCounter", 0)

        log = Path(folder) / "analytics.jsonl"
        entries = [json.loads(line) for line in log.read_text().splitlines()] if log.exists() else []
        screens = [e["name"] for e in entries if e.get("kind") == "screen"]
        events = [e["action"] for e in entries if e.get("kind") == "event"]
        if screens[-2:] != ["Game Scene", "Result"]:
            problems.append(f"screens logged: {screens}")
        for action in ("Level 1", "First Time Level 1"):
            if events.count(action) != 1:
                problems.append(f"event {action!r} logged {events.count(action)} times")

        return verdict(problems, f"{outcome}: {store}", output)


if __name__ == "__main__":
    sys.exit(main())
