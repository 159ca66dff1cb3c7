#!/usr/bin/env bash
# Builds the browser version into build-web/: `bash scripts/web.sh`. Then `serve` serves it on
# 127.0.0.1 and prints the address; `test` runs its end-to-end test in Chromium (with and without
# WebGL), Firefox and WebKit.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${NOMVIA_JOBS:-4}
out=build-web

# emscripten, the font subsetter, and the three browser engines with node for the end-to-end test:
# Chromium, Firefox ESR and WebKitGTK's WebDriver with its MiniBrowser (setup.sh's own list has
# dpkg-dev, for Debian's source packages of the libraries, and Xvfb for the last two).
web_packages=(emscripten fonttools python3-pil chromium firefox-esr webkit2gtk-driver python3 gzip)
# A node that brings its own npm (not Debian's) conflicts with Debian's npm package: ask only for
# what is missing.
command -v node >/dev/null || web_packages+=(nodejs)
command -v npm >/dev/null || web_packages+=(npm)
bash scripts/setup.sh "${web_packages[@]}"

prefix=$(NOMVIA_JOBS=$jobs bash scripts/web/libraries.sh | tail -1)

# The desktop build draws the icons.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target nomvia

mkdir -p "$out/assets"
bash scripts/web/assets.sh build/nomvia "$out/assets"

export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNOMVIA_TESTS=OFF -DNOMVIA_BENCH=OFF \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DNOMVIA_WEB_ASSETS="$root/$out/assets" >/dev/null
cmake --build "$out" -j "$jobs" --target nomvia

python3 scripts/web/finish.py "$out"

if [ "${1:-}" = "test" ]; then
  # playwright-core, puppeteer-core and selenium-webdriver drive Debian's own browsers; none of
  # them downloads one.
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  for check in store page download update; do node "tests/web/$check.mjs" "$out"; done
  exec node tests/web/e2e.mjs "$out"
fi
if [ "${1:-}" = "serve" ]; then
  port=${PORT:-8080}
  echo "Nomvia in the browser: http://127.0.0.1:$port/"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
