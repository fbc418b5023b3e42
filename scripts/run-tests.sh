#!/usr/bin/env bash
# Sets up what the build needs, checks that the C++ sources are formatted and that the
# generated content under content/ is what tools/ writes, builds every target under the sanitizer preset (Debug with
# AddressSanitizer + UndefinedBehaviorSanitizer, warnings as errors) and runs every test; then
# builds the web version and plays it in a browser (scripts/run-browser-test.sh). That whole
# run is CI's gate.
#
#   bash scripts/run-tests.sh --fast   the edit loop: the dev build of what changed and the tests
#                                      without the "whole-level" label (suites that play a whole
#                                      shipped level; tests/CMakeLists.txt lists them). No setup,
#                                      format or generator check, fuzzers, release or web build.
#
# SP_JOBS sets the build's and ctest's parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${SP_JOBS:-$(nproc)}
case "${1:-}" in
    "") ;;
    --fast)
        cmake --preset dev >/dev/null
        cmake --build --preset dev -j "$jobs"
        ctest --preset dev -j "$jobs" -LE whole-level
        exit 0
        ;;
    *)
        echo "usage: bash scripts/run-tests.sh [--fast]" >&2
        exit 2
        ;;
esac

# A whole run writes about 7 GiB under build/ (the sanitizer build alone is over 5 GiB, its
# debug info mostly). When the disk runs out, the compiler's and the linker's errors say
# "No space left on device" somewhere in the middle of the log; saying it here first
# names the cause at the top.
need_kib=$((8 * 1024 * 1024))
free_kib=$(df -Pk . | awk 'NR == 2 { print $4 }')
if [ -n "$free_kib" ] && [ "$free_kib" -lt "$need_kib" ]; then
    echo "warning: $((free_kib / 1024)) MiB free on this disk; a whole test run writes about 7 GiB" >&2
fi

bash scripts/setup-deps.sh
bash scripts/check-format.sh
# The committed scenes (level, Promo, Slime), templates, sprites and sounds are what their
# generators write.
python3 tools/make_ingame_scene.py --check
python3 tools/make_sounds.py --check
python3 tools/make_ads_scene.py --check
python3 tools/make_promo_scene.py --check
python3 tools/make_slime_scene.py --check
cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"
# Every fuzzer for a short while, on its committed seeds (scripts/fuzz-long.sh runs them longer).
bash scripts/run-fuzzers.sh 30
# The optimised build (the game, its benchmarks) must compile too: g++ warns differently at -O3.
cmake --preset release
cmake --build --preset release -j "$jobs"
# The web build, played in headless Chromium.
bash scripts/run-browser-test.sh
