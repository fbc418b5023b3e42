#!/usr/bin/env python3
"""Synthesises the game's sounds into content/: the effects under SE/ and BGM/home.wav.

  common_button  a short soft click for buttons: a 1.9 kHz tone that falls to 1.2 kHz and
                 fades out within 60 ms, over a 3 ms noise tick (44.1 kHz mono, 16 bit).
  piece_lift     a sweet leaving its jar: a 90 ms blip gliding up from 520 to 940 Hz.
  piece_drop     a sweet sent on its way: a 90 ms glide down from 880 to 440 Hz, softer.
  piece_land     a sweet landing in the glass: a 70 ms wooden tock at 330 Hz over a 2 ms tick.
  jar_finished   a jar full of one kind: a bell arpeggio C6 - E6 - G6 - C7, 0.55 s.
  coin           a coin reaching the counter: the two-note ding B5 - E6, 0.3 s.
  order_success  a customer served: a rising jingle C5 - E5 - G5 - C6, 0.6 s.
  order_fail     a wrong order: two sagging notes G4 - D#4 with a wobble, 0.55 s.
                 (effects: 22.05 kHz mono, 16 bit, each under 0.6 s so the next effect on
                 the one effect channel rarely cuts a long one short)
  home           the home music: four bars at 128 beats a minute over C - Am - F - G, a
                 plucked melody, a round bass and a light hi-hat (22.05 kHz mono, 16 bit). Every
                 note fades out inside its own length, so the file starts and ends in silence and
                 loops without a click.

The output is deterministic (noise from a fixed linear congruential generator): run
`python3 tools/make_sounds.py` after changing a number below and commit the WAV files with it.
With --check it writes nothing and exits 1, naming each file, when a committed WAV differs
from what it would write. Python 3 standard library only.
"""

import io
import math
import struct
import sys
import wave

import content_files


class Noise:
    """Deterministic white noise in -1..1."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def wav_bytes(rate, samples, peak):
    """Scales `samples` so the loudest one reaches `peak` (0..1): a 16-bit mono PCM file."""
    top = max(abs(s) for s in samples) or 1.0
    gain = peak / top
    data = b"".join(struct.pack("<h", int(round(s * gain * 32767))) for s in samples)
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data)
    return out.getvalue()


def click():
    rate = 44100
    length = int(0.060 * rate)
    noise = Noise(7)
    out = []
    phase = 0.0
    for i in range(length):
        t = i / rate
        freq = 1200 + 700 * math.exp(-t / 0.012)
        phase += 2 * math.pi * freq / rate
        tone = math.sin(phase) * math.exp(-t / 0.014)
        tick = noise.next() * math.exp(-t / 0.0012) * 0.5 if t < 0.003 else 0.0
        attack = min(1.0, i / (0.0008 * rate))  # no step at the very first sample
        release = min(1.0, (length - 1 - i) / (0.004 * rate))
        out.append((tone + tick) * attack * release)
    return wav_bytes(rate, out, 0.7)


EFFECT_RATE = 22050


def envelope(i, count, rate, attack=0.003, release=0.01):
    """Rises over `attack` s and falls to silence over the last `release` s: no clicks."""
    return min(1.0, i / (attack * rate)) * min(1.0, (count - 1 - i) / (release * rate))


def glide(start_hz, end_hz, seconds, decay):
    """A tone whose pitch slides from start_hz to end_hz, fading with time constant `decay`."""
    rate = EFFECT_RATE
    count = int(seconds * rate)
    out, phase = [], 0.0
    for i in range(count):
        t = i / rate
        freq = start_hz + (end_hz - start_hz) * (i / count)
        phase += 2 * math.pi * freq / rate
        tone = math.sin(phase) + 0.25 * math.sin(2 * phase)
        out.append(tone * math.exp(-t / decay) * envelope(i, count, rate))
    return out


def lift():
    return wav_bytes(EFFECT_RATE, glide(520, 940, 0.09, 0.06), 0.5)


def drop():
    return wav_bytes(EFFECT_RATE, glide(880, 440, 0.09, 0.05), 0.4)


def land():
    rate = EFFECT_RATE
    count = int(0.07 * rate)
    noise = Noise(5)
    out = []
    for i in range(count):
        t = i / rate
        tock = math.sin(2 * math.pi * 330 * t) * math.exp(-t / 0.018)
        tick = noise.next() * math.exp(-t / 0.0008) * 0.6 if t < 0.002 else 0.0
        out.append((tock + tick) * envelope(i, count, rate, attack=0.0005))
    return wav_bytes(rate, out, 0.55)


def notes(sequence, step, ring, length, bell=False):
    """Notes (MIDI) started `step` s apart, each ringing with time constant `ring`, in a
    buffer of `length` s; `bell` adds the inharmonic partial of a struck bar."""
    rate = EFFECT_RATE
    count = int(length * rate)
    buf = [0.0] * count
    for k, note in enumerate(sequence):
        first = int(k * step * rate)
        freq = midi_hz(note)
        for i in range(count - first):
            t = i / rate
            ph = 2 * math.pi * freq * t
            wave_ = math.sin(ph) + 0.3 * math.sin(2 * ph)
            if bell:
                wave_ += 0.2 * math.sin(2.76 * ph)
            buf[first + i] += wave_ * math.exp(-t / ring) * min(1.0, t / 0.002)
    return [v * envelope(i, count, rate) for i, v in enumerate(buf)]


def jar_finished():
    return wav_bytes(EFFECT_RATE, notes([84, 88, 91, 96], 0.06, 0.16, 0.55, bell=True), 0.6)


def coin():
    return wav_bytes(EFFECT_RATE, notes([83, 88], 0.07, 0.09, 0.3), 0.5)


def order_success():
    return wav_bytes(EFFECT_RATE, notes([72, 76, 79, 84], 0.09, 0.14, 0.6), 0.6)


def order_fail():
    rate = EFFECT_RATE
    count = int(0.55 * rate)
    out, phase = [], 0.0
    for i in range(count):
        t = i / rate
        base = midi_hz(67) if t < 0.22 else midi_hz(63)
        freq = base * (1 + 0.015 * math.sin(2 * math.pi * 6 * t)) * (1 - 0.04 * (t % 0.22) / 0.22)
        phase += 2 * math.pi * freq / rate
        local = t if t < 0.22 else t - 0.22
        tone = math.sin(phase) + 0.4 * math.sin(2 * phase) + 0.2 * math.sin(3 * phase)
        out.append(tone * min(1.0, local / 0.01) * math.exp(-local / 0.25) * envelope(i, count, rate))
    return wav_bytes(rate, out, 0.5)


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def add_note(buf, rate, start, dur, freq, level, kind):
    """Adds one note to `buf` from `start` (s) for `dur` (s); it is silent again at its end."""
    first = int(round(start * rate))
    count = int(round(dur * rate))
    attack = 0.004 if kind != "bass" else 0.010
    for i in range(count):
        t = i / rate
        ph = 2 * math.pi * freq * t
        if kind == "pluck":  # bright, fast-fading: fundamental with two soft overtones
            wave_ = math.sin(ph) + 0.35 * math.sin(2 * ph) + 0.12 * math.sin(3 * ph)
            env = math.exp(-t / 0.16)
        else:  # bass: round sine with a touch of the octave
            wave_ = math.sin(ph) + 0.2 * math.sin(2 * ph)
            env = math.exp(-t / 0.35)
        env *= min(1.0, t / attack) * min(1.0, (count - 1 - i) / (0.012 * rate))
        buf[first + i] += wave_ * env * level


def add_hat(buf, rate, start, noise, level):
    first = int(round(start * rate))
    count = int(0.035 * rate)
    prev = 0.0
    for i in range(count):
        n = noise.next()
        hp = n - prev  # a crude high-pass keeps it a tick, not a hiss
        prev = n
        env = math.exp(-i / rate / 0.008) * min(1.0, (count - 1 - i) / (0.005 * rate))
        buf[first + i] += hp * env * level


def home():
    rate = 22050
    beat = 60 / 128
    bars = 4
    buf = [0.0] * int(round(bars * 4 * beat * rate))
    noise = Noise(11)
    # Chords by bar: root notes of the bass (MIDI) and the melody, two eighth notes per beat
    # (None is a rest). C major pentatonic over C - Am - F - G.
    bass = [48, 45, 41, 43]
    melody = [
        [72, 76, 79, 76, 81, 79, 76, None],
        [72, 76, 74, 72, 69, 72, 76, None],
        [77, 76, 72, 69, 72, 74, 76, 72],
        [74, 79, 74, 71, 74, 76, 74, None],
    ]
    eighth = beat / 2
    for bar in range(bars):
        bar_start = bar * 4 * beat
        for b in range(4):
            note = bass[bar] + (12 if b == 2 else 0)
            add_note(buf, rate, bar_start + b * beat, beat, midi_hz(note), 0.55, "bass")
            add_hat(buf, rate, bar_start + b * beat + eighth, noise, 0.12)
        for k, note in enumerate(melody[bar]):
            if note is not None:
                add_note(buf, rate, bar_start + k * eighth, eighth, midi_hz(note), 0.4, "pluck")
    return wav_bytes(rate, buf, 0.6)


def outputs():
    """Every file the script makes: path under content/ -> its bytes."""
    return {"SE/common_button.wav": click(), "SE/piece_lift.wav": lift(),
            "SE/piece_drop.wav": drop(), "SE/piece_land.wav": land(),
            "SE/jar_finished.wav": jar_finished(), "SE/coin.wav": coin(),
            "SE/order_success.wav": order_success(), "SE/order_fail.wav": order_fail(),
            "BGM/home.wav": home()}


def seconds_of(_rel, data):
    with wave.open(io.BytesIO(data)) as w:
        return "%.3f s" % (w.getnframes() / w.getframerate())


def main(argv=None):
    return content_files.main(__file__,
                              "Synthesises the sound effects under content/SE and content/BGM/home.wav.",
                              outputs, argv, describe=seconds_of)


if __name__ == "__main__":
    sys.exit(main())
