#!/usr/bin/env bash
# The house rules a search can check (CONTRIBUTING.md): no C allocator calls outside the types that own
# such blocks, no printing for diagnostics outside the log's sinks and the command-line programs, no
# tracked file over 1 MB, no tracked file at the repository's root beyond the few that belong there, and a
# source outside tests/ includes its own header first (so compiling the source shows that the header
# stands alone, and the header check leaves such headers out).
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
    platform/filesystem/StandInLog.cpp
    extensions/kilnstudio/tools/main.cpp
    app/linux/main.cpp
    app/play/main.cpp
    bench/startup/StartupProbe.cpp
    bench/startup/LaunchMain.cpp
    bench/floor/FloorMain.cpp
    bench/present/PresentMain.cpp
    bench/rest/RestProbe.cpp
    bench/frames/FramesMain.cpp
    bench/support/FrameMeter.h
    app/window/EngineWindow.cpp
    fuzz/replay/ReplayMain.cpp
    tests/engine/platform/ImageFixtureGenerator.cpp
    tests/engine/audio/AudioFixtureGenerator.cpp
    tests/engine/audio/AudioHeardTests.cpp
)

# Tracked files over 1 MB that are meant to be: each name needs a comment saying why. A file a script can
# make again (a profile, a capture, a generated table) belongs in the build folder, not here.
large_file_exceptions=(
)
# What may sit at the repository's root; everything else goes into the folder of its layer.
root_files=(README.md CONTRIBUTING.md CMakeLists.txt CMakePresets.json .clang-format .gitignore)
large_file_limit=$((1024 * 1024))

mapfile -d '' sources < <(find app base bench engine extensions framework fuzz game platform tests tools \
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

# A source's first include is its own header, where it has one. Test sources are compiled several to a
# unit, so the header check compiles their headers itself.
own_header_first=$(printf '%s\0' "${sources[@]}" | grep -zv '^tests/' | grep -z '\.cpp$' | xargs -0 awk '
    FNR == 1 { done = 0; base = FILENAME; sub(/\.cpp$/, "", base) }
    done { next }
    /^[ \t]*#[ \t]*include/ {
        done = 1
        name = $0; sub(/^[^<"]*[<"]/, "", name); sub(/[>"].*$/, "", name)
        for (i = 0; i < 2; ++i) {
            header = base (i ? ".hpp" : ".h")
            if ((getline ignored < header) >= 0) { close(header); if (name != header) print FILENAME ":" FNR; break }
        }
    }')
report "$own_header_first" \
    "the first include of a source is its own header: put it first, so the source shows the header stands alone"

# The tracked files (with a repository; a tree without one has nothing tracked to check).
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' tracked < <(git -C "$root" ls-files -z)
    large=()
    stray=()
    for file in "${tracked[@]}"; do
        if [[ $file != */* && $file != .ci/* ]]; then
            [[ " ${root_files[*]} " == *" $file "* ]] || stray+=("$file")
        fi
        [[ -f $file ]] || continue
        size=$(stat -c %s -- "$file")
        if ((size > large_file_limit)) && [[ " ${large_file_exceptions[*]} " != *" $file "* ]]; then
            large+=("$file: $size bytes")
        fi
    done
    report "$(printf '%s\n' "${large[@]}" | sed '/^$/d')" \
        "tracked file over 1 MB: remove it with git rm --cached (data a script makes belongs in build/); if it must be tracked, add its name to large_file_exceptions in tools/checks/rules-check.sh with a comment saying why"
    report "$(printf '%s\n' "${stray[@]}" | sed '/^$/d')" \
        "tracked file at the repository's root: move it into the folder it belongs to (tools/, scripts/, bench/results/ ...) or, if it is output, remove it with git rm --cached; only ${root_files[*]} and .ci/ stay at the root"
fi

exit $status
