#!/usr/bin/env python3
"""Draws the About tab's banner, the program's name in block letters on
white, and writes banner.bmp (557 x 48, 256 colours).

Run by hand when the picture changes; the .bmp is committed.
"""
import struct
from pathlib import Path

WIDTH, HEIGHT = 557, 48
SCALE = 5
GLYPHS = {
    "t": ["..#..", "..#..", "#####", "..#..", "..#..", "..#..", "...##"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "-": [".....", ".....", ".....", "#####", ".....", ".....", "....."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".####"],
    "n": [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "m": [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"],
}
TEXT = "tB-rename"

# Palette: 0 white, 1..64 a blue ramp for the letters, the rest unused.
palette = [(255, 255, 255)] + [
    (0x20 + i, 0x40 + i, 0xA0 + i // 2) for i in range(64)
] + [(0, 0, 0)] * 191


def letter_pixels():
    advance = 6 * SCALE
    width = len(TEXT) * advance - SCALE
    left = (WIDTH - width) // 2
    top = (HEIGHT - 7 * SCALE) // 2
    on = set()
    for index, char in enumerate(TEXT):
        for row, line in enumerate(GLYPHS[char]):
            for col, cell in enumerate(line):
                if cell != "#":
                    continue
                for dy in range(SCALE):
                    for dx in range(SCALE):
                        on.add((left + index * advance + col * SCALE + dx, top + row * SCALE + dy))
    return on


def main():
    on = letter_pixels()
    stride = (WIDTH + 3) // 4 * 4
    rows = []
    for y in reversed(range(HEIGHT)):  # bottom-up
        row = bytes(1 + (y * 63) // (HEIGHT - 1) if (x, y) in on else 0 for x in range(WIDTH))
        rows.append(row + b"\0" * (stride - WIDTH))
    pixels = b"".join(rows)
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(pixels), 3780, 3780, 256, 0)
    Path(__file__).with_name("banner.bmp").write_bytes(header + info + colours + pixels)


if __name__ == "__main__":
    main()
