#!/usr/bin/env node
// Serves the built site on the loopback address only, as an ordinary static
// server should: the precompressed copy (.br, .gz) the browser accepts,
// validators (ETag, Last-Modified) answered with 304, files named by their
// content cached for good and the rest revalidated.
//   node serve.js SITE_DIR [PORT]      (PORT 0 picks a free one)
// Prints "Serving http://127.0.0.1:PORT/" once listening.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};
// Preferred first.
const ENCODINGS = [["br", ".br"], ["gzip", ".gz"]];
const BY_CONTENT = /\.[0-9a-f]{12}\.[a-z.]+$/;

// The encodings the request accepts (q=0 refuses one).
function accepted(header) {
  const out = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

function stat(file) {
  try {
    const st = fs.statSync(file);
    return st.isFile() ? st : null;
  } catch {
    return null;
  }
}

function fresh(req, etag, mtime) {
  const match = req.headers["if-none-match"];
  if (match) return match.split(",").some((t) => t.trim() === etag || t.trim() === "*");
  const since = Date.parse(req.headers["if-modified-since"] || "");
  return !Number.isNaN(since) && Math.floor(mtime / 1000) <= Math.floor(since / 1000);
}

// `server.root` may be changed while serving (the update test serves a new
// version); `server.bytesSent` counts the body bytes sent.
function serve(root, port, onListening) {
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const base = server.root;
    const file = path.join(base, path.normalize(name));
    if (!file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    const plain = stat(file);
    if (!plain) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    let sent = file, st = plain, encoding = null;
    const accepts = accepted(req.headers["accept-encoding"]);
    for (const [enc, ext] of ENCODINGS) {
      const copy = accepts.has(enc) && stat(file + ext);
      if (copy) {
        sent = file + ext;
        st = copy;
        encoding = enc;
        break;
      }
    }
    const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${encoding ? "-" + encoding : ""}"`;
    const headers = {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Cache-Control": BY_CONTENT.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
      ETag: etag,
      "Last-Modified": new Date(st.mtimeMs).toUTCString(),
      Vary: "Accept-Encoding",
    };
    if (encoding) headers["Content-Encoding"] = encoding;
    if (fresh(req, etag, st.mtimeMs)) {
      res.writeHead(304, headers).end();
      return;
    }
    headers["Content-Length"] = st.size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") {
      res.end();
      return;
    }
    const stream = fs.createReadStream(sent);
    stream.on("data", (chunk) => { server.bytesSent += chunk.length; });
    stream.pipe(res);
  });
  server.root = path.resolve(root);
  server.bytesSent = 0;
  server.listen(port, "127.0.0.1", () => onListening(server.address().port));
  return server;
}

module.exports = { serve };

if (require.main === module) {
  const [root, port = "8080"] = process.argv.slice(2);
  if (!root) {
    console.error("usage: serve.js SITE_DIR [PORT]");
    process.exit(2);
  }
  serve(root, Number(port), (p) => console.log(`Serving http://127.0.0.1:${p}/`));
}
