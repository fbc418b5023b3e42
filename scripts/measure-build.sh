#!/usr/bin/env bash
# Measures the clean dev build of REF against the current commit, each in a clone of its own,
# from clean, pinned to 2 cores, with ccache off; prints the build times side by side with
# their ratio and the preprocessed size of platform/ui/RectUtility.cpp (the light-headers
# figure) for both.
#
#   bash scripts/measure-build.sh [REF] [--ctest]
#
# REF: a commit or branch to compare against (default: the merge base of HEAD with main).
# --ctest: also times the whole dev ctest of both, on the same 2 cores.
#
# The clones live under build/measure/ (ref/ and current/, removed and made anew each run).
# The current commit is HEAD: uncommitted changes are not measured (the script says so).
# Environment: SP_MEASURE_CPUS=2,3 pins to those cores (default: the two least busy ones, read
# from /proc/stat over a second). SP_MEASURE_PARALLEL=1 builds both at once on two pairs of
# cores (quicker, but the two builds then share the memory bus; the default is one after the
# other). On a machine shared with other builds, figures vary by tens of percent between runs:
# compare two builds of one run, not figures of different runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

ref=""
run_ctest=0
for arg in "$@"; do
    case "$arg" in
        --ctest) run_ctest=1 ;;
        -*) echo "usage: bash scripts/measure-build.sh [REF] [--ctest]" >&2; exit 2 ;;
        *) ref=$arg ;;
    esac
done
if [ -z "$ref" ]; then
    ref=$(git merge-base HEAD main)
fi
ref_sha=$(git rev-parse --verify "$ref^{commit}")
cur_sha=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "note: the tree has uncommitted changes; they are not measured (HEAD is)" >&2
fi

# The n least busy cores over one second, as "a,b".
least_busy_cpus() {
    local n=$1
    python3 - "$n" <<'EOF'
import sys, time
def sample():
    out = {}
    for line in open('/proc/stat'):
        f = line.split()
        if f[0].startswith('cpu') and f[0] != 'cpu':
            vals = list(map(int, f[1:]))
            out[int(f[0][3:])] = (vals[3] + vals[4], sum(vals))
    return out
a = sample(); time.sleep(1); b = sample()
idle = {c: (b[c][0] - a[c][0]) / max(1, b[c][1] - a[c][1]) for c in a if c in b}
best = sorted(idle, key=lambda c: -idle[c])[:int(sys.argv[1])]
print(','.join(map(str, sorted(best))))
EOF
}

parallel=${SP_MEASURE_PARALLEL:-0}
if [ -n "${SP_MEASURE_CPUS:-}" ]; then
    cpus_ref=$SP_MEASURE_CPUS
    cpus_cur=$SP_MEASURE_CPUS
elif [ "$parallel" = 1 ]; then
    four=$(least_busy_cpus 4)
    cpus_ref=$(echo "$four" | cut -d, -f1,2)
    cpus_cur=$(echo "$four" | cut -d, -f3,4)
else
    cpus_ref=$(least_busy_cpus 2)
    cpus_cur=$cpus_ref
fi

out=$root/build/measure
mkdir -p "$out"

# Clones `sha` into $out/<name> and builds its dev preset from clean on `cpus`; writes
# <name>.build-seconds (and <name>.ctest-seconds with --ctest) and <name>.log.
measure() {
    local name=$1 sha=$2 cpus=$3
    local dir=$out/$name log=$out/$name.log
    rm -rf "$dir"
    git clone --quiet --shared --no-checkout "$root" "$dir"
    git -C "$dir" checkout --quiet "$sha"
    (
        cd "$dir"
        export CCACHE_DISABLE=1
        taskset -c "$cpus" cmake --preset dev >"$log" 2>&1
        local t0 t1
        t0=$(date +%s.%N)
        if ! taskset -c "$cpus" cmake --build --preset dev -j 2 >>"$log" 2>&1; then
            echo "the $name build failed: see $log" >&2
            exit 1
        fi
        t1=$(date +%s.%N)
        echo "$t1 - $t0" | bc >"$out/$name.build-seconds"
        if [ "$run_ctest" = 1 ]; then
            t0=$(date +%s.%N)
            taskset -c "$cpus" ctest --preset dev -j 2 >>"$log" 2>&1 || echo "ctest failed (see $log)" >&2
            t1=$(date +%s.%N)
            echo "$t1 - $t0" | bc >"$out/$name.ctest-seconds"
        fi
    )
}

# Lines of platform/ui/RectUtility.cpp after the preprocessor, with the flags its build uses.
preprocessed_lines() {
    python3 - "$out/$1/build/dev/compile_commands.json" <<'EOF'
import json, shlex, subprocess, sys
for e in json.load(open(sys.argv[1])):
    if e['file'].endswith('platform/ui/RectUtility.cpp'):
        args, skip = [], False
        for a in shlex.split(e['command']):
            if skip: skip = False; continue
            if a in ('-o', '-include'): skip = True; continue
            if a == '-c': continue
            args.append(a)
        pp = subprocess.run(args + ['-E'], cwd=e['directory'], capture_output=True, text=True, check=True)
        print(pp.stdout.count('\n'))
        break
else:
    print('?')
EOF
}

echo "ref     $ref_sha on cores $cpus_ref"
echo "current $cur_sha on cores $cpus_cur"
if [ "$parallel" = 1 ]; then
    measure ref "$ref_sha" "$cpus_ref" &
    pid_ref=$!
    status=0
    measure current "$cur_sha" "$cpus_cur" || status=1
    wait "$pid_ref" || status=1
    [ "$status" = 0 ] || exit 1
else
    measure ref "$ref_sha" "$cpus_ref"
    measure current "$cur_sha" "$cpus_cur"
fi

mmss() { awk -v s="$1" 'BEGIN { printf "%d min %02d s", s / 60, s % 60 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }
b_ref=$(cat "$out/ref.build-seconds")
b_cur=$(cat "$out/current.build-seconds")
printf '%-28s %-18s %-18s %s\n' "" "ref ${ref_sha:0:9}" "current ${cur_sha:0:9}" "ratio"
printf '%-28s %-18s %-18s %s\n' "clean dev build (2 cores)" "$(mmss "$b_ref")" "$(mmss "$b_cur")" \
       "$(ratio "$b_ref" "$b_cur")"
if [ "$run_ctest" = 1 ]; then
    c_ref=$(cat "$out/ref.ctest-seconds")
    c_cur=$(cat "$out/current.ctest-seconds")
    printf '%-28s %-18s %-18s %s\n' "dev ctest (2 cores)" "$(mmss "$c_ref")" "$(mmss "$c_cur")" \
           "$(ratio "$c_ref" "$c_cur")"
fi
printf '%-28s %-18s %-18s\n' "RectUtility.cpp preprocessed" "$(preprocessed_lines ref) lines" \
       "$(preprocessed_lines current) lines"
