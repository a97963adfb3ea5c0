#!/usr/bin/python3
# Checks the committed art against the geometry the game's painter and window shape rely on.
#
#   check_art.py SOURCE_DIR                 the geometry checks
#   check_art.py SOURCE_DIR --reproduce     the generators rebuild the same bytes
#   check_art.py SOURCE_DIR --faults        each check notices a typical fault planted in a copy
#
# Exit code 0 when everything holds; otherwise every failure is printed and the code is 1.

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_contrast  # noqa: E402

KEY = (255, 0, 255)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)

SKIN_SIZE = (362, 427)
CELLS_SIZE = (396, 279)
BUTTONS_SIZE = (287, 66)
DIGITS_SIZE = (100, 24)

BOARD = (20, 98, 337, 397)              # left, top, right, bottom (exclusive)
MOVES_TEXT = (153, 408, 200, 422)
FOXES_LEFT = (250, 408, 280, 422)
STRIP_GAPS = [(302, 304), (322, 325)]   # strip columns between the buttons' faces
WIDE_BUTTONS = [("File", 0, 56), ("Options", 56, 120), ("Help", 176, 69)]
WIDE_ROWS = (0, 22, 44)
SMALL_BUTTONS = [("Minimize", 245), ("Close", 266)]
SMALL_ROWS = (0, 18, 37)


class Failures(list):
    def check(self, ok, message):
        if not ok:
            self.append(message)
        return ok


# ---- reading ------------------------------------------------------------------------------

class Bitmap:
    """An 8-bit BMP decoded into RGB rows (top-down), with its header fields."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        self.data = data
        if len(data) < 54 or data[:2] != b"BM":
            raise ValueError("not a BMP file")
        self.offset = struct.unpack_from("<I", data, 10)[0]
        (self.header_size, self.width, self.height, self.planes, self.bits,
         self.compression, _, _, _, self.colours_used, _) = struct.unpack_from("<IiiHHIIiiII",
                                                                               data, 14)
        if self.header_size != 40 or self.bits != 8 or self.compression != 0:
            raise ValueError("not an uncompressed 8-bit BMP with a BITMAPINFOHEADER")
        entries = self.colours_used or 256
        self.palette = [struct.unpack_from("<BBB", data, 54 + 4 * i)[::-1]
                        for i in range(entries)]
        stride = (self.width + 3) & ~3
        rows = abs(self.height)
        if self.offset + stride * rows > len(data) or self.offset < 54 + 4 * entries:
            raise ValueError("pixel data outside the file")
        self.index = []
        for r in range(rows):
            start = self.offset + stride * r
            self.index.append(data[start:start + self.width])
        if self.height > 0:
            self.index.reverse()
        for row in self.index:
            if max(row) >= entries:
                raise ValueError("pixel index beyond the palette")
        self.rgb = [[self.palette[v] for v in row] for row in self.index]

    def size(self):
        return self.width, abs(self.height)

    def px(self, x, y):
        return self.rgb[y][x]


def luminance(rgb):
    r, g, b = rgb
    return 0.299 * r + 0.587 * g + 0.114 * b


def _load_bitmap(f, root, name, size):
    path = os.path.join(root, "resources", name)
    try:
        bmp = Bitmap(path)
    except (OSError, ValueError) as e:
        f.append("%s: %s" % (name, e))
        return None
    ok = f.check(bmp.size() == size, "%s: size %dx%d, wanted %dx%d" % ((name,) + bmp.size() + size))
    f.check(bmp.height > 0, "%s: rows must be stored bottom-up" % name)
    f.check(bmp.planes == 1, "%s: planes must be 1" % name)
    f.check(len(bmp.palette) == 256, "%s: the palette must have 256 entries" % name)
    return bmp if ok else None


# ---- the skin -----------------------------------------------------------------------------

def _components(width, height, member):
    """4-connected components of the pixels for which member(x, y) holds."""
    seen = [[False] * width for _ in range(height)]
    comps = []
    for y in range(height):
        for x in range(width):
            if seen[y][x] or not member(x, y):
                continue
            stack, comp = [(x, y)], []
            seen[y][x] = True
            while stack:
                cx, cy = stack.pop()
                comp.append((cx, cy))
                for nx, ny in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
                    if 0 <= nx < width and 0 <= ny < height and not seen[ny][nx] \
                            and member(nx, ny):
                        seen[ny][nx] = True
                        stack.append((nx, ny))
            comps.append(comp)
    return comps


def check_skin(f, root):
    bmp = _load_bitmap(f, root, "skin.bmp", SKIN_SIZE)
    if bmp is None:
        return
    w, h = SKIN_SIZE
    near_key = [(x, y) for y in range(h) for x in range(w)
                if bmp.px(x, y) != KEY and max(abs(a - b) for a, b in zip(bmp.px(x, y), KEY)) < 96]
    f.check(not near_key, "skin: %d pixels are close to magenta but not the key, e.g. %r"
            % (len(near_key), near_key[:3]))
    for corner in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        f.check(bmp.px(*corner) == KEY, "skin: corner %r must be outside (magenta)" % (corner,))
    f.check(bmp.px(180, 200) == WHITE, "skin: the board pixel (180, 200) must be white")
    left, top, right, bottom = BOARD
    not_white = [(x, y) for y in range(top, bottom) for x in range(left, right)
                 if bmp.px(x, y) != WHITE]
    f.check(not not_white, "skin: the board area has %d pixels that are not white, e.g. %r"
            % (len(not_white), not_white[:3]))

    inside = _components(w, h, lambda x, y: bmp.px(x, y) != KEY)
    f.check(len(inside) == 1, "skin: the window must be one piece, found %d" % len(inside))
    # Every magenta pixel must reach the picture's edge: no holes of key colour inside.
    for comp in _components(w, h, lambda x, y: bmp.px(x, y) == KEY):
        touches = any(x in (0, w - 1) or y in (0, h - 1) for x, y in comp)
        if not f.check(touches, "skin: magenta hole of %d pixels inside the outline at %r"
                       % (len(comp), comp[0])):
            break
    rows_with_key = sum(1 for y in range(h) if any(bmp.px(x, y) == KEY for x in range(w)))
    f.check(rows_with_key >= 8, "skin: the outline should be shaped, not a plain rectangle")

    for x0, x1 in STRIP_GAPS:
        for x in range(x0, x1):
            for y in range(70, 91):
                if not f.check(luminance(bmp.px(x, y)) < 60,
                               "skin: the strip under the buttons must be dark at %r" % ((x, y),)):
                    return
    for name, rect in (("MovesTextRect", MOVES_TEXT), ("FoxesLeftRect", FOXES_LEFT)):
        l, t, r, b = rect
        bad = [(x, y) for y in range(t, b) for x in range(l, r) if bmp.px(x, y) != BLACK]
        f.check(not bad, "skin: %s must be plain black, %d pixels are not" % (name, len(bad)))
    for name, x0, x1 in (("Moves", 90, MOVES_TEXT[0]), ("Foxes", 200, FOXES_LEFT[0])):
        ink = [(x, y) for y in range(408, 422) for x in range(x0, x1)
               if luminance(bmp.px(x, y)) > 100]
        f.check(len(ink) > 20, "skin: no label \"%s\" before its counter" % name)


# ---- the cell sheet -----------------------------------------------------------------------

def _tile(bmp, k, j):
    """The 33 x 31 tile of column k, row j as rows; pixels beyond the sheet are None."""
    x0, y0 = 33 * k + 1, 31 * j + 1
    return [[bmp.px(x0 + i, y0 + r) if x0 + i < bmp.width and y0 + r < abs(bmp.height) else None
             for i in range(33)] for r in range(31)]


def _differs(a, b):
    return sum(1 for ra, rb in zip(a, b) for pa, pb in zip(ra, rb) if pa != pb)


def check_cells(f, root):
    bmp = _load_bitmap(f, root, "cells.bmp", CELLS_SIZE)
    if bmp is None:
        return
    tiles = {(k, j): _tile(bmp, k, j) for k in range(12) for j in range(9)}
    for (k, j), t in sorted(tiles.items()):
        edges = {"right": [row[32] for row in t], "bottom": t[30],
                 "left": [row[0] for row in t], "top": t[0]}
        for side, line in edges.items():
            light = [p for p in line if p is not None and luminance(p) > 80]
            if not f.check(not light, "cells: tile (%d, %d) has no dark grid line on its %s edge"
                           % (k, j, side)):
                break
    ground = tiles[(1, 0)][28][30]   # an opened cell's ground, far from the digit

    def share_of_ground(t):
        inner = [p for row in t[1:30] for p in row[1:32]]
        return sum(1 for p in inner if p == ground) / float(len(inner))

    cover = [share_of_ground(tiles[(0, j)]) for j in range(9)]
    f.check(cover[0] < 0.05, "cells: the closed cover (row 0) must cover the cell")
    f.check(cover[8] > 0.85, "cells: the last cover stage (row 8) must be almost gone")
    f.check(all(a <= b for a, b in zip(cover, cover[1:])),
            "cells: the cover must fade stage by stage, got %r" % [round(c, 2) for c in cover])
    for k in range(1, 12):
        ink = [1 - share_of_ground(tiles[(k, j)]) for j in range(9)]
        f.check(ink[8] > 0, "cells: column %d is blank in its faintest row" % k)
        f.check(all(a >= b for a, b in zip(ink, ink[1:])),
                "cells: column %d must grow from row 8 to row 0, got %r"
                % (k, [round(i, 3) for i in ink]))
    full = [tiles[(k, 0)] for k in range(1, 12)]
    for a in range(len(full)):
        for b in range(a + 1, len(full)):
            f.check(_differs(full[a], full[b]) > 20,
                    "cells: the full-size pictures of columns %d and %d look alike" % (a + 1, b + 1))


# ---- buttons and digits -------------------------------------------------------------------

def _block(bmp, x0, y0, w, h):
    return [[bmp.px(x0 + i, y0 + j) for i in range(w)] for j in range(h)]


def check_buttons(f, root):
    bmp = _load_bitmap(f, root, "buttons.bmp", BUTTONS_SIZE)
    if bmp is None:
        return
    faces = [(name, x, w, 21, WIDE_ROWS) for name, x, w in WIDE_BUTTONS]
    faces += [(name, x, 20, 17, SMALL_ROWS) for name, x in SMALL_BUTTONS]
    for name, x, w, h, rows in faces:
        blocks = [_block(bmp, x, y, w, h) for y in rows]
        states = ("normal", "hover", "pressed")
        for a in range(3):
            colours = {p for row in blocks[a] for p in row}
            f.check(len(colours) >= 3, "buttons: %s %s face is blank" % (name, states[a]))
            for b in range(a + 1, 3):
                f.check(_differs(blocks[a], blocks[b]) > w * h // 10,
                        "buttons: %s %s and %s faces look alike" % (name, states[a], states[b]))


def check_digits(f, root):
    bmp = _load_bitmap(f, root, "digits.bmp", DIGITS_SIZE)
    if bmp is None:
        return
    for top, name, main in ((0, "green", 1), (12, "red", 0)):
        blocks = []
        for d in range(10):
            block = _block(bmp, 10 * d, top, 10, 12)
            blocks.append(block)
            tinted = sum(1 for row in block for p in row
                         if p[main] > max(c for i, c in enumerate(p) if i != main) + 60)
            f.check(tinted >= 10, "digits: %s %d has too few %s pixels" % (name, d, name))
        for a in range(10):
            for b in range(a + 1, 10):
                f.check(_differs(blocks[a], blocks[b]) >= 4,
                        "digits: %s %d and %d look alike" % (name, a, b))


# ---- font, icon, texts --------------------------------------------------------------------

def check_font(f, root):
    path = os.path.join(root, "resources", "WILLROGE.ttf")
    try:
        from fontTools.ttLib import TTFont
        font = TTFont(path)
        cmap = font.getBestCmap()
        names = font["name"]
    except Exception as e:  # any load failure is a broken font file
        f.append("font: cannot be loaded: %s" % e)
        return
    for name_id in (1, 4, 6):
        value = names.getName(name_id, 3, 1, 0x409)
        f.check(value is not None and value.toUnicode() == "WILLROGE",
                "font: name %d must be \"WILLROGE\", is %r" % (name_id, value and value.toUnicode()))
    wanted = list(range(32, 127)) + list(range(160, 256))
    # Names typed on Windows arrive in code page 1252: its extra signs need glyphs too.
    for byte in range(0x80, 0xA0):
        try:
            wanted.append(ord(bytes([byte]).decode("cp1252")))
        except UnicodeDecodeError:
            pass  # the five bytes that code page leaves undefined
    missing = [c for c in wanted if c not in cmap]
    f.check(not missing, "font: no glyph for %s" % ", ".join("U+%04X" % c for c in missing[:10]))
    glyf = font["glyf"]
    blank = [c for c in wanted if c in cmap and c not in (0x20, 0xA0)
             and glyf[cmap[c]].numberOfContours == 0]
    f.check(not blank, "font: empty outlines for %s" % ", ".join("U+%04X" % c for c in blank[:10]))
    hmtx = font["hmtx"]
    advances = {hmtx[cmap[c]][0] for c in range(0x30, 0x3A) if c in cmap}
    f.check(len(advances) == 1, "font: the figures must share one width so counters keep still")
    os2 = font["OS/2"]
    f.check(os2.usWinAscent + os2.usWinDescent == font["head"].unitsPerEm,
            "font: the cell height must equal the em so that 18 pixels mean the same everywhere")


def check_icon(f, root):
    path = os.path.join(root, "resources", "quenmire.ico")
    try:
        data = open(path, "rb").read()
        reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    except (OSError, struct.error) as e:
        f.append("icon: %s" % e)
        return
    f.check(reserved == 0 and kind == 1, "icon: not an icon file")
    found = set()
    for i in range(count):
        w, h, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        if not f.check(offset + size <= len(data), "icon: image %d lies outside the file" % i):
            continue
        hsize, dw, dh, _, dbits = struct.unpack_from("<IiiHH", data, offset)
        f.check(hsize == 40 and dw == (w or 256) and dh == 2 * (h or 256) and dbits == bits,
                "icon: image %d header does not match its directory entry" % i)
        found.add((w, bits))
    f.check(found == {(16, 4), (16, 8), (32, 4), (32, 8)},
            "icon: wanted 16 and 32 pixels in 16 and 256 colours, found %r" % sorted(found))
    for size in (16, 32, 48, 64, 128, 256):
        png = os.path.join(root, "resources", "icons", "quenmire-%d.png" % size)
        try:
            head = open(png, "rb").read(24)
            ok = head[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", head[16:24]) == (size, size)
        except OSError:
            ok = False
        f.check(ok, "icon: %s missing or not %d pixels square" % (os.path.basename(png), size))
    for size in WINDOW_ICON_SIZES:
        check_window_icon(f, root, size)


# The window icon's sizes: BMPs with alpha beside the desktop's PNGs, the same pixels.
WINDOW_ICON_SIZES = (16, 32, 48, 64)


def _png_rgba(path):
    """The RGBA rows of a PNG of the generators' form (8-bit RGBA, one IDAT, no filters)."""
    data = open(path, "rb").read()
    width, height, depth, kind = struct.unpack(">IIBB", data[16:26])
    if (depth, kind) != (8, 6):
        raise ValueError("not 8-bit RGBA")
    at, idat = 8, b""
    while at < len(data):
        length, tag = struct.unpack(">I4s", data[at:at + 8])
        if tag == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + 4 * width
    if any(raw[y * stride] != 0 for y in range(height)):
        raise ValueError("filtered rows")
    return [[tuple(raw[y * stride + 1 + 4 * x:y * stride + 5 + 4 * x]) for x in range(width)]
            for y in range(height)]


def _bmp32_rgba(path):
    """The RGBA rows (top-down) of a 32-bit BMP with bit-field masks and an alpha mask."""
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    size, width, height, _, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if data[:2] != b"BM" or size < 108 or bits != 32 or compression != 3:
        raise ValueError("not a 32-bit BMP with bit-field masks")
    masks = struct.unpack_from("<IIII", data, 14 + 40)
    if masks != (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000):
        raise ValueError("masks %r" % (masks,))
    rows = []
    for y in range(abs(height)):
        stored = abs(height) - 1 - y if height > 0 else y
        at = offset + stored * 4 * width
        rows.append([(data[at + 4 * x + 2], data[at + 4 * x + 1], data[at + 4 * x],
                      data[at + 4 * x + 3]) for x in range(width)])
    return rows


def check_window_icon(f, root, size):
    folder = os.path.join(root, "resources", "icons")
    name = "window/quenmire-%d.bmp" % size
    try:
        bmp = _bmp32_rgba(os.path.join(folder, name))
        png = _png_rgba(os.path.join(folder, "quenmire-%d.png" % size))
    except (OSError, ValueError, struct.error, zlib.error) as e:
        f.append("window icon: %s: %s" % (name, e))
        return
    f.check(len(bmp) == size and len(bmp[0]) == size and bmp == png,
            "window icon: %s is not the pixels of quenmire-%d.png" % (name, size))


def check_about(f, root):
    path = os.path.join(root, "resources", "about.txt")
    try:
        data = open(path, "rb").read()
    except OSError as e:
        f.append("about.txt: %s" % e)
        return
    f.check(not data.endswith(b"\n") and not data.endswith(b"\r"),
            "about.txt: no line break after the last line")
    lines = data.split(b"\r\n")
    f.check(all(b"\r" not in l and b"\n" not in l for l in lines),
            "about.txt: lines must be separated by CR LF only")
    if not f.check(len(lines) == 11, "about.txt: %d lines, wanted 11" % len(lines)):
        return
    text = [l.decode("cp1252", "replace") for l in lines]
    f.check(text[0] == "Quenmire 0.5 Beta", "about.txt: line 1 must be the title and version")
    f.check(text[2].startswith("E-mail:") and text[3].startswith("Home Page:"),
            "about.txt: lines 3 and 4 must be the e-mail and home page")
    f.check(text[4] == "" and text[8] == "", "about.txt: lines 5 and 9 must be empty")
    f.check(text[5] == "Programming:" and text[9] == "Graphics:",
            "about.txt: lines 6 and 10 must be the labels")
    f.check(all(text[i].strip() for i in (1, 6, 7, 10)),
            "about.txt: the notice and the three names must not be empty")


def check_help(f, root):
    path = os.path.join(root, "resources", "help.html")
    try:
        page = open(path, "rb").read().decode("utf-8")
    except (OSError, UnicodeDecodeError) as e:
        f.append("help.html: %s" % e)
        return
    import re
    outside = [u for u in re.findall(r'(?:src|href)\s*=\s*"([^"]*)"', page)
               if not u.startswith("#") and not u.startswith("data:")]
    outside += [u for u in re.findall(r"url\(([^)]*)\)", page) if not u.startswith("data:")]
    f.check(not outside, "help.html: must be self-contained, refers to %r" % outside[:3])
    f.check('name="viewport"' in page, "help.html: needs a viewport for phones")
    for where, text, fg, bg, ratio in page_contrast.low_contrast(page)[:5]:
        f.append("help.html: contrast %.2f:1 (below %.1f:1) for \"%s\" in %s, %s on %s"
                 % (ratio, page_contrast.LEAST_RATIO, text[:40], where, fg, bg))


CHECKS = [check_skin, check_cells, check_buttons, check_digits, check_font, check_icon,
          check_about, check_help]


def run_checks(root):
    f = Failures()
    for check in CHECKS:
        check(f, root)
    return f


# ---- the generators reproduce the committed files -----------------------------------------

def reproduce(root):
    f = Failures()
    with tempfile.TemporaryDirectory() as out:
        command = ["/usr/bin/python3", "-B", os.path.join(root, "tools", "make_all.py"),
                   "--out", out]
        result = subprocess.run(command, capture_output=True, text=True)
        if not f.check(result.returncode == 0, "generators failed:\n" + result.stderr):
            return f
        made = sorted(os.path.relpath(os.path.join(d, n), out)
                      for d, _, names in os.walk(out) for n in names)
        f.check(len(made) > 0, "generators wrote nothing")
        for rel in made:
            committed = os.path.join(root, rel)
            new = open(os.path.join(out, rel), "rb").read()
            old = open(committed, "rb").read() if os.path.exists(committed) else None
            f.check(old == new, "%s differs from what the generators make now" % rel)
    return f


# ---- each check notices a planted fault ---------------------------------------------------

def _poke_bmp(path, points, index_of):
    """Rewrites pixels (x, y) of an 8-bit BMP copy; index_of(palette) picks the new index."""
    data = bytearray(open(path, "rb").read())
    bmp = Bitmap(path)
    index = index_of(bmp.palette)
    stride = (bmp.width + 3) & ~3
    for x, y in points:
        data[bmp.offset + stride * (abs(bmp.height) - 1 - y) + x] = index
    open(path, "wb").write(bytes(data))


def _nearest(rgb):
    return lambda pal: min(range(len(pal)),
                           key=lambda i: sum((a - b) ** 2 for a, b in zip(pal[i], rgb)))


def _set_palette(path, index, rgb):
    data = bytearray(open(path, "rb").read())
    data[54 + 4 * index:54 + 4 * index + 3] = bytes(rgb[::-1])
    open(path, "wb").write(bytes(data))


def _skin_fringe(root):
    path = os.path.join(root, "resources", "skin.bmp")
    _set_palette(path, 255, (250, 10, 250))
    _poke_bmp(path, [(40, 50)], lambda pal: 255)


def _skin_hole(root):
    path = os.path.join(root, "resources", "skin.bmp")
    _poke_bmp(path, [(10, 200), (11, 200)], _nearest(KEY))


def _board_not_white(root):
    _poke_bmp(os.path.join(root, "resources", "skin.bmp"), [(180, 200)], _nearest(BLACK))


def _label_in_counter(root):
    _poke_bmp(os.path.join(root, "resources", "skin.bmp"), [(160, 410)], _nearest(WHITE))


def _grid_gap(root):
    _poke_bmp(os.path.join(root, "resources", "cells.bmp"), [(33 * 4 + 33, 31 * 2 + 10)],
              _nearest(WHITE))


def _same_hover(root):
    path = os.path.join(root, "resources", "buttons.bmp")
    data = bytearray(open(path, "rb").read())
    bmp = Bitmap(path)
    stride = (bmp.width + 3) & ~3
    for y in range(21):
        src = bmp.offset + stride * (abs(bmp.height) - 1 - y)
        dst = bmp.offset + stride * (abs(bmp.height) - 1 - (22 + y))
        data[dst + 56:dst + 176] = data[src + 56:src + 176]
    open(path, "wb").write(bytes(data))


def _red_digits_green(root):
    path = os.path.join(root, "resources", "digits.bmp")
    bmp = Bitmap(path)
    data = bytearray(open(path, "rb").read())
    for i, (r, g, b) in enumerate(bmp.palette):
        if r > g + 60:
            data[54 + 4 * i:54 + 4 * i + 3] = bytes((b, r, g))
    open(path, "wb").write(bytes(data))


def _wrong_family(root):
    from fontTools.ttLib import TTFont
    path = os.path.join(root, "resources", "WILLROGE.ttf")
    font = TTFont(path)
    font["name"].setName("Willow", 1, 3, 1, 0x409)
    font.save(path)


def _lost_glyph(root):
    from fontTools.ttLib import TTFont
    path = os.path.join(root, "resources", "WILLROGE.ttf")
    font = TTFont(path)
    for table in font["cmap"].tables:
        table.cmap.pop(0xE9, None)
    font.save(path)


def _three_icons(root):
    path = os.path.join(root, "resources", "quenmire.ico")
    data = bytearray(open(path, "rb").read())
    struct.pack_into("<H", data, 4, 3)
    open(path, "wb").write(bytes(data))


def _window_icon_opaque(root):
    path = os.path.join(root, "resources", "icons", "window", "quenmire-32.bmp")
    data = bytearray(open(path, "rb").read())
    offset, = struct.unpack_from("<I", data, 10)
    for at in range(offset + 3, len(data), 4):
        data[at] = 255
    open(path, "wb").write(bytes(data))


def _about_lf(root):
    path = os.path.join(root, "resources", "about.txt")
    data = open(path, "rb").read().replace(b"\r\n", b"\n")
    open(path, "wb").write(data)


def _help_fetches(root):
    path = os.path.join(root, "resources", "help.html")
    page = open(path, "rb").read().replace(b"</head>", b'<link href="style.css"></head>')
    open(path, "wb").write(page)


def _help_dark_caption(root):
    # The window picture's caption back in dark grey on the dark moss around the sections.
    path = os.path.join(root, "resources", "help.html")
    page = open(path, "rb").read().replace(b"</style>",
                                           b"figure.shot figcaption { color: #4a4a3a; }</style>")
    open(path, "wb").write(page)


def _help_pale_word(root):
    path = os.path.join(root, "resources", "help.html")
    page = open(path, "rb").read().replace(b"<strong>free</strong>",
                                           b'<strong style="color: #a0b090">free</strong>')
    open(path, "wb").write(page)


FAULTS = [
    ("near-magenta fringe inside the skin", _skin_fringe, "close to magenta"),
    ("magenta hole inside the skin", _skin_hole, "magenta hole"),
    ("board pixel not white", _board_not_white, "(180, 200)"),
    ("ink in the moves counter area", _label_in_counter, "MovesTextRect"),
    ("gap in a tile's grid line", _grid_gap, "grid line"),
    ("hover face copied from normal", _same_hover, "Options normal and hover"),
    ("red digits painted green", _red_digits_green, "red"),
    ("family name changed", _wrong_family, "name 1"),
    ("glyph dropped from the cmap", _lost_glyph, "U+00E9"),
    ("icon image missing", _three_icons, "icon"),
    ("window icon without its transparency", _window_icon_opaque, "quenmire-32.bmp"),
    ("about text with LF breaks", _about_lf, "about.txt"),
    ("help page with a stylesheet", _help_fetches, "self-contained"),
    ("help caption dark on dark", _help_dark_caption, "A game in progress"),
    ("help word pale on paper", _help_pale_word, "contrast"),
]


def planted_faults(root):
    f = Failures()
    with tempfile.TemporaryDirectory() as tmp:
        base = os.path.join(tmp, "clean")
        shutil.copytree(os.path.join(root, "resources"), os.path.join(base, "resources"))
        clean = run_checks(base)
        if not f.check(not clean, "the clean copy already fails: %r" % clean[:3]):
            return f
        for name, plant, expect in FAULTS:
            copy = os.path.join(tmp, "fault")
            shutil.rmtree(copy, ignore_errors=True)
            shutil.copytree(base, copy)
            plant(copy)
            found = run_checks(copy)
            f.check(any(expect in msg for msg in found),
                    "fault not noticed: %s (got %r)" % (name, found[:3]))
    return f


def main(argv):
    if not argv:
        print(__doc__)
        return 2
    root = argv[0]
    mode = argv[1] if len(argv) > 1 else ""
    failures = {"--reproduce": reproduce, "--faults": planted_faults}.get(mode, run_checks)(root)
    for message in failures:
        print("FAIL:", message)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
