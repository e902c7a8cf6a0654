// The browser build played by touch in headless Chromium on a phone (both
// orientations) and a tablet: a whole round with one wrong drop, the sound
// switch remembered across a reload, and no console error anywhere.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const { GamePage, launch, startSite, sleep } = require("./browser.js");

const two = (n) => String(n).padStart(2, "0");

let site, browser;
test.before(async () => {
  site = await startSite();
  browser = await launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (site) site.server.close();
});

async function reachSelection(game) {
  // The intro runs five seconds, then the start screen fades in.
  await game.waitActive("InicialCanvas/PlayButton", 20000);
  await sleep(800);
  await game.tap("InicialCanvas/PlayButton");
  await game.waitActive("SelecaoCanvas/Cards/Dino1");
  await sleep(600);
}

// Look-alike groups of each drawing, as the game reads them.
const layout = JSON.parse(fs.readFileSync(
  path.join(__dirname, "..", "..", "assets", "drawings", "layout.json"), "utf8"));

// A piece of `drawing` that neither is nor looks like piece `n`.
function unlike(drawing, n) {
  const d = layout.drawings.find((x) => x.index === drawing);
  const alike = new Set([n]);
  for (const group of d.alike || []) if (group.includes(n)) group.forEach((k) => alike.add(k));
  for (let k = 1; k <= 10; ++k) {
    const candidate = ((n + k - 1) % 10) + 1;
    if (!alike.has(candidate)) return candidate;
  }
  throw new Error(`drawing ${drawing}: every piece looks like ${n}`);
}

// The place whose number shows is the one to fill next.
async function markedPlace(game) {
  const until = Date.now() + 8000;
  for (;;) {
    for (let n = 1; n <= 10; ++n) {
      const place = await game.probe(`GameCanvas/Board/Lugares/Lugar${two(n)}`);
      const number = await game.probe(`GameCanvas/Board/Numeros/Numero${two(n)}`);
      if (place.active && number.active) return { n, place };
    }
    if (Date.now() > until) throw new Error(`${game.device}: no marked place`);
    await sleep(50);
  }
}

async function playRound(game, drawing, secondFinger) {
  await game.tap(`SelecaoCanvas/Cards/Dino${drawing}`);
  await game.waitActive("GameCanvas/Pecas/Peca01");
  await sleep(600);
  await game.screenshot("round");
  for (let placed = 0; placed < 10; ++placed) {
    const { n, place } = await markedPlace(game);
    if (placed === 0) {
      // A wrong piece on the marked place flies back home: one that does not
      // look like the right one (look-alikes are interchangeable).
      const wrongPath = `GameCanvas/Pecas/Peca${two(unlike(drawing, n))}`;
      const home = await game.probe(wrongPath);
      await game.drag(home, place);
      await sleep(1400);
      const back = await game.probe(wrongPath);
      assert.ok(back.active, `${game.device}: the wrong piece is gone`);
      assert.ok(Math.hypot(back.cx - home.cx, back.cy - home.cy) < 2,
        `${game.device}: the wrong piece stayed at ${back.cx},${back.cy}, home ${home.cx},${home.cy}`);
      assert.strictEqual((await game.probe(`GameCanvas/Board/Prontas/Pronta${two(n)}`)).active, false);
    }
    const piece = await game.probe(`GameCanvas/Pecas/Peca${two(n)}`);
    // A second finger elsewhere neither steals nor sticks the piece.
    const other = secondFinger && placed === 1 ? await game.probe("GameCanvas/BoardCard") : null;
    await game.drag(piece, place, other);
    await game.waitActive(`GameCanvas/Board/Prontas/Pronta${two(n)}`, 5000);
    if (placed < 9) await sleep(1300);
  }
  await game.waitActive("GameCanvas/Parabens", 5000);
  await sleep(700);
  await game.screenshot("congratulations");
}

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
    const state = () => game.page.evaluate(() => Module.SDL2.audioContext.state);
    assert.strictEqual(await state(), "suspended");
    await game.waitActive("InicialCanvas/PlayButton", 20000);
    await sleep(800);
    await game.tap("InicialCanvas/PlayButton");
    await sleep(300);
    assert.strictEqual(await state(), "running");
    const setHidden = (hidden) => game.page.evaluate((h) => {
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
    await game.page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return reg && reg.active && reg.active.state === "activated";
    }, null, { timeout: 15000, polling: 200 });
    const { installabilityErrors } = await game.cdp.send("Page.getInstallabilityErrors");
    // The test browser's profile is incognito, which alone keeps it from installing.
    assert.deepStrictEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== "in-incognito"), []);
    const cached = await game.page.evaluate(async () => {
      const cache = await caches.open((await caches.keys())[0]);
      return (await cache.keys()).map((r) => new URL(r.url).pathname).sort();
    });
    for (const file of ["/", "/index.html", "/dino-puzzle.wasm", "/dino-puzzle.data", "/manifest.webmanifest"])
      assert.ok(cached.includes(file), `${file} is not kept offline: ${cached}`);
    await game.context.setOffline(true);
    await game.reload();
    await game.waitActive("InicialCanvas/PlayButton", 20000);
    assert.deepStrictEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
