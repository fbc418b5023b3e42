#!/usr/bin/env bash
# Builds the fuzzers (preset "fuzz": clang, libFuzzer, ASan + UBSan) and runs each for a while
# on a copy of its committed seeds. Prints, per fuzzer, the executions, the new inputs it found
# (coverage-increasing ones) and the result; exits non-zero when any fuzzer found a fault (its
# input is kept under build/fuzz/faults/ to be mended and committed to fuzz/regressions/NAME/).
#
#   scripts/run-fuzzers.sh [SECONDS_EACH [JOBS [CORPUS_DIR]]]
#     SECONDS_EACH  how long each fuzzer runs (default 30: the CI run)
#     JOBS          fuzzers run at once (default: the number of cores, at most 4)
#     CORPUS_DIR    where the grown corpora are kept between runs (default: a fresh scratch
#                   folder, removed after; scripts/fuzz-long.sh keeps one)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
jobs=${2:-$(nproc)}
[ "$jobs" -gt 4 ] && jobs=4
keep=${3:-}

cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpora=${keep:-$work/corpus}
faults=build/fuzz/faults
mkdir -p "$faults"

run_one() {
    local name=$1 corpora=$2 work=$3 seconds=$4 faults=$5
    local corpus=$corpora/$name
    mkdir -p "$corpus"
    local before
    before=$(find "$corpus" -type f | wc -l)
    set +e
    "build/fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$faults/$name-" "$corpus" "fuzz/corpus/$name" \
        > "$work/$name.log" 2>&1
    local rc=$?
    set -e
    local execs added
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log" | tail -1)
    added=$(sed -n 's/^stat::new_units_added: *//p' "$work/$name.log" | tail -1)
    if [ "$rc" -eq 0 ]; then
        echo "fuzz_$name: ${execs:-?} executions, ${added:-?} new inputs, ${before} inputs kept before, no fault"
    else
        echo "fuzz_$name: FAULT (exit $rc) after ${execs:-?} executions; input under $faults/"
        grep -E "ERROR|SUMMARY|broken promise|runtime error" "$work/$name.log" | head -5
        return 1
    fi
}
export -f run_one

names=()
for exe in build/fuzz/fuzz/fuzz_*; do
    [ -x "$exe" ] && names+=("${exe##*/fuzz_}")
done
echo "Running ${#names[@]} fuzzers for ${seconds} s each, ${jobs} at a time"
status=0
printf '%s\n' "${names[@]}" |
    xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$corpora" "$work" "$seconds" "$faults" ||
    status=1
if [ "$status" -ne 0 ]; then
    echo "fuzzers: a fault was found"
else
    echo "fuzzers: ${#names[@]} passed, 0 failed"
fi
exit "$status"
