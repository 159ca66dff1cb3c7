// A new build behind a common static host (the page no-cache, every other file max-age of a
// year): the service worker of the second build keeps the second build whole, never the first
// one's files out of the browser's HTTP cache, and the next visit runs it.
// Usage: node update.mjs [BUILD_DIR]
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { launchChromium } from "./chromium.mjs";
import { serveLike } from "./hosts.mjs";
import { check, runChecks } from "./checks.mjs";

const buildDir = resolve(process.argv[2] || new URL("../../build-web", import.meta.url).pathname);
const finish = new URL("../../scripts/web/finish.py", import.meta.url).pathname;
const versionOf = (dir) => /const VERSION = "([^"]+)"/.exec(readFileSync(join(dir, "sw.js"), "utf8"))[1];

// The second build: the same game with a changed nomvia.js, finished as scripts/web.sh does.
const second = mkdtempSync(join(tmpdir(), "nomvia-next-"));
for (const name of readdirSync(buildDir))
  if (/\.(html|js|wasm|data|webmanifest|png)$/.test(name)) cpSync(join(buildDir, name), join(second, name));
cpSync(join(buildDir, "assets"), join(second, "assets"), { recursive: true });
const marker = "\n// the second build\n";
appendFileSync(join(second, "nomvia.js"), marker);
execFileSync("python3", [finish, second]);
const [firstVersion, secondVersion] = [versionOf(buildDir), versionOf(second)];

const host = await serveLike("split", buildDir);
const browser = await launchChromium();
await runChecks(async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  const open = async () => {
    const page = await context.newPage();
    page.on("pageerror", (error) => check(false, "no page error: " + error.message));
    await page.goto(host.url + "index.html");
    await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 20000 });
    return page;
  };
  const first = await open();
  await first.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 20000 });

  // (waitForFunction takes a promise for truthy, so each wait below is awaited in the page.)
  // Until the second build's worker has installed, the first one still answers a visit, with
  // the first build whole: the next visit comes once the new one has its files and is waiting.
  host.root = second;
  const installed = await first.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const worker = registration.installing || registration.waiting;
    if (!worker) return "no new worker";
    return new Promise((resolve) => {
      const settled = () => ["installed", "redundant"].includes(worker.state) && resolve(worker.state);
      worker.addEventListener("statechange", settled);
      settled();
    });
  });
  check(installed === "installed", "the second build's worker installs: " + installed);
  await first.close();

  const next = await open();
  const cacheName = "nomvia-" + secondVersion;
  const kept = await next.evaluate(async (name) => {
    for (let tries = 0; (await caches.keys()).join() !== name; tries++) {
      if (tries === 200) throw new Error("the caches after the update: " + (await caches.keys()).join(", "));
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const cache = await caches.open(name);
    const text = async (file) => (await cache.match(file, { ignoreSearch: true })).text();
    return { page: await text("./index.html"), script: await text("./nomvia.js") };
  }, cacheName);
  check(kept.page.includes(`"${secondVersion}"`) && !kept.page.includes(firstVersion),
    `the second build's cache holds its own page (${firstVersion} → ${secondVersion})`);
  check(kept.script.endsWith(marker), "the second build's cache holds its own nomvia.js, not the first one's");
  const loaded = await next.evaluate(() => [...document.scripts].map((s) => s.src).filter((s) => s.includes("nomvia.js")));
  check(loaded.length === 1 && loaded[0].includes(secondVersion), "the next visit runs the second build: " + loaded[0]);

  // With the host gone, a file under its own version comes from the cache; under the first
  // build's version (as a page of that build would ask) never as the second build's copy.
  host.root = mkdtempSync(join(tmpdir(), "nomvia-gone-"));
  const answer = (version) => next.evaluate(async (url) => {
    const response = await fetch(url, { cache: "no-store" });
    return { status: response.status, text: response.ok ? await response.text() : "" };
  }, "nomvia.js?v=" + version);
  const own = await answer(secondVersion);
  check(own.status === 200 && own.text.endsWith(marker), "offline, the second build's nomvia.js from its cache: " + own.status);
  const other = await answer(firstVersion);
  check(!other.text.endsWith(marker), "the first build's nomvia.js is never answered with the second one's: " + other.status);
  rmSync(host.root, { recursive: true, force: true });
}, async () => {
  await browser.close();
  host.server.close();
  rmSync(second, { recursive: true, force: true });
});
