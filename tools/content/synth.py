"""A small sample synthesiser: oscillators, envelopes, filters and a WAV writer.

Signals are lists of floats in -1..1 at RATE samples a second. Noise comes from
random.Random with fixed seeds, so every run gives the same bytes.
"""
import math
import random
import struct
import wave

RATE = 44100
TAU = 2.0 * math.pi


def n_of(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * n_of(seconds)


def tone(freq, seconds, shape="sine", phase=0.0, freq_end=None, vibrato=(0.0, 0.0)):
    """An oscillator; freq may glide to freq_end (exponentially)."""
    n = n_of(seconds)
    out = [0.0] * n
    ph = phase
    f0 = freq
    ratio = (freq_end / freq) ** (1.0 / max(n - 1, 1)) if freq_end else 1.0
    vr, vd = vibrato
    f = f0
    for i in range(n):
        fi = f * (1.0 + vd * math.sin(TAU * vr * i / RATE)) if vd else f
        ph += fi / RATE
        ph -= int(ph)
        if shape == "sine":
            v = math.sin(TAU * ph)
        elif shape == "tri":
            v = 4.0 * abs(ph - 0.5) - 1.0
        elif shape == "saw":
            v = 2.0 * ph - 1.0
        else:  # square
            v = 1.0 if ph < 0.5 else -1.0
        out[i] = v
        f *= ratio
    return out


def sine(freq, seconds, phase=0.0):
    """A plain sine, fast."""
    k = TAU * freq / RATE
    return [math.sin(k * i + phase) for i in range(n_of(seconds))]


def noise(seconds, seed):
    r = random.Random(seed)
    return [r.uniform(-1.0, 1.0) for _ in range(n_of(seconds))]


def env_exp(sig, decay, attack=0.002):
    """Attack then exponential decay with time constant `decay` seconds."""
    na = max(1, n_of(attack))
    k = math.exp(-1.0 / (decay * RATE))
    out = [0.0] * len(sig)
    g = 1.0
    for i, v in enumerate(sig):
        a = i / na if i < na else 1.0
        out[i] = v * a * g
        if i >= na:
            g *= k
    return out


def env_adsr(sig, a, d, s, r):
    n = len(sig)
    na, nd, nr = max(1, n_of(a)), max(1, n_of(d)), max(1, n_of(r))
    env = [i / na for i in range(na)] + [1.0 - (1.0 - s) * i / nd for i in range(nd)]
    env = env[:n] + [s] * max(0, n - len(env))
    for i in range(min(nr, n)):
        env[n - 1 - i] *= i / nr
    return [v * g for v, g in zip(sig, env)]


def fade(sig, fin=0.003, fout=0.01):
    n = len(sig)
    a, b = max(1, n_of(fin)), max(1, n_of(fout))
    out = sig[:]
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(b, n)):
        out[n - 1 - i] *= i / b
    return out


def lowpass(sig, cutoff):
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    out, y = [0.0] * len(sig), 0.0
    for i, v in enumerate(sig):
        y += a * (v - y)
        out[i] = y
    return out


def highpass(sig, cutoff):
    lp = lowpass(sig, cutoff)
    return [v - l for v, l in zip(sig, lp)]


def bandpass(sig, centre, q=2.0):
    """A biquad band-pass (constant peak gain)."""
    w = TAU * centre / RATE
    alpha = math.sin(w) / (2.0 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1.0 + alpha, -2.0 * math.cos(w), 1.0 - alpha
    b0, b2, a1, a2 = b0 / a0, b2 / a0, a1 / a0, a2 / a0
    out = [0.0] * len(sig)
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(sig):
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out[i] = y
    return out


def gain(sig, g):
    return [v * g for v in sig]


def mix_into(buf, sig, at=0.0, g=1.0, wrap=False):
    """Adds sig into buf starting at `at` seconds; with wrap the overhang
    continues at the start of buf (seamless loops)."""
    s = n_of(at)
    n = len(buf)
    if wrap:
        s %= n
        pos = 0
        while pos < len(sig):
            take = min(n - s, len(sig) - pos)
            buf[s:s + take] = [a + b * g for a, b in zip(buf[s:s + take], sig[pos:pos + take])]
            pos += take
            s = 0
        return buf
    e = min(n, s + len(sig))
    if e > s:
        buf[s:e] = [a + b * g for a, b in zip(buf[s:e], sig)]
    return buf


def mix(length, parts):
    """parts: (signal, start seconds, gain)."""
    buf = silence(length)
    for sig, at, g in parts:
        mix_into(buf, sig, at, g)
    return buf


def normalise(sig, peak=0.85):
    m = max(abs(v) for v in sig) or 1.0
    return [v * peak / m for v in sig]


def soft_clip(sig):
    return [math.tanh(v) for v in sig]


def wav_bytes(sig):
    """16-bit mono PCM WAV with a fixed header."""
    frames = struct.pack("<%dh" % len(sig), *[max(-32767, min(32767, int(round(v * 32767.0)))) for v in sig])
    import io
    bio = io.BytesIO()
    with wave.open(bio, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return bio.getvalue()


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)
