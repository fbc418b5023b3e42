"""The pictures of the promotional-video tools, drawn in numbers: the pointing hand (the
scripted finger and the touch pointer) and the green and yellow pencils (the other pointer
looks). Each is a stack of outlined shapes, cartoon style, with a soft shadow, antialiased by
supersampling.

The PNG files are written byte for byte the same on every machine: the image data is stored
in uncompressed deflate blocks, so no zlib version changes a byte. make_promo_scene.py calls
sprites() and writes the files under content/sprites/promo/. Python 3 standard library only.
"""

import math
import struct
import zlib

SUPERSAMPLE = 3  # samples per pixel along each axis

SKIN = (0.98, 0.80, 0.66)
SKIN_SHADE = (0.90, 0.64, 0.50)
NAIL = (1.0, 0.90, 0.86)
CUFF = (0.97, 0.98, 1.0)
CUFF_SHADE = (0.80, 0.86, 0.95)
OUTLINE = (0.30, 0.17, 0.12)


# --- shapes: signed distances in pixels (negative inside) ---------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r
    return d


def round_box(cx, cy, hx, hy, r):
    def d(x, y):
        qx, qy = abs(x - cx) - hx + r, abs(y - cy) - hy + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return d


class Layer:
    """A filled shape with an outline; `shade` darkens it toward one side for some volume."""

    def __init__(self, dist, color, outline=3.0, shade=None, bounds=None):
        self.dist, self.color, self.outline = dist, color, outline
        self.shade = shade  # (color, function (x, y) -> 0..1)
        self.bounds = bounds  # (x0, y0, x1, y1) that holds the shape and its outline


def over(dst, src, alpha):
    a = alpha + dst[3] * (1 - alpha)
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((src[i] * alpha + dst[i] * dst[3] * (1 - alpha)) / a for i in range(3)) + (a,)


def render(width, height, layers, shadow=(3.0, -4.0, 0.28)):
    """RGBA rows from the top, 0..255. Shapes use y up from the bottom edge."""
    n = SUPERSAMPLE
    rows = []
    sx, sy, salpha = shadow
    for row in range(height):
        line = bytearray()
        for col in range(width):
            # Far from every shape and its shadow (more than a pixel and a half): clear.
            cx, cy = col + 0.5, height - row - 0.5
            near = min(min(l.dist(cx, cy), l.dist(cx - sx, cy - sy) - 3) - l.outline
                       for l in layers)
            if near > 1.5:
                line.extend(b"\x00\x00\x00\x00")
                continue
            acc = [0.0, 0.0, 0.0, 0.0]
            for j in range(n):
                for i in range(n):
                    x = col + (i + 0.5) / n
                    y = height - row - (j + 0.5) / n
                    px = (0.0, 0.0, 0.0, 0.0)
                    # A soft shadow of the whole silhouette, down and to the right.
                    inside = min(l.dist(x - sx, y - sy) - l.outline for l in layers)
                    if inside < 3:
                        px = over(px, (0.1, 0.05, 0.05), salpha * min(1.0, (3 - inside) / 6))
                    for l in layers:
                        if l.bounds and not (l.bounds[0] <= x <= l.bounds[2] and
                                             l.bounds[1] <= y <= l.bounds[3]):
                            continue
                        d = l.dist(x, y)
                        if d > l.outline:
                            continue
                        if d > 0:
                            px = over(px, OUTLINE, 1.0)
                            continue
                        c = l.color
                        if l.shade:
                            shade_color, amount = l.shade
                            t = max(0.0, min(1.0, amount(x, y)))
                            c = tuple(c[k] * (1 - t) + shade_color[k] * t for k in range(3))
                        px = over(px, c, 1.0)
                    for k in range(3):
                        acc[k] += px[k] * px[3]
                    acc[3] += px[3]
            samples = n * n
            a = acc[3] / samples
            if a > 0:
                rgb = [acc[k] / acc[3] for k in range(3)]
            else:
                rgb = [0.0, 0.0, 0.0]
            line.extend(int(round(max(0.0, min(1.0, v)) * 255)) for v in rgb + [a])
        rows.append(bytes(line))
    return rows


# --- PNG with stored (uncompressed) deflate blocks ------------------------------------------------

def _chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png(width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)  # filter type 0 on every row
    blocks = bytearray(b"\x78\x01")
    for start in range(0, len(raw), 65535):
        part = raw[start:start + 65535]
        last = 1 if start + 65535 >= len(raw) else 0
        blocks += struct.pack("<BHH", last, len(part), len(part) ^ 0xFFFF) + part
    blocks += struct.pack(">I", zlib.adler32(raw) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", bytes(blocks)) +
            _chunk(b"IEND", b""))


# --- the pictures ---------------------------------------------------------------------------------

HAND_SIZE = (120, 168)
#: Where the fingertip is, as a pivot (0..1 from the lower-left corner).
HAND_TIP = (46 / 120, 163 / 168)


def hand():
    """A pointing hand: the index finger up, the other fingers curled, the thumb at the side,
    in a white cuff."""
    def lighter_left(x0, x1):
        return lambda x, y: (x - x0) / (x1 - x0) * 0.8
    layers = [
        Layer(round_box(64, 16, 30, 16, 8), CUFF, shade=(CUFF_SHADE, lighter_left(40, 96))),
        Layer(round_box(62, 54, 33, 28, 17), SKIN, shade=(SKIN_SHADE, lighter_left(30, 98))),
        Layer(capsule(98, 64, 98, 62, 11), SKIN, shade=(SKIN_SHADE, lighter_left(86, 112))),
        Layer(capsule(85, 72, 85, 70, 12), SKIN, shade=(SKIN_SHADE, lighter_left(72, 100))),
        Layer(capsule(70, 77, 70, 75, 12), SKIN, shade=(SKIN_SHADE, lighter_left(56, 86))),
        Layer(capsule(33, 52, 20, 80, 11), SKIN, shade=(SKIN_SHADE, lighter_left(8, 46))),
        Layer(capsule(46, 78, 46, 150, 13), SKIN, shade=(SKIN_SHADE, lighter_left(32, 62))),
        Layer(round_box(46, 145, 7, 8, 6), NAIL, outline=1.5),
    ]
    w, h = HAND_SIZE
    return png(w, h, render(w, h, layers))


PENCIL_SIZE = (104, 104)
#: The point of the lead, as a pivot.
PENCIL_TIP = (8 / 104, 8 / 104)


def pencil(body, body_shade):
    """A pencil pointing down to the left at 45 degrees: lead, sharpened wood, a body with a
    bright facet, a metal band and a pink eraser."""
    tip = (8.0, 8.0)
    along = (math.sqrt(0.5), math.sqrt(0.5))

    def frame(x, y):
        dx, dy = x - tip[0], y - tip[1]
        return dx * along[0] + dy * along[1], -dx * along[1] + dy * along[0]

    half = 11.0

    def cone(u0, u1, width0, width1):
        def d(x, y):
            u, v = frame(x, y)
            w = width0 + (width1 - width0) * max(0.0, min(1.0, (u - u0) / (u1 - u0)))
            return max(abs(v) - w, u0 - u, u - u1)
        return d

    def band(u0, u1, r=0.0):
        def d(x, y):
            u, v = frame(x, y)
            qx, qy = abs(u - (u0 + u1) / 2) - (u1 - u0) / 2 + r, abs(v) - half + r
            return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
        return d

    def across(x, y):
        return (frame(x, y)[1] + half) / (2 * half)  # 0 on one side of the pencil, 1 on the other
    wood = (0.96, 0.82, 0.60)
    layers = [
        Layer(band(100, 122, 8), (1.0, 0.62, 0.68), outline=2.5,
              shade=((0.88, 0.45, 0.52), across)),
        Layer(band(90, 104), (0.78, 0.80, 0.84), outline=2.5, shade=((0.55, 0.58, 0.64), across)),
        Layer(band(30, 92), body, outline=2.5, shade=(body_shade, across)),
        Layer(cone(0, 31, 0.5, half), wood, outline=2.5, shade=((0.84, 0.66, 0.44), across)),
        Layer(cone(0, 11, 0.5, half * 11 / 31), (0.25, 0.25, 0.28), outline=1.5),
    ]
    w, h = PENCIL_SIZE
    return png(w, h, render(w, h, layers, shadow=(2.5, -3.0, 0.25)))


def sprites():
    """Every picture: path under content/ -> PNG bytes."""
    return {
        "sprites/promo/Hand.png": hand(),
        "sprites/promo/GreenPencil.png": pencil((0.30, 0.78, 0.36), (0.16, 0.55, 0.22)),
        "sprites/promo/YellowPencil.png": pencil((1.0, 0.84, 0.18), (0.90, 0.64, 0.06)),
    }
