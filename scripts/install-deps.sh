#!/usr/bin/env bash
# Installs every Debian package the build, tests, benchmarks and fuzz build use.
# Idempotent: runs apt-get only when something is missing.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ ccache mold clang-14 clang-format-14 libclang-rt-14-dev pkg-config
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # engine and game libraries
  zlib1g-dev libpugixml-dev rapidjson-dev robin-map-dev libfmt-dev libxxhash-dev
  libfreetype-dev libharfbuzz-dev fonts-dejavu-core libpng-dev libjpeg62-turbo-dev libwebp-dev libstb-dev
  libastcenc-dev libfccp-dev libflatbuffers-dev flatbuffers-compiler uthash-dev
  # fonts standing for the game's (text tests and benchmarks)
  fonts-roboto-unhinted fonts-mplus fonts-noto-cjk
  # Devanagari and Thai faces with their layout tables (shaping tests, the bundle's "Unicode.ttf")
  fonts-noto-core
  # the resource bundle: the emoji font, the sound theme, MP3 encoding
  fonts-noto-color-emoji sound-theme-freedesktop libmp3lame-dev
  # the bundle's "Unicode.ttf": Latin, Devanagari and Thai of fonts-noto-core with the CJK of fonts-noto-cjk,
  # merged by tools/bundle/merge-fonts.py
  python3-fonttools
  # Unicode upper-casing of texts
  libicu-dev
  # graphics: OpenGL on Mesa (headless EGL or an SDL2 window), shader reflection, the windowed test
  libegl-dev libgl-dev libgl1-mesa-dri libsdl2-dev glslang-dev glslang-tools xvfb xauth
  # audio: OpenAL Soft, Ogg Vorbis, WAV and MP3
  libopenal-dev libvorbis-dev libogg-dev libsndfile1-dev libmpg123-dev
  # 3D: Wavefront models, navigation meshes, physics
  libtinyobjloader-dev librecast-dev libbullet-dev
  # HTTP: the time client (libcurl) and the local test server of the tests and the scripted player
  libcurl4-openssl-dev libcpp-httplib-dev
  # in-app purchases: the store stand-in's transaction identifiers (prices are printed with libicu-dev)
  uuid-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: run as root to install packages" >&2
    exit 1
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
