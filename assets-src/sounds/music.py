"""sounds/Music.mp3: the background music, a bright 32-bar loop (C major,
118 beats a minute): plucked arpeggios over a bass, a whistled melody and a
light beat. The loop ends where it starts, so it repeats without a seam."""

import numpy as np

from assetlib.synth import RATE, decay_env, decayed, highpass, mix, noise, note, pluck, tone

BPM = 118
BEAT = 60.0 / BPM
CHORDS = [("C", "E", "G"), ("A", "C", "E"), ("F", "A", "C"), ("G", "B", "D")]  # I vi IV V
BASS = ["C3", "A2", "F2", "G2"]
MELODY = [  # (note, beats) per 4-bar phrase; "-" rests
    [("E5", 1), ("G5", 1), ("C6", 1.5), ("B5", 0.5), ("A5", 1), ("G5", 1), ("E5", 2),
     ("F5", 1), ("A5", 1), ("C6", 1), ("A5", 1), ("G5", 2), ("-", 2)],
    [("E5", 1), ("D5", 1), ("C5", 1), ("E5", 1), ("A5", 1.5), ("G5", 0.5), ("E5", 2),
     ("F5", 1), ("E5", 1), ("D5", 1), ("F5", 1), ("G5", 3), ("-", 1)],
]


def chord_tone(letter, octave):
    return note(f"{letter}{octave}")


def build():
    bars = 32
    length = bars * 4 * BEAT
    parts = []
    for bar in range(bars):
        start = bar * 4 * BEAT
        chord = CHORDS[bar % 4]
        # bass on beats 1 and 3
        for beat in (0, 2):
            parts.append((start + beat * BEAT, pluck(note(BASS[bar % 4]), BEAT * 1.8, "triangle", 0.35), 0.42))
        # arpeggio in eighths
        pattern = [chord_tone(chord[0], 4), chord_tone(chord[1], 4), chord_tone(chord[2], 4), chord_tone(chord[1], 4)] * 2
        for i, f in enumerate(pattern):
            parts.append((start + i * BEAT / 2, pluck(f, BEAT * 0.9, "square", 0.09), 0.09))
        # beat: kick on 1 and 3, hat on the off-beats, clap on 2 and 4 (from bar 9)
        for beat in (0, 2):
            kick = decayed(tone(np.linspace(120, 45, int(0.16 * RATE)), 0.16), 0.05)
            parts.append((start + beat * BEAT, kick, 0.5))
        for i in range(4):
            hat = decayed(highpass(noise(0.03, 1000 + bar * 8 + i), 6000), 0.008)
            parts.append((start + (i + 0.5) * BEAT, hat, 0.12))
        if bar >= 8:
            for beat in (1, 3):
                clap = decayed(highpass(noise(0.08, 5000 + bar * 4 + beat), 1200), 0.02)
                parts.append((start + beat * BEAT, clap, 0.15))
    # melody: phrases A B A B over bars 9-24, silent in the first and last eight bars
    for phrase_index, bar in enumerate(range(8, 24, 4)):
        time = bar * 4 * BEAT
        for name, beats in MELODY[phrase_index % 2]:
            if name != "-":
                f = note(name)
                vibrato = 1 + 0.004 * np.sin(2 * np.pi * 5.5 * np.arange(int(beats * BEAT * RATE)) / RATE)
                voice = tone(f * vibrato, beats * BEAT, "sine") + 0.15 * tone(2 * f * vibrato, beats * BEAT, "sine")
                env = np.minimum(1, np.arange(len(voice)) / (0.02 * RATE)) * decay_env(len(voice), beats * BEAT * 1.2)
                parts.append((time, voice * env, 0.22))
            time += beats * BEAT
    # whatever rings past the end wraps to the start, so the loop is seamless
    total = mix(length + 2.0, *parts)
    n = int(round(length * RATE))
    looped = total[:n].copy()
    looped[: len(total) - n] += total[n:]
    return looped
