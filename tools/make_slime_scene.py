#!/usr/bin/env python3
"""Writes the slime demo scene content/scenes/Slime.json.

Three slimes of distinct colours stand on a glossy table. Each is a soft body of circles: a
kinematic core that SlimeObject glides between its two heights on the M key or a click, and
two rings of dynamic blobs around it, each tied to the core by a spring (and the outer ones to
their neighbours, so the skin keeps its shape). SlimeAttractor pulls every blob of a slime
toward their centre through the 3D body on the blob's node, which drives the blob's 2D body.
SlimeRenderer hands every circle to the metaball material (content/shaders/Metaball.glsl),
which draws into a render target shown over the whole screen.

The world is ten times the size of the slime components' unit defaults (Box2D wants circles
of 0.2, not 0.02): the heights, the speed and the weight are scaled with it, so a move still
takes 0.4 s.
The table and the two side walls are the edges of huge static circles.

Deterministic output; run `python3 tools/make_slime_scene.py` after a change and commit the
scene with it. With --check it writes nothing and exits 1, naming the file, when the committed
scene differs. Python 3 standard library only.
"""

import json
import math
import os
import sys

import content_files
from design_screen import SCREEN_W, SCREEN_H


# --- the view -------------------------------------------------------------------------------------
VIEW_HEIGHT = 13.0                  # world units from the bottom to the top of the screen
VIEW_CENTRE_Y = 3.4
CAMERA_FOV = 40.0
CAMERA_DISTANCE = VIEW_HEIGHT / 2 / math.tan(math.radians(CAMERA_FOV) / 2)
VIEW_HALF_WIDTH = VIEW_HEIGHT / 2 * SCREEN_W / SCREEN_H

FLOOR_Y = 0.0
HUGE = 500.0                        # radius of the circles that make the table and the walls

# --- a slime --------------------------------------------------------------------------------------
CORE_RADIUS = 0.3
INNER = (7, 0.22)                   # blobs and their radius in the inner ring
OUTER = (14, 0.19)                  # ... and in the outer ring
GAP = 0.02
BLOB_MASS = 1.0
GRAVITY_SCALE = 4.0                 # weight at this scale
CORE_SPRING = (2.6, 0.22)           # frequency (Hz), damping ratio of a blob's tie to the core
SKIN_SPRING = (5.0, 0.3)            # ... of an outer blob's tie to its neighbour

SLIMES = [
    # name, colour, centre x, down and up heights of the core, speed (units/s)
    ("Pink", (1.0, 0.36, 0.64, 1), -2.38, 1.1, 5.6, 10.0),
    ("Lime", (0.50, 0.90, 0.22, 1), 0.0, 1.1, 6.8, 8.0),
    ("Sky", (0.26, 0.64, 1.0, 1), 2.38, 1.1, 5.0, 9.0),
]


def r4(v):
    out = round(v, 4)
    return 0.0 if out == 0 else out


def vec(*xs):
    return [r4(x) for x in xs]


def ref(i):
    return {"ref": i}


def ring(count, distance, phase):
    return [(distance * math.cos(phase + 2 * math.pi * k / count),
             distance * math.sin(phase + 2 * math.pi * k / count)) for k in range(count)]


def blob(node_id, name, at, radius, springs):
    return {"name": name, "id": node_id, "transform": {"position": vec(at[0], at[1], 0)},
            "components": [
                {"type": "PhysicsBody2D", "id": node_id + "_body", "fields": {
                    "bodyType": 0, "mass": BLOB_MASS, "gravityScale": GRAVITY_SCALE,
                    "linearDamping": 1.5, "fixedRotation": True}},
                {"type": "CircleShape2D", "id": node_id + "_circle", "fields": {
                    "radius": radius, "friction": 0.3}},
                # Driven by the 2D body: the attractor's pull reaches Box2D through it.
                {"type": "RigidBody", "fields": {"useGravity": False}},
            ] + [{"type": "SpringJoint2D", "fields": {
                "connectedBody": ref(other), "frequency": hz, "dampingRatio": ratio}}
                for other, hz, ratio in springs]}


def slime(name, color, x, down, up, speed):
    sid = name.lower()
    core_id = sid + "_core"
    inner_d = CORE_RADIUS + INNER[1] + GAP
    outer_d = inner_d + INNER[1] + OUTER[1] + GAP
    circles = [core_id + "_circle"]
    blobs = []
    for k, (dx, dy) in enumerate(ring(INNER[0], inner_d, 0.3)):
        bid = "%s_in%d" % (sid, k)
        blobs.append(blob(bid, "Inner%d" % k, (x + dx, down + dy), INNER[1],
                          [(core_id + "_body",) + CORE_SPRING]))
        circles.append(bid + "_circle")
    n = OUTER[0]
    for k, (dx, dy) in enumerate(ring(n, outer_d, 0.0)):
        bid = "%s_out%d" % (sid, k)
        neighbour = "%s_out%d_body" % (sid, (k + 1) % n)
        blobs.append(blob(bid, "Outer%d" % k, (x + dx, down + dy), OUTER[1],
                          [(core_id + "_body",) + CORE_SPRING, (neighbour,) + SKIN_SPRING]))
        circles.append(bid + "_circle")
    core = {"name": "Core", "id": core_id, "transform": {"position": vec(x, down, 0)},
            "components": [
                {"type": "PhysicsBody2D", "id": core_id + "_body", "fields": {"bodyType": 1}},
                {"type": "CircleShape2D", "id": core_id + "_circle",
                 "fields": {"radius": CORE_RADIUS, "friction": 0.3}}]}
    return {"name": name + "Slime", "id": sid, "components": [
        {"type": "SlimeObject", "fields": {
            "Color": list(color), "Circles": [ref(c) for c in circles],
            "_body2D": ref(core_id + "_body"), "_downPosY": down, "_upPosY": up,
            "_speed": speed}},
        {"type": "SlimeAttractor"}],
        "children": [core] + blobs}


def static_circle(name, x, y):
    return {"name": name, "transform": {"position": vec(x, y, 0)}, "components": [
        {"type": "PhysicsBody2D", "fields": {"bodyType": 2}},
        {"type": "CircleShape2D", "fields": {"radius": HUGE, "friction": 0.6}}]}


def scene():
    slimes = [slime(*s) for s in SLIMES]
    return {"nodes": [
        {"name": "Main Camera", "tag": "MainCamera",
         "transform": {"position": vec(0, VIEW_CENTRE_Y, -CAMERA_DISTANCE)},
         "components": [{"type": "Camera", "fields": {
             "fieldOfView": CAMERA_FOV, "nearClip": 1, "farClip": 100,
             "backgroundColor": [0.97, 0.9, 0.88, 1]}}]},
        {"name": "Table", "children": [
            static_circle("Top", 0, FLOOR_Y - HUGE),
            static_circle("LeftWall", -VIEW_HALF_WIDTH - HUGE, FLOOR_Y + HUGE),
            static_circle("RightWall", VIEW_HALF_WIDTH + HUGE, FLOOR_Y + HUGE)]},
        {"name": "Slimes", "id": "slimes", "components": [
            {"type": "SlimeRenderer", "fields": {
                "material": ref("metaball"), "_renderTarget": ref("target"),
                "_slimes": [ref(s["id"]) for s in slimes]}}],
         "children": slimes},
        {"name": "Metaballs", "components": [
            {"type": "ShaderMaterial", "id": "metaball", "fields": {
                "shader": "shaders/Metaball",
                "floats": {"_FloorY": FLOOR_Y, "_Influence": 3.4, "_Threshold": 0.75}}},
            # Authored at 1024 x 1024: SlimeRenderer halves the screen's size until it fits (a 1080 x
            # 1920 phone draws the slimes at 540 x 960).
            {"type": "RenderTarget", "id": "target", "fields": {
                "width": 1024, "height": 1024, "material": ref("metaball"), "showOnScreen": True}}]},
    ]}


def check():
    """The slimes stand inside the walls and the view, and no two overlap at the start."""
    reach = CORE_RADIUS + 2 * (INNER[1] + GAP) + 2 * OUTER[1]
    xs = [s[2] for s in SLIMES]
    for name, _, x, down, up, _ in SLIMES:
        if abs(x) + reach > VIEW_HALF_WIDTH:
            sys.exit("slime %s leaves the view" % name)
        if down - reach < FLOOR_Y - 0.1:
            sys.exit("slime %s starts too deep in the table" % name)
        if up + reach > VIEW_CENTRE_Y + VIEW_HEIGHT / 2:
            sys.exit("slime %s goes above the view" % name)
    for a, b in zip(xs, xs[1:]):
        if b - a < 2 * reach - 0.01:
            sys.exit("slimes at %.2f and %.2f overlap" % (a, b))
    count = sum(1 + INNER[0] + OUTER[0] for _ in SLIMES)
    if count > 256:
        sys.exit("%d spheres: the metaball arrays hold 256" % count)


def render(doc):
    text = json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
    json.loads(text)
    return text


def outputs():
    check()
    return {"scenes/Slime.json": render(scene())}


def main(argv=None):
    return content_files.main(__file__, "Writes content/scenes/Slime.json.", outputs, argv)


if __name__ == "__main__":
    sys.exit(main())
