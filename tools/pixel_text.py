# Lettering for the art, drawn from the WILLROGE glyph bitmaps at any scale.

import glyphs
import outline


def text_width(text, scale):
    """Pixels from the first to the last ink column (one blank cell between letters)."""
    cells = sum(len(glyphs.glyph(ch)[0]) + 1 for ch in text) - 1
    return int(round(cells * scale))


def text_pixels(text, scale, chamfer=0.0, descender_rows=2):
    """The ink of a line of text as a set of (x, y), row 0 of the grid at y 0.

    `descender_rows` trims descenders (0..2 rows) where a face has no room for them."""
    rows_kept = glyphs.BASELINE_ROW + descender_rows
    contours = []
    x = 0
    for ch in text:
        rows = glyphs.glyph(ch)[:rows_kept]
        for c in outline.glyph_contours(rows, chamfer, 0.25):
            contours.append([(u + x, v) for u, v in c])
        x += len(rows[0]) + 1
    width = int(round(x * scale)) + 2
    height = int(round(rows_kept * scale)) + 2
    return outline.rasterise(contours, scale, width, height)
