#!/usr/bin/env python3
"""Runs the scripted tour (tour.txt) with the real executable, headless, on a
fresh data folder, and reads what it left behind: the exit status, the
settings store and the analytics log.

    tour_run.py QUIZWAY_EXECUTABLE TOUR_FILE [SHOTS_DIR LANGUAGE]

With SHOTS_DIR the tour's pictures are written there (docs/screens), in
LANGUAGE (en, tr or ar), and only the run itself is checked.
"""

import json
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path


def main():
    exe, tour = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    language = sys.argv[4] if len(sys.argv) > 4 else "en"
    with tempfile.TemporaryDirectory(prefix="quizway-tour-") as folder:
        command = [exe, "--headless", "--seed", "7", "--lang", language, "--data-dir", folder, "--tour", tour]
        if shots:
            command += ["--shots", shots]
        run = subprocess.run(command, capture_output=True, text=True, timeout=600,
                             env={"SDL_AUDIODRIVER": "dummy", "SDL_VIDEODRIVER": "dummy", "PATH": "/usr/bin:/bin"})
        output = run.stdout + run.stderr
        problems = []
        if run.returncode != 0:
            problems.append(f"exit code {run.returncode}")
        if "tour:" in output or "the tour stopped" in output:
            problems.append("a tour step failed")
        if "ran " not in output:
            problems.append("the run did not say how many frames it ran")

        if not shots:
            store = {}
            database = Path(folder) / "settings.sqlite"
            if database.exists():
                with sqlite3.connect(database) as db:
                    store = dict(db.execute("SELECT key, value FROM settings"))

            def expect(key, value):
                if abs(float(store.get(key, 0)) - value) > 1e-4:
                    problems.append(f"{key} is {store.get(key)}, expected {value}")

            expect("Your-Level", 1)        # level 1 won; level 2 lost
            expect("Gems_number", 9)       # 10 + 1 for the win - 2 for the skips
            expect("skip-Game", 20)
            expect("effectsVolume", 0.4)
            expect("GameLangENTR", 2)      # switched to Turkish
            expect("isCharacterUnloched", 1)
            expect("isCharacter1Unloched", 0)  # too few gems to buy it

            log = Path(folder) / "analytics.jsonl"
            entries = [json.loads(line) for line in log.read_text().splitlines()] if log.exists() else []
            screens = [e["name"] for e in entries if e.get("kind") == "screen"]
            events = [(e.get("category"), e.get("action")) for e in entries if e.get("kind") == "event"]
            # the map at start and after each return; the result again after the report
            for name, times in (("Map", 5), ("Game Scene", 2), ("Result", 3), ("Settings", 2)):
                if screens.count(name) != times:
                    problems.append(f"screen {name} logged {screens.count(name)} times, expected {times}: {screens}")
            if events.count(("Shop", "skip")) != 1:
                problems.append(f"the skip pack was logged {events.count(('Shop', 'skip'))} times")

        if problems:
            print(output)
            print("\n".join(problems))
            return 1
        print("tour done" + (f", pictures in {shots}" if shots else ""))
        return 0


if __name__ == "__main__":
    sys.exit(main())
