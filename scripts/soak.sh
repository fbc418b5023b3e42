#!/usr/bin/env bash
# The long soak: the soak bot plays at least TAPS inputs (default 100000) headless under
# AddressSanitizer + UBSan (the dev preset), split over JOBS processes (default 4) with the
# seeds SEED, SEED+1, ... (default 1), and prints each shard's figures and the sums.
#   bash scripts/soak.sh [TAPS] [JOBS] [SEED]
# A failure names its seed and tap number; `build/dev/app/sortpuzzle --soak TAP --seed SEED`
# plays that run again up to there.
set -euo pipefail
cd "$(dirname "$0")/.."
taps=${1:-100000}
jobs=${2:-4}
seed=${3:-1}
cmake --preset dev >/dev/null
cmake --build --preset dev -j6 --target sortpuzzle >/dev/null
per=$(((taps + jobs - 1) / jobs))
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SP_CONTENT_DIR="$PWD/content"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
began=$(date +%s)
pids=()
for ((i = 0; i < jobs; i++)); do
    ./build/dev/app/sortpuzzle --soak "$per" --seed $((seed + i)) >"$out/$i.json" 2>"$out/$i.err" &
    pids+=($!)
done
failed=0
for ((i = 0; i < jobs; i++)); do
    if ! wait "${pids[$i]}"; then
        failed=1
        echo "shard $i (seed $((seed + i))) failed:"
        grep -v '^\[info\]\|^\[warning\]' "$out/$i.err" || true
    fi
done
ended=$(date +%s)
cat "$out"/*.json
python3 - "$out" $((ended - began)) <<'PY'
import glob, json, sys
rows = [json.loads(open(f).read()) for f in glob.glob(sys.argv[1] + "/*.json") if open(f).read().strip()]
total = {k: sum(r[k] for r in rows) for k in ("taps", "frames", "reloads", "cleared", "solverTaps", "sequenceErrors")}
total["settleFramesMost"] = max((r["settleFramesMost"] for r in rows), default=0)
total["shards"] = len(rows)
total["wallSeconds"] = int(sys.argv[2])
print("soak total: " + json.dumps(total))
PY
exit $failed
