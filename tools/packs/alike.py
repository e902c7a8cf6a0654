"""Finds the pieces of a drawing a child cannot tell apart, from the pieces'
pictures: each picture's silhouette (its filled shapes) is rasterised at its
natural size, and two pieces look alike when their silhouettes, centred on
each other and mirrored if that fits better, cover each other almost wholly
(a slight bend or a shade of colour does not count; another size does).

    python3 tools/packs/alike.py PICTURE.svg ...   prints the groups (1-based)

Python 3 standard library only. The pictures are the SVG the art tool writes:
paths of M/L/l/z steps in groups that translate.
"""
import re
import sys
import xml.etree.ElementTree as ET

CELL = 5.0          # picture units per raster cell
TOLERANCE = 2       # cells a shape may be off and still count as covered
SHIFT = 2           # cells the centring may be off each way
THRESHOLD = 0.97    # the share of each silhouette the other must cover

_NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
_STEP = re.compile(r"([MmLlHhVvZz])([^MmLlHhVvZzCcSsQqTtAa]*)")


def polygons(svg_text):
    """The filled, opaque shapes of a picture as point lists, in its units."""
    root = ET.fromstring(svg_text.encode("utf-8"))
    out = []

    def walk(el, dx, dy):
        m = re.match(r"\s*translate\(([^)]*)\)", el.get("transform", ""))
        if m:
            v = [float(x) for x in _NUMBER.findall(m.group(1))]
            dx, dy = dx + v[0], dy + (v[1] if len(v) > 1 else 0.0)
        elif el.get("transform"):
            raise ValueError(f"transform {el.get('transform')!r} is not a translation")
        if (el.tag.split("}")[-1] == "path" and el.get("fill", "black") != "none"
                and float(el.get("opacity", "1")) >= 0.99):
            out.extend(_path_polygons(el.get("d", ""), dx, dy))
        for child in el:
            walk(child, dx, dy)

    walk(root, 0.0, 0.0)
    return out


def _path_polygons(data, dx, dy):
    if re.search(r"[CcSsQqTtAa]", data):
        raise ValueError("curved path steps are not read")
    polys, pts = [], []
    x = y = 0.0
    for cmd, args in _STEP.findall(data):
        v = [float(a) for a in _NUMBER.findall(args)]
        if cmd in "Zz":
            if pts:
                polys.append(pts)
                x, y = pts[0][0] - dx, pts[0][1] - dy
            pts = []
            continue
        if cmd in "Hh":
            steps = [(a, 0.0 if cmd == "h" else y) for a in v]
        elif cmd in "Vv":
            steps = [(0.0 if cmd == "v" else x, a) for a in v]
        else:
            steps = list(zip(v[0::2], v[1::2]))
        for k, (a, b) in enumerate(steps):
            if cmd in "Mm" and k == 0 and pts:
                polys.append(pts)
                pts = []
            relative = cmd.islower()
            x, y = (x + a, y + b) if relative else (a, b)
            pts.append((x + dx, y + dy))
    if pts:
        polys.append(pts)
    return [p for p in polys if len(p) >= 3]


def silhouette(polys):
    """The shapes' union as rows of bits (non-zero winding), centred: a dict
    row -> int whose bit (col + offset) is set for a covered cell."""
    if not polys:
        return {}, 0
    ys = [y for p in polys for _, y in p]
    xs = [x for p in polys for x, _ in p]
    x0, y0 = min(xs), min(ys)
    rows = {}
    for j in range(int((max(ys) - y0) // CELL) + 1):
        yc = y0 + (j + 0.5) * CELL
        crossings = []
        for poly in polys:
            for (ax, ay), (bx, by) in zip(poly, poly[1:] + poly[:1]):
                if (ay <= yc < by) or (by <= yc < ay):
                    crossings.append((ax + (yc - ay) * (bx - ax) / (by - ay), 1 if by > ay else -1))
        crossings.sort()
        bits, winding = 0, 0
        for (xa, w), (xb, _) in zip(crossings, crossings[1:]):
            winding += w
            if winding:
                first = int((xa - x0) / CELL + 0.5)
                last = int((xb - x0) / CELL - 0.5)
                if last >= first:
                    bits |= ((1 << (last - first + 1)) - 1) << first
        if bits:
            rows[j] = bits
    # Centred on its centre of area, in whole cells.
    area = sum(r.bit_count() for r in rows.values())
    cy = sum(j * r.bit_count() for j, r in rows.items()) / area
    cx = sum(i for r in rows.values() for i in range(r.bit_length()) if r >> i & 1) / area
    return {j - round(cy): r for j, r in rows.items()}, round(cx)


def _mirrored(rows, cx):
    width = max(r.bit_length() for r in rows.values())
    out = {}
    for j, r in rows.items():
        out[j] = int(format(r, f"0{width}b")[::-1], 2)
    return out, width - 1 - cx


def _shifted(rows, cx, sx, sy, origin):
    # Every silhouette on one column origin, so rows compare bit for bit.
    move = origin - cx + sx
    return {j + sy: (r << move if move >= 0 else r >> -move) for j, r in rows.items()}


def _grown(rows, r):
    out = {}
    for j, bits in rows.items():
        for dy in range(-r, r + 1):
            reach = int((r * r - dy * dy) ** 0.5)
            spread = 0
            for dx in range(-reach, reach + 1):
                spread |= bits << dx if dx >= 0 else bits >> -dx
            out[j + dy] = out.get(j + dy, 0) | spread
    return out


def _covered(a, b_grown):
    return sum((r & b_grown.get(j, 0)).bit_count() for j, r in a.items())


def _area(rows):
    return sum(r.bit_count() for r in rows.values())


def likeness(a, b):
    """How wholly two silhouettes (from silhouette()) cover each other, 0..1."""
    (ra, ca), (rb, cb) = a, b
    if not ra or not rb:
        return 0.0
    origin = 64 + max(ca, cb, 0)
    pa = _shifted(ra, ca, 0, 0, origin)
    pa_grown = _grown(pa, TOLERANCE)
    best = 0.0
    for rows, cx in ((rb, cb), _mirrored(rb, cb)):
        for sx in range(-SHIFT, SHIFT + 1):
            for sy in range(-SHIFT, SHIFT + 1):
                pb = _shifted(rows, cx, sx, sy, origin)
                share = min(_covered(pa, _grown(pb, TOLERANCE)) / _area(pa),
                            _covered(pb, pa_grown) / _area(pb))
                best = max(best, share)
    return best


def groups(pictures):
    """Look-alike groups of piece numbers (1-based, each group sorted, two or
    more pieces) from the pieces' pictures, in piece order."""
    shapes = [silhouette(polygons(text)) for text in pictures]
    parent = list(range(len(shapes)))

    def root(k):
        while parent[k] != k:
            parent[k] = parent[parent[k]]
            k = parent[k]
        return k

    for i in range(len(shapes)):
        for k in range(i + 1, len(shapes)):
            if root(i) != root(k) and likeness(shapes[i], shapes[k]) >= THRESHOLD:
                parent[root(k)] = root(i)
    found = {}
    for k in range(len(shapes)):
        found.setdefault(root(k), []).append(k + 1)
    return sorted(g for g in found.values() if len(g) > 1)


def main(argv):
    if not argv:
        sys.exit(__doc__)
    texts = []
    for name in argv:
        with open(name, encoding="utf-8") as f:
            texts.append(f.read())
    print(groups(texts))


if __name__ == "__main__":
    main(sys.argv[1:])
