#!/usr/bin/python3
# Draws every piece of Quenmire's art and writes it under resources/ and docs/.
#
# Usage: /usr/bin/python3 tools/make_all.py [--out DIR]   (DIR defaults to the repository)
# The output depends only on these scripts: running them again gives the same bytes.

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import buttons  # noqa: E402
import cells  # noqa: E402
import digits  # noqa: E402
import font_build  # noqa: E402
import help_page  # noqa: E402
import icon  # noqa: E402
import showcase  # noqa: E402
import skin  # noqa: E402
import theme  # noqa: E402
from indexed_image import Palette, bmp8_bytes  # noqa: E402

BITMAPS = [
    ("resources/skin.bmp", skin),
    ("resources/cells.bmp", cells),
    ("resources/buttons.bmp", buttons),
    ("resources/digits.bmp", digits),
]


def new_palette():
    """A palette that starts with the theme colours at their fixed indices."""
    pal = Palette()
    for colour in theme.PALETTE_ORDER:
        pal(colour)
    return pal


def draw_bitmaps():
    """Each bitmap as (image, palette), keyed by its output path."""
    out = {}
    for path, module in BITMAPS:
        pal = new_palette()
        out[path] = (module.draw(pal), pal)
    return out


def build():
    """Every output file as bytes, keyed by its path relative to the repository."""
    files = {}
    bitmaps = draw_bitmaps()
    for path, (image, pal) in bitmaps.items():
        files[path] = bmp8_bytes(image, pal)
    files["resources/quenmire.ico"] = icon.ico()
    for size in icon.PNG_SIZES:
        files["resources/icons/quenmire-%d.png" % size] = icon.png(size)
    for size in icon.WINDOW_SIZES:
        files["resources/icons/window/quenmire-%d.bmp" % size] = icon.bmp(size)
    font = font_build.build_font()
    files["resources/WILLROGE.ttf"] = font
    files["docs/preview.png"] = showcase.preview(bitmaps, font)
    files["resources/help.html"] = help_page.build(font, files["docs/preview.png"])
    files["docs/contact-sheet.png"] = showcase.contact_sheet(bitmaps, font, files)
    return files


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", default=os.path.dirname(HERE),
                        help="folder that receives resources/ and docs/")
    args = parser.parse_args(argv)
    for path, data in sorted(build().items()):
        target = os.path.join(args.out, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
