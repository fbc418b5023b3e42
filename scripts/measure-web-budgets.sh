#!/usr/bin/env bash
# The web build's budgets, measured: builds the page with C++ exceptions (as shipped) and
# without (build/web-noexceptions, for the size only), then in headless Chromium on SwiftShader
# measures a first visit's transfer, the first frame after navigation and the frame rate
# during the opening effects (median of RUNS visits, default 3). Writes
# build/browser-test/out/budgets-measured.json.   scripts/measure-web-budgets.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}

bash scripts/run-web.sh --build-only >/dev/null
cmake --preset web -B build/web-noexceptions -DSP_WEB_EXCEPTIONS=OFF >/dev/null
cmake --build build/web-noexceptions -j "$(nproc)" >/dev/null
with=$(stat -c %s build/web/index.wasm)
without=$(stat -c %s build/web-noexceptions/index.wasm)
echo "index.wasm with exceptions $with bytes, without $without bytes" \
     "(+$(( (with - without) * 100 / without )) % for exceptions)"

dir=build/browser-test
if [ ! -d "$dir/node_modules/playwright-core" ]; then
    bash scripts/run-browser-test.sh >/dev/null  # installs playwright-core
fi
mkdir -p "$dir/out"
NODE_PATH="$PWD/$dir/node_modules" node tests/web/measure-budgets.mjs build/web "$dir/out/budgets-measured.json" "$runs"
