#!/usr/bin/env bash
# Headless simulation speed: frames per second of wall time of each game under its bot, and of the
# menu under the monkey, over 1, 10 and 60 simulated minutes (the cost of a frame must stay flat as
# the run gets longer). One process per run, on one core; the figure includes start-up.
#
#   bash bench/sim_bench.sh [--build-dir DIR] [--minutes "1 10 60"] [--seed N]
#
# Prints a table: run, simulated minutes, frames, wall seconds, frames/s, peak memory (MB).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
minutes="1 10 60"
seed=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$2; shift 2 ;;
    --minutes) minutes=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    *) echo "sim_bench: unknown argument $1" >&2; exit 2 ;;
  esac
done

cmake --build "$build" --target nomvia >/dev/null
game="$build/nomvia"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# One field of the summary line: a number.
field() { sed -n "s/.*\"$1\":\([0-9.eE+-]*\).*/\1/p" <<<"$2"; }

row() {
  local name=$1 mins=$2 line frames wall mem
  shift 2
  rm -rf "$data"/*
  line=$(taskset -c 0 "$game" --headless --data-dir "$data" --seed "$seed" "$@" | tail -n 1)
  frames=$(field frames "$line")
  wall=$(field wall_seconds "$line")
  mem=$(field peak_memory_mb "$line")
  awk -v n="$name" -v m="$mins" -v f="$frames" -v w="$wall" -v r="$mem" \
    'BEGIN { printf "%-16s %8s %10d %9.2f %10.0f %8.1f\n", n, m, f, w, (w > 0 ? f / w : 0), r }'
}

printf "%-16s %8s %10s %9s %10s %8s\n" run minutes frames wall_s frames/s peak_MB
# The games that have a bot, as the program names them when asked for one it does not know.
games=$("$game" --headless --autoplay none 2>&1 >/dev/null | sed -n 's/.*(games: \(.*\))$/\1/p' | tr -d ',' |
        sed 's/ all$//' || true)
for scene in $games; do
  for m in $minutes; do row "$scene" "$m" --autoplay "$scene" --minutes "$m"; done
done
# The monkey sends about three inputs a second of frame time.
for m in $minutes; do row monkey "~$m" --monkey $((m * 60 * 3)); done
