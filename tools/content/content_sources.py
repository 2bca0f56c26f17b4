"""Reading and structural validation of the quiz content sources.

The compiler (build_content.py) and the checker (check_content.py) share this
module so that both agree on what a well-formed source is. Nothing here raises
on bad content: every problem goes into a Report as one line naming the file,
the record and the key, and the caller decides whether it is fatal.

Sources (under assets-src/content/):
  levels.json             list of {"level", "score", "timerMultiplier", "categories"}
  strings.json            {text key: {"en", "tr", "ar"}}
  categories/NN.json      {"category", "theme", "title", "records"[, "pictures"]}
"""

import json
import math
import os
import re
from dataclasses import dataclass, field

# Output order of the languages; the game's codes are ar 0, en 1, tr 2.
LANGUAGES = ("ar", "en", "tr")
CATEGORY_COUNT = 31
LEVEL_COUNT = 85
# Their statements are made by the game; the files give heading and explanations.
GENERATED_CATEGORIES = frozenset((3, 5))

LEVEL_KEYS = ("level", "score", "timerMultiplier", "categories")
CATEGORY_KEYS = ("category", "theme", "title", "records", "pictures")
CATEGORY_REQUIRED = ("category", "theme", "title", "records")
RECORD_KEYS = ("answer", "image") + LANGUAGES
TEXT_KEYS = ("line1", "line2", "explanation")

# A line break or other control character would break the one-line labels.
_CONTROL = re.compile(r"[\x00-\x1f\x7f]")


class Report:
    """Collects errors and warnings as 'file: where: message' lines."""

    def __init__(self, root=""):
        self.root = root
        self.errors = []
        self.warnings = []

    def _line(self, path, where, message):
        shown = os.path.relpath(path, self.root) if self.root else path
        return f"{shown}: {where}: {message}" if where else f"{shown}: {message}"

    def error(self, path, where, message):
        self.errors.append(self._line(path, where, message))

    def warning(self, path, where, message):
        self.warnings.append(self._line(path, where, message))


@dataclass
class Text:
    line1: object  # str, or None on a picture record
    line2: str
    explanation: str


@dataclass
class Record:
    index: int
    answer: bool
    image: object  # str, or None on a text record
    texts: dict  # language -> Text


@dataclass
class Category:
    number: int
    path: str
    theme: str
    title: dict  # language -> str
    records: list
    pictures: dict = field(default_factory=dict)


@dataclass
class Level:
    number: int
    score: int
    timer_multiplier: float
    categories: list


def category_path(src, number):
    return os.path.join(src, "categories", f"{number:02d}.json")


def _reject_duplicate_keys(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise ValueError(f'duplicate key "{key}"')
        seen[key] = value
    return seen


def load_json(path, report):
    """The parsed JSON of path, or None (with an error) when unreadable."""
    try:
        with open(path, "rb") as handle:
            raw = handle.read()
    except OSError as exc:
        report.error(path, "", f"cannot read: {exc.strerror}")
        return None
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as exc:
        report.error(path, f"byte {exc.start}", "not valid UTF-8")
        return None
    try:
        return json.loads(text, object_pairs_hook=_reject_duplicate_keys)
    except json.JSONDecodeError as exc:
        report.error(path, f"line {exc.lineno} column {exc.colno}", f"invalid JSON: {exc.msg}")
    except ValueError as exc:  # raised by the duplicate-key hook
        report.error(path, "", f"invalid JSON: {exc}")
    return None


def load_root(path, report, kind, expected):
    """The JSON of path if its root is a `kind`, else None with the error `expected`."""
    data = load_json(path, report)
    if data is None:
        return None
    if not isinstance(data, kind):
        report.error(path, "", expected)
        return None
    return data


def _is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def _is_number(value):
    return (_is_int(value) or isinstance(value, float)) and math.isfinite(value)


def _check_string(value, path, where, report):
    if not isinstance(value, str):
        report.error(path, where, f"must be a string, found {type(value).__name__}")
        return False
    if _CONTROL.search(value):
        report.error(path, where, "contains a line break or control character")
        return False
    return True


def _check_keys(obj, allowed, required, path, where, report):
    ok = True
    for key in obj:
        if key not in allowed:
            report.error(path, where, f'unknown key "{key}"')
            ok = False
    for key in required:
        if key not in obj:
            report.error(path, where, f'missing key "{key}"')
            ok = False
    return ok


def _where(record_index, key=None):
    base = f"record {record_index}"
    return f'{base}, key "{key}"' if key else base


def read_levels(path, report):
    """The level table as a list of Level, or None if it is malformed."""
    data = load_root(path, report, list, "root must be a list of level records")
    if data is None:
        return None
    levels = []
    ok = True
    for index, item in enumerate(data):
        if not isinstance(item, dict):
            report.error(path, _where(index), "must be an object")
            ok = False
            continue
        if not _check_keys(item, LEVEL_KEYS, LEVEL_KEYS, path, _where(index), report):
            ok = False
            continue
        number, score = item["level"], item["score"]
        multiplier, enabled = item["timerMultiplier"], item["categories"]
        record_ok = True
        if not _is_int(number) or number != index + 1:
            report.error(path, _where(index, "level"), f"must be {index + 1} (levels in order), found {number!r}")
            record_ok = False
        if not _is_int(score):
            report.error(path, _where(index, "score"), f"must be an integer, found {score!r}")
            record_ok = False
        if not _is_number(multiplier):
            report.error(path, _where(index, "timerMultiplier"), f"must be a number, found {multiplier!r}")
            record_ok = False
        if not isinstance(enabled, list):
            report.error(path, _where(index, "categories"), "must be a list of category numbers")
            record_ok = False
        else:
            for value in enabled:
                if not _is_int(value) or not 1 <= value <= CATEGORY_COUNT:
                    report.error(path, _where(index, "categories"), f"{value!r} is not a category number 1..{CATEGORY_COUNT}")
                    record_ok = False
            if record_ok and len(set(enabled)) != len(enabled):
                report.error(path, _where(index, "categories"), "lists a category twice")
                record_ok = False
        if record_ok:
            levels.append(Level(number, score, float(multiplier), sorted(enabled)))
        ok = ok and record_ok
    return levels if ok else None


def read_strings(path, report):
    """The text table as {language: {key: text}}, or None if malformed."""
    data = load_root(path, report, dict, "root must be an object of text key -> {en, tr, ar}")
    if data is None:
        return None
    tables = {language: {} for language in LANGUAGES}
    ok = True
    for key, texts in data.items():
        where = f'text "{key}"'
        if not key or _CONTROL.search(key):
            report.error(path, where, "text key must be non-empty and printable")
            ok = False
            continue
        if not isinstance(texts, dict):
            report.error(path, where, "must be an object with en, tr and ar")
            ok = False
            continue
        if not _check_keys(texts, LANGUAGES, LANGUAGES, path, where, report):
            ok = False
            continue
        for language in LANGUAGES:
            if _check_string(texts[language], path, f'{where}, key "{language}"', report):
                tables[language][key] = texts[language]
            else:
                ok = False
    return tables if ok else None


def read_category(path, number, report):
    """Category file `number` as a Category, or None if malformed."""
    data = load_root(path, report, dict, "root must be an object")
    if data is None:
        return None
    if not _check_keys(data, CATEGORY_KEYS, CATEGORY_REQUIRED, path, "", report):
        return None
    ok = True
    if data["category"] != number or not _is_int(data["category"]):
        report.error(path, 'key "category"', f"must be {number} (the file's number), found {data['category']!r}")
        ok = False
    ok = _check_string(data["theme"], path, 'key "theme"', report) and ok

    title = data["title"]
    if not isinstance(title, dict):
        report.error(path, 'key "title"', "must be an object with en, tr and ar")
        ok = False
    elif _check_keys(title, LANGUAGES, LANGUAGES, path, 'key "title"', report):
        for language in LANGUAGES:
            ok = _check_string(title[language], path, f'key "title.{language}"', report) and ok
    else:
        ok = False

    pictures = data.get("pictures", {})
    if not isinstance(pictures, dict) or not all(isinstance(v, dict) for v in pictures.values()):
        report.error(path, 'key "pictures"', "must be an object of image name -> description object")
        ok = False

    raw_records = data["records"]
    records = []
    if not isinstance(raw_records, list):
        report.error(path, 'key "records"', "must be a list")
        return None
    for index, item in enumerate(raw_records):
        record = _read_record(item, index, path, report)
        if record is None:
            ok = False
        else:
            records.append(record)
    if not ok:
        return None
    return Category(number, path, data["theme"], dict(title), records, dict(pictures))


def _read_record(item, index, path, report):
    if not isinstance(item, dict):
        report.error(path, _where(index), "must be an object")
        return None
    if not _check_keys(item, RECORD_KEYS, ("answer",) + LANGUAGES, path, _where(index), report):
        return None
    ok = True
    if not isinstance(item["answer"], bool):
        report.error(path, _where(index, "answer"), f"must be true or false, found {item['answer']!r}")
        ok = False
    image = item.get("image")
    if image is not None and _check_string(image, path, _where(index, "image"), report):
        if not image or image.endswith(".png"):
            report.error(path, _where(index, "image"), 'must be a frame name without ".png"')
            ok = False
    elif image is not None:
        ok = False
    texts = {}
    for language in LANGUAGES:
        text = item[language]
        if not isinstance(text, dict):
            report.error(path, _where(index, language), "must be an object with line1, line2, explanation")
            ok = False
            continue
        required = ("line2", "explanation") if image is not None else TEXT_KEYS
        if not _check_keys(text, TEXT_KEYS, required, path, _where(index, language), report):
            ok = False
            continue
        if image is not None and "line1" in text:
            report.error(path, _where(index, f"{language}.line1"),
                         "a picture record has no line1 (the picture takes its place)")
            ok = False
            continue
        fields_ok = True
        for key in TEXT_KEYS:
            if key in text:
                fields_ok = _check_string(text[key], path, _where(index, f"{language}.{key}"), report) and fields_ok
        if fields_ok:
            texts[language] = Text(text.get("line1"), text["line2"], text["explanation"])
        ok = ok and fields_ok
    return Record(index, item["answer"], image, texts) if ok else None
