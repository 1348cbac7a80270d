#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and the fuzz targets (so they keep building),
# then runs every unit test and corpus replay, then the windowed tests under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
jobs=$(nproc)

cmake --preset test >/dev/null
cmake --build build/test -j"$jobs"

# The fuzz targets must keep building; they are built unoptimised here (fuzzing uses the fuzz preset).
cmake --preset fuzz-check >/dev/null
cmake --build build/fuzz-check -j"$jobs" --target velmora_fuzzers

# OpenAL Soft mixes on its null driver: real time, no sound card.
export ALSOFT_DRIVERS=null
ctest --test-dir build/test --no-tests=error --output-on-failure -j"$jobs" -LE window
xvfb-run -a -s '-screen 0 1242x2688x24' ctest --test-dir build/test -L window --no-tests=error --output-on-failure
