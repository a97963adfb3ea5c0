# The Quenmire fox: a front-facing fox head drawn as layered polygons on a 32 x 32 grid.
#
# The same drawing becomes the fox tile of the cell sheet at nine sizes, the window's
# emblem and the program icon; at 16 x 16 a hand-placed version is used instead, where
# point sampling would leave the eyes merged with the outline.

import theme
import outline

# (colour, polygon) in drawing order; coordinates in grid units, y down. The first layer
# is the silhouette; its border pixels become the outline at every size.
SILHOUETTE = [(3, 0), (13, 7), (19, 7), (29, 0), (29.5, 14), (32, 21), (25, 24.5),
              (16, 32), (7, 24.5), (0, 21), (2.5, 14)]
LAYERS = [
    ("fur", SILHOUETTE),
    ("ear", [(4.6, 2.8), (11.4, 8.4), (6.4, 12.6)]),
    ("ear", [(27.4, 2.8), (20.6, 8.4), (25.6, 12.6)]),
    ("shade", [(12, 8.6), (20, 8.6), (16, 12)]),
    ("cream", [(0.5, 20.8), (8.6, 16.6), (13.2, 20.4), (16, 25.4), (18.8, 20.4), (23.4, 16.6),
               (31.5, 20.8), (25, 24.5), (16, 32), (7, 24.5)]),
    ("eye", [(7.4, 14.2), (10.6, 14.0), (12.9, 15.4), (12.6, 17.8), (9.2, 17.6)]),
    ("eye", [(24.6, 14.2), (21.4, 14.0), (19.1, 15.4), (19.4, 17.8), (22.8, 17.6)]),
    ("glint", [(10.2, 14.8), (11.4, 14.8), (11.4, 16.0), (10.2, 16.0)]),
    ("glint", [(21.8, 14.8), (20.6, 14.8), (20.6, 16.0), (21.8, 16.0)]),
    ("nose", [(13.4, 26.2), (18.6, 26.2), (16, 31)]),
]

COLOURS = {
    "outline": theme.PEAT_BLACK,
    "fur": theme.FOX,
    "ear": theme.PEAT,
    "shade": theme.FOX_DARK,
    "cream": theme.FOX_CREAM,
    "eye": theme.PEAT_BLACK,
    "nose": theme.PEAT_BLACK,
    "glint": theme.FOX_CREAM,
}
# Details too small to survive below this size.
MIN_SIZE = {"glint": 40}


# 16 x 16 by hand: o outline, f fur, d shade, c cream, e eye and nose, k ear.
ICON_16 = [
    ".o............o.",
    ".oo..........oo.",
    ".oko........oko.",
    ".okfoooooooofko.",
    ".okffffffffffko.",
    ".offffddddffffo.",
    "offffffddffffffo",
    "offeeffffffeeffo",
    "offfeffffffefffo",
    "occcffffffffccco",
    ".occccffffcccco.",
    "..occccffcccco..",
    "...occccccccco..",
    "....occcccco....",
    ".....oceeco.....",
    "......oooo......",
]
ICON_16_KEYS = {"o": "outline", "f": "fur", "d": "shade", "c": "cream", "e": "eye", "k": "ear"}


def paint_16(colours=None):
    """The hand-placed 16 x 16 head as a dict (x, y) -> colour."""
    colours = colours or COLOURS
    out = {}
    for y, line in enumerate(ICON_16):
        for x, ch in enumerate(line):
            if ch in ICON_16_KEYS:
                out[(x, y)] = colours[ICON_16_KEYS[ch]]
    return out


def shaded(head, size):
    """Adds light from the top-left to the fur and a glint to large eyes (256-colour art)."""
    out = dict(head)
    fur, light = COLOURS["fur"], theme.FOX_LIGHT
    for (x, y), colour in head.items():
        if colour != fur or y > size * 0.55:
            continue
        up, left = head.get((x, y - 1)), head.get((x - 1, y))
        if up not in (fur, None) or left not in (fur, None):
            out[(x, y)] = light
    return out


def paint(size, colours=None, outline_width=1):
    """The head at size x size pixels: a dict (x, y) -> colour, point-sampled."""
    colours = colours or COLOURS
    scale = size / 32.0
    out = {}
    for name, poly in LAYERS:
        if size < MIN_SIZE.get(name, 0):
            continue
        for p in outline.rasterise([poly], scale, size, size):
            out[p] = colours[name]
    for p in _within_reach_of_outside(out, outline_width):
        out[p] = colours["outline"]
    return out


def _within_reach_of_outside(picture, reach):
    """The pixels of the picture at most `reach` steps (4-neighbour) from a pixel outside it."""
    frontier = [p for p in picture if any(q not in picture for q in _neighbours(p))]
    found = set(frontier)
    for _ in range(reach - 1):
        nxt = []
        for p in frontier:
            for q in _neighbours(p):
                if q in picture and q not in found:
                    found.add(q)
                    nxt.append(q)
        frontier = nxt
    return found


def _neighbours(p):
    x, y = p
    return ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1))
