"""Digits and the few letters the pictures need, as stroke skeletons (the
rasteriser has no fonts). A glyph is a list of polylines in a box one unit
high, y down; it is drawn as a thick round-capped stroke."""
from geom import arc, ellipse, spline


def _closed(pts):
    return pts + [pts[0]]


GLYPHS = {
    "0": (0.62, [_closed(ellipse(0.31, 0.5, 0.25, 0.43, 0, 40))]),
    "1": (0.42, [[(0.06, 0.24), (0.26, 0.07), (0.26, 0.93)]]),
    "2": (0.62, [arc(0.31, 0.3, 0.24, 0.23, 160, -35) + [(0.07, 0.93), (0.57, 0.93)]]),
    "3": (0.62, [arc(0.3, 0.28, 0.22, 0.21, 155, -90), arc(0.3, 0.71, 0.25, 0.22, 90, -155)]),
    "4": (0.64, [[(0.46, 0.93), (0.46, 0.07), (0.05, 0.66), (0.6, 0.66)]]),
    "5": (0.62, [[(0.54, 0.07), (0.14, 0.07), (0.1, 0.45)] + arc(0.31, 0.66, 0.25, 0.27, 128, -150)]),
    "6": (0.62, [spline([(0.5, 0.08), (0.24, 0.25), (0.07, 0.55), (0.07, 0.68)], False, 8),
                 _closed(ellipse(0.32, 0.66, 0.25, 0.27, 0, 36))]),
    "7": (0.6, [[(0.05, 0.07), (0.55, 0.07), (0.22, 0.93)]]),
    "8": (0.62, [_closed(ellipse(0.31, 0.27, 0.21, 0.2, 0, 32)),
                 _closed(ellipse(0.31, 0.7, 0.26, 0.24, 0, 36))]),
    "9": (0.62, [_closed(ellipse(0.3, 0.34, 0.25, 0.27, 0, 36)),
                 spline([(0.55, 0.34), (0.54, 0.47), (0.4, 0.76), (0.14, 0.92)], False, 8)]),
    "D": (0.66, [[(0.08, 0.07), (0.08, 0.93)],
                 spline([(0.08, 0.07), (0.36, 0.1), (0.6, 0.5), (0.36, 0.9), (0.08, 0.93)], False, 8)]),
    "P": (0.6, [[(0.08, 0.93), (0.08, 0.07), (0.3, 0.07)] + arc(0.3, 0.29, 0.24, 0.22, 90, -90)
                + [(0.08, 0.51)]]),
    "i": (0.26, [[(0.12, 0.45), (0.12, 0.93)], [(0.12, 0.18), (0.121, 0.18)]]),
    "n": (0.6, [[(0.08, 0.42), (0.08, 0.93)], arc(0.3, 0.62, 0.22, 0.2, 180, 0) + [(0.52, 0.93)]]),
    "o": (0.6, [_closed(ellipse(0.3, 0.68, 0.23, 0.26, 0, 36))]),
    "u": (0.6, [[(0.08, 0.42)] + arc(0.3, 0.7, 0.22, 0.22, 180, 360) + [(0.52, 0.42)],
                [(0.52, 0.42), (0.52, 0.93)]]),
    "z": (0.56, [[(0.06, 0.44), (0.5, 0.44), (0.06, 0.93), (0.52, 0.93)]]),
    "l": (0.26, [[(0.12, 0.05), (0.12, 0.93)]]),
    "e": (0.6, [[(0.06, 0.68), (0.54, 0.68)] + arc(0.3, 0.68, 0.24, 0.25, 0, 315)]),
    " ": (0.3, []),
}


def layout(text, x, y, size, gap=0.1):
    """Glyph strokes of `text` with its top-left at (x, y), `size` units high;
    returns (list of stroke lists per glyph, total width)."""
    out = []
    cx = x
    for ch in text:
        adv, strokes = GLYPHS[ch]
        out.append([[(cx + px * size, y + py * size) for px, py in s] for s in strokes])
        cx += (adv + gap) * size
    return out, cx - x - gap * size


def width(text, size, gap=0.1):
    return layout(text, 0, 0, size, gap)[1]
