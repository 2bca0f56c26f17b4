#!/usr/bin/env python3
"""Plays level 1 with the real executable and the bot, headless, on a fresh
data folder, then reads what the play left behind: the settings store and
the analytics log.

    autoplay_run.py QUIZWAY_EXECUTABLE win|lose
"""

import json
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path


def main():
    exe, outcome = sys.argv[1], sys.argv[2]
    accuracy = "1" if outcome == "win" else "0"
    with tempfile.TemporaryDirectory(prefix="quizway-autoplay-") as folder:
        run = subprocess.run(
            [exe, "--headless", "--play", "1", "--autoplay", "--bot-accuracy", accuracy, "--seed", "11",
             "--lang", "en", "--data-dir", folder],
            capture_output=True, text=True, timeout=300,
            env={"SDL_AUDIODRIVER": "dummy", "SDL_VIDEODRIVER": "dummy", "PATH": "/usr/bin:/bin"})
        output = run.stdout + run.stderr
        problems = []
        if run.returncode != 0:
            problems.append(f"exit code {run.returncode}")
        if "autoplay: result screen" not in output:
            problems.append("the bot never reached the result screen")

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

        if problems:
            print(output)
            print("\n".join(problems))
            return 1
        print(f"{outcome}: {store}")
        return 0


if __name__ == "__main__":
    sys.exit(main())
