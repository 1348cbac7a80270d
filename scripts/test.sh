#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build (clang-14, so every unit a fuzz target reaches is
# compiled by the fuzz build's compiler), links the fuzz targets that read JSON with libFuzzer and runs each
# on "{}" and on its corpus, then runs every test in one ctest: unit tests, corpus replays, the scripted
# visits and the windowed tests (each of those on an X server of its own). Its last line gives its own
# figures: wall time, the CPU time of the install, the builds and the tests apart, and the number of build
# steps that ran.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# ---- Figures --------------------------------------------------------------------------------------------
started=$EPOCHREALTIME
ticks=$(getconf CLK_TCK)
steps=0
declare -A cpu=([install]=0 [build]=0 [tests]=0)
phase=install
# User and system time of the children waited for so far, in clock ticks (/proc/<pid>/stat, fields 16-17).
children_ticks() {
    local stat
    read -r stat </proc/$$/stat
    stat=${stat##*) }
    read -ra fields <<<"$stat"
    echo $((fields[13] + fields[14]))
}
mark=$(children_ticks)
enter() {
    local now
    now=$(children_ticks)
    cpu[$phase]=$((cpu[$phase] + now - mark))
    mark=$now
    phase=$1
}
seconds() { awk -v t="$1" -v hz="$ticks" 'BEGIN { printf "%.0f", t / hz }'; }
figures() {
    local status=$? wall
    enter done
    wall=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }')
    echo "test command: $( ((status == 0)) && echo passed || echo "failed ($status)") in ${wall} s wall;" \
        "CPU $(seconds "${cpu[install]}") s install, $(seconds "${cpu[build]}") s build ($steps steps)," \
        "$(seconds "${cpu[tests]}") s tests; $(nproc) cores"
}
trap figures EXIT

# A build through ninja, counting the steps it ran from its "[done/total]" lines (also when it fails).
build() {
    local counted status=0
    counted=$(mktemp)
    cmake --build "$@" | awk -v out="$counted" '
        { print; fflush() }
        match($0, /^\[[0-9]+\/[0-9]+\]/) { done = substr($0, RSTART + 1, RLENGTH - 2); sub(/\/.*/, "", done) }
        END { print done + 0 > out }' || status=$?
    steps=$((steps + $(cat "$counted")))
    rm -f "$counted"
    return "$status"
}

# ---- Install --------------------------------------------------------------------------------------------
bash scripts/install-deps.sh

# ---- Builds ---------------------------------------------------------------------------------------------
enter build
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
# The test build's precompiled headers: ccache serves their users only when it may ignore the header's
# time stamps and the macros it defines (the compiler checks those when it reads it).
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# On a miss ccache hashes the compiler's own list of the files it read instead of running the preprocessor
# first: a cold build costs a tenth less CPU.
export CCACHE_DEPEND=1
jobs=$(nproc)

cmake --preset test >/dev/null
# ninja runs the bundle's steps after every compile that is ready, at the end of a fresh build, where its
# font merge (a minute of one core) would hold the links back: the bundle program is built first and runs
# beside the rest of the build; ninja's own run of it then finds every piece current.
build build/test -j"$jobs" --target velmora_make_bundle
bundle_log=$(mktemp)
sh build/test/make-bundle.sh >"$bundle_log" 2>&1 &
bundle=$!
build build/test -j"$jobs"
if ! wait "$bundle"; then
    cat "$bundle_log"
    echo "the bundle program failed" >&2
    exit 1
fi
rm -f "$bundle_log"

# The fuzz build must not rot: the test build compiles every unit a fuzz target reaches with clang-14, and
# the targets that read the servers' JSON replies, where clang's checks once tripped inside the JSON
# library on the first input, are linked with libFuzzer. They reach a few units each; the other JSON
# targets reach most of the game model, and the test build replays their corpora, "{}" among them.
linked_fuzz_targets=(time_reply country_reply ad_revenue_reply game_server_reply)
cmake --preset fuzz >/dev/null
build build/fuzz -j"$jobs" --target "${linked_fuzz_targets[@]/#/fuzz_}"

# ---- Tests ----------------------------------------------------------------------------------------------
enter tests
# Each linked fuzz target runs once on "{}" and on every file of its corpus.
seeds=$(mktemp -d)
echo -n '{}' >"$seeds/braces"
for target in "${linked_fuzz_targets[@]}"; do
    if ! output=$(build/fuzz/fuzz/fuzz_"$target" -runs=0 -artifact_prefix="$seeds/" "$seeds" \
        "fuzz/$target/corpus" 2>&1); then
        echo "$output" | tail -40
        echo "fuzz target $target failed on its seeds" >&2
        exit 1
    fi
    echo "fuzz target $target: $(grep -o 'INITED.*' <<<"$output" | head -1)"
done
rm -rf "$seeds"

# OpenAL Soft mixes on its null driver: real time, no sound card.
export ALSOFT_DRIVERS=null
# The tests run side by side on every core: Mesa's rasterizer draws on each test's own thread, as its pool
# of one thread per core in every test process costs more CPU than it saves here.
export LP_NUM_THREADS=${LP_NUM_THREADS:-1}
# The windowed tests are among them, each on an X server of its own (label `window`).
windowed=$(ctest --test-dir build/test -N -L window | grep -c '^ *Test *#' || true)
if ((windowed == 0)); then
    echo "no window tests" >&2
    exit 1
fi
ctest --test-dir build/test --no-tests=error --output-on-failure -j"$jobs"
