"""Published/Line.png: the texture of the finger trail on the game screen.

The trail maps the texture's width across its stroke, so the alpha falls off
toward the left and right edges and stays constant along the height."""

import numpy as np

from artkit import bleed
from assetlib.sheets import png_bytes
from assetlib.util import write_if_changed

SIZE = 32  # pixels


def build(out_dir):
    x = (np.arange(SIZE) + 0.5) / SIZE * 2 - 1  # -1 .. 1 across the stroke
    alpha = np.clip(1 - np.abs(x) ** 2.2, 0, 1) * 255
    image = np.zeros((SIZE, SIZE, 4), dtype=np.uint8)
    image[..., :3] = 255
    image[..., 3] = np.rint(alpha)[None, :]
    write_if_changed(f"{out_dir}/Published/Line.png", png_bytes(bleed(image)))
