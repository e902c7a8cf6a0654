// The levels and the grown-ups' corner in the browser, by touch: a little
// round and a big round each with a wrong drop, and a grown-up's way into
// the corner (the held padlock, then the numbers in words), with no console
// error anywhere.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const { GamePage, launch, startSite, sleep } = require("./browser.js");

const two = (n) => String(n).padStart(2, "0");
const layout = JSON.parse(fs.readFileSync(
  path.join(__dirname, "..", "..", "assets", "drawings", "layout.json"), "utf8"));
const WORDS = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine"];

let site, browser;
test.before(async () => {
  site = await startSite();
  browser = await launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (site) site.server.close();
});

async function reachStart(game) {
  await game.waitActive("InicialCanvas/PlayButton", 20000);
  await sleep(800);
}

async function enterLevel(game, level, drawing) {
  await reachStart(game);
  await game.tap("InicialCanvas/PlayButton");
  await game.waitActive(`SelecaoCanvas/Levels/Row/${level}`);
  await sleep(600);
  await game.tap(`SelecaoCanvas/Levels/Row/${level}`);
  await game.tap(`SelecaoCanvas/Cards/Dino${drawing}`);
  await game.waitActive("GameCanvas/Board");
  await sleep(700);
}

async function loosePieces(game) {
  const out = [];
  for (let n = 1; n <= 10; ++n)
    if ((await game.probe(`GameCanvas/Pecas/Peca${two(n)}`)).active) out.push(n);
  return out;
}

async function marked(game) {
  for (let n = 1; n <= 10; ++n)
    if ((await game.probe(`GameCanvas/Board/Numeros/Numero${two(n)}`)).active) return n;
  return 0;
}

test("phone: a little round, three pieces left, a wrong drop glides home", async () => {
  const game = await GamePage.open(browser, site.url, "phone-landscape");
  try {
    await enterLevel(game, "LevelLittle", 2);
    assert.strictEqual((await loosePieces(game)).length, 3);
    await game.screenshot("little");
    for (let placed = 0; placed < 3; ++placed) {
      const n = await marked(game);
      assert.ok(n > 0, "a place is marked");
      const piecePath = `GameCanvas/Pecas/Peca${two(n)}`;
      const place = await game.probe(`GameCanvas/Board/Lugares/Lugar${two(n)}`);
      if (placed === 0) {
        const home = await game.probe(piecePath);
        const away = { cx: place.cx, cy: place.cy < 200 ? place.cy + 170 : place.cy - 170 };
        await game.drag(home, away);
        await sleep(1300);
        const back = await game.probe(piecePath);
        assert.ok(Math.hypot(back.cx - home.cx, back.cy - home.cy) < 2, "the piece glided home");
      }
      await game.drag(await game.probe(piecePath), place);
      await game.waitActive(`GameCanvas/Board/Prontas/Pronta${two(n)}`, 5000);
      await sleep(1300);
    }
    await game.waitActive("GameCanvas/Parabens", 5000);
    assert.deepStrictEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test("tablet: a big round in free order on the outlines, with a wrong drop", async () => {
  const game = await GamePage.open(browser, site.url, "tablet");
  try {
    await enterLevel(game, "LevelBig", 5);
    assert.strictEqual(await marked(game), 0, "no number shows");
    await game.screenshot("big");
    // Piece 1 on piece 2's place: they look nothing alike.
    const alike = (layout.drawings.find((d) => d.index === 5).alike || []).flat();
    assert.ok(!alike.includes(1) && !alike.includes(2));
    const home = await game.probe("GameCanvas/Pecas/Peca01");
    await game.drag(home, await game.probe("GameCanvas/Board/Lugares/Lugar02"));
    await sleep(1300);
    const back = await game.probe("GameCanvas/Pecas/Peca01");
    assert.ok(Math.hypot(back.cx - home.cx, back.cy - home.cy) < 2, "the wrong piece flew home");
    // From the last to the first: any order goes.
    for (let n = 10; n >= 1; --n) {
      await game.drag(await game.probe(`GameCanvas/Pecas/Peca${two(n)}`),
        await game.probe(`GameCanvas/Board/Lugares/Lugar${two(n)}`));
      await game.waitActive(`GameCanvas/Board/Prontas/Pronta${two(n)}`, 5000);
    }
    await game.waitActive("GameCanvas/Parabens", 6000);
    assert.deepStrictEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test("phone portrait: a grown-up holds the padlock and taps the numbers into the corner", async () => {
  const game = await GamePage.open(browser, site.url, "phone-portrait");
  try {
    await reachStart(game);
    const padlock = await game.probe("InicialCanvas/GrownUps");
    // A short press does nothing.
    await game.touch("touchStart", [[padlock.cx, padlock.cy, 0]]);
    await sleep(1200);
    await game.touch("touchEnd", []);
    await sleep(300);
    assert.strictEqual((await game.probe("GrownUpsCanvas/Check")).active, false);
    // Three seconds, still.
    await game.touch("touchStart", [[padlock.cx, padlock.cy, 0]]);
    await sleep(3400);
    await game.touch("touchEnd", []);
    await game.waitActive("GrownUpsCanvas/Check", 3000);
    await sleep(500);
    await game.screenshot("gate-check");
    const prompt = (await game.probe("GrownUpsCanvas/Check/Prompt")).text;
    const digits = prompt.split(" - ").map((w) => WORDS.indexOf(w.trim()) + 1);
    assert.strictEqual(digits.length, 3, prompt);
    assert.ok(digits.every((d) => d > 0), prompt);
    for (const d of digits) await game.tap(`GrownUpsCanvas/Check/Key${d}`);
    await game.waitActive("GrownUpsCanvas/Corner", 3000);
    await sleep(500);
    await game.tap("GrownUpsCanvas/Corner/Sound/Down");
    await sleep(200);
    assert.strictEqual((await game.probe("GrownUpsCanvas/Corner/Sound/Value")).text, "90%");
    await game.screenshot("corner");
    await game.tap("GrownUpsCanvas/Corner/CloseButton");
    await sleep(600);
    assert.strictEqual((await game.probe("GrownUpsCanvas/Corner")).active, false);
    assert.deepStrictEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
