// End-to-end test of the browser build, the same walk in each browser engine: touch through the
// menu into every game and back, a store link behind the grown-ups' sum, a German browser, the
// back gesture, every scene at a tablet's, a sideways phone's and a desktop's shape (drawn whole,
// the scene's background beside a landscape play area), one round to its result, progress kept
// over a reload, offline play from the service worker, two tabs writing different keys, a refused
// write, and a new build taking over. Screenshots go to SHOTS/ENGINE
// (SHOTS defaults to build-web/e2e-shots).
// Usage: node e2e.mjs [BUILD_DIR] [ENGINE...]   (engines.mjs names them; all by default)
import { mkdirSync, writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { PNG } from "pngjs";
import { engineNames, launch } from "./engines.mjs";
import { serve } from "./server.mjs";

const [buildArg, ...engineArgs] = process.argv.slice(2);
const buildDir = resolve(buildArg || new URL("../../build-web", import.meta.url).pathname);
const shotsRoot = process.env.SHOTS || resolve(buildDir, "e2e-shots");
const engines = engineArgs.length ? engineArgs : engineNames;
const phone = { width: 390, height: 844, density: 2 };
// As a child holds a tablet, either way, the phone sideways, and a desktop window.
const shapes = [
  ["tablet-portrait", 820, 1180],
  ["tablet-landscape", 1180, 820],
  ["phone-landscape", 844, 390],
  ["desktop-landscape", 1280, 720],
];
const kStepTimeout = 20000;

let failures = 0;
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures++;
}

// Put in the page before its own script: a record of uncaught errors, and voices that keep what
// they are asked to say (a test machine may have none). A browser whose language cannot be set
// from outside is given it in the address (`e2e-lang`).
function pageStandIns() {
  window.pageErrors = [];
  addEventListener("error", (event) => window.pageErrors.push(String(event.message)));
  addEventListener("unhandledrejection", (event) => window.pageErrors.push("unhandled: " + event.reason));
  window.spokenLines = [];
  window.SpeechSynthesisUtterance = function (text) { this.text = text; };
  Object.defineProperty(window, "speechSynthesis", {
    value: {
      getVoices: () => [{ lang: "en-US" }, { lang: "de-DE" }], cancel() {},
      speak: (line) => window.spokenLines.push((line.voice ? line.voice.lang + " " : "") + line.text),
    },
  });
  const language = new URLSearchParams(location.search).get("e2e-lang");
  if (language) {
    Object.defineProperty(Navigator.prototype, "languages", { get: () => [language] });
    Object.defineProperty(Navigator.prototype, "language", { get: () => language });
  }
}
const withStandIns = (html) => html.replace("<script", `<script>(${pageStandIns})();</script>\n<script`);

// The game's view of an object (automation `dump`), or null while it is missing or inactive.
async function find(tab, path) {
  const text = await tab.evaluate((p) => UTF8ToString(Module.ccall("nomvia_dump", "number", ["string"], [p])), path);
  const dump = JSON.parse(text);
  if (dump.error) return null;
  return dump;
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function waitFor(what, test, timeout = kStepTimeout) {
  const until = Date.now() + timeout;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > until) throw new Error("timed out waiting for " + what);
    await sleep(50);
  }
}

async function scene(tab) {
  return JSON.parse(await tab.evaluate(() => UTF8ToString(Module.ccall("nomvia_dump", "number", ["string"], [""])))).scene;
}

async function waitForScene(tab, name) {
  await waitFor("scene " + name, async () => (await scene(tab)) === name);
}

// The list's game tiles as the game built them from its table of games, in the list's order:
// every button of the list but home and the two store links.
async function listedTiles(tab) {
  const list = await waitFor("the game list", async () => {
    const dump = await find(tab, "minilist");
    return dump && dump.objects[0].active ? dump.objects[0] : null;
  });
  const notGames = new Set(["OnHomeClick", "OnTinfallDownload", "OnPulpreignDownload"]);
  return list.children.filter((c) => c.components.Button && !notGames.has(c.name)).map((c) => c.name);
}

// CSS pixels of the page per pixel of the game.
const pageScale = (tab) => tab.evaluate(() => canvas.getBoundingClientRect().width / canvas.width);

// A touch at the object's centre: game pixels are the canvas's, the page's are CSS pixels.
async function tap(tab, path) {
  const dump = await waitFor(path, async () => {
    const d = await find(tab, path);
    return d && d.objects[0].screen && d.objects[0].active ? d : null;
  });
  const [x, y] = dump.objects[0].screen;
  const scale = await pageScale(tab);
  await tab.tap(x * scale, y * scale);
}

async function prefs(tab) {
  return JSON.parse(await tab.evaluate(() => UTF8ToString(Module._nomvia_prefs())));
}

// Uncaught errors since the last look (a reload or a close forgets them).
async function checkNoPageErrors(tab) {
  const errors = await tab.evaluate(() => window.pageErrors.splice(0));
  for (const error of errors) check(false, "no page error: " + error);
}

async function reload(tab) {
  await checkNoPageErrors(tab);
  await tab.reload();
}

async function closeTab(tab) {
  await checkNoPageErrors(tab);
  await tab.close();
}

// The share of the screenshot's bottom-right quarter in colours of their own: a picture drawn into
// only the top-left quarter of the canvas leaves it one flat colour.
function drawnWhole(png) {
  const image = PNG.sync.read(png);
  const colours = new Set();
  for (let y = image.height >> 1; y < image.height; y += 4) {
    for (let x = image.width >> 1; x < image.width; x += 4) {
      const i = (y * image.width + x) * 4;
      colours.add((image.data[i] >> 3) << 10 | (image.data[i + 1] >> 3) << 5 | image.data[i + 2] >> 3);
    }
  }
  return colours.size;
}

// Beside a landscape screen's portrait play area (9:16, centred) the scene's own background goes
// on: the fewer colours of the two side strips, where a flat bar would have one. 0 for a screen no
// wider than the play area.
function sideColours(png) {
  const image = PNG.sync.read(png);
  const side = Math.floor((image.width - image.height * 9 / 16) / 2) - 2;
  if (side < 8) return 0;
  const count = (from) => {
    const colours = new Set();
    for (let y = 0; y < image.height; y += 4) {
      for (let x = from; x < from + side; x += 4) {
        const i = (y * image.width + x) * 4;
        colours.add((image.data[i] >> 3) << 10 | (image.data[i + 1] >> 3) << 5 | image.data[i + 2] >> 3);
      }
    }
    return colours.size;
  };
  return Math.min(count(0), count(image.width - side));
}

// One engine's walk; its screenshots go to `shots`.
async function walk(engine, server, url, replaced, shots) {
  const shot = async (tab, name) => {
    const png = await tab.screenshot();
    writeFileSync(resolve(shots, name + ".png"), png);
    return png;
  };
  // Scenes whose screenshot shows the picture in part only, for one check per shape.
  const partial = [];
  const wholeShot = async (tab, name) => {
    const png = await shot(tab, name);
    const colours = drawnWhole(png);
    if (colours < 16) partial.push(`${name} (${colours} colours)`);
    const sides = sideColours(png);
    if (sides > 0 && sides < 4) partial.push(`${name} (a flat bar at the side: ${sides} colours)`);
    const covers = await tab.evaluate(() => {
      const box = canvas.getBoundingClientRect();
      return Math.abs(box.left) < 1 && Math.abs(box.top) < 1 &&
        Math.abs(box.width - innerWidth) < 1 && Math.abs(box.height - innerHeight) < 1;
    });
    if (!covers) partial.push(`${name} (the canvas short of the window)`);
  };
  const shapeDrawn = (shape) => {
    check(partial.length === 0, `${shape}: every scene fills the screen${partial.length ? ": not " + partial.join(", ") : ""}`);
    partial.length = 0;
  };
  const sharp = (tab) => tab.evaluate(() => {
    const box = canvas.getBoundingClientRect();
    return Math.abs(canvas.width - box.width * devicePixelRatio) < 1 && Math.abs(canvas.height - box.height * devicePixelRatio) < 1;
  });

  const context = await engine.newContext(phone);

  // The menu takes input: its play button is on screen and answers a touch.
  const started = Date.now();
  const page = await context.open(url);
  await waitFor("the play button", () => find(page, "OnPlayClick"));
  console.log(`menu ready ${Date.now() - started} ms after navigation`);
  await wholeShot(page, "01-menu");
  shapeDrawn("the menu at a phone's shape");
  const pageRules = await page.evaluate(() => {
    const menu = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
    canvas.dispatchEvent(menu);
    const body = getComputedStyle(document.body);
    return {
      noMenu: menu.defaultPrevented,
      still: body.touchAction === "none" && (body.userSelect || body.webkitUserSelect) === "none",
      density: devicePixelRatio,
      webgl: !!document.createElement("canvas").getContext("webgl"),
    };
  });
  check(pageRules.webgl === engine.webgl, `density ${pageRules.density}, WebGL ${pageRules.webgl ? "on" : "off"}, taps by ${engine.pointer}`);
  check(await sharp(page), "the canvas has a pixel for each of the screen's pixels");
  check(pageRules.noMenu && pageRules.still, "no long-press menu, no panning or zooming, no text selection");

  // Every game as [its tile's button, its scene]: the tiles as the list shows them, each game the
  // scene its tile's tap opens.
  const games = [];
  await tap(page, "OnPlayClick");
  const tiles = await listedTiles(page);
  check(tiles.length > 0, `the list shows ${tiles.length} games: ${tiles.join(", ")}`);
  for (const button of tiles) {
    if (button !== tiles[0]) await tap(page, "OnPlayClick");
    await waitFor("the game list", () => find(page, button));
    if (button === tiles[0]) {
      await sleep(400);  // past the scene's fade, for the screenshot only
      await wholeShot(page, "02-list");
    }
    await tap(page, button);
    const sceneName = await waitFor("the game of " + button, async () => {
      const now = await scene(page);
      return now !== "Menu" ? now : null;
    });
    check(!games.some(([, other]) => other === sceneName), `${button} opens a game of its own: ${sceneName}`);
    games.push([button, sceneName]);
    await waitFor("the home button", () => find(page, "OnHomeClick"));
    await sleep(500);  // the scene's first pictures, for the screenshot only
    await wholeShot(page, "03-" + sceneName);
    const spoken = await waitFor("a spoken prompt", () => page.evaluate(() => window.spokenLines.pop()), 5000).catch(() => null);
    check(!!spoken, `${sceneName} says what to do: "${spoken}"`);
    await tap(page, "OnHomeClick");
    await waitForScene(page, "Menu");
    await waitFor("the play button", () => find(page, "OnPlayClick"));
    check(true, `into ${sceneName} and home again by touch`);
  }
  shapeDrawn("phone");

  // A German browser: the game shows German, and speaks it with a German voice.
  {
    const german = await engine.newContext({ width: phone.width, height: phone.height, density: 1, locale: "de-DE" });
    const dePage = await german.open(url);
    const subtitle = await waitFor("the menu", () => find(dePage, "subtitle"));
    const shown = subtitle.objects[0].components.Text.shown;
    check(shown === "Leckere Minispiele!", `navigator.languages chooses German: "${shown}"`);
    await tap(dePage, "OnPlayClick");
    await tap(dePage, "OnBurgerMakeClick");
    const said = await waitFor("a spoken prompt", () => dePage.evaluate(() => window.spokenLines.pop()), 5000).catch(() => null);
    check(!!said && said.startsWith("de-DE "), `the prompt is spoken with the German voice: "${said}"`);
    await checkNoPageErrors(dePage);
    await german.close();
  }

  // The phone's back gesture and Escape are the back key: a game goes back to the menu, and the
  // page stays.
  // The second back gesture finds the page's history entry made again by the taps after the first.
  const backGesture = () => page.back();
  for (const [how, press] of [["back gesture", backGesture], ["Escape", () => page.press("Escape")],
                              ["second back gesture", backGesture]]) {
    await tap(page, "OnPlayClick");
    await tap(page, "OnMatchingCardsClick");
    await waitForScene(page, "MatchingCards");
    await press();
    await waitForScene(page, "Menu");
    check((await page.url()) === page.address, `${how}: back to the menu, still on the page`);
  }
  // On the menu, the back gesture asks to leave; staying keeps the page.
  await tap(page, "OnPlayClick");
  await tap(page, "OnHomeClick");
  await waitFor("the play button", () => find(page, "OnPlayClick"));
  await backGesture();
  await waitFor("the exit popup", () => find(page, "ExitClick(false)"));
  await tap(page, "ExitClick(false)");
  await waitFor("the popup gone", async () => !(await find(page, "ExitClick(false)")));
  check((await page.url()) === page.address, "back gesture on the menu: the exit popup, and staying keeps the page");

  // Keys alone: Tab shows the highlight on the play button and Enter presses it; Escape asks to
  // leave, with the highlight on staying, and Enter stays.
  const lit = async (path) => (await find(page, path))?.highlight;
  await page.press("Tab");
  // A panel takes the highlight as it pops in: wait for it to arrive, not for the first answer.
  const litOn = (path) => waitFor("the highlight on " + path, async () => (await lit(path)) === path, 5000).catch(() => false);
  check(await litOn("OnPlayClick"), "Tab: the highlight on the play button");
  await page.press("Enter");
  await waitFor("the list", () => find(page, games[0][0]));
  await page.press("Escape");
  check(await litOn("ExitClick(false)"), "Escape: the exit popup, its highlight on staying");
  await wholeShot(page, "01-keys-exit");
  await page.press("Enter");
  await waitFor("the popup gone", async () => !(await find(page, "ExitClick(false)")));
  check((await page.url()) === page.address, "keys: still on the page");
  await tap(page, "OnHomeClick");
  await waitFor("the play button", () => find(page, "OnPlayClick"));

  // The browser's reduced motion stills the menu, where the engine's driver can ask for it.
  if (engine.reducedMotion) {
    const calm = await engine.newContext({ ...phone, reducedMotion: true });
    const calmPage = await calm.open(url);
    const still = await waitFor("a still menu", async () => {
      const menu = await find(calmPage, "Canvas");
      return menu && menu.objects[0].components.IdleMotion?.moving === false;
    }, 5000).catch(() => false);
    check(still, "prefers-reduced-motion: the menu stands still");
    await calm.close();
  } else {
    console.log("not tried here: this engine's driver cannot ask for reduced motion");
  }

  // Every scene at each shape: the picture fills it, sharp, and taps land on the buttons.
  for (const [shape, width, height] of shapes) {
    await page.resize(width, height);
    await sleep(500);
    const size = await page.evaluate(() => [innerWidth, innerHeight]);
    await wholeShot(page, `${shape}-01-menu`);
    const sharpHere = await sharp(page);
    for (const [button, sceneName] of games) {
      await tap(page, "OnPlayClick");
      await waitFor("the game list", () => find(page, button));
      if (button === games[0][0]) {
        await sleep(400);
        await wholeShot(page, `${shape}-02-list`);
      }
      await tap(page, button);
      await waitForScene(page, sceneName);
      await waitFor("the home button", () => find(page, "OnHomeClick"));
      await sleep(500);
      await wholeShot(page, `${shape}-03-${sceneName}`);
      await tap(page, "OnHomeClick");
      await waitForScene(page, "Menu");
    }
    check(sharpHere, `${shape} (${size.join("×")}): the canvas has a pixel for each of the screen's pixels`);
    shapeDrawn(`${shape} (${size.join("×")})`);
  }
  await page.resize(phone.width, phone.height);
  await sleep(500);

  // One round of Sandwich Tower: a tap drops the sliding piece, until one misses.
  await waitFor("the play button", () => find(page, "OnPlayClick"));
  await tap(page, "OnPlayClick");
  await tap(page, "OnSandwitchTowerClick");
  await waitForScene(page, "SandwitchTower");
  const scale = await pageScale(page);
  const [width, height] = await page.evaluate(() => [canvas.width, canvas.height]);
  await waitFor("the result panel", async () => {
    if (await find(page, "complete")) return true;
    await page.tap((width / 2) * scale, (height * 0.6) * scale);
    await sleep(400);
    return false;
  }, 120000);
  await sleep(500);  // the panel's pop-in (the ad comes later), for the screenshot only
  await shot(page, "04-result");
  const afterRound = await prefs(page);
  check(Object.keys(afterRound).length > 0, "the round stored progress: " + JSON.stringify(afterRound));

  // A reload reads the same progress back.
  await reload(page);
  await waitFor("the play button", () => find(page, "OnPlayClick"));
  check(JSON.stringify(await prefs(page)) === JSON.stringify(afterRound), "progress kept over a reload");
  await shot(page, "05-reloaded");

  // Offline: the service worker's copy opens the game and it plays.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await waitFor("the service worker in control", () => page.evaluate(() => !!navigator.serviceWorker.controller));
  server.offline = true;
  await context.setOffline(true);
  await reload(page);
  await tap(page, "OnPlayClick");
  await tap(page, "OnFoodFeedClick");
  await waitForScene(page, "FeedTheFood");
  await sleep(500);
  await shot(page, "06-offline-game");
  check(true, "offline: the game opens and a game starts");
  server.offline = false;
  await context.setOffline(false);

  // Two tabs, each writing its own key: neither loses the other's.
  const other = await context.open(url);
  await page.evaluate(() => Module.ccall("nomvia_set_pref", null, ["string", "number"], ["E2eFirstTab", 1]));
  await other.evaluate(() => Module.ccall("nomvia_set_pref", null, ["string", "number"], ["E2eSecondTab", 2]));
  for (const [tab, name] of [[page, "first"], [other, "second"]]) {
    const seen = await waitFor("both keys", async () => {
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
    const total = await waitFor("both tabs' coins", async () => {
      const p = await prefs(tab);
      return p.NomviaCoins === firstSaw + 15 ? p.NomviaCoins : null;
    }, 5000).catch(() => null);
    check(firstSaw === secondSaw && total !== null, `the ${name} tab's coin total holds both tabs' coins`);
  }
  await closeTab(other);

  // Storage full: the change is kept in the game and written once the browser takes it again.
  await page.evaluate(() => {
    window.realSetItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); };
    Module.ccall("nomvia_set_pref", null, ["string", "number"], ["E2eWhileFull", 3]);
  });
  check((await prefs(page)).E2eWhileFull === 3 && (await page.evaluate(() => localStorage.getItem("nomvia/E2eWhileFull"))) === null,
    "a refused write is kept in the game");
  await page.evaluate(() => { Storage.prototype.setItem = window.realSetItem; });
  const written = await waitFor("the write again", () => page.evaluate(() => localStorage.getItem("nomvia/E2eWhileFull")), 5000).catch(() => null);
  check(written === "i3", "the refused write is stored once the browser takes it");
  await reload(page);
  const kept = await prefs(page);
  check(kept.E2eFirstTab === 1 && kept.E2eSecondTab === 2 && kept.E2eWhileFull === 3, "every key kept after a reload");
  await waitFor("the play button", () => find(page, "OnPlayClick"));
  await sleep(500);  // a slow engine's first frames after the reload

  // A store link: nothing opens before a grown-up answers the sum; then a new tab (its page
  // answered by the test, so nothing leaves the machine) and the game plays on in its own. (After
  // the offline reload: in WebKit a page that opened a tab reloads offline to a blank page.)
  await tap(page, "OnPlayClick");
  await tap(page, "OnTinfallDownload");
  const gate = await waitFor("the grown-up gate", () => find(page, "ParentalGate"));
  await sleep(400);
  await shot(page, "02-grown-up-gate");
  check((await context.openedTabs()).length === 0, "nothing opens before the grown-up answers");
  // The sum is written in words; a grown-up types its answer on the number pad.
  for (const digit of String(gate.objects[0].components.ParentalGate.answer)) {
    await tap(page, `ParentalGateDigit(${digit})`);
  }
  await tap(page, "ParentalGateAnswer");
  const [store] = await waitFor("the store tab", async () => {
    const tabs = await context.openedTabs();
    return tabs.length === 1 ? tabs : null;
  }, 5000).catch(() => [null]);
  const storeUrl = store && await waitFor("the store address", async () => {
    const address = await store.url();
    return address && address !== "about:blank" ? address : null;
  }, 5000).catch(() => "");
  check(!!storeUrl && storeUrl.startsWith("https://"), "the store link opens in a new tab: " + (store ? storeUrl : "no tab"));
  if (store) await store.close();
  await tap(page, "OnHomeClick");
  await waitFor("the play button", () => find(page, "OnPlayClick"));

  // A new build: its worker waits while a page of the old one is open, then takes over on the
  // next visit with its own cache, and the old cache is gone.
  const oldCaches = await page.evaluate(() => caches.keys());
  replaced.set("/sw.js", (text) => text.replace(/const VERSION = "[^"]*"/, 'const VERSION = "e2e-next"'));
  replaced.set("/index.html", (text) => withStandIns(text.replace(/const version = "[^"]*"/, 'const version = "e2e-next"')));
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
  });
  await waitFor("the new worker", () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration.waiting !== null;
  }));
  check(JSON.stringify(await page.evaluate(() => caches.keys())).includes(oldCaches[0]), "the old build stays while its page is open");
  await closeTab(page);
  const next = await context.open(url);
  const after = await waitFor("only the new cache", async () => {
    const names = await next.evaluate(() => caches.keys());
    return names.length === 1 && names[0] === "nomvia-e2e-next" ? names : null;
  });
  check(after !== null, `the next visit runs the new build: caches ${JSON.stringify(oldCaches)} became ${JSON.stringify(after)}`);
  await checkNoPageErrors(next);
  await context.close();
}

const replaced = new Map();
const server = await serve(buildDir, replaced);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const timings = [];
for (const name of engines) {
  console.log(`--- ${name}`);
  const shots = resolve(shotsRoot, name);
  mkdirSync(shots, { recursive: true });
  const before = failures;
  const started = Date.now();
  // Each engine starts from the build as it is.
  replaced.clear();
  replaced.set("/index.html", withStandIns);
  server.offline = false;
  let engine = null;
  try {
    engine = await launch(name, { proxyPort: server.address().port });
    await walk(engine, server, url, replaced, shots);
  } catch (error) {
    check(false, String(error && error.stack || error));
  } finally {
    if (engine) await engine.close().catch(() => {});
  }
  timings.push(`${name} ${((Date.now() - started) / 1000).toFixed(0)} s${failures > before ? ` (${failures - before} failed)` : ""}`);
}
server.close();
console.log("--- " + timings.join(", "));
console.log(failures ? `${failures} check(s) failed` : "all checks passed");
process.exit(failures ? 1 : 0);
