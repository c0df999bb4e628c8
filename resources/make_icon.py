#!/usr/bin/env python3
"""Draws the program icon (a note on a blue tile) and writes tb-rename.ico,
and tb-rename-16.png and tb-rename-32.png for the Linux icon theme.

Run by hand when the picture changes; the .ico is committed.
"""
import struct
import zlib
from pathlib import Path

BLUE = (0x30, 0x60, 0xB0, 0xFF)
WHITE = (0xFF, 0xFF, 0xFF, 0xFF)
CLEAR = (0, 0, 0, 0)


def pixel(x, y, size):
    """Colour at (x, y), top-left origin, on a 32-unit design grid."""
    u, v = x * 32.0 / size + 0.5 * 32 / size, y * 32.0 / size + 0.5 * 32 / size
    corner = 5
    cx = min(max(u, corner), 32 - corner)
    cy = min(max(v, corner), 32 - corner)
    if (u - cx) ** 2 + (v - cy) ** 2 > corner ** 2:
        return CLEAR
    head = ((u - 12.5) / 5.5) ** 2 + ((v - 22.5) / 4.5) ** 2 <= 1
    stem = 15.5 <= u <= 17.5 and 6 <= v <= 23
    flag = 17.5 <= u <= 17.5 + (v - 6) * 0.9 and 6 <= v <= 12 - (u - 17.5) * 0.35
    return WHITE if head or stem or flag else BLUE


def bitmap(size):
    rows = []
    mask_rows = []
    for y in reversed(range(size)):  # bottom-up
        colours = [pixel(x, y, size) for x in range(size)]
        rows.append(b"".join(struct.pack("4B", b, g, r, a) for (r, g, b, a) in colours))
        bits = 0
        for x, colour in enumerate(colours):
            if colour[3] == 0:
                bits |= 1 << (31 - x)  # one 32-bit word per row: sizes stay <= 32
        mask_rows.append(struct.pack(">I", bits))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + b"".join(mask_rows)


def png(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data))

    rows = b"".join(
        b"\0" + b"".join(bytes(pixel(x, y, size)) for x in range(size)) for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


def main():
    sizes = [16, 32]
    images = [bitmap(size) for size in sizes]
    offset = 6 + 16 * len(sizes)
    directory = b""
    for size, image in zip(sizes, images):
        directory += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    data = struct.pack("<HHH", 0, 1, len(sizes)) + directory + b"".join(images)
    Path(__file__).with_name("tb-rename.ico").write_bytes(data)
    for size in sizes:
        Path(__file__).with_name(f"tb-rename-{size}.png").write_bytes(png(size))


if __name__ == "__main__":
    main()
