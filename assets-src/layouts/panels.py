"""The overlay panels: Message, MessageT1 and MessageT2 (tutorial),
DeathTimer (continue offer) and ShopA (gem shop), stored beside the level
files as NAME.lhasset.plist.

Buttons are direct children of their banner: the panels test touches in the
banner's space against each button's box in the banner."""

from layoutkit import AssetFile, Node

CONTINUE_SCALE = 0.6  # the continue banner is scaled to this by the panel itself


def message(out_dir):
    asset = AssetFile("Published/Message.lhasset.plist")
    banner = asset.top().sprite("panel-message.png", (0, 0), name="bannerMessage")
    banner.sprite("btn-close.png", (140, 125), name="mExit", z=2)
    banner.sprite("btn-ok.png", (0, -104), name="mOk", z=2)
    asset.write(out_dir)


def tutorial(out_dir, number):
    asset = AssetFile(f"Published/MessageT{number}.lhasset.plist")
    banner = asset.top().sprite("panel-tutorial.png", (0, 0), name="bannerMessageADs1")
    banner.sprite("btn-ok.png", (0, -76), name="mOkADs1", z=2)
    asset.write(out_dir)


def continue_offer(out_dir):
    # BannerMes is a plain node scaled by the panel; its pictures are scaled
    # back up so they show at their drawn resolution.
    up = 1 / CONTINUE_SCALE
    asset = AssetFile("Published/DeathTimer.lhasset.plist")
    banner = Node(asset.top(), name="BannerMes", at=(0, 0), size=(300 * up, 330 * up), scale=CONTINUE_SCALE)
    banner.sprite("panel-continue.png", (0, 0), scale=up, z=-1)
    banner.sprite("ring-countdown.png", (0, 160), name="loadingParent", scale=up, z=1)
    banner.sprite("btn-video.png", (0, -40), name="watchVideo", scale=up, z=1)
    banner.sprite("btn-paygems.png", (0, -170), name="PayGems", scale=up, z=1)
    asset.write(out_dir)


def shop(out_dir):
    asset = AssetFile("Published/ShopA.lhasset.plist")
    banner = asset.top().sprite("panel-shop.png", (0, 0), name="ShopBanner")
    # rows: offer on the left, description in the middle, "+10" at width / 1.23
    banner.sprite("shop-skip.png", (-122, 20), name="iteamS5", z=2)
    banner.sprite("shop-freeze.png", (-122, -68), name="iteamS6", z=2)
    banner.sprite("btn-close.png", (150, 138), name="ShopExit", z=2)
    asset.write(out_dir)


def build(out_dir):
    message(out_dir)
    tutorial(out_dir, 1)
    tutorial(out_dir, 2)
    continue_offer(out_dir)
    shop(out_dir)
