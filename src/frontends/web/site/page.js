// The page around the game: loads it, draws its surface on the canvas at the
// largest whole scale, plays its sounds through Web Audio, keeps its storage,
// and offers touch controls, full screen and the keys panel. The game's loop
// runs in the program (pakumo.js); this file only carries things between it
// and the browser.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("screen");
  const screen = canvas.getContext("2d", { alpha: false, willReadFrequently: params.has("frames") });
  let picture = null;
  let pictureAt = 0;
  const statusLine = document.getElementById("status");
  const noticeBox = document.getElementById("notice");
  const stage = document.getElementById("stage");
  const field = document.getElementById("field");
  const pads = [document.getElementById("pad-left"), document.getElementById("pad-right")];
  const keysDialog = document.getElementById("keys");
  const fast = params.has("fast");
  const wantedFrames = new Set();
  const frames = new Map(); // tick -> base64 RGBA, read back from the canvas
  let ended = false;
  let timer = 0; // the loop's next step
  let touchShown = params.get("touch") === "1";

  function say(text) {
    statusLine.textContent = text;
  }

  // ---- sound -------------------------------------------------------------
  const sound = {
    context: null,
    input: null, // everything is mixed into this
    finisher: null,
    gain: 1,
    effects: [], // decoded buffers
    effectBytes: [],
    tunes: [null, null],
    tuneFiles: ["pakumo_title.mp3", "pakumo_game.mp3"],
    // The tune the game plays now: which, from where, since when.
    tune: { playing: false, which: 0, fromMs: 0, sinceMs: 0, source: null, gain: null },
  };

  function soundRunning() {
    return sound.context !== null && sound.context.state === "running";
  }

  // Browsers let a page sound only after the player acted: the first key,
  // click or touch starts it. The game itself does not wait.
  async function startSound() {
    if (fast || sound.context !== null) {
      if (sound.context && sound.context.state !== "running") sound.context.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    const context = new Context();
    sound.context = context;
    sound.input = context.createGain();
    try {
      await context.audioWorklet.addModule("mix.js");
      sound.finisher = new AudioWorkletNode(context, "pakumo-mix", { outputChannelCount: [2] });
      sound.input.connect(sound.finisher).connect(context.destination);
    } catch (e) {
      // No worklet (an old browser, or a page not served over HTTPS): the
      // browser's compressor keeps the headroom instead.
      const volume = context.createGain();
      const limiter = context.createDynamicsCompressor();
      limiter.threshold.value = -3;
      limiter.knee.value = 2;
      limiter.ratio.value = 20;
      limiter.attack.value = 0.001;
      limiter.release.value = 0.15;
      sound.input.connect(volume).connect(limiter).connect(context.destination);
      sound.finisher = { volume };
    }
    applyGain();
    context.resume();
    sound.effectBytes.forEach((bytes, i) => decodeEffect(i, bytes));
    sound.tuneFiles.forEach((file, i) => loadTune(i, file));
    context.addEventListener("statechange", showSoundState);
    showSoundState();
  }

  function showSoundState() {
    if (ended) return;
    if (fast) say("replaying as fast as the page can, without sound");
    else if (!soundRunning()) say("click or press a key for sound");
    else if (params.has("replay")) say("replaying " + params.get("replay"));
    else say(touchShown ? "" : "arrows walk and jump, Z eats, X dashes, P pauses, M sound, Esc quits");
  }

  function decodeEffect(i, bytes) {
    if (!sound.context) return;
    sound.context.decodeAudioData(bytes.slice().buffer).then(
      (buffer) => (sound.effects[i] = buffer),
      () => console.log("pakumo: sound " + i + " can't be decoded; it stays silent"));
  }

  async function loadTune(i, file) {
    try {
      const response = await fetch(file);
      if (!response.ok) throw new Error(response.status + " " + response.statusText);
      sound.tunes[i] = await sound.context.decodeAudioData(await response.arrayBuffer());
      if (sound.tune.playing && sound.tune.which === i) startTuneSource();
    } catch (e) {
      console.log("pakumo: tune " + file + " can't be played (" + e.message + "); playing without music");
    }
  }

  function applyGain() {
    if (!sound.context || !sound.finisher) return;
    const now = sound.context.currentTime;
    if (sound.finisher.volume) sound.finisher.volume.gain.setTargetAtTime(sound.gain, now, 0.01);
    else sound.finisher.parameters.get("gain").setValueAtTime(sound.gain, now);
  }

  function stopTuneSource() {
    const t = sound.tune;
    if (!t.source) return;
    const now = sound.context.currentTime;
    t.gain.gain.setValueAtTime(1, now);
    t.gain.gain.linearRampToValueAtTime(0, now + 0.01); // no click
    t.source.stop(now + 0.012);
    t.source = null;
  }

  function startTuneSource() {
    const t = sound.tune;
    if (!soundRunning() || !sound.tunes[t.which]) return;
    stopTuneSource();
    const buffer = sound.tunes[t.which];
    const at = (t.fromMs + performance.now() - t.sinceMs) / 1000;
    if (at >= buffer.duration) return;
    const now = sound.context.currentTime;
    t.gain = sound.context.createGain();
    t.gain.gain.setValueAtTime(0, now);
    t.gain.gain.linearRampToValueAtTime(1, now + 0.01);
    t.source = sound.context.createBufferSource();
    t.source.buffer = buffer;
    t.source.connect(t.gain).connect(sound.input);
    t.source.start(now, Math.max(0, at));
  }

  // ---- what the program calls ----------------------------------------------
  const page = {
    digests: [],
    option(name) {
      if (name === "replayText") return page.replayText;
      if (name === "fast") return fast;
      if (name === "trace") return params.has("trace");
      if (name === "replay") return params.get("replay");
      if (name === "frames") return params.get("frames");
      return null;
    },
    replayText: null,
    setTitle(title) {
      if (!ended) document.title = title;
    },
    showError(message) {
      console.log("pakumo: " + message);
      say(message);
    },
    // The picture is read in place from the program's memory.
    present(memory, at, tick) {
      if (!picture || picture.data.buffer !== memory || pictureAt !== at) {
        picture = new ImageData(new Uint8ClampedArray(memory, at, 400 * 440 * 4), 400, 440);
        pictureAt = at;
      }
      screen.putImageData(picture, 0, 0);
      if (wantedFrames.has(tick)) frames.set(tick, readCanvas());
      if (!page.firstFrameAt) page.firstFrameAt = performance.now();
    },
    showNotice(text) {
      noticeBox.replaceChildren();
      const lines = text.split("\n").filter((line) => line.length > 0);
      for (const line of lines) {
        const space = line.indexOf(" ");
        const div = document.createElement("div");
        div.textContent = line.slice(space + 1);
        if (!div.textContent) div.className = "gap";
        div.style.fontSize = 13 * Number(line.slice(0, space)) + "px";
        noticeBox.append(div);
      }
      noticeBox.hidden = lines.length === 0;
      layout();
    },
    setVolume(gain) {
      sound.gain = gain;
      applyGain();
    },
    playSound(i) {
      if (!soundRunning() || !sound.effects[i]) return;
      const source = sound.context.createBufferSource();
      source.buffer = sound.effects[i];
      source.connect(sound.input);
      source.start();
    },
    soundData(i, bytes) {
      sound.effectBytes[i] = bytes;
      if (sound.context) decodeEffect(i, bytes);
    },
    tuneStart(which, fromMs) {
      const t = sound.tune;
      t.playing = true;
      t.which = which;
      t.fromMs = fromMs;
      t.sinceMs = performance.now();
      startTuneSource();
    },
    tuneStop() {
      sound.tune.playing = false;
      if (sound.context) stopTuneSource();
    },
    started(isFast) {
      showSoundState();
      if (isFast) {
        // As fast as the page can: a message to itself between batches.
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
          if (Module._pakumo_fast(500)) channel.port2.postMessage(0);
        };
        channel.port2.postMessage(0);
        return;
      }
      // Woken when the next tick is due (the program says when), not at
      // every display frame: a tick draws its picture as it ends, and the
      // browser shows it at its next frame.
      const step = () => {
        timer = 0;
        if (ended) return;
        timer = setTimeout(step, Module._pakumo_frame(performance.now()));
      };
      page.wake = () => {
        if (timer === 0 || ended) return;
        clearTimeout(timer);
        timer = setTimeout(step, 0);
      };
      step();
    },
    // An event may make something due sooner (going on after a pause).
    wake() {},
    ended(replay) {
      ended = true;
      noticeBox.hidden = true;
      if (replay) {
        document.title = "pakumo: the replay ended";
        say("The replay ended; its best score is saved.");
      } else {
        canvas.style.opacity = "0.4";
        say("The game ended; the best score is saved.");
        document.getElementById("again").hidden = false;
      }
      if (sound.context) sound.context.suspend();
    },
    digest(tick, hex) {
      page.digests[tick] = hex;
    },
    frame(tick) {
      return frames.get(tick) || null;
    },
    // For the tests: what the sound has ready and what sounds.
    soundState() {
      return {
        context: sound.context ? sound.context.state : "none",
        worklet: !!(sound.finisher && sound.finisher.parameters),
        effects: sound.effects.filter(Boolean).length,
        tunes: sound.tunes.filter(Boolean).length,
        tunePlaying: !!sound.tune.source,
        gain: sound.gain,
      };
    },
  };
  window.pakumoPage = page;

  function readCanvas() {
    const data = screen.getImageData(0, 0, 400, 440).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  }

  // ---- display ---------------------------------------------------------
  // The largest whole number of device pixels per game pixel that fits.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const bar = document.getElementById("bar").getBoundingClientRect().height;
    let width = window.innerWidth;
    let height = window.innerHeight - bar;
    const portrait = height > width;
    stage.classList.toggle("portrait", touchShown && portrait);
    stage.classList.toggle("landscape", touchShown && !portrait);
    for (const p of pads) p.hidden = !touchShown;
    if (touchShown) {
      if (portrait) height -= 160; // the two pads below the field
      else width -= 2 * (2 * 64 + 10 + 12); // a pad either side
    }
    const scale = Math.max(1, Math.floor(Math.min((width * ratio) / 400, (height * ratio) / 440)));
    canvas.style.width = (400 * scale) / ratio + "px";
    canvas.style.height = (440 * scale) / ratio + "px";
    field.style.width = canvas.style.width;
    noticeBox.style.transform = "scale(" + scale / ratio + ")";
  }
  window.addEventListener("resize", layout);
  document.addEventListener("fullscreenchange", layout);

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch((e) => say("no full screen here (" + e.message + ")"));
  }
  document.getElementById("fullscreen").addEventListener("click", toggleFullScreen);
  document.getElementById("again").addEventListener("click", () => location.reload());

  // ---- keys the page handles itself ------------------------------------------
  let rebinding = null; // the input waiting for its new key
  window.addEventListener(
    "keydown",
    (event) => {
      startSound();
      if (rebinding !== null) {
        event.preventDefault();
        event.stopImmediatePropagation();
        if (event.key !== "Escape") rebind(rebinding, event.key, event.code);
        rebinding = null;
        showKeys();
        return;
      }
      // The panel's keys are the panel's (Esc closes it), not the game's.
      if (keysDialog.open) {
        event.stopImmediatePropagation();
        return;
      }
      if (event.key === "F11" || (event.key === "Enter" && event.altKey)) {
        event.preventDefault();
        toggleFullScreen();
      }
    },
    true);
  for (const type of ["mousedown", "touchend", "click"])
    window.addEventListener(type, () => startSound(), true);
  // After the program has seen the event, the loop looks again at once.
  for (const type of ["keydown", "keyup", "focus", "touchstart", "touchend"])
    window.addEventListener(type, () => page.wake(), false);
  document.addEventListener("visibilitychange", () => page.wake());

  // ---- touch -------------------------------------------------------------
  // Every finger on the controls counts: a direction, dash and eat at once.
  function readTouches(event) {
    event.preventDefault();
    startSound();
    let held = 0;
    for (const key of document.querySelectorAll(".touch .key")) key.classList.remove("down");
    for (const touch of event.touches) {
      const key = document.elementFromPoint(touch.clientX, touch.clientY);
      if (!key || !key.dataset || !key.dataset.input) continue;
      held |= Number(key.dataset.input);
      key.classList.add("down");
    }
    if (window.Module && Module._pakumo_touch) Module._pakumo_touch(held);
  }
  for (const p of pads)
    for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"])
      p.addEventListener(type, readTouches, { passive: false });
  for (const key of document.querySelectorAll(".touch .pause"))
    key.addEventListener("touchstart", () => Module._pakumo_toggle_pause && Module._pakumo_toggle_pause(), {
      passive: false,
    });
  // A touch anywhere shows the controls on a screen the page did not know for a touch screen.
  window.addEventListener(
    "touchstart",
    () => {
      if (touchShown) return;
      touchShown = true;
      layout();
    },
    { passive: true, capture: true });
  if (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) touchShown = true;

  // ---- the keys panel --------------------------------------------------------
  const actions = [
    ["walk left", 2],
    ["walk right", 3],
    ["jump", 0],
    ["eat (and start)", 4],
    ["dash (held with a direction)", 5],
  ];

  function keyNames(bit) {
    return Module.ccall("pakumo_key_names", "string", ["number"], [bit]);
  }
  function rebind(bit, key, code) {
    Module.ccall("pakumo_rebind", null, ["number", "string", "string"], [bit, key, code]);
  }
  function showKeys() {
    const table = document.getElementById("key-table");
    table.replaceChildren();
    for (const [label, bit] of actions) {
      const row = table.insertRow();
      row.insertCell().textContent = label;
      const keys = row.insertCell();
      keys.textContent = rebinding === bit ? "press a key (Esc: keep)" : keyNames(bit);
      if (rebinding === bit) keys.className = "waiting";
      const change = document.createElement("button");
      change.type = "button";
      change.textContent = "Change";
      change.addEventListener("click", () => {
        rebinding = bit;
        showKeys();
      });
      row.insertCell().append(change);
    }
  }
  document.getElementById("keys-button").addEventListener("click", () => {
    if (!window.Module || !Module.calledRun) return;
    Module._pakumo_pause(); // the game waits while the keys change
    showKeys();
    keysDialog.showModal();
  });
  document.getElementById("keys-default").addEventListener("click", () => {
    Module.ccall("pakumo_default_keys", null, [], []);
    showKeys();
  });
  keysDialog.addEventListener("close", () => {
    rebinding = null;
    canvas.focus();
  });

  // ---- leaving -------------------------------------------------------------
  window.addEventListener("pagehide", () => {
    if (window.Module && Module._pakumo_pagehide) Module._pakumo_pagehide();
  });

  // ---- start -----------------------------------------------------------
  for (const tick of (params.get("frames") || "").split(",")) {
    const [first, last] = tick.split("-").map(Number);
    if (!Number.isInteger(first)) continue;
    for (let t = first; t <= (Number.isInteger(last) ? last : first); t++) wantedFrames.add(t);
  }

  async function start() {
    layout();
    const replay = params.get("replay");
    if (replay !== null) {
      try {
        const response = await fetch(new URL(replay, location.href));
        if (!response.ok) throw new Error(response.status + " " + response.statusText);
        page.replayText = await response.text();
      } catch (e) {
        page.showError("the replay " + replay + " can't be read (" + e.message + ")");
        return;
      }
    }
    window.Module = {
      print: (text) => console.log(text),
      printErr: (text) => console.log(text),
      onAbort: (what) => say("The game stopped: " + what),
    };
    const script = document.createElement("script");
    script.src = "pakumo.js";
    script.onerror = () => say("pakumo.js can't be loaded");
    document.body.append(script);
    canvas.focus();
  }
  start();
})();
