#!/usr/bin/env python3
"""Writes the language flag sprites assets/Sprites/I18n/<CODE>.png (small striped flags).

Run from anywhere: python3 tools/gen_flag_sprites.py
"""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sprites", "I18n")
W, H = 48, 32

# (orientation, stripes as RGB): "v" vertical bands, "h" horizontal bands.
FLAGS = {
    "EN": ("h", [(200, 16, 46), (255, 255, 255), (1, 33, 105)]),
    "FR": ("v", [(0, 85, 164), (255, 255, 255), (239, 65, 53)]),
    "ES": ("h", [(170, 21, 27), (241, 191, 0), (170, 21, 27)]),
    "DE": ("h", [(0, 0, 0), (221, 0, 0), (255, 206, 0)]),
    "IT": ("v", [(0, 146, 70), (255, 255, 255), (206, 43, 55)]),
    "PT": ("v", [(0, 102, 0), (255, 0, 0), (255, 0, 0)]),
}


def png(pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def flag(orientation, stripes):
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            i = (x * len(stripes) // W) if orientation == "v" else (y * len(stripes) // H)
            row.append(stripes[i])
        rows.append(row)
    return rows


if __name__ == "__main__":
    os.makedirs(ROOT, exist_ok=True)
    for code, (orientation, stripes) in FLAGS.items():
        with open(os.path.join(ROOT, code + ".png"), "wb") as f:
            f.write(png(flag(orientation, stripes)))
    print(f"wrote {len(FLAGS)} flags under {os.path.normpath(ROOT)}")
