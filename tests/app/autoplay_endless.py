#!/usr/bin/env python3
"""The endless bot from a fresh data folder, headless: it plays on from level
1 and, every few plays, goes round the side screens from the map (the gem
shop, the characters with a page turned and the back key, the settings with
both volumes moved and the language switched, the home key, the exit message
turned down), then plays on; a lost play's result now and then opens the
question report and comes back.
Checks the run's lines, the screens logged and what the round left in the
settings store.

    autoplay_endless.py QUIZWAY_EXECUTABLE
"""

import json
import re
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path

from gamerun import HEADLESS_ENV, verdict

FRAMES = 9000  # six plays and a round of the side screens, with room to spare


def main():
    exe = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="quizway-endless-") as folder:
        run = subprocess.run(
            [exe, "--headless", "--autoplay", "--seed", "5", "--lang", "en", "--frames", str(FRAMES),
             "--data-dir", folder],
            capture_output=True, text=True, timeout=300, env=HEADLESS_ENV)
        output = run.stdout + run.stderr
        problems = []
        if run.returncode != 0:
            problems.append(f"exit code {run.returncode}")
        plays = re.findall(r"^level \d+ (?:won|lost), stars \d, gems \d+, frame \d+$", run.stdout, re.M)
        if len(plays) < 6:
            problems.append(f"{len(plays)} plays, at least six expected")
        if "You pressed home button" not in output:
            problems.append("the home key was never pressed")
        if "page=2" not in output:
            problems.append("no page of the character shop was turned")

        store = {}
        database = Path(folder) / "settings.sqlite"
        if database.exists():
            with sqlite3.connect(database) as db:
                store = dict(db.execute("SELECT key, value FROM settings"))
        if abs(store.get("effectsVolume", 0) - 0.7) > 1e-3:
            problems.append(f"effectsVolume is {store.get('effectsVolume')}, the round slides it to 0.7")
        if store.get("GameLangENTR") != 2:
            problems.append(f"GameLangENTR is {store.get('GameLangENTR')}: the language was not switched")

        log = Path(folder) / "analytics.jsonl"
        entries = [json.loads(line) for line in log.read_text().splitlines()] if log.exists() else []
        screens = [e["name"] for e in entries if e.get("kind") == "screen"]
        # The language switch makes the settings screen anew.
        if screens.count("Settings") < 2:
            problems.append(f"screens logged: {screens}")
        # Back from the report, the result screen is made again for the same play.
        if screens.count("Result") <= len(plays):
            problems.append(f"{screens.count('Result')} result screens for {len(plays)} plays: the report was never opened")
        if screens and screens[0] != "Map":
            problems.append(f"the run began on {screens[0]}, not the map")

        return verdict(problems, f"{len(plays)} plays; {store}", output)


if __name__ == "__main__":
    sys.exit(main())
