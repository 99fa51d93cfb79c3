#!/usr/bin/env python3
"""Writes the SDK's stand-in sound clips (short synthesised WAVs) under assets/Sounds.

Effects are named after the clips the game's sound configuration plays; musics after the three
map musics. Run from anywhere: python3 tools/gen_sdk_sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sounds")


def write(folder, name, samples):
    path = os.path.join(ROOT, folder, name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def envelope(i, n, attack=0.01):
    a = max(1, int(attack * RATE))
    return min(1.0, i / a) * (1.0 - i / n)


def tone(freq, seconds, end_freq=None, amp=0.6):
    n = int(seconds * RATE)
    end_freq = end_freq or freq
    phase = 0.0
    out = []
    for i in range(n):
        f = freq + (end_freq - freq) * i / n
        phase += 2 * math.pi * f / RATE
        out.append(amp * math.sin(phase) * envelope(i, n))
    return out


def noise(seconds, amp=0.5, seed=1, smooth=0.0):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        out.append(amp * last * envelope(i, n, 0.002))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def music(root, seconds=2.0):
    # A short looping arpeggio: root, fifth, octave, fifth.
    notes = [root, root * 1.5, root * 2, root * 1.5]
    out = []
    per = seconds / (len(notes) * 2)
    for k in range(len(notes) * 2):
        out += tone(notes[k % len(notes)], per, amp=0.35)
    return out


EFFECTS = {
    "Footstep_01": noise(0.08, 0.4, 1, 0.6),
    "Footstep_02": noise(0.08, 0.4, 2, 0.6),
    "Footstep_03": noise(0.08, 0.4, 3, 0.6),
    "FootstepMetal_01": mix(noise(0.1, 0.3, 4), tone(1800, 0.1, amp=0.2)),
    "FootstepMetal_02": mix(noise(0.1, 0.3, 5), tone(2100, 0.1, amp=0.2)),
    "Climb": noise(0.12, 0.35, 6, 0.8),
    "Jump_01": tone(300, 0.18, 600),
    "Jump_02": tone(340, 0.18, 680),
    "LandMetal": mix(noise(0.15, 0.4, 7), tone(900, 0.15, amp=0.2)),
    "Land": noise(0.15, 0.5, 8, 0.85),
    "ProtectionBreak": mix(noise(0.3, 0.4, 9), tone(1200, 0.3, 400, 0.3)),
    "Electrified": mix(noise(0.6, 0.4, 10), tone(120, 0.6, amp=0.4)),
    "CarDrive": tone(80, 1.0, 90, 0.4),
    "CarCrash": noise(0.5, 0.7, 11, 0.3),
    "Bump": tone(200, 0.2, 500),
    "SpeedBoost": tone(400, 0.35, 1200, 0.5),
    "GliderStart": noise(0.3, 0.4, 12, 0.95),
    "GliderContinuous": noise(1.0, 0.3, 13, 0.97),
    "WindJump": noise(0.6, 0.4, 14, 0.97),
    "Rollers": noise(1.0, 0.25, 15, 0.9),
    "Hit": mix(noise(0.2, 0.6, 16, 0.5), tone(150, 0.2, 60, 0.4)),
    "Combo": tone(880, 0.15, 1320),
    "Woosh": noise(0.35, 0.5, 17, 0.93),
    "Sliding": noise(1.0, 0.3, 18, 0.7),
    "CrowdRiot": noise(1.0, 0.3, 19, 0.8),
    "GoldenKeyPickup": tone(1046, 0.12) + tone(1568, 0.2),
    "Gunshot_01": noise(0.15, 0.8, 20, 0.2),
    "Gunshot_02": noise(0.15, 0.8, 21, 0.2),
    "Gunshot_03": noise(0.15, 0.8, 22, 0.2),
    "PoliceWhistle": tone(2600, 0.4, 2500, 0.4),
    "PoliceShout": tone(220, 0.3, 180, 0.5),
    "PoliceHey": tone(260, 0.25, 330, 0.5),
    "PoliceDeath": tone(400, 0.4, 100, 0.5),
    "ClickUI": tone(1000, 0.05),
    "CancelUI": tone(600, 0.07, 400),
    "WinJingle": tone(523, 0.15) + tone(659, 0.15) + tone(784, 0.3),
    # The fallback win sound, played at volume 0.7 outside the rich-sound samples.
    "Win": tone(659, 0.12) + tone(784, 0.12) + tone(1046, 0.35),
    # The SDK's jump effect, played for the player outside the rich-sound samples.
    "Jumping": tone(320, 0.16, 640, 0.5),
}

MUSICS = {
    "RiotMusic": music(110.0),
    "ParkourMusic": music(146.8),
    "SquidMusic": music(130.8),
}

if __name__ == "__main__":
    for name, samples in EFFECTS.items():
        write("Effects", name, samples)
    for name, samples in MUSICS.items():
        write("Musics", name, samples)
    print(f"wrote {len(EFFECTS)} effects and {len(MUSICS)} musics under {os.path.normpath(ROOT)}")
