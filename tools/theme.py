# The Quenmire colours: peat, moss, reed, heather, bog water and the fox, shared by all art.
#
# The first entries of the shared palette are these, in this order, so their indices are
# fixed (see PALETTE_ORDER); generated shades follow them.

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
KEY = (255, 0, 255)  # cut out of the skin; never used anywhere else

PEAT_BLACK = (24, 20, 16)
PEAT = (46, 37, 28)
PEAT_BROWN = (74, 58, 41)
BARK = (104, 82, 56)
GRID = (38, 44, 31)  # the line between board cells

MOSS_DEEP = (36, 50, 31)
MOSS_DARK = (52, 71, 40)
MOSS = (74, 98, 52)
MOSS_LIGHT = (101, 130, 67)
LICHEN = (150, 170, 96)
LICHEN_PALE = (196, 208, 148)

REED_DARK = (140, 108, 42)
REED = (205, 165, 72)
REED_LIGHT = (232, 204, 120)
REED_PALE = (246, 232, 178)

HEATHER_DEEP = (58, 38, 66)
HEATHER_DARK = (84, 56, 92)
HEATHER = (122, 84, 128)
HEATHER_LIGHT = (168, 128, 170)

WATER_DEEP = (28, 50, 56)
WATER = (44, 78, 86)
WATER_LIGHT = (78, 118, 122)
MIST = (214, 226, 214)
SPHAGNUM = (236, 240, 224)  # an opened cell

FOX_DARK = (142, 58, 18)
FOX = (212, 100, 36)
FOX_LIGHT = (240, 150, 70)
FOX_CREAM = (248, 236, 214)

DIGIT_GREEN = (104, 232, 88)
DIGIT_GREEN_DARK = (36, 120, 40)
DIGIT_RED = (255, 84, 64)
DIGIT_RED_DARK = (140, 28, 24)
BADGE = (20, 24, 18)

PALETTE_ORDER = [
    BLACK, WHITE, KEY, PEAT_BLACK, PEAT, PEAT_BROWN, BARK, GRID,
    MOSS_DEEP, MOSS_DARK, MOSS, MOSS_LIGHT, LICHEN, LICHEN_PALE,
    REED_DARK, REED, REED_LIGHT, REED_PALE,
    HEATHER_DEEP, HEATHER_DARK, HEATHER, HEATHER_LIGHT,
    WATER_DEEP, WATER, WATER_LIGHT, MIST, SPHAGNUM,
    FOX_DARK, FOX, FOX_LIGHT, FOX_CREAM,
    DIGIT_GREEN, DIGIT_GREEN_DARK, DIGIT_RED, DIGIT_RED_DARK, BADGE,
]

# The colour of each board digit 0..9 on an opened cell.
COUNT_COLOURS = [
    (150, 160, 140),  # 0: nothing in sight, a quiet grey-green
    (40, 104, 160),   # 1: bog blue
    (46, 128, 52),    # 2: moss green
    (176, 120, 20),   # 3: reed ochre
    (150, 60, 150),   # 4: heather
    (196, 64, 30),    # 5: rust
    (24, 120, 124),   # 6: deep pool
    (112, 70, 36),    # 7: peat
    (170, 20, 60),    # 8: bog cranberry
    (30, 30, 40),     # 9: night
]


def mix(a, b, t):
    """The colour t of the way from a to b (t in 0..1), rounded to whole channel values."""
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))
