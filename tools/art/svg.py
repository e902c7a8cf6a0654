"""Writing SVG text the game's rasteriser understands: paths, linear
gradients and group transforms only; no text elements, no filters."""
import math

INK = "#2d2346"  # the dark outline every picture shares


def num(v):
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


def short(v):
    """A number without its leading zero: 0.5 -> .5, -0.5 -> -.5."""
    s = num(v)
    if s.startswith("0."):
        return s[1:]
    if s.startswith("-0."):
        return "-" + s[2:]
    return s


def d(pts, closed=True):
    """Path data with relative steps between points rounded to a tenth, so
    the text stays short and the rounding never drifts."""
    q = [(round(x * 10), round(y * 10)) for x, y in pts]
    out = [f"M{num(q[0][0] / 10)},{num(q[0][1] / 10)}"]
    steps = []
    for (x0, y0), (x1, y1) in zip(q, q[1:]):
        if (x0, y0) != (x1, y1) or len(q) == 2:
            steps.append(f"{short((x1 - x0) / 10)},{short((y1 - y0) / 10)}")
    if steps:
        out.append("l" + " ".join(steps))
    return "".join(out) + ("z" if closed else "")


def path(pts, fill="none", stroke=None, width=None, closed=True, dash=None, opacity=None):
    a = [f'd="{d(pts, closed)}"', f'fill="{fill}"']
    if stroke:
        a.append(f'stroke="{stroke}" stroke-width="{num(width)}"')
        if dash:
            a.append(f'stroke-dasharray="{" ".join(num(v) for v in dash)}"')
    if opacity is not None:
        a.append(f'opacity="{opacity:.2f}"')
    return f"<path {' '.join(a)}/>"


def line(pts, stroke, width):
    return path(pts, "none", stroke, width, closed=False)


def group(items, dx=0.0, dy=0.0, s=1.0, rot=0.0, ox=0.0, oy=0.0):
    """Items scaled and rotated about (ox, oy), then moved by (dx, dy)."""
    parts = []
    if dx or dy or ox or oy:
        parts.append(f"translate({num(dx + ox)} {num(dy + oy)})")
    if rot:
        parts.append(f"rotate({num(rot)})")
    if s != 1.0:
        parts.append(f"scale({s:.4f})".rstrip("0").rstrip("."))
    if ox or oy:
        parts.append(f"translate({num(-ox)} {num(-oy)})")
    t = f' transform="{" ".join(parts)}"' if parts else ""
    return f"<g{t}>" + "".join(items) + "</g>"


class Svg:
    """One picture: its size in pixels equals its view box."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.items = []

    def gradient(self, gid, stops, x1=0, y1=0, x2=0, y2=1):
        s = "".join(f'<stop offset="{num(o)}" stop-color="{c}"/>' for o, c in stops)
        # percentages: the rasteriser reads bare numbers as user units here
        self.defs.append(f'<linearGradient id="{gid}" x1="{num(x1 * 100)}%" y1="{num(y1 * 100)}%" '
                         f'x2="{num(x2 * 100)}%" y2="{num(y2 * 100)}%">{s}</linearGradient>')
        return f"url(#{gid})"

    def add(self, *items):
        self.items.extend(items)

    def text(self):
        w, h = num(self.w), num(self.h)
        out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
               f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
               f'viewBox="0 0 {w} {h}">\n']
        if self.defs:
            out.append("<defs>" + "".join(self.defs) + "</defs>\n")
        out.append('<g stroke-linejoin="round" stroke-linecap="round">\n')
        out.extend(item + "\n" for item in self.items)
        out.append("</g>\n</svg>\n")
        return "".join(out)


def hex_mix(c1, c2, t):
    """Colour between two #rrggbb colours."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def lighter(c, t):
    return hex_mix(c, "#ffffff", t)


def darker(c, t):
    return hex_mix(c, "#000000", t)


def angle_deg(p, q):
    return math.degrees(math.atan2(q[1] - p[1], q[0] - p[0]))
