// The page around the game: loads the program (pakumo.js), whose player's
// loop runs the game, and carries things between it and the browser: the
// display, the sound, the storage, the touch controls and the keys panel,
// each a module of its own. Everything a player would call a rule of the
// game's behaviour is the program's.
import { createDisplay } from "./display.js";
import { setupKeysPanel } from "./keys_panel.js";
import { createSound } from "./sound.js";
import { storage } from "./storage.js";
import { setupTouch } from "./touch.js";

const params = new URLSearchParams(location.search);
const fast = params.has("fast") && params.has("replay");
const testing = params.has("test") || params.has("trace") || params.has("frames");
const canvas = document.getElementById("screen");
const statusLine = document.getElementById("status");
let ended = false;
let failed = false; // an error is on the status line
let timer = 0; // the loop's next step

function say(text) {
  statusLine.textContent = text;
}

const display = createDisplay({
  canvas,
  stage: document.getElementById("stage"),
  field: document.getElementById("field"),
  pads: [document.getElementById("pad-left"), document.getElementById("pad-right")],
  bar: document.getElementById("bar"),
  say,
});
const sound = createSound({ onState: showSoundState });
const touch = setupTouch({
  pads: [document.getElementById("pad-left"), document.getElementById("pad-right")],
  display,
  onHeld: (held) => window.Module && Module._pakumo_touch && Module._pakumo_touch(held),
  onCommand: (name) => window.Module && Module.calledRun &&
    Module.ccall("pakumo_command", null, ["string"], [name]),
  onTouch: startSound,
});
const keysPanel = setupKeysPanel({
  dialog: document.getElementById("keys"),
  table: document.getElementById("key-table"),
  openButton: document.getElementById("keys-button"),
  defaultsButton: document.getElementById("keys-default"),
  canvas,
});

function startSound() {
  if (!fast && !ended) sound.start();
}

function showSoundState() {
  if (ended || failed) return;
  if (fast) say("replaying as fast as the page can, without sound");
  else if (!sound.running) say(display.touchShown ? "tap for sound" : "click or press a key for sound");
  else if (params.has("replay")) say("replaying " + params.get("replay"));
  else say(display.touchShown ? "" : "arrows walk and jump, Z eats, X dashes, P pauses, M sound, Esc quits");
}

// ---- what the program calls ------------------------------------------------
const page = {
  storage,
  sound,
  replayText: null,
  option(name) {
    if (name === "replayText") return page.replayText;
    return params.get(name);
  },
  setup(width, height, inputs, sounds) {
    display.setup(width, height);
    touch.setInputs(inputs);
    sound.setEffectCount(sounds);
  },
  setTitle(title) {
    if (!ended) document.title = title;
  },
  // What went wrong stays on the status line.
  showError(message) {
    console.log("pakumo: " + message);
    failed = true;
    say(message);
  },
  present(memory, at, tick, capture) {
    display.present(memory, at);
    if (!page.firstFrameAt) {
      page.firstFrameAt = performance.now();
      performance.mark("pakumo-first-frame");
      keepForOffline();
    }
    page.onPresent(tick, capture);
  },
  // On a touch screen, buttons to go on or quit stand beside the pause notice.
  paused(isPaused) {
    pausedControls.hidden = !(isPaused && display.touchShown);
  },
  onPresent() {},
  toggleFullScreen: () => display.toggleFullScreen(),
  digest() {},
  started(isFast) {
    if (display.touchShown) touchScreen();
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
      timer = setTimeout(step, Module._pakumo_frame());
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
  ended(replay, saved) {
    ended = true;
    if (replay) {
      document.title = "pakumo: the replay ended";
      say("The replay ended; the best score stays as it was.");
    } else {
      canvas.style.opacity = "0.4";
      say(saved ? "The game ended; the best score is saved."
        : "The game ended, but the browser's storage refused the best score: it is not saved.");
      document.getElementById("again").hidden = false;
    }
    sound.stop();
  },
};
window.pakumoPage = page;

// Once the first frame shows, the site is kept for playing offline (sw.js):
// not on the first frame's way.
function keepForOffline() {
  if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register("sw.js").catch((e) =>
    console.log("pakumo: the page can't be kept for playing offline (" + e.message + ")"));
}

// The player plays by touch: the program's notices speak of tapping.
function touchScreen() {
  if (window.Module && Module.calledRun) Module._pakumo_touch_screen();
  showSoundState();
}
display.onTouchShown(touchScreen);

// ---- the page's own keys and buttons ------------------------------------------
window.addEventListener("keydown", (event) => {
  startSound();
  if (keysPanel.takeKey(event)) event.stopImmediatePropagation();
}, true);
for (const type of ["mousedown", "touchend", "click"]) window.addEventListener(type, startSound, true);
// After the program has seen the event, the loop looks again at once.
for (const type of ["keydown", "keyup", "focus", "touchstart", "touchend"])
  window.addEventListener(type, () => page.wake(), false);
document.addEventListener("visibilitychange", () => page.wake());
document.getElementById("fullscreen").addEventListener("click", () => display.toggleFullScreen());
const pausedControls = document.getElementById("paused-controls");
for (const button of pausedControls.querySelectorAll("button"))
  button.addEventListener("click", () => {
    if (window.Module && Module.calledRun) Module.ccall("pakumo_command", null, ["string"], [button.dataset.command]);
  });
document.getElementById("again").addEventListener("click", () => location.reload());
window.addEventListener("pagehide", () => {
  if (window.Module && Module._pakumo_pagehide) Module._pakumo_pagehide();
});

// ---- start -------------------------------------------------------------------
// The program is loaded (and compiled as it streams in) by index.html at
// once; its main waits until the page is ready for it (the test hooks, a
// replay's text).
function letProgramRun(ready) {
  Module.onAbort = (what) => say("The game stopped: " + what);
  Module.onLoadFailed = (what) => page.showError(what);
  if (Module.loadFailed) Module.onLoadFailed(Module.loadFailed);
  ready.then(Module.letRun);
}

// What the page readies before the program's main: true when it may run.
async function start() {
  display.layout();
  if (testing) (await import("./test_hooks.js")).installTestHooks(page, display, sound);
  const replay = params.get("replay");
  if (replay !== null) {
    try {
      const response = await fetch(new URL(replay, location.href));
      if (!response.ok) throw new Error(response.status + " " + response.statusText);
      page.replayText = await response.text();
    } catch (e) {
      page.showError("the replay " + replay + " can't be read (" + e.message + ")");
      return false;
    }
  }
  canvas.focus();
  return true;
}
letProgramRun(start());
