#!/usr/bin/env python3
"""Writes the enemy character templates (assets/templates/<Kind>.template.json) from the tables
below, each with its animator controller (assets/anim/<Kind>.animator.json: idle, walk and a floaty
low-gravity walk on the bools "walk" and "LowGravity", and a layer per limb showing it inflated),
and the standard character as the game test fixture (tests/fixtures/game).

There are three kinds, one body scaled and coloured three ways (KINDS): the standard Enemy; the
Brute, big and slow, whose parts swell more slowly so it takes longer under the beam; and the Imp,
small and quick, which swells fast but gives less time to aim.

The character is a puppet of seven rigid parts, siblings under the root, each a rounded mesh whose
blend shape 0 is its inflated look (the part's size), with a collider that grows with it. While alive the parts are kinematic and follow the
root; the ragdoll switch makes them dynamic, held together by cone-twist joints. Every part is on
the "Enemy" layer, where the rig's clear-way test looks for characters.

Run from the repository root: tools/make_enemy.py
"""

import json
import pathlib
import re

ENEMY_LAYER = 8

# Each kind: body scale, walk speed scale (of the tuning's walk speeds), inflation speed scale
# (of each part's own ratio), and its colours (skin, shirt, trousers).
KINDS = {
    "Enemy": (1.0, 1.0, 1.0, ((1.0, 0.84, 0.7, 1), (1.0, 0.55, 0.47, 1), (0.46, 0.6, 0.95, 1))),
    "Brute": (1.3, 0.65, 0.55, ((0.78, 0.9, 0.62, 1), (0.46, 0.7, 0.42, 1), (0.5, 0.46, 0.44, 1))),
    "Imp": (0.65, 1.45, 2.0, ((0.98, 0.8, 0.92, 1), (0.74, 0.52, 0.95, 1), (1.0, 0.78, 0.5, 1))),
}

# name: centre, mass, shape (sphere radius | capsule radius and height), joined to (part, anchor
#       in own space, twist axis), adjacency, speed ratio, colour
SKIN, SHIRT, TROUSERS = 0, 1, 2  # the kind's colours
PARTS = {
    "BottomBody": ((0, 0.9, 0), 3.0, ("sphere", 0.2), None,
                   ["TopBody", "LeftLeg", "RightLeg"], 1.0, TROUSERS),
    "TopBody": ((0, 1.25, 0), 3.0, ("capsule", 0.24, 0.62), ("BottomBody", (0, -0.3, 0), (0, 1, 0)),
                ["Head", "LeftArm", "RightArm", "BottomBody"], 1.0, SHIRT),
    "Head": ((0, 1.72, 0), 1.5, ("sphere", 0.22), ("TopBody", (0, -0.2, 0), (0, 1, 0)),
             ["TopBody"], 1.2, SKIN),
    "LeftArm": ((-0.36, 1.18, 0), 1.0, ("capsule", 0.085, 0.6),
                ("TopBody", (0, 0.24, 0), (0, -1, 0)), ["TopBody"], 1.4, SHIRT),
    "RightArm": ((0.36, 1.18, 0), 1.0, ("capsule", 0.085, 0.6),
                 ("TopBody", (0, 0.24, 0), (0, -1, 0)), ["TopBody"], 1.4, SHIRT),
    "LeftLeg": ((-0.12, 0.42, 0), 2.0, ("capsule", 0.1, 0.8),
                ("BottomBody", (0, 0.38, 0), (0, -1, 0)), ["BottomBody"], 1.2, TROUSERS),
    "RightLeg": ((0.12, 0.42, 0), 2.0, ("capsule", 0.1, 0.8),
                 ("BottomBody", (0, 0.38, 0), (0, -1, 0)), ["BottomBody"], 1.2, TROUSERS),
}

# How far a part swells past its rounded form when fully inflated, as a fraction of its radius.
SWELL = 0.9
# Primitive kinds of the engine's procedural meshes.
SPHERE, CAPSULE = 2, 3

# AI field of each part.
FIELDS = {"LeftLeg": "leftLeg", "RightLeg": "rightLeg", "LeftArm": "leftArm",
          "RightArm": "rightArm", "Head": "head", "TopBody": "topBody",
          "BottomBody": "bottomBody"}

ROOT, AI, RAGDOLL, BALLOON, SAMPLE, ANIMATOR = 1, 2, 3, 4, 5, 6

# The four limb layers and the pose each shows at full weight: (part, property, value).
LIMB_LAYERS = {
    "LeftLeg": [("LeftLeg", "rotation.z", -22), ("LeftLeg", "position.x", -0.2)],
    "RightLeg": [("RightLeg", "rotation.z", 22), ("RightLeg", "position.x", 0.2)],
    "LeftArm": [("LeftArm", "rotation.z", -70), ("LeftArm", "position.x", -0.55),
                ("LeftArm", "position.y", 1.36)],
    "RightArm": [("RightArm", "rotation.z", 70), ("RightArm", "position.x", 0.55),
                 ("RightArm", "position.y", 1.36)],
}


def num(v):
    return int(v) if float(v).is_integer() else v


def vec(v):
    return [num(x) for x in v]


def ids(index):
    base = 100 * (index + 1)
    return {"object": base, "target": base + 1, "body": base + 2, "collider": base + 3,
            "joint": base + 4, "mesh": base + 5, "scale": base + 6}


def scaled(v, k):
    return [round(x * k, 4) for x in v]


def part(name, row, all_ids, kind):
    size, _, inflation, colours = KINDS[kind]
    position, mass, shape, joint, adjacent, speed, colour = row
    position = scaled(position, size)
    mass = round(mass * size ** 3, 3)
    own = all_ids[name]
    radius = round(shape[1] * size, 4)
    if shape[0] == "sphere":
        collider = {"type": "SphereCollider", "id": own["collider"], "radius": num(radius)}
        primitive = {"kind": SPHERE, "radius": num(radius), "segments": 16, "swell": SWELL}
    else:
        height = round(shape[2] * size, 4)
        collider = {"type": "CapsuleCollider", "id": own["collider"], "radius": num(radius),
                    "height": num(height)}
        primitive = {"kind": CAPSULE, "radius": num(radius), "height": num(height),
                     "segments": 12, "swell": SWELL}
    components = [
        {"type": "SkinnedMesh", "id": own["mesh"], "primitive": primitive,
         "colour": list(colours[colour])},
        {"type": "HitTarget", "id": own["target"],
         "ratioSpeedSizeUp": num(round(speed * inflation, 4)),
         "scaleCollider": {"ref": own["scale"]}, "maxScale": 100, "minScaleDown": 40,
         "visual": {"ref": own["mesh"]}, "balloonDir": {"ref": BALLOON},
         "vibrationOnHit": True, "vibrationOnDeath": name in ("Head", "TopBody"),
         "deathVibrationType": 1,
         "adjacentHitTarget": [{"ref": all_ids[a]["target"]} for a in adjacent],
         "ai": {"ref": AI}},
        {"type": "RigidBody", "id": own["body"], "mass": num(mass), "kinematic": True,
         "drag": 0.6, "angularDrag": 1.5},
        collider,
        {"type": "ScaleCollider", "id": own["scale"], "colliderToUp": {"ref": own["collider"]},
         "maxSize": [round(radius * (1 + SWELL), 4)] * 3},
    ]
    if joint:
        other, anchor, axis = joint
        components.append({"type": "Joint", "id": own["joint"],
                           "connectedBody": {"ref": all_ids[other]["body"]},
                           "anchor": vec(scaled(anchor, size)), "axis": vec(axis), "swingLimit1": 35,
                           "swingLimit2": 35, "twistLimit": 20})
    return {"id": own["object"], "name": name, "layer": ENEMY_LAYER,
            "transform": {"position": vec(position)}, "components": components}


def keys(*pairs):
    return {"keys": [{"time": num(t), "value": num(v)} for t, v in pairs]}


def curve(path, prop, *pairs):
    return {"path": path, "property": prop, "curve": keys(*pairs)}


def swing(path, prop, amplitude, length, phase=1, offset=0.0):
    """A loop from offset through offset ± amplitude and back, over `length` seconds."""
    a = amplitude * phase
    return curve(path, prop, (0, offset), (length / 4, offset + a), (length * 3 / 4, offset - a),
                 (length, offset))


def controller(kind):
    size = KINDS[kind][0]
    y = {name: round(row[0][1] * size, 4) for name, row in PARTS.items()}
    idle = [swing("TopBody", "position.y", 0.015, 2.0, offset=y["TopBody"]),
            swing("Head", "position.y", 0.02, 2.0, offset=y["Head"])]
    walk = [swing("LeftLeg", "rotation.x", 24, 0.8), swing("RightLeg", "rotation.x", 24, 0.8, -1),
            swing("LeftArm", "rotation.x", 20, 0.8, -1), swing("RightArm", "rotation.x", 20, 0.8),
            swing("TopBody", "rotation.y", 5, 0.8)]
    floaty = [swing("LeftLeg", "rotation.x", 12, 1.6), swing("RightLeg", "rotation.x", 12, 1.6, -1),
              curve("LeftArm", "rotation.z", (0, -35)), curve("RightArm", "rotation.z", (0, 35)),
              swing("TopBody", "position.y", 0.06, 1.6, offset=y["TopBody"]),
              swing("Head", "position.y", 0.07, 1.6, offset=y["Head"])]
    to = lambda state, *conds: {"to": state, "duration": 0.2,
                                "conditions": [{"parameter": p, "op": op} for p, op in conds]}
    base = {"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Idle", "clip": "Idle",
         "transitions": [to("FloatyWalk", ("walk", "true"), ("LowGravity", "true")),
                         to("Walk", ("walk", "true"))]},
        {"name": "Walk", "clip": "Walk",
         "transitions": [to("FloatyWalk", ("LowGravity", "true")), to("Idle", ("walk", "false"))]},
        {"name": "FloatyWalk", "clip": "FloatyWalk", "transitions": [to("Idle", ("walk", "false"))]},
    ]}
    layers = [base]
    clips = [{"name": "Idle", "length": 2.0, "curves": idle},
             {"name": "Walk", "length": 0.8, "curves": walk},
             {"name": "FloatyWalk", "length": 1.6, "curves": floaty}]
    for layer, pose in LIMB_LAYERS.items():
        layers.append({"name": layer, "weight": 0, "mask": [layer],
                       "states": [{"name": "Inflated", "clip": layer + "Inflated"}]})
        clips.append({"name": layer + "Inflated", "length": 1.0, "loop": False,
                      "curves": [curve(part, prop, (0, v if prop.startswith("rotation")
                                                    else round(v * size, 4)))
                                 for part, prop, v in pose]})
    return {"parameters": [{"name": "walk", "kind": "bool"},
                           {"name": "LowGravity", "kind": "bool"}],
            "layers": layers, "clips": clips}


def enemy(kind):
    names = list(PARTS)
    all_ids = {name: ids(i) for i, name in enumerate(names)}
    ai = {"type": "AI", "id": AI, "animator": {"ref": ANIMATOR}, "ragdollScript": {"ref": RAGDOLL}}
    for name, field in FIELDS.items():
        ai[field] = {"ref": all_ids[name]["target"]}
    ai.update({"layerLeftLeg": "LeftLeg", "layerRightLeg": "RightLeg",
               "layerLeftArm": "LeftArm", "layerRightArm": "RightArm"})
    if KINDS[kind][1] != 1:
        ai["walkSpeedScale"] = num(KINDS[kind][1])
    return {
        "id": ROOT,
        "name": kind,
        "layer": ENEMY_LAYER,
        "components": [
            {"type": "Animator", "id": ANIMATOR,
             "controller": {"asset": f"anim/{kind}.animator.json"}},
            ai,
            {"type": "RagdollScript", "id": RAGDOLL, "animator": {"ref": ANIMATOR}},
            {"type": "BalloonDir", "id": BALLOON,
             "hitTarget": [{"ref": all_ids[n]["target"]} for n in names]},
            {"type": "SampleTarget", "id": SAMPLE},
        ],
        "children": [part(n, PARTS[n], all_ids, kind) for n in names],
    }


def dumps(value):
    text = json.dumps(value, indent=2)
    text = re.sub(r"\[\s*(-?[\d.]+),\s*(-?[\d.]+),\s*(-?[\d.]+)\s*\]", r"[\1, \2, \3]", text)
    return re.sub(r"\{\s*\"ref\": (\d+)\s*\}", r'{ "ref": \1 }', text)


def main():
    for kind in KINDS:
        text = dumps(enemy(kind)) + "\n"
        animation = dumps(controller(kind)) + "\n"
        roots = ("assets", "tests/fixtures/game") if kind == "Enemy" else ("assets",)
        for root in roots:
            pathlib.Path(root, "templates", f"{kind}.template.json").write_text(text)
            pathlib.Path(root, "anim").mkdir(parents=True, exist_ok=True)
            pathlib.Path(root, "anim", f"{kind}.animator.json").write_text(animation)


if __name__ == "__main__":
    main()
