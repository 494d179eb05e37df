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

// Serves `root` (and `extra`, a map of path -> bytes, over it); resolves to
// { url, close, bytes() } once listening. bytes() is what has been sent.
// With `record`, the pages get the console recorder.
export function serve(root, extra = new Map(), { record = false } = {}) {
  let sent = 0;
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const name = path === "/" ? "/index.html" : path;
    try {
      let body = extra.has(name) ? extra.get(name) : testFiles.has(name) ? testFiles.get(name)
        : await readFile(join(root, normalize(name)));
      if (record && name.endsWith(".html")) body = Buffer.from(String(body).replace("<head>", "<head>" + recorder));
      response.writeHead(200, { "content-type": types[extname(name)] || "application/octet-stream" });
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
        close: () => new Promise((done) => server.close(done)),
        bytes: () => sent,
        reset: () => (sent = 0),
      });
    });
  });
}
