"""The two fonts the game names, provided by freely licensed faces of the same
character, copied from their npm packages under their own file names with
their licences; fonts.json maps the names the code uses to the bundled files.
"""

import json
import os

from .util import write_if_changed

# name used by the code -> (npm package, file inside it, licence file inside it)
FONTS = {
    "TitilliumWeb-Black.ttf": ("@expo-google-fonts/titillium-web", "900Black/TitilliumWeb_900Black.ttf", "LICENSE_FONT"),
    "FrutigerLTArabic-75Black.ttf": ("@expo-google-fonts/cairo", "900Black/Cairo_900Black.ttf", "LICENSE_FONT"),
}
LICENCE_FOLDER = "licenses"


def locate(node_modules):
    """{name used by the code: path of the TTF file in node_modules}."""
    found = {}
    for name, (package, file_name, _) in FONTS.items():
        path = os.path.join(node_modules, package, file_name)
        if not os.path.isfile(path):
            raise SystemExit(f"font file missing: {path}\n(run scripts/setup-npm.sh to fetch the font packages)")
        found[name] = path
    return found


def install(node_modules, out_dir):
    mapping = {}
    for name, (package, file_name, licence) in FONTS.items():
        base = os.path.basename(file_name)
        with open(os.path.join(node_modules, package, file_name), "rb") as handle:
            write_if_changed(os.path.join(out_dir, base), handle.read())
        family = package.split("/")[-1]
        with open(os.path.join(node_modules, package, licence), "rb") as handle:
            write_if_changed(os.path.join(out_dir, LICENCE_FOLDER, family, licence), handle.read())
        mapping[name] = base
    write_if_changed(os.path.join(out_dir, "fonts.json"), json.dumps(mapping, indent=2, sort_keys=True) + "\n")
    return mapping
