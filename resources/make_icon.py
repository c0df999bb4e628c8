#!/usr/bin/env python3
"""Draws the program icon (a note on a blue tile) and writes tb-rename.ico
(the sizes Windows asks for at every display scale, 16 to 256 pixels), the
PNG icons tb-rename-SIZE.png for the Linux icon theme (16 to 256 pixels)
and tb-rename.svg, the same picture as a scalable icon.

Run by hand when the picture changes; what it writes is committed.
The picture is drawn on a 32-unit design grid, top-left origin:
  the tile     a square of 32 with corners rounded by a radius of 5
  the head     an ellipse of half-axes 5.5 and 4.5 around (12.5, 22.5)
  the stem     a bar from (15.5, 6) to (17.5, 23)
  the flag     the triangle right of the stem's top that lies below the line
               u = 17.5 + (v - 6) * 0.9 and above v = 12 - (u - 17.5) * 0.35
The 16 and 32 pixel pictures take one sample a pixel, so their edges stay
crisp; the larger ones average 4 x 4 samples a pixel, so theirs are smooth.
"""
import struct
import zlib
from pathlib import Path

BLUE = (0x30, 0x60, 0xB0, 0xFF)
WHITE = (0xFF, 0xFF, 0xFF, 0xFF)
CLEAR = (0, 0, 0, 0)

GRID = 32
CORNER = 5
HEAD = (12.5, 22.5, 5.5, 4.5)  # centre and half-axes
STEM = (15.5, 6, 17.5, 23)  # left, top, right, bottom
FLAG_SLOPE = 0.9  # how far the flag's lower edge reaches right a unit down
FLAG_DROP = 0.35  # how far its upper edge falls a unit right
FLAG_TOP, FLAG_BOTTOM = 6, 12  # where it meets the stem

ICO_SIZES = [16, 20, 24, 32, 40, 48, 64, 256]
ICO_PNG_SIZES = [256]  # kept as PNG inside the .ico: uncompressed it would be 256 KB
CRISP_SIZES = [16, 32]
PNG_SIZES = [16, 32, 48, 64, 128, 256]
SAMPLES = 4  # a side, for the sizes not in CRISP_SIZES


def colour(u, v):
    """Colour at the point (u, v) of the design grid."""
    cx = min(max(u, CORNER), GRID - CORNER)
    cy = min(max(v, CORNER), GRID - CORNER)
    if (u - cx) ** 2 + (v - cy) ** 2 > CORNER ** 2:
        return CLEAR
    hx, hy, ha, hb = HEAD
    head = ((u - hx) / ha) ** 2 + ((v - hy) / hb) ** 2 <= 1
    left, top, right, bottom = STEM
    stem = left <= u <= right and top <= v <= bottom
    flag = (right <= u <= right + (v - FLAG_TOP) * FLAG_SLOPE
            and FLAG_TOP <= v <= FLAG_BOTTOM - (u - right) * FLAG_DROP)
    return WHITE if head or stem or flag else BLUE


def pixel(x, y, size):
    """Colour of pixel (x, y) of a size x size picture."""
    if size in CRISP_SIZES:
        # The pixel's centre.
        return colour(x * 32.0 / size + 0.5 * 32 / size, y * 32.0 / size + 0.5 * 32 / size)
    # The mean of SAMPLES x SAMPLES points spread over the pixel, weighted by
    # their opacity.
    total = [0, 0, 0, 0]
    for j in range(SAMPLES):
        for i in range(SAMPLES):
            r, g, b, a = colour((x + (i + 0.5) / SAMPLES) * GRID / size,
                                (y + (j + 0.5) / SAMPLES) * GRID / size)
            total[0] += r * a
            total[1] += g * a
            total[2] += b * a
            total[3] += a
    if total[3] == 0:
        return CLEAR
    return (*(round(c / total[3]) for c in total[:3]), round(total[3] / SAMPLES ** 2))


def flag_tip():
    """The corner of the flag away from the stem: where its edges meet."""
    reach = (FLAG_BOTTOM - FLAG_TOP) / (1 / FLAG_SLOPE + FLAG_DROP)
    return STEM[2] + reach, FLAG_BOTTOM - reach * FLAG_DROP


def svg():
    def number(value):
        return f"{value:.4f}".rstrip("0").rstrip(".")

    hx, hy, ha, hb = HEAD
    left, top, right, bottom = STEM
    tip_u, tip_v = flag_tip()
    blue = "#{:02x}{:02x}{:02x}".format(*BLUE[:3])
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256"'
        f' viewBox="0 0 {GRID} {GRID}">',
        "  <title>tB-rename</title>",
        f'  <rect width="{GRID}" height="{GRID}" rx="{CORNER}" fill="{blue}"/>',
        '  <g fill="#ffffff">',
        f'    <ellipse cx="{number(hx)}" cy="{number(hy)}" rx="{number(ha)}" ry="{number(hb)}"/>',
        f'    <rect x="{number(left)}" y="{number(top)}" width="{number(right - left)}"'
        f' height="{number(bottom - top)}"/>',
        f'    <path d="M{number(right)} {number(FLAG_TOP)}L{number(tip_u)} {number(tip_v)}'
        f'L{number(right)} {number(FLAG_BOTTOM)}Z"/>',
        "  </g>",
        "</svg>",
        "",
    ])


def bitmap(size):
    rows = []
    mask_rows = []
    for y in reversed(range(size)):  # bottom-up
        colours = [pixel(x, y, size) for x in range(size)]
        rows.append(b"".join(struct.pack("4B", b, g, r, a) for (r, g, b, a) in colours))
        # The AND mask: a bit a pixel, set where it is clear, each row padded
        # to whole 32-bit words.
        words = (size + 31) // 32
        bits = 0
        for x, rgba in enumerate(colours):
            if rgba[3] == 0:
                bits |= 1 << (words * 32 - 1 - x)
        mask_rows.append(bits.to_bytes(words * 4, "big"))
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
    images = [png(size) if size in ICO_PNG_SIZES else bitmap(size) for size in ICO_SIZES]
    offset = 6 + 16 * len(ICO_SIZES)
    directory = b""
    for size, image in zip(ICO_SIZES, images):
        side = size % 256  # the directory writes 256 as 0
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    data = struct.pack("<HHH", 0, 1, len(ICO_SIZES)) + directory + b"".join(images)
    Path(__file__).with_name("tb-rename.ico").write_bytes(data)
    for size in PNG_SIZES:
        Path(__file__).with_name(f"tb-rename-{size}.png").write_bytes(png(size))
    Path(__file__).with_name("tb-rename.svg").write_text(svg())


if __name__ == "__main__":
    main()
