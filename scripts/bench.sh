#!/usr/bin/env bash
# Paired benchmarks: the engine against the floor program (bench/floor: raw OpenGL, no engine code),
# run alternately in one command, every case once a round, and the ratios of the medians printed and
# written with the machine's facts to bench/results/. See bench/README.md for what each case shows.
#
#   bash scripts/bench.sh frames  [--rounds N] [--frames F] [--warmup W] [--size WxH] [--no-build]
#   bash scripts/bench.sh startup [--rounds N] [--no-build]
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
# Windows open on the display, or under Xvfb when there is none. LP_NUM_THREADS is 8 unless set.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

usage() {
  sed -n '6,8p' "${BASH_SOURCE[0]}" | sed 's/^# *//' >&2
  exit 2
}

mode=${1:-}
if [ "$mode" != frames ] && [ "$mode" != startup ]; then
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
rounds=5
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
  --no-build) build=0; shift ;;
  *) usage ;;
  esac
done
for number in "$rounds" "$frames" "$warmup"; do
  [[ "$number" =~ ^[0-9]+$ ]] && ((number >= 1)) || usage
done
((rounds >= 5)) || { echo "bench.sh: at least 5 rounds" >&2; exit 2; }
[[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || usage

# A window needs a display: without one, the whole run goes under Xvfb (a screen the surface fits).
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${VELMORA_BENCH_XVFB:-}" ]; then
  width=${size%x*}
  height=${size#*x}
  export VELMORA_BENCH_XVFB=1
  exec xvfb-run -a -s "-screen 0 $((width > 1242 ? width : 1242))x$((height > 2688 ? height : 2688))x24" \
    bash "${BASH_SOURCE[0]}" "$mode" --rounds "$rounds" --frames "$frames" --warmup "$warmup" --size "$size" \
    $( ((build)) || echo --no-build)
fi

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
if ((build)); then
  cmake --preset release >/dev/null
  cmake --build build/release -j3 --target bench_frames bench_floor bench_launch velmora_window \
    bench_startup_probe velmora_resources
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

median() {
  tr ' ' '\n' <<<"${values["$1 $2"]-}" | grep -v '^$' | sort -g |
    awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# ratio A KEY B KEY: median of A's over median of B's.
ratio() {
  awk -v a="$(median "$1" "$2")" -v b="$(median "$3" "$4")" 'BEGIN { if (b + 0 == 0) print "nan"; else printf "%.3f", a / b }'
}

# goal TEXT RATIO LIMIT: one line of the summary.
summary=()
goal() {
  local verdict
  verdict=$(awk -v r="$2" -v l="$3" 'BEGIN { print (r != "nan" && r + 0 <= l + 0) ? "met" : "NOT met" }')
  summary+=("$(printf '%-68s %7s  (goal <= %s: %s)' "$1" "$2" "$3" "$verdict")")
}

# beside TEXT VALUE: a figure printed beside the goals for comparison, with no goal of its own.
beside() {
  summary+=("$(printf '%-68s %7s' "$1" "$2")")
}

load() { cut -d' ' -f1-3 /proc/loadavg; }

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

  goal "1. 2 textures: engine draw calls" "$(median engine-2 draws)" 2
  goal "1. 8 textures: engine draw calls" "$(median engine-8 draws)" 2
  goal "1. 2 textures: engine frame / engine 1-texture frame" "$(ratio engine-2 frame_ms engine-1 frame_ms)" 1.15
  goal "1. 2 textures: engine frame / floor 2-texture frame" "$(ratio engine-2 frame_ms floor-2 frame_ms)" 1.2
  goal "1. 8 textures: engine frame / engine 1-texture frame" "$(ratio engine-8 frame_ms engine-1 frame_ms)" 1.15
  goal "1. 8 textures: engine frame / floor 8-texture frame" "$(ratio engine-8 frame_ms floor-8 frame_ms)" 1.2
  # What picking among 8 texture slots costs llvmpipe's fragments, with no engine code in the frame.
  beside "1. (floor: 8-texture frame / 1-texture frame)" "$(ratio floor-8 frame_ms floor-1 frame_ms)"
  for k in 1 2 8; do
    goal "2. $k texture$([ "$k" = 1 ] || echo s): main-thread CPU, engine / floor" \
      "$(ratio "engine-$k" main_cpu_ms "floor-$k" main_cpu_ms)" 1.2
  done
  goal "2. 1 texture: CPU of all threads, engine / floor" "$(ratio engine-1 all_cpu_ms floor-1 all_cpu_ms)" 1.15
  goal "3. window frame / headless frame (engine)" "$(ratio engine-window-1 frame_ms engine-1 frame_ms)" 1.1
  beside "3. (floor: window frame / headless frame)" "$(ratio floor-window-1 frame_ms floor-1 frame_ms)"
  goal "4. peak RSS, 10,000 draws / one draw (engine)" \
    "$(ratio engine-draws-10000 peak_rss_mb engine-2 peak_rss_mb)" 1.1
  beside "4. (driver alone: floor drawing each sprite / floor one draw)" \
    "$(ratio floor-draws-10000 peak_rss_mb floor-2 peak_rss_mb)"
  goal "5. the game's window at rest, cores over 10 s" "$(median window-at-rest cores_at_rest)" 0.2
  beside "5. (the same drawing every frame: --redraw-every-frame)" \
    "$(median window-at-rest-redrawing cores_at_rest)"
else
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
  # The goals are against the floor that draws 40 sprites: it pays for the driver's drawing setup too.
  goal "6. to first frame, engine (scale 1) / floor drawing 40 sprites" \
    "$(ratio engine-scale-1 startup_ms floor-draw startup_ms)" 1.1
  goal "6. peak RSS, engine (scale 1) / floor drawing 40 sprites" \
    "$(ratio engine-scale-1 peak_rss_mb floor-draw peak_rss_mb)" 1.1
  beside "6. (to first frame, engine (scale 1) / floor clearing)" \
    "$(ratio engine-scale-1 startup_ms floor startup_ms)"
  beside "6. (peak RSS, engine (scale 1) / floor clearing)" "$(ratio engine-scale-1 peak_rss_mb floor peak_rss_mb)"
  beside "6. (to first frame, engine at scale 3 / floor clearing)" \
    "$(ratio engine-scale-3 startup_ms floor startup_ms)"
  beside "6. (peak RSS, engine at scale 3 / floor clearing)" "$(ratio engine-scale-3 peak_rss_mb floor peak_rss_mb)"
  beside "6. (the game: to its first frame / floor clearing)" "$(ratio game startup_ms floor startup_ms)"
  beside "6. (the game: to its start screen, ms)" "$(median game start_screen_ms)"
  beside "6. (the game: peak RSS to its start screen / floor clearing)" "$(ratio game peak_rss_mb floor peak_rss_mb)"
  beside "6. (driver alone: peak RSS, floor drawing 40 sprites / floor clearing)" \
    "$(ratio floor-draw peak_rss_mb floor peak_rss_mb)"
fi

# ---- The report ----------------------------------------------------------------------------------------

mesa=$(LP_NUM_THREADS=1 "$pairs/bench_floor" --frames 1 --warmup 0 --size 128x128 --sprites 1 2>/dev/null |
  tr ' ' '\n' | sed -n 's/^version=//p')
report=$(
  echo "scripts/bench.sh $mode: $rounds rounds, started $started UTC"
  echo "machine: $(nproc) CPUs ($(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1)), $(free -g | awk '/^Mem:/ { print $2 }') GB"
  echo "graphics: ${mesa:-unknown} (OpenGL version string), LP_NUM_THREADS=$LP_NUM_THREADS"
  echo "display: ${DISPLAY:-none}${VELMORA_BENCH_XVFB:+ (Xvfb)}"
  echo "load average (1, 5, 15 min): $load_before before, $(load) after"
  if [ "$mode" = frames ]; then echo "scene: 10,000 sprites of 32 x 32, $size, $frames frames after $warmup"; fi
  echo
  echo "medians of $rounds rounds:"
  for name in "${order[@]}"; do
    line="  $name:"
    for key in frame_ms main_cpu_ms all_cpu_ms peak_rss_mb draws startup_ms start_screen_ms cores_at_rest; do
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
    for key in frame_ms main_cpu_ms all_cpu_ms peak_rss_mb startup_ms start_screen_ms cores_at_rest; do
      if [ -n "${values["$name $key"]-}" ]; then echo "  $name $key: ${values["$name $key"]}"; fi
    done
  done
)
mkdir -p bench/results
file="bench/results/$mode-$started.txt"
echo "$report" >"$file"
echo
echo "$report" | sed -n '1,/^every round:/p' | sed '$d'
echo "written to $file"
