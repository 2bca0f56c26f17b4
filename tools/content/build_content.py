#!/usr/bin/env python3
"""Compile the quiz content sources into the game's property lists.

    build_content.py --src assets-src/content --out OUTDIR [--strict]

writes, under OUTDIR/Data/, for each language (ar, en, tr):
  LevelsAR.plist / LevelsEN.plist / LevelsTR.plist     level table (85 records)
  stringsAr.plist / stringsEng.plist / stringsTr.plist  [ {text key: text} ]
  A-D%i.plist / E-D%i.plist / T-D%i.plist (i = 1..31)   question records

Output is XML, byte-identical for identical sources, and a file is rewritten
only when its bytes change so that build tools see unchanged timestamps.
A category source that does not exist yet produces no output (a note on
stderr) unless --strict is given. Malformed sources stop the build with one
line per fault naming file, record and key; nothing is written then.
"""

import argparse
import os
import plistlib
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))

import content_sources as cs  # noqa: E402
from assetlib.util import write_if_changed  # noqa: E402

LEVEL_FILES = {"ar": "LevelsAR.plist", "en": "LevelsEN.plist", "tr": "LevelsTR.plist"}
STRING_FILES = {"ar": "stringsAr.plist", "en": "stringsEng.plist", "tr": "stringsTr.plist"}
CATEGORY_PREFIX = {"ar": "A", "en": "E", "tr": "T"}
PICTURE_MARKER = "{}"  # "Answer Line 1" of a picture question


def category_file_name(language, number):
    return f"{CATEGORY_PREFIX[language]}-D{number}.plist"


def level_records(levels):
    records = []
    for level in levels:
        enabled = set(level.categories)
        record = {"Timer Multiplier": level.timer_multiplier, "Score": level.score}
        for number in range(1, cs.CATEGORY_COUNT + 1):
            record[f"C{number}"] = number in enabled
        records.append(record)
    return records


def category_records(category, language):
    title = category.title[language]
    records = []
    for record in category.records:
        text = record.texts[language]
        records.append({
            "Q Title": title,
            "Answer Line 1": PICTURE_MARKER if record.image is not None else text.line1,
            "Answer Line 2": text.line2,
            "Correct Answer": record.answer,
            "Image": record.image or "",
            "Explanation": text.explanation,
        })
    return records


def encode(value):
    return plistlib.dumps(value, fmt=plistlib.FMT_XML, sort_keys=False)


def compile_sources(src, strict=False, notes=None):
    """Return (outputs, report): outputs maps "Data/<name>" to plist bytes."""
    report = cs.Report(src)
    notes = notes if notes is not None else []
    levels = cs.read_levels(os.path.join(src, "levels.json"), report)
    strings = cs.read_strings(os.path.join(src, "strings.json"), report)
    categories = {}
    for number in range(1, cs.CATEGORY_COUNT + 1):
        path = cs.category_path(src, number)
        if not os.path.exists(path):
            if strict:
                report.error(path, "", "category source missing")
            else:
                notes.append(f"{os.path.relpath(path, src)}: not written yet; "
                             f"its Data files are left out")
            continue
        category = cs.read_category(path, number, report)
        if category is not None:
            categories[number] = category
    if report.errors:
        return {}, report

    outputs = {}
    levels_bytes = encode(level_records(levels))
    for language in cs.LANGUAGES:
        outputs[f"Data/{LEVEL_FILES[language]}"] = levels_bytes
        outputs[f"Data/{STRING_FILES[language]}"] = encode([strings[language]])
        for number, category in categories.items():
            name = category_file_name(language, number)
            outputs[f"Data/{name}"] = encode(category_records(category, language))
    return outputs, report


def main(argv=None):
    parser = argparse.ArgumentParser(description="Compile quiz content sources into Data/*.plist.")
    parser.add_argument("--src", required=True, help="content source folder (assets-src/content)")
    parser.add_argument("--out", required=True, help="assets folder; files go to OUT/Data/")
    parser.add_argument("--strict", action="store_true", help="a missing category source is an error")
    args = parser.parse_args(argv)

    notes = []
    outputs, report = compile_sources(args.src, args.strict, notes)
    for note in notes:
        print(f"build_content: note: {note}", file=sys.stderr)
    if report.errors:
        for line in report.errors:
            print(f"build_content: error: {line}", file=sys.stderr)
        print(f"build_content: {len(report.errors)} error(s); nothing written", file=sys.stderr)
        return 1
    written = sum(write_if_changed(os.path.join(args.out, name), data)
                  for name, data in sorted(outputs.items()))
    print(f"build_content: {len(outputs)} files, {written} updated")
    return 0


if __name__ == "__main__":
    sys.exit(main())
