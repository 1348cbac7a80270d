#!/usr/bin/env bash
# A compiler launcher that only checks a unit: the compile command runs with -fsyntax-only instead of -c,
# and the object it would have written is left as an empty file, so the build's steps that wait for it
# (an archive, a stamp) go on. The dependency file is still written, so an unchanged unit is not checked
# again. Usage (as CMake's <LANG>_COMPILER_LAUNCHER): syntax-only.sh <compiler> <arguments ...>
set -euo pipefail
command=()
object=
while (($#)); do
    case $1 in
        -o) object=$2; shift 2 ;;
        -c) command+=(-fsyntax-only); shift ;;
        *) command+=("$1"); shift ;;
    esac
done
"${command[@]}"
if [[ -n $object ]]; then
    : >"$object"
fi
