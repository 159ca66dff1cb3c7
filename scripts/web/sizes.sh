#!/usr/bin/env bash
# What a first visit downloads from build-web/, each file as sent gzipped (gzip -9) and raw.
set -euo pipefail
cd "$(dirname "$0")/../../${1:-build-web}"
total=0
total_raw=0
printf '%-24s %10s %10s\n' file gzipped raw
for f in index.html nomvia.js nomvia.wasm nomvia.data manifest.webmanifest sw.js icon-192.png apple-touch-icon.png; do
  raw=$(stat -c %s "$f")
  gz=$(gzip -9 -c "$f" | wc -c)
  total=$((total + gz))
  total_raw=$((total_raw + raw))
  printf '%-24s %10d %10d\n' "$f" "$gz" "$raw"
done
printf "%-24s %10d %10d  (%s MiB gzipped)\n" total "$total" "$total_raw" "$(awk -v b="$total" "BEGIN { printf \"%.2f\", b / 1048576 }")"
