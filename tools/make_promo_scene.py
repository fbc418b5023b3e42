#!/usr/bin/env python3
"""Writes the promotional-video scene content/scenes/Promo.json and the pictures it shows
(content/sprites/promo/*.png, drawn by promo_sprites.py).

The Promo scene is the level scene of make_ingame_scene.py, taken whole from its scene(): the
board, the opening effects, the UI and the managers are whatever the level has when this runs,
so a regeneration after the level gains effects (the cannon, the drop-in) shows them here too.
To it the scene adds:

  - a fixed deal (the presenter's random deal off, every jar's start list set below), so a
    take always plays the same board whatever the stage or the command line says;
  - AutoInputPilot with the command list that plays that deal to the clear popup, the finger
    image it glides and the log text of the current command (S starts the level, O plays it);
  - ZKCreativeManager with the hand pointer following the touch, on a canvas of its own under
    the manager's node (so the pointer survives reloads with the manager), and
    ZKRecordingValidator.

The command list is the solver's: tools/promo_solution.json holds the deal, the customers'
order and the container taps that play the deal to a clear board with every customer served
in turn, as `sortpuzzle --solve` wrote it (see SOLVE_COMMAND below). This script refuses a file
written for another deal, order or capacity, and check_moves() plays the taps through the rules
(lift, drop, send home, a clear jar takes no lift) and fails unless the level ends clear. The
deal is three rings of jars whose top pieces belong to the next jar of the ring. Between two
finished jars the list waits, where the taps alone come too soon, until the customer served
first has left and the next order shows, so each finished jar is judged against its own order.

After a change of the deal, of the customers' order or of the solver, write the file again with
the command printed by `python3 tools/make_promo_scene.py --print-solve-command` (from a built
tree: build/dev/app/sortpuzzle), then run this script; the ctest test
PromoScene.TheCommittedSolutionIsWhatTheSolverAnswersNow fails while the file is stale.

Deterministic output; run `python3 tools/make_promo_scene.py` after a change (also after a
change of make_ingame_scene.py) and commit what it writes. With --check it writes nothing and
exits 1, naming each file, when a committed file differs. Python 3 standard library only.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import json  # noqa: E402
import make_ingame_scene as ingame  # noqa: E402  the level this scene is made of
import promo_sprites  # noqa: E402
import scene_adflow  # noqa: E402  the ad flow, taken out of takes
import content_files  # noqa: E402
import scene_customers  # noqa: E402  the customers' order the solution serves


# --- the deal: type ids bottom first, jars in board order (back row 1-7, front row 8-14) -----------
# Rings (jar -> the jar its top pieces belong to):
#   1 -> 5 -> 10 -> 3 -> 1 and 2 -> 8 -> 12 -> 6 -> 2, one foreign piece on top of each jar;
#   4 -> 11 -> 7 -> 9 -> 4, two foreign pieces on top of each jar.
DEAL = [
    [1, 1, 1, 4],     # 1  red, a green ring on top
    [5, 5, 5, 6],     # 2  cyan, a blue disc
    [3, 3, 3, 1],     # 3  yellow, a red sphere
    [7, 7, 10, 10],   # 4  purple, two snowmen
    [4, 4, 4, 12],    # 5  green, a lime drum
    [8, 8, 8, 5],     # 6  pink, a cyan capsule
    [2, 2, 9, 9],     # 7  orange, two white crosses
    [6, 6, 6, 11],    # 8  blue, a funnel
    [9, 9, 7, 7],     # 9  white, two purple bars
    [12, 12, 12, 3],  # 10 lime, a yellow cone
    [10, 10, 2, 2],   # 11 brown, two orange cubes
    [11, 11, 11, 8],  # 12 charcoal, a pink diamond
    [],               # 13
    [],               # 14
]

SOLUTION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "promo_solution.json")


def deal_text(deal):
    return ";".join(",".join(str(t) for t in jar) for jar in deal)


def solve_command():
    """The command that writes SOLUTION for DEAL (the fast ordered search: deterministic)."""
    order = ",".join(str(t) for t in scene_customers.ORDER_IDS)
    return ('sortpuzzle --solve --deal "%s" --capacity %d --order %s --solve-taps-json '
            "tools/promo_solution.json" % (deal_text(DEAL), ingame.CAPACITY, order))


def solution_taps():
    """The taps of SOLUTION (containers numbered from 1), once it is known to fit DEAL."""
    with open(SOLUTION, encoding="utf-8") as f:
        solution = json.load(f)
    wanted = {"deal": deal_text(DEAL), "capacity": ingame.CAPACITY,
              "order": scene_customers.ORDER_IDS}
    for key, value in wanted.items():
        if solution.get(key) != value:
            sys.exit("tools/promo_solution.json was written for another %s (%r, not %r); "
                     "write it again: %s" % (key, solution.get(key), value, solve_command()))
    return [int(t) for t in solution["taps"]]


START_WAIT = 0.5       # seconds after O before the first glide
TAP_SPAN = 0.55        # the pause after each tap (the pilot's _tapCommandSpan)
FINGER_GLIDE = 0.3     # the pilot's glide to each container
# From a finished jar to its customer's reaction ending and the next order on show: the
# wait before it leaves (1.0 s; longer while its last piece still flies), its flight (0.5 s),
# the reaction (1.5 s) and the half second to the next order: 5 to 6.2 s measured, so 6.5.
NEXT_ORDER_AFTER = 6.5
FINGER_REST = (2.9, -1.5, -0.8)   # world place of the finger before playback: lower right
FINGER_SIZE = (96, 134)           # canvas units
POINTER_SIZE = (72, 100)


def ref(node_id):
    return {"ref": node_id}


def rect(anchored=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "UiRect", "fields": {
        "anchorMin": ingame.vec(*anchor), "anchorMax": ingame.vec(*anchor),
        "pivot": ingame.vec(*pivot), "anchoredPosition": ingame.vec(*anchored),
        "sizeDelta": ingame.vec(*size)}}


def sprite(path):
    return {"type": "Image", "fields": {"sprite": path, "raycastTarget": False}}


def canvas(sort_order):
    return [{"type": "Canvas", "fields": {"sortOrder": sort_order}},
            {"type": "CanvasScaler", "fields": {
                "referenceResolution": [ingame.SCREEN_W, ingame.SCREEN_H],
                "matchWidthOrHeight": 0}}]


def finishing_taps(taps):
    """The indices of the taps that finish a jar (by the rules of a tap, as check_moves)."""
    cap = ingame.CAPACITY
    jars = [list(j) for j in DEAL]
    held = None  # (jar, piece) lifted
    out = []
    for i, n in enumerate(taps):
        jar = jars[n - 1]
        if held is None:
            held = (n, jar.pop())
        else:
            source, piece = held
            jars[n - 1 if len(jar) < cap else source - 1].append(piece)
            held = None
            if n != source and len(jar) == cap and len(set(jar)) == 1:
                out.append(i)
    return out


def commands():
    """The pilot's list: the solution's taps, with a wait before a lift whose move would
    finish a jar while the customer of the last one is still being served."""
    taps = solution_taps()
    finishing = set(finishing_taps(taps))
    out = [{"Type": 1, "floatParam": START_WAIT}]
    now = START_WAIT
    last_finish = None
    for i, n in enumerate(taps):
        if i + 1 in finishing and last_finish is not None:
            # This lift's drop (two glides and a pause later) finishes a jar.
            drop_at = now + 2 * FINGER_GLIDE + TAP_SPAN
            wait = round(last_finish + NEXT_ORDER_AFTER - drop_at, 3)
            if wait > 0:
                out.append({"Type": 1, "floatParam": wait})
                now += wait
        now += FINGER_GLIDE
        if i in finishing:
            last_finish = now
        out.append({"Type": 0, "floatParam": n})
        now += TAP_SPAN
    return out


# --- rules, to check the moves -------------------------------------------------------------------

def check_moves():
    """Plays the solution's taps through the rules of a tap; fails unless every jar ends clear
    or empty and every tap lifted or dropped as a move means."""
    cap = ingame.CAPACITY
    jars = [list(j) for j in DEAL]
    if len(jars) != len(ingame.jar_positions()):
        sys.exit("the deal names %d jars; the level has %d" % (len(jars), len(ingame.jar_positions())))
    counts = {}
    for j in jars:
        if len(j) > cap:
            sys.exit("a jar of the deal holds more than %d pieces" % cap)
        for t in j:
            counts[t] = counts.get(t, 0) + 1
    if any(c != cap for c in counts.values()) or len(counts) > len(ingame.PIECES):
        sys.exit("the deal must hold every type it uses %d times: %s" % (cap, counts))

    def clear(j):
        return len(j) == cap and len(set(j)) == 1
    taps = solution_taps()
    if len(taps) % 2:
        sys.exit("the solution ends with a piece in the air")
    for n in range(0, len(taps), 2):
        a, b = taps[n], taps[n + 1]
        if not (1 <= a <= len(jars) and 1 <= b <= len(jars)):
            sys.exit("move %d: no jar %d or %d" % (n // 2 + 1, a, b))
        src, dst = jars[a - 1], jars[b - 1]
        if not src or clear(src):
            sys.exit("move %d: jar %d has nothing to lift" % (n // 2 + 1, a))
        if a == b or len(dst) >= cap:
            sys.exit("move %d: jar %d cannot take the piece" % (n // 2 + 1, b))
        dst.append(src.pop())
    if not all(not j or clear(j) for j in jars):
        sys.exit("the moves leave the level unsolved: %s" % jars)


# --- the scene -----------------------------------------------------------------------------------

def find(nodes, pred):
    for n in nodes:
        if pred(n):
            return n
        found = find(n.get("children", []), pred)
        if found:
            return found
    return None


def component(node, kind):
    return next(c for c in node.get("components", []) if c["type"] == kind)


def fix_deal(doc):
    presenter = find(doc["nodes"], lambda n: any(c["type"] == "InGamePresenter"
                                                  for c in n.get("components", [])))
    component(presenter, "InGamePresenter")["fields"]["_isRandomize"] = False
    board = find(doc["nodes"], lambda n: any(c["type"] == "InGameRootView"
                                              for c in n.get("components", [])))
    jar_ids = [r["ref"] for r in component(board, "InGameRootView")["fields"]["Containers"]]
    for jar_id, ids in zip(jar_ids, DEAL):
        jar = find([board], lambda n, i=jar_id: n.get("id") == i)
        component(jar, "PieceContainerView")["fields"]["InitPieceIds"] = ids
    return jar_ids


def pilot(jar_ids):
    tip = promo_sprites.HAND_TIP
    return [
        {"name": "FingerRest", "id": "fingerRest",
         "transform": ingame.transform(position=FINGER_REST)},
        {"name": "PilotCanvas", "components": canvas(40), "children": [
            # Anchored at the canvas's lower-left corner: a screen point times the pilot's
            # scale rate is its anchored position. Shown by the pilot before the first frame.
            {"name": "Finger", "id": "finger", "active": False, "components": [
                rect(size=FINGER_SIZE, anchor=(0, 0), pivot=tip),
                sprite("sprites/promo/Hand")]},
            {"name": "Log", "id": "log", "components": [
                rect(anchored=(14, 10), size=(420, 34), anchor=(0, 0), pivot=(0, 0)),
                {"type": "TextLabel", "fields": {
                    "text": "", "fontSize": 22, "color": [0.35, 0.2, 0.12, 0.7],
                    "alignment": 6, "raycastTarget": False}}]}]},
        {"name": "AutoInputPilot", "components": [{"type": "AutoInputPilot", "fields": {
            "_containerList": [ref(j) for j in jar_ids],
            "_commandList": commands(),
            "_fingerIcon": ref("finger"),
            "_fingerDefaultPos": ref("fingerRest"),
            "_isFingerMove": True,
            "_tapCommandSpan": TAP_SPAN,
            "LogText": ref("log")}}]},
    ]


def pointer():
    tip = promo_sprites.HAND_TIP
    pencil_tip = promo_sprites.PENCIL_TIP

    def look(name, node_id, path, size, pivot):
        return {"name": name, "id": node_id, "active": False,
                "components": [rect(size=size, pivot=pivot), sprite(path)]}
    return [
        # The manager's own node holds its canvas and pointer, so they survive reloads with it.
        {"name": "CreativeManager", "components": canvas(50) + [
            {"type": "ZKCreativeManager", "fields": {
                "IsDontDestroy": True, "_canvas": ref("pointerCanvas"),
                "_hand": ref("hand"), "_greenPencil": ref("greenPencil"),
                "_yellowPencil": ref("yellowPencil"), "_touchUI": 1,
                "_touchPoint": ref("touchPoint")}}],
         "id": "pointerCanvas",
         "children": [{"name": "TouchPoint", "id": "touchPoint", "active": False,
                       "components": [rect(size=(0, 0))],
                       "children": [
                           look("Hand", "hand", "sprites/promo/Hand", POINTER_SIZE, tip),
                           look("GreenPencil", "greenPencil", "sprites/promo/GreenPencil",
                                (80, 80), pencil_tip),
                           look("YellowPencil", "yellowPencil", "sprites/promo/YellowPencil",
                                (80, 80), pencil_tip)]}]},
        {"name": "RecordingValidator", "components": [
            {"type": "ZKRecordingValidator", "fields": {"IsDontDestroy": True}}]},
    ]


def scene():
    doc = scene_adflow.without(ingame.scene())
    jar_ids = fix_deal(doc)
    doc["nodes"] += pilot(jar_ids) + pointer()
    return doc


def outputs():
    """Every file this script makes: path under content/ -> bytes."""
    check_moves()
    files = {"scenes/Promo.json": ingame.render(scene()).encode("utf-8")}
    files.update(promo_sprites.sprites())
    return files


def main(argv=None):
    args = sys.argv[1:] if argv is None else argv
    if args == ["--print-solve-command"]:
        print(solve_command())
        return 0
    return content_files.main(__file__, "Writes content/scenes/Promo.json and the pictures it shows.", outputs, argv)


if __name__ == "__main__":
    sys.exit(main())
