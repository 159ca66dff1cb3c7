#!/usr/bin/env bash
# Records what a build shows and says, to compare two builds around a restructuring:
#   scripts/record-scenes.sh build/nomvia /tmp/before   (on the old build)
#   scripts/record-scenes.sh build/nomvia /tmp/after    (on the new one)
#   diff -r /tmp/before /tmp/after                      (nothing, when nothing a player sees changed)
# Every scene's shot and dump at three screen shapes, with an empty and a filled picture cache; the
# list of games, the exit popup and the keyboard highlight; the stored settings; every game's bot at
# two skills and the monkey (their summaries less wall time and memory); --help.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BINARY OUTDIR" >&2
  exit 2
fi
bin=$(readlink -f "$1")
out=$2
rm -rf "$out"
mkdir -p "$out"

# The games are the ones the binary has bots for, as its own error line names them.
games=$( ("$bin" --headless --autoplay '?' 2>&1 || true) | sed -n 's/.*(games: \(.*\), all).*/\1/p' | tr -d ',')
[ -n "$games" ] || { echo "$0: cannot read the list of games from $bin" >&2; exit 1; }
scenes="Menu Test CatalogueDemo WidgetsDemo Boot ParentsCorner TimeToRest AppIcon $games"
steady='s/,?"(wall_seconds|peak_memory_mb)":[0-9.e+-]+//g'

for size in 540x960 1080x2340 2048x1536; do
  d="$out/$size"
  for visit in fresh kept; do
    mkdir -p "$d/png-$visit"
    s="$d/script-$visit"
    {
      echo "frames 2"
      echo "shot $d/png-$visit/first.png"
      for sc in $scenes; do printf 'load %s\nwait 1\nshot %s\ndump\n' "$sc" "$d/png-$visit/$sc.png"; done
      printf 'load Menu\nwait 1\ntap OnPlayClick\nwait 1\nshot %s\ndump\n' "$d/png-$visit/list.png"
      printf 'key back\nwait 1\nkey back\nwait 1\nshot %s\ndump\n' "$d/png-$visit/exit.png"
      printf 'load Menu\nwait 1\ntap OnPlayClick\nwait 1\nkey tab\nkey tab\nshot %s\ndump\nprefs\n' "$d/png-$visit/keys.png"
    } > "$s"
    rc=0
    XDG_CACHE_HOME="$d/cache" HOME="$d/home" "$bin" --headless --seed 1 --size "$size" --data-dir "$d/data" \
      --script "$s" > "$d/out-$visit.txt" 2> "$d/err-$visit.txt" || rc=$?
    [ $rc -eq 0 ] || echo "exit $rc" >> "$d/err-$visit.txt"
    sed -i "s#$d#D#g" "$s" "$d/out-$visit.txt" "$d/err-$visit.txt"
  done
  rm -rf "$d/cache" "$d/home" "$d/data"
done

for g in $games; do
  for skill in 0.3 0.9; do
    "$bin" --headless --autoplay "$g" --minutes 3 --seed 7 --skill $skill --data-dir "$out/data" 2>&1 |
      sed -E "$steady" > "$out/bot-$g-$skill.txt" || true
    rm -rf "$out/data"
  done
done
"$bin" --headless --monkey 20000 --seed 3 --data-dir "$out/data" 2>&1 | sed -E "$steady" |
  sed -E 's/, [0-9]+ frames\/s, peak memory [0-9.]+ MB//' > "$out/monkey.txt" || true
rm -rf "$out/data"
"$bin" --help > "$out/help.txt" 2>&1
