"""Small synthesiser for the game's effects and music: oscillators, envelopes,
noise and filters over numpy arrays of float samples in -1..1."""

import numpy as np

RATE = 22050  # samples per second of every sound the game plays


def time_axis(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def silence(seconds):
    return np.zeros(int(round(seconds * RATE)))


def tone(freq, seconds, shape="sine", phase=0.0):
    """An oscillator; freq may be a number or an array (a glide)."""
    t = time_axis(seconds)
    if np.ndim(freq):
        freq = np.asarray(freq, dtype=float)[: len(t)]
        cycles = np.cumsum(freq) / RATE + phase
    else:
        cycles = freq * t + phase
    cycles = cycles - np.floor(cycles)
    if shape == "sine":
        return np.sin(2 * np.pi * cycles)
    if shape == "square":
        return np.where(cycles < 0.5, 1.0, -1.0) * 0.6
    if shape == "triangle":
        return 4 * np.abs(cycles - 0.5) - 1
    if shape == "saw":
        return (2 * cycles - 1) * 0.7
    raise ValueError(shape)


def glide(start, end, seconds, curve=1.0):
    t = np.linspace(0, 1, int(round(seconds * RATE)))
    return start + (end - start) * t ** curve


def envelope(n, attack=0.005, decay=0.1, sustain=0.0, release=0.05, hold=0.0):
    """ADSR over n samples (times in seconds; sustain level 0..1)."""
    a, d, r, h = (int(x * RATE) for x in (attack, decay, release, hold))
    env = np.zeros(n)
    points = [0, a, a + d, a + d + h, a + d + h + r]
    levels = [0.0, 1.0, sustain, sustain, 0.0]
    for i in range(4):
        start, stop = points[i], min(points[i + 1], n)
        if stop > start:
            env[start:stop] = np.linspace(levels[i], levels[i + 1], stop - start, endpoint=False)
    tail = min(points[3], n)
    if sustain > 0 and h == 0:
        env[points[2]:max(points[2], n - r)] = sustain
        if n - r > points[2]:
            env[n - r:] = np.linspace(sustain, 0, r)
    elif tail < n and points[4] < n:
        env[points[4]:] = 0
    return env


def decay_env(n, seconds):
    return np.exp(-np.arange(n) / (seconds * RATE))


def noise(seconds, seed):
    return np.random.default_rng(seed).uniform(-1, 1, int(round(seconds * RATE)))


def lowpass(signal, cutoff):
    """One-pole low-pass; cutoff in Hz (number or array)."""
    out = np.empty_like(signal)
    cutoff = np.broadcast_to(np.asarray(cutoff, dtype=float), signal.shape)
    alpha = 1 - np.exp(-2 * np.pi * cutoff / RATE)
    acc = 0.0
    for i in range(len(signal)):
        acc += alpha[i] * (signal[i] - acc)
        out[i] = acc
    return out


def highpass(signal, cutoff):
    return signal - lowpass(signal, cutoff)


def bandpass(signal, low, high):
    return lowpass(highpass(signal, low), high)


def mix(length_seconds, *parts):
    """Sum (offset seconds, samples, gain) parts into one buffer."""
    out = np.zeros(int(round(length_seconds * RATE)))
    for offset, samples, gain in parts:
        start = int(round(offset * RATE))
        end = min(len(out), start + len(samples))
        if end > start:
            out[start:end] += samples[: end - start] * gain
    return out


def fade(signal, fade_in=0.003, fade_out=0.01):
    out = signal.copy()
    a, b = int(fade_in * RATE), int(fade_out * RATE)
    if a:
        out[:a] *= np.linspace(0, 1, a)
    if b:
        out[-b:] *= np.linspace(1, 0, b)
    return out


def normalise(signal, peak=0.89):
    top = np.max(np.abs(signal)) if len(signal) else 0
    return signal * (peak / top) if top > 0 else signal


def note(name):
    """Frequency of a note name such as "C4", "F#5", "Bb3"."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    letter, rest = name[0], name[1:]
    semitone = names[letter]
    while rest and rest[0] in "#b":
        semitone += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semitone + (octave - 4) * 12) / 12)


def pluck(freq, seconds, shape="triangle", decay=0.25, attack=0.004):
    sound = tone(freq, seconds, shape)
    n = len(sound)
    env = decay_env(n, decay)
    a = int(attack * RATE)
    env[:a] *= np.linspace(0, 1, a)
    return sound * env


def to_pcm16(signal):
    return (np.clip(signal, -1, 1) * 32767).astype("<i2").tobytes()


def decayed(signal, seconds):
    """The signal under an exponential decay with time constant `seconds`."""
    return signal * decay_env(len(signal), seconds)
