// Drives the built site in Debian's headless Chromium: the devices the game is
// played on, real touch events through the DevTools protocol, and a probe into
// the running scenes (the page's dino_probe) to know where things are.
"use strict";
const path = require("path");
const fs = require("fs");
const { chromium } = require("playwright-core");
const { serve } = require("../../apps/web/serve.js");

const ROOT = path.resolve(__dirname, "../..");
const SITE = process.env.DINO_WEB_SITE || path.join(ROOT, "build/web/site");
const SHOTS = process.env.DINO_WEB_SHOTS || path.join(ROOT, "build/web/e2e");

const DEVICES = {
  "phone-landscape": { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
  "phone-portrait": { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  tablet: { viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2 },
};

function chromiumArgs() {
  const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--enable-unsafe-swiftshader"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return args;
}

async function startSite() {
  if (!fs.existsSync(path.join(SITE, "index.html")))
    throw new Error(`no site in ${SITE}: run tools/web --build-only`);
  return new Promise((resolve) => {
    const server = serve(SITE, 0, (port) => resolve({ server, url: `http://127.0.0.1:${port}/` }));
  });
}

// With `phoneAudio`, sound waits for a gesture as on phones (the driver's
// default lets it play at once).
async function launch({ phoneAudio = false } = {}) {
  return chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: chromiumArgs(),
    ignoreDefaultArgs: phoneAudio ? ["--autoplay-policy=no-user-gesture-required"] : [],
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One page of the game on one device, with every console error kept.
class GamePage {
  static async open(browser, url, device) {
    const context = await browser.newContext({ ...DEVICES[device], hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const game = new GamePage(context, page, device);
    await game.load(url);
    return game;
  }

  constructor(context, page, device) {
    this.context = context;
    this.page = page;
    this.device = device;
    this.errors = [];
    page.on("console", (m) => { if (m.type() === "error") this.errors.push(m.text()); });
    page.on("pageerror", (e) => this.errors.push(String(e)));
  }

  async load(url) {
    const started = Date.now();
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.dinoFirstFrameAt, null, { timeout: 30000 });
    this.loadMs = Date.now() - started;
    this.cdp = await this.context.newCDPSession(this.page);
  }

  async reload() {
    await this.page.reload();
    await this.page.waitForFunction(() => window.dinoFirstFrameAt, null, { timeout: 30000 });
  }

  async probe(objectPath) {
    return this.page.evaluate((p) => {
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
      if (Date.now() > until) throw new Error(`${this.device}: ${objectPath} never became active`);
      await sleep(50);
    }
  }

  async touch(type, points) {
    await this.cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: points.map(([x, y, id]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
    });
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
    await this.touch("touchEnd", []);
    await sleep(80);
  }

  async screenshot(name) {
    fs.mkdirSync(SHOTS, { recursive: true });
    await this.page.screenshot({ path: path.join(SHOTS, `${this.device}-${name}.png`) });
  }

  async close() {
    await this.context.close();
  }
}

module.exports = { DEVICES, GamePage, launch, startSite, sleep };
