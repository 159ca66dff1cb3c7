// A small static server for the browser build, on 127.0.0.1 and a free port.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
};

// `replaced` maps a path to a function that changes the file's text as it is sent (a new build).
// `server.offline = true` cuts every connection as it comes, as a network gone away does. Asked as
// a proxy (browsers told to send other hosts here), it refuses: nothing leaves the machine.
export function serve(root, replaced = new Map()) {
  const server = createServer(async (request, response) => {
    if (server.offline || !request.url.startsWith("/")) {
      request.socket.destroy();
      return;
    }
    let path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    if (!file.startsWith(normalize(root))) {
      response.writeHead(403).end();
      return;
    }
    try {
      let body = await readFile(file);
      if (replaced.has(path)) body = replaced.get(path)(body.toString());
      response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  server.on("connect", (request, socket) => socket.destroy());
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}
