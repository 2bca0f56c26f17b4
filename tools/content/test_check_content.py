"""Tests of the content checker and compiler on small fixtures in a temp dir.

A valid content tree is written first; each case breaks one thing and expects
the checker to name it. The compiler's output is read back with plistlib.
"""

import json
import os
import plistlib
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

import build_content  # noqa: E402
import check_content  # noqa: E402
import content_fit  # noqa: E402

LAYOUTS = os.path.normpath(os.path.join(HERE, "..", "..", "assets-src", "layouts"))
try:  # the line widths need PIL with raqm (Debian's python3-pil), as the build's checks have
    content_fit.load(LAYOUTS)
    NO_MEASURE = None
except content_fit.FitUnavailable as exc:
    NO_MEASURE = str(exc)

LANGS = ("en", "tr", "ar")
PICTURE_CATEGORY = 6


def text_record(n, answer):
    return {
        "answer": answer,
        "en": {"line1": f"Statement {n}", "line2": "is right", "explanation": f"Fact {n}."},
        "tr": {"line1": f"İfade {n}", "line2": "doğrudur", "explanation": f"Bilgi {n}."},
        "ar": {"line1": f"العبارة {n}", "line2": "صحيحة", "explanation": f"معلومة {n}."},
    }


def picture_record(image, country, answer):
    texts = {lang: {"line2": country, "explanation": f"{country} flag."} for lang in LANGS}
    texts["ar"]["explanation"] = "علم."
    return {"answer": answer, "image": image, **texts}


def category(number):
    if number in (3, 5):
        blank = {"line1": "", "line2": "", "explanation": "Tip."}
        records = [{"answer": False, "en": dict(blank), "tr": dict(blank, explanation="İpucu."),
                    "ar": dict(blank, explanation="نصيحة.")} for _ in range(6)]
    else:
        records = [text_record(n, n % 2 == 0) for n in range(24)]
    data = {
        "category": number,
        "theme": check_content.THEMES[number],
        "title": {"en": "Title", "tr": "Başlık", "ar": "عنوان"},
        "records": records,
    }
    if number == PICTURE_CATEGORY:
        records[0] = picture_record("flag-japan", "Japan", True)
        records[1] = picture_record("flag-japan", "China", False)
        data["pictures"] = {"flag-japan": {"kind": "flag", "layout": "disc", "colors": ["#FFFFFF", "#BC002D"]}}
    return data


def valid_tree():
    """The sources as Python objects: {relative path: JSON value}."""
    tree = {
        "levels.json": [{"level": n, "score": 5, "timerMultiplier": 2.5, "categories": [1, 2, 4, 6]}
                        for n in range(1, 86)],
        "strings.json": {key: {"en": "Text", "tr": "Metin", "ar": "نص"} for key in check_content.GAME_TEXT_KEYS},
    }
    for number in range(1, 32):
        tree[f"categories/{number:02d}.json"] = category(number)
    return tree


def write_tree(root, tree):
    for relative, value in tree.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as handle:
            if isinstance(value, str):
                handle.write(value)  # raw text, for broken-JSON cases
            else:
                json.dump(value, handle, ensure_ascii=False, indent=2)


class TempTree(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory()
        self.root = self._dir.name
        self.src = os.path.join(self.root, "src")
        self.addCleanup(self._dir.cleanup)


def cat(tree, number):
    return tree[f"categories/{number:02d}.json"]


def rec(tree, number, index):
    return cat(tree, number)["records"][index]


def set_level(tree, number, **fields):
    tree["levels.json"][number - 1].update(fields)


def drop(tree, relative):
    del tree[relative]


# (name, mutation of the valid tree, strict, expected text in one error line)
BROKEN = [
    ("invalid JSON", lambda t: t.update({"categories/27.json": '{"category": 27,'}), False,
     "27.json: line 1 column"),
    ("duplicate JSON key", lambda t: t.update({"strings.json": '{"Ok": {"en": "a", "tr": "b", "ar": "ج"}, '
                                                               '"Ok": {"en": "a", "tr": "b", "ar": "ج"}}'}),
     False, 'duplicate key "Ok"'),
    ("file numbered wrong", lambda t: cat(t, 27).update(category=26), False, 'key "category": must be 27'),
    ("answer not a bool", lambda t: rec(t, 27, 3).update(answer="yes"), False, 'record 3, key "answer"'),
    ("misspelt record key", lambda t: rec(t, 27, 2)["en"].update(explaination="x"), False,
     'record 2, key "en": unknown key "explaination"'),
    ("language missing", lambda t: rec(t, 28, 4).pop("tr"), False, 'record 4: missing key "tr"'),
    ("line not a string", lambda t: rec(t, 28, 1)["ar"].update(line2=206), False,
     'record 1, key "ar.line2": must be a string'),
    ("line break in a line", lambda t: rec(t, 28, 1)["en"].update(line1="two\nlines"), False, "line break"),
    ("picture record with line1", lambda t: rec(t, 6, 0)["en"].update(line1="x"), False,
     'record 0, key "en.line1": a picture record has no line1'),
    ("image not described", lambda t: rec(t, 6, 1).update(image="flag-peru"), False,
     '"flag-peru" is not described'),
    ("image named with .png", lambda t: rec(t, 6, 1).update(image="flag-japan.png"), False, 'without ".png"'),
    ("unknown picture kind", lambda t: cat(t, 6)["pictures"]["flag-japan"].update(kind="photo"), False,
     "unknown kind 'photo'"),
    ("picture name without kind prefix", lambda t: cat(t, 6).update(
        pictures={"japan": cat(t, 6)["pictures"]["flag-japan"], "flag-japan": cat(t, 6)["pictures"]["flag-japan"]}),
     False, 'key "pictures.japan": a flag picture is named "flag-..."'),
    ("flag with a colour too many", lambda t: cat(t, 6)["pictures"]["flag-japan"].update(
        colors=["#FFFFFF", "#BC002D", "#000000"]), False, "disc takes 2 colours, found 3"),
    ("flag colour not hex", lambda t: cat(t, 6)["pictures"]["flag-japan"].update(colors=["white", "#BC002D"]),
     False, '"#RRGGBB"'),
    ("flag field of another layout", lambda t: cat(t, 6)["pictures"]["flag-japan"].update(weights=[1, 2]),
     False, "only stripes take weights"),
    ("flag ratio out of range", lambda t: cat(t, 6)["pictures"]["flag-japan"].update(ratio=0), False,
     'key "pictures.flag-japan.ratio": width / height'),
    ("flag ratio not a number", lambda t: cat(t, 6)["pictures"]["flag-japan"].update(ratio="1:1"), False,
     'key "pictures.flag-japan.ratio"'),
    ("clock minute off the 5-grid", lambda t: cat(t, 6)["pictures"].update(
        {"clock-0307": {"kind": "clock", "hour": 3, "minute": 7}}), False, "multiple of 5"),
    ("clock hour zero", lambda t: cat(t, 6)["pictures"].update(
        {"clock-0000": {"kind": "clock", "hour": 0, "minute": 0}}), False, "must be 1..12, found 0"),
    ("count beyond twelve", lambda t: cat(t, 6)["pictures"].update(
        {"count-duck-13": {"kind": "count", "object": "duck", "n": 13}}), False, "1..12"),
    ("unknown shape", lambda t: cat(t, 6)["pictures"].update(
        {"shape-blob": {"kind": "shape", "shape": "blob", "color": "#FF0000"}}), False, "unknown shape 'blob'"),
    ("too few records", lambda t: cat(t, 29)["records"].pop(), False, "23 records; at least 24"),
    ("too many true statements", lambda t: [r.update(answer=True) for r in cat(t, 30)["records"][:8]], False,
     "67% of the statements are true"),
    ("too few true statements", lambda t: [r.update(answer=False) for r in cat(t, 30)["records"][:8]], False,
     "33% of the statements are true"),
    ("repeat differing in case and spaces", lambda t: rec(t, 31, 5)["tr"].update(
        line1="  İFADE   4 ", line2="DOĞRUDUR"), False, 'record 5, key "tr": repeats the statement of record 4'),
    ("repeated picture claim", lambda t: rec(t, 6, 1).update(answer=True, **{lang: dict(
        rec(t, 6, 0)[lang]) for lang in LANGS}), False, "repeats the statement of record 0"),
    ("empty explanation", lambda t: rec(t, 27, 7)["ar"].update(explanation=" "), False,
     'record 7, key "ar.explanation": empty explanation'),
    ("empty statement", lambda t: rec(t, 27, 8)["tr"].update(line1=""), False, 'record 8, key "tr.line1"'),
    ("picture claim empty", lambda t: rec(t, 6, 0)["en"].update(line2=""), False, "needs its claim"),
    ("untranslated Arabic explanation", lambda t: rec(t, 28, 9)["ar"].update(explanation="Fact 9."), False,
     'record 9, key "ar.explanation": Arabic text has no Arabic letters'),
    ("generated category too small", lambda t: cat(t, 3)["records"].pop(), False, "5 records with explanations"),
    ("generated category without heading", lambda t: cat(t, 5)["title"].update(tr=""), False,
     'key "title.tr": empty heading'),
    ("missing category (strict)", lambda t: drop(t, "categories/30.json"), True, "30.json: category source missing"),
    ("category 1 missing (strict)", lambda t: drop(t, "categories/01.json"), True, "every fifth level"),
    ("level table short", lambda t: t["levels.json"].pop(), False, "84 levels; the map has exactly 85"),
    ("levels out of order", lambda t: set_level(t, 9, level=10), False, "record 8, key \"level\": must be 9"),
    ("clock multiplier zero", lambda t: set_level(t, 3, timerMultiplier=0), False, 'level 3), key "timerMultiplier"'),
    ("clock multiplier a string", lambda t: set_level(t, 3, timerMultiplier="2.5"), False, "must be a number"),
    ("score zero", lambda t: set_level(t, 4, score=0), False, 'level 4), key "score": must be at least 1'),
    ("score a real", lambda t: set_level(t, 4, score=5.5), False, "must be an integer"),
    ("one category on a drawn level", lambda t: set_level(t, 7, categories=[4]), False,
     'level 7), key "categories": 1 categories'),
    ("category number out of range", lambda t: set_level(t, 2, categories=[1, 32]), False,
     "32 is not a category number"),
    ("category listed twice", lambda t: set_level(t, 2, categories=[1, 4, 4]), False, "lists a category twice"),
    ("text key the game uses missing", lambda t: t["strings.json"].pop("ExitMesssage"), False,
     'text "ExitMesssage": missing'),
    ("text empty in one language", lambda t: t["strings.json"]["Cha7"].update(tr=""), False,
     'text "Cha7", key "tr": empty'),
    ("text without a language", lambda t: t["strings.json"]["Play"].pop("ar"), False,
     'text "Play": missing key "ar"'),
    ("extra text empty in one language", lambda t: t["strings.json"].update(
        Extra={"en": "Hi", "tr": "", "ar": "مرحبا"}), False, 'text "Extra", key "tr": empty while'),
    ("placeholders differ", lambda t: t["strings.json"].update(
        Gems={"en": "%i gems", "tr": "elmas", "ar": "%i جواهر"}), False, "different placeholders"),
    ("untranslated Arabic text", lambda t: t["strings.json"]["Ok"].update(ar="OK"), False,
     'text "Ok", key "ar": Arabic text has no Arabic letters'),
]

# Sources the checker must accept without an error. The valid tree itself has
# generated categories with empty lines and one flag used with two claims.
ACCEPTED = [
    ("valid tree", lambda t: None, True),
    ("missing category without --strict", lambda t: drop(t, "categories/30.json"), False),
    ("forced levels enable nothing", lambda t: [set_level(t, n, categories=[]) for n in (5, 10, 11, 85)], False),
    ("stripes with weights", lambda t: cat(t, 6)["pictures"].update(
        {"flag-spainlike": {"kind": "flag", "layout": "h-stripes", "colors": ["#AA151B", "#F1BF00", "#AA151B"],
                            "weights": [1, 2, 1]}}), True),
    ("square flag", lambda t: cat(t, 6)["pictures"]["flag-japan"].update(ratio=1), True),
]


class CheckerCatchesFaults(TempTree):
    def run_case(self, mutate, strict):
        tree = valid_tree()
        mutate(tree)
        src = tempfile.mkdtemp(dir=self.root)
        write_tree(src, tree)
        return check_content.check(src, strict)

    def test_broken_sources_are_reported(self):
        for name, mutate, strict, expected in BROKEN:
            with self.subTest(name):
                report = self.run_case(mutate, strict)
                self.assertTrue(any(expected in line for line in report.errors),
                                f"no error containing {expected!r}; errors: {report.errors}")

    def test_accepted_sources_have_no_error(self):
        for name, mutate, strict in ACCEPTED:
            with self.subTest(name):
                self.assertEqual(self.run_case(mutate, strict).errors, [])

    def test_missing_file_is_a_warning_without_strict(self):
        report = self.run_case(lambda t: drop(t, "categories/12.json"), False)
        self.assertEqual(report.errors, [])
        self.assertTrue(any("12.json: category source missing" in w for w in report.warnings))

    @unittest.skipIf(NO_MEASURE, NO_MEASURE)
    def test_exit_status(self):
        write_tree(self.src, valid_tree())
        script = os.path.join(HERE, "check_content.py")
        ok = subprocess.run([sys.executable, "-B", script, "--src", self.src, "--strict", "--layouts", LAYOUTS],
                            capture_output=True, text=True)
        self.assertEqual(ok.returncode, 0, ok.stdout)
        os.remove(os.path.join(self.src, "categories", "30.json"))
        failed = subprocess.run([sys.executable, "-B", script, "--src", self.src, "--strict", "--layouts", LAYOUTS],
                                capture_output=True, text=True)
        self.assertEqual(failed.returncode, 1)
        self.assertIn("error: categories/30.json", failed.stdout)

    def test_unmeasured_widths_fail_only_when_strict(self):
        write_tree(self.src, valid_tree())
        script = os.path.join(HERE, "check_content.py")
        for strict, status, prefix in ((True, 1, "error"), (False, 0, "warning")):
            with self.subTest(strict=strict):
                run = subprocess.run([sys.executable, "-B", script, "--src", self.src, "--layouts", LAYOUTS,
                                      "--fonts", os.path.join(self.root, "no-fonts")] + (["--strict"] * strict),
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stdout)
                self.assertIn(f"{prefix}: .: statement widths not measured: font file missing", run.stdout)


def set_english(tree, number, index, line1, line2, explanation):
    rec(tree, number, index)["en"].update(line1=line1, line2=line2, explanation=explanation)


# Pairs found in the shipped content before it was cleaned up, and pairs that
# share a subject but state two facts: (name, first, second, reported).
FACT_PAIRS = [
    ("bats", (2, "Bats are", "birds", "Bats are mammals, the only mammals that can truly fly."),
     (27, "Bats are", "a kind of bird", "Bats are mammals: they have fur and feed their babies milk."), True),
    ("silk", (25, "Silk is made by", "silkworms", "Silkworms spin cocoons of silk thread, which is used to make cloth."),
     (31, "Silk is made", "by bees", "Silk comes from the cocoons of silkworms."), True),
    ("copper", (13, "Copper conducts", "electricity well",
                "Copper is a good conductor, which is why it is used in wires."),
     (31, "Copper is used", "in electric wires", "Copper carries electricity very well, so most wires use it."), True),
    ("hot air", (13, "Hot air rises", "above cold air", "Hot air is less dense than cold air, so it rises."),
     (29, "A hot air balloon rises", "because hot air is light",
      "Hot air is lighter than the cooler air around it, so the balloon rises."), True),
    ("capital and continent", (4, "The capital of Kenya", "is Nairobi",
                               "Nairobi is the capital and largest city of Kenya."),
     (19, "Kenya is", "in Europe", "Kenya is in East Africa."), False),
    ("same claim, other subject", (2, "Lions live mostly", "in South America",
                                   "Wild lions live mostly in Africa, and a few in India."),
     (19, "Brazil is in", "South America", "Brazil is the largest country in South America."), False),
]


class SharedFacts(TempTree):
    def check(self, tree):
        write_tree(self.src, tree)
        return check_content.check(self.src, True)

    def test_same_fact_in_two_categories(self):
        for name, first, second, reported in FACT_PAIRS:
            with self.subTest(name):
                tree = valid_tree()
                set_english(tree, first[0], 4, *first[1:])
                set_english(tree, second[0], 5, *second[1:])
                errors = [e for e in self.check(tree).errors if "same fact" in e]
                expected = [f"categories/{second[0]:02d}.json: record 5, key \"en\": states the same fact as "
                            f"{first[0]:02d}.json record 4"]
                self.assertEqual([e.split(" (likeness")[0] for e in errors], expected if reported else [], errors)

    def test_reviewed_pairs_and_their_list(self):
        tree = valid_tree()
        name, first, second, _ = FACT_PAIRS[0]
        set_english(tree, first[0], 4, *first[1:])
        set_english(tree, second[0], 5, *second[1:])
        listed = {"records": ["27.5", "2.4"], "why": "reviewed"}
        cases = [  # (distinct_facts.json, error expected, warning expected)
            ([listed], None, None),
            ([listed, {"records": ["6.1", "8.2"], "why": "once alike"}], None, "6.1 and 8.2 are no longer alike"),
            ([{"records": ["27.5"], "why": "half a pair"}], "must be {", None),
            ({"27.5": "2.4"}, "root must be a list", None),
        ]
        for listing, error, warning in cases:
            with self.subTest(listing=listing):
                tree["distinct_facts.json"] = listing
                report = self.check(tree)
                if error is None:
                    self.assertEqual(report.errors, [])
                else:
                    self.assertTrue(any(error in e for e in report.errors), report.errors)
                if warning is not None:
                    self.assertTrue(any(warning in w for w in report.warnings), report.warnings)


@unittest.skipIf(NO_MEASURE, NO_MEASURE)
class LineWidths(TempTree):
    @classmethod
    def setUpClass(cls):
        cls.fit = content_fit.load(LAYOUTS)

    def test_street_and_font_come_from_the_game_layouts(self):
        margin = content_fit.side_margin()
        self.assertEqual(margin, 10.0)  # the game scene's, read from its source
        for street in self.fit.streets:
            self.assertEqual((street.width, street.font_size), (375.0 - 2 * margin, 24.0), street.world)
        # a narrower street in one world's layout is the one measured against
        layouts = os.path.join(self.root, "layouts")
        os.makedirs(layouts)
        with open(os.path.join(LAYOUTS, "gameplay.py"), encoding="utf-8") as handle:
            source = handle.read()
        self.assertIn("STREET = (375, 210)", source)
        narrowed = source.replace('box = level.world.node("Street", STREET_CENTRE, STREET)',
                                  'box = level.world.node("Street", STREET_CENTRE, (300, 210) if world == 3 else STREET)')
        self.assertNotEqual(narrowed, source)
        with open(os.path.join(layouts, "gameplay.py"), "w", encoding="utf-8") as handle:
            handle.write(narrowed)
        streets = {s.world: s.width for s in content_fit.read_streets(layouts, margin=0)}
        self.assertEqual(streets, {1: 375.0, 2: 375.0, 3: 300.0, 4: 375.0})
        fit = content_fit.LineFit(content_fit.read_streets(layouts, margin=0), self.fit.meter)
        line = "The Little Mermaid was written"
        self.assertIsNone(self.fit.overflow("en", line))
        width, street = fit.overflow("en", line)
        self.assertEqual(street.world, 3)
        self.assertTrue(300 < width <= 355, width)

    def test_lines_wider_than_the_street(self):
        # (language, record, key, text, too wide): widths in the game's fonts at 24 pt
        cases = [
            ("en", 4, "line1", "The Little Mermaid was written", False),
            ("en", 4, "line2", "WWWWWWWWWWWWWWWWWWW", True),
            ("tr", 5, "line1", "Madagaskar, Hint Okyanusu'nda", False),
            ("tr", 5, "line2", "Madagaskar, Hint Okyanusu'nda bulunan bir adadır", True),
            ("ar", 6, "line1", "عبر كولومبوس الأطلسي", False),
            ("ar", 7, "line1", "عاصمة المملكة العربية السعودية", True),  # 374 points: inside 375, not 355
            ("ar", 6, "line2", "عاصمة المملكة العربية السعودية هي الرياض", True),
        ]
        tree = valid_tree()
        for language, index, key, text, _ in cases:
            rec(tree, 28, index)[language][key] = text
        tree["strings.json"]["larger"]["tr"] = "sayısı, aşağıdaki sayıdan büyüktür"
        write_tree(self.src, tree)
        errors = check_content.check(self.src, True, self.fit).errors
        for language, index, key, text, too_wide in cases:
            with self.subTest(language=language, text=text):
                found = [e for e in errors if f'28.json: record {index}, key "{language}.{key}"' in e]
                self.assertEqual(len(found), 1 if too_wide else 0, errors)
                if too_wide:
                    self.assertIn("at 24 pt; the street of world 1 leaves 355 points", found[0])
        self.assertTrue(any('text "larger", key "tr" (as a comparison line)' in e for e in errors), errors)
        # a picture statement's line2 is measured, its absent line1 is not
        self.assertFalse(any("06.json" in e for e in errors), errors)


class CompilerOutput(TempTree):
    def compile(self, *extra):
        return subprocess.run([sys.executable, "-B", os.path.join(HERE, "build_content.py"),
                               "--src", self.src, "--out", os.path.join(self.root, "out"), *extra],
                              capture_output=True, text=True)

    def load(self, name):
        with open(os.path.join(self.root, "out", "Data", name), "rb") as handle:
            return plistlib.load(handle)

    def test_structure_of_every_output(self):
        tree = valid_tree()
        set_level(tree, 1, timerMultiplier=3, categories=[1, 2, 31])
        write_tree(self.src, tree)
        result = self.compile("--strict")
        self.assertEqual(result.returncode, 0, result.stderr)

        level_keys = ["Timer Multiplier", "Score"] + [f"C{n}" for n in range(1, 32)]
        tables = [self.load(name) for name in ("LevelsAR.plist", "LevelsEN.plist", "LevelsTR.plist")]
        self.assertEqual(tables[0], tables[1])
        self.assertEqual(tables[0], tables[2])
        self.assertEqual(len(tables[0]), 85)
        first = tables[0][0]
        self.assertEqual(list(first), level_keys)
        self.assertIsInstance(first["Timer Multiplier"], float)  # written as <real> even from 3
        self.assertEqual(first["Timer Multiplier"], 3.0)
        self.assertEqual(type(first["Score"]), int)
        self.assertEqual([n for n in range(1, 32) if first[f"C{n}"]], [1, 2, 31])
        self.assertTrue(all(type(first[f"C{n}"]) is bool for n in range(1, 32)))

        for name, ok in (("stringsAr.plist", "نص"), ("stringsEng.plist", "Text"), ("stringsTr.plist", "Metin")):
            strings = self.load(name)
            self.assertIsInstance(strings, list)
            self.assertEqual(strings[0]["Ok"], ok)
            self.assertEqual(set(strings[0]), set(check_content.GAME_TEXT_KEYS))

        record_keys = ["Q Title", "Answer Line 1", "Answer Line 2", "Correct Answer", "Image", "Explanation"]
        for prefix, title, line1 in (("A", "عنوان", "العبارة 2"), ("E", "Title", "Statement 2"),
                                     ("T", "Başlık", "İfade 2")):
            for number in range(1, 32):
                records = self.load(f"{prefix}-D{number}.plist")
                self.assertTrue(all(list(r) == record_keys for r in records))
                self.assertTrue(all(r["Q Title"] == title for r in records))
            flags = self.load(f"{prefix}-D6.plist")
            self.assertEqual((flags[0]["Answer Line 1"], flags[0]["Image"], flags[0]["Correct Answer"]),
                             ("{}", "flag-japan", True))
            self.assertEqual((flags[1]["Answer Line 2"], flags[1]["Correct Answer"]), ("China", False))
            self.assertEqual((flags[2]["Answer Line 1"], flags[2]["Image"]), (line1, ""))

    def test_rerun_keeps_bytes_and_timestamps(self):
        write_tree(self.src, valid_tree())
        self.assertEqual(self.compile().returncode, 0)
        data = os.path.join(self.root, "out", "Data")

        def snapshot():
            files = {}
            for name in os.listdir(data):
                with open(os.path.join(data, name), "rb") as handle:
                    files[name] = (os.stat(os.path.join(data, name)).st_mtime_ns, handle.read())
            return files

        before = snapshot()
        again = self.compile()
        self.assertIn("0 updated", again.stdout)
        after = snapshot()
        self.assertEqual(before, after)
        self.assertEqual(len(after), 3 + 3 + 93)

    def test_missing_category_is_left_out_unless_strict(self):
        tree = valid_tree()
        drop(tree, "categories/29.json")
        write_tree(self.src, tree)
        result = self.compile()
        self.assertEqual(result.returncode, 0)
        self.assertIn("categories/29.json", result.stderr)
        data = os.path.join(self.root, "out", "Data")
        self.assertFalse(any(os.path.exists(os.path.join(data, f"{p}-D29.plist")) for p in "AET"))
        self.assertTrue(os.path.exists(os.path.join(data, "E-D28.plist")))
        strict = self.compile("--strict")
        self.assertEqual(strict.returncode, 1)
        self.assertIn("29.json: category source missing", strict.stderr)

    def test_malformed_source_stops_with_location(self):
        tree = valid_tree()
        rec(tree, 27, 5)["tr"]["explanation"] = None
        write_tree(self.src, tree)
        result = self.compile()
        self.assertEqual(result.returncode, 1)
        self.assertIn('categories/27.json: record 5, key "tr.explanation": must be a string', result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.root, "out", "Data")))

    def test_output_does_not_depend_on_source_file_formatting(self):
        tree = valid_tree()
        write_tree(self.src, tree)
        first, _ = build_content.compile_sources(self.src)
        with open(os.path.join(self.src, "strings.json"), "w", encoding="utf-8") as handle:
            json.dump(tree["strings.json"], handle)  # one line, escaped
        second, _ = build_content.compile_sources(self.src)
        self.assertEqual(first, second)


if __name__ == "__main__":
    unittest.main()
