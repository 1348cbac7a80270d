# shellcheck shell=bash
# The figures of the paired benchmarks' summary: medians of the rounds, their ratios, and the goals of each
# mode. Sourced by scripts/bench.sh, which prints them after its rounds, and by scripts/bench-table.sh,
# which computes them again from the result files; neither computes a figure of its own.
#
# The caller holds the rounds in `values` ("<case> <key>" -> every round's value, space separated) and
# defines `on_figure TEXT VALUE LIMIT KEY MEDIAN [OVER_MEDIAN]`, called once for each line of the summary in
# order: LIMIT is "-" for a figure printed beside the goals without one of its own; the medians are those
# the value is (the empty OVER_MEDIAN) or is the ratio of.

# median CASE KEY: the median of the case's rounds of the key ("nan" when it has none).
median() {
  local found
  median_into found "$1" "$2"
  echo "$found"
}

# median_into VARIABLE CASE KEY: the same median, put into the variable.
median_into() {
  local rounds=${values["$2 $3"]-}
  # No round and one round give what awk would print, without starting it.
  if [[ "$rounds" =~ ^\ *$ ]]; then
    printf -v "$1" nan
    return
  elif [[ "$rounds" =~ ^\ *([^ ]+)\ *$ ]]; then
    printf -v "$1" '%s' "${BASH_REMATCH[1]}"
    return
  fi
  printf -v "$1" '%s' "$(tr ' ' '\n' <<<"$rounds" | grep -v '^$' | sort -g |
    awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }')"
}

# quotient A B: A / B to three places ("nan" when B is 0 or not a number).
quotient() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 == 0) print "nan"; else printf "%.3f", a / b }'
}

# ratio A KEY B KEY: median of A's over median of B's.
ratio() {
  quotient "$(median "$1" "$2")" "$(median "$3" "$4")"
}

# verdict VALUE LIMIT: "met" when the value is at most the limit.
verdict() {
  awk -v r="$1" -v l="$2" 'BEGIN { print (r != "nan" && r + 0 <= l + 0) ? "met" : "NOT met" }'
}

# figure TEXT LIMIT CASE KEY [OVER_CASE OVER_KEY]: the median of the case's key, or its ratio to the
# other's, handed to on_figure with the median (or both) it came from.
figure() {
  local text=$1 limit=$2 top bottom="" value
  shift 2
  median_into top "$1" "$2"
  value=$top
  if (($# == 4)); then
    median_into bottom "$3" "$4"
    value=$(quotient "$top" "$bottom")
  fi
  on_figure "$text" "$value" "$limit" "$2" "$top" "$bottom"
}

# The goals of each mode, in the summary's order.
goals_frames() {
  figure "1. 2 textures: engine draw calls" 2 engine-2 draws
  figure "1. 8 textures: engine draw calls" 2 engine-8 draws
  figure "1. 2 textures: engine frame / engine 1-texture frame" 1.15 engine-2 frame_ms engine-1 frame_ms
  figure "1. 2 textures: engine frame / floor 2-texture frame" 1.2 engine-2 frame_ms floor-2 frame_ms
  figure "1. 8 textures: engine frame / engine 1-texture frame" 1.15 engine-8 frame_ms engine-1 frame_ms
  figure "1. 8 textures: engine frame / floor 8-texture frame" 1.2 engine-8 frame_ms floor-8 frame_ms
  # What picking among 8 texture slots costs llvmpipe's fragments, with no engine code in the frame.
  figure "1. (floor: 8-texture frame / 1-texture frame)" - floor-8 frame_ms floor-1 frame_ms
  local k
  for k in 1 2 8; do
    figure "2. $k texture$([ "$k" = 1 ] || echo s): main-thread CPU, engine / floor" 1.2 \
      "engine-$k" main_cpu_ms "floor-$k" main_cpu_ms
  done
  figure "2. 1 texture: CPU of all threads, engine / floor" 1.15 engine-1 all_cpu_ms floor-1 all_cpu_ms
  figure "3. window frame / headless frame (engine)" 1.1 engine-window-1 frame_ms engine-1 frame_ms
  figure "3. (floor: window frame / headless frame)" - floor-window-1 frame_ms floor-1 frame_ms
  figure "4. peak RSS, 10,000 draws / one draw (engine)" 1.1 engine-draws-10000 peak_rss_mb engine-2 peak_rss_mb
  figure "4. (driver alone: floor drawing each sprite / floor one draw)" - \
    floor-draws-10000 peak_rss_mb floor-2 peak_rss_mb
  figure "5. the game's window at rest, cores over 10 s" 0.2 window-at-rest cores_at_rest
  figure "5. (the same drawing every frame: --redraw-every-frame)" - window-at-rest-redrawing cores_at_rest
}

# The goals are against the floor that draws 40 sprites: it pays for the driver's drawing setup too.
goals_startup() {
  figure "6. to first frame, engine (scale 1) / floor drawing 40 sprites" 1.1 \
    engine-scale-1 startup_ms floor-draw startup_ms
  figure "6. peak RSS, engine (scale 1) / floor drawing 40 sprites" 1.1 \
    engine-scale-1 peak_rss_mb floor-draw peak_rss_mb
  figure "6. (to first frame, engine (scale 1) / floor clearing)" - engine-scale-1 startup_ms floor startup_ms
  figure "6. (peak RSS, engine (scale 1) / floor clearing)" - engine-scale-1 peak_rss_mb floor peak_rss_mb
  figure "6. (to first frame, engine at scale 3 / floor clearing)" - engine-scale-3 startup_ms floor startup_ms
  figure "6. (peak RSS, engine at scale 3 / floor clearing)" - engine-scale-3 peak_rss_mb floor peak_rss_mb
  figure "6. (the game: to its first frame / floor clearing)" - game startup_ms floor startup_ms
  figure "6. (the game: to its start screen, ms)" - game start_screen_ms
  figure "6. (the game: peak RSS to its start screen / floor clearing)" - game peak_rss_mb floor peak_rss_mb
  figure "6. (driver alone: peak RSS, floor drawing 40 sprites / floor clearing)" - \
    floor-draw peak_rss_mb floor peak_rss_mb
}

# The lives benchmark has no floor: its goal is a size.
goals_lives() {
  figure "7. the lives benchmark: peak RSS of the whole run (VmHWM), MB" 350 lives peak_mb
  figure "7. (peak RSS once the first new game is on the main screen, MB)" - lives new_game_peak_mb
  figure "7. (peak RSS at the start screen, MB)" - lives start_peak_mb
  figure "7. (heap in use when the peak last rose, MB)" - lives heap_in_use_mb
}

goals_rest() {
  figure "8. main screen, bars pulsing, scale 1: cores at rest" 0.10 main-pulsing-scale-1 cores_at_rest
  figure "8. main screen, bars pulsing, scale 3: cores / present-only floor" 1.2 \
    main-pulsing-scale-3 cores_at_rest present-floor-scale-3 cores_at_rest
  local scale screen
  for scale in 1 3; do
    figure "8. main screen, bars still, scale $scale: cores at rest" 0.05 "main-still-scale-$scale" cores_at_rest
  done
  for scale in 1 3; do
    for screen in start jobs bank; do
      figure "8. $screen screen, scale $scale: cores at rest" 0.05 "$screen-scale-$scale" cores_at_rest
    done
  done
  for scale in 1 3; do
    figure "8. (present-only floor, scale $scale: cores)" - "present-floor-scale-$scale" cores_at_rest
    for screen in main-pulsing main-still start jobs bank; do
      figure "8. ($screen, scale $scale, changed frames drawn whole: cores)" - \
        "$screen-scale-$scale-whole" cores_at_rest
    done
  done
}
