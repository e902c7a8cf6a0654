#!/usr/bin/env python3
"""Writes a content server's folder of signed drawing packs and serves it.

    tools/content key [KEYFILE]           makes the publisher's key pair unless KEYFILE
                                          exists; prints the public key
    tools/content write OUTDIR [KEYFILE]  two new dinosaurs as packs, catalogue.json and
                                          its signature, signed with KEYFILE's key
    tools/content serve OUTDIR [PORT]     serves OUTDIR on http://127.0.0.1:PORT (8765)
    tools/content serve-slow OUTDIR [PORT]  the same, packs at about 128 KB/s (to watch the bar)

KEYFILE (default ~/.config/dino-puzzle/publisher.key) holds the secret key:
the base64 of its 32-byte Ed25519 seed, written with mode 0600. Keep it out of
any repository. write also leaves the public key in OUTDIR/publisher.pub.
Then give the game the address and, unless the packs are signed with the key
the game carries, the key: tools/play --content-url http://127.0.0.1:8765
--content-key "$(cat OUTDIR/publisher.pub)" (stored as CONTENT_BASE_URL and
CONTENT_PUBLIC_KEY in the data folder's settings.json).
Each pack's entry in catalogue.json carries its size, its SHA-256 and the
base64 Ed25519 signature of its exact bytes; catalogue.json.sig holds the
base64 signature of catalogue.json's exact bytes.
The pictures come from the art tool (tools/art/more_dinos.py); each drawing's
look-alike groups ("alike" in its layout record) come from the pieces'
pictures (tools/packs/alike.py). Deterministic.
"""
import base64
import ctypes
import ctypes.util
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
DEFAULT_KEY = os.path.join(os.path.expanduser("~"), ".config", "dino-puzzle", "publisher.key")


def sodium():
    """libsodium itself (Debian's libsodium23, beside the game's libsodium-dev)."""
    name = ctypes.util.find_library("sodium") or "libsodium.so.23"
    lib = ctypes.CDLL(name)
    if lib.sodium_init() < 0:
        sys.exit("content: libsodium did not start")
    return lib


class Publisher:
    """An Ed25519 key pair from a 32-byte seed; signs bytes as base64."""

    def __init__(self, seed):
        self.lib = sodium()
        self.pk = ctypes.create_string_buffer(32)
        self.sk = ctypes.create_string_buffer(64)
        if self.lib.crypto_sign_seed_keypair(self.pk, self.sk, seed) != 0:
            sys.exit("content: no key pair from the seed")

    def public_key(self):
        return base64.b64encode(self.pk.raw).decode("ascii")

    def sign(self, data):
        sig = ctypes.create_string_buffer(64)
        if self.lib.crypto_sign_detached(sig, None, data, ctypes.c_ulonglong(len(data)),
                                         self.sk) != 0:
            sys.exit("content: signing failed")
        return base64.b64encode(sig.raw).decode("ascii")


def load_key(path):
    """The publisher of KEYFILE, made first (mode 0600) when it is not there."""
    if not os.path.exists(path):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        seed = os.urandom(32)
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
        with os.fdopen(fd, "w") as f:
            f.write(base64.b64encode(seed).decode("ascii") + "\n")
        print(f"content: new key pair, secret key in {path}", file=sys.stderr)
    with open(path, encoding="ascii") as f:
        seed = base64.b64decode(f.read().strip(), validate=True)
    if len(seed) != 32:
        sys.exit(f"content: {path} is not a key file (base64 of 32 bytes)")
    return Publisher(seed)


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


def write(outdir, keyfile):
    publisher = load_key(keyfile)
    catalogue = {"packs": []}
    os.makedirs(os.path.join(outdir, "packs"), exist_ok=True)
    for pack_id, (index, text) in sorted(packs().items(), key=lambda p: p[1][0]):
        data = text.encode("utf-8")
        with open(os.path.join(outdir, "packs", pack_id + ".json"), "wb") as f:
            f.write(data)
        catalogue["packs"].append({"id": pack_id, "index": index, "updated_at": UPDATED_AT,
                                   "size": len(data),
                                   "sha256": hashlib.sha256(data).hexdigest(),
                                   "signature": publisher.sign(data)})
    text = (json.dumps(catalogue, indent=1) + "\n").encode("utf-8")
    with open(os.path.join(outdir, "catalogue.json"), "wb") as f:
        f.write(text)
    with open(os.path.join(outdir, "catalogue.json.sig"), "w", encoding="ascii") as f:
        f.write(publisher.sign(text) + "\n")
    with open(os.path.join(outdir, "publisher.pub"), "w", encoding="ascii") as f:
        f.write(publisher.public_key() + "\n")
    print(f"content: {len(catalogue['packs'])} signed packs in {outdir}")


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
    if argv[:1] == ["key"] and len(argv) <= 2:
        print(load_key(argv[1] if len(argv) > 1 else DEFAULT_KEY).public_key())
        return
    if len(argv) < 2 or argv[0] not in ("write", "serve", "serve-slow") or len(argv) > 3:
        sys.exit(__doc__)
    if argv[0] == "write":
        write(argv[1], argv[2] if len(argv) > 2 else DEFAULT_KEY)
    else:
        serve(argv[1], int(argv[2]) if len(argv) > 2 else 8765, argv[0] == "serve-slow")


if __name__ == "__main__":
    main(sys.argv[1:])
