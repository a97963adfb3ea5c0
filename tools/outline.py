# Glyph bitmaps turned into outlines (bevelled pixel blocks), and outlines back into pixels.
#
# A glyph's ink cells are traced into closed contours that run clockwise on screen (ink on
# the right), every convex corner is cut by `chamfer` cells, and cells that touch only at a
# corner are joined by a small diagonal bridge. The same contours become the TrueType
# outlines and, rasterised at any scale, the lettering of the art.

import math


def _ink(rows, c, r):
    return 0 <= r < len(rows) and 0 <= c < len(rows[0]) and rows[r][c] == "#"


def _edges(rows):
    """Directed unit edges between ink and paper, ink on the right (y grows downwards)."""
    edges = {}
    for r, line in enumerate(rows):
        for c, ch in enumerate(line):
            if ch != "#":
                continue
            if not _ink(rows, c, r - 1):
                edges.setdefault((c, r), []).append((c + 1, r))
            if not _ink(rows, c + 1, r):
                edges.setdefault((c + 1, r), []).append((c + 1, r + 1))
            if not _ink(rows, c, r + 1):
                edges.setdefault((c + 1, r + 1), []).append((c, r + 1))
            if not _ink(rows, c - 1, r):
                edges.setdefault((c, r + 1), []).append((c, r))
    return edges


def _right_of(d):
    return (-d[1], d[0])


def trace(rows):
    """Closed rectilinear contours of the ink, corners only, in a fixed order."""
    edges = _edges(rows)
    contours = []
    for start in sorted(edges):
        while edges.get(start):
            first = edges[start].pop(0)
            points = [start]
            prev, cur = start, first
            while cur != start or edges.get(start):
                d_in = (cur[0] - prev[0], cur[1] - prev[1])
                options = edges.get(cur, [])
                if not options:
                    break
                # At a pinch (two cells meeting at a corner) keep hugging the current cell.
                pick = 0
                if len(options) > 1:
                    want = _right_of(d_in)
                    for i, nxt in enumerate(options):
                        if (nxt[0] - cur[0], nxt[1] - cur[1]) == want:
                            pick = i
                nxt = options.pop(pick)
                points.append(cur)
                prev, cur = cur, nxt
                if cur == start:
                    break
            contours.append(_drop_straight(points))
    return contours


def _drop_straight(points):
    out = []
    n = len(points)
    for i in range(n):
        a, b, c = points[i - 1], points[i], points[(i + 1) % n]
        if (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]) != 0:
            out.append(b)
    return out


def chamfered(contour, chamfer):
    """Cuts every convex corner (a right turn on screen) by `chamfer` along both edges."""
    if chamfer <= 0:
        return [tuple(map(float, p)) for p in contour]
    out = []
    n = len(contour)
    for i in range(n):
        a, b, c = contour[i - 1], contour[i], contour[(i + 1) % n]
        d_in = (_sign(b[0] - a[0]), _sign(b[1] - a[1]))
        d_out = (_sign(c[0] - b[0]), _sign(c[1] - b[1]))
        if d_out == _right_of(d_in):
            out.append((b[0] - d_in[0] * chamfer, b[1] - d_in[1] * chamfer))
            out.append((b[0] + d_out[0] * chamfer, b[1] + d_out[1] * chamfer))
        else:
            out.append((float(b[0]), float(b[1])))
    return out


def _sign(v):
    return (v > 0) - (v < 0)


def bridges(rows, half):
    """Diagonal links between cells that touch only at a corner, clockwise on screen."""
    out = []
    height, width = len(rows), len(rows[0])
    for r in range(height - 1):
        for c in range(width - 1):
            a, b = _ink(rows, c, r), _ink(rows, c + 1, r)
            d, e = _ink(rows, c, r + 1), _ink(rows, c + 1, r + 1)
            px, py = c + 1, r + 1
            if a and e and not b and not d:
                quad = [(px - 0.5 + half, py - 0.5 - half), (px + 0.5 + half, py + 0.5 - half),
                        (px + 0.5 - half, py + 0.5 + half), (px - 0.5 - half, py - 0.5 + half)]
                out.append(_clockwise(quad))
            if b and d and not a and not e:
                quad = [(px + 0.5 - half, py - 0.5 - half), (px + 0.5 + half, py - 0.5 + half),
                        (px - 0.5 + half, py + 0.5 + half), (px - 0.5 - half, py + 0.5 - half)]
                out.append(_clockwise(quad))
    return out


def area(points):
    """Twice the signed area; positive for a contour that runs clockwise on screen."""
    s = 0.0
    for i in range(len(points)):
        x0, y0 = points[i - 1]
        x1, y1 = points[i]
        s += x0 * y1 - x1 * y0
    return s


def _clockwise(points):
    return points if area(points) > 0 else list(reversed(points))


def glyph_contours(rows, chamfer=0.25, bridge_half=0.25):
    """All contours of one glyph in cell units (x right, y down from the top row)."""
    return [chamfered(c, chamfer) for c in trace(rows)] + bridges(rows, bridge_half)


def rasterise(contours, scale, width, height, dx=0.0, dy=0.0):
    """Pixels whose centres lie inside the contours (non-zero winding), as a set of (x, y).

    A contour point (u, v) lands at (dx + u * scale, dy + v * scale) in pixels."""
    inside = set()
    segs = []
    for contour in contours:
        pts = [(dx + u * scale, dy + v * scale) for u, v in contour]
        for i in range(len(pts)):
            segs.append((pts[i - 1], pts[i]))
    for y in range(height):
        cy = y + 0.5
        crossings = []
        for (x0, y0), (x1, y1) in segs:
            if (y0 <= cy < y1) or (y1 <= cy < y0):
                t = (cy - y0) / (y1 - y0)
                crossings.append((x0 + t * (x1 - x0), 1 if y1 > y0 else -1))
        crossings.sort()
        winding = 0
        for i, (x, w) in enumerate(crossings):
            winding += w
            if winding != 0 and i + 1 < len(crossings):
                x_next = crossings[i + 1][0]
                start = _first_centre_at_or_after(x)
                for px in range(start, width):
                    if px + 0.5 >= x_next:
                        break
                    inside.add((px, y))
    return inside


def _first_centre_at_or_after(x):
    """The first pixel column whose centre px + 0.5 is at or right of x."""
    return max(int(math.ceil(x - 0.5)), 0)
