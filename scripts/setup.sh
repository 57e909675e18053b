#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, only those missing, then configures and builds.
# Usage: scripts/setup.sh BUILD_DIR [extra cmake args...]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?build directory}"; shift

# The window and drawing: SDL2, the GLES and EGL libraries, and Mesa, whose llvmpipe renders
# without a GPU and whose EGL serves SDL's offscreen driver (no display needed); stb for PNG.
# Text: FreeType, HarfBuzz, FriBidi and fontconfig, with the Noto fonts every language needs.
# pugixml reads the geocoding service's XML replies.
# Recordings: FFmpeg's libraries write the clips; the ffmpeg tools (ffprobe) check them in tests.
# wrk drives the web server's load benchmark (bench/server_load).
packages=(build-essential cmake ninja-build pkg-config git
          libsqlite3-dev nlohmann-json3-dev libglm-dev
          libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libstb-dev
          libfreetype-dev libharfbuzz-dev libfribidi-dev libfontconfig-dev fonts-noto-core fonts-noto-cjk
          libcurl4-openssl-dev libcpp-httplib-dev libpq-dev postgresql libpugixml-dev
          libavcodec-dev libavformat-dev libswscale-dev libavutil-dev ffmpeg
          libgtest-dev libgmock-dev libbenchmark-dev wrk)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" --parallel "$(nproc)"
