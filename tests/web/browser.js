// Drives the built site in a browser engine (engines.js): the devices the
// game is played on, touch, and a probe into the running scenes (the page's
// dino_probe) to know where things are.
"use strict";
const path = require("path");
const fs = require("fs");
const { serve } = require("../../apps/web/serve.js");
const { DEVICES, available, chromiumTab, launch, sleep } = require("./engines.js");

const ROOT = path.resolve(__dirname, "../..");
const SITE = process.env.DINO_WEB_SITE || path.join(ROOT, "build/web/site");
const SHOTS = process.env.DINO_WEB_SHOTS || path.join(ROOT, "build/web/e2e");

async function startSite(root = SITE) {
  if (!fs.existsSync(path.join(root, "index.html")))
    throw new Error(`no site in ${root}: run tools/web --build-only`);
  return new Promise((resolve) => {
    const server = serve(root, 0, (port) => resolve({ server, url: `http://127.0.0.1:${port}/` }));
  });
}

// One page of the game on one device, with every console error kept.
class GamePage {
  static async open(browser, url, device) {
    const game = new GamePage(await browser.open(device), device, browser.name);
    await game.load(url);
    return game;
  }

  constructor(tab, device, engine) {
    this.tab = tab;
    this.device = device;
    this.engine = engine;
    this.name = `${engine} ${device}`;
  }

  get errors() { return this.tab.errors; }
  // Chromium's page, for tests that reach into it.
  get page() { return this.tab.page; }
  // Every console error so far (some engines hand them over only when asked).
  async allErrors() { return this.tab.errorsNow ? this.tab.errorsNow() : this.tab.errors; }
  evaluate(fn, arg) { return this.tab.evaluate(fn, arg); }

  async waitFor(fn, arg, timeoutMs = 30000, what = "the page") {
    const until = Date.now() + timeoutMs;
    for (;;) {
      try { if (await this.tab.evaluate(fn, arg)) return; } catch { /* navigating */ }
      if (Date.now() > until) throw new Error(`${this.name}: ${what} never came`);
      await sleep(100);
    }
  }

  async firstFrame() {
    await this.waitFor(() => !!window.dinoFirstFrameAt, undefined, 30000, "the first frame");
  }

  async load(url) {
    const started = Date.now();
    await this.tab.goto(url);
    await this.firstFrame();
    this.loadMs = Date.now() - started;
  }

  async reload() {
    await this.tab.reload();
    await this.firstFrame();
  }

  async probe(objectPath) {
    return this.tab.evaluate((p) => {
      const o = JSON.parse(Module.ccall("dino_probe", "string", ["string"], [p]));
      if (o.x === undefined) return o;
      // Engine pixels from the lower-left to page points from the top-left.
      const r = Module.canvas.getBoundingClientRect();
      o.cx = r.left + (o.x * r.width) / o.screen[0];
      o.cy = r.top + ((o.screen[1] - o.y) * r.height) / o.screen[1];
      return o;
    }, objectPath);
  }

  async waitActive(objectPath, timeoutMs = 15000) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const o = await this.probe(objectPath);
      if (o.found && o.active) return o;
      if (Date.now() > until) throw new Error(`${this.name}: ${objectPath} never became active`);
      await sleep(50);
    }
  }

  touch(type, points) { return this.tab.touch(type, points); }
  // Files picked through the page's file input (`selector`).
  setFiles(selector, files) { return this.tab.setFiles(selector, files); }
  // A key press and release ("Tab", "Enter", "ArrowRight"), then a frame's wait.
  async key(name) {
    await this.tab.key(name);
    await sleep(60);
  }

  async tap(objectPath) {
    const o = await this.waitActive(objectPath);
    await this.touch("touchStart", [[o.cx, o.cy, 0]]);
    await sleep(60);
    await this.touch("touchEnd", []);
    await sleep(60);
  }

  // A finger from `from` to `to` in small moves, each seen by its own frame.
  // With `second`, another finger lands, moves and lifts elsewhere meanwhile.
  async drag(from, to, second = null) {
    await this.touch("touchStart", [[from.cx, from.cy, 0]]);
    await sleep(50);
    for (let i = 1; i <= 10; ++i) {
      const x = from.cx + ((to.cx - from.cx) * i) / 10, y = from.cy + ((to.cy - from.cy) * i) / 10;
      const other = second && [second.cx + i * 5, second.cy, 1];
      if (second && i === 3) {
        await this.touch("touchStart", [[x, y, 0], other]);
      } else if (second && i > 3 && i < 8) {
        await this.touch("touchMove", [[x, y, 0], other]);
      } else if (second && i === 8) {
        await this.touch("touchEnd", [other]);  // lifts only the second finger
        await this.touch("touchMove", [[x, y, 0]]);
      } else {
        await this.touch("touchMove", [[x, y, 0]]);
      }
      await sleep(35);
    }
    await sleep(80);
    // The game has seen the last move in a frame before the finger lifts, however slow the frames.
    await this.frames(2);
    await this.touch("touchEnd", []);
    await sleep(80);
  }

  async screenshot(name) {
    fs.mkdirSync(SHOTS, { recursive: true });
    await this.tab.screenshot(path.join(SHOTS, `${this.engine}-${this.device}-${name}.png`));
  }

  // Waits for the browser to show `n` more frames.
  frames(n) {
    return this.tab.evaluate((count) => new Promise((done) => {
      const next = (left) => (left ? requestAnimationFrame(() => next(left - 1)) : done(true));
      next(count);
    }), n);
  }

  close() { return this.tab.close(); }
}

module.exports = { DEVICES, GamePage, ROOT, SITE, available, chromiumTab, launch, startSite, sleep };
