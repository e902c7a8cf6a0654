#!/usr/bin/env python3
"""Writes the browser site: our page, the game's code and asset package, PNG
icons, precompressed copies (.br, .gz) of what compresses, and a service
worker that lists every file under a version that changes with them.

The code, the assets and the start script are named by their content
(name.HASH.ext): a page only ever asks for the files of its own version, so
old and new files never mix, and those names may be cached for good.
"""
import argparse
import gzip
import hashlib
import json
import pathlib
import shutil
import subprocess

GAME_FILES = ["dino-puzzle.js", "dino-puzzle.wasm", "dino-puzzle.data", "dino-puzzle.data.js"]
# Rendered from the drawings of the page: (file, source, pixels).
ICONS = [("icon-192.png", "icon.svg", 192), ("icon-512.png", "icon.svg", 512),
         ("icon-maskable-512.png", "icon-maskable.svg", 512),
         ("apple-touch-icon.png", "icon-maskable.svg", 180)]
COMPRESSIBLE = {".html", ".js", ".wasm", ".data", ".webmanifest", ".svg", ".json"}
# Below this a compressed copy saves less than its request costs.
MIN_COMPRESS = 1024


def content_name(name, data):
    stem, dot, ext = name.partition(".")
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:12]}.{ext}"


def packed(data, kind, cache):
    """The .gz or .br form of data, made once per content (brotli's best takes a while)."""
    key = cache / (hashlib.sha256(data).hexdigest() + kind)
    if not key.exists():
        cache.mkdir(parents=True, exist_ok=True)
        if kind == ".gz":
            out = gzip.compress(data, compresslevel=9, mtime=0)
        else:
            out = subprocess.run(["brotli", "--quality=11", "--stdout", "-"], input=data,
                                 stdout=subprocess.PIPE, check=True).stdout
        tmp = key.with_suffix(".tmp")
        tmp.write_bytes(out)
        tmp.replace(key)
    return key.read_bytes()


def compress(out, cache):
    for path in sorted(out.iterdir()):
        if path.suffix not in COMPRESSIBLE or path.stat().st_size < MIN_COMPRESS:
            continue
        data = path.read_bytes()
        for kind in (".gz", ".br"):
            small = packed(data, kind, cache)
            if len(small) < 0.95 * len(data):
                path.with_name(path.name + kind).write_bytes(small)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", required=True, type=pathlib.Path)
    ap.add_argument("--bin", required=True, type=pathlib.Path)
    ap.add_argument("--out", required=True, type=pathlib.Path)
    ap.add_argument("--note", default="", help="text that makes this build a version of its own")
    ap.add_argument("--cache", type=pathlib.Path,
                    help="folder of compressed copies kept between runs (default: beside --out)")
    args = ap.parse_args()

    for tool in ("brotli", "rsvg-convert"):
        if not shutil.which(tool):
            raise SystemExit(f"make-site: {tool} is missing (tools/web-deps installs it)")
    if args.out.exists():
        shutil.rmtree(args.out)
    args.out.mkdir(parents=True)
    for name in GAME_FILES:
        if not (args.bin / name).exists():
            raise SystemExit(f"make-site: {args.bin / name} is missing")

    version = hashlib.sha256(args.note.encode())
    for src in sorted(args.page.iterdir()) + [args.bin / n for n in GAME_FILES]:
        if src.is_file():
            version.update(src.name.encode() + b"\0" + src.read_bytes())
    version = version.hexdigest()[:16]

    names = {}
    for name in GAME_FILES:
        data = (args.bin / name).read_bytes()
        names[name] = content_name(name, data)
        (args.out / names[name]).write_bytes(data)
    boot = (args.page / "boot.js").read_text()
    sizes = {"wasm": (args.bin / "dino-puzzle.wasm").stat().st_size}
    boot = boot.replace("@VERSION@", version).replace("@FILES@", json.dumps(names))
    boot = boot.replace("@SIZES@", json.dumps(sizes))
    names["boot.js"] = content_name("boot.js", boot.encode())
    (args.out / names["boot.js"]).write_text(boot)

    page = (args.page / "index.html").read_text()
    for name, named in names.items():
        page = page.replace(f'src="{name}"', f'src="{named}"')
    (args.out / "index.html").write_text(page)
    for src in sorted(args.page.iterdir()):
        if src.is_file() and src.name not in ("index.html", "boot.js", "sw.js"):
            shutil.copy2(src, args.out / src.name)
    for name, source, size in ICONS:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                        str(args.out / name), str(args.page / source)], check=True)

    files = ["./"] + sorted(p.name for p in args.out.iterdir())
    worker = (args.page / "sw.js").read_text()
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(files))
    (args.out / "sw.js").write_text(worker)
    compress(args.out, args.cache or args.out.with_name(args.out.name + "-packed"))


if __name__ == "__main__":
    main()
