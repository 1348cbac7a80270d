#!/usr/bin/env bash
# Installs what is missing, builds Release with its bundle and runs every benchmark (each prints its
# figures). Arguments go to every benchmark, e.g. --benchmark_filter=Start.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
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
