#!/usr/bin/env python3
"""Kills the real game with SIGKILL at random moments while the bot plays,
restarts it on the same data folder, and checks after every kill that the
store opens, passes SQLite's integrity check and holds every value the game
had committed before the kill.

The game says on stderr when each store write starts and when it is
committed (QUIZWAY_STORE_TRACE=1, unbuffered): a key whose last word was
"commit" must read that value; a key whose write was in flight may read the
new value or the one before; a key the run did not write must read what it
read before the run.

    kill_test.py QUIZWAY_EXECUTABLE [--kills N] [--lanes L] [--seed S]
                 [--longest SECONDS]

Lanes run side by side, each with its own data folder; a lane whose bot
wins level 85 (the run ends by itself with 0) is checked the same way and
plays again from an empty folder, so that every kill lands in a game. Prints the figures
and exits 0 only with no lost write and no unreadable store.
"""

import argparse
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path


def parse_value(kind, text):
    return float(text) if kind == "real" else int(text)


def read_store(database):
    """The store as the next start sees it; None and the reason when unreadable."""
    if not database.exists():
        return {}, None
    try:
        # A copy: the check must not recover the log in the game's own folder
        # before the game's next start does.
        with tempfile.TemporaryDirectory(prefix="quizway-kill-read-") as scratch:
            copy = Path(scratch) / database.name
            for suffix in ("", "-wal"):
                source = Path(str(database) + suffix)
                if source.exists():
                    Path(str(copy) + suffix).write_bytes(source.read_bytes())
            with sqlite3.connect(copy) as db:
                check = db.execute("PRAGMA integrity_check").fetchone()[0]
                if check != "ok":
                    return None, f"integrity check: {check}"
                tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
                if "settings" not in tables:
                    return {}, None
                return dict(db.execute("SELECT key, value FROM settings")), None
    except sqlite3.Error as error:
        return None, str(error)


def same(a, b):
    if isinstance(a, float) or isinstance(b, float):
        return a is not None and b is not None and abs(float(a) - float(b)) <= 1e-9 * max(1.0, abs(float(a)))
    return a == b


def run_lane(exe, lane, kills, seed, longest, folder):
    rng = random.Random(seed * 1000 + lane)
    data = Path(folder) / f"lane-{lane}"
    data.mkdir()
    database = data / "settings.sqlite"
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy", QUIZWAY_STORE_TRACE="1")
    if lane % 2 == 1:
        # A run killed early never grows a megabyte of log: these lanes have
        # the store start its log over every few writes, so kills land there too.
        env["QUIZWAY_STORE_LOG_PAGES"] = "8"
    known = {}  # the store as read after the previous kill
    figures = {"kills": 0, "commits": 0, "in_flight": 0, "lost": 0, "unreadable": 0, "damage_reported": 0,
               "games_won": 0}
    problems = []
    reached = 0  # the highest "Your-Level" this lane's store has held
    run = -1
    while figures["kills"] < kills and run < 2 * kills + 10:
        run += 1
        process = subprocess.Popen(
            [exe, "--headless", "--autoplay", "--seed", str(rng.randrange(1 << 32)), "--lang",
             rng.choice(["en", "tr", "ar"]), "--data-dir", str(data)],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        lines = []
        reader = threading.Thread(target=lambda: lines.extend(process.stderr.read().decode(errors="replace").splitlines()))
        reader.start()
        time.sleep(rng.uniform(0.02, longest))
        process.send_signal(signal.SIGKILL)
        process.wait()
        reader.join()
        won_the_game = process.returncode == 0  # the bot stops with 0 only once level 85 is won
        if process.returncode == -signal.SIGKILL:
            figures["kills"] += 1
        elif not won_the_game:
            problems.append(f"lane {lane} run {run}: ended by itself with {process.returncode} before the kill")

        # What the game said about the store it opened (the previous kill's file).
        for line in lines:
            if line.startswith("SettingsStore:") and ("damaged" in line or "cannot use" in line):
                figures["damage_reported"] += 1
                problems.append(f"lane {lane} run {run}: {line}")

        committed = {}
        pending = {}
        for line in lines:
            words = line.split(" ")
            if len(words) != 5 or words[0] != "store:":
                continue
            _, what, key, kind, text = words
            value = parse_value(kind, text)
            if what == "write":
                pending[key] = value
            elif what == "commit":
                committed[key] = value
                pending.pop(key, None)
                figures["commits"] += 1
        figures["in_flight"] += len(pending)

        store, reason = read_store(database)
        if store is None:
            figures["unreadable"] += 1
            problems.append(f"lane {lane} run {run}: the store cannot be read: {reason}")
            known = {}
            continue
        for key in set(known) | set(committed) | set(pending):
            now = store.get(key)
            if key in pending:
                allowed = [pending[key], committed.get(key, known.get(key))]
            elif key in committed:
                allowed = [committed[key]]
            else:
                allowed = [known[key]]
            # A write in flight at the kill may or may not have landed; where the key had no value before it,
            # still having none is one of the two right answers.
            if not any(same(now, value) for value in allowed if value is not None) and not (
                    now is None and None in allowed):
                figures["lost"] += 1
                problems.append(f"lane {lane} run {run}: {key} reads {now!r}, expected one of {allowed!r}")
        known = store
        reached = max(reached, int(store.get("Your-Level", 0) or 0))
        if won_the_game:
            # Checked like a kill above; the lane then plays a new game from
            # an empty folder, as a run past the end writes nothing more.
            figures["games_won"] += 1
            for suffix in ("", "-wal", "-shm"):
                Path(str(database) + suffix).unlink(missing_ok=True)
            known = {}
    return figures, problems, {"Your-Level": reached}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("--kills", type=int, default=1000, help="kills in all, shared by the lanes")
    parser.add_argument("--lanes", type=int, default=4)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--longest", type=float, default=3.0, help="longest wall seconds before a kill")
    args = parser.parse_args()

    started = time.monotonic()
    per_lane = [args.kills // args.lanes + (1 if lane < args.kills % args.lanes else 0) for lane in range(args.lanes)]
    with tempfile.TemporaryDirectory(prefix="quizway-kill-") as folder:
        with ThreadPoolExecutor(max_workers=args.lanes) as pool:
            results = list(pool.map(lambda lane: run_lane(args.exe, lane, per_lane[lane], args.seed, args.longest,
                                                          folder), range(args.lanes)))
    totals = {}
    problems = []
    levels = []
    for figures, lane_problems, final in results:
        for key, value in figures.items():
            totals[key] = totals.get(key, 0) + value
        problems.extend(lane_problems)
        levels.append(int(final.get("Your-Level", 0)))
    for line in problems[:40]:
        print(line)
    print(f"kills {totals['kills']}, commits seen {totals['commits']}, writes in flight at a kill "
          f"{totals['in_flight']}, lost writes {totals['lost']}, unreadable stores {totals['unreadable']}, "
          f"damage reported at start {totals['damage_reported']}, levels reached per lane {levels}, "
          f"games won and started again {totals['games_won']}, "
          f"wall {time.monotonic() - started:.0f} s")
    return 0 if not problems and totals["commits"] > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
