// Play without dragging in the browser: a whole round by one switch (Space
// only, switch access turned on in the grown-ups' corner) and one by
// tap-to-pick; and two hands: a second finger landing on a held piece does
// not take it, and two fingers each place a piece in the same frames. The
// keys' round is in game.test.js.
// Chromium plays all of it. Firefox and WebKitGTK play two pieces by the
// switch and two by tap-to-pick; Firefox, whose BiDi touch actions are
// real fingers, the two hands too. WebKitGTK's driver has no touch at all
// (its taps arrive as the mouse, one pointer; engines.js), and touch events
// the page made itself would test only themselves: no two hands there.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { GamePage, available, launch, startSite, sleep } = require("./browser.js");
const { enterRound, markedPlace, openCorner, reachSelection, two } = require("./round.js");

const engines = (process.env.DINO_WEB_ENGINES || available().join(","))
  .split(",").filter((e) => e && available().includes(e));
const TWO_HANDS = new Set(["chromium", "firefox"]);

// Each test on a site of its own (its own origin, so its own storage):
// Firefox keeps one profile for every page, and would hand the next test
// the switch or tap-to-pick the corner stored.
async function openGame(browser, device) {
  const site = await startSite();
  const game = await GamePage.open(browser, site.url, device);
  const close = game.close.bind(game);
  game.close = async () => {
    await close();
    site.server.close();
  };
  return game;
}

const near = (a, b, d = 6) => Math.hypot(a.cx - b.cx, a.cy - b.cy) < d;

// Into the corner, `taps` there, closed again.
async function corner(game, taps) {
  await openCorner(game);
  for (const t of taps) await game.tap(`GrownUpsCanvas/Corner/Access/${t}`);
  await game.tap("GrownUpsCanvas/Corner/CloseButton");
  await sleep(600);
}

// The switch: wait for the scan to bring the ring to `target`, then press.
// A press must land within the step it was meant for: with `fresh`, only as
// the ring arrives (seen elsewhere first), so the probes' and the key's delay
// cannot carry the press into the next step; without, the ring is there now
// because a press just started its pace again.
async function pressWhenRingAt(game, target, timeoutMs = 20000, fresh = true) {
  const until = Date.now() + timeoutMs;
  let seenElsewhere = !fresh;
  for (;;) {
    const [ring, at] = await Promise.all([
      game.probe("FocusCanvas/Ring"),
      typeof target === "string" ? game.probe(target) : target(),
    ]);
    const there = ring.active && near(ring, at);
    if (there && seenElsewhere) {
      await game.key("Space");
      return;
    }
    if (!there) seenElsewhere = true;
    if (Date.now() > until) throw new Error(`${game.name}: the scan never reached ${JSON.stringify(at)}`);
    await sleep(20);
  }
}

// The marked piece placed by two presses of the switch: one as the scan
// rings it, one as the scan carries it over its place.
async function placeBySwitch(game) {
  const { n, place } = await markedPlace(game);
  await pressWhenRingAt(game, `GameCanvas/Pecas/Peca${two(n)}`, 30000);
  // Picked up, it is over the marked place first, its pace begun again by
  // the press; a second press drops it there.
  await pressWhenRingAt(game, async () => place, 4000, false);
  await game.waitActive(`GameCanvas/Board/Prontas/Pronta${two(n)}`, 5000);
}

// The marked piece placed by tap-to-pick: a tap on it, a tap on its place.
// Picked, it stays home under the ring until the place is tapped. The ring
// comes, and the place's tap goes, a frame or two after the pick: a tap in
// the frame that picked is the pick's, and a slow engine's frames are long.
async function placeByTaps(game) {
  const { n, place } = await markedPlace(game);
  const piece = `GameCanvas/Pecas/Peca${two(n)}`;
  const home = await game.probe(piece);
  await game.tap(piece);
  await game.frames(2);
  const until = Date.now() + 2000;
  for (;;) {
    const ring = await game.probe("FocusCanvas/Ring");
    if (ring.active && near(ring, home)) break;
    assert.ok(Date.now() < until, `${game.name}: no ring on the tapped piece`);
    await sleep(30);
  }
  await game.touch("touchStart", [[place.cx, place.cy, 0]]);
  await sleep(60);
  await game.touch("touchEnd", []);
  await game.waitActive(`GameCanvas/Board/Prontas/Pronta${two(n)}`, 5000);
}

for (const engine of engines) {
  test.describe(engine, () => {
    let browser;
    test.before(async () => {
      browser = await launch(engine);
    });
    test.after(async () => {
      if (browser) await browser.close();
    });
    if (engine === "chromium") {
      chromiumRounds(() => browser);
    } else {
      // Two pieces each way rather than two whole rounds, to keep the run
      // short: the switch's presses arrive as this engine's keys, the taps as
      // its touch (WebKitGTK: the driver's mouse). Not both ways in one round:
      // with the switch on, its scan carries a tapped piece onto the place
      // the next tap is meant for.
      test("phone-landscape: two pieces by one switch", async () => {
        const game = await openGame(browser, "phone-landscape");
        try {
          await corner(game, ["Switch/Toggle", "Pace/Down", "Pace/Down", "Pace/Down"]);
          await pressWhenRingAt(game, "InicialCanvas/PlayButton");
          await game.waitActive("SelecaoCanvas/Cards/Dino2");
          await sleep(600);
          await pressWhenRingAt(game, "SelecaoCanvas/Cards/Dino2");
          await game.waitActive("GameCanvas/Pecas/Peca01");
          await sleep(600);
          for (let placed = 0; placed < 2; ++placed) {
            await placeBySwitch(game);
            await sleep(1300);
          }
          await game.screenshot("switch-two-pieces");
          assert.deepStrictEqual(await game.allErrors(), []);
        } finally {
          await game.close();
        }
      });
      test("tablet: two pieces by tap-to-pick", async () => {
        const game = await openGame(browser, "tablet");
        try {
          await corner(game, ["HoldFree/Toggle"]);
          await reachSelection(game);
          await enterRound(game, 3);
          for (let placed = 0; placed < 2; ++placed) {
            await placeByTaps(game);
            await sleep(1300);
          }
          await game.screenshot("tap-to-pick-two-pieces");
          assert.deepStrictEqual(await game.allErrors(), []);
        } finally {
          await game.close();
        }
      });
    }
    if (TWO_HANDS.has(engine)) twoHands(() => browser);
  });
}

function chromiumRounds(browserOf) {
  test("phone-landscape: a whole round by one switch", async () => {
    const game = await openGame(browserOf(), "phone-landscape");
    try {
      // One switch on, the pace down to its quickest (two seconds less three halves).
      await corner(game, ["Switch/Toggle", "Pace/Down", "Pace/Down", "Pace/Down"]);
      await pressWhenRingAt(game, "InicialCanvas/PlayButton");
      await game.waitActive("SelecaoCanvas/Cards/Dino2");
      await sleep(600);
      await pressWhenRingAt(game, "SelecaoCanvas/Cards/Dino2");
      await game.waitActive("GameCanvas/Pecas/Peca01");
      await sleep(600);
      for (let placed = 0; placed < 10; ++placed) {
        await placeBySwitch(game);
        if (placed === 0) await game.screenshot("switch-first-piece");
        if (placed < 9) await sleep(1300);
      }
      await game.waitActive("GameCanvas/Parabens", 5000);
      await sleep(700);
      await game.screenshot("switch-congratulations");
      assert.deepStrictEqual(game.errors, []);
    } finally {
      await game.close();
    }
  });

  test("tablet: a whole round by tap-to-pick", async () => {
    const game = await openGame(browserOf(), "tablet");
    try {
      await corner(game, ["HoldFree/Toggle"]);
      await reachSelection(game);
      await enterRound(game, 3);
      for (let placed = 0; placed < 10; ++placed) {
        await placeByTaps(game);
        if (placed < 9) await sleep(1300);
      }
      await game.waitActive("GameCanvas/Parabens", 5000);
      await sleep(700);
      await game.screenshot("tap-to-pick-congratulations");
      assert.deepStrictEqual(game.errors, []);
    } finally {
      await game.close();
    }
  });
}

function twoHands(browserOf) {
  // A second finger lands on the piece the first one holds and moves off: the
  // piece stays with the first finger and drops where that one lifts.
  test("tablet: a second finger on a held piece does not take it", async () => {
    const game = await openGame(browserOf(), "tablet");
    try {
      await reachSelection(game);
      await enterRound(game, 1);
      const { n, place } = await markedPlace(game);
      const path = `GameCanvas/Pecas/Peca${two(n)}`;
      const a = await game.probe(path);
      await game.touch("touchStart", [[a.cx, a.cy, 0]]);
      await sleep(50);
      const lead = { cx: a.cx + 40, cy: a.cy };
      await game.touch("touchMove", [[lead.cx, lead.cy, 0]]);
      await sleep(80);
      const held = await game.probe(path);
      await game.touch("touchStart", [[lead.cx, lead.cy, 0], [held.cx, held.cy, 1]]);
      await sleep(50);
      // The second finger slides off the piece, up or down, staying on the
      // screen (Firefox refuses a finger beyond it).
      const off = held.cy > 400 ? -200 : 200;
      for (let i = 1; i <= 10; ++i) {
        const u = i / 10;
        await game.touch("touchMove", [
          [lead.cx + (place.cx - lead.cx) * u, lead.cy + (place.cy - lead.cy) * u, 0],
          [held.cx, held.cy + off * u, 1]]);
        await sleep(35);
      }
      await sleep(80);
      const over = await game.probe(path);
      assert.ok(near(over, place, 30), `${game.name}: the piece is at ${over.cx},${over.cy}, not with its finger`);
      await game.touch("touchEnd", [[held.cx, held.cy + off, 1]]);  // lifts only the second finger
      await sleep(200);
      assert.strictEqual((await game.probe(`GameCanvas/Board/Prontas/Pronta${two(n)}`)).active, false);
      await game.touch("touchEnd", []);
      await game.waitActive(`GameCanvas/Board/Prontas/Pronta${two(n)}`, 5000);
      assert.deepStrictEqual(game.errors, []);
    } finally {
      await game.close();
    }
  });

  // Two children at once at the big level (free order): each finger carries
  // its own piece to that piece's place in the same moves, and both lift in
  // the same event: both pieces land.
  test("tablet: two fingers each place a piece in the same frames", async () => {
    const game = await openGame(browserOf(), "tablet");
    try {
      await game.waitActive("InicialCanvas/PlayButton", 20000);
      await sleep(800);
      await game.tap("InicialCanvas/PlayButton");
      await game.waitActive("SelecaoCanvas/Levels/Row/LevelBig");
      await sleep(600);
      await game.tap("SelecaoCanvas/Levels/Row/LevelBig");
      await game.tap("SelecaoCanvas/Cards/Dino5");
      await game.waitActive("GameCanvas/Board");
      await sleep(700);
      const pairs = [[1, 6], [3, 8]];
      for (const [m, n] of pairs) {
        const a = await game.probe(`GameCanvas/Pecas/Peca${two(m)}`);
        const b = await game.probe(`GameCanvas/Pecas/Peca${two(n)}`);
        const ta = await game.probe(`GameCanvas/Board/Lugares/Lugar${two(m)}`);
        const tb = await game.probe(`GameCanvas/Board/Lugares/Lugar${two(n)}`);
        await game.touch("touchStart", [[a.cx, a.cy, 0], [b.cx, b.cy, 1]]);
        await sleep(50);
        for (let i = 1; i <= 10; ++i) {
          const u = i / 10;
          await game.touch("touchMove", [
            [a.cx + (ta.cx - a.cx) * u, a.cy + (ta.cy - a.cy) * u, 0],
            [b.cx + (tb.cx - b.cx) * u, b.cy + (tb.cy - b.cy) * u, 1]]);
          await sleep(35);
        }
        await sleep(80);
        await game.frames(2);
        await game.touch("touchEnd", []);
        await game.waitActive(`GameCanvas/Board/Prontas/Pronta${two(m)}`, 5000);
        await game.waitActive(`GameCanvas/Board/Prontas/Pronta${two(n)}`, 5000);
        await sleep(1300);
      }
      await game.screenshot("two-fingers-big");
      assert.deepStrictEqual(game.errors, []);
    } finally {
      await game.close();
    }
  });
}
