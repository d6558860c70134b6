#!/usr/bin/env python3
"""Writes the program's cues (16-bit mono WAV, 44.1 kHz) into this folder: the alert cues and the
feedback sounds (lock, unlock, welcome).

Each cue is a few sine partials under an envelope: a short linear attack, an exponential decay and a
20 ms fade at the end. Run once; the WAV files are committed and compiled in as ":/sounds/<name>.wav".
"""
import math
import struct
import wave
from pathlib import Path

RATE = 44100


def cue(name, notes, length, decay):
    """`notes`: (start seconds, [(frequency Hz, amplitude), ...]); each note has its own envelope."""
    frames = bytearray()
    for index in range(int(length * RATE)):
        t = index / RATE
        sample = 0.0
        for start, partials in notes:
            local = t - start
            if local < 0:
                continue
            envelope = min(1.0, local / 0.006) * math.exp(-decay * local)
            sample += envelope * sum(a * math.sin(2 * math.pi * f * local) for f, a in partials)
        sample *= min(1.0, (length - t) / 0.02)
        frames += struct.pack("<h", int(max(-1.0, min(1.0, sample)) * 32767 * 0.8))
    with wave.open(str(Path(__file__).with_name(name + ".wav")), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


# Two low notes, the second a fourth below the first.
cue("falling-pair", [(0.0, [(523.25, 0.5), (1046.5, 0.15)]), (0.18, [(392.0, 0.5), (784.0, 0.15)])], 0.7, 5.0)
# A soft low tone with a slow fade.
cue("soft-hum", [(0.0, [(220.0, 0.45), (330.0, 0.15), (440.0, 0.08)])], 0.9, 3.5)
# A bell: partials off the harmonic series.
cue("bright-bell", [(0.0, [(880.0, 0.45), (2420.0, 0.15), (3960.0, 0.06)])], 0.8, 5.5)
# A short high tick.
cue("glass-tick", [(0.0, [(1760.0, 0.5), (3520.0, 0.12)])], 0.25, 18.0)
# The lock: a short falling double click.
cue("lock", [(0.0, [(1200.0, 0.4), (2400.0, 0.1)]), (0.05, [(900.0, 0.45)])], 0.18, 30.0)
# The unlock: a short rising pair.
cue("unlock", [(0.0, [(900.0, 0.4)]), (0.06, [(1350.0, 0.4), (2700.0, 0.08)])], 0.22, 25.0)
# The welcome: a major chord, note by note.
cue("welcome", [(0.0, [(523.25, 0.3)]), (0.09, [(659.25, 0.3)]), (0.18, [(783.99, 0.3), (1567.98, 0.06)])], 1.0, 4.0)
