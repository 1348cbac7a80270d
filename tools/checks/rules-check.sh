#!/usr/bin/env bash
# The house rules a search can check (CONTRIBUTING.md): no C allocator calls outside the types that own
# such blocks, and no printing for diagnostics outside the log's sinks and the command-line programs.
# Prints "file:line: what, and what to use instead" for each finding and fails when there is one.
# Usage: rules-check.sh [root]   (comments are not searched; fixtures and corpora are not code)
set -uo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
cd "$root" || exit 2

# The owning types: the C allocator's deleter and byte buffer, the object array's slots, the
# benchmarks' counting operator new, which must sit on malloc, and the Spine runtime's default extension,
# whose blocks the engine's byte buffers hand over and take back.
allocation_owners=(
    engine/base/Data.h
    engine/base/Data.cpp
    engine/base/ObjectArray.cpp
    bench/support/CountingAllocator.cpp
    platform/spine/Extension.cpp
)
# Where printing is the point: the console's own output (kiln::print and its standard-error line), the
# platform stand-ins' default log handlers (standard error until the engine's start-up installs its
# sink), command-line programs (the paired benchmarks' report lines and the engine window's first-frame
# line are what scripts/bench.sh reads), and the child of a death test, whose standard error the test
# matches.
printing_owners=(
    engine/base/Console.cpp
    platform/metal/Metal.cpp
    platform/uikit/Log.cpp
    platform/http/Http.cpp
    extensions/kilnstudio/tools/main.cpp
    app/linux/main.cpp
    app/play/main.cpp
    bench/startup/StartupProbe.cpp
    bench/startup/LaunchMain.cpp
    bench/floor/FloorMain.cpp
    bench/frames/FramesMain.cpp
    bench/support/FrameMeter.h
    app/window/EngineWindow.cpp
    fuzz/replay/ReplayMain.cpp
    tests/engine/platform/ImageFixtureGenerator.cpp
    tests/engine/audio/AudioFixtureGenerator.cpp
    tests/engine/audio/AudioHeardTests.cpp
)

mapfile -d '' sources < <(find app bench engine extensions framework fuzz game platform tests tools \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.inl' \) \
    -not -path '*/fixtures/*' -not -path '*/corpus/*' -print0 2>/dev/null | sort -z)

# file:line of the code (comments removed) that matches the pattern, outside the allowed files.
search() {
    local pattern=$1
    shift
    printf '%s\0' "${sources[@]}" | xargs -0 awk -v pattern="$pattern" -v allowed="$*" '
        BEGIN { n = split(allowed, list, " "); for (i = 1; i <= n; ++i) skip[list[i]] = 1 }
        FNR == 1 { block = 0 }
        FILENAME in skip { next }
        {
            # Block comments, then line comments (a "//" inside a string cuts the line short: that can
            # only hide a finding, never make one).
            line = $0
            out = ""
            while (length(line) > 0) {
                if (block) {
                    end = index(line, "*/")
                    if (end == 0) break
                    line = substr(line, end + 2); block = 0
                } else {
                    start = index(line, "/*")
                    if (start == 0) { out = out line; break }
                    out = out substr(line, 1, start - 1); line = substr(line, start + 2); block = 1
                }
            }
            cut = index(out, "//")
            if (cut > 0) out = substr(out, 1, cut - 1)
            if (out ~ pattern) print FILENAME ":" FNR
        }'
}

status=0
# Prints each finding with the message; remembers that there was one.
report() {
    local found=$1 message=$2
    if [[ -n $found ]]; then
        sed "s|\$|: $message|" <<<"$found"
        status=1
    fi
}

report "$(search '(^|[^A-Za-z0-9_.>])(std::)?(malloc|calloc|realloc|free|aligned_alloc|strdup|strndup)[ \t]*\(' \
    "${allocation_owners[@]}")" \
    "C allocator call outside the owning types: take the block with kiln::allocateBlock and hold it in kiln::MallocPtr (engine/base/Data.h), or use kiln::Data or std::vector"

report "$(search '(^|[^A-Za-z0-9_.>])(std::)?(printf|fprintf|vprintf|vfprintf|puts|fputs|perror)[ \t]*\(|std::(cout|cerr|clog)([^A-Za-z0-9_]|$)' \
    "${printing_owners[@]}")" \
    "printing for diagnostics: log it through kiln::log or a module's kiln::Logger (engine/base/Log.h), which writes to standard error; a program's own output goes through its command-line code"

exit $status
