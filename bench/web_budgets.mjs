// The web page's budgets, each against a floor measured in the same run
// (bench/web_budgets.sh builds what it needs and runs this):
//   size:        the whole page and its wasm as served, against 3 MB and 1 MB;
//   first frame: from navigation to the first frame drawn, against 1 s, and
//                against a floor page that draws one picture on a canvas;
//   phone:       the first frame on Lighthouse's mobile profile (150 ms round
//                trips, 1.6 Mbit/s down, 750 kbit/s up, a CPU 4x slower),
//                served compressed, against 1.5 s and against its physical
//                limit: the bytes it needs over 1.6 Mbit/s and the round
//                trips it can't avoid; and a key pressed as it shows;
//   tick:        each scene's heaviest tick in the page against the same tick
//                native (bench/web_tick_bench.cpp, built both ways);
//   allocation:  allocations made by the ticks of a whole replay in the page;
//   CPU:         the page's main-thread time while a game plays, against a
//                floor page putting a new 400 x 440 picture every 50 ms from
//                a plain timer.
import { execFileSync } from "node:child_process";
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { launch, openPage, root, serve, site, sleep } from "../tests/web/support.mjs";

const nativeBench = process.argv[2];
const webBench = process.argv[3]; // the folder holding web_tick_bench.js
const seconds = Number(process.env.PAKUMO_CPU_SECONDS || 20);

const floorPage = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>floor</title></head>
<body style="margin:0;background:#202020"><canvas id="c" width="400" height="440"></canvas><script>
const ctx = document.getElementById("c").getContext("2d", { alpha: false });
const pictures = [0, 1].map((k) => {
  const p = ctx.createImageData(400, 440);
  for (let i = 0; i < p.data.length; i += 4) {
    p.data[i] = (i >> 4) ^ (k * 255); p.data[i + 1] = i >> 9; p.data[i + 2] = k * 128; p.data[i + 3] = 255;
  }
  return p;
});
// The least a page needs: a timer every 50 ms, no frame callbacks.
let n = 0;
setInterval(() => {
  ctx.putImageData(pictures[n++ & 1], 0, 0);
  if (!window.firstFrameAt) window.firstFrameAt = performance.now();
}, 50);
</script></body></html>`;

const lines = [];
const say = (text) => {
  lines.push(text);
  console.log(text);
};
const ratio = (a, b) => (a / b).toFixed(2);

const server = await serve(site, new Map([["/floor.html", Buffer.from(floorPage)]]));
const browser = await launch();

// ---- size -------------------------------------------------------------
{
  const files = readdirSync(site).filter((f) => !f.endsWith(".txt"));
  const total = files.reduce((sum, f) => sum + statSync(join(site, f)).size, 0);
  const wasm = statSync(join(site, "pakumo.wasm")).size;
  // What a player's browser fetches: the page, then the tunes after the first key.
  server.reset();
  const { page, context } = await openPage(browser, server.url + "index.html");
  await page.keyboard.press("z");
  await page.waitForFunction(() => performance.getEntriesByType("resource").filter((r) => r.name.endsWith(".mp3")).length === 2);
  await sleep(500);
  const served = server.bytes();
  await context.close();
  say(`size: site ${(total / 1e6).toFixed(2)} MB of 3 MB (${ratio(total, 3e6)}), fetched by a player ${(served / 1e6).toFixed(2)} MB; wasm ${(wasm / 1e6).toFixed(2)} MB of 1 MB (${ratio(wasm, 1e6)})`);
}

// ---- first frame --------------------------------------------------------
{
  const times = { game: [], floor: [] };
  for (let i = 0; i < 5; i++) {
    for (const [name, path, read] of [
      ["game", "index.html", () => window.pakumoPage.firstFrameAt],
      ["floor", "floor.html", () => window.firstFrameAt],
    ]) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(server.url + path);
      await page.waitForFunction(read, { timeout: 10000 });
      times[name].push(await page.evaluate(read));
      await context.close();
    }
  }
  const median = (list) => list.sort((a, b) => a - b)[Math.floor(list.length / 2)];
  const game = median(times.game), floor = median(times.floor);
  say(`first frame: ${game.toFixed(0)} ms after navigation (median of 5; budget 1000 ms, ${ratio(game, 1000)}); floor page ${floor.toFixed(0)} ms (${ratio(game, floor)}x)`);
}

// ---- phone --------------------------------------------------------------
{
  const roundTrip = 150, down = 1.6e6, up = 750e3;
  const runs = [];
  for (let i = 0; i < 3; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
    await cdp.send("Network.emulateNetworkConditions",
      { offline: false, latency: roundTrip, downloadThroughput: down / 8, uploadThroughput: up / 8 });
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await page.goto(server.url + "index.html", { waitUntil: "domcontentloaded" });
    await page.waitForFunction(() => performance.getEntriesByName("pakumo-first-frame").length > 0,
      { timeout: 30000, polling: 10 });
    // A key at once: the game takes it at its next tick.
    await page.keyboard.press("z");
    const pressedAt = await page.evaluate(() => performance.now());
    await page.waitForFunction(() => Module._pakumo_test_scene && Module._pakumo_test_scene() !== 0,
      { timeout: 10000, polling: 10 });
    const started = (await page.evaluate(() => performance.now())) - pressedAt;
    const { frame, bytes } = await page.evaluate(() => {
      const frame = performance.getEntriesByName("pakumo-first-frame")[0].startTime;
      // What came before it: what the first frame needed.
      const needed = performance.getEntriesByType("resource").filter((r) => r.responseEnd <= frame);
      const navigation = performance.getEntriesByType("navigation")[0];
      return { frame, bytes: needed.reduce((sum, r) => sum + r.transferSize, navigation.transferSize) };
    });
    runs.push({ frame, bytes, started });
    await context.close();
  }
  const best = runs.sort((a, b) => a.frame - b.frame)[1]; // the median of three
  // The connection, the page, then the files it names side by side.
  const limit = (best.bytes * 8) / down * 1000 + 3 * roundTrip;
  say(`phone: first frame ${best.frame.toFixed(0)} ms (median of 3; budget 1500 ms, ${ratio(best.frame, 1500)}); ` +
    `physical limit ${limit.toFixed(0)} ms (${(best.bytes / 1000).toFixed(0)} kB over 1.6 Mbit/s and 3 round trips; ` +
    `${ratio(best.frame, limit)}x); a key at the first frame started the game ${best.started.toFixed(0)} ms later`);
}

// ---- tick ----------------------------------------------------------------
// Three rounds, native and page in turn, the best of each: other jobs on a
// shared machine only ever make a run slower.
{
  const parse = (lines) => new Map(lines.map((l) => l.split(" ")).map(([k, v]) => [k, Number(v)]));
  const best = (into, from) => { for (const [k, v] of from) into.set(k, Math.min(into.get(k) ?? Infinity, v)); };
  const native = new Map(), web = new Map();
  const extra = new Map([
    ["/bench.html", Buffer.from('<!DOCTYPE html><meta charset="utf-8"><script>window.benchLines=[];var Module={print:(t)=>benchLines.push(t)};</script><script src="web_tick_bench.js"></script>')],
    ["/web_tick_bench.js", readFileSync(join(webBench, "web_tick_bench.js"))],
    ["/web_tick_bench.wasm", readFileSync(join(webBench, "web_tick_bench.wasm"))],
  ]);
  const benchServer = await serve(site, extra);
  for (let round = 0; round < 3; round++) {
    best(native, parse(execFileSync(nativeBench, [join(root, "tests/replays/clear.txt")], { encoding: "utf8" }).trim().split("\n")));
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(benchServer.url + "bench.html");
    await page.waitForFunction(() => window.benchDone !== undefined, { timeout: 300000 });
    best(web, parse(await page.evaluate(() => window.benchLines)));
    await context.close();
  }
  await benchServer.close();
  let worst = 0;
  for (const [name, us] of native) {
    const r = web.get(name) / us;
    worst = Math.max(worst, r);
    say(`tick ${name}: page ${web.get(name).toFixed(1)} us, native ${us.toFixed(1)} us (${r.toFixed(2)}x; budget 2x)`);
  }
  say(`tick: worst ${worst.toFixed(2)}x native`);
}

// ---- allocation ---------------------------------------------------------
{
  const { page, context } = await openPage(browser, server.url + "index.html?replay=clear.txt&fast=1");
  await page.waitForFunction(() => document.title === "pakumo: the replay ended", { timeout: 60000 });
  const ticks = await page.evaluate(() => Module._pakumo_test_ticks());
  const allocations = await page.evaluate(() => Module._pakumo_test_tick_allocations());
  await context.close();
  say(`allocation: ${allocations} allocations in ${ticks} ticks of the clear replay (budget 0)`);
}

// ---- CPU ----------------------------------------------------------------
{
  async function busy(path, prepare) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 900, height: 900 });
    await page.goto(server.url + path);
    if (prepare) await prepare(page);
    await sleep(4000); // the tunes decoded, the start over
    const cdp = await page.createCDPSession();
    await cdp.send("Performance.enable");
    const metric = async () => Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
    const a = await metric();
    await sleep(seconds * 1000);
    const b = await metric();
    await context.close();
    return (b.TaskDuration - a.TaskDuration) / seconds;
  }
  // A replay at its real pace, with its sound, as a player would see it;
  // two rounds in turn with the floor, the least of each.
  let game = Infinity, floor = Infinity;
  for (let round = 0; round < 2; round++) {
    game = Math.min(game, await busy("index.html?replay=clear.txt", (p) => p.keyboard.press("Shift")));
    floor = Math.min(floor, await busy("floor.html"));
  }
  say(`CPU: page ${(game * 100).toFixed(2)} % of a core (main thread, over ${seconds} s of play), floor page ${(floor * 100).toFixed(2)} % (${ratio(game, floor)}x; budget 1.2x)`);
}

await browser.close();
await server.close();
