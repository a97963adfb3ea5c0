# The window's face (skin.bmp): a moss-green tablet with a heather title crest, the button
# strip, the white board well and the black counter bar; magenta outside the outline.

import math

import fox
import pixel_text
import theme
from indexed_image import Image

WIDTH, HEIGHT = 362, 427

BODY = (0, 16, WIDTH, HEIGHT, 20)        # left, top, right, bottom (exclusive), radius
CREST = (76, 0, WIDTH - 76, 40, 14)
CREST_FILLET = 8
BOARD = (20, 98, 341, 399)               # what the cells cover, white in the skin
STRIP = (52, 70, 348, 91)                # the dark strip under the buttons
BAR = (26, 403, WIDTH - 26, 425, 6)      # the black counter bar
MOVES_LABEL_RIGHT = 149                  # "Moves" ends left of MovesTextRect (153)
FOXES_LABEL_RIGHT = 245                  # "Foxes" ends left of FoxesLeftRect (250)
COUNTER_TOP = 408
EMBLEM_CENTRE = (34, 80)


def _in_round_rect(x, y, rect):
    left, top, right, bottom, radius = rect
    if not (left <= x < right and top <= y < bottom):
        return False
    cx = min(max(x + 0.5, left + radius), right - radius)
    cy = min(max(y + 0.5, top + radius), bottom - radius)
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius


def _in_fillet(x, y):
    """The concave curves where the crest meets the body's top edge."""
    f = CREST_FILLET
    body_top = BODY[1]
    if not (body_top - f <= y < body_top):
        return False
    for edge, side in ((CREST[0], -1), (CREST[2], 1)):
        cx = edge + side * f
        inner = range(edge - f, edge) if side < 0 else range(edge, edge + f)
        if x in inner:
            dx = x + 0.5 - cx
            dy = y + 0.5 - (body_top - f)
            return dx * dx + dy * dy >= f * f
    return False


def inside(x, y):
    """True for the pixels of the window; everything else is the magenta key."""
    return _in_round_rect(x, y, BODY) or _in_round_rect(x, y, CREST) or _in_fillet(x, y)


def _depths():
    """Chessboard distance of each inside pixel to the nearest outside pixel (0 outside),
    and which way it faces: the sign of x + y away from that outside pixel, so that light
    falling from the top-left brightens the faces with a positive value."""
    depth = [[-1 if inside(x, y) else 0 for x in range(WIDTH)] for y in range(HEIGHT)]
    source = {}
    frontier = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if depth[y][x] == -1:
                near = _outside_neighbour(x, y)
                if near is not None:
                    depth[y][x] = 1
                    source[(x, y)] = near
                    frontier.append((x, y))
    d = 1
    while frontier:
        d += 1
        nxt = []
        for x, y in frontier:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < WIDTH and 0 <= ny < HEIGHT and depth[ny][nx] == -1:
                        depth[ny][nx] = d
                        source[(nx, ny)] = source[(x, y)]
                        nxt.append((nx, ny))
        frontier = nxt
    facing = [[0] * WIDTH for _ in range(HEIGHT)]
    for (x, y), (sx, sy) in source.items():
        facing[y][x] = (x - sx) + (y - sy)
    return depth, facing


def _outside_neighbour(x, y):
    """A neighbour of (x, y), 8-connected, that lies outside the outline, or None."""
    for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1), (-1, -1), (1, -1), (-1, 1), (1, 1)):
        nx, ny = x + dx, y + dy
        if not (0 <= nx < WIDTH and 0 <= ny < HEIGHT) or not inside(nx, ny):
            return (nx, ny)
    return None


def _hash(x, y, salt=0):
    """A fixed pseudo-random value 0..255 per pixel, for texture without a random module."""
    h = (x * 374761393 + y * 668265263 + salt * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return (h ^ (h >> 16)) & 0xFF


def _moss_texture(pal, x, y):
    """The body's moss: a soft diagonal weave with scattered lichen flecks."""
    weave = ((x + y) // 3 + (x - y) // 7) % 5 == 0
    fleck = _hash(x, y) < 10
    if fleck:
        return pal(theme.MOSS)
    return pal(theme.MOSS_DARK if not weave else theme.mix(theme.MOSS_DARK, theme.MOSS, 0.45))


def _paint_body(img, pal, depth, facing):
    for y in range(HEIGHT):
        for x in range(WIDTH):
            d = depth[y][x]
            if d == 0:
                img.set(x, y, pal(theme.KEY))
            elif d == 1:
                img.set(x, y, pal(theme.PEAT_BLACK))
            elif d <= 3:
                f = facing[y][x]
                tone = theme.MOSS_LIGHT if f > 0 else theme.MOSS_DEEP if f < 0 else theme.MOSS
                if d == 3:
                    tone = theme.mix(tone, theme.MOSS_DARK, 0.5)
                img.set(x, y, pal(tone))
            else:
                img.set(x, y, _moss_texture(pal, x, y))


def _paint_crest(img, pal):
    """The heather plate behind the title, inset into the crest."""
    left, top, right, bottom = CREST[0] + 5, 5, CREST[2] - 5, 60
    plate = (left, top, right, bottom, 10)
    for y in range(top, bottom):
        for x in range(left, right):
            if not _in_round_rect(x, y, plate):
                continue
            edge = not (_in_round_rect(x - 1, y, plate) and _in_round_rect(x + 1, y, plate)
                        and _in_round_rect(x, y - 1, plate) and _in_round_rect(x, y + 1, plate))
            if edge:
                img.set(x, y, pal(theme.PEAT_BLACK))
                continue
            inner_lit = not _in_round_rect(x - 1, y - 1, plate) or not _in_round_rect(x, y - 2, plate)
            inner_dark = not _in_round_rect(x + 1, y + 1, plate) or not _in_round_rect(x, y + 2, plate)
            if inner_lit:
                img.set(x, y, pal(theme.HEATHER_LIGHT))
            elif inner_dark:
                img.set(x, y, pal(theme.HEATHER_DEEP))
            else:
                band = (y - top) / (bottom - top)
                tone = theme.mix(theme.HEATHER, theme.HEATHER_DARK, min(band * 1.4, 1.0))
                tone = _quantise(tone, theme.HEATHER, theme.HEATHER_DARK, 4)
                img.set(x, y, pal(tone))


def _quantise(tone, a, b, steps):
    """Snaps a colour between a and b to one of `steps` + 1 fixed shades (keeps the
    palette small)."""
    span = sum(abs(p - q) for p, q in zip(a, b)) or 1
    t = sum(abs(p - q) for p, q in zip(tone, a)) / span
    return theme.mix(a, b, round(t * steps) / steps)


def _paint_title(img, pal):
    text = "Quenmire"
    scale = 4
    width = pixel_text.text_width(text, scale)
    left = (WIDTH - width) // 2
    top = 18
    ink = pixel_text.text_pixels(text, scale, chamfer=0.3)
    ink = {(left + x, top + y) for x, y in ink}
    shadow = {(x + 2, y + 2) for x, y in ink} - ink
    rim = set()
    for x, y in ink | shadow:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                p = (x + dx, y + dy)
                if p not in ink and p not in shadow:
                    rim.add(p)
    for x, y in rim:
        img.set(x, y, pal(theme.PEAT_BLACK))
    for x, y in shadow:
        img.set(x, y, pal(theme.PEAT))
    height = 7 * scale
    for x, y in ink:
        t = (y - top) / height
        tone = theme.REED_PALE if t < 0.25 else theme.REED_LIGHT if t < 0.55 else theme.REED
        if t >= 0.85:
            tone = theme.REED_DARK
        img.set(x, y, pal(tone))


# Cattails beside the crest: (base x, height, lean in pixels over the height, has a head).
REEDS = [
    (14, 30, -3, False), (20, 40, -2, True), (27, 26, 1, False), (33, 36, 2, True),
    (41, 22, 3, False), (47, 31, 4, True), (55, 18, 5, False), (61, 24, 4, False),
]
REED_BASE_Y = 65


def _paint_reeds(img, pal, mirror):
    # A fringe of short grass where the reeds stand.
    for i in range(6, 70):
        x = WIDTH - 1 - i if mirror else i
        height = 1 + _hash(i, 7, 3) % 5
        if i % 2 == 0 or height > 3:
            for y in range(REED_BASE_Y - height, REED_BASE_Y + 2):
                img.set(x, y, pal(theme.MOSS if y > REED_BASE_Y - height else theme.MOSS_LIGHT))
    for base_x, height, lean, head in REEDS:
        if mirror:
            base_x, lean = WIDTH - 1 - base_x, -lean
        top = REED_BASE_Y - height
        for y in range(top, REED_BASE_Y + 1):
            t = (REED_BASE_Y - y) / height
            x = base_x + int(round(lean * t * t))
            img.set(x, y, pal(theme.MOSS_DEEP))
            img.set(x + 1, y, pal(theme.LICHEN if t > 0.15 else theme.MOSS))
        if head:
            hx = base_x + lean
            for y in range(top + 3, top + 12):
                lit = theme.BARK if y < top + 6 else theme.PEAT_BROWN
                img.set(hx - 1, y, pal(theme.PEAT))
                img.set(hx, y, pal(lit))
                img.set(hx + 1, y, pal(theme.PEAT_BROWN))
                img.set(hx + 2, y, pal(theme.PEAT))
            img.set(hx, top + 2, pal(theme.PEAT))
            img.set(hx + 1, top + 2, pal(theme.PEAT))
        # One leaf from each reed, curling away from its lean.
        side = 1 if lean <= 0 else -1
        for i in range(height // 2):
            y = REED_BASE_Y - i
            x = base_x + 1 + side * (i * i // (height * 2) + (1 if side > 0 else 0))
            img.set(x, y, pal(theme.MOSS if i > 2 else theme.MOSS_DEEP))


def _paint_strip(img, pal):
    left, top, right, bottom = STRIP
    img.fill_rect(left - 1, top - 1, right + 1, bottom + 1, pal(theme.MOSS_LIGHT))
    img.fill_rect(left - 1, top - 1, right, bottom, pal(theme.MOSS_DEEP))
    img.fill_rect(left, top, right, bottom, pal(theme.PEAT_BLACK))


def _paint_emblem(img, pal):
    """A round badge with the fox at the left end of the button strip."""
    cx, cy = EMBLEM_CENTRE
    r = 13
    for y in range(cy - r - 1, cy + r + 2):
        for x in range(cx - r - 1, cx + r + 2):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= r - 1.5:
                img.set(x, y, pal(theme.HEATHER_DARK if y < cy + 6 else theme.HEATHER_DEEP))
            elif d <= r:
                img.set(x, y, pal(theme.PEAT_BLACK))
            elif d <= r + 1:
                img.set(x, y, pal(theme.MOSS_LIGHT if x + y > cx + cy else theme.MOSS_DEEP))
    head = fox.paint(18)
    for (x, y), colour in head.items():
        img.set(cx - 9 + x, cy - 9 + y, pal(colour))


def _paint_board_well(img, pal):
    left, top, right, bottom = BOARD
    img.fill_rect(left - 3, top - 3, right + 3, bottom + 3, pal(theme.MOSS_LIGHT))
    img.fill_rect(left - 3, top - 3, right + 2, bottom + 2, pal(theme.MOSS_DEEP))
    img.fill_rect(left - 1, top - 1, right + 1, bottom + 1, pal(theme.PEAT_BLACK))
    img.fill_rect(left, top, right, bottom, pal(theme.WHITE))


def _paint_bar(img, pal):
    left, top, right, bottom, radius = BAR
    rim = (left - 1, top - 1, right + 1, bottom + 1, radius + 1)
    for y in range(top - 1, bottom + 1):
        for x in range(left - 1, right + 1):
            if _in_round_rect(x, y, BAR):
                img.set(x, y, pal(theme.BLACK))
            elif _in_round_rect(x, y, rim):
                img.set(x, y, pal(theme.REED_DARK))
    # Gold studs at the bar's ends.
    for sx in (left + 12, right - 13):
        for dy in range(-3, 4):
            half = 3 - abs(dy)
            for dx in range(-half, half + 1):
                tone = theme.REED_LIGHT if dx + dy < 0 else theme.REED_DARK if dx + dy > 0 \
                    else theme.REED
                img.set(sx + dx, (top + bottom) // 2 + dy, pal(tone))
    labels = (("Moves", MOVES_LABEL_RIGHT), ("Foxes", FOXES_LABEL_RIGHT))
    for text, right_edge in labels:
        # Tall letters, one pixel wide and two high per cell, so that the labels stand as
        # high as the counters' 14-pixel figures and still fit before their rectangles.
        width = pixel_text.text_width(text, 1)
        left = right_edge - width
        for x, y in pixel_text.text_pixels(text, 1, descender_rows=0):
            for dy in (0, 1):
                shade = theme.REED_LIGHT if y < 3 else theme.REED
                img.set(left + x, COUNTER_TOP + 2 * y + dy, pal(shade))


def draw(pal):
    img = Image(WIDTH, HEIGHT)
    depth, facing = _depths()
    _paint_body(img, pal, depth, facing)
    _paint_reeds(img, pal, mirror=False)
    _paint_reeds(img, pal, mirror=True)
    _paint_crest(img, pal)
    _paint_title(img, pal)
    _paint_strip(img, pal)
    _paint_emblem(img, pal)
    _paint_board_well(img, pal)
    _paint_bar(img, pal)
    return img
