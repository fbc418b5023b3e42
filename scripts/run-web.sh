#!/usr/bin/env bash
# The game in a browser: sets up the web toolchain (emscripten) and what the build needs,
# builds the `web` preset into build/web/ (index.html and what it loads) and serves it on
# http://127.0.0.1:8080 until stopped. --build-only builds and stops there.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
for a in "$@"; do
    case "$a" in
        --build-only) build_only=1 ;;
        *) echo "run-web.sh: unknown argument \"$a\" (only --build-only)" >&2; exit 2 ;;
    esac
done

bash scripts/setup-deps.sh
bash scripts/setup-web-deps.sh
# Debian's emscripten finds its JavaScript modules and Python through these.
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
echo "Built build/web/index.html ($(du -ch build/web/index.* | tail -1 | cut -f1) in all)."
if [ "$build_only" -eq 1 ]; then
    exit 0
fi
echo "Serving http://127.0.0.1:8080/ (Ctrl-C stops)."
cd build/web
exec python3 -m http.server 8080 --bind 127.0.0.1
