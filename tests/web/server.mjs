// A static file server for the page on 127.0.0.1, as any host would serve it.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".mp3": "audio/mpeg",
  ".wav": "audio/wav",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
  ".webmanifest": "application/manifest+json",
};

// For the tests of every engine: a blank page of the site's origin (to seed
// its storage), and the console recorder in front of the page's scripts.
const testFiles = new Map([
  ["/blank.html", Buffer.from("<!DOCTYPE html><title>blank</title>")],
  ["/console_recorder.js", await readFile(new URL("console_recorder.js", import.meta.url))],
]);
const recorder = '<script src="console_recorder.js"></script>';

// Serves `root` (and `extra`, a map of path -> bytes, over it; null bytes
// are a file the host does not have); resolves to { url, close, bytes() }
// once listening. bytes() is what has been sent. With `record`, the pages
// get the console recorder; `types` overrides the content type of a file
// name's ending, as a host that knows no better does. As a well-set host
// does, the build's brotli or gzip copy of a file (NAME.br, NAME.gz) goes
// to a browser that takes it.
export function serve(root, extra = new Map(), { record = false, types: ownTypes = {} } = {}) {
  let sent = 0;
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const name = path === "/" ? "/index.html" : path;
    const accepts = String(request.headers["accept-encoding"] || "");
    try {
      const type = ownTypes[extname(name)] || types[extname(name)] || "application/octet-stream";
      const headers = { "content-type": type, vary: "Accept-Encoding" };
      let body = null;
      if (extra.has(name)) {
        body = extra.get(name);
        if (body === null) throw new Error("not here");
      }
      else if (testFiles.has(name)) body = testFiles.get(name);
      else if (record && name.endsWith(".html")) {
        body = Buffer.from(String(await readFile(join(root, normalize(name)))).replace("<head>", "<head>" + recorder));
      } else {
        for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
          if (body || !new RegExp(`\\b${encoding}\\b`).test(accepts)) continue;
          body = await readFile(join(root, normalize(name + suffix))).catch(() => null);
          if (body) headers["content-encoding"] = encoding;
        }
        body ??= await readFile(join(root, normalize(name)));
      }
      response.writeHead(200, headers);
      sent += body.length;
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        // Gone for good, as a network that went: no connection stays open.
        close: () => new Promise((done) => {
          if (!server.listening) return done();
          server.close(() => done());
          server.closeAllConnections();
        }),
        bytes: () => sent,
        reset: () => (sent = 0),
      });
    });
  });
}
