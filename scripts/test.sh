#!/usr/bin/env bash
# Sets up, builds and runs every test: once in the normal build, once under AddressSanitizer + UBSan,
# then a game made by scripts/new-game.sh in a scratch copy, then each libFuzzer target for 30 s
# (clang), then the browser build and its end-to-end test, then the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Tests that need a real window get a private X display where there is none (CI has none). It has
# no session bus: an address that names none keeps the libraries from trying to start one on it.
if [ -z "${DISPLAY:-}" ]; then
  exec env DBUS_SESSION_BUS_ADDRESS=disabled: xvfb-run -a -s "-screen 0 1280x1024x24" bash "$PWD/scripts/test.sh" "$@"
fi
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNOMVIA_SANITIZE=ON -DNOMVIA_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# A game made by scripts/new-game.sh builds and passes its tests: a scratch copy, its own build.
NOMVIA_JOBS="$jobs" bash scripts/new_game_test.sh

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOMVIA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_script fuzz_config fuzz_settings
ctest --test-dir build-fuzz --output-on-failure -j "$jobs"

# The browser build and its end-to-end test in headless Chromium.
NOMVIA_JOBS="$jobs" bash scripts/web.sh test

# The Debian package, built from a clean copy of the tree, checked, installed and removed again.
NOMVIA_JOBS="$jobs" bash scripts/package_test.sh
