// The host's HTTP in the browser against the server of the page: downloads go
// through the browser's fetch, blocking requests through XMLHttpRequest, and
// both report answers and failures as on the desktop.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const crypto = require("crypto");
const fs = require("fs");
const http = require("http");
const path = require("path");
const { GamePage, SITE, launch, startSite, sleep } = require("./browser.js");

let site, browser, game;
test.before(async () => {
  site = await startSite();
  browser = await launch();
  game = await GamePage.open(browser, site.url, "tablet");
});
test.after(async () => {
  if (game) await game.close();
  if (browser) await browser.close();
  if (site) site.server.close();
});

// The site's file of that plain name (code and assets carry their content's hash).
const siteName = (plain) => {
  const [stem, ...ext] = plain.split(".");
  const re = new RegExp(`^${stem}(\\.[0-9a-f]{12})?\\.${ext.join("\\.")}$`);
  return fs.readdirSync(SITE).find((n) => re.test(n));
};
const fileSha256 = (plain) =>
  crypto.createHash("sha256").update(fs.readFileSync(path.join(SITE, siteName(plain)))).digest("hex");

async function download(url, connectMs = -1, stallMs = -1) {
  await game.tab.page.evaluate(([u, c, st]) =>
    Module.ccall("dino_download_start", null, ["string", "number", "number"], [u, c, st]), [url, connectMs, stallMs]);
  const until = Date.now() + 10000;
  for (;;) {
    const r = JSON.parse(await game.tab.page.evaluate(() => Module.ccall("dino_download_poll", "string", [], [])));
    if (r.done) return r;
    if (Date.now() > until) throw new Error(`download of ${url} never ended`);
    await sleep(20);
  }
}

// A server that sends the headers and a first byte, then nothing.
function stallingServer() {
  return new Promise((resolve) => {
    const server = http.createServer((req, res) => {
      res.writeHead(200, { "Access-Control-Allow-Origin": "*", "Content-Type": "text/plain", "Content-Length": "4096" });
      res.write("x".repeat(1024));
      server.stalled = res;
    });
    server.listen(0, "127.0.0.1", () => resolve(server));
  });
}

const get = async (url) =>
  JSON.parse(await game.tab.page.evaluate((u) => Module.ccall("dino_http_get", "string", ["string"], [u]), url));

test("a download brings the file's bytes; a missing one fails with its status", async () => {
  const ok = await download(site.url + siteName("dino-puzzle.data.js"));
  assert.deepStrictEqual([ok.status, ok.error, ok.sha256], [200, "", fileSha256("dino-puzzle.data.js")]);
  const missing = await download(site.url + "no-such-file?token=secret");
  assert.strictEqual(missing.status, 404);
  assert.match(missing.error, /no-such-file: HTTP status 404 \(not found\)$/);
  assert.doesNotMatch(missing.error, /secret/);
  const refused = await download("file:///etc/passwd");
  assert.match(refused.error, /only http\(s\)/);
  assert.deepStrictEqual(game.errors.filter((e) => !/404/.test(e)), []);
  game.errors.length = 0;
});

test("a download that stops moving fails after its stall time", async () => {
  const server = await stallingServer();
  try {
    const started = Date.now();
    const r = await download(`http://127.0.0.1:${server.address().port}/slow`, 5000, 700);
    assert.match(r.error, /slow: no data for \d+ s$/);
    assert.ok(Date.now() - started < 5000, "ended by the stall time, not the browser's own");
  } finally {
    server.closeAllConnections();
    server.close();
  }
  await sleep(200);
  // The browser reports the cut answer; nothing else may go wrong.
  assert.deepStrictEqual(game.errors.filter((e) => !/CONTENT_LENGTH_MISMATCH/.test(e)), []);
  game.errors.length = 0;
});

test("a blocking request brings status, headers and body; a 404 is a failure", async () => {
  const ok = await get(site.url + "manifest.webmanifest");
  assert.deepStrictEqual([ok.status, ok.type, ok.sha256],
    [200, "application/manifest+json", fileSha256("manifest.webmanifest")]);
  const wasm = await get(site.url + siteName("dino-puzzle.wasm"));
  assert.strictEqual(wasm.sha256, fileSha256("dino-puzzle.wasm"), "binary bytes arrive unchanged");
  const missing = await get(site.url + "no-such-file");
  assert.strictEqual(missing.status, 404);
  assert.match(missing.error, /GET .*no-such-file: HTTP status 404$/);
  assert.deepStrictEqual(game.errors.filter((e) => !/404/.test(e)), []);
});

// A publisher's key pair of this test's own, as tools/content makes one: the
// raw 32-byte public key and detached signatures, both base64.
function publisher() {
  const { publicKey, privateKey } = crypto.generateKeyPairSync("ed25519");
  const raw = publicKey.export({ format: "der", type: "spki" }).subarray(-32);
  return { key: raw.toString("base64"), sign: (bytes) => crypto.sign(null, bytes, privateKey).toString("base64") };
}

test("downloaded content is believed only with its publisher's signature", async () => {
  game.errors.length = 0;  // the 404s asked for above
  const body = Buffer.from(JSON.stringify({ packs: [] }) + "\n");
  const server = http.createServer((req, res) => {
    res.writeHead(200, { "Access-Control-Allow-Origin": "*", "Content-Type": "application/json" });
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  try {
    const r = await download(`http://127.0.0.1:${server.address().port}/catalogue.json`);
    assert.strictEqual(r.sha256, crypto.createHash("sha256").update(body).digest("hex"));
    const ours = publisher(), other = publisher();
    const reason = async (sig, key) => JSON.parse(await game.tab.page.evaluate(([s, k]) =>
      Module.ccall("dino_download_signature", "string", ["string", "string"], [s, k]), [sig, key])).reason;
    assert.strictEqual(await reason(ours.sign(body), ours.key), "");
    assert.strictEqual(await reason(other.sign(body), ours.key), "the signature does not check");
    assert.strictEqual(await reason(ours.sign(Buffer.concat([body, Buffer.from(" ")])), ours.key),
      "the signature does not check");
    assert.strictEqual(await reason("", ours.key), "no signature");
    assert.strictEqual(await reason("AAAA", ours.key), "the signature is not base64 of 64 bytes");
  } finally {
    server.close();
  }
  assert.deepStrictEqual(game.errors, []);
});
