#!/usr/bin/env bash
# Installs what is missing, builds Release with its bundle (the game, the engine's window and the scripted
# session) and starts the game in its window; arguments go to the program (`velmora --help` lists them).
# Without a display it plays the scripted session of a first start headless instead and says where the
# screenshots of its screens went.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc)" --target velmora velmora_window velmora_play velmora_resources

export VELMORA_RESOURCE_ROOT="${VELMORA_RESOURCE_ROOT:-$root/build/release/Resources}"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/velmora "$@"
fi
echo "== no display: the scripted session plays headless"
build/release/velmora_play "$root/build/release/screens"
