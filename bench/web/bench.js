// Figures of the browser build in headless Chromium on loopback (tools/bench-web):
// page load to the intro's first frame against a bare SDL2 page built the same
// way, the bytes to transfer, and the CPU a still start screen costs.
// Ends with one line per comparison: "ratio NAME VALUE goal <= GOAL".
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { chromium } = require("../../tests/web/node_modules/playwright-core");
const { serve } = require("../../apps/web/serve.js");
const { GamePage } = require("../../tests/web/browser.js");

const ROOT = path.resolve(__dirname, "../..");
const SITE = path.join(ROOT, "build/web/site");
const BARE = path.join(ROOT, "build/web/bench-site");
const RUNS = Number(process.env.DINO_BENCH_RUNS || 5);
const STILL_SECONDS = Number(process.env.DINO_BENCH_STILL || 10);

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

// Milliseconds from navigation to the first frame the page reports, in a
// fresh context each time (nothing cached, no service worker).
async function firstFrameMs(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1180, height: 820 }, serviceWorkers: "block" });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.dinoFirstFrameAt, null, { timeout: 30000 });
  const ms = await page.evaluate(() => window.dinoFirstFrameAt);
  await context.close();
  return ms;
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

// Percent of one core over STILL_SECONDS: the page's renderer, and all of the browser.
async function cpuPercent() {
  const before = cpuSecondsByType(process.pid);
  await sleep(STILL_SECONDS * 1000);
  const after = cpuSecondsByType(process.pid);
  const used = (type) => (after[type] || 0) - (before[type] || 0);
  const all = Object.keys(after).reduce((sum, type) => sum + used(type), 0);
  return { renderer: (100 * used("renderer")) / STILL_SECONDS, all: (100 * all) / STILL_SECONDS };
}

// A finger drags a piece around for a few seconds: the page's main-thread
// time per displayed frame, and how regular the frames come.
async function dragFrames(browser, url) {
  const game = await GamePage.open(browser, url, "tablet");
  try {
    await game.waitActive("InicialCanvas/PlayButton", 20000);
    await sleep(800);
    await game.tap("InicialCanvas/PlayButton");
    await game.waitActive("SelecaoCanvas/Cards/Dino1");
    await sleep(600);
    await game.tap("SelecaoCanvas/Cards/Dino1");
    const piece = await game.waitActive("GameCanvas/Pecas/Peca01");
    await sleep(1000);
    await game.cdp.send("Performance.enable");
    const busy = async () => (await game.cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
    await game.page.evaluate(() => {
      window.frameTimes = [];
      const tick = (t) => { window.frameTimes.push(t); if (window.frameTimes.length < 100000) requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    await game.touch("touchStart", [[piece.cx, piece.cy, 0]]);
    const before = await busy();
    const count0 = await game.page.evaluate(() => window.frameTimes.length);
    const started = Date.now();
    for (let i = 0; Date.now() - started < 3000; ++i) {
      const a = i / 20;
      await game.touch("touchMove", [[piece.cx + 120 * Math.sin(a), piece.cy + 80 * (1 - Math.cos(a)), 0]]);
      await sleep(16);
    }
    const spent = (await busy()) - before;
    const times = await game.page.evaluate((n) => window.frameTimes.slice(n), count0);
    await game.touch("touchEnd", []);
    const gaps = times.slice(1).map((t, i) => t - times[i]);
    const frames = Math.max(1, gaps.length);
    console.log(`drag: ${frames} frames in 3 s, median interval ${median(gaps).toFixed(1)} ms, ` +
      `slowest ${Math.max(...gaps).toFixed(1)} ms, main thread ${((1000 * spent) / frames).toFixed(2)} ms a frame`);
  } finally {
    await game.close();
  }
}

async function main() {
  for (const dir of [SITE, BARE])
    if (!fs.existsSync(path.join(dir, "index.html"))) throw new Error(`no ${dir}: run tools/web --build-only`);
  const game = await listen(SITE), bare = await listen(BARE);
  const browser = await launch();
  try {
    // Interleaved, so both see the same machine load.
    const gameMs = [], bareMs = [];
    for (let i = 0; i < RUNS; ++i) {
      gameMs.push(await firstFrameMs(browser, game.url));
      bareMs.push(await firstFrameMs(browser, bare.url));
    }
    const g = median(gameMs), b = median(bareMs);
    console.log(`first frame: game ${g.toFixed(0)} ms, bare SDL2 page ${b.toFixed(0)} ms (medians of ${RUNS})`);
    ratios.push(["first_frame_seconds", g / 1000, 1.5]);
    ratios.push(["first_frame_vs_bare", g / b, 2]);

    let gzTotal = 0;
    for (const name of ["dino-puzzle.wasm", "dino-puzzle.js", "dino-puzzle.data", "dino-puzzle.data.js"]) {
      const bytes = fs.readFileSync(path.join(SITE, name));
      const gz = zlib.gzipSync(bytes, { level: 9 }).length;
      gzTotal += gz;
      console.log(`size ${name}: ${bytes.length} bytes, ${gz} gzipped`);
    }
    ratios.push(["gzipped_megabytes", gzTotal / 1e6, 4]);

    const show = (what, cpu) =>
      console.log(`${what}: page ${cpu.renderer.toFixed(2)} %, whole browser ${cpu.all.toFixed(2)} % of a core over ${STILL_SECONDS} s`);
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
    await context.close();

    await dragFrames(browser, game.url);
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
