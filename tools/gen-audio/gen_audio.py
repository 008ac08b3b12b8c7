#!/usr/bin/env python3
"""Synthesises the game's music and sound effects into assets/Audio/.

Everything is made from sine waves, noise and a few filters, with a fixed random seed, so
the output is the same on every run. Each sound is written as a 16-bit mono WAV and, when
oggenc (Debian: vorbis-tools) is on the PATH, encoded to Ogg Vorbis instead.

    python3 tools/gen-audio/gen_audio.py [--out assets/Audio] [--wav] [--only NAME ...]
"""

import argparse
import array
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TAU = 2.0 * math.pi


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """'C5', 'F#4', 'Bb3' -> MIDI number."""
    base = NOTE_INDEX[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        base -= 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + base


# --- building blocks -------------------------------------------------------------------------


class Loop:
    """A buffer whose end wraps onto its start, so what is mixed into it loops seamlessly."""

    def __init__(self, seconds):
        self.n = int(round(seconds * RATE))
        self.data = array.array("d", bytes(8 * self.n))

    def add(self, start_sec, samples, gain=1.0):
        n = self.n
        i = int(round(start_sec * RATE)) % n
        data = self.data
        for s in samples:
            data[i] += s * gain
            i += 1
            if i == n:
                i = 0


def mix_at(buf, start_sec, samples, gain=1.0):
    i = int(round(start_sec * RATE))
    need = i + len(samples)
    if need > len(buf):
        buf.extend([0.0] * (need - len(buf)))
    for k, s in enumerate(samples):
        buf[i + k] += s * gain


def toy_piano(freq, seconds):
    """Struck metal tine: a bright, fast-fading start over a rounder body."""
    n = int(seconds * RATE)
    out = array.array("d", bytes(8 * n))
    partials = ((1.0, 1.0, 3.0), (2.0, 0.35, 6.0), (2.76, 0.22, 9.0), (5.4, 0.08, 16.0))
    attack = int(0.003 * RATE)
    for ratio, amp, decay in partials:
        f = freq * ratio
        if f > RATE * 0.45:
            continue
        w = TAU * f / RATE
        d = math.exp(-decay / RATE)
        a = amp
        for k in range(n):
            out[k] += a * math.sin(w * k)
            a *= d
    for k in range(min(attack, n)):
        out[k] *= k / attack
    release = int(0.02 * RATE)
    for k in range(max(0, n - release), n):
        out[k] *= (n - k) / release
    return out


def marimba(freq, seconds):
    n = int(seconds * RATE)
    out = array.array("d", bytes(8 * n))
    for ratio, amp, decay in ((1.0, 1.0, 7.0), (4.0, 0.25, 22.0), (10.0, 0.05, 40.0)):
        f = freq * ratio
        if f > RATE * 0.45:
            continue
        w = TAU * f / RATE
        d = math.exp(-decay / RATE)
        a = amp
        for k in range(n):
            out[k] += a * math.sin(w * k)
            a *= d
    attack = int(0.002 * RATE)
    for k in range(attack):
        out[k] *= k / attack
    return out


def pluck_bass(freq, seconds):
    n = int(seconds * RATE)
    out = array.array("d", bytes(8 * n))
    w = TAU * freq / RATE
    d = math.exp(-5.0 / RATE)
    bright = math.exp(-14.0 / RATE)
    a, b = 1.0, 1.0
    attack = int(0.004 * RATE)
    for k in range(n):
        x = w * k
        s = math.sin(x) + 0.35 * b * math.sin(2 * x) + 0.12 * b * math.sin(3 * x)
        out[k] = a * s * (k / attack if k < attack else 1.0)
        a *= d
        b *= bright
    release = int(0.03 * RATE)
    for k in range(max(0, n - release), n):
        out[k] *= (n - k) / release
    return out


def soft_pad(freqs, seconds):
    """Two slightly detuned sines per note, swelling in and out: fills the space between hits."""
    n = int(seconds * RATE)
    out = array.array("d", bytes(8 * n))
    for f in freqs:
        for detune in (0.997, 1.003):
            w = TAU * f * detune / RATE
            for k in range(n):
                out[k] += math.sin(w * k)
    fade = int(0.25 * RATE)
    for k in range(n):
        env = min(1.0, k / fade, (n - k) / fade)
        out[k] *= env * env
    return out


def kick(rng):
    n = int(0.28 * RATE)
    out = array.array("d", bytes(8 * n))
    phase = 0.0
    for k in range(n):
        t = k / RATE
        f = 50.0 + 110.0 * math.exp(-t * 30.0)
        phase += TAU * f / RATE
        out[k] = math.sin(phase) * math.exp(-t * 14.0)
    for k in range(int(0.004 * RATE)):
        out[k] += 0.3 * (rng.random() * 2 - 1) * (1 - k / (0.004 * RATE))
    return out


def clap(rng):
    n = int(0.18 * RATE)
    out = array.array("d", bytes(8 * n))
    prev = 0.0
    lp = 0.0
    for k in range(n):
        t = k / RATE
        x = rng.random() * 2 - 1
        hp = x - prev  # a crude high-pass keeps it crisp rather than hissy-low
        prev = x
        lp += 0.35 * (hp - lp)
        # Three quick bursts, then the tail: what makes a clap sound like hands.
        burst = 1.0 if t < 0.03 and int(t / 0.01) % 2 == 0 else 0.0
        env = max(burst * math.exp(-(t % 0.01) * 300), math.exp(-t * 22.0) * (t >= 0.02))
        out[k] = lp * env + 0.15 * math.sin(TAU * 190 * t) * math.exp(-t * 40)
    return out


def hat(rng, open_=False):
    n = int((0.12 if open_ else 0.045) * RATE)
    out = array.array("d", bytes(8 * n))
    prev = 0.0
    decay = 30.0 if open_ else 90.0
    for k in range(n):
        x = rng.random() * 2 - 1
        out[k] = (x - prev) * math.exp(-k / RATE * decay)
        prev = x
    return out


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    g = peak / top
    return array.array("d", (s * g for s in samples))


def fade_edges(samples, in_sec=0.002, out_sec=0.01):
    n = len(samples)
    a = max(1, int(in_sec * RATE))
    b = max(1, int(out_sec * RATE))
    for k in range(min(a, n)):
        samples[k] *= k / a
    for k in range(max(0, n - b), n):
        samples[k] *= (n - k) / b
    return samples


# --- music -----------------------------------------------------------------------------------

BPM = 120.0
BEAT = 60.0 / BPM
BARS = 16

# One chord per bar: a bright I-vi-IV-V verse twice, then a lift that turns back to the top.
CHORDS = ["C", "Am", "F", "G", "C", "Am", "F", "G", "F", "G", "Em", "Am", "F", "G", "C", "G"]
CHORD_NOTES = {
    "C": ("C4", "E4", "G4"),
    "Am": ("A3", "C4", "E4"),
    "F": ("F3", "A3", "C4"),
    "G": ("G3", "B3", "D4"),
    "Em": ("E3", "G3", "B3"),
}
BASS = {"C": ("C2", "G2"), "Am": ("A1", "E2"), "F": ("F1", "C2"), "G": ("G1", "D2"), "Em": ("E2", "B2")}

# Melody, bar by bar: note:beats, "r" a rest. Every bar adds up to four beats.
MELODY = [
    "E5:.5 G5:.5 C6:1 B5:.5 A5:.5 G5:1",
    "A5:.5 C6:.5 E6:1 D6:.5 C6:.5 A5:1",
    "F5:.5 A5:.5 C6:1 A5:.5 F5:.5 A5:1",
    "G5:1 B5:.5 D6:.5 G5:1 r:1",
    "E5:.5 G5:.5 C6:.5 E6:.5 D6:1 C6:1",
    "C6:.5 B5:.5 A5:1 E5:.5 A5:.5 C6:1",
    "A5:.5 G5:.5 F5:.5 A5:.5 C6:1 F6:1",
    "D6:.5 C6:.5 B5:.5 A5:.5 G5:2",
    "A5:1 C6:.5 A5:.5 F5:1 A5:1",
    "B5:1 D6:.5 B5:.5 G5:1 B5:1",
    "G5:.5 B5:.5 E6:1 D6:.5 B5:.5 G5:1",
    "A5:.5 C6:.5 E6:.5 A6:.5 G6:1 E6:1",
    "F6:.5 E6:.5 D6:.5 C6:.5 A5:1 C6:1",
    "D6:.5 E6:.5 D6:.5 B5:.5 G5:1 B5:1",
    "C6:.5 G5:.5 E5:.5 G5:.5 C6:1 E6:1",
    "D6:.5 B5:.5 G5:.5 B5:.5 D6:1 r:1",
]


def parse_bar(text):
    out, beat = [], 0.0
    for item in text.split():
        name, length = item.split(":")
        length = float(length)
        if name != "r":
            out.append((beat, length, note(name)))
        beat += length
    assert abs(beat - 4.0) < 1e-9, text
    return out


def enjoying_the_race():
    rng = random.Random(7)
    song = Loop(BARS * 4 * BEAT)
    kick_s, clap_s = kick(rng), clap(rng)
    hats = [hat(rng) for _ in range(4)]
    open_hat = hat(rng, open_=True)
    piano_cache, marimba_cache, bass_cache = {}, {}, {}

    for bar in range(BARS):
        t0 = bar * 4 * BEAT
        chord = CHORDS[bar]
        # Drums: kick on one and three, claps on two and four, hats on every eighth.
        for beat in range(4):
            song.add(t0 + beat * BEAT, kick_s if beat % 2 == 0 else clap_s, 0.55 if beat % 2 == 0 else 0.3)
        for eighth in range(8):
            h = open_hat if eighth == 7 and bar % 4 == 3 else hats[eighth % 4]
            song.add(t0 + eighth * BEAT / 2, h, 0.07 if eighth % 2 else 0.045)
        # Bass: root and fifth, bouncing.
        root, fifth = BASS[chord]
        for beat, name in ((0, root), (1, fifth), (2, root), (2.5, root), (3, fifth)):
            m = note(name)
            if m not in bass_cache:
                bass_cache[m] = pluck_bass(midi_hz(m), 0.45)
            song.add(t0 + beat * BEAT, bass_cache[m], 0.36)
        # Off-beat marimba chords, the "pah" of the bounce.
        for beat in (0.5, 1.5, 2.5, 3.5):
            for name in CHORD_NOTES[chord]:
                m = note(name)
                if m not in marimba_cache:
                    marimba_cache[m] = marimba(midi_hz(m), 0.3)
                song.add(t0 + beat * BEAT, marimba_cache[m], 0.09)
        song.add(t0, soft_pad([midi_hz(note(n)) for n in CHORD_NOTES[chord]], 4 * BEAT), 0.025)
        # Melody on the toy piano; notes ring a little past their length.
        for beat, length, m in parse_bar(MELODY[bar]):
            key = (m, length)
            if key not in piano_cache:
                piano_cache[key] = toy_piano(midi_hz(m), min(1.4, length * BEAT + 0.45))
            song.add(t0 + beat * BEAT, piano_cache[key], 0.32)
        # The second half gets a glockenspiel echo an octave up, a beat behind.
        if bar >= 8:
            for beat, length, m in parse_bar(MELODY[bar]):
                if length >= 1:
                    key = (m + 12, 0.0)
                    if key not in piano_cache:
                        piano_cache[key] = toy_piano(midi_hz(m + 12), 0.5)
                    song.add(t0 + (beat + 0.5) * BEAT, piano_cache[key], 0.08)

    # Gentle soft clip; the loop's ends meet because the tanh of a periodic signal stays periodic.
    peak = max(abs(s) for s in song.data) or 1.0
    drive = 1.3 / peak
    norm = math.tanh(1.3)
    return array.array("d", (0.9 * math.tanh(s * drive) / norm for s in song.data))


# --- effects ---------------------------------------------------------------------------------


def chirp(f_of_t, seconds, harmonics=((1, 1.0),), env=None, vibrato=(0.0, 0.0)):
    """A tone whose pitch follows f_of_t(t), with optional vibrato (rate Hz, depth ratio)."""
    n = int(seconds * RATE)
    out = array.array("d", bytes(8 * n))
    phase = 0.0
    rate, depth = vibrato
    for k in range(n):
        t = k / RATE
        f = f_of_t(t) * (1.0 + depth * math.sin(TAU * rate * t))
        phase += TAU * f / RATE
        s = 0.0
        for h, a in harmonics:
            if f * h < RATE * 0.45:
                s += a * math.sin(h * phase)
        out[k] = s * (env(t) if env else 1.0)
    return out


def adsr(attack, hold, release):
    def env(t):
        if t < attack:
            return t / attack
        if t < attack + hold:
            return 1.0
        return max(0.0, 1.0 - (t - attack - hold) / release)

    return env


SQUEAK_HARMONICS = ((1, 1.0), (2, 0.45), (3, 0.3), (4, 0.12), (5, 0.08))


def toy01():
    # Rubber toy squeezed: a quick upward squeak with a wobble.
    return chirp(
        lambda t: 950 + 650 * min(1.0, t / 0.07),
        0.2,
        SQUEAK_HARMONICS,
        adsr(0.008, 0.1, 0.09),
        vibrato=(28.0, 0.025),
    )


def toy02():
    # Merge pop: a fast rising "bwip" that lands on a short ring.
    buf = array.array("d")
    mix_at(buf, 0.0, chirp(lambda t: 380 * 2 ** (min(t, 0.09) / 0.09 * 1.6), 0.16, ((1, 1.0), (2, 0.3)),
                           adsr(0.004, 0.08, 0.07)), 0.8)
    mix_at(buf, 0.085, toy_piano(midi_hz(note("E6")), 0.35), 0.5)
    return buf


def toy03():
    # Merge boop-boop: two round notes a fifth apart.
    buf = array.array("d")
    for start, name in ((0.0, "A5"), (0.09, "E6")):
        f = midi_hz(note(name))
        mix_at(buf, start, chirp(lambda t, f=f: f * (1.0 - 0.08 * math.exp(-t * 60)), 0.16,
                                 ((1, 1.0), (2, 0.2), (3, 0.06)), lambda t: math.exp(-t * 22) * min(1, t / 0.003)))
    return buf


def toy04():
    # Springy boing for a touch: a tone that wobbles and settles.
    return chirp(
        lambda t: 420 * (1.0 + 0.35 * math.exp(-t * 9) * math.sin(TAU * 14 * t)) + 260 * min(1.0, t / 0.05),
        0.3,
        ((1, 1.0), (2, 0.25), (3, 0.1)),
        lambda t: math.exp(-t * 9) * min(1.0, t / 0.004),
    )


def biquad_bandpass(f0, q):
    w = TAU * f0 / RATE
    alpha = math.sin(w) / (2 * q)
    a0 = 1 + alpha
    return (alpha / a0, 0.0, -alpha / a0, -2 * math.cos(w) / a0, (1 - alpha) / a0)


def lerp_path(path, t):
    """Piecewise-linear interpolation over [(time, (values...)), ...]."""
    if t <= path[0][0]:
        return path[0][1]
    for (ta, va), (tb, vb) in zip(path, path[1:]):
        if t <= tb:
            u = (t - ta) / (tb - ta)
            return tuple(a + (b - a) * u for a, b in zip(va, vb))
    return path[-1][1]


def voice(rng, seconds, pitch_path, formant_path, env):
    """A buzzing source shaped by three moving formants: a crude but cheerful sung vowel."""
    n = int(seconds * RATE)
    out = array.array("d", bytes(8 * n))
    states = [[0.0, 0.0, 0.0, 0.0] for _ in range(3)]
    coefs = None
    phase = 0.0
    jitter = 0.0
    gains = (1.0, 0.7, 0.35)
    for k in range(n):
        t = k / RATE
        if k % 32 == 0:
            formants = lerp_path(formant_path, t)
            coefs = [biquad_bandpass(f, f / bw) for f, bw in zip(formants, (90.0, 110.0, 160.0))]
            jitter = 1.0 + 0.006 * (rng.random() * 2 - 1)
        f0 = lerp_path(pitch_path, t)[0] * jitter
        phase += f0 / RATE
        phase -= math.floor(phase)
        src = (2.0 * phase - 1.0) + 0.15 * (rng.random() * 2 - 1)
        s = 0.0
        for i in range(3):
            b0, b1, b2, a1, a2 = coefs[i]
            x1, x2, y1, y2 = states[i]
            y = b0 * src + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            states[i] = [src, x1, y, y1]
            s += gains[i] * y
        out[k] = s * env(t)
    return out


def crowd(seed, seconds, voices, pitch_shape, formant_path, release):
    rng = random.Random(seed)
    buf = array.array("d")
    for v in range(voices):
        base = rng.uniform(170, 330)
        late = rng.uniform(0.0, 0.05)
        length = seconds - late
        path = [(t, (base * r,)) for t, r in pitch_shape]
        shaped = [(max(0.0, t - late * 0.3), f) for t, f in formant_path]
        env = adsr(0.04, max(0.05, length - 0.04 - release), release)
        mix_at(buf, late, voice(rng, length, path, shaped, env), rng.uniform(0.7, 1.0))
    return buf


def yeah_2():
    # "Yeah!": from a bright /e/ opening to /a/, pitch jumping up, a few voices together.
    formants = [(0.0, (320, 2200, 3000)), (0.12, (520, 1850, 2600)), (0.3, (780, 1250, 2550)),
                (0.65, (760, 1200, 2500))]
    pitch = [(0.0, 1.0), (0.12, 1.35), (0.35, 1.42), (0.65, 1.15)]
    buf = crowd(21, 0.65, 6, pitch, formants, 0.22)
    mix_at(buf, 0.02, toy_piano(midi_hz(note("G6")), 0.4), 0.25)
    mix_at(buf, 0.1, toy_piano(midi_hz(note("C7")), 0.45), 0.25)
    return buf


def wow_2():
    # "Wow!": /u/ opening to /a/ and closing again, rising then falling.
    formants = [(0.0, (300, 650, 2400)), (0.25, (720, 1150, 2500)), (0.55, (650, 1050, 2450)),
                (0.85, (380, 720, 2400))]
    pitch = [(0.0, 0.95), (0.3, 1.4), (0.6, 1.3), (0.85, 0.95)]
    return crowd(33, 0.85, 5, pitch, formants, 0.3)


def puff(rng, seconds, centre, thump_hz):
    n = int(seconds * RATE)
    out = array.array("d", bytes(8 * n))
    b0, b1, b2, a1, a2 = biquad_bandpass(centre, 1.1)
    x1 = x2 = y1 = y2 = 0.0
    for k in range(n):
        t = k / RATE
        x = rng.random() * 2 - 1
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        env = min(1.0, t / 0.006) * math.exp(-t * 28)
        out[k] = (y * 1.4 + 0.6 * math.sin(TAU * thump_hz * t) * math.exp(-t * 35)) * env
    return out


def nouse_pafupafu():
    # A soft squeeze of a bulb horn, twice: "paf-paf".
    rng = random.Random(5)
    buf = array.array("d")
    mix_at(buf, 0.0, puff(rng, 0.2, 900, 140))
    mix_at(buf, 0.24, puff(rng, 0.22, 1050, 165))
    return buf


# --- output ----------------------------------------------------------------------------------

SOUNDS = {
    "BGM/Enjoying the Race": (enjoying_the_race, True),
    "SE/Toy01": (toy01, False),
    "SE/Toy02": (toy02, False),
    "SE/Toy03": (toy03, False),
    "SE/Toy04": (toy04, False),
    "SE/Yeah_2": (yeah_2, False),
    "SE/Wow_2": (wow_2, False),
    "SE/NOUSE_pafupafu": (nouse_pafupafu, False),
}


def write_wav(path, samples):
    pcm = array.array("h", (max(-32767, min(32767, int(round(s * 32767)))) for s in samples))
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "assets", "Audio")))
    parser.add_argument("--wav", action="store_true", help="write WAV even when oggenc is present")
    parser.add_argument("--only", nargs="*", help="clip names to make (default: all)")
    args = parser.parse_args()

    oggenc = None if args.wav else shutil.which("oggenc")
    if not args.wav and not oggenc:
        print("oggenc not found (Debian: vorbis-tools); writing WAV", file=sys.stderr)
    for rel, (make, looped) in SOUNDS.items():
        name = rel.split("/")[-1]
        if args.only and name not in args.only:
            continue
        samples = make() if looped else normalise(fade_edges(make()), 0.85)
        folder = os.path.join(args.out, rel.split("/")[0])
        os.makedirs(folder, exist_ok=True)
        if oggenc:
            with tempfile.TemporaryDirectory() as tmp:
                wav = os.path.join(tmp, "clip.wav")
                write_wav(wav, samples)
                target = os.path.join(folder, name + ".ogg")
                # A fixed serial number keeps the files byte-for-byte reproducible.
                subprocess.run([oggenc, "-Q", "-q", "4" if looped else "5", "--serial", "1",
                                "-o", target, wav], check=True)
        else:
            target = os.path.join(folder, name + ".wav")
            write_wav(target, samples)
        # One file per clip: the loader prefers .ogg, so a leftover of the other kind would hide.
        stale = os.path.join(folder, name + (".wav" if oggenc else ".ogg"))
        if os.path.exists(stale):
            os.remove(stale)
        print(f"{target}: {len(samples) / RATE:.2f} s, {os.path.getsize(target) // 1024} KiB")


if __name__ == "__main__":
    main()
