#!/usr/bin/env bash
# The long fuzzing run: every fuzzer for SECONDS_EACH (default 600), JOBS at a time, its grown
# corpus kept under build/fuzz/corpus-long/ so the next long run goes on from there. Prints
# the executions and new inputs per fuzzer (scripts/run-fuzzers.sh).
#
#   scripts/fuzz-long.sh [SECONDS_EACH [JOBS]]
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build/fuzz/corpus-long
exec bash scripts/run-fuzzers.sh "${1:-600}" "${2:-4}" "$PWD/build/fuzz/corpus-long"
