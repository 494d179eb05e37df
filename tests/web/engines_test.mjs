// What the page must do in every browser engine there is: Blink (Chromium),
// Gecko (Firefox ESR) and WebKit (WebKitGTK's MiniBrowser), one after the
// other (PAKUMO_ENGINES="firefox webkit" picks some). The finer checks of
// the page's touch controls, pads and mixer are in page_test.mjs.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { engineNames, launchEngine } from "./engines.mjs";
import { effectSamples, nativeRun, root, serve, shownRun, site, sleep } from "./support.mjs";

const SceneTitle = 0;
const engines = (process.env.PAKUMO_ENGINES || engineNames.join(" ")).split(/\s+/).filter(Boolean);

const errors = (logged) => logged.filter((line) => line.type === "error");
const framesOf = (ticks) => ticks.join(",");

// Every engine gets the same pages from the same server.
let server;
before(async () => {
  server = await serve(site, new Map(), { record: true });
});
after(() => server?.close());
const url = (query = "") => server.url + "index.html" + (query ? query + "&test=1" : "?test=1");

const replays = [
  ["clear.txt", [1, 30, 140, 700, 1500, 2200, 2900, 3000, 3500, 3700, 3900, 4100]],
  ["gameover.txt", [1, 30, 140, 500, 700, 1000, 1500, 2000, 2200, 2500, 2900, 3000]],
];
const expected = new Map(replays.map(([name, ticks]) => {
  const path = join(root, "tests/replays", name);
  return [name, { path, ticks, native: null }];
}));
const nativeOf = (name) => {
  const e = expected.get(name);
  e.native ??= nativeRun(e.path, e.ticks.concat([99999]));
  return e.native;
};

for (const engine of engines) {
  describe(engine, () => {
    let browser;
    before(async () => {
      browser = await launchEngine(engine);
    });
    after(() => browser?.close());

    // Opens the page, waits for the program; the page is closed after `body`.
    async function withPage(query, body, options = {}) {
      const page = await browser.open(url(query), options);
      try {
        await page.waitFor(() => window.Module && Module.calledRun, 30000);
        await body(page);
      } finally {
        await page.close();
      }
    }
    const ticks = (page) => page.evaluate(() => Module._pakumo_test_ticks());
    const waitForTicks = (page, n, timeout = 10000) =>
      page.waitFor((t) => Module._pakumo_test_ticks() >= t, timeout, n);

    test("loads, draws the title and logs no error", () =>
      withPage("", async (page) => {
        await waitForTicks(page, 5);
        assert.equal(await page.evaluate(() => Module._pakumo_test_scene()), SceneTitle);
        assert.match(await page.title(), /^pakumo! Ver\./);
        const colours = await page.evaluate(() => {
          const data = pakumoPage.pictureData();
          const seen = new Set();
          for (let i = 0; i < data.length; i += 4 * 97) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
          return seen.size;
        });
        assert.ok(colours > 3, `only ${colours} colours on the title`);
        assert.deepEqual(errors(await page.logged()), []);
      }));

    test("a real key press starts the game", () =>
      withPage("", async (page) => {
        await waitForTicks(page, 25);
        await page.press("z");
        await page.waitFor(() => Module._pakumo_test_scene() !== 0, 3000);
      }));

    for (const [name, frameTicks] of replays) {
      test(`the replay ${name} gives the native run's trace, frames and best score`, () =>
        withPage(`?replay=${name}&fast=1&trace=1&frames=${framesOf(frameTicks)}`, async (page) => {
          const native = nativeOf(name);
          await page.waitFor(() => document.title === "pakumo: the replay ended", 180000);
          const digests = await page.evaluate(() => window.pakumoPage.digests);
          assert.equal(digests.length, native.digests.length, "ticks traced");
          const first = digests.findIndex((d, tick) => d !== native.digests[tick]);
          assert.equal(first, -1, `the trace differs from tick ${first} on`);
          for (const tick of frameTicks) {
            const frame = await page.evaluate((t) => window.pakumoPage.frame(t), tick);
            assert.ok(frame, `no frame read back at tick ${tick}`);
            assert.ok(Buffer.from(frame, "base64").equals(native.frames.get(tick)), `frame ${tick} differs`);
          }
          // The best score the session reached is the native run's; a
          // watched replay leaves the stored one alone.
          assert.equal(`${await page.evaluate(() => Module._pakumo_test_high_score())}\r\n`, native.score);
          assert.equal(await page.evaluate(() => localStorage.getItem("pakumo.ranking")), null);
          assert.deepEqual(errors(await page.logged()), []);
        }));
    }

    // The notices are the program's pixels: the page shows the very picture
    // the player's loop composes, as the window does (tests/program).
    test("the eat key's notice on the title is the loop's picture, pixel for pixel", () => {
      const settings = "key.eat = C\n";
      const shownTicks = [20, 30, 40];
      const shown = shownRun(join(root, "tests/replays/gameover.txt"), settings, shownTicks);
      return withPage(`?replay=gameover.txt&fast=1&frames=${framesOf(shownTicks)}`, async (page) => {
        await page.waitFor(() => document.title === "pakumo: the replay ended", 120000);
        for (const tick of shownTicks) {
          const frame = Buffer.from(await page.evaluate((t) => pakumoPage.frame(t), tick), "base64");
          assert.ok(frame.equals(shown.get(tick)), `the shown picture of tick ${tick} differs`);
        }
      }, { storage: { "pakumo.settings": settings } });
    });

    test("sound after the first key: every effect whole, both tunes, the tune playing", () =>
      withPage("", async (page) => {
        await waitForTicks(page, 5);
        assert.equal((await page.evaluate(() => pakumoPage.soundState())).context, "none",
          "no sound before the player acts");
        await page.press("Shift");
        await page.waitFor(() => {
          const s = pakumoPage.soundState();
          return s.context === "running" && s.effects === 7 && s.tunes === 2 && s.tunePlaying;
        }, 20000);
        const state = await page.evaluate(() => pakumoPage.soundState());
        assert.ok(state.worklet, "the mixer worklet runs");
        assert.deepEqual(state.effectSamples, effectSamples(), "the effects' samples");
        assert.deepEqual(errors(await page.logged()), []);
      }));

    test("the best score, the keys and the volume survive a reload, and no best goes down", () =>
      withPage("", async (page) => {
        await waitForTicks(page, 25);
        await page.press("Minus"); // 90 %, kept at once
        await page.press("z");
        await sleep(300);
        assert.equal(await page.evaluate(() => Module._pakumo_test_scene()), SceneTitle, "Z no longer eats");
        await page.press("a");
        await page.waitFor(() => Module._pakumo_test_scene() !== 0, 3000);
        await page.press("Escape");
        await page.waitFor(() => !document.getElementById("again").hidden, 3000);
        assert.equal(await page.evaluate(() => localStorage.getItem("pakumo.ranking")), "4321\r\n");
        await page.goto(url());
        await page.waitFor(() => window.Module && Module.calledRun, 30000);
        assert.equal(await page.evaluate(() => Module._pakumo_test_high_score()), 4321);
        assert.match(await page.evaluate(() => localStorage.getItem("pakumo.settings")), /^volume = 90$/m);
        await waitForTicks(page, 25);
        await page.press("a");
        await page.waitFor(() => Module._pakumo_test_scene() !== 0, 3000);
      }, { storage: { "pakumo.ranking": "4321\r\n", "pakumo.settings": "key.eat = A\n" } }));

    for (const [what, key, value, said] of [
      ["a score that is not a number", "pakumo.ranking", "lots\r\n", /best score is damaged/],
      ["settings from something else", "pakumo.settings", '{"volume": "loud"}', /settings are damaged/],
    ]) {
      test(`damaged storage, ${what}: the defaults and one line`, () =>
        withPage("", async (page) => {
          await waitForTicks(page, 25);
          const logged = await page.logged();
          assert.equal(logged.filter((line) => said.test(line.text)).length, 1, JSON.stringify(logged));
          assert.deepEqual(errors(logged), []);
          assert.equal(await page.evaluate(() => Module._pakumo_test_high_score()), 0);
          await page.press("z");
          await page.waitFor(() => Module._pakumo_test_scene() !== 0, 3000);
        }, { storage: { [key]: value } }));
    }

    // A phone ends a hidden tab without another word: the best reached in
    // a live game is kept the moment the page is hidden.
    test("a best reached in a live game is stored the moment the page is hidden", () =>
      withPage("", async (page) => {
        await waitForTicks(page, 10);
        await page.evaluate(() => Module._pakumo_test_set_high_score(7280));
        await page.hide();
        await page.waitFor(() => localStorage.getItem("pakumo.ranking") === "7280\r\n", 5000);
        await page.show();
      }, { storage: { "pakumo.ranking": "100\r\n" } }));

    // Two tabs: whichever quits last, the higher best stays stored.
    if (engine !== "webkit") {
      for (const order of ["higher first", "higher last"]) {
        test(`two tabs quitting, the ${order}, never lower the stored best`, () =>
          withPage("", async (low) => {
            const high = await low.openAnother(url());
            for (const tab of [low, high]) await tab.waitFor(() => window.Module && Module.calledRun, 30000);
            await high.evaluate(() => Module._pakumo_test_set_high_score(9000));
            await low.evaluate(() => Module._pakumo_test_set_high_score(500));
            for (const tab of order === "higher first" ? [high, low] : [low, high]) {
              await tab.raw.bringToFront();
              // Back in front, a key says to go on: once the tab has the
              // focus, or the key may come before the focus does and the
              // Escape after it be the key that only says to go on.
              await tab.waitFor(() => document.hasFocus(), 5000);
              await tab.press("Shift");
              await tab.waitFor(() => !Module._pakumo_test_standing_still(), 5000);
              await tab.press("Escape");
              await tab.waitFor(() => !document.getElementById("again").hidden, 5000);
            }
            assert.equal(await low.evaluate(() => localStorage.getItem("pakumo.ranking")), "9000\r\n");
          }, { storage: { "pakumo.ranking": "100\r\n" } }));
      }
    }

    // After a first visit the page starts and plays with the network gone:
    // the service worker keeps every file of the site.
    test("offline after a first visit: the page starts, and a replay gives the native frames", async () => {
      const own = await serve(site, new Map(), { record: true });
      const at = (query) => own.url + "index.html" + query;
      const page = await browser.open(at("?test=1"));
      try {
        await page.waitFor(() => window.Module && Module.calledRun, 30000);
        await page.waitFor(async () => {
          const worker = await navigator.serviceWorker.ready;
          const names = await caches.keys();
          if (!worker.active || names.length !== 1) return false;
          const kept = await (await caches.open(names[0])).keys();
          return kept.some((r) => r.url.endsWith("pakumo.wasm")) && kept.some((r) => r.url.endsWith("gameover.txt"));
        }, 30000);
        await own.close();
        const ticks = [30, 500, 1500, 3000];
        const native = nativeOf("gameover.txt");
        await page.goto(at(`?replay=gameover.txt&fast=1&frames=${framesOf(ticks)}&test=1`));
        await page.waitFor(() => document.title === "pakumo: the replay ended", 120000);
        for (const tick of ticks) {
          const frame = await page.evaluate((t) => window.pakumoPage.frame(t), tick);
          assert.ok(frame && Buffer.from(frame, "base64").equals(native.frames.get(tick)), `frame ${tick} differs`);
        }
        await page.goto(at("?test=1"));
        await page.waitFor(() => window.Module && Module.calledRun, 30000);
        await waitForTicks(page, 25);
        await page.press("z");
        await page.waitFor(() => Module._pakumo_test_scene() !== 0, 3000);
      } finally {
        await page.close();
        await own.close();
      }
    });

    // Shown again, the game waits for the player's first key.
    test("stands still while hidden, and goes on at a key once shown", () =>
      withPage("", async (page) => {
        await waitForTicks(page, 10);
        await page.hide();
        await sleep(300);
        const hiddenAt = await ticks(page);
        await sleep(1000);
        const stillAt = await ticks(page);
        await page.show();
        await sleep(500);
        assert.equal(await ticks(page), stillAt, "went on before a key");
        await page.press("Shift");
        await waitForTicks(page, stillAt + 5);
        assert.ok(stillAt <= hiddenAt + 1, `${stillAt - hiddenAt} ticks ran while hidden`);
        const visibility = (await page.logged()).filter((line) => line.type === "visibility").map((l) => l.text);
        assert.deepEqual(visibility.slice(0, 2), ["hidden", "visible"]);
      }));
  });
}
