// The page around the game, as a phone's browser meets it: the music plays; sound stopped by the system comes back
// at the next tap's end, every time; the storage is asked to stay once the child has played, once;
// the home screen's icon and tags; the notch's insets reach the game; a stand-in where 100dvh is
// missing; without WebGL the picture is whole and taps land at any density; the page's lang is the
// language shown. Usage: node page.mjs [BUILD_DIR]
import { resolve } from "node:path";
import { PNG } from "pngjs";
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

  // iOS's "interrupted" (a call, an alarm) is not running either; a resume asked at a touch's
  // start is refused there, so only a tap's end asks.
  const asks = await page.evaluate(() => {
    const context = Module.SDL2.audioContext;
    const realResume = context.resume;
    let asked = 0;
    Object.defineProperty(context, "state", { configurable: true, get: () => "interrupted" });
    context.resume = () => { asked++; return Promise.resolve(); };
    const seen = {};
    const events = { touchstart: TouchEvent, pointerdown: PointerEvent, mousedown: MouseEvent,
                     touchend: TouchEvent, pointerup: PointerEvent, click: MouseEvent };
    for (const [type, Kind] of Object.entries(events)) {
      const before = asked;
      window.dispatchEvent(new Kind(type));
      seen[type] = asked > before;
    }
    delete context.state;
    context.resume = realResume;
    return seen;
  });
  check(JSON.stringify(asks) === JSON.stringify({ touchstart: false, pointerdown: false, mousedown: false,
                                                  touchend: true, pointerup: true, click: true }),
        "interrupted: the sound is asked back at a tap's end, not its start: " + JSON.stringify(asks));

  // Kept on the home screen: its own 180-pixel icon, full screen under the status bar, its name.
  const home = await page.evaluate(async () => {
    const icon = document.querySelector('link[rel="apple-touch-icon"]');
    const image = new Image();
    image.src = icon.href;
    await image.decode();
    const meta = (name) => document.querySelector(`meta[name="${name}"]`)?.content;
    return { sizes: icon.getAttribute("sizes"), width: image.naturalWidth, height: image.naturalHeight,
             capable: meta("apple-mobile-web-app-capable"), bar: meta("apple-mobile-web-app-status-bar-style"),
             title: meta("apple-mobile-web-app-title"), viewport: meta("viewport") };
  });
  check(home.sizes === "180x180" && home.width === 180 && home.height === 180 && home.capable === "yes" &&
        home.bar === "black-translucent" && !!home.title && /viewport-fit=cover/.test(home.viewport),
        "the home screen's icon and tags: " + JSON.stringify(home));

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

  // A phone's notch and home indicator: the page hands their insets to the game, and the gear at
  // the top moves down out of the notch by as much.
  {
    const phone = await browser.newContext({ ...device, deviceScaleFactor: 3 });
    const tab = await game(phone);
    const gearY = () => tab.evaluate(() => {
      const dump = JSON.parse(UTF8ToString(Module.ccall("nomvia_dump", "number", ["string"], ["OnParentsClick"])));
      return dump.objects ? dump.objects[0].screen[1] : null;
    });
    await tab.waitForFunction(() => !JSON.parse(UTF8ToString(Module.ccall("nomvia_dump", "number", ["string"], ["OnParentsClick"]))).error,
      null, { timeout: 10000 });
    const before = await gearY();
    await tab.evaluate(() => {
      document.getElementById("insets").style.padding = "47px 0px 34px 0px";
      dispatchEvent(new Event("resize"));
    });
    const moved = await tab.waitForFunction((y) => {
      const dump = JSON.parse(UTF8ToString(Module.ccall("nomvia_dump", "number", ["string"], ["OnParentsClick"])));
      return Math.abs(dump.objects[0].screen[1] - y - 47 * 3) <= 2;
    }, before, { timeout: 5000 }).then(() => true, () => false);
    check(moved, `the notch's inset reaches the game: the gear from y ${before} to ${await gearY()} (47 px at density 3)`);
    await phone.close();
  }

  // A browser without 100dvh: the page's height stands in for it, and follows the visible area.
  {
    const older = await browser.newContext(device);
    await older.addInitScript(() => {
      const supports = CSS.supports.bind(CSS);
      CSS.supports = (...asked) => !asked.join(" ").includes("dvh") && supports(...asked);
    });
    const tab = await game(older);
    const height = () => tab.evaluate(() => [document.documentElement.style.getPropertyValue("--page-height"), innerHeight]);
    const [first, firstInner] = await height();
    await tab.setViewportSize({ width: 390, height: 700 });
    await tab.waitForTimeout(200);
    const [second, secondInner] = await height();
    check(first === firstInner + "px" && second === secondInner + "px" && secondInner === 700,
          `without 100dvh the page's height stands in: ${first}, then ${second} after a resize`);
    await older.close();
  }

  // Without WebGL (a blocklisted GPU) at other densities than the walk's 2: the picture fills the
  // screen, its bottom-right quarter drawn as much as the rest, and a tap lands on the play button.
  {
    const software = await launchChromium(["--disable-webgl", "--disable-3d-apis"]);
    for (const [density, width, height] of [[1, 390, 844], [3, 390, 844], [3, 1180, 820]]) {
      const context = await software.newContext({ ...device, viewport: { width, height }, deviceScaleFactor: density });
      const tab = await context.newPage();
      await tab.goto(url);
      const where = (name) => tab.evaluate((n) => {
        const dump = JSON.parse(UTF8ToString(Module.ccall("nomvia_dump", "number", ["string"], [n])));
        const perPixel = canvas.clientWidth / canvas.width;
        return dump.objects && dump.objects[0].active ? dump.objects[0].screen.map((v) => v * perPixel) : null;
      }, name);
      await tab.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 20000 });
      let at = null;
      for (let i = 0; i < 100 && !at; i++) {
        at = await where("OnPlayClick");
        if (!at) await tab.waitForTimeout(100);
      }
      await tab.waitForTimeout(500);  // past the cover's fade
      const image = PNG.sync.read(await tab.screenshot());
      const colours = (x0, x1, y0, y1) => {
        const seen = new Set();
        for (let y = y0; y < y1; y += 4) for (let x = x0; x < x1; x += 4) {
          const i = (y * image.width + x) * 4;
          seen.add((image.data[i] >> 3) << 10 | (image.data[i + 1] >> 3) << 5 | image.data[i + 2] >> 3);
        }
        return seen.size;
      };
      const quarter = colours(image.width >> 1, image.width, image.height >> 1, image.height);
      const webgl = await tab.evaluate(() => !!document.createElement("canvas").getContext("webgl"));
      await tab.touchscreen.tap(at[0], at[1]);
      const landed = await tab.waitForFunction(() => !JSON.parse(UTF8ToString(Module.ccall("nomvia_dump", "number", ["string"], ["OnFoodFeedClick"]))).error,
        null, { timeout: 5000 }).then(() => true, () => false);
      check(!webgl && image.width === width * density && quarter >= 16 && landed,
            `no WebGL, density ${density}, ${width}×${height}: drawn whole (${quarter} colours in the last quarter), the tap lands: ${landed}`);
      await context.close();
    }
    await software.close();
  }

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
