# The small count digits (digits.bmp): 0..9 on dark badges, green row above, red row below.
#
# A badge is copied onto a fox's cell at its top-left corner (green: the free foxes the cell
# sees) and 16 pixels lower (red: the foxes caught on it), covering the tile beneath it.

import theme
from indexed_image import Image

WIDTH, HEIGHT = 100, 24
CELL_W, CELL_H = 10, 12

# 6 x 10 figures with two-pixel strokes, drawn at (2, 1) in each badge.
FIGURES = {
    0: [".####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##",
        "##..##", ".####."],
    1: ["..##..", ".###..", "####..", "..##..", "..##..", "..##..", "..##..", "..##..",
        "..##..", "######"],
    2: [".####.", "##..##", "....##", "....##", "...##.", "..##..", ".##...", "##....",
        "##....", "######"],
    3: [".####.", "##..##", "....##", "....##", "..###.", "....##", "....##", "....##",
        "##..##", ".####."],
    4: ["...##.", "..###.", ".####.", "##.##.", "##.##.", "######", "...##.", "...##.",
        "...##.", "...##."],
    5: ["######", "##....", "##....", "#####.", "....##", "....##", "....##", "....##",
        "##..##", ".####."],
    6: [".####.", "##..##", "##....", "##....", "#####.", "##..##", "##..##", "##..##",
        "##..##", ".####."],
    7: ["######", "....##", "....##", "...##.", "...##.", "..##..", "..##..", "..##..",
        "..##..", "..##.."],
    8: [".####.", "##..##", "##..##", "##..##", ".####.", "##..##", "##..##", "##..##",
        "##..##", ".####."],
    9: [".####.", "##..##", "##..##", "##..##", ".#####", "....##", "....##", "....##",
        "##..##", ".####."],
}

ROWS = [(0, theme.DIGIT_GREEN, theme.DIGIT_GREEN_DARK), (12, theme.DIGIT_RED, theme.DIGIT_RED_DARK)]


def draw(pal):
    img = Image(WIDTH, HEIGHT, pal(theme.BADGE))
    for top, bright, dark in ROWS:
        for d in range(10):
            left = d * CELL_W
            # The badge's frame matches the board's grid line on its top and left edges.
            img.hline(left, left + CELL_W, top, pal(theme.GRID))
            img.vline(left, top, top + CELL_H, pal(theme.GRID))
            img.hline(left + 1, left + CELL_W, top + CELL_H - 1, pal(theme.PEAT_BLACK))
            img.vline(left + CELL_W - 1, top + 1, top + CELL_H, pal(theme.PEAT_BLACK))
            for y, line in enumerate(FIGURES[d]):
                for x, ch in enumerate(line):
                    if ch != "#":
                        continue
                    # The lower half of each stroke row is a shade darker: a moulded look.
                    img.set(left + 2 + x, top + 1 + y, pal(bright if y < 5 else
                                                             theme.mix(bright, dark, 0.35)))
    return img
