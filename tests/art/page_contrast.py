# The contrast of every text on a self-contained page against what lies behind it (WCAG 2).
#
# The page's own style sheet is read as far as the help page uses CSS: rules of simple
# selectors (a tag, .class, #id, and descendants of those), custom properties on :root,
# "color" and "background"/"background-color" given as #rrggbb or var(--name), and inline
# style attributes. A text takes its colour from its element (inherited), and the background
# of the nearest element that paints one; inside an inline SVG a <text> takes its fill and
# the fill of the last rectangle drawn under its anchor point. Links without a colour of
# their own are checked in the browser's link and visited-link colours.

import html.parser
import re

LEAST_RATIO = 4.5  # WCAG AA for body text
BROWSER_LINK = (0, 0, 238)
BROWSER_VISITED = (85, 26, 139)
PAGE_DEFAULT = ((0, 0, 0), (255, 255, 255))  # a browser's text and canvas
# Elements with no text of their own on screen.
UNSHOWN = {"head", "style", "script", "title"}
VOID = {"meta", "link", "img", "br", "hr", "input", "source", "rect", "polygon", "path",
        "circle", "line", "polyline", "ellipse"}


def luminance(rgb):
    def channel(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def _colour(value, variables):
    value = value.strip()
    var = re.fullmatch(r"var\(\s*(--[\w-]+)\s*\)", value)
    if var:
        value = variables.get(var.group(1), "")
    hex6 = re.fullmatch(r"#([0-9a-fA-F]{6})", value)
    if hex6:
        v = hex6.group(1)
        return tuple(int(v[i:i + 2], 16) for i in (0, 2, 4))
    hex3 = re.fullmatch(r"#([0-9a-fA-F]{3})", value)
    if hex3:
        return tuple(int(c * 2, 16) for c in hex3.group(1))
    return None


def _declarations(text):
    out = {}
    for part in text.split(";"):
        if ":" in part:
            name, value = part.split(":", 1)
            out[name.strip().lower()] = value.strip()
    return out


def _colours_of(declarations, variables):
    """(colour, background) that a block of declarations sets; None where it sets none."""
    fg = _colour(declarations["color"], variables) if "color" in declarations else None
    bg = None
    for name in ("background-color", "background"):
        if name in declarations:
            # A shorthand's colour is the one word of it that is a colour.
            for word in declarations[name].replace(",", " ").split():
                bg = bg or _colour(word, variables)
    return fg, bg


def _parse_sheet(css):
    """The rules as (selector, specificity, order, colour, background), and the variables."""
    css = re.sub(r"/\*.*?\*/", "", css, flags=re.S)
    css = re.sub(r"@font-face\s*\{[^}]*\}", "", css)
    # Media blocks only change sizes on this page; their rules are left out.
    css = re.sub(r"@media[^{]*\{(?:[^{}]*\{[^}]*\})*\s*\}", "", css)
    blocks = re.findall(r"([^{}]+)\{([^}]*)\}", css)
    variables = {}
    for selectors, body in blocks:
        if selectors.strip() == ":root":
            for name, value in _declarations(body).items():
                if name.startswith("--"):
                    variables[name] = value
    rules = []
    for order, (selectors, body) in enumerate(blocks):
        fg, bg = _colours_of(_declarations(body), variables)
        if fg is None and bg is None:
            continue
        for selector in selectors.split(","):
            parts = selector.split()
            if not parts or any(not re.fullmatch(r"[\w-]*(?:[.#][\w-]+)*", p) for p in parts):
                continue  # pseudo-classes and the like: not used for colours here
            specificity = (sum(p.count("#") for p in parts),
                           sum(p.count(".") for p in parts),
                           sum(1 for p in parts if re.match(r"[\w-]", p)))
            rules.append((parts, specificity, order, fg, bg))
    return rules, variables


def _matches_one(part, element):
    tag, ident, classes = element
    m = re.match(r"([\w-]*)(.*)", part)
    if m.group(1) and m.group(1) != tag:
        return False
    for kind, name in re.findall(r"([.#])([\w-]+)", m.group(2)):
        if kind == "." and name not in classes:
            return False
        if kind == "#" and name != ident:
            return False
    return True


def _matches(parts, path):
    """Whether the descendant selector `parts` matches the last element of path."""
    if not _matches_one(parts[-1], path[-1]):
        return False
    i = len(path) - 2
    for part in reversed(parts[:-1]):
        while i >= 0 and not _matches_one(part, path[i]):
            i -= 1
        if i < 0:
            return False
        i -= 1
    return True


class _Walker(html.parser.HTMLParser):
    def __init__(self, rules, variables):
        super().__init__(convert_charrefs=True)
        self.rules, self.variables = rules, variables
        # Each open element: (tag, id, classes), colour, background, link flag, attributes.
        self.stack = []
        self.svg_rects = []  # (left, top, right, bottom, fill) drawn so far in this <svg>
        self.texts = []      # (where, text, colour, background)

    def _styled(self, tag, attrs):
        element = (tag, attrs.get("id", ""), set(attrs.get("class", "").split()))
        path = [entry[0] for entry in self.stack] + [element]
        fg = bg = None
        best_fg = best_bg = None
        for parts, specificity, order, rfg, rbg in self.rules:
            if _matches(parts, path):
                if rfg is not None and (best_fg is None or (specificity, order) >= best_fg):
                    fg, best_fg = rfg, (specificity, order)
                if rbg is not None and (best_bg is None or (specificity, order) >= best_bg):
                    bg, best_bg = rbg, (specificity, order)
        inline_fg, inline_bg = _colours_of(_declarations(attrs.get("style", "")), self.variables)
        fg = inline_fg or fg
        bg = inline_bg or bg
        if tag in ("text", "tspan") and "fill" in attrs:
            fg = _colour(attrs["fill"], self.variables) or fg
        return element, fg, bg

    def handle_starttag(self, tag, attr_list):
        attrs = {k: v or "" for k, v in attr_list}
        element, fg, bg = self._styled(tag, attrs)
        parent_fg = self.stack[-1][1] if self.stack else PAGE_DEFAULT[0]
        parent_link = self.stack[-1][3] if self.stack else False
        # A link keeps the browser's colours unless the page gives it one.
        link = tag == "a" and "href" in attrs and fg is None
        if tag == "svg":
            self.svg_rects = []
        if tag == "rect":
            try:
                box = [float(attrs.get(k, "0")) for k in ("x", "y", "width", "height")]
                fill = _colour(attrs.get("fill", ""), self.variables)
            except ValueError:
                box, fill = None, None
            if box and fill:
                self.svg_rects.append((box[0], box[1], box[0] + box[2], box[1] + box[3], fill))
        entry = (element, fg or parent_fg, bg, link or (parent_link and fg is None), attrs)
        if tag not in VOID:
            self.stack.append(entry)

    def handle_startendtag(self, tag, attr_list):
        self.handle_starttag(tag, attr_list)

    def handle_endtag(self, tag):
        for i in range(len(self.stack) - 1, -1, -1):
            if self.stack[i][0][0] == tag:
                del self.stack[i:]
                return

    def _background(self):
        tags = [entry[0][0] for entry in self.stack]
        if "text" in tags:
            attrs = self.stack[tags.index("text")][4]
            try:
                x = float(attrs.get("x", "0"))
                # The middle of the glyphs, above the baseline the y names.
                y = float(attrs.get("y", "0")) - 0.35 * float(attrs.get("font-size", "16"))
            except ValueError:
                x = y = 0.0
            for left, top, right, bottom, fill in reversed(self.svg_rects):
                if left <= x < right and top <= y < bottom:
                    return fill
        for entry in reversed(self.stack):
            if entry[2] is not None:
                return entry[2]
        return PAGE_DEFAULT[1]

    def handle_data(self, data):
        text = " ".join(data.split())
        if not text or not self.stack or any(e[0][0] in UNSHOWN for e in self.stack):
            return
        top = self.stack[-1]
        where = " > ".join(e[0][0] + "".join("." + c for c in sorted(e[0][2]))
                           for e in self.stack)
        colours = [BROWSER_LINK, BROWSER_VISITED] if top[3] else [top[1]]
        for colour in colours:
            self.texts.append((where, text, colour, self._background()))


def texts(page):
    """Every text of the page as (where, text, colour, background)."""
    style = "\n".join(re.findall(r"<style[^>]*>(.*?)</style>", page, flags=re.S))
    rules, variables = _parse_sheet(style)
    walker = _Walker(rules, variables)
    walker.feed(page)
    walker.close()
    return walker.texts


def low_contrast(page):
    """The texts whose contrast is below LEAST_RATIO, with the ratio each has."""
    return [(where, text, fg, bg, contrast(fg, bg)) for where, text, fg, bg in texts(page)
            if contrast(fg, bg) < LEAST_RATIO]
