// Speed of the browser build in headless Chromium: how soon the menu takes input after
// navigation (median of 5 loads), and the main-thread time of each frame over 10 s of the bot
// playing Matching Cards level 8. Usage: node tests/web/bench.mjs [BUILD_DIR]
import { resolve } from "node:path";
import { launchChromium } from "./chromium.mjs";
import { serve } from "./server.mjs";

const buildDir = resolve(process.argv[2] || new URL("../../build-web", import.meta.url).pathname);
const server = await serve(buildDir);
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await launchChromium();
const device = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const readyMs = [];
for (let i = 0; i < 5; i++) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  const started = Date.now();
  await page.goto(base + "?nosw");
  await page.waitForFunction(() => {
    if (!window.Module || !Module.calledRun || !document.getElementById("cover").hidden) return false;
    const dump = JSON.parse(UTF8ToString(Module.ccall("nomvia_dump", "number", ["string"], ["OnPlayClick"])));
    return !dump.error && dump.objects[0].screen !== null;
  }, null, { polling: 10, timeout: 30000 });
  readyMs.push(Date.now() - started);
  await context.close();
}
console.log(`menu takes input: ${median(readyMs)} ms after navigation (median; runs ${readyMs.join(", ")})`);

const context = await browser.newContext(device);
await context.addInitScript(() => localStorage.setItem("nomvia/MatchingCardLevel", "i8"));
const page = await context.newPage();
await page.goto(base + "?nosw&autoplay=MatchingCards&minutes=0.5&seed=1");
await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
await page.waitForTimeout(2000);  // start-up and the scene's first pictures are not measured
await page.evaluate(() => Module._nomvia_frame_times());
await page.waitForTimeout(10000);
const times = JSON.parse(await page.evaluate(() => UTF8ToString(Module._nomvia_frame_times())));
await page.screenshot({ path: resolve(buildDir, "bench-cards.png") });  // to see what was measured
const level = await page.evaluate(() => localStorage.getItem("nomvia/MatchingCardLevel"));
const sorted = [...times].sort((a, b) => a - b);
const within = times.filter((t) => t <= 8).length / times.length;
console.log(`Matching Cards level 8 (${level}), bot, 10 s: ${times.length} frames; main-thread ms per frame ` +
  `median ${percentile(sorted, 0.5).toFixed(2)}, 95th percentile ${percentile(sorted, 0.95).toFixed(2)}, ` +
  `max ${sorted[sorted.length - 1].toFixed(2)}; ${(within * 100).toFixed(1)} % of frames at most 8 ms`);
await browser.close();
server.close();
