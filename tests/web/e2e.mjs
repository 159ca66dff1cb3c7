// End-to-end test of the browser build in Debian's Chromium: touch through the menu into every
// game and back, one round to its result, progress kept over a reload, offline play from the
// service worker, and two tabs writing different keys. Screenshots go to SHOTS (default
// build-web/e2e-shots). Usage: node e2e.mjs [BUILD_DIR]
import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { launchChromium } from "./chromium.mjs";
import { serve } from "./server.mjs";

const buildDir = resolve(process.argv[2] || new URL("../../build-web", import.meta.url).pathname);
const shots = process.env.SHOTS || resolve(buildDir, "e2e-shots");
mkdirSync(shots, { recursive: true });
const games = [
  ["OnFoodFeedClick", "FeedTheFood"],
  ["OnFoodPackerClick", "FoodPacker"],
  ["OnSandwitchTowerClick", "SandwitchTower"],
  ["OnMatchingCardsClick", "MatchingCards"],
  ["OnBurgerMakeClick", "BurgerMake"],
];
const kStepTimeout = 20000;

let failures = 0;
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures++;
}

// The game's own view of an object (automation `dump`), or null while it is missing or inactive.
async function find(page, path) {
  const text = await page.evaluate((p) => UTF8ToString(Module.ccall("nomvia_dump", "number", ["string"], [p])), path);
  const dump = JSON.parse(text);
  if (dump.error) return null;
  return dump;
}

async function waitFor(page, what, test, timeout = kStepTimeout) {
  const until = Date.now() + timeout;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > until) throw new Error("timed out waiting for " + what);
    await page.waitForTimeout(50);
  }
}

async function scene(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module.ccall("nomvia_dump", "number", ["string"], [""])))).scene;
}

async function waitForScene(page, name) {
  await waitFor(page, "scene " + name, async () => (await scene(page)) === name);
}

// A touch at the object's centre: game pixels are the canvas's, the page's are CSS pixels.
async function tap(page, path) {
  const dump = await waitFor(page, path, async () => {
    const d = await find(page, path);
    return d && d.objects[0].screen && d.objects[0].active ? d : null;
  });
  const [x, y] = dump.objects[0].screen;
  const scale = await page.evaluate(() => canvas.getBoundingClientRect().width / canvas.width);
  await page.touchscreen.tap(x * scale, y * scale);
}

async function prefs(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._nomvia_prefs())));
}

async function shot(page, name) {
  await page.screenshot({ path: resolve(shots, name + ".png") });
}

// Until the game's module has run its main.
async function untilRunning(page) {
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: kStepTimeout });
}

async function open(context, url) {
  const page = await context.newPage();
  page.on("pageerror", (error) => check(false, "no page error: " + error.message));
  await page.goto(url);
  await untilRunning(page);
  return page;
}

async function reload(page) {
  await page.reload();
  await untilRunning(page);
}

// Headless Chromium has no voice: voices of `languages` stand in, and keep what they were asked
// to say (after the voice's language when `withLanguage`).
function standInVoices(context, languages, withLanguage) {
  return context.addInitScript(({ languages, withLanguage }) => {
    window.spokenLines = [];
    window.SpeechSynthesisUtterance = function (text) { this.text = text; };
    Object.defineProperty(window, "speechSynthesis", {
      value: {
        getVoices: () => languages.map((lang) => ({ lang })), cancel() {},
        speak: (line) => window.spokenLines.push(withLanguage ? line.voice.lang + " " + line.text : line.text),
      },
    });
  }, { languages, withLanguage });
}

const replaced = new Map();
const server = await serve(buildDir, replaced);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await launchChromium();
try {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });

  await standInVoices(context, ["en-US"], false);

  // The menu takes input: its play button is on screen and answers a touch.
  const started = Date.now();
  const page = await open(context, url);
  await waitFor(page, "the play button", () => find(page, "OnPlayClick"));
  const menuMs = Date.now() - started;
  console.log(`menu ready ${menuMs} ms after navigation`);
  await shot(page, "01-menu");
  const pageRules = await page.evaluate(() => {
    const menu = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
    canvas.dispatchEvent(menu);
    return {
      sharp: canvas.width === Math.round(canvas.getBoundingClientRect().width * devicePixelRatio),
      noMenu: menu.defaultPrevented,
      still: getComputedStyle(document.body).touchAction === "none" && getComputedStyle(document.body).userSelect === "none",
    };
  });
  check(pageRules.sharp, "the canvas has a pixel for each of the screen's pixels");
  check(pageRules.noMenu && pageRules.still, "no long-press menu, no panning or zooming, no text selection");

  for (const [button, sceneName] of games) {
    await tap(page, "OnPlayClick");
    await waitFor(page, "the game list", () => find(page, button));
    await shot(page, "02-list");
    await tap(page, button);
    await waitForScene(page, sceneName);
    await waitFor(page, "the home button", () => find(page, "OnHomeClick"));
    await page.waitForTimeout(500);  // the scene's first pictures, for the screenshot only
    await shot(page, "03-" + sceneName);
    const spoken = await waitFor(page, "a spoken prompt", () => page.evaluate(() => window.spokenLines.pop()), 5000).catch(() => null);
    check(!!spoken, `${sceneName} says what to do: "${spoken}"`);
    await tap(page, "OnHomeClick");
    await waitForScene(page, "Menu");
    await waitFor(page, "the play button", () => find(page, "OnPlayClick"));
    check(true, `into ${sceneName} and home again by touch`);
  }

  // A store link: nothing opens before a grown-up answers the sum; then a new tab (answered here,
  // so nothing leaves the machine) and the game plays on in its own.
  await context.route("https://**", (route) => route.fulfill({ contentType: "text/html", body: "store page" }));
  const opened = [];
  context.on("page", (tab) => opened.push(tab));
  await tap(page, "OnPlayClick");
  await tap(page, "OnTinfallDownload");
  const gate = await waitFor(page, "the grown-up gate", () => find(page, "ParentalGate"));
  await shot(page, "02-grown-up-gate");
  check(opened.length === 0, "nothing opens before the grown-up answers");
  // The sum is written in words; a grown-up types its answer on the number pad.
  for (const digit of String(gate.objects[0].components.ParentalGate.answer)) {
    await tap(page, `ParentalGateDigit(${digit})`);
  }
  await tap(page, "ParentalGateAnswer");
  await waitFor(page, "the store tab", () => opened.length === 1);
  await opened[0].waitForLoadState();
  check(opened[0].url().startsWith("https://"), "the store link opens in a new tab: " + opened[0].url());
  await opened[0].close();
  await tap(page, "OnHomeClick");
  await waitFor(page, "the play button", () => find(page, "OnPlayClick"));

  // A German browser: the game shows German, and speaks it with a German voice.
  {
    const german = await browser.newContext({
      viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, locale: "de-DE",
    });
    await standInVoices(german, ["en-US", "de-DE"], true);
    const dePage = await open(german, url);
    const subtitle = await waitFor(dePage, "the menu", () => find(dePage, "subtitle"));
    const shown = subtitle.objects[0].components.Text.shown;
    check(shown === "Leckere Minispiele!", `navigator.languages chooses German: "${shown}"`);
    await tap(dePage, "OnPlayClick");
    await tap(dePage, "OnBurgerMakeClick");
    const said = await waitFor(dePage, "a spoken prompt", () => dePage.evaluate(() => window.spokenLines.pop()), 5000).catch(() => null);
    check(!!said && said.startsWith("de-DE "), `the prompt is spoken with the German voice: "${said}"`);
    await german.close();
  }

  // The phone's back gesture and Escape are the back key: a game goes back to the menu, and the
  // page stays.
  for (const [how, press] of [["back gesture", () => page.goBack()], ["Escape", () => page.keyboard.press("Escape")]]) {
    await tap(page, "OnPlayClick");
    await tap(page, "OnMatchingCardsClick");
    await waitForScene(page, "MatchingCards");
    await press();
    await waitForScene(page, "Menu");
    check(page.url() === url, `${how}: back to the menu, still on the page`);
  }

  // Keys alone: Tab shows the highlight on the play button and Enter presses it; Escape asks to
  // leave, with the highlight on staying, and Enter stays.
  const lit = async (path) => (await find(page, path))?.highlight;
  await page.keyboard.press("Tab");
  check(await waitFor(page, "the highlight", () => lit("OnPlayClick"), 5000).catch(() => null) === "OnPlayClick",
        "Tab: the highlight on the play button");
  await page.keyboard.press("Enter");
  await waitFor(page, "the list", () => find(page, "OnFoodFeedClick"));
  await page.keyboard.press("Escape");
  check(await waitFor(page, "the exit popup", () => lit("ExitClick(false)"), 5000).catch(() => null) === "ExitClick(false)",
        "Escape: the exit popup, its highlight on staying");
  await shot(page, "01-keys-exit");
  await page.keyboard.press("Enter");
  await waitFor(page, "the popup gone", async () => !(await find(page, "ExitClick(false)")));
  check(page.url() === url, "keys: still on the page");
  await tap(page, "OnHomeClick");
  await waitFor(page, "the play button", () => find(page, "OnPlayClick"));

  // The browser's reduced motion stills the menu.
  {
    const calm = await browser.newContext({ viewport: { width: 390, height: 844 }, reducedMotion: "reduce" });
    const calmPage = await open(calm, url);
    const still = await waitFor(calmPage, "a still menu", async () => {
      const menu = await find(calmPage, "Canvas");
      return menu && menu.objects[0].components.IdleMotion?.moving === false;
    }, 5000).catch(() => false);
    check(still, "prefers-reduced-motion: the menu stands still");
    await calm.close();
  }

  // A landscape desktop window letterboxes the portrait game.
  await page.setViewportSize({ width: 1280, height: 720 });
  await page.waitForTimeout(500);
  await shot(page, "01-menu-landscape");
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForTimeout(500);

  // One round of Sandwich Tower: a tap drops the sliding piece, until one misses.
  await tap(page, "OnPlayClick");
  await tap(page, "OnSandwitchTowerClick");
  await waitForScene(page, "SandwitchTower");
  const scale = await page.evaluate(() => canvas.getBoundingClientRect().width / canvas.width);
  const width = await page.evaluate(() => canvas.width);
  const height = await page.evaluate(() => canvas.height);
  await waitFor(page, "the result panel", async () => {
    if (await find(page, "complete")) return true;
    await page.touchscreen.tap((width / 2) * scale, (height * 0.6) * scale);
    await page.waitForTimeout(400);
    return false;
  }, 120000);
  await page.waitForTimeout(500);  // the panel's pop-in (the ad comes later), for the screenshot only
  await shot(page, "04-result");
  const afterRound = await prefs(page);
  check(Object.keys(afterRound).length > 0, "the round stored progress: " + JSON.stringify(afterRound));

  // A reload reads the same progress back.
  await reload(page);
  await waitFor(page, "the play button", () => find(page, "OnPlayClick"));
  check(JSON.stringify(await prefs(page)) === JSON.stringify(afterRound), "progress kept over a reload");
  await shot(page, "05-reloaded");

  // Offline: the service worker's copy opens the game and it plays.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(page, "the service worker in control", () => page.evaluate(() => !!navigator.serviceWorker.controller));
  await context.setOffline(true);
  await reload(page);
  await tap(page, "OnPlayClick");
  await tap(page, "OnFoodFeedClick");
  await waitForScene(page, "FeedTheFood");
  await page.waitForTimeout(500);
  await shot(page, "06-offline-game");
  check(true, "offline: the game opens and a game starts");
  await context.setOffline(false);

  // Two tabs, each writing its own key: neither loses the other's.
  const other = await open(context, url);
  await page.evaluate(() => Module.ccall("nomvia_set_pref", null, ["string", "number"], ["E2eFirstTab", 1]));
  await other.evaluate(() => Module.ccall("nomvia_set_pref", null, ["string", "number"], ["E2eSecondTab", 2]));
  for (const [tab, name] of [[page, "first"], [other, "second"]]) {
    const seen = await waitFor(tab, "both keys", async () => {
      const p = await prefs(tab);
      return p.E2eFirstTab === 1 && p.E2eSecondTab === 2 ? p : null;
    }, 5000).catch(() => null);
    check(seen !== null, `the ${name} tab sees both tabs' keys`);
  }

  // Both tabs read the coins, then each adds its own: the total gains both (a total never loses
  // the other tab's coins), as two games on one settings file do.
  const getCoins = (tab) => tab.evaluate(() => Module.ccall("nomvia_get_pref", "number", ["string", "number"], ["NomviaCoins", 0]));
  const setCoins = (tab, n) => tab.evaluate((v) => Module.ccall("nomvia_set_pref", null, ["string", "number"], ["NomviaCoins", v]), n);
  const firstSaw = await getCoins(page);
  const secondSaw = await getCoins(other);
  await setCoins(page, firstSaw + 10);
  await setCoins(other, secondSaw + 5);
  for (const [tab, name] of [[page, "first"], [other, "second"]]) {
    const total = await waitFor(tab, "both tabs' coins", async () => {
      const p = await prefs(tab);
      return p.NomviaCoins === firstSaw + 15 ? p.NomviaCoins : null;
    }, 5000).catch(() => null);
    check(firstSaw === secondSaw && total !== null, `the ${name} tab's coin total holds both tabs' coins`);
  }
  await other.close();

  // Storage full: the change is kept in the game and written once the browser takes it again.
  await page.evaluate(() => {
    window.realSetItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); };
    Module.ccall("nomvia_set_pref", null, ["string", "number"], ["E2eWhileFull", 3]);
  });
  check((await prefs(page)).E2eWhileFull === 3 && (await page.evaluate(() => localStorage.getItem("nomvia/E2eWhileFull"))) === null,
    "a refused write is kept in the game");
  await page.evaluate(() => { Storage.prototype.setItem = window.realSetItem; });
  const written = await waitFor(page, "the write again", () => page.evaluate(() => localStorage.getItem("nomvia/E2eWhileFull")), 5000).catch(() => null);
  check(written === "i3", "the refused write is stored once the browser takes it");
  await reload(page);
  const kept = await prefs(page);
  check(kept.E2eFirstTab === 1 && kept.E2eSecondTab === 2 && kept.E2eWhileFull === 3, "every key kept after a reload");

  // A new build: its worker waits while a page of the old one is open, then takes over on the
  // next visit with its own cache, and the old cache is gone.
  const oldCaches = await page.evaluate(() => caches.keys());
  replaced.set("/sw.js", (text) => text.replace(/const VERSION = "[^"]*"/, 'const VERSION = "e2e-next"'));
  replaced.set("/index.html", (text) => text.replace(/const version = "[^"]*"/, 'const version = "e2e-next"'));
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
  });
  await waitFor(page, "the new worker", () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration.waiting !== null;
  }));
  check(JSON.stringify(await page.evaluate(() => caches.keys())).includes(oldCaches[0]), "the old build stays while its page is open");
  await page.close();
  const next = await open(context, url);
  const after = await waitFor(next, "only the new cache", async () => {
    const names = await next.evaluate(() => caches.keys());
    return names.length === 1 && names[0] === "nomvia-e2e-next" ? names : null;
  });
  check(after !== null, `the next visit runs the new build: caches ${JSON.stringify(oldCaches)} became ${JSON.stringify(after)}`);
} catch (error) {
  check(false, String(error && error.stack || error));
} finally {
  await browser.close();
  server.close();
}
console.log(failures ? `${failures} check(s) failed` : "all checks passed");
process.exit(failures ? 1 : 0);
