#!/usr/bin/env python3
"""Installs the build into a temporary prefix with `cmake --install`, checks
that the executable, the assets, the desktop entry and the icons sit where a
desktop looks for them, then starts the installed game headless, as its menu
entry would, from a folder far from the build, and reads its last frame.

    install_run.py BUILD_DIR
"""

import configparser
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from gamerun import HEADLESS_ENV, verdict



def main():
    build = Path(sys.argv[1])
    problems = []
    with tempfile.TemporaryDirectory(prefix="quizway-install-") as top:
        top = Path(top)
        prefix = top / "prefix"
        result = subprocess.run(["cmake", "--install", str(build), "--prefix", str(prefix)],
                                capture_output=True, text=True, timeout=300)
        if result.returncode != 0:
            print(f"cmake --install failed:\n{result.stdout}{result.stderr}")
            return 1
        for relative in ("bin/quizway", "share/quizway/assets/config.json",
                         "share/quizway/assets/Published/Loading.lhplist", "share/applications/quizway.desktop",
                         "share/icons/hicolor/256x256/apps/quizway.png", "share/icons/hicolor/48x48/apps/quizway.png"):
            if not (prefix / relative).is_file():
                problems.append(f"{relative} was not installed")

        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(prefix / "share/applications/quizway.desktop")
        desktop = entry["Desktop Entry"] if entry.has_section("Desktop Entry") else {}
        if desktop.get("Type") != "Application" or desktop.get("Icon") != "quizway":
            problems.append(f"the desktop entry is not an application with the quizway icon: {dict(desktop)}")
        exec_line = desktop.get("Exec", "").split()
        validator = shutil.which("desktop-file-validate")
        if validator:
            checked = subprocess.run([validator, str(prefix / "share/applications/quizway.desktop")],
                                     capture_output=True, text=True)
            if checked.returncode != 0:
                problems.append(f"desktop-file-validate: {checked.stdout}{checked.stderr}")

        if exec_line and not problems:
            # The menu runs Exec through PATH: the installed bin/ comes first.
            env = dict(HEADLESS_ENV, PATH=f"{prefix / 'bin'}:{HEADLESS_ENV['PATH']}",
                       HOME=str(top / "home"), XDG_DATA_HOME=str(top / "home/.local/share"))
            shot = top / "last.png"
            run = subprocess.run(exec_line + ["--headless", "--frames", "90", "--seed", "3", "--lang", "en",
                                              "--screenshot", str(shot)],
                                 cwd="/", capture_output=True, text=True, timeout=120, env=env)
            if run.returncode != 0:
                problems.append(f"the installed game exited with {run.returncode}:\n{run.stdout[-1500:]}{run.stderr[-1500:]}")
            if not shot.is_file() or shot.stat().st_size < 1000:
                problems.append("the installed game wrote no last frame")
            if f"assets from {prefix / 'share/quizway/assets'}" not in run.stdout + run.stderr:
                problems.append("the installed game did not read the assets installed beside it")
            if not (top / "home/.local/share/quizway/settings.sqlite").is_file():
                problems.append("the installed game kept no progress in the XDG data folder")
    return verdict(problems, "installed, found its assets and started from its desktop entry")


if __name__ == "__main__":
    sys.exit(main())
