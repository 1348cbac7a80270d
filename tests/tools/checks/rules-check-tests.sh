#!/usr/bin/env bash
# The rules check's own test: a small tree with one clean file, an allowed owner and a file of faults.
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
engine/widgets/Faults.cpp:11" "each faulty line is named once, allocation findings first"
expect "$(grep -c 'kiln::allocateBlock' <<<"$output")" 2 "allocation findings say what to use instead"
expect "$(grep -c 'kiln::log' <<<"$output")" 4 "printing findings say what to use instead"

rm "$work/engine/widgets/Faults.cpp"
output=$(bash "$root/tools/checks/rules-check.sh" "$work")
expect "$?:$output" "0:" "the clean tree and the owner pass"

exit $((failures > 0))
