"""Pictures of the progress stars and the "more dinosaurs" card: what the
child sees without reading (a star per finished drawing; a cloud that brings
new dinosaurs, fills while they come, shows a red cross when it cannot, a
tick when nothing is new and an arrow when new ones wait)."""
import ui
from geom import circle, rounded_rect, star
from svg import INK, Svg, group, line, path

GREEN, RED, BLUE = "#2a9d4f", "#e63946", "#1d7fd6"


def star_sticker():
    s = Svg(160, 160)
    s.add(path(star(80, 84, 76, 38, 5), INK, INK, 14))
    s.add(path(star(80, 84, 70, 35, 5), "#ffd23f"))
    s.add(path(star(80, 84, 50, 25, 5), "#ffe680"))
    return s.text()


def cloud_items(cx, cy, k):
    rim = ui.cloud(cx, cy, k * 1.08, INK)
    return rim + ui.cloud(cx, cy, k)


def more_card(mark):
    """The card: a dashed frame, a cloud and a sign for the card's state."""
    s = Svg(400, 320)
    s.add(path(rounded_rect(6, 6, 388, 308, 36), "#eef8ff", INK, 6, dash=(22, 14)))
    s.add(*cloud_items(200, 130, 1.9))
    if mark == "more":
        s.add(line([(200, 180), (200, 290)], INK, 34), line([(145, 235), (255, 235)], INK, 34))
        s.add(line([(200, 180), (200, 290)], GREEN, 20), line([(145, 235), (255, 235)], GREEN, 20))
    elif mark == "fault":
        for a, b in (((150, 185), (250, 285)), ((250, 185), (150, 285))):
            s.add(line([a, b], INK, 34), line([a, b], RED, 20))
    elif mark == "done":
        pts = [(140, 235), (185, 280), (265, 190)]
        s.add(line(pts, INK, 34), line(pts, GREEN, 20))
    elif mark == "new":
        # New ones wait on the server: an arrow down out of the cloud.
        for pts in ([(200, 180), (200, 286)], [(152, 242), (200, 290), (248, 242)]):
            s.add(line(pts, INK, 34))
        for pts in ([(200, 180), (200, 286)], [(152, 242), (200, 290), (248, 242)]):
            s.add(line(pts, GREEN, 20))
    elif mark == "wait":
        for k, x in enumerate((140, 200, 260)):
            s.add(path(circle(x, 240, 22, 24), BLUE if k == 1 else "#8ec9ff", INK, 6))
    return s.text()


def files():
    out = {"ui/STAR.svg": star_sticker()}
    for mark in ("more", "wait", "fault", "done", "new"):
        out[f"ui/MORE_{mark.upper()}.svg"] = more_card(mark)
    return out
