// A family's own pictures in the browser, through the page's real file
// input (the one that offers the camera on phones): a PNG, a phone photo
// stored sideways with its orientation tag, and a WebP each become a card
// after the packaged drawings and play to the congratulation panel; after a
// reload the cards are still there (kept in the page's persistent storage);
// a file that is not a picture is refused with its message and nothing is
// kept. In each engine whose driver can fill a file input.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { GamePage, ROOT, available, launch, startSite, sleep } = require("./browser.js");
const { openCorner, playRound, reachSelection } = require("./round.js");

const engines = (process.env.DINO_WEB_ENGINES || available().join(","))
  .split(",").filter((e) => e && available().includes(e));
const PICTURES = path.join(ROOT, "tests/fixtures/pictures");
const CORNER = "GrownUpsCanvas/Corner";
const NOTICE = "NoticeCanvas/Notice/Text";

// A JPEG as a phone's camera writes it held upright: the pixels sideways and
// an EXIF orientation tag (6: turn a quarter clockwise) saying so.
function withOrientation(jpeg, orientation) {
  const tiff = Buffer.from([0x4d, 0x4d, 0, 42, 0, 0, 0, 8, 0, 1,
    0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, orientation, 0, 0, 0, 0, 0, 0]);
  const head = Buffer.from([0xff, 0xe1, 0, 0, ...Buffer.from("Exif\0\0", "binary")]);
  head.writeUInt16BE(2 + 6 + tiff.length, 2);
  return Buffer.concat([jpeg.subarray(0, 2), head, tiff, jpeg.subarray(2)]);
}

function files() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "dino-web-pictures-"));
  const write = (name, bytes) => { const p = path.join(dir, name); fs.writeFileSync(p, bytes); return p; };
  return {
    dir,
    png: path.join(PICTURES, "drawing.png"),
    photo: write("photo.jpg", withOrientation(fs.readFileSync(path.join(PICTURES, "photo.jpg")), 6)),
    webp: path.join(PICTURES, "picture.webp"),
    notes: write("notes.png", "dear diary, today we drew a dinosaur"),
  };
}

const noticeText = async (game) => (await game.probe(NOTICE)).text || "";

// "Add" in the corner opens the page's picture input; the file is picked in it.
async function pick(game, file) {
  if (game.engine === "chromium") {
    const [chooser] = await Promise.all([game.page.waitForEvent("filechooser", { timeout: 10000 }),
      game.tap(`${CORNER}/Pictures/Add`)]);
    assert.ok(await chooser.element().evaluate((e) => e.id === "picture" && e.accept === "image/*"));
    await chooser.setFiles(file);
  } else {
    await game.setFiles("#picture", [file]);
  }
}

async function importPicture(game, file, count) {
  await pick(game, file);
  await game.waitFor(() => /puzzle now/.test(JSON.parse(Module.ccall("dino_probe", "string", ["string"],
    ["NoticeCanvas/Notice/Text"])).text || ""), undefined, 30000, `the notice of picture ${count}`).catch(async (e) => {
    throw new Error(`${e.message}; the notice says: ${await noticeText(game)}`);
  });
  await game.waitFor((want) => JSON.parse(Module.ccall("dino_probe", "string", ["string"],
    ["GrownUpsCanvas/Corner/Pictures/Value"])).text === want, `Picture ${count} of ${count}`,
  30000, `picture ${count}`);
  assert.match(await noticeText(game), /puzzle now/);
}

// Pages through the cards until the card of drawing `d` shows.
async function showCard(game, d) {
  for (let page = 0; page < 6; ++page) {
    if ((await game.probe(`SelecaoCanvas/Cards/Dino${d}`)).active) return;
    const next = await game.probe("SelecaoCanvas/Cards/NextPage");
    if (!next.active) break;
    await game.tap("SelecaoCanvas/Cards/NextPage");
    await sleep(500);
  }
  await game.waitActive(`SelecaoCanvas/Cards/Dino${d}`, 2000);
}

const madeFiles = (game) => game.evaluate(() => {
  try { return Module.FS.readdir("/data/content").filter((n) => n.startsWith("picture-")).length; } catch { return 0; }
});

for (const engine of engines) {
  const device = engine === "firefox" ? "phone-portrait" : "phone-landscape";
  test(`${engine} ${device}: three pictures through the file input play to the end, stay after a reload; a non-picture is refused`, async () => {
    const site = await startSite();
    const browser = await launch(engine);
    const f = files();
    let game;
    try {
      game = await GamePage.open(browser, site.url, device);
      await openCorner(game);
      assert.strictEqual((await game.probe(`${CORNER}/Pictures/Value`)).text, "No pictures yet");
      // Refused first: nothing kept, and the game plays on.
      await pick(game, f.notes);
      await game.waitFor(() => /cannot be a puzzle/.test(JSON.parse(Module.ccall("dino_probe", "string",
        ["string"], ["NoticeCanvas/Notice/Text"])).text || ""), undefined, 15000, "the refusal");
      assert.match(await noticeText(game), /This picture cannot be a puzzle: .*not a picture/);
      assert.strictEqual(await madeFiles(game), 0);
      await importPicture(game, f.png, 1);
      await importPicture(game, f.photo, 2);
      await importPicture(game, f.webp, 3);
      assert.strictEqual(await madeFiles(game), 6);
      await game.screenshot("pictures-corner");
      await game.tap(`${CORNER}/CloseButton`);
      await sleep(600);
      await reachSelection(game, "SelecaoCanvas/Cards");
      for (const d of [100, 101, 102]) {
        await showCard(game, d);
        await game.screenshot(`picture-card-${d}`);
        await playRound(game, d, false);
        // Back on the page of the drawing just played.
        await game.tap("GameCanvas/Parabens/ChooseButton");
        await game.waitActive(`SelecaoCanvas/Cards/Dino${d}`, 10000);
        await sleep(600);
      }
      // The photo stands upright: the picture kept for it is taller than wide.
      const [w, h] = await game.evaluate(() => {
        const png = Module.FS.readFile("/data/content/picture-101-0.png");
        const v = new DataView(png.buffer, png.byteOffset);
        return [v.getUint32(16), v.getUint32(20)];
      });
      assert.ok(w < h, `the photo is kept ${w} x ${h}`);
      await game.reload();
      await reachSelection(game, "SelecaoCanvas/Cards");
      for (const d of [100, 101, 102]) await showCard(game, d);
      await showCard(game, 101);
      assert.ok((await game.probe("SelecaoCanvas/Cards/Dino101/Star")).found, "the photo's round keeps its star");
      assert.strictEqual(await madeFiles(game), 6);
      assert.deepStrictEqual(await game.allErrors(), []);
    } finally {
      if (game) await game.close();
      await browser.close();
      site.server.close();
      fs.rmSync(f.dir, { recursive: true, force: true });
    }
  });
}
