#!/usr/bin/env python3
"""Writes the browser site: our page, the game's code and asset package, and a
service worker that lists every file under a version that changes with them."""
import argparse
import hashlib
import json
import pathlib
import shutil

GAME_FILES = ["dino-puzzle.js", "dino-puzzle.wasm", "dino-puzzle.data", "dino-puzzle.data.js"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", required=True, type=pathlib.Path)
    ap.add_argument("--bin", required=True, type=pathlib.Path)
    ap.add_argument("--out", required=True, type=pathlib.Path)
    args = ap.parse_args()

    if args.out.exists():
        shutil.rmtree(args.out)
    args.out.mkdir(parents=True)
    sources = [p for p in sorted(args.page.iterdir()) if p.is_file() and p.name != "sw.js"]
    sources += [args.bin / name for name in GAME_FILES]
    digest = hashlib.sha256()
    for src in sources:
        if not src.exists():
            raise SystemExit(f"make-site: {src} is missing")
        shutil.copy2(src, args.out / src.name)
        digest.update(src.name.encode() + b"\0" + src.read_bytes())
    files = ["./"] + [src.name for src in sources]
    worker = (args.page / "sw.js").read_text()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    (args.out / "sw.js").write_text(worker)


if __name__ == "__main__":
    main()
