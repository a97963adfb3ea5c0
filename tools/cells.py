# The cell sprites (cells.bmp): 12 columns x 9 rows of 33 x 31 tiles.
#
# Column 0 is the moss cover of a closed cell, sinking away over rows 0..8; columns 1..10
# are the digits 0..9 and column 11 the fox, each growing from faint and small (row 8) to
# full (row 0). Every tile carries the dark grid line on all four edges: cells overlap by
# one pixel, so a cell's left and top lines are the ones that stay visible between cells,
# and the right and bottom lines close the board at its right and lower edges.

import fox
import pixel_text
import theme
from indexed_image import Image

WIDTH, HEIGHT = 396, 279
TILE_W, TILE_H = 33, 31
PITCH_X, PITCH_Y = 33, 31
COLUMNS, ROWS = 12, 9

OPEN = theme.SPHAGNUM
OPEN_SHADE = theme.MIST

def tile_origin(column, row):
    return PITCH_X * column + 1, PITCH_Y * row + 1


class Tile:
    """Draws into one tile of the sheet in tile coordinates, clipped to the sheet."""

    def __init__(self, sheet, column, row):
        self.sheet = sheet
        self.x0, self.y0 = tile_origin(column, row)

    def set(self, x, y, index):
        if 0 <= x < TILE_W and 0 <= y < TILE_H:
            self.sheet.set(self.x0 + x, self.y0 + y, index)


def _open_ground(tile, pal):
    """An opened cell: pale sphagnum, a little sunken, inside the grid lines."""
    for y in range(TILE_H):
        for x in range(TILE_W):
            edge = x in (0, TILE_W - 1) or y in (0, TILE_H - 1)
            if edge:
                tile.set(x, y, pal(theme.GRID))
            elif x == 1 or y == 1:
                tile.set(x, y, pal(OPEN_SHADE))
            else:
                tile.set(x, y, pal(OPEN))


# Where the cotton-grass tufts and the moss sprigs of the cover stand (tile coordinates).
COTTON = [(9, 9), (23, 19)]
SPRIGS = [(18, 7), (6, 17), (14, 23), (26, 9), (20, 14), (10, 14)]


def _hash(x, y):
    h = (x * 374761393 + y * 668265263) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return (h ^ (h >> 16)) & 0xFF


def _cover_colour(x, y, left, top, right, bottom, stage):
    """The moss cushion's colour at (x, y) for a cushion spanning left..right, top..bottom."""
    if x - left < 1 or y - top < 1:
        return theme.LICHEN
    if right - x < 1 or bottom - y < 1:
        return theme.MOSS_DEEP
    if x - left < 2 or y - top < 2:
        return theme.MOSS_LIGHT
    if right - x < 2 or bottom - y < 2:
        return theme.MOSS_DARK
    if stage < 3:
        for cx, cy in COTTON:
            if (x, y) in ((cx, cy), (cx + 1, cy), (cx, cy - 1)):
                return theme.FOX_CREAM
            if (x, y) == (cx, cy + 1) or (x, y) == (cx, cy + 2):
                return theme.MOSS_DEEP
    for sx, sy in SPRIGS:
        if (y == sy and abs(x - sx) == 1) or (y == sy - 1 and x == sx):
            return theme.LICHEN
        if y == sy + 1 and x == sx:
            return theme.MOSS_DARK
    mottle = _hash(x // 2, y // 2)
    if mottle > 238:
        return theme.MOSS_LIGHT
    if mottle < 18:
        return theme.MOSS_DARK
    return theme.MOSS


def _cover(tile, pal, stage):
    """Stage 0: the cushion fills the cell; stages 1..8: it shrinks and pales away."""
    _open_ground(tile, pal)
    inset = (stage * 3) // 2
    left, top = 1 + inset, 1 + inset
    right, bottom = TILE_W - 2 - inset, TILE_H - 2 - inset
    fade = stage / 11.0
    cut = 2 if inset < 6 else 1                         # corner rounding
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            dx = min(x - left, right - x)
            dy = min(y - top, bottom - y)
            if dx + dy < cut:
                if stage == 0:
                    # The full cover rounds into the grid, not onto open ground.
                    tile.set(x, y, pal(theme.MOSS_DEEP))
                continue
            # From the middle stages on, the rim thins to a checkerboard: a soft edge.
            if stage >= 4 and (dx == 0 or dy == 0) and (x + y) % 2:
                continue
            colour = _cover_colour(x, y, left, top, right, bottom, stage)
            tile.set(x, y, pal(theme.mix(colour, OPEN, fade)))


# The digits' scale per row: close to even steps from 3 to 1, picked so that every digit
# has no more ink in a row than in the row above it (fractional scales round unevenly).
DIGIT_SCALES = (3.0, 2.75, 2.55, 2.25, 2.0, 1.75, 1.55, 1.25, 1.0)


def _fade_for_row(row):
    return 0.72 * row / 8.0


def _digit(tile, pal, digit, row):
    _open_ground(tile, pal)
    scale = DIGIT_SCALES[row]
    text = str(digit)
    ink = pixel_text.text_pixels(text, scale, chamfer=0.3 if scale >= 2.5 else 0.0,
                                 descender_rows=0)
    if not ink:
        return
    xs = [x for x, _ in ink]
    ys = [y for _, y in ink]
    w = max(xs) - min(xs) + 1
    h = max(ys) - min(ys) + 1
    ox = 1 + (TILE_W - 1 - w) // 2 - min(xs)
    oy = 1 + (TILE_H - 1 - h) // 2 - min(ys)
    colour = theme.COUNT_COLOURS[digit]
    fade = _fade_for_row(row)
    shadow = theme.mix(theme.mix(colour, theme.BLACK, 0.45), OPEN, fade)
    face = theme.mix(colour, OPEN, fade)
    if row <= 4:
        for x, y in ink:
            tile.set(ox + x + 1, oy + y + 1, pal(shadow))
    for x, y in ink:
        tile.set(ox + x, oy + y, pal(face))


def _fox(tile, pal, row):
    _open_ground(tile, pal)
    size = 23 - (15 * row) // 8
    fade = _fade_for_row(row)
    colours = {name: theme.mix(c, OPEN, fade) for name, c in fox.COLOURS.items()}
    head = fox.paint(size, colours)
    # Leave the left strip free for the small count badges.
    cx, cy = 20, 15
    for (x, y), colour in sorted(head.items()):
        tile.set(cx - size // 2 + x, cy - size // 2 + y, pal(colour))


def draw(pal):
    img = Image(WIDTH, HEIGHT, pal(theme.GRID))
    for row in range(ROWS):
        _cover(Tile(img, 0, row), pal, row)
        for digit in range(10):
            _digit(Tile(img, digit + 1, row), pal, digit, row)
        _fox(Tile(img, 11, row), pal, row)
    return img
