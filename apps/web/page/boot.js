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

  // Reads a response to the end, counting its bytes into parts[name].
  async function readCounted(response, name) {
    if (!response.ok) throw new Error(response.url + ": HTTP status " + response.status);
    const size = Number(response.headers.get("Content-Length")) || 0;
    parts[name] = [0, size];
    if (!response.body) {
      const all = new Uint8Array(await response.arrayBuffer());
      parts[name] = [all.length, all.length];
      showProgress();
      return all;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      got += value.length;
      parts[name] = [got, Math.max(size, got)];
      showProgress();
    }
    const all = new Uint8Array(got);
    let at = 0;
    for (const c of chunks) { all.set(c, at); at += c.length; }
    return all;
  }

  // Compiles the code while it arrives, counting its bytes for the bar.
  async function compileCounted(response, imports) {
    if (!response.ok) throw new Error(response.url + ": HTTP status " + response.status);
    if (!response.body || typeof WebAssembly.instantiateStreaming !== "function" ||
        typeof TransformStream === "undefined")
      return WebAssembly.instantiate(await readCounted(response, "wasm"), imports);
    const size = Number(response.headers.get("Content-Length")) || 0;
    let got = 0;
    parts.wasm = [0, size];
    const counted = response.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        got += chunk.length;
        parts.wasm = [got, Math.max(size, got)];
        showProgress();
        controller.enqueue(chunk);
      },
    }));
    return WebAssembly.instantiateStreaming(
      new Response(counted, { headers: { "Content-Type": "application/wasm" } }), imports);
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

  window.Module = {
    canvas: document.getElementById("canvas"),
    // The game's loop reports its first drawn frame here.
    onFirstFrame() {
      window.dinoFirstFrameAt = performance.now();
      loading.style.opacity = "0";
      setTimeout(() => { loading.style.display = "none"; }, 300);
    },
    persistData: persist,
    preRun: [() => {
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
      fetch("dino-puzzle.wasm", { credentials: "same-origin" })
        .then((response) => compileCounted(response, imports))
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
    // The game's log: errors stay errors, the rest is a warning at most.
    printErr(text) { (/^\[(error|critical)\]/.test(text) ? console.error : console.warn)(text); },
  };

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("No offline copy:", e));
    });
  }
})();
