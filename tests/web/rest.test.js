// An untouched round in the browser on the real clock: the page asks for
// animation frames while the marked place's glow breathes and while the stuck
// hint plays, and for none while nothing moves.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { GamePage, DEVICES, chromiumTab, launch, startSite, sleep } = require("./browser.js");
const { enterRound, reachSelection } = require("./round.js");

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

// Counts the animation frames the page runs: each callback the browser calls.
function countFrames() {
  window.dinoFrames = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((t) => {
    ++window.dinoFrames;
    callback(t);
  });
}

// At a pixel ratio of 1, so the software drawing of a busy test machine does
// not set the pace: what is measured is which frames the game asks for.
async function openCounted(device) {
  const context = await browser.browser.newContext({
    ...DEVICES[device], deviceScaleFactor: 1, hasTouch: true, isMobile: true,
  });
  await context.addInitScript(countFrames);
  const page = await context.newPage();
  const game = new GamePage(await chromiumTab(context, page), device, "chromium");
  await game.load(site.url);
  return game;
}

const frames = (game) => game.page.evaluate(() => window.dinoFrames);
async function framesOver(game, ms) {
  const before = await frames(game);
  await sleep(ms);
  return (await frames(game)) - before;
}

async function marked(game) {
  for (let n = 1; n <= 10; ++n) {
    const place = await game.probe(`GameCanvas/Board/Lugares/Lugar${two(n)}`);
    const number = await game.probe(`GameCanvas/Board/Numeros/Numero${two(n)}`);
    if (place.active && number.active) return { n, place };
  }
  return null;
}

test("an untouched round rests between its glow and its hint", async () => {
  const game = await openCounted("phone-landscape");
  try {
    await reachSelection(game);
    await enterRound(game, 1);
    const first = await marked(game);
    assert.ok(first, "no marked place");
    await game.drag(await game.probe(`GameCanvas/Pecas/Peca${two(first.n)}`), first.place);
    const dropped = Date.now();

    // The next mark comes a second after the drop and its glow breathes.
    await sleep(1300);
    const breathing = await framesOver(game, 1000);
    assert.ok(breathing >= 20, `${breathing} animation frames in a second of breathing`);

    // Then it holds still: no animation frame until the hint.
    await sleep(Math.max(0, dropped + 5200 - Date.now()));
    const still = await framesOver(game, dropped + 7600 - Date.now());
    assert.ok(still <= 2, `${still} animation frames while nothing moved`);

    // The hint eight seconds after the drop plays at display rate, then rests.
    await sleep(Math.max(0, dropped + 7900 - Date.now()));
    const hint = await framesOver(game, 900);
    assert.ok(hint >= 10, `${hint} animation frames while the hint played`);
    await sleep(300);
    const after = await framesOver(game, 2000);
    assert.ok(after <= 2, `${after} animation frames after the hint`);
    assert.deepStrictEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
