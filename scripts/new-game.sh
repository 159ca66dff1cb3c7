#!/usr/bin/env bash
# Makes a new game from the skeleton (docs/new-game/skeleton/): its folder, its row in the table of
# games, its test file and its texts in the catalogues, so that it builds and its tests pass at once.
# The skeleton's files are copied and their names changed, never written out here, so whatever the
# skeleton learns a made game has too.
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: scripts/new-game.sh GameName "Label"

Makes a new game from the skeleton in docs/new-game/skeleton/:
  src/games/<gamename>/      the skeleton's files, Example renamed GameName (example: gamename)
  src/shell/GameTable.cpp    the include of <GameName>Game.h and GameNameGame::Row(), last in the list
  tests/<gamename>_test.cpp  the skeleton's tests, named after the game
  po/nomvia.pot, po/*.po     the game's texts (its label, its spoken prompt, its other words), each
                             catalogue with the English copied and flagged fuzzy for its translator

GameName  the scene's name: CamelCase letters and digits starting with a capital (BreadBaker),
          not already a game, a scene or a test suite
Label     the name on its tile in the list, in English (Bread Baker)

Then: cmake --build build && ctest --test-dir build -R GameName, and see docs/new-game.md for what
a game must meet. Exits 2, touching nothing, when an argument is refused.
EOF
}

refuse() {
  echo "new-game.sh: $1" >&2
  echo "Try: scripts/new-game.sh --help" >&2
  exit 2
}

case "${1:-}" in
  -h | --help)
    usage
    exit 0
    ;;
esac
[ $# -eq 2 ] || refuse "expected two arguments, GameName and \"Label\", got $#"
name=$1
label=$2
cd "$(dirname "$0")/.."
root=$PWD
skeleton=docs/new-game/skeleton
skeletonTest=tests/skeleton_test.cpp
table=src/shell/GameTable.cpp
lower=$(printf '%s' "$name" | tr '[:upper:]' '[:lower:]')

[[ $name =~ ^[A-Z][A-Za-z0-9]*$ ]] ||
  refuse "GameName \"$name\" must be CamelCase letters and digits starting with a capital (BreadBaker)"
[ "$name" != Example ] || refuse "Example is the skeleton's own name"
[ ! -e "src/games/$lower" ] || refuse "a game \"$lower\" is already in src/games/"
[ ! -e "tests/${lower}_test.cpp" ] || refuse "tests/${lower}_test.cpp is already there"
# Every scene name the shell and the games give (SceneNames.h, each game's kScene), in any case:
# scripts load scenes by name.
if grep -ihoE 'constexpr const char\* *[A-Za-z]+ *= *"[^"]*"' src/shell/SceneNames.h src/games/*/*Game.h |
  sed -E 's/.*"([^"]*)"/\1/' | grep -qixF -- "$name"; then
  refuse "\"$name\" is already the name of a scene"
fi
if grep -rhoE '^TEST(_F|_P)?\( *[A-Za-z0-9_]+' tests | sed -E 's/.*\( *//' | grep -qxF -- "$name"; then
  refuse "\"$name\" is already the name of a test suite"
fi
[[ $label =~ [^[:space:]] ]] || refuse "the label must not be empty"
[[ $label != *[\"\\%]* && $label != *[[:cntrl:]]* ]] ||
  refuse "the label must be plain text, without double quotes, backslashes, % or control characters"
if grep -qF -- "\"$label\"" src/games/*/*Game.cpp; then refuse "\"$label\" is already a game's label"; fi
for needed in "$skeleton/ExampleGame.cpp" "$skeletonTest" "$table" po/nomvia.pot; do
  [ -f "$needed" ] || { echo "new-game.sh: $needed is missing" >&2 && exit 1; }
done

# Everything is made in a scratch folder first and moved into place at the end, so a step that
# fails leaves the tree as it was.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The names: Example -> GameName, example -> gamename; the tile's "Example" is the label.
sedLabel=$(printf '%s' "$label" | sed 's/[&|]/\\&/g')
rename() { sed -e "s|Example|$name|g" -e "s|example|$lower|g"; }
mkdir -p "$work/game"
for file in "$skeleton"/*.h "$skeleton"/*.cpp; do
  base=$(basename "$file")
  if [[ $base == *Game.cpp ]]; then
    sed "s|\"Example\"|\"$sedLabel\"|g" "$file" | rename >"$work/game/${base/Example/$name}"
  else
    rename <"$file" >"$work/game/${base/Example/$name}"
  fi
done
grep -qF "\"$label\"" "$work/game/${name}Game.cpp" ||
  { echo "new-game.sh: the skeleton's ExampleGame.cpp has no \"Example\" label to replace" >&2 && exit 1; }

# Its tests: the skeleton's, less what only the skeleton has (between the two marker lines), with a
# header of its own in place of the skeleton's and its suite named after the game.
suite=$(grep -m1 -oE '^TEST_F\( *[A-Za-z0-9_]+' "$skeletonTest" | sed -E 's/.*\( *//')
[ -n "$suite" ] || { echo "new-game.sh: $skeletonTest has no TEST_F to name after the game" >&2 && exit 1; }
{
  echo "// $label's own tests, made with it from the skeleton's: grow them with its rules."
  sed -e '1,/^#include/{/^\/\//d}' \
    -e '/new-game.sh: skeleton only, from here/,/new-game.sh: skeleton only, to here/d' "$skeletonTest" |
    sed -E "s/\b$suite\b/$name/g" | rename
} >"$work/test.cpp"

# The table: its include among the games' includes, its row last in the list.
awk -v include="#include \"games/$lower/${name}Game.h\"" -v row="      ${name}Game::Row()," '
  /^#include "games\// { games = 1; if (!placed && $0 > include) { print include; placed = 1 } }
  games && !/^#include "games\// && !placed { print include; placed = 1 }
  /static const std::vector<GameRow> rows = \{/ { inRows = 1 }
  inRows && /^ *\};/ { print row; inRows = 0; rowed = 1 }
  { print }
  END { if (!placed || !rowed) exit 3 }
' "$table" >"$work/table.cpp" ||
  { echo "new-game.sh: $table has no list of rows or games' includes to add to" >&2 && exit 1; }

# Its texts: the label, the prompt's words and every other literal of its folder that reads as
# words (a space in it, or ending in ! ? .), less those the template already has.
texts=$(
  printf '%s\n' "$label"
  sed -E 's|//.*||' "$work/game"/*.h "$work/game"/*.cpp | grep -oE '"[^"\\]*"' | tr -d '"' |
    grep -E '[a-z]{2}' | grep -E ' |[!?.]$' | grep -vE '[_/%]|^[^ ]+\.(h|cpp|png|wav)$' || true
)
comment() {
  if [ "$1" = "$label" ]; then echo "game name"
  elif grep -qF -- "\"$1\"" "$work/game/${name}Game.h"; then echo "spoken"
  else echo "$label"
  fi
}
declare -A seen=()
entries=""
fuzzy=""
while IFS= read -r text; do
  if [ -z "$text" ] || [ -n "${seen[$text]:-}" ]; then continue; fi
  seen[$text]=1
  grep -qxF -- "msgid \"$text\"" po/nomvia.pot && continue
  entries+="#. $(comment "$text")"$'\n'"msgid \"$text\""$'\n'"msgstr \"\""$'\n\n'
  fuzzy+="#. $(comment "$text")"$'\n'"#, fuzzy"$'\n'"msgid \"$text\""$'\n'"msgstr \"$text\""$'\n\n'
done <<<"$texts"
# Before the menu entry's and the software centre's texts, which close every catalogue.
addTo() {
  ENTRIES=$2 awk '
    !done && /^#\. the menu entry/ { printf "%s", ENVIRON["ENTRIES"]; done = 1 }
    { print }
    END { if (!done) printf "\n%s", ENVIRON["ENTRIES"] }
  ' "$1" >"$work/po-$(basename "$1")"
}
addTo po/nomvia.pot "$entries"
for po in po/*.po; do addTo "$po" "$fuzzy"; done

# Into place.
mkdir -p "src/games/$lower"
cp "$work/game"/* "src/games/$lower/"
cp "$work/test.cpp" "tests/${lower}_test.cpp"
cp "$work/table.cpp" "$table"
for po in po/nomvia.pot po/*.po; do cp "$work/po-$(basename "$po")" "$po"; done
if command -v clang-format >/dev/null; then
  clang-format -i "src/games/$lower"/* "tests/${lower}_test.cpp" "$table"
fi

echo "Made $name (\"$label\"):"
echo "  src/games/$lower/: $(cd "src/games/$lower" && echo *)"
echo "  its row in $table, tests/${lower}_test.cpp"
if [ -n "$entries" ]; then
  echo "  its texts in po/nomvia.pot and po/*.po, flagged fuzzy for translation:"
  printf '%s\n' "$entries" | sed -n 's/^msgid /    /p'
fi
echo "Next: cmake --build build && ctest --test-dir build -R '$name|Catalogues|TextFit'"
echo "and docs/new-game.md for the rules a game meets ($root)."
