#!/usr/bin/env python3
"""Writes the game's placeholder sounds as WAV files under assets/sounds/.

Usage:
    python3 assets/tools/make_sounds.py            # (re)write assets/sounds
    python3 assets/tools/make_sounds.py --out DIR  # write somewhere else

One file per clip name that the Sound component plays (<clip>.wav): short synthesised effects
for the shots, the button sounds (click, success, refusal), the tank explosion, four monster
deaths and the boss alert, the title jingle, and two music loops (title and battle) whose end
joins their start without a click. Everything is made from oscillators, noise and envelopes; the
output depends on nothing but this file (the noise is seeded), so running it twice gives the same
bytes. Mono, 22,050 Hz, IMA ADPCM (4 bits a sample, which SDL reads) keeps the committed files
small.
"""

import argparse
import math
import os
import random
import struct

RATE = 22050


# ---- oscillators and envelopes ----

def square(phase, duty=0.5):
    return 1.0 if (phase % 1.0) < duty else -1.0


def triangle(phase):
    p = phase % 1.0
    return 4 * p - 1 if p < 0.5 else 3 - 4 * p


def saw(phase):
    return 2 * (phase % 1.0) - 1


def env(t, dur, attack=0.005, release=None):
    """A linear attack, then an exponential fall that reaches silence at `dur`."""
    if t < 0 or t >= dur:
        return 0.0
    a = min(1.0, t / attack) if attack > 0 else 1.0
    rel = release if release is not None else dur
    fall = math.exp(-5.0 * t / rel)
    tail = min(1.0, (dur - t) / 0.01)  # no click at the end
    return a * fall * tail


def render(dur, fn):
    n = int(dur * RATE)
    return [fn(i / RATE) for i in range(n)]


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, v in enumerate(t):
            out[i] += v
    return out


def normalise(samples, peak=0.8):
    m = max(1e-9, max(abs(v) for v in samples))
    return [v * peak / m for v in samples]


class Noise:
    """White noise, seeded per sound, and a one-pole low-pass of it."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.lp = 0.0

    def white(self):
        return self.rng.uniform(-1, 1)

    def low(self, k):
        self.lp += k * (self.white() - self.lp)
        return self.lp


# ---- effects ----

def shot(seed, dur, tone, k):
    nz = Noise(seed)

    def f(t):
        body = nz.low(k) * env(t, dur, 0.001, dur * 0.5)
        thump = math.sin(2 * math.pi * tone * t * (1 - t * 2)) * env(t, dur * 0.5, 0.001)
        return body + 0.6 * thump

    return normalise(render(dur, f), 0.85)


def blip(freqs, dur, duty=0.5, peak=0.55):
    """Square-wave notes one after another, each with its own short envelope."""
    step = dur / len(freqs)

    def f(t):
        i = min(len(freqs) - 1, int(t / step))
        return square(freqs[i] * t, duty) * env(t - i * step, step, 0.002)

    return normalise(render(dur, f), peak)


def explosion(seed, dur):
    nz = Noise(seed)

    def f(t):
        k = 0.25 * math.exp(-3 * t) + 0.02
        rumble = math.sin(2 * math.pi * 45 * t) * env(t, dur, 0.002, dur * 0.6)
        return nz.low(k) * env(t, dur, 0.002, dur * 0.7) + 0.5 * rumble

    return normalise(render(dur, f), 0.9)


def death(seed, start, end, dur):
    nz = Noise(seed)

    def f(t):
        freq = start + (end - start) * (t / dur)
        voice = saw(freq * t) * 0.6 + square(freq * 0.5 * t, 0.3) * 0.3
        return (voice + 0.25 * nz.white()) * env(t, dur, 0.01, dur * 0.8)

    return normalise(render(dur, f), 0.6)


def alarm(dur):
    def f(t):
        freq = 660 if int(t * 6) % 2 == 0 else 880
        return square(freq * t, 0.4) * env(t % (1 / 6), 1 / 6, 0.005, 0.5) * (1 - t / dur * 0.3)

    return normalise(render(dur, f), 0.6)


# ---- music ----

NOTE = {n: i for i, n in enumerate(['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B'])}


def freq(name):
    """"A4" -> 440.0; "-" is a rest."""
    if name == '-':
        return 0.0
    octave = int(name[-1])
    return 440.0 * 2 ** ((NOTE[name[:-1]] + 12 * (octave - 4) - 9) / 12)


def song(bpm, bars, lead, bass, chords, drums, seed, lead_duty=0.25):
    """A loop of `bars` 4/4 bars; lead and bass are note lists of eighths; chords one a bar."""
    beat = 60.0 / bpm
    eighth = beat / 2
    dur = bars * 4 * beat
    n = int(round(dur * RATE))
    out = [0.0] * n
    nz = Noise(seed)

    def add(start, length, fn, gain):
        i0 = int(start * RATE)
        for i in range(i0, min(n, i0 + int(length * RATE))):
            t = (i - i0) / RATE
            out[i] += gain * fn(t, length)

    for k, note in enumerate(lead):
        f = freq(note)
        if f:
            add(k * eighth, eighth * 0.95, lambda t, L, f=f: square(f * t, lead_duty) * env(t, L, 0.004, L * 1.5), 0.22)
    for k, note in enumerate(bass):
        f = freq(note)
        if f:
            add(k * eighth, eighth * 0.95, lambda t, L, f=f: triangle(f * t) * env(t, L, 0.004, L * 3), 0.4)
    for bar, chord in enumerate(chords):
        for note in chord:
            f = freq(note)
            add(bar * 4 * beat, 4 * beat, lambda t, L, f=f: square(f * t, 0.5) * env(t, L, 0.05, L * 2), 0.05)
    for k, hit in enumerate(drums):
        start = k * eighth
        if hit == 'k':
            add(start, 0.18, lambda t, L: math.sin(2 * math.pi * (110 - 300 * t) * t) * env(t, L, 0.001, 0.1), 0.6)
        elif hit == 's':
            add(start, 0.14, lambda t, L: nz.white() * env(t, L, 0.001, 0.07), 0.3)
        elif hit == 'h':
            add(start, 0.05, lambda t, L: nz.white() * env(t, L, 0.001, 0.02), 0.12)
    return normalise(out, 0.7)


def title_music():
    lead = ('E5 - G5 - A5 - G5 E5 D5 - E5 - - - - - - - '
            'C5 - E5 - G5 - A5 G5 E5 - D5 - - - - - '
            'E5 - G5 - A5 - C6 B5 A5 - G5 - E5 - - - '
            'D5 - E5 - C5 - D5 - E5 - - - - - - -').split()
    bass = ('A2 - A3 - A2 - A3 - F2 - F3 - F2 - F3 - '
            'C3 - C4 - C3 - C4 - G2 - G3 - G2 - G3 - ') * 2
    chords = [['A3', 'C4', 'E4'], ['F3', 'A3', 'C4'], ['C4', 'E4', 'G4'], ['G3', 'B3', 'D4']] * 2
    drums = 'k - h - s - h - ' * 8
    return song(96, 8, lead, bass.split(), chords[:8], drums.split(), 11)


def battle_music():
    lead = ('A4 A4 C5 A4 D5 C5 A4 G4 A4 - E5 - D5 C5 A4 - '
            'F4 F4 A4 F4 C5 A4 G4 F4 G4 - C5 - B4 G4 E4 - ').split() * 2
    bass = ('A2 A3 A2 A3 A2 A3 A2 A3 F2 F3 F2 F3 F2 F3 F2 F3 '
            'D2 D3 D2 D3 D2 D3 D2 D3 E2 E3 E2 E3 E2 E3 E2 E3 ').split() * 2
    chords = [['A3', 'C4', 'E4'], ['F3', 'A3', 'C4'], ['D3', 'F3', 'A3'], ['E3', 'G#3', 'B3']] * 2
    drums = ('k h s h k k s h ' * 8).split()
    return song(140, 8, lead, bass, chords, drums, 13, lead_duty=0.125)


def jingle():
    return blip([freq(n) for n in ['C5', 'E5', 'G5', 'C6', 'G5', 'C6']], 0.9, peak=0.6)


def sounds():
    return {
        'rifle_shot': shot(1, 0.22, 140, 0.35),
        'rifle_shot2': shot(2, 0.26, 120, 0.3),
        'sniper_shot': shot(3, 0.45, 90, 0.5),
        'shotgun_shot': shot(4, 0.4, 80, 0.2),
        'famus': shot(5, 0.2, 160, 0.45),
        'mashine': shot(6, 0.16, 180, 0.4),
        'button_click': blip([1200], 0.05),
        'button1': blip([880, 1320], 0.16),  # success: up
        'button_art1': blip([220, 165], 0.22, duty=0.3),  # refusal: low and down
        'tank_explo': explosion(7, 0.9),
        'death1': death(8, 520, 180, 0.35),
        'death2': death(9, 440, 120, 0.4),
        'death3': death(10, 700, 260, 0.3),
        'death4': death(11, 360, 90, 0.45),
        'boss_alert': alarm(1.2),
        'bgm_start_title': jingle(),
        'bgm_title': title_music(),
        'bgm_ingame': battle_music(),
    }


# ---- IMA ADPCM WAV ----

STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66,
         73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408,
         449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066,
         2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630,
         9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794,
         32767]
INDEX = [-1, -1, -1, -1, 2, 4, 6, 8]
BLOCK = 512                           # bytes a block, mono
PER_BLOCK = (BLOCK - 4) * 2 + 1       # samples a block: the header's one and two a byte


def encode_block(pcm):
    """One block: the first sample in the header, then 4-bit codes, two a byte, low nibble first."""
    pred = pcm[0]
    index = 0
    # Start from a step size that fits the block's first difference, so the start does not smear.
    if len(pcm) > 1:
        d = abs(pcm[1] - pcm[0])
        while index < 88 and STEPS[index] < d:
            index += 1
    out = bytearray(struct.pack('<hBB', pred, index, 0))
    codes = []
    for s in pcm[1:]:
        step = STEPS[index]
        diff = s - pred
        code = 0
        if diff < 0:
            code = 8
            diff = -diff
        delta = step >> 3
        if diff >= step:
            code |= 4
            diff -= step
            delta += step
        if diff >= step >> 1:
            code |= 2
            diff -= step >> 1
            delta += step >> 1
        if diff >= step >> 2:
            code |= 1
            delta += step >> 2
        pred = pred - delta if code & 8 else pred + delta
        pred = max(-32768, min(32767, pred))
        index = max(0, min(88, index + INDEX[code & 7]))
        codes.append(code)
    codes += [0] * ((PER_BLOCK - 1) - len(codes))
    for i in range(0, len(codes), 2):
        out.append(codes[i] | (codes[i + 1] << 4))
    return bytes(out)


def soften(samples, k=0.45):
    """A gentle low-pass: square edges ring less, and 4-bit steps follow them more closely."""
    out, y = [], 0.0
    for v in samples:
        y += k * (v - y)
        out.append(y)
    return out


def write_wav(path, samples):
    samples = soften(samples)
    pcm = [max(-32768, min(32767, int(round(v * 32767)))) for v in samples]
    blocks = []
    for i in range(0, len(pcm), PER_BLOCK):
        chunk = pcm[i:i + PER_BLOCK]
        chunk += [chunk[-1]] * (PER_BLOCK - len(chunk)) if len(chunk) < PER_BLOCK else []
        blocks.append(encode_block(chunk))
    data = b''.join(blocks)
    byte_rate = RATE * BLOCK // PER_BLOCK
    fmt = struct.pack('<HHIIHHHH', 0x11, 1, RATE, byte_rate, BLOCK, 4, 2, PER_BLOCK)
    fact = struct.pack('<I', len(pcm))
    body = (b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'fact' + struct.pack('<I', 4) + fact +
            b'data' + struct.pack('<I', len(data)) + data)
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', len(body)) + body)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument('--out', default=os.path.join(here, '..', 'sounds'))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    total = 0
    made = sounds()
    for name, samples in sorted(made.items()):
        path = os.path.join(args.out, name + '.wav')
        write_wav(path, samples)
        total += os.path.getsize(path)
    print(f'wrote {len(made)} sounds, {total // 1024} KiB, to {os.path.normpath(args.out)}')


if __name__ == '__main__':
    main()
