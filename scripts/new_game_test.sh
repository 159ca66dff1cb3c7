#!/usr/bin/env bash
# Proves scripts/new-game.sh on a scratch copy of the tree (the files git tracks, and the new ones
# it does not ignore, as they are now): refused arguments touch nothing, a made game builds, and
# its own tests pass with the shared ones that read the table of games. Only the test program and
# the game (some tests run it) are built there, so it costs one build of them.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${NOMVIA_JOBS:-$(nproc)}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -cf - | tar -xf - -C "$scratch"
cd "$scratch"

sums() { find . -path ./build -prune -o -type f -print0 | sort -z | xargs -0 md5sum; }
before=$(sums)
# Each refused call exits 2 and leaves every file as it was.
while IFS='|' read -r name label; do
  status=0
  bash scripts/new-game.sh "$name" "$label" >/dev/null 2>&1 || status=$?
  [ "$status" -eq 2 ] || { echo "new-game.sh $name \"$label\" gave $status, not 2" >&2 && exit 1; }
done <<'EOF'
breadBaker|Bread Baker
Bread_Baker|Bread Baker
BurgerMaker|Bread Baker
Burgermaker|Bread Baker
BurgerMake|Bread Baker
Menu|Bread Baker
Example|Bread Baker
BreadBaker|
BreadBaker|   
BreadBaker|Bread "Baker"
BreadBaker|Burger Maker
Catalogues|Bread Baker
EOF
status=0
bash scripts/new-game.sh >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || { echo "new-game.sh without arguments gave $status, not 2" >&2 && exit 1; }
bash scripts/new-game.sh --help | grep -q "Usage: scripts/new-game.sh GameName"
[ "$(sums)" = "$before" ] || { echo "a refused new-game.sh changed the tree" >&2 && exit 1; }

bash scripts/new-game.sh BreadBaker "Bread Baker"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOMVIA_BENCH=OFF >/dev/null
cmake --build build -j "$jobs" --target nomvia_tests nomvia
# The made game's own tests, the skeleton's, and the shared ones that loop over the table: screens,
# shell and list, menu, bots and stored keys, keys alone, what is heard, dump, sound, catalogues and
# text fit.
build/nomvia_tests --gtest_brief=1 \
  --gtest_filter='BreadBaker.*:NewGameSkeleton.*:Screens*:ScreenShapes.*:Shell*:GameTable*:MenuFlow.*:Bot*:StoredKeyRules.*:Keys.*:Feedback.*:DumpFields.*:Audio*:Synth*:SpokenLines.*:Catalogues.*:TextFit.*'
echo "new-game.sh: a made game builds and passes its tests"
