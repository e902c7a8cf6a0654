// The browser build played by touch in headless Chromium on a phone (both
// orientations) and a tablet: a whole round with one wrong drop, two fingers
// each carrying a piece, a whole round by keys, the sound switch remembered
// across a reload, and no console error anywhere.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const { GamePage, SITE, launch, startSite, sleep } = require("./browser.js");
const { markedPlace, playRound, reachSelection, two } = require("./round.js");

let site, browser;
test.before(async () => {
  site = await startSite();
  browser = await launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (site) site.server.close();
});

for (const [device, drawing] of [["phone-landscape", 1], ["phone-portrait", 4], ["tablet", 6]]) {
  test(`${device}: a whole round by touch ends on the congratulation panel`, async () => {
    const game = await GamePage.open(browser, site.url, device);
    try {
      await game.screenshot("intro");
      await reachSelection(game);
      await game.screenshot("selection");
      await playRound(game, drawing, device === "tablet");
      assert.deepStrictEqual(game.errors, []);
      // The game's info lines are info; a normal load and round warn of nothing.
      assert.deepStrictEqual(game.tab.warnings, []);
    } finally {
      await game.close();
    }
  });
}

// Two children on one tablet: each finger carries its own piece in the same
// frames; the marked one lands, the other flies home.
test("tablet: two fingers each carry a piece at once", async () => {
  const game = await GamePage.open(browser, site.url, "tablet");
  try {
    await reachSelection(game);
    await game.tap("SelecaoCanvas/Cards/Dino2");
    await game.waitActive("GameCanvas/Pecas/Peca01");
    await sleep(600);
    const { n, place } = await markedPlace(game);
    const other = (n % 10) + 1;
    const a = await game.probe(`GameCanvas/Pecas/Peca${two(n)}`);
    const b = await game.probe(`GameCanvas/Pecas/Peca${two(other)}`);
    // The other finger only slides along beside its piece's home.
    const bTo = { cx: b.cx, cy: b.cy + (b.cy > 300 ? -120 : 120) };
    await game.touch("touchStart", [[a.cx, a.cy, 0], [b.cx, b.cy, 1]]);
    await sleep(50);
    for (let i = 1; i <= 10; ++i) {
      const u = i / 10;
      await game.touch("touchMove", [
        [a.cx + (place.cx - a.cx) * u, a.cy + (place.cy - a.cy) * u, 0],
        [b.cx + (bTo.cx - b.cx) * u, b.cy + (bTo.cy - b.cy) * u, 1]]);
      await sleep(35);
    }
    await sleep(80);
    const held = await game.probe(`GameCanvas/Pecas/Peca${two(other)}`);
    assert.ok(Math.hypot(held.cx - bTo.cx, held.cy - bTo.cy) < 30,
      `${game.name}: the second piece is at ${held.cx},${held.cy}, its finger at ${bTo.cx},${bTo.cy}`);
    await game.touch("touchEnd", []);
    await game.waitActive(`GameCanvas/Board/Prontas/Pronta${two(n)}`, 5000);
    await sleep(1400);
    const back = await game.probe(`GameCanvas/Pecas/Peca${two(other)}`);
    assert.ok(Math.hypot(back.cx - b.cx, back.cy - b.cy) < 2, `${game.name}: the second piece is not home`);
    assert.deepStrictEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

// A round by keys alone: Tab until the ring is on the marked piece, Enter
// picks it up over the marked place, Enter drops it.
test("phone-landscape: a whole round by keys", async () => {
  const game = await GamePage.open(browser, site.url, "phone-landscape");
  try {
    await game.waitActive("InicialCanvas/PlayButton", 20000);
    await sleep(800);
    const near = (a, b) => Math.hypot(a.cx - b.cx, a.cy - b.cy) < 4;
    const tabTo = async (objectPath) => {
      const target = await game.probe(objectPath);
      for (let i = 0; i < 30; ++i) {
        await game.key("Tab");
        const ring = await game.probe("FocusCanvas/Ring");
        if (ring.active && near(ring, target)) return;
      }
      throw new Error(`${game.name}: the ring never reached ${objectPath}`);
    };
    await tabTo("InicialCanvas/PlayButton");
    await game.key("Enter");
    await game.waitActive("SelecaoCanvas/Cards/Dino3");
    await sleep(600);
    await tabTo("SelecaoCanvas/Cards/Dino3");
    await game.key("Enter");
    await game.waitActive("GameCanvas/Pecas/Peca01");
    await sleep(600);
    for (let placed = 0; placed < 10; ++placed) {
      const { n } = await markedPlace(game);
      await tabTo(`GameCanvas/Pecas/Peca${two(n)}`);
      await game.key("Enter");
      await game.key("Enter");
      await game.waitActive(`GameCanvas/Board/Prontas/Pronta${two(n)}`, 5000);
      if (placed < 9) await sleep(1300);
    }
    await game.waitActive("GameCanvas/Parabens", 5000);
    assert.deepStrictEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test("the sound switch is remembered across a reload", async () => {
  const game = await GamePage.open(browser, site.url, "phone-landscape");
  const icon = "MenuCanvas/FloatingMenu/Panel/SoundButton/Icon";
  const openMenu = async () => {
    await game.tap("MenuCanvas/FloatingMenu/ToggleButton");
    await game.waitActive("MenuCanvas/FloatingMenu/Panel/SoundButton");
    await sleep(600);
  };
  try {
    // The floating menu is there once a drawing is chosen.
    await reachSelection(game);
    await game.tap("SelecaoCanvas/Cards/Dino2");
    await openMenu();
    assert.strictEqual((await game.probe(icon)).sprite, "ICON_SOUND_ON");
    await game.tap("MenuCanvas/FloatingMenu/Panel/SoundButton");
    await sleep(300);
    assert.strictEqual((await game.probe(icon)).sprite, "ICON_SOUND_OFF");
    // The data folder reaches the browser's storage after the save.
    await sleep(1000);
    await game.reload();
    await reachSelection(game);
    await game.tap("SelecaoCanvas/Cards/Dino2");
    await openMenu();
    assert.strictEqual((await game.probe(icon)).sprite, "ICON_SOUND_OFF");
    assert.deepStrictEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test("sound starts with the first tap and pauses while the tab is hidden", async () => {
  const strict = await launch("chromium", { phoneAudio: true });
  try {
    const game = await GamePage.open(strict, site.url, "phone-landscape");
    const state = () => game.tab.page.evaluate(() => Module.SDL2.audioContext.state);
    assert.strictEqual(await state(), "suspended");
    await game.waitActive("InicialCanvas/PlayButton", 20000);
    await sleep(800);
    await game.tap("InicialCanvas/PlayButton");
    await sleep(300);
    assert.strictEqual(await state(), "running");
    const setHidden = (hidden) => game.tab.page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { value: h, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    await sleep(300);
    assert.strictEqual(await state(), "suspended");
    await setHidden(false);
    await sleep(300);
    assert.strictEqual(await state(), "running");
    assert.deepStrictEqual(game.errors, []);
    await game.close();
  } finally {
    await strict.close();
  }
});

test("the site installs to the home screen and plays offline", async () => {
  const game = await GamePage.open(browser, site.url, "tablet");
  try {
    await game.tab.page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return reg && reg.active && reg.active.state === "activated";
    }, null, { timeout: 15000, polling: 200 });
    const { installabilityErrors } = await game.tab.cdp.send("Page.getInstallabilityErrors");
    // The test browser's profile is incognito, which alone keeps it from installing.
    assert.deepStrictEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== "in-incognito"), []);
    const cached = await game.tab.page.evaluate(async () => {
      const cache = await caches.open((await caches.keys())[0]);
      return (await cache.keys()).map((r) => new URL(r.url).pathname).sort();
    });
    const files = fs.readdirSync(SITE).filter((n) => !/\.(br|gz)$/.test(n) && n !== "sw.js").map((n) => "/" + n);
    assert.deepStrictEqual(cached, ["/", ...files].sort());
    await game.tab.context.setOffline(true);
    await game.reload();
    await game.waitActive("InicialCanvas/PlayButton", 20000);
    assert.deepStrictEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
