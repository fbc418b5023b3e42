#!/usr/bin/env bash
# The long kill loop of the saved prefs: a writer killed with SIGKILL at random moments, KILLS
# times (default 5000), in the sanitizer build; prints the kills, the completed writes and
# what was left beside the file. The short loop (200 kills) runs in ctest.
#
#   scripts/prefs-kill-loop.sh [KILLS]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev > /dev/null
cmake --build --preset dev -j 6 --target platform_tests
SP_PREFS_KILLS=${1:-5000} ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    build/dev/tests/platform_tests --gtest_filter='PrefsUnderKill.AKilledWriter*'
