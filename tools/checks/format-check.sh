#!/usr/bin/env bash
# The formatting gate: every C++ source of the tree matches .clang-format, and no line passes 110 columns.
# Prints "file:line: what" for each finding and fails when there is one. Usage: format-check.sh [root]
set -uo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
cd "$root" || exit 2
formatter=$(command -v clang-format-14 || command -v clang-format) || {
    echo "format-check: clang-format-14 is not installed (scripts/install-deps.sh installs it)"
    exit 2
}
mapfile -d '' sources < <(find app base bench engine extensions framework fuzz game platform tests tools \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) \
    -not -path '*/fixtures/*' -not -path '*/corpus/*' -print0 | sort -z)
status=0
# clang-format names each file:line:column it would change.
if ! out=$(printf '%s\0' "${sources[@]}" | xargs -0 -n 64 -P "$(nproc)" "$formatter" --dry-run 2>&1); then
    status=1
fi
findings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' <<<"$out" | sed -E 's/^([^:]+:[0-9]+):[0-9]+: .*/\1: not formatted as .clang-format says (run clang-format-14 -i on the file)/' | sort -u)
if [[ -n $findings ]]; then
    echo "$findings"
    status=1
fi
long=$(awk 'length($0) > 110 { print FILENAME ":" FNR ": line of " length($0) " columns, over the limit of 110" }' "${sources[@]}")
if [[ -n $long ]]; then
    echo "$long"
    status=1
fi
exit $status
