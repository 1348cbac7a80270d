#!/usr/bin/env bash
# Runs a program and checks its exit status and, when a picture is expected, that the file is a PNG of
# the expected size:
#   program-test.sh STATUS [WIDTHxHEIGHT PICTURE] -- PROGRAM ARGUMENTS...
# With VELMORA_OWN_DISPLAY set, the program runs on an X server of its own.
set -uo pipefail
expected_status=$1
shift
size=
picture=
if [[ $1 != -- ]]; then
  size=$1
  picture=$2
  shift 2
fi
shift # --
[[ -n $picture ]] && rm -f "$picture"

if [[ -n ${VELMORA_OWN_DISPLAY:-} ]]; then
  displays=$(mktemp)
  Xvfb -displayfd 1 -screen 0 1242x2688x24 -nolisten tcp >"$displays" 2>/dev/null &
  server=$!
  trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$displays"' EXIT
  # Xvfb writes its display's number once it listens.
  for ((tries = 0; tries < 200; tries++)); do
    [[ -s $displays ]] && break
    sleep 0.1
  done
  export DISPLAY=:$(head -1 "$displays")
fi

"$@"
status=$?
if [[ $status != "$expected_status" ]]; then
  echo "$1 exited with $status, expected $expected_status" >&2
  exit 1
fi
[[ -z $picture ]] && exit 0

if [[ ! -s $picture ]]; then
  echo "$picture was not written" >&2
  exit 1
fi
# The signature, then the IHDR chunk's width and height as big-endian 32-bit numbers.
signature=$(od -An -tx1 -N8 "$picture" | tr -d ' \n')
if [[ $signature != 89504e470d0a1a0a ]]; then
  echo "$picture is not a PNG" >&2
  exit 1
fi
read -r width height < <(od -An -tu1 -j16 -N8 "$picture" |
  awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
if [[ ${width}x${height} != "$size" ]]; then
  echo "$picture is ${width}x${height}, expected $size" >&2
  exit 1
fi
