#!/usr/bin/env python3
"""Serves the web page's site on 127.0.0.1 as a well-set host would: the
build's brotli or gzip copy of a file (NAME.br, NAME.gz) to a browser that
takes it, with its Content-Encoding, and WebAssembly as application/wasm.

    scripts/serve_site.py SITE_FOLDER PORT
"""
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".mp3": "audio/mpeg",
    ".wav": "audio/wav",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts = self.headers.get("Accept-Encoding", "")
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in accepts and os.path.isfile(path + suffix):
                with open(path + suffix, "rb") as compressed:
                    body = compressed.read()
                self.send_response(200)
                self.send_header("Content-Type", self.type_of(path))
                self.send_header("Content-Encoding", encoding)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                self.wfile.write(body)
                return None
        return super().send_head()

    def type_of(self, path):
        return TYPES.get(os.path.splitext(path)[1], "application/octet-stream")

    def guess_type(self, path):
        return self.type_of(path)


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = lambda *a, **k: SiteHandler(*a, directory=folder, **k)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
