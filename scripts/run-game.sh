#!/usr/bin/env bash
# Sets up what the build needs, builds the game (release preset) and runs it. Until the
# window backend exists the game runs headless: it plays the sample scene for 600 frames.
# Extra arguments go to the game, e.g. scripts/run-game.sh --scene Sample --frames 120
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target sortpuzzle
if [ $# -eq 0 ]; then
    set -- --headless --scene Sample --frames 600
fi
exec ./build/release/app/sortpuzzle "$@"
