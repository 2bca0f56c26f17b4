#!/usr/bin/env python3
"""Records a headless play (the bot's touches mixed with scripted keys: a
pause, a mute, a focus loss) with --record, replays the recording with
--script on a fresh data folder, and compares what the two runs left: the
settings store, calendar stamps aside, and the last frame, pixel for pixel.

    record_replay.py QUIZWAY_EXECUTABLE
"""

import re
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path

from gamerun import HEADLESS_ENV, verdict

# Wall-clock stamps the heart clock keeps: they differ between any two runs.
CALENDAR_KEYS = {"savedTimeKey"}
# Keys of the person beside the bot, so the recording holds every kind of event.
KEYS = """
150 key space
152 key space
200 key m
260 focus lost
330 key m
600 key enter down
601 key enter up
"""


def run(exe, folder, *extra):
    result = subprocess.run([exe, "--headless", "--play", "3", "--seed", "29", "--lang", "en", "--data-dir",
                             str(folder), *extra], capture_output=True, text=True, timeout=300, env=HEADLESS_ENV)
    return result.returncode, result.stdout + result.stderr


def store(folder):
    with sqlite3.connect(Path(folder) / "settings.sqlite") as db:
        return {k: v for k, v in db.execute("SELECT key, value FROM settings") if k not in CALENDAR_KEYS}


def main():
    exe = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory(prefix="quizway-record-") as top:
        top = Path(top)
        (top / "keys.txt").write_text(KEYS)
        first, second = top / "first", top / "second"
        recording = top / "run.txt"
        status, output = run(exe, first, "--autoplay", "--bot-accuracy", "1", "--script", str(top / "keys.txt"),
                             "--record", str(recording), "--screenshot", str(top / "first.png"))
        if status != 0:
            problems.append(f"the recorded run exited with {status}:\n{output[-2000:]}")
        text = recording.read_text() if recording.exists() else ""
        ran = re.search(r"^# ran (\d+) frames$", text, re.M)
        if not ran:
            problems.append("the recording does not say how many frames ran")
        for kind in ("down", "up", "key space down", "key m down", "key enter up", "focus lost"):
            if f" {kind}" not in text:
                problems.append(f"the recording holds no \"{kind}\" event")
        if not problems:
            status, output = run(exe, second, "--script", str(recording), "--frames", ran.group(1),
                                 "--screenshot", str(top / "second.png"))
            if status != 0:
                problems.append(f"the replay exited with {status}:\n{output[-2000:]}")
            a, b = store(first), store(second)
            if a != b:
                keys = sorted(set(a) | set(b))
                problems.append("the stores differ: " + ", ".join(
                    f"{k}: {a.get(k)} / {b.get(k)}" for k in keys if a.get(k) != b.get(k)))
            if a.get("playCounter") != 1 or a.get("muted") != 0:
                problems.append(f"the recorded play left playCounter {a.get('playCounter')}, muted {a.get('muted')}")
            if (top / "first.png").read_bytes() != (top / "second.png").read_bytes():
                problems.append("the last frames differ")
    return verdict(problems, "replayed to the same store and the same last frame")


if __name__ == "__main__":
    sys.exit(main())
