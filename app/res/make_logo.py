#!/usr/bin/env python3
"""Draws the about box logo (170 x 47, RGBA) and writes logo.png next to this script.

A blue rounded band with a white checksum wave and four byte blocks; no text,
so it needs no fonts. Run again after changing the drawing.
"""
import math
import os
import struct
import zlib

W, H = 170, 47


def rounded_alpha(x, y, r=9):
    # Anti-aliased rounded-rectangle mask over the whole image.
    cx = min(max(x + 0.5, r), W - r)
    cy = min(max(y + 0.5, r), H - r)
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    return max(0.0, min(1.0, r - d + 0.5))


def pixel(x, y):
    a = rounded_alpha(x, y)
    t = y / (H - 1)
    # Vertical gradient from light to deep blue.
    r, g, b = (int(40 + 40 * (1 - t)), int(90 + 60 * (1 - t)), int(170 + 60 * (1 - t)))
    # Four byte blocks on the left.
    for i in range(4):
        bx = 10 + i * 14
        if bx <= x < bx + 11 and 14 <= y < 33:
            shade = 255 - i * 25
            r, g, b = shade, shade, 255
    # A wave on the right, like a signal being checked.
    wy = 23.5 + 11 * math.sin((x - 70) / 14.0)
    dist = abs(y + 0.5 - wy)
    if 70 <= x < 160 and dist < 2.2:
        k = max(0.0, min(1.0, 2.2 - dist))
        r, g, b = (int(r + (255 - r) * k), int(g + (255 - g) * k), int(b + (255 - b) * k))
    return r, g, b, int(255 * a)


def png(width, height, rows):
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    data = png(W, H, [[pixel(x, y) for x in range(W)] for y in range(H)])
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "logo.png"), "wb") as f:
        f.write(data)
