#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config
          # the content generators' checks in run-tests.sh
          python3
          # the format check of the C++ sources (scripts/check-format.sh)
          clang-format
          libglm-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev
          # 2D physics of the slime demo (platform/physics2d)
          libbox2d-dev
          libtweeny-dev libboost-dev
          # sound: OpenAL (with its loopback device for tests)
          libopenal-dev
          # the window backend: GLFW, OpenGL ES 3 / EGL, Mesa's software GL, a virtual display
          # for tests and screenshots, stb (PNG, fonts), the DejaVu font
          libglfw3-dev libgles-dev libegl-dev libgl1-mesa-dri xvfb xauth libstb-dev
          fonts-dejavu-core
          # the fuzzers (preset fuzz, scripts/run-fuzzers.sh): clang 14 and its libFuzzer
          clang-14 libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
