# The program icon: the fox head as a Windows .ico (16 and 32 pixels, in 16 and in 256
# colours), as PNGs for the Linux desktop's icon theme, and the window's sizes of these as
# 32-bit BMPs with alpha for the Linux program's own window icon.

import fox
import theme
from indexed_image import bmp32_bytes, ico_bytes, png_bytes

ICO_SIZES = (16, 32)
PNG_SIZES = (16, 32, 48, 64, 128, 256)
# The sizes a taskbar or a window list shows; the program keeps each and sends it with every
# window, so the launcher's large sizes stay out.
WINDOW_SIZES = (16, 32, 48, 64)
SUPERSAMPLE = 4

# The 16-colour images use this palette; index 0 is also the transparent pixels' colour.
PALETTE_16 = [theme.BLACK, theme.PEAT_BLACK, theme.PEAT, theme.FOX_DARK, theme.FOX,
              theme.FOX_LIGHT, theme.FOX_CREAM, theme.WHITE, theme.MOSS_DEEP, theme.MOSS,
              theme.LICHEN, theme.REED, theme.HEATHER_DARK, theme.HEATHER, theme.WATER,
              theme.MIST]


def head(size, shaded):
    """The crisp head for the icon sizes: hand-placed at 16, drawn from polygons above."""
    picture = fox.paint_16() if size == 16 else fox.paint(size)
    return fox.shaded(picture, size) if shaded else picture


def _indexed(picture, size, colours):
    rows, mask = [], []
    for y in range(size):
        row, mrow = [], []
        for x in range(size):
            rgb = picture.get((x, y))
            if rgb is None:
                row.append(0)
                mrow.append(True)
            else:
                if rgb not in colours:
                    colours.append(rgb)
                row.append(colours.index(rgb))
                mrow.append(False)
        rows.append(row)
        mask.append(mrow)
    return rows, mask


def ico():
    images = []
    for bits, shaded in ((8, True), (4, False)):
        for size in (32, 16):
            colours = list(PALETTE_16) if bits == 4 else [theme.BLACK]
            rows, mask = _indexed(head(size, shaded), size, colours)
            assert len(colours) <= (1 << bits)
            images.append((rows, mask, colours, bits))
    return ico_bytes(images)


def _smooth(size):
    """A large head: drawn SUPERSAMPLE times bigger with a thicker outline, then averaged."""
    big = size * SUPERSAMPLE
    picture = fox.paint(big, outline_width=max(1, round(big / 32)))
    picture = fox.shaded(picture, big)
    rows, alpha = [], []
    n = SUPERSAMPLE * SUPERSAMPLE
    for y in range(size):
        row, arow = [], []
        for x in range(size):
            acc = [0, 0, 0]
            count = 0
            for j in range(SUPERSAMPLE):
                for i in range(SUPERSAMPLE):
                    rgb = picture.get((x * SUPERSAMPLE + i, y * SUPERSAMPLE + j))
                    if rgb is not None:
                        count += 1
                        for k in range(3):
                            acc[k] += rgb[k]
            if count:
                row.append(tuple((v + count // 2) // count for v in acc))
            else:
                row.append((0, 0, 0))
            arow.append((count * 255 + n // 2) // n)
        rows.append(row)
        alpha.append(arow)
    return rows, alpha


def _pixels(size):
    """The head at size: its RGB rows and their alpha rows."""
    if size <= 32:
        picture = head(size, shaded=True)
        rows = [[picture.get((x, y), (0, 0, 0)) for x in range(size)] for y in range(size)]
        alpha = [[255 if (x, y) in picture else 0 for x in range(size)] for y in range(size)]
        return rows, alpha
    return _smooth(size)


def png(size):
    return png_bytes(*_pixels(size))


def bmp(size):
    """The same pixels as png(size), as a BMP: Qt reads it with its own decoder, so the
    program's window icon runs none of libpng's code."""
    return bmp32_bytes(*_pixels(size))
