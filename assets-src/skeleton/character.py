"""The player's character: one skeleton, 27 skins, six dances and three
moods ("sad2", "yes", "no").

Skeleton units: the feet stand on y = 0, the character is about 260 units
tall with a hat. Angles are degrees counter-clockwise; an arm at 0 hangs
down, the left arm (screen left) rises out to the side with negative angles.
"""

from character_parts import PARTS
from drawing import attachment, rotate, scale, translate

# --- bones and slots -------------------------------------------------------

BONES = [
    {"name": "root"},
    {"name": "hip", "parent": "root", "y": 62},
    {"name": "torso", "parent": "hip"},
    {"name": "head", "parent": "torso", "y": 80},
    {"name": "arm_l", "parent": "torso", "x": -38, "y": 70},
    {"name": "hand_l", "parent": "arm_l", "y": -50},
    {"name": "arm_r", "parent": "torso", "x": 38, "y": 70},
    {"name": "hand_r", "parent": "arm_r", "y": -50},
    {"name": "leg_l", "parent": "hip", "x": -20},
    {"name": "foot_l", "parent": "leg_l", "y": -42, "transform": "noRotationOrReflection"},
    {"name": "leg_r", "parent": "hip", "x": 20},
    {"name": "foot_r", "parent": "leg_r", "y": -42, "transform": "noRotationOrReflection"},
]

# Back to front.
SLOTS = [
    ("shadow", "root"), ("back", "torso"), ("hat_back", "head"),
    ("leg_l", "leg_l"), ("leg_r", "leg_r"), ("foot_l", "foot_l"), ("foot_r", "foot_r"),
    ("torso", "torso"), ("neck", "torso"),
    ("arm_l", "arm_l"), ("hand_l", "hand_l"), ("arm_r", "arm_r"), ("hand_r", "hand_r"),
    ("head", "head"), ("cheeks", "head"), ("eyes", "head"), ("mouth", "head"), ("face", "head"), ("hat", "head"),
]

# Where each picture sits on its bone: x, y, rotation, scaleX.
PLACE = {
    "shadow": (0, 4, 0, 1), "head": (0, 56, 0, 1), "cheeks": (0, 38, 0, 1),
    "eyes": (0, 62, 0, 1), "mouth": (0, 30, 0, 1),
    "arm": (0, -26, 0, 1), "hand": (0, 0, 0, 1), "leg": (0, -20, 0, 1),
    "foot_l": (-6, -2, 0, -1), "foot_r": (6, -2, 0, 1),
    "torso": (0, 40, 0, 1), "torso_dress": (0, 38, 0, 1),
    "hat_cap": (0, 106, 0, 1), "hat_beanie": (0, 104, 0, 1), "hat_top": (0, 136, 4, 1),
    "hat_crown": (0, 132, 0, 1), "hat_party": (10, 148, -12, 1), "hat_cowboy": (0, 118, 0, 1),
    "hat_wizard": (0, 150, 0, 1), "hat_chef": (0, 142, 0, 1), "hat_bow": (-40, 102, 20, 1),
    "hat_flower": (42, 100, 0, 1), "hat_headphones": (0, 86, 0, 1), "hat_propeller": (0, 106, 0, 1),
    "hat_viking": (0, 110, 0, 1), "hat_cat": (0, 120, 0, 1), "hat_bunny": (0, 146, 0, 1),
    "hat_halo": (0, 136, 0, 1), "hat_antenna": (0, 138, 0, 1), "hat_bandana": (0, 104, 0, 1),
    "hat_santa": (0, 122, 0, 1), "hat_grad": (0, 124, 0, 1), "hat_tuft": (0, 122, 0, 1),
    "neck_bowtie": (0, 76, 0, 1), "neck_tie": (0, 50, 0, 1), "neck_scarf": (0, 70, 0, 1),
    "neck_necklace": (0, 62, 0, 1), "neck_medal": (0, 50, 0, 1),
    "face_glasses": (0, 62, 0, 1), "face_sunglasses": (0, 62, 0, 1), "face_mustache": (0, 40, 0, 1),
    "face_monocle": (0, 56, 0, 1), "face_eyepatch": (0, 62, 0, 1), "face_mask": (0, 62, 0, 1),
    "back_cape": (0, 30, 0, 1), "back_wings": (0, 46, 0, 1),
}

BEHIND_HEAD = {"hat_cat", "hat_bunny"}
TINTED_HATS = {"hat_cap", "hat_beanie", "hat_tuft"}

# --- the 27 characters -----------------------------------------------------
# skin tone, shirt, trousers, shoes, torso picture, eyes, mouth, hat (and its
# tint), neck, face, back, cheeks.

LIGHT, TAN, BROWN, DARK = "ffe0bd", "f1c27d", "c68642", "8d5524"


def character(tone, shirt, trousers, shoes, torso="torso", eyes="eyes_dot", mouth="mouth_smile", hat=None,
              hat_tint="ffffff", neck=None, face=None, back=None, cheeks=False):
    return dict(tone=tone, shirt=shirt, trousers=trousers, shoes=shoes, torso=torso, eyes=eyes, mouth=mouth,
                hat=hat, hat_tint=hat_tint, neck=neck, face=face, back=back, cheeks=cheeks)


CHARACTERS = [
    character(LIGHT, "3ebca2", "34405e", "ffffff", hat="hat_cap", hat_tint="d9254d", cheeks=True),       # 1 buddy
    character(TAN, "fee170", "48b0ff", "d9254d", "torso_stripes", "eyes_big", "mouth_grin", "hat_flower",
              cheeks=True),                                                                           # 2 sunny
    character(LIGHT, "f4f4f8", "6c6c7a", "2b2733", "torso_buttons", "eyes_dot", "mouth_smile", "hat_chef",
              neck="neck_scarf", face="face_mustache"),                                               # 3 chef
    character(BROWN, "8a4fd8", "fee170", "2b2733", "torso_buttons", "eyes_big", "mouth_smile", "hat_crown",
              neck="neck_medal", back="back_cape"),                                                   # 4 king
    character(LIGHT, "7b4bd6", "34405e", "8a5a30", "torso_dress", "eyes_sleepy", "mouth_o", "hat_wizard",
              face="face_glasses"),                                                                   # 5 wizard
    character(TAN, "ff9a3c", "4a78c0", "8a5a30", "torso", "eyes_dot", "mouth_teeth", "hat_cowboy",
              neck="neck_scarf"),                                                                     # 6 cowboy
    character(LIGHT, "ff8fb1", "3ebca2", "ffffff", "torso_stripes", "eyes_happy", "mouth_grin", "hat_party",
              neck="neck_bowtie", cheeks=True),                                                       # 7 party
    character("9ee07a", "c8d0dc", "7a8494", "7a8494", "torso", "eyes_big", "mouth_o", "hat_antenna"),  # 8 alien
    character(TAN, "f4f4f8", "2b2733", "8a5a30", "torso_stripes", "eyes_dot", "mouth_teeth", "hat_bandana",
              face="face_eyepatch"),                                                                  # 9 pirate
    character(LIGHT, "a0703c", "7a8494", "6e4421", "torso_buttons", "eyes_dot", "mouth_grin", "hat_viking",
              face="face_mustache"),                                                                  # 10 viking
    character(LIGHT, "ffffff", "ff8fb1", "ff8fb1", "torso_dress", "eyes_lash", "mouth_cat", "hat_bunny",
              neck="neck_bowtie", cheeks=True),                                                       # 11 bunny
    character("ffc080", "ff9a3c", "fff0dc", "ffffff", "torso", "eyes_big", "mouth_cat", "hat_cat",
              neck="neck_necklace", cheeks=True),                                                     # 12 kitty
    character(DARK, "3a3a48", "d9254d", "ffffff", "torso", "eyes_dot", "mouth_smile", "hat_headphones",
              face="face_sunglasses"),                                                                # 13 dj
    character(LIGHT, "ffffff", "a8d8ff", "ffffff", "torso_dress", "eyes_happy", "mouth_smile", "hat_halo",
              back="back_wings", cheeks=True),                                                        # 14 angel
    character(BROWN, "34405e", "34405e", "2b2733", "torso_buttons", "eyes_dot", "mouth_teeth", "hat_grad",
              neck="neck_tie", face="face_glasses"),                                                  # 15 graduate
    character(LIGHT, "d9254d", "d9254d", "2b2733", "torso_buttons", "eyes_happy", "mouth_grin", "hat_santa",
              face="face_mustache", cheeks=True),                                                     # 16 santa
    character("b8c4d6", "9aa8bc", "6c7888", "6c7888", "torso_buttons", "eyes_robot", "mouth_flat",
              "hat_antenna", neck="neck_bowtie"),                                                     # 17 robot
    character(LIGHT, "fee170", "48b0ff", "d9254d", "torso_stripes", "eyes_big", "mouth_tongue",
              "hat_propeller", cheeks=True),                                                          # 18 propeller kid
    character(LIGHT, "2b2733", "34405e", "2b2733", "torso_star", "eyes_wink", "mouth_teeth", "hat_tuft",
              hat_tint="3a2a22", face="face_sunglasses", neck="neck_necklace"),                       # 19 rocker
    character(TAN, "ff8fb1", "ff8fb1", "fee170", "torso_dress", "eyes_lash", "mouth_smile", "hat_crown",
              neck="neck_necklace", cheeks=True),                                                     # 20 princess
    character(DARK, "4caf50", "34405e", "ff9a3c", "torso", "eyes_dot", "mouth_smile", "hat_beanie",
              hat_tint="ff9a3c", neck="neck_scarf"),                                                  # 21 beanie
    character(LIGHT, "48b0ff", "d9254d", "d9254d", "torso_star", "eyes_big", "mouth_grin", "hat_tuft",
              hat_tint="5a3a22", face="face_mask", back="back_cape"),                                 # 22 hero
    character(LIGHT, "34405e", "6c6c7a", "2b2733", "torso_buttons", "eyes_dot", "mouth_smile", "hat_top",
              neck="neck_bowtie", face="face_monocle"),                                               # 23 gentleman
    character(BROWN, "fee170", "4caf50", "ffffff", "torso_dress", "eyes_lash", "mouth_grin", "hat_bow",
              neck="neck_necklace", cheeks=True),                                                     # 24 flower girl
    character(LIGHT, "a8d8ff", "a8d8ff", "ff8fb1", "torso_stripes", "eyes_sleepy", "mouth_o", "hat_beanie",
              hat_tint="7fb8ff"),                                                                     # 25 sleepyhead
    character("d6b8ff", "fee170", "7b4bd6", "7b4bd6", "torso_star", "eyes_star", "mouth_teeth", "hat_top",
              neck="neck_bowtie", back="back_cape"),                                                  # 26 magician
    character(DARK, "fee170", "fee170", "e0a526", "torso_star", "eyes_happy", "mouth_teeth", "hat_crown",
              neck="neck_medal", face="face_sunglasses", back="back_cape"),                           # 27 champion
]


def parts():
    return [(name, w, h, draw) for name, (w, h, draw) in sorted(PARTS.items())]


def region(name, picture, tint="ffffff", place=None):
    width, height, _ = PARTS[picture]
    x, y, r, sx = PLACE[place or picture]
    entry = {"name": name, "path": picture, "x": x, "y": y, "width": width, "height": height}
    if r:
        entry["rotation"] = r
    if sx != 1:
        entry["scaleX"] = sx
    if tint != "ffffff":
        entry["color"] = tint + "ff"
    return {name: entry}


def skin(number, c):
    attachments = {
        "head": region("head", "head", c["tone"]),
        "hand_l": region("hand", "hand", c["tone"]),
        "hand_r": region("hand", "hand", c["tone"]),
        "arm_l": region("arm", "arm", c["shirt"]),
        "arm_r": region("arm", "arm", c["shirt"]),
        "torso": region("torso", c["torso"], c["shirt"], "torso_dress" if c["torso"] == "torso_dress" else "torso"),
        "leg_l": region("leg", "leg", c["trousers"]),
        "leg_r": region("leg", "leg", c["trousers"]),
        "foot_l": region("foot", "foot", c["shoes"], "foot_l"),
        "foot_r": region("foot", "foot", c["shoes"], "foot_r"),
        "eyes": region("eyes", c["eyes"], place="eyes"),
        "mouth": region("mouth", c["mouth"], place="mouth"),
    }
    if c["hat"]:
        slot = "hat_back" if c["hat"] in BEHIND_HEAD else "hat"
        attachments[slot] = region(slot, c["hat"], c["hat_tint"] if c["hat"] in TINTED_HATS else "ffffff")
    for slot in ("neck", "face", "back"):
        if c[slot]:
            attachments[slot] = region(slot, c[slot])
    if c["cheeks"]:
        attachments["cheeks"] = region("cheeks", "cheeks")
    return {"name": "skin%d" % number, "attachments": attachments}


def default_skin():
    # Expressions every character shares; the animations switch to them.
    return {"name": "default", "attachments": {
        "shadow": region("shadow", "shadow"),
        "eyes": {**region("eyes_closed", "eyes_closed", place="eyes"), **region("eyes_sad", "eyes_sad", place="eyes"),
                 **region("eyes_happy", "eyes_happy", place="eyes")},
        "mouth": {**region("mouth_sad", "mouth_sad", place="mouth"), **region("mouth_open", "mouth_open", place="mouth"),
                  **region("mouth_flat", "mouth_flat", place="mouth")},
    }}


# --- animations ------------------------------------------------------------

def beats(duration, count, low, high, start_high=True):
    """Alternating values on evenly spaced keys, ending where they began."""
    frames = []
    for i in range(count + 1):
        value = high if (i % 2 == 0) == start_high else low
        frames.append((round(duration * i / count, 4), value))
    return frames


def blink(at):
    return attachment([(at, "eyes_closed"), (at + 0.12, "eyes")])


def dance1():
    # Bouncy side-step with waving arms: the in-game idle.
    d = 1.0
    return {"bones": {
        "hip": {"translate": [(0, 0, 0), (0.25, 0, -8), (0.5, 0, 0), (0.75, 0, -8), (1.0, 0, 0)]},
        "torso": {"rotate": beats(d, 2, -6, 6), "scale": [(0, 1, 1), (0.25, 1.06, 0.94), (0.5, 1, 1),
                                                          (0.75, 1.06, 0.94), (1.0, 1, 1)]},
        "head": {"rotate": beats(d, 2, 8, -8)},
        "arm_l": {"rotate": [(0, -150), (0.5, -30), (1.0, -150)]},
        "arm_r": {"rotate": [(0, 30), (0.5, 150), (1.0, 30)]},
        "hand_l": {"rotate": beats(d, 4, -20, 20)},
        "hand_r": {"rotate": beats(d, 4, 20, -20)},
        "leg_l": {"rotate": [(0, 0), (0.25, -8), (0.5, 0), (0.75, 0), (1.0, 0)]},
        "leg_r": {"rotate": [(0, 0), (0.25, 0), (0.5, 0), (0.75, 8), (1.0, 0)]},
    }, "slots": {"eyes": {"attachment": blink(0.62)}}}


def dance2():
    # Disco: point up to one side, then down across, hips swinging.
    return {"bones": {
        "hip": {"translate": [(0, -10, 0), (0.3, 0, -6), (0.6, 10, 0), (0.9, 0, -6), (1.2, -10, 0)]},
        "torso": {"rotate": [(0, 10), (0.6, -10), (1.2, 10)]},
        "head": {"rotate": [(0, -6), (0.6, 10), (1.2, -6)]},
        "arm_r": {"rotate": [(0, 150), (0.6, 40), (1.2, 150)]},
        "hand_r": {"scale": [(0, 1.15, 1.15), (0.6, 1, 1), (1.2, 1.15, 1.15)]},
        "arm_l": {"rotate": [(0, -20), (0.6, -60), (1.2, -20)]},
        "leg_l": {"rotate": [(0, 10), (0.6, -4), (1.2, 10)]},
        "leg_r": {"rotate": [(0, 4), (0.6, -10), (1.2, 4)]},
    }, "slots": {"mouth": {"attachment": [(0, "mouth_open"), (0.3, "mouth"), (0.6, "mouth_open"),
                                          (0.9, "mouth")]}}}


def dance3():
    # Jump for joy: crouch, leap with both arms up, land with a squash.
    return {"bones": {
        "hip": {"translate": [(0, 0, -10), (0.18, 0, 36), (0.36, 0, 44), (0.56, 0, 0), (0.68, 0, -12),
                              (0.8, 0, -10)]},
        "torso": {"scale": [(0, 1.12, 0.86), (0.18, 0.92, 1.1), (0.46, 1, 1), (0.62, 1.14, 0.84),
                            (0.8, 1.12, 0.86)]},
        "arm_l": {"rotate": [(0, -30), (0.2, -165), (0.46, -150), (0.64, -40), (0.8, -30)]},
        "arm_r": {"rotate": [(0, 30), (0.2, 165), (0.46, 150), (0.64, 40), (0.8, 30)]},
        "leg_l": {"rotate": [(0, 0), (0.2, -18), (0.46, -10), (0.6, 0), (0.8, 0)]},
        "leg_r": {"rotate": [(0, 0), (0.2, 18), (0.46, 10), (0.6, 0), (0.8, 0)]},
        "head": {"translate": [(0, 0, -4), (0.2, 0, 4), (0.6, 0, -6), (0.8, 0, -4)]},
    }, "slots": {"eyes": {"attachment": [(0.14, "eyes_happy"), (0.56, "eyes")]},
                 "mouth": {"attachment": [(0.14, "mouth_open"), (0.56, "mouth")]}}}


def dance4():
    # The twist: torso and knees twist against each other.
    return {"bones": {
        "torso": {"rotate": beats(1.0, 2, -16, 16)},
        "hip": {"translate": [(0, 8, -4), (0.25, 0, -10), (0.5, -8, -4), (0.75, 0, -10), (1.0, 8, -4)]},
        "leg_l": {"rotate": beats(1.0, 2, 16, -16)},
        "leg_r": {"rotate": beats(1.0, 2, 16, -16)},
        "arm_l": {"rotate": beats(1.0, 2, -80, -40)},
        "arm_r": {"rotate": beats(1.0, 2, 40, 80)},
        "hand_l": {"rotate": beats(1.0, 2, 30, -30)},
        "hand_r": {"rotate": beats(1.0, 2, 30, -30)},
        "head": {"rotate": beats(1.0, 2, 10, -10)},
    }}


def dance5():
    # Clap and bob: hands meet in front on every beat, eyes shut with joy.
    clap = [(0, 0), (0.2, 1), (0.4, 0), (0.6, 1), (0.8, 0)]
    return {"bones": {
        "arm_l": {"rotate": [(t, -30 + 75 * v) for (t, v) in clap]},
        "arm_r": {"rotate": [(t, 30 - 75 * v) for (t, v) in clap]},
        "hand_l": {"translate": [(t, 4 * v, 0) for (t, v) in clap]},
        "hand_r": {"translate": [(t, -4 * v, 0) for (t, v) in clap]},
        "head": {"rotate": beats(0.8, 4, 10, -4), "translate": [(t, 0, -5 * v) for (t, v) in clap]},
        "hip": {"translate": [(t, 0, -7 * v) for (t, v) in clap]},
        "torso": {"rotate": [(0, 4), (0.4, -4), (0.8, 4)]},
        "leg_l": {"rotate": [(0, 0), (0.4, -10), (0.8, 0)]},
        "leg_r": {"rotate": [(0, 10), (0.4, 0), (0.8, 10)]},
    }, "slots": {"eyes": {"attachment": [(0.18, "eyes_happy"), (0.3, "eyes"), (0.58, "eyes_happy"),
                                         (0.7, "eyes")]}}}


def dance6():
    # Robot: moves in hard steps, every pose held.
    steps = [0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4, 1.6]
    return {"bones": {
        "arm_l": {"rotate": rotate_list(steps, [-90, -90, 0, -90, -170, -90, 0, -90, -90])},
        "arm_r": {"rotate": rotate_list(steps, [0, 90, 90, 170, 90, 0, 90, 90, 0])},
        "hand_l": {"rotate": rotate_list(steps, [-90, -90, 0, 0, 90, 90, 0, 0, -90])},
        "hand_r": {"rotate": rotate_list(steps, [0, 90, 90, 0, 0, -90, -90, 0, 0])},
        "head": {"rotate": rotate_list(steps, [0, 12, 12, -12, -12, 0, 12, -12, 0])},
        "torso": {"rotate": rotate_list(steps, [0, 0, 6, 6, -6, -6, 0, 0, 0])},
        "hip": {"translate": [(t, 0, y) for t, y in zip(steps, [0, -6, 0, -6, 0, -6, 0, -6, 0])]},
    }, "stepped": True}


def rotate_list(times, angles):
    return list(zip(times, angles))


def sad():
    # A slow slump: head hangs, shoulders drop, a heavy sigh.
    return {"bones": {
        "head": {"rotate": [(0, -8), (1.0, -3), (2.0, -8)], "translate": [(0, 0, -10), (1.0, 0, -6), (2.0, 0, -10)]},
        "torso": {"rotate": [(0, 3), (1.0, -3), (2.0, 3)], "scale": [(0, 1.04, 0.92), (1.0, 1.02, 0.96),
                                                                     (2.0, 1.04, 0.92)]},
        "hip": {"translate": [(0, 0, -6), (1.0, 0, -3), (2.0, 0, -6)]},
        "arm_l": {"rotate": [(0, 10), (1.0, 6), (2.0, 10)]},
        "arm_r": {"rotate": [(0, -10), (1.0, -6), (2.0, -10)]},
        "leg_l": {"rotate": [(0, -4), (2.0, -4)]},
        "leg_r": {"rotate": [(0, 4), (2.0, 4)]},
    }, "slots": {"eyes": {"attachment": [(0, "eyes_sad"), (1.3, "eyes_closed"), (1.45, "eyes_sad")]},
                 "mouth": {"attachment": [(0, "mouth_sad")]}}}


def yes():
    # A happy double nod with a fist pump and a little hop.
    return {"bones": {
        "head": {"translate": [(0, 0, 0), (0.15, 0, -9), (0.3, 0, 2), (0.45, 0, -9), (0.6, 0, 2), (0.8, 0, 0)],
                 "rotate": [(0, 0), (0.15, -4), (0.3, 2), (0.45, -4), (0.8, 0)]},
        "arm_r": {"rotate": [(0, 20), (0.15, 165), (0.3, 130), (0.45, 165), (0.8, 20)]},
        "arm_l": {"rotate": [(0, -20), (0.3, -40), (0.8, -20)]},
        "hand_r": {"scale": [(0, 1, 1), (0.15, 1.25, 1.25), (0.6, 1.25, 1.25), (0.8, 1, 1)]},
        "hip": {"translate": [(0, 0, 0), (0.2, 0, 16), (0.4, 0, 0), (0.55, 0, 10), (0.7, 0, 0), (0.8, 0, 0)]},
        "torso": {"scale": [(0, 1, 1), (0.1, 1.08, 0.92), (0.25, 0.96, 1.05), (0.4, 1.06, 0.94), (0.8, 1, 1)]},
    }, "slots": {"eyes": {"attachment": [(0, "eyes_happy"), (0.7, "eyes")]},
                 "mouth": {"attachment": [(0, "mouth_open"), (0.7, "mouth")]}}}


def no():
    # A firm head shake, arms out, a flat mouth.
    return {"bones": {
        "head": {"rotate": [(0, 0), (0.1, 12), (0.25, -12), (0.4, 12), (0.55, -12), (0.7, 0), (0.8, 0)],
                 "translate": [(0, 0, 0), (0.1, -5, 0), (0.25, 5, 0), (0.4, -5, 0), (0.55, 5, 0), (0.7, 0, 0),
                               (0.8, 0, 0)]},
        "arm_l": {"rotate": [(0, -10), (0.2, -55), (0.6, -55), (0.8, -10)]},
        "arm_r": {"rotate": [(0, 10), (0.2, 55), (0.6, 55), (0.8, 10)]},
        "hand_l": {"rotate": [(0, 0), (0.2, -60), (0.6, -60), (0.8, 0)]},
        "hand_r": {"rotate": [(0, 0), (0.2, 60), (0.6, 60), (0.8, 0)]},
        "torso": {"rotate": [(0, 0), (0.25, -3), (0.55, 3), (0.8, 0)]},
    }, "slots": {"mouth": {"attachment": [(0, "mouth_flat"), (0.75, "mouth")]},
                 "eyes": {"attachment": [(0, "eyes_sad"), (0.75, "eyes")]}}}


def export(animation):
    curve = "stepped" if animation.pop("stepped", False) else "ease"
    bones = {}
    for bone, timelines in animation["bones"].items():
        out = {}
        for kind, frames in timelines.items():
            if kind == "rotate":
                out[kind] = rotate(frames, curve)
            elif kind == "translate":
                out[kind] = translate(frames, curve)
            else:
                out[kind] = scale(frames, curve)
        bones[bone] = out
    result = {"bones": bones}
    slots = {}
    for slot, timelines in animation.get("slots", {}).items():
        slots[slot] = {kind: attachment(frames) if frames and isinstance(frames[0], tuple) else frames
                       for kind, frames in timelines.items()}
    if slots:
        result["slots"] = slots
    return result


ANIMATIONS = [("dance 1", dance1), ("dance 2", dance2), ("dance 3", dance3), ("dance 4", dance4),
              ("dance 5", dance5), ("dance 6", dance6), ("sad2", sad), ("yes", yes), ("no", no)]


def skeleton():
    slots = []
    for name, bone in SLOTS:
        slot = {"name": name, "bone": bone}
        if name in ("shadow", "head", "eyes", "mouth", "torso", "arm_l", "arm_r", "hand_l", "hand_r", "leg_l",
                    "leg_r", "foot_l", "foot_r", "hat", "hat_back", "neck", "face", "back", "cheeks"):
            slot["attachment"] = {"arm_l": "arm", "arm_r": "arm", "hand_l": "hand", "hand_r": "hand",
                                  "leg_l": "leg", "leg_r": "leg", "foot_l": "foot", "foot_r": "foot"}.get(name, name)
        slots.append(slot)
    skins = [default_skin()] + [skin(i + 1, c) for i, c in enumerate(CHARACTERS)]
    return {
        "skeleton": {"hash": "quizway-character", "spine": "3.8.99", "x": -96, "y": -2, "width": 192,
                     "height": 262, "images": "./parts/", "audio": ""},
        "bones": BONES,
        "slots": slots,
        "skins": skins,
        "animations": {name: export(make()) for name, make in ANIMATIONS},
    }
