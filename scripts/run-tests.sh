#!/usr/bin/env bash
# Sets up what the build needs, builds every target under the sanitizer preset (Debug with
# AddressSanitizer + UndefinedBehaviorSanitizer, warnings as errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
jobs=$(nproc)
cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"
