#!/usr/bin/env python3
"""Generates the game's pictures as SVG text: the dinosaur drawings cut into
pieces, their outlines, thumbnails and layout, and the interface pictures.

    python3 tools/art/gen_art.py [--out ASSETS_DIR] [--check]

Deterministic: the same run always writes the same bytes. --check writes
nothing and fails when a committed file differs from what would be written.
"""
import argparse
import json
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dinos  # noqa: E402
import model  # noqa: E402
import ui  # noqa: E402
import extras  # noqa: E402
import grownups  # noqa: E402
from svg import Svg, group  # noqa: E402

ALLOWED = {"svg", "defs", "g", "path", "linearGradient", "stop"}
MIN_PIECE_SIDE = 0.2 * dinos.H * 0.9  # "about a fifth of the drawing's height"
GLOW = 24  # how far a marked place's glow reaches beyond the piece's box

# Pieces a child cannot tell apart at a glance (same shape, mirrored, or only a
# shade apart): each group's pieces fit each other's places.
ALIKE = {
    1: [[4, 6], [9, 10]],
    2: [[3, 5], [7, 8, 9, 10]],
    3: [[2, 3], [4, 5], [7, 8, 9, 10]],
    4: [[9, 10]],
    5: [[5, 6, 7, 8], [9, 10]],
    6: [[4, 5], [9, 10]],
}


def drawing_files(index, name, parts):
    """The files of one drawing and its layout record."""
    files = {}
    by_num = sorted(parts, key=lambda p: p.num)
    if [p.num for p in by_num] != list(range(1, 11)):
        raise SystemExit(f"drawing {index} ({name}): pieces must be numbered 1..10, got "
                         f"{[p.num for p in by_num]}")
    pieces = []
    for p in by_num:
        x, y, w, h = p.box()
        if max(w, h) < MIN_PIECE_SIDE:
            raise SystemExit(f"drawing {index} piece {p.num} ({p.name}) is too small: {w:.0f}x{h:.0f}")
        if x < 0 or y < 0 or x + w > dinos.W or y + h > dinos.H:
            raise SystemExit(f"drawing {index} piece {p.num} ({p.name}) leaves the canvas: "
                             f"{x:.0f},{y:.0f} {w:.0f}x{h:.0f}")
        # whole units so the sprite's pixel size and its box agree
        x0, y0 = int(x), int(y)
        w, h = int(x + w + 0.999) - x0, int(y + h + 0.999) - y0
        svg = Svg(w, h)
        svg.add(group(p.alone(), -x0, -y0))
        sprite = f"DESENHO_{index}_{p.num:02d}"
        files[f"drawings/{sprite}.svg"] = svg.text()
        glow = Svg(w + 2 * GLOW, h + 2 * GLOW)
        glow.add(group(p.glow(GLOW), GLOW - x0, GLOW - y0))
        files[f"drawings/GLOW_{index}_{p.num:02d}.svg"] = glow.text()
        pieces.append({"number": p.num, "name": p.name, "sprite": sprite,
                       "glow": f"GLOW_{index}_{p.num:02d}",
                       "x": x0, "y": dinos.H - (y0 + h), "width": w, "height": h,
                       "layer": parts.index(p)})

    outline = Svg(dinos.W, dinos.H)
    outline.add(*model.contour(parts))
    files[f"drawings/CONTORNO_{index}.svg"] = outline.text()

    files[f"drawings/THUMB_{index}.svg"] = ui.thumbnail(parts, index)
    alike = ALIKE.get(index, [])
    if any(n not in range(1, 11) for g in alike for n in g):
        raise SystemExit(f"drawing {index}: look-alike groups name pieces outside 1..10")
    record = {"index": index, "name": name, "width": dinos.W, "height": dinos.H,
              "outline": f"CONTORNO_{index}", "thumbnail": f"THUMB_{index}",
              "glowMargin": GLOW, "alike": alike, "pieces": pieces}
    return files, record


def all_files():
    files = {}
    records = []
    drawings = []
    for i, make in enumerate(dinos.DRAWINGS, start=1):
        name, parts = make()
        drawings.append(parts)
        f, rec = drawing_files(i, name, parts)
        files.update(f)
        records.append(rec)
    layout = {"units": "drawing units; boxes have their origin at the lower-left, y up",
              "drawings": records}
    files["drawings/layout.json"] = json.dumps(layout, indent=2) + "\n"
    files.update(ui.files(drawings))
    files.update(extras.files())
    files.update(grownups.files(drawings))
    return files


def check_svg(rel, text):
    try:
        root = ET.fromstring(text.encode("utf-8"))
    except ET.ParseError as e:
        raise SystemExit(f"{rel}: not well-formed XML: {e}")
    for el in root.iter():
        tag = el.tag.split("}")[-1]
        if tag not in ALLOWED:
            raise SystemExit(f"{rel}: element <{tag}> is not allowed")
    for key in ("width", "height"):
        if float(root.get(key, "0")) <= 0:
            raise SystemExit(f"{rel}: needs a positive {key}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    ap.add_argument("--check", action="store_true",
                    help="compare with the files on disk instead of writing")
    args = ap.parse_args()

    files = all_files()
    again = all_files()
    if files != again:
        raise SystemExit("generator is not deterministic")
    for rel, text in files.items():
        if rel.endswith(".svg"):
            check_svg(rel, text)
        else:
            json.loads(text)

    stale = []
    for rel, text in sorted(files.items()):
        dest = os.path.join(args.out, rel)
        old = None
        if os.path.exists(dest):
            with open(dest, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        stale.append(rel)
        if not args.check:
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            with open(dest, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    total = sum(len(t) for t in files.values())
    if args.check:
        if stale:
            raise SystemExit("out of date: " + ", ".join(stale))
        print(f"{len(files)} files up to date")
    else:
        print(f"{len(files)} files, {len(stale)} written, {total // 1024} KiB in all")


if __name__ == "__main__":
    main()
