# Palette images drawn pixel by pixel, and their writers: 8-bit BMP, ICO, PNG and 32-bit
# BMP with alpha.
#
# Everything is integer geometry over palette indices, so no drawing step can blend two
# colours into an in-between one (the skin's magenta key must never get a fringe), and the
# bytes written depend on nothing but the drawing.

import struct
import zlib


class Palette:
    """Up to 256 colours, handed out in first-come order so that the indices are stable."""

    def __init__(self):
        self.colours = []
        self._index = {}

    def __call__(self, rgb):
        rgb = tuple(int(v) for v in rgb)
        if rgb not in self._index:
            if len(self.colours) >= 256:
                raise ValueError("palette full, cannot add %r" % (rgb,))
            self._index[rgb] = len(self.colours)
            self.colours.append(rgb)
        return self._index[rgb]

    def rgb(self, index):
        return self.colours[index]


class Image:
    """A width x height grid of palette indices, rows top-down."""

    def __init__(self, width, height, fill=0):
        self.width = width
        self.height = height
        self.px = [bytearray([fill]) * width for _ in range(height)]

    def get(self, x, y):
        return self.px[y][x]

    def set(self, x, y, index):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = index

    def fill_rect(self, left, top, right, bottom, index):
        """Fills left <= x < right, top <= y < bottom, clipped to the image."""
        left, top = max(left, 0), max(top, 0)
        right, bottom = min(right, self.width), min(bottom, self.height)
        for y in range(top, bottom):
            self.px[y][left:right] = bytes([index]) * max(right - left, 0)

    def hline(self, left, right, y, index):
        self.fill_rect(left, y, right, y + 1, index)

    def vline(self, x, top, bottom, index):
        self.fill_rect(x, top, x + 1, bottom, index)

    def rows_rgb(self, palette):
        return [[palette.rgb(v) for v in row] for row in self.px]


def bmp8_bytes(image, palette):
    """An uncompressed bottom-up 8-bit BMP with a full 256-entry palette."""
    stride = (image.width + 3) & ~3
    pixels = bytearray()
    for row in reversed(image.px):
        pixels += row + bytes(stride - image.width)
    colours = palette.colours + [(0, 0, 0)] * (256 - len(palette.colours))
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in colours)
    offset = 14 + 40 + len(table)
    info = struct.pack("<IiiHHIIiiII", 40, image.width, image.height, 1, 8, 0, len(pixels),
                       2835, 2835, 256, 0)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + table + bytes(pixels)


def _icon_dib(rows, transparent_mask, colours, bits):
    """The XOR image (bits 4 or 8) and AND mask of one icon image, as stored in an ICO."""
    height = len(rows)
    width = len(rows[0])
    count = 1 << bits
    table = colours + [(0, 0, 0)] * (count - len(colours))
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, 0, 0, 0, count, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in table)
    xor = bytearray()
    stride = ((width * bits + 31) // 32) * 4
    for row in reversed(rows):
        line = bytearray()
        if bits == 8:
            line += bytes(row)
        else:
            for i in range(0, width, 2):
                hi = row[i]
                lo = row[i + 1] if i + 1 < width else 0
                line.append((hi << 4) | lo)
        xor += line + bytes(stride - len(line))
    mask = bytearray()
    mstride = ((width + 31) // 32) * 4
    for mrow in reversed(transparent_mask):
        line = bytearray((width + 7) // 8)
        for i, clear in enumerate(mrow):
            if clear:
                line[i // 8] |= 0x80 >> (i % 8)
        mask += line + bytes(mstride - len(line))
    return info + palette + bytes(xor) + bytes(mask)


def ico_bytes(images):
    """An ICO file from (rows of indices, transparency mask, colour list, bits) tuples."""
    dibs = [(len(rows[0]), len(rows), bits, len(colours), _icon_dib(rows, mask, colours, bits))
            for rows, mask, colours, bits in images]
    out = bytearray(struct.pack("<HHH", 0, 1, len(dibs)))
    offset = 6 + 16 * len(dibs)
    for width, height, bits, ncol, dib in dibs:
        out += struct.pack("<BBBBHHII", width % 256, height % 256, (1 << bits) % 256, 0, 1,
                           bits, len(dib), offset)
        offset += len(dib)
    for *_, dib in dibs:
        out += dib
    return bytes(out)


def png_bytes(rows, alpha=None):
    """A PNG (RGB, or RGBA when alpha rows are given) with fixed compression settings."""
    height = len(rows)
    width = len(rows[0])
    colour_type = 6 if alpha is not None else 2
    raw = bytearray()
    for y, row in enumerate(rows):
        raw.append(0)
        for x, (r, g, b) in enumerate(row):
            raw += bytes((r, g, b))
            if alpha is not None:
                raw.append(alpha[y][x])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def bmp32_bytes(rows, alpha):
    """A 32-bit BMP with an alpha channel (a BITMAPV5HEADER with bit-field masks, rows
    bottom-up), the form of a picture with transparency that Qt reads without libpng."""
    height = len(rows)
    width = len(rows[0])
    pixels = bytearray()
    for y in reversed(range(height)):
        for x, (r, g, b) in enumerate(rows[y]):
            pixels += bytes((b, g, r, alpha[y][x]))
    header = struct.pack("<IiiHHIIiiII", 124, width, height, 1, 32, 3, len(pixels), 2835, 2835,
                         0, 0)
    header += struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    # sRGB colour space, no end points or gamma, the perceptual intent, no profile.
    header += b"BGRs" + bytes(36) + struct.pack("<IIIIIII", 0, 0, 0, 4, 0, 0, 0)
    offset = 14 + len(header)
    return (b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + header +
            bytes(pixels))
