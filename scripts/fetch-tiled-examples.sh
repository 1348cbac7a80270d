#!/usr/bin/env bash
# Unpacks the example maps that Debian's map-editor package ships in its documentation folder into
# <destination>/examples, without installing the package or its dependencies. Kept between runs.
#   scripts/fetch-tiled-examples.sh <destination>
set -euo pipefail
dest=${1:?destination folder}
if [[ -f "$dest/examples/desert.tmx" ]]; then
  exit 0
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch" # readable by the package fetcher's own user
cd "$scratch"
apt-get -q download tiled >/dev/null 2>apt.log || { cat apt.log >&2; exit 1; }
dpkg-deb -x tiled_*.deb unpacked
mkdir -p "$dest"
rm -rf "$dest/examples"
cp -r unpacked/usr/share/doc/tiled/examples "$dest/examples"
find "$dest/examples" -name '*.gz' -exec gunzip -f {} +
