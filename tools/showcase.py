# The pictures in docs/: a game frame composed from the sheets the way the painter does it
# (preview.png), and a contact sheet of all the art (contact-sheet.png).

import io

from PIL import Image as PilImage
from PIL import ImageDraw, ImageFont

import buttons
import icon
import pixel_text
import skin
import theme
from indexed_image import png_bytes

BOARD_LEFT, BOARD_TOP = 20, 98
WIDE_RECTS = [(55, 70, 111, 91), (112, 70, 232, 91), (233, 70, 302, 91)]
SMALL_RECTS = [(304, 73, 322, 90), (325, 73, 343, 90)]
MOVES_DRAW = (155, 408, 200, 422)
FOXES_LEFT = (250, 408, 280, 422)
FACE_ROWS = {"normal": 0, "hover": 1, "pressed": 2}


class Canvas:
    """An RGB picture with optional transparency, rows top-down."""

    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.rgb = [[fill] * width for _ in range(height)]
        self.alpha = [[255] * width for _ in range(height)]

    def put(self, x, y, colour, alpha=255):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rgb[y][x] = colour
            self.alpha[y][x] = alpha

    def paste(self, rows, x0, y0, scale=1, key=None):
        """Pastes RGB rows enlarged by a whole factor; pixels of `key` colour become clear."""
        for y, row in enumerate(rows):
            for x, colour in enumerate(row):
                for j in range(scale):
                    for i in range(scale):
                        if colour == key:
                            self.put(x0 + x * scale + i, y0 + y * scale + j, colour, 0)
                        else:
                            self.put(x0 + x * scale + i, y0 + y * scale + j, colour)

    def png(self, with_alpha=False):
        return png_bytes(self.rgb, self.alpha if with_alpha else None)


def _copy(dst, src_rows, sx, sy, w, h, dx, dy):
    """An opaque block copy that never reads outside the source (like the game's painter)."""
    for j in range(h):
        for i in range(w):
            x, y = sx + i, sy + j
            if 0 <= y < len(src_rows) and 0 <= x < len(src_rows[0]):
                dst[dy + j][dx + i] = src_rows[y][x]


def sprite_origin(kind, frame):
    """Where the tile for a cell of this kind (0..9 digit, 10 fox) and frame lies."""
    if frame <= 8:
        return 1, 31 * frame + 1
    return 33 * (kind + 1) + 1, 31 * (17 - frame) + 1


# A game in progress: five foxes, one caught and shown twice, probes in several frames,
# and the lines of a zero cell opened by a wave.
FOXES = [(2, 3, False), (6, 3, True), (7, 7, False), (4, 6, False), (1, 8, False)]
PROBES = {(6, 3): 17, (0, 0): 17, (3, 3): 17, (8, 2): 17, (5, 5): 14, (9, 6): 12,
          (2, 7): 8, (1, 1): 5, (7, 4): 17, (4, 9): 3}
CAUGHT_SHOWN = {(6, 3)}
WAVE_FROM = (8, 0)
WAVE_FRAMES = [9, 9, 9, 8, 7, 6, 9, 9, 9, 5]


def _count(col, row):
    n = 0
    for fc, fr, caught in FOXES:
        if caught:
            continue
        if fc == col or fr == row or abs(fc - col) == abs(fr - row):
            n += 1
    return n


def _board_state():
    frames = {(c, r): 0 for c in range(10) for r in range(10)}
    counts = {(c, r): 0 for c in range(10) for r in range(10)}
    wc, wr = WAVE_FROM
    assert _count(wc, wr) == 0, "a wave starts only from a cell that sees no free fox"
    wave = [(c, r) for c in range(10) for r in range(10)
            if c == wc or r == wr or abs(c - wc) == abs(r - wr)]
    for i, cell in enumerate(wave):
        frames[cell] = WAVE_FRAMES[i % len(WAVE_FRAMES)]
    for cell, frame in PROBES.items():
        frames[cell] = frame
        counts[cell] = _count(*cell)
    frames[WAVE_FROM] = 17
    return frames, counts


def _fox_at(col, row):
    return any(fc == col and fr == row for fc, fr, _ in FOXES)


def _text_mask(font_bytes, text, size):
    font = ImageFont.truetype(io.BytesIO(font_bytes), size)
    left, top, right, bottom = font.getbbox(text, anchor="la")
    mask = PilImage.new("L", (max(right, 1) + 2, size + 4), 0)
    ImageDraw.Draw(mask).text((0, 0), text, fill=255, font=font, anchor="la")
    return mask


def _draw_counter(frame_rows, font_bytes, text, rect):
    """White on black, opaque, from the rectangle's top-left, cut off at its edges."""
    mask = _text_mask(font_bytes, text, 18)
    left, top, right, bottom = rect
    for y in range(top, bottom):
        for x in range(left, right):
            mx, my = x - left, y - top
            a = mask.getpixel((mx, my)) if mx < mask.width and my < mask.height else 0
            frame_rows[y][x] = (a, a, a)


def compose_frame(bitmaps, font_bytes, states=("normal",) * 5, moves="12", foxes="4"):
    """One frame of the main window, composed in the painter's order."""
    skin_img, skin_pal = bitmaps["resources/skin.bmp"]
    out = skin_img.rows_rgb(skin_pal)
    cell_img, cell_pal = bitmaps["resources/cells.bmp"]
    sheet = cell_img.rows_rgb(cell_pal)
    frames, counts = _board_state()
    for c in range(10):
        for r in range(10):
            kind = 10 if _fox_at(c, r) else counts[(c, r)]
            sx, sy = sprite_origin(kind, frames[(c, r)])
            _copy(out, sheet, sx, sy, 33, 31, BOARD_LEFT + 32 * c, BOARD_TOP + 30 * r)
    dig_img, dig_pal = bitmaps["resources/digits.bmp"]
    dsheet = dig_img.rows_rgb(dig_pal)
    for fc, fr, _ in FOXES:
        if frames[(fc, fr)] == 17:
            _copy(out, dsheet, 10 * _count(fc, fr), 0, 10, 12,
                  BOARD_LEFT + 32 * fc, BOARD_TOP + 30 * fr)
    for fc, fr, _ in FOXES:
        if frames[(fc, fr)] == 17 and (fc, fr) in CAUGHT_SHOWN:
            caught = sum(1 for c, r, k in FOXES if (c, r) == (fc, fr) and k)
            _copy(out, dsheet, 10 * caught, 12, 10, 12,
                  BOARD_LEFT + 32 * fc, BOARD_TOP + 30 * fr + 16)
    btn_img, btn_pal = bitmaps["resources/buttons.bmp"]
    bsheet = btn_img.rows_rgb(btn_pal)
    sx = 0
    for rect, state in zip(WIDE_RECTS, states[:3]):
        w, h = rect[2] - rect[0], rect[3] - rect[1]
        _copy(out, bsheet, sx, buttons.WIDE_ROWS[FACE_ROWS[state]], w, h, rect[0], rect[1])
        sx += w
    for rect, (_, bx), state in zip(SMALL_RECTS, buttons.SMALL, states[3:]):
        _copy(out, bsheet, bx, buttons.SMALL_ROWS[FACE_ROWS[state]], 20, 17, rect[0], rect[1])
    _draw_counter(out, font_bytes, moves, MOVES_DRAW)
    _draw_counter(out, font_bytes, foxes, FOXES_LEFT)
    return out


def preview(bitmaps, font_bytes):
    rows = compose_frame(bitmaps, font_bytes)
    canvas = Canvas(skin.WIDTH, skin.HEIGHT, theme.BLACK)
    canvas.paste(rows, 0, 0, key=theme.KEY)
    return canvas.png(with_alpha=True)


def _label(canvas, text, x, y, colour=theme.REED_LIGHT, scale=2):
    for px, py in pixel_text.text_pixels(text, scale):
        canvas.put(x + px, y + py, colour)


def _font_specimen(canvas, font_bytes, x, y):
    lines = [
        (18, "Moves 0123456789  Foxes 9  Top 10: 1. Ada Wren 27"),
        (18, " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"),
        (18, "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"),
        (18, "".join(chr(c) for c in range(0xA1, 0xC0)) + "  " +
         bytes(b for b in range(0x80, 0xA0) if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D))
         .decode("cp1252")),
        (18, "".join(chr(c) for c in range(0xC0, 0x100))),
        (36, "Quenmire in WILLROGE, 36 px"),
    ]
    for size, text in lines:
        mask = _text_mask(font_bytes, text, size)
        for my in range(mask.height):
            for mx in range(mask.width):
                a = mask.getpixel((mx, my))
                if a:
                    base = canvas.rgb[y + my][x + mx] if y + my < canvas.height else theme.PEAT
                    canvas.put(x + mx, y + my, theme.mix(base, theme.REED_PALE, a / 255.0))
        y += size + 8
    return y


def contact_sheet(bitmaps, font_bytes, files):
    width, height = 1200, 1560
    canvas = Canvas(width, height, theme.PEAT)
    _label(canvas, "Quenmire art", 20, 16, theme.REED_PALE, scale=3)

    skin_img, skin_pal = bitmaps["resources/skin.bmp"]
    _label(canvas, "skin.bmp 362x427", 20, 64)
    canvas.paste(skin_img.rows_rgb(skin_pal), 20, 90)
    _label(canvas, "preview: a game in progress", 404, 64)
    frame = compose_frame(bitmaps, font_bytes, states=("normal", "hover", "normal", "normal",
                                                       "pressed"))
    canvas.paste(frame, 404, 90, key=theme.KEY)

    _label(canvas, "icons; right: the .ico images", 790, 64)
    _paste_png_icon(canvas, 256, 790, 90)
    x = 790
    for size in (128, 64, 48, 32, 16):
        _paste_png_icon(canvas, size, x, 396)
        x += size + 16
    y = 90
    for size, shaded in ((32, True), (16, True), (32, False), (16, False)):
        head = icon.head(size, shaded)
        rows = [[head.get((i, j), theme.PEAT) for i in range(size)] for j in range(size)]
        canvas.paste(rows, 1070, y, scale=64 // size)
        y += 64 + 12

    cell_img, cell_pal = bitmaps["resources/cells.bmp"]
    _label(canvas, "cells.bmp x2: cover, digits 0-9, fox; frames 0-8 and 17-9", 20, 540)
    canvas.paste(cell_img.rows_rgb(cell_pal), 20, 566, scale=2)

    _label(canvas, "board detail x2", 840, 540)
    crop = [row[176:342] for row in frame[96:248]]
    canvas.paste(crop, 840, 566, scale=2, key=theme.KEY)

    _label(canvas, "a 3 and a fox opening,", 840, 880)
    _label(canvas, "frames 0 to 17", 840, 900)
    sheet = cell_img.rows_rgb(cell_pal)
    for n, kind in enumerate((3, 10)):
        for frame in range(18):
            sx, sy = sprite_origin(kind, frame)
            tile = [row[sx:sx + 33] for row in sheet[sy:sy + 31]]
            x = 840 + (frame % 9) * 36
            y = 930 + (n * 2 + frame // 9) * 36
            canvas.paste(tile, x, y)

    btn_img, btn_pal = bitmaps["resources/buttons.bmp"]
    _label(canvas, "buttons.bmp x2: normal, hover, pressed", 20, 1150)
    canvas.paste(btn_img.rows_rgb(btn_pal), 20, 1176, scale=2)
    dig_img, dig_pal = bitmaps["resources/digits.bmp"]
    _label(canvas, "digits.bmp x3", 620, 1150)
    canvas.paste(dig_img.rows_rgb(dig_pal), 620, 1176, scale=3)
    _label(canvas, "palette", 940, 1150)
    for i, colour in enumerate(theme.PALETTE_ORDER):
        sx, sy = 940 + (i % 9) * 26, 1176 + (i // 9) * 26
        for j in range(22):
            for k in range(22):
                canvas.put(sx + k, sy + j, colour)

    _label(canvas, "WILLROGE.ttf at 18 and 36 pixels", 20, 1320)
    _font_specimen(canvas, font_bytes, 20, 1346)
    return canvas.png()


def _paste_png_icon(canvas, size, x, y):
    rows, alpha = _icon_rows(size)
    for j in range(size):
        for i in range(size):
            a = alpha[j][i]
            if a:
                base = canvas.rgb[y + j][x + i]
                canvas.put(x + i, y + j, theme.mix(base, rows[j][i], a / 255.0))


def _icon_rows(size):
    if size <= 32:
        head = icon.head(size, True)
        rows = [[head.get((x, y), (0, 0, 0)) for x in range(size)] for y in range(size)]
        alpha = [[255 if (x, y) in head else 0 for x in range(size)] for y in range(size)]
        return rows, alpha
    return icon._smooth(size)
