#!/usr/bin/env python3
"""Draws the catalogue's weapon icons (the reward cards and the shop show them) as PNG silhouettes.

Each weapon class is a few polygons, muzzle to the right, light steel on a transparent ground so it
reads on the dark cards. Long guns are tilted muzzle up and every drawing is scaled to fill the
128 x 128 canvas; edges are smoothed by 4 x 4 supersampling.
Run from anywhere: python3 draw_icons.py  (writes the PNGs beside this file).
"""
import math
import os
import struct
import zlib

SIZE = 128
SAMPLES = 4

STEEL = (214, 221, 228)
DARK = (132, 142, 154)
WOOD = (176, 120, 72)
GLASS = (96, 170, 220)
OLIVE = (110, 138, 70)
OLIVE_DARK = (78, 100, 50)


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


# Shapes drawn in order, y downwards: (colour, polygon).
WEAPONS = {
    "Pistol": [
        (STEEL, rect(26, 44, 104, 60)),  # slide
        (DARK, [(34, 60), (56, 60), (52, 96), (30, 96), (26, 92)]),  # grip
        (DARK, [(56, 60), (72, 60), (72, 64), (66, 74), (56, 74), (56, 70), (62, 70), (66, 64), (56, 64)]),
        (STEEL, rect(98, 40, 102, 44)),  # front sight
    ],
    "Revolver": [
        (STEEL, rect(60, 48, 112, 56)),  # barrel
        (STEEL, rect(58, 56, 104, 60)),  # ejector rod
        (STEEL, [(40, 44), (64, 44), (64, 66), (40, 66)]),  # cylinder
        (DARK, [(26, 50), (42, 48), (42, 66), (36, 94), (20, 94), (18, 88)]),  # grip
        (DARK, [(42, 66), (58, 66), (54, 76), (44, 76), (44, 72), (50, 72), (52, 68), (42, 68)]),
        (STEEL, rect(106, 44, 110, 48)),
    ],
    "RifleCurved": [
        (WOOD, [(4, 54), (30, 50), (30, 64), (6, 74)]),  # stock
        (STEEL, rect(30, 48, 86, 62)),  # receiver
        (WOOD, rect(66, 50, 92, 60)),  # handguard
        (STEEL, rect(86, 51, 124, 57)),  # barrel
        (STEEL, rect(112, 44, 116, 52)),  # front sight
        (DARK, [(50, 62), (62, 62), (70, 92), (58, 96)]),  # curved magazine
        (DARK, [(36, 62), (46, 62), (42, 80), (32, 80)]),  # grip
    ],
    "Rifle": [
        (DARK, [(4, 50), (26, 50), (30, 56), (30, 62), (4, 68)]),  # stock
        (STEEL, rect(26, 54, 36, 60)),  # buffer tube
        (STEEL, rect(34, 46, 84, 62)),  # receiver
        (STEEL, rect(40, 38, 62, 46)),  # carry handle
        (DARK, rect(70, 48, 100, 60)),  # handguard
        (STEEL, rect(100, 51, 124, 57)),  # barrel
        (STEEL, rect(94, 40, 98, 48)),  # front sight
        (DARK, [(52, 62), (62, 62), (64, 90), (54, 90)]),  # straight magazine
        (DARK, [(38, 62), (48, 62), (44, 80), (34, 80)]),  # grip
    ],
    "Shotgun": [
        (WOOD, [(4, 56), (34, 50), (36, 62), (8, 74)]),  # stock
        (STEEL, rect(34, 50, 62, 62)),  # receiver
        (STEEL, rect(62, 49, 124, 55)),  # barrel
        (STEEL, rect(62, 57, 112, 61)),  # magazine tube
        (WOOD, rect(72, 55, 96, 64)),  # forend
        (DARK, [(40, 62), (50, 62), (46, 78), (36, 78)]),  # grip
    ],
    "Sniper": [
        (DARK, [(2, 54), (30, 52), (30, 62), (20, 62), (16, 72), (4, 72)]),  # stock with cheek rest
        (STEEL, rect(30, 52, 70, 62)),  # receiver
        (STEEL, rect(70, 53, 126, 58)),  # long barrel
        (DARK, rect(30, 38, 74, 46)),  # scope tube
        (DARK, rect(26, 36, 34, 48)),  # ocular
        (DARK, rect(66, 34, 78, 50)),  # objective
        (GLASS, rect(76, 37, 78, 47)),
        (STEEL, rect(42, 46, 46, 52)),  # rings
        (STEEL, rect(58, 46, 62, 52)),
        (DARK, [(36, 62), (46, 62), (42, 78), (32, 78)]),  # grip
        (DARK, [(90, 58), (93, 58), (84, 80), (81, 80)]),  # bipod
        (DARK, [(95, 58), (98, 58), (105, 80), (102, 80)]),
    ],
    "Grenade": [
        (OLIVE, [(64 + 30 * math.cos(a * math.pi / 16), 74 + 36 * math.sin(a * math.pi / 16)) for a in range(32)]),
        (OLIVE_DARK, rect(34, 66, 94, 70)),  # segment grooves
        (OLIVE_DARK, rect(34, 82, 94, 86)),
        (OLIVE_DARK, rect(62, 40, 66, 108)),
        (STEEL, rect(54, 28, 74, 42)),  # fuse
        (STEEL, [(74, 30), (96, 44), (92, 70), (86, 70), (88, 48), (74, 38)]),  # lever
        (DARK, [(44 + 9 * math.cos(a * math.pi / 8), 30 + 9 * math.sin(a * math.pi / 8)) for a in range(16)]),
        (None, [(44 + 5 * math.cos(a * math.pi / 8), 30 + 5 * math.sin(a * math.pi / 8)) for a in range(16)]),
    ],
}

# Degrees a drawing is turned, muzzle up (long guns), before it is fitted to the canvas.
TILT = {"RifleCurved": 30, "Rifle": 30, "Shotgun": 30, "Sniper": 32}
MARGIN = 6


def fitted(name):
    """The drawing turned by its tilt and scaled to fill the canvas, centred."""
    shapes = WEAPONS[name]
    a = math.radians(TILT.get(name, 0))
    turn = [(c, [(x * math.cos(a) + y * math.sin(a), -x * math.sin(a) + y * math.cos(a)) for x, y in poly]) for c, poly in shapes]
    xs = [x for _, poly in turn for x, _ in poly]
    ys = [y for _, poly in turn for _, y in poly]
    scale = (SIZE - 2 * MARGIN) / max(max(xs) - min(xs), max(ys) - min(ys))
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    return [(c, [((x - cx) * scale + SIZE / 2, (y - cy) * scale + SIZE / 2) for x, y in poly]) for c, poly in turn]


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def draw(shapes):
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    colour = None
                    for c, poly in shapes:
                        if inside(poly, x, y):
                            colour = c  # the last shape drawn wins; None cuts a hole
                    if colour:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            if a:
                row += bytes((r // a, g // a, b // a, 255 * a // (SAMPLES * SAMPLES)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name in WEAPONS:
        with open(os.path.join(here, name + ".png"), "wb") as f:
            f.write(png(draw(fitted(name))))


if __name__ == "__main__":
    main()
