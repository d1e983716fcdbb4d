"""Synthesises the sound effects and the level music as 22050 Hz 8-bit unsigned mono WAV files."""
import os
import sys
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
SFX = os.path.join(HERE, "..", "data", "sfx")
RATE = 22050


MAX_OFFSET = 0.01  # of full scale: a larger average offset clicks where a sound starts and stops


def t_axis(seconds):
    return np.arange(int(RATE * seconds)) / RATE


def noise(seconds, seed):
    return np.random.default_rng(seed).uniform(-1, 1, int(RATE * seconds))


def lowpass(x, amount):
    """One-pole low-pass; amount near 1 keeps only the low rumble."""
    out = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = acc * amount + v * (1 - amount)
        out[i] = acc
    return out


def highpass(x, amount):
    return x - lowpass(x, amount)


def decay(seconds, rate):
    return np.exp(-t_axis(seconds) * rate)


def glide(f0, f1, seconds, shape=np.sin):
    """Tone whose pitch slides exponentially from f0 to f1."""
    t = t_axis(seconds)
    freq = f0 * (f1 / f0) ** (t / seconds)
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    return shape(phase)


def square(phase, duty=0.5):
    """A pulse wave that swings 2 from low to high and averages 0 whatever its duty, so a narrow pulse
    carries no offset (which clicks where the sound starts and stops)."""
    return np.where((phase / (2 * np.pi)) % 1.0 < duty, 2.0 * (1 - duty), -2.0 * duty)


def triangle(phase):
    return 2 * np.abs(2 * ((phase / (2 * np.pi)) % 1.0) - 1) - 1


def tone(freq, seconds, shape=np.sin):
    return shape(2 * np.pi * freq * t_axis(seconds))


def normalise(x, peak=0.9):
    return x / max(1e-9, np.max(np.abs(x))) * peak


def concat(*parts):
    return np.concatenate(parts)


def note(name):
    """'A4', 'C#5' -> frequency in Hz."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if "#" in name else 0)
    octave = int(name[-1])
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


# ---------------------------------------------------------------- effects

def kill():  # a heavy crunching thud
    d = 0.4
    return normalise(glide(160, 45, d) * decay(d, 9) + 0.6 * lowpass(noise(d, 1), 0.7) * decay(d, 14))


def blow():  # a swish of air
    d = 0.22
    env = np.sin(np.pi * t_axis(d) / d) ** 2
    return normalise(highpass(lowpass(noise(d, 2), 0.5), 0.97) * env, 0.7)


def explode():  # a deep booming blast
    d = 1.1
    boom = lowpass(noise(d, 3), 0.92) * decay(d, 3.5)
    rumble = glide(70, 30, d) * decay(d, 4)
    crack = noise(d, 4) * decay(d, 30)
    return normalise(boom * 3 + rumble * 0.8 + crack * 0.12)


def fanfare():  # a short bright brass-like call
    parts = []
    for name, length in (("C5", 0.12), ("E5", 0.12), ("G5", 0.12), ("C6", 0.5)):
        f = note(name)
        sound = square(2 * np.pi * f * t_axis(length), 0.3) * 0.5 + tone(f / 2, length, triangle) * 0.5
        env = np.minimum(1, t_axis(length) * 80) * (1 - 0.5 * t_axis(length) / length)
        parts.append(sound * env)
    parts.append(np.zeros(int(RATE * 0.05)))
    return normalise(lowpass(concat(*parts), 0.3), 0.8)


def throw():  # a rising whistle
    d = 0.25
    return normalise(glide(350, 1100, d) * np.sin(np.pi * t_axis(d) / d) + 0.15 * noise(d, 5) * decay(d, 10), 0.7)


def jumppad():  # a springy boing with wobble
    d = 0.45
    t = t_axis(d)
    freq = 140 * (4.5 ** (t / d)) * (1 + 0.08 * np.sin(2 * np.pi * 18 * t))
    return normalise(np.sin(2 * np.pi * np.cumsum(freq) / RATE) * decay(d, 4), 0.8)


def bombdrop():  # a metal ball set down
    d = 0.25
    ring = (tone(520, d) + 0.6 * tone(1330, d)) * decay(d, 18)
    thump = tone(90, d) * decay(d, 25)
    return normalise(ring * 0.5 + thump)


def splat():  # a wet burst
    d = 0.45
    squelch = lowpass(noise(d, 6), 0.8) * decay(d, 7) * (1 + np.sin(2 * np.pi * 23 * t_axis(d)))
    return normalise(squelch + 0.5 * glide(300, 60, d) * decay(d, 12))


def blowhit():  # a punch landing
    d = 0.16
    return normalise(tone(85, d) * decay(d, 22) + 0.5 * noise(d, 7) * decay(d, 60))


def gunshot():  # a sharp crack with a short tail
    d = 0.3
    crack = highpass(noise(d, 8), 0.6) * decay(d, 25)
    body = lowpass(noise(d, 9), 0.85) * decay(d, 12)
    return normalise(crack + body * 2)


def knock():  # a bullet striking
    d = 0.09
    return normalise(tone(1900, d) * decay(d, 60) + 0.5 * noise(d, 10) * decay(d, 120), 0.7)


def health():  # a gentle rising chime
    parts = [tone(note(n), 0.09) * decay(0.09, 12) for n in ("C6", "E6", "G6")]
    last = 0.25
    parts.append((tone(note("C7"), last) + 0.3 * tone(note("G6"), last)) * decay(last, 8))
    return normalise(concat(*parts), 0.7)


def crush():  # a heavy metal slam
    d = 0.7
    clang = sum(tone(f, d) * decay(d, r) for f, r in ((173, 5), (411, 7), (689, 9), (1123, 12)))
    slam = lowpass(noise(d, 11), 0.9) * decay(d, 8) * 4 + tone(55, d) * decay(d, 5)
    return normalise(clang * 0.4 + slam)


def sizzle():  # hissing and crackling
    d = 0.5
    hiss = highpass(noise(d, 12), 0.3) * 0.4
    crackle = (np.random.default_rng(13).random(len(hiss)) > 0.993) * 1.0
    env = np.minimum(1, t_axis(d) * 30) * np.minimum(1, (d - t_axis(d)) * 10)
    return normalise((hiss + crackle) * env, 0.8)


def bombkick():  # a hollow wooden tock
    d = 0.14
    return normalise(glide(420, 260, d) * decay(d, 30) + 0.3 * noise(d, 14) * decay(d, 150), 0.8)


def pickup():  # a quick two-note blip
    d = 0.07
    return normalise(concat(square(2 * np.pi * 660 * t_axis(d)), square(2 * np.pi * 990 * t_axis(d * 1.5)))
                     * concat(decay(d, 5), decay(d * 1.5, 12)), 0.5)


EFFECTS = [  # sound slot order
    ("kill", kill), ("blow", blow), ("explode", explode), ("fanfare", fanfare), ("throw", throw),
    ("jumppad", jumppad), ("bombdrop", bombdrop), ("splat", splat), ("blowhit", blowhit),
    ("gunshot", gunshot), ("knock", knock), ("health", health), ("crush", crush),
    ("sizzle", sizzle), ("bombkick", bombkick), ("pickup", pickup),
]


# ---------------------------------------------------------------- music

BPM = 128
EIGHTH = 60 / BPM / 2
# Eight eighth notes a bar; "-" holds the previous note, "." is a rest.
TUNE_A = [
    "A4 - C5 - E5 - A5 -", "G5 - F5 E5 F5 - C5 -", "E5 - G5 - C6 - B5 A5", "B5 - G5 - D5 - . .",
    "A4 - C5 - E5 - A5 B5", "C6 - A5 - F5 - A5 -", "G5 F5 E5 D5 B4 - D5 -", "E5 - - - G#4 - . .",
]
TUNE_B = [
    "E5 E5 . E5 D5 C5 D5 E5", "F5 - A5 - F5 - C5 -", "G5 G5 . G5 F5 E5 F5 G5", "D5 - G5 - B4 - D5 -",
    "C6 - B5 - A5 - E5 -", "F5 - A5 - C6 - A5 -", "B5 - G5 - D5 - G5 -", "G#5 - E5 - B4 - E5 -",
]
BASS = ["A2", "F2", "C3", "G2", "A2", "F2", "G2", "E2"]


def play_line(bars, voice):
    """Render bars of melody text with a voice(freq, seconds) -> samples."""
    slots = " ".join(bars).split()
    out = np.zeros(int(len(slots) * EIGHTH * RATE) + RATE)
    i = 0
    while i < len(slots):
        length = 1
        while i + length < len(slots) and slots[i + length] == "-":
            length += 1
        if slots[i] not in "-.":
            sound = voice(note(slots[i]), length * EIGHTH)
            start = int(i * EIGHTH * RATE)
            out[start:start + len(sound)] += sound
        i += length
    return out[:int(len(slots) * EIGHTH * RATE)]


def lead(freq, seconds):
    t = t_axis(seconds * 0.95)
    vibrato = 1 + 0.006 * np.sin(2 * np.pi * 5.5 * t) * np.minimum(1, t * 4)
    sound = square(2 * np.pi * freq * np.cumsum(vibrato) / RATE, 0.25)
    return sound * np.minimum(1, t * 200) * (0.6 + 0.4 * np.exp(-t * 6))


def bass(freq, seconds):
    t = t_axis(seconds * 0.9)
    return tone(freq, seconds * 0.9, triangle) * np.minimum(1, t * 300)


def drums(bars):
    beat = int(2 * EIGHTH * RATE)
    out = np.zeros(bars * 4 * beat)
    kick = glide(120, 40, 0.15) * decay(0.15, 20)
    snare = (noise(0.15, 20) * 0.7 + tone(190, 0.15) * 0.3) * decay(0.15, 25)
    hat = highpass(noise(0.04, 21), 0.2) * decay(0.04, 90) * 0.4
    for b in range(bars * 4):
        hit = kick if b % 2 == 0 else snare
        out[b * beat:b * beat + len(hit)] += hit
        off = b * beat + beat // 2
        out[off:off + len(hat)] += hat
    return out


def music():
    melody_bars = TUNE_A + TUNE_B + TUNE_A + TUNE_B
    bass_bars = [f"{n} {n[0]}{int(n[-1]) + 1} {n} {n} {n} {n[0]}{int(n[-1]) + 1} {n} {n}" for n in BASS] * 4
    intro = ["A2 . A2 . A2 . A2 .", "A2 . A2 . E2 . G2 ."]
    melody = concat(np.zeros(int(16 * EIGHTH * RATE)), play_line(melody_bars, lead))
    low = play_line(intro + bass_bars, bass)
    beat = drums(len(intro) + len(bass_bars))
    ending = sum(tone(note(n), 2.5, triangle) for n in ("A2", "A3", "C4", "E4")) * decay(2.5, 1.5) * 0.4
    tracks = [melody * 0.32, low * 0.4, beat * 0.35]
    mixed = np.zeros(max(len(x) for x in tracks))
    for x in tracks:
        mixed[:len(x)] += x
    song = concat(mixed, ending)
    return normalise(song, 0.85)


def write_wav(path, samples):
    samples = samples.copy()
    tail = min(len(samples), int(RATE * 0.01))  # a 10 ms fade so no sound ends in a click
    samples[len(samples) - tail:] *= np.linspace(1, 0, tail)
    data = np.clip(np.round(samples * 127 + 128), 0, 255).astype(np.uint8)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def offset_problem(path):
    """Why a written sound would click at its ends: an average away from the middle by more than 1 % of
    full scale; None when it has none."""
    with wave.open(path, "rb") as w:
        data = np.frombuffer(w.readframes(w.getnframes()), np.uint8).astype(float) - 128
    offset = data.mean() / 128
    return f"{path}: offset {offset:+.1%} of full scale, over {MAX_OFFSET:.0%}" if abs(offset) > MAX_OFFSET else None


def main():
    os.makedirs(SFX, exist_ok=True)
    written = []
    for name, make in EFFECTS:
        written.append(os.path.join(SFX, name + ".wav"))
        write_wav(written[-1], make())
    written.append(os.path.join(SFX, "music.wav"))
    write_wav(written[-1], music())
    problems = [problem for problem in map(offset_problem, written) if problem]
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
