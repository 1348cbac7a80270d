#!/usr/bin/env bash
# Installs what is missing, builds Release and runs the program. Until the application shell
# exists, the program is the benchmark suite (each benchmark prints its figures), then, when a display
# is present, the engine's window on an empty running scene until it is closed.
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

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "== the engine's window (close it to end)"
  VELMORA_RESOURCE_ROOT="${VELMORA_RESOURCE_ROOT:-$root/build/release/Resources}" build/release/velmora_window
else
  echo "== no display: the engine's window is not opened"
fi
