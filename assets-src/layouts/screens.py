"""Published/Result.lhplist, ChaShop.lhplist, Settings.lhplist and
Report.lhplist. Every node these screens look up lives in the game world
layer; backgrounds and the cards behind the game's labels are in the back UI
layer."""

from layoutkit import Level

W, H = 375, 667


def background(level, frame):
    level.back.fill(frame, (W / 2, H / 2), (W + 4, H + 4), z=-10)


def result(out_dir):
    level = Level("Published/Result.lhplist")
    background(level, "bg-result.png")
    back, world = level.back, level.world
    back.sprite("deco-confetti.png", (70, 620), z=-9)
    back.sprite("deco-confetti.png", (305, 625), scale=(-1, 1), z=-9)
    # the character dances at (W / 1.3, H / 2): the cards keep clear of it
    back.sprite("res-ground.png", (W / 1.3, H / 2 + 2), z=-5)
    back.sprite("res-info-card.png", (112, 446), z=-4)
    # the card holds four lines of the longest explanation (Arabic, about 175 points)
    back.sprite("res-expl-card.png", (W / 2, 262), z=-4)
    for x, y, scale in ((112, 590, 0.8), (W / 2, 604, 1.0), (263, 590, 0.8)):
        back.sprite("res-star-slot.png", (x, y), scale=scale, z=-3)
    world.sprite("res-star.png", (112, 590), name="Star1", scale=0.8)
    world.sprite("res-star.png", (W / 2, 604), name="Star2")
    world.sprite("res-star.png", (263, 590), name="Star3", scale=0.8)
    # level box: number centred on its left edge, captions by its right edge;
    # tall enough that the lower caption ("best") stays under the number
    world.node("highScore", (95, 502), (70, 160))
    # score box: count centred on its left edge, caption on its right edge
    world.node("Score1", (120, 400), (105, 40))
    # explanation: centred on the box's bottom edge (the card's centre), in an
    # area the box's size
    world.node("expl", (W / 2, 262 + 75), (300, 150))
    world.sprite("res-report.png", (W / 2, 148), name="ReportQ")
    world.sprite("ui-hearts.png", (70, 640), name="HeartsB")
    world.sprite("res-map.png", (66, 62), name="back2")
    world.sprite("res-restart.png", (W / 2, 62), name="restart")
    world.sprite("res-next.png", (306, 64), name="Next")
    level.write(out_dir)


def character_shop(out_dir):
    level = Level("Published/ChaShop.lhplist")
    background(level, "bg-chashop.png")
    back, world = level.back, level.world
    # the page view shows each character at the screen's centre (y = H / 2.4)
    back.sprite("cs-rays.png", (W / 2, 360), z=-8)
    back.sprite("cs-stage.png", (W / 2, H / 2.4 - 6), z=-6)
    back.sprite("cs-counter.png", (W / 2, H / 1.15 + 2), z=-5)
    back.sprite("cs-card.png", (W / 2, 146), z=-5)
    world.sprite("ui-home.png", (34, 632), name="settings")
    dots = world.node("UntitledNode", (W / 2, 210), (W, 44))
    for i in range(27):
        row, column = divmod(i, 14)
        count = 14 if row == 0 else 13
        x = (column - (count - 1) / 2) * 22
        dots.sprite("skin menu -14.png", (x, 11 - row * 22), name=f"Dot-{i + 1}")
    # the status text is centred at (width / 2, -height) of this box
    world.node("UntitledNode1", (W / 2, 180), (W / 1.4, 30))
    world.sprite("setting-36.png", (W / 2, 60), name="Select")
    level.write(out_dir)


def settings(out_dir):
    level = Level("Published/Settings.lhplist")
    background(level, "bg-settings.png")
    back, world = level.back, level.world
    back.sprite("deco-cloud-a.png", (300, 590), alpha=200, z=-8)
    back.sprite("deco-cloud-b.png", (90, 548), alpha=200, z=-8)
    back.sprite("set-title-gear.png", (W / 2, 560), z=-6)
    world.sprite("ui-home.png", (34, 632), name="settings")
    # the rows share the height below the title: the screen removes
    # "LoginFacebook", "GC" and "VideoStory", which wait behind the link row
    world.sprite("set-audio.png", (W / 2, 440), name="Audio")
    world.sprite("set-music.png", (W / 2, 335), name="Music")
    world.sprite("set-lang.png", (W / 2, 235), name="Lang")
    world.sprite("set-social-a.png", (110, 125), name="faceT")
    world.sprite("set-social-b.png", (W / 2, 125), name="twitter")
    world.sprite("set-web.png", (265, 125), name="web")
    world.sprite("ui-login.png", (110, 125), name="LoginFacebook", z=-1)
    world.sprite("ui-gamecenter.png", (W / 2, 125), name="GC", z=-1)
    world.sprite("ui-video.png", (265, 125), name="VideoStory", z=-1)
    level.write(out_dir)


def report(out_dir):
    level = Level("Published/Report.lhplist")
    background(level, "bg-report.png")
    back, world = level.back, level.world
    # a frame for the screenshot the screen shows at its centre, fitted to
    # (W / 1.3 - 8) x (H / 1.3 - 8)
    back.fill("px-ink.png", (W / 2, H / 2 - 3), (W / 1.3 + 6, H / 1.3 + 6), alpha=60, z=-6)
    back.fill("px-card.png", (W / 2, H / 2), (W / 1.3 + 2, H / 1.3 + 2), z=-5)
    world.sprite("ui-back.png", (34, 632), name="back2")
    world.sprite("rep-send.png", (W / 2, 40), name="Next")
    level.write(out_dir)


def build(out_dir):
    result(out_dir)
    character_shop(out_dir)
    settings(out_dir)
    report(out_dir)
