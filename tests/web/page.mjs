// The page around the game, as a phone's browser meets it: the music plays; sound stopped by the system comes back
// at the next tap, every time; the storage is asked to stay once the child has played, once; the
// page's lang is the language shown. Usage: node page.mjs [BUILD_DIR]
import { resolve } from "node:path";
import { launchChromium } from "./chromium.mjs";
import { serve } from "./server.mjs";
import { check, runChecks } from "./checks.mjs";

const buildDir = resolve(process.argv[2] || new URL("../../build-web", import.meta.url).pathname);

const server = await serve(buildDir);
const url = `http://127.0.0.1:${server.address().port}/index.html?nosw`;
const browser = await launchChromium();
const device = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
async function game(context) {
  const page = await context.newPage();
  page.on("pageerror", (error) => check(false, "no page error: " + error.message));
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calledRun && Module.SDL2 && Module.SDL2.audioContext,
    null, { timeout: 20000 });
  return page;
}

await runChecks(async () => {
  const context = await browser.newContext(device);
  await context.addInitScript(() => {
    window.persistAsked = 0;
    navigator.storage.persisted = () => Promise.resolve(false);
    navigator.storage.persist = () => Promise.resolve(++window.persistAsked > 0);
  });
  const page = await game(context);
  const sound = () => page.evaluate(() => Module.SDL2.audioContext.state);
  const waitForSound = () => page.waitForFunction(() => Module.SDL2.audioContext.state === "running", null, { timeout: 2000 })
    .then(() => true, () => false);

  // The menu's music, made ready over the first frames, is heard.
  const heard = await page.waitForFunction(() => {
    const out = Module.SDL2.audio && Module.SDL2.audio.currentOutputBuffer;
    return out && out.getChannelData(0).some((v) => Math.abs(v) > 0.001);
  }, null, { polling: 20, timeout: 10000 }).then(() => true, () => false);
  check(heard, "the menu's music plays");

  // A call or a lock stops the sound; each next tap, however late, brings it back.
  const resumed = [];
  for (let i = 0; i < 2; i++) {
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    const stopped = await sound();
    await page.touchscreen.tap(20, 400);
    resumed.push(stopped === "suspended" && await waitForSound());
  }
  check(resumed.every(Boolean), "the sound resumes at every tap after it was stopped: " + JSON.stringify(resumed));

  // Written before the child played (no tap yet in this tab): not asked; after: asked once.
  const fresh = await game(context);
  const write = (tab, v) => tab.evaluate((n) => Module.ccall("nomvia_set_pref", null, ["string", "number"], ["PageTestKey", n]), v);
  await write(fresh, 1);
  const before = await fresh.evaluate(() => window.persistAsked);
  await fresh.touchscreen.tap(20, 400);
  await write(fresh, 2);
  await write(fresh, 3);
  await fresh.waitForTimeout(100);
  const after = await fresh.evaluate(() => window.persistAsked);
  check(before === 0 && after === 1, `the storage is asked to stay once the child has played, once (${before}, ${after})`);
  await context.close();

  for (const [locale, lang] of [["de-DE", "de"], ["pt-BR", "pt-BR"], ["en-US", "en"]]) {
    const local = await browser.newContext({ ...device, locale });
    const tab = await game(local);
    const shown = await tab.waitForFunction((want) => document.documentElement.lang === want && want, lang, { timeout: 5000 })
      .then(() => lang, () => tab.evaluate(() => document.documentElement.lang));
    check(shown === lang, `a ${locale} browser: the page's lang is "${shown}"`);
    await local.close();
  }
}, async () => {
  await browser.close();
  server.close();
});
