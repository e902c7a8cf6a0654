// The browser build played by touch in headless Chromium on a phone (both
// orientations) and a tablet: a whole round with one wrong drop, the sound
// switch remembered across a reload, and no console error anywhere.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const { GamePage, SITE, launch, startSite, sleep } = require("./browser.js");
const { playRound, reachSelection } = require("./round.js");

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
    } finally {
      await game.close();
    }
  });
}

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
  const strict = await launch({ phoneAudio: true });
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
    const files = fs.readdirSync(SITE).filter((n) => !/\.(br|gz)$/.test(n)).map((n) => "/" + n);
    assert.deepStrictEqual(cached, ["/", ...files].sort());
    await game.tab.context.setOffline(true);
    await game.reload();
    await game.waitActive("InicialCanvas/PlayButton", 20000);
    assert.deepStrictEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
