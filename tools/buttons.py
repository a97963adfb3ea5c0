# The skin-button faces (buttons.bmp): File, Options and Help in three states each, then
# Minimize and Close; normal, hover and pressed must look clearly different.

import pixel_text
import theme
from indexed_image import Image

WIDTH, HEIGHT = 287, 66

WIDE = [("File", 0, 56), ("Options", 56, 120), ("Help", 176, 69)]  # label, x, width
WIDE_ROWS = (0, 22, 44)        # normal, hover, pressed
WIDE_HEIGHT = 21
SMALL = [("minimize", 245), ("close", 266)]
SMALL_ROWS = (0, 18, 37)
SMALL_SIZE = (20, 17)
SMALL_FACE_WIDTH = 18          # the clickable width; the last two columns are strip
LABEL_SCALE = 2
LABEL_TOP = 3                  # the grid's top row inside the face

# Per state: border, light edge, dark edge, face top, face bottom, label, label shadow.
STYLES = {
    "normal": (theme.PEAT_BLACK, theme.MOSS_LIGHT, theme.MOSS_DEEP, theme.MOSS, theme.MOSS_DARK,
               theme.REED_PALE, theme.PEAT_BLACK),
    "hover": (theme.REED, theme.LICHEN, theme.MOSS_DARK, theme.MOSS_LIGHT,
              theme.mix(theme.MOSS, theme.MOSS_LIGHT, 0.5), theme.WHITE, theme.PEAT_BLACK),
    "pressed": (theme.PEAT_BLACK, theme.PEAT, theme.MOSS_DARK, theme.MOSS_DEEP, theme.MOSS_DEEP,
                theme.REED, theme.PEAT_BLACK),
}
CLOSE_HOVER = (theme.REED, (236, 140, 110), theme.FOX_DARK, (206, 84, 48), theme.FOX_DARK,
               theme.WHITE, theme.PEAT_BLACK)
STATES = ("normal", "hover", "pressed")


def _face(img, pal, left, top, width, height, style, pressed):
    border, light, dark, face_top, face_bottom, _, _ = style
    img.fill_rect(left, top, left + width, top + height, pal(border))
    for y in range(top + 1, top + height - 1):
        tone = face_top if (y - top) < height // 2 else face_bottom
        img.fill_rect(left + 1, y, left + width - 1, y + 1, pal(tone))
    # A pressed face is lit from inside: dark edge at the top-left, no light edge.
    tl, br = (dark, face_bottom) if pressed else (light, dark)
    img.hline(left + 1, left + width - 1, top + 1, pal(tl))
    img.vline(left + 1, top + 1, top + height - 1, pal(tl))
    img.hline(left + 2, left + width - 1, top + height - 2, pal(br))
    img.vline(left + width - 2, top + 2, top + height - 1, pal(br))


def _label(img, pal, text, left, top, width, style, pressed):
    colour, shadow = style[5], style[6]
    w = pixel_text.text_width(text, LABEL_SCALE)
    x = left + (width - w) // 2 + (1 if pressed else 0)
    y = top + LABEL_TOP + (1 if pressed else 0)
    ink = pixel_text.text_pixels(text, LABEL_SCALE, descender_rows=1)
    for px, py in ink:
        img.set(x + px + 1, y + py + 1, pal(shadow))
    for px, py in ink:
        img.set(x + px, y + py, pal(colour))


MINIMIZE_ICON = ["........", "........", "........", "........", "........", "........",
                 "########", "########"]
CLOSE_ICON = ["##....##", "###..###", ".######.", "..####..", "..####..", ".######.",
              "###..###", "##....##"]


def _icon(img, pal, rows, left, top, style, pressed):
    colour, shadow = style[5], style[6]
    off = 1 if pressed else 0
    x0 = left + (SMALL_FACE_WIDTH - len(rows[0])) // 2 + off
    y0 = top + (SMALL_SIZE[1] - len(rows)) // 2 + off
    for dy, line in enumerate(rows):
        for dx, ch in enumerate(line):
            if ch == "#":
                img.set(x0 + dx + 1, y0 + dy + 1, pal(shadow))
    for dy, line in enumerate(rows):
        for dx, ch in enumerate(line):
            if ch == "#":
                img.set(x0 + dx, y0 + dy, pal(colour))


def draw(pal):
    img = Image(WIDTH, HEIGHT, pal(theme.PEAT_BLACK))
    for text, left, width in WIDE:
        for state, top in zip(STATES, WIDE_ROWS):
            style = STYLES[state]
            pressed = state == "pressed"
            _face(img, pal, left, top, width, WIDE_HEIGHT, style, pressed)
            _label(img, pal, text, left, top, width, style, pressed)
    for name, left in SMALL:
        rows = MINIMIZE_ICON if name == "minimize" else CLOSE_ICON
        for state, top in zip(STATES, SMALL_ROWS):
            style = CLOSE_HOVER if (name == "close" and state == "hover") else STYLES[state]
            pressed = state == "pressed"
            img.fill_rect(left, top, left + SMALL_SIZE[0], top + SMALL_SIZE[1],
                          pal(theme.PEAT_BLACK))
            _face(img, pal, left, top, SMALL_FACE_WIDTH, SMALL_SIZE[1], style, pressed)
            _icon(img, pal, rows, left, top, style, pressed)
    return img
