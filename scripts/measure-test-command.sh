#!/usr/bin/env bash
# Times the whole test command (scripts/run-tests.sh, what CI runs) of REF and of HEAD side by
# side: each in a fresh clone of its own, pinned to two cores of its own, both at once, with
# CI=true and ccache off, so both start from nothing as CI does. Prints the time of each step
# the command runs (the dev build, ctest, the fuzzers, the release build, the browser test ...)
# for both, with the ratio.
#
#   bash scripts/measure-test-command.sh REF [CPUS_REF CPUS_HEAD]
#
# CPUS_REF and CPUS_HEAD are taskset lists (default 0,1 and 2,3). Keep other work off those
# cores while it runs: a busy core shows up as a slower step. The clones and the logs live
# under build/measure-tests/ (made anew each run); the packages the command installs are
# installed once, by whichever run gets there first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ $# -lt 1 ] || [ $# -gt 3 ] || [ "${1#-}" != "$1" ]; then
    echo "usage: bash scripts/measure-test-command.sh REF [CPUS_REF CPUS_HEAD]" >&2
    exit 2
fi
ref_sha=$(git rev-parse --verify "$1^{commit}")
cur_sha=$(git rev-parse HEAD)
cpus_ref=${2:-0,1}
cpus_cur=${3:-2,3}
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "note: the tree has uncommitted changes; they are not measured (HEAD is)" >&2
fi

out=$root/build/measure-tests
rm -rf "$out"
mkdir -p "$out"

# Runs the test command of `sha` in $out/<name> on `cpus`. A trace with a time stamp in PS4
# names each command the test command runs, and when; the step times come from those lines.
# PS4 is set inside the shell (bash ignores a PS4 from the environment when run as root).
run() {
    local name=$1 sha=$2 cpus=$3
    git clone -q --no-checkout "$root" "$out/$name"
    git -C "$out/$name" checkout -q "$sha"
    local start
    start=$(date +%s.%N)
    set +e
    (cd "$out/$name" && CI=true CCACHE_DISABLE=1 taskset -c "$cpus" \
        bash -c 'PS4="+ \$(date +%s.%N) "; set -x; . "$0"' scripts/run-tests.sh) >"$out/$name.log" 2>&1
    echo $? >"$out/$name.rc"
    set -e
    echo "$start $(date +%s.%N)" >"$out/$name.span"
}

echo "REF  $ref_sha on cores $cpus_ref"
echo "HEAD $cur_sha on cores $cpus_cur"
run ref "$ref_sha" "$cpus_ref" &
pid_ref=$!
run head "$cur_sha" "$cpus_cur" &
pid_cur=$!
wait "$pid_ref" "$pid_cur" || true

# Each top-level command of run-tests.sh ('++' in the trace: the script is sourced by the traced
# shell) lasts until the next one.
steps() {
    local name=$1
    python3 - "$out/$name.log" "$out/$name.span" <<'EOF'
import re, sys
start, end = map(float, open(sys.argv[2]).read().split())
rows = []
for line in open(sys.argv[1], errors='replace'):
    m = re.match(r'^\+\+ (\d+\.\d+) (.*)$', line.rstrip('\n'))
    if m:
        rows.append((float(m.group(1)), m.group(2)))
for i, (t, cmd) in enumerate(rows):
    nxt = rows[i + 1][0] if i + 1 < len(rows) else end
    if nxt - t >= 1:
        print(f"{nxt - t:.0f}\t{cmd}")
print(f"{end - start:.0f}\tthe whole test command")
EOF
}
steps ref >"$out/ref.steps"
steps head >"$out/head.steps"

printf '\n%-48s %10s %10s %7s\n' "step" "REF s" "HEAD s" "ratio"
python3 - "$out/ref.steps" "$out/head.steps" <<'EOF'
import sys
def load(p):
    d = {}
    for line in open(p):
        s, cmd = line.rstrip('\n').split('\t', 1)
        d[cmd] = d.get(cmd, 0) + float(s)
    return d
ref, cur = load(sys.argv[1]), load(sys.argv[2])
order = list(cur) + [c for c in ref if c not in cur]
for cmd in order:
    a, b = ref.get(cmd), cur.get(cmd)
    fa = f"{a:.0f}" if a is not None else "-"
    fb = f"{b:.0f}" if b is not None else "-"
    ratio = f"{a / b:.2f}x" if a and b else ""
    print(f"{cmd[:48]:<48} {fa:>10} {fb:>10} {ratio:>7}")
EOF
echo
echo "exit status: REF $(cat "$out/ref.rc"), HEAD $(cat "$out/head.rc") (logs: $out/ref.log, $out/head.log)"
