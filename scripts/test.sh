#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build, runs every test and corpus replay,
# then compiles the fuzz build so it keeps building.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
jobs=$(nproc)

cmake --preset test >/dev/null
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --no-tests=error --output-on-failure -j"$jobs"

cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j"$jobs" --target velmora_fuzzers
