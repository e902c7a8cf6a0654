"""A drawing is a list of parts in back-to-front order; each part is one
puzzle piece: body shapes (which get the outline) and details on top (eyes,
smiles, spots). Cutting a part with half-planes keeps what lies on one side,
details included, so one big body can become several pieces."""
import geom
from svg import INK, path, line, lighter

OUTLINE = 8.0       # outline width outside a standalone piece
SEAM = 2.5          # thin line between pieces of the finished drawing
PAD = OUTLINE + 4   # room around a piece's shapes for its outline


class Part:
    def __init__(self, num=0, name=""):
        self.num, self.name = num, name
        self.body = []     # (points, fill)
        self.details = []  # ("poly", points, fill, stroke, width) or ("line", points, stroke, width)

    def add(self, pts, fill):
        self.body.append((pts, fill))
        return self

    def spot(self, pts, fill, stroke=None, width=0.0):
        self.details.append(("poly", pts, fill, stroke, width))
        return self

    def stroke(self, pts, stroke=INK, width=6.0):
        self.details.append(("line", pts, stroke, width))
        return self

    def eye(self, cx, cy, r, look=(0.25, 0.1)):
        """A big friendly eye: white, dark pupil looking a little forward, shine."""
        self.spot(geom.ellipse(cx, cy, r, r * 1.1), "#ffffff", INK, 4)
        px, py = cx + look[0] * r, cy + look[1] * r
        self.spot(geom.ellipse(px, py, r * 0.58, r * 0.66), INK)
        self.spot(geom.circle(px + r * 0.2, py - r * 0.28, r * 0.22, 16), "#ffffff")
        return self

    def smile(self, pts, width=6.0):
        return self.stroke(geom.spline(pts, False, 8), INK, width)

    def cheek(self, cx, cy, r):
        return self.spot(geom.ellipse(cx, cy, r, r * 0.75), "#ff9fb2")

    def cut(self, num, name, *halfplanes):
        """The piece of this part that lies inside all the half-planes."""
        p = Part(num, name)
        for pts, fill in self.body:
            for hp in halfplanes:
                pts = geom.clip_poly(pts, hp)
            if pts:
                p.body.append((pts, fill))
        for det in self.details:
            if det[0] == "poly":
                pts = det[1]
                for hp in halfplanes:
                    pts = geom.clip_poly(pts, hp)
                if pts:
                    p.details.append(("poly", pts) + det[2:])
            else:
                runs = [det[1]]
                for hp in halfplanes:
                    runs = [r for run in runs for r in geom.clip_line(run, hp)]
                p.details.extend(("line", r) + det[2:] for r in runs)
        return p

    def box(self):
        """The piece's box in SVG units (x, y, w, h), room for the outline included."""
        x0, y0, x1, y1 = geom.bbox([pts for pts, _ in self.body])
        return (x0 - PAD, y0 - PAD, x1 - x0 + 2 * PAD, y1 - y0 + 2 * PAD)

    # --- rendering ---------------------------------------------------------

    def outline_items(self, width, colour=INK, dash=None):
        if dash:
            return [path(pts, "none", colour, 2 * width, dash=dash) for pts, _ in self.body]
        return [path(pts, colour, colour, 2 * width) for pts, _ in self.body]

    def fill_items(self, tint=None):
        return [path(pts, lighter(fill, tint) if tint else fill) for pts, fill in self.body]

    def detail_items(self):
        out = []
        for det in self.details:
            if det[0] == "poly":
                _, pts, fill, stroke, width = det
                out.append(path(pts, fill, stroke, width))
            else:
                _, pts, stroke, width = det
                out.append(line(pts, stroke, width))
        return out

    def glow(self, margin):
        """The piece's silhouette in white with a soft rim `margin` wide
        beyond its outline: tinted and faded by the game, it marks the place.
        The game draws the glows of drawings made from pictures with the
        same rings (game/game/PicturePack.cpp): change both together."""
        rings = [(OUTLINE + margin, 0.18), (OUTLINE + margin * 0.6, 0.3),
                 (OUTLINE + margin * 0.25, 0.5)]
        items = [path(pts, "#ffffff", "#ffffff", 2 * w, opacity=o)
                 for w, o in rings for pts, _ in self.body]
        return items + [path(pts, "#ffffff", "#ffffff", 2 * OUTLINE) for pts, _ in self.body]

    def alone(self):
        """The piece as a sticker: dark rounded outline, colours, details."""
        return self.outline_items(OUTLINE) + self.fill_items() + self.detail_items()


def finished(parts):
    """The whole drawing: one outline round the silhouette, thin seams
    between pieces."""
    items = []
    for p in parts:
        items += p.outline_items(OUTLINE)
    for p in parts:
        items += p.outline_items(SEAM) + p.fill_items() + p.detail_items()
    return items


def contour(parts, upto=None):
    """Where the pieces go: pale tinted places with dashed borders under a
    solid silhouette line. With `upto`, pieces with a number in it are drawn
    finished instead (used by the instruction hints)."""
    items = []
    for p in parts:
        items += p.outline_items(OUTLINE - 2, "#6b6394")
    for p in parts:
        if upto and p.num in upto:
            items += p.outline_items(SEAM) + p.fill_items() + p.detail_items()
        else:
            items += p.outline_items(4, "#5b5384", dash=(16, 12)) + p.fill_items(0.62)
    return items
