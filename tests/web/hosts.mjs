// Static hosts as the web has them, for the browser build's download and update tests. Each
// sends its files gzipped when asked and counts what it sent, path by path (with the query).
//   bare:       no validators, no Cache-Control
//   validators: ETag and Last-Modified, Cache-Control: no-cache
//   split:      validators; the page no-cache, every other file max-age of a year
// `host.root` may be changed while it serves: the next request sees the new build.
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { gzipSync } from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
};

export async function serveLike(kind, root) {
  const host = { root, sent: new Map() };
  const count = (url, status, bytes) => {
    const seen = host.sent.get(url) || { full: 0, notModified: 0, bytes: 0 };
    if (status === 200) seen.full++;
    else if (status === 304) seen.notModified++;
    seen.bytes += bytes;
    host.sent.set(url, seen);
  };
  host.server = createServer(async (request, response) => {
    let path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(host.root, path));
    if (!file.startsWith(normalize(host.root))) return response.writeHead(403).end();
    let body;
    try {
      body = await readFile(file);
    } catch {
      return response.writeHead(404).end();
    }
    const headers = { "Content-Type": types[extname(file)] || "application/octet-stream" };
    if (kind !== "bare") {
      headers.ETag = '"' + createHash("sha1").update(body).digest("hex") + '"';
      headers["Last-Modified"] = (await stat(file)).mtime.toUTCString();
      headers["Cache-Control"] = kind === "split" && extname(file) !== ".html" ? "max-age=31536000" : "no-cache";
      if (request.headers["if-none-match"] === headers.ETag) {
        count(request.url, 304, 0);
        return response.writeHead(304, headers).end();
      }
    }
    if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
      body = gzipSync(body, { level: 9 });
      headers["Content-Encoding"] = "gzip";
    }
    count(request.url, 200, body.length);
    response.writeHead(200, headers).end(body);
  });
  await new Promise((resolve) => host.server.listen(0, "127.0.0.1", resolve));
  host.url = `http://127.0.0.1:${host.server.address().port}/`;
  return host;
}
