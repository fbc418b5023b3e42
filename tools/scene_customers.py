"""The customers of the level scene: their queue on a strip of floor behind the board, their
models (one template each, in their own colours) with six animation states, the speech
balloon with its confetti and fail mark, the angry burst, the orders, the coin effect and the
coin counter. tools/make_ingame_scene.py calls the functions at the bottom; this module writes
nothing itself.

The queue stands in the band above the back row of jars, which the board leaves free: the
customer being served at the left, the line going back and to the right (so the first
customers are seen three-quarters on and the later ones tail off the screen), the balloon
beside the head customer's face and the coin counter in the corner above it. The customers
face a point in front of the balloon; a served one walks off the left edge of the screen.

Every customer is made of the same three unit meshes (a sphere, a capsule, a box), sized by
the nodes' scales and told apart by colour, so the whole queue costs three draw calls. The
meshes have few sides and the small parts (eyes, shoes) are boxes: the customers are small
on screen, and the twelve of them stay under a third of the level's triangles, which keeps
the level at 60 frames a second on two cores of a software renderer.

Python 3 standard library only.
"""

import math

# --- the queue -------------------------------------------------------------------------------
FLOOR_Y = 3.2              # the strip the customers stand on (its top)
STAND = (-1.5, FLOOR_Y, 7.0)         # where the head of the line stands
LOOK_AT = (-3.5, FLOOR_Y, 5.5)       # the point the line faces (in front of the balloon)
EXIT = (-7.5, FLOOR_Y, 5.5)          # off the left edge of the screen, at the customers' height
STAND_BEHIND_SPAN = 1.15   # between neighbours in the line
BALLOON = (-3.0, 4.6, 6.2)           # beside the head customer's face
BALLOON_SIZE = (1.5, 1.1, 0.16)      # an ellipse facing the camera
CANDY_SCALE = 1.0          # the order's piece model is shown at its own size

# The orders, one per customer: with the random deal of twelve types every type is wanted
# once, in an order that mixes the shapes.
ORDER_IDS = [3, 8, 1, 11, 6, 2, 9, 12, 4, 7, 10, 5]

# --- the people ------------------------------------------------------------------------------
SKINS = [(1.0, 0.84, 0.7, 1), (0.92, 0.72, 0.56, 1), (0.76, 0.55, 0.38, 1),
         (0.55, 0.37, 0.24, 1), (0.98, 0.8, 0.66, 1), (0.84, 0.63, 0.47, 1)]
HAIR = [(0.2, 0.13, 0.08, 1), (0.85, 0.62, 0.2, 1), (0.1, 0.1, 0.12, 1), (0.6, 0.25, 0.12, 1),
        (0.7, 0.7, 0.72, 1), (0.35, 0.2, 0.1, 1)]
# (shirt, trousers, shoes, height scale, headwear: None, "cap" or "bun")
OUTFITS = [
    ((0.95, 0.3, 0.3, 1), (0.2, 0.25, 0.45, 1), (0.25, 0.15, 0.1, 1), 1.0, "cap"),
    ((0.25, 0.6, 0.95, 1), (0.3, 0.3, 0.32, 1), (0.9, 0.9, 0.9, 1), 0.95, None),
    ((0.98, 0.78, 0.2, 1), (0.45, 0.3, 0.2, 1), (0.2, 0.2, 0.22, 1), 1.04, "bun"),
    ((0.3, 0.75, 0.4, 1), (0.85, 0.8, 0.65, 1), (0.4, 0.22, 0.12, 1), 0.92, None),
    ((0.7, 0.35, 0.85, 1), (0.15, 0.15, 0.2, 1), (0.95, 0.3, 0.4, 1), 1.0, "bun"),
    ((1.0, 0.55, 0.2, 1), (0.25, 0.45, 0.35, 1), (0.2, 0.15, 0.1, 1), 0.97, "cap"),
    ((0.95, 0.95, 0.95, 1), (0.2, 0.2, 0.6, 1), (0.3, 0.2, 0.15, 1), 1.03, None),
    ((0.95, 0.5, 0.7, 1), (0.35, 0.35, 0.4, 1), (0.9, 0.9, 0.95, 1), 0.94, "bun"),
    ((0.2, 0.65, 0.7, 1), (0.6, 0.45, 0.3, 1), (0.15, 0.15, 0.15, 1), 1.0, "cap"),
    ((0.55, 0.8, 0.25, 1), (0.3, 0.2, 0.35, 1), (0.5, 0.3, 0.15, 1), 0.96, None),
    ((0.85, 0.2, 0.45, 1), (0.2, 0.3, 0.3, 1), (0.85, 0.85, 0.85, 1), 1.02, "bun"),
    ((0.35, 0.4, 0.9, 1), (0.8, 0.7, 0.5, 1), (0.25, 0.2, 0.2, 1), 0.98, "cap"),
]
EYES = (0.12, 0.1, 0.1, 1)

# Unit meshes shared by every customer and the balloon (the renderer batches by mesh size).
SPHERE = {"mesh": "sphere", "size": [1, 1, 1], "segments": 8}
CAPSULE_LENGTH = 2.5  # a capsule mesh 2.5 times as long as wide, scaled to each limb
CAPSULE = {"mesh": "capsule", "size": [1, CAPSULE_LENGTH, 1], "segments": 8}
BOX = {"mesh": "box", "size": [1, 1, 1]}
# The balloon is large on screen: a rounder sphere of its own (one more draw call).
BALLOON_SPHERE = {"mesh": "sphere", "size": [1, 1, 1], "segments": 16}

# Body measures (before the customer's height scale), world units; feet at 0.
HIP_Y = 0.72
SHOULDER_Y = 0.52          # above the hips (the torso's pivot)
SHOULDER_X = 0.27
NECK_Y = 0.66
LEG_LENGTH, LEG_WIDTH = 0.72, 0.17
ARM_LENGTH, ARM_WIDTH = 0.56, 0.13

# --- helpers ---------------------------------------------------------------------------------


def r3(v):
    out = round(v, 4)
    return 0.0 if out == 0 else out


def vec(*xs):
    return [r3(x) for x in xs]


def ref(node_id):
    return {"ref": node_id}


def shape(kind, color, gloss=0.35):
    fields = dict(kind)
    fields.update({"color": list(color), "glossiness": gloss})
    return {"type": "MeshRenderer", "fields": fields}


def part(name, kind, color, position, scale, rotation=None, gloss=0.35):
    """A node showing one unit mesh at `position`, sized by `scale`."""
    t = {"position": vec(*position), "scale": vec(*scale)}
    if rotation:
        t["rotation"] = vec(*rotation)
    return {"name": name, "transform": t, "components": [shape(kind, color, gloss)]}


def limb(name, color, length, width, down=True):
    """A capsule hanging from its node's origin (a joint), `length` long."""
    return part(name, CAPSULE, color, (0, -length / 2 if down else length / 2, 0),
                (width, length / CAPSULE_LENGTH, width))


def track(state, prop, keys):
    """keys: [(seconds, (x, y, z)), ...]"""
    return {"type": "AnimationTrack", "fields": {
        "state": state, "property": prop,
        "times": [r3(t) for t, _ in keys], "values": [vec(*v) for _, v in keys]}}


# --- the six states --------------------------------------------------------------------------
# Each state poses every animated joint, so a change of state never leaves a limb where the
# previous state put it. Rotations are local Euler degrees: about X a positive angle swings a
# hanging limb backward (negative: forward and up); about Z a positive angle swings the right
# arm out to the right (the left arm takes negative angles).


def poses(hip_y):
    rest_l, rest_r = (0, 0, -6), (0, 0, 6)
    torso = (0, hip_y, 0)
    up = (0, hip_y + 0.03, 0)
    s = {}
    # An idle that breathes and looks around.
    s["standing"] = {
        "Torso": {"position": [(0, torso), (1.2, (0, hip_y + 0.012, 0)), (2.4, torso)],
                  "rotation": [(0, (0, 0, 0)), (1.2, (0, 0, 1.5)), (2.4, (0, 0, 0))]},
        "Head": {"rotation": [(0, (0, 0, 0)), (0.8, (0, 12, 0)), (1.6, (0, -8, 0)),
                              (2.4, (0, 0, 0))]},
        "ArmL": {"rotation": [(0, rest_l), (1.2, (0, 0, -9)), (2.4, rest_l)]},
        "ArmR": {"rotation": [(0, rest_r), (1.2, (0, 0, 9)), (2.4, rest_r)]},
        "LegL": {"rotation": [(0, (0, 0, 0))]},
        "LegR": {"rotation": [(0, (0, 0, 0))]},
    }
    # A walk: legs and opposite arms swing, the body bobs twice a stride.
    s["walking"] = {
        "Torso": {"position": [(0, torso), (0.2, up), (0.4, torso), (0.6, up), (0.8, torso)],
                  "rotation": [(0, (4, 0, 0))]},
        "Head": {"rotation": [(0, (-4, 0, 0))]},
        "ArmL": {"rotation": [(0, (30, 0, -6)), (0.4, (-30, 0, -6)), (0.8, (30, 0, -6))]},
        "ArmR": {"rotation": [(0, (-30, 0, 6)), (0.4, (30, 0, 6)), (0.8, (-30, 0, 6))]},
        "LegL": {"rotation": [(0, (-32, 0, 0)), (0.4, (32, 0, 0)), (0.8, (-32, 0, 0))]},
        "LegR": {"rotation": [(0, (32, 0, 0)), (0.4, (-32, 0, 0)), (0.8, (32, 0, 0))]},
    }
    # The order: the right arm points forward and up at the balloon, with a little wag; the
    # other hand on the hip, the head raised toward the balloon.
    s["pointing"] = {
        "Torso": {"position": [(0, torso)], "rotation": [(0, (0, -8, 0))]},
        "Head": {"rotation": [(0, (-12, 6, 0)), (0.6, (-14, 10, 4)), (1.2, (-12, 6, 0))]},
        "ArmL": {"rotation": [(0, (10, 0, -32))]},
        "ArmR": {"rotation": [(0, (-118, 0, 8)), (0.3, (-132, 0, 8)), (0.6, (-118, 0, 8)),
                              (0.9, (-132, 0, 8)), (1.2, (-118, 0, 8))]},
        "LegL": {"rotation": [(0, (0, 0, 0))]},
        "LegR": {"rotation": [(0, (0, 0, 0))]},
    }
    # Leaving angry: bent over an invisible barrow, both arms forward and low on its handles,
    # short heavy steps.
    s["wheelbarrow"] = {
        "Torso": {"position": [(0, torso), (0.25, (0, hip_y - 0.03, 0)), (0.5, torso),
                               (0.75, (0, hip_y - 0.03, 0)), (1.0, torso)],
                  "rotation": [(0, (24, 0, 0)), (0.5, (26, 0, 0)), (1.0, (24, 0, 0))]},
        "Head": {"rotation": [(0, (-22, 0, 0))]},
        "ArmL": {"rotation": [(0, (-62, 0, -10)), (0.5, (-58, 0, -10)), (1.0, (-62, 0, -10))]},
        "ArmR": {"rotation": [(0, (-62, 0, 10)), (0.5, (-58, 0, 10)), (1.0, (-62, 0, 10))]},
        "LegL": {"rotation": [(0, (-22, 0, 0)), (0.5, (22, 0, 0)), (1.0, (-22, 0, 0))]},
        "LegR": {"rotation": [(0, (22, 0, 0)), (0.5, (-22, 0, 0)), (1.0, (22, 0, 0))]},
    }
    # A shrug: shoulders up, forearms out with the palms up, the head tilted; then down again.
    shrug_l, shrug_r = (-38, 0, -48), (-38, 0, 48)
    s["whatever"] = {
        "Torso": {"position": [(0, torso), (0.3, (0, hip_y + 0.05, 0)), (0.9, (0, hip_y + 0.05, 0)),
                               (1.25, torso), (1.6, torso)],
                  "rotation": [(0, (0, 0, 0)), (0.3, (-4, 0, 0)), (0.9, (-4, 0, 0)),
                               (1.25, (0, 0, 0))]},
        "Head": {"rotation": [(0, (0, 0, 0)), (0.3, (0, 0, 16)), (0.9, (0, 0, 16)),
                              (1.25, (0, 0, 0)), (1.6, (0, 0, 0))]},
        "ArmL": {"rotation": [(0, rest_l), (0.3, shrug_l), (0.9, shrug_l), (1.25, rest_l),
                              (1.6, rest_l)]},
        "ArmR": {"rotation": [(0, rest_r), (0.3, shrug_r), (0.9, shrug_r), (1.25, rest_r),
                              (1.6, rest_r)]},
        "LegL": {"rotation": [(0, (0, 0, 0))]},
        "LegR": {"rotation": [(0, (0, 0, 0))]},
    }
    # Joy: both arms high and waving, the head thrown back (the jump is the code's).
    s["joy"] = {
        "Torso": {"position": [(0, torso), (0.15, up), (0.3, torso), (0.45, up), (0.6, torso)],
                  "rotation": [(0, (-6, 0, 0))]},
        "Head": {"rotation": [(0, (-18, 0, 0)), (0.3, (-18, 0, 6)), (0.6, (-18, 0, 0))]},
        "ArmL": {"rotation": [(0, (0, 0, -160)), (0.15, (0, 0, -140)), (0.3, (0, 0, -160)),
                              (0.45, (0, 0, -140)), (0.6, (0, 0, -160))]},
        "ArmR": {"rotation": [(0, (0, 0, 160)), (0.15, (0, 0, 140)), (0.3, (0, 0, 160)),
                              (0.45, (0, 0, 140)), (0.6, (0, 0, 160))]},
        "LegL": {"rotation": [(0, (0, 0, -4)), (0.3, (0, 0, -10)), (0.6, (0, 0, -4))]},
        "LegR": {"rotation": [(0, (0, 0, 4)), (0.3, (0, 0, 10)), (0.6, (0, 0, 4))]},
    }
    return s


STATES = ["standing", "walking", "pointing", "wheelbarrow", "whatever", "joy"]


def tracks_for(joint, all_poses):
    out = []
    for state in STATES:
        for prop, keys in all_poses[state].get(joint, {}).items():
            out.append(track(state, prop, keys))
    return out


def customer(number):
    """The template of customer `number` (from 1): a humanoid in its own colours."""
    shirt, trousers, shoes, height, headwear = OUTFITS[(number - 1) % len(OUTFITS)]
    skin = SKINS[(number - 1) % len(SKINS)]
    hair = HAIR[(number * 5) % len(HAIR)]
    ps = poses(HIP_Y)

    head_children = [
        part("Face", SPHERE, skin, (0, 0.2, 0), (0.4, 0.42, 0.4)),
        part("Hair", SPHERE, hair, (0, 0.28, -0.03), (0.43, 0.3, 0.43)),
        part("EyeL", BOX, EYES, (-0.08, 0.22, 0.18), (0.05, 0.06, 0.04), gloss=0.8),
        part("EyeR", BOX, EYES, (0.08, 0.22, 0.18), (0.05, 0.06, 0.04), gloss=0.8),
    ]
    if headwear == "cap":
        head_children.append(part("Cap", SPHERE, shirt, (0, 0.34, -0.01), (0.45, 0.2, 0.45)))
    elif headwear == "bun":
        head_children.append(part("Bun", SPHERE, hair, (0, 0.42, -0.1), (0.2, 0.2, 0.2)))

    def joint(name, position, children):
        return {"name": name, "transform": {"position": vec(*position)},
                "components": tracks_for(name, ps), "children": children}

    def arm(side):
        x = -SHOULDER_X if side == "L" else SHOULDER_X
        return joint("Arm" + side, (x, SHOULDER_Y, 0), [
            limb("Sleeve", shirt, ARM_LENGTH, ARM_WIDTH),
            part("Hand", SPHERE, skin, (0, -ARM_LENGTH - 0.02, 0), (0.12, 0.12, 0.12))])

    def leg(side):
        x = -0.1 if side == "L" else 0.1
        return joint("Leg" + side, (x, HIP_Y, 0), [
            limb("Trouser", trousers, LEG_LENGTH, LEG_WIDTH),
            part("Shoe", BOX, shoes, (0, -LEG_LENGTH + 0.03, 0.05), (0.16, 0.09, 0.26))])

    torso = joint("Torso", (0, HIP_Y, 0), [
        part("Body", CAPSULE, shirt, (0, 0.27, 0), (0.46, 0.7 / CAPSULE_LENGTH, 0.32)),
        joint("Head", (0, NECK_Y, 0), head_children),
        arm("L"), arm("R")])

    name = "Customer%02d" % number
    return {"name": name, "components": [
        {"type": "PersonModelView", "fields": {"_animation": ref("controller")}},
        {"type": "HumanoidAnimationController", "id": "controller",
         "fields": {"_animator": ref("model")}}],
        "children": [{"name": "Model", "id": "model",
                      "transform": {"scale": vec(height, height, height)},
                      "components": [{"type": "ModelAnimator"}],
                      "children": [torso, leg("L"), leg("R")]}]}


# --- the balloon, the burst and the line -----------------------------------------------------

CONFETTI_COLORS = [[0.92, 0.12, 0.15, 1], [1.0, 0.86, 0.1, 1], [0.1, 0.82, 0.95, 1],
                   [1.0, 0.45, 0.72, 1], [0.68, 0.96, 0.18, 1]]


def balloon():
    w, h, d = BALLOON_SIZE
    white = (1, 1, 1, 1)
    picture = {"name": "Picture", "id": "balloonPicture",
               "components": [shape(BALLOON_SPHERE, white, gloss=0.2)],
               "transform": {"scale": vec(w, h, d)},
               "children": []}
    # The tail is a row of bubbles down toward the customer, and the order's model stands in
    # front. The picture's scale is undone below it, so the bubbles are round and the model
    # keeps its own size and shape.
    tail = [{"name": "Tail%d" % k, "transform": {
                "position": vec((0.6 + 0.2 * k) / w, (-0.5 - 0.14 * k) / h, 0),
                "scale": vec(b / w, b / h, b / d)},
             "components": [shape(SPHERE, white, gloss=0.2)]}
            for k, b in enumerate((0.26, 0.18, 0.12))]
    picture["children"] = tail + [{
        "name": "Target", "id": "balloonTarget",
        "transform": {"position": [0, 0, r3(-0.4 / d)],
                      "scale": vec(CANDY_SCALE / w, CANDY_SCALE / h, CANDY_SCALE / d)}}]
    fail = {"name": "FailMark", "id": "balloonFail", "active": False, "children": [
        part("Stroke1", BOX, (0.9, 0.1, 0.12, 1), (0, 0, 0), (0.9, 0.16, 0.08), (0, 0, 45)),
        part("Stroke2", BOX, (0.9, 0.1, 0.12, 1), (0, 0, 0), (0.9, 0.16, 0.08), (0, 0, -45))]}
    confetti = {"name": "Confetti", "transform": {"position": [0, 0.3, -0.2]},
                "components": [{"type": "ParticleEffect", "id": "balloonConfetti", "fields": {
                    "count": 70, "speed": 5, "spreadDegrees": 60, "lifetime": 1.4,
                    "gravity": vec(0, -6, 0), "startSize": 0.16, "endSize": 0.1,
                    "colors": CONFETTI_COLORS, "shape": "quad"}}]}
    return {"name": "SpeechBalloon", "transform": {"position": vec(*BALLOON)},
            "components": [{"type": "SpeechBalloon", "id": "speechBalloon", "fields": {
                "_balloon": ref("balloonPicture"), "TargetParent": ref("balloonTarget"),
                "_confetti": ref("balloonConfetti"), "_fail": ref("balloonFail")}}],
            "children": [picture, confetti, fail]}


def queue():
    people = [{"template": "templates/customers/Customer%02d" % n, "id": "customer%d" % n}
              for n in range(1, len(ORDER_IDS) + 1)]
    marker = lambda name, node_id, p: {"name": name, "id": node_id,
                                       "transform": {"position": vec(*p)}}
    floor_depth = 11.0
    floor = {"name": "Floor", "transform": {"position": vec(0, FLOOR_Y - 0.15,
                                                           STAND[2] - 1.0 + floor_depth / 2)},
             "children": [
                 part("Top", BOX, (0.93, 0.8, 0.68, 1), (0, 0, 0), (18, 0.3, floor_depth),
                      gloss=0.1),
                 # A darker kerb along the front edge, so the strip reads as a floor.
                 part("Kerb", BOX, (0.8, 0.62, 0.48, 1), (0, -0.1, -floor_depth / 2 + 0.12),
                      (18, 0.56, 0.24), gloss=0.1)]}
    burst = {"name": "AngryBurst", "transform": {"position": vec(STAND[0], FLOOR_Y + 2.0,
                                                                STAND[2] - 0.2)},
             "components": [{"type": "ParticleEffect", "id": "angryBurst", "fields": {
                 "count": 40, "speed": 3.5, "spreadDegrees": 50, "lifetime": 0.9,
                 "gravity": vec(0, 1.5, 0), "startSize": 0.2, "endSize": 0.05,
                 "colors": [[0.85, 0.05, 0.05, 1], [0.25, 0.05, 0.05, 1], [1.0, 0.45, 0.1, 1]],
                 "shape": "quad"}}]}
    return {"name": "Customers", "components": [
        {"type": "PeopleAnimationEffectView", "id": "peopleAnimation", "fields": {
            "_people": [ref(p["id"]) for p in people],
            "_standBehindSpan": STAND_BEHIND_SPAN,
            "_targetStandPos": ref("customerStand"), "_targetLookAtPos": ref("customerLookAt"),
            "_moveOutPos": ref("customerExit"), "_angryEffect": ref("angryBurst"),
            "_lookAtSeconds": 0.5, "_moveToSeconds": 1.5}}],
        "children": [floor, marker("Stand", "customerStand", STAND),
                     marker("LookAt", "customerLookAt", LOOK_AT),
                     marker("Exit", "customerExit", EXIT), burst] + people}


# --- coins -----------------------------------------------------------------------------------
COIN_SIZE = 64
GOLD = [1.0, 0.78, 0.15, 1]
GOLD_DARK = [0.85, 0.55, 0.05, 1]


def ui_rect(anchored=(0, 0), size=(100, 100), anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5),
            pivot=(0.5, 0.5)):
    return {"type": "UiRect", "fields": {
        "anchorMin": vec(*anchor_min), "anchorMax": vec(*anchor_max), "pivot": vec(*pivot),
        "anchoredPosition": vec(*anchored), "sizeDelta": vec(*size)}}


def coin_face(name, size):
    """A gold disc with a darker rim and a star: plain UI shapes (no sprite), so every coin
    joins the UI's one draw."""
    return [
        ui_rect(size=(size, size)),
        {"type": "Image", "fields": {"color": GOLD_DARK, "cornerRadius": size / 2,
                                     "raycastTarget": False}}], [
        {"name": name + "Face", "components": [
            ui_rect(size=(size * 0.8, size * 0.8)),
            {"type": "Image", "fields": {"color": GOLD, "cornerRadius": size * 0.4,
                                         "raycastTarget": False}}]},
        {"name": name + "Mark", "components": [
            ui_rect(size=(size, size)),
            {"type": "TextLabel", "fields": {"text": "$", "fontSize": size * 0.55,
                                             "color": GOLD_DARK, "alignment": 4,
                                             "raycastTarget": False}}]}]


def coin_template():
    components, children = coin_face("Coin", COIN_SIZE)
    # Anchored at the canvas's lower-left corner: the coin effect places it by screen point.
    components[0] = ui_rect(size=(COIN_SIZE, COIN_SIZE), anchor_min=(0, 0), anchor_max=(0, 0))
    return {"root": {"name": "Coin", "components": components, "children": children}}


def coin_layer():
    """Where coins fly: a canvas layer over the board and under the popups."""
    return {"name": "Coins", "id": "coinCanvas", "components": [
        ui_rect(size=(0, 0), anchor_min=(0, 0), anchor_max=(1, 1)),
        {"type": "Canvas"}]}


def coin_counter():
    """The counter in the top-left corner, on the row of the Restart button."""
    components, children = coin_face("CounterCoin", 56)
    icon = {"name": "Icon", "id": "coinCounterIcon",
            "components": [ui_rect(anchored=(40, 0), size=(56, 56), anchor_min=(0, 0.5),
                                   anchor_max=(0, 0.5))] + components[1:],
            "children": children}
    return {"name": "CoinCounter", "id": "coinCounter", "components": [
        ui_rect(anchored=(24, -150), size=(170, 70), anchor_min=(0, 1), anchor_max=(0, 1),
                pivot=(0, 1)),
        {"type": "Image", "fields": {"color": [1, 1, 1, 0.75], "cornerRadius": 35,
                                     "raycastTarget": False}},
        {"type": "CoinCounter", "fields": {"_coinEffectView": ref("coinEffect"),
                                           "_label": ref("coinCounterLabel")}}],
        "children": [icon, {"name": "Count", "id": "coinCounterLabel", "components": [
            ui_rect(anchored=(-14, 0), size=(90, 60), anchor_min=(1, 0.5),
                    anchor_max=(1, 0.5), pivot=(1, 0.5)),
            {"type": "TextLabel", "fields": {"text": "0", "fontSize": 40,
                                             "color": [0.45, 0.22, 0.1, 1], "alignment": 4,
                                             "raycastTarget": False}}]}]}


# --- what make_ingame_scene.py calls -----------------------------------------------------------


def scene_nodes(presenter_id):
    """The queue, the balloon, the order presenter and the coin effect, for the scene's roots.
    `presenter_id` is the id of the level's InGamePresenter component."""
    orders = {"name": "PeopleEffectPresenter", "components": [
        {"type": "PeopleEffectPresenter", "id": "peopleEffect", "fields": {
            "_inGamePresenter": ref(presenter_id), "_peopleAnimation": ref("peopleAnimation"),
            "_speechBalloon": ref("speechBalloon"), "_peopleOrderIds": ORDER_IDS,
            "_waitingForMovingContainer": 1.0, "_moveToSpeechBalloonTime": 0.5}}]}
    coins = {"name": "CoinEffect", "components": [
        {"type": "CoinEffectView", "id": "coinEffect", "fields": {
            "_inGamePresenter": ref(presenter_id),
            "_coinEffect": {"template": "templates/Coin"},
            "_canvas": ref("coinCanvas"), "_coinMoveToPos": ref("coinCounterIcon"),
            "_waitingCoinAppearTime": 0.4, "_waitingCoinMoveTime": 1.0}}]}
    return [queue(), balloon(), orders, coins]


def templates():
    """Template files under content/ -> their documents."""
    files = {"templates/Coin.json": coin_template()}
    for n in range(1, len(ORDER_IDS) + 1):
        files["templates/customers/Customer%02d.json" % n] = {"root": customer(n)}
    return files


def check_layout(project, screen_w, screen_h, type_count):
    """The orders fit the deal; the head of the line, the balloon and the first customers
    stand in the band above the board and below the counter's row; served customers leave
    the screen."""
    if sorted(ORDER_IDS) != list(range(1, type_count + 1)):
        raise SystemExit("the orders must want every one of the %d types once" % type_count)
    counter_row = screen_h - 150 - 70 - 6    # below the counter and the Restart button
    board_top = 745                          # above the back row's way points
    length = math.hypot(STAND[0] - LOOK_AT[0], STAND[2] - LOOK_AT[2])
    d = ((STAND[0] - LOOK_AT[0]) / length, 0, (STAND[2] - LOOK_AT[2]) / length)
    for i in range(4):
        s = STAND_BEHIND_SPAN * i
        feet = (STAND[0] + d[0] * s, FLOOR_Y, STAND[2] + d[2] * s)
        for dy in (0.0, 1.95):
            x, y = project((feet[0], feet[1] + dy, feet[2]))
            if not (0 <= x <= screen_w and board_top <= y <= counter_row):
                raise SystemExit("customer %d leaves its band: (%.0f, %.0f)" % (i + 1, x, y))
    w, h, _ = BALLOON_SIZE
    for dx, dy in ((-w / 2, 0), (w / 2, 0), (0, h / 2), (0, -h / 2)):
        x, y = project((BALLOON[0] + dx, BALLOON[1] + dy, BALLOON[2]))
        if not (0 <= x <= screen_w and board_top <= y <= counter_row):
            raise SystemExit("the balloon leaves its band: (%.0f, %.0f)" % (x, y))
    if project((EXIT[0] + 1.0, EXIT[1] + 2.0, EXIT[2]))[0] >= 0:
        raise SystemExit("a served customer at the exit would still be seen")
