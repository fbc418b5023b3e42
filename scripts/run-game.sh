#!/usr/bin/env bash
# Sets up what the build needs, builds the game (release preset) and runs it: in a window on
# the "Ingame" level when there is a display; without one (a server, CI) under a virtual
# display (Xvfb), writing a screenshot of the level after Start to build/sortpuzzle.png.
# Extra arguments go to the game, e.g.
#   scripts/run-game.sh --size 720x1280
#   scripts/run-game.sh --screenshot out.png --frames 120 --input docs/qa/two-jar-level.json
#   scripts/run-game.sh --headless --scene Ingame --frames 600
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target sortpuzzle
game=./build/release/app/sortpuzzle
export SP_CONTENT_DIR="${SP_CONTENT_DIR:-$PWD/content}"

for a in "$@"; do
    if [ "$a" = "--headless" ]; then
        exec "$game" "$@"
    fi
done

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$game" "$@"
fi

# No display: Mesa's software GL in a virtual one. MESA_GLES_VERSION_OVERRIDE keeps Mesa to
# what WebGL2 offers too (it hands out ES 3.2 otherwise).
export MESA_GLES_VERSION_OVERRIDE=3.0
if [ $# -eq 0 ]; then
    script=$(mktemp)
    trap 'rm -f "$script"' EXIT
    echo '[{"frame": 5, "key": "S"}]' >"$script"
    set -- --screenshot build/sortpuzzle.png --input "$script" --frames 90
    echo "No display: rendering the level to build/sortpuzzle.png under Xvfb."
fi
xvfb-run -a -s "-screen 0 1280x1280x24" "$game" "$@"
