"""Interface pictures: number markers, button icons, title, background,
panels, the congratulation picture and the instruction hints."""
import math

import geom
import glyphs
import model
from geom import arc, circle, ellipse, rounded_rect, star, tube, blob
from model import Part
from svg import INK, Svg, group, line, path, lighter, darker

WHITE = "#ffffff"
MARKER_COLOURS = ["#e63946", "#f77f00", "#2a9d4f", "#1d7fd6", "#8e44ad",
                  "#d6336c", "#0f8f8c", "#e85d04", "#5a4fcf", "#c2185b"]


def lettering(text, x, y, size, colours, ink_extra=0.09, weight=0.2):
    """Thick round letters with a dark rim; one colour per glyph, cycling."""
    placed, _ = glyphs.layout(text, x, y, size)
    w = size * weight
    items = []
    for strokes in placed:
        items += [line(s, INK, w + 2 * size * ink_extra) for s in strokes]
    k = 0
    for strokes in placed:
        if not strokes:
            continue
        items += [line(s, colours[k % len(colours)], w) for s in strokes]
        k += 1
    return items


def sticker(shapes, fill=WHITE, rim=7.0):
    """White shapes with a dark rim: ("poly", pts) or ("line", pts, width[, colour])."""
    back, front = [], []
    for s in shapes:
        if s[0] == "poly":
            col = s[2] if len(s) > 2 else fill
            back.append(path(s[1], INK, INK, 2 * rim))
            front.append(path(s[1], col, col, 4))
        else:
            col = s[3] if len(s) > 3 else fill
            back.append(line(s[1], INK, s[2] + 2 * rim))
            front.append(line(s[1], col, s[2]))
    return back + front


def arrow_head(prev, end, size):
    a = math.atan2(end[1] - prev[1], end[0] - prev[0])
    tip = (end[0] + math.cos(a) * size * 0.6, end[1] + math.sin(a) * size * 0.6)
    l = (end[0] + math.cos(a + 2.3) * size, end[1] + math.sin(a + 2.3) * size)
    r = (end[0] + math.cos(a - 2.3) * size, end[1] + math.sin(a - 2.3) * size)
    return [tip, l, r]


# --- number markers ----------------------------------------------------------

def number_marker(k):
    s = Svg(160, 160)
    s.add(path(circle(80, 80, 72, 64), MARKER_COLOURS[k - 1], INK, 8))
    s.add(path(circle(80, 80, 60, 64), "none", lighter(MARKER_COLOURS[k - 1], 0.35), 5))
    text = str(k)
    size = 96 if k < 10 else 80
    w = glyphs.width(text, size)
    s.add(*lettering(text, 80 - w / 2, 80 - size / 2, size, [WHITE], 0.08, 0.16))
    return s.text()


# --- icons ---------------------------------------------------------------------

def icon(shapes):
    s = Svg(128, 128)
    s.add(*sticker(shapes))
    return s.text()


def speaker():
    return ("poly", [(22, 50), (42, 50), (66, 28), (66, 100), (42, 78), (22, 78)])


def note_shapes():
    return [("poly", ellipse(42, 92, 15, 11, -20)), ("poly", ellipse(88, 82, 15, 11, -20)),
            ("line", [(55, 88), (55, 36)], 9), ("line", [(101, 78), (101, 26)], 9),
            ("poly", [(55, 30), (101, 20), (101, 36), (55, 46)])]


def restart_shapes():
    """A circular arrow: nearly a whole turn, its head pointing on round."""
    a = arc(64, 68, 34, 34, 60, -215, 36)
    return [("line", a, 12), ("poly", arrow_head(a[-3], a[-1], 24))]


def back_shapes():
    """A straight arrow to the left."""
    return [("line", [(102, 64), (44, 64)], 14), ("poly", [(20, 64), (56, 32), (56, 96)])]


def close_shapes():
    return [("line", [(36, 36), (92, 92)], 15), ("line", [(92, 36), (36, 92)], 15)]


def icons():
    cross = [("line", [(84, 50), (108, 78)], 11, "#ff5a5f"), ("line", [(108, 50), (84, 78)], 11, "#ff5a5f")]
    waves = [("line", arc(66, 64, 20, 20, -40, 40, 10), 9), ("line", arc(66, 64, 38, 38, -42, 42, 14), 9)]
    q = arc(64, 46, 22, 20, 160, -80, 16) + [(64, 78)]
    return {
        "ICON_PLAY": icon([("poly", [(46, 30), (100, 64), (46, 98)])]),
        "ICON_CHECK": icon([("line", [(28, 66), (54, 92), (102, 36)], 16)]),
        "ICON_INSTRUCTIONS": icon([("line", q, 13), ("line", [(64, 102), (64.1, 102)], 15)]),
        "ICON_BACK": icon(back_shapes()),
        "ICON_CLOSE": icon(close_shapes()),
        "ICON_NEXT": icon([("line", [(50, 28), (88, 64), (50, 100)], 16)]),
        "ICON_PREV": icon([("line", [(78, 28), (40, 64), (78, 100)], 16)]),
        "ICON_RESTART": icon(restart_shapes()),
        "ICON_MENU": icon([("line", [(32, y), (96, y)], 13) for y in (38, 64, 90)]),
        "ICON_SOUND_ON": icon([speaker()] + waves),
        "ICON_SOUND_OFF": icon([speaker()] + cross),
        "ICON_MUSIC_ON": icon(note_shapes()),
        "ICON_MUSIC_OFF": icon(note_shapes() + [("line", [(22, 22), (106, 106)], 11, "#ff5a5f")]),
    }


# --- drawings in other pictures ----------------------------------------------

def thumbnail(parts, index):
    s = Svg(400, 320)
    bg = s.gradient("sky", [(0, "#dff3ff"), (1, "#fffbe8")])
    frame = rounded_rect(6, 6, 388, 308, 36)
    s.add(path(frame, bg, INK, 6))
    s.add(path(geom.clip_convex(ellipse(200, 310, 230, 56), frame), "#bfe8a0"))
    s.add(group(model.finished(parts), 30, 22, 0.34))
    s.add(path(rounded_rect(6, 6, 388, 308, 36), "none", INK, 6))
    return s.text()


def sky(s, w, h):
    g = s.gradient("sky", [(0, "#9fdcff"), (0.7, "#e3f6ff"), (1, "#fff6dc")])
    s.add(path([(0, 0), (w, 0), (w, h), (0, h)], g))


def cloud(cx, cy, k, colour=WHITE):
    items = []
    for dx, dy, r in ((-50, 8, 34), (-12, -14, 44), (32, 0, 38), (64, 14, 26), (0, 18, 36)):
        items.append(path(circle(cx + dx * k, cy + dy * k, r * k, 32), colour))
    return items


def fern(x, y, k, colour):
    items = []
    for ang in (-60, -30, 0, 30, 60):
        a = math.radians(ang - 90)
        tip = (x + math.cos(a) * 90 * k, y + math.sin(a) * 90 * k)
        mid = (x + math.cos(a) * 45 * k + math.cos(a + 1.2) * 8 * k,
               y + math.sin(a) * 45 * k + math.sin(a + 1.2) * 8 * k)
        items.append(path(tube([(x, y), mid, tip], [22 * k, 16 * k, 4 * k], 6), colour))
    return items


def palm(x, y, k):
    items = [path(tube([(x, y), (x + 10 * k, y - 120 * k), (x + 30 * k, y - 230 * k)],
                       [30 * k, 24 * k, 18 * k]), "#c98d4e")]
    top = (x + 30 * k, y - 235 * k)
    for ang, ln in ((-160, 130), (-120, 110), (-70, 115), (-20, 130), (20, 100), (160, 100)):
        a = math.radians(ang)
        end = (top[0] + math.cos(a) * ln * k, top[1] + math.sin(a) * ln * k + 40 * k)
        mid = (top[0] + math.cos(a) * ln * 0.5 * k, top[1] + math.sin(a) * ln * 0.5 * k - 12 * k)
        items.append(path(tube([top, mid, end], [34 * k, 30 * k, 6 * k], 8), "#4fb64a"))
    return items


def background():
    w, h = 1600, 900
    s = Svg(w, h)
    sky(s, w, h)
    s.add(path(circle(1330, 170, 92, 64), "#fff1a6"), path(circle(1330, 170, 70, 64), "#ffe066"))
    s.add(*cloud(300, 150, 1.3), *cloud(820, 100, 1.0), *cloud(1100, 260, 0.8))
    s.add(path([(980, 620), (1120, 380), (1170, 380), (1320, 620)], "#c7a98c"))
    s.add(path(blob([(1120, 385), (1145, 360), (1170, 385), (1145, 395)]), "#ff9f6e"))
    s.add(*cloud(1150, 320, 0.45, "#f4eee8"))
    s.add(path(ellipse(350, 880, 700, 300), "#b9e59a"), path(ellipse(1250, 900, 650, 320), "#a8dd88"))
    s.add(path(ellipse(800, 1000, 1000, 330), "#8fd06f"))
    s.add(*palm(180, 760, 1.1), *palm(1420, 780, 0.9))
    s.add(*fern(420, 850, 1.0, "#63b84f"), *fern(1180, 860, 0.9, "#63b84f"), *fern(760, 880, 0.8, "#72c35c"))
    for x, y in ((600, 790), (980, 820), (300, 850), (1350, 860)):
        s.add(path(circle(x, y, 9, 16), "#fff7a8"), path(circle(x, y, 4, 12), "#ffb347"))
    return s.text()


def panel():
    s = Svg(800, 600)
    s.add(path(rounded_rect(14, 22, 772, 564, 56), darker("#ffd98a", 0.15)))
    s.add(path(rounded_rect(10, 10, 780, 560, 56), "#fff8e7", "#ffb347", 12))
    s.add(path(rounded_rect(34, 34, 732, 512, 40), "none", "#ffe3b0", 6))
    return s.text()


def button():
    s = Svg(320, 128)
    face = s.gradient("face", [(0, "#ffc65c"), (1, "#ff9f1c")])
    s.add(path(rounded_rect(6, 16, 308, 106, 50), "#d97a00", INK, 6))
    s.add(path(rounded_rect(6, 6, 308, 100, 50), face, INK, 6))
    s.add(path(rounded_rect(36, 18, 248, 26, 13), WHITE, opacity=0.45))
    return s.text()


def star_face(cx, cy, r, rot=-90.0):
    items = [path(star(cx, cy, r, r * 0.5, 5, rot), "#ffd23f", INK, r * 0.08)]
    items.append(path(star(cx, cy, r * 0.72, r * 0.36, 5, rot), "#ffe680"))
    e = r * 0.09
    items.append(path(ellipse(cx - r * 0.17, cy - r * 0.05, e, e * 1.2), INK))
    items.append(path(ellipse(cx + r * 0.17, cy - r * 0.05, e, e * 1.2), INK))
    items.append(line(arc(cx, cy + r * 0.02, r * 0.16, r * 0.13, 200, 340, 10), INK, r * 0.06))
    return items


def confetti(w, h, count, seed):
    """Deterministic scattered bits of colour (a tiny LCG, never `random`)."""
    items = []
    x = seed
    cols = MARKER_COLOURS + ["#ffd23f", "#5cc8ff"]
    for i in range(count):
        vals = []
        for _ in range(4):
            x = (x * 1103515245 + 12345) % (1 << 31)
            vals.append(x / (1 << 31))
        cx, cy = 30 + vals[0] * (w - 60), 30 + vals[1] * (h - 60)
        if i % 2:
            items.append(path(geom.ellipse(cx, cy, 12, 6, vals[2] * 180), cols[i % len(cols)]))
        else:
            items.append(path(circle(cx, cy, 7 + vals[3] * 4, 16), cols[i % len(cols)]))
    return items


def congrats():
    """The congratulation panel: a banner of stars over a window where the
    game shows the finished drawing, two smiling stars at its sides."""
    s = Svg(800, 600)
    s.add(path(rounded_rect(20, 70, 760, 500, 60), "#fff8e7", INK, 10))
    s.add(path(rounded_rect(44, 94, 712, 452, 42), "none", "#ffd98a", 8))
    s.add(group(confetti(700, 440, 36, 7), 50, 120))
    s.add(path(rounded_rect(170, 180, 460, 340, 34), "#ffe9b8", "#ffd98a", 6))
    s.add(path([(120, 60), (680, 60), (720, 110), (680, 160), (120, 160), (80, 110)], "#e63946", INK, 8))
    s.add(path([(150, 78), (650, 78)], "none", "#ff8a8f", 8, closed=False))
    for x in (250, 325, 400, 475, 550):
        s.add(path(star(x, 112, 24 if x == 400 else 18, 9 if x == 400 else 7), WHITE))
    s.add(*star_face(105, 440, 78, -100), *star_face(695, 440, 78, -80))
    for x, y in ((110, 250), (690, 250), (400, 548)):
        s.add(path(star(x, y, 24, 10, 4, 0), WHITE, INK, 4))
    return s.text()


def hand(x, y, k=1.0, rot=-55.0):
    """A pointing hand with the finger tip at (x, y)."""
    h = Part()
    skin = "#ffd7b5"
    h.add(tube([(0, 0), (0, 70)], [30, 32]), skin)
    h.add(blob([(-22, 60), (20, 56), (48, 70), (52, 120), (30, 150), (-10, 150), (-30, 120)]), skin)
    for dy in (80, 104, 126):
        h.add(tube([(20, dy), (50, dy + 4)], [26, 26]), skin)
    h.add(tube([(-24, 100), (-40, 80)], [26, 22]), skin)
    h.add(tube([(-20, 150), (-16, 190)], [60, 60], cap=False), "#5cc8ff")
    h.spot(ellipse(0, 10, 8, 6), "#ffc4a0")
    return group(h.alone(), x, y, k, rot)


def card(s):
    s.add(path(rounded_rect(4, 4, 392, 292, 30), "#eef8ff", INK, 5))


def badge(x, y, good):
    items = [path(circle(x, y, 34, 40), "#2a9d4f" if good else "#e63946", INK, 6)]
    if good:
        items.append(line([(x - 16, y + 1), (x - 4, y + 14), (x + 17, y - 12)], WHITE, 10))
    else:
        items += [line([(x - 13, y - 13), (x + 13, y + 13)], WHITE, 10),
                  line([(x + 13, y - 13), (x - 13, y + 13)], WHITE, 10)]
    return items


def hold_ring(k, steps=12):
    """A grown-up's long press filling up: a track round a dim disc, and the
    first k of `steps` parts of the ring lit, clockwise from the top."""
    s = Svg(160, 160)
    s.add(path(circle(80, 80, 74, 48), "#2d2346", opacity=0.45))
    s.add(path(circle(80, 80, 52, 48), "none", WHITE, 14, opacity=0.35))
    if k:
        s.add(line(arc(80, 80, 52, 52, 90, 90 - 360 * k / steps, 4 * k), INK, 22))
        s.add(line(arc(80, 80, 52, 52, 90, 90 - 360 * k / steps, 4 * k), "#ffd23f", 14))
    return s.text()


def hold_done():
    """The long press worked: a green disc with a white tick."""
    s = Svg(160, 160)
    s.add(group(badge(80, 80, True), s=2.1, ox=80, oy=80))
    return s.text()


def dashed_arrow(pts):
    c = geom.spline(pts, False, 10)
    return [path(c, "none", INK, 7, closed=False, dash=(16, 14)),
            path(arrow_head(c[-3], c[-1], 20), INK, INK, 4)]


def hints(drawings):
    parts = drawings[0]
    by_num = {p.num: p for p in parts}
    S = 0.28                        # the drawing on a hint card
    DX, DY = 108, 50

    def spot(num):
        x, y, w, h = by_num[num].box()
        return DX + (x + w / 2) * S, DY + (y + h / 2) * S

    def loose(num, cx, cy, k=0.34):
        """A piece drawn alone, centred on (cx, cy)."""
        p = by_num[num]
        x, y, w, h = p.box()
        return group(p.alone(), cx - (x + w / 2) * k, cy - (y + h / 2) * k, k)

    def drawing(done):
        return group(model.contour(parts, done), DX, DY, S)

    def full():
        return group(model.finished(parts), DX, DY, S)

    def marker(num, x, y, r=24):
        items = [path(circle(x, y, r, 32), MARKER_COLOURS[num - 1], INK, 4)]
        size = r * 1.25
        w = glyphs.width(str(num), size)
        items += lettering(str(num), x - w / 2, y - size / 2, size, [WHITE], 0.08, 0.16)
        return items

    def rings(x, y):
        return [path(circle(x, y, r, 32), "none", "#1d7fd6", 4, opacity=o)
                for r, o in ((22, 0.9), (34, 0.5))]

    pages = {}
    hx, hy = spot(1)

    s = Svg(400, 300); card(s)
    s.add(drawing(set()), loose(1, 64, 150, 0.3))
    s.add(*rings(64, 150), hand(70, 156, 0.55))
    pages[(1, 1)] = s

    s = Svg(400, 300); card(s)
    s.add(drawing(set()), *dashed_arrow([(50, 190), (140, 170), (hx - 30, hy + 30)]))
    s.add(loose(1, 190, 140, 0.3), hand(196, 146, 0.55))
    pages[(1, 2)] = s

    s = Svg(400, 300); card(s)
    s.add(drawing({1}), *badge(52, 60, True))
    pages[(1, 3)] = s

    mx, my = spot(3)
    s = Svg(400, 300); card(s)
    s.add(drawing(set()), *rings(mx, my), *marker(3, mx, my))
    pages[(2, 1)] = s

    s = Svg(400, 300); card(s)
    s.add(drawing(set()), *marker(3, mx, my), loose(9, mx - 6, my + 12, 0.28))
    s.add(*dashed_arrow([(mx - 30, my + 50), (130, 250), (50, 240)]), *badge(52, 60, False))
    pages[(2, 2)] = s

    s = Svg(400, 300); card(s)
    s.add(drawing({3}), *badge(52, 60, True))
    for x, y in ((mx + 40, my - 40), (mx - 40, my - 20), (mx + 30, my + 40)):
        s.add(path(star(x, y, 16, 7, 4, 0), "#ffd23f", INK, 3))
    pages[(2, 3)] = s

    s = Svg(400, 300); card(s)
    s.add(drawing({1, 2, 3, 4, 9}))
    pages[(3, 1)] = s

    lx, ly = spot(10)
    s = Svg(400, 300); card(s)
    s.add(drawing({1, 2, 3, 4, 5, 6, 7, 8, 9}), loose(10, 50, 190, 0.28))
    s.add(*dashed_arrow([(72, 150), (lx - 10, ly - 40)]), hand(56, 196, 0.55))
    pages[(3, 2)] = s

    s = Svg(400, 300); card(s)
    s.add(*confetti(400, 300, 14, 3), full())
    for x, y, r in ((70, 70, 30), (340, 60, 24), (60, 230, 20)):
        s.add(path(star(x, y, r, r * 0.45), "#ffd23f", INK, 4))
    pages[(3, 3)] = s
    return {f"ui/HINT_{p}_{k}.svg": svg.text() for (p, k), svg in pages.items()}


def title(drawings):
    w, h = 1200, 800
    s = Svg(w, h)
    s.add(path(ellipse(600, 715, 640, 80), "#9ad978"))  # a hill inside the frame: no cut edge
    s.add(group(model.finished(drawings[4]), 450, 200, 0.22))
    s.add(group(model.finished(drawings[0]), -10, 320, 0.56))
    s.add(group(model.finished(drawings[3]), 610, 300, 0.58))
    text = "Dino Puzzle"
    size = 1120 / glyphs.width(text, 1.0)
    tw = glyphs.width(text, size)
    cols = ["#e63946", "#f77f00", "#2a9d4f", "#1d7fd6", "#8e44ad", "#d6336c", "#0f8f8c", "#e85d04"]
    s.add(*lettering(text, (w - tw) / 2, 36, size, cols))
    return s.text()


def files(drawings):
    out = {f"ui/NUMERO_{k}.svg": number_marker(k) for k in range(1, 11)}
    out.update({f"ui/{name}.svg": text for name, text in icons().items()})
    out["ui/TITLE.svg"] = title(drawings)
    out["ui/BACKGROUND.svg"] = background()
    out["ui/PANEL.svg"] = panel()
    out["ui/BUTTON.svg"] = button()
    out["ui/CONGRATS.svg"] = congrats()
    out.update({f"ui/HOLD_RING_{k}.svg": hold_ring(k) for k in range(12)})
    out["ui/HOLD_DONE.svg"] = hold_done()
    out.update(hints(drawings))
    return out
