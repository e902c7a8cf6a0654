// The three browser engines the e2e plays in, each from Debian and driven the
// way it can be: Chromium (playwright-core, touch through the DevTools
// protocol), Firefox ESR (puppeteer-core over WebDriver BiDi, real touch
// actions) and WebKitGTK (its WebDriver with MiniBrowser under Xvfb; that
// driver has no touch, so the page is given touch events it makes itself).
// Each tab offers the same few things: evaluate, touch, keys, reload, back,
// forward, resize, screenshot, and the console errors seen.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const http = require("http");
const net = require("net");

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const DEVICES = {
  "phone-landscape": { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
  "phone-portrait": { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  tablet: { viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2 },
};

const FIREFOX = "/usr/bin/firefox-esr";
const CHROMIUM = "/usr/bin/chromium";
const WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver";

function webkitBrowser() {
  for (const dir of ["/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib"])
    for (const api of ["webkit2gtk-4.1", "webkit2gtk-4.0"]) {
      const p = `${dir}/${api}/MiniBrowser`;
      if (fs.existsSync(p)) return p;
    }
  return null;
}

// The engines this machine has, by name.
function available() {
  const out = [];
  if (fs.existsSync(CHROMIUM)) out.push("chromium");
  if (fs.existsSync(FIREFOX)) out.push("firefox");
  if (fs.existsSync(WEBKIT_DRIVER) && webkitBrowser()) out.push("webkit");
  return out;
}

// ---- Chromium --------------------------------------------------------------

class ChromiumTab {
  constructor(context, page, cdp) {
    this.context = context;
    this.page = page;
    this.cdp = cdp;
    this.errors = [];
    // The page's own warnings; the GPU driver's notes and deprecation notes
    // (SDL's audio node) are the browser's.
    this.warnings = [];
    page.on("console", (m) => {
      if (m.type() === "error") this.errors.push(m.text());
      if (m.type() === "warning" && !/GL Driver Message|is deprecated/.test(m.text())) this.warnings.push(m.text());
    });
    page.on("pageerror", (e) => this.errors.push(String(e)));
  }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  goto(url) { return this.page.goto(url); }
  url() { return this.page.url(); }
  reload() { return this.page.reload(); }
  back() { return this.page.goBack(); }
  forward() { return this.page.goForward(); }
  resize(width, height) { return this.page.setViewportSize({ width, height }); }
  screenshot(file) { return this.page.screenshot({ path: file }); }
  key(name) { return this.page.keyboard.press(name); }
  // Files given to the page's file input, as a person picking them would.
  setFiles(selector, files) { return this.page.setInputFiles(selector, files); }
  touch(type, points) {
    return this.cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: points.map(([x, y, id]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }
  close() { return this.context.close(); }
}

class Chromium {
  static async launch({ phoneAudio = false, webgl = true } = {}) {
    const { chromium } = require("playwright-core");
    const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--no-first-run", "--enable-unsafe-swiftshader"];
    if (!webgl) args.push("--disable-webgl", "--disable-3d-apis");
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    const b = new Chromium();
    b.browser = await chromium.launch({
      executablePath: CHROMIUM,
      args,
      // With `phoneAudio`, sound waits for a gesture as on phones.
      ignoreDefaultArgs: phoneAudio ? ["--autoplay-policy=no-user-gesture-required"] : [],
    });
    return b;
  }
  get name() { return "chromium"; }
  async open(device) {
    const context = await this.browser.newContext({ ...DEVICES[device], hasTouch: true, isMobile: true });
    const page = await context.newPage();
    return new ChromiumTab(context, page, await context.newCDPSession(page));
  }
  close() { return this.browser.close(); }
}

// ---- Firefox ---------------------------------------------------------------

class FirefoxTab {
  constructor(page) {
    this.page = page;
    this.errors = [];
    this.fingers = new Set();
    page.on("console", (m) => { if (m.type() === "error") this.errors.push(m.text()); });
    page.on("pageerror", (e) => this.errors.push(String(e)));
  }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  goto(url) { return this.page.goto(url); }
  url() { return this.page.url(); }
  reload() { return this.page.reload(); }
  back() { return this.page.goBack(); }
  forward() { return this.page.goForward(); }
  async resize(width, height) {
    const v = this.page.viewport();
    await this.page.setViewport({ ...v, width, height });
  }
  screenshot(file) { return this.page.screenshot({ path: file }); }
  // BiDi names the space bar by its character.
  key(name) { return this.page.keyboard.press(name === "Space" ? " " : name); }
  async setFiles(selector, files) {
    const input = await this.page.$(selector);
    await input.uploadFile(...files);
  }
  // The same calls as the DevTools protocol's as the tests use them: a
  // touchStart or touchMove lists the fingers down, a touchEnd the fingers
  // that lift (all of them when it lists none). Plain BiDi touch actions
  // (puppeteer's own add pointer angles this Firefox refuses).
  async touch(type, points) {
    const perform = (sources) => this.page.mainFrame().browsingContext.performActions(sources);
    const finger = (id, actions) => ({ type: "pointer", id: `finger${id}`,
      parameters: { pointerType: "touch" }, actions });
    const ids = new Set(points.map((p) => p[2]));
    const sources = [], landing = [];
    if (type === "touchEnd") {
      for (const id of [...this.fingers]) {
        if (ids.size && !ids.has(id)) continue;
        sources.push(finger(id, [{ type: "pointerUp", button: 0 }]));
        this.fingers.delete(id);
      }
    } else {
      for (const [x, y, id] of points) {
        const move = { type: "pointerMove", x: Math.round(x), y: Math.round(y) };
        if (this.fingers.has(id)) sources.push(finger(id, [move]));
        else landing.push(finger(id, [move, { type: "pointerDown", button: 0 }]));
      }
    }
    if (sources.length) await perform(sources);
    // Fingers landing together go down one action after the other: in one,
    // Firefox sends a touchstart per finger with every new finger in each,
    // and SDL reads a finger down twice as lifted and down again.
    for (const f of landing) {
      await perform([f]);
      this.fingers.add(Number(f.id.slice("finger".length)));
    }
  }
  close() { return this.page.close(); }
}

class Firefox {
  static async launch({ webgl = true } = {}) {
    process.env.PUPPETEER_SKIP_DOWNLOAD = "1";
    const puppeteer = require("puppeteer-core");
    const b = new Firefox();
    b.browser = await puppeteer.launch({
      browser: "firefox",
      executablePath: FIREFOX,
      headless: true,
      protocol: "webDriverBiDi",
      extraPrefsFirefox: {
        "media.autoplay.default": 0,
        "dom.w3c_touch_events.enabled": 1,
        "webgl.disabled": !webgl,
        "browser.shell.checkDefaultBrowser": false,
        "datareporting.policy.dataSubmissionEnabled": false,
        "app.update.enabled": false,
        "network.captive-portal-service.enabled": false,
      },
    });
    return b;
  }
  get name() { return "firefox"; }
  async open(device) {
    const page = await this.browser.newPage();
    const d = DEVICES[device];
    await page.setViewport({ ...d.viewport, deviceScaleFactor: d.deviceScaleFactor, hasTouch: true });
    return new FirefoxTab(page);
  }
  close() { return this.browser.close(); }
}

// ---- WebKitGTK -------------------------------------------------------------

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, "127.0.0.1", () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

function request(port, method, path, body) {
  return new Promise((resolve, reject) => {
    const data = body === undefined ? undefined : JSON.stringify(body);
    const req = http.request({ host: "127.0.0.1", port, method, path, headers: data ?
      { "Content-Type": "application/json", "Content-Length": Buffer.byteLength(data) } : {} }, (res) => {
      let text = "";
      res.on("data", (c) => { text += c; });
      res.on("end", () => {
        let json = {};
        try { json = JSON.parse(text || "{}"); } catch { /* not JSON */ }
        if (res.statusCode >= 400) reject(new Error(`WebDriver ${method} ${path}: ${text.slice(0, 400)}`));
        else resolve(json.value);
      });
    });
    req.on("error", reject);
    if (data) req.write(data);
    req.end();
  });
}

// Touch events made by the page itself, as the DevTools protocol would send
// them: `points` are the fingers down after the event.
function pageTouch([type, points]) {
  const canvas = Module.canvas;
  const down = (window.dinoFingers = window.dinoFingers || new Map());
  // WebKitGTK makes no Touch objects for pages: plain records with a Touch's fields.
  const make = ([x, y, id]) => ({ identifier: id, target: canvas, clientX: x, clientY: y,
    pageX: x + scrollX, pageY: y + scrollY, screenX: x, screenY: y, radiusX: 4, radiusY: 4, force: 1 });
  const now = new Map(points.map((p) => [p[2], p]));
  let changed;
  if (type === "touchEnd") {
    changed = [...down.values()].filter((p) => !now.has(p[2]));
  } else {
    changed = points.filter((p) => { const was = down.get(p[2]); return !was || was[0] !== p[0] || was[1] !== p[1]; });
    if (type === "touchStart") changed = changed.filter((p) => !down.has(p[2]));
  }
  const eventType = type === "touchStart" ? "touchstart" : type === "touchMove" ? "touchmove" : "touchend";
  let event;
  try { event = new TouchEvent(eventType, { bubbles: true, cancelable: true }); } catch { event = new Event(eventType, { bubbles: true, cancelable: true }); }
  const touches = points.map(make);
  for (const [name, list] of [["touches", touches], ["targetTouches", touches], ["changedTouches", changed.map(make)]])
    Object.defineProperty(event, name, { value: list });
  canvas.dispatchEvent(event);
  window.dinoFingers = now;
}

// Console errors and uncaught failures, kept by the page from the moment
// the driver can reach it.
function watchErrors() {
  if (window.dinoSeenErrors) return;
  window.dinoSeenErrors = [];
  const error = console.error.bind(console);
  console.error = (...args) => { window.dinoSeenErrors.push(args.map(String).join(" ")); error(...args); };
  window.addEventListener("error", (e) => window.dinoSeenErrors.push(String(e.message)));
  window.addEventListener("unhandledrejection", (e) => window.dinoSeenErrors.push(String(e.reason)));
}

// WebDriver's code points for the keys the tests press.
const WEBDRIVER_KEYS = { Tab: "\uE004", Enter: "\uE007", Escape: "\uE00C", Space: "\uE00D",
  ArrowLeft: "\uE012", ArrowUp: "\uE013", ArrowRight: "\uE014", ArrowDown: "\uE015" };

class WebKitTab {
  constructor(driver, session) {
    this.driver = driver;
    this.session = session;
    this.seen = [];
    this.last = Promise.resolve();
  }
  // One command at a time, in order: two at once (a test probing the ring
  // and its target together) and the driver drops the session.
  call(method, path, body) {
    const run = this.last.then(() => request(this.driver.port, method, `/session/${this.session}${path}`, body));
    this.last = run.catch(() => {});
    return run;
  }
  async evaluate(fn, arg) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn}).apply(null, [arguments[0]]))
        .then((v) => done({ v: v === undefined ? null : v }), (e) => done({ e: String(e) + " " + (e && e.stack) }));`;
    const r = await this.call("POST", "/execute/async", { script, args: [arg === undefined ? null : arg] });
    if (r && r.e) throw new Error(`${this.driver.name}: ${r.e}`);
    return r ? r.v : r;
  }
  async keepErrors() {
    try {
      this.seen.push(...await this.evaluate(() => { const e = window.dinoSeenErrors || []; window.dinoSeenErrors = e.length ? [] : e; return e; }));
      await this.evaluate(watchErrors);
    } catch { /* between pages */ }
  }
  get errors() { return this.seen; }
  async errorsNow() { await this.keepErrors(); return this.seen; }
  async goto(url) { await this.call("POST", "/url", { url }); await this.keepErrors(); }
  async url() { return this.call("GET", "/url"); }
  async reload() { await this.keepErrors(); await this.call("POST", "/refresh", {}); await this.keepErrors(); }
  async back() { await this.keepErrors(); await this.call("POST", "/back", {}); await this.keepErrors(); }
  async forward() { await this.call("POST", "/forward", {}); await this.keepErrors(); }
  async resize(width, height) {
    // The window's outer size: grown until the page sees what was asked.
    let rect = { width, height };
    for (let i = 0; i < 3; ++i) {
      await this.call("POST", "/window/rect", rect);
      await sleep(150);
      const inner = await this.evaluate(() => [innerWidth, innerHeight]);
      if (inner[0] === width && inner[1] === height) return;
      rect = { width: rect.width + width - inner[0], height: rect.height + height - inner[1] };
    }
  }
  async screenshot(file) {
    fs.writeFileSync(file, Buffer.from(await this.call("GET", "/screenshot"), "base64"));
  }
  // A key pressed and let go, named as the other engines name it.
  key(name) {
    const value = WEBDRIVER_KEYS[name] || name;
    return this.call("POST", "/actions", { actions: [{ type: "key", id: "keys",
      actions: [{ type: "keyDown", value }, { type: "keyUp", value }] }] });
  }
  // A file input takes the paths typed into it.
  async setFiles(selector, files) {
    const found = await this.call("POST", "/element", { using: "css selector", value: selector });
    const id = found[Object.keys(found)[0]];
    await this.call("POST", `/element/${id}/value`, { text: files.join("\n") });
  }
  // Through the driver (it arrives as the mouse: one finger, trusted, so the
  // page counts it as the person's gesture), or with `pageTouches` as touch
  // events the page makes.
  async touch(type, points) {
    if (this.pageTouches) return this.evaluate(pageTouch, [type, points]);
    const first = points.find((p) => p[2] === 0);
    const actions = [];
    if (type === "touchEnd") {
      if (this.mouseDown && !first) { actions.push({ type: "pointerUp", button: 0 }); this.mouseDown = false; }
    } else if (first) {
      actions.push({ type: "pointerMove", x: Math.round(first[0]), y: Math.round(first[1]), origin: "viewport" });
      if (!this.mouseDown) { actions.push({ type: "pointerDown", button: 0 }); this.mouseDown = true; }
    }
    if (actions.length) await this.call("POST", "/actions", { actions: [{ type: "pointer", id: "finger",
      parameters: { pointerType: "mouse" }, actions }] });
  }
  async close() { await this.keepErrors(); await this.call("DELETE", ""); }
}

class WebKit {
  // MiniBrowser runs in a virtual display of its own; `webgl` false starts
  // it with WebGL switched off.
  static async launch({ webgl = true } = {}) {
    const b = new WebKit();
    b.webgl = webgl;
    b.children = [];
    b.display = process.env.DISPLAY;
    if (!b.display) {
      const number = 90 + Math.floor(Math.random() * 400);
      const xvfb = spawn("Xvfb", [`:${number}`, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
        { stdio: "ignore" });
      b.children.push(xvfb);
      b.display = `:${number}`;
      await sleep(500);
    }
    b.port = await freePort();
    const driver = spawn(WEBKIT_DRIVER, [`--port=${b.port}`], {
      stdio: "ignore", env: { ...process.env, DISPLAY: b.display },
    });
    b.children.push(driver);
    for (let i = 0; ; ++i) {
      try { await request(b.port, "GET", "/status"); break; } catch (e) { if (i > 50) throw e; await sleep(100); }
    }
    return b;
  }
  get name() { return "webkit"; }
  async open(device) {
    const args = ["--automation"];
    if (!this.webgl) args.push("--enable-webgl=false");
    const s = await request(this.port, "POST", "/session", { capabilities: { alwaysMatch: {
      "webkitgtk:browserOptions": { binary: webkitBrowser(), args } } } });
    const tab = new WebKitTab(this, s.sessionId);
    const { width, height } = DEVICES[device].viewport;
    await tab.resize(width, height);
    return tab;
  }
  async close() {
    for (const c of this.children.reverse()) c.kill();
  }
}

const ENGINES = { chromium: Chromium, firefox: Firefox, webkit: WebKit };

function launch(engine = "chromium", options = {}) {
  return ENGINES[engine].launch(options);
}

// A tab over a Chromium page a test made itself (with its own context options).
async function chromiumTab(context, page) {
  return new ChromiumTab(context, page, await context.newCDPSession(page));
}

module.exports = { DEVICES, available, chromiumTab, launch, sleep };
