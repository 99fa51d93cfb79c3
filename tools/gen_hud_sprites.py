#!/usr/bin/env python3
"""Writes the HUD's sprites: assets/Sprites/HUD/RioterArrow.png (a white arrow pointing up, which
the rioter's colour tints), Key.png (a white key the strip tints white or grey), and the red-light
race tracker's RaceMarker.png (a disc each look tints), RaceDead.png (a cross) and RaceFinished.png
(a tick), and the red-light banner's RunFigure.png (a running figure) and StopHand.png (a raised palm).

Run from anywhere: python3 tools/gen_hud_sprites.py
"""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sprites", "HUD")


def inside(x, y, poly):
    hit = False
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def png(width, height, covered):
    """RGBA rows from the top; 4x4 samples per pixel give soft edges."""
    rows = []
    for py in range(height):
        row = b"\x00"
        for px in range(width):
            hits = sum(covered(px + (i + 0.5) / 4, py + (j + 0.5) / 4) for i in range(4) for j in range(4))
            row += bytes((255, 255, 255, round(255 * hits / 16)))
        rows.append(row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def arrow(w, h):
    # Head over the top 45%, shaft below (rows from the top).
    head = [(w / 2, 0), (w, h * 0.45), (w * 0.68, h * 0.45), (w * 0.68, h), (w * 0.32, h), (w * 0.32, h * 0.45),
            (0, h * 0.45)]
    return lambda x, y: inside(x, y, head)


def key(w, h):
    ring_c, ring_r, hole_r = (w * 0.5, h * 0.27), w * 0.36, w * 0.16

    def covered(x, y):
        dx, dy = x - ring_c[0], y - ring_c[1]
        d2 = dx * dx + dy * dy
        if hole_r ** 2 <= d2 <= ring_r ** 2:
            return True
        shaft = w * 0.42 <= x <= w * 0.58 and h * 0.5 <= y <= h * 0.97
        teeth = (w * 0.58 <= x <= w * 0.8) and (h * 0.72 <= y <= h * 0.8 or h * 0.87 <= y <= h * 0.95)
        return shaft or teeth
    return covered


def disc(w, h):
    r = min(w, h) / 2 - 1
    return lambda x, y: (x - w / 2) ** 2 + (y - h / 2) ** 2 <= r * r


def cross(w, h):
    t = w * 0.09  # half the stroke width

    def covered(x, y):
        u, v = x / w - 0.5, y / h - 0.5
        inside_box = abs(u) <= 0.4 and abs(v) <= 0.4
        return inside_box and (abs(u - v) * w <= t * 1.41 or abs(u + v) * w <= t * 1.41)
    return covered


def tick(w, h):
    shape = [(w * 0.08, h * 0.52), (w * 0.22, h * 0.38), (w * 0.4, h * 0.56), (w * 0.8, h * 0.14),
             (w * 0.94, h * 0.28), (w * 0.4, h * 0.84)]
    return lambda x, y: inside(x, y, shape)


def segment(x, y, a, b, r):
    """True when (x, y) lies within r of the segment a-b."""
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx - x, ay + t * dy - y
    return px * px + py * py <= r * r


def runner(w, h):
    # A figure in mid-stride leaning right: head, torso, bent arms and legs as thick strokes.
    head, r_head = (w * 0.62, h * 0.14), w * 0.11
    limbs = [((0.56, 0.28), (0.44, 0.58)),                          # torso
             ((0.54, 0.32), (0.72, 0.44)), ((0.72, 0.44), (0.86, 0.34)),  # front arm
             ((0.52, 0.34), (0.34, 0.40)), ((0.34, 0.40), (0.22, 0.30)),  # back arm
             ((0.44, 0.58), (0.62, 0.72)), ((0.62, 0.72), (0.60, 0.94)),  # front leg
             ((0.44, 0.58), (0.30, 0.76)), ((0.30, 0.76), (0.10, 0.80))]  # back leg
    stroke = w * 0.065

    def covered(x, y):
        if (x - head[0]) ** 2 + (y - head[1]) ** 2 <= r_head ** 2:
            return True
        return any(segment(x, y, (a[0] * w, a[1] * h), (b[0] * w, b[1] * h), stroke) for a, b in limbs)
    return covered


def stop_hand(w, h):
    # An open palm held up: four fingers with gaps between them, a thumb and the palm.
    stroke = w * 0.048
    fingers = [((x, 0.52), (x, top)) for x, top in ((0.34, 0.18), (0.46, 0.10), (0.58, 0.12), (0.70, 0.22))]
    thumb = ((0.30, 0.66), (0.16, 0.46))

    def covered(x, y):
        u, v = x / w, y / h
        if 0.27 <= u <= 0.77 and 0.48 <= v <= 0.80 and (u - 0.52) ** 2 / 0.25 ** 2 + (v - 0.60) ** 2 / 0.32 ** 2 <= 1:
            return True
        return any(segment(x, y, (a[0] * w, a[1] * h), (b[0] * w, b[1] * h), stroke) for a, b in fingers + [thumb])
    return covered


SPRITES = {"RioterArrow": (64, 100, arrow), "Key": (64, 96, key), "RaceMarker": (64, 64, disc),
           "RaceDead": (48, 48, cross), "RaceFinished": (48, 48, tick), "RunFigure": (96, 96, runner),
           "StopHand": (96, 96, stop_hand)}

if __name__ == "__main__":
    os.makedirs(ROOT, exist_ok=True)
    for name, (w, h, shape) in SPRITES.items():
        with open(os.path.join(ROOT, name + ".png"), "wb") as f:
            f.write(png(w, h, shape(w, h)))
    print("wrote the HUD sprites")
