// The browsers the end-to-end test drives, each behind the same few calls so that one walk runs
// in all of them. Debian's own browsers only; nothing is downloaded.
//   chromium           Debian's Chromium, headless, through playwright-core
//   chromium-no-webgl  the same with WebGL refused, as on a blocklisted GPU
//   firefox            Debian's Firefox ESR through puppeteer-core over WebDriver BiDi
//   webkit             WebKitGTK's MiniBrowser through its W3C WebDriver (selenium-webdriver)
// Firefox and WebKit get a private X display (Xvfb), which also gives them WebGL.
//
// const engine = await launch(name, { proxyPort })
//   engine.pointer                       "touch", how taps arrive
//   engine.webgl                         whether the page gets WebGL there
//   engine.newContext({ width, height, density, locale }) -> context (own storage)
//     context.open(url) -> tab           context.openedTabs() -> tabs the page opened
//     context.setOffline(on)             context.close()
//   tab.address                          the address it was opened at
//   tab.evaluate(fn, arg)                fn runs in the page, its (awaited) value comes back
//   tab.tap(x, y), tab.press(key), tab.back(), tab.reload(), tab.resize(width, height),
//   tab.screenshot() -> PNG bytes, tab.url(), tab.close()
//   engine.close()
import { spawn, execFileSync } from "node:child_process";
import { createServer } from "node:net";
import { launchChromium } from "./chromium.mjs";

export const engineNames = ["chromium", "firefox", "webkit", "chromium-no-webgl"];

export async function launch(name, options) {
  if (name === "chromium") return launchChromiumEngine([], true);
  if (name === "chromium-no-webgl") return launchChromiumEngine(["--disable-webgl", "--disable-3d-apis"], false);
  if (name === "firefox") return launchFirefox(options);
  if (name === "webkit") return launchWebKit(options);
  throw new Error(`no engine "${name}" (${engineNames.join(", ")})`);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Until the game shows its first picture (the page's cover, which takes the taps till then, gone).
async function untilRunning(evaluate) {
  const until = Date.now() + 30000;
  const shown = () => !!(window.Module && Module.calledRun && document.getElementById("cover").hidden);
  while (!(await evaluate(shown).catch(() => false))) {
    if (Date.now() > until) {
      const state = await evaluate(() => `${location.href}, ${document.readyState}, ${typeof Module}, ${document.title}`).catch((e) => String(e));
      throw new Error("the game did not start: " + state);
    }
    await sleep(50);
  }
}

// --- Chromium ---------------------------------------------------------------------------------

async function launchChromiumEngine(args, webgl) {
  const browser = await launchChromium(args);
  return {
    pointer: "touch",
    webgl,
    reducedMotion: true,
    async newContext({ width, height, density, locale, reducedMotion = false }) {
      const context = await browser.newContext({
        viewport: { width, height }, deviceScaleFactor: density, hasTouch: true, isMobile: true, locale,
        reducedMotion: reducedMotion ? "reduce" : "no-preference",
      });
      // The store's page is answered here: nothing leaves the machine.
      await context.route("https://**", (route) => route.fulfill({ contentType: "text/html", body: "store page" }));
      const known = new Set();
      const wrap = (page, address) => ({
        address,
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        tap: (x, y) => page.touchscreen.tap(x, y),
        press: (key) => page.keyboard.press(key),
        back: () => page.goBack(),
        reload: async () => { await page.reload(); await untilRunning((fn) => page.evaluate(fn)); },
        resize: (w, h) => page.setViewportSize({ width: w, height: h }),
        screenshot: () => page.screenshot(),
        url: async () => page.url(),
        close: () => page.close(),
      });
      return {
        async open(url) {
          const page = await context.newPage();
          known.add(page);
          await page.goto(url);
          await untilRunning((fn) => page.evaluate(fn));
          return wrap(page, url);
        },
        openedTabs: async () => context.pages().filter((page) => !known.has(page)).map((page) => wrap(page, "")),
        setOffline: (on) => context.setOffline(on),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// --- A private X display for the engines that need one --------------------------------------

async function startDisplay() {
  // Big enough for a tablet's window at a density of 2.
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "2600x2600x24", "-nolisten", "tcp"], {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  const number = await new Promise((resolve, reject) => {
    let text = "";
    xvfb.stdio[3].on("data", (data) => {
      text += data;
      if (text.includes("\n")) resolve(text.trim());
    });
    xvfb.on("error", reject);
    xvfb.on("exit", (code) => reject(new Error("Xvfb ended with " + code)));
  });
  return { display: ":" + number, close: () => xvfb.kill() };
}

// Variables for a browser on that display (and no other), with no session bus (none is there to
// start).
function displayEnv(display, extra = {}) {
  const env = { ...process.env, DISPLAY: display, DBUS_SESSION_BUS_ADDRESS: "disabled:", ...extra };
  delete env.WAYLAND_DISPLAY;
  return env;
}

// --- Firefox ----------------------------------------------------------------------------------

async function launchFirefox({ proxyPort }) {
  const { default: puppeteer } = await import("puppeteer-core");
  const display = await startDisplay();
  const browsers = [];
  // Preferences are the browser's, not a context's: each language gets its own browser.
  async function browserFor(locale) {
    const browser = await puppeteer.launch({
      browser: "firefox", protocol: "webDriverBiDi", executablePath: "/usr/bin/firefox-esr",
      headless: false, env: displayEnv(display.display), args: ["--no-remote"],
      extraPrefsFirefox: {
        // Every other host through the test's server, which refuses: the store tab goes nowhere.
        "network.proxy.type": 1, "network.proxy.http": "127.0.0.1", "network.proxy.http_port": proxyPort,
        "network.proxy.ssl": "127.0.0.1", "network.proxy.ssl_port": proxyPort,
        "intl.accept_languages": locale, "media.autoplay.default": 0, "media.autoplay.blocking_policy": 0,
        "dom.disable_open_during_load": false,
      },
    });
    browsers.push(browser);
    return browser;
  }
  return {
    pointer: "touch",
    webgl: true,
    async newContext({ width, height, density, locale = "en-US" }) {
      const browser = await browserFor(locale);
      const known = new Set();
      const viewport = { width, height, deviceScaleFactor: density, hasTouch: true, isMobile: true };
      const wrap = (page, address) => ({
        address,
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        tap: (x, y) => page.touchscreen.tap(x, y),
        press: (key) => page.keyboard.press(key),
        // The page's own history entries change no document: no navigation to wait for.
        back: () => page.goBack({ timeout: 1000 }).catch(() => null),
        reload: async () => { await page.reload(); await untilRunning((fn) => page.evaluate(fn)); },
        resize: (w, h) => page.setViewport({ ...viewport, width: w, height: h }),
        screenshot: () => page.screenshot(),
        // A page that could not load shows an error page whose address names the one asked for.
        url: async () => {
          const address = page.url();
          return address.startsWith("about:neterror") ? new URL(address).searchParams.get("u") : address;
        },
        close: () => page.close(),
      });
      for (const page of await browser.pages()) known.add(page);  // the first window stays open
      return {
        async open(url) {
          const page = await browser.newPage();
          known.add(page);
          await page.setViewport(viewport);
          await page.goto(url);
          await untilRunning((fn) => page.evaluate(fn));
          return wrap(page, url);
        },
        async openedTabs() {
          return (await browser.pages()).filter((page) => !known.has(page)).map((page) => wrap(page, ""));
        },
        setOffline: async () => {},
        close: () => browser.close(),
      };
    },
    async close() {
      for (const browser of browsers) await browser.close().catch(() => {});
      display.close();
    },
  };
}

// --- WebKit -----------------------------------------------------------------------------------

function freePort() {
  return new Promise((resolve) => {
    const probe = createServer().listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

const miniBrowser = () =>
  execFileSync("sh", ["-c", "ls /usr/lib/*/webkit2gtk-4.*/MiniBrowser | head -1"]).toString().trim();

async function launchWebKit({ proxyPort }) {
  const { Builder } = await import("selenium-webdriver");
  const { default: command } = await import("selenium-webdriver/lib/command.js");
  const display = await startDisplay();
  const drivers = [];
  const keys = { Escape: "\uE00C", Tab: "\uE004", Enter: "\uE007" };
  return {
    pointer: "touch",
    webgl: true,
    // A density is the process's (GDK_SCALE), and the driver takes one session: one each.
    async newContext({ width, height, density, locale }) {
      const port = await freePort();
      const service = spawn("WebKitWebDriver", ["--port=" + port], {
        stdio: "ignore", env: displayEnv(display.display, { GDK_SCALE: String(density) }),
      });
      drivers.push(service);
      let driver = null;
      for (let tries = 0; !driver; tries++) {
        try {
          driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
            browserName: "MiniBrowser",
            "webkitgtk:browserOptions": {
              binary: miniBrowser(),
              // Every other host through the test's server, which refuses: the store tab goes nowhere.
              args: ["--automation", "--autoplay-policy=allow", `--proxy=http://127.0.0.1:${proxyPort}`,
                "--ignore-host=127.0.0.1"],
            },
          }).build();
        } catch (error) {
          if (tries > 50) throw error;
          await sleep(100);
        }
      }
      const home = await driver.getWindowHandle();  // never closed: the session lives while it does
      const known = new Set([home]);
      let current = home;
      const use = async (handle) => {
        if (current !== handle) await driver.switchTo().window(handle);
        current = handle;
      };
      const perform = (actions) =>
        driver.execute(new command.Command(command.Name.ACTIONS).setParameter("actions", actions));
      const wrap = (handle, address) => {
        const evaluate = async (fn, arg) => {
          await use(handle);
          const result = await driver.executeAsyncScript(
            `const done = arguments[arguments.length - 1];
             Promise.resolve().then(() => (${fn})(arguments[0]))
               .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`,
            arg === undefined ? null : arg);
          if (result.error) throw new Error(result.error);
          return result.value;
        };
        return {
          address,
          evaluate,
          async tap(x, y) {
            await use(handle);
            await perform([{ type: "pointer", id: "finger", parameters: { pointerType: "touch" }, actions: [
              { type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
              { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }] }]);
          },
          async press(key) {
            await use(handle);
            await perform([{ type: "key", id: "keys", actions: [
              { type: "keyDown", value: keys[key] }, { type: "keyUp", value: keys[key] }] }]);
          },
          back: async () => { await use(handle); await driver.navigate().back(); },
          async reload() {
            await use(handle);
            await driver.navigate().refresh();
            await untilRunning(evaluate);
          },
          // The window's frame around the page is kept as it is.
          async resize(w, h) {
            const frame = await evaluate(() => [outerWidth - innerWidth, outerHeight - innerHeight]);
            await driver.manage().window().setRect({ width: w + frame[0], height: h + frame[1] });
            await sleep(300);
          },
          screenshot: async () => { await use(handle); return Buffer.from(await driver.takeScreenshot(), "base64"); },
          url: async () => { await use(handle); return driver.getCurrentUrl(); },
          async close() {
            await use(handle);
            await driver.close();
            known.delete(handle);
            await use(home);
          },
        };
      };
      // A language cannot be set from outside: the test's page script takes it from the address.
      const withLocale = (url) => (locale ? url + (url.includes("?") ? "&" : "?") + "e2e-lang=" + locale : url);
      return {
        async open(url) {
          await use(home);
          await driver.switchTo().newWindow("window");
          const handle = await driver.getWindowHandle();
          current = handle;
          known.add(handle);
          const tab = wrap(handle, withLocale(url));
          await driver.get(withLocale(url));
          await tab.resize(width, height);
          await untilRunning(tab.evaluate);
          return tab;
        },
        async openedTabs() {
          return (await driver.getAllWindowHandles()).filter((h) => !known.has(h)).map((h) => wrap(h, ""));
        },
        setOffline: async () => {},
        async close() {
          await driver.quit().catch(() => {});
          service.kill();
        },
      };
    },
    async close() {
      for (const service of drivers) service.kill();
      display.close();
    },
  };
}
