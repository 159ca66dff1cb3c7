// The browser's storage as a damaged or full one is met: an item that is not valid text is named
// and left alone while the rest is read, and a storage full at launch still shows its progress
// and takes the game's writes once it has room. Usage: node store.mjs [BUILD_DIR]
import { resolve } from "node:path";
import { launchChromium } from "./chromium.mjs";
import { serve } from "./server.mjs";
import { check, runChecks } from "./checks.mjs";

const buildDir = resolve(process.argv[2] || new URL("../../build-web", import.meta.url).pathname);

const prefs = async (page) => JSON.parse(await page.evaluate(() => UTF8ToString(Module._nomvia_prefs())));
const item = (page, key) => page.evaluate((k) => localStorage.getItem("nomvia/" + k), key);
const setPref = (page, key, value) =>
  page.evaluate(([k, v]) => Module.ccall("nomvia_set_pref", null, ["string", "number"], [k, v]), [key, value]);
async function eventually(what, test) {
  for (let until = Date.now() + 5000; Date.now() < until;) {
    if (await test()) return true;
    await new Promise((r) => setTimeout(r, 50));
  }
  return false;
}

const server = await serve(buildDir);
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();
async function game(context) {
  const page = await context.newPage();
  const log = [];
  page.on("console", (message) => log.push(message.text()));
  page.on("pageerror", (error) => check(false, "no page error: " + error.message));
  await page.goto(origin + "index.html?nosw");
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 20000 });
  return { page, log };
}
// A page of the same site that is not the game: a stand-in for another tab, or for what was
// stored before.
async function beside(context, items) {
  const page = await context.newPage();
  await page.goto(origin + "icon-192.png");
  await page.evaluate((all) => { for (const [k, v] of Object.entries(all)) localStorage.setItem(k, v); }, items);
  return page;
}

await runChecks(async () => {
  {
    // One item with a lone surrogate (no UTF-8 form), and one whose name has one.
    const context = await browser.newContext();
    await beside(context, { "nomvia/NomviaCoins": "i120", "nomvia/MatchingCardLevel": "i5\uD800", "nomvia/Odd\uDC00": "i1" });
    const { page, log } = await game(context);
    const read = await prefs(page);
    check(read.NomviaCoins === 120 && !("MatchingCardLevel" in read), "the rest is read past a bad item: " + JSON.stringify(read));
    check(log.some((l) => l.includes('"MatchingCardLevel"')) && log.some((l) => l.includes("Odd\\uDC00")),
      "each bad item is named in the log");
    // The game, knowing nothing of level 5, writes a lower one: kept in the game, not stored.
    await setPref(page, "MatchingCardLevel", 2);
    await setPref(page, "NomviaCoins", 130);
    check((await item(page, "MatchingCardLevel")) === "i5\uD800" && (await prefs(page)).MatchingCardLevel === 2,
      "a key that could not be read is never written over");
    check((await item(page, "NomviaCoins")) === "i130", "the other keys are written as ever");
    // Mended elsewhere (another tab): the game's change joins it by the key's rule.
    const other = await beside(context, { "nomvia/MatchingCardLevel": "i7" });
    await other.close();
    check(await eventually("the merge", async () => (await prefs(page)).MatchingCardLevel === 7 &&
      (await item(page, "MatchingCardLevel")) === "i7"), "once readable, the held change joins what is stored");
    await context.close();
  }
  {
    // Full at launch: every write is refused, as a full storage does.
    const context = await browser.newContext();
    await beside(context, { "nomvia/NomviaCoins": "i50", "nomvia/MatchingCardLevel": "i4" });
    await context.addInitScript(() => {
      window.realSetItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); };
    });
    const { page } = await game(context);
    const read = await prefs(page);
    check(read.NomviaCoins === 50 && read.MatchingCardLevel === 4, "a storage full at launch shows its progress: " + JSON.stringify(read));
    await setPref(page, "NomviaCoins", 55);
    check((await prefs(page)).NomviaCoins === 55 && (await item(page, "NomviaCoins")) === "i50", "a refused write is kept in the game");
    await page.evaluate(() => { Storage.prototype.setItem = window.realSetItem; });
    check(await eventually("the write", async () => (await item(page, "NomviaCoins")) === "i55"),
      "it is stored once the storage has room");
    await context.close();
  }
}, async () => {
  await browser.close();
  server.close();
});
