# Writes help.html: one self-contained page that teaches Quenmire, with the game's own font
# embedded and the board pictures drawn as inline SVG.

import base64

import theme


def _hex(rgb):
    return "#%02x%02x%02x" % rgb


# Every text of the page reads at WCAG AA or better: 4.5 to 1 against what lies behind it.
LEAST_CONTRAST = 4.5


def _luminance(rgb):
    def channel(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def _contrast(a, b):
    la, lb = sorted((_luminance(a), _luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def _readable(colour, ground):
    """The colour, darkened toward peat black only as far as it needs to read on ground."""
    for step in range(21):
        shade = theme.mix(colour, theme.PEAT_BLACK, step / 20.0)
        if _contrast(shade, ground) >= LEAST_CONTRAST:
            return shade
    return theme.PEAT_BLACK


def _fox_svg(x, y, size, faint=False):
    """A small fox head (the icon's shapes, reduced) centred in a size x size square."""
    s = size / 32.0
    fill = _hex(theme.FOX)
    cream = _hex(theme.FOX_CREAM)
    dark = _hex(theme.PEAT_BLACK)
    op = ' opacity="0.45"' if faint else ""

    def pts(poly):
        return " ".join("%.1f,%.1f" % (x + u * s, y + v * s) for u, v in poly)

    head = [(3, 0), (13, 7), (19, 7), (29, 0), (29.5, 14), (32, 21), (25, 24.5), (16, 32),
            (7, 24.5), (0, 21), (2.5, 14)]
    cheeks = [(0.5, 20.8), (8.6, 16.6), (13.2, 20.4), (16, 25.4), (18.8, 20.4), (23.4, 16.6),
              (31.5, 20.8), (25, 24.5), (16, 32), (7, 24.5)]
    nose = [(13.4, 26.2), (18.6, 26.2), (16, 31)]
    return ('<g%s><polygon points="%s" fill="%s" stroke="%s" stroke-width="1.2"/>'
            '<polygon points="%s" fill="%s"/><polygon points="%s" fill="%s"/></g>'
            % (op, pts(head), fill, dark, pts(cheeks), cream, pts(nose), dark))


def _board_svg(probe, foxes, caption):
    """A 10 x 10 board with the four lines of `probe` marked and the foxes shown."""
    cell = 24
    size = cell * 10
    pc, pr = probe
    parts = ['<svg viewBox="0 0 %d %d" role="img" aria-label="%s">' % (size + 2, size + 2,
                                                                       caption)]
    for c in range(10):
        for r in range(10):
            in_line = c == pc or r == pr or abs(c - pc) == abs(r - pr)
            colour = theme.SPHAGNUM if in_line else theme.MOSS
            parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s" stroke="%s"/>'
                         % (1 + c * cell, 1 + r * cell, cell, cell, _hex(colour),
                            _hex(theme.GRID)))
    for c, r in foxes:
        parts.append(_fox_svg(1 + c * cell + 3, 1 + r * cell + 3, cell - 6))
    count = sum(1 for c, r in foxes if c == pc or r == pr or abs(c - pc) == abs(r - pr))
    parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="%s" '
                 'stroke-width="3"/>' % (1 + pc * cell, 1 + pr * cell, cell, cell,
                                         _hex(theme.REED)))
    parts.append('<text x="%d" y="%d" text-anchor="middle" font-size="19" '
                 'font-family="WILLROGE, monospace" fill="%s">%d</text>'
                 % (1 + pc * cell + cell // 2, 1 + pr * cell + 19,
                    _hex(_readable(theme.COUNT_COLOURS[count], theme.SPHAGNUM)), count))
    parts.append("</svg>")
    return "".join(parts)


STYLE = """
@font-face { font-family: "WILLROGE"; src: url(data:font/ttf;base64,%(font)s) format("truetype"); }
:root { --peat: %(peat)s; --moss: %(moss)s; --moss-dark: %(moss_dark)s; --reed: %(reed)s;
        --reed-pale: %(reed_pale)s; --heather: %(heather)s; --paper: %(paper)s; --ink: %(ink)s; }
* { box-sizing: border-box; }
body { margin: 0; background: var(--moss-dark); color: var(--ink);
       font: 17px/1.55 system-ui, "Segoe UI", "DejaVu Sans", sans-serif; }
header { background: var(--heather); color: var(--reed-pale); text-align: center;
         padding: 1.2em 1em 1em; border-bottom: 4px solid var(--peat); }
header h1 { font-family: "WILLROGE", monospace; font-weight: normal; font-size: 2.6em;
            margin: 0; letter-spacing: 0.04em; text-shadow: 3px 3px 0 var(--peat); }
header p { margin: 0.3em 0 0; }
main { max-width: 46em; margin: 0 auto; padding: 1em; }
section { background: var(--paper); border: 2px solid var(--peat); border-radius: 10px;
          padding: 0.4em 1.2em 1em; margin: 1em 0; }
h2 { font-family: "WILLROGE", monospace; font-weight: normal; color: var(--heather);
     font-size: 1.5em; margin: 0.5em 0 0.3em; }
figure { margin: 1em auto; max-width: 20em; text-align: center; }
figure svg { width: 100%%; height: auto; display: block; }
figure.shot { max-width: 362px; }
figure.shot img { width: 100%%; height: auto; image-rendering: pixelated; }
figcaption { font-size: 0.9em; color: #4a4a3a; margin-top: 0.4em; }
figure.shot figcaption { color: var(--reed-pale); }
table { border-collapse: collapse; width: 100%%; font-size: 0.95em; }
th, td { text-align: left; padding: 0.35em 0.5em; border-bottom: 1px solid #c8ccb4;
         vertical-align: top; }
th { color: var(--peat); }
kbd, .btn { font-family: "WILLROGE", monospace; background: var(--moss); color: var(--reed-pale);
            border: 1px solid var(--peat); border-radius: 3px; padding: 0 0.35em;
            white-space: nowrap; }
.green { color: %(green)s; font-weight: bold; }
.red { color: %(red)s; font-weight: bold; }
.tip { background: #f6efd0; border-left: 4px solid var(--reed); padding: 0.5em 0.8em;
       margin: 0.8em 0; }
footer { text-align: center; color: var(--reed-pale); font-size: 0.85em; padding: 1em; }
@media (max-width: 30em) { body { font-size: 16px; } main { padding: 0.5em; }
                           section { padding: 0.3em 0.8em 0.8em; } }
"""

BODY = """
<header>
<h1>Quenmire</h1>
<p>Foxes hide in the mire. Find them all in as few moves as you can.</p>
</header>
<main>

<figure class="shot"><img src="data:image/png;base64,%(preview)s" width="362" height="427"
alt="The Quenmire window during a game"><figcaption>A game in progress: probed cells show
their numbers, one fox is caught, and a cell that saw no fox has opened its column, row
and diagonal, which rest pale and half open.</figcaption></figure>

<section id="board">
<h2>The board</h2>
<p>The board has 10 by 10 cells, all covered with moss when a game starts. Somewhere under
the moss hide the foxes: 9 of them in a new game, or as many as you choose in
<a href="#levels">Options</a>. Click a cell to <em>probe</em> it: the moss fades away and
the cell shows a number, or a fox.</p>
<div class="tip">Foxes never hide in the rightmost column or in the bottom row.</div>
</section>

<section id="numbers">
<h2>What a number means</h2>
<p>A number tells how many <strong>free</strong> foxes stand in sight of the cell: in its
column, in its row, or on either of its two diagonals, at any distance. The cell itself is
included, so a cell with a fox under it sees at least that fox. Nothing blocks the view, and
two foxes on one cell count as two.</p>
<figure>%(board_svg)s
<figcaption>The probed cell (gold frame) sees the three foxes on its pale lines; the fox at
the upper right stands on none of them.</figcaption></figure>
<p>Foxes you have caught are no longer free and stop counting. When you catch a fox, the
numbers that saw it run back for a moment and show their new value.</p>
</section>

<section id="catching">
<h2>Catching foxes</h2>
<p>Probe a fox's cell and you catch the fox: the cell shows the fox, and the counter
<span class="btn">Foxes</span> at the bottom goes down by one. Once the fox has settled, a
small <span class="green">green</span> number in the cell's corner
tells how many free foxes that cell still sees.</p>
<p>Two foxes may share a cell. Each needs its own probe: click the fox's cell again to catch
the next one. Probing an opened fox's cell again also adds a small
<span class="red">red</span> number below the green one: the
foxes caught on that cell.</p>
</section>

<section id="wave">
<h2>The opening wave</h2>
<p>A cell that sees no free fox at all has nothing to hide along its lines, so it opens
every covered cell on its column, its row and both diagonals at once. Those cells sink only
half open and rest there, pale, without a number of their own.</p>
<p>Probe a half-open cell to learn its number. A probe that finds another empty view sends a
new wave, and so does a number that falls to 0 after a catch.</p>
</section>

<section id="moves">
<h2>Moves and the score</h2>
<table>
<tr><th>You probe</th><th>Moves</th></tr>
<tr><td>a covered cell</td><td>1</td></tr>
<tr><td>a half-open cell left by a wave</td><td>1</td></tr>
<tr><td>a cell you have already opened (no fox)</td><td>0: it only counts again</td></tr>
<tr><td>an opened fox's cell, the first time again (shows the red number)</td><td>1</td></tr>
<tr><td>an opened fox's cell where another free fox still hides</td><td>1 for the catch</td></tr>
</table>
<p>The counter <span class="btn">Moves</span> shows your moves so far. The game is over when
every fox is caught and the board has settled. Your score is the number of moves: the fewer,
the better.</p>
</section>

<section id="levels">
<h2>Levels 4 to 9</h2>
<p>Click <span class="btn">Options</span> to choose how many foxes hide in a game: any level
from 4 to 9. Choosing a level starts a new game with that many foxes. Every time the program
starts, it begins at level 9.</p>
</section>

<section id="top10">
<h2>The Top 10</h2>
<p>Each level keeps its own table of the ten best games. When your score earns a place, you
are asked for your name and the table is shown; the name you typed last is offered again
until you quit. A score equal to one in the table goes behind it. Without a place you see
"Game Over".</p>
<p>To look at the table of the current level at any time, choose <kbd>Top 10</kbd> from the
<span class="btn">File</span> button.</p>
</section>

<section id="window">
<h2>The window</h2>
<table>
<tr><th>Button</th><th>What it does</th></tr>
<tr><td><span class="btn">File</span></td><td><kbd>New Game</kbd> (asks first while foxes
are still free), <kbd>Top 10</kbd>, <kbd>Exit</kbd></td></tr>
<tr><td><span class="btn">Options</span></td><td>the level, 4 to 9 foxes</td></tr>
<tr><td><span class="btn">Help</span></td><td><kbd>Help</kbd> (this page),
<kbd>Web site</kbd>, <kbd>About</kbd></td></tr>
<tr><td><span class="btn">_</span></td><td>minimizes the window</td></tr>
<tr><td><span class="btn">x</span></td><td>closes the game</td></tr>
</table>
<p>The window has no title bar: drag it by any point of its frame outside the buttons and
the board. It stays on top of other windows. A button acts when you release the mouse over
it, so you can still slide off a button you pressed by mistake.</p>
</section>

<section id="keyboard">
<h2>Keyboard</h2>
<p>The whole game can be played without a mouse. The first arrow key shows a gold frame, the
cursor, on a cell of the board; using the mouse on the board hides it again.</p>
<table>
<tr><th>Key</th><th>What it does</th></tr>
<tr><td><kbd>&larr;</kbd> <kbd>&rarr;</kbd> <kbd>&uarr;</kbd> <kbd>&darr;</kbd></td>
<td>moves the cursor one cell; it stops at the edge of the board</td></tr>
<tr><td><kbd>Home</kbd> <kbd>End</kbd></td><td>the first and the last cell of the row</td></tr>
<tr><td><kbd>Page Up</kbd> <kbd>Page Down</kbd></td><td>the top and the bottom cell of the
column</td></tr>
<tr><td><kbd>Space</kbd> or <kbd>Enter</kbd></td><td>probes the cell under the cursor, just
as a click there does</td></tr>
<tr><td><kbd>F10</kbd></td><td>opens the <span class="btn">File</span> menu; in an open menu
<kbd>&larr;</kbd> and <kbd>&rarr;</kbd> go on to <span class="btn">Help</span> and
<span class="btn">Options</span>, <kbd>&uarr;</kbd> <kbd>&darr;</kbd> and <kbd>Enter</kbd>
choose an item, <kbd>Esc</kbd> closes it</td></tr>
<tr><td><kbd>Ctrl</kbd>+<kbd>N</kbd></td><td>a new game (asks first while foxes are still
free); a browser keeps this key for a new window, so there choose <kbd>F10</kbd>, then
New Game</td></tr>
<tr><td><kbd>F1</kbd></td><td>this page</td></tr>
<tr><td><kbd>Ctrl</kbd>+<kbd>Q</kbd></td><td>closes the game</td></tr>
</table>
<p>Every dialog works with <kbd>Tab</kbd>, the arrows, <kbd>Enter</kbd> and <kbd>Esc</kbd>.
A screen reader can follow the board on Linux and in the browser: it reads each cell
("closed", "3", "fox caught, 2 in sight"), follows the cursor, and says what each probe
found and when the last fox is caught.</p>
</section>

</main>
<footer>Quenmire 0.5 Beta &middot; The Quenmire developers</footer>
"""


def build(font_bytes, preview_png):
    """The page as UTF-8 bytes, with the font and a picture of the window embedded."""
    style = STYLE % {
        "font": base64.b64encode(font_bytes).decode("ascii"),
        "peat": _hex(theme.PEAT), "moss": _hex(theme.MOSS), "moss_dark": _hex(theme.MOSS_DARK),
        "reed": _hex(theme.REED), "reed_pale": _hex(theme.REED_PALE),
        "heather": _hex(theme.HEATHER_DARK), "paper": _hex(theme.SPHAGNUM),
        "ink": _hex(theme.PEAT_BLACK),
        # The small digits' colours, as dark as they must be to read on the page's paper.
        "green": _hex(_readable(theme.DIGIT_GREEN, theme.SPHAGNUM)),
        "red": _hex(_readable(theme.DIGIT_RED, theme.SPHAGNUM)),
    }
    board = _board_svg((3, 4), [(3, 0), (7, 4), (6, 7), (8, 1)],
                       "A probed cell and the lines it sees along")
    body = BODY % {"board_svg": board,
                   "preview": base64.b64encode(preview_png).decode("ascii")}
    # A reader who opens the file learns where it comes from; a comment shows nothing.
    page = ('<!DOCTYPE html>\n'
            '<!-- Generated by tools/help_page.py (tools/make_art.sh redraws it): edit that '
            'script, not this file. -->\n'
            '<html lang="en">\n<head>\n<meta charset="utf-8">\n'
            '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
            '<title>Quenmire: how to play</title>\n<style>%s</style>\n</head>\n<body>%s</body>\n'
            '</html>\n' % (style, body))
    return page.encode("utf-8")
