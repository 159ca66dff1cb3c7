#!/usr/bin/env bash
# Whole-process benchmark of the game's window against a plain SDL2 program (bench/plain_sdl.cpp)
# that draws about the same picture every frame: start-up to the first presented frame, peak
# memory, and CPU per frame while the menu stands still and while something moves. Both run in a
# real window on a private Xvfb display with software rendering, in one or both of two set-ups:
#
#   llvmpipe  SDL's default renderer (OpenGL) on Mesa's software rasteriser, LIBGL_ALWAYS_SOFTWARE=1;
#             SDL holds each present to the display's 60 Hz, as vsync would
#   software  SDL's software renderer shown through shared memory, SDL_RENDER_DRIVER=software and
#             SDL_FRAMEBUFFER_ACCELERATION=0; nothing waits for vsync, so the plain program draws
#             as fast as it can (compare CPU per frame)
#
#   bash bench/window_bench.sh [--mode llvmpipe|software|both] [--seconds N] [--launches N]
#                              [--build-dir DIR] [--game BINARY] [--rows all|menu|cards|games|start|instructions]
#
# --rows menu runs the plain program and the title menu, at rest and while it moves (its first
# 15 s); --rows cards runs only the two card rows; --rows games plays every game's scene in one
# window, twice (a fresh picture cache, then the one the first tour kept), for peak memory and the
# cache's size, against the plain program's peak. --rows start compares start-up alone, in rounds: each
# round launches the plain program, LÖVE, the game with the pictures its last launch kept and the
# game on a fresh data directory (a first launch), in turn, with the "dummy" sound driver and with
# none set (SDL then probes ALSA, which finds no device here); it prints the medians and the medians
# of each round's ratio to the plain program, in time and in CPU time (--launches rounds).
# --rows instructions counts instructions to the first present under callgrind (installs valgrind). --game measures another build of the game (an older one, for a before/after) against the same
# plain program. The card rows compare `plain_sdl --cards` (a full-screen background and 16
# cards, one turning every frame) with the card game's level 8 while its cards turn, driven by a
# script that taps a pair of cards that do not match, again and again.
#
# Installs xvfb, xauth and love when missing (as root), builds nomvia and plain_sdl, and prints a
# table. LÖVE (bench/love_menu, the same picture in Lua) gets a start-up row only: it cannot count
# its frames when it is stopped.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=both
seconds=10
launches=5
build=build
game_override=""
rows=all
while [ $# -gt 0 ]; do
  case "$1" in
    --mode) mode=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --launches) launches=$2; shift 2 ;;
    --build-dir) build=$2; shift 2 ;;
    --game) game_override=$2; shift 2 ;;
    --rows) rows=$2; shift 2 ;;
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    *) echo "window_bench: unknown argument \"$1\" (see --help)" >&2; exit 2 ;;
  esac
done
case "$mode" in llvmpipe|software|both) ;; *) echo "window_bench: --mode is llvmpipe, software or both" >&2; exit 2 ;; esac
case "$rows" in all|menu|cards|games|start|instructions) ;; *) echo "window_bench: --rows is all, menu, cards, games, start or instructions" >&2; exit 2 ;; esac

# Packages: the project's own, then the X server, its cookie tool and LÖVE.
bash scripts/setup.sh
missing=()
needed=(xvfb xauth love)
[ "$rows" = instructions ] && needed+=(valgrind)
[ "$rows" = games ] && needed+=(time)
for p in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "window_bench needs: ${missing[*]}. Run as root:  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y "${missing[@]}"
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOMVIA_BENCH=ON >/dev/null
cmake --build "$build" --target nomvia plain_sdl >/dev/null
game="${game_override:-$build/nomvia}"
plain="$build/plain_sdl"

work=$(mktemp -d)
xvfb_pid=""
run_pid=""
cleanup() {
  if [ -n "$run_pid" ]; then kill -TERM "$run_pid" 2>/dev/null || true; wait "$run_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A private X server on the first free display, with its own cookie.
export XAUTHORITY="$work/xauthority"
: >"$XAUTHORITY"
for n in $(seq 90 199); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  xauth -q -f "$XAUTHORITY" add ":$n" MIT-MAGIC-COOKIE-1 "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -auth "$XAUTHORITY" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -S "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    export DISPLAY=":$n"
    break
  fi
  wait "$xvfb_pid" 2>/dev/null || true  # someone else took the display: try the next
  xvfb_pid=""
done
if [ -z "$xvfb_pid" ]; then
  echo "window_bench: cannot start Xvfb (see $work/xvfb.log)" >&2
  exit 1
fi

hz=$(getconf CLK_TCK)
# Each game run has its own XDG_CACHE_HOME (its kept pictures); Mesa's shader cache stays where
# it is for every program, so it is warmed once for all.
export MESA_SHADER_CACHE_DIR="${MESA_SHADER_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/mesa_shader_cache}"

# Level 8 of the card game, its first two cards (different faces with --seed 1) tapped again and
# again: each pair turns over, then back. Long enough for any run of --seconds up to a minute.
cards_script="$work/cards.script"
{
  echo "set-pref MatchingCardLevel int 8"
  echo "frames 2"
  echo "tap OnPlayClick"
  echo "tap OnMatchingCardsClick"
  echo "wait 4"
  for _ in $(seq 30); do
    echo "tap mlevel/#7/#0"
    echo "frames 20"
    echo "tap mlevel/#7/#1"
    echo "wait 1.5"
  done
} >"$cards_script"
# Every game's scene in turn from the menu, 20 s each (the timed ones run out their clock and
# show their result), then back to the menu: peak memory and the picture cache after it.
games_script="$work/games.script"
# Every game, as the program names them when asked for a bot it does not know (each game has one).
games=$("$game" --headless --autoplay none 2>&1 >/dev/null | sed -n 's/.*(games: \(.*\))$/\1/p' | tr -d ',' |
        sed 's/ all$//' || true)
for g in $games; do
  printf 'load %s\nwait 20\nload Menu\nwait 2\n' "$g"
done >"$games_script"
# The game has no sound device here (and the plain program no sound), so no mixer runs.
common=(SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy NOMVIA_BENCH_MARKERS=1)
mode_env=()

cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

# Starts a program and waits for its first presented frame; sets run_pid and launched (seconds).
launch() {
  : >"$work/err"
  launched=$EPOCHREALTIME
  env "${common[@]}" "${mode_env[@]}" "$@" 2>"$work/err" >/dev/null &
  run_pid=$!
  until grep -q '^first-frame' "$work/err"; do
    if ! kill -0 "$run_pid" 2>/dev/null; then
      echo "window_bench: $* ended before its first frame:" >&2
      cat "$work/err" >&2
      exit 1
    fi
    sleep 0.01
  done
}

stop() {
  kill -TERM "$run_pid"
  wait "$run_pid" || true
  run_pid=""
}

first_frame_ms() { awk '/^first-frame/{print $2; exit}' "$work/err"; }

# Sets start_ms: the median start-up of $launches launches.
startup() {
  local times=()
  for _ in $(seq "$launches"); do
    launch "$@"
    times+=("$(first_frame_ms)")
    stop
  done
  start_ms=$(printf '%s\n' "${times[@]}" | sort -n |
    awk '{v[NR]=$1} END{print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}')
}

# Frame counts so far ("N M": loop turns, presents), asked of the running program with SIGUSR1.
counts_now() {
  local before; before=$(grep -c '^counts ' "$work/err" || true)
  kill -USR1 "$run_pid"
  for _ in $(seq 100); do
    [ "$(grep -c '^counts ' "$work/err" || true)" -gt "$before" ] && break
    sleep 0.01
  done
  awk '/^counts /{n = $2; p = $4} END{print n, p}' "$work/err"
}

# One row: start-up, then a run of $seconds (after ${settle:-1} s) for memory and CPU; frames and
# CPU are counted over that stretch alone.
row() {
  local label=$1; shift
  startup "$@"
  launch "$@"
  sleep "${settle:-1}"
  local c1 t1 c2 t2 rss n1 n2
  n1=$(counts_now); c1=$(cpu_ticks "$run_pid"); t1=$EPOCHREALTIME
  sleep "$seconds"
  n2=$(counts_now); c2=$(cpu_ticks "$run_pid"); t2=$EPOCHREALTIME
  rss=$(awk '/^VmHWM/{print $2}' "/proc/$run_pid/status")
  stop
  awk -v label="$label" -v start="$start_ms" -v rss="$rss" -v c1="$c1" -v c2="$c2" -v t1="$t1" -v t2="$t2" \
      -v hz="$hz" -v n1="$n1" -v n2="$n2" '
    BEGIN {
      split(n1, a, " "); split(n2, b, " ")
      loops = (b[1] - a[1]) / (t2 - t1); presents = (b[2] - a[2]) / (t2 - t1)
      core = (c2 - c1) / hz / (t2 - t1)             # share of one core
      printf "%-28s %9.0f %9.1f %9.1f %9.1f %8.2f %10.2f %11.2f\n", label, start, rss / 1024, presents, loops,
             core * 100, (loops > 0 ? core * 1000 / loops : 0), (presents > 0 ? core * 1000 / presents : 0)
    }'
}

# Start-up and peak memory only, for a program that prints no frame counts.
startrow() {
  local label=$1; shift
  startup "$@"
  launch "$@"
  sleep 1
  local rss; rss=$(awk '/^VmHWM/{print $2}' "/proc/$run_pid/status")
  stop
  printf "%-28s %9.0f %9.1f %9s %9s %8s %10s %11s\n" "$label" "$start_ms" "$(awk -v r="$rss" 'BEGIN{print r/1024}')" - - - - -
}

table() {
  if [ "$rows" = start ]; then starttable "$1"; return; fi
  if [ "$rows" = instructions ]; then instructiontable "$1"; return; fi
  if [ "$rows" = games ]; then gamestable "$1"; return; fi
  echo
  echo "$1"
  printf "%-28s %9s %9s %9s %9s %8s %10s %11s\n" "program" "start ms" "RSS MB" "shown/s" "loop/s" "CPU %" "CPU ms/fr" "ms/shown"
  if [ "$rows" = all ]; then
    row "plain SDL2, still" "$plain"
    row "plain SDL2, one turning" "$plain" --spin
    startrow "LÖVE, still (start-up)" love bench/love_menu
    menurows
    XDG_CACHE_HOME="$work/data/cache" row "nomvia, star turning (Test)" "$game" --data-dir "$work/data" --scene Test
  fi
  if [ "$rows" = menu ]; then
    row "plain SDL2, still" "$plain"
    menurows
    return
  fi
  row "plain SDL2, cards, one turning" "$plain" --cards
  # Past the menu, the list and the cards' first showing: only the turns are measured.
  settle=8 XDG_CACHE_HOME="$work/cards/cache" row "nomvia, cards level 8 turning" "$game" --data-dir "$work/cards" \
    --seed 1 --script "$cards_script"
}

# The title menu moves for its first 15 s (and 15 s after each touch), then stands still: one row
# samples it at rest, from 17 s after start, the other while it moves, from 1 s for at most 12 s.
menurows() {
  settle=17 XDG_CACHE_HOME="$work/data/cache" row "nomvia, menu at rest" "$game" --data-dir "$work/data"
  local moving=$((seconds < 12 ? seconds : 12))
  seconds=$moving XDG_CACHE_HOME="$work/data/cache" row "nomvia, menu moving" "$game" --data-dir "$work/data"
}

# Peak memory of the plain program over as long as the game's tour of every game takes, and of
# the game on that tour (twice: with a fresh cache, then with what the first tour kept).
gamestable() {
  echo
  echo "$1 — every game played in one window (peak RSS MB; picture cache after it)"
  launch "$plain"
  sleep 112
  local plain_rss; plain_rss=$(awk '/^VmHWM/{print $2}' "/proc/$run_pid/status")
  stop
  printf "%-34s %9.1f\n" "plain SDL2, still, 112 s" "$(awk -v r="$plain_rss" 'BEGIN{print r/1024}')"
  rm -rf "$work/tour"
  local visit
  for visit in first second; do
    env "${common[@]}" "${mode_env[@]}" XDG_CACHE_HOME="$work/tour/cache" /usr/bin/time -f "maxrss %M" \
      "$game" --data-dir "$work/tour/data" --seed 1 --script "$games_script" >/dev/null 2>"$work/err" || true
    # The cache's place, or beside the settings where older versions kept it.
    local kept="$work/tour/cache/nomvia/pictures"
    [ -d "$kept" ] || kept="$work/tour/data/cache/pictures"
    awk -v plain="$plain_rss" -v visit="$visit" -v cache="$(du -sb "$kept" 2>/dev/null | cut -f1)" \
        -v files="$(find "$kept" -name '*.art' 2>/dev/null | wc -l)" \
      '/^maxrss/{printf "%-34s %9.1f (%.2fx)  cache %.1f MB in %d files\n", "nomvia, every game, " visit " tour", $2 / 1024, $2 / plain, cache / 1e6, files}' "$work/err"
  done
}

# Start-up in rounds (see --rows start); one line a launch in $work/rounds: sound round program ms cpu.
startrounds() {
  local sound=$1 i
  # The game's kept pictures: made once before the rounds.
  XDG_CACHE_HOME="$work/warm/cache" launch "$game" --data-dir "$work/warm"
  stop
  for i in $(seq "$launches"); do
    for program in plain love kept first; do
      case $program in
        plain) launch "$plain" ;;
        love) launch love bench/love_menu ;;
        kept) XDG_CACHE_HOME="$work/warm/cache" launch "$game" --data-dir "$work/warm" ;;
        first) rm -rf "$work/first"; XDG_CACHE_HOME="$work/first/cache" launch "$game" --data-dir "$work/first" ;;
      esac
      awk -v s="$sound" -v r="$i" -v p="$program" '/^first-frame/{print s, r, p, $2, ($3 == "cpu" ? $4 : "-"); exit}' \
        "$work/err" >>"$work/rounds"
      stop
    done
  done
}

starttable() {
  : >"$work/rounds"
  local saved=("${common[@]}")
  startrounds dummy
  common=(-u SDL_AUDIODRIVER SDL_VIDEODRIVER=x11 NOMVIA_BENCH_MARKERS=1)
  startrounds none
  common=("${saved[@]}")
  echo
  echo "$1 — start-up in $launches interleaved rounds (medians; ratios: medians of each round's ratio to plain;"
  echo "sound: dummy = SDL_AUDIODRIVER=dummy, none = not set, SDL probes ALSA and finds no device)"
  awk '
    function median(list,   n, a, i, j, t) {
      n = split(list, a, " ")
      for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] + 0 > t + 0; j--) a[j + 1] = a[j]; a[j + 1] = t }
      return n == 0 ? "-" : (n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2)
    }
    { ms[$1, $3] = ms[$1, $3] " " $4; if ($5 != "-") cpu[$1, $3] = cpu[$1, $3] " " $5
      key[$1, $2, $3] = $4; kc[$1, $2, $3] = $5; sounds[$1] = 1; rounds[$2] = 1 }
    END {
      names["plain"] = "plain SDL2"; names["love"] = "LÖVE"; names["kept"] = "nomvia, pictures kept"
      names["first"] = "nomvia, first launch"
      printf "%-8s %-24s %9s %7s %9s %7s\n", "sound", "program", "start ms", "ratio", "CPU ms", "ratio"
      for (s in sounds) for (k = 1; k <= 4; k++) {
        p = (k == 1 ? "plain" : k == 2 ? "love" : k == 3 ? "kept" : "first")
        r = ""; rc = ""
        for (i in rounds) {
          if (key[s, i, "plain"] > 0 && key[s, i, p] != "") r = r " " key[s, i, p] / key[s, i, "plain"]
          if (kc[s, i, "plain"] > 0 && kc[s, i, p] != "-" && kc[s, i, p] != "") rc = rc " " kc[s, i, p] / kc[s, i, "plain"]
        }
        c = cpu[s, p] == "" ? "-" : sprintf("%.1f", median(cpu[s, p]))
        printf "%-8s %-24s %9.1f %7.3f %9s %7s\n", s, names[p], median(ms[s, p]), median(r), c,
               rc == "" ? "-" : sprintf("%.3f", median(rc))
      }
    }' "$work/rounds"
}

# Instructions to the first present, once each: the process's count up to its first present
# (callgrind dumps there) plus every process it forks (each one's whole count: they exec another
# program or end before the parent presents), as callgrind counts both programs.
instructions() {
  local label=$1; shift
  local out="$work/cg-$RANDOM$RANDOM"
  mkdir -p "$out"
  env "${common[@]}" "${mode_env[@]}" valgrind --tool=callgrind --dump-after=SDL_RenderPresent \
    --callgrind-out-file="$out/cg.%p" "$@" >/dev/null 2>&1 &
  local pid=$! dump="$out/cg.$!.1"
  for _ in $(seq 600); do
    [ -s "$dump" ] && break
    sleep 0.1
  done
  sleep 0.5
  kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  sleep 0.5
  local own children=0 f
  own=$(awk '/^summary:|^totals:/{print $2; exit}' "$dump")
  for f in "$out"/cg.*; do
    case "$f" in "$out/cg.$pid"|"$out/cg.$pid".*) continue ;; esac
    children=$((children + $(awk '/^summary:|^totals:/{print $2; exit}' "$f")))
  done
  printf "%-34s %14s %14s %14s\n" "$label" "$((own + children))" "$own" "$children"
}

instructiontable() {
  echo
  echo "$1 — instructions to the first present (callgrind; the shader cache warmed by a first run)"
  printf "%-34s %14s %14s %14s\n" "program" "all" "itself" "forked"
  # Mesa compiles each program's shaders once per machine and keeps them: not counted here.
  instructions "(warming Mesa's shader cache)" "$plain" >/dev/null
  XDG_CACHE_HOME="$work/cg-warm/cache" instructions "(warming Mesa's shader cache)" "$game" --data-dir "$work/cg-warm" >/dev/null
  instructions "plain SDL2" "$plain"
  XDG_CACHE_HOME="$work/cg-data/cache" instructions "nomvia, first launch" "$game" --data-dir "$work/cg-data"
  # The pictures kept under valgrind are its own program's: the second run reads them.
  XDG_CACHE_HOME="$work/cg-data/cache" instructions "nomvia, pictures kept" "$game" --data-dir "$work/cg-data"
}

echo "window_bench: $seconds s a run, start-up the median of $launches launches, display $DISPLAY"
echo "start ms: process start to the first presented frame (10 ms ticks); RSS: peak resident memory;"
echo "shown/s: frames presented; loop/s: main-loop turns; CPU: all threads, over the run; CPU ms/fr: a loop turn's;"
echo "ms/shown: CPU per presented frame"
if [ "$mode" = llvmpipe ] || [ "$mode" = both ]; then
  mode_env=(LIBGL_ALWAYS_SOFTWARE=1)
  table "llvmpipe: SDL's OpenGL renderer on Mesa llvmpipe (LIBGL_ALWAYS_SOFTWARE=1), presents held to 60 Hz"
fi
if [ "$mode" = software ] || [ "$mode" = both ]; then
  mode_env=(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)
  table "software: SDL's software renderer (SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0), no vsync"
fi
