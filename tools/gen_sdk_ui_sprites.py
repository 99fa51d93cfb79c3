#!/usr/bin/env python3
"""Writes the rating popup's star sprites assets/Sprites/Rate/StarEmpty.png and StarFull.png.

Run from anywhere: python3 tools/gen_sdk_ui_sprites.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sprites", "Rate")
SIZE = 64


def star_polygon():
    c = SIZE / 2
    points = []
    for i in range(10):
        r = SIZE * 0.47 if i % 2 == 0 else SIZE * 0.19
        a = math.pi / 2 + i * math.pi / 5
        points.append((c + r * math.cos(a), c - r * math.sin(a)))
    return points


def inside(x, y, poly):
    hit = False
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def png(pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def star(fill):
    poly = star_polygon()
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            row.append(fill + (255,) if inside(x + 0.5, y + 0.5, poly) else (0, 0, 0, 0))
        rows.append(row)
    return rows


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, fill in (("StarEmpty", (90, 90, 110)), ("StarFull", (255, 196, 0))):
        with open(os.path.join(ROOT, name + ".png"), "wb") as f:
            f.write(png(star(fill)))


if __name__ == "__main__":
    main()
