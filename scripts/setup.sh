#!/usr/bin/env bash
# Installs the Debian 12 packages Nomvia needs to build, run and test, and any named as arguments
# (the browser build's). Skips what is already there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev
  fonts-noto-color-emoji fonts-sil-andika
  espeak-ng sox
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  build-essential debhelper dpkg-dev lintian desktop-file-utils appstream man-db gettext
  xvfb xauth libgl1-mesa-dri xdg-utils
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Nomvia needs these Debian packages: ${missing[*]}" >&2
  echo "Run as root:  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y "${missing[@]}"
