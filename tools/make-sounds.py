#!/usr/bin/env python3
"""Writes the game's sound clips to assets/audio/: mono, 22050 Hz, 16-bit WAV.

Every clip is made from plain sine partials with soft envelopes, so the output is the same on every run.
Run from anywhere: python3 tools/make-sounds.py
"""

import math
import os
import struct
import wave

RATE = 22050
OUT_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "audio"))


def note_hz(name):
    """Frequency of a note name such as "C5" or "F#4" (A4 = 440 Hz)."""
    steps = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0,
             "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2.0 ** ((steps[pitch] + 12 * (octave - 4)) / 12.0)


def bell(buffer, start, hz, seconds, level, decay, wrap=False):
    """Adds a soft bell-like tone: a quick rise, then an exponential fade; `wrap` folds the tail onto the start."""
    first = int(start * RATE)
    attack = 0.008
    for i in range(int(seconds * RATE)):
        t = i / RATE
        rise = min(1.0, t / attack)
        env = rise * math.exp(-t * decay) * (1.0 - t / seconds)
        phase = 2.0 * math.pi * hz * t
        value = math.sin(phase) + 0.25 * math.sin(2.0 * phase) + 0.08 * math.sin(3.0 * phase)
        index = first + i
        if wrap:
            index %= len(buffer)
        elif index >= len(buffer):
            break
        buffer[index] += level * env * value


def sweep(buffer, start, from_hz, to_hz, seconds, level):
    """Adds a tone gliding from one pitch to another, shaped by a smooth hump."""
    first = int(start * RATE)
    phase = 0.0
    count = int(seconds * RATE)
    for i in range(count):
        k = i / count
        hz = from_hz * (to_hz / from_hz) ** k
        phase += 2.0 * math.pi * hz / RATE
        env = math.sin(math.pi * k) ** 2
        buffer[first + i] += level * env * (math.sin(phase) + 0.2 * math.sin(2.0 * phase))


def normalised(buffer, peak):
    top = max(abs(v) for v in buffer) or 1.0
    return [v * peak / top for v in buffer]


def write(name, buffer):
    path = os.path.join(OUT_DIR, name + ".wav")
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(round(v * 32767))) for v in buffer))
    print(f"{path}: {len(buffer) / RATE:.2f} s")


def bgm():
    """A calm four-chord arpeggio with a soft bass, 4.8 s, made to loop without a seam."""
    beat = 0.3
    chords = [
        ("C3", ["C5", "E5", "G5", "E5"]),
        ("A2", ["A4", "C5", "E5", "C5"]),
        ("F2", ["F4", "A4", "C5", "A4"]),
        ("G2", ["G4", "B4", "D5", "B4"]),
    ]
    buffer = [0.0] * int(len(chords) * 4 * beat * RATE)
    for bar, (bass, notes) in enumerate(chords):
        bar_start = bar * 4 * beat
        bell(buffer, bar_start, note_hz(bass), 1.6, 0.5, 1.5, wrap=True)
        for step, note in enumerate(notes):
            bell(buffer, bar_start + step * beat, note_hz(note), 0.9, 0.35, 4.0, wrap=True)
    return normalised(buffer, 0.35)


def jump():
    buffer = [0.0] * int(0.22 * RATE)
    sweep(buffer, 0.0, 320.0, 960.0, 0.2, 1.0)
    return normalised(buffer, 0.45)


def retry():
    buffer = [0.0] * int(0.55 * RATE)
    bell(buffer, 0.0, note_hz("E5"), 0.3, 1.0, 8.0)
    bell(buffer, 0.16, note_hz("A4"), 0.38, 1.0, 7.0)
    return normalised(buffer, 0.45)


def check_point():
    buffer = [0.0] * int(0.8 * RATE)
    bell(buffer, 0.0, note_hz("E6"), 0.4, 0.8, 6.0)
    bell(buffer, 0.1, note_hz("B6"), 0.7, 1.0, 4.5)
    return normalised(buffer, 0.45)


def back():
    buffer = [0.0] * int(0.7 * RATE)
    for i, note in enumerate(["G5", "E5", "C5"]):
        bell(buffer, i * 0.12, note_hz(note), 0.45, 1.0, 6.0)
    return normalised(buffer, 0.45)


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    write("bgm", bgm())
    write("jump", jump())
    write("retry", retry())
    write("checkPoint", check_point())
    write("return", back())


if __name__ == "__main__":
    main()
