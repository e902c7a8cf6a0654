#!/usr/bin/env python3
"""Writes a content server's folder of drawing packs and serves it.

    tools/content write OUTDIR            two new dinosaurs as packs, and catalogue.json
    tools/content serve OUTDIR [PORT]     serves OUTDIR on http://127.0.0.1:PORT (8765)
    tools/content serve-slow OUTDIR [PORT]  the same, packs at about 128 KB/s (to watch the bar)

Then give the game the address: tools/play --content-url http://127.0.0.1:8765
(stored as CONTENT_BASE_URL in the data folder's settings.json).
The pictures come from the art tool (tools/art/more_dinos.py); each drawing's
look-alike groups ("alike" in its layout record) come from the pieces'
pictures (tools/packs/alike.py). Deterministic.
"""
import functools
import hashlib
import http.server
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "art"))

import alike  # noqa: E402
import gen_art  # noqa: E402
import more_dinos  # noqa: E402

FIRST_INDEX = 7  # the packaged drawings are 1..6
UPDATED_AT = "2026-12-01T10:00:00.000Z"


def packs():
    """{pack id: the pack file's text}, one drawing in each."""
    out = {}
    for k, make in enumerate(more_dinos.DRAWINGS):
        index = FIRST_INDEX + k
        name, parts = make()
        files, record = gen_art.drawing_files(index, name, parts)
        pictures = {}
        for rel, text in files.items():
            gen_art.check_svg(rel, text)
            pictures[os.path.splitext(os.path.basename(rel))[0]] = text
        # The pieces a child cannot tell apart, found from their pictures.
        record["alike"] = alike.groups([pictures[f"DESENHO_{index}_{n:02d}"]
                                        for n in range(1, 11)])
        pack = {"index": index, "layout": {"drawings": [record]}, "pictures": pictures}
        out[name] = (index, json.dumps(pack, sort_keys=True) + "\n")
    return out


def write(outdir):
    catalogue = {"packs": []}
    os.makedirs(os.path.join(outdir, "packs"), exist_ok=True)
    for pack_id, (index, text) in sorted(packs().items(), key=lambda p: p[1][0]):
        data = text.encode("utf-8")
        with open(os.path.join(outdir, "packs", pack_id + ".json"), "wb") as f:
            f.write(data)
        catalogue["packs"].append({"id": pack_id, "index": index, "updated_at": UPDATED_AT,
                                   "size": len(data), "md5": hashlib.md5(data).hexdigest()})
    with open(os.path.join(outdir, "catalogue.json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump(catalogue, f, indent=1)
        f.write("\n")
    print(f"content: {len(catalogue['packs'])} packs in {outdir}")


class SlowHandler(http.server.SimpleHTTPRequestHandler):
    """Sends packs in small pieces with pauses, as a slow connection would."""

    def copyfile(self, source, outputfile):
        if "/packs/" not in self.path:
            return super().copyfile(source, outputfile)
        while True:
            chunk = source.read(4096)
            if not chunk:
                break
            outputfile.write(chunk)
            outputfile.flush()
            time.sleep(0.03)


def serve(outdir, port, slow=False):
    base = SlowHandler if slow else http.server.SimpleHTTPRequestHandler
    handler = functools.partial(base, directory=outdir)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"content: serving {outdir} on http://127.0.0.1:{port}")
        server.serve_forever()


def main(argv):
    if len(argv) < 2 or argv[0] not in ("write", "serve", "serve-slow") or len(argv) > 3:
        sys.exit(__doc__)
    if argv[0] == "write":
        write(argv[1])
    else:
        serve(argv[1], int(argv[2]) if len(argv) > 2 else 8765, argv[0] == "serve-slow")


if __name__ == "__main__":
    main(sys.argv[1:])
