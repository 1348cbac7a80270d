#!/usr/bin/env bash
# The table of current figures' own test: a results folder of a few small reports on three trees and two
# machines. The table must show each mode's newest tree, on it the newest run of each machine, with the
# summary's figures from their medians; --tree and --all choose other trees; --check and --write keep a
# file's table.
# Usage: bench-table-tests.sh <repository> <scratch folder>
set -uo pipefail
root=$1
work=$2
rm -rf "$work" && mkdir -p "$work/results" || exit 2
table=$root/scripts/bench-table.sh

failures=0
expect() {
  if [[ $1 != "$2" ]]; then
    echo "FAILED: $3"
    echo "expected:"; echo "$2"
    echo "got:"; echo "$1"
    failures=$((failures + 1))
  else
    echo "ok: $3"
  fi
}

# report FILE MODE STARTED TREE CPUS MEDIANS...: a report as scripts/bench.sh writes it, with these medians
# ("<case>: key=value ...", one argument a case); TREE "-" leaves the tree line out.
report() {
  local file=$1 mode=$2 started=$3 tree=$4 cpus=$5
  shift 5
  {
    echo "scripts/bench.sh $mode: 5 rounds, started $started UTC"
    [ "$tree" = - ] || echo "tree: $tree"
    echo "machine: $cpus CPUs (AMD EPYC), 23 GB"
    echo "graphics: test, LP_NUM_THREADS=8"
    echo
    echo "medians of 5 rounds:"
    printf '  %s\n' "$@"
    echo
    echo "goals:"
    echo "  (not read)"
  } >"$work/results/$file"
}
# The 2-texture main thread at 1.2 is on the goal, the 1-texture one at 1.22 over it.
report frames-20270103-100000.txt frames 20270103-100000 bbbb 15 \
  "engine-1: main_cpu_ms=6.1" "floor-1: main_cpu_ms=5.0" "engine-2: main_cpu_ms=6.0 draws=1" \
  "floor-2: main_cpu_ms=5.0"
report frames-20270103-090000.txt frames 20270103-090000 bbbb 4 "engine-2: main_cpu_ms=5.5 draws=1" \
  "floor-2: main_cpu_ms=5.0"
report frames-20270103-080000.txt frames 20270103-080000 bbbb 15 "engine-2: main_cpu_ms=9.0 draws=3" \
  "floor-2: main_cpu_ms=5.0"
report frames-20270102-100000.txt frames 20270102-100000 aaaa 15 "engine-2: main_cpu_ms=7.0 draws=2" \
  "floor-2: main_cpu_ms=5.0"
report frames-20270101-100000.txt frames 20270101-100000 - 15 "engine-2: main_cpu_ms=8.0 draws=2" \
  "floor-2: main_cpu_ms=5.0"
report startup-20270102-110000.txt startup 20270102-110000 aaaa 4 "engine-scale-1: startup_ms=70.0" \
  "floor-draw: startup_ms=50.0"
report lives-20270102-120000.txt lives 20270102-120000 aaaa 15 "lives: peak_mb=351.0 heap_in_use_mb=80.0"
echo "# file tree" >"$work/results/trees.txt"
echo "frames-20270101-100000.txt cccc" >>"$work/results/trees.txt"

# row TEXT: the rows of the table from the figure's own to the next figure's.
row() { awk -v text="| $1 |" 'index($0, text) == 1 { on = 1; print; next } on && /^\| [^ |]/ { exit } on' <<<"$output"; }

output=$(bash "$table" --results "$work/results")
expect "$?" 0 "the table is printed"
expect "$(sed -n '1,2p' <<<"$output")" "| figure | goal | value | medians | run |
|---|---|---|---|---|" "it is one Markdown table"
expect "$(row "2. 2 textures: main-thread CPU, engine / floor")" \
  "| 2. 2 textures: main-thread CPU, engine / floor | <= 1.2 | 1.200: met | 6.0 / 5.0 ms | frames-20270103-100000, bbbb, 15 CPUs |
|  |  | 1.100: met | 5.5 / 5.0 ms | frames-20270103-090000, bbbb, 4 CPUs |" \
  "the newest tree's newest run of each machine, a ratio on its goal met"
expect "$(row "2. 1 texture: main-thread CPU, engine / floor")" \
  "| 2. 1 texture: main-thread CPU, engine / floor | <= 1.2 | 1.220: NOT met | 6.1 / 5.0 ms | frames-20270103-100000, bbbb, 15 CPUs |
|  |  | nan: NOT met | nan / nan ms | frames-20270103-090000, bbbb, 4 CPUs |" \
  "a ratio over its goal is not met, and a case a run lacks is no figure"
expect "$(row "1. 2 textures: engine draw calls")" \
  "| 1. 2 textures: engine draw calls | <= 2 | 1: met |  | frames-20270103-100000, bbbb, 15 CPUs |
|  |  | 1: met |  | frames-20270103-090000, bbbb, 4 CPUs |" "a median figure stands alone"
expect "$(row "6. to first frame, engine (scale 1) / floor drawing 40 sprites")" \
  "| 6. to first frame, engine (scale 1) / floor drawing 40 sprites | <= 1.1 | 1.400: NOT met | 70.0 / 50.0 ms | startup-20270102-110000, aaaa, 4 CPUs |" \
  "each mode shows its own newest tree"
expect "$(row "7. the lives benchmark: peak RSS of the whole run (VmHWM), MB")" \
  "| 7. the lives benchmark: peak RSS of the whole run (VmHWM), MB | <= 350 | 351.0: NOT met |  | lives-20270102-120000, aaaa, 15 CPUs |" \
  "the lives benchmark's goal is a size"
expect "$(grep -c 'frames-20270103-080000\|aaaa\|cccc' <<<"$(grep frames- <<<"$output")")" 0 \
  "neither an older run of the tree on the same machine nor an older tree"

output=$(bash "$table" --results "$work/results" --tree cccc --tree aaaa)
expect "$(row "2. 2 textures: main-thread CPU, engine / floor")" \
  "| 2. 2 textures: main-thread CPU, engine / floor | <= 1.2 | 1.400: NOT met | 7.0 / 5.0 ms | frames-20270102-100000, aaaa, 15 CPUs |
|  |  | 1.600: NOT met | 8.0 / 5.0 ms | frames-20270101-100000, cccc, 15 CPUs |" \
  "--tree shows the trees named, newest run first; a file without a tree line takes it from trees.txt"
output=$(bash "$table" --results "$work/results" --all)
expect "$(row "1. 2 textures: engine draw calls" | cut -d'|' -f6)" " frames-20270103-100000, bbbb, 15 CPUs 
 frames-20270103-090000, bbbb, 4 CPUs 
 frames-20270102-100000, aaaa, 15 CPUs 
 frames-20270101-100000, cccc, 15 CPUs " "--all shows the newest run of every tree and machine"

# A new report needs no edit: the next run on a new tree is the table's.
report frames-20270104-100000.txt frames 20270104-100000 dddd 15 "engine-2: main_cpu_ms=5.0 draws=1" \
  "floor-2: main_cpu_ms=5.0"
output=$(bash "$table" --results "$work/results")
expect "$(row "2. 2 textures: main-thread CPU, engine / floor")" \
  "| 2. 2 textures: main-thread CPU, engine / floor | <= 1.2 | 1.000: met | 5.0 / 5.0 ms | frames-20270104-100000, dddd, 15 CPUs |" \
  "a new tree's run becomes the current figures"

# --check and --write: a file holds the table between its two markers.
printf 'Figures:\n\n<!-- bench-table -->\n%s\n<!-- /bench-table -->\n\nAfter.\n' "$output" >"$work/README.md"
bash "$table" --results "$work/results" --check "$work/README.md"
expect "$?" 0 "a file holding the table passes the check"
sed -i 's/1.000: met/0.900: met/' "$work/README.md"
message=$(bash "$table" --results "$work/results" --check "$work/README.md" 2>&1)
expect "$?" 1 "a file whose table differs fails the check"
expect "$(grep -c -- '--write' <<<"$message")" 1 "the failure says how to put the table there"
bash "$table" --results "$work/results" --write "$work/README.md"
bash "$table" --results "$work/results" --check "$work/README.md"
expect "$?" 0 "--write puts the table there"
expect "$(sed -n '1p;$p' "$work/README.md")" "Figures:
After." "--write leaves the rest of the file as it was"
echo "no markers" >"$work/Other.md"
message=$(bash "$table" --results "$work/results" --check "$work/Other.md" 2>&1)
expect "$?" 1 "a file without the markers fails"
expect "$(grep -c 'needs the lines' <<<"$message")" 1 "and says which lines it needs"

((failures == 0)) || { echo "$failures failed"; exit 1; }
