#!/usr/bin/env python3
"""Draws the program's pictures: the logo, the program icon, the browse glyph and the button glyphs.

Standard library only. Run from anywhere; it rewrites the files beside it:
  logo.bmp          400 x 400, a black hockey-player pictogram on grey (8-bit, run-length encoded)
  program.ico       the same pictogram, 16 to 256 pixels
  folder.bmp        32 x 16: a small folder tree, normal and disabled, on olive (the transparent colour)
  ok.ico, close.ico the OK and Close button glyphs, 16 to 32 pixels
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------------------------------------
# Shapes in unit coordinates (0..1, y down), as signed distances: negative inside.


def capsule(ax, ay, bx, by, r):
    def distance(x, y):
        dx, dy = bx - ax, by - ay
        t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy) if dx or dy else 0.0
        t = max(0.0, min(1.0, t))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r
    return distance, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r)


def circle(cx, cy, r):
    return capsule(cx, cy, cx, cy, r)


def ellipse(cx, cy, rx, ry):
    def distance(x, y):
        # Good enough near the edge, which is all the edge smoothing needs.
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1.0) * min(rx, ry)
    return distance, (cx - rx, cy - ry, cx + rx, cy + ry)


def box(x0, y0, x1, y1, radius=0.0):
    def distance(x, y):
        qx = abs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - radius)
        qy = abs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - radius)
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return distance, (x0, y0, x1, y1)


def skater():
    """A hockey player skating to the right, bent forward, stick on the ice, puck ahead."""
    return [
        circle(0.585, 0.165, 0.072),                 # helmet
        capsule(0.555, 0.115, 0.64, 0.15, 0.03),     # visor
        capsule(0.54, 0.285, 0.40, 0.50, 0.088),     # body, leaning forward
        capsule(0.47, 0.30, 0.36, 0.46, 0.07),       # back
        capsule(0.395, 0.515, 0.25, 0.665, 0.064),   # back thigh
        capsule(0.25, 0.665, 0.13, 0.775, 0.05),     # back shin
        capsule(0.13, 0.775, 0.07, 0.745, 0.042),    # back skate boot
        capsule(0.045, 0.79, 0.145, 0.835, 0.014),   # back blade
        capsule(0.42, 0.52, 0.585, 0.645, 0.064),    # front thigh
        capsule(0.585, 0.645, 0.545, 0.815, 0.052),  # front shin
        capsule(0.53, 0.835, 0.625, 0.835, 0.045),   # front skate boot
        capsule(0.49, 0.895, 0.67, 0.895, 0.014),    # front blade
        capsule(0.545, 0.31, 0.655, 0.41, 0.042),    # upper arm
        capsule(0.655, 0.41, 0.715, 0.50, 0.036),    # forearm to the upper hand
        capsule(0.50, 0.33, 0.62, 0.49, 0.04),       # other upper arm
        capsule(0.62, 0.49, 0.775, 0.615, 0.034),    # other forearm to the lower hand
        circle(0.715, 0.50, 0.04),                   # upper glove
        circle(0.775, 0.615, 0.04),                  # lower glove
        capsule(0.665, 0.425, 0.865, 0.86, 0.021),   # stick shaft
        capsule(0.855, 0.865, 0.965, 0.875, 0.026),  # stick blade
        ellipse(0.905, 0.945, 0.05, 0.021),          # puck
    ]


def render(shapes, size, colour, background=None, margin=0.0):
    """RGBA rows: the shapes' union in colour, smoothed edges, over background (or transparent)."""
    span = 1.0 - 2 * margin
    pixels = [[background or (0, 0, 0, 0) for _ in range(size)] for _ in range(size)]
    coverage = [[0.0] * size for _ in range(size)]
    for distance, (x0, y0, x1, y1) in shapes:
        px0 = max(int((margin + x0 * span) * size) - 1, 0)
        py0 = max(int((margin + y0 * span) * size) - 1, 0)
        px1 = min(int((margin + x1 * span) * size) + 2, size)
        py1 = min(int((margin + y1 * span) * size) + 2, size)
        for py in range(py0, py1):
            for px in range(px0, px1):
                ux = ((px + 0.5) / size - margin) / span
                uy = ((py + 0.5) / size - margin) / span
                d = distance(ux, uy) * span * size  # in pixels
                cover = max(0.0, min(1.0, 0.5 - d))
                if cover > coverage[py][px]:
                    coverage[py][px] = cover
    for y in range(size):
        for x in range(size):
            pixels[y][x] = over(colour, coverage[y][x], pixels[y][x])
    return pixels


def over(colour, cover, under):
    """colour (RGB) at the given coverage over an RGBA pixel."""
    r, g, b = colour
    ur, ug, ub, ua = under
    alpha = cover + ua / 255 * (1 - cover)
    if alpha <= 0:
        return (0, 0, 0, 0)
    mix = lambda c, u: round((c * cover + u * ua / 255 * (1 - cover)) / alpha)
    return (mix(r, ur), mix(g, ug), mix(b, ub), round(alpha * 255))


def rounded_square(size, colour, radius):
    shape = [box(0.0, 0.0, 1.0, 1.0, radius)]
    return render(shape, size, colour)


# ---------------------------------------------------------------------------------------------
# File formats.


def bmp24(pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    rows = b""
    for row in reversed(pixels):
        line = b"".join(bytes((b, g, r)) for r, g, b, *_ in row)
        rows += line + b"\0" * (stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 3780, 3780, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(rows), 0, 0, 14 + len(header)) + header + rows


def rle8_row(indices):
    """One row of BI_RLE8: runs as (count, index); stretches of differing pixels in absolute mode."""
    out, i, n = bytearray(), 0, len(indices)
    while i < n:
        run = 1
        while i + run < n and run < 255 and indices[i + run] == indices[i]:
            run += 1
        if run >= 3:
            out += bytes((run, indices[i]))
            i += run
            continue
        # Absolute mode: up to the next run of three, at least 3 and at most 255 pixels.
        j = i
        while j < n and j - i < 255 and not (j + 2 < n and indices[j] == indices[j + 1] == indices[j + 2]):
            j += 1
        if j - i < 3:
            for k in range(i, j):
                out += bytes((1, indices[k]))
        else:
            out += bytes((0, j - i)) + bytes(indices[i:j]) + (b"\0" if (j - i) % 2 else b"")
        i = j
    return bytes(out) + b"\0\0"  # end of line


def bmp_rle8(pixels):
    """A run-length encoded 8-bit BMP; the picture must have at most 256 colours."""
    height, width = len(pixels), len(pixels[0])
    palette = sorted({p[:3] for row in pixels for p in row})
    if len(palette) > 256:
        raise ValueError("more than 256 colours")
    index = {colour: i for i, colour in enumerate(palette)}
    rows = b"".join(rle8_row([index[p[:3]] for p in row]) for row in reversed(pixels))
    rows = rows[:-2] + b"\0\1"  # the last end of line becomes the end of the bitmap
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(rows), 3780, 3780, len(palette), 0)
    offset = 14 + len(header) + len(colours)
    return b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + header + colours + rows


def png(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon_image(pixels):
    """An icon directory image, PNG at every size: a tenth of the 32-bit DIB with its mask that
    Windows before Vista needed."""
    return png(pixels)


def ico(images):
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for pixels in images:
        size = len(pixels)
        blob = icon_image(pixels)
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
        blobs += blob
    return directory + entries + blobs


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------------------------
# The pictures.

GREY = (0xA8, 0xA8, 0xA8, 255)
BLACK = (0x10, 0x10, 0x10)


def logo():
    return render(skater(), 400, BLACK, background=GREY, margin=0.06)


def program_icon(size):
    base = rounded_square(size, GREY[:3], 0.12)
    figure = render(skater(), size, BLACK, margin=0.08 if size >= 32 else 0.02)
    return [[over(f[:3], f[3] / 255, b) for f, b in zip(frow, brow)] for frow, brow in zip(figure, base)]


OLIVE = (0x80, 0x80, 0x00)

# 16 x 16: a folder with two sub-folders hanging from a dotted line.
# O outline, Y folder face, L light edge, T tab, . line, space: transparent.
FOLDER_TREE = [
    " OOOO           ",
    "OTTTTOOOOO      ",
    "OLLLLLLLLYO     ",
    "OLYYYYYYYYO     ",
    "OLYYYYYYYYO     ",
    "OYYYYYYYYYO     ",
    " OOOOOOOOO      ",
    "  .   OOO       ",
    "  .  OTTTOOOOO  ",
    "  ...OLLLLLLLYO ",
    "  .  OLYYYYYYYO ",
    "  .  OOOOOOOOOO ",
    "  .   OOO       ",
    "  .  OTTTOOOOO  ",
    "  ...OLLLLLLLYO ",
    "     OOOOOOOOOO ",
]

NORMAL = {"O": (0x8C, 0x6A, 0x10), "Y": (0xF5, 0xC8, 0x3C), "L": (0xFF, 0xEB, 0x9C), "T": (0xE8, 0xB4, 0x28),
          ".": (0x60, 0x60, 0x60)}
DISABLED = {"O": (0x80, 0x80, 0x80), "Y": (0xC0, 0xC0, 0xC0), "L": (0xE0, 0xE0, 0xE0), "T": (0xB4, 0xB4, 0xB4),
            ".": (0xA0, 0xA0, 0xA0)}


def folder_glyphs():
    rows = []
    for line in FOLDER_TREE:
        row = []
        for palette in (NORMAL, DISABLED):
            row += [palette.get(c, OLIVE) + (255,) for c in line]
        rows.append(row)
    return rows


def ok_glyph(size):
    tick = [capsule(0.16, 0.54, 0.40, 0.78, 0.095), capsule(0.40, 0.78, 0.86, 0.22, 0.095)]
    return render(tick, size, (0x1E, 0x8C, 0x2A))


def close_glyph(size):
    # An open door: dark frame, the leaf swung towards the viewer, a brass knob.
    frame = render([box(0.22, 0.06, 0.80, 0.96, 0.02)], size, (0x4A, 0x32, 0x1C))
    inside = render([box(0.31, 0.15, 0.71, 0.96)], size, (0x1A, 0x1A, 0x1A))
    leaf = render([box(0.31, 0.15, 0.62, 0.96)], size, (0xB0, 0x6C, 0x2E))
    knob = render([circle(0.54, 0.56, 0.05)], size, (0xF0, 0xC8, 0x40))
    pixels = frame
    for layer in (inside, leaf, knob):
        pixels = [[over(t[:3], t[3] / 255, b) for t, b in zip(trow, brow)] for trow, brow in zip(layer, pixels)]
    return pixels


def main():
    write("logo.bmp", bmp_rle8(logo()))
    write("program.ico", ico([program_icon(s) for s in (16, 20, 24, 32, 40, 48, 64, 256)]))
    write("folder.bmp", bmp24(folder_glyphs()))
    write("ok.ico", ico([ok_glyph(s) for s in (16, 20, 24, 32)]))
    write("close.ico", ico([close_glyph(s) for s in (16, 20, 24, 32)]))


if __name__ == "__main__":
    main()
