// Starts the game in the page: a loading screen with progress while the code
// and the assets arrive, the data folder in the browser's storage, sound
// unlocked by the first tap and paused in a hidden tab, and the service
// worker that keeps the site for offline play.
"use strict";
(function () {
  const loading = document.getElementById("loading");
  const fill = document.getElementById("fill");
  const message = document.getElementById("message");
  // Bytes per file as they arrive, for one bar over the code and the assets.
  const parts = { wasm: [0, 0], data: [0, 0] };
  // Filled in by make-site: this version's file names, and their sizes.
  const FILES = @FILES@;
  const SIZES = @SIZES@;
  window.dinoVersion = "@VERSION@";

  // With WebGL switched off, WebKit has no WebGLRenderingContext at all; the
  // runtime's canvas code tests contexts against it, and without it even the
  // 2D context of the software drawing fails.
  if (typeof WebGLRenderingContext === "undefined")
    window.WebGLRenderingContext = function WebGLRenderingContext() {};

  function showProgress() {
    let got = 0, total = 0;
    for (const [loaded, size] of Object.values(parts)) { got += loaded; total += size; }
    const percent = total > 0 ? Math.min(100, Math.round((100 * got) / total)) : 0;
    fill.style.width = percent + "%";
    loading.setAttribute("aria-valuenow", String(percent));
  }

  function fail(text) {
    loading.classList.add("failed");
    loading.style.display = "";
    message.textContent = text;
  }

  // Counts a copy of a response's body for the bar, while the response
  // itself goes to its reader untouched.
  async function countBytes(response, name) {
    const size = SIZES[name] || Number(response.headers.get("Content-Length")) || 0;
    parts[name] = [0, size];
    if (!response.body) return;
    const reader = response.body.getReader();
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      got += value.length;
      parts[name] = [got, Math.max(size, got)];
      showProgress();
    }
  }

  // Compiles the code while it arrives, from the response itself, so the
  // browser can keep the compiled code for the next start.
  async function compile(response, imports) {
    if (!response.ok) throw new Error(response.url + ": HTTP status " + response.status);
    if (typeof WebAssembly.instantiateStreaming === "function") {
      countBytes(response.clone(), "wasm").catch(() => {});
      return WebAssembly.instantiateStreaming(response, imports);
    }
    const bytes = await response.arrayBuffer();
    parts.wasm = [bytes.byteLength, bytes.byteLength];
    showProgress();
    return WebAssembly.instantiate(bytes, imports);
  }

  // The data folder: IndexedDB behind emscripten's file system, read back
  // before the game starts and written through after each save.
  let syncing = false, again = false;
  function persist() {
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn("Saving the data folder failed:", err);
      if (again) { again = false; persist(); }
    });
  }

  // Browsers start sound only after a gesture; touchstart is not one.
  let gestured = false;
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  function unlockAudio() {
    gestured = true;
    const ctx = audioContext();
    if (ctx && ctx.state === "suspended" && !document.hidden) ctx.resume();
  }
  for (const type of ["pointerup", "touchend", "mousedown", "keydown", "click"])
    document.addEventListener(type, unlockAudio, { capture: true, passive: true });
  document.addEventListener("visibilitychange", () => {
    const ctx = audioContext();
    if (!ctx) return;
    if (document.hidden) ctx.suspend();
    else if (gestured) ctx.resume();
  });

  // No page scrolling, zooming, selection or long-press menu on the game.
  for (const type of ["touchmove", "gesturestart", "dblclick", "contextmenu", "selectstart"])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });

  // The browser's back (and a phone's back gesture) stays in the game: one
  // history entry per screen level above the start screen, so back does
  // the on-screen back and only back on the start screen leaves the page.
  // `want` is the game's level; `moving` while our own history.go is on
  // its way (its popstate is ours, not the user's).
  let want = 0, moving = false;
  const entryLevel = () => (history.state && Number.isInteger(history.state.dinoLevel) ? history.state.dinoLevel : 0);
  function followLevel() {
    if (moving) return;
    const at = entryLevel();
    for (let l = at + 1; l <= want; ++l) history.pushState({ dinoLevel: l }, "");
    if (want < at) { moving = true; history.go(want - at); }
  }
  history.replaceState({ dinoLevel: 0 }, "");
  window.addEventListener("popstate", () => {
    if (moving) { moving = false; followLevel(); return; }
    if (!Module.calledRun) return;
    const at = entryLevel();
    const level = Module.ccall("dino_screen_level", "number", [], []);
    // Back: one on-screen back step. Forward: nothing to redo, so stay.
    if (at < level) want = Math.max(0, Module.ccall("dino_back", "number", [], []));
    followLevel();
  });

  // A picked picture goes to the game as PNG, drawn by the browser so any
  // picture it shows works, turned as the photo's orientation says and no
  // larger than the game uses; what the browser cannot draw goes as it came,
  // and the game says why it refuses it.
  const picture = document.getElementById("picture");
  function importPicture(bytes) {
    Module.FS.writeFile("/tmp/picture", bytes);
    Module.ccall("dino_import_picture", null, ["string"], ["/tmp/picture"]);
  }
  picture.addEventListener("change", async () => {
    const file = picture.files && picture.files[0];
    picture.value = "";
    if (!file || !Module.calledRun) return;
    const raw = new Uint8Array(await file.arrayBuffer());
    try {
      const bitmap = await createImageBitmap(file, { imageOrientation: "from-image" });
      const f = Math.min(1, 1600 / Math.max(bitmap.width, bitmap.height));
      const canvas = document.createElement("canvas");
      canvas.width = Math.max(1, Math.round(bitmap.width * f));
      canvas.height = Math.max(1, Math.round(bitmap.height * f));
      canvas.getContext("2d").drawImage(bitmap, 0, 0, canvas.width, canvas.height);
      const png = await new Promise((done) => canvas.toBlob(done, "image/png"));
      importPicture(png ? new Uint8Array(await png.arrayBuffer()) : raw);
    } catch (e) {
      importPicture(raw);
    }
  });

  window.Module = {
    // The grown-ups' corner asks for a picture.
    pickPicture() { picture.click(); },
    canvas: document.getElementById("canvas"),
    onScreenLevel(level) { want = level; followLevel(); },
    // The game's loop reports its first drawn frame here.
    onRuntimeInitialized() { window.dinoMainAt = performance.now(); },
    onFirstFrame() {
      window.dinoFirstFrameAt = performance.now();
      keepOffline();
      loading.style.opacity = "0";
      setTimeout(() => { loading.style.display = "none"; }, 300);
    },
    persistData: persist,
    // The asset package asks for its file by its plain name.
    locateFile(name) { return FILES[name] || name; },
    preRun: [() => {
      // The code and the assets are in: from here on the start is the game's own.
      window.dinoRunAt = performance.now();
      Module.ENV.DINO_ASSETS_DIR = "/assets";
      Module.ENV.DINO_DATA_DIR = "/data";
      Module.FS.mkdir("/data");
      Module.FS.mount(Module.FS.filesystems.IDBFS, {}, "/data");
      Module.addRunDependency("data-folder");
      Module.FS.syncfs(true, (err) => {
        if (err) console.warn("Reading the data folder failed:", err);
        Module.removeRunDependency("data-folder");
      });
    }],
    // The asset package reports "... (loaded/total)".
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) { parts.data = [Number(m[1]), Number(m[2])]; showProgress(); }
    },
    instantiateWasm(imports, done) {
      fetch(FILES["dino-puzzle.wasm"], { credentials: "same-origin" })
        .then((response) => compile(response, imports))
        .then((result) => done(result.instance, result.module))
        .catch((e) => { console.error("Loading the game failed:", e); fail("The game could not load. Please reload the page."); });
      // The audio context takes a while to make: now, while the code arrives,
      // instead of on the way to the first frame.
      try {
        Module.SDL2 = Module.SDL2 || {};
        if (!Module.SDL2.audioContext && typeof AudioContext !== "undefined")
          Module.SDL2.audioContext = new AudioContext();
      } catch (e) { /* the game then opens its own, or plays silent */ }
      return {};
    },
    onAbort(what) { fail("The game stopped: " + what); },
    print(text) { console.log(text); },
    // The game's log by its level tag; untagged lines are the runtime's own notes.
    printErr(text) {
      const level = (/^\[(\w+)\]/.exec(text) || [])[1];
      const out = level === "error" || level === "critical" ? console.error
        : level === "warning" ? console.warn
        : level === "info" ? console.info
        : level === "debug" || level === "trace" ? console.debug : console.warn;
      out(text);
    },
  };

  // The offline copy, once the page has everything: the worker then finds
  // the files in the browser's HTTP cache instead of downloading them again.
  function keepOffline() {
    if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
    navigator.serviceWorker.register("sw.js").catch((e) => console.warn("No offline copy:", e));
  }

  // Asks that the offline copy and the stars be kept when storage runs low;
  // on the first tap, as some browsers only ask the person after a gesture.
  function askToKeep() {
    document.removeEventListener("pointerup", askToKeep, true);
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted()
      .then((kept) => kept || navigator.storage.persist())
      .then((kept) => console.info("Storage kept when space runs low: " + kept))
      .catch(() => {});
  }
  document.addEventListener("pointerup", askToKeep, { capture: true, passive: true });
})();
