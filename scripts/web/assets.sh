#!/usr/bin/env bash
# Makes what the browser build carries besides its code: the fonts cut down to the characters
# the game draws, and the icons, drawn by the game itself. Usage: assets.sh DESKTOP_BINARY OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
game=$1
out=$2
mkdir -p "$out"
# Made aside and moved in only where they changed: the game links them in, so a file written
# again would link it again.
new=$(mktemp -d)
trap 'rm -rf "$new"' EXIT

# Every emoji the game can draw is in the sprite table; every text character in its sources.
emoji=$(grep -oE '\{"[a-z0-9_]+", 0x[0-9A-Fa-f]+\}' "$root/src/platform/render/sdl/Sprites.cpp" |
  grep -oE '0x[0-9A-Fa-f]+' | sed 's/^0x/U+/' | sort -u | paste -sd, -)
text=$(/usr/bin/python3 - "$root/src" <<'PY'
import pathlib, sys
chars = {chr(c) for c in range(0x20, 0x7F)}
for path in pathlib.Path(sys.argv[1]).rglob("*"):
    if path.suffix in (".cpp", ".h"):
        chars |= {c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F}
print(",".join("U+%04X" % ord(c) for c in sorted(chars)))
PY
)
subset() {  # font unicodes output
  pyftsubset "$1" --unicodes="$2" --output-file="$3" --layout-features='*' --notdef-outline
}
subset /usr/share/fonts/truetype/andika/Andika-Regular.ttf "$text" "$new/Andika-Regular.ttf"
subset /usr/share/fonts/truetype/andika/Andika-Bold.ttf "$text" "$new/Andika-Bold.ttf"
subset /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf "$emoji" "$new/NotoColorEmoji.ttf"

# The icon scene on a portrait screen; its middle square is the icon.
shots=$new/shots
mkdir -p "$shots"
printf 'frames 3\nshot %s\n' "$shots/icon.png" >"$shots/script.txt"
"$game" --headless --size 576x1024 --scene AppIcon --script "$shots/script.txt" >/dev/null
/usr/bin/python3 - "$shots/icon.png" "$new" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
w, h = shot.size
square = shot.crop((0, (h - w) // 2, w, (h - w) // 2 + w))
for size, name in ((192, "icon-192.png"), (512, "icon-512.png"), (192, "icon-maskable-192.png"),
                   (512, "icon-maskable-512.png"), (180, "apple-touch-icon.png")):
    square.resize((size, size), Image.LANCZOS).save(sys.argv[2] + "/" + name, optimize=True)
PY

# The screenshots an installing browser shows: the menu and a game, as the game draws them.
for scene in Menu BurgerMake; do
  printf 'frames 60\nshot %s\n' "$new/screenshot-$scene.png" >"$shots/$scene.txt"
  "$game" --headless --size 540x960 --scene "$scene" --script "$shots/$scene.txt" >/dev/null
done

for file in "$new"/*.*; do
  cmp -s "$file" "$out/${file##*/}" || mv "$file" "$out/"
done
