#!/usr/bin/env bash
# The rules check's own test: a small tree with clean files, an allowed owner and files of faults.
# The check must fail naming exactly the faulty lines, and pass once the faulty file is gone.
# Usage: rules-check-tests.sh <repository> <scratch folder>
set -uo pipefail
root=$1
work=$2
here=$root/tests/tools/checks
rm -rf "$work" && mkdir -p "$work" && cp -r "$here/fixtures/rules/." "$work/" || exit 2

failures=0
expect() {
    if [[ $1 != "$2" ]]; then
        echo "FAILED: $3"
        echo "expected:"; echo "$2"
        echo "got:"; echo "$1"
        failures=$((failures + 1))
    else
        echo "ok: $3"
    fi
}

output=$(bash "$root/tools/checks/rules-check.sh" "$work")
result=$?
expect "$result" 1 "a tree with faults fails"
expect "$(cut -d: -f1,2 <<<"$output")" "engine/widgets/Faults.cpp:6
engine/widgets/Faults.cpp:8
engine/widgets/Faults.cpp:7
engine/widgets/Faults.cpp:9
engine/widgets/Faults.cpp:10
engine/widgets/Faults.cpp:11
engine/widgets/Order.cpp:1" "each faulty line is named once, allocation findings first, then a source whose own header is not its first include"
expect "$(grep -c 'kiln::allocateBlock' <<<"$output")" 2 "allocation findings say what to use instead"
expect "$(grep -c 'kiln::log' <<<"$output")" 4 "printing findings say what to use instead"
expect "$(grep -c 'put it first' <<<"$output")" 1 "the include-order finding says what to do"

rm "$work/engine/widgets/Faults.cpp" "$work/engine/widgets/Order.cpp"
output=$(bash "$root/tools/checks/rules-check.sh" "$work")
expect "$?:$output" "0:" "the clean tree and the owner pass"

# Tracked files: a 2 MB file committed at the root breaks both rules, a small stray file only the second; a
# large file in a folder that is not tracked is no finding.
git -C "$work" init -q && git -C "$work" config user.email check@velmora.invalid &&
    git -C "$work" config user.name check || exit 2
head -c $((2 * 1024 * 1024)) /dev/zero >"$work/profile.folded"
echo notes >"$work/notes.txt"
echo readme >"$work/README.md"
head -c $((2 * 1024 * 1024)) /dev/zero >"$work/engine/untracked.bin"
git -C "$work" add README.md profile.folded notes.txt engine/widgets && git -C "$work" commit -qm tree || exit 2
output=$(bash "$root/tools/checks/rules-check.sh" "$work")
result=$?
expect "$result" 1 "a 2 MB file committed at the root fails"
expect "$(cut -d: -f1 <<<"$output")" "profile.folded
notes.txt
profile.folded" "the large file is named once as large and both root files as out of place"
expect "$(grep -c 'large_file_exceptions' <<<"$output")" 1 "the large-file finding says what to do"
expect "$(grep -c 'only README.md' <<<"$output")" 2 "the root finding says what may stay there"

git -C "$work" rm -q --cached profile.folded notes.txt && rm "$work/profile.folded" "$work/notes.txt"
output=$(bash "$root/tools/checks/rules-check.sh" "$work")
expect "$?:$output" "0:" "README.md at the root and untracked data pass"

exit $((failures > 0))
