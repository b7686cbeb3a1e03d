"""The ride's sounds: engine loops per engine kind, the boost, the hit, and three songs (short
synthesised loops)."""
import math
import multiprocessing
import os

from .. import synth as S

LOOP = 1.0


def engine(fire, harmonics, rough, seed):
    """A seamless one-second loop: the firing pulse and its harmonics, with a little combustion noise."""
    n = S.n_of(LOOP)
    f = round(fire * LOOP) / LOOP  # whole cycles in the loop
    noise = S.lowpass(S.noise(LOOP, seed), 900)
    out = [0.0] * n
    w = S.TAU * f / S.RATE
    for i in range(n):
        ph = w * i
        v = 0.0
        for k, (h, g) in enumerate(harmonics):
            v += g * math.sin(ph * h + k)
        # the pulse of each firing
        v *= 0.75 + 0.25 * math.sin(ph)
        out[i] = v + rough * noise[i]
    return S.normalise(S.soft_clip(S.gain(S.lowpass(out, 1800), 1.5)), 0.6)


def boost():
    n = S.n_of(LOOP)
    base = S.bandpass(S.noise(LOOP, 91), 1200, 0.6)
    out = [0.0] * n
    w = S.TAU * 2.0 / S.RATE
    for i in range(n):
        out[i] = base[i] * (0.7 + 0.3 * math.sin(w * i)) + 0.25 * math.sin(S.TAU * 220.0 * i / S.RATE) \
            * (0.5 + 0.5 * math.sin(w * i * 4))
    return S.normalise(out, 0.55)


def hit():
    thump = S.env_exp(S.tone(110, 0.5, freq_end=40), 0.12)
    crunch = S.env_exp(S.bandpass(S.noise(0.5, 77), 2500, 0.7), 0.09)
    rattle = S.env_exp(S.highpass(S.noise(0.5, 78), 4000), 0.2)
    return S.normalise(S.mix(0.5, [(thump, 0, 1.0), (crunch, 0, 0.8), (rattle, 0.03, 0.3)]), 0.85)


SONGS = {
    # tempo, root note, chord roots per bar (semitones), lead pattern (scale steps, None = rest)
    "Song1": (128, 45, [0, 5, 3, 7], [0, 2, 4, 2, 7, 4, 2, None, 0, 2, 4, 7, 9, 7, 4, 2]),
    "Song2": (118, 43, [0, 3, 8, 7], [4, None, 4, 2, 0, None, 2, 4, 7, None, 7, 4, 2, 0, 2, None]),
    "Song3": (136, 48, [0, 8, 5, 7], [0, 4, 7, 4, 0, 4, 7, 9, 7, 4, 2, 4, 0, None, 0, 2]),
}
SCALE = [0, 2, 3, 5, 7, 8, 10, 12, 14, 15]


def kick():
    return S.env_exp(S.tone(95, 0.3, freq_end=45), 0.1, 0.002)


def snare(seed):
    return S.mix(0.2, [(S.env_exp(S.bandpass(S.noise(0.2, seed), 1800, 0.7), 0.07), 0, 1.0),
                       (S.env_exp(S.tone(190, 0.2, freq_end=150), 0.05), 0, 0.5)])


def hat(seed):
    return S.env_exp(S.highpass(S.noise(0.06, seed), 7500), 0.015, 0.001)


def song(name):
    bpm, root, chords, lead = SONGS[name]
    beat = 60.0 / bpm
    bars = 4
    length = bars * 4 * beat
    buf = S.silence(length)
    k = kick()
    for b in range(bars * 4):
        t = b * beat
        S.mix_into(buf, k, t, 0.5, wrap=True)
        if b % 2 == 1:
            S.mix_into(buf, snare(500 + b), t, 0.28, wrap=True)
        for h in range(2):
            S.mix_into(buf, hat(600 + b * 2 + h), t + h * beat / 2 + beat / 4, 0.1, wrap=True)
    notes = {}
    for bar, c in enumerate(chords):
        for step in range(8):
            note = root + c + (12 if step % 4 == 3 else 0)
            key = ("bass", note)
            if key not in notes:
                notes[key] = S.env_adsr(S.lowpass(S.tone(S.midi(note), beat * 0.45, "saw"), 900), 0.005, 0.08, 0.6, 0.05)
            S.mix_into(buf, notes[key], bar * 4 * beat + step * beat / 2, 0.22, wrap=True)
        for tone_ in (0, 3, 7):
            key = ("pad", root + 12 + c + tone_)
            if key not in notes:
                notes[key] = S.env_adsr(S.tone(S.midi(root + 12 + c + tone_), 4 * beat, "tri"), 0.2, 0.3, 0.6, 0.4)
            S.mix_into(buf, notes[key], bar * 4 * beat, 0.06, wrap=True)
    for i in range(bars * 8):
        step = lead[i % len(lead)]
        if step is None:
            continue
        note = root + 24 + SCALE[step]
        key = ("lead", note)
        if key not in notes:
            notes[key] = S.env_adsr(S.tone(S.midi(note), beat * 0.42, "square"), 0.004, 0.06, 0.5, 0.08)
        S.mix_into(buf, notes[key], i * beat / 2, 0.07, wrap=True)
    return S.normalise(S.soft_clip(S.gain(buf, 1.3)), 0.7)


TASKS = {
    "Engine_Single": lambda: engine(38.0, [(1, 1.0), (2, 0.5), (3, 0.3), (5, 0.12)], 0.25, 11),
    "Engine_Twin": lambda: engine(29.0, [(1, 1.0), (1.5, 0.4), (2, 0.6), (4, 0.2)], 0.2, 12),
    "Engine_Four": lambda: engine(72.0, [(1, 1.0), (2, 0.45), (3, 0.25), (4, 0.2), (6, 0.1)], 0.15, 13),
    "Boost": boost,
    "Hit": hit,
    "Song1": lambda: song("Song1"),
    "Song2": lambda: song("Song2"),
    "Song3": lambda: song("Song3"),
}


def _render(name):
    return name, S.wav_bytes(TASKS[name]())


def sounds(files):
    names = sorted(TASKS)
    n = min(len(names), os.cpu_count() or 1, 6)
    if n > 1:
        with multiprocessing.get_context("fork").Pool(n) as pool:
            done = dict(pool.imap(_render, names))
    else:
        done = dict(_render(x) for x in names)
    for name in names:
        files["Sounds/Ride/" + name + ".wav"] = done[name]
