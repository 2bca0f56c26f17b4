"""Published/Loading.lhplist: sky and clouds behind the logo (which the
loading screen puts at the centre) and the splash picture (put at
y = 1.6 x its height, fading in)."""

from layoutkit import Level

W, H = 375, 667


def build(out_dir):
    level = Level("Published/Loading.lhplist")
    back = level.back
    back.fill("bg-loading.png", (W / 2, H / 2), (W + 4, H + 4))
    for frame, x, y, scale in (("deco-cloud-a.png", 70, 600, 1.0), ("deco-cloud-b.png", 300, 560, 1.2),
                               ("deco-cloud-a.png", 320, 640, 0.7), ("deco-cloud-b.png", 40, 470, 0.9),
                               ("deco-cloud-b.png", 330, 420, 0.7)):
        back.sprite(frame, (x, y), scale=scale, alpha=230)
    back.sprite("loading-hills.png", (W / 2, 60), scale=((W + 4) / W, 1))
    level.write(out_dir)
