#!/usr/bin/env python3
"""Writes the program's icon, content/MAINICON.png: a 32x32 blue disc with a white ring,
drawn without any imaging library so that the file can be regenerated anywhere."""
import struct
import sys
import zlib

SIZE = 32


def pixel(x, y):
    dx, dy = x - SIZE / 2 + 0.5, y - SIZE / 2 + 0.5
    r = (dx * dx + dy * dy) ** 0.5
    if r > 15:
        return (0, 0, 0, 0)
    if 9 <= r <= 11:
        return (255, 255, 255, 255)
    return (30, 90, 200, 255)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main(path):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(SIZE)) for y in range(SIZE))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "content/MAINICON.png")
