"""The sound effects under sounds/, synthesised: each function answers the
samples of one file (float, -1..1, at synth.RATE)."""

import numpy as np

from assetlib.synth import (RATE, bandpass, decay_env, decayed, fade, glide, highpass, lowpass, mix, noise, normalise, note,
                            pluck, silence, time_axis, tone)


def press_on():
    """Button down: a short bright pop."""
    body = decayed(tone(glide(1400, 700, 0.06), 0.06, "sine"), 0.018)
    click = decayed(highpass(noise(0.012, 11), 2000), 0.003)
    return mix(0.07, (0, body, 0.8), (0, click, 0.25))


def press_off():
    """Button up: a softer, lower pop."""
    return decayed(tone(glide(900, 500, 0.07), 0.07, "sine"), 0.022) * 0.7


def press_no():
    """A refused press: two low buzzes."""
    def buzz():
        s = decayed(tone(170, 0.11, "square"), 0.08)
        return lowpass(s, 1800)
    return mix(0.3, (0, buzz(), 0.7), (0.14, buzz(), 0.7))


def swipe():
    """A finger swipe: noise through a rising band."""
    n = noise(0.26, 21)
    swept = lowpass(n, glide(600, 5000, 0.26))
    env = np.sin(np.linspace(0, np.pi, len(swept))) ** 1.5
    return highpass(swept, 300) * env * 0.9


def chime(notes, spacing, length, shape="sine", decay=0.35):
    parts = []
    for i, name in enumerate(notes):
        f = note(name)
        parts.append((i * spacing, pluck(f, length, shape, decay) + 0.3 * pluck(2 * f, length, "sine", decay / 2), 0.6))
    return mix(spacing * (len(notes) - 1) + length, *parts)


def correct_yes():
    """A right answer on "Right": a rising two-note chime."""
    return chime(["E5", "B5"], 0.09, 0.5)


def correct_no():
    """A right answer on "Wrong": the same chime, a fourth lower and falling."""
    return chime(["B5", "F#5"], 0.09, 0.5)


def judge_right():
    """Any correct judgement: a quick bright ding, two notes up."""
    return chime(["C6", "G6"], 0.06, 0.3, "triangle", 0.18)


def judge_wrong():
    """Any wrong judgement: a short low double buzz, unlike every chime."""
    def buzz(freq):
        return lowpass(decayed(tone(freq, 0.16, "square"), 0.12), 1200)
    return mix(0.36, (0, buzz(110), 0.6), (0.17, buzz(98), 0.6))


def win():
    """A won level: a little fanfare."""
    parts = []
    for i, name in enumerate(["C5", "E5", "G5", "C6"]):
        parts.append((i * 0.12, pluck(note(name), 0.5, "square", 0.22), 0.35))
        parts.append((i * 0.12, pluck(note(name) / 2, 0.5, "triangle", 0.3), 0.3))
    held = [pluck(note(n), 1.1, "triangle", 0.6) for n in ("C5", "E5", "G5")]
    for h in held:
        parts.append((0.5, h, 0.3))
    return mix(1.7, *parts)


def lose():
    """A lost level: a falling, wobbling horn."""
    parts = []
    for i, (start, end) in enumerate(((note("G4"), note("F#4")), (note("F#4"), note("F4")), (note("F4"), note("D4")))):
        length = 0.32 if i < 2 else 0.8
        t = time_axis(length)
        wobble = 1 + 0.012 * np.sin(2 * np.pi * 6 * t)
        sound = tone(glide(start, end, length) * wobble, length, "saw")
        sound = lowpass(sound, 1400) * np.minimum(1, decay_env(len(sound), length * 0.9) * 1.3)
        parts.append((i * 0.34, fade(sound, 0.01, 0.05), 0.7))
    return mix(1.6, *parts)


def timer():
    """The clock: tick, tock."""
    def tick(freq):
        return decayed(tone(freq, 0.05, "sine"), 0.008) + \
            np.pad(decayed(highpass(noise(0.01, int(freq)), 3000), 0.002) * 0.5, (0, int(round(0.04 * RATE))))
    return mix(1.0, (0, tick(2400), 0.7), (0.5, tick(1800), 0.7))


def screen():
    """The screenshot: a camera shutter."""
    first = decayed(bandpass(noise(0.05, 31), 1500, 7000), 0.012)
    second = decayed(bandpass(noise(0.06, 32), 1000, 6000), 0.02)
    return mix(0.2, (0, first, 0.9), (0.07, second, 0.8))


def loading():
    """The loading screen: a soft rising arpeggio."""
    return chime(["C5", "G5", "C6", "E6", "G6"], 0.11, 0.6, "triangle", 0.3)


def locked():
    """A locked level: a heavy clunk."""
    thud = decayed(tone(glide(160, 70, 0.18), 0.18, "sine"), 0.05)
    clank = decayed(bandpass(noise(0.08, 41), 800, 4000), 0.015)
    ring = decayed(tone(1250, 0.25, "sine"), 0.06) * 0.3
    return mix(0.3, (0, thud, 0.9), (0, clank, 0.6), (0.01, ring, 0.5))


def passing(length, engine_freq, seed, rumble=0.6):
    """A vehicle crossing the screen: louder in the middle, pitch falling as it passes."""
    t = time_axis(length)
    closeness = np.exp(-((t - length / 2) / (length / 4)) ** 2)
    doppler = 1 + 0.06 * np.tanh((length / 2 - t) * 3)
    engine = tone(engine_freq * doppler, length, "saw") + 0.5 * tone(engine_freq * 2.01 * doppler, length, "square")
    engine = lowpass(engine, 700)
    road = lowpass(noise(length, seed), 500) * rumble
    return (engine * 0.5 + road) * (0.15 + 0.85 * closeness)


def car():
    """Round change in the city: a car drives by and honks twice."""
    horn = tone(note("A4"), 0.16, "square") + tone(note("C#5"), 0.16, "square")
    horn = lowpass(horn, 2500) * np.minimum(1, decay_env(len(horn), 0.3))
    return mix(3.0, (0, passing(3.0, 55, 51), 0.8), (1.1, fade(horn), 0.35), (1.35, fade(horn), 0.35))


def bell(freq, length=0.9):
    partials = ((1, 1.0), (2.76, 0.5), (5.4, 0.25), (8.9, 0.12))
    sound = sum(decayed(tone(freq * m, length, "sine") * a, length / (1 + m * 0.6)) for m, a in partials)
    return sound


def trolley():
    """Round change in the old town: the tram's bell, ding ding, over the rails."""
    rails = passing(3.0, 40, 61, rumble=0.9) * 0.6
    clacks = []
    for i in range(8):
        clacks.append((0.3 + i * 0.32, decayed(bandpass(noise(0.03, 70 + i), 300, 2000), 0.008), 0.5))
    return mix(3.0, (0, rails, 0.7), (0.7, bell(note("E6")), 0.45), (1.0, bell(note("E6")), 0.45), *clacks)


def bike():
    """Round change at night: a cargo bike rings its bell as it rolls by."""
    t = time_axis(3.0)
    closeness = np.exp(-((t - 1.5) / 0.8) ** 2)
    tyres = lowpass(noise(3.0, 81), 1200) * (0.1 + 0.6 * closeness)
    ring = []
    for i in range(6):
        ring.append((0.9 + i * 0.07, bell(note("A6"), 0.5), 0.3))
    return mix(3.0, (0, tyres, 0.7), *ring)


EFFECTS = {
    "pressOn": press_on,
    "pressOff": press_off,
    "pressNo": press_no,
    "swp": swipe,
    "win": win,
    "lose": lose,
    "timer": timer,
    "screen": screen,
    "lode": loading,
    "locked": locked,
    "car": car,
    "trolley": trolley,
    "bike": bike,
    "correctYes": correct_yes,   # mixed under the English "yes"/"no" voices
    "correctNo": correct_no,
    "judgeRight": judge_right,   # with the tick or cross over the statement
    "judgeWrong": judge_wrong,
}
