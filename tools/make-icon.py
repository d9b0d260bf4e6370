#!/usr/bin/env python3
"""Writes the game's icon to assets/icon/flickball.png: a shaded ball on a rounded green square, 256 x 256 RGBA.

Drawn from plain arithmetic, so the output is the same on every run.
Run from anywhere: python3 tools/make-icon.py
"""

import math
import os
import struct
import zlib

SIZE = 256
OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "icon",
                                    "flickball.png"))


def coverage(distance):
    """How much of a pixel lies inside an edge `distance` pixels away (negative: inside)."""
    return min(1.0, max(0.0, 0.5 - distance))


def rounded_square(x, y):
    half, radius = SIZE / 2 - 8, 48
    qx, qy = abs(x - SIZE / 2) - (half - radius), abs(y - SIZE / 2) - (half - radius)
    outside = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0)
    return coverage(outside - radius)


def pixel(px, py):
    x, y = px + 0.5, py + 0.5
    # Background: green, lighter towards the top.
    t = y / SIZE
    r, g, b = 60 + 40 * (1 - t), 150 + 50 * (1 - t), 80 + 30 * (1 - t)
    a = rounded_square(x, y)
    # The ball, lit from the upper left.
    cx, cy, radius = SIZE * 0.5, SIZE * 0.54, SIZE * 0.3
    dx, dy = (x - cx) / radius, (y - cy) / radius
    inside = coverage((math.hypot(dx, dy) - 1) * radius)
    if inside > 0:
        dz = math.sqrt(max(0.0, 1 - dx * dx - dy * dy))
        light = max(0.0, -0.45 * dx - 0.55 * dy + 0.7 * dz)
        shine = light ** 24
        br = 235 * (0.35 + 0.65 * light) + 255 * shine
        bg = 120 * (0.35 + 0.65 * light) + 255 * shine
        bb = 40 * (0.35 + 0.65 * light) + 255 * shine
        r, g, b = (r + (br - r) * inside, g + (bg - g) * inside, b + (bb - b) * inside)
    return bytes(min(255, int(round(v))) for v in (r, g, b, a * 255))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def main():
    rows = b"".join(b"\0" + b"".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
