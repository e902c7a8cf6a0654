"""Pictures of the levels and the grown-ups' corner: the same dinosaur little,
middle-sized and big (a child picks a size without reading), and a padlock that
leads to the grown-ups' corner (the ring that fills round it while it is held
is the hold ring of ui.py)."""
import model
from geom import circle, rounded_rect
from svg import INK, Svg, group, line, path

LEVEL_SCALES = {"LITTLE": 0.09, "MIDDLE": 0.14, "BIG": 0.2}
LEVEL_COLOURS = {"LITTLE": "#d9f7c8", "MIDDLE": "#fff1c2", "BIG": "#ffd9d2"}


def level_picture(kind, parts):
    """One dinosaur on a card, standing on the ground; only its size differs."""
    w, h = 240, 200
    s = Svg(w, h)
    frame = rounded_rect(6, 6, w - 12, h - 12, 30)
    s.add(path(frame, LEVEL_COLOURS[kind], INK, 6))
    ground = h - 34
    s.add(line([(24, ground), (w - 24, ground)], "#7cc46a", 10))
    k = LEVEL_SCALES[kind]
    s.add(group(model.finished(parts), w / 2 - 500 * k, ground - 800 * k + 6, k))
    return s.text()


def level_selected():
    """The frame round the chosen level's picture."""
    w, h = 260, 220
    s = Svg(w, h)
    s.add(path(rounded_rect(8, 8, w - 16, h - 16, 36), "none", INK, 22))
    s.add(path(rounded_rect(8, 8, w - 16, h - 16, 36), "none", "#ffd23f", 12))
    return s.text()


def padlock():
    s = Svg(128, 128)
    shackle = [(40, 62), (40, 42), (46, 28), (64, 20), (82, 28), (88, 42), (88, 62)]
    s.add(line(shackle, INK, 22), line(shackle, "#c9ced6", 10))
    body = rounded_rect(26, 58, 76, 56, 12)
    s.add(path(body, "#ffd23f", INK, 7))
    s.add(path(circle(64, 82, 8, 16), INK), line([(64, 84), (64, 100)], INK, 8))
    return s.text()


def files(drawings):
    out = {f"ui/LEVEL_{kind}.svg": level_picture(kind, drawings[0]) for kind in LEVEL_SCALES}
    out["ui/LEVEL_SELECTED.svg"] = level_selected()
    out["ui/ICON_GROWNUPS.svg"] = padlock()
    return out
