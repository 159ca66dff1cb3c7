#!/usr/bin/env bash
# Builds the Debian package from a clean copy of the tree (the files git knows, as they stand):
# build-package/nomvia_VERSION_ARCH.deb. Other builds in the tree never leak into it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=${NOMVIA_JOBS:-$(nproc)}
out=$PWD/build-package
version=$(dpkg-parsechangelog -l debian/changelog -S Version)

rm -rf "$out"
mkdir -p "$out/nomvia-$version"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  xargs -0 cp -P --parents -t "$out/nomvia-$version"
cd "$out/nomvia-$version"
dpkg-buildpackage -us -uc -b -j"$jobs"
cd "$out"
ls -1 "$out"/nomvia_"$version"_*.deb
