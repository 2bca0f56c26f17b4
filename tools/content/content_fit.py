"""Do the statement lines fit the game screen's street?

The game scene writes both lines of a statement into the "Street" box of its
layout (Published/GamePlay1..4), centred and on one line each, with the
game's font at the header box's width / 7 ("LabelNode1"). Nothing wraps or
shrinks them, so a line wider than the street runs off the screen. The sizes
are read from the layout sources themselves (compiled into a scratch folder),
so a change to the street or the header box is measured without a second
copy of the numbers here; the scene's side margin on the street is read from
the scene's source.

Widths are measured with the fonts the game bundles (the asset pipeline's npm
packages), shaped by PIL with raqm: Arabic joined right to left, Turkish with
its own letters.
"""

import importlib.util
import os
import plistlib
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSET_TOOLS = os.path.normpath(os.path.join(HERE, "..", "assets"))
DEFAULT_FONTS = os.path.join(ASSET_TOOLS, "node_modules")

STATEMENT_FONT_DIVISOR = 7  # statement labels: "LabelNode1" width / 7
# The game scene keeps the statement lines this far from each side of the
# street; its own value is read from the scene's source when it is there.
STREET_SIDE_MARGIN = 10.0
GAME_SCENE_SOURCE = os.path.normpath(os.path.join(HERE, "..", "..", "src", "screens", "GameScene.cpp"))
_MARGIN = re.compile(r"\bkStreetMargin\s*=\s*([0-9]+(?:\.[0-9]*)?)f?\s*;")
WORLDS = (1, 2, 3, 4)
# The font name the game gives each language's labels.
FONT_OF = {"ar": "FrutigerLTArabic-75Black.ttf", "en": "TitilliumWeb-Black.ttf", "tr": "TitilliumWeb-Black.ttf"}
DIRECTION = {"ar": "rtl", "en": "ltr", "tr": "ltr"}
# Measured at a large whole size and scaled: the label's size may be fractional.
_MEASURE_SIZE = 240

_PAIR = re.compile(r"\{\s*([-0-9.eE]+)\s*,\s*([-0-9.eE]+)\s*\}")


class FitUnavailable(Exception):
    """The widths cannot be measured here (no layouts, fonts or raqm)."""


class Street:
    """One world's street: the width a statement line may take (the street
    less its side margins) and the statement font size, in points."""

    def __init__(self, world, width, font_size):
        self.world, self.width, self.font_size = world, width, font_size


def side_margin(source=GAME_SCENE_SOURCE):
    """The game scene's margin on each side of the street, in points."""
    try:
        with open(source, encoding="utf-8") as handle:
            match = _MARGIN.search(handle.read())
    except OSError:
        match = None
    return float(match.group(1)) if match else STREET_SIDE_MARGIN


def _pair(text):
    match = _PAIR.fullmatch(text.strip())
    if not match:
        raise FitUnavailable(f"cannot read the size {text!r}")
    return float(match.group(1)), float(match.group(2))


def _find(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = _find(child, name)
        if found is not None:
            return found
    return None


def _width(node):
    width, _ = _pair(node["size"])
    scale_x, _ = _pair(node.get("scale", "{1, 1}"))
    return width * abs(scale_x)


class _AnyFrame(dict):
    # The layouts ask the sheets for sprite sizes; only the sizes of the plain
    # boxes matter here, so any frame answers with a placeholder.
    def __contains__(self, frame):
        return True

    def __missing__(self, frame):
        return {"sheet": 0, "size": (1.0, 1.0)}


def read_streets(layouts_dir, margin=None):
    """[Street] of worlds 1..4, compiled from layouts_dir/gameplay.py, each
    less `margin` (default: the game scene's) on both sides."""
    margin = side_margin() if margin is None else margin
    source = os.path.join(layouts_dir, "gameplay.py")
    if not os.path.isfile(source):
        raise FitUnavailable(f"no game screen layout at {source}")
    if ASSET_TOOLS not in sys.path:
        sys.path.insert(0, ASSET_TOOLS)
    try:
        from assetlib import layout  # noqa: E402  (the asset pipeline's layout kit)
    except ImportError as exc:
        raise FitUnavailable(f"the layout kit cannot be loaded: {exc}") from exc
    saved_frames, saved_kit = layout.FRAMES, sys.modules.get("layoutkit")
    layout.FRAMES = _AnyFrame()
    sys.modules["layoutkit"] = layout
    try:
        spec = importlib.util.spec_from_file_location("content_fit_gameplay", source)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        with tempfile.TemporaryDirectory() as scratch:
            module.build(scratch)
            streets = []
            for world in WORLDS:
                path = os.path.join(scratch, "Published", f"GamePlay{world}.lhplist")
                with open(path, "rb") as handle:
                    level = plistlib.load(handle)
                street, header = _find(level, "Street"), _find(level, "LabelNode1")
                if street is None or header is None:
                    raise FitUnavailable(f"GamePlay{world} has no \"Street\" or \"LabelNode1\"")
                streets.append(Street(world, _width(street) - 2 * margin, _width(header) / STATEMENT_FONT_DIVISOR))
            return streets
    finally:
        layout.FRAMES = saved_frames
        if saved_kit is None:
            sys.modules.pop("layoutkit", None)
        else:
            sys.modules["layoutkit"] = saved_kit


def font_files(fonts_dir):
    """{language: TTF path} from the asset pipeline's font packages."""
    if ASSET_TOOLS not in sys.path:
        sys.path.insert(0, ASSET_TOOLS)
    try:
        from assetlib import fonts  # noqa: E402
    except ImportError as exc:
        raise FitUnavailable(f"the font list cannot be loaded: {exc}") from exc
    files = {}
    for language, name in FONT_OF.items():
        package, file_name, _ = fonts.FONTS[name]
        path = os.path.join(fonts_dir, package, file_name)
        if not os.path.isfile(path):
            raise FitUnavailable(f"font file missing: {path} (scripts/setup-npm.sh fetches it)")
        files[language] = path
    return files


class LineMeter:
    """Widths of one-line texts in each language's font, in points at `size`."""

    def __init__(self, files):
        try:
            from PIL import ImageFont, features
        except ImportError as exc:
            raise FitUnavailable("PIL is not installed (Debian's python3-pil)") from exc
        if not features.check("raqm"):
            raise FitUnavailable("PIL has no raqm layout (libraqm0): Arabic cannot be shaped")
        self._fonts = {language: ImageFont.truetype(path, _MEASURE_SIZE, layout_engine=ImageFont.Layout.RAQM)
                       for language, path in files.items()}

    def width(self, language, text, size):
        font = self._fonts[language]
        return font.getlength(text, direction=DIRECTION[language], language=language) * size / _MEASURE_SIZE


class LineFit:
    """The narrowest street of the four worlds and a meter for its font size."""

    def __init__(self, streets, meter):
        self.streets, self.meter = streets, meter

    def overflow(self, language, text):
        """(width, street) for the first world whose street the line overruns, or None."""
        for street in sorted(self.streets, key=lambda s: (s.width / s.font_size, s.world)):
            width = self.meter.width(language, text, street.font_size)
            if width > street.width:
                return width, street
        return None


def load(layouts_dir, fonts_dir=DEFAULT_FONTS):
    """A LineFit for the shipped layouts and fonts; FitUnavailable says why not."""
    return LineFit(read_streets(layouts_dir), LineMeter(font_files(fonts_dir)))
