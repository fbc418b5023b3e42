#!/usr/bin/env bash
# Renders the screenshots of this folder with the release build of the game, under Xvfb when
# there is no display. Run from anywhere: docs/screenshots/make-screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset release >/dev/null
cmake --build --preset release -j 6 --target sortpuzzle >/dev/null
export SP_CONTENT_DIR="$PWD/content" MESA_GLES_VERSION_OVERRIDE=3.0
out=docs/screenshots
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The shots keep their progress (stage, coins, stars) in a throwaway file, not the player's.
export SP_PREFS_FILE="$tmp/prefs.json"

shot() {  # shot NAME FRAMES [game arguments...]
    local name=$1 frames=$2
    shift 2
    xvfb-run -a -s "-screen 0 1280x1280x24" ./build/release/app/sortpuzzle \
        --screenshot "$out/$name.png" --frames "$frames" "$@"
}

# The level as it starts, before Start: the jars wait empty, the cannon points up.
shot level-start 30 --seed 3
# The opening after Start (frame 5): the cannon mid-shot, a front-row jar flying from it (the
# cannon sank before the front row), then the candies dropping into the jars in waves. The
# opening is over by frame 300; the taps below come after it.
start='[{"frame": 5, "key": "S"}]'
echo "$start" >"$tmp/start.json"
shot cannon-shot 32 --seed 3 --input "$tmp/start.json"
shot drop-in 200 --seed 3 --input "$tmp/start.json"
# Mid-play: a piece moved to an empty jar, the next one lifted over its jar.
cat >"$tmp/lift.json" <<'JSON'
[{"frame": 5, "key": "S"}, {"frame": 310, "tap": 1}, {"frame": 325, "tap": 13},
 {"frame": 600, "tap": 2}]
JSON
shot lifted-candy 630 --seed 3 --input "$tmp/lift.json"
# A jar closing: the fourth red sweet lands, confetti bursts and the cork spins down.
cat >"$tmp/close.json" <<'JSON'
[{"frame": 5, "key": "S"}, {"frame": 340, "tap": 2}, {"frame": 370, "tap": 1}]
JSON
shot closing-jar 532 --seed 1 --input "$tmp/close.json" \
    --deal "1,1,1;4,5,6,1;2,3,4,5;6,7,8,9;10,11,12,2;3,4,5,6;7,8,9,10;11,12,2,3;4,5,6,7;8,9,10,11;12,2,3,8;9,10,11,12;;"
# The clear popup after the scripted two-jar level (it plays once the opening is over).
shot clear-popup 920 --seed 1 --deal "1,1,1,2;2,2,2,1;;;;;;;;;;;;" --input docs/qa/two-jar-level.json
# The Promo take after S and O: the scripted finger taps jar 10 while a red sphere drops into
# jar 1 (its deal is the scene's own).
shot promo-finger 290 --scene Promo --seed 1 --input docs/qa/promo-take.json
# The slimes half a second after an M press: on their way up, wobbling and merging.
cat >"$tmp/slime.json" <<'JSON'
[{"frame": 40, "key": "M"}]
JSON
shot slime 50 --scene Slime --seed 1 --input "$tmp/slime.json"
# A customer cheering (the taps come once the opening is over): the jar of the wanted sweets
# (the yellow cones of the first order) has
# reached the balloon; confetti, arms up, mid-jump.
cat >"$tmp/serve.json" <<'JSON'
[{"frame": 5, "key": "S"}, {"frame": 320, "tap": 2}, {"frame": 340, "tap": 1}]
JSON
shot customer-cheering 450 --seed 1 --input "$tmp/serve.json" \
    --deal "3,3,3;2,2,2,3;4,5,6,7;8,9,10,11;12,1,2,4;5,6,7,8;9,10,11,12;1,2,4,5;6,7,8,9;10,11,12,1;2,4,5,6;7,8,9,10;11,12;"
# A failed order: red spheres where yellow cones were wanted; the fail mark, the shrug and the
# angry burst, the wrong order still in the balloon.
shot failed-order 450 --seed 1 --input "$tmp/serve.json" \
    --deal "1,1,1;2,2,2,1;4,5,6,7;8,9,10,11;12,3,2,4;5,6,7,8;9,10,11,12;3,2,4,5;6,7,8,9;10,11,12,3;2,4,5,6;7,8,9,10;11,12;"
# Coins in flight: three jars finished in quick succession; two coins wait over their jars
# while the first flies to the counter.
cat >"$tmp/coins.json" <<'JSON'
[{"frame": 5, "key": "S"}, {"frame": 320, "tap": 2}, {"frame": 340, "tap": 1}, {"frame": 350, "tap": 4},
 {"frame": 370, "tap": 3}, {"frame": 380, "tap": 6}, {"frame": 400, "tap": 5}]
JSON
shot coins-in-flight 492 --seed 1 --input "$tmp/coins.json" \
    --deal "3,3,3;2,2,2,3;5,5,5;1,1,1,5;8,8,8;4,4,4,8;6,7,9,10;11,12,1,2;4,6,7,9;10,11,12,2;6,7,9,10;11,12,4,6;7,9,10,11;12"
# Stage 1 teaches its first move: after the opening the finger glides to the first jar of a
# solver move and taps it (frame 380), then the jar the candy goes to.
shot first-level-finger 380 --input "$tmp/start.json"
# The stand-in's rewarded video, offered by the Hint button once the three free hints are used
# (each hint taken down by a lift and a put-back before the next); the count reads "AD".
cat >"$tmp/hints.json" <<'JSON'
[{"frame": 5, "key": "S"}, {"frame": 330, "key": "H"}, {"frame": 345, "tap": 1}, {"frame": 360, "tap": 1},
 {"frame": 380, "key": "H"}, {"frame": 395, "tap": 1}, {"frame": 410, "tap": 1},
 {"frame": 430, "key": "H"}, {"frame": 445, "tap": 1}, {"frame": 460, "tap": 1},
 {"frame": 480, "key": "H"}]
JSON
shot rewarded-stand-in 560 --input "$tmp/hints.json"
# An interstitial after stage 4's clear: Next on the clear popup brings the stand-in's card up
# before the next level loads (the banner is at the bottom from stage 2 on).
echo '{"Ingame": 4}' >"$tmp/stage4.json"
cat >"$tmp/next.json" <<'JSON'
[{"frame": 5, "key": "S"}, {"frame": 330, "tap": 1}, {"frame": 345, "tap": 3},
 {"frame": 400, "tap": 2}, {"frame": 415, "tap": 1}, {"frame": 470, "tap": 3},
 {"frame": 485, "tap": 2}, {"frame": 640, "button": "Next"}]
JSON
SP_PREFS_FILE="$tmp/stage4.json" shot interstitial-stand-in 660 --seed 1 \
    --deal "1,1,1,2;2,2,2,1;;;;;;;;;;;;" --input "$tmp/next.json"
# The level flow: a mid-ramp stage (eight kinds, two spare jars, six orders) once its candies
# have dropped in, and the clear popup of stage 1 played in its par's nine moves: three stars.
echo '[{"frame": 5, "key": "S"}]' >"$tmp/ramp-start.json"
shot mid-ramp-stage 300 --stage 8 --input "$tmp/ramp-start.json"
shot stage-clear-stars 640 --stage 1 --input docs/qa/stage-one-clear.json
# The settings panel opened from the pause button, music switched off (its button greys): the
# switches are kept in a prefs file of this run only, never the player's own.
cat >"$tmp/settings.json" <<'JSON'
[{"frame": 5, "button": "Settings"}, {"frame": 10, "button": "Music"}]
JSON
SP_PREFS_FILE="$tmp/settings-prefs.json" shot settings-panel 20 --seed 3 --input "$tmp/settings.json"
