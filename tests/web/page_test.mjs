// The page's finer points in a real browser (Debian's chromium, headless),
// driven with real key, mouse and touch events through the DevTools
// protocol: a quick tap, a long random game, the volume keys, the mixer, the
// pause's notice, storage, the keys panel, touch, a pad, scrolling and full
// screen. What every engine must do is in engines_test.mjs.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { cpSync, readFileSync, mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { execFileSync } from "node:child_process";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { crashPage, game, launch, nativeRun, openPage, randomReplay, root, serve, shownRun, site, sleep } from "./support.mjs";

// Scene numbers as the trace shows them.
const SceneTitle = 0;

const randomGame = randomReplay(12000, 20);
let browser;
let server;

before(async () => {
  server = await serve(site, new Map([
    ["/random.txt", Buffer.from(randomGame)],
    ["/bad.txt", Buffer.from("not a replay\n")],
  ]));
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// With the tests' parameter, the page loads what its tests read (test_hooks.js).
const url = (query = "") => server.url + "index.html" + (query ? query + "&test=1" : "?test=1");

function errors(consoleLines) {
  return consoleLines.filter((line) => line.type === "error");
}

async function waitForScene(page, scene, timeout = 5000) {
  await page.waitForFunction((s) => Module._pakumo_test_scene() === s, { timeout }, scene);
}

async function waitForTicks(page, ticks, timeout = 5000) {
  await page.waitForFunction((t) => Module._pakumo_test_ticks() >= t, { timeout }, ticks);
}

// The rows where what the canvas shows is not the game's own surface.
async function rowsOverTheSurface(page) {
  return page.evaluate(() => {
    const shown = pakumoPage.pictureData();
    const surface = new Uint8Array(Module.HEAPU8.buffer, Module._pakumo_test_surface(), 400 * 440 * 4);
    const rows = [];
    for (let y = 0; y < 440; y++)
      for (let x = 0; x < 400; x++) {
        const i = (y * 400 + x) * 4; // R G B A against the surface's B G R 0
        if (shown[i] !== surface[i + 2] || shown[i + 1] !== surface[i + 1] || shown[i + 2] !== surface[i]) {
          rows.push(y);
          break;
        }
      }
    return rows;
  });
}

describe("starting the game", () => {
  for (const [name, press] of [
    // Down and up within the same tick: the press is latched until read.
    ["a quick tap", async (page) => {
      await page.keyboard.down("z");
      await page.keyboard.up("z");
    }],
  ]) {
    test(name, async () => {
      const { page, context, consoleLines } = await openPage(browser, url());
      await waitForTicks(page, 25); // the prompt is up
      await press(page);
      await page.waitForFunction(() => Module._pakumo_test_scene() !== 0, { timeout: 3000 });
      assert.match(await page.$eval("#status", (e) => e.textContent), /^(?!click)/, "sound started");
      assert.deepEqual(errors(consoleLines), []);
      await context.close();
    });
  }
});

describe("a replay gives the native run's trace and frames", () => {
  const ticks = [1, 30, 140, 700, 1500, 2200, 2900, 3000, 3500, 3700, 3900, 4100];
  const cases = [
    // tests/replays' games are played in every engine (engines_test.mjs).
    ["random.txt", null, [1, 100, 500, 1000, 2500, 4000, 6000, 8000, 9500, 11000, 11999]],
  ];
  for (const [name, path, frameTicks] of cases) {
    test(name, async () => {
      let file = path;
      if (file === null) {
        file = join(mkdtempSync(join(tmpdir(), "pakumo-web-")), name);
        writeFileSync(file, randomGame);
      }
      const lastTick = readFileSync(file, "latin1").split("\n").filter((l) => /^\d+ [0-9a-fA-F]+$/.test(l))
        .reduce((sum, l) => sum + Number(l.split(" ")[0]), 0);
      const expected = nativeRun(file, [...frameTicks, lastTick]);
      assert.ok(frameTicks.length >= 10 && expected.frames.size === frameTicks.length + 1);
      const query = `?replay=${name}&fast=1&trace=1&frames=${frameTicks.join(",")}`;
      const { page, context, consoleLines } = await openPage(browser, url(query));
      await page.waitForFunction(() => document.title === "pakumo: the replay ended", { timeout: 120000 });
      const digests = await page.evaluate(() => window.pakumoPage.digests);
      assert.equal(digests.length, expected.digests.length, "ticks traced");
      const first = digests.findIndex((d, tick) => d !== expected.digests[tick]);
      assert.equal(first, -1, `the trace differs from tick ${first} on`);
      for (const tick of frameTicks) {
        const frame = await page.evaluate((t) => window.pakumoPage.frame(t), tick);
        assert.ok(frame, `no frame read back at tick ${tick}`);
        assert.ok(Buffer.from(frame, "base64").equals(expected.frames.get(tick)), `frame ${tick} differs`);
      }
      // The last frame stays; the best score the session reached is the
      // native run's, but a watched replay leaves the stored one alone.
      const last = await page.evaluate(() => {
        const data = pakumoPage.pictureData();
        let text = "";
        for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
        return btoa(text);
      });
      assert.ok(Buffer.from(last, "base64").equals(expected.frames.get(expected.digests.length - 1)), "the last frame");
      assert.equal(`${await game(page, "high_score")}\r\n`, expected.score);
      assert.equal(await page.evaluate(() => localStorage.getItem("pakumo.ranking")), null);
      assert.deepEqual(errors(consoleLines), []);
      await context.close();
    });
  }
});

test("the volume keys and the pause reach the sound", async () => {
  const { page, context, consoleLines } = await openPage(browser, url());
  await waitForTicks(page, 5);
  await page.keyboard.press("Shift");
  await page.waitForFunction(() => {
    const s = pakumoPage.soundState();
    return s.context === "running" && s.effects === 7 && s.tunes === 2 && s.tunePlaying;
  }, { timeout: 15000 });
  assert.ok((await page.evaluate(() => pakumoPage.soundState())).worklet, "the mixer worklet runs");
  // Two steps down: 80 %, a gain of 0.64; M mutes.
  await page.keyboard.press("Minus");
  await page.keyboard.press("Minus");
  assert.equal((await page.evaluate(() => pakumoPage.soundState())).gain.toFixed(4), "0.6400");
  await page.keyboard.press("m");
  assert.equal((await page.evaluate(() => pakumoPage.soundState())).gain, 0);
  await sleep(100);
  assert.equal((await rowsOverTheSurface(page)).length, 10 + 26 + 4 + 13 + 10, "the notice's band");
  // Paused, the tune and the effects hold; they go on together.
  await page.keyboard.press("p");
  await page.waitForFunction(() => {
    const s = pakumoPage.soundState();
    return !s.tunePlaying && s.held && s.context === "suspended";
  }, { timeout: 2000 });
  await page.keyboard.press("p");
  await page.waitForFunction(() => {
    const s = pakumoPage.soundState();
    return s.tunePlaying && !s.held && s.context === "running";
  }, { timeout: 2000 });
  assert.deepEqual(errors(consoleLines), []);
  await context.close();
});

test("the page's mixer gives the window's volume and limiter, and never clips", async () => {
  const { page, context } = await openPage(browser, url());
  const result = await page.evaluate(async () => {
    const rate = 48000, frames = 24000, gain = 0.64;
    // Quiet, then a pile-up far past full scale, then quiet again.
    const signal = (i, c) => Math.sin((i * (c ? 440 : 660) * 2 * Math.PI) / rate) *
      (i > 6000 && i < 14000 ? 3.5 : 0.4);
    const context = new OfflineAudioContext(2, frames, rate);
    await context.audioWorklet.addModule("mix.js");
    const mix = new AudioWorkletNode(context, "pakumo-mix", { outputChannelCount: [2] });
    mix.parameters.get("gain").value = gain;
    const input = context.createBuffer(2, frames, rate);
    for (let c = 0; c < 2; c++) input.getChannelData(c).set(Float32Array.from({ length: frames }, (_, i) => signal(i, c)));
    const source = context.createBufferSource();
    source.buffer = input;
    source.connect(mix).connect(context.destination);
    source.start();
    const out = await context.startRendering();
    const at = Module._malloc(frames * 8);
    const samples = Module.HEAPF32.subarray(at >> 2, (at >> 2) + frames * 2);
    for (let i = 0; i < frames; i++) for (let c = 0; c < 2; c++) samples[2 * i + c] = input.getChannelData(c)[i];
    Module._pakumo_test_mix(at, frames, rate, gain);
    let worst = 0, peak = 0;
    for (let i = 0; i < frames; i++)
      for (let c = 0; c < 2; c++) {
        const x = out.getChannelData(c)[i];
        worst = Math.max(worst, Math.abs(x - Module.HEAPF32[(at >> 2) + 2 * i + c]));
        peak = Math.max(peak, Math.abs(x));
      }
    Module._free(at);
    return { worst, peak };
  });
  assert.ok(result.worst < 1e-3, `the worklet strays ${result.worst} from the window's finisher`);
  assert.ok(result.peak < 0.891, `a peak of ${result.peak} reaches the ceiling`);
  await context.close();
});

test("P pauses with the notice over the field, and goes on", async () => {
  const { page, context } = await openPage(browser, url());
  await waitForTicks(page, 10);
  await page.keyboard.press("p");
  await page.waitForFunction(() => Module._pakumo_test_standing_still() === 1);
  await sleep(100);
  // A band of 110 rows across the middle: four lines, the first three times the size.
  const rows = await rowsOverTheSurface(page);
  assert.deepEqual([rows[0], rows[rows.length - 1], rows.length], [165, 274, 110]);
  const at = await game(page, "ticks");
  await sleep(300);
  assert.equal(await game(page, "ticks"), at);
  await page.keyboard.press("p");
  await waitForTicks(page, at + 3);
  assert.deepEqual(await rowsOverTheSurface(page), [], "the notice went with the pause");
  await context.close();
});

describe("storage", () => {
  // Someone else's game, watched, never becomes the player's best score.
  test("a watched replay leaves the stored best score as it was", async () => {
    const { page, context } = await openPage(browser, url("?replay=gameover.txt&fast=1"), {
      before: (p) => p.evaluateOnNewDocument(() => {
        if (!sessionStorage.getItem("seeded")) localStorage.setItem("pakumo.ranking", "50\r\n");
        sessionStorage.setItem("seeded", "1");
      }),
    });
    await page.waitForFunction(() => document.title === "pakumo: the replay ended", { timeout: 60000 });
    assert.ok((await game(page, "high_score")) > 50, "the replay reached a higher score");
    assert.equal(await page.evaluate(() => localStorage.getItem("pakumo.ranking")), "50\r\n");
    assert.match(await page.$eval("#status", (e) => e.textContent), /stays as it was/);
    await page.goto(url());
    await page.waitForFunction(() => window.Module && Module.calledRun);
    assert.equal(await game(page, "high_score"), 50);
    await context.close();
  });

  test("Esc ends the game with the best score saved, and the page offers another", async () => {
    const { page, context } = await openPage(browser, url(), {
      before: (p) => p.evaluateOnNewDocument(() => localStorage.setItem("pakumo.ranking", "4321\r\n")),
    });
    await waitForTicks(page, 5);
    await page.keyboard.press("Escape");
    await page.waitForSelector("#again:not([hidden])");
    assert.equal(await page.evaluate(() => localStorage.getItem("pakumo.ranking")), "4321\r\n");
    await Promise.all([page.waitForNavigation(), page.click("#again")]);
    await page.waitForFunction(() => window.Module && Module.calledRun);
    assert.equal(await game(page, "high_score"), 4321);
    await context.close();
  });

  // Two more kinds than every engine meets (engines_test.mjs).
  const damaged = [
    ["a score of binary junk", "pakumo.ranking", "\u0000\u00ff\u1234".repeat(40), /best score is damaged/],
    ["a key bound to nothing", "pakumo.settings", "key.eat = \nvolume = 250\n", /settings are damaged/],
  ];
  for (const [name, key, value, said] of damaged) {
    test(`damaged storage: ${name}`, async () => {
      const { page, context, consoleLines } = await openPage(browser, url(), {
        before: (p) => p.evaluateOnNewDocument((k, v) => {
          if (!sessionStorage.getItem("seeded")) localStorage.setItem(k, v);
          sessionStorage.setItem("seeded", "1");
        }, key, value),
      });
      await waitForTicks(page, 25);
      const lines = consoleLines.filter((line) => said.test(line.text));
      assert.equal(lines.length, 1, JSON.stringify(consoleLines));
      assert.deepEqual(errors(consoleLines), []);
      // The defaults: a best score of 0 and the window's keys.
      assert.equal(await game(page, "high_score"), 0);
      await page.keyboard.press("z");
      await page.waitForFunction(() => Module._pakumo_test_scene() !== 0, { timeout: 3000 });
      await context.close();
    });
  }

  test("a key rebound in the keys panel is kept", async () => {
    const { page, context } = await openPage(browser, url());
    await waitForTicks(page, 25);
    await page.click("#keys-button");
    assert.equal(await game(page, "standing_still"), 1, "the game waits while the panel is open");
    const eatRow = await page.waitForSelector("#key-table tr:nth-child(4) button");
    await eatRow.click();
    await page.keyboard.press("KeyA");
    assert.match(await page.$eval("#key-table tr:nth-child(4)", (e) => e.textContent), /A/);
    await page.keyboard.press("Escape"); // closes the panel
    await page.goto(url());
    await page.waitForFunction(() => window.Module && Module.calledRun);
    await waitForTicks(page, 25);
    await page.keyboard.press("z");
    await sleep(300);
    assert.equal(await game(page, "scene"), SceneTitle, "Z no longer eats");
    await page.keyboard.press("a");
    await page.waitForFunction(() => Module._pakumo_test_scene() !== 0, { timeout: 3000 });
    await context.close();
  });
});

// The screens the page is played on, each looked at (a screenshot of each
// goes to build/web/screenshots/) and measured: the field as large as the
// screen holds beside the controls, every control a finger uses at least
// 44 x 44 CSS pixels, nothing overlapping the field or off the screen.
const screens = [
  ["phone-portrait", { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    { fieldWidth: 0.9 }],
  ["phone-landscape", { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    { fieldHeight: 0.8 }],
  ["tablet", { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, { fieldWidth: 0.75 }],
  ["laptop-window", { width: 1280, height: 720, deviceScaleFactor: 1 }, { fieldHeight: 0.8 }],
];

describe("screens", () => {
  for (const [name, viewport, wants] of screens) {
    test(`${name}: the field fills the screen, the controls beside it`, async () => {
      const { page, context } = await openPage(browser, url(), { viewport });
      await waitForTicks(page, 30);
      const boxes = await page.evaluate(() => {
        const box = (e) => e.getBoundingClientRect().toJSON();
        const shown = (e) => !e.closest("[hidden]");
        return {
          field: box(document.getElementById("screen")),
          controls: [...document.querySelectorAll(".touch .key, #bar button")].filter(shown).map(box),
          bar: box(document.getElementById("bar")),
          width: innerWidth,
          height: innerHeight,
        };
      });
      mkdirSync(join(root, "build/web/screenshots"), { recursive: true });
      await page.screenshot({ path: join(root, `build/web/screenshots/${name}.png`) });
      const { field } = boxes;
      if (wants.fieldWidth) assert.ok(field.width >= wants.fieldWidth * boxes.width, `the field is ${field.width} of ${boxes.width} wide`);
      if (wants.fieldHeight)
        assert.ok(field.height >= wants.fieldHeight * boxes.height, `the field is ${field.height} of ${boxes.height} high`);
      assert.ok(Math.abs(field.width / field.height - 400 / 440) < 0.01, "the field keeps its shape");
      assert.ok(field.left >= 0 && field.top >= 0 && field.right <= boxes.width + 0.5 && field.bottom <= boxes.height + 0.5);
      for (const control of [...boxes.controls, boxes.bar]) {
        const overlaps = control.left < field.right && control.right > field.left &&
          control.top < field.bottom && control.bottom > field.top;
        assert.ok(!overlaps, `a control at ${JSON.stringify(control)} overlaps the field ${JSON.stringify(field)}`);
        assert.ok(control.right <= boxes.width + 0.5 && control.bottom <= boxes.height + 0.5, "a control is off screen");
      }
      for (const control of boxes.controls)
        assert.ok(control.width >= 44 && control.height >= 44, `a control of ${control.width} x ${control.height}`);
      await context.close();
    });
  }

  // Sharp at any size: drawn a whole number of times larger, brought down
  // smoothly by the browser; at a whole size, each game pixel exact.
  test("the picture is drawn at the smallest whole size at least as large as shown", async () => {
    const { page, context } = await openPage(browser, url(), { viewport: screens[0][1] });
    await waitForTicks(page, 30);
    const { width, height, cssWidth } = await page.evaluate(() => {
      const canvas = document.getElementById("screen");
      return { width: canvas.width, height: canvas.height, cssWidth: canvas.getBoundingClientRect().width };
    });
    assert.equal(width, 400 * Math.ceil((cssWidth * 3) / 400 - 1e-6));
    assert.equal(height, (width / 400) * 440);
    await context.close();
  });
});

describe("a phone's game", () => {
  // Ended as a phone ends a background tab: no pagehide, no unload.
  test("a best reached in a live game survives the page hidden and then crashed", async () => {
    const { page, context } = await openPage(browser, url(), {
      before: (p) => p.evaluateOnNewDocument(() => {
        if (!sessionStorage.getItem("seeded")) localStorage.setItem("pakumo.ranking", "100\r\n");
        sessionStorage.setItem("seeded", "1");
      }),
    });
    await waitForTicks(page, 10);
    await page.evaluate(() => Module._pakumo_test_set_high_score(7280));
    const other = await context.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "hidden");
    await crashPage(page);
    await other.goto(url());
    await other.waitForFunction(() => window.Module && Module.calledRun);
    assert.equal(await other.evaluate(() => Module._pakumo_test_high_score()), 7280);
    await context.close();
  });

  // In the browser's own profile: a private one is never installable.
  test("installable: a service worker, the manifest's id, icons of 192 and 512 and a maskable one", async () => {
    const page = await browser.defaultBrowserContext().newPage();
    await page.goto(url());
    await page.waitForFunction(async () => (await navigator.serviceWorker.ready).active !== null);
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    const manifest = await page.evaluate(async () => (await fetch("manifest.webmanifest")).json());
    assert.equal(manifest.id, "pakumo");
    assert.ok(manifest.theme_color);
    const sizes = manifest.icons.map((i) => `${i.sizes} ${i.purpose || "any"}`);
    for (const want of ["192x192 any", "512x512 any", "512x512 maskable"]) assert.ok(sizes.includes(want), want);
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).unregister());
    await page.close();
  });

  // A new build reaches the players without breaking a game in progress:
  // its service worker waits until the old build's pages have closed, then
  // takes over with a cache of its own, and the old one is removed.
  test("a new build is taken once the game in progress has closed", async () => {
    const copy = mkdtempSync(join(tmpdir(), "pakumo-site-"));
    cpSync(site, copy, { recursive: true });
    const own = await serve(copy);
    const context = await browser.createBrowserContext();
    try {
      const game = await context.newPage();
      await game.goto(own.url + "index.html?test=1");
      // The first visit's page is the worker's at once: a new build must
      // wait for it as for any other.
      await game.waitForFunction(async () => (await navigator.serviceWorker.ready).active !== null &&
        navigator.serviceWorker.controller !== null && (await caches.keys()).length === 1);
      const oldCache = (await game.evaluate(() => caches.keys()))[0];
      // The new build: another style, so another cache.
      writeFileSync(join(copy, "page.css"), readFileSync(join(copy, "page.css"), "utf8") + "\n/* the next build */\n");
      execFileSync("cmake", [`-DSITE=${copy}`, `-DSW_TEMPLATE=${join(root, "src/frontends/web/site/sw.js.in")}`,
        "-DBROTLI=brotli", "-DGZIP=gzip", "-P", join(root, "cmake/WebFinish.cmake")]);
      await game.evaluate(async () => (await navigator.serviceWorker.ready).update());
      await game.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null);
      // The game goes on under the old build.
      const ticks = await game.evaluate(() => Module._pakumo_test_ticks());
      await sleep(500);
      assert.ok((await game.evaluate(() => Module._pakumo_test_ticks())) > ticks, "the game stopped");
      // The new build waits, its files beside the old ones the game still uses.
      assert.ok((await game.evaluate(() => caches.keys())).includes(oldCache));
      assert.ok(await game.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null),
        "the new build did not wait for the game in progress");
      await game.close();
      const next = await context.newPage();
      await next.goto(own.url + "index.html?test=1");
      // Taken now, and the old build's files removed.
      await next.waitForFunction(async (old) => {
        const names = await caches.keys();
        return names.length === 1 && names[0] !== old;
      }, { timeout: 20000 }, oldCache);
    } finally {
      await context.close();
      await own.close();
    }
  });

  test("pause on a touch screen offers to go on or to quit, in words of touch", async () => {
    const { page, context } = await openPage(browser, url(), { viewport: screens[0][1] });
    await waitForTicks(page, 25);
    assert.equal(await page.$eval("#status", (e) => e.textContent), "tap for sound");
    await page.tap(".touch .pause");
    await page.waitForSelector("#paused-controls:not([hidden])");
    await page.tap('#paused-controls [data-command="pause"]');
    await page.waitForSelector("#paused-controls", { hidden: true });
    assert.equal(await game(page, "standing_still"), 0);
    await page.tap(".touch .pause");
    await page.tap('#paused-controls [data-command="quit"]');
    await page.waitForSelector("#again:not([hidden])");
    await context.close();
  });
});

describe("touch", () => {
  const phones = screens.slice(0, 2);
  test("a tap on eat starts the game, and several fingers count at once", async () => {
    const { page, context } = await openPage(browser, url(), { viewport: phones[0][1] });
    await waitForTicks(page, 25);
    const centre = (selector) =>
      page.$eval(selector, (e) => {
        const r = e.getBoundingClientRect();
        return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
      });
    const eat = await centre('.key[data-input="eat"]');
    const left = await centre('.key[data-input="left"]');
    const dash = await centre('.key[data-input="dash"]');
    const cdp = await page.createCDPSession();
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    await touch("touchStart", [{ ...eat, id: 1 }]);
    await touch("touchEnd", []);
    await page.waitForFunction(() => Module._pakumo_test_scene() !== 0, { timeout: 3000 });
    // Left, dash and eat held together.
    await touch("touchStart", [{ ...left, id: 1 }]);
    await touch("touchStart", [{ ...left, id: 1 }, { ...dash, id: 2 }]);
    await touch("touchStart", [{ ...left, id: 1 }, { ...dash, id: 2 }, { ...eat, id: 3 }]);
    await page.waitForFunction(() => Module._pakumo_test_input() === (4 | 32 | 16), { timeout: 2000 });
    // Lifting one finger (the touch points of an end are those lifted) lets go of that one only.
    await touch("touchEnd", [{ ...dash, id: 2 }]);
    await page.waitForFunction(() => Module._pakumo_test_input() === (4 | 16), { timeout: 2000 });
    await touch("touchEnd", []);
    await page.waitForFunction(() => Module._pakumo_test_input() === 0, { timeout: 2000 });
    await context.close();
  });
});

test("a game pad: A starts, the stick walks, B dashes, Start pauses", async () => {
  const { page, context } = await openPage(browser, url(), {
    before: (p) => p.evaluateOnNewDocument(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
      const pad = { id: "stand-in pad", index: 0, connected: true, mapping: "standard", timestamp: 0, axes: [0, 0, 0, 0], buttons };
      window.standInPad = {
        press(n, down) {
          buttons[n] = { pressed: down, touched: down, value: down ? 1 : 0 };
          pad.timestamp++;
        },
        stick(x, y) {
          pad.axes = [x, y, 0, 0];
          pad.timestamp++;
        },
      };
      navigator.getGamepads = () => [pad, null, null, null];
    }),
  });
  await waitForTicks(page, 25);
  const pad = (code) => page.evaluate(code);
  await pad(() => standInPad.press(0, true));
  await page.waitForFunction(() => Module._pakumo_test_scene() !== 0, { timeout: 3000 });
  await pad(() => standInPad.press(0, false));
  await pad(() => { standInPad.stick(-0.9, 0); standInPad.press(1, true); });
  await page.waitForFunction(() => Module._pakumo_test_input() === (4 | 32), { timeout: 2000 });
  await pad(() => { standInPad.stick(0.2, 0); standInPad.press(1, false); standInPad.press(12, true); });
  await page.waitForFunction(() => Module._pakumo_test_input() === 1, { timeout: 2000 });
  await pad(() => standInPad.press(12, false));
  await pad(() => standInPad.press(9, true));
  await page.waitForFunction(() => Module._pakumo_test_standing_still() === 1, { timeout: 2000 });
  await pad(() => standInPad.press(9, false));
  await sleep(100);
  await pad(() => standInPad.press(9, true));
  await page.waitForFunction(() => Module._pakumo_test_standing_still() === 0, { timeout: 2000 });
  await context.close();
});

test("arrow keys and space do not scroll the page", async () => {
  const { page, context } = await openPage(browser, url(), { viewport: { width: 500, height: 300 } });
  await waitForTicks(page, 2);
  await page.evaluate(() => {
    document.body.style.overflow = "auto";
    document.body.style.height = "3000px"; // room to scroll, were the keys let through
    window.keptDefault = [];
    window.addEventListener("keydown", (e) => {
      if (!e.defaultPrevented) window.keptDefault.push(e.key);
    });
  });
  for (const key of ["ArrowDown", "Space", "ArrowUp", "ArrowRight", "ArrowLeft", "ArrowDown", "PageDown"].slice(0, 6))
    await page.keyboard.press(key);
  await sleep(200);
  assert.deepEqual(await page.evaluate(() => window.keptDefault), []);
  assert.equal(await page.evaluate(() => document.scrollingElement.scrollTop), 0);
  await context.close();
});

test("the full-screen button and F11", async () => {
  const { page, context } = await openPage(browser, url());
  await waitForTicks(page, 2);
  await page.click("#fullscreen");
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 3000 });
  await page.keyboard.press("F11");
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 3000 });
  await context.close();
});

// What a hostile address, a broken browser or a strange pad does to the page:
// never a hang, a silent failure or a game that stops for good.
describe("hostile", () => {
  test("a program the host lacks is told on the status line; one served as another type still plays", async () => {
    const lacking = await serve(site, new Map([["/pakumo.wasm", null]]));
    const untyped = await serve(site, new Map(), { types: { ".wasm": "application/octet-stream" } });
    try {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(lacking.url + "index.html");
      await page.waitForFunction(() =>
        document.getElementById("status").textContent === "pakumo.wasm can't be loaded (404 Not Found)", { timeout: 10000 });
      await context.close();
      const second = await openPage(browser, untyped.url + "index.html?test=1");
      await waitForTicks(second.page, 5);
      assert.deepEqual(errors(second.consoleLines), []);
      await second.context.close();
    } finally {
      await lacking.close();
      await untyped.close();
    }
  });

  test("a clock past 2^32 ms, or one that reads no number, keeps the game running", async () => {
    for (const clock of ["wrapping", "broken"]) {
      const { page, context } = await openPage(browser, url(), {
        before: (p) => p.evaluateOnNewDocument((how) => {
          const real = performance.now.bind(performance);
          // 49.7 days open, two seconds before the wrap; or no number at all.
          performance.now = how === "wrapping" ? () => real() + 2 ** 32 - 2000 : () => NaN;
        }, clock),
      });
      await waitForTicks(page, 100, 15000); // five seconds: past the wrap
      await context.close();
    }
  });

  test("a frames list that names too many ticks reads none back, in one line", async () => {
    const { page, context, consoleLines } = await openPage(browser, url("?replay=gameover.txt&fast=1&frames=0-99999999"));
    await page.waitForFunction(() => document.title === "pakumo: the replay ended", { timeout: 60000 });
    assert.equal(consoleLines.filter((l) => /more than 200; none is read back/.test(l.text)).length, 1);
    assert.equal(await page.evaluate(() => pakumoPage.frame(5)), null);
    await context.close();
  });

  test("fast without a replay plays the game as ever", async () => {
    const { page, context } = await openPage(browser, url("?fast=1"));
    await waitForTicks(page, 25);
    const at = Date.now(), ticks = await game(page, "ticks");
    await sleep(500);
    assert.ok((await game(page, "ticks")) - ticks <= (Date.now() - at) / 50 + 2, "faster than the clock");
    await page.keyboard.press("z");
    await page.waitForFunction(() => Module._pakumo_test_scene() !== 0, { timeout: 3000 });
    await context.close();
  });

  test("a replay that doesn't read says why on the page", async () => {
    const { page, context } = await openPage(browser, url("?replay=bad.txt"));
    await sleep(300);
    assert.match(await page.$eval("#status", (e) => e.textContent), /bad\.txt:1: /);
    await context.close();
  });

  test("a storage that refuses the best score is told, not called saved", async () => {
    const { page, context } = await openPage(browser, url(), {
      before: (p) => p.evaluateOnNewDocument(() => {
        Storage.prototype.setItem = () => {
          throw new DOMException("the quota is exceeded", "QuotaExceededError");
        };
      }),
    });
    await waitForTicks(page, 5);
    await page.keyboard.press("Escape");
    await page.waitForSelector("#again:not([hidden])");
    assert.match(await page.$eval("#status", (e) => e.textContent), /refused the best score: it is not saved/);
    await context.close();
  });

  test("a pad with axes of no number stands centred, and every button at once never quits", async () => {
    const { page, context } = await openPage(browser, url(), {
      before: (p) => p.evaluateOnNewDocument(() => {
        const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
        const pad = { id: "odd pad", index: 0, connected: true, mapping: "standard", timestamp: 0, axes: [NaN, -Infinity, 0, 0], buttons };
        window.holdEverything = () => {
          for (let i = 0; i < buttons.length; i++) buttons[i] = { pressed: true, touched: true, value: 1 };
          pad.timestamp++;
        };
        navigator.getGamepads = () => [pad, null, null, null];
      }),
    });
    await waitForTicks(page, 25);
    await page.keyboard.down("z");
    await page.waitForFunction(() => Module._pakumo_test_scene() !== 0, { timeout: 3000 });
    await page.keyboard.up("z");
    await sleep(200);
    assert.equal((await game(page, "input")) & 0xf, 0, "the axes held a direction");
    await page.evaluate(() => holdEverything());
    await sleep(1000);
    assert.equal(await page.$eval("#again", (e) => e.hidden), true, "the game quit");
    await context.close();
  });
});
