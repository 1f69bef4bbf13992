#!/usr/bin/env python3
"""Writes the game's placeholder sounds as small 16-bit mono WAV files next to this script.

The lengths are whole numbers of samples so the clip lengths the game reads from the headers are exact:
click 0.04 s, coin 0.06 s, chime 0.5 s, ambient_loop 2 s. The ambient loop uses only tones that complete whole cycles
in its length, so it repeats without a click at the seam.
usage: python3 content/assets/audio/generate_sounds.py
"""
import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, rate, samples):
    with wave.open(os.path.join(HERE, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))


def click(rate=22050, seconds=0.04):
    n = round(rate * seconds)
    # A short, fast-decaying 2 kHz blip with a tiny bit of noise-like detune.
    return [0.6 * math.exp(-i / (rate * 0.006)) * math.sin(2 * math.pi * 2000 * i / rate)
            * (1 + 0.2 * math.sin(2 * math.pi * 3130 * i / rate)) for i in range(n)]


def coin(rate=22050, seconds=0.06):
    n = round(rate * seconds)
    # A bright tick for a counter running up: B6 then E7 in quick succession, each decaying fast.
    out = []
    for i in range(n):
        t = i / rate
        f = 1975.5 if t < seconds / 3 else 2637.0
        out.append(0.45 * math.exp(-(t % (seconds / 3)) / 0.012) * math.sin(2 * math.pi * f * t) * (1 - i / n))
    return out


def chime(rate=22050, seconds=0.5):
    n = round(rate * seconds)
    out = []
    for i in range(n):
        t = i / rate
        # Two partials a fifth apart (E6 and B6), soft attack, exponential decay to silence at the end.
        env = min(1.0, t / 0.005) * math.exp(-t / 0.12) * (1 - i / n)
        out.append(0.5 * env * (math.sin(2 * math.pi * 1318.5 * t) + 0.5 * math.sin(2 * math.pi * 1975.5 * t)))
    return out


def ambient_loop(rate=11025, seconds=2.0):
    n = round(rate * seconds)
    out = []
    for i in range(n):
        t = i / rate
        # 110 Hz and 165 Hz hum, swelling once per loop (0.5 Hz): every term is periodic in 2 s.
        swell = 0.75 + 0.25 * math.sin(2 * math.pi * 0.5 * t)
        out.append(0.25 * swell * (math.sin(2 * math.pi * 110 * t) + 0.6 * math.sin(2 * math.pi * 165 * t)))
    return out


if __name__ == "__main__":
    write("click.wav", 22050, click())
    write("coin.wav", 22050, coin())
    write("chime.wav", 22050, chime())
    write("ambient_loop.wav", 11025, ambient_loop())
