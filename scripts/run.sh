#!/usr/bin/env bash
# Installs what is missing, builds Release and runs the program. Until the application shell
# exists, the program is the benchmark suite: each benchmark prints its figures.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc)"

shopt -s nullglob
for bench in build/release/bench/*; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.2 "$@"
done
