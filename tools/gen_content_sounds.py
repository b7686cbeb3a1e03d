#!/usr/bin/env python3
"""Synthesises the game's sounds into <out>/Sounds/ (44.1 kHz, 16-bit mono WAV).

    gen_content_sounds.py --out DIR

The effects are named after the sound kinds the game plays; Music/Workshop is
the workshop's seamless music loop. Fixed seeds: the same bytes every run.
"""
import argparse
import math
import multiprocessing
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean: tools/content/ is a build input
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content.output import write_if_changed  # noqa: E402
from content.synth import (RATE, TAU, bandpass, env_adsr, env_exp, fade, gain, highpass, lowpass, midi, mix,
                           mix_into, n_of, noise, normalise, silence, sine, soft_clip, tone, wav_bytes)  # noqa: E402


def metal_hit(f0, seconds, seed, decay=0.12, bright=1.0):
    """An inharmonic struck-metal tone with a noise transient."""
    parts = []
    for ratio, g, d in ((1.0, 1.0, 1.0), (2.76, 0.55, 0.7), (5.40, 0.35 * bright, 0.45), (8.93, 0.2 * bright, 0.3)):
        parts.append((env_exp(sine(f0 * ratio, seconds), decay * d, 0.0008), 0.0, g))
    click = env_exp(bandpass(noise(0.03, seed), 3500, 1.2), 0.006, 0.0003)
    parts.append((click, 0.0, 0.8))
    return mix(seconds, parts)


def click(seed, centre=2500.0, decay=0.004, seconds=0.02):
    return env_exp(bandpass(noise(seconds, seed), centre, 1.5), decay, 0.0003)


def tap():
    body = env_exp(sine(1650, 0.06), 0.010, 0.0008)
    low = env_exp(sine(420, 0.06), 0.014, 0.0008)
    return fade(normalise(mix(0.06, [(body, 0, 0.6), (low, 0, 0.5), (click(11, 4200, 0.002, 0.01), 0, 0.35)]), 0.6))


def ratchet(times, seed, centre=3000.0, pitch_step=1.0):
    parts = []
    c = centre
    for i, t in enumerate(times):
        parts.append((click(seed + i, c, 0.005, 0.03), t, 1.0))
        c *= pitch_step
    return parts


def attach():
    clunk = metal_hit(190, 0.4, 21, 0.09, 0.7)
    thump = env_exp(tone(120, 0.25, freq_end=70), 0.05, 0.001)
    times = [0.14 + i * 0.045 for i in range(5)]
    parts = [(clunk, 0.0, 0.8), (thump, 0.0, 0.7)] + [(p[0], p[1], 0.5) for p in ratchet(times, 30, 2800, 1.04)]
    parts.append((metal_hit(520, 0.2, 40, 0.05, 0.8), 0.37, 0.35))
    return fade(normalise(mix(0.5, parts), 0.8))


def detach():
    times = [0.0 + i * 0.05 * (1 + 0.18 * i) for i in range(5)]
    parts = [(p[0], p[1], 0.5) for p in ratchet(times, 50, 3600, 0.94)]
    whoosh = env_adsr(lowpass(noise(0.25, 61), 1800), 0.08, 0.05, 0.6, 0.12)
    parts.append((whoosh, 0.28, 0.35))
    parts.append((metal_hit(330, 0.25, 70, 0.06, 0.6), 0.36, 0.45))
    parts.append((env_exp(tone(160, 0.2, freq_end=110), 0.04), 0.36, 0.4))
    return fade(normalise(mix(0.62, parts), 0.8))


def bell(freq, seconds, decay):
    return mix(seconds, [(env_exp(sine(freq, seconds), decay, 0.002), 0, 1.0),
                         (env_exp(sine(freq * 2.0, seconds), decay * 0.5, 0.002), 0, 0.35),
                         (env_exp(sine(freq * 3.01, seconds), decay * 0.3, 0.002), 0, 0.15)])


def popup():
    a = bell(midi(81), 0.3, 0.09)      # A5
    b = bell(midi(88), 0.32, 0.12)     # E6
    return fade(normalise(mix(0.42, [(a, 0.0, 0.8), (b, 0.1, 0.9)]), 0.7))


def service_complete():
    notes = [72, 76, 79, 84, 88]     # C E G C E
    parts = []
    for i, n in enumerate(notes):
        t = i * 0.075
        d = 0.25 if i < len(notes) - 1 else 0.4
        parts.append((bell(midi(n), 0.75 - t, d), t, 0.75))
    shimmer = env_adsr(highpass(noise(0.5, 90), 6000), 0.15, 0.1, 0.5, 0.25)
    parts.append((shimmer, 0.25, 0.12))
    return fade(normalise(mix(0.8, parts), 0.8), 0.002, 0.05)


def vulcanization_tire():
    n = n_of(0.45)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = 620 + 260 * math.sin(TAU * 1.6 * t) + 40 * math.sin(TAU * 23 * t)
        ph += f / RATE
        ph -= int(ph)
        v = math.sin(TAU * ph) + 0.45 * math.sin(2 * TAU * ph) + 0.2 * math.sin(3 * TAU * ph)
        amp = (0.6 + 0.4 * math.sin(TAU * 11 * t)) * min(1.0, t / 0.03) * min(1.0, (0.45 - t) / 0.08)
        out[i] = v * amp
    rub = env_adsr(bandpass(noise(0.45, 101), 900, 1.0), 0.03, 0.1, 0.7, 0.1)
    return fade(normalise(mix(0.45, [(lowpass(out, 2500), 0, 1.0), (rub, 0, 0.5)]), 0.7))


def vulcanization_air():
    hiss = highpass(bandpass(noise(0.6, 111), 5200, 0.7), 1500)
    return fade(normalise(env_adsr(hiss, 0.04, 0.1, 0.75, 0.25), 0.65))


def vulcanization_balansing():
    seconds = 0.7
    n = n_of(seconds)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = 110 + 120 * (t / seconds)
        ph += f / RATE
        ph -= int(ph)
        v = math.sin(TAU * ph) + 0.5 * math.sin(2 * TAU * ph) + 0.25 * math.sin(4 * TAU * ph)
        rot = 0.65 + 0.35 * math.sin(TAU * (8 + 10 * t / seconds) * t)
        out[i] = v * rot
    air = bandpass(noise(seconds, 121), 1400, 1.2)
    return fade(normalise(env_adsr(mix(seconds, [(out, 0, 1.0), (air, 0, 0.4)]), 0.12, 0.1, 0.9, 0.18), 0.7))


def repair_1():
    parts = [(metal_hit(410, 0.3, 131, 0.07), 0.0, 1.0), (metal_hit(455, 0.28, 132, 0.06), 0.17, 0.8),
             (metal_hit(380, 0.25, 133, 0.08), 0.31, 0.9)]
    return fade(normalise(mix(0.56, parts), 0.8))


def repair_2():
    seconds = 0.6
    n = n_of(seconds)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = 260 + 90 * min(1.0, t / 0.12) + 15 * math.sin(TAU * 37 * t)
        ph += f / RATE
        ph -= int(ph)
        out[i] = 2.0 * ph - 1.0
    buzz = lowpass(out, 3000)
    sparks = bandpass(noise(seconds, 141), 4200, 0.9)
    body = mix(seconds, [(buzz, 0, 0.6), (sparks, 0, 0.8)])
    return fade(normalise(soft_clip(gain(env_adsr(body, 0.05, 0.1, 0.8, 0.2), 1.6)), 0.7))


def incorrect():
    a = env_adsr(lowpass(tone(146.8, 0.16, "square"), 900), 0.005, 0.03, 0.7, 0.04)
    b = env_adsr(lowpass(tone(110.0, 0.2, "square"), 800), 0.005, 0.03, 0.7, 0.06)
    return fade(normalise(mix(0.4, [(a, 0.0, 1.0), (b, 0.17, 1.0)]), 0.45))


# ---------------------------------------------------------------- music

BPM = 96.0
BEAT = 60.0 / BPM
BARS = 4
LOOP = BARS * 4 * BEAT            # 10 seconds
# Am7, Fmaj7, Cmaj7, G6: (bass, chord notes)
CHORDS = [(45, [57, 60, 64, 67]), (41, [57, 60, 64, 65]), (48, [55, 59, 60, 64]), (43, [55, 59, 62, 64])]


def pad_note(freq, seconds):
    a = sine(freq, seconds)
    b = sine(freq * 1.004, seconds, 1.0)
    c = sine(freq * 2.0, seconds, 2.0)
    v = [x + y + 0.25 * z for x, y, z in zip(a, b, c)]
    return env_adsr(v, 0.6, 0.4, 0.8, 0.9)


def pluck(freq, seconds):
    n = n_of(seconds)
    k = TAU * freq / RATE
    m = TAU * freq * 2.0 / RATE
    dec = math.exp(-1.0 / (0.22 * RATE))
    out = [0.0] * n
    g = 1.0
    for i in range(n):
        idx = 1.2 * g
        out[i] = math.sin(k * i + idx * math.sin(m * i)) * g * min(1.0, i / 60.0)
        g *= dec
    return out


def kick():
    body = env_exp(tone(90, 0.35, freq_end=42), 0.12, 0.002)
    return mix(0.35, [(body, 0, 1.0), (click(201, 1800, 0.003, 0.02), 0, 0.25)])


def hat(seed):
    return env_exp(highpass(noise(0.08, seed), 7000), 0.018, 0.001)


def snap(seed):
    return env_exp(bandpass(noise(0.2, seed), 1900, 0.8), 0.06, 0.002)


def music_pads(bar):
    buf = silence(LOOP)
    for n in CHORDS[bar][1]:
        mix_into(buf, pad_note(midi(n), 4 * BEAT + 0.6), bar * 4 * BEAT, 0.055, wrap=True)
    return buf


def music_bass():
    buf = silence(LOOP)
    basses = {}
    for bar, (bass, notes) in enumerate(CHORDS):
        # root on 1, fifth on the "and" of 2, root on 3, octave on the "and" of 4
        for t, note, d in ((0, bass, 1.2), (1.5, bass + 7, 0.45), (2, bass, 1.2), (3.5, bass + 12, 0.4)):
            if (note, d) not in basses:
                basses[(note, d)] = env_adsr(lowpass(tone(midi(note), d, "tri"), 700), 0.01, 0.1, 0.7, 0.15)
            mix_into(buf, basses[(note, d)], bar * 4 * BEAT + t * BEAT, 0.22, wrap=True)
    return buf


def music_arpeggio():
    buf = silence(LOOP)
    plucks = {}
    pattern = [0, 2, 1, 3, 2, 1, 3, 2]
    for bar, (bass, notes) in enumerate(CHORDS):
        for i, p in enumerate(pattern):
            note = notes[p] + 12
            if note not in plucks:
                plucks[note] = pluck(midi(note), 0.5)
            mix_into(buf, plucks[note], bar * 4 * BEAT + i * BEAT / 2, 0.07 if i % 2 == 0 else 0.05, wrap=True)
    return buf


def music_drums():
    buf = silence(LOOP)
    k = kick()
    for beat in range(BARS * 4):
        t = beat * BEAT
        if beat % 2 == 0:
            mix_into(buf, k, t, 0.32, wrap=True)
        else:
            mix_into(buf, snap(300 + beat), t, 0.1, wrap=True)
        mix_into(buf, hat(400 + beat), t + BEAT / 2, 0.06, wrap=True)
    return buf


# The music loop is drawn as four tracks (in parallel), then mixed.
MUSIC_TRACKS = {"pads0": lambda: music_pads(0), "pads1": lambda: music_pads(1), "pads2": lambda: music_pads(2),
                "pads3": lambda: music_pads(3), "bass": music_bass, "arpeggio": music_arpeggio, "drums": music_drums}


def music_mix(tracks):
    buf = silence(LOOP)
    for name in MUSIC_TRACKS:
        mix_into(buf, tracks[name])
    return normalise(soft_clip(gain(buf, 1.2)), 0.6)


SOUNDS = {
    "Tap": tap, "Attach": attach, "Detach": detach, "Popup": popup, "ServiceComplete": service_complete,
    "Vulcanization_Tire": vulcanization_tire, "Vulcanization_Air": vulcanization_air,
    "Vulcanization_Balansing": vulcanization_balansing, "Repair_1": repair_1, "Repair_2": repair_2,
    "Incorrect": incorrect,
}


def render(task):
    kind, name = task
    if kind == "track":
        return task, MUSIC_TRACKS[name]()
    return task, wav_bytes(SOUNDS[name]())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--jobs", type=int, default=0)
    a = ap.parse_args()
    tasks = [("track", t) for t in MUSIC_TRACKS] + [("sound", n) for n in SOUNDS]
    n = a.jobs or min(12, os.cpu_count() or 1)
    if n > 1:
        with multiprocessing.get_context("fork").Pool(n) as pool:
            done = dict(pool.imap(render, tasks, chunksize=1))
    else:
        done = dict(render(t) for t in tasks)
    for name in SOUNDS:
        write_if_changed(os.path.join(a.out, "Sounds", name + ".wav"), done[("sound", name)])
    music = music_mix({t: done[("track", t)] for t in MUSIC_TRACKS})
    write_if_changed(os.path.join(a.out, "Sounds", "Music", "Workshop.wav"), wav_bytes(music))
    done = list(SOUNDS) + ["Music/Workshop"]
    print("gen_content_sounds: %d sounds in %s" % (len(done), os.path.join(a.out, "Sounds")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
