#!/usr/bin/env bash
# Runs the headless game twice on the same seed, deal and input script, the second time from
# another folder, time zone, locale and home folder (one whose saved prefs hold another stage
# and coins), and checks that the two QA reports are byte-identical. ctest runs it
# (app.SameInputsGiveTheSameReport); by hand:
#
#   scripts/check-determinism.sh [SORTPUZZLE_BINARY [SCRATCH_DIR]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$root/build/dev/app/sortpuzzle}")
scratch=${2:-$(mktemp -d)}
export SP_CONTENT_DIR=$root/content
unset SP_PREFS_FILE
mkdir -p "$scratch/a" "$scratch/b/home/.local/share/sortpuzzle"
printf '{"Ingame": 9, "TotalCoins": 500, "Stars.1": 3}\n' > "$scratch/b/home/.local/share/sortpuzzle/prefs.json"

status=0
compare() {
    local name=$1
    shift
    (cd "$scratch/a" && HOME=$scratch/a TZ=UTC LC_ALL=C "$game" --headless "$@" \
        --report "$scratch/$name-1.json" > /dev/null 2>&1)
    (cd "$scratch/b" && HOME=$scratch/b/home TZ=Pacific/Auckland LC_ALL=C.UTF-8 "$game" --headless "$@" \
        --report "$scratch/$name-2.json" > /dev/null 2>&1)
    if cmp -s "$scratch/$name-1.json" "$scratch/$name-2.json"; then
        echo "$name: the same report twice ($(wc -c < "$scratch/$name-1.json") bytes)"
    else
        echo "$name: the reports differ:"
        diff "$scratch/$name-1.json" "$scratch/$name-2.json" | head -20
        status=1
    fi
}

script=$root/docs/qa/two-jar-level.json
compare random-deal --scene Ingame --seed 11 --input "$script" --snapshot-frames 1,60,600 \
    --snapshot-nodes 'Jar*,Piece*'
compare given-deal --scene Ingame --seed 5 --deal '1,1,1,2;2,2,2,1;;;;;;;;;;;;' --input "$script"
exit "$status"
