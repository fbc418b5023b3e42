#!/usr/bin/env python3
"""Writes the level scene content/scenes/Ingame.json and the templates it places.

The board is laid out here, in numbers, so the jars, their slots and the camera stay in step:
change a measure below and run the script again (python3 tools/make_ingame_scene.py). The
output is deterministic; commit it together with the script. With --check the script writes
nothing and exits 1, naming each file, when a committed file differs from what it would write
(the test script runs that check before it builds).

Layout: portrait, designed for 640 x 1136. Fourteen jars of four slots stand in two rows of
seven on a stepped wooden stand: the back row higher and farther from the camera, so it shows
above the front row. Read left to right, back row first: that reading order is the board order.
The first twelve jars start with four pieces each, the last two start empty. The camera looks
along +Z and down onto the stand; the UI canvas carries a header, the popup manager and the two
end-of-level popups. The band above the board holds the queue of customers, their speech balloon
and the coin counter (tools/scene_customers.py).

Why a step and not one wall of jars: a piece travels in a straight line from way point to way
point. Between rows stacked in one plane that line would pass through the jars below (and the
source jar itself); with the back row raised by TIER_RISE and set back by TIER_DEPTH (more than
twice the rise) every flight clears every glass. check_layout() proves it for all pairs.

Python 3 standard library only.
"""

# Sections: screen and camera | jars | pieces | helpers | the board | the opening | UI |
# moves, undo, hint, par | the scene | checks and output

import json
import math
import os
import sys

import content_files
from design_screen import SCREEN_W, SCREEN_H
import scene_adflow
import scene_customers
import scene_flow
import scene_feedback
import scene_levelflow

# --- screen and camera (the screen: design_screen.py) ----------------------------------------
CAMERA_FOV = 60.0          # vertical, degrees
CAMERA_PITCH = 20.0        # degrees down from the horizontal
CAMERA_DISTANCE = 13.0     # from the point it looks at, world units
CAMERA_LOOK_AT = (0.0, 1.0, 1.8)   # between the two rows

# --- jars ------------------------------------------------------------------------------------
CAPACITY = 4
SLOT_PITCH = 0.56          # height of one piece slot
GLASS_BOTTOM = 0.08        # thickness of the jar's base under the first slot
NECK = 0.22                # glass above the top slot
JAR_HEIGHT = CAPACITY * SLOT_PITCH + GLASS_BOTTOM + NECK
JAR_DIAMETER = 0.74
WAY_POINT_ABOVE_MOUTH = 0.55
CORK_DIAMETER = 0.62
CORK_HEIGHT = 0.28
ROWS = (7, 7)              # jars per row, back row first
JAR_PITCH_X = 0.92
TIER_RISE = 1.8            # the back row stands this much higher ...
TIER_DEPTH = 4.0           # ... and this much farther back
PIECE_RADIUS = 0.26        # half the largest look, for the flight check
EMPTY_JARS = 2             # the last jars in board order start empty

# --- pieces: what tells the twelve kinds apart, by colour and by shape -------------------------
# Each look fits a slot: at most 0.52 wide (the glass is 0.62 inside) and 0.52 high.
GLOSS = 0.65


def mesh(kind, size, color, **extra):
    fields = {"mesh": kind, "size": list(size), "color": list(color), "glossiness": GLOSS}
    fields.update(extra)
    return {"type": "MeshRenderer", "fields": fields}


def look(name, components=None, rotation=None, children=None):
    node = {"name": name}
    if rotation:
        node["transform"] = {"rotation": list(rotation)}
    if components:
        node["components"] = components
    if children:
        node["children"] = children
    return node


RED = (0.92, 0.12, 0.15, 1)
ORANGE = (1.00, 0.52, 0.05, 1)
YELLOW = (1.00, 0.86, 0.10, 1)
GREEN = (0.10, 0.62, 0.22, 1)
CYAN = (0.10, 0.82, 0.95, 1)
BLUE = (0.12, 0.28, 0.92, 1)
PURPLE = (0.55, 0.20, 0.85, 1)
PINK = (1.00, 0.45, 0.72, 1)
WHITE = (0.96, 0.96, 0.96, 1)
BROWN = (0.52, 0.30, 0.12, 1)
CHARCOAL = (0.16, 0.16, 0.19, 1)
LIME = (0.68, 0.96, 0.18, 1)

# Type id k shows PIECES[k - 1].
PIECES = [
    ("RedSphere", look("RedSphere", [mesh("sphere", (0.48, 0.48, 0.48), RED)])),
    ("OrangeCube", look("OrangeCube", [mesh("box", (0.38, 0.38, 0.38), ORANGE)],
                        rotation=(0, 25, 0))),
    ("YellowCone", look("YellowCone", [mesh("cone", (0.48, 0.5, 0.48), YELLOW)])),
    # A ring standing up, facing the camera.
    ("GreenRing", look("GreenRing", [mesh("torus", (0.48, 0.14, 0.48), GREEN)],
                       rotation=(90, 0, 0))),
    ("CyanCapsule", look("CyanCapsule", [mesh("capsule", (0.3, 0.5, 0.3), CYAN)])),
    ("BlueDisc", look("BlueDisc", [mesh("cylinder", (0.5, 0.14, 0.5), BLUE)])),
    ("PurpleBar", look("PurpleBar", [mesh("box", (0.18, 0.5, 0.18), PURPLE)])),
    # A box turned on its corner, seen as a diamond.
    ("PinkDiamond", look("PinkDiamond", [mesh("box", (0.34, 0.34, 0.2), PINK)],
                         rotation=(0, 0, 45))),
    ("WhitePlus", look("WhitePlus", children=[
        look("Across", [mesh("box", (0.5, 0.16, 0.16), WHITE)]),
        look("Upright", [mesh("box", (0.16, 0.5, 0.16), WHITE)]),
    ])),
    ("BrownSnowman", look("BrownSnowman", children=[
        {"name": "Body", "transform": {"position": [0, -0.1, 0]},
         "components": [mesh("sphere", (0.32, 0.32, 0.32), BROWN)]},
        {"name": "Head", "transform": {"position": [0, 0.15, 0]},
         "components": [mesh("sphere", (0.22, 0.22, 0.22), BROWN)]},
    ])),
    ("CharcoalFunnel", look("CharcoalFunnel", [mesh("cone", (0.48, 0.5, 0.48), CHARCOAL)],
                            rotation=(180, 0, 0))),
    ("LimeDrum", look("LimeDrum", [mesh("cylinder", (0.4, 0.44, 0.4), LIME)])),
]

# --- helpers ---------------------------------------------------------------------------------


def r3(v):
    """Rounds for the file: fixed decimals keep the output stable and readable."""
    out = round(v, 4)
    return 0.0 if out == 0 else out


def vec(*xs):
    return [r3(x) for x in xs]


def transform(position=None, rotation=None, scale=None):
    t = {}
    if position is not None:
        t["position"] = vec(*position)
    if rotation is not None:
        t["rotation"] = vec(*rotation)
    if scale is not None:
        t["scale"] = vec(*scale)
    return t


def ref(node_id):
    return {"ref": node_id}


def camera_position():
    p = math.radians(CAMERA_PITCH)
    forward = (0.0, -math.sin(p), math.cos(p))
    return tuple(CAMERA_LOOK_AT[i] - forward[i] * CAMERA_DISTANCE for i in range(3))


def project(point):
    """Screen pixels (lower-left origin) of a world point, as the engine's camera maps it."""
    p = math.radians(CAMERA_PITCH)
    cam = camera_position()
    d = [point[i] - cam[i] for i in range(3)]
    forward = (0.0, -math.sin(p), math.cos(p))
    up = (0.0, math.cos(p), math.sin(p))
    depth = sum(d[i] * forward[i] for i in range(3))
    y = sum(d[i] * up[i] for i in range(3))
    t = math.tan(math.radians(CAMERA_FOV) / 2)
    aspect = SCREEN_W / SCREEN_H
    sx = SCREEN_W / 2 * (1 + d[0] / depth / (t * aspect))
    sy = SCREEN_H / 2 * (1 + y / depth / t)
    return sx, sy


# --- the board -------------------------------------------------------------------------------


def tier(row):
    """Height and depth of a row's jar centres; the front row (the last) stands at the origin."""
    step = len(ROWS) - 1 - row
    return step * TIER_RISE, step * TIER_DEPTH


def jar_positions():
    out = []
    for row, count in enumerate(ROWS):
        y, z = tier(row)
        for i in range(count):
            out.append((row, ((i - (count - 1) / 2) * JAR_PITCH_X, y, z)))
    return out


def slot_y(k):
    return -JAR_HEIGHT / 2 + GLASS_BOTTOM + SLOT_PITCH / 2 + k * SLOT_PITCH


def jar_node(number, position, start_pieces):
    jid = "jar%d" % number
    mouth = JAR_HEIGHT / 2
    put_ids = ["%s_slot%d" % (jid, k) for k in range(CAPACITY)]
    # Any ids do: the random deal overwrites them and keeps the length.
    init_ids = [((number - 1) % 12) + 1] * start_pieces
    return {
        "name": "Jar%d" % number,
        "id": jid,
        "transform": transform(position=position),
        "tag": "PuzzleTouchTarget",
        "layer": "Puzzle",
        "components": [
            {"type": "PieceContainerView", "fields": {
                "PieceMoveWayPoint": ref(jid + "_way"),
                "PiecePutPositions": [ref(i) for i in put_ids],
                "InitPieceIds": init_ids,
                "_confetti": ref(jid + "_confetti"),
                "_cork": ref(jid + "_cork"),
            }},
            # The touch ray only looks at the node it hits: the body is on the jar's own node,
            # centred on it, a little larger than the glass.
            {"type": "BoxCollider", "fields": {
                "center": vec(0, 0, 0),
                "size": vec(JAR_DIAMETER + 0.1, JAR_HEIGHT + 0.1, JAR_DIAMETER + 0.1),
            }},
        ],
        "children": [
            {"name": "Glass", "components": [mesh_glass()]},
            # A soft contact shadow on the shelf, thrown back and to the right by the sun.
            {"name": "Shadow",
             "transform": transform(position=(0.06, -mouth + 0.004, 0.08)),
             "components": [{"type": "MeshRenderer", "fields": {
                 "mesh": "cylinder", "size": vec(JAR_DIAMETER + 0.14, 0.004, JAR_DIAMETER + 0.2),
                 "segments": 32, "color": [0.35, 0.17, 0.06, 0.3], "glossiness": 0.0,
                 "transparent": True}}]},
            {"name": "Rim", "transform": transform(position=(0, mouth, 0)),
             "components": [{"type": "MeshRenderer", "fields": {
                 "mesh": "torus", "size": vec(JAR_DIAMETER + 0.04, 0.06, JAR_DIAMETER + 0.04),
                 "color": [0.92, 0.97, 1.0, 0.55], "glossiness": 0.9, "transparent": True}}]},
            {"name": "Base", "transform": transform(position=(0, -mouth + GLASS_BOTTOM / 2, 0)),
             "components": [{"type": "MeshRenderer", "fields": {
                 "mesh": "cylinder", "size": vec(JAR_DIAMETER, GLASS_BOTTOM, JAR_DIAMETER),
                 "color": [0.85, 0.93, 1.0, 0.45], "glossiness": 0.9, "transparent": True}}]},
            {"name": "WayPoint", "id": jid + "_way",
             "transform": transform(position=(0, mouth + WAY_POINT_ABOVE_MOUTH, 0))},
            {"name": "PutPositions", "children": [
                {"name": "Slot%d" % k, "id": put_ids[k],
                 "transform": transform(position=(0, slot_y(k), 0))}
                for k in range(CAPACITY)]},
            # Where the cork sits when the jar is closed; the jar hides and raises it at set-up.
            {"name": "Cork", "id": jid + "_cork", "transform": transform(position=(0, mouth, 0)),
             "components": [{"type": "MeshRenderer", "fields": {
                 "mesh": "cylinder", "size": vec(CORK_DIAMETER, CORK_HEIGHT, CORK_DIAMETER),
                 "segments": 20, "color": [0.72, 0.5, 0.28, 1], "glossiness": 0.1}}]},
            {"name": "Confetti", "transform": transform(position=(0, mouth + 0.1, 0)),
             "components": [{"type": "ParticleEffect", "id": jid + "_confetti", "fields": {
                 "count": 90, "speed": 6.5, "spreadDegrees": 35, "lifetime": 1.8,
                 "gravity": vec(0, -7, 0), "startSize": 0.2, "endSize": 0.13,
                 "colors": [list(RED), list(YELLOW), list(CYAN), list(PINK), list(LIME)],
                 "shape": "quad"}}]},
        ],
    }


def mesh_glass():
    return {"type": "MeshRenderer", "fields": {
        "mesh": "cylinder", "size": vec(JAR_DIAMETER, JAR_HEIGHT, JAR_DIAMETER),
        "segments": 32, "open": True, "color": [0.82, 0.92, 1.0, 0.28],
        "glossiness": 0.95, "transparent": True}}


def shelves():
    """One step of the stand per row: its top board carries the jars, its body reaches down to
    the floor of the front step."""
    out = []
    floor = -JAR_HEIGHT / 2 - 0.14
    for row, count in enumerate(ROWS):
        y, z = tier(row)
        top = y - JAR_HEIGHT / 2
        width = (count - 1) * JAR_PITCH_X + JAR_DIAMETER + 0.7
        height = top - floor
        # A raised step reaches forward to the step below it, so no gap shows between them.
        reach = (TIER_DEPTH - 1.5) if row < len(ROWS) - 1 else 0.0
        out.append({"name": "Step%d" % (row + 1), "id": "step%d" % (row + 1),
                    "transform": transform(position=(0, floor + height / 2, z - reach / 2)),
                    "components": [mesh("box", vec(width, height, 1.5 + reach),
                                        (0.66, 0.44, 0.26, 1), glossiness=0.2)],
                    # A lighter top board with a lip over the front, so the step reads as
                    # a shelf and not as a block.
                    "children": [{"name": "Board",
                                  "transform": transform(position=(0, height / 2 - 0.05,
                                                                   reach / 2 - 0.03)),
                                  "components": [mesh("box", vec(width + 0.16, 0.12, 1.62),
                                                      (0.84, 0.6, 0.36, 1), glossiness=0.3)]}]})
    return out


def board():
    jars = []
    total = len(jar_positions())
    for n, (_, pos) in enumerate(jar_positions(), start=1):
        jars.append(jar_node(n, pos, 0 if n > total - EMPTY_JARS else CAPACITY))
    effects, effect_list = opening_effects()
    return {
        "name": "Board",
        "id": "board",
        "components": [
            {"type": "InGameRootView", "id": "rootView", "fields": {
                "_pieceViewOriginal": {"template": "templates/PieceView"},
                "_startEffectViews": effect_list,
                "Containers": [ref(j["id"]) for j in jars],
            }},
        ] + effects,
        "children": shelves() + jars,
    }


# --- the opening: the cannon shoots the jars in, then the candies drop into them -------------

# Bottom right, in front of the stand and below the front row, clear of the Start button.
CANNON_AT = (2.4, -1.9, -1.2)
# The cannon sinks by this before a target that is not higher than this above it: once, before
# the first jar of the front row (1.9 above it), never for the back row (3.7 above).
CANNON_SINK = 2.0
CANNON_IRON = (0.2, 0.21, 0.25, 1)
CANNON_BRASS = (0.85, 0.64, 0.25, 1)
CANNON_WOOD = (0.58, 0.27, 0.12, 1)
CANNON_WHEEL = (0.36, 0.2, 0.09, 1)


def unit_part(name, kind, size, color, position=None, rotation=None, **extra):
    """One part of the cannon: a mesh of unit size scaled by its node. The renderer draws all
    meshes of one kind and size in one batch, so unit meshes keep the cannon's many boxes,
    cylinders and spheres to a draw call each (tori keep their own size: their tube's
    thickness is not a plain scale)."""
    return {"name": name, "transform": transform(position=position, rotation=rotation, scale=size),
            "components": [mesh(kind, (1, 1, 1), color, **extra)]}


def cannon_wheel(name, x):
    """A spoked wheel seen face on: the cannon turns with its top toward the camera."""
    wood = dict(glossiness=0.15)
    return {"name": name, "transform": transform(position=(x, 0.06, -0.15)), "children": [
        unit_part("Disc", "cylinder", (0.66, 0.1, 0.66), CANNON_WHEEL, segments=28, **wood),
        look("Rim", [mesh("torus", (0.74, 0.1, 0.74), CANNON_IRON, segments=28)]),
        unit_part("Spoke", "box", (0.6, 0.14, 0.07), CANNON_WOOD, **wood),
        unit_part("CrossSpoke", "box", (0.07, 0.14, 0.6), CANNON_WOOD, **wood),
        unit_part("Hub", "cylinder", (0.18, 0.18, 0.18), CANNON_BRASS, segments=28),
    ]}


def cannon():
    """The opening's cannon. In its own frame the barrel points along +Z (where it shoots) and
    its top along +Y; it rests pointing straight up with its top toward the camera, the way the
    effect turns it (in the board's plane, up vector (0, 0, -1)). So the model reads from above:
    an iron barrel with brass bands, muzzle ring and breech knob on a wooden carriage and
    trail, a spoked wheel on each side."""
    barrel_y = 0.24
    along_z = (90, 0, 0)  # turns a mesh's Y axis (cylinders, tori) onto +Z
    return {"name": "Cannon", "id": "cannon",
            "transform": transform(position=CANNON_AT, rotation=(-90, 0, 0)),
            "children": [
                unit_part("Carriage", "box", (0.46, 0.16, 1.0), CANNON_WOOD, glossiness=0.2),
                unit_part("Trail", "box", (0.3, 0.12, 0.8), CANNON_WOOD, position=(0, 0, -0.85),
                          glossiness=0.2),
                cannon_wheel("LeftWheel", -0.5),
                cannon_wheel("RightWheel", 0.5),
                unit_part("Barrel", "cylinder", (0.36, 1.5, 0.36), CANNON_IRON,
                          position=(0, barrel_y, 0.35), rotation=along_z, segments=28),
                {"name": "Band", "transform": transform(position=(0, barrel_y, 0.05), rotation=along_z),
                 "components": [mesh("torus", (0.42, 0.07, 0.42), CANNON_BRASS, segments=28)]},
                {"name": "Muzzle", "transform": transform(position=(0, barrel_y, 1.08), rotation=along_z),
                 "components": [mesh("torus", (0.48, 0.12, 0.48), CANNON_BRASS, segments=28)]},
                unit_part("Breech", "sphere", (0.42, 0.42, 0.42), CANNON_IRON,
                          position=(0, barrel_y, -0.4)),
                unit_part("Knob", "sphere", (0.18, 0.18, 0.18), CANNON_BRASS,
                          position=(0, barrel_y, -0.66)),
            ]}


def opening_effects():
    """The board's opening: the cannon shoots the empty-looking jars to their places, then the
    candies drop into them in waves. Returns the components and the list that orders them."""
    components = [
        {"type": "LaunchCannonEffectView", "id": "cannonEffect", "fields": {
            "_cannon": ref("cannon"), "_launchSpanSeconds": 0.05,
            "_launchedContainerMoveSeconds": 0.05, "_downSpaceSpan": CANNON_SINK}},
        {"type": "PutPiecesEffectView", "id": "dropInEffect"},
    ]
    return components, [ref("cannonEffect"), ref("dropInEffect")]


def check_cannon():
    """The cannon shows on screen, away from the Start button, and sinks exactly once: after
    the back row, before the first jar of the front row."""
    sx, sy = project(CANNON_AT)
    if not (60 <= sx <= SCREEN_W - 60 and 60 <= sy):
        sys.exit("the cannon leaves the screen: (%.0f, %.0f)" % (sx, sy))
    if abs(sx - SCREEN_W / 2) < 150 + 60 and sy < 225 + 60:
        sys.exit("the cannon hides behind the Start button")
    height, sinks = CANNON_AT[1], []
    for n, (_, (_, y, _)) in enumerate(jar_positions(), start=1):
        if not y - height > CANNON_SINK:
            height -= CANNON_SINK
            sinks.append(n)
    if sinks != [ROWS[0] + 1]:
        sys.exit("the cannon sinks before jars %s, not once between the rows" % sinks)
    if project((CANNON_AT[0], height, CANNON_AT[2]))[1] < 40:
        sys.exit("the sunk cannon leaves the screen")


# --- UI --------------------------------------------------------------------------------------


def rect(anchored=(0, 0), size=(100, 100), anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5),
         pivot=(0.5, 0.5)):
    return {"type": "UiRect", "fields": {
        "anchorMin": vec(*anchor_min), "anchorMax": vec(*anchor_max), "pivot": vec(*pivot),
        "anchoredPosition": vec(*anchored), "sizeDelta": vec(*size)}}


def stretch():
    return rect(size=(0, 0), anchor_min=(0, 0), anchor_max=(1, 1))


def label(name, text, size, color, anchored=(0, 0), box=(400, 80)):
    return {"name": name, "components": [
        rect(anchored=anchored, size=box),
        {"type": "TextLabel", "fields": {"text": text, "fontSize": size, "color": list(color),
                                         "alignment": 4, "raycastTarget": False}}]}


def button(name, node_id, text, color, anchored, size=(260, 96), font=44, anchor=(0.5, 0.5),
           extra=None):
    components = [
        rect(anchored=anchored, size=size, anchor_min=anchor, anchor_max=anchor),
        {"type": "Image", "fields": {"color": list(color), "cornerRadius": size[1] / 2}},
        {"type": "Button"}]
    if extra:
        components.append(extra)
    return {"name": name, "id": node_id, "components": components,
            "children": [{"name": "Label", "components": [
                stretch(),
                {"type": "TextLabel", "fields": {"text": text, "fontSize": font,
                                                 "color": [1, 1, 1, 1], "alignment": 4,
                                                 "raycastTarget": False}}]}]}


def key_button(key, once):
    """Phones have no keyboard: these buttons press the dev keys through the same input."""
    return {"type": "KeyButton", "fields": {"_key": key, "_once": once}}


def popup(name, node_id, kind, button_field, title, title_color, button_node):
    return {"name": name, "id": node_id, "active": False, "components": [
        stretch(),
        # Dims the board and takes every click that misses the panel.
        {"type": "Image", "fields": {"color": [0.05, 0.04, 0.1, 0.55]}},
        {"type": kind, "fields": {button_field: ref(button_node["id"])}}],
        "children": [{"name": "Panel", "components": [
            rect(anchored=(0, 40), size=(500, 440)),
            {"type": "Image", "fields": {"color": [1.0, 0.97, 0.9, 1], "cornerRadius": 40}}],
            "children": [label("Title", title, 60, title_color, anchored=(0, 110), box=(460, 100)),
                         button_node]}]}


def ui():
    clear = popup("ClearPopup", "clearPopup", "ClearPopup", "_nextBtn", "Level Clear!",
                  (0.95, 0.45, 0.1, 1),
                  button("Next", "nextButton", "Next", (0.22, 0.75, 0.32, 1), (0, -110)))
    over = popup("GameOverPopup", "gameOverPopup", "GameOverPopup", "_retryBtn", "Game Over",
                 (0.75, 0.15, 0.2, 1),
                 button("Retry", "retryButton", "Retry", (0.95, 0.5, 0.15, 1), (0, -110)))
    # The header shows the stage; its right end leaves a square free for the settings button.
    header = {"name": "Header", "components": [
        rect(anchored=(-SETTINGS_ROOM / 2, -36), size=(-40 - SETTINGS_ROOM, 90),
             anchor_min=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)),
        # A soft banner behind the title.
        {"type": "Image", "fields": {"color": [1, 1, 1, 0.6], "cornerRadius": 45,
                                     "raycastTarget": False}},
        {"type": "TextLabel", "id": "headerText", "fields": {"text": "Sort the sweets!", "fontSize": 48,
                                         "color": [0.45, 0.22, 0.1, 1], "alignment": 4,
                                         "raycastTarget": False}}]}
    # "Start" does what the S key does, once (it hides when the level starts); "Restart" what
    # the R key does. Both sit below the board, clear of the jars and of the popups' panel.
    start = button("Start", "startButton", "Start", (0.22, 0.75, 0.32, 1), (0, 170),
                   size=(300, 110), font=50, anchor=(0.5, 0), extra=key_button("S", True))
    restart = button("Restart", "restartButton", "Restart", (0.95, 0.5, 0.15, 1), (-24, -150),
                     size=(190, 70), font=32, anchor=(1, 1), extra=key_button("R", False))
    restart["components"][0]["fields"]["pivot"] = vec(1, 1)
    start["components"][0]["id"] = "startRect"  # the bottom buttons rise above a banner
    # Title and buttons stay inside the screen's safe area (notches, rounded corners); the
    # popups' dimming covers the whole screen.
    add_score(clear)
    safe_area = {"name": "SafeArea", "components": [stretch(), {"type": "SafeAreaBounds"}],
                 "children": [header, start, restart, scene_customers.coin_counter()] + assist_ui()
                 + [scene_feedback.hud_button()]}
    return {"name": "UI", "components": [
        {"type": "Canvas", "fields": {"sortOrder": 0}},
        {"type": "CanvasScaler", "fields": {"referenceResolution": [SCREEN_W, SCREEN_H],
                                            "matchWidthOrHeight": 0}},
        # Screens wider than the design's 640 x 1136 fit the height instead of the width.
        {"type": "WideScreenResize"}],
        "children": [safe_area, scene_customers.coin_layer(), {"name": "Popups", "components": [
            stretch(),
            # Lives and dies with the level's UI: its popups belong to this scene.
            {"type": "ZKPopupManager", "fields": {
                "IsDontDestroy": False, "_clearPopup": ref("clearPopup"),
                "_gameOverPopup": ref("gameOverPopup")}}],
            "children": [clear, over]}, scene_feedback.panel_layer()]}


# --- moves, undo, hint, par --------------------------------------------------------------------

HINT_GOLD = (1.0, 0.84, 0.2, 1)
SETTINGS_ROOM = 100  # design pixels kept free at the header's right end (the settings button)


def assist_ui():
    """The moves counter centred just above Start, between the board and the bottom buttons
    (the top-left corner is the coin counter's); Undo and Hint in the bottom corners, clear of
    Start. The buttons press U and H, as the keyboard would."""
    moves = {"name": "Moves", "components": [
        dict(rect(anchored=(0, 232), size=(360, 56), anchor_min=(0.5, 0), anchor_max=(0.5, 0),
                  pivot=(0.5, 0)), id="movesRect"),
        {"type": "TextLabel", "id": "movesText", "fields": {
            "text": "Moves 0", "fontSize": 32, "color": [0.45, 0.22, 0.1, 1], "alignment": 4,
            "raycastTarget": False}},
        {"type": "MovesLabel", "fields": {"_label": ref("movesText"),
                                          "_moveHistory": ref("moveHistory"),
                                          "_levelPar": ref("levelPar")}}]}
    undo = button("Undo", "undoButton", "Undo", (0.35, 0.55, 0.85, 1), (24, 115),
                  size=(130, 110), font=36, anchor=(0, 0), extra=key_button("U", False))
    undo["components"][0]["fields"]["pivot"] = vec(0, 0)
    undo["components"][0]["id"] = "undoRect"
    hint = button("Hint", "hintButton", "Hint", (0.85, 0.62, 0.1, 1), (-24, 115),
                  size=(130, 110), font=36, anchor=(1, 0), extra=key_button("H", False))
    hint["components"][0]["fields"]["pivot"] = vec(1, 0)
    hint["components"][0]["id"] = "hintRect"
    return [moves, undo, scene_adflow.hint_count(hint)]


def add_score(clear):
    """The clear popup's panel shows the moves, the par and the stars between the title and
    the Next button, leaving the panel's centre plain (the render test looks for it there)."""
    panel = clear["children"][0]
    panel["children"][1:1] = [
        label("Score", "", 34, (0.35, 0.25, 0.2, 1), anchored=(0, 34), box=(460, 44)),
        label("Stars", "", 52, HINT_GOLD, anchored=(0, -34), box=(460, 52))]
    panel["children"][1]["components"][1]["id"] = "clearScoreText"
    panel["children"][2]["components"][1]["id"] = "clearStarsText"
    clear["components"].append({"type": "ClearScore", "id": "clearScore", "fields": {
        "_scoreLabel": ref("clearScoreText"), "_starsLabel": ref("clearStarsText"),
        "_moveHistory": ref("moveHistory"), "_levelPar": ref("levelPar")}})


def assist():
    """Moves, undo, hint and par beside the presenter (after it, so the par sees the dealt
    board in the first frame), and the hint's two markers: a gold sleeve around the jar to
    tap and an arrow pointing down at the jar the piece goes to."""
    sleeve = {"name": "HintGlow", "id": "hintGlow", "active": False, "components": [
        {"type": "MeshRenderer", "fields": {
            "mesh": "cylinder", "size": vec(JAR_DIAMETER + 0.16, JAR_HEIGHT + 0.12,
                                            JAR_DIAMETER + 0.16),
            "segments": 32, "open": True, "color": [1.0, 0.84, 0.2, 0.35], "glossiness": 0.2,
            "transparent": True}}]}
    arrow = {"name": "HintArrow", "id": "hintArrow", "active": False, "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "cone", "size": vec(0.5, 0.6, 0.5),
                                            "color": list(HINT_GOLD), "glossiness": 0.6}}],
             "transform": transform(rotation=(180, 0, 0)),
             "children": [{"name": "Shaft", "transform": transform(position=(0, -0.5, 0)),
                           "components": [mesh("cylinder", (0.2, 0.5, 0.2), HINT_GOLD)]}]}
    return [sleeve, arrow, {"name": "Assist", "components": [
        {"type": "MoveHistory", "id": "moveHistory",
         "fields": {"_inGamePresenter": ref("inGamePresenter")}},
        {"type": "UndoControl", "fields": {"_moveHistory": ref("moveHistory")}},
        {"type": "HintControl", "fields": {
            "_moveHistory": ref("moveHistory"), "_glow": ref("hintGlow"),
            "_arrow": ref("hintArrow")}},
        {"type": "LevelPar", "id": "levelPar", "fields": {"_inGamePresenter": ref("inGamePresenter")}}]}]


# --- the scene -------------------------------------------------------------------------------


def scene():
    return {"nodes": [
        {"name": "Main Camera", "tag": "MainCamera",
         "transform": transform(position=camera_position(), rotation=(CAMERA_PITCH, 0, 0)),
         "components": [{"type": "Camera", "id": "mainCamera", "fields": {
             "fieldOfView": CAMERA_FOV, "nearClip": 0.3, "farClip": 100,
             "backgroundColor": [0.99, 0.88, 0.76, 1]}}]},
        {"name": "Sun", "transform": transform(rotation=(50, -30, 0)),
         "components": [{"type": "Light", "fields": {
             "type": "directional", "color": [1.0, 0.96, 0.88, 1], "intensity": 1.1,
             "ambientColor": [0.42, 0.42, 0.5, 1]}}]},
        {"name": "GlobalInspector", "components": [{"type": "GlobalInspector", "fields": {
            "PieceViewModels": [{"template": "templates/pieces/" + n} for n, _ in PIECES]}}]},
        {"name": "InGameInputManager", "components": [{"type": "InGameInputManager", "fields": {
            "_containerButtons": [], "_containerViews": []}}]},
    ] + stage_nodes() + [
        {"name": "InGamePresenter", "components": [{"type": "InGamePresenter", "id": "inGamePresenter", "fields": {
            "_rootView": ref("rootView"), "_isRandomize": True,
            "_randomizePieceColorCount": 12, "_randomizePieceCount": CAPACITY}}]},
        board(),
        cannon(),
        ui(),
    ] + scene_customers.scene_nodes("inGamePresenter") + assist() + managers()
        + scene_levelflow.scene_nodes() + scene_adflow.scene_nodes(SCREEN_W, SCREEN_H)
        + scene_feedback.scene_nodes("inGamePresenter", "rootView", "peopleEffectPresenter",
                                     "coinEffect")}


def stage_nodes():
    """The stage, before the presenter: it deals the stage's board on the jars it uses."""
    rows = [tier(row) for row in range(len(ROWS))]
    return scene_flow.stage_nodes(rows, max(ROWS), JAR_PITCH_X, JAR_DIAMETER + 0.7)


def managers():
    """The studio's managers: each one lives once and survives reloads of the level."""
    return [
        {"name": "GameManager", "components": [
            {"type": "ZKGameManager", "fields": {"IsDontDestroy": True}}]},
        {"name": "Parameter", "components": [
            {"type": "Parameter", "fields": {
                "IsDontDestroy": True, "_param": {"asset": "params/ParamMasterData"}}}]},
        {"name": "AudioManager", "components": [
            {"type": "ZKAudioManager", "fields": {
                "IsDontDestroy": True, "seSource": ref("seChannel"),
                "bgmSource": ref("bgmChannel")}}],
         "children": [
             {"name": "SE", "id": "seChannel", "components": [{"type": "AudioChannel"}]},
             {"name": "BGM", "id": "bgmChannel", "components": [{"type": "AudioChannel"}]}]},
        {"name": "VibrateManager", "components": [
            {"type": "ZKVibrateManager", "fields": {"IsDontDestroy": True}}]},
    ]


# --- checks and output -----------------------------------------------------------------------


def check_layout():
    """Everything of the board a player must see lands on screen, away from the header; the
    back row shows above the front row; and every flight between two way points keeps a piece
    out of every glass."""
    margin = 16
    header_bottom = SCREEN_H - 130
    jars = [pos for _, pos in jar_positions()]
    r = JAR_DIAMETER / 2
    for x, y, z in jars:
        for dx in (-r, r):
            for dy in (-JAR_HEIGHT / 2, JAR_HEIGHT / 2 + WAY_POINT_ABOVE_MOUTH + PIECE_RADIUS):
                sx, sy = project((x + dx, y + dy, z - r))
                if not (margin <= sx <= SCREEN_W - margin and margin <= sy <= header_bottom):
                    sys.exit("jar at %s leaves the screen: (%.0f, %.0f)" % ((x, y, z), sx, sy))
    for row in range(len(ROWS) - 1):
        (y0, z0), (y1, z1) = tier(row), tier(row + 1)
        back_foot = project((0, y0 - JAR_HEIGHT / 2, z0 - r))[1]
        front_mouth = project((0, y1 + JAR_HEIGHT / 2, z1 - r))[1]
        if back_foot <= front_mouth:
            sys.exit("row %d hides behind row %d" % (row + 1, row + 2))
    def way(j):
        return (j[0], j[1] + JAR_HEIGHT / 2 + WAY_POINT_ABOVE_MOUTH, j[2])
    for a in jars:
        for b in jars:
            if a is b:
                continue
            wa, wb = way(a), way(b)
            for s in range(101):
                q = [wa[i] + (wb[i] - wa[i]) * s / 100 for i in range(3)]
                for j in jars:
                    side = math.hypot(q[0] - j[0], q[2] - j[2]) - r - PIECE_RADIUS
                    above = q[1] - PIECE_RADIUS - (j[1] + JAR_HEIGHT / 2)
                    below = (j[1] - JAR_HEIGHT / 2) - (q[1] + PIECE_RADIUS)
                    if max(side, above, below) < 0:
                        sys.exit("a piece flying %s -> %s passes through the jar at %s" % (a, b, j))


def dump(value, indent=0):
    """JSON with short number lists on one line, so the files read like hand-written ones."""
    pad = "  " * indent
    if isinstance(value, (dict, list)):
        flat = _flat(value)
        if len(flat) + len(pad) <= 84 and flat.count("{") <= 2:
            return flat
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = ['%s  %s: %s' % (pad, json.dumps(k), dump(v, indent + 1))
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value):
            return "[" + ", ".join(dump(v) for v in value) + "]"
        items = [pad + "  " + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    if isinstance(value, dict) or isinstance(value, list):
        raise AssertionError
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return json.dumps(value, ensure_ascii=False)


def _flat(value):
    if isinstance(value, dict):
        return "{" + ", ".join("%s: %s" % (json.dumps(k), _flat(v)) for k, v in value.items()) + "}"
    if isinstance(value, list):
        return "[" + ", ".join(_flat(v) for v in value) + "]"
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return json.dumps(value, ensure_ascii=False)


def render(doc):
    """The text of one output file."""
    text = dump(doc) + "\n"
    json.loads(text)  # never write a file the game can't read
    return text


def outputs():
    """Every file the generator makes: path under content/ -> its text."""
    check_layout()
    check_cannon()
    files = {"templates/PieceView.json":
             render({"root": {"name": "PieceView", "components": [{"type": "PieceView"}]}})}
    for name, node in PIECES:
        files["templates/pieces/%s.json" % name] = render({"root": node})
    files["scenes/Ingame.json"] = render(scene())
    scene_customers.check_layout(project, SCREEN_W, SCREEN_H, len(PIECES))
    for rel, doc in scene_customers.templates().items():
        files[rel] = render(doc)
    return files


def main(argv=None):
    return content_files.main(__file__, "Writes content/scenes/Ingame.json and the templates it places.",
                              outputs, argv)


if __name__ == "__main__":
    sys.exit(main())
