#!/usr/bin/env python3
"""A long bot run of the real game with its memory, open files and store
watched from outside.

    soak.py QUIZWAY_EXECUTABLE [--frames N] [--seed S] [--until-level L]
            [--data-dir DIR] [--sample SECONDS] [--log FILE] [--quarantine-mb MB]

The game runs headless with the bot (--autoplay) on a fresh data folder and
reports each store commit on stderr (QUIZWAY_STORE_TRACE=1); from those the
run's levels are followed and the store's rules checked as they happen:
stars of a level never lowered, gems never negative, "Your-Level" never
going back. Resident memory and open descriptors are sampled from /proc.

Prints the sanitizer options it ran with, frames, wall time,
simulated-to-wall ratio, resident memory (peak, after level 10 or a tenth of
the run, final, and its spread over the play ends after level 10), the heap
the game holds at each play's end as the allocator counts it (the resident
size of a sanitizer build is mostly the sanitizer's quarantine and the memory
its allocator keeps), descriptors (first, most, last), sanitizer findings;
exits 0 only when the run ended by itself with no broken rule, no sanitizer
finding and, with --until-level, that level won.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

# The sanitizer keeps freed memory poisoned in a first-in first-out
# quarantine, 256 MB by default. The bot frees about 10 MB a play (a level, its
# result and the map), so the default one is full only some way past level 15
# and the resident size after level 10 would measure the quarantine filling,
# not the game. 64 MB is full within the first five levels and still holds
# the last six or so plays' frees: a use after free within a few screens is
# caught.
QUARANTINE_MB = 64

FINDINGS = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|SUMMARY: \w+Sanitizer")


def sanitizer_options(options, quarantine_mb):
    """`options` with the quarantine size added, unless they set one already."""
    if quarantine_mb <= 0 or "quarantine_size_mb=" in options:
        return options
    return f"{options}:quarantine_size_mb={quarantine_mb}" if options else f"quarantine_size_mb={quarantine_mb}"


def status_kib(pid, field):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def descriptors(pid):
    try:
        return len(os.listdir(f"/proc/{pid}/fd"))
    except OSError:
        return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("--frames", type=int, default=0, help="0: until the bot stops")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--until-level", type=int, default=0, help="fail unless this level was won")
    parser.add_argument("--data-dir", default="")
    parser.add_argument("--sample", type=float, default=0.5)
    parser.add_argument("--lang", default="en")
    parser.add_argument("--log", default="", help="keep the game's whole output in this file")
    parser.add_argument("--quarantine-mb", type=int, default=QUARANTINE_MB,
                        help="the address sanitizer's quarantine of freed memory (0: its own default, 256)")
    args = parser.parse_args()

    scratch = tempfile.TemporaryDirectory(prefix="quizway-soak-") if not args.data_dir else None
    data = args.data_dir or scratch.name
    command = [args.exe, "--headless", "--autoplay", "--seed", str(args.seed), "--lang", args.lang,
               "--data-dir", data]
    if args.frames:
        command += ["--frames", str(args.frames)]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy", QUIZWAY_STORE_TRACE="1",
               QUIZWAY_HEAP_TRACE=os.environ.get("QUIZWAY_HEAP_TRACE", "1"),
               ASAN_OPTIONS=sanitizer_options(os.environ.get("ASAN_OPTIONS", "detect_leaks=1"),
                                              args.quarantine_mb))
    # Said first: the resident figures depend on them.
    print(f"sanitizer options (a build without the sanitizer ignores them): ASAN_OPTIONS={env['ASAN_OPTIONS']}",
          flush=True)
    started = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)

    state = {"level": 0, "gems": None, "stars": {}, "broken": [], "findings": [], "frames": None,
             "level_times": {}, "lines": 0, "heap": [], "play_ends": []}
    samples = []  # (seconds, rss KiB, descriptors)
    lock = threading.Lock()

    log = open(args.log, "wb") if args.log else None

    def follow():
        for raw in process.stdout:
            if log:
                log.write(raw)
            line = raw.decode(errors="replace").rstrip("\n")
            with lock:
                state["lines"] += 1
                if FINDINGS.search(line):
                    state["findings"].append(line)
                match = re.match(r"heap: (\d+) bytes in use", line)
                if match:
                    state["heap"].append((state["level"], int(match.group(1))))
                if re.match(r"level \d+ (won|lost), ", line):
                    # A play's end is a like moment each time: the spread of these
                    # says more than any one sample taken between them.
                    rss = status_kib(process.pid, "VmRSS")
                    if rss is not None:
                        state["play_ends"].append((state["level"], rss))
                match = re.match(r"quizway: ran (\d+) frames", line)
                if match:
                    state["frames"] = int(match.group(1))
                words = line.split(" ")
                if len(words) != 5 or words[:2] != ["store:", "commit"]:
                    continue
                key, value = words[2], float(words[4])
                if key == "Your-Level":
                    if value < state["level"]:
                        state["broken"].append(f"Your-Level went back from {state['level']} to {value:g}")
                    elif value > state["level"]:
                        state["level"] = int(value)
                        state["level_times"][int(value)] = time.monotonic() - started
                elif key == "Gems_number":
                    if value < 0:
                        state["broken"].append(f"Gems_number is {value:g}")
                    state["gems"] = value
                elif key.startswith("starsForLevel"):
                    before = state["stars"].get(key, 0)
                    if value < before:
                        state["broken"].append(f"{key} lowered from {before:g} to {value:g}")
                    state["stars"][key] = max(before, value)

    follower = threading.Thread(target=follow)
    follower.start()
    rss_at_ten = None
    while process.poll() is None:
        rss = status_kib(process.pid, "VmRSS")
        fds = descriptors(process.pid)
        now = time.monotonic() - started
        if rss is not None:
            samples.append((now, rss, fds))
            with lock:
                if rss_at_ten is None and state["level"] >= 10:
                    rss_at_ten = rss
        time.sleep(args.sample)
    follower.join()
    if log:
        log.close()
    wall = time.monotonic() - started

    problems = list(state["broken"])
    if process.returncode != 0:
        problems.append(f"exit code {process.returncode}")
    if state["findings"]:
        problems.append(f"{len(state['findings'])} sanitizer lines, first: {state['findings'][0]}")
    if args.until_level and state["level"] < args.until_level:
        problems.append(f"reached level {state['level']}, not {args.until_level}")
    if not samples:
        problems.append("no memory sample was taken")

    frames = state["frames"] or 0
    print(f"frames {frames}, wall {wall:.1f} s, simulated/wall {frames / 60.0 / wall:.1f}x, "
          f"levels won {state['level']}, gems {state['gems']}")
    if samples:
        tenth = samples[len(samples) // 10][1]
        reference, where = (rss_at_ten, "after level 10") if rss_at_ten else (tenth, "at a tenth of the run")
        peak = max(s[1] for s in samples)
        final = samples[-1][1]
        fd_values = [s[2] for s in samples if s[2] is not None]
        print(f"resident KiB: peak {peak}, {where} {reference}, final {final} "
              f"({(final - reference) * 100.0 / reference:+.1f} %); samples {len(samples)}")
        # The same read at like moments: the end of the play that won level 10
        # against the last play's end, and the spread of every play end between.
        ends = [rss for level, rss in state["play_ends"] if level >= 10]
        if ends:
            first = ends[0]

            def change(value):
                return f"{(value - first) * 100.0 / first:+.1f} %"

            print(f"resident KiB at play ends: level 10 won {first}, last {ends[-1]} ({change(ends[-1])}); "
                  f"over the {len(ends)} play ends lowest {min(ends)} ({change(min(ends))}), "
                  f"highest {max(ends)} ({change(max(ends))})")
        heap = state["heap"]
        if heap:
            after_ten = [used for level, used in heap if level >= 10]
            at_ten, where = (after_ten[0], "after level 10") if after_ten else (heap[len(heap) // 10][1],
                                                                               "at a tenth of the run")
            print(f"game's live heap KiB (the allocator's bytes in use, at each play's end): {where} {at_ten // 1024}, "
                  f"most {max(used for _, used in heap) // 1024}, final {heap[-1][1] // 1024} "
                  f"({(heap[-1][1] - at_ten) * 100.0 / at_ten:+.1f} %)")
        if fd_values:
            print(f"descriptors: first {fd_values[0]}, most {max(fd_values)}, last {fd_values[-1]}")
        if state["level_times"]:
            marks = ", ".join(f"{level}@{seconds:.0f}s" for level, seconds in sorted(state["level_times"].items()))
            print(f"levels won at: {marks}")
    print(f"sanitizer findings {len(state['findings'])}")
    for problem in problems:
        print("problem:", problem)
    if scratch:
        scratch.cleanup()
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
