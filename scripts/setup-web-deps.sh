#!/usr/bin/env bash
# Installs what the web build and its browser test need, only when some is missing: Debian's
# emscripten (3.1.6, with clang 14 and binaryen), acorn for its JavaScript passes, Chromium
# for the browser test, and npm where node came without it. Exits 3, saying why, when this
# machine cannot have the web toolchain at all (no such packages); other failures exit 1.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten node-acorn chromium)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
if ! command -v apt-get >/dev/null; then
    echo "The web toolchain cannot be had here: no apt-get to install ${missing[*]}." >&2
    exit 3
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
for p in "${missing[@]}"; do
    if ! apt-cache show "$p" >/dev/null 2>&1; then
        echo "The web toolchain cannot be had here: the package $p is not in this machine's package lists." >&2
        exit 3
    fi
done
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
