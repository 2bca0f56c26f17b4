"""The sounds step: synthesised effects (WAV), the music (MP3) and the spoken
voices (espeak-ng; WAV for the answer voices, MP3 for the category names).

Everything is mono 16-bit at synth.RATE. MP3s are encoded by lame at a
constant bit rate without ID3 tags, so the bytes depend only on the samples.
"""

import glob
import importlib.util
import io
import json
import os
import shutil
import subprocess
import tempfile
import wave

import numpy as np

from . import synth
from .util import write_if_changed

MUSIC_KBPS = 64
VOICE_KBPS = 48


def wav_bytes(samples):
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(synth.RATE)
        out.writeframes(synth.to_pcm16(samples))
    return buffer.getvalue()


def mp3_bytes(samples, kbps):
    lame = shutil.which("lame")
    if not lame:
        raise SystemExit("lame is missing: install the Debian packages of scripts/debian-packages.txt")
    command = [lame, "--quiet", "-r", "-s", str(synth.RATE / 1000), "--bitwidth", "16", "--signed",
               "--little-endian", "-m", "m", "-b", str(kbps), "--cbr", "--noreplaygain", "-q", "2", "-", "-"]
    done = subprocess.run(command, input=synth.to_pcm16(samples), capture_output=True, check=True)
    return done.stdout


def speak(text, settings):
    espeak = shutil.which("espeak-ng")
    if not espeak:
        raise SystemExit("espeak-ng is missing: install the Debian packages of scripts/debian-packages.txt")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "voice.wav")
        subprocess.run([espeak, "-v", settings["voice"], "-s", str(settings["speed"]), "-p", str(settings["pitch"]),
                        "-w", path, "--", text], check=True, capture_output=True)
        with wave.open(path, "rb") as handle:
            rate, frames = handle.getframerate(), handle.readframes(handle.getnframes())
    samples = np.frombuffer(frames, dtype="<i2").astype(np.float64) / 32768
    if rate != synth.RATE:
        positions = np.arange(0, len(samples) - 1, rate / synth.RATE)
        samples = np.interp(positions, np.arange(len(samples)), samples)
    return trim(samples)


def trim(samples, threshold=0.01):
    loud = np.nonzero(np.abs(samples) > threshold)[0]
    if len(loud) == 0:
        return samples
    start = max(0, loud[0] - int(0.01 * synth.RATE))
    end = min(len(samples), loud[-1] + int(0.05 * synth.RATE))
    return synth.fade(samples[start:end], 0.004, 0.03)


def load_module(path, name):
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def category_titles(src, language):
    titles = {}
    for path in sorted(glob.glob(os.path.join(src, "content", "categories", "*.json"))):
        with open(path, encoding="utf-8") as handle:
            data = json.load(handle)
        titles[int(data["category"])] = data["title"][language]
    return titles


def build(src, out_dir, log=print):
    sounds = os.path.join(src, "sounds")
    effects = load_module(os.path.join(sounds, "effects.py"), "quizway_sound_effects").EFFECTS
    rendered = {name: synth.normalise(synth.fade(make())) for name, make in effects.items()}
    with open(os.path.join(sounds, "voices.json"), encoding="utf-8") as handle:
        voices = json.load(handle)
    internal = {entry["under"] for entry in voices["effects"].values() if "under" in entry}
    for name, samples in sorted(rendered.items()):
        if name not in internal:
            write_if_changed(os.path.join(out_dir, "sounds", f"{name}.wav"), wav_bytes(samples))
    for name, entry in sorted(voices["effects"].items()):
        spoken = speak(entry["text"], voices["speech"][entry["language"]])
        if "under" in entry:
            spoken = synth.mix(max(len(spoken) / synth.RATE + 0.06, len(rendered[entry["under"]]) / synth.RATE),
                               (0, rendered[entry["under"]], 0.45), (0.06, spoken, 1.0))
        write_if_changed(os.path.join(out_dir, "sounds", f"{name}.wav"), wav_bytes(synth.normalise(spoken)))
    language = voices["categoryLanguage"]
    titles = category_titles(src, language)
    for number, title in sorted(titles.items()):
        spoken = synth.normalise(speak(title, voices["speech"][language]))
        write_if_changed(os.path.join(out_dir, "sounds", "C", f"{number}.mp3"), mp3_bytes(spoken, VOICE_KBPS))
    music = load_module(os.path.join(sounds, "music.py"), "quizway_music").build()
    write_if_changed(os.path.join(out_dir, "sounds", "Music.mp3"), mp3_bytes(synth.normalise(music, 0.8), MUSIC_KBPS))
    log(f"  {len(rendered) - len(internal) + len(voices['effects'])} effects, {len(titles)} category voices, music")
