#!/usr/bin/env bash
# Paired benchmarks: the engine against the floor program (bench/floor: raw OpenGL, no engine code),
# run alternately in one command, every case once a round, and the ratios of the medians printed and
# written with the machine's facts and the tree to bench/results/. See bench/README.md for what each case
# shows; scripts/bench-table.sh prints the table of current figures from bench/results/.
#
#   bash scripts/bench.sh frames  [--rounds N] [--frames F] [--warmup W] [--size WxH] [--no-build]
#   bash scripts/bench.sh startup [--rounds N] [--no-build]
#   bash scripts/bench.sh lives   [--rounds N] [--no-build]
#   bash scripts/bench.sh rest    [--rounds N] [--seconds S] [--no-build]
#   bash scripts/bench.sh [BENCHMARK ARGUMENTS...]
#
# frames: 10,000 moving sprites drawn by the engine and by the floor, headless with 1, 2 and 8 textures
# (sprite i uses texture i % K), in a window with 1, and the memory of a frame of 10,000 draws (the
# engine with batching across textures off, the floor drawing each sprite apart) against one draw; and
# the game's window left at rest for 10 s, skipping unchanged frames and drawing every frame.
# Without a mode, every Google Benchmark of the Release build is run once.
# startup: the engine's window program and the floor's (SDL window, GL context, one clear, swap) from
# launch to the first frame on screen, and their peak memory; the floor drawing a first frame of 40
# textured sprites instead of the clear (what any first picture costs the driver); and the game in its
# window to its first frame and to its start screen.
# lives: the lives benchmark (bench_lives) whole, once a round (its last case's peak memory follows from the
# screens the cases before it opened), its peak memory and where the memory was when the peak last rose.
# rest: the game in its window left at rest, the CPU of its process (all threads) over S seconds (30) of
# wall time after 3: the main screen with its bars pulsing (health at 60 %) and still (full), and the
# start, jobs and bank screens, at scales 1 and 3, each as the window draws it (only what changed) and
# drawing every changed frame whole (--whole-frames, as before); beside them the present-only floor
# (bench/present), which changes one pixel a frame and presents it at the same rate.
# Windows open on the display, or under Xvfb when there is none. LP_NUM_THREADS is 8 unless set.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

usage() {
  sed -n '7,11p' "${BASH_SOURCE[0]}" | sed 's/^# *//' >&2
  exit 2
}

mode=${1:-}
if [ "$mode" != frames ] && [ "$mode" != startup ] && [ "$mode" != lives ] && [ "$mode" != rest ]; then
  # Without a mode: installs what is missing, builds Release with its bundle and runs every benchmark
  # (each prints its figures); the arguments go to every benchmark, e.g. --benchmark_filter=Start.
  bash scripts/install-deps.sh
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  cmake --preset release >/dev/null
  cmake --build build/release -j"$(nproc)"
  # The benchmarks that start the game read the bundle the build made.
  export VELMORA_RESOURCE_ROOT="${VELMORA_RESOURCE_ROOT:-$root/build/release/Resources}"
  export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
  shopt -s nullglob
  for bench in build/release/bench/*; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" --benchmark_min_time=0.2 "$@"
  done
  exit 0
fi
shift
# A lives round is a whole run of a minute or more; the paired modes take the median of five or more.
least=5
[ "$mode" != lives ] || least=3
# A rest round holds 22 runs of half a minute.
[ "$mode" != rest ] || least=1
rounds=$least
seconds=30
frames=60
warmup=10
size=1242x2688
build=1
while (($#)); do
  case "$1" in
  --rounds) rounds=${2:?}; shift 2 ;;
  --frames) frames=${2:?}; shift 2 ;;
  --warmup) warmup=${2:?}; shift 2 ;;
  --size) size=${2:?}; shift 2 ;;
  --seconds) seconds=${2:?}; shift 2 ;;
  --no-build) build=0; shift ;;
  *) usage ;;
  esac
done
for number in "$rounds" "$frames" "$warmup" "$seconds"; do
  [[ "$number" =~ ^[0-9]+$ ]] && ((number >= 1)) || usage
done
((rounds >= least)) || { echo "bench.sh: at least $least rounds" >&2; exit 2; }
[[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || usage

# The tree measured: HEAD, and a digest of what tracked files differ from it (results and notes aside).
tree=unknown
if head=$(git rev-parse --short=8 HEAD 2>/dev/null); then
  tree=$head
  changed=(. ':(exclude)bench/results' ':(exclude)*.md')
  git diff --quiet HEAD -- "${changed[@]}" || tree+="+$(git diff HEAD -- "${changed[@]}" | sha1sum | cut -c1-8)"
fi

# A window needs a display: without one, the whole run goes under Xvfb (a screen the surface fits).
if [ "$mode" != lives ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
  [ -z "${VELMORA_BENCH_XVFB:-}" ]; then
  width=${size%x*}
  height=${size#*x}
  export VELMORA_BENCH_XVFB=1
  exec xvfb-run -a -s "-screen 0 $((width > 1242 ? width : 1242))x$((height > 2688 ? height : 2688))x24" \
    bash "${BASH_SOURCE[0]}" "$mode" --rounds "$rounds" --frames "$frames" --warmup "$warmup" --size "$size" \
    --seconds "$seconds" $( ((build)) || echo --no-build)
fi

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
if ((build)); then
  cmake --preset release >/dev/null
  if [ "$mode" = lives ]; then
    cmake --build build/release -j3 --target bench_lives bench_floor velmora_resources
  elif [ "$mode" = rest ]; then
    cmake --build build/release -j3 --target bench_rest_probe bench_present_floor bench_floor velmora_resources
  else
    cmake --build build/release -j3 --target bench_frames bench_floor bench_launch velmora_window \
      bench_startup_probe velmora_resources
  fi
fi
export LP_NUM_THREADS=${LP_NUM_THREADS:-8}
pairs=build/release/bench_pairs

# ---- Running and reading -------------------------------------------------------------------------------

declare -A values # "<case> <key>" -> the value of each round, space separated
declare -a order  # the cases, in the order first run
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# run CASE PROGRAM ARGS...: runs it, keeps every key=value of its report line under the case.
run() {
  local name=$1
  shift
  local line
  if ! line=$("$@" 2>>"$log" | tail -n 1) || [ -z "$line" ]; then
    echo "bench.sh: $name failed: $*" >&2
    cat "$log" >&2
    exit 1
  fi
  keep "$name" "$line"
}

# keep CASE LINE: prints the line and keeps its key=value pairs under the case.
keep() {
  echo "  $1: $2"
  [[ " ${order[*]-} " == *" $1 "* ]] || order+=("$1")
  local pair
  for pair in $2; do
    [[ "$pair" == *=* ]] || continue
    values["$1 ${pair%%=*}"]+="${pair#*=} "
  done
}

# rest CASE ARGS...: the engine's window left alone, the CPU it uses (cores) from 3 s to 13 s after launch.
rest() {
  local name=$1
  shift
  build/release/velmora_window "$@" >>"$log" 2>&1 &
  local pid=$! before after
  sleep 3
  before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  sleep 10
  after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  keep "$name" "cores_at_rest=$(awk -v a="$before" -v b="$after" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.3f", (b - a) / hz / 10 }')"
}

# The summary's figures (median, ratio and the goals of each mode) are shared with scripts/bench-table.sh.
source "$root/scripts/bench-goals.sh"

# on_figure TEXT VALUE LIMIT ...: one line of the summary, with its verdict unless it stands beside the goals.
summary=()
on_figure() {
  if [ "$3" = - ]; then
    summary+=("$(printf '%-68s %7s' "$1" "$2")")
  else
    summary+=("$(printf '%-68s %7s  (goal <= %s: %s)' "$1" "$2" "$3" "$(verdict "$2" "$3")")")
  fi
}

# lives: one whole run of the lives benchmark; keeps its whole life's peak (the last case's counters) and
# where the memory was when the peak last rose (the four lines it prints at the end).
lives() {
  local out whole at line="" name value i
  out=$(mktemp)
  ALSOFT_DRIVERS=null build/release/bench/bench_lives >"$out" 2>>"$log" || true
  whole=$(grep -m 1 '^WholeLifePeakMemory' "$out" || true)
  at=$(grep -A 3 '^Memory when the peak last rose' "$out" | tr '\n' ' ' || true)
  local -A counters=([VmHWM_MB]=peak_mb [VmHWM_new_game_MB]=new_game_peak_mb [VmHWM_start_MB]=start_peak_mb
    [VmRSS_MB]=end_rss_mb)
  local pattern='resident [0-9.]+ \(anonymous ([0-9.]+), files ([0-9.]+)\) +heap: in use ([0-9.]+), free but'
  pattern+=' kept ([0-9.]+), own mappings ([0-9.]+); line heap ([0-9.]+), in use ([0-9.]+) +textures: ([0-9]+)'
  pattern+=' cached, ([0-9.]+); device storage of all ([0-9.]+);.* sprite frames ([0-9]+); layouts kept'
  pattern+=' ([0-9.]+); glyph atlases ([0-9]+), ([0-9.]+); sounds ([0-9.]+); renderer buffers ([0-9.]+)'
  local keys=(anonymous_mb files_mb heap_in_use_mb heap_free_mb heap_mapped_mb line_heap_mb line_heap_in_use_mb
    textures_cached texture_cache_mb device_textures_mb sprite_frames layouts_mb glyph_atlases glyph_atlases_mb
    sounds_mb renderer_buffers_mb)
  for name in VmHWM_MB VmHWM_new_game_MB VmHWM_start_MB VmRSS_MB; do
    # The console prints a counter of 1,100 or more with a k.
    [[ "$whole" =~ [[:space:]]$name=([0-9.]+)(k?) ]] || break
    value=${BASH_REMATCH[1]}
    [ -z "${BASH_REMATCH[2]}" ] || value=$(awk -v v="$value" 'BEGIN { print v * 1000 }')
    line+=" ${counters[$name]}=$(printf '%.1f' "$value")"
  done
  if [ "$(wc -w <<<"$line")" != 4 ] || ! [[ "$at" =~ $pattern ]]; then
    echo "bench.sh: the lives benchmark gave no peak memory" >&2
    cat "$out" "$log" >&2
    rm -f "$out"
    exit 1
  fi
  rm -f "$out"
  for i in "${!keys[@]}"; do line+=" ${keys[i]}=${BASH_REMATCH[i + 1]}"; done
  keep lives "${line# }"
}

load() { cut -d' ' -f1-3 /proc/loadavg; }

# at_rest CASE SCREEN SCALE [--whole-frames]: the game's screen left at rest in its window.
at_rest() {
  local name=$1 screen=$2 scale=$3
  shift 3
  VELMORA_RESOURCE_ROOT="$root/build/release/Resources" ALSOFT_DRIVERS=null \
    run "$name" build/release/bench-support/bench_rest_probe "$screen" --scale "$scale" --seconds "$seconds" "$@"
}

# ---- The cases -----------------------------------------------------------------------------------------

common=(--size "$size" --frames "$frames" --warmup "$warmup")
load_before=$(load)
started=$(date -u +%Y%m%d-%H%M%S)

if [ "$mode" = frames ]; then
  for ((round = 1; round <= rounds; ++round)); do
    echo "round $round of $rounds (load $(load))"
    for k in 1 2 8; do
      run "engine-$k" "$pairs/bench_frames" "${common[@]}" --textures "$k"
      run "floor-$k" "$pairs/bench_floor" "${common[@]}" --textures "$k"
    done
    run "engine-window-1" "$pairs/bench_frames" "${common[@]}" --textures 1 --window
    run "floor-window-1" "$pairs/bench_floor" "${common[@]}" --textures 1 --window
    run "engine-draws-10000" "$pairs/bench_frames" "${common[@]}" --textures 2 --no-texture-batching
    run "floor-draws-10000" "$pairs/bench_floor" "${common[@]}" --textures 2 --draw-each
    rest "window-at-rest" --scale 3
    rest "window-at-rest-redrawing" --scale 3 --redraw-every-frame
  done

elif [ "$mode" = startup ]; then
  # The engine's window as the game opens it (desktop scale 1: the surface is the window's pixels), and
  # at the phone's scale 3; the floor clears the same 414 x 896 window.
  for ((round = 1; round <= rounds; ++round)); do
    echo "round $round of $rounds (load $(load))"
    run "engine-scale-1" "$pairs/bench_launch" build/release/velmora_window --first-frame --scale 1
    run "floor" "$pairs/bench_launch" "$pairs/bench_floor" --startup --size 414x896
    run "floor-draw" "$pairs/bench_launch" "$pairs/bench_floor" --startup-draw --size 414x896 --sprites 40
    run "engine-scale-3" "$pairs/bench_launch" build/release/velmora_window --first-frame --scale 3
    # The game itself, in its 414 x 896 window on its own bundle: its first frame and its start screen.
    VELMORA_RESOURCE_ROOT="$root/build/release/Resources" ALSOFT_DRIVERS=null \
      run "game" "$pairs/bench_launch" build/release/bench-support/bench_startup_probe --window
  done
elif [ "$mode" = rest ]; then
  # Each case as the window draws it and drawing changed frames whole, one after the other, so the
  # machine's load falls on both alike.
  for ((round = 1; round <= rounds; ++round)); do
    echo "round $round of $rounds (load $(load))"
    for scale in 1 3; do
      run "present-floor-scale-$scale" "$pairs/bench_present_floor" --scale "$scale" --seconds "$seconds"
      for screen in main main-still start jobs bank; do
        case_name=$screen
        [ "$screen" != main ] || case_name=main-pulsing
        at_rest "$case_name-scale-$scale" "$screen" "$scale"
        at_rest "$case_name-scale-$scale-whole" "$screen" "$scale" --whole-frames
      done
    done
  done
else
  for ((round = 1; round <= rounds; ++round)); do
    echo "round $round of $rounds (load $(load))"
    lives
  done
fi
"goals_$mode"

# ---- The report ----------------------------------------------------------------------------------------

# The keys of a round, in the order the report gives them.
keys=(frame_ms main_cpu_ms all_cpu_ms peak_rss_mb draws startup_ms start_screen_ms cores_at_rest fps peak_mb
  new_game_peak_mb start_peak_mb end_rss_mb anonymous_mb files_mb heap_in_use_mb heap_free_mb heap_mapped_mb
  line_heap_mb line_heap_in_use_mb textures_cached texture_cache_mb device_textures_mb sprite_frames layouts_mb
  glyph_atlases glyph_atlases_mb sounds_mb renderer_buffers_mb)
mesa=$(LP_NUM_THREADS=1 "$pairs/bench_floor" --frames 1 --warmup 0 --size 128x128 --sprites 1 2>/dev/null |
  tr ' ' '\n' | sed -n 's/^version=//p')
report=$(
  echo "scripts/bench.sh $mode: $rounds rounds, started $started UTC"
  echo "tree: $tree"
  echo "machine: $(nproc) CPUs ($(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1)), $(free -g | awk '/^Mem:/ { print $2 }') GB"
  echo "graphics: ${mesa:-unknown} (OpenGL version string), LP_NUM_THREADS=$LP_NUM_THREADS"
  echo "display: ${DISPLAY:-none}${VELMORA_BENCH_XVFB:+ (Xvfb)}"
  echo "load average (1, 5, 15 min): $load_before before, $(load) after"
  if [ "$mode" = frames ]; then echo "scene: 10,000 sprites of 32 x 32, $size, $frames frames after $warmup"; fi
  if [ "$mode" = rest ]; then echo "window: 414 x 896 points, $seconds s measured after 3 s, 60 frames a second"; fi
  echo
  echo "medians of $rounds rounds:"
  for name in "${order[@]}"; do
    line="  $name:"
    for key in "${keys[@]}"; do
      if [ -n "${values["$name $key"]-}" ]; then line+=" $key=$(median "$name" "$key")"; fi
    done
    echo "$line"
  done
  echo
  echo "goals:"
  printf '  %s\n' "${summary[@]}"
  echo
  echo "every round:"
  for name in "${order[@]}"; do
    for key in "${keys[@]}"; do
      # The draw calls are the same in every round.
      if [ "$key" != draws ] && [ -n "${values["$name $key"]-}" ]; then echo "  $name $key: ${values["$name $key"]}"; fi
    done
  done
)
mkdir -p bench/results
file="bench/results/$mode-$started.txt"
echo "$report" >"$file"
echo
echo "$report" | sed -n '1,/^every round:/p' | sed '$d'
echo "written to $file"
