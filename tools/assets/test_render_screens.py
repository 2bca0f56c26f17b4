"""render_screens.py rewrites only its own part of docs/screens/README.md, which
other scripts' sections share; and the committed README names only pictures
that are there, and every picture that is there."""

import os
import re
import tempfile
import unittest

import render_screens

SCREENS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "screens")
BLOCK = render_screens.readme_block()
B, E = render_screens.BEGIN, render_screens.END

# Hand-written sections around the marked part, with a near-miss of the mark
# and characters a careless rewrite would mangle.
BEFORE = "# Pictures\n\nIntro, with a `<!-- Written by` look-alike.\n\n"
AFTER = "\n\n## A play, drawn by the game itself\n\n| | English |\n|---|---|\n| ü, ş, ع | ![x](play-text-en.png) |\n"


class Splice(unittest.TestCase):
    def test_keeps_what_it_does_not_own(self):
        old = f"{BEFORE}{B}\n### An old caption\n\n![old](gone.png)\n{E}{AFTER}"
        new = render_screens.splice(old, BLOCK)
        self.assertEqual(new, BEFORE + BLOCK + AFTER)
        self.assertEqual(render_screens.splice(new, BLOCK), new, "a second run changes nothing")

    def test_refuses_without_one_pair_of_marks(self):
        for name, text in [
            ("no marks", BEFORE + AFTER),
            ("only the first", f"{BEFORE}{B}{AFTER}"),
            ("only the last", f"{BEFORE}{E}{AFTER}"),
            ("in the wrong order", f"{BEFORE}{E}\n{B}{AFTER}"),
            ("two parts", f"{B}{E}\n{B}{E}"),
        ]:
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    render_screens.splice(text, BLOCK)

    def test_readme_left_alone_when_the_marks_are_gone(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "README.md")
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(BEFORE + AFTER)
            with self.assertRaises(ValueError):
                render_screens.write_readme(path, BLOCK)
            with open(path, encoding="utf-8") as handle:
                self.assertEqual(handle.read(), BEFORE + AFTER)

    def test_new_readme_gets_the_title_and_its_part(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "README.md")
            render_screens.write_readme(path, BLOCK)
            render_screens.write_readme(path, BLOCK)
            with open(path, encoding="utf-8") as handle:
                text = handle.read()
            self.assertTrue(text.startswith(render_screens.TITLE + "\n"))
            self.assertEqual(text.count(B), 1)


class CommittedReadme(unittest.TestCase):
    def setUp(self):
        with open(os.path.join(SCREENS, "README.md"), encoding="utf-8") as handle:
            self.text = handle.read()

    def test_names_only_what_is_there(self):
        targets = re.findall(r"\]\(([^)#\s]+)\)", self.text)
        self.assertTrue(targets)
        missing = [t for t in targets if not os.path.exists(os.path.join(SCREENS, t))]
        self.assertEqual(missing, [])

    def test_shows_every_picture_of_the_folder(self):
        shown = set(re.findall(r"!\[[^\]]*\]\(([^)\s]+\.png)\)", self.text))
        pictures = {name for name in os.listdir(SCREENS) if name.endswith(".png")}
        self.assertEqual(sorted(pictures - shown), [])


if __name__ == "__main__":
    unittest.main()
