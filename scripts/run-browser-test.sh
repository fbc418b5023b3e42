#!/usr/bin/env bash
# The browser test of the web build (tests/web/browser.test.mjs): builds the page, installs
# playwright-core from the npm registry into build/browser-test/ and runs the test with
# node's test runner in headless Chromium. Screenshots and measured figures land in
# build/browser-test/out/. Skips, saying why, only where the web toolchain cannot be had.
set -euo pipefail
cd "$(dirname "$0")/.."

playwright_version=1.66.1
dir=build/browser-test

rc=0
bash scripts/setup-web-deps.sh || rc=$?
if [ "$rc" -eq 3 ]; then
    echo "Browser test skipped: the web toolchain cannot be had on this machine (see above)."
    exit 0
elif [ "$rc" -ne 0 ]; then
    exit "$rc"
fi
bash scripts/run-web.sh --build-only

if [ ! -f "$dir/node_modules/playwright-core/package.json" ] ||
    ! grep -q "\"version\": \"$playwright_version\"" "$dir/node_modules/playwright-core/package.json"; then
    mkdir -p "$dir"
    npm install --prefix "$dir" --no-audit --no-fund --no-package-lock --loglevel=error \
        "playwright-core@$playwright_version"
fi

export SP_WEB_DIR="$PWD/build/web" SP_WEB_OUT="$PWD/$dir/out"
export NODE_PATH="$PWD/$dir/node_modules"
node --test tests/web/
