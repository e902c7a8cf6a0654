#!/usr/bin/env python3
"""Writes the application icon (the long-neck dinosaur on a sky tile) as SVG.

    python3 tools/art/gen_icon.py [--out FILE] [--check]

The desktop build turns it into the 256 px PNG with rsvg-convert.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dinos  # noqa: E402
import geom  # noqa: E402
import model  # noqa: E402
from geom import ellipse, rounded_rect  # noqa: E402
from svg import INK, Svg, group, path  # noqa: E402

SIDE = 256


def icon():
    _, parts = dinos.DRAWINGS[0]()
    s = Svg(SIDE, SIDE)
    sky = s.gradient("sky", [(0, "#9fdcff"), (0.75, "#e3f6ff"), (1, "#fff6dc")])
    tile = rounded_rect(8, 8, SIDE - 16, SIDE - 16, 44)
    s.add(path(tile, sky))
    s.add(path(geom.clip_convex(ellipse(128, 240, 170, 50), tile), "#8fd16a"))
    # the drawing is 1000 x 800 units; fit it inside the tile's margins
    k = 0.23
    s.add(group(model.finished(parts), (SIDE - dinos.W * k) / 2, SIDE - 30 - dinos.H * k, k))
    s.add(path(tile, "none", INK, 8))
    return s.text()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.normpath(
        os.path.join(here, "..", "..", "packaging", "dino-puzzle.svg")))
    ap.add_argument("--check", action="store_true",
                    help="fail when the file on disk differs instead of writing it")
    args = ap.parse_args()
    text = icon()
    if text != icon():
        raise SystemExit("icon generator is not deterministic")
    old = open(args.out, encoding="utf-8").read() if os.path.exists(args.out) else None
    if args.check:
        if old != text:
            raise SystemExit(f"out of date: {args.out}")
        print("icon up to date")
    elif old != text:
        with open(args.out, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print(f"wrote {args.out}")


if __name__ == "__main__":
    main()
