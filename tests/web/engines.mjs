// The three browser engines the page is tested in, behind one small page
// interface: Chromium (Blink) and Firefox ESR (Gecko) through puppeteer-core
// (Firefox over WebDriver BiDi), WebKitGTK's MiniBrowser (WebKit) through
// WebKitWebDriver and plain W3C WebDriver calls. Each is Debian's own.
//
//   const browser = await launchEngine("firefox");
//   const page = await browser.open(url, { storage: { "pakumo.ranking": "50\r\n" } });
//   await page.waitFor(() => Module.calledRun);
//   await page.press("z");
//   ... page.evaluate(fn, ...args), page.logged(), page.hide(), page.show()
//   await page.close(); await browser.close();
//
// What the page writes on its console, its errors and unhandled rejections
// are recorded by a script the test server puts in front of the page's own
// (console_recorder.js), as plain WebDriver has no console of its own.
import { spawn } from "node:child_process";
import { execFileSync } from "node:child_process";
import { createServer } from "node:net";
import puppeteer from "puppeteer-core";
import { crashPage } from "./support.mjs";

export const engineNames = ["chromium", "firefox", "webkit"];

const MiniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

export function engineVersion(name) {
  const command = { chromium: ["chromium", "--version"], firefox: ["firefox-esr", "--version"] }[name];
  if (command) return execFileSync(command[0], command.slice(1), { encoding: "utf8" }).trim().replace(/ built on.*/, "");
  const line = execFileSync("dpkg-query", ["-W", "-f=${Version}", "libwebkit2gtk-4.1-0"], { encoding: "utf8" });
  return "WebKitGTK " + line.trim();
}

export async function launchEngine(name) {
  if (name === "webkit") return launchWebKit();
  const browser = await puppeteer.launch(name === "firefox"
    ? {
        browser: "firefox",
        executablePath: process.env.PAKUMO_FIREFOX || "/usr/bin/firefox-esr",
        headless: true,
        // Sound without a gesture of the tester's own; no updates, no telemetry.
        extraPrefsFirefox: {
          "media.autoplay.default": 0,
          "media.autoplay.block-webaudio": false,
          "app.update.enabled": false,
          "toolkit.telemetry.enabled": false,
        },
      }
    : {
        executablePath: process.env.PAKUMO_CHROMIUM || "/usr/bin/chromium",
        args: ["--headless=new", "--no-sandbox", "--autoplay-policy=no-user-gesture-required",
          "--disable-background-networking", "--disable-component-update", "--no-first-run"],
      });
  return {
    name,
    async open(url, options = {}) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(options.viewport || { width: 900, height: 900 });
      const wrapped = puppeteerPage(page, context);
      if (options.storage) await wrapped.seed(url, options.storage);
      await page.goto(url);
      return wrapped;
    },
    close: () => browser.close(),
    puppeteer: browser,
  };
}

function puppeteerPage(page, context) {
  let other = null;
  return {
    raw: page,
    // Another tab of the same browser context (the same storage), at `url`.
    async openAnother(url) {
      const another = await context.newPage();
      await another.goto(url);
      return puppeteerPage(another, context);
    },
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    waitFor: (fn, timeout = 5000, ...args) => page.waitForFunction(fn, { timeout, polling: 50 }, ...args),
    press: (key) => page.keyboard.press(key),
    down: (key) => page.keyboard.down(key),
    up: (key) => page.keyboard.up(key),
    goto: (url) => page.goto(url),
    title: () => page.title(),
    async seed(url, storage) {
      await page.goto(new URL("blank.html", url).href);
      await page.evaluate((items) => {
        for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v);
      }, storage);
    },
    logged: () => page.evaluate(() => window.pakumoLogged || []),
    // Another tab in front hides this one.
    async hide() {
      other = await context.newPage();
      await other.bringToFront();
    },
    async show() {
      await page.bringToFront();
      await other?.close();
      other = null;
    },
    close: () => context.close(),
    // Ends the tab as a phone ends a background one: no pagehide, no unload.
    crash: () => crashPage(page),
  };
}

// ---- WebKitGTK over plain W3C WebDriver --------------------------------------

function freePort() {
  return new Promise((resolve) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const KeyCodes = { Shift: "\uE008", Escape: "\uE00C", Enter: "\uE007", ArrowLeft: "\uE012", ArrowUp: "\uE013",
  ArrowRight: "\uE014", ArrowDown: "\uE015", Space: " ", Minus: "-", Equal: "=" };
const keyValue = (key) => KeyCodes[key] || key;

async function launchWebKit() {
  const port = await freePort();
  const driver = spawn(process.env.PAKUMO_WEBKIT_DRIVER || "WebKitWebDriver", [`--port=${port}`],
    { stdio: ["ignore", "ignore", "pipe"] });
  let driverLog = "";
  driver.stderr.on("data", (d) => (driverLog = (driverLog + d).slice(-4000)));
  const base = `http://127.0.0.1:${port}`;
  async function call(method, path, body) {
    let response;
    for (let attempt = 0; ; attempt++) {
      try {
        response = await fetch(base + path, {
          method,
          headers: { "content-type": "application/json" },
          body: body === undefined ? undefined : JSON.stringify(body),
        });
        break;
      } catch (e) {
        // The driver may not listen yet.
        if (attempt > 50) throw new Error(`WebKitWebDriver does not answer (${e.message}): ${driverLog}`);
        await new Promise((done) => setTimeout(done, 100));
      }
    }
    const answer = await response.json();
    if (answer.value && answer.value.error) throw new Error(`${path}: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  }
  return {
    name: "webkit",
    async open(url, options = {}) {
      // A session is a MiniBrowser of its own, with storage of its own.
      const session = await call("POST", "/session", {
        capabilities: {
          alwaysMatch: {
            "webkitgtk:browserOptions": { binary: process.env.PAKUMO_MINIBROWSER || MiniBrowser, args: ["--automation"] },
          },
        },
      });
      const id = session.sessionId;
      const viewport = options.viewport || { width: 900, height: 900 };
      await call("POST", `/session/${id}/window/rect`, { width: viewport.width, height: viewport.height + 60 });
      const page = webDriverPage(call, id);
      if (options.storage) await page.seed(url, options.storage);
      await page.goto(url);
      return page;
    },
    async close() {
      driver.kill();
      await new Promise((done) => driver.once("exit", done));
    },
  };
}

function webDriverPage(call, id) {
  const at = `/session/${id}`;
  // Every function runs as an async script: its promise settles the call.
  async function evaluate(fn, ...args) {
    const result = await call("POST", `${at}/execute/async`, {
      script:
        "const done = arguments[arguments.length - 1];" +
        `Promise.resolve().then(() => (${fn}).apply(null, Array.from(arguments).slice(0, -1)))` +
        ".then((value) => done({ value }), (e) => done({ error: String(e) }));",
      args,
    });
    if (result && result.error) throw new Error(result.error);
    return result ? result.value : undefined;
  }
  const keys = (actions) => call("POST", `${at}/actions`, { actions: [{ type: "key", id: "keyboard", actions }] });
  const page = {
    evaluate,
    async waitFor(fn, timeout = 5000, ...args) {
      const until = Date.now() + timeout;
      for (;;) {
        let last;
        try {
          last = await evaluate(fn, ...args);
        } catch (e) {
          last = undefined; // a page between two loads
        }
        if (last) return last;
        if (Date.now() > until) throw new Error(`waited ${timeout} ms for ${fn}`);
        await new Promise((done) => setTimeout(done, 50));
      }
    },
    press: (key) => keys([{ type: "keyDown", value: keyValue(key) }, { type: "keyUp", value: keyValue(key) }]),
    down: (key) => keys([{ type: "keyDown", value: keyValue(key) }]),
    up: (key) => keys([{ type: "keyUp", value: keyValue(key) }]),
    goto: (url) => call("POST", `${at}/url`, { url }),
    title: () => call("GET", `${at}/title`),
    async seed(url, storage) {
      await page.goto(new URL("blank.html", url).href);
      await evaluate((items) => {
        for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v);
      }, storage);
    },
    logged: () => evaluate(() => window.pakumoLogged || []),
    // Minimised, the page is hidden.
    async hide() {
      await call("POST", `${at}/window/minimize`, {});
    },
    async show() {
      await call("POST", `${at}/window/rect`, { width: 900, height: 960 });
    },
    close: () => call("DELETE", at),
  };
  return page;
}
