#!/usr/bin/env python3
"""Check the quiz content sources for faults the game or the player would hit.

    check_content.py --src assets-src/content [--strict] [--quiet]
                     [--layouts assets-src/layouts] [--fonts tools/assets/node_modules]

Beyond the structure that the compiler needs, it checks what the game relies
on at run time (level table size, enough categories per level, at least six
questions per category, every text key the screens look up) and what makes a
fair quiz (enough statements, a balanced share of true ones, no repeats, a
translation and an explanation for every statement, drawable pictures), that
no fact is asked twice under two categories, and that every statement line
fits the game screen's street in the game's font (content_fit.py).

Every message names file, record and key. Exit status 1 on any error.
Without --strict a category source that does not exist yet is only a warning.
"""

import argparse
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import content_facts  # noqa: E402
import content_fit  # noqa: E402
import content_sources as cs  # noqa: E402

MIN_RECORDS = 24
MIN_GENERATED_RECORDS = 6  # a round may hold five earlier draws before the next one
TRUE_SHARE = (0.35, 0.65)
MIN_LEVEL_CATEGORIES = 2  # the round draw needs one besides the previous round's
SUGGESTED_LEVEL_CATEGORIES = 3

# Levels whose round category is forced by the game (every fifth: 1, level 11: 2).
def forced_category(level):
    if level % 5 == 0:
        return 1
    if level == 11:
        return 2
    return None


THEMES = {
    1: "General knowledge", 2: "Animals", 3: "Arithmetic", 4: "Capitals of countries",
    5: "Number comparison", 6: "Flags", 7: "Shapes", 8: "Counting", 9: "Clocks",
    10: "Colours", 11: "Space and planets", 12: "Human body", 13: "Science",
    14: "Food and plants", 15: "Sports", 16: "History", 17: "Inventions and discoveries",
    18: "Oceans, rivers and mountains", 19: "Countries and continents",
    20: "Units and measures", 21: "Music and instruments", 22: "Weather and nature",
    23: "Days, months and calendar", 24: "Numbers and maths facts",
    25: "Insects and small creatures", 26: "Sea life", 27: "Birds",
    28: "Famous places and buildings", 29: "Transport and vehicles",
    30: "Computers and technology", 31: "Everyday objects and materials",
}

# Every text key a screen looks up; each language must define all of them.
GAME_TEXT_KEYS = (
    # game scene
    "NewRound", "SI5-2", "SI6-2", "larger", "smaller", "Paused", "PausedHint",
    # result screen
    "lookQ", "score", "best", "scoreNow", "share", "invite", "TextQWrong",
    *(f"EndNote{n}" for n in range(1, 8)),
    # continue offer
    "payGem", "watchVideo",
    # world map
    "unlockIt", "Buy", "MessageLock", "LockLevel", "ExitMesssage", "Ok",
    # character shop: "Cha%i" with character + 1 for the earned characters 1..18
    "Select", "buyIT", "messageShop", *(f"Cha{n}" for n in range(2, 20)),
    # gem shop
    "ShopTitle", "SI1-1", "SI2-1", "SI3-1", "SI4-1", "youwillget",
    # tutorial panel
    "Play",
    # settings
    "hard", "hardEasy",
    # question report
    "ansRe", "reportQ",
)

# Soft limits of the phone screen, in characters (warnings only).
MAX_TITLE, MAX_LINE1, MAX_LINE2, MAX_EXPLANATION = 30, 32, 26, 100

# Picture descriptions drawn by the art pipeline.
FLAG_LAYOUTS = {  # layout -> (fewest colours, most colours or None)
    "h-stripes": (2, None), "v-stripes": (2, None), "disc": (2, 2), "cross": (2, 2),
    "nordic-cross": (2, 3), "crescent-star": (2, 2), "star": (2, 2),
}
SHAPES = frozenset((
    "triangle", "square", "rectangle", "circle", "oval", "pentagon", "hexagon",
    "heptagon", "octagon", "star", "heart", "diamond", "trapezoid", "crescent",
    "cross", "arrow", "semicircle", "parallelogram"))
COUNT_OBJECTS = frozenset(("apple", "star", "ball", "heart", "fish", "flower", "balloon", "duck"))
PICTURE_KEYS = {
    "flag": ({"kind", "layout", "colors"}, {"weights", "offset", "ratio"}),
    "shape": ({"kind", "shape", "color"}, set()),
    "count": ({"kind", "object", "n"}, set()),
    "clock": ({"kind", "hour", "minute"}, set()),
    "colour": ({"kind", "color"}, set()),
}
FLAG_RATIO = (0.8, 2.5)  # width / height a flag description may give (square Switzerland: 1)
_COLOUR = re.compile(r"#[0-9A-Fa-f]{6}")
_IMAGE_NAME = re.compile(r"[a-z0-9]+(-[a-z0-9]+)*")
_ARABIC = re.compile(r"[\u0600-\u06FF\u0750-\u077F\uFB50-\uFDFF\uFE70-\uFEFF]")
_LATIN = re.compile(r"[A-Za-z]")
_FORMAT = re.compile(r"%(?:[-+ #0]*\d*(?:\.\d+)?[a-zA-Z@]|%)")
_SPACE = re.compile(r"\s+")


def _is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def fold(text):
    return _SPACE.sub(" ", text or "").strip().casefold()


DISTINCT_FACTS = "distinct_facts.json"
# A comparison statement's first line as the game writes it: "%i WORD ".
COMPARISON_LINE1 = "99 {} "


def check(src, strict=False, fit=None):
    """Check every source under src; return the Report. With a LineFit, the
    statement lines are also measured against the game screen's street."""
    report = cs.Report(src)
    categories = check_categories(src, strict, report)
    check_levels(src, _present_numbers(src), strict, report)
    check_strings(src, report, fit)
    check_shared_facts(src, categories, report)
    if fit is not None:
        check_line_widths(categories, fit, report)
    return report


def _present_numbers(src):
    return {n for n in range(1, cs.CATEGORY_COUNT + 1) if os.path.exists(cs.category_path(src, n))}


# ---------------------------------------------------------------- categories

def check_categories(src, strict, report):
    """Check the 31 category files; return the well-formed ones as Category."""
    categories = []
    for number in range(1, cs.CATEGORY_COUNT + 1):
        path = cs.category_path(src, number)
        if not os.path.exists(path):
            (report.error if strict else report.warning)(path, "", "category source missing")
            continue
        category = cs.read_category(path, number, report)
        if category is not None:
            check_category(category, report)
            categories.append(category)
    return categories


def check_category(category, report):
    path, number = category.path, category.number
    generated = number in cs.GENERATED_CATEGORIES
    expected_theme = THEMES[number]
    if fold(category.theme) != fold(expected_theme):
        report.warning(path, 'key "theme"', f'is "{category.theme}"; category {number} is "{expected_theme}"')
    for language in cs.LANGUAGES:
        title = category.title[language]
        where = f'key "title.{language}"'
        if not title.strip():
            report.error(path, where, "empty heading")
        elif len(title) > MAX_TITLE:
            report.warning(path, where, f"heading of {len(title)} characters may not fit (about {MAX_TITLE})")
        if language == "ar":
            _check_arabic(title, path, where, report, strict=True)

    records = category.records
    if generated:
        explained = sum(all(r.texts[l].explanation.strip() for l in cs.LANGUAGES) for r in records)
        if explained < MIN_GENERATED_RECORDS:
            report.error(path, 'key "records"',
                         f"{explained} records with explanations; at least {MIN_GENERATED_RECORDS} needed")
    else:
        if len(records) < MIN_RECORDS:
            report.error(path, 'key "records"', f"{len(records)} records; at least {MIN_RECORDS} needed")
        if records:
            share = sum(r.answer for r in records) / len(records)
            if not TRUE_SHARE[0] <= share <= TRUE_SHARE[1]:
                report.error(path, 'key "records"',
                             f"{share:.0%} of the statements are true; keep it between "
                             f"{TRUE_SHARE[0]:.0%} and {TRUE_SHARE[1]:.0%}")

    for record in records:
        check_record_texts(record, generated, path, report)
    if not generated:
        check_duplicates(records, path, report)
    check_pictures(category, report)


def check_record_texts(record, generated, path, report):
    where = f"record {record.index}"
    for language in cs.LANGUAGES:
        text = record.texts[language]
        key = f'{where}, key "{language}.'
        if not text.explanation.strip():
            report.error(path, key + 'explanation"', "empty explanation")
        elif len(text.explanation) > MAX_EXPLANATION:
            report.warning(path, key + 'explanation"',
                           f"{len(text.explanation)} characters; keep it short (about {MAX_EXPLANATION})")
        if language == "ar":
            _check_arabic(text.explanation, path, key + 'explanation"', report, strict=True)
        if generated:
            continue  # the game makes these statements
        if record.image is not None:
            if not text.line2.strip():
                report.error(path, key + 'line2"', "a picture statement needs its claim in line2")
        else:
            if not text.line1.strip():
                report.error(path, key + 'line1"', "empty statement")
            elif len(text.line1) > MAX_LINE1:
                report.warning(path, key + 'line1"', f"{len(text.line1)} characters may not fit (about {MAX_LINE1})")
        if len(text.line2) > MAX_LINE2:
            report.warning(path, key + 'line2"', f"{len(text.line2)} characters may not fit (about {MAX_LINE2})")
        if language == "ar":
            for line_key in ("line1", "line2"):
                _check_arabic(getattr(text, line_key), path, key + line_key + '"', report, strict=False)
    en, tr = record.texts["en"].explanation, record.texts["tr"].explanation
    if en.strip() and fold(en) == fold(tr):
        report.warning(path, f'{where}, key "tr.explanation"', "same as the English; not translated?")


def _check_arabic(text, path, where, report, strict):
    # Latin letters without a single Arabic one: an untranslated text.
    if text and _LATIN.search(text) and not _ARABIC.search(text):
        (report.error if strict else report.warning)(path, where, "Arabic text has no Arabic letters")


def statement_key(record, language):
    text = record.texts[language]
    first = f"[{record.image}]" if record.image is not None else fold(text.line1)
    return f"{first}\n{fold(text.line2)}"


def check_duplicates(records, path, report):
    for language in cs.LANGUAGES:
        seen = {}
        for record in records:
            key = statement_key(record, language)
            if key in seen:
                report.error(path, f'record {record.index}, key "{language}"',
                             f"repeats the statement of record {seen[key]}")
            else:
                seen[key] = record.index


def check_pictures(category, report):
    path = category.path
    used = {r.image for r in category.records if r.image is not None}
    for record in category.records:
        if record.image is not None and record.image not in category.pictures:
            report.error(path, f'record {record.index}, key "image"',
                         f'"{record.image}" is not described in "pictures"')
    for name, description in category.pictures.items():
        check_picture(name, description, path, report)
        if name not in used:
            report.warning(path, f'key "pictures.{name}"', "described but used by no record")


def check_picture(name, description, path, report):
    where = f'key "pictures.{name}"'
    if not _IMAGE_NAME.fullmatch(name):
        report.error(path, where, "image names are lower-case words joined with '-'")
    kind = description.get("kind")
    if kind not in PICTURE_KEYS:
        report.error(path, where, f'unknown kind {kind!r}; one of {", ".join(sorted(PICTURE_KEYS))}')
        return
    if not name.startswith(kind + "-"):
        report.error(path, where, f'a {kind} picture is named "{kind}-..."')
    required, optional = PICTURE_KEYS[kind]
    for key in sorted(required - description.keys()):
        report.error(path, where, f'missing field "{key}"')
    for key in sorted(description.keys() - required - optional):
        report.error(path, where, f'field "{key}" is not used by a {kind} picture')

    def bad(key, message):
        report.error(path, f'key "pictures.{name}.{key}"', message)

    if kind == "flag":
        layout, colours = description.get("layout"), description.get("colors")
        if layout not in FLAG_LAYOUTS:
            bad("layout", f'unknown layout {layout!r}; one of {", ".join(FLAG_LAYOUTS)}')
            return
        if not isinstance(colours, list) or not all(isinstance(c, str) and _COLOUR.fullmatch(c) for c in colours):
            bad("colors", 'must be a list of "#RRGGBB" colours')
            return
        fewest, most = FLAG_LAYOUTS[layout]
        if len(colours) < fewest or (most is not None and len(colours) > most):
            count = f"{fewest}" if fewest == most else f"{fewest} to {most}" if most else f"at least {fewest}"
            bad("colors", f"layout {layout} takes {count} colours, found {len(colours)}")
        if "weights" in description:
            weights = description["weights"]
            if layout not in ("h-stripes", "v-stripes"):
                bad("weights", "only stripes take weights")
            elif (not isinstance(weights, list) or len(weights) != len(colours)
                  or not all(_is_int(w) or isinstance(w, float) for w in weights)
                  or not all(w > 0 for w in weights)):
                bad("weights", "must be one positive number per colour")
        if "offset" in description:
            offset = description["offset"]
            if layout != "disc":
                bad("offset", "only a disc takes an offset")
            elif not (_is_int(offset) or isinstance(offset, float)) or not -0.5 < offset < 0.5:
                bad("offset", "must be a number between -0.5 and 0.5")
        if "ratio" in description:
            ratio = description["ratio"]
            if not (_is_int(ratio) or isinstance(ratio, float)) or not FLAG_RATIO[0] <= ratio <= FLAG_RATIO[1]:
                bad("ratio", f"width / height must be a number from {FLAG_RATIO[0]} to {FLAG_RATIO[1]}")
    elif kind == "shape":
        if description.get("shape") not in SHAPES:
            bad("shape", f"unknown shape {description.get('shape')!r}")
        if not (isinstance(description.get("color"), str) and _COLOUR.fullmatch(description["color"])):
            bad("color", 'must be "#RRGGBB"')
    elif kind == "count":
        if description.get("object") not in COUNT_OBJECTS:
            bad("object", f"unknown object {description.get('object')!r}")
        n = description.get("n")
        if not _is_int(n) or not 1 <= n <= 12:
            bad("n", f"must be a whole number 1..12, found {n!r}")
    elif kind == "clock":
        hour, minute = description.get("hour"), description.get("minute")
        if not _is_int(hour) or not 1 <= hour <= 12:
            bad("hour", f"must be 1..12, found {hour!r}")
        if not _is_int(minute) or not 0 <= minute <= 55 or minute % 5:
            bad("minute", f"must be a multiple of 5 from 0 to 55, found {minute!r}")
    elif kind == "colour":
        if not (isinstance(description.get("color"), str) and _COLOUR.fullmatch(description["color"])):
            bad("color", 'must be "#RRGGBB"')


# ---------------------------------------------------------------- facts and widths

def _record_id(category, index):
    return f"{category}.{index}"


def read_distinct_facts(src, report):
    """{frozenset of two record ids} reviewed as two facts (distinct_facts.json)."""
    path = os.path.join(src, DISTINCT_FACTS)
    if not os.path.exists(path):
        return path, {}
    data = cs.load_root(path, report, list, 'root must be a list of {"records": ["C.I", "C.I"], "why": "..."}')
    pairs = {}
    if data is None:
        return path, pairs
    for index, item in enumerate(data):
        where = f"record {index}"
        records = item.get("records") if isinstance(item, dict) else None
        if (not isinstance(item, dict) or set(item) != {"records", "why"} or not isinstance(records, list)
                or len(records) != 2 or not all(isinstance(r, str) and re.fullmatch(r"\d+\.\d+", r) for r in records)
                or not isinstance(item["why"], str) or not item["why"].strip()):
            report.error(path, where, 'must be {"records": ["C.I", "C.I"], "why": "why they are two facts"}')
            continue
        pairs[frozenset(records)] = index
    return path, pairs


def check_shared_facts(src, categories, report):
    path, distinct = read_distinct_facts(src, report)
    paths = {c.number: c.path for c in categories}
    used = set()
    for score, a, b in content_facts.same_facts(content_facts.claims_of(categories)):
        key = frozenset((_record_id(a.category, a.index), _record_id(b.category, b.index)))
        if key in distinct:
            used.add(key)
            continue
        report.error(paths[b.category], f'record {b.index}, key "en"',
                     f"states the same fact as {os.path.basename(paths[a.category])} record {a.index} "
                     f"(likeness {score:.2f}): keep it in one category, or list the pair in {DISTINCT_FACTS}")
    for key, index in distinct.items():
        if key not in used:
            report.warning(path, f"record {index}", f"{' and '.join(sorted(key))} are no longer alike; drop the entry")


def check_line_widths(categories, fit, report):
    for category in categories:
        if category.number in cs.GENERATED_CATEGORIES:
            continue  # the game makes these lines (the comparison's are measured with the texts)
        for record in category.records:
            for language in cs.LANGUAGES:
                text = record.texts[language]
                for key in ("line1", "line2"):
                    line = getattr(text, key)
                    if key == "line1" and record.image is not None:
                        continue
                    _check_fit(fit, language, line, category.path, f'record {record.index}, key "{language}.{key}"',
                               report)


def _check_fit(fit, language, line, path, where, report):
    if not line or not line.strip():
        return
    over = fit.overflow(language, line)
    if over is not None:
        width, street = over
        report.error(path, where, f"{width:.0f} points wide in the game's font at {street.font_size:g} pt; "
                                  f"the street of world {street.world} leaves {street.width:g} points")


# ---------------------------------------------------------------- levels

def check_levels(src, present, strict, report):
    path = os.path.join(src, "levels.json")
    levels = cs.read_levels(path, report)
    if levels is None:
        return
    if len(levels) != cs.LEVEL_COUNT:
        report.error(path, "", f"{len(levels)} levels; the map has exactly {cs.LEVEL_COUNT}")
    for level in levels:
        where = f"record {level.number - 1} (level {level.number})"
        if not level.timer_multiplier > 0:
            report.error(path, f'{where}, key "timerMultiplier"', f"must be above 0, found {level.timer_multiplier}")
        if level.score < 1:
            report.error(path, f'{where}, key "score"', f"must be at least 1, found {level.score}")
        forced = forced_category(level.number)
        if forced is None:
            count = len(level.categories)
            if count < MIN_LEVEL_CATEGORIES:
                report.error(path, f'{where}, key "categories"',
                             f"{count} categories; at least {MIN_LEVEL_CATEGORIES} so that rounds can change")
            elif count < SUGGESTED_LEVEL_CATEGORIES:
                report.warning(path, f'{where}, key "categories"', f"only {count} categories; 3 or more play better")
    # Levels 5, 10, ... and 11 play categories 1 and 2 whatever they enable.
    for number, forced_by in ((1, "every fifth level"), (2, "level 11")):
        if number not in present:
            (report.error if strict else report.warning)(
                path, "", f"category {number} is played on {forced_by} but its source is missing")


# ---------------------------------------------------------------- strings

def check_strings(src, report, fit=None):
    path = os.path.join(src, "strings.json")
    tables = cs.read_strings(path, report)
    if tables is None:
        return
    if fit is not None:
        for key in ("larger", "smaller"):
            for language in cs.LANGUAGES:
                word = tables[language].get(key, "")
                if word.strip():
                    _check_fit(fit, language, COMPARISON_LINE1.format(word), path,
                               f'text "{key}", key "{language}" (as a comparison line)', report)
    for key in GAME_TEXT_KEYS:
        for language in cs.LANGUAGES:
            if key not in tables[language]:
                report.error(path, f'text "{key}"', "missing; the game looks it up")
                break
            if not tables[language][key].strip():
                report.error(path, f'text "{key}", key "{language}"', "empty")
    for key in tables["en"]:
        texts = {language: tables[language][key] for language in cs.LANGUAGES}
        filled = [language for language in cs.LANGUAGES if texts[language].strip()]
        if filled and len(filled) != len(cs.LANGUAGES) and key not in GAME_TEXT_KEYS:
            for language in cs.LANGUAGES:
                if language not in filled:
                    report.error(path, f'text "{key}", key "{language}"', "empty while other languages have a text")
        formats = {language: sorted(_FORMAT.findall(texts[language])) for language in cs.LANGUAGES}
        if len({tuple(f) for f in formats.values()}) > 1:
            report.error(path, f'text "{key}"',
                         "languages use different placeholders: "
                         + ", ".join(f"{language} {formats[language]}" for language in cs.LANGUAGES))
        _check_arabic(texts["ar"], path, f'text "{key}", key "ar"', report, strict=True)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Check the quiz content sources.")
    parser.add_argument("--src", required=True, help="content source folder (assets-src/content)")
    parser.add_argument("--strict", action="store_true", help="a missing category source is an error")
    parser.add_argument("--quiet", action="store_true", help="print errors only")
    parser.add_argument("--layouts", help="layout sources holding gameplay.py (default: beside --src)")
    parser.add_argument("--fonts", default=content_fit.DEFAULT_FONTS,
                        help="node_modules folder with the game's font packages")
    args = parser.parse_args(argv)
    layouts = args.layouts or os.path.join(os.path.dirname(os.path.abspath(args.src)), "layouts")
    try:
        fit, unmeasured = content_fit.load(layouts, args.fonts), None
    except content_fit.FitUnavailable as exc:
        fit, unmeasured = None, str(exc)
    report = check(args.src, args.strict, fit)
    if unmeasured:
        # The build machine has the fonts and PIL: there a missing measure is a fault.
        (report.error if args.strict else report.warning)(
            args.src, "", f"statement widths not measured: {unmeasured}")
    for line in report.errors:
        print(f"error: {line}")
    if not args.quiet:
        for line in report.warnings:
            print(f"warning: {line}")
    print(f"check_content: {len(report.errors)} error(s), {len(report.warnings)} warning(s)")
    return 1 if report.errors else 0


if __name__ == "__main__":
    sys.exit(main())
