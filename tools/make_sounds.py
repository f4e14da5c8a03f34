#!/usr/bin/env python3
"""Writes the game's music loop and sound effects as WAV files into assets/audio/.

Everything is synthesised from a few simple voices (soft sines with harmonics, plucks, noise
bursts) so the sounds can be tuned here and regenerated:

    python3 tools/make_sounds.py            # writes assets/audio/*.wav
    python3 tools/make_sounds.py --out DIR  # somewhere else

Python 3 standard library only. Every file is mono, 16-bit. The effects peak at -4 dBFS and the
music at -10 dBFS, so the music sits under the effects and a few effects over the music do not
clip.
"""

import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
PEAK = 10 ** (-4 / 20)  # effects: -4 dBFS
MUSIC_PEAK = 10 ** (-10 / 20)


def note_hz(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


# Semitones from A4 of the notes used below.
N = {
    "C3": -21, "D3": -19, "E3": -17, "F3": -16, "G3": -14, "A3": -12, "B3": -10,
    "C4": -9, "D4": -7, "E4": -5, "F4": -4, "G4": -2, "A4": 0, "B4": 2,
    "C5": 3, "D5": 5, "E5": 7, "F5": 8, "G5": 10, "A5": 12, "C6": 15, "E6": 19, "G6": 22,
}


def envelope(i, length, attack, release):
    """Linear attack, then an exponential-ish fall to silence at the end."""
    t = i / RATE
    total = length / RATE
    if t < attack:
        return t / attack
    tail = max(total - attack, 1e-6)
    x = (t - attack) / tail
    return (1 - x) ** release


def add(buffer, start, samples, gain=1.0, wrap=False):
    n = len(buffer)
    for k, s in enumerate(samples):
        j = start + k
        if j >= n:
            if not wrap:
                break
            j %= n
        buffer[j] += s * gain


def tone(freq, seconds, attack=0.01, release=2.0, harmonics=(1.0,), vibrato=0.0, glide=0.0):
    """A tone of harmonics (amplitudes of 1f, 2f, 3f, ...); `glide` octaves over its length."""
    length = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(length):
        x = i / max(length - 1, 1)
        f = freq * 2 ** (glide * x)
        if vibrato:
            f *= 1 + vibrato * math.sin(2 * math.pi * 5.5 * i / RATE)
        phase += 2 * math.pi * f / RATE
        v = sum(a * math.sin((h + 1) * phase) for h, a in enumerate(harmonics))
        out.append(v * envelope(i, length, attack, release))
    return out


def pluck(freq, seconds, brightness=0.5, seed=1):
    """A plucked string (Karplus-Strong): warm, short and never harsh."""
    rng = random.Random(seed)
    period = max(int(RATE / freq), 2)
    ring = [rng.uniform(-1, 1) for _ in range(period)]
    out = []
    length = int(seconds * RATE)
    prev = 0.0
    for i in range(length):
        j = i % period
        v = ring[j]
        nxt = ring[(j + 1) % period]
        ring[j] = 0.996 * ((1 - brightness) * prev + brightness * 0.5 * (v + nxt))
        prev = ring[j]
        out.append(v * envelope(i, length, 0.002, 1.0))
    return out


def noise(seconds, attack=0.002, release=3.0, lowpass=0.2, seed=2):
    rng = random.Random(seed)
    length = int(seconds * RATE)
    out = []
    y = 0.0
    for i in range(length):
        y += lowpass * (rng.uniform(-1, 1) - y)
        out.append(y * envelope(i, length, attack, release))
    return out


def normalise(buffer, peak=PEAK):
    top = max(1e-9, max(abs(s) for s in buffer))
    return [s * peak / top for s in buffer]


def fade_edges(buffer, seconds=0.004):
    n = min(int(seconds * RATE), len(buffer) // 2)
    for i in range(n):
        g = i / n
        buffer[i] *= g
        buffer[-1 - i] *= g
    return buffer


def write_wav(path, buffer):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for s in buffer:
            v = int(round(max(-1.0, min(1.0, s)) * 32767))
            frames += struct.pack("<h", v)
        w.writeframes(bytes(frames))


# --- the music loop ---------------------------------------------------------------------

def music():
    """Eight bars at 112 beats a minute: a soft pad, a bass, a plucked melody and light
    percussion over C - A minor - F - G, twice. Notes ringing past the end wrap to the start,
    so the loop is seamless."""
    bpm = 112
    beat = 60 / bpm
    bars = 8
    length = int(bars * 4 * beat * RATE)
    buf = [0.0] * length
    chords = [
        ("C3", ["C4", "E4", "G4"]), ("A3", ["A3", "C4", "E4"]),
        ("F3", ["F3", "A3", "C4"]), ("G3", ["G3", "B3", "D4"]),
    ] * 2
    melody = [  # (beat within the bar, note, beats) for each bar
        [(0, "E5", 1), (1, "G5", 1), (2, "A5", 0.5), (2.5, "G5", 0.5), (3, "E5", 1)],
        [(0, "C5", 1.5), (1.5, "D5", 0.5), (2, "E5", 1), (3, "C5", 1)],
        [(0, "A4", 1), (1, "C5", 1), (2, "D5", 1), (3, "F5", 1)],
        [(0, "G5", 1.5), (1.5, "F5", 0.5), (2, "D5", 1), (3, "B4", 1)],
        [(0, "E5", 0.5), (0.5, "G5", 0.5), (1, "C6", 1), (2, "G5", 1), (3, "E5", 1)],
        [(0, "A5", 1), (1, "G5", 0.5), (1.5, "E5", 0.5), (2, "C5", 2)],
        [(0, "F5", 1), (1, "A5", 1), (2, "G5", 0.5), (2.5, "F5", 0.5), (3, "D5", 1)],
        [(0, "B4", 1), (1, "D5", 1), (2, "G5", 2)],
    ]
    for bar, (root, chord) in enumerate(chords):
        start = int(bar * 4 * beat * RATE)
        for name in chord:  # pad: a slow swell held for the bar
            add(buf, start, tone(note_hz(N[name]), 4 * beat + 0.3, attack=0.4, release=1.5,
                                 harmonics=(1.0, 0.25, 0.08), vibrato=0.002), 0.10, wrap=True)
        for b in (0, 1.5, 2, 3.5):  # bass: a bouncy figure on the root
            s = int((bar * 4 + b) * beat * RATE)
            add(buf, s, tone(note_hz(N[root] - 12), 0.45 * beat * 2, attack=0.005, release=3,
                             harmonics=(1.0, 0.5, 0.15)), 0.32, wrap=True)
        for b, name, beats in melody[bar]:
            s = int((bar * 4 + b) * beat * RATE)
            add(buf, s, pluck(note_hz(N[name]), beats * beat + 0.4, brightness=0.45,
                              seed=bar * 10 + int(b * 2)), 0.35, wrap=True)
        for b in range(4):  # soft kick on every beat, shaker on the off-beats
            s = int((bar * 4 + b) * beat * RATE)
            add(buf, s, tone(90, 0.18, attack=0.002, release=4, glide=-1.2), 0.45, wrap=True)
            add(buf, int(s + 0.5 * beat * RATE), noise(0.06, release=4, lowpass=0.6,
                                                      seed=bar * 4 + b), 0.06, wrap=True)
    return normalise(buf, MUSIC_PEAK)


# --- the sound effects ------------------------------------------------------------------

def beam():
    """The beam firing: a short airy whoosh with a rising hum, one per shot."""
    buf = [0.0] * int(0.25 * RATE)
    add(buf, 0, noise(0.25, attack=0.02, release=2, lowpass=0.15, seed=5), 0.6)
    add(buf, 0, tone(330, 0.25, attack=0.02, release=2, harmonics=(1, 0.3), glide=0.5), 0.4)
    return normalise(fade_edges(buf))


def hit():
    """A part hit by the beam: a soft rubbery thump."""
    buf = [0.0] * int(0.14 * RATE)
    add(buf, 0, tone(220, 0.14, attack=0.002, release=3, harmonics=(1, 0.4, 0.1), glide=-0.6), 0.8)
    add(buf, 0, noise(0.05, release=3, lowpass=0.4, seed=6), 0.25)
    return normalise(fade_edges(buf))


def inflate():
    """A part swelling: a rising, wobbling squeak of a balloon."""
    buf = [0.0] * int(0.45 * RATE)
    add(buf, 0, tone(260, 0.45, attack=0.03, release=1.5, harmonics=(1, 0.5, 0.2),
                     vibrato=0.03, glide=1.0), 0.7)
    add(buf, 0, noise(0.45, attack=0.05, release=1.5, lowpass=0.08, seed=7), 0.2)
    return normalise(fade_edges(buf))


def death_pop():
    """An enemy turning into a balloon: a bright pop, then a little upward chirp."""
    buf = [0.0] * int(0.5 * RATE)
    add(buf, 0, noise(0.08, attack=0.001, release=5, lowpass=0.9, seed=8), 0.9)
    add(buf, 0, tone(160, 0.12, attack=0.001, release=4, glide=-1), 0.6)
    add(buf, int(0.07 * RATE), tone(note_hz(N["E5"]), 0.35, attack=0.01, release=2,
                                    harmonics=(1, 0.3), glide=0.6), 0.35)
    return normalise(fade_edges(buf))


def coin():
    """A coin: two quick bell notes a fourth apart."""
    buf = [0.0] * int(0.45 * RATE)
    bell = (1.0, 0.0, 0.35, 0.0, 0.12)
    add(buf, 0, tone(note_hz(N["B4"] + 12), 0.12, attack=0.002, release=3, harmonics=bell), 0.6)
    add(buf, int(0.08 * RATE), tone(note_hz(N["E6"]), 0.37, attack=0.002, release=2.5,
                                    harmonics=bell), 0.7)
    return normalise(fade_edges(buf))


def win():
    """A level won: a rising major arpeggio ending on a held chord."""
    buf = [0.0] * int(1.6 * RATE)
    for k, name in enumerate(["C5", "E5", "G5", "C6"]):
        add(buf, int(k * 0.12 * RATE), pluck(note_hz(N[name]), 1.2 - k * 0.1, brightness=0.5,
                                             seed=20 + k), 0.5)
    for name in ["C5", "E5", "G5"]:
        add(buf, int(0.48 * RATE), tone(note_hz(N[name]), 1.1, attack=0.05, release=2,
                                        harmonics=(1, 0.3, 0.1)), 0.18)
    return normalise(fade_edges(buf))


def lose():
    """A level lost: a slow, falling, slightly sad three-note phrase."""
    buf = [0.0] * int(1.5 * RATE)
    for k, name in enumerate(["G4", "E4", "C4"]):
        add(buf, int(k * 0.3 * RATE), tone(note_hz(N[name]), 0.6 if k < 2 else 0.9,
                                           attack=0.02, release=2, harmonics=(1, 0.4, 0.15),
                                           vibrato=0.004, glide=-0.05), 0.5)
    return normalise(fade_edges(buf))


SOUNDS = {
    "Music": music,
    "Beam": beam,
    "Hit": hit,
    "Inflate": inflate,
    "DeathPop": death_pop,
    "Coin": coin,
    "Win": win,
    "Lose": lose,
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "assets", "audio"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in SOUNDS.items():
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, make())
        print("wrote", os.path.relpath(path, root))


if __name__ == "__main__":
    main()
