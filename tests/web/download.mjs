// A first visit downloads each file of the build once, from a host with validators and from one
// without, and the offline copy is whole afterwards. Prints what each visit downloaded.
// Usage: node download.mjs [BUILD_DIR]
import { resolve } from "node:path";
import { launchChromium } from "./chromium.mjs";
import { serveLike } from "./hosts.mjs";
import { check, runChecks } from "./checks.mjs";

const buildDir = resolve(process.argv[2] || new URL("../../build-web", import.meta.url).pathname);

const browser = await launchChromium();
await runChecks(async () => {
  for (const kind of ["bare", "validators"]) {
    const host = await serveLike(kind, buildDir);
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(host.url + "index.html");
    await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 20000 });
    // The worker installed: everything it keeps is in its cache.
    const cached = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      while (registration.active.state !== "activated") await new Promise((r) => setTimeout(r, 50));
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      return (await cache.keys()).map((request) => new URL(request.url).pathname);
    });
    await page.waitForTimeout(500);  // a late second fetch would show here
    await context.close();
    host.server.close();

    const byFile = new Map();
    let bytes = 0;
    for (const [url, seen] of host.sent) {
      const file = new URL(url, host.url).pathname;
      byFile.set(file, (byFile.get(file) || 0) + seen.full + seen.notModified);
      bytes += seen.bytes;
    }
    if (process.env.VERBOSE) console.log([...host.sent]);
    const twice = [...byFile].filter(([, n]) => n > 1).map(([file, n]) => `${file} ×${n}`);
    console.log(`${kind} host: first visit downloads ${bytes} bytes (${(bytes / 1048576).toFixed(2)} MiB) in ` +
      `${[...byFile.values()].reduce((a, b) => a + b, 0)} requests`);
    check(twice.length === 0, `${kind} host: each file fetched once ${twice.length ? "(not: " + twice.join(", ") + ")" : ""}`);
    const wanted = ["/index.html", "/nomvia.js", "/nomvia.wasm", "/nomvia.data", "/manifest.webmanifest", "/apple-touch-icon.png"];
    const missing = wanted.filter((file) => !cached.includes(file));
    check(missing.length === 0, `${kind} host: the offline copy is whole ${missing.length ? "(missing " + missing.join(", ") + ")" : ""}`);
    check(bytes < 1.6 * 1048576, `${kind} host: under 1.6 MiB`);
  }
}, async () => {
  await browser.close();
});
