"""Small 2D geometry for the art generator: shapes are lists of (x, y) points
in SVG coordinates (y down). Everything is plain floats so the output is the
same on every run."""
import math


def lerp(a, b, t):
    return a + (b - a) * t


def ellipse(cx, cy, rx, ry, rot=0.0, n=72):
    """A closed ellipse, rotated by rot degrees (clockwise on screen)."""
    r = math.radians(rot)
    cr, sr = math.cos(r), math.sin(r)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return pts


def circle(cx, cy, r, n=48):
    return ellipse(cx, cy, r, r, 0.0, n)


def arc(cx, cy, rx, ry, a0, a1, n=24):
    """Points on an elliptic arc; angles in degrees, 90 = up on screen."""
    pts = []
    for i in range(n + 1):
        a = math.radians(lerp(a0, a1, i / n))
        pts.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
    return pts


def _cr(p0, p1, p2, p3, t):
    t2, t3 = t * t, t * t * t
    return tuple(0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t
                        + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                        + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in (0, 1))


def spline(points, closed=False, per=10):
    """Catmull-Rom curve through the points."""
    n = len(points)
    out = []
    segs = n if closed else n - 1
    for i in range(segs):
        if closed:
            p0, p1, p2, p3 = (points[(i - 1) % n], points[i], points[(i + 1) % n],
                              points[(i + 2) % n])
        else:
            p0 = points[max(i - 1, 0)]
            p1, p2 = points[i], points[i + 1]
            p3 = points[min(i + 2, n - 1)]
        for k in range(per):
            out.append(_cr(p0, p1, p2, p3, k / per))
    if not closed:
        out.append(points[-1])
    return out


def blob(points, per=10):
    """A smooth closed shape through the points."""
    return spline(points, True, per)


def tube(spine, widths, per=10, cap=True):
    """A limb, neck or tail: a band of varying width around a smooth spine,
    with round ends."""
    c = spline(spine, False, per)
    n = len(c)
    ws = []
    for i in range(n):
        seg = min(i // per, len(spine) - 2)
        t = (i - seg * per) / per
        ws.append(lerp(widths[seg], widths[seg + 1], t) if i < n - 1 else widths[-1])
    left, right = [], []
    for i in range(n):
        a = c[max(i - 1, 0)]
        b = c[min(i + 1, n - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln, dx / ln
        h = ws[i] / 2
        left.append((c[i][0] + nx * h, c[i][1] + ny * h))
        right.append((c[i][0] - nx * h, c[i][1] - ny * h))
    pts = list(left)
    if cap:
        pts += _cap(c[-1], c[-2], ws[-1] / 2)
    pts += list(reversed(right))
    if cap:
        pts += _cap(c[0], c[1], ws[0] / 2)
    return pts


def _cap(end, prev, r, n=10):
    dx, dy = end[0] - prev[0], end[1] - prev[1]
    base = math.atan2(dy, dx)
    # from the left side (base + 90 deg) round the end to the right side
    return [(end[0] + r * math.cos(base + math.pi / 2 - math.pi * i / n),
             end[1] + r * math.sin(base + math.pi / 2 - math.pi * i / n)) for i in range(1, n)]


def rounded_rect(x, y, w, h, r, n=8):
    pts = []
    for (cx, cy, a0) in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0),
                         (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for i in range(n + 1):
            a = math.radians(a0 + 90 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r_out, r_in, points=5, rot=-90.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def transform(pts, dx=0.0, dy=0.0, s=1.0, rot=0.0, ox=0.0, oy=0.0):
    """Scale and rotate about (ox, oy), then move by (dx, dy)."""
    r = math.radians(rot)
    cr, sr = math.cos(r), math.sin(r)
    out = []
    for x, y in pts:
        x, y = (x - ox) * s, (y - oy) * s
        out.append((ox + x * cr - y * sr + dx, oy + x * sr + y * cr + dy))
    return out


def mirror_x(pts, axis):
    return [(2 * axis - x, y) for x, y in reversed(pts)]


# --- half-plane clipping: how a drawing is cut into pieces -----------------

def halfplane(p1, p2, keep):
    """The side of the line p1-p2 that holds the point `keep`."""
    a, b = p2[1] - p1[1], p1[0] - p2[0]
    c = -(a * p1[0] + b * p1[1])
    if a * keep[0] + b * keep[1] + c < 0:
        a, b, c = -a, -b, -c
    return (a, b, c)


def _side(hp, p):
    return hp[0] * p[0] + hp[1] * p[1] + hp[2]


def _cross(hp, p, q):
    sp, sq = _side(hp, p), _side(hp, q)
    t = sp / (sp - sq)
    return (lerp(p[0], q[0], t), lerp(p[1], q[1], t))


def clip_poly(pts, hp):
    out = []
    n = len(pts)
    for i in range(n):
        p, q = pts[i], pts[(i + 1) % n]
        ip, iq = _side(hp, p) >= 0, _side(hp, q) >= 0
        if ip:
            out.append(p)
        if ip != iq:
            out.append(_cross(hp, p, q))
    return out if len(out) >= 3 else []


def clip_line(pts, hp):
    """An open polyline cut to the kept side: a list of polylines."""
    runs, cur = [], []
    for i, p in enumerate(pts):
        inside = _side(hp, p) >= 0
        if i > 0:
            q = pts[i - 1]
            if inside != (_side(hp, q) >= 0):
                x = _cross(hp, q, p)
                cur.append(x)
                if not inside:
                    runs.append(cur)
                    cur = []
        if inside:
            cur.append(p)
    if len(cur) >= 2:
        runs.append(cur)
    return [r for r in runs if len(r) >= 2]


def clip_convex(pts, convex):
    """Clip a polygon to a convex polygon (e.g. a belly patch to its body)."""
    cx = sum(p[0] for p in convex) / len(convex)
    cy = sum(p[1] for p in convex) / len(convex)
    n = len(convex)
    for i in range(n):
        if not pts:
            break
        pts = clip_poly(pts, halfplane(convex[i], convex[(i + 1) % n], (cx, cy)))
    return pts


def bbox(point_lists):
    xs = [p[0] for pts in point_lists for p in pts]
    ys = [p[1] for pts in point_lists for p in pts]
    return min(xs), min(ys), max(xs), max(ys)
