#!/usr/bin/env python3
"""Writes the menus' sprites into assets/Sprites/Menus: nine-slice buttons and panels (each with its
X.import.json border), the rewarded-video badge, the lock, the revive gauge ring and the hat
pictures of the customization screen.

Run from anywhere: python3 tools/gen_menu_sprites.py
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sprites", "Menus")

# Buttons: 64 x 64, a dark rim, a border band of one shade and a lighter centre; corners rounded.
BUTTON_SIZE, BUTTON_RADIUS, BUTTON_BORDER = 64, 16, 22
BUTTONS = {  # name: (rim, border band, centre)
    "ButtonGreen": ((18, 70, 30), (40, 150, 60), (90, 215, 100)),
    "ButtonBlue": ((20, 40, 100), (40, 95, 200), (90, 160, 250)),
    "ButtonRed": ((90, 20, 25), (190, 45, 50), (240, 95, 90)),
    "ButtonYellow": ((110, 75, 10), (220, 160, 30), (255, 210, 80)),
    "ButtonGrey": ((45, 45, 55), (110, 110, 125), (170, 170, 185)),
}
# Panels: a light frame around a dark translucent centre.
PANEL_SIZE, PANEL_RADIUS, PANEL_BORDER = 96, 28, 32
PANEL = ((255, 205, 60, 255), (25, 30, 55, 235))


def png(width, height, pixel):
    """`pixel(x, y)` gives RGBA for the pixel centre (x, y) from the top-left."""
    rows = []
    for py in range(height):
        row = bytearray(b"\x00")
        for px in range(width):
            row += bytes(pixel(px + 0.5, py + 0.5))
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def rounded_distance(x, y, w, h, r):
    """Distance inside a rounded rectangle (negative outside)."""
    cx = min(max(x, r), w - r)
    cy = min(max(y, r), h - r)
    if (cx, cy) != (x, y) and (x < r or x > w - r) and (y < r or y > h - r):
        return r - math.hypot(x - cx, y - cy)
    return min(x, y, w - x, h - y)


def button(rim, band, centre):
    s = BUTTON_SIZE

    def pixel(x, y):
        d = rounded_distance(x, y, s, s, BUTTON_RADIUS)
        if d <= 0:
            return (0, 0, 0, 0)
        alpha = round(255 * min(1.0, d))
        if d < 4:
            return (*rim, alpha)
        inner = min(x, y, s - x, s - y)
        return (*(band if inner < BUTTON_BORDER else centre), 255)
    return png(s, s, pixel)


def panel():
    s = PANEL_SIZE
    frame, fill = PANEL

    def pixel(x, y):
        d = rounded_distance(x, y, s, s, PANEL_RADIUS)
        if d <= 0:
            return (0, 0, 0, 0)
        alpha = min(1.0, d)
        colour = frame if d < 8 else fill
        return (*colour[:3], round(colour[3] * alpha))
    return png(s, s, pixel)


def shape(size, covered, colour=(255, 255, 255)):
    def pixel(x, y):
        hits = sum(covered(x - 0.5 + (i + 0.5) / 3, y - 0.5 + (j + 0.5) / 3) for i in range(3) for j in range(3))
        return (*colour, round(255 * hits / 9))
    return png(size, size, pixel)


def badge(x, y):
    # A rounded square with a play triangle cut out: the rewarded-video mark.
    s = 48
    if rounded_distance(x, y, s, s, 12) <= 0:
        return False
    tri = (16 <= x <= 36) and abs(y - 24) <= (x - 16) * -0.55 + 11
    return not tri


def lock(x, y):
    body = 10 <= x <= 38 and 22 <= y <= 44
    d = math.hypot(x - 24, y - 22)
    shackle = 7 <= d <= 11 and y <= 22
    hole = math.hypot(x - 24, y - 31) <= 3.5 or (22.5 <= x <= 25.5 and 31 <= y <= 38)
    return (body and not hole) or shackle


def ring(x, y):
    d = math.hypot(x - 64, y - 64)
    return 46 <= d <= 62


def cap(x, y):
    dome = math.hypot(x - 56, (y - 70) * 1.3) <= 40 and y <= 70
    brim = 16 <= x <= 112 and 66 <= y <= 80 and x >= 40
    return dome or brim


def crown(x, y):
    base = 20 <= x <= 108 and 70 <= y <= 96
    spikes = 20 <= x <= 108 and 30 <= y < 70 and (y - 30) >= 40 * (1 - abs(((x - 20) / 22) % 2 - 1))
    return base or spikes


def beanie(x, y):
    dome = math.hypot(x - 64, (y - 84) * 1.1) <= 46 and y <= 84
    band = 18 <= x <= 110 and 78 <= y <= 100
    pom = math.hypot(x - 64, y - 28) <= 12
    return dome or band or pom


def no_hat(x, y):
    d = math.hypot(x - 64, y - 64)
    slash = abs((x - 64) - (y - 64)) <= 8 and d <= 44
    return (36 <= d <= 46) or slash


def write(name, data, border=None):
    with open(os.path.join(ROOT, name + ".png"), "wb") as f:
        f.write(data)
    if border is not None:
        with open(os.path.join(ROOT, name + ".import.json"), "w") as f:
            json.dump({"border": border}, f)
            f.write("\n")


if __name__ == "__main__":
    os.makedirs(ROOT, exist_ok=True)
    for name, colours in BUTTONS.items():
        write(name, button(*colours), [BUTTON_BORDER] * 4)
    write("Panel", panel(), [PANEL_BORDER] * 4)
    write("AdBadge", shape(48, badge))
    write("Lock", shape(48, lock))
    write("GaugeRing", shape(128, ring))
    for name, covered in {"HatCap": cap, "HatCrown": crown, "HatBeanie": beanie, "HatNone": no_hat}.items():
        write(name, shape(128, covered))
    print("wrote the menu sprites")
