#!/usr/bin/env bash
# CPU use of the native game window at its target frame rate, as a new player would run it
# on a machine without vsync: the release build under a virtual display (Xvfb), 600 frames
# (10 s at the game's 60 frames a second). Prints the wall time, the frames per second and
# the CPU time of the game's process (all its threads, Mesa's included) as a share of one core.
#   scripts/measure-window-cpu.sh [FRAMES]
# SP_GAME=path measures another build of the game (an older one, to compare); SP_GAME_ARGS
# adds arguments (SP_GAME_ARGS="--size 180x320": a small window, where drawing costs little).
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-600}

bash scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target sortpuzzle >/dev/null
export SP_CONTENT_DIR="$PWD/content" MESA_GLES_VERSION_OVERRIDE=3.0 ALSOFT_DRIVERS=null
export SP_PREFS_FILE="$(mktemp -d)/prefs.json"

python3 - "$frames" "${SP_GAME:-./build/release/app/sortpuzzle}" <<'PY'
import os, subprocess, sys, time
frames, binary = int(sys.argv[1]), sys.argv[2]
# A display of our own, so the figures are the game's alone (not the X server's).
for n in range(90, 140):
    if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
        break
xvfb = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x1280x24", "-nolisten", "tcp"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    for _ in range(100):
        if os.path.exists(f"/tmp/.X11-unix/X{n}"):
            break
        time.sleep(0.05)
    env = dict(os.environ, DISPLAY=f":{n}")
    start = time.monotonic()
    game = subprocess.Popen([binary, "--frames", str(frames), "--seed", "1"] + os.environ.get("SP_GAME_ARGS", "").split(),
                            env=env, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(game.pid, 0)
    wall = time.monotonic() - start
finally:
    xvfb.terminate()
    xvfb.wait()
if status != 0:
    sys.exit(f"the game exited with status {status}")
cpu = usage.ru_utime + usage.ru_stime
print(f"window, {frames} frames: {wall:.2f} s wall, {frames / wall:.1f} frames/s, "
      f"CPU {cpu:.2f} s ({100 * cpu / wall:.0f} % of one core; {os.cpu_count()} cores here)")
PY
