#!/usr/bin/env python3
"""Reads the walk-through's three screenshots with a PNG reader of its own (zlib and CRC
from Python, nothing of the driver's) and checks that each is a whole, valid picture of a
drawn window: the notice smaller than the main window, the completion box's picture at
least as large as the window and different from it."""
import struct
import sys
import zlib

NAMES = ["1-notice.png", "2-window.png", "3-completion-box.png"]


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    at, chunks = 8, []
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError(f"bad CRC in chunk {kind!r}")
        chunks.append((kind, body))
        at += 12 + length
    if chunks[0][0] != b"IHDR" or chunks[-1][0] != b"IEND":
        raise ValueError("IHDR not first or IEND not last")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if (depth, colour, interlace) != (8, 2, 0):
        raise ValueError(f"depth {depth}, colour type {colour}, interlace {interlace}: not 8-bit RGB")
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    stride = 1 + 3 * width
    if len(raw) != height * stride:
        raise ValueError(f"{len(raw)} bytes of image data for {width}x{height}")
    if any(raw[row * stride] != 0 for row in range(height)):
        raise ValueError("a row with a filter this reader does not undo")
    pixels = [tuple(raw[row * stride + 1 + 3 * x:row * stride + 4 + 3 * x])
              for row in range(height) for x in range(width)]
    return width, height, pixels


def main():
    folder = sys.argv[1]
    failures, pictures = [], {}
    for name in NAMES:
        try:
            width, height, pixels = read_png(f"{folder}/{name}")
        except (OSError, ValueError, zlib.error) as error:
            failures.append(f"{name}: {error}")
            continue
        light = sum(1 for p in pixels if min(p) >= 200)
        dark = sum(1 for p in pixels if sum(p) < 200)
        print(f"{name}: {width}x{height}, {100 * light // len(pixels)}% light, {dark} dark pixels")
        if light * 2 <= len(pixels) or dark == 0:
            failures.append(f"{name}: not a drawn window (light {light}, dark {dark} of {len(pixels)})")
        pictures[name] = (width, height, pixels)
    if len(pictures) == 3:
        notice, window, box = (pictures[name] for name in NAMES)
        if not (notice[0] < window[0] and notice[1] < window[1]):
            failures.append("the notice's picture is not smaller than the window's")
        if not (box[0] >= window[0] and box[1] >= window[1]):
            failures.append("the completion box's picture is smaller than the window's")
        if box == window:
            failures.append("the completion box's picture is the window's picture")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
