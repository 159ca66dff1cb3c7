// Debian's Chromium, headless, as the end-to-end test and the benchmark both start it.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";

export function launchChromium(extraArgs = []) {
  return chromium.launch({
    executablePath: execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim(),
    args: ["--enable-unsafe-swiftshader", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--autoplay-policy=no-user-gesture-required", ...extraArgs],
  });
}
