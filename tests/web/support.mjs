// What the page tests share: the browser, the served site, the native
// program's runs, PNG frames and trace digests.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, writeFileSync, mkdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { inflateSync } from "node:zlib";
import puppeteer from "puppeteer-core";
import { serve } from "./server.mjs";

export const root = new URL("../..", import.meta.url).pathname;
export const site = process.env.PAKUMO_SITE || join(root, "build/web/site");
export const native = process.env.PAKUMO_NATIVE || join(root, "build/release/pakumo");
// What a player's frontend shows of a replay, notices and all (tools/shownframes).
export const shownFrames =
  process.env.PAKUMO_SHOWN_FRAMES || join(root, "build/release/tools/shownframes/pakumo_shownframes");

export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.PAKUMO_CHROMIUM || "/usr/bin/chromium",
    args: ["--headless=new", "--no-sandbox", "--autoplay-policy=no-user-gesture-required"],
  });
}

export { serve };

// A fresh page (its own storage) that writes down its console.
export async function openPage(browser, url, { viewport = { width: 900, height: 900 }, before } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const consoleLines = [];
  page.on("console", (m) => consoleLines.push({ type: m.type(), text: m.text() }));
  page.on("pageerror", (e) => consoleLines.push({ type: "error", text: e.message }));
  if (before) await before(page);
  await page.goto(url);
  await page.waitForFunction(() => window.Module && window.Module.calledRun);
  return { page, context, consoleLines };
}

// The game's own numbers, read from the program.
export function game(page, what) {
  return page.evaluate((name) => Module["_pakumo_test_" + name](), what);
}

export function sleep(ms) {
  return new Promise((done) => setTimeout(done, ms));
}

// Ends a Chromium tab as a phone ends a background one: no pagehide, no
// unload. The crash never answers its command (waiting for the answer
// would take the protocol's whole time limit): the crash itself is waited
// for, ten seconds at most.
export async function crashPage(page) {
  const crashed = new Promise((resolve) => page.once("error", resolve));
  const cdp = await page.createCDPSession();
  cdp.send("Page.crash").catch(() => {});
  await Promise.race([crashed, sleep(10000)]);
}

// 64-bit FNV-1a of bytes, as the page digests each trace line.
export function fnv1a64(bytes) {
  let hi = 0xcbf29ce4 >>> 0;
  let lo = 0x84222325 >>> 0;
  for (let i = 0; i < bytes.length; i++) {
    lo = (lo ^ bytes[i]) >>> 0;
    // (hi:lo) * (2^40 + 0x1b3), modulo 2^64
    const a = lo & 0xffff;
    const b = lo >>> 16;
    const low = a * 0x1b3 + (((b * 0x1b3) & 0xffff) << 16 >>> 0);
    const carry = Math.floor(low / 4294967296);
    hi = (Math.imul(hi, 0x1b3) + Math.floor((b * 0x1b3) / 65536) + carry + ((lo << 8) >>> 0)) >>> 0;
    lo = low >>> 0;
  }
  return hi.toString(16).padStart(8, "0") + lo.toString(16).padStart(8, "0");
}

// The native headless run of a replay, from a folder holding a score file of
// 0 as the page starts with: the digest of every trace line and the frames
// of the given ticks as RGBA.
export function nativeRun(replayPath, ticks) {
  const dir = mkdtempSync(join(tmpdir(), "pakumo-web-"));
  mkdirSync(join(dir, "data"));
  writeFileSync(join(dir, "data/ranking.pkm"), "0\r\n");
  execFileSync(native, ["--headless", "--replay", replayPath, "--trace", join(dir, "trace.jsonl"),
    "--frames", join(dir, "frames"), "--frame-ticks", ticks.join(",")], { cwd: dir });
  const trace = readFileSync(join(dir, "trace.jsonl"));
  const digests = [];
  let start = 0;
  for (let i = 0; i < trace.length; i++) {
    if (trace[i] !== 10) continue;
    digests.push(fnv1a64(trace.subarray(start, i)));
    start = i + 1;
  }
  const frames = new Map();
  for (const name of readdirSync(join(dir, "frames"))) {
    const tick = Number(name.match(/(\d+)/)[1]);
    frames.set(tick, decodePng(readFileSync(join(dir, "frames", name))));
  }
  const score = readFileSync(join(dir, "data/ranking.pkm"), "latin1");
  return { digests, frames, score };
}

// What the player's loop shows of a replay at the given ticks, with the
// settings file's text: RGBA frames by tick.
export function shownRun(replayPath, settingsText, ticks) {
  const dir = mkdtempSync(join(tmpdir(), "pakumo-web-"));
  mkdirSync(join(dir, "data"));
  mkdirSync(join(dir, "shown"));
  writeFileSync(join(dir, "data/ranking.pkm"), "0\r\n");
  writeFileSync(join(dir, "pakumo.conf"), settingsText);
  execFileSync(shownFrames, [replayPath, join(dir, "pakumo.conf"), ticks.join(","), join(dir, "shown")],
    { cwd: dir });
  const frames = new Map();
  for (const name of readdirSync(join(dir, "shown")))
    frames.set(Number(name.match(/(\d+)/)[1]), decodePng(readFileSync(join(dir, "shown", name))));
  return frames;
}

// RGBA pixels of an 8-bit RGB or RGBA PNG, as the headless run writes them.
export function decodePng(png) {
  let at = 8;
  let width = 0, height = 0, colour = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString("latin1", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colour = body[9];
      if (body[8] !== 8 || (colour !== 2 && colour !== 6)) throw new Error("unexpected PNG format");
    } else if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const channels = colour === 6 ? 4 : 3;
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const left = x >= channels ? row[x - channels] : 0;
      const up = previous[x];
      const upLeft = x >= channels ? previous[x - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      row[x] = (row[x] + add) & 0xff;
    }
    for (let x = 0; x < width; x++) {
      pixels[(y * width + x) * 4] = row[x * channels];
      pixels[(y * width + x) * 4 + 1] = row[x * channels + 1];
      pixels[(y * width + x) * 4 + 2] = row[x * channels + 2];
      pixels[(y * width + x) * 4 + 3] = channels === 4 ? row[x * channels + 3] : 255;
    }
    previous = row;
  }
  return pixels;
}

// A long game of random presses: runs of random inputs, each held a few
// ticks, from a fixed seed so a failure can be played again.
export function randomReplay(ticks, seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state;
  };
  const lines = ["pakumo-replay 1", `# ${ticks} ticks of random presses, seed ${seed}`];
  for (let left = ticks; left > 0; ) {
    const count = Math.min(left, 1 + (next() % 40));
    lines.push(`${count} ${(next() >>> 24 & 0x3f).toString(16).padStart(2, "0")}`);
    left -= count;
  }
  return lines.join("\n") + "\n";
}

// Each of the game's seven effects as the native program holds it, read
// from its WAVE file here (plain PCM, 8 or 16 bits): its frames, its rate
// and an FNV-1a digest of its samples as float32 bytes, channel after
// channel, as the page's sound module digests its buffers.
export function effectSamples() {
  const dir = join(root, "assets/sounds");
  return readdirSync(dir).filter((n) => n.endsWith(".wav")).sort().map((name) => {
    const file = readFileSync(join(dir, name));
    let at = 12, channels = 0, rate = 0, bits = 0, data = null;
    while (at + 8 <= file.length) {
      const id = file.toString("latin1", at, at + 4);
      const size = file.readUInt32LE(at + 4);
      const body = file.subarray(at + 8, Math.min(file.length, at + 8 + size));
      if (id === "fmt ") [channels, rate, bits] = [body.readUInt16LE(2), body.readUInt32LE(4), body.readUInt16LE(14)];
      if (id === "data") data = body;
      at += 8 + size + (size & 1);
    }
    const width = channels * (bits / 8);
    const frames = Math.floor(data.length / width);
    let hash = 0x811c9dc5;
    for (let c = 0; c < channels; c++) {
      const samples = new Float32Array(frames);
      for (let i = 0; i < frames; i++) {
        const p = i * width + c * (bits / 8);
        samples[i] = bits === 8 ? (data[p] - 128) / 128 : data.readInt16LE(p) / 32768;
      }
      for (const byte of new Uint8Array(samples.buffer)) hash = Math.imul(hash ^ byte, 0x01000193) >>> 0;
    }
    return { frames, rate, digest: hash.toString(16) };
  });
}
