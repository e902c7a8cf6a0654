// A round as a child plays it: from the start screen to the selection, and
// ten pieces dragged onto the marked places, one wrong drop first.
"use strict";
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const { sleep } = require("./engines.js");

const two = (n) => String(n).padStart(2, "0");

// From the start to the selection, once `shown` is up there.
async function reachSelection(game, shown = "SelecaoCanvas/Cards/Dino1") {
  // The intro runs five seconds, then the start screen fades in.
  await game.waitActive("InicialCanvas/PlayButton", 20000);
  await sleep(800);
  await game.tap("InicialCanvas/PlayButton");
  await game.waitActive(shown);
  await sleep(600);
}

// From the selection into the round of `drawing`, its pieces settled.
async function enterRound(game, drawing) {
  await game.tap(`SelecaoCanvas/Cards/Dino${drawing}`);
  await game.waitActive("GameCanvas/Pecas/Peca01");
  await sleep(600);
}

// Look-alike groups of each drawing, as the game reads them.
const layout = JSON.parse(fs.readFileSync(
  path.join(__dirname, "..", "..", "assets", "drawings", "layout.json"), "utf8"));

// A piece of `drawing` that neither is nor looks like piece `n`.
function unlike(drawing, n) {
  // A drawing made from a picture has no look-alikes.
  const d = layout.drawings.find((x) => x.index === drawing);
  const alike = new Set([n]);
  for (const group of (d && d.alike) || []) if (group.includes(n)) group.forEach((k) => alike.add(k));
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
    if (Date.now() > until) throw new Error(`${game.name}: no marked place`);
    await sleep(50);
  }
}

async function playRound(game, drawing, secondFinger) {
  await enterRound(game, drawing);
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
      assert.ok(back.active, `${game.name}: the wrong piece is gone`);
      assert.ok(Math.hypot(back.cx - home.cx, back.cy - home.cy) < 2,
        `${game.name}: the wrong piece stayed at ${back.cx},${back.cy}, home ${home.cx},${home.cy}`);
      assert.strictEqual((await game.probe(`GameCanvas/Board/Prontas/Pronta${two(n)}`)).active, false);
    }
    const piece = await game.probe(`GameCanvas/Pecas/Peca${two(n)}`);
    // A second finger elsewhere neither steals nor sticks the piece.
    const other = secondFinger && placed === 1 ? await game.probe("GameCanvas/BoardCard") : null;
    await game.drag(piece, place, other);
    try {
      await game.waitActive(`GameCanvas/Board/Prontas/Pronta${two(n)}`, 5000);
    } catch (e) {
      // Touches the page makes itself (WebKitGTK) now and then lose a move on
      // a loaded machine: that drag once more, said aloud; real touch never.
      if (!game.tab.pageTouches) throw e;
      console.log(`${game.name}: piece ${n} did not take, dragging it again`);
      await sleep(1200);
      await game.drag(await game.probe(`GameCanvas/Pecas/Peca${two(n)}`), place);
      await game.waitActive(`GameCanvas/Board/Prontas/Pronta${two(n)}`, 5000);
    }
    if (placed < 9) await sleep(1300);
  }
  await game.waitActive("GameCanvas/Parabens", 5000);
  await sleep(700);
  await game.screenshot("congratulations");
}

const WORDS = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine"];

// A grown-up's way into the corner: the padlock held three seconds, then the
// numbers in words tapped in order.
async function openCorner(game) {
  await game.waitActive("InicialCanvas/PlayButton", 20000);
  await sleep(800);
  const padlock = await game.probe("InicialCanvas/GrownUps");
  await game.touch("touchStart", [[padlock.cx, padlock.cy, 0]]);
  await sleep(3400);
  await game.touch("touchEnd", []);
  await game.waitActive("GrownUpsCanvas/Check", 3000);
  await sleep(500);
  const prompt = (await game.probe("GrownUpsCanvas/Check/Prompt")).text;
  for (const w of prompt.split(" - ")) await game.tap(`GrownUpsCanvas/Check/Key${WORDS.indexOf(w.trim()) + 1}`);
  await game.waitActive("GrownUpsCanvas/Corner", 3000);
  await sleep(500);
}

module.exports = { enterRound, markedPlace, openCorner, playRound, reachSelection, two, WORDS };
