#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Tones in a raw recording of SDL's disk audio driver (signed 16-bit mono).

Prints one line per tone: start and length in milliseconds and frequency in
hertz, measured from the sign changes of the samples. A tone is a stretch of
half periods of one length; the last half period of a tone may be cut short
by the next tone or by silence.

With expectations LENGTH_MS@FREQUENCY_HZ given, exits 1 unless exactly these
tones sounded, one straight after the other, each within 2 ms and 1 %.

usage: audio_tones.py FILE [LENGTH_MS@FREQUENCY_HZ ...]
"""
import struct
import sys


def runs(samples):
    """(start, length, value) of each stretch of equal samples."""
    out = []
    start = 0
    for i in range(1, len(samples) + 1):
        if i == len(samples) or samples[i] != samples[start]:
            out.append((start, i - start, samples[start]))
            start = i
    return out


def tones(samples):
    """(start, length) of each tone, in samples."""
    sounding = [r for r in runs(samples) if r[2] != 0]
    found = []
    i = 0
    while i < len(sounding):
        start, half, _ = sounding[i]
        end = start + half
        j = i + 1
        while j < len(sounding) and sounding[j][0] == end:
            length = sounding[j][1]
            if abs(length - half) <= 2:
                pass
            elif length < half and not (j + 1 < len(sounding) and sounding[j + 1][0] == end + length
                                        and abs(sounding[j + 1][1] - length) <= 2):
                end += length  # the cut-short last half period
                j += 1
                break
            else:
                break
            end += length
            j += 1
        found.append((start, end - start))
        i = j
    return found


RATE = 48000


def measure(samples):
    """(start ms, length ms, frequency Hz) of each tone."""
    measured = []
    for start, length in tones(samples):
        # Frequency from the whole half periods: the edges inside the tone.
        edges = [s for s, _, _ in runs(samples[start:start + length])][1:]
        frequency = (len(edges) - 1) * RATE / 2 / (edges[-1] - edges[0]) if len(edges) >= 2 else 0.0
        measured.append((start * 1000 / RATE, length * 1000 / RATE, frequency))
    return measured


def as_expected(measured, expected):
    if len(measured) != len(expected):
        return False
    for i, ((start, length, frequency), (want_length, want_frequency)) in enumerate(zip(measured, expected)):
        if abs(length - want_length) > 2 or abs(frequency - want_frequency) > want_frequency / 100:
            return False
        if i > 0 and abs(measured[i - 1][0] + measured[i - 1][1] - start) > 0.1:
            return False
    return True


def main():
    data = open(sys.argv[1], "rb").read()
    samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
    measured = measure(samples)
    for tone in measured:
        print("%.2f ms: %.2f ms at %.2f Hz" % tone)
    expected = [tuple(float(x) for x in arg.split("@")) for arg in sys.argv[2:]]
    if expected and not as_expected(measured, expected):
        print("expected, back to back: " + ", ".join("%.2f ms at %.2f Hz" % e for e in expected))
        sys.exit(1)


main()
