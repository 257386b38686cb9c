"""Picture helpers shared by make-skin.py and make-templates.py: colours, an RGBA pixel
buffer with sharp rectangles, the point-in-shape tests both fill with, and PNG files.
Needs only Python; the output is the same on every run."""
import struct
import zlib


def rgba(colour):
    return colour if len(colour) == 4 else (colour[0], colour[1], colour[2], 255)


def rounded_inside(left, top, right, bottom, r):
    """Whether a point lies in the rectangle with corners rounded to radius r."""
    def inside(x, y):
        if not (left <= x < right and top <= y < bottom):
            return False
        dx = max(left + r - x, 0, x - (right - r))
        dy = max(top + r - y, 0, y - (bottom - r))
        return dx * dx + dy * dy <= r * r
    return inside


def polygon_inside(points):
    """Whether a point lies in the polygon (even-odd rule)."""
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


class Pixels:
    """An RGBA picture, 8 bits a channel, rows top to bottom."""

    def __init__(self, width, height, colour):
        self.width = width
        self.height = height
        self.px = bytearray(bytes(rgba(colour)) * (width * height))

    def rect(self, left, top, right, bottom, colour):
        """A sharp rectangle, replacing what is there."""
        row = bytes(rgba(colour))
        left, right = max(0, left), min(self.width, right)
        for y in range(max(0, top), min(self.height, bottom)):
            i = (y * self.width + left) * 4
            self.px[i:i + (right - left) * 4] = row * (right - left)


def png_file(width, height, colour_type, scanlines):
    """A PNG file of 8-bit samples; `scanlines` holds every row with its filter byte first."""
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(scanlines), 9)) +
            chunk(b"IEND", b""))
