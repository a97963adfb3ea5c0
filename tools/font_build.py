# Builds WILLROGE.ttf, the game's decorative bevelled-block font, from tools/glyphs.py.
#
# One grid cell is 100 font units and the em is nine cells (seven above the baseline, two
# below), so at the 18-pixel size the game asks for, every cell is exactly 2 x 2 pixels and
# the ink lands on whole pixels. The em equals ascent + descent, so an 18-pixel cell height
# (Windows) and an 18-pixel em (Qt) give the same picture.

import io

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

import glyphs
import outline

FAMILY = "WILLROGE"
CELL = 100
ASCENT = 7 * CELL
DESCENT = 2 * CELL
UNITS_PER_EM = ASCENT + DESCENT
CHAMFER = 0.25
BRIDGE_HALF = 0.25
# 1 January 2026, 00:00 UTC, in seconds since 1904: fixed so the bytes never change.
TIMESTAMP = 3849984000
VERSION = "Version 0.500"
COPYRIGHT = "Copyright (C) 2026 The Quenmire developers"

NOTDEF = ("#####", "#...#", "#.#.#", "#...#", "#.#.#", "#...#", "#####", ".....", ".....")


def glyph_name(code):
    if code == 0x20:
        return "space"
    return "uni%04X" % code


def _draw(rows):
    """A TrueType glyph and its advance for one bitmap; ink starts half a cell in."""
    pen = TTGlyphPen(None)
    contours = outline.glyph_contours(rows, CHAMFER, BRIDGE_HALF)
    for contour in contours:
        pts = [(int(round(CELL / 2 + u * CELL)), int(round(ASCENT - v * CELL)))
               for u, v in contour]
        pen.moveTo(pts[0])
        for p in pts[1:]:
            pen.lineTo(p)
        pen.closePath()
    g = pen.glyph()
    if len(contours) > 1 and g.numberOfContours > 0:
        g.flags[0] |= 0x40  # OVERLAP_SIMPLE: the bridges overlap the blocks they join
    return g, (len(rows[0]) + 1) * CELL


def build_font():
    """The complete font file as bytes."""
    table = glyphs.all_glyphs()
    order = [".notdef"] + [glyph_name(c) for c in table]
    shapes = {".notdef": _draw(NOTDEF)}
    cmap = {}
    for code, rows in table.items():
        shapes[glyph_name(code)] = _draw(rows)
        cmap[code] = glyph_name(code)

    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.updateHead(created=TIMESTAMP, modified=TIMESTAMP, fontRevision=0.5)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf({name: g for name, (g, _) in shapes.items()})
    metrics = {}
    for name, (g, advance) in shapes.items():
        metrics[name] = (advance, getattr(g, "xMin", 0) if g.numberOfContours else 0)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    fb.setupNameTable({
        "copyright": COPYRIGHT,
        "familyName": FAMILY,
        "styleName": "Regular",
        "uniqueFontIdentifier": "Quenmire: WILLROGE 0.5",
        "fullName": FAMILY,
        "psName": FAMILY,
        "version": VERSION,
        "designer": "The Quenmire developers",
        "description": "Bevelled block letters for the Quenmire counters and the Top 10.",
    })
    fb.setupOS2(
        version=4,
        # The game asks for an average width of 10 pixels at 18: keep the mapper from
        # stretching the cells off the pixel grid.
        xAvgCharWidth=UNITS_PER_EM * 10 // 18,
        usWeightClass=400,
        fsType=0,
        achVendID="QMIR",
        panose={"bFamilyType": 4, "bSerifStyle": 0, "bWeight": 5, "bProportion": 0,
                "bContrast": 0, "bStrokeVariation": 0, "bArmStyle": 0, "bLetterForm": 0,
                "bMidline": 0, "bXHeight": 0},
        fsSelection=0x40,
        sTypoAscender=ASCENT,
        sTypoDescender=-DESCENT,
        sTypoLineGap=0,
        usWinAscent=ASCENT,
        usWinDescent=DESCENT,
        sxHeight=5 * CELL,
        sCapHeight=7 * CELL,
        ulCodePageRange1=1,    # Latin 1 (1252)
        yStrikeoutSize=CELL,
        yStrikeoutPosition=3 * CELL,
        ySubscriptXSize=450, ySubscriptYSize=450, ySubscriptYOffset=100,
        ySuperscriptXSize=450, ySuperscriptYSize=450, ySuperscriptYOffset=400,
    )
    fb.setupPost(underlinePosition=-CELL, underlineThickness=CELL // 2)
    out = io.BytesIO()
    fb.font.save(out)
    return out.getvalue()
