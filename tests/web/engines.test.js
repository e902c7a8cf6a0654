// What a parent relies on, in each browser engine this machine has
// (DINO_WEB_ENGINES=chromium,firefox,webkit picks some): the browser's back
// stays in the game, a whole round by touch, the sound switch and the stars
// across a reload and across an update to a new version of the site, offline
// play; a piece held while the device turns stays under the finger; without
// WebGL the picture fills the canvas and taps land where things are drawn.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const { GamePage, ROOT, SITE, available, launch, startSite, sleep } = require("./browser.js");
const { playRound, reachSelection } = require("./round.js");

const engines = (process.env.DINO_WEB_ENGINES || available().join(","))
  .split(",").filter((e) => e && available().includes(e));
const SITE_V2 = path.join(path.dirname(SITE), "site-v2");
const SOUND_ICON = "MenuCanvas/FloatingMenu/Panel/SoundButton/Icon";

// The same game as a second version of the site: another page, another
// start script, the same code and assets.
function buildSecondVersion() {
  execFileSync("python3", [path.join(ROOT, "apps/web/make-site.py"), "--page", path.join(ROOT, "apps/web/page"),
    "--bin", path.join(path.dirname(SITE), "bin"), "--out", SITE_V2, "--cache", SITE + "-packed",
    "--note", "second version"], { stdio: "inherit" });
}
const versionOf = (site) => /const VERSION = "([^"]+)"/.exec(fs.readFileSync(path.join(site, "sw.js"), "utf8"))[1];
const filesOf = (site) => JSON.parse(/const FILES = (\[.*\]);/.exec(fs.readFileSync(path.join(site, "sw.js"), "utf8"))[1]);

async function openMenu(game) {
  await game.tap("MenuCanvas/FloatingMenu/ToggleButton");
  await game.waitActive("MenuCanvas/FloatingMenu/Panel/SoundButton");
  await sleep(600);
}

const screenIs = async (game, objectPath) => (await game.probe(objectPath)).active;
const readProgress = (game) => game.evaluate(() => {
  try { return JSON.parse(new TextDecoder().decode(Module.FS.readFile("/data/progress.json"))).finished; } catch { return null; }
});

async function cacheNames(game) {
  return game.evaluate(async () => {
    const out = {};
    for (const key of await caches.keys())
      out[key] = (await (await caches.open(key)).keys()).map((r) => new URL(r.url).pathname.slice(1) || "./");
    return out;
  });
}

for (const engine of engines) {
  test.describe(engine, () => {
    let browser, site;
    test.before(async () => {
      browser = await launch(engine);
    });
    test.after(async () => {
      if (browser) await browser.close();
    });
    test.afterEach(() => {
      if (site) { site.server.closeAllConnections(); site.server.close(); site = null; }
    });

    test("back stays in the game; a round; switches and stars survive a reload and an update; offline play", async () => {
      buildSecondVersion();
      site = await startSite();
      const game = await GamePage.open(browser, site.url, "phone-landscape");
      try {
        // A page before the game, for back to leave to.
        await game.tab.goto(site.url + "icon.svg");
        await game.load(site.url);
        // One document throughout: the browser's back never reloads the game.
        await game.evaluate(() => { window.dinoSameDocument = true; });
        await reachSelection(game);
        await game.tap("SelecaoCanvas/Cards/Dino2");
        await game.waitActive("GameCanvas/Pecas/Peca01");
        await sleep(700);
        await openMenu(game);
        await game.tab.back();
        await sleep(700);
        assert.ok(await screenIs(game, "GameCanvas/Pecas/Peca01"), `${game.name}: back closes the menu first`);
        await game.tab.back();
        await game.waitActive("SelecaoCanvas/Cards/Dino1");
        await sleep(700);
        await game.tab.back();
        await game.waitActive("InicialCanvas/PlayButton");
        await sleep(700);
        await game.tab.forward();
        await sleep(700);
        assert.ok(await screenIs(game, "InicialCanvas/PlayButton"), `${game.name}: forward stays on the start screen`);
        assert.strictEqual(await game.evaluate(() => window.dinoSameDocument), true, `${game.name}: back reloaded the page`);
        await game.tab.back();
        await sleep(1000);
        assert.strictEqual(await game.tab.url(), site.url + "icon.svg", `${game.name}: back on the start screen leaves`);

        await game.load(site.url);
        await reachSelection(game);
        // WebKitGTK's driver has no touch: the round by touch events the page makes.
        game.tab.pageTouches = true;
        await playRound(game, 3, false);
        game.tab.pageTouches = false;
        await openMenu(game);
        await game.tap("MenuCanvas/FloatingMenu/Panel/SoundButton");
        await sleep(1300);  // the data folder reaches the browser's storage
        assert.strictEqual((await game.probe(SOUND_ICON)).sprite, "ICON_SOUND_OFF");
        assert.deepStrictEqual(await readProgress(game), { 3: 1 });
        const v1 = versionOf(SITE);
        await game.waitFor(async (v) => (await caches.keys()).includes(v), v1, 20000, "the offline copy");

        // A reload keeps the switch.
        await game.reload();
        await reachSelection(game);
        await game.tap("SelecaoCanvas/Cards/Dino2");
        await openMenu(game);
        assert.strictEqual((await game.probe(SOUND_ICON)).sprite, "ICON_SOUND_OFF");

        // The next version is served: the next start runs it, whole, with
        // the switch and the stars kept; the offline copy is of it alone.
        site.server.root = SITE_V2;
        const v2 = versionOf(SITE_V2);
        await game.reload();
        assert.strictEqual(await game.evaluate(() => window.dinoVersion), v2.replace(/^dino-puzzle-/, ""));
        await game.waitFor(async (v) => { const k = await caches.keys(); return k.length === 1 && k[0] === v; },
          v2, 20000, "the offline copy of version 2 alone");
        const kept = await cacheNames(game);
        assert.deepStrictEqual(kept[v2].sort(), filesOf(SITE_V2).sort());
        assert.deepStrictEqual(await readProgress(game), { 3: 1 });
        await reachSelection(game);
        await game.tap("SelecaoCanvas/Cards/Dino2");
        await openMenu(game);
        assert.strictEqual((await game.probe(SOUND_ICON)).sprite, "ICON_SOUND_OFF");

        // No server at all: the kept copy plays.
        site.server.closeAllConnections();
        site.server.close();
        await game.reload();
        await game.waitActive("InicialCanvas/PlayButton", 20000);
        assert.deepStrictEqual(await game.allErrors(), []);
      } finally {
        await game.close();
      }
    });
  });
}

// Without WebGL the game draws in software. At a pixel ratio above 1 its
// picture once covered only the canvas's top-left corner while taps spanned
// all of it: a child missed what it saw.
for (const engine of engines) {
  test(`${engine}: without WebGL the picture fills the canvas and a tap lands on what it shows`, async () => {
    const browser = await launch(engine, { webgl: false });
    const site = await startSite();
    try {
      const game = await GamePage.open(browser, site.url, "phone-landscape");
      const button = await game.waitActive("InicialCanvas/PlayButton", 20000);
      await sleep(1000);
      const seen = await game.evaluate(([x, y]) => {
        const c = Module.canvas;
        const g = c.getContext("2d");
        if (!g) return { webgl: true };
        const r = c.getBoundingClientRect();
        const at = (px, py) => Array.from(g.getImageData(Math.floor(px), Math.floor(py), 1, 1).data);
        return { webgl: false, corner: at(c.width - 2, c.height - 2),
          button: at((x - r.left) * c.width / r.width, (y - r.top) * c.height / r.height) };
      }, [button.cx - 30, button.cy]);  // beside the white arrow in its middle
      assert.strictEqual(seen.webgl, false, `${game.name}: WebGL is still on`);
      assert.strictEqual(seen.corner[3], 255, `${game.name}: the canvas's far corner is not drawn`);
      const [r, g, b] = seen.button;
      assert.ok(r > 200 && g > 100 && g < 210 && b < 120, `${game.name}: no orange play button under its tap point: ${seen.button}`);
      await game.tap("InicialCanvas/PlayButton");
      await game.waitActive("SelecaoCanvas/Cards/Dino1");
      await game.screenshot("no-webgl");
      // The one warning such a start gives is that it draws in software.
      assert.deepStrictEqual(await game.allErrors(), []);
      await game.close();
    } finally {
      site.server.closeAllConnections();
      site.server.close();
      await browser.close();
    }
  });
}

// The device turns while a finger holds a piece: the piece stays under the
// finger in the first frame of the new arrangement, not at its tray home.
for (const engine of engines) {
  test(`${engine}: a piece held while the device turns stays under the finger`, async () => {
    const browser = await launch(engine);
    const site = await startSite();
    try {
      const game = await GamePage.open(browser, site.url, "phone-landscape");
      await reachSelection(game);
      await game.tap("SelecaoCanvas/Cards/Dino1");
      const piece = await game.waitActive("GameCanvas/Pecas/Peca05");
      await sleep(800);
      // A place on the screen in both arrangements.
      const to = { x: 200, y: 200 };
      game.tab.pageTouches = true;  // WebKitGTK: touch, not the driver's mouse
      await game.touch("touchStart", [[piece.cx, piece.cy, 0]]);
      await sleep(60);
      for (let i = 1; i <= 8; ++i) {
        await game.touch("touchMove", [[piece.cx + (to.x - piece.cx) * i / 8, piece.cy + (to.y - piece.cy) * i / 8, 0]]);
        await sleep(40);
      }
      await sleep(200);
      const held = await game.probe("GameCanvas/Pecas/Peca05");
      assert.ok(Math.hypot(held.cx - to.x, held.cy - to.y) < 4, `${game.name}: before the turn the piece is at ${held.cx},${held.cy}, the finger at ${to.x},${to.y}`);
      await game.tab.resize(390, 844);
      await sleep(500);
      const turned = await game.probe("GameCanvas/Pecas/Peca05");
      await game.screenshot("turned-mid-drag");
      assert.ok(Math.hypot(turned.cx - to.x, turned.cy - to.y) < 4,
        `${game.name}: after the turn the piece is at ${turned.cx},${turned.cy}, the finger at ${to.x},${to.y}`);
      await game.touch("touchMove", [[to.x + 20, to.y + 30, 0]]);
      await sleep(300);
      const moved = await game.probe("GameCanvas/Pecas/Peca05");
      assert.ok(Math.hypot(moved.cx - to.x - 20, moved.cy - to.y - 30) < 4, `${game.name}: the piece no longer follows the finger`);
      await game.touch("touchEnd", []);
      assert.deepStrictEqual(await game.allErrors(), []);
      await game.close();
    } finally {
      site.server.closeAllConnections();
      site.server.close();
      await browser.close();
    }
  });
}
