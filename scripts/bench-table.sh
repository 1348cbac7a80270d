#!/usr/bin/env bash
# Prints the table of current figures from the result files of scripts/bench.sh (bench/results/): for each
# mode (frames, startup, lives, rest), the tree of its newest run, and on that tree the newest run of each
# machine, with the summary's figures computed again from the run's medians (scripts/bench-goals.sh, which
# bench.sh's summary uses too). bench/README.md holds what it prints.
#
#   bash scripts/bench-table.sh [--results DIR] [--all | --tree TREE ...] [--check FILE | --write FILE]
#
# --all: the newest run of each mode, tree and machine, newest first; --tree TREE: those trees' (as the
# files' "tree:" lines give them; repeat it for several). --check FILE: fails, saying how, unless FILE
# holds what it prints between the lines "<!-- bench-table -->" and "<!-- /bench-table -->"; --write FILE
# puts it there. A result file without a "tree:" line takes its tree from trees.txt beside it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/bench-goals.sh"

usage() {
  sed -n '7p' "${BASH_SOURCE[0]}" | sed 's/^# *//' >&2
  exit 2
}

results=$root/bench/results
selection=newest
trees=()
check=
write=
while (($#)); do
  case "$1" in
  --results) results=${2:?}; shift 2 ;;
  --all) selection=all; shift ;;
  --tree) selection=trees; trees+=("${2:?}"); shift 2 ;;
  --check) check=${2:?}; shift 2 ;;
  --write) write=${2:?}; shift 2 ;;
  *) usage ;;
  esac
done
[ -d "$results" ] || { echo "bench-table: no folder $results" >&2; exit 2; }

# ---- The runs ------------------------------------------------------------------------------------------

# One line a result file, newest first: "<started> <mode> <tree> <file> <machine>", the machine being the
# report's "machine:" line (the CPUs a run had tell a pinned run from one on all cores).
runs() {
  local files=("$results"/*-*-*.txt)
  [ -e "${files[0]}" ] || return 0
  awk -v index_file="$results/trees.txt" '
    BEGIN {
      while ((getline line < index_file) > 0)
        if (line !~ /^#/ && split(line, f, " ") >= 2) tree_of[f[1]] = f[2]
    }
    FNR == 1 {
      if (name != "") emit()
      name = FILENAME; sub(/.*\//, "", name)
      mode = ""; started = ""; tree = ""; machine = "unknown"
      if (match($0, /^scripts\/bench\.sh [a-z]+:/)) mode = substr($0, 18, RLENGTH - 18)
      if (match($0, /started [0-9]+-[0-9]+/)) started = substr($0, RSTART + 8, RLENGTH - 8)
    }
    /^tree: / { tree = $2 }
    /^machine: / { machine = substr($0, 10) }
    function emit() {
      if (mode == "" || started == "") { print "bench-table: " name " has no report header" > "/dev/stderr"; return }
      if (tree == "") tree = (name in tree_of) ? tree_of[name] : "unknown"
      print started, mode, tree, name, machine
    }
    END { if (name != "") emit() }
  ' "${files[@]}" | sort -r
}

# The runs the table shows, in its order (modes in turn, newest run first): for each mode, tree and
# machine, the newest run, of the trees chosen.
chosen() {
  local mode
  for mode in frames startup lives rest; do
    awk -v mode="$mode" -v selection="$selection" -v wanted="${trees[*]-}" '
      BEGIN { n = split(wanted, w, " "); for (i = 1; i <= n; ++i) want[w[i]] = 1 }
      $2 != mode { next }
      {
        tree = $3; machine = $5
        for (i = 6; i <= NF; ++i) machine = machine " " $i
        if (first == "") first = tree
        if (selection == "newest" && tree != first) next
        if (selection == "trees" && !(tree in want)) next
        if ((tree SUBSEP machine) in seen) next
        seen[tree, machine] = 1
        print
      }
    ' <<<"$all_runs"
  done
}

# load FILE: the run's medians into `values`, as the summary took them.
load() {
  local line name pair
  values=()
  while IFS= read -r line; do
    name=${line%%:*}
    name=${name// /}
    for pair in ${line#*:}; do
      values["$name ${pair%%=*}"]=${pair#*=}
    done
  done < <(awk '/^medians of / { on = 1; next } on && /^$/ { exit } on' "$1")
}

# ---- The table -----------------------------------------------------------------------------------------

declare -A values
rows=()
run=
# A row of the table for each figure; a figure's rows of later runs leave its text and goal out.
on_figure() {
  local text=$1 value=$2 limit=$3 key=$4 top=$5 bottom=$6 goal="" medians="" unit=""
  if [ "$limit" != - ]; then
    goal="<= $limit"
    value+=": $(verdict "$value" "$limit")"
  fi
  case "$key" in
  *_ms) unit=" ms" ;;
  *_mb) unit=" MB" ;;
  esac
  [ -z "$bottom" ] || medians="$top / $bottom$unit"
  [ -z "${rows[figure]-}" ] || text="" goal=""
  rows[figure]+="| $text | $goal | $value | $medians | $run |"$'\n'
  figure=$((figure + 1))
}

table() {
  local mode tree name machine cpus last=""
  echo "| figure | goal | value | medians | run |"
  echo "|---|---|---|---|---|"
  while read -r _ mode tree name machine; do
    if [ "$mode" != "$last" ]; then
      printf '%s' "${rows[@]}"
      rows=()
      last=$mode
    fi
    if ! declare -F "goals_$mode" >/dev/null; then
      echo "bench-table: no goals for the mode of $name" >&2
      continue
    fi
    cpus=${machine%% (*}
    run="${name%.txt}, $tree, $cpus"
    load "$results/$name"
    figure=0
    "goals_$mode"
  done <<<"$(chosen)"
  printf '%s' "${rows[@]}"
}

all_runs=$(runs)
[ -n "$all_runs" ] || { echo "bench-table: no result files in $results" >&2; exit 1; }
printed=$(table)

begin='<!-- bench-table -->'
end='<!-- /bench-table -->'
if [ -n "$check$write" ]; then
  file=${check:-$write}
  [ "$(grep -cxF -e "$begin" "$file")" = 1 ] && [ "$(grep -cxF -e "$end" "$file")" = 1 ] ||
    { echo "bench-table: $file needs the lines $begin and $end, once each" >&2; exit 1; }
  held=$(sed -n "\\|^$begin\$|,\\|^$end\$|p" "$file" | sed '1d;$d')
  if [ -n "$check" ]; then
    [ "$held" = "$printed" ] && exit 0
    echo "bench-table: the table in $file is not what bench/results/ gives; bash scripts/bench-table.sh" \
      "--write $file puts it there. The difference (<: the file, >: the results):" >&2
    diff <(echo "$held") <(echo "$printed") >&2 || true
    exit 1
  fi
  TABLE=$printed awk -v begin="$begin" -v end="$end" '
    $0 == end { skip = 0 }
    !skip { print }
    $0 == begin { print ENVIRON["TABLE"]; skip = 1 }
  ' "$file" >"$file.new"
  mv "$file.new" "$file"
  exit 0
fi
echo "$printed"
