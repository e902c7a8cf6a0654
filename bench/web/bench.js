// Figures of the browser build in headless Chromium on loopback (tools/bench-web):
// page load to the intro's first frame, cold and warm, against a bare SDL2
// page built the same way; the bytes a first visit sends over the wire against
// the site's compressed size; drag frames at pixel ratio 3 against a bare SDL2
// page drawing the same pictures; and the CPU a still start screen costs.
// Ends with one line per comparison: "ratio NAME VALUE goal <= GOAL".
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { chromium } = require("../../tests/web/node_modules/playwright-core");
const { serve } = require("../../apps/web/serve.js");
const { GamePage } = require("../../tests/web/browser.js");
const { DEVICES, launch: launchEngine } = require("../../tests/web/engines.js");

const ROOT = path.resolve(__dirname, "../..");
const SITE = path.join(ROOT, "build/web/site");
const BARE = path.join(ROOT, "build/web/bench-site");
const RUNS = Number(process.env.DINO_BENCH_RUNS || 5);
const STILL_SECONDS = Number(process.env.DINO_BENCH_STILL || 10);
// Between an untouched round's settled glow and its hint.
const IDLE_ROUND_SECONDS = 3.5;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ratios = [];

function listen(root) {
  return new Promise((resolve) => {
    const server = serve(root, 0, (port) => resolve({ server, url: `http://127.0.0.1:${port}/` }));
  });
}

async function launch() {
  const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--enable-unsafe-swiftshader"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: "/usr/bin/chromium", args });
}

const firstFrameAt = async (page) => {
  await page.waitForFunction(() => window.dinoFirstFrameAt, null, { timeout: 30000 });
  return page.evaluate(() => window.dinoFirstFrameAt);
};

// A first visit in a fresh context (nothing cached): milliseconds to the first
// frame, then the bytes sent until the offline copy is complete; then a
// second start in the same context (HTTP cache, kept code, service worker).
async function visit(browser, site) {
  const context = await browser.newContext({ viewport: { width: 1180, height: 820 } });
  const page = await context.newPage();
  const before = site.server.bytesSent;
  await page.goto(site.url);
  const cold = await firstFrameAt(page);
  // Where the cold start went: the files arriving, the data folder read, main to the first frame.
  const parts = await page.evaluate(() => {
    const done = (re) => Math.max(0, ...performance.getEntriesByType("resource").filter((e) => re.test(e.name)).map((e) => e.responseEnd));
    return { wasm: done(/\.wasm$/), data: done(/\.data$/), run: window.dinoRunAt, main: window.dinoMainAt, frame: window.dinoFirstFrameAt };
  });
  console.log(`cold start: code in at ${parts.wasm.toFixed(0)} ms, assets in at ${parts.data.toFixed(0)} ms, ` +
    `runtime ready at ${parts.run.toFixed(0)} ms, main at ${parts.main.toFixed(0)} ms, first frame at ${parts.frame.toFixed(0)} ms`);
  const files = JSON.parse(/const FILES = (\[.*\]);/.exec(fs.readFileSync(path.join(SITE, "sw.js"), "utf8"))[1]);
  await page.waitForFunction(async (count) => {
    const reg = await navigator.serviceWorker.getRegistration();
    if (!reg || !reg.active) return false;
    const keys = await caches.keys();
    return keys.length === 1 && (await (await caches.open(keys[0])).keys()).length === count;
  }, files.length, { timeout: 30000, polling: 200 });
  await sleep(500);
  const bytes = site.server.bytesSent - before;
  await page.reload();
  const warm = await firstFrameAt(page);
  await context.close();
  return { cold, warm, bytes };
}

// The bare page: a fresh context each time.
async function bareFirstFrameMs(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1180, height: 820 }, serviceWorkers: "block" });
  const page = await context.newPage();
  await page.goto(url);
  const ms = await firstFrameAt(page);
  await context.close();
  return ms;
}

// What a first visit must download at least: each file of the site once, in
// its smallest encoding.
function compressedSiteBytes() {
  const files = JSON.parse(/const FILES = (\[.*\]);/.exec(fs.readFileSync(path.join(SITE, "sw.js"), "utf8"))[1]);
  let total = 0;
  for (const f of files) {
    const name = f === "./" ? "index.html" : f;
    const sizes = [name, name + ".br", name + ".gz"].filter((n) => fs.existsSync(path.join(SITE, n)))
      .map((n) => fs.statSync(path.join(SITE, n)).size);
    total += Math.min(...sizes);
  }
  return total;
}

// CPU seconds of the processes below `pid` (the browser this script started
// and its children), `pid` itself not counted, by Chromium process type.
function cpuSecondsByType(pid) {
  const tick = 100;  // USER_HZ on Linux
  const procs = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const cmd = fs.readFileSync(`/proc/${entry}/cmdline`, "utf8");
      const type = (/--type=([a-z-]+)/.exec(cmd) || [null, "browser"])[1];
      procs.set(Number(entry), { ppid: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]), type });
    } catch { /* gone meanwhile */ }
  }
  const byType = {};
  const walk = (p) => {
    for (const [child, info] of procs) {
      if (info.ppid !== p) continue;
      byType[info.type] = (byType[info.type] || 0) + info.cpu / tick;
      walk(child);
    }
  };
  walk(pid);
  return byType;
}

// Percent of one core over `seconds`: the page's renderer, its renderer and
// GPU processes together, and all of the browser.
async function cpuPercent(seconds = STILL_SECONDS) {
  const before = cpuSecondsByType(process.pid);
  await sleep(seconds * 1000);
  const after = cpuSecondsByType(process.pid);
  const used = (type) => (after[type] || 0) - (before[type] || 0);
  const all = Object.keys(after).reduce((sum, type) => sum + used(type), 0);
  const percent = (cpu) => (100 * cpu) / seconds;
  return {
    renderer: percent(used("renderer")),
    drawing: percent(used("renderer") + used("gpu-process")),
    all: percent(all),
  };
}

// A finger circles for DRAG_SECONDS on a page at `device`, `pressAt` the
// point it starts from: frames the page shows a second, main-thread time a
// frame, and how long a touch move waits for its frame.
const DRAG_SECONDS = 3;
async function dragFrames(page, cdp, pressAt) {
  await cdp.send("Performance.enable");
  const busy = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  await page.evaluate(() => {
    window.frameTimes = [];
    const tick = (t) => { window.frameTimes.push(t); if (window.frameTimes.length < 100000) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(([x, y]) => ({ x, y, id: 0, radiusX: 4, radiusY: 4, force: 1 })) });
  await touch("touchStart", [[pressAt.x, pressAt.y]]);
  await sleep(100);
  const before = await busy();
  const count0 = await page.evaluate(() => window.frameTimes.length);
  const started = Date.now();
  const waits = [];
  for (let i = 0; Date.now() - started < DRAG_SECONDS * 1000; ++i) {
    const a = i / 20;
    const sent = Date.now();
    await touch("touchMove", [[pressAt.x + 120 * Math.sin(a), pressAt.y + 80 * (1 - Math.cos(a))]]);
    waits.push(Date.now() - sent);
    await sleep(16);
  }
  const seconds = (Date.now() - started) / 1000;
  const spent = (await busy()) - before;
  const frames = (await page.evaluate(() => window.frameTimes.length)) - count0;
  await touch("touchEnd", []);
  return { fps: frames / seconds, msPerFrame: (1000 * spent) / Math.max(1, frames), moveWait: median(waits) };
}

async function gameDrag(browser, url, device) {
  const game = await GamePage.open(browser, url, device);
  try {
    await game.waitActive("InicialCanvas/PlayButton", 20000);
    await sleep(800);
    await game.tap("InicialCanvas/PlayButton");
    await game.waitActive("SelecaoCanvas/Cards/Dino1");
    await sleep(600);
    await game.tap("SelecaoCanvas/Cards/Dino1");
    const piece = await game.waitActive("GameCanvas/Pecas/Peca01");
    await sleep(1500);
    return await dragFrames(game.tab.page, game.tab.cdp, { x: piece.cx, y: piece.cy });
  } finally {
    await game.close();
  }
}

async function bareDrag(browser, url, device) {
  const context = await browser.newContext({ ...DEVICES[device], hasTouch: true, isMobile: true });
  const page = await context.newPage();
  try {
    await page.goto(url);
    await firstFrameAt(page);
    await sleep(500);
    const { width, height } = DEVICES[device].viewport;
    return await dragFrames(page, await context.newCDPSession(page), { x: width / 3, y: height / 3 });
  } finally {
    await context.close();
  }
}

const showDrag = (what, d) => console.log(`${what}: ${d.fps.toFixed(1)} frames/s, main thread ${d.msPerFrame.toFixed(2)} ms a frame, ` +
  `a touch move acknowledged in ${d.moveWait.toFixed(0)} ms (median)`);

async function main() {
  for (const dir of [SITE, BARE])
    if (!fs.existsSync(path.join(dir, "index.html"))) throw new Error(`no ${dir}: run tools/web --build-only`);
  const game = await listen(SITE), bare = await listen(BARE);
  const browser = await launch();
  try {
    // Interleaved, so both see the same machine load.
    const cold = [], warm = [], bytes = [], bareMs = [];
    for (let i = 0; i < RUNS; ++i) {
      const v = await visit(browser, game);
      cold.push(v.cold);
      warm.push(v.warm);
      bytes.push(v.bytes);
      bareMs.push(await bareFirstFrameMs(browser, bare.url));
    }
    const c = median(cold), w = median(warm), b = median(bareMs);
    console.log(`first frame: game cold ${c.toFixed(0)} ms, warm ${w.toFixed(0)} ms; bare SDL2 page ${b.toFixed(0)} ms (medians of ${RUNS})`);
    ratios.push(["first_frame_seconds", c / 1000, 1.5]);
    ratios.push(["first_frame_cold_vs_bare", c / b, 2]);
    ratios.push(["first_frame_warm_vs_cold", w / c, 0.6]);

    const packed = compressedSiteBytes();
    const sent = median(bytes);
    for (const name of fs.readdirSync(SITE).filter((n) => /^dino-puzzle\./.test(n) && !/\.(br|gz)$/.test(n))) {
      const size = (n) => (fs.existsSync(path.join(SITE, n)) ? fs.statSync(path.join(SITE, n)).size : 0);
      console.log(`size ${name}: ${size(name)} bytes, ${size(name + ".gz")} gzip, ${size(name + ".br")} brotli`);
    }
    console.log(`first visit: ${sent} bytes over the wire (median of ${RUNS}), the site compressed ${packed} bytes`);
    ratios.push(["first_visit_bytes_vs_compressed_site", sent / packed, 1.05]);
    ratios.push(["first_visit_megabytes", sent / 1e6, 3]);

    const show = (what, cpu, seconds = STILL_SECONDS) =>
      console.log(`${what}: page ${cpu.renderer.toFixed(2)} %, renderer and GPU ${cpu.drawing.toFixed(2)} %, ` +
        `whole browser ${cpu.all.toFixed(2)} % of a core over ${seconds} s`);
    const blank = await browser.newContext();
    await (await blank.newPage()).goto("about:blank");
    show("blank page, for comparison", await cpuPercent());
    await blank.close();

    // A still start screen: after the intro, nothing moves.
    const context = await browser.newContext({ viewport: { width: 1180, height: 820 }, serviceWorkers: "block" });
    const page = await context.newPage();
    await page.goto(game.url);
    await page.waitForFunction(() => window.dinoFirstFrameAt, null, { timeout: 30000 });
    await page.waitForFunction(() => {
      const o = JSON.parse(Module.ccall("dino_probe", "string", ["string"], ["InicialCanvas/PlayButton"]));
      return o.active;
    }, null, { timeout: 30000 });
    await sleep(2000);  // the fade in ends
    const playing = await cpuPercent();
    show("still start screen, music playing", playing);
    ratios.push(["still_screen_page_cpu_percent", playing.renderer, 2]);
    // As before the first tap on a phone: no sound running.
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    show("still start screen, sound suspended", await cpuPercent());
    await page.evaluate(() => Module.SDL2.audioContext.resume());
    // An untouched round, once the marked place's glow holds still and before
    // the hint eight seconds after the round began: it draws nothing either.
    const probe = (p) => page.evaluate((q) => JSON.parse(Module.ccall("dino_probe", "string", ["string"], [q])), p);
    const tapAt = async (p) => {
      const o = await probe(p);
      const r = await page.evaluate(() => { const b = Module.canvas.getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });
      await page.mouse.click(r[0] + (o.x * r[2]) / o.screen[0], r[1] + ((o.screen[1] - o.y) * r[3]) / o.screen[1]);
    };
    await tapAt("InicialCanvas/PlayButton");
    await page.waitForFunction(() => JSON.parse(Module.ccall("dino_probe", "string", ["string"], ["SelecaoCanvas/Cards/Dino1"])).active);
    await sleep(800);
    await tapAt("SelecaoCanvas/Cards/Dino1");
    await page.waitForFunction(() => JSON.parse(Module.ccall("dino_probe", "string", ["string"], ["GameCanvas/Pecas/Peca01"])).active);
    await sleep(4200);
    // Both with the music playing, as a child hears them.
    const round = await cpuPercent(IDLE_ROUND_SECONDS);
    show("untouched round between glow and hint, music playing", round, IDLE_ROUND_SECONDS);
    ratios.push(["idle_round_drawing_cpu_vs_still_screen", round.drawing / Math.max(playing.drawing, 0.1), 1.5]);
    await context.close();

    // A drag on a phone at pixel ratio 3, and on a tablet at 1, against SDL2
    // alone drawing the same pictures at the same canvas size.
    const engine = await launchEngine("chromium");
    const phone = await gameDrag(engine, game.url, "phone-landscape");
    const barePhone = await bareDrag(engine.browser, bare.url + "drag.html", "phone-landscape");
    showDrag("drag, phone at pixel ratio 3", phone);
    showDrag("bare SDL2 drag, phone at pixel ratio 3", barePhone);
    ratios.push(["drag_ratio3_bare_fps_vs_game", barePhone.fps / phone.fps, 1 / 0.9]);
    const tablet = await gameDrag(engine, game.url, "tablet");
    showDrag("drag, tablet at pixel ratio 2", tablet);
    await engine.close();
  } finally {
    await browser.close();
    game.server.close();
    bare.server.close();
  }
  for (const [name, value, goal] of ratios) console.log(`ratio ${name} ${value.toFixed(3)} goal <= ${goal}`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
