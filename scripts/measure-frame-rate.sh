#!/usr/bin/env bash
# Frame rate of the game's window in play: stage 15 after Start (the board full, the customers
# in their queue), the release build under a virtual display (Xvfb) with Mesa's software GL,
# the game and the X server pinned to two cores. A preloaded shim
# (scripts/frame_stamp/frame_stamp.c) presses S at frame 30 and counts the frames drawn from
# 7 s to 17 s after it (the opening is over by then); the window draws unpaced (--unpaced), so
# the figure is what the machine draws, not the game's 60. Prints each run and the median.
#   scripts/measure-frame-rate.sh [REF]
# With REF (a commit, tag or branch) it also builds REF in a temporary clone beside this tree
# (release preset) and runs the two builds interleaved, run for run, then prints both medians
# and the ratio this tree / REF. A REF without --unpaced runs paced (at most 60 fps).
# Settings: SP_RUNS (runs per build, 5), SP_CORES (cores of the runs, 2,3), SP_BUILD_CORES
# (cores of the builds, all), SP_JOBS (build jobs, 4), SP_LEAVE_OUT (parts left out of this
# tree's frames, as --leave-out takes them: docs/rendering.md), SP_PARTS (parts, separated by
# spaces, each measured left out alone in the same run, interleaved: a part's share of the
# frame is 1 - fps with everything / fps without it), SP_SIZE (540x960), SP_STAGE (15),
# SP_FROM and SP_END (the measured seconds after Start, 7 and 17).
# TODO: the web page (headless Chromium, SwiftShader at pixel ratios 1 and 2) is not measured
# here yet; scripts/measure-web-budgets.sh times its opening.
set -euo pipefail
cd "$(dirname "$0")/.."
ref=${1:-}
runs=${SP_RUNS:-5}
cores=${SP_CORES:-2,3}
build_cores=${SP_BUILD_CORES:-0-$(($(nproc) - 1))}
jobs=${SP_JOBS:-4}

build() {  # build DIR: the release sortpuzzle of the tree in DIR
    (cd "$1" && cmake --preset release >/dev/null &&
        taskset -c "$build_cores" cmake --build --preset release -j "$jobs" --target sortpuzzle \
            >/dev/null)
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -shared -fPIC -O2 -o "$work/frame_stamp.so" scripts/frame_stamp/frame_stamp.c -ldl
build "$PWD"
games=("$PWD/build/release/app/sortpuzzle")
if [[ -n "$ref" ]]; then
    # Beside the tree, so the clone's build folder stays out of this tree.
    clone="$(dirname "$PWD")/.measure-frame-rate-$$"
    trap 'rm -rf "$work" "$clone"' EXIT
    git clone --quiet --shared --no-checkout . "$clone"
    git -C "$clone" checkout --quiet "$(git rev-parse --verify "$ref^{commit}")"
    build "$clone"
    games+=("$clone/build/release/app/sortpuzzle")
    export SP_REF_NAME="$ref"
fi

python3 - "$work" "$runs" "$cores" "${SP_LEAVE_OUT:-}" "${SP_PARTS:-}" "${SP_SIZE:-540x960}" \
    "${SP_STAGE:-15}" "${SP_FROM:-7}" "${SP_END:-17}" "${games[@]}" <<'PY'
import os, statistics, subprocess, sys, time
work, runs, cores, leave_out, parts, size, stage, t_from, t_end = sys.argv[1:10]
runs = int(runs)
games = sys.argv[10:]
ref = os.environ.get("SP_REF_NAME", "")

# What is measured: (name, binary, arguments); all of them once per round, interleaved, so a
# busier minute of the machine slows each alike.
variants = [("this tree", games[0], ["--leave-out", leave_out] if leave_out else [])]
for p in parts.split():
    variants.append((f"without {p}", games[0], ["--leave-out", ",".join(filter(None, [leave_out, p]))]))
if len(games) > 1:
    variants.append((ref, games[1], []))

def free_display():
    for d in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{d}") and not os.path.exists(f"/tmp/.X{d}-lock"):
            return d
    sys.exit("no free X display number")

def one_run(k):
    name, game, extra = variants[k]
    d = free_display()
    xvfb = subprocess.Popen(["taskset", "-c", cores, "Xvfb", f":{d}", "-screen", "0",
                             "1280x1280x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(200):
            if os.path.exists(f"/tmp/.X11-unix/X{d}"):
                break
            time.sleep(0.05)
        out = os.path.join(work, f"stamp-{k}.txt")
        if os.path.exists(out):
            os.remove(out)
        helptext = subprocess.run([game, "--help"], capture_output=True, text=True).stdout
        args = [game, "--stage", stage, "--size", size] + extra
        if "--unpaced" in helptext:
            args.append("--unpaced")
        env = dict(os.environ, DISPLAY=f":{d}", MESA_GLES_VERSION_OVERRIDE="3.0",
                   ALSOFT_DRIVERS="null",
                   # Each build with its own tree's content: build/release/app/sortpuzzle.
                   SP_CONTENT_DIR=os.path.join(os.path.dirname(game), "..", "..", "..", "content"),
                   SP_PREFS_FILE=os.path.join(work, f"prefs-{k}-{time.monotonic_ns()}.json"),
                   LD_PRELOAD=os.path.join(work, "frame_stamp.so"), SP_STAMP_OUT=out,
                   SP_STAMP_FROM=t_from, SP_STAMP_END=t_end)
        game_run = subprocess.run(["taskset", "-c", cores] + args, env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  timeout=float(t_end) + 120)
        if not os.path.exists(out):
            sys.exit(f"{name}: the game ended (status {game_run.returncode}) before the "
                     "measured seconds were over")
        return float(open(out).read().split()[0])
    finally:
        xvfb.terminate()
        xvfb.wait()

fps = [[] for _ in variants]
for r in range(runs):
    for k in range(len(variants)):
        fps[k].append(one_run(k))
        print(f"run {r + 1}/{runs}, {variants[k][0]}: {fps[k][-1]:.1f} fps", flush=True)
print(f"stage {stage} in play, window {size}, cores {cores}, {runs} runs" +
      (f", this tree with --leave-out {leave_out}" if leave_out else ""))
medians = [statistics.median(f) for f in fps]
for k, f in enumerate(fps):
    line = f"{variants[k][0]}: median {medians[k]:.1f} fps ({min(f):.1f}-{max(f):.1f})"
    if variants[k][0].startswith("without "):
        line += f", share of the frame {100 * (1 - medians[0] / medians[k]):.0f} %"
    print(line)
if len(games) > 1:
    print(f"ratio this tree / {ref}: {medians[0] / medians[-1]:.2f}")
PY
